/*
 * Draws the button bar into recorders and checks which images, icons, texts and meshes come out
 * for a given game state. The fake host supplies player, style, inventory, spells and key
 * bindings, while slots, cooldowns and the hidden flag are set through the qm::hud functions.
 * Images land in the call record, texts, tooltips and meshes in the output recorder, and item
 * icons in a global list filled by a callback. Each draw() empties all three first, so every check
 * sees a single frame. The geometry functions for the cooldown fan and the orb strip are also
 * called directly.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "client/render/screen_layout.h"
#include "tests/client/ui/hud/button_bar_fixture.h"

namespace {

using qm::hud::BarFrameInput;
using qm::hud::BarItemInfo;
using qm::hud::BarPrimitive;
using qm::hud::BarVertex;

struct IconDraw {
  int item;
  float cx, cy, side, opacity;
};
// A static list, because the drawer is installed as a plain function and has no object to write
// to. It outlives each test and so has to be cleared.
std::vector<IconDraw>& icon_draws() {
  static std::vector<IconDraw> draws;
  return draws;
}
void record_icon(qm::shared::render::IRenderer&, int item, float cx, float cy, float side, float opacity) {
  icon_draws().push_back({item, cx, cy, side, opacity});
}

class BarDrawing : public qm::test::ButtonBarTest {
 protected:
  void SetUp() override {
    ButtonBarTest::SetUp();
    icon_draws().clear();
    qm::hud::set_slot_item_icon_drawer(&record_icon);
    host.items[200] = BarItemInfo{true, "Red Potion", 1, 4};
    host.items[300] = BarItemInfo{true, "Arrow", 2, 0};
    host.spells[5] = "Fire Bolt";
  }
  void TearDown() override {
    // The drawer is global, so it is removed before later tests can draw into this list.
    qm::hud::set_slot_item_icon_drawer(nullptr);
    ButtonBarTest::TearDown();
  }

  // Draws one frame at the test clock's time. The mouse goes into a copy, so input keeps press and
  // drag state between calls; the default position lies outside the bar, so nothing is hovered.
  bool draw(float mx = -1, float my = -1) {
    record->clear();
    out = qm::test::RecordingBarOutput{};
    icon_draws().clear();
    BarFrameInput in = input;
    in.mouse_x = mx;
    in.mouse_y = my;
    in.now = now;
    return qm::hud::draw_button_bar(renderer, host, in, out, rect);
  }

  // The draws of one piece's image, e.g. "pm_minus.png 547,512" -> the alpha.
  std::vector<int> alphas_of(const std::string& image) const {
    std::vector<int> alphas;
    for (const auto& call : record->calls()) {
      if (call.name.rfind("renderer.draw_image ", 0) != 0) continue;
      // The slash and the blank enclose the whole file name, so that "frame.png" doesn't match
      // "uf_frame.png".
      if (call.name.find("/" + image + " ") == std::string::npos) continue;
      // Reads the number after the last " a" of the call, so a call ending in " a89" gives 89.
      alphas.push_back(std::stoi(call.name.substr(call.name.rfind(" a") + 2)));
    }
    return alphas;
  }

  std::shared_ptr<qm::test::CallRecord> record = std::make_shared<qm::test::CallRecord>();
  qm::test::RecordingRenderer renderer{record};
  qm::test::RecordingBarOutput out;
  BarFrameInput input;
  int rect[4] = {0, 0, 0, 0};
};

TEST_F(BarDrawing, NothingWithoutPlayerOrOutsideTheBarStyles) {
  host.player = false;
  EXPECT_FALSE(draw());
  host.player = true;
  // Styles 2 and 3 are drawn in these tests; 4 must leave the renderer untouched.
  host.style = 4;
  EXPECT_FALSE(draw());
  EXPECT_TRUE(record->calls().empty());
  host.style = 2;
  EXPECT_TRUE(draw());
  EXPECT_FALSE(alphas_of("frame.png").empty());
}

TEST_F(BarDrawing, PlusAndMinusDimAtTheLimits) {
  // Six slots is the lower limit and ten the upper. The button that can't go further is drawn at
  // 89, which is 0.35 · 255 rounded, and doesn't react to the mouse; at eight slots the same mouse
  // position does bring up the hover image.
  qm::hud::set_hotbar_slot_count(6);
  ASSERT_TRUE(draw(570, 515));  // hovering the minus
  EXPECT_EQ(alphas_of("pm_minus.png"), std::vector<int>{89});
  EXPECT_TRUE(alphas_of("pm_minus_hover.png").empty());
  EXPECT_EQ(alphas_of("pm_plus.png"), std::vector<int>{255});
  qm::hud::set_hotbar_slot_count(10);
  ASSERT_TRUE(draw(550, 515));  // hovering the plus
  EXPECT_EQ(alphas_of("pm_plus.png"), std::vector<int>{89});
  EXPECT_TRUE(alphas_of("pm_plus_hover.png").empty());
  EXPECT_EQ(alphas_of("pm_minus.png"), std::vector<int>{255});
  qm::hud::set_hotbar_slot_count(8);
  ASSERT_TRUE(draw(570, 515));
  EXPECT_EQ(alphas_of("pm_minus_hover.png"), std::vector<int>{255});
}

TEST_F(BarDrawing, PotionBadgesAndEmptySockets) {
  host.inventory[0] = {200, 1000};
  host.inventory[4] = {200, 500};
  ASSERT_TRUE(draw());
  // Both stacks are added up and the thousands cut off: 1000 + 500 = 1500 shows as "1K".
  const auto* badge = out.find_text("1K");
  ASSERT_NE(badge, nullptr);
  EXPECT_FLOAT_EQ(badge->x, 250.0f);
  EXPECT_FLOAT_EQ(badge->y, 595.0f);
  EXPECT_EQ(badge->align, 0);
  EXPECT_NE(out.find_text("0"), nullptr);  // no mana potions
  // Health socket shows the potion; the mana socket item 94 dimmed.
  ASSERT_GE(icon_draws().size(), 2u);
  EXPECT_EQ(icon_draws()[0].item, 200);
  EXPECT_FLOAT_EQ(icon_draws()[0].opacity, 1.0f);
  EXPECT_EQ(icon_draws()[1].item, 94);
  EXPECT_FLOAT_EQ(icon_draws()[1].opacity, 0.35f);
  EXPECT_NEAR(icon_draws()[1].side, 1.75f * 10 * 0.5f, 1e-4);
}

TEST_F(BarDrawing, DraggedSlotLeavesItsPlaceAndFollowsTheMouse) {
  qm::hud::set_hotbar_item(2, 300);
  host.inventory[1] = {300, 3};
  // Describes a drag in progress with slot 2 as the held item.
  input.press_state = 3;
  input.held_type = 4;
  input.held_id = 2;
  ASSERT_TRUE(draw(100, 200));
  ASSERT_FALSE(icon_draws().empty());
  // The ghost must be the last icon drawn so that it lies over everything else.
  const IconDraw& ghost = icon_draws().back();
  EXPECT_EQ(ghost.item, 300);
  EXPECT_FLOAT_EQ(ghost.opacity, 0.85f);
  // With a side of 18 the icon's left edge is at 100 - 9 = 91 and its centre at 91 + 9 = 100,
  // right under the mouse.
  EXPECT_NEAR(ghost.cx, 100.0f - 9.0f + 0.5f * 18.0f, 1e-3);  // side 0.9 · 40 · 0.5
  // Every icon but the ghost: the slot being dragged must not show its item as well.
  for (std::size_t i = 0; i + 1 < icon_draws().size(); ++i) EXPECT_NE(icon_draws()[i].item, 300);
  // Every slot shows the hover piece faintly while dragging.
  const auto hovers = alphas_of("hover.png");
  EXPECT_EQ(std::count(hovers.begin(), hovers.end(), 89), 10);
  EXPECT_NE(out.find_text("3"), nullptr);  // the count still shows
}

// The hover image fades evenly from 255 to nothing: after 100 ms 255 · 250/350 gives 182, after
// 349 ms 0.73 is rounded up to 1, and at 350 ms the image isn't drawn at all. The mouse is off the
// bar, so the flash is its only source.
TEST_F(BarDrawing, FilledSlotFlashesFor350Ms) {
  qm::hud::set_hotbar_spell(0, 5);
  now += 100;
  ASSERT_TRUE(draw());
  EXPECT_EQ(alphas_of("hover.png"), std::vector<int>{182});
  now += 249;
  ASSERT_TRUE(draw());
  EXPECT_EQ(alphas_of("hover.png"), std::vector<int>{1});
  now += 1;
  ASSERT_TRUE(draw());
  EXPECT_TRUE(alphas_of("hover.png").empty());
}

// A label is remembered from the first lookup, here in draw(). It is still the old one exactly
// 1000 ms later and is read again at 1001.
TEST_F(BarDrawing, KeyLabelsFollowRebindingWithinASecond) {
  host.bindings[33] = "Q";
  ASSERT_TRUE(draw());
  const auto* label = out.find_text("Q");
  ASSERT_NE(label, nullptr);
  EXPECT_FLOAT_EQ(label->x, 360.0f);  // slot point + key offset
  EXPECT_EQ(label->size, 14);
  host.bindings[33] = "Z";
  now += 1000;
  EXPECT_EQ(qm::hud::slot_key_label(host, 0, now), "Q");
  now += 1;
  EXPECT_EQ(qm::hud::slot_key_label(host, 0, now), "Z");
  // Slot numbers outside the bar are brought to the nearest end: 42 becomes the last slot, whose
  // label without a binding is its number, 10, and -3 becomes the first.
  EXPECT_EQ(qm::hud::slot_key_label(host, 42, now), "10");
  EXPECT_EQ(qm::hud::slot_key_label(host, -3, now), "Z");
}

TEST_F(BarDrawing, TooltipOfTheHoveredSlot) {
  host.bindings[33] = "Q";
  qm::hud::set_hotbar_spell(0, 5);
  qm::hud::set_hotbar_spell(1, 7);  // no spell-table entry
  // Neighbouring slots are 25 pixels apart, so the three mouse positions hover slots 0, 1 and 2.
  // The brackets hold the bound key, or the slot number counted from 1.
  ASSERT_TRUE(draw(355, 555));
  EXPECT_EQ(out.tooltips, std::vector<std::string>{"Fire Bolt [Q]"});
  ASSERT_TRUE(draw(380, 555));
  EXPECT_EQ(out.tooltips, std::vector<std::string>{"Spell [2]"});
  ASSERT_TRUE(draw(405, 555));
  EXPECT_EQ(out.tooltips, std::vector<std::string>{"Empty [3]"});
}

TEST_F(BarDrawing, SpellSlotShowsTheLongerCooldown) {
  qm::hud::set_hotbar_spell(0, 5);
  host.cooldown_fraction[5] = 0.25f;
  now += 1000;
  ASSERT_TRUE(draw());
  ASSERT_EQ(out.meshes.size(), 3u);  // two orb halves, one cooldown
  EXPECT_EQ(out.meshes[2].primitive, BarPrimitive::kTriangleFan);
  // A quarter circle is the centre, 49 samples and the one corner it passes.
  EXPECT_EQ(out.meshes[2].vertices.size(), 51u);
  // 400 ms into a global cooldown of 1000 ms leaves 0.6, more than the spell's own 0.25, so the
  // fan grows to 216 degrees and passes the corners at 45 and 135.
  qm::hud::note_global_cooldown(now - 400);
  ASSERT_TRUE(draw());
  ASSERT_EQ(out.meshes.size(), 3u);
  EXPECT_EQ(out.meshes[2].vertices.size(), 52u);  // 0.6 of the circle passes two corners
}

TEST_F(BarDrawing, WindowRectangleAndBottomReserve) {
  auto& screen = qm::shared::render::get_screen_layout();
  // The layout is shared by the whole program, so the reserve starts from a known value here and
  // is set again at the end.
  screen.bottom_hud_reserve = 0;
  ASSERT_TRUE(draw());
  EXPECT_EQ(rect[0], 200);
  EXPECT_EQ(rect[1], 500);
  EXPECT_EQ(rect[2], 400);
  EXPECT_EQ(rect[3], 100);
  EXPECT_EQ(screen.bottom_hud_reserve, 9);  // (200 - (150 + 32)) · 0.5
  host.style = 3;
  ASSERT_TRUE(draw());
  EXPECT_EQ(screen.bottom_hud_reserve, 58);  // (200 - (100 - 16)) · 0.5
  // With the bar hidden the rectangle shrinks to the small tab, whose corner is at (390, 590), so
  // the mouse at (395, 595) is on it.
  qm::hud::set_hotbar_hidden(true);
  ASSERT_TRUE(draw(395, 595));
  EXPECT_EQ(screen.bottom_hud_reserve, 10);
  EXPECT_EQ(rect[0], 390);
  EXPECT_EQ(rect[1], 590);
  EXPECT_EQ(alphas_of("tab_hover.png"), std::vector<int>{255});
  EXPECT_FALSE(alphas_of("uf_frame.png").empty());  // the unit frame stays in the compact style
  EXPECT_TRUE(alphas_of("frame.png").empty());
  EXPECT_EQ(out.tooltips, std::vector<std::string>{"Show the bar"});
  screen.bottom_hud_reserve = 53;
}

// The default style fills the orb as two halves with a mesh each; style 3 has one mesh for the
// whole orb and draws the portrait.
TEST_F(BarDrawing, StylesSplitOrShareTheOrb) {
  ASSERT_TRUE(draw());
  ASSERT_EQ(out.meshes.size(), 2u);
  EXPECT_NE(out.find_text("50/100"), nullptr);
  host.style = 3;
  ASSERT_TRUE(draw());
  ASSERT_EQ(out.meshes.size(), 1u);
  EXPECT_EQ(out.meshes[0].primitive, BarPrimitive::kTriangleStrip);
  EXPECT_NE(out.find_text("10/20"), nullptr);
  EXPECT_EQ(host.log.back(), "portrait 8,8 16 1");
}

// Angle of a fan vertex around the centre, in degrees from straight up, clockwise.
double clock_angle(const BarVertex& centre, const BarVertex& v) {
  // Screen y grows downwards, so atan2 already turns clockwise and only its zero has to move from
  // right to up. Around (10, 10), the point (10, 0) gives -90 + 90 = 0 and (20, 10) gives 90.
  double a = std::atan2(v.y - centre.y, v.x - centre.x) * 180.0 / M_PI + 90.0;
  // The small tolerance keeps a vertex a rounding error left of straight up near 0 and doesn't
  // turn it into almost 360.
  if (a < -1e-3) a += 360.0;
  return a;
}

TEST(BarCooldownFan, VerticesFollowTheSectorAndTheBorder) {
  struct Case {
    float fraction;
    std::size_t count;  // centre + 49 samples + corners inside
    float last_x, last_y;
  } cases[] = {{0.25f, 51, 20, 10}, {0.5f, 52, 10, 20}, {1.0f, 54, 10, 0}};
  // On a square of 20 the fan starts at the top middle. A quarter ends at (20, 10) after one
  // corner, a half at (10, 20) after two, and a full turn is back at (10, 0) after four: 1 + 49 +
  // 4 = 54.
  for (const Case& c : cases) {
    const auto fan = qm::hud::slot_cooldown_fan(0, 0, 20, 20, c.fraction);
    ASSERT_EQ(fan.size(), c.count) << c.fraction;
    EXPECT_FLOAT_EQ(fan[0].x, 10.0f);
    EXPECT_FLOAT_EQ(fan[0].y, 10.0f);
    EXPECT_NEAR(fan[1].x, 10.0f, 1e-4);
    EXPECT_NEAR(fan[1].y, 0.0f, 1e-4);
    EXPECT_NEAR(fan.back().x, c.last_x, 1e-3) << c.fraction;
    EXPECT_NEAR(fan.back().y, c.last_y, 1e-3) << c.fraction;
    double previous = -1.0;
    for (std::size_t i = 1; i < fan.size(); ++i) {
      const BarVertex& v = fan[i];
      // On the border, sorted clockwise, dark and translucent.
      const bool on_border = std::fabs(v.x) < 1e-3 || std::fabs(v.x - 20) < 1e-3 || std::fabs(v.y) < 1e-3 ||
                             std::fabs(v.y - 20) < 1e-3;
      EXPECT_TRUE(on_border) << c.fraction << " " << i << ": " << v.x << "," << v.y;
      double a = clock_angle(fan[0], v);
      // The last vertex of a full turn lies on the first and would measure as 0, which would break
      // the rising order.
      if (i == fan.size() - 1 && c.fraction == 1.0f) a = 360.0;
      EXPECT_GE(a, previous - 1e-6);
      previous = a;
      EXPECT_EQ(v.colour.a, 158);
      EXPECT_EQ(v.colour.r, 0);
    }
  }
  // The corner at 45° is among the quarter's vertices.
  const auto quarter = qm::hud::slot_cooldown_fan(0, 0, 20, 20, 0.25f);
  bool corner = false;
  for (const BarVertex& v : quarter) corner = corner || (std::fabs(v.x - 20) < 1e-3 && std::fabs(v.y) < 1e-3);
  EXPECT_TRUE(corner);
  EXPECT_TRUE(qm::hud::slot_cooldown_fan(0, 0, 20, 20, 0.0f).empty());
  // A slot without width gives no fan, just as a finished cooldown does.
  EXPECT_TRUE(qm::hud::slot_cooldown_fan(0, 0, 0, 20, 0.5f).empty());
  EXPECT_EQ(qm::hud::slot_cooldown_fan(0, 0, 20, 20, 7.0f).size(), 54u);  // capped at a full turn
}

TEST(BarRatios, ClampAndGlobalCooldown) {
  EXPECT_FLOAT_EQ(qm::hud::clamp_ratio(5, 10), 0.5f);
  EXPECT_FLOAT_EQ(qm::hud::clamp_ratio(15, 10), 1.0f);
  EXPECT_FLOAT_EQ(qm::hud::clamp_ratio(-5, 10), 0.0f);
  // A maximum of zero gives an empty bar and no division.
  EXPECT_FLOAT_EQ(qm::hud::clamp_ratio(5, 0), 0.0f);
  // The cooldown start is global and this test has no fixture to clear it, so it is reset before
  // and after.
  qm::hud::reset_global_cooldown();
  EXPECT_FLOAT_EQ(qm::hud::global_cooldown_fraction(0), 0.0f);
  qm::hud::note_global_cooldown(2000);
  EXPECT_FLOAT_EQ(qm::hud::global_cooldown_fraction(2000), 1.0f);
  // It runs down evenly over 1000 ms: 250 ms after the start, three quarters are left.
  EXPECT_FLOAT_EQ(qm::hud::global_cooldown_fraction(2250), 0.75f);
  EXPECT_FLOAT_EQ(qm::hud::global_cooldown_fraction(3000), 0.0f);
  qm::hud::reset_global_cooldown();
}

TEST_F(BarDrawing, OrbStripStaysInsideItsPieceAndRisesWithTheFraction) {
  const auto place = qm::hud::place_bar(host);
  const auto& orb = qm::hud::find_shared_bar_piece("orb_hp");
  // An empty orb has no strip at all, not one of zero height.
  EXPECT_TRUE(qm::hud::bar_orb_strip(place, orb, 0.0f, 0, 0.0f).empty());
  const auto strip = qm::hud::bar_orb_strip(place, orb, 0.5f, -1, 0.0f);
  // Left half: from orb x - 34 to orb x + 6 in columns of P = 2: 20 columns, 21 pairs.
  ASSERT_EQ(strip.size(), 42u);
  // The vertices come in pairs of upper and lower edge at the same x. The lower one stays on the
  // orb's floor at 154, so only the upper edge can move with the fill.
  for (std::size_t i = 0; i < strip.size(); i += 2) {
    EXPECT_LE(strip[i].y, strip[i + 1].y);
    EXPECT_FLOAT_EQ(strip[i].x, strip[i + 1].x);
    EXPECT_GE(strip[i].x, place.screen_x(40.0f));
    EXPECT_LE(strip[i].x, place.screen_x(44.0f));
    EXPECT_FLOAT_EQ(strip[i + 1].y, place.screen_y(154.0f));
    EXPECT_GE(strip[i].u, 0.0f);
    EXPECT_LE(strip[i].u, 4.0f);
  }
}

}  // namespace
