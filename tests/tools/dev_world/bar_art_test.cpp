// The development world's hotbar art, read back through the client's own
// readers: every piece the bar draws is there at its size, the layout gives
// every outline the bar writes a text in, the fills cover exactly their
// outlines in colours dark enough for the texts, each control is where the
// client's hit test finds it, and the taught spell has an icon of the seed's
// colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "client/assets/install_layout.h"
#include "client/render/screen_layout.h"
#include "client/ui/hud/bar_pieces.h"
#include "client/ui/hud/bar_textures.h"
#include "client/ui/hud/button_bar.h"
#include "client/ui/hud/hotbar_layout.h"
#include "tests/client/ui/hud/button_bar_art.h"
#include "tests/support/temp_dir.h"
#include "tools/dev_world/bar_art.h"
#include "tools/dev_world/server_tables.h"
#include "tools/dev_world/world_generator.h"

namespace {

namespace dw = qm::dev_world;
namespace hud = qm::hud;

// The world is generated from this seed, and the colour checks ask the generator for the same
// seed's colours, so the two must stay one constant. The last test also asks for the colours of
// the next seed, 6.
constexpr std::uint32_t kSeed = 5;
// The bar's texts are white and parchment over a black shadow; what they sit
// on stays below this brightness (0.3 R + 0.59 G + 0.11 B).
constexpr float kDarkEnough = 150.0f;

// Colour and alpha are kept apart so that a colour can be compared with the generator's Rgb8 as a
// whole, whatever the pixel's opacity.
struct Pixel {
  dw::Rgb8 rgb;
  std::uint8_t a = 0;
};

// Pixels lie row by row at four bytes each: in a picture 640 wide, x 2 and y 1 start at byte (640
// + 2) * 4 = 2568, with alpha at 2571. Nothing is bounds checked here, so the caller must keep x
// and y inside the picture.
Pixel pixel(const hud::BarTexture& t, int x, int y) {
  const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(t.width) + static_cast<std::size_t>(x)) * 4;
  return {{t.rgba[at], t.rgba[at + 1], t.rgba[at + 2]}, t.rgba[at + 3]};
}

