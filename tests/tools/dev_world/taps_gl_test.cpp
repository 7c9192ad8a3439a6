// Taps at ten frames a second through the real client against the development
// server: each XTest tap (press and release back to back, as `xdotool key`
// and `click` send them) lands inside one frame, and each must act exactly
// once, on the login form and in the world. The server's record and the
// screen tell what happened; the table of control x tap -> effect is printed.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "common/start_token.h"
#include "tests/support/spawned_process.h"
#include "tests/support/temp_dir.h"
#include "tests/support/xtest_driver.h"
#include "tests/tools/dev_world/live_client.h"
#include "tools/dev_world/accounts.h"
#include "tools/dev_world/demo_map.h"
#include "tools/dev_world/stage_record.h"
#include "tools/dev_world/world_generator.h"
#include "tools/dev_world/world_view.h"

namespace {

namespace dw = qm::dev_world;
using namespace std::chrono_literals;
using qm::test::ScreenPixel;
using dw::live::kParkA;
using dw::live::kParkB;
using dw::live::same_text_shown;
using dw::live::kWindowTitle;
using dw::live::Spot;

constexpr std::uint32_t kSeed = 11;
constexpr const char* kAccount = "alba";
constexpr const char* kChatLine = "one tap one line";
// The login form: the top edges of its two boxes, a point in the account
// box, the account text and the login button.
constexpr int kBoxEdgeX = 120;
constexpr int kAccountEdgeY = 228;
constexpr int kPasswordEdgeY = 257;
constexpr int kAccountBoxX = 100;
constexpr int kAccountBoxY = 238;
constexpr int kLoginButtonX = 120;
constexpr int kLoginButtonY = 342;
// The middle of the player's tile on the 800 x 600 screen, and a tile's side.
constexpr int kPlayerScreenX = 401;
constexpr int kPlayerScreenY = 305;
constexpr int kTile = 32;
// The guide map's outline left of its default place at the top right.
constexpr int kGuideMapX = 671;
constexpr int kGuideMapY = 0;
const ScreenPixel kGuideMapOutline{50, 50, 50};

// Where in its corner the cursor is looked for.
constexpr int kCursorProbe = 12;

bool bright(const ScreenPixel& p) { return p.r + p.g > 300; }

class TapsGl : public dw::live::LiveClientTest {
 protected:
  void SetUp() override {
    if (!have_display()) GTEST_SKIP() << "needs an X display (run under Xvfb)";
    // Windowed at the logical size, ten frames a second, the flat classic
    // view, and the guide map open on map entry so its outline tells that
    // the world is up; the tutorial guide's bubble off, clear of the map.
    prepare(kSeed, R"({
      "window": {"width": 800, "height": 600},
      "display": {"fullscreen": false, "borderless": false, "captureMouse": false,
                  "graphicsStyle": 0, "graphicsStyleRev": 1, "map3d": false,
                  "zoomMap": false, "hudStyle": 2,
                  "vsync": false, "fpsLimit": 10, "fpsAuto": false, "navi_enabled": false},
      "interface": {"guideMapOpen": true}
    })");
  }

  // Learns what the client's cursor looks like near its top left corner,
  // which sits on the pointer: the block at a spot with the pointer away and
  // then on it; the first pixel that changed is the cursor's.
  bool learn_cursor(qm::test::XTestDriver& x) {
    x.move_to(kParkB.x, kParkB.y);
    std::this_thread::sleep_for(1s);
    const auto away = x.pixels(kParkA.x, kParkA.y, kCursorProbe, kCursorProbe);
    x.move_to(kParkA.x, kParkA.y);
    if (!qm::test::wait_until(
            [&] { return x.pixels(kParkA.x, kParkA.y, kCursorProbe, kCursorProbe) != away; }, 10s)) {
      return false;
    }
    const auto on = x.pixels(kParkA.x, kParkA.y, kCursorProbe, kCursorProbe);
    for (std::size_t i = 0; i < on.size() && i < away.size(); ++i) {
      if (on[i] == away[i]) continue;
      cursor_dx = static_cast<int>(i) % kCursorProbe;
      cursor_dy = static_cast<int>(i) / kCursorProbe;
      cursor = on[i];
      // Not the cursor unless it follows the pointer away and back.
      x.move_to(kParkB.x, kParkB.y);
      if (!qm::test::wait_until([&] { return cursor_at(x, kParkB); }, 10s)) return false;
      return !cursor_at(x, kParkA);
    }
    return false;
  }
  bool cursor_at(qm::test::XTestDriver& x, Spot s) { return x.pixel(s.x + cursor_dx, s.y + cursor_dy) == cursor; }

