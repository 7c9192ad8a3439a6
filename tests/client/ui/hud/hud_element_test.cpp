// The movable HUD pieces: default places, stored places and their checks,
// dragging and locking, opacity and what each piece's click does.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <nlohmann/json.hpp>

#include "client/ui/hud/dialog_box_hud_element.h"
#include "tests/client/ui/hud/hud_test_support.h"

namespace {

using qm::test::HudFixture;

// Creates the HUD pieces through the dialog manager and lets tests call on_draw and on_click on
// them directly, without routing mouse events. A drag is imitated by writing x and y. Results are
// read from the settings, the enabled windows, the sent messages, the overlay state and the draws
// recorded by sheet.
class HudElementTest : public ::testing::Test, public HudFixture {
 protected:
  HudElementTest() {
    manager.create_all();
    sheet = new qm::test::ClipSprite(40, 40, 30);
    game.sprites.set(qm::hud::kHudPieceSprite, sheet);
  }
  // Pieces are found by dialog id. Fetch the piece again after rebuilt, because a new object is
  // then registered under that id.
  DialogBox_HudElement& piece(int id) {
    auto* found = dynamic_cast<DialogBox_HudElement*>(manager.get_dialog(id));
    EXPECT_NE(found, nullptr) << id;
    return *found;
  }
  // Rebuilds a piece so it reads the settings as at screen start.
  DialogBox_HudElement& rebuilt(int id) {
    manager.register_dialog(make_hud_element(id, &game));
    return piece(id);
  }
  // ASSERT_TRUE leaves only this helper when loading fails; the calling test goes on. Pieces that
  // already exist keep their places until they are rebuilt.
  void load_settings(const std::string& json) {
    home.write_settings(json);
    ASSERT_TRUE(config().load());
  }

  qm::test::ClipSprite* sheet = nullptr;
};

TEST_F(HudElementTest, DefaultPlacesOnAnEightHundredBySixHundredLayout) {
  struct Case {
    int id, kind, x, y, w, h;
    const char* name;
  };
  // Ids 102 to 107 are the window buttons of kind 6. They stand 40 pixels apart, their own width,
  // so x goes from 532 to 732 in five steps.
  const Case cases[] = {
      {95, 0, 3, 535, 120, 19, "hp"},          {96, 1, 3, 555, 120, 19, "mp"},
      {97, 2, 3, 575, 120, 19, "sp"},          {98, 3, 217, 543, 171, 12, "exp"},
      {99, 4, 215, 559, 176, 35, "location"},  {100, 5, 483, 550, 49, 47, "weapon"},
      {101, 9, 775, 570, 23, 28, "lock"},      {102, 6, 532, 550, 40, 47, "btn0"},
      {107, 6, 732, 550, 40, 47, "btn5"},      {108, 7, 127, 550, 45, 47, "ascension"},
      {109, 8, 434, 550, 45, 47, "crusade"},
  };
  for (const auto& c : cases) {
    const auto& p = piece(c.id);
    EXPECT_EQ(p.kind, c.kind) << c.id;
    EXPECT_EQ(p.name, c.name) << c.id;
    EXPECT_EQ(p.x, c.x) << c.id;
    EXPECT_EQ(p.y, c.y) << c.id;
    EXPECT_EQ(p.w, c.w) << c.id;
    EXPECT_EQ(p.h, c.h) << c.id;
    // saved_x starts equal to x, so a piece that nobody moved has no new place to record.
    EXPECT_EQ(p.saved_x, c.x) << c.id;
    EXPECT_FALSE(p.close_on_right_click) << c.id;
    EXPECT_EQ(manager.layer_of(c.id), 2) << c.id;
  }
  // The index counts from the first button: 104 - 102 = 2. A piece that is not a button, such as
  // 95, has -1.
  EXPECT_EQ(piece(104).index, 2);
  EXPECT_EQ(piece(95).index, -1);
}

// A stored place counts only if it is a pair of integers, neither negative, with the whole piece
// inside 800 by 600. Touching the edge is allowed: 629 + 171 = 800 and 588 + 12 = 600. If one
// coordinate fails, both are dropped, so "hp" takes the default 535 and not its stored y of 10.
TEST_F(HudElementTest, StoredPlacesAreUsedOnlyWhenTheyFitTheLayout) {
  load_settings(R"({"display": {"hudElementPos": {
      "hp": [790, 10], "mp": [10, 20], "sp": [-1, 5], "exp": [629, 588],
      "location": "far", "weapon": [1, 2, 3], "lock": [1.5, 2], "btn0": [760, 553]}}})");
  struct Case {
    int id, x, y;
  };
  const Case cases[] = {
      {95, 3, 535},    // 790 + 120 > 800
      {96, 10, 20},    // fits
      {97, 3, 575},    // negative
      {98, 629, 588},  // touches the right and bottom edges exactly
      {99, 215, 559},  // not a pair
      {100, 483, 550}, // three numbers
      {101, 775, 570}, // not integers
      {102, 760, 553}, // fits exactly
  };
  for (const auto& c : cases) {
    const auto& p = rebuilt(c.id);
    EXPECT_EQ(p.x, c.x) << c.id;
    EXPECT_EQ(p.y, c.y) << c.id;
  }
  int x = 0, y = 0;
  EXPECT_TRUE(config().find_hud_element_pos("hp", x, y)) << "an unused place stays stored";
  EXPECT_EQ(x, 790);
}

