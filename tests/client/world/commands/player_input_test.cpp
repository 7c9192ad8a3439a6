// The command processor with the window-less input, a fake clock, recording
// windows and a recorder standing in for the action step, the click targets
// and the network.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/assets/clock.h"
#include "client/core/game_mode_manager.h"
#include "client/core/settings/config_manager.h"
#include "client/effects/world_fx/click_mark_fx.h"
#include "client/effects/world_fx/walk_path.h"
#include "client/render/backend.h"
#include "client/render/backend_internal.h"
#include "client/render/input.h"
#include "client/render/screen_layout.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/ui/hud/bar_pieces.h"
#include "client/ui/cc/textbox.h"
#include "client/ui/hud/hotbar_layout.h"
#include "client/windows/chat/text_input_manager.h"
#include "client/windows/npc/dialog_box_item_drop_amount.h"
#include "client/windows/chat/event_message_log.h"
#include "client/world/map/map_data.h"
#include "client/world/commands/mouse_cursor.h"
#include "client/world/commands/object_picking.h"
#include "client/world/commands/player_input.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/screen_on_game.h"
#include "client/windows/items/travel_manager.h"
#include "tests/client/game_fixture.h"
#include "tests/client/ui/hud/bar_art_fixture.h"
#include "tests/client/ui/hud/button_bar_art.h"
#include "tests/support/fresh_statics.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Button numbers as feed_mouse_down and feed_mouse_up take them. The right button is 1, which the
// city hall test feeds directly.
constexpr int kLeft = 0;
constexpr int kMiddle = 2;
constexpr int kAltKey = 18;

// What a and b hold depends on the call: a step keeps the weapon kind in a, a left or right click
// keeps the tile, and a give keeps the slot and the mouse x.
struct Call {
  std::string what;
  int a = 0;
  int b = 0;
};

// Takes the place of the processor's outward calls once SetUp hands it to player_input::set_calls.
// Target and step calls go to one list and network messages to another, so a test can demand that
// a click sent a message without touching the map, or the reverse.
class RecordingCalls : public IPlayerInputCalls {
 public:
  void step_action(CGame&, std::uint16_t weapon_kind) override {
    calls.push_back({"step", weapon_kind, 0});
  }
  // The weapon kind goes back through the reference and the result tells whether the click is used
  // up. With left_weapon_kind 4 and left_handled 0 the step that follows is expected to carry 4;
  // with left_handled 1 no step may follow.
  std::uint8_t left_click_target(CGame&, int, int, int tile_x, int tile_y, std::uint32_t,
                                 std::uint16_t& weapon_kind) override {
    calls.push_back({"left", tile_x, tile_y});
    weapon_kind = left_weapon_kind;
    return left_handled;
  }
  // Leaves the weapon kind as the caller set it and reports the click as not handled, so an action
  // step is still expected after a right click.
  std::uint8_t right_click_target(CGame&, int, int, int tile_x, int tile_y, std::uint32_t,
                                  std::uint16_t&) override {
    calls.push_back({"right", tile_x, tile_y});
    return 0;
  }
  void give_item_to(Screen_OnGame&, int slot, int mouse_x, int) override {
    calls.push_back({"give", slot, mouse_x});
  }
  // Copies the bytes, since the pointer is only good for the length of the call, and reports
  // success so that the sender carries on as after a real send.
  bool send(CGame&, const std::uint8_t* bytes, std::size_t length) override {
    sent.emplace_back(bytes, bytes + length);
    return true;
  }

  // Reduces the record to the call names in the order they came, for tests that care about the
  // sequence and not the arguments.
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const Call& c : calls) out.push_back(c.what);
    return out;
  }

  std::vector<Call> calls;
  std::vector<Bytes> sent;
  std::uint16_t left_weapon_kind = 0;
  std::uint8_t left_handled = 0;
};

// A window that counts what reaches it.
class RecordingWindow : public IDialogBox {
 public:
  RecordingWindow(int id, CGame* game) : IDialogBox(id, game) {}
  void on_draw() override {}
  bool on_click() override {
    ++clicks;
    return true;
  }
  bool on_double_click() override {
    ++double_clicks;
    return true;
  }
  // Keeps the dialog type and the first value and drops the rest. An opened_type still at -1 means
  // that no opening has reached the window since the mark was last set.
  bool on_enable(int type, std::int64_t value1, int, const char*) override {
    opened_type = type;
    opened_value = value1;
    return true;
  }
  int clicks = 0;
  int double_clicks = 0;
  int opened_type = -1;
  std::int64_t opened_value = -1;
};

// Puts four bytes together with the lowest first: DC 14 A3 0F reads as 0x0FA314DC. The top byte is
// widened to unsigned before the shift, because shifting a set high bit into a signed int would
// overflow. The message must reach at least to at + 3, so callers check its size beforehand.
std::int32_t i32_at(const Bytes& b, std::size_t at) {
  return static_cast<std::int32_t>(b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) |
                                   (static_cast<std::uint32_t>(b[at + 3]) << 24));
}
int u16_at(const Bytes& b, std::size_t at) { return b[at] | (b[at + 1] << 8); }