  // A frame boundary the test can see: the cursor drawn at a new spot means
  // a frame ran after everything sent before the move.
  bool wait_for_frame(qm::test::XTestDriver& x) {
    const Spot spot = cursor_at(x, kParkA) ? kParkB : kParkA;
    x.move_to(spot.x, spot.y);
    return qm::test::wait_until([&] { return cursor_at(x, spot); }, 10s);
  }
  // A few frames: whatever a tap would do twice has had its chance.
  bool settle(qm::test::XTestDriver& x) { return wait_for_frame(x) && wait_for_frame(x) && wait_for_frame(x); }

  ScreenPixel cursor;
  int cursor_dx = 0;
  int cursor_dy = 0;
};

TEST_F(TapsGl, EachTapActsOnceAtTenFramesASecond) {
  const dw::DemoMap map = dw::DemoMap::load(game_folder);
  const dw::StartTile start = dw::demo_start_tile(map);
  const std::vector<dw::NpcPlace> npcs = dw::place_npcs(map, {start.x, start.y});
  int step_x = 0;
  int step_y = 0;
  for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
    const dw::Tile target{start.x + dx, start.y + dy};
    bool occupied = false;
    for (const dw::NpcPlace& npc : npcs) occupied = occupied || npc.tile == target;
    if (map.walkable(target.x, target.y) && !occupied) {
      step_x = dx;
      step_y = dy;
      break;
    }
  }
  ASSERT_TRUE(step_x != 0 || step_y != 0) << "the start tile has no open neighbour";

  auto server = start_server();
  ASSERT_TRUE(server->started()) << server->error();
  ASSERT_TRUE(server->wait_for_output("dev_world_server: listening on", 15s)) << server->output();
  auto client = start_client();
  ASSERT_TRUE(client->started()) << client->error();
  qm::test::XTestDriver x;
  ASSERT_TRUE(x.ok()) << x.error();
  ASSERT_TRUE(x.find_window(client->pid(), kWindowTitle, 30s)) << "no client window\n" << context();
  x.focus();
  ASSERT_TRUE(qm::test::wait_until([&] { return bright(x.pixel(kBoxEdgeX, kAccountEdgeY)); }, 30s))
      << "no login form\n" << context();
  ASSERT_TRUE(learn_cursor(x)) << "no cursor found on the login form\n" << context();
  const ScreenPixel focused = x.pixel(kBoxEdgeX, kAccountEdgeY);
  const auto focus_on = [&](int edge_y) { return x.pixel(kBoxEdgeX, edge_y) == focused; };
  constexpr int kAccountTextW = 141;
  const auto account_text = [&] { return x.pixels(51, 228, kAccountTextW, 22); };

  struct Row {
    std::string control, tap, effect;
    bool ok;
  };
  std::vector<Row> table;
  const auto row = [&](std::string control, std::string tap, std::string effect, bool ok) {
    EXPECT_TRUE(ok) << control << " x " << tap << " -> " << effect << "\n" << context();
    table.push_back({std::move(control), std::move(tap), std::move(effect), ok});
  };

  // Backspace: "alba" and one more letter, then one tap: "alba" again.
  x.type_text(kAccount);
  ASSERT_TRUE(settle(x));
  const auto account_shown = account_text();
  x.type_text("x");
  ASSERT_TRUE(settle(x));
  ASSERT_FALSE(same_text_shown(account_text(), account_shown, kAccountTextW))
      << "the extra letter did not show";
  x.press_chord({"BackSpace"});
  ASSERT_TRUE(settle(x));
  row("Backspace", "key tap", "one letter gone", same_text_shown(account_text(), account_shown, kAccountTextW));

  // Tab and Enter in the account box each move the focus one box on; Enter
  // twice would have sent the login with no password.
  for (const char* key : {"Tab", "Return"}) {
    x.click(kAccountBoxX, kAccountBoxY);
    ASSERT_TRUE(settle(x));
    ASSERT_TRUE(focus_on(kAccountEdgeY)) << key << ": the click did not focus the account box";
    x.press_chord({key});
    ASSERT_TRUE(settle(x));
    row(key == std::string("Tab") ? "Tab" : "Enter", "key tap", "focus one box on",
        focus_on(kPasswordEdgeY) && !focus_on(kAccountEdgeY) && record_count(dw::stage::kLogin) == 0);
  }

  // The login button: the focus is in the password box; one click, one login.
  x.type_text(std::string(kAccount) + dw::kDefaultPasswordSuffix);
  ASSERT_TRUE(settle(x));
  x.click(kLoginButtonX, kLoginButtonY);
  ASSERT_TRUE(qm::test::wait_until([&] { return record_count(dw::stage::kCharacterList) > 0; }, 90s))
      << context();
  ASSERT_TRUE(settle(x));
  const int logins = record_count(dw::stage::kLogin);
  row("Login button", "click", "login lines in the record: " + std::to_string(logins), logins == 1);

  // Into the world with the one character; the selection may still be on its
  // way, so Enter is tapped again until the ticket is asked for.
  ASSERT_TRUE(qm::test::wait_until(
      [&] {
        x.press_chord({"Return"});
        return qm::test::wait_until([&] { return record_count(dw::stage::kTicket) > 0; }, 2s);
      },
      40s))
      << context();
  const auto guide_map_shown = [&] {
    return x.pixel(kGuideMapX - 2, kGuideMapY + 64) == kGuideMapOutline &&
           x.pixel(kGuideMapX - 1, kGuideMapY + 64) == kGuideMapOutline;
  };
  // On a busy machine the first frame seen in the world may come after the
  // release notes opened over the guide map's corner.
  ASSERT_TRUE(qm::test::wait_until([&] { return guide_map_shown() || notes_shown(x); }, 90s))
      << "the world never showed\n" << context();
  ASSERT_TRUE(close_news(x)) << "the news window did not open at entry, or stayed: " << news_step << "\n"
                              << context();
  ASSERT_TRUE(settle(x)) << context();
  ASSERT_TRUE(qm::test::wait_until(guide_map_shown, 10s)) << "no guide map in the world\n" << context();

  // The guide map key: Ctrl+M tapped as one chord closes the open map; a
  // second toggle would have opened it again.
  x.press_chord({"Control_L", "m"});
  const bool closed = qm::test::wait_until([&] { return !guide_map_shown(); }, 5s);
  ASSERT_TRUE(settle(x));
  row("Ctrl+M (guide map)", "chord tap", "the map toggled once", closed && !guide_map_shown());

  // The same chord with Ctrl let go before M, as scripted tools send it: it
  // acts as it is pressed, so the map opens again, once.
  x.send_keys({{"Control_L", true}, {"m", true}, {"Control_L", false}, {"m", false}});
  const bool reopened = qm::test::wait_until(guide_map_shown, 5s);
  ASSERT_TRUE(settle(x));
  row("Ctrl+M, Ctrl up first", "chord tap", "the map toggled once", reopened && guide_map_shown());
  x.press_chord({"Control_L", "m"});
  ASSERT_TRUE(qm::test::wait_until([&] { return !guide_map_shown(); }, 5s)) << context();
  ASSERT_TRUE(settle(x));

  // A chat line: Enter opens the input, the text is typed, Enter sends it.
  x.press_chord({"Return"});
  ASSERT_TRUE(settle(x));
  x.type_text(kChatLine);
  ASSERT_TRUE(settle(x));
  x.press_chord({"Return"});
  const bool said = qm::test::wait_until([&] { return record_count(dw::stage::kChat) > 0; }, 5s);
  ASSERT_TRUE(settle(x));
  const int chats = record_count(dw::stage::kChat);
  row("Enter (chat)", "key tap, text, key tap", "chat lines in the record: " + std::to_string(chats),
      said && chats == 1);

  // A click on the open neighbouring tile: one step.
  x.click(kPlayerScreenX + step_x * kTile, kPlayerScreenY + step_y * kTile);
  const bool walked = qm::test::wait_until(
      [&] { return record_count(dw::stage::kWalk) + record_count(dw::stage::kWalkRefused) > 0; }, 5s);
  ASSERT_TRUE(settle(x));
  const int steps = record_count(dw::stage::kWalk);
  row("Neighbour tile", "click", "steps in the record: " + std::to_string(steps),
      walked && steps == 1 && record_count(dw::stage::kWalkRefused) == 0);

  std::string printed = "control | tap | effect, once\n";
  for (const Row& r : table) {
    printed += r.control + " | " + r.tap + " | " + r.effect + (r.ok ? "" : "  FAILED") + "\n";
  }
  std::printf("%s", printed.c_str());

  client->signal(SIGTERM);
  EXPECT_TRUE(client->wait_exit(10s).has_value());
  server->close_stdin();
  server->signal(SIGTERM);
  EXPECT_TRUE(server->wait_exit(5s).has_value());
}

}  // namespace