TEST_F(HudElementTest, DragWhileUnlockedMarksDirtyAndLockingSaves) {
  config().set_hud_locked(false);
  // Writes a settings file that has no hudElementPos yet, so the later check can tell a change in
  // memory from one on the disk.
  config().save();
  auto& hp = piece(95);
  EXPECT_TRUE(hp.can_drag());
  hp.x = 40;
  hp.y = 60;  // where the manager's drag left it
  // Cleared here so that only on_draw can set it again.
  config().dirty = false;
  // Drawing is where a moved piece is noticed: its place goes into the settings in memory and into
  // saved_x, but the file waits for the lock click.
  hp.on_draw();
  EXPECT_TRUE(config().dirty);
  EXPECT_EQ(hp.saved_x, 40);
  int x = 0, y = 0;
  ASSERT_TRUE(config().find_hud_element_pos("hp", x, y));
  EXPECT_EQ(x, 40);
  EXPECT_EQ(y, 60);
  EXPECT_FALSE(home.saved()["display"].contains("hudElementPos")) << "not saved yet";

  EXPECT_TRUE(piece(101).on_click());  // lock
  EXPECT_TRUE(config().display.hudLocked);
  const auto saved = home.saved();
  ASSERT_TRUE(saved["display"].contains("hudElementPos"));
  EXPECT_EQ(saved["display"]["hudElementPos"]["hp"], nlohmann::json::array({40, 60}));
  EXPECT_FALSE(hp.can_drag());
  EXPECT_EQ(click_sounds(), 1);
}

// Nothing here unlocks the HUD, so this test relies on the settings starting out locked.
TEST_F(HudElementTest, LockedPiecesDoNotWriteTheirPlace) {
  auto& hp = piece(95);
  hp.x = 40;
  config().dirty = false;
  hp.on_draw();
  EXPECT_FALSE(config().dirty);
  int x = 0, y = 0;
  EXPECT_FALSE(config().find_hud_element_pos("hp", x, y));
}

TEST_F(HudElementTest, UnlockedWindowButtonDoesNothing) {
  config().set_hud_locked(false);
  // The click is reported as handled even though no window opens and no sound plays.
  EXPECT_TRUE(piece(102).on_click());
  EXPECT_FALSE(manager.is_enabled(1));
  EXPECT_EQ(click_sounds(), 0);
  config().set_hud_locked(true);
  EXPECT_TRUE(piece(102).on_click());
  EXPECT_TRUE(manager.is_enabled(1));
  EXPECT_TRUE(piece(107).on_click());
  EXPECT_TRUE(manager.is_enabled(19));
  // One sound for each of the two windows opened while locked.
  EXPECT_EQ(click_sounds(), 2);
}