// Builds a game with a real game screen, a small map and one player. Tests drive it one frame at a
// time through frame() or middle_click(), then read the recorder, the windows and the mouse cursor
// state. Because the cursor, the message log and the settings live outside the fixture, tests put
// back by hand what they change there.
class PlayerInput : public ::testing::Test {
 protected:
  void SetUp() override {
    // The source reads the fixture's own clock through this, so time moves only when a test moves
    // it. TearDown has to withdraw it before the fixture goes away.
    qm::shared::set_time_ms_source([this]() -> std::int64_t { return now; });
    qm::shared::render::install_input_without_window();
    input()->set_active(true);
    qm::shared::render::get_screen_layout() = qm::shared::render::ScreenLayout{};
    EventMessageLog::instance().clear();
    // The factory hands ownership of the screen over and keeps a plain pointer for the tests. That
    // pointer stays null if the factory did not run, which the first assertion below catches.
    qm::test::make_current(game, "Screen_OnGame", [this](CGame* g) {
      auto made = std::make_unique<Screen_OnGame>(g);
      screen = made.get();
      return made;
    });
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->dialogs(), nullptr);
    ASSERT_NE(game.player, nullptr);
    // Whatever windows the new screen starts with are closed. An open one could lie under the
    // mouse or block the map spots, and a test would then fail for a reason it doesn't show.
    for (int id = dialog_id::kFirst; id <= dialog_id::kLast; ++id) {
      if (dialogs().is_enabled(id)) dialogs().disable_dialog(id);
    }
    game.map_data = std::make_unique<CMapData>(&game);
    // Objects are placed around the pivot (100, 100), while the map size of 300 by 300 sets how
    // far a spectator's camera may scroll.
    game.map_data->set_pivot(100, 100);
    game.map_data->map_size_x = 300;
    game.map_data->map_size_y = 300;
    // Tests lean on these values: the tile (120, 130) turns up in the ping messages and in the
    // expected facings, the name Hero marks the own character, id 77 is the local player in the
    // city hall test, and hp above 0 with ready 1 lets clicks reach the target handlers.
    CPlayer& p = player();
    p.name = "Hero";
    p.object_id = 77;
    p.appearance_type = 1;
    p.x = 120;
    p.y = 130;
    p.direction = 5;
    p.hp = 50;
    p.ready = 1;
    game.map_key = "aresden";
    player_input::set_calls(&recorder);
  }
  // The recorder is a member, so the processor must let go of it before the fixture is destroyed.
  // The clock is withdrawn last, so time read while the screen and the map go down still comes
  // from the test.
  void TearDown() override {
    player_input::set_calls(nullptr);
    GameModeManager::instance().reset();
    game.map_data.reset();
    game.player = nullptr;
    qm::shared::render::destroy_window();
    qm::shared::set_time_ms_source({});
  }

  qm::shared::render::IInput* input() { return qm::shared::render::get_input(); }
  DialogManager& dialogs() { return *screen->dialogs(); }
  CPlayer& player() { return *game.player; }

  // The dialog manager owns the window and the caller gets a plain pointer. Enabling it already
  // runs on_enable, so opened_type is set back to -1 afterwards and later shows only openings
  // caused by the code under test. The double click test registers id 30 three times and counts on
  // the newest window getting the clicks.
  RecordingWindow* add_window(int id, int x, int y, int w, int h) {
    auto made = std::make_unique<RecordingWindow>(id, &game);
    RecordingWindow* window = made.get();
    dialogs().register_dialog(std::move(made));
    dialogs().enable_dialog(id, 0, 0, 0, nullptr);
    window->set_rect(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                     static_cast<std::int16_t>(w), static_cast<std::int16_t>(h));
    window->opened_type = -1;
    return window;
  }

  // One frame: the mouse at (x, y) over tile (tx, ty), buttons as given.
  void frame(int x, int y, int tx, int ty, bool left, bool right = false,
             std::int64_t advance_ms = 10) {
    // The clock moves before the frame is processed, so a time computed ahead of the call must add
    // advance_ms to match what the processor sees.
    now += advance_ms;
    input()->begin_frame();
    input()->feed_mouse_position(x, y);
    // Button events are fed only on a change, so left given as true, true, false makes one press,
    // one held frame and one release. The right button is passed as an argument alone, with no
    // event fed for it.
    if (left && !left_down_) input()->feed_mouse_down(kLeft);
    if (!left && left_down_) input()->feed_mouse_up(kLeft);
    left_down_ = left;
    game.process_player_input(x, y, tx, ty, left ? 1 : 0, right ? 1 : 0);
  }

  // A middle press this frame over the hovered tile.
  void middle_click(bool alt, int hover_x, int hover_y) {
    // Both button arguments stay 0 here, so the processor can learn of the middle press only from
    // the input. The releases come after processing, which makes the next call a fresh press.
    now += 10;
    input()->begin_frame();
    if (alt) input()->feed_key_down(kAltKey);
    input()->feed_mouse_down(kMiddle);
    game.hover_tile_x = static_cast<std::int16_t>(hover_x);
    game.hover_tile_y = static_cast<std::int16_t>(hover_y);
    game.process_player_input(400, 300, hover_x, hover_y, 0, 0);
    input()->feed_mouse_up(kMiddle);
    if (alt) input()->feed_key_up(kAltKey);
  }

  // Writes straight into the map cell instead of going through an object update, so no server
  // message or animation is involved. The relation lands in appearance byte 17, where 254 and 255
  // make a monster a valid lock target. The tile has to lie on the map, as the cell is used at
  // once.
  MapCell& put_object(int x, int y, std::uint16_t id, std::int16_t type, const std::string& name,
                      std::uint8_t relation = 0) {
    MapCell* cell = game.map_data->cell_at(x, y);
    EXPECT_NE(cell, nullptr);
    cell->object_id = id;
    cell->object_type = type;
    cell->name = name;
    cell->appearance[17] = relation;
    return *cell;
  }

  // Reads the second of the log's two lists and leaves out blank entries, so tests can compare
  // against just the lines they expect.
  std::vector<std::string> event_lines() const {
    std::vector<std::string> out;
    for (const auto& line : EventMessageLog::instance().second()) {
      if (!line.text.empty()) out.push_back(line.text);
    }
    return out;
  }

  // Members are destroyed from the bottom up: the recorder goes first, then the game, then its
  // settings folder, and the fresh statics last. A new member that the game uses therefore belongs
  // above it.
  qm::test::FreshStatics statics;
  std::int64_t now = 500000;
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  Screen_OnGame* screen = nullptr;
  RecordingCalls recorder;
  bool left_down_ = false;
};

TEST_F(PlayerInput, ARightButtonCancelsAReadiedSpellAndStillActs) {
  game.spell_readied = 1;
  frame(400, 300, 125, 130, false, true);
  EXPECT_EQ(game.spell_readied, 0);
  EXPECT_EQ(recorder.names(), (std::vector<std::string>{"right", "step"}));
}

