/*
 * Checks which hotbar element a screen point belongs to, and what a press, drop, release or right
 * click at that point does. Tests set fields of the fixture's host, such as the player, mount,
 * crusade and style, then ask again, since these decide which elements exist. Slot contents and
 * the hidden flag are set by calls that take no host, so they are state beside it. The last tests
 * follow the bar's geometry and tooltips into the guide map and the HUD overlays.
 */
#include <gtest/gtest.h>

#include "client/ui/hud/guide_map.h"
#include "client/ui/hud/hud_overlays.h"
#include "tests/client/ui/hud/button_bar_fixture.h"

namespace {

using qm::hud::BarHit;
using qm::hud::HotbarSlot;

using BarHitTest = qm::test::ButtonBarTest;

TEST_F(BarHitTest, PointsToKinds) {
  struct Case {
    float x, y;
    // Element kind, then index within that kind; {0, -1} means nothing was hit. Slots start every
    // 25 pixels from x = 350, so 594 lies in slot 9 (575 to 595).
    BarHit hit;
  } cases[] = {
      {100, 300, {0, -1}},  // empty screen
      {351, 551, {1, 0}},     {594, 569, {1, 9}},  {370, 560, {0, -1}},  // right edge of slot 0 is outside
      {211, 511, {2, 0}},     {310, 511, {2, 5}},  {330, 511, {0, -1}},  // no mount: button 6 is not there
      {350, 511, {0, -1}},                                                // no crusade: the row ends
      {550, 515, {6, 0}},     {556, 515, {6, 0}},  {556.5f, 515, {0, -1}},  // the rim counts
      {570, 515, {7, 1}},     {550, 535, {10, 0}}, {570, 535, {11, 1}},
      {520, 580, {3, 0}},     {529.9f, 580, {3, 0}},
      {250, 580, {5, 0}},     {290, 580, {5, 1}},  {254, 597, {5, 0}},  {294, 597, {5, 1}},  // badges
      {220, 575, {4, 0}},     {220, 556, {4, 0}},
      {400, 590, {8, 0}},     {475, 599, {9, 0}},  {500, 599, {9, 0}},  {500.5f, 599, {0, -1}},
      {400, 582, {0, -1}},    // the HP bar is no element
  };
  for (const Case& c : cases) {
    // The coordinates are printed because they alone identify the failing row.
    EXPECT_EQ(hit_at(c.x, c.y), c.hit) << c.x << "," << c.y;
  }
}

// The crusade button needs both the crusade and a nonzero role. Button 7 keeps its place at x =
// 350 when the mount button goes; the row does not close up.
TEST_F(BarHitTest, MountAndCrusadeButtons) {
  host.mount = true;
  EXPECT_EQ(hit_at(330, 511), (BarHit{2, 6}));
  EXPECT_EQ(hit_at(350, 511), (BarHit{0, -1}));
  host.crusade = true;
  EXPECT_EQ(hit_at(350, 511), (BarHit{0, -1}));  // no role
  host.v.crusade_role = 2;
  EXPECT_EQ(hit_at(350, 511), (BarHit{2, 7}));
  host.mount = false;
  EXPECT_EQ(hit_at(330, 511), (BarHit{0, -1}));
  EXPECT_EQ(hit_at(350, 511), (BarHit{2, 7}));
}

TEST_F(BarHitTest, CollapsedBarOnlyHasItsTab) {
  qm::hud::set_hotbar_hidden(true);
  EXPECT_TRUE(qm::hud::bar_is_collapsed());
  EXPECT_EQ(hit_at(395, 595), (BarHit{12, 0}));
  EXPECT_EQ(hit_at(390, 590), (BarHit{12, 0}));
  EXPECT_EQ(hit_at(410, 595), (BarHit{0, -1}));  // upper bounds exclusive
  EXPECT_EQ(hit_at(351, 551), (BarHit{0, -1}));
  // This point counts as opaque frame while the bar is open, but not once it is collapsed.
  EXPECT_FALSE(qm::hud::button_bar_contains(host, 205, 595));
  EXPECT_TRUE(qm::hud::button_bar_contains(host, 395, 595));
}

TEST_F(BarHitTest, ContainsElementsAndTheOpaqueFrame) {
  EXPECT_TRUE(qm::hud::button_bar_contains(host, 351, 551));
  EXPECT_TRUE(qm::hud::button_bar_contains(host, 205, 595));   // opaque frame, no element
  EXPECT_FALSE(qm::hud::button_bar_contains(host, 205, 510));  // clear part of the frame
  EXPECT_FALSE(qm::hud::button_bar_contains(host, 100, 300));
  host.player = false;
  EXPECT_FALSE(qm::hud::button_bar_contains(host, 351, 551));
  // The player comes back first, so that the refusals below can only be due to the style.
  host.player = true;
  for (int style : {0, 1, 4, 5}) {
    host.style = style;
    EXPECT_FALSE(qm::hud::button_bar_contains(host, 351, 551)) << style;
  }
}

// The releases build on each other: the swap moves spell 11 to slot 5, so the last release empties
// slot 5 and must leave item 300 in slot 2.
TEST_F(BarHitTest, ReleasingAHeldSlot) {
  qm::hud::set_hotbar_spell(2, 11);
  qm::hud::set_hotbar_item(5, 300);
  // Over the orb (any other element): nothing changes.
  qm::hud::release_bar_slot(host, 2, 220, 575);
  EXPECT_EQ(qm::hud::bar_slot_entry(2), (HotbarSlot{HotbarSlot::kSpell, 11}));
  // Over the opaque frame: kept.
  qm::hud::release_bar_slot(host, 2, 205, 595);
  EXPECT_EQ(qm::hud::bar_slot_entry(2), (HotbarSlot{HotbarSlot::kSpell, 11}));
  // Over another slot: swapped.
  qm::hud::release_bar_slot(host, 2, 351 + 5 * 25, 555);
  EXPECT_EQ(qm::hud::bar_slot_entry(2), (HotbarSlot{HotbarSlot::kItem, 300}));
  EXPECT_EQ(qm::hud::bar_slot_entry(5), (HotbarSlot{HotbarSlot::kSpell, 11}));
  // Over empty screen: cleared.
  qm::hud::release_bar_slot(host, 5, 100, 300);
  EXPECT_EQ(qm::hud::bar_slot_entry(5), HotbarSlot{});
  EXPECT_EQ(qm::hud::bar_slot_entry(2), (HotbarSlot{HotbarSlot::kItem, 300}));
}

TEST_F(BarHitTest, DroppedItemStoresItsIdAndSpellsLandOnSlots) {
  // Index 7 is the inventory entry and 300 the item id; the slot must keep the id, not the index.
  host.inventory[7] = {300, 4};
  qm::hud::button_bar_item_drop(host, 7, 351 + 3 * 25, 555);
  EXPECT_EQ(qm::hud::bar_slot_entry(3), (HotbarSlot{HotbarSlot::kItem, 300}));
  qm::hud::button_bar_item_drop(host, 7, 220, 575);  // not a slot
  qm::hud::drop_spell_on_bar(host, 42, 351, 555);
  EXPECT_EQ(qm::hud::bar_slot_entry(0), (HotbarSlot{HotbarSlot::kSpell, 42}));
  host.style = 0;
  qm::hud::drop_spell_on_bar(host, 43, 351 + 25, 555);  // the bar is not in use
  EXPECT_EQ(qm::hud::bar_slot_entry(1), HotbarSlot{});
}

TEST_F(BarHitTest, PressTakesFilledSlotsWithTheGrabOffset) {
  EXPECT_FALSE(qm::hud::button_bar_press(host, 355, 556));
  qm::hud::set_hotbar_spell(1, 9);
  // Slot 1 has its corner at (375, 550), so a press at (381, 558) gives the grab offset (6, 8).
  EXPECT_TRUE(qm::hud::button_bar_press(host, 381, 558));
  EXPECT_EQ(mouse_cursor::selected_type(), 4);
  // The cursor carries the slot's index, not spell id 9 stored in it.
  EXPECT_EQ(mouse_cursor::selected_id(), 1);
  EXPECT_EQ(mouse_cursor::grab_dx(), 6);
  EXPECT_EQ(mouse_cursor::grab_dy(), 8);
}

TEST_F(BarHitTest, RightClickClearsASlotOrTogglesTheMountWindow) {
  qm::hud::set_hotbar_spell(0, 9);
  qm::hud::button_bar_right_click(host, 351, 551);
  EXPECT_EQ(qm::hud::bar_slot_entry(0), HotbarSlot{});
  host.mount = true;
  qm::hud::button_bar_right_click(host, 331, 512);
  // The whole log is compared, so clearing the slot before must have logged nothing.
  EXPECT_EQ(host.log, std::vector<std::string>{"mount window"});
}

TEST_F(BarHitTest, TutorialAndGuideRectangles) {
  int x = 0, y = 0, w = 0, h = 0;
  // Buttons are 20 pixels apart from x = 210, so button 3 starts at 210 + 3 * 20 = 270.
  ASSERT_TRUE(qm::hud::bar_button_rect(2, x, y, w, h));  // maps to button 3
  EXPECT_EQ(x, 270);
  EXPECT_EQ(y, 510);
  EXPECT_EQ(w, 15);
  EXPECT_FALSE(qm::hud::bar_button_rect(6, x, y, w, h));
  ASSERT_TRUE(qm::hud::bar_combat_rect(x, y, w, h));
  EXPECT_EQ(x, 510);
  EXPECT_EQ(y, 570);
  EXPECT_EQ(w, 20);
  EXPECT_FALSE(qm::hud::unit_frame_rect(x, y, w, h));
  EXPECT_EQ(qm::hud::unit_frame_bottom(), 0);
  host.style = 3;
  ASSERT_TRUE(qm::hud::unit_frame_rect(x, y, w, h));
  EXPECT_EQ(x, 6);
  EXPECT_EQ(y, 6);
  EXPECT_EQ(w, 50);
  EXPECT_EQ(h, 20);
  // Top 6 plus height 20.
  EXPECT_EQ(qm::hud::unit_frame_bottom(), 26);
  qm::hud::set_hotbar_hidden(true);
  EXPECT_FALSE(qm::hud::bar_button_rect(0, x, y, w, h));
  EXPECT_FALSE(qm::hud::bar_combat_rect(x, y, w, h));
}

class BarWithoutTab : public qm::test::ButtonBarTest {
 protected:
  // False makes the fixture's bar come without a tab; collapsing needs the tab as well as the
  // hidden flag.
  BarWithoutTab() : ButtonBarTest(false) {}
};

TEST_F(BarWithoutTab, HiddenFlagKeepsTheFullBar) {
  qm::hud::set_hotbar_hidden(true);
  EXPECT_FALSE(qm::hud::bar_is_collapsed());
  EXPECT_EQ(hit_at(351, 551), (BarHit{1, 0}));
  EXPECT_EQ(hit_at(570, 535), (BarHit{0, -1}));  // no hide button without a tab
}

}  // namespace

