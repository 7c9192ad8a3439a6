// The development world's places and entry through the program itself
// (Xvfb): the entry's requests are all answered, and the gate beside the
// arrival tile leads into the city hall, where a click on the class book
// opens it and the server's answer shows the talent altar.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "client/ui/hud/npc_panel.h"
#include "client/windows/npc/npc_menu_options.h"
#include "tests/support/xtest_driver.h"
#include "tests/tools/dev_world/road_fixture.h"
#include "tools/dev_world/city_hall.h"
#include "tools/dev_world/stage_record.h"

namespace {

namespace dw = qm::dev_world;
using namespace std::chrono_literals;
using namespace dw::live;

// The class book's query: window 69 through the NPC action query's kind 30.
constexpr int kClassBookWindow = 69;
constexpr int kClassBookKind = 30;
constexpr char kClassBookName[] = "Book of Oathmere";

class WorldRoadGl : public RoadFixture {
 protected:
  // Where tile `t` is drawn while the player stands on `at`.
  static int screen_x(dw::Tile t, dw::Tile at) { return kPlayerScreenX + (t.x - at.x) * kTile; }
  static int screen_y(dw::Tile t, dw::Tile at) { return kPlayerScreenY + (t.y - at.y) * kTile; }
  // Alba walks onto the demo map's gate and stands in the city hall; the
  // tile she stops on there (the steps left of the walk to the gate may go
  // on in the hall).
  dw::Tile walk_into_the_hall(qm::test::XTestDriver& x) {
    const dw::Tile start{dw::kDemoMapSize / 2, dw::kDemoMapSize / 2};
    close_class_offer(x);
    if (HasFatalFailure()) return {};
    EXPECT_TRUE(tap(x, screen_x(dw::kDemoMapGate, start), screen_y(dw::kDemoMapGate, start))) << context();
    EXPECT_TRUE(qm::test::wait_until([&] { return record_has(dw::stage::kMapEnter, dw::kCityHallMapKey); }, 20s))
        << "the gate did not lead into the hall\n" << context();
    // Her client moves her before the server writes the step, and a step
    // lasts the walk's time on its clock: once the record has stood that
    // long and two frames more with nothing after its last line, the walk
    // and the hall's entry are over.
    constexpr std::int16_t kWalking = 1;
    const std::chrono::milliseconds step_time(CMapData::step_duration(kWalking, false, false, false, false));
    std::size_t lines = record().size();
    auto line_seen = std::chrono::steady_clock::now();
    EXPECT_TRUE(qm::test::wait_until(
        [&] {
          const auto now = std::chrono::steady_clock::now();
          if (record().size() != lines) {
            lines = record().size();
            line_seen = now;
            return false;
          }
          if (now - line_seen < step_time) return false;
          return wait_for_frame(x) && wait_for_frame(x) && record().size() == lines;
        },
        60s))
        << "the walk into the hall never came to an end\n" << context();
    dw::Tile at = dw::kCityHallArrival;
    bool in_hall = false;
    for (const std::string& line : record()) {
      int wx = 0;
      int wy = 0;
      if (line.rfind(std::string(dw::stage::kMapEnter) + " " + dw::kCityHallMapKey, 0) == 0) in_hall = true;
      if (in_hall && std::sscanf(line.c_str(), "walk %d %d", &wx, &wy) == 2) at = {wx, wy};
    }
    return at;
  }
};

TEST_F(WorldRoadGl, EveryEntryRequestIsAnsweredAndTheNewsAskedForOnce) {
  qm::test::XTestDriver x;
  enter_world(x);
  if (HasFatalFailure()) return;
  EXPECT_EQ(record_count(dw::stage::kNotHandled), 0) << context();
  EXPECT_TRUE(record_has(dw::stage::kContents)) << context();
  EXPECT_EQ(record_count(dw::stage::kNews), 1) << "the news window shows the answer that opened it\n" << context();
}

TEST_F(WorldRoadGl, TheGateLeadsToTheCityHallWhereTheClassBookOpensTheTalentAltar) {
  qm::test::XTestDriver x;
  enter_world(x);
  if (HasFatalFailure()) return;
  const dw::Tile at = walk_into_the_hall(x);
  if (HasFailure()) return;

  // A click on the book's spot offers to open it.
  const int bx = screen_x(dw::kClassBookTile, at);
  const int by = screen_y(dw::kClassBookTile, at);
  NpcMenuInputs menu;
  menu.first_value = kClassBookWindow;
  menu.menu_code = kClassBookKind;
  const NpcMenuOptions options = npc_menu_options(menu);
  const NpcPanelHits panel = shown_npc_panel(kClassBookName, options.labels, bx, by);
  ASSERT_FALSE(panel.options.empty());
  const int row_x = panel.options[0].x + panel.options[0].width / 2;
  const int row_y = panel.options[0].y + panel.options[0].height / 2;
  const std::vector<qm::test::ScreenPixel> before = x.pixels(200, 150, 400, 300);
  const std::vector<qm::test::ScreenPixel> row_before = cell_pixels(x, panel.options[0]);
  ASSERT_TRUE(tap(x, bx, by)) << context();
  // The menu opens around the mouse: the row is tapped once it stands where
  // the world was.
  ASSERT_TRUE(qm::test::wait_until([&] { return mostly_changed(row_before, cell_pixels(x, panel.options[0])); }, 15s))
      << "the class book's menu never opened\n" << context();
  ASSERT_TRUE(tap(x, row_x, row_y)) << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::stage::kDev, "talent request"); }, 10s))
      << "the class book did not ask for the talents\n" << context();
  // The answer opens the altar over the middle of the screen.
  const auto altar_shown = [&] {
    const std::vector<qm::test::ScreenPixel> now = x.pixels(200, 150, 400, 300);
    int changed = 0;
    for (std::size_t i = 0; i < now.size() && i < before.size(); ++i) changed += now[i] == before[i] ? 0 : 1;
    return changed > static_cast<int>(now.size()) / 2;
  };
  EXPECT_TRUE(qm::test::wait_until(altar_shown, 10s)) << "no talent altar\n" << context();
}

}  // namespace