TEST_F(PlayerInput, ObserverScrollsByScreenEdgesOnlyWhereTheCameraMayMove) {
  // 800 x 600 logical, a 300 x 300 tile map: up above y 576, down below
  // 9024, left above x 800, right below 8800.
  struct Case {
    int cx, cy, mx, my;
    int direction;  // 0: no request
  };
  // Directions run clockwise from 1 for up to 8 for up-left. At a corner each axis is judged
  // alone: with the mouse at the bottom left, camera x 800 blocks left and leaves 5 (down), camera
  // y 9024 blocks down and leaves 7 (left), and both together send nothing. The last case sits one
  // unit inside both near limits, so 8 still goes out.
  const Case cases[] = {
      {4000, 4000, 0, 0, 8},      {4000, 4000, 799, 0, 2},    {4000, 4000, 799, 599, 4},
      {4000, 4000, 0, 599, 6},    {800, 4000, 0, 599, 5},     {4000, 9024, 0, 599, 7},
      {800, 9024, 0, 599, 0},     {4000, 4000, 0, 300, 7},    {4000, 4000, 799, 300, 3},
      {4000, 4000, 400, 0, 1},    {4000, 576, 400, 0, 0},     {4000, 4000, 400, 599, 5},
      {8800, 4000, 799, 300, 0},  {4000, 4000, 400, 300, 0},  {801, 577, 0, 0, 8},
  };
  screen->spectator_mode = 1;
  for (const Case& c : cases) {
    recorder.sent.clear();
    // A shift left pending by the previous case would hold back this one's request.
    screen->spectator_shift_pending = 0;
    game.camera.target_x = c.cx;
    game.camera.target_y = c.cy;
    // The mouse rests on the edge for two frames. The single request expected below shows that the
    // second frame is held back by the pending shift.
    frame(c.mx, c.my, 120, 130, true);
    frame(c.mx, c.my, 120, 130, false);
    SCOPED_TRACE(testing::Message() << c.cx << "," << c.cy << " mouse " << c.mx << "," << c.my);
    if (c.direction == 0) {
      EXPECT_TRUE(recorder.sent.empty());
      EXPECT_EQ(screen->spectator_shift_pending, 0);
      continue;
    }
    ASSERT_EQ(recorder.sent.size(), 1u) << "one request, then it waits for the reply";
    // The id takes four bytes with the lowest first, two zero bytes follow, and the direction is
    // the last byte.
    const Bytes expected = {0xD0, 0x14, 0xB3, 0x27, 0, 0, static_cast<std::uint8_t>(c.direction)};
    EXPECT_EQ(recorder.sent[0], expected);
    EXPECT_EQ(screen->spectator_shift_pending, 1);
  }
  EXPECT_TRUE(recorder.calls.empty()) << "a spectator never commands the map";
}

TEST_F(PlayerInput, ObserverKeysScrollUnlessTypingAndWaitForTheShiftReply) {
  screen->spectator_mode = 1;
  game.camera.target_x = 4000;
  game.camera.target_y = 4000;
  // The mouse stays in the middle of the screen, away from every edge, so a request can come only
  // from the key.
  input()->feed_key_down('D');
  frame(400, 300, 120, 130, false);
  input()->feed_key_up('D');
  ASSERT_EQ(recorder.sent.size(), 1u);
  EXPECT_EQ(recorder.sent[0][6], 3);
  // W is pressed once and stays down over both frames. The first is withheld because of the
  // pending shift; after the flag is cleared the held key sends direction 1 without a new press.
  input()->feed_key_down('W');
  frame(400, 300, 120, 130, false);
  EXPECT_EQ(recorder.sent.size(), 1u) << "the first shift is still pending";
  screen->spectator_shift_pending = 0;
  frame(400, 300, 120, 130, false);
  input()->feed_key_up('W');
  ASSERT_EQ(recorder.sent.size(), 2u);
  EXPECT_EQ(recorder.sent[1][6], 1);
}

TEST_F(PlayerInput, GameMasterMiddleClickOpensTheNpcEditorForServerObjects) {
  // The window is registered and then closed, so a later enabled state can come only from the
  // middle click.
  RecordingWindow* editor = add_window(85, 0, 0, 0, 0);
  dialogs().disable_dialog(85);
  put_object(121, 131, 10042, 10, "Guard");
  put_object(122, 131, 9999, 10, "Orc");

  middle_click(false, 121, 131);
  EXPECT_FALSE(dialogs().is_enabled(85)) << "only for game masters";

  player().is_game_master = 1;
  middle_click(false, 122, 131);
  EXPECT_FALSE(dialogs().is_enabled(85)) << "ids below 10000 are not the server's";
  middle_click(false, 121, 131);
  ASSERT_TRUE(dialogs().is_enabled(85));
  // The editor gets the object's id less 10000: 10042 opens it with 42.
  EXPECT_EQ(editor->opened_type, 42);
  EXPECT_EQ(editor->opened_value, 0);
}

TEST_F(PlayerInput, AltMiddleLocksAndUnlocksQualifyingObjectsOnly) {
  game.player_class = 3;
  screen->party_member_count = 0;
  // The objects cover the rules one by one. Type 10 needs relation 254 or 255, so Sheep with 0
  // fails; the Pillar fails for its type 8 in spite of 255; Hero bears the player's own name; the
  // type 3 object is accepted with relation 0.
  put_object(121, 131, 501, 10, "Or_c-7!", 254);
  put_object(122, 131, 502, 10, "Sheep", 0);
  put_object(123, 131, 503, 8, "Pillar", 255);
  put_object(124, 131, 504, 2, "Hero", 0);
  put_object(125, 131, 505, 3, "__", 0);

  for (int x : {122, 123, 124}) middle_click(true, x, 131);
  EXPECT_EQ(game.lock_id, 0) << "own character, types 7..9, no 254/255: nothing";
  EXPECT_TRUE(event_lines().empty());

  middle_click(true, 121, 131);
  EXPECT_EQ(game.lock_id, 501);
  EXPECT_EQ(game.lock_x, 121);
  EXPECT_EQ(game.lock_y, 131);
  EXPECT_EQ(game.lock_ms, static_cast<std::uint32_t>(now));
  EXPECT_EQ(game.party_marked_id, 0) << "no party to keep the mark for";
  // The name is cut down to letters and digits, so Or_c-7! becomes Orc7. A name of underscores
  // leaves nothing, and the message below then says target instead.
  EXPECT_EQ(event_lines(), (std::vector<std::string>{"Dash target locked on Orc7"}));

  game.player_class = 7;
  middle_click(true, 125, 131);
  EXPECT_EQ(game.lock_id, 505);
  EXPECT_EQ(event_lines().back(), "Meteor target locked on target");
  EXPECT_TRUE(recorder.sent.empty()) << "no party, no ping";
  EXPECT_TRUE(recorder.calls.empty()) << "the middle button never reaches the map";

  // A party keeps the mark; the same object again clears the lock.
  screen->party_members.resize(1);
  // One entry in the member list is enough to keep the mark, though party_member_count is still 0.
  // The ping test does the opposite and sets only the count.
  game.player_class = 1;
  middle_click(true, 121, 131);
  EXPECT_EQ(game.party_marked_id, 501);
  EXPECT_EQ(game.lock_id, 505) << "classes other than 3 and 7 keep no lock";
  EXPECT_EQ(event_lines().size(), 2u) << "and add no line";
  // The toggle goes by the party mark and not by the lock: the mark is 501 and the lock 505, yet a
  // second click on 501 clears both. A cleared lock has id 0 and tile (-1, -1).
  middle_click(true, 121, 131);
  EXPECT_EQ(game.party_marked_id, 0);
  EXPECT_EQ(game.lock_id, 0);
  EXPECT_EQ(game.lock_x, -1);
  EXPECT_EQ(game.lock_y, -1);
}