TEST_F(HudElementTest, LockPieceIsNeverTranslucent) {
  for (bool locked : {true, false}) {
    config().set_hud_locked(locked);
    // Empties the recorded draws so that index 0 is the lock and index 1 the hp bar in both
    // rounds.
    sheet->clear();
    piece(101).on_draw();
    piece(95).on_draw();
    ASSERT_EQ(sheet->draws().size(), 2u);
    EXPECT_EQ(sheet->draws()[0].frame, locked ? 24 : 25);
    EXPECT_FLOAT_EQ(sheet->draws()[0].params.alpha, 1.0f);
    // The hp bar is drawn for contrast: it fades to 0.55 while unlocked, when the lock piece stays
    // at full alpha.
    EXPECT_FLOAT_EQ(sheet->draws()[1].params.alpha, locked ? 1.0f : 0.55f);
  }
}

TEST_F(HudElementTest, CrusadeRolesOpenTheirWindows) {
  auto& crusade = piece(109);
  EXPECT_FALSE(crusade.is_shown());
  set_crusade_running(true);
  struct Case {
    int role, window;
  };
  // The soldier has a post of its own; the constructor and the commander theirs.
  for (const Case c : {Case{1, 38}, Case{3, 37}, Case{2, 36}}) {
    // Closes the windows of the round before, so an enabled window can only come from this click.
    for (const int id : {36, 37, 38}) manager.disable_dialog(id);
    player.crusade_role = c.role;
    EXPECT_TRUE(crusade.on_click());
    EXPECT_TRUE(manager.is_enabled(c.window)) << c.role;
  }
}

TEST_F(HudElementTest, CombatAndTalentCommands) {
  // Four different bytes make the byte order visible: 0x44 at offset 23 is the lowest byte of the
  // clock, so it is sent first.
  now = 0x11223344;
  EXPECT_TRUE(piece(100).on_click());
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].size(), 27u);
  // Bytes 4 and 5 form a 16-bit number, low byte first: 0x0B and 0x0A give 2571.
  EXPECT_EQ(sent[0][4] | (sent[0][5] << 8), 2571);
  EXPECT_EQ(sent[0][23], 0x44);

  auto& talent = piece(108);
  EXPECT_FALSE(talent.is_shown());
  EXPECT_TRUE(talent.on_click()) << "a hidden piece still swallows the click";
  EXPECT_EQ(sent.size(), 1u);

  game.talent_id = 4;
  // Running by keys blocks the talent. The click is still handled, but it yields an event line and
  // the sent count stays at 1.
  walk_by_keys(true);
  EXPECT_TRUE(talent.on_click());
  EXPECT_EQ(sent.size(), 1u);
  EXPECT_TRUE(event_line("Stop running before using the talent."));

  walk_by_keys(false);
  EXPECT_TRUE(talent.on_click());
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[1][4] | (sent[1][5] << 8), 2734);
  EXPECT_EQ(sent[1][11], 0xFF);
}

// on_draw does not have to paint the number itself. It leaves text, position and the safe flag in
// the shared overlay state, with the position counted from the piece's own corner.
TEST_F(HudElementTest, ComboCountIsFiledForTheOverlayPass) {
  player.critical_count = 7;
  player.safe_attack = 1;
  auto& combat = piece(100);
  combat.on_draw();
  const auto& state = qm::hud::hud_overlay_state();
  ASSERT_TRUE(state.count_pending);
  EXPECT_EQ(state.count_text, "7");
  EXPECT_EQ(state.count_x, combat.x + 22);
  EXPECT_EQ(state.count_y, combat.y + 20);
  EXPECT_TRUE(state.count_safe);
}

