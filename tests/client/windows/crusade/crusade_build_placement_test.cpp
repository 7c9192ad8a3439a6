// Placing a crusade structure through the game's own frame: the tile rules,
// a person's taps on the map (press and release in one frame) against a
// scripted server on 127.0.0.1, Escape, and the ends placement finds itself.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/assets/clock.h"
#include "client/core/game_mode_manager.h"
#include "client/core/settings/config_manager.h"
#include "client/media/audio_manager.h"
#include "client/net/asio_socket.h"
#include "client/net/messages.h"
#include "client/render/backend.h"
#include "client/render/backend_internal.h"
#include "client/render/input.h"
#include "client/render/screen_layout.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/ui/hud/dialog_box_hud_panel.h"
#include "client/windows/crusade/crusade_build_placement.h"
#include "client/windows/traps/trap_state.h"
#include "client/world/commands/mouse_cursor.h"
#include "client/world/map/map_data.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/client/game_fixture.h"
#include "tests/client/game_server_link.h"
#include "tests/client/world/map_player_fixture.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/net_scripted_server.h"
#include "tests/support/recording_backend.h"
#include "tests/support/recording_text.h"

namespace {

using qm::test::Bytes;
using qm::shared::net::get_u16;
using qm::shared::net::get_u32;

// The map's pivot and the player's tile differ, so swapping the two, or x and y, would not pass
// unnoticed.
constexpr int kPivotX = 100;
constexpr int kPivotY = 200;
constexpr int kMeX = 130;
constexpr int kMeY = 230;
constexpr std::uint16_t kSelf = 7;
constexpr int kLeft = 0;
constexpr int kRight = 1;
constexpr int kEscape = 27;

// Keeps every opening of the constructor window with its type.
class ConstructorLog : public DialogBox_Placeholder {
 public:
  using DialogBox_Placeholder::DialogBox_Placeholder;
  bool on_enable(int type, std::int64_t, int, const char*) override {
    types.push_back(type);
    return true;
  }
  std::vector<int> types;
};

// Counts the clicks that reach it.
class ClickLog : public DialogBox_Placeholder {
 public:
  using DialogBox_Placeholder::DialogBox_Placeholder;
  bool on_click() override {
    ++clicks;
    return true;
  }
  int clicks = 0;
};

// Runs the real in-game screen with a recording renderer, scripted input and a local server. A
// test feeds input, steps whole frames, then reads what the server received, which sounds were
// asked for and how often the constructor window opened. The received messages and sounds pile up
// until cleared, so a test that counts afresh clears them first.
class CrusadePlacement : public ::testing::Test {
 protected:
  void SetUp() override {
    // The source reads the fixture's clock by reference to this, so time moves just when frame()
    // advances it.
    qm::shared::set_time_ms_source([this]() -> std::int64_t { return clock; });
    qm::shared::render::install_input_without_window();
    input()->set_active(true);
    qm::shared::render::get_screen_layout() = qm::shared::render::ScreenLayout{};
    ASSERT_TRUE(renderer.ok());
    game.renderer = qm::shared::render::get_renderer();
    mouse_cursor::set_press_state(0);
    qm::test::make_current(game, "Screen_OnGame", [this](CGame* g) {
      auto made = std::make_unique<Screen_OnGame>(g);
      // The raw pointer is kept before the screen is handed over; the fixture uses the screen but
      // does not own it.
      screen = made.get();
      return made;
    });
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(game.player, nullptr);
    ASSERT_TRUE(qm::test::connect_game_to(game, server));
    GameModeManager::instance().clear_overlay();
    game.in_world = 1;
    // Placement ends when the map changes or the crusade is no longer active, so both are set
    // before a test begins one.
    game.map_key = "warfield";
    screen->crusade_active = 1;
    ASSERT_TRUE(qm::test::stand_player_on_new_map(game, kSelf, kMeX, kMeY, kPivotX, kPivotY));
    auto log = std::make_unique<ConstructorLog>(kConstructorWindowId, &game);
    // Taken before the move below, which leaves log empty.
    constructor = log.get();
    screen->dialogs()->register_dialog(std::move(log));
    // One frame runs before the server's list and the sounds are cleared, so what start-up causes
    // is not counted by a test.
    idle();
    server.clear_received();
    AudioManager::instance().clear_sound_requests();
  }
  void TearDown() override {
    game.m_game_socket.reset();
    // The screen holds a pointer to game, so it is let go here while game still exists.
    GameModeManager::instance().reset();
    mouse_cursor::set_press_state(0);
    game.renderer = nullptr;
    qm::shared::render::destroy_window();
    // The installed source captures this fixture and must not be called once the fixture is gone.
    qm::shared::set_time_ms_source({});
  }