TEST_F(PlayerInput, PartyPingsSendTwoCommandsAndCycleTheNumber) {
  screen->party_member_count = 2;
  screen->party_pings_enabled = 1;
  put_object(121, 131, 601, 10, "Wolf", 255);
  put_object(122, 131, 602, 4, "Ally", 0);

  middle_click(true, 121, 131);
  ASSERT_EQ(recorder.sent.size(), 2u);
  // Both commands share one 69-byte layout: id at 0, command at 4, the player's tile at 6 and 8, a
  // zero at 10, three 32-bit values at 11, 15 and 19, and zeros from 23 to the end.
  for (const Bytes& m : recorder.sent) {
    ASSERT_EQ(m.size(), 69u);
    EXPECT_EQ(static_cast<std::uint32_t>(i32_at(m, 0)), 0x0FA314DCu);
    EXPECT_EQ(u16_at(m, 4), 0x0A33);
    EXPECT_EQ(u16_at(m, 6), 120);
    EXPECT_EQ(u16_at(m, 8), 130);
    EXPECT_EQ(m[10], 0);
    EXPECT_TRUE(std::all_of(m.begin() + 23, m.end(), [](std::uint8_t b) { return b == 0; }));
  }
  // The first message carries 23 with two zeros. The second carries 11, the target's object id and
  // the ping number, so their order matters to the checks.
  EXPECT_EQ(i32_at(recorder.sent[0], 11), 23);
  EXPECT_EQ(i32_at(recorder.sent[0], 15), 0);
  EXPECT_EQ(i32_at(recorder.sent[0], 19), 0);
  EXPECT_EQ(i32_at(recorder.sent[1], 11), 11);
  EXPECT_EQ(i32_at(recorder.sent[1], 15), 601);
  EXPECT_EQ(i32_at(recorder.sent[1], 19), 1);
  EXPECT_EQ(game.party_marked_id, 601);

  // Alternating targets never unlock: the numbers run 2, 3, 4, 5, 1, 2.
  std::vector<int> numbers;
  // The first click marked 601 on tile 121, so the loop starts with 122; clicking 121 again would
  // clear the mark instead of pinging. The list is emptied each time so that sent[1] belongs to
  // this click.
  for (int i = 0; i < 6; ++i) {
    recorder.sent.clear();
    middle_click(true, i % 2 == 0 ? 122 : 121, 131);
    ASSERT_EQ(recorder.sent.size(), 2u);
    numbers.push_back(i32_at(recorder.sent[1], 19));
  }
  EXPECT_EQ(numbers, (std::vector<int>{2, 3, 4, 5, 1, 2}));
  // This is the number the next ping will carry: the last one sent was 2.
  EXPECT_EQ(player_input::ping_number(), 3);

  screen->party_pings_enabled = 0;
  recorder.sent.clear();
  middle_click(true, 122, 131);
  EXPECT_EQ(game.party_marked_id, 602) << "still kept for the party";
  EXPECT_TRUE(recorder.sent.empty()) << "pings switched off";
}

TEST_F(PlayerInput, MapSpotsOpenTheirWindowsNearTheMouseTile) {
  RecordingWindow* deposit = add_window(91, 0, 0, 0, 0);
  dialogs().disable_dialog(91);
  game.map_key = "viderid";
  screen->deposit_event_active = 1;
  // Seven of the eight bits are set, so one altar is still open and the windows may appear. The
  // refusal with 0xFF below is the case where none is left.
  screen->deposit_altars_done = 0x7F;

  struct Case {
    int tx, ty;
    int value;  // -1: nothing opens
  };
  // A spot reaches one tile each way: around (100, 93) the corners (101, 94) and (99, 92) open
  // altar 1, while (98, 93) is two tiles off and opens nothing. The window gets the altar's number
  // as its type.
  for (const Case c : {Case{101, 94, 1}, Case{99, 92, 1}, Case{98, 93, -1}, Case{109, 88, 7},
                       Case{119, 96, -1}, Case{105, 99, 0}}) {
    SCOPED_TRACE(testing::Message() << c.tx << "," << c.ty);
    dialogs().disable_dialog(91);
    deposit->opened_type = -1;
    frame(400, 300, c.tx, c.ty, true);
    EXPECT_EQ(dialogs().is_enabled(91), c.value >= 0);
    EXPECT_EQ(deposit->opened_type, c.value);
    // A press that opened a window is treated like a press on a window, state 2; one that found no
    // spot stays a map press, state 1.
    EXPECT_EQ(mouse_cursor::press_state(), c.value >= 0 ? 2 : 1);
    frame(400, 300, c.tx, c.ty, false);
  }
  dialogs().disable_dialog(91);

  struct Refusal {
    const char* why;
    std::uint8_t active;
    std::uint8_t altars;
    const char* map;
  };
  // Each refusal clicks a spot that opened above and breaks one condition. The map name viderid2
  // shows that the name must match in full and not just at its start.
  for (const Refusal r : {Refusal{"event over", 0, 0, "viderid"},
                          Refusal{"all eight altars", 1, 0xFF, "viderid"},
                          Refusal{"other map", 1, 0, "viderid2"}}) {
    SCOPED_TRACE(r.why);
    screen->deposit_event_active = r.active;
    screen->deposit_altars_done = r.altars;
    game.map_key = r.map;
    frame(400, 300, 100, 93, true);
    EXPECT_FALSE(dialogs().is_enabled(91));
    frame(400, 300, 100, 93, false);
  }

  // An open window of the blocking table, or the mouse over any window.
  game.map_key = "viderid";
  screen->deposit_event_active = 1;
  screen->deposit_altars_done = 0;
  // This window lies far from the mouse, so it blocks merely by being open. It is closed again
  // before the second one goes under the mouse, so that each cause is tested alone.
  add_window(11, 700, 500, 50, 50);
  frame(400, 300, 100, 93, true);
  EXPECT_FALSE(dialogs().is_enabled(91));
  frame(400, 300, 100, 93, false);
  dialogs().disable_dialog(11);
  add_window(30, 390, 290, 50, 50);
  frame(400, 300, 100, 93, true);
  EXPECT_FALSE(dialogs().is_enabled(91));
}