TEST_F(HudElementTest, HoverTooltipsOnlyWhileLocked) {
  auto& button = piece(103);
  mouse(button.x + 5, button.y + 5);
  button.on_draw();
  EXPECT_EQ(qm::hud::hud_overlay_state().tooltip_text, "Inventory");
  // The tooltip sits at a fixed offset from the piece; the pointer is at +5, not +20.
  EXPECT_EQ(qm::hud::hud_overlay_state().tooltip_x, button.x + 20);
  // The overlay state outlives a draw, so the first tooltip would still be pending and spoil the
  // next check.
  qm::hud::clear_hud_overlays();
  config().set_hud_locked(false);
  button.on_draw();
  EXPECT_FALSE(qm::hud::hud_overlay_state().tooltip_pending);
  auto& lock = piece(101);
  mouse(lock.x + 5, lock.y + 5);
  lock.on_draw();
  // The lock piece is the exception and shows its tooltip while unlocked. The text names what a
  // click would do now.
  EXPECT_EQ(qm::hud::hud_overlay_state().tooltip_text, "Lock HUD");
}

// Without the sheet, on_draw does not record the moved place either, so the settings stay
// unchanged although the HUD is unlocked. The lock click does not depend on the sprite.
TEST_F(HudElementTest, WithoutTheSheetNothingIsDrawnButClicksStillWork) {
  game.sprites.erase(qm::hud::kHudPieceSprite);
  config().set_hud_locked(false);
  auto& hp = piece(95);
  hp.x = 50;
  config().dirty = false;
  hp.on_draw();
  EXPECT_FALSE(config().dirty);
  EXPECT_TRUE(piece(101).on_click());
  EXPECT_TRUE(config().display.hudLocked);
}

// The highlight can be smaller than its piece: the 49 by 47 weapon gets 45 by 45 and a 40 wide
// button gets 36. For the talent piece it depends on the talent id, and 11 covers the full 45 by
// 47.
TEST_F(HudElementTest, HighlightRectanglesFollowKindAndTalent) {
  int x = 0, y = 0, w = 0, h = 0;
  piece(100).highlight_rect(x, y, w, h);
  EXPECT_EQ(w, 45);
  EXPECT_EQ(h, 45);
  piece(102).highlight_rect(x, y, w, h);
  EXPECT_EQ(w, 36);
  struct Case {
    int talent, dy, w;
  };
  for (const Case c : {Case{1, 2, 34}, Case{4, 1, 34}, Case{5, 2, 43}, Case{8, 1, 43},
                       Case{11, 0, 45}}) {
    // The id is read when highlight_rect is called, so the same piece gives a new rectangle
    // without being rebuilt.
    game.talent_id = static_cast<std::uint8_t>(c.talent);
    auto& talent = piece(108);
    talent.highlight_rect(x, y, w, h);
    EXPECT_EQ(y, talent.y + c.dy) << c.talent;
    EXPECT_EQ(w, c.w) << c.talent;
    EXPECT_EQ(h, c.talent == 11 ? 47 : 42) << c.talent;
  }
}

TEST_F(HudElementTest, TalentPieceWithAMountOnly) {
  auto& talent = piece(108);
  // No talent is set here; the mount state alone is enough to show the piece. A left click then
  // answers with an event line, while a right click opens window 120.
  game.mount_state = {true, 100.0f, 100.0f, 7, false};
  EXPECT_TRUE(talent.is_shown());
  EXPECT_TRUE(talent.on_click());
  EXPECT_TRUE(event_line("You don't have that mount."));
  EXPECT_TRUE(talent.on_right_click());
  EXPECT_TRUE(manager.is_enabled(120)) << "right click opens the mount window";
  config().set_hud_locked(false);
  EXPECT_TRUE(talent.on_right_click());
  EXPECT_TRUE(manager.is_enabled(120)) << "not while unlocked";
}

TEST_F(HudElementTest, ResetPositionGoesBackToTheDefault) {
  auto& hp = piece(95);
  hp.x = 10;
  hp.y = 10;
  // No draw runs between the move and the reset, so the place 10, 10 is never recorded as the
  // saved one.
  hp.reset_position();
  EXPECT_EQ(hp.x, 3);
  EXPECT_EQ(hp.y, 535);
  EXPECT_EQ(hp.saved_y, 535);
}

}  // namespace