  static qm::shared::render::IInput* input() { return qm::shared::render::get_input(); }

  // Steps 16 ms, updates and then renders. It does not begin an input frame, so the caller does
  // that first and feeds its input between the two.
  void frame() {
    clock += 16;
    game.update();
    GameModeManager::instance().render();
  }
  void idle() {
    input()->begin_frame();
    frame();
  }
  // Turns a tile into a screen pixel from the current view: tiles are 32 pixels apart and the
  // view's own pixel offset is taken off. With that offset at 0, the tile one past the view's
  // first is at 25 and the next at 57. The result is good just for the view as it is now.
  int pixel_x(int tile_x) const {
    return (tile_x - 1 - (screen->view_origin_x + screen->view_tile_x)) * 32 -
           screen->view_pixel_x + 17 + 8;
  }
  int pixel_y(int tile_y) const {
    return (tile_y - 1 - (screen->view_origin_y + screen->view_tile_y)) * 32 -
           screen->view_pixel_y + 17 + 8;
  }
  // A person's taps lie frames apart.
  void tap_tile(int tile_x, int tile_y, int button = kLeft) {
    idle();
    input()->begin_frame();
    input()->feed_mouse_position(pixel_x(tile_x), pixel_y(tile_y));
    input()->feed_mouse_down(button);
    input()->feed_mouse_up(button);
    frame();
  }
  // Feeds a press with no release, so calling it again stands for a button kept down, moved or
  // not. A test ends the hold with release().
  void hold_at(int tile_x, int tile_y, int button = kLeft) {
    input()->begin_frame();
    input()->feed_mouse_position(pixel_x(tile_x), pixel_y(tile_y));
    input()->feed_mouse_down(button);
    frame();
  }
  void release(int button = kLeft) {
    input()->begin_frame();
    input()->feed_mouse_up(button);
    frame();
  }
  void put_object(std::uint16_t id, int x, int y, int type) {
    ASSERT_TRUE(game.map_data->update_object(id, x, y, static_cast<std::uint16_t>(type), 5, nullptr,
                                             nullptr, "obj", 0, 0, 0, 0, 0, 0, -1, 0, true));
    // Checks that the object really is on the tile; otherwise a test that expects a free or
    // crowded spot could pass for the wrong reason. A failed ASSERT leaves this helper but not the
    // test that called it.
    ASSERT_EQ(game.map_data->cell_at(x, y)->object_type, type);
  }
  std::vector<Bytes> build_requests() {
    // Sending and receiving need several turns of both ends, so the connection is pumped 50 times
    // before the list is read. That also gives an unwanted request time to arrive when a test
    // expects none.
    for (int i = 0; i < 50; ++i) qm::test::pump_game_once(game, server);
    std::vector<Bytes> out;
    for (const Bytes& m : server.received()) {
      // The message id takes the first 4 bytes and the command the next 2, so anything shorter
      // than 6 is passed over before the command is read.
      if (m.size() < 6 || get_u32(m.data()) != qm::shared::net::kMsgCommonCommand) continue;
      if (get_u16(m.data() + 4) == kCrusadeBuildCommand) out.push_back(m);
    }
    return out;
  }
  // Counts every motion message since the last clear, whatever kind of motion it carries. The
  // comparison adds 1 or 0 for each message.
  std::size_t moves() {
    for (int i = 0; i < 50; ++i) qm::test::pump_game_once(game, server);
    std::size_t n = 0;
    for (const Bytes& m : server.received()) n += m.size() >= 4 && get_u32(m.data()) == qm::shared::net::kMsgMotion;
    return n;
  }
  std::vector<std::pair<int, int>> sounds() const {
    std::vector<std::pair<int, int>> out;
    for (const SoundRequest& r : AudioManager::instance().sound_requests()) {
      out.emplace_back(r.category, r.sound_id);
    }
    return out;
  }
  // Placement as the constructor window starts it, its choosing click held.
  void begin(int type, int variant) {
    idle();
    input()->begin_frame();
    input()->feed_mouse_down(kLeft);
    begin_crusade_build_placement(game, type, variant);
    frame();
    release();
    AudioManager::instance().clear_sound_requests();
  }