TEST_F(PlayerInput, ClassBookSpotPlacesTheQueryInsideTheScreen) {
  game.map_key = "cityhall_1";
  add_window(20, 0, 0, 110, 60);
  dialogs().disable_dialog(20);
  struct Case {
    int mx, my, x, y;
  };
  // The window is 110 by 60 and is placed 55 left of and 46 above the mouse, so (400, 300) gives
  // (345, 254). Near the top left, 30 - 55 is negative and becomes 0. Near the bottom right, 735
  // and 544 are held to 800 - 110 - 1 = 689 and 600 - 60 - 1 = 539.
  for (const Case c : {Case{30, 20, 0, 0}, Case{400, 300, 345, 254}, Case{790, 590, 689, 539}}) {
    SCOPED_TRACE(c.mx);
    frame(c.mx, c.my, 37, 32, true);
    EXPECT_EQ(mouse_cursor::press_state(), 2);
    EXPECT_EQ(dialogs().get_dialog(20)->x, c.x);
    EXPECT_EQ(dialogs().get_dialog(20)->y, c.y);
    dialogs().disable_dialog(20);
    frame(c.mx, c.my, 37, 32, false);
  }
}

TEST_F(PlayerInput, APressOnAWindowMovingOnePixelIsAClickTwoStartADrag) {
  RecordingWindow* window = add_window(30, 100, 100, 200, 100);
  frame(150, 150, 1, 1, true);
  EXPECT_EQ(mouse_cursor::press_state(), 2);
  frame(151, 151, 1, 1, true);
  EXPECT_EQ(mouse_cursor::press_state(), 2) << "1 px is still a click";
  frame(151, 151, 1, 1, false);
  EXPECT_EQ(mouse_cursor::press_state(), 0);
  EXPECT_EQ(window->clicks, 1);
  EXPECT_TRUE(recorder.calls.empty()) << "window clicks never reach the map";

  // The 400 ms gap puts this press beyond the 300 ms double click limit, so it begins a new click.
  frame(150, 150, 1, 1, true, false, 400);
  frame(152, 150, 1, 1, true);
  EXPECT_EQ(mouse_cursor::press_state(), 3) << "2 px start a drag";
  frame(162, 155, 1, 1, true);
  // The press at (150, 150) grabbed the window 50 in from its left and top edges, so with the
  // mouse at (162, 155) it stands at (112, 105).
  EXPECT_EQ(window->x, 112) << "the window follows the grab offset";
  EXPECT_EQ(window->y, 105);
  frame(162, 155, 1, 1, false);
  EXPECT_EQ(mouse_cursor::press_state(), 0);
  EXPECT_EQ(window->clicks, 1) << "a drag is no click";
  EXPECT_EQ(mouse_cursor::selected_type(), 0);
}

// Dragging the amount prompt pauses its typing; letting go starts it again
// at the prompt's new place, on the same amount text.
TEST_F(PlayerInput, DraggingTheAmountPromptPausesItsTyping) {
  dialogs().enable_dialog(kItemDropAmountWindowId, 0, 0, 0, nullptr);
  auto* prompt =
      dynamic_cast<DialogBox_ItemDropAmount*>(dialogs().get_dialog(kItemDropAmountWindowId));
  ASSERT_NE(prompt, nullptr);
  game.input_text() = "12";
  text_input_manager::instance().start_input(0, 0, 20, game.input_text());
  prompt->x = 100;
  prompt->y = 100;
  // The cursor is set by hand as if the prompt had been pressed at (150, 150), held 10 in from its
  // corner. The next frame is 2 px away, which is enough to turn the press into a drag.
  mouse_cursor::select(1, kItemDropAmountWindowId, 10, 10);
  mouse_cursor::set_press_state(2);
  mouse_cursor::set_press_position(150, 150);

  frame(152, 150, 1, 1, true);
  EXPECT_EQ(mouse_cursor::press_state(), 3);
  EXPECT_EQ(prompt->state, DialogBox_ItemDropAmount::kPaused);
  EXPECT_FALSE(text_input_manager::instance().active);
  frame(210, 160, 1, 1, true);
  frame(210, 160, 1, 1, false);
  EXPECT_EQ(prompt->state, DialogBox_ItemDropAmount::kTyping);
  // The typing must resume on the game's own string and not on a copy, or what is typed after the
  // drag would not reach it.
  ASSERT_TRUE(text_input_manager::instance().is_bound_to(game.input_text()));
  const cc::textbox* box = text_input_manager::instance().active_box;
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->rect().x, prompt->x + 80);
  EXPECT_EQ(box->rect().y, prompt->y + 56);
  EXPECT_EQ(text_input_manager::instance().get_text(), "12");
  // The input manager outlives the fixture, so it has to let go of the game's text before the game
  // is destroyed.
  text_input_manager::end_input();
}