// The weights add up to 1, so the result stays on the 0 to 255 scale of the channels. A colour of
// 200, 100, 50 gives 60 + 59 + 5.5 = 124.5 and passes the limit of 150.
float brightness(const dw::Rgb8& c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

// The right and bottom edges are exclusive: an outline from x 10 to x 20 covers the ten columns 10
// to 19.
bool inside(const dw::BarOutline& o, int x, int y) { return x >= o.x0 && x < o.x1 && y >= o.y0 && y < o.y1; }

class DevWorldBarArt : public ::testing::Test {
 protected:
  // The world has to be written before anything is looked up, because the readers work on the
  // files in the working directory. The resets come before the first lookup so that it does not
  // answer with art or layout kept from an earlier test. The screen layout is global and reached
  // by reference, so it is put back to its defaults as well.
  void SetUp() override {
    dw::generate_demo_world(dir.path(), kSeed);
    qm::shared::data::reset_packaged_layout_cache();
    hud::reset_bar_art();
    hud::reset_hotbar_layout();
    qm::shared::render::get_screen_layout() = qm::shared::render::ScreenLayout{};
  }
  // Runs before the fixture's members are destroyed, so the caches are dropped while the generated
  // world is still on disk.
  void TearDown() override {
    hud::reset_bar_art();
    hud::reset_hotbar_layout();
    qm::shared::data::reset_packaged_layout_cache();
  }

  // The piece as the bar finds it, for the plain or the compact style.
  static const hud::BarPiece& piece(const std::string& name, bool sized, bool variant) {
    // Only sized pieces depend on the slot count and the style. For a shared piece the variant is
    // ignored, so both styles get the same one.
    return sized ? hud::find_sized_bar_piece(dw::kBarSlots, variant, name) : hud::find_shared_bar_piece(name);
  }
  // The ASSERT macros need a function returning void, so a missing image is recorded with EXPECT
  // and the test goes on. The static empty texture keeps the returned reference valid in that
  // case. The lookup is for the plain style.
  static const hud::BarTexture& texture(const std::string& name, bool sized = false) {
    const hud::BarTexture* t = hud::bar_piece_texture(piece(name, sized, false));
    EXPECT_NE(t, nullptr) << name;
    static const hud::BarTexture kNone{};
    return t != nullptr ? *t : kNone;
  }

  // The order of these two members matters: the second is built from the first one's path, and
  // members are destroyed in reverse, so the working directory guard goes while the directory
  // still exists.
  qm::test::TempDir dir;
  qm::test::ScopedWorkingDir cwd{dir.path()};
};

TEST_F(DevWorldBarArt, EveryPieceTheBarDrawsIsThereAtItsSize) {
  ASSERT_TRUE(hud::button_bar_pieces_loaded());
  // x and y are the offset at which the piece is drawn from its anchor. Minus half the size
  // centres it: 72 by 72 at -36, -36. The tabs, 120 wide at -60, 0, are centred across but hang
  // down from the anchor.
  struct Expected {
    std::string name;
    bool sized;
    int w, h, x, y;
  };
  std::vector<Expected> expected = {
      {"frame", true, 640, 96, 0, 0},        {"exp_gold", true, 640, 96, 0, 0},
      {"hp", false, 640, 96, 0, 0},          {"hp_poison", false, 640, 96, 0, 0},
      {"mp", false, 640, 96, 0, 0},          {"sp", false, 640, 96, 0, 0},
      {"orb_hp", false, 72, 72, -36, -36},   {"orb_poison", false, 72, 72, -36, -36},
      {"orb_mp", false, 72, 72, -36, -36},   {"orb_sp", false, 72, 72, -36, -36},
      {"front", false, 84, 84, -42, -42},    {"front_r", false, 84, 84, -42, -42},
      {"surface", false, 64, 6, 0, 0},       {"hover", false, 32, 32, 0, 0},
      {"keycap", false, 32, 32, 0, 0},       {"bhover", false, 16, 16, 0, 0},
      {"tab", false, 120, 16, -60, 0},       {"tab_hover", false, 120, 16, -60, 0},
  };
  for (const char* name : {"combat_peace", "combat_safe", "combat_attack", "swords_up", "swords_down", "safe_shield",
                           "combat_front", "combat_crit", "combat_hover"}) {
    expected.push_back({name, false, 56, 56, -28, -28});
  }
  // The names come from the client's own table, so a button added there fails this test until the
  // generator draws its icon and its hover icon.
  for (const hud::BarButtonInfo& button : hud::kBarButtonTable) {
    expected.push_back({button.icon, false, 16, 16, 0, 0});
    expected.push_back({button.hover_icon, false, 16, 16, 0, 0});
  }
  for (const char* name : {"pm_plus", "pm_minus", "sz_expand", "sz_shrink", "sz_hide"}) {
    expected.push_back({name, false, 10, 10, -5, -5});
    expected.push_back({std::string(name) + "_hover", false, 10, 10, -5, -5});
  }
  for (const bool variant : {false, true}) {
    for (const Expected& e : expected) {
      SCOPED_TRACE(e.name + (variant ? " (compact)" : ""));
      // The ASSERTs below end the whole test at the first missing piece or image, not just this
      // round. The trace names the piece and the style.
      const hud::BarPiece& p = piece(e.name, e.sized, variant);
      ASSERT_FALSE(p.img.empty()) << "no such piece";
      EXPECT_EQ(p.w, static_cast<float>(e.w));
      EXPECT_EQ(p.h, static_cast<float>(e.h));
      EXPECT_EQ(p.x, static_cast<float>(e.x));
      EXPECT_EQ(p.y, static_cast<float>(e.y));
      // The size is stated twice, by the piece's entry and by the image itself. Both are checked,
      // since either could change without the other.
      const hud::BarTexture* t = hud::bar_piece_texture(p);
      ASSERT_NE(t, nullptr) << "its image does not load";
      EXPECT_EQ(t->width, e.w);
      EXPECT_EQ(t->height, e.h);
      int drawn = 0;
      // Alpha is every fourth byte, starting at index 3, and each comparison adds 0 or 1. A
      // picture of the right size that is wholly transparent counts 0 and fails.
      for (std::size_t i = 3; i < t->rgba.size(); i += 4) drawn += t->rgba[i] != 0;
      EXPECT_GT(drawn, 0) << "an empty picture";
    }
  }
}

TEST_F(DevWorldBarArt, TheLayoutGivesEveryOutlineTheBarWritesIn) {
  for (const bool variant : {false, true}) {
    SCOPED_TRACE(variant ? "compact" : "plain");
    const hud::BarLayout& L = hud::find_bar_layout(dw::kBarSlots, variant);
    EXPECT_EQ(L.W, dw::kBarWidth);
    EXPECT_EQ(L.H, dw::kBarHeight);
    ASSERT_TRUE(L.has_bars);
    // The boxes are held by reference into L, which outlives this table within one round of the
    // loop.
    const struct {
      const char* name;
      const hud::BarBox& box;
      dw::BarOutline outline;
    } outlines[] = {{"hp", L.hp_bar, dw::kBarHpOutline},
                    {"mp", L.mp_bar, dw::kBarMpOutline},
                    {"sp", L.sp_bar, dw::kBarSpOutline},
                    {"exp", L.exp_bar, dw::kBarExpOutline}};
    for (const auto& o : outlines) {
      // Checked apart from the coordinates, because an empty box would still match an outline that
      // was just as empty.
      EXPECT_FALSE(hud::bar_box_empty(o.box)) << o.name;
      EXPECT_EQ(o.box.x0, o.outline.x0) << o.name;
      EXPECT_EQ(o.box.y0, o.outline.y0) << o.name;
      EXPECT_EQ(o.box.x1, o.outline.x1) << o.name;
      EXPECT_EQ(o.box.y1, o.outline.y1) << o.name;
    }
    EXPECT_EQ(L.orb.x, dw::kBarOrb.x);
    EXPECT_EQ(L.orb.y, dw::kBarOrb.y);
    EXPECT_EQ(L.orb_ri, dw::kBarOrbInner);
    EXPECT_EQ(L.orb_ro, dw::kBarOrbOuter);
    EXPECT_EQ(L.combat_ro, dw::kBarCombatRadius);
    EXPECT_EQ(L.combat_badge.y, dw::kBarCombatCount.y);
    EXPECT_EQ(L.slots.size(), static_cast<std::size_t>(dw::kBarSlots));
    // The hit test further down pairs the generator's buttons with the client's table by index, so
    // the two must have the same length.
    EXPECT_EQ(L.buttons.size(), hud::kBarButtonTable.size());
    EXPECT_EQ(L.button, dw::kBarButtonSide);
    EXPECT_EQ(L.sockets.size(), 2u);
    EXPECT_EQ(L.badges.size(), 2u);
    EXPECT_EQ(L.pm.size(), 2u);
    EXPECT_EQ(L.sz.size(), 2u);
  }
}

TEST_F(DevWorldBarArt, FillsCoverExactlyTheirOutlinesInColoursTheTextsReadOver) {
  // The health fill and its poisoned form share one outline, so either can stand in the same
  // trough. Only the experience fill is a sized piece.
  const struct {
    const char* name;
    bool sized;
    dw::BarOutline outline;
  } fills[] = {{"hp", false, dw::kBarHpOutline},
               {"hp_poison", false, dw::kBarHpOutline},
               {"mp", false, dw::kBarMpOutline},
               {"sp", false, dw::kBarSpOutline},
               {"exp_gold", true, dw::kBarExpOutline}};
  for (const auto& f : fills) {
    SCOPED_TRACE(f.name);
    const hud::BarTexture& t = texture(f.name, f.sized);
    // One picture pixel is one layout unit, so the outlines can be compared with x and y directly.
    // That holds only if the fill is as large as the whole bar, hence the ASSERT before the scan.
    ASSERT_EQ(t.width, dw::kBarWidth);
    ASSERT_EQ(t.height, dw::kBarHeight);
    int wrong = 0;
    float brightest = 0.0f;
    for (int y = 0; y < t.height; ++y) {
      for (int x = 0; x < t.width; ++x) {
        const Pixel p = pixel(t, x, y);
        const bool in = inside(f.outline, x, y);
        // The conditional is worked out first and adds 0 or 1. A half clear pixel, say alpha 128,
        // is wrong on both sides of the edge, so the fills may not have soft borders.
        wrong += in ? p.a != 255 : p.a != 0;
        // The brightest single pixel is kept, not an average, so one bright streak under a text is
        // enough to fail. Clear pixels outside the outline do not count.
        if (in) brightest = std::max(brightest, brightness(p.rgb));
      }
    }
    EXPECT_EQ(wrong, 0) << "pixels opaque outside the outline or clear inside it";
    EXPECT_LT(brightest, kDarkEnough);
  }
  // The empty part of each bar shows the frame's dark trough.
  const hud::BarTexture& frame = texture("frame", true);
  // Every seventh column along the middle row is sampled; an outline from y 10 to y 20 is probed
  // on row 15. The trough must be opaque there and darker than the panel around it.
  for (const dw::BarOutline& o : {dw::kBarHpOutline, dw::kBarMpOutline, dw::kBarSpOutline, dw::kBarExpOutline}) {
    for (int x = o.x0; x < o.x1; x += 7) {
      const Pixel p = pixel(frame, x, (o.y0 + o.y1) / 2);
      EXPECT_EQ(p.a, 255);
      EXPECT_LT(brightness(p.rgb), brightness(dw::bar_panel_colour(kSeed))) << "at x " << x;
    }
  }
}

TEST_F(DevWorldBarArt, TheOrbFillsItsDiscUnderAClearGlassInAMetalRim) {
  // The inner radius also serves as the coordinate of the disc's middle, since the liquid's
  // picture is just as wide as the disc.
  const float c = dw::kBarOrbInner;
  for (const char* name : {"orb_hp", "orb_poison", "orb_mp", "orb_sp"}) {
    SCOPED_TRACE(name);
    const hud::BarTexture& t = texture(name);
    for (int y = 0; y < t.height; ++y) {
      for (int x = 0; x < t.width; ++x) {
        // Distances are taken from pixel centres, hence the half. The band from 1 inside the
        // radius to 0.5 outside it is left unchecked, so the edge may be smoothed: with a radius
        // of 36, the pixel at 0, 36 is about 35.5 away and may have any alpha.
        const float d = std::hypot(x + 0.5f - c, y + 0.5f - c);
        if (d < dw::kBarOrbInner - 1.0f) {
          ASSERT_EQ(pixel(t, x, y).a, 255) << x << "," << y;
        } else if (d > dw::kBarOrbInner + 0.5f) {
          ASSERT_EQ(pixel(t, x, y).a, 0) << x << "," << y;
        }
      }
    }
  }
  for (const char* name : {"front", "front_r"}) {
    SCOPED_TRACE(name);
    const hud::BarTexture& t = texture(name);
    // The glass picture reaches out to the rim, so its middle lies at the outer radius instead of
    // the inner one.
    const float f = dw::kBarOrbOuter;
    int rim = 0, rim_all = 0, glass = 0, glass_all = 0;
    for (int y = 0; y < t.height; ++y) {
      for (int x = 0; x < t.width; ++x) {
        const float d = std::hypot(x + 0.5f - f, y + 0.5f - f);
        const std::uint8_t a = pixel(t, x, y).a;
        // The rim is the ring between the two radii, less half a pixel at each side. Pixels from 2
        // inside the inner radius up to the ring belong to neither count, which leaves room for a
        // soft transition.
        if (d > dw::kBarOrbInner + 0.5f && d < dw::kBarOrbOuter - 0.5f) {
          ++rim_all;
          rim += a == 255;
        } else if (d < dw::kBarOrbInner - 2.0f) {
          ++glass_all;
          glass += a < 100;
        }
      }
    }
    EXPECT_EQ(rim, rim_all) << "the rim has gaps";
    // The glass shows most of the liquid; only its glint and the parting
    // line cover any of it.
    EXPECT_GT(glass, glass_all * 9 / 10);
  }
}

TEST_F(DevWorldBarArt, EachControlIsWhereTheClientsHitTestFindsIt) {
  qm::test::FakeBarHost host;
  host.style = 2;
  host.mount = true;
  host.crusade = true;
  host.v.crusade_role = 1;
  hud::hotbar_layout("Alba");
  // Button positions are upper left corners, so half a side is added to aim at the middle; a side
  // of 20 adds 10.
  const auto button_middle = [](const dw::BarArtPoint& p) {
    return dw::BarArtPoint{p.x + dw::kBarButtonSide / 2, p.y + dw::kBarButtonSide / 2};
  };
  // The point is in the bar's own art units, not screen pixels. The placement turns it into screen
  // coordinates for each size of the bar.
  struct Case {
    std::string what;
    dw::BarArtPoint at;
    hud::BarHit hit;
  };
  // For paired controls the second number of the hit is the place in the pair, even where the
  // kinds differ: minus and hide both expect 1.
  std::vector<Case> cases = {
      {"orb", {dw::kBarOrb.x - 20, dw::kBarOrb.y}, {hud::kBarOrb, 0}},
      {"health socket", dw::kBarSockets[0], {hud::kBarSocket, 0}},
      {"mana socket", dw::kBarSockets[1], {hud::kBarSocket, 1}},
      {"combat button", dw::kBarCombat, {hud::kBarCombat, 0}},
      {"plus", dw::kBarCountControls[0], {hud::kBarPlus, 0}},
      {"minus", dw::kBarCountControls[1], {hud::kBarMinus, 1}},
      {"size", dw::kBarSizeControls[0], {hud::kBarSize, 0}},
      {"hide", dw::kBarSizeControls[1], {hud::kBarHide, 1}},
      {"stamina bar", {(dw::kBarSpOutline.x0 + dw::kBarSpOutline.x1) / 2, (dw::kBarSpOutline.y0 + dw::kBarSpOutline.y1) / 2},
       {hud::kBarStamina, 0}},
      {"experience bar",
       {(dw::kBarExpOutline.x0 + dw::kBarExpOutline.x1) / 2, (dw::kBarExpOutline.y0 + dw::kBarExpOutline.y1) / 2},
       {hud::kBarExperience, 0}},
  };
  // Slots sit at a fixed step from the left edge. With a step of 40 and a side of 32, slot 3 is
  // probed 120 + 16 = 136 units right of the first slot's left edge.
  for (int i = 0; i < dw::kBarSlots; ++i) {
    cases.push_back({"slot " + std::to_string(i),
                     {dw::kBarSlotLeft + dw::kBarSlotStep * i + dw::kBarSlotSide / 2, dw::kBarSlotTop + dw::kBarSlotSide / 2},
                     {hud::kBarSlot, i}});
  }
  for (int i = 0; i < static_cast<int>(dw::kBarButtons.size()); ++i) {
    cases.push_back({hud::kBarButtonTable[static_cast<std::size_t>(i)].icon,
                     button_middle(dw::kBarButtons[static_cast<std::size_t>(i)]), {hud::kBarButton, i}});
  }
  for (const bool small : {true, false}) {
    hud::set_hotbar_small(small);
    // The placement must be taken after the size is set, since it carries the scale and offset
    // used for every point below.
    const hud::BarPlacement place = hud::place_bar(host);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what + (small ? " (small bar)" : " (full bar)"));
      const float x = place.screen_x(static_cast<float>(c.at.x));
      const float y = place.screen_y(static_cast<float>(c.at.y));
      EXPECT_EQ(hud::bar_hit_test(host, place, x, y), c.hit);
      // The frame takes the click there too, so nothing behind the bar does.
      EXPECT_TRUE(hud::bar_frame_hit(place, x, y));
    }
    // The road test's slot squares are the client's.
    for (int i = 0; i < dw::kBarSlots; ++i) {
      // The generator's helper works out the slot squares from the size flag and the screen size
      // alone. It must agree exactly with the client's placement, in position and in scaled side.
      const dw::ScreenBox box = dw::demo_bar_slot(i, small, 800, 600);
      EXPECT_EQ(box.x, place.screen_x(static_cast<float>(dw::kBarSlotLeft + dw::kBarSlotStep * i))) << i;
      EXPECT_EQ(box.y, place.screen_y(static_cast<float>(dw::kBarSlotTop))) << i;
      EXPECT_EQ(box.side, dw::kBarSlotSide * place.s) << i;
    }
  }
  // A click on a window button opens its window.
  hud::set_hotbar_small(true);
  // The loop above ends on the full bar, so the small one is chosen again and a new placement is
  // taken for it.
  const hud::BarPlacement place = hud::place_bar(host);
  for (int i = 0; i < 6; ++i) {
    // The log is emptied before each click, so the comparison below demands exactly one entry, the
    // toggle of this button's window.
    host.log.clear();
    const dw::BarArtPoint at = button_middle(dw::kBarButtons[static_cast<std::size_t>(i)]);
    hud::bar_click(host, place.screen_x(static_cast<float>(at.x)), place.screen_y(static_cast<float>(at.y)), 1000);
    EXPECT_EQ(host.log, std::vector<std::string>{"toggle " + std::to_string(hud::kBarButtonTable[static_cast<std::size_t>(i)].window)})
        << hud::kBarButtonTable[static_cast<std::size_t>(i)].icon;
  }
}