  // An open window of 64 x 64 pixels centred on the tile.
  ClickLog* window_over(int id, int tile_x, int tile_y) {
    auto made = std::make_unique<ClickLog>(id, &game);
    ClickLog* window = made.get();
    screen->dialogs()->register_dialog(std::move(made));
    screen->dialogs()->enable_dialog(id, 0, 0, 0, nullptr);
    window->set_rect(static_cast<std::int16_t>(pixel_x(tile_x) - 32), static_cast<std::int16_t>(pixel_y(tile_y) - 32),
                     64, 64);
    return window;
  }
  // A tap as a person makes it, and the frame after it that ends the click.
  void tap_at(int px, int py, int button = kLeft) {
    idle();
    input()->begin_frame();
    input()->feed_mouse_position(px, py);
    input()->feed_mouse_down(button);
    input()->feed_mouse_up(button);
    frame();
    idle();
  }

  qm::test::SettingsHome home;
  qm::test::FreshStatics statics;
  std::shared_ptr<qm::test::CallRecord> record = std::make_shared<qm::test::CallRecord>();
  // Built from record, which therefore has to be declared before it.
  qm::test::RecordingRendererScope renderer{record};
  qm::test::NetScriptedServer server;
  qm::test::RecordingText text;
  qm::test::TestGame game;
  Screen_OnGame* screen = nullptr;
  ConstructorLog* constructor = nullptr;
  std::int64_t clock = 200000;
};

// Reach is measured on each axis by itself: 10 is allowed even on both at once, 11 on either is
// not. A new tower needs more than 2 tiles to types 36 and 37 on at least one axis, so (2, 0) and
// (-2, -2) are refused while (3, 3) and (-3, 0) pass. Other structures ignore that spacing, and
// other objects do not trigger it.
TEST_F(CrusadePlacement, SpotRulesForDistanceObstaclesAndTowerSpacing) {
  struct Object {
    int dx, dy, type;
  };
  struct Case {
    const char* what;
    int type;
    int x, y;
    std::vector<Object> around;  // relative to the target
    const char* refusal;
  };
  const Case cases[] = {
      {"ten tiles on both axes", kManaCollector, kMeX + 10, kMeY - 10, {}, nullptr},
      {"eleven tiles east", kManaCollector, kMeX + 11, kMeY, {}, crusade_build_text::kTooFar},
      {"eleven tiles north", kManaCollector, kMeX, kMeY - 11, {}, crusade_build_text::kTooFar},
      {"eleven west, even if occupied", kDetector, kMeX - 11, kMeY, {{0, 0, 10}},
       crusade_build_text::kTooFar},
      {"an object on the tile", kDetector, kMeX + 3, kMeY, {{0, 0, 10}},
       crusade_build_text::kBlocked},
      {"a tower two tiles east of a tower", kArrowGuardTower, kMeX + 4, kMeY, {{2, 0, 37}},
       crusade_build_text::kTowerTooClose},
      {"a tower two tiles diagonally from a tower", kCannonGuardTower, kMeX + 4, kMeY + 4,
       {{-2, -2, 36}}, crusade_build_text::kTowerTooClose},
      {"a tower three tiles from a tower", kArrowGuardTower, kMeX + 4, kMeY, {{3, 3, 37}, {-3, 0, 36}},
       nullptr},
      {"a collector beside a tower", kManaCollector, kMeX + 4, kMeY, {{1, 0, 36}, {0, 1, 37}}, nullptr},
      {"a tower beside a non-tower object", kArrowGuardTower, kMeX + 4, kMeY, {{1, 1, 38}}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new map for each case, so objects from the case before cannot affect this one.
    ASSERT_TRUE(qm::test::stand_player_on_new_map(game, kSelf, kMeX, kMeY, kPivotX, kPivotY));
    // Ids start well away from the player's 7 and go up by one, so no object replaces another or
    // the player.
    std::uint16_t id = 100;
    for (const Object& o : c.around) put_object(id++, c.x + o.dx, c.y + o.dy, o.type);
    begin_crusade_build_placement(game, c.type, 0);
    const char* refusal = check_crusade_build_spot(game, c.x, c.y);
    // Compared as strings because two const char pointers would be compared by address. No refusal
    // becomes the empty string on both sides.
    EXPECT_EQ(refusal != nullptr ? std::string(refusal) : "",
              c.refusal != nullptr ? std::string(c.refusal) : "");
  }
}

TEST_F(CrusadePlacement, TheChoosingClickPlacesNothing) {
  input()->begin_frame();
  // The pointer is over a tile that would accept the build, so the old press is the one reason
  // nothing is sent. The tap on the same tile at the end proves it.
  input()->feed_mouse_position(pixel_x(kMeX + 2), pixel_y(kMeY));
  input()->feed_mouse_down(kLeft);
  begin_crusade_build_placement(game, kManaCollector, 0);
  frame();
  frame();
  EXPECT_TRUE(build_requests().empty());
  EXPECT_TRUE(crusade_build_placement_active());
  release();
  tap_tile(kMeX + 2, kMeY);
  EXPECT_EQ(build_requests().size(), 1u);
}

// Checks the request field by field: x at byte 6, y at 8, a zero byte at 10, the type at 11, the
// variant at 15 and a zero at 19, in 27 bytes altogether.
TEST_F(CrusadePlacement, AnAcceptedTapSendsOneBuildRequestAndEndsPlacement) {
  struct Case {
    int type;
    std::int32_t sent_type;
  };
  // The type travels as a 16-bit value widened with its sign.
  const Case cases[] = {{kArrowGuardTower, 36}, {kDetector, 39}, {0xFFFF, -1}, {0x10026, 38}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // build_requests() returns everything since the last clear, so without this the second case
    // would find two.
    server.clear_received();
    begin(c.type, 1);
    tap_tile(kMeX + 3, kMeY - 2);
    const std::vector<Bytes> sent = build_requests();
    ASSERT_EQ(sent.size(), 1u);
    const Bytes& m = sent[0];
    ASSERT_EQ(m.size(), 27u);
    EXPECT_EQ(static_cast<std::int16_t>(get_u16(m.data() + 6)), kMeX + 3);
    EXPECT_EQ(static_cast<std::int16_t>(get_u16(m.data() + 8)), kMeY - 2);
    EXPECT_EQ(m[10], 0);
    EXPECT_EQ(static_cast<std::int32_t>(get_u32(m.data() + 11)), c.sent_type);
    EXPECT_EQ(get_u32(m.data() + 15), 1u);
    EXPECT_EQ(get_u32(m.data() + 19), 0u);
    EXPECT_FALSE(crusade_build_placement_active());
    EXPECT_EQ(sounds(), (std::vector<std::pair<int, int>>{{2, 14}}));
    EXPECT_TRUE(constructor->types.empty());
  }
  // Placement over, the next tap is the world's again and builds nothing.
  server.clear_received();
  tap_tile(kMeX + 3, kMeY - 2);
  EXPECT_TRUE(build_requests().empty());
}

TEST_F(CrusadePlacement, ARefusedTapShowsWhyAndPlacementGoesOn) {
  begin(kManaCollector, 0);
  tap_tile(kMeX + 11, kMeY);
  EXPECT_TRUE(build_requests().empty());
  EXPECT_TRUE(crusade_build_placement_active());
  EXPECT_EQ(screen->top_notice_text, "Too far away");
  EXPECT_EQ(screen->top_notice_seconds, 3);
  EXPECT_TRUE(sounds().empty());
  tap_tile(kMeX + 1, kMeY + 1);
  // Nothing was cleared after the refused tap, so exactly one request also shows that the refusal
  // sent none.
  EXPECT_EQ(build_requests().size(), 1u);
}

TEST_F(CrusadePlacement, OnlyThePressCountsWhileTheButtonIsHeld) {
  begin(kManaCollector, 0);
  hold_at(kMeX + 11, kMeY);
  EXPECT_EQ(screen->top_notice_text, "Too far away");
  // Emptied so that a second refusal during the drag would show up below.
  screen->top_notice_text.clear();
  // Dragged onto a good tile with the button still down.
  hold_at(kMeX + 2, kMeY);
  hold_at(kMeX + 2, kMeY + 1);
  EXPECT_TRUE(build_requests().empty());
  EXPECT_TRUE(screen->top_notice_text.empty());
  EXPECT_TRUE(crusade_build_placement_active());
  release();
  tap_tile(kMeX + 2, kMeY + 1);
  EXPECT_EQ(build_requests().size(), 1u);
}

// The press that built or cancelled is still held over the next frames, as
// a person's is: the player neither walks nor turns on it.
TEST_F(CrusadePlacement, AHeldBuildPressDoesNotWalkThePlayerUntilLetGo) {
  game.player->hp = 50;
  begin(kManaCollector, 0);
  server.clear_received();
  // The first of the six frames builds and ends placement; the other five have the button still
  // down with no placement to take it.
  for (int i = 0; i < 6; ++i) hold_at(kMeX + 2, kMeY);
  EXPECT_FALSE(crusade_build_placement_active());
  EXPECT_EQ(build_requests().size(), 1u);
  EXPECT_EQ(moves(), 0u);
  release();
  server.clear_received();
  // The same tile and the same number of frames as before, so the missing movement earlier was due
  // to the held press and not to a tile the player cannot walk towards.
  for (int i = 0; i < 6; ++i) hold_at(kMeX + 2, kMeY);
  release();
  EXPECT_GT(moves(), 0u) << "let go, the next press walks again";
  EXPECT_TRUE(build_requests().empty());
}

TEST_F(CrusadePlacement, AHeldCancelPressDoesNotTurnThePlayer) {
  game.player->hp = 50;
  begin(kManaCollector, 0);
  server.clear_received();
  for (int i = 0; i < 6; ++i) hold_at(kMeX - 3, kMeY - 3, kRight);
  EXPECT_FALSE(crusade_build_placement_active());
  // One entry, although the button was down for six frames: the held press cancels once.
  EXPECT_EQ(constructor->types, std::vector<int>{kConstructorBuildTab});
  EXPECT_EQ(moves(), 0u);
  release(kRight);
  EXPECT_TRUE(build_requests().empty());
}

TEST_F(CrusadePlacement, AnOpenWindowTakesItsTapsAndTheMapStillBuilds) {
  constexpr int kWindowId = 30;
  ASSERT_EQ(check_crusade_build_spot(game, kMeX + 2, kMeY), nullptr) << "the tile under the window takes a build";
  ClickLog* window = window_over(kWindowId, kMeX + 2, kMeY);
  begin(kManaCollector, 0);
  tap_at(pixel_x(kMeX + 2), pixel_y(kMeY));
  EXPECT_TRUE(build_requests().empty());
  EXPECT_EQ(window->clicks, 1) << "the window has the click";
  EXPECT_TRUE(crusade_build_placement_active());
  EXPECT_TRUE(sounds().empty());

  // Pressed on the window and moved away: the window's press, which drags it along.
  hold_at(kMeX + 2, kMeY);
  hold_at(kMeX - 3, kMeY + 2);
  hold_at(kMeX - 3, kMeY + 2);
  release();
  idle();
  EXPECT_TRUE(build_requests().empty());
  EXPECT_TRUE(crusade_build_placement_active());
  EXPECT_EQ(window->x, pixel_x(kMeX - 3) - 32);

  // A right tap on it is the window's too: it closes, and placement goes on.
  tap_at(pixel_x(kMeX - 3), pixel_y(kMeY + 2), kRight);
  EXPECT_FALSE(screen->dialogs()->is_enabled(kWindowId));
  EXPECT_TRUE(crusade_build_placement_active());
  EXPECT_TRUE(constructor->types.empty());

  // The same tile as the right tap, now with no window over it, so it was the window that kept the
  // earlier taps from the map.
  tap_tile(kMeX - 3, kMeY + 2);
  EXPECT_EQ(build_requests().size(), 1u) << "a tap on the map builds";
  EXPECT_FALSE(crusade_build_placement_active());
}

TEST_F(CrusadePlacement, TheHudBarTakesItsTapsBeforePlacement) {
  struct ClassicHud {
    // Set before the constructor body runs, so it holds the style from before the change. The
    // destructor puts it back even when an ASSERT leaves the test early.
    int saved = ConfigManager::get().display.hudStyle;
    ClassicHud() { ConfigManager::get().display.hudStyle = 0; }
    ~ClassicHud() { ConfigManager::get().display.hudStyle = saved; }
  } classic;
  idle();
  const int bar_top = qm::shared::render::get_screen_layout().logical_height - qm::hud::kClassicReserve;
  // A tile the bar covers, beside the bar's buttons, in reach and free.
  const int tx = kMeX - 3;
  const int ty = kMeY + 8;
  // These two checks keep the test honest: the tile must lie under the bar and must be one that
  // placement would accept, or a tap that builds nothing would prove nothing about the bar.
  ASSERT_GE(pixel_y(ty), bar_top);
  ASSERT_EQ(check_crusade_build_spot(game, tx, ty), nullptr);
  begin(kDetector, 1);
  tap_at(pixel_x(tx), pixel_y(ty));
  EXPECT_TRUE(build_requests().empty());
  EXPECT_TRUE(crusade_build_placement_active());
  // The same column six rows higher, clear of the bar, where the tap does build.
  tap_tile(tx, kMeY + 2);
  EXPECT_EQ(build_requests().size(), 1u);
}

TEST_F(CrusadePlacement, RightTapAndEscapeGiveTheChoiceBackToTheConstructorWindow) {
  begin(kCannonGuardTower, 3);
  tap_tile(kMeX + 2, kMeY, kRight);
  EXPECT_FALSE(crusade_build_placement_active());
  EXPECT_EQ(constructor->types, std::vector<int>{kConstructorBuildTab});
  // Cancelling makes the same sound as an accepted build, here once.
  EXPECT_EQ(sounds(), (std::vector<std::pair<int, int>>{{2, 14}}));
  EXPECT_TRUE(build_requests().empty());

  begin(kCannonGuardTower, 3);
  input()->begin_frame();
  // The key goes both into the input state and straight to the screen's handler; the frame below
  // then runs with it still down.
  input()->feed_key_down(kEscape);
  screen->on_key_down(kEscape);
  EXPECT_FALSE(crusade_build_placement_active());
  // The log keeps the first opening too, so one more entry means that Escape opened the window
  // once.
  EXPECT_EQ(constructor->types, (std::vector<int>{kConstructorBuildTab, kConstructorBuildTab}));
  frame();
  EXPECT_TRUE(build_requests().empty());
}

// Placement and an aimed trap are both active, and one Escape must end just one of them. The
// handler returns true both times, as each press had something to end.
TEST_F(CrusadePlacement, EscapeEndsPlacementBeforeAnAimedTrap) {
  begin(kArrowGuardTower, 2);
  TrapState::instance().armed_slot = 1;
  const auto press_escape = [&] {
    input()->begin_frame();
    input()->feed_key_down(kEscape);
    EXPECT_TRUE(screen->on_key_down(kEscape));
    input()->feed_key_up(kEscape);
  };
  press_escape();
  EXPECT_FALSE(crusade_build_placement_active());
  EXPECT_EQ(armed_trap_slot(), 1) << "the trap stays aimed";
  EXPECT_EQ(constructor->types, std::vector<int>{kConstructorBuildTab});
  press_escape();
  EXPECT_EQ(armed_trap_slot(), -1);
  EXPECT_EQ(constructor->types, std::vector<int>{kConstructorBuildTab}) << "the second Escape is the trap's";
}

TEST_F(CrusadePlacement, AnotherMapOrTheWarsEndEndsPlacementAtTheNextFrame) {
  struct Case {
    const char* what;
    bool change_map;
  };
  for (const Case c : {Case{"another map", true}, Case{"the war is over", false}}) {
    SCOPED_TRACE(c.what);
    // Put back on each pass, since the case before may have changed the map or ended the war and
    // placement would not last.
    game.map_key = "warfield";
    screen->crusade_active = 1;
    begin(kDetector, 1);
    if (c.change_map) {
      game.map_key = "elsewhere";
    } else {
      screen->crusade_active = 0;
    }
    idle();
    EXPECT_FALSE(crusade_build_placement_active());
    // Unlike a cancel by the player, this ending neither opens the constructor window again nor
    // makes a sound.
    EXPECT_TRUE(constructor->types.empty());
    EXPECT_TRUE(sounds().empty());
    tap_tile(kMeX + 2, kMeY);
    EXPECT_TRUE(build_requests().empty());
  }
}

// Variants 0 to 3 are kept; 4 and 9 are past the end and -1 is before the start, and all three
// become 0.
TEST_F(CrusadePlacement, AVariantOutsideTheCardsIsTheFirst) {
  for (const int variant : {4, 9, -1}) {
    begin_crusade_build_placement(game, kDetector, variant);
    EXPECT_EQ(crusade_build_placement().variant, 0) << variant;
  }
  begin_crusade_build_placement(game, kDetector, 3);
  EXPECT_EQ(crusade_build_placement().variant, 3);
  // Placement remembers the map it was started on, which is what lets a later frame notice a
  // change.
  EXPECT_EQ(crusade_build_placement().map_name, "warfield");
}

TEST_F(CrusadePlacement, TheFrameShowsTheInstructionsAndTheGhostsPlates) {
  const auto point_at = [&](int tile_x, int tile_y) {
    input()->begin_frame();
    input()->feed_mouse_position(pixel_x(tile_x), pixel_y(tile_y));
    // Cleared just before the frame, so each lookup below finds text drawn in that frame and not a
    // leftover from the previous position.
    text.clear();
    frame();
  };
  begin(kDetector, 1);
  point_at(kMeX + 2, kMeY);
  const qm::test::RecordedText* heading = text.last("CHOOSE WHERE TO BUILD");
  ASSERT_NE(heading, nullptr);
  EXPECT_EQ(heading->y, 58);
  EXPECT_EQ(heading->size, 13);
  EXPECT_EQ(heading->colour.r, 0xF0);
  EXPECT_EQ(heading->colour.g, 0xD0);
  const qm::test::RecordedText* hint =
      text.last("Detector \xC2\xB7 Left click: build \xC2\xB7 Right click: cancel");
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(hint->y, 74);
  EXPECT_EQ(hint->size, 10);
  const qm::test::RecordedText* name = text.last("DETECTOR");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->colour.g, 0xE8) << "a free tile's name plate";
  EXPECT_EQ(text.last("Too far away"), nullptr);

  point_at(kMeX + 11, kMeY);
  ASSERT_NE(text.last("DETECTOR"), nullptr);
  // The name stays on a refused tile and its colour changes: green goes from 0xE8 to 0x9A.
  EXPECT_EQ(text.last("DETECTOR")->colour.g, 0x9A) << "a refused tile's name plate";
  const qm::test::RecordedText* why = text.last("Too far away");
  ASSERT_NE(why, nullptr);
  EXPECT_EQ(why->size, 9);

  tap_tile(kMeX + 2, kMeY, kRight);
  // The text of the cancelling tap's own frame is dropped, so the check covers the first full
  // frame after placement ended.
  text.clear();
  idle();
  EXPECT_EQ(text.last("CHOOSE WHERE TO BUILD"), nullptr);
  EXPECT_EQ(text.last("DETECTOR"), nullptr);
}

}  // namespace