TEST_F(PlayerInput, DoubleClicksWithin300MsAnd4PxExceptWindows12And42) {
  struct Case {
    int id;
    int second_dx;
    std::int64_t gap_ms;
    int clicks;
    int double_clicks;
  };
  // The second click of a pair goes to on_double_click instead of on_click, hence 1 and 1 at 4 px.
  // At 5 px, or too late, both count as plain clicks, as they do for windows 12 and 42 even with a
  // quick pair on the same spot.
  const Case cases[] = {
      {30, 4, 200, 1, 1}, {30, 5, 200, 2, 0}, {30, 0, 310, 2, 0},
      {12, 0, 100, 2, 0}, {42, 0, 100, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.id << " dx " << c.second_dx << " gap " << c.gap_ms);
    RecordingWindow* window = add_window(c.id, 100, 100, 200, 100);
    // Without this the last click of the previous case could pair with the first one here.
    mouse_cursor::forget_last_click();
    frame(150, 150, 1, 1, true, false, 1000);
    frame(150, 150, 1, 1, false, false, 5);
    // From press to press, and from release to release, gap_ms - 5 passes: 200 gives 195 ms,
    // inside the limit, and 310 gives 305 ms, just outside it.
    frame(150 + c.second_dx, 150, 1, 1, true, false, c.gap_ms - 10);
    frame(150 + c.second_dx, 150, 1, 1, false, false, 5);
    EXPECT_EQ(window->clicks, c.clicks);
    EXPECT_EQ(window->double_clicks, c.double_clicks);
    dialogs().disable_dialog(c.id);
  }
}

TEST_F(PlayerInput, ADraggedItemLetGoOnTheMapIsGiven) {
  // Type 2 is a held item with its slot as the id, and press state 3 means that the drag is
  // already under way, so no movement is needed first.
  mouse_cursor::select(2, 7, 0, 0);
  mouse_cursor::set_press_state(3);
  frame(300, 250, 1, 1, true);
  frame(300, 250, 1, 1, false);
  EXPECT_EQ(recorder.names(), (std::vector<std::string>{"give"}));
  EXPECT_EQ(recorder.calls[0].a, 7);
  EXPECT_EQ(recorder.calls[0].b, 300);
  EXPECT_EQ(mouse_cursor::selected_type(), 0);

  recorder.calls.clear();
  screen->spectator_mode = 0;
  mouse_cursor::select(2, 8, 0, 0);
  mouse_cursor::set_press_state(3);
  add_window(30, 280, 230, 50, 50);
  // No press was fed for this second item, so frame() feeds no release either; the drop follows
  // from the cursor's drag state and the left argument of 0. The window covers (300, 250) and gets
  // the item.
  frame(300, 250, 1, 1, false);
  EXPECT_TRUE(recorder.calls.empty()) << "a window took the item";
}

TEST_F(PlayerInput, ReadyClicksGoToTheTargetHandlersThenTheActionStep) {
  recorder.left_weapon_kind = 4;
  // A guide-map walk under way ends when the player clicks the world.
  WalkPath::state().active = true;
  frame(400, 300, 125, 131, true);
  EXPECT_FALSE(WalkPath::state().active);
  ASSERT_EQ(recorder.calls.size(), 2u);
  EXPECT_EQ(recorder.calls[0].what, "left");
  EXPECT_EQ(recorder.calls[0].a, 125);
  EXPECT_EQ(recorder.calls[1].what, "step");
  EXPECT_EQ(recorder.calls[1].a, 4) << "the handler's weapon kind";

  recorder.calls.clear();
  recorder.left_handled = 1;
  // The button is still down from the frame before, and the target handler is asked again: a held
  // button keeps commanding.
  frame(400, 300, 125, 131, true);
  EXPECT_EQ(recorder.names(), (std::vector<std::string>{"left"})) << "fully handled";

  recorder.calls.clear();
  // With no button down the step still runs, so an action already under way can go on.
  frame(400, 300, 125, 131, false);
  EXPECT_EQ(recorder.names(), (std::vector<std::string>{"step"}));

  struct Stop {
    const char* why;
    int hp;
    bool travelling;
  };
  // For a dead or travelling player even the action step must not run. The travel flag belongs to
  // a shared manager, so it is cleared before the check.
  for (const Stop stop : {Stop{"dead", 0, false}, Stop{"travelling", 50, true}}) {
    recorder.calls.clear();
    player().hp = stop.hp;
    TravelManager::instance().travel_in_progress = stop.travelling;
    frame(400, 300, 125, 131, true);
    frame(400, 300, 125, 131, false);
    TravelManager::instance().travel_in_progress = false;
    EXPECT_TRUE(recorder.calls.empty()) << stop.why;
  }
}

TEST_F(PlayerInput, WhileACommandIsInFlightClicksOnlyMoveTheDestination) {
  player().ready = 0;
  player().action = 1;
  game.hover_name = "Orc";
  frame(400, 300, 125, 131, true);
  EXPECT_EQ(player().dest_x, 125);
  EXPECT_EQ(player().dest_y, 131);
  EXPECT_TRUE(ClickMarkFx::state().active);
  EXPECT_EQ(ClickMarkFx::state().tile_x, 125);
  frame(400, 300, 126, 131, true);
  EXPECT_EQ(player().dest_x, 126);
  EXPECT_EQ(ClickMarkFx::state().tile_x, 125) << "a mark only when pressed this frame";
  frame(400, 300, 126, 131, false);

  // A right click during a walk makes the player's own tile the destination, which ends the walk
  // there, and keeps the facing for later: tile (123, 130) lies east of (120, 130), direction 3.
  frame(400, 300, 123, 130, false, true);
  EXPECT_EQ(player().dest_x, 120);
  EXPECT_EQ(player().dest_y, 130);
  EXPECT_EQ(player().pending_facing, 3);

  // The hovered name decides: the player's own name turns the right click into action 5 instead of
  // a turn.
  game.hover_name = "Hero";
  frame(400, 300, 120, 130, false, true);
  EXPECT_EQ(player().action, 5) << "a right click on the own character";
  EXPECT_TRUE(recorder.calls.empty());
  EXPECT_TRUE(recorder.sent.empty());
}