namespace {

TEST_F(BarHitTest, GuideMapKeepsBelowTheUnitFrameItOverlaps) {
  DialogBox_GuideMap guide(nullptr);
  struct Case {
    int style;
    std::int16_t x;
    int origin_y;
  };
  // The unit frame of style 3 is (6, 6, 50, 20): an overlapping map moves to
  // its bottom + 2; one beside it or without the frame stays.
  for (const Case& c : {Case{3, 0, 28}, Case{3, 671, 0}, Case{2, 0, 0}}) {
    host.style = c.style;
    guide.x = c.x;
    guide.y = 0;
    // No case expects -1, so an output left unwritten fails the test.
    int ox = -1, oy = -1;
    guide.origin(ox, oy);
    EXPECT_EQ(ox, c.x) << c.style << " " << c.x;
    EXPECT_EQ(oy, c.origin_y) << c.style << " " << c.x;
  }
}

TEST_F(BarHitTest, BarTooltipsBecomeHudTooltips) {
  // The overlay state outlives a test: a tooltip left pending earlier would let the check below
  // pass by itself.
  qm::hud::clear_hud_overlays();
  qm::hud::default_bar_output().tooltip("Add a slot", 410.6f, 530.0f);
  const qm::hud::HudOverlayState& state = qm::hud::hud_overlay_state();
  EXPECT_TRUE(state.tooltip_pending);
  EXPECT_EQ(state.tooltip_text, "Add a slot");
  // The fraction is cut off, not rounded: 410.6 becomes 410.
  EXPECT_EQ(state.tooltip_x, 410);
  EXPECT_EQ(state.tooltip_y, 530);
  qm::hud::clear_hud_overlays();
}

}  // namespace
