// The spectator panel in the running game screen: whom the arrows pick, what
// the toggle stores, what "Exit" sends, and which presses the panel keeps
// from the world, all through the game's own click chain.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "client/core/settings/config_manager.h"
#include "client/windows/arena/arena_records.h"
#include "client/windows/arena/arena_state.h"
#include "client/windows/arena/spectator/spectator_panel.h"
#include "client/windows/arena/spectator/spectator_view_state.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/client/windows/npc/npc_window_fixture.h"

namespace {

using qm::test::Bytes;

// The panel's rectangles on the 800 x 600 screen.
const SpectatorPanelLayout kLayout = spectator_panel_layout(800, 600);

// Integer centre of a rectangle. The presses below aim here, so they hit a button wherever the
// layout puts it.
int mid_x(const SpectatorRect& r) { return r.x + r.width / 2; }
int mid_y(const SpectatorRect& r) { return r.y + r.height / 2; }

// Builds a room that the player watches during a fight. The slot count and the occupied slots are
// given separately, so a case can have empty slots inside the count or a count larger than the
// four members filled here.
ArenaRoomRecord watched_room(int slot_count, std::initializer_list<int> occupied) {
  ArenaRoomRecord room = empty_arena_room();
  room.phase = kArenaPhaseFighting;
  room.own_slot = kArenaSpectatorSlot;
  room.slot_count = static_cast<std::uint8_t>(slot_count);
  room.arena = 2;
  room.watcher_count = 3;
  const char* names[4] = {"Bram", "Cato", "Dara", "Enno"};
  // The name table has four entries, so an occupied index must be 0 to 3. Even slots go to team 0
  // and odd slots to team 1.
  for (int i : occupied) {
    room.members[i].occupied = 1;
    room.members[i].alive = 1;
    room.members[i].team = static_cast<std::uint8_t>(i % 2);
    std::strcpy(room.members[i].name, names[i]);
  }
  return room;
}

// Each row is one step from a start slot. A start of -1 counts as slot 0 and the walk then moves
// on from there: with four fighters, next gives 1 and previous gives 3. When no occupied slot
// turns up, the start index comes back unchanged, even if it lies past the count, as with 2 in a
// room of 0 slots.
TEST(SpectatorPanelSteps, ArrowsWalkTheOccupiedSlotsAndWrap) {
  const struct {
    const char* name;
    int slot_count;
    std::initializer_list<int> occupied;
    int from;
    bool forward;
    int to;
  } cases[] = {
      {"slot 1 empty: next from 0 stays 0", 2, {0}, 0, true, 0},
      {"slot 1 empty: previous from -1 starts at 0", 2, {0}, -1, false, 0},
      {"previous from -1 counts from slot 0", 4, {0, 1, 2, 3}, -1, false, 3},
      {"next from -1 counts from slot 0", 4, {0, 1, 2, 3}, -1, true, 1},
      {"next skips an empty slot", 4, {0, 2, 3}, 0, true, 2},
      {"next wraps to the first", 4, {0, 1, 2, 3}, 3, true, 0},
      {"previous wraps to the last", 4, {0, 1, 2, 3}, 0, false, 3},
      {"previous skips back over empties", 4, {0, 3}, 3, false, 0},
      {"a count past four looks at four", 9, {0, 1, 2, 3}, 3, true, 0},
      {"no fighters keeps the index", 0, {}, 2, true, 2},
      {"no occupied slot keeps the index", 2, {}, 1, false, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // For slots 0 and 3 occupied, stepping back from 3 passes the empty 2 and 1 and stops at 0.
    // With only slot 0 occupied, the step comes round to where it began.
    EXPECT_EQ(step_spectated_fighter(watched_room(c.slot_count, c.occupied), c.from, c.forward), c.to);
  }
}

// The label must cope with slots that are no member index: -1 and 4 leave the name empty instead
// of reading outside the four members. Free camera replaces the whole label, whoever is being
// followed.
TEST(SpectatorPanelSteps, CameraLabelTitleAndHint) {
  const ArenaRoomRecord room = watched_room(2, {0, 1});
  EXPECT_EQ(spectator_camera_label(room, 1, false), "CAMERA: Cato");
  EXPECT_EQ(spectator_camera_label(room, -1, false), "CAMERA: ");
  EXPECT_EQ(spectator_camera_label(room, 4, false), "CAMERA: ");
  EXPECT_EQ(spectator_camera_label(room, 1, true), "FREE CAMERA");
  // The two escapes are the UTF-8 bytes of the middle dot. The space after them also ends the hex
  // escape; a digit or a letter from A to F directly behind it would be read as part of it.
  EXPECT_EQ(spectator_title_line(room), "SPECTATING \xC2\xB7 ARENA 5 \xC2\xB7 3 watching");
  ArenaRoomRecord other = room;
  other.arena = 7;
  EXPECT_EQ(spectator_title_line(other), "SPECTATING \xC2\xB7 ARENA 4 \xC2\xB7 3 watching") << "out of 1..3: row 2";

  const struct {
    bool hovered;
    int dir;
    const char* hint;
  } hints[] = {
      {false, -1, "WASD or drag to move the camera"},
      {false, 1, "WASD or drag to move the camera"},
      {true, -1, "Split screen: vertical (click for horizontal)"},
      {true, 0, "Split screen: vertical (click for horizontal)"},
      {true, 1, "Split screen: horizontal (click for vertical)"},
  };
  // Hovering is decided first, so without it the direction has no effect on the hint. Over the
  // toggle, -1 and 0 both read as vertical and 1 reads as horizontal.
  for (const auto& h : hints) EXPECT_STREQ(spectator_hint(h.hovered, h.dir), h.hint) << h.hovered << h.dir;
}

// Runs the panel inside the game screen of the window fixture. The room, the camera state and the
// split state are shared by the whole process, so both ends of a test reset them and no test
// inherits another one's choice.
class SpectatorPanel : public qm::test::NpcWindowFixture {
 protected:
  SpectatorPanel() {
    reset_arena_records();
    spectator_camera_state() = SpectatorCameraState{};
    split_view_state() = SplitViewState{};
    // The room goes in after the resets, so a test starts as a spectator of one fighter in a room
    // of two slots.
    watch(watched_room(2, {0}));
    // The settings object outlives a single test and the destructor leaves the direction alone.
    // The toggle test ends with 0 stored, for example, so the start value is set here each time.
    ConfigManager::get().set_arena_split_dir(-1);
  }
  ~SpectatorPanel() override {
    reset_arena_records();
    spectator_camera_state() = SpectatorCameraState{};
    split_view_state() = SplitViewState{};
  }

  // The server has put the player into observer mode on the arena map.
  void watch(const ArenaRoomRecord& room) {
    // The panel needs all of this at once: a fighting room with the spectator slot, observer mode
    // and an arena map. OnlyASpectatorHasThePanel takes these away one by one.
    arena_state().room = room;
    on_game->observer_mode = 1;
    game.map_key = "fightzone5";
  }

  // A tap (press and release within the frame) as the game screen's update
  // offers it: true when the world still gets the left button.
  bool world_gets_tap(int x, int y) {
    input()->begin_frame();
    input()->feed_mouse_position(x, y);
    input()->feed_mouse_down(0);
    input()->feed_mouse_up(0);
    on_game->capture_mouse();
    on_game->withhold_world_clicks();
    // The button is read only after withhold_world_clicks, the step in which a press on the panel
    // is taken from the world. Read earlier, it would be set for presses on the panel too.
    const bool reached = on_game->left_button != 0;
    // Closes the frame, so that the next tap does not start with this one's press still pending.
    input()->begin_frame();
    return reached;
  }
  void tap_at(int x, int y) { world_gets_tap(x, y); }

  static std::string saved_settings() {
    // The file is read anew on each call, so the text shows what is on disk and not what the
    // settings object holds. A file that cannot be opened gives an empty string, and the search in
    // it then fails the test.
    std::ifstream in(get_settings_path());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  void draw_with_mouse_at(int x, int y) {
    input()->begin_frame();
    input()->feed_mouse_position(x, y);
    // Without the clear, texts.last could return a line from an earlier draw, and the checks that
    // a hint is absent would mean nothing.
    texts.clear();
    draw_spectator_panel(game, arena_state().room, arena_state().spectated_slot);
  }
};

TEST_F(SpectatorPanel, ArrowsFollowTheNeighbourAndPickATarget) {
  watch(watched_room(4, {0, 1, 3}));
  arena_state().spectated_slot = 1;
  tap_at(mid_x(kLayout.next_target), mid_y(kLayout.next_target));
  EXPECT_EQ(arena_state().spectated_slot, 3) << "slot 2 is empty";
  // Besides moving the slot, an arrow marks the fighter as chosen by the user, the same flag a
  // click on a viewport sets in the split view.
  EXPECT_EQ(split_view_state().chosen_target, 1);
  tap_at(mid_x(kLayout.previous_target), mid_y(kLayout.previous_target));
  EXPECT_EQ(arena_state().spectated_slot, 1);
}

TEST_F(SpectatorPanel, InFreeCameraAnArrowOnlyReturnsToFollowing) {
  watch(watched_room(4, {0, 1, 2, 3}));
  for (const SpectatorRect& arrow : {kLayout.next_target, kLayout.previous_target}) {
    // The state is set again for each arrow because the first tap ends free camera and sets the
    // chosen flag. All four slots are occupied, so a real step from 2 would show as 3 or 1.
    arena_state().spectated_slot = 2;
    spectator_camera_state().free_camera = 1;
    split_view_state().chosen_target = 0;
    tap_at(mid_x(arrow), mid_y(arrow));
    EXPECT_EQ(arena_state().spectated_slot, 2) << "the same fighter";
    EXPECT_EQ(spectator_camera_state().free_camera, 0);
    EXPECT_EQ(split_view_state().chosen_target, 1);
  }
}

TEST_F(SpectatorPanel, TheSplitToggleStoresTheOtherDirectionAtOnce) {
  const struct {
    int before;
    // The unset value -1 behaves like 0, so both turn into 1. From 1 the toggle goes to 0 and not
    // back to -1.
    int after;
  } cases[] = {{-1, 1}, {0, 1}, {1, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before);
    ConfigManager::get().set_arena_split_dir(c.before);
    // Both flags start at 1, so the zeros checked below can only come from the toggle, which drops
    // the chosen fighter and lets the split start over.
    split_view_state().chosen_target = 1;
    split_view_state().split_started = 1;
    tap_at(mid_x(kLayout.split_toggle), mid_y(kLayout.split_toggle));
    EXPECT_EQ(ConfigManager::get().display.arenaSplitDir, c.after);
    EXPECT_NE(saved_settings().find("\"arenaSplitDir\": " + std::to_string(c.after)), std::string::npos)
        << "saved to the settings file";
    EXPECT_EQ(split_view_state().chosen_target, 0);
    EXPECT_EQ(split_view_state().split_started, 0);
  }
}

TEST_F(SpectatorPanel, ExitAsksTheServerWithThePlayersTile) {
  // Two different values, so that swapped coordinates in the message would show.
  game.player->tile_x = 41;
  game.player->tile_y = 57;
  const std::vector<Bytes> sent =
      sent_by(1, [&] { tap_at(mid_x(kLayout.exit_button), mid_y(kLayout.exit_button)); });
  const std::vector<Bytes> exits = commands(sent, kSpectatorExitCommand);
  ASSERT_EQ(exits.size(), 1u);
  EXPECT_EQ(exits[0].size(), 27u);
  EXPECT_EQ(qm::test::u16_at(exits[0], 6), 41);
  EXPECT_EQ(qm::test::u16_at(exits[0], 8), 57);
  // Bytes 10 to 22 go out as zero. The last four of the 27 bytes are not checked here.
  EXPECT_EQ(exits[0][10], 0);
  for (std::size_t at = 11; at < 23; ++at) EXPECT_EQ(exits[0][at], 0) << at;
  EXPECT_EQ(arena_state().room.own_slot, kArenaSpectatorSlot) << "leaving waits for the server";
}

TEST_F(SpectatorPanel, ThePanelKeepsItsPressesFromTheWorld) {
  const struct {
    const char* name;
    int x, y;
    // True when the press must reach the world. The left edge belongs to the panel, while x +
    // width and y + height are the first pixels outside it.
    bool world;
  } cases[] = {
      {"panel background", kLayout.panel.x + 200, kLayout.panel.y + 2, false},
      {"panel's left edge", kLayout.panel.x, kLayout.panel.y + 10, false},
      {"just right of the panel", kLayout.panel.x + kLayout.panel.width, kLayout.panel.y + 10, true},
      {"just under the panel", kLayout.panel.x + 10, kLayout.panel.y + kLayout.panel.height, true},
      {"the world above", 400, 300, true},
  };
  for (const auto& c : cases) EXPECT_EQ(world_gets_tap(c.x, c.y), c.world) << c.name;
}

TEST_F(SpectatorPanel, OnlyASpectatorHasThePanel) {
  // A point on the bare background: the panel starts at (230, 506), so this is (430, 508), above
  // the exit button, whose top is at 510. Only the panel itself can hold this press back.
  const int x = kLayout.panel.x + 200;
  const int y = kLayout.panel.y + 2;
  const struct {
    const char* name;
    // Breaks exactly one of the conditions for the panel. The lambdas capture nothing, which is
    // what lets them convert to a plain function pointer.
    void (*spoil)(ArenaRoomRecord&, Screen_OnGame&, std::string&);
  } cases[] = {
      {"a fighter", [](ArenaRoomRecord& r, Screen_OnGame&, std::string&) { r.own_slot = 0; }},
      {"wagering", [](ArenaRoomRecord& r, Screen_OnGame&, std::string&) { r.phase = kArenaPhaseWagering; }},
      {"not in observer mode", [](ArenaRoomRecord&, Screen_OnGame& s, std::string&) { s.observer_mode = 0; }},
      {"another map", [](ArenaRoomRecord&, Screen_OnGame&, std::string& map) { map = "middleland"; }},
  };
  for (const auto& c : cases) {
    // Puts back the room, observer mode and the map, so each case fails for its own reason and not
    // for the one before.
    watch(watched_room(2, {0, 1}));
    c.spoil(arena_state().room, *on_game, game.map_key);
    EXPECT_TRUE(world_gets_tap(x, y)) << c.name;
  }
}

TEST_F(SpectatorPanel, DrawsTheFollowedFighterAndTheHintChangesOverTheToggle) {
  watch(watched_room(2, {0, 1}));
  arena_state().spectated_slot = 1;
  draw_with_mouse_at(400, 300);
  EXPECT_TRUE(texts.last("CAMERA: Cato") != nullptr);
  EXPECT_TRUE(texts.last("SPECTATING \xC2\xB7 ARENA 5 \xC2\xB7 3 watching") != nullptr);
  EXPECT_TRUE(texts.last("WASD or drag to move the camera") != nullptr);
  const qm::test::RecordedText* prev = texts.last("<");
  ASSERT_NE(prev, nullptr);
  EXPECT_EQ(prev->colour.r, 0x96) << "dim while the mouse is away";

  draw_with_mouse_at(mid_x(kLayout.split_toggle), mid_y(kLayout.split_toggle));
  EXPECT_TRUE(texts.last("Split screen: vertical (click for horizontal)") != nullptr);
  EXPECT_TRUE(texts.last("WASD or drag to move the camera") == nullptr);

  draw_with_mouse_at(mid_x(kLayout.previous_target), mid_y(kLayout.previous_target));
  // The lookup is repeated because each draw clears the recorded texts, and the earlier pointer
  // refers to a record that is gone.
  prev = texts.last("<");
  ASSERT_NE(prev, nullptr);
  EXPECT_EQ(prev->colour.r, 0xEA) << "bright under the mouse";
  EXPECT_TRUE(texts.last("WASD or drag to move the camera") != nullptr);

  spectator_camera_state().free_camera = 1;
  draw_with_mouse_at(400, 300);
  EXPECT_TRUE(texts.last("FREE CAMERA") != nullptr);
}

}  // namespace