TEST_F(PlayerInput, IdleRightClickInFlightTurnsOnce) {
  player().ready = 0;
  player().action = 0;
  game.motion_counter = 9;
  // Tile (120, 125) is straight above the player, who faces 5, so the turn to 1 is sent at once.
  // It counts as a pending command and moves the motion counter from 9 to 10.
  frame(400, 300, 120, 125, false, true);
  ASSERT_EQ(recorder.sent.size(), 1u);
  EXPECT_EQ(recorder.sent[0].size(), 25u);
  EXPECT_EQ(player().direction, 1);
  EXPECT_EQ(player().pending_commands, 1);
  EXPECT_EQ(game.motion_counter, 10u);
  EXPECT_EQ(player().last_command_ms, static_cast<std::uint32_t>(now));
  frame(400, 300, 120, 125, false, true);
  EXPECT_EQ(recorder.sent.size(), 1u) << "already facing there";

  // Tile (125, 130) asks for direction 3 while the player faces 1, so only the pointing mode can
  // be what holds this turn back.
  screen->pointing_mode = 1;
  frame(400, 300, 125, 130, false, true);
  EXPECT_EQ(recorder.sent.size(), 1u) << "not while pointing";
}

TEST_F(PlayerInput, ClicksDuringTheInputHoldAreBufferedOnce) {
  ConfigManager::get().movementLab.inputHoldReplay = true;
  // The hold ends at 500120. The frames below fall at 500050, 500100 and 500110, all held, and
  // then at 500130, where the click runs.
  game.input_hold_until_ms = static_cast<std::uint32_t>(now + 120);
  game.hover_tile_x = 125;
  game.hover_tile_y = 131;
  game.target_object_id = 33;
  game.hover_name = "Orc";
  frame(410, 310, 125, 131, true, false, 50);
  EXPECT_TRUE(recorder.calls.empty()) << "held, not executed";
  ASSERT_EQ(game.held_input.valid, 1);
  const std::uint32_t stored = game.held_input.stored_ms;
  EXPECT_EQ(stored, static_cast<std::uint32_t>(now));
  EXPECT_EQ(game.held_input.mouse_x, 410);
  EXPECT_EQ(game.held_input.tile_x, 125);
  EXPECT_EQ(game.held_input.target_object_id, 33);
  EXPECT_EQ(game.held_input.hover_name, "Orc");

  frame(410, 310, 125, 131, true, false, 50);
  EXPECT_EQ(game.held_input.stored_ms, stored) << "the same click does not refresh";
  // The hovered tile is still 125 here, so the held tile must come from the processor's arguments.
  frame(410, 310, 126, 131, true, false, 10);
  EXPECT_EQ(game.held_input.tile_x, 126) << "another tile does";
  EXPECT_TRUE(recorder.calls.empty());

  frame(410, 310, 126, 131, true, false, 20);
  EXPECT_EQ(recorder.names(), (std::vector<std::string>{"left", "step"})) << "hold over";

  // A held click older than 250 ms is replaced even when it is the same.
  recorder.calls.clear();
  game.input_hold_until_ms = static_cast<std::uint32_t>(now + 1000);
  // The frame adds 10 ms, so the held click is 251 ms old when it is compared, just past the 250
  // ms limit.
  game.held_input.stored_ms = static_cast<std::uint32_t>(now - 241);
  frame(410, 310, 126, 131, true, false, 10);
  EXPECT_EQ(game.held_input.stored_ms, static_cast<std::uint32_t>(now));

  // The replay itself and the setting off run the click at once.
  game.replaying_input = 1;
  frame(410, 310, 126, 131, true, false, 10);
  game.replaying_input = 0;
  EXPECT_EQ(recorder.names(), (std::vector<std::string>{"left", "step"}));
  ConfigManager::get().movementLab.inputHoldReplay = false;
  frame(410, 310, 126, 131, true, false, 10);
  // The record was not emptied after the replay, so two runs of left and step make four calls.
  // This last run happens inside the hold, which shows that the setting alone lets it through.
  EXPECT_EQ(recorder.calls.size(), 4u);
}

TEST_F(PlayerInput, ADashLastsUpTo800MsThenTheClickGoesThrough) {
  struct Case {
    std::uint32_t age;
    bool from_start;
    bool dashes;
  };
  for (const Case c : {Case{0, true, true}, Case{800, false, true}, Case{801, false, false}}) {
    SCOPED_TRACE(c.age);
    recorder.calls.clear();
    player().action = 1;
    player().dash_direction = 3;
    player().dash_value = 40;
    // The extra 10 makes up for the time frame() adds, so the processor sees exactly the given
    // age. A start of 0 stands for a dash whose time has not begun yet, and it dashes whatever the
    // clock says.
    player().dash_start_ms = c.from_start ? 0 : static_cast<std::uint32_t>(now + 10 - c.age);
    frame(400, 300, 125, 131, true);
    if (c.dashes) {
      EXPECT_EQ(player().action, 7);
      EXPECT_EQ(recorder.names(), (std::vector<std::string>{"step"}));
      EXPECT_EQ(recorder.calls[0].a, 0);
    } else {
      // An expired dash is wiped completely before the click is handled, so the next frame finds
      // nothing left of it.
      EXPECT_EQ(player().dash_direction, 0);
      EXPECT_EQ(player().dash_value, 0);
      EXPECT_EQ(player().dash_start_ms, 0u);
      EXPECT_EQ(recorder.names(), (std::vector<std::string>{"left", "step"}));
    }
    frame(400, 300, 125, 131, false);
  }
}