TEST_F(DevWorldBarArt, EmptySlotsShowTheirWellAndTheTaughtSpellHasAnIconOfTheSeedsColour) {
  const hud::BarTexture& frame = texture("frame", true);
  const dw::Rgb8 well = dw::bar_slot_well_colour(kSeed);
  EXPECT_LT(brightness(well), brightness(dw::bar_panel_colour(kSeed)));
  for (int i = 0; i < dw::kBarSlots; ++i) {
    const int left = dw::kBarSlotLeft + dw::kBarSlotStep * i;
    int flat = 0;
    // The top rows of each well are shaded and are skipped. All the rest must be the exact well
    // colour: with a side of 32 and 4 shaded rows, that is 32 * 28 = 896 pixels.
    for (int y = dw::kBarSlotTop + dw::kBarWellShadowRows; y < dw::kBarSlotTop + dw::kBarSlotSide; ++y) {
      for (int x = left; x < left + dw::kBarSlotSide; ++x) flat += pixel(frame, x, y).rgb == well;
    }
    EXPECT_EQ(flat, dw::kBarSlotSide * (dw::kBarSlotSide - dw::kBarWellShadowRows)) << "slot " << i;
  }

  const hud::SpellIconAtlas& atlas = hud::spell_icon_atlas();
  // This has to stop the test, because the at() below throws for a spell that has no icon.
  ASSERT_TRUE(atlas.ids.count(dw::kDemoSpell)) << "an icon for the spell the server teaches";
  EXPECT_EQ(atlas.size, dw::kSpellIconCell);
  const hud::BarTexture* icons = hud::bar_piece_texture(hud::spell_icon_piece());
  ASSERT_NE(icons, nullptr);
  const hud::SpellIconCell cell = atlas.ids.at(dw::kDemoSpell);
  // The cell must lie within the sheet before its pixels are read, as pixel() does not check.
  // Ending exactly at the sheet's edge is allowed, since the last column read is one less.
  ASSERT_LE(cell.x + dw::kSpellIconCell, icons->width);
  ASSERT_LE(cell.y + dw::kSpellIconCell, icons->height);
  // The icon's field colour fills most of the cell, opaque.
  const dw::Rgb8 colour = dw::spell_icon_colour(kSeed);
  int field = 0;
  for (int y = cell.y; y < cell.y + dw::kSpellIconCell; ++y) {
    for (int x = cell.x; x < cell.x + dw::kSpellIconCell; ++x) {
      const Pixel p = pixel(*icons, x, y);
      // A pixel counts only if it has the exact colour and is fully opaque. With a cell of 32,
      // more than 512 of the 1024 pixels must do so, which leaves the rest for the drawing on the
      // field.
      field += p.rgb == colour && p.a == 255;
    }
  }
  EXPECT_GT(field, dw::kSpellIconCell * dw::kSpellIconCell / 2);
  EXPECT_FALSE(colour == dw::spell_icon_colour(kSeed + 1)) << "the seed picks the colour";
  EXPECT_FALSE(well == dw::bar_slot_well_colour(kSeed + 1)) << "the seed picks the bar's colours";
}

}  // namespace
