// The development world's hotbar art, read back through the client's own
// readers: the bar loads, its slots are where the road test looks for them
// with a well under each and the panel's colour below it, and the taught
// spell has an icon of the seed's colour.
#include <gtest/gtest.h>

#include <filesystem>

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

constexpr std::uint32_t kSeed = 5;

class DevWorldBarArt : public ::testing::Test {
 protected:
  void SetUp() override {
    dw::generate_demo_world(dir.path(), kSeed);
    qm::shared::data::reset_packaged_layout_cache();
    qm::hud::reset_bar_art();
    qm::hud::reset_hotbar_layout();
    qm::shared::render::get_screen_layout() = qm::shared::render::ScreenLayout{};
  }
  void TearDown() override {
    qm::hud::reset_bar_art();
    qm::hud::reset_hotbar_layout();
    qm::shared::data::reset_packaged_layout_cache();
  }

  qm::test::TempDir dir;
  qm::test::ScopedWorkingDir cwd{dir.path()};
};

TEST_F(DevWorldBarArt, TheBarLoadsAndTheTaughtSpellHasAnIconOfTheSeedsColour) {
  ASSERT_TRUE(qm::hud::button_bar_pieces_loaded());
  EXPECT_EQ(qm::hud::find_bar_layout(dw::kBarSlots, false).slots.size(), static_cast<std::size_t>(dw::kBarSlots));
  EXPECT_EQ(qm::hud::find_bar_layout(dw::kBarSlots, true).slots.size(), static_cast<std::size_t>(dw::kBarSlots));
  const qm::hud::BarTexture* frame =
      qm::hud::bar_piece_texture(qm::hud::find_sized_bar_piece(dw::kBarSlots, false, "frame"));
  ASSERT_NE(frame, nullptr);
  ASSERT_EQ(frame->width, dw::kBarWidth);
  ASSERT_EQ(frame->height, dw::kBarHeight);
  const auto colour_at = [&](int x, int y) {
    const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(frame->width) +
                            static_cast<std::size_t>(x)) * 4;
    return dw::Rgb8{frame->rgba[at], frame->rgba[at + 1], frame->rgba[at + 2]};
  };
  // Under each slot a well darker than the panel, and the panel's own colour
  // in the band below it, where the road test looks for the bar.
  const dw::Rgb8 panel = dw::bar_panel_colour(kSeed);
  for (int i = 0; i < dw::kBarSlots; ++i) {
    const int cx = dw::kBarSlotLeft + dw::kBarSlotStep * i + dw::kBarSlotSide / 2;
    const dw::Rgb8 well = colour_at(cx, dw::kBarSlotTop + dw::kBarSlotSide / 2);
    EXPECT_LT(well.r + well.g + well.b, panel.r + panel.g + panel.b) << "slot " << i;
    for (int y = dw::kBarPanelBandTop; y < dw::kBarPanelBandBottom; ++y) {
      EXPECT_EQ(colour_at(cx, y), panel) << "slot " << i << " row " << y;
    }
  }

  const qm::hud::SpellIconAtlas& atlas = qm::hud::spell_icon_atlas();
  ASSERT_TRUE(atlas.ids.count(dw::kDemoSpell)) << "an icon for the spell the server teaches";
  EXPECT_EQ(atlas.size, dw::kSpellIconCell);
  const qm::hud::BarTexture* icons = qm::hud::bar_piece_texture(qm::hud::spell_icon_piece());
  ASSERT_NE(icons, nullptr);
  const qm::hud::SpellIconCell cell = atlas.ids.at(dw::kDemoSpell);
  ASSERT_LE(cell.x + dw::kSpellIconCell, icons->width);
  ASSERT_LE(cell.y + dw::kSpellIconCell, icons->height);
  // The icon's field colour fills most of the cell, opaque.
  const dw::Rgb8 colour = dw::spell_icon_colour(kSeed);
  int field = 0;
  for (int y = cell.y; y < cell.y + dw::kSpellIconCell; ++y) {
    for (int x = cell.x; x < cell.x + dw::kSpellIconCell; ++x) {
      const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(icons->width) +
                              static_cast<std::size_t>(x)) * 4;
      field += dw::Rgb8{icons->rgba[at], icons->rgba[at + 1], icons->rgba[at + 2]} == colour && icons->rgba[at + 3] == 255;
    }
  }
  EXPECT_GT(field, dw::kSpellIconCell * dw::kSpellIconCell / 2);
  EXPECT_FALSE(colour == dw::spell_icon_colour(kSeed + 1)) << "the seed picks the colour";
}

TEST_F(DevWorldBarArt, EachSlotIsWhereTheClientsHitTestFindsIt) {
  qm::test::FakeBarHost host;
  host.style = 2;
  qm::hud::hotbar_layout("Alba");
  for (const bool small : {true, false}) {
    qm::hud::set_hotbar_small(small);
    const qm::hud::BarPlacement place = qm::hud::place_bar(host);
    for (int i = 0; i < dw::kBarSlots; ++i) {
      const dw::ScreenBox box = dw::demo_bar_slot(i, small, 800, 600);
      const qm::hud::BarHit hit =
          qm::hud::bar_hit_test(host, place, box.x + box.side / 2.0f, box.y + box.side / 2.0f);
      EXPECT_EQ(hit, (qm::hud::BarHit{qm::hud::kBarSlot, i})) << (small ? "small" : "full") << " bar, slot " << i;
    }
  }
}

}  // namespace