TEST_F(PlayerInput, CityHallRightClickOnAnotherPlayerOpensThePlayerMenu) {
  RecordingWindow* menu = add_window(115, 0, 0, 0, 0);
  dialogs().disable_dialog(115);
  // Runs the picking pass by hand: the mouse at (400, 280) lies inside the candidate's rectangle,
  // so the candidate becomes the hover target. Local id 77 lets the processor tell the own
  // character from another player.
  const auto hover_player = [](std::uint16_t id) {
    mouse_cursor::begin_frame(400, 280);
    mouse_cursor::set_local_player_id(77);
    mouse_cursor::PickCandidate c;
    c.id = id;
    c.kind = mouse_cursor::kPickPlayer;
    c.type = 1;
    c.screen_x = 400;
    c.screen_y = 300;
    c.action = 1;
    c.name = "Other";
    mouse_cursor::pick_object({300, 150, 500, 340}, c, 300, 300);
  };
  // Feeds the right button as an event and also passes it as an argument, which frame() does not
  // do.
  const auto right_press = [&] {
    now += 400;
    input()->begin_frame();
    input()->feed_mouse_position(400, 280);
    input()->feed_mouse_down(1);
    game.process_player_input(400, 280, 125, 131, 0, 1);
    input()->feed_mouse_up(1);
  };
  struct Case {
    const char* what;
    const char* map;
    std::uint16_t id;
    bool opens;
  };
  for (const Case c : {Case{"another player", "cityhall_1", 88, true},
                       Case{"the own character", "cityhall_1", 77, false},
                       Case{"another map", "aresden", 88, false}}) {
    SCOPED_TRACE(c.what);
    recorder.calls.clear();
    dialogs().disable_dialog(115);
    game.map_key = c.map;
    hover_player(c.id);
    // The own character is a hover target as well, so its refusal below comes from who it is and
    // not from an empty pick.
    ASSERT_TRUE(mouse_cursor::has_hover_target());
    right_press();
    EXPECT_EQ(dialogs().is_enabled(115), c.opens);
    if (c.opens) {
      EXPECT_EQ(menu->opened_value, 88);
      EXPECT_TRUE(recorder.calls.empty()) << "the menu took the click";
    } else {
      EXPECT_FALSE(recorder.calls.empty()) << "the click goes on to the map";
    }
  }
}

// The bar's art in place and the full-size bar of ten slots in style 2, so a
// release over screen (351 + 25 i, 555) is over slot i (see button_bar_fixture.h).
class PlayerInputOverBar : public PlayerInput {
 protected:
  // The base fixture comes first, since the bar needs its game and settings. The art must load
  // before the slots can be hit, and the layout is emptied before it is taken up for Hero, so
  // every test starts with ten empty slots.
  void SetUp() override {
    PlayerInput::SetUp();
    qm::test::write_bar_art(art, true);
    ASSERT_TRUE(qm::hud::button_bar_pieces_loaded());
    ConfigManager::get().set_hud_style(2);
    qm::hud::reset_hotbar_layout();
    qm::hud::hotbar_layout("Hero");
    qm::hud::set_hotbar_small(false);
    qm::hud::set_hotbar_slot_count(10);
  }
  void TearDown() override {
    qm::hud::reset_hotbar_layout();
    PlayerInput::TearDown();
  }

  // The cursor holds `what` (3 a spell, 4 a bar slot) and lets go at (x, y).
  void drag_and_release(int what, int id, int x, int y) {
    mouse_cursor::select(what, id, 0, 0);
    mouse_cursor::set_press_state(3);
    frame(x, y, 1, 1, true);
    frame(x, y, 1, 1, false);
  }

  // Slots are 25 px apart: slot 4 is at 451, slot 6 at 501 and slot 7 at 526.
  static int slot_x(int slot) { return 351 + 25 * slot; }

  qm::test::BarArtFolder art;
};

using qm::hud::HotbarSlot;

TEST_F(PlayerInputOverBar, AHeldSpellLetGoOverASlotLandsInIt) {
  drag_and_release(3, 21, slot_x(4), 555);
  EXPECT_EQ(qm::hud::bar_slot_entry(4), (HotbarSlot{HotbarSlot::kSpell, 21}));
  EXPECT_EQ(mouse_cursor::selected_type(), 0);
  for (int slot : {0, 1, 2, 3, 5, 6, 7, 8, 9}) {
    EXPECT_EQ(qm::hud::bar_slot_entry(slot), HotbarSlot{}) << slot;
  }

  // A spell let go elsewhere just leaves the cursor; slot 4 keeps its entry, unlike a held bar
  // slot, which is emptied that way.
  drag_and_release(3, 22, 100, 300);  // off the bar
  EXPECT_EQ(qm::hud::bar_slot_entry(4), (HotbarSlot{HotbarSlot::kSpell, 21}));
  EXPECT_EQ(mouse_cursor::selected_type(), 0);
}

TEST_F(PlayerInputOverBar, AHeldSpellChangesNoSlotOutsideTheBarStyles) {
  // Slot 4 stays empty through both of these styles, so the spell found in it at the end can come
  // only from the drop in style 3.
  for (int style : {0, 1}) {
    ConfigManager::get().set_hud_style(style);
    drag_and_release(3, 21, slot_x(4), 555);
    EXPECT_EQ(qm::hud::bar_slot_entry(4), HotbarSlot{}) << style;
  }
  ConfigManager::get().set_hud_style(3);
  drag_and_release(3, 21, slot_x(4), 555);
  EXPECT_EQ(qm::hud::bar_slot_entry(4), (HotbarSlot{HotbarSlot::kSpell, 21}));
}

TEST_F(PlayerInputOverBar, AHeldBarSlotMovesToTheSlotUnderTheMouseOrLeavesTheBar) {
  // The bar goes from 21 in slot 2 and 30 in slot 7 to 21 in slot 6, then 21 and 30 trade slots 6
  // and 7, and at last slot 7 is emptied while 30 stays in slot 6.
  qm::hud::set_hotbar_spell(2, 21);
  qm::hud::set_hotbar_spell(7, 30);
  drag_and_release(4, 2, slot_x(6), 555);
  EXPECT_EQ(qm::hud::bar_slot_entry(6), (HotbarSlot{HotbarSlot::kSpell, 21}));
  EXPECT_EQ(qm::hud::bar_slot_entry(2), HotbarSlot{});

  drag_and_release(4, 6, slot_x(7), 555);  // onto a filled slot: the two trade places
  EXPECT_EQ(qm::hud::bar_slot_entry(7), (HotbarSlot{HotbarSlot::kSpell, 21}));
  EXPECT_EQ(qm::hud::bar_slot_entry(6), (HotbarSlot{HotbarSlot::kSpell, 30}));

  drag_and_release(4, 7, 100, 300);
  EXPECT_EQ(qm::hud::bar_slot_entry(7), HotbarSlot{});
  EXPECT_EQ(qm::hud::bar_slot_entry(6), (HotbarSlot{HotbarSlot::kSpell, 30}));
  EXPECT_EQ(mouse_cursor::selected_type(), 0);
}

}  // namespace
