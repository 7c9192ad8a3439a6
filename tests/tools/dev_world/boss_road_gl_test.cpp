// The boss on the road: the real client against the development server.
// "/dev boss" stands the Black Demon six tiles from the player, where the
// screen shows it; its first sight plays the boss's cut-scene, whose black
// letterbox bars ESC takes away. Then Alba strikes the Viderid down, and
// its body bursts in violet-blue bolts from the top of the screen.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/xtest_driver.h"
#include "tests/tools/dev_world/road_fixture.h"
#include "tests/tools/dev_world/road_pictures.h"
#include "tests/tools/dev_world/road_walk.h"
#include "tools/dev_world/accounts.h"
#include "tools/dev_world/boss_service.h"
#include "tools/dev_world/demo_map.h"
#include "tools/dev_world/stage_record.h"

namespace {

namespace dw = qm::dev_world;
using namespace std::chrono_literals;
using namespace dw::live;

class BossRoadGl : public WalkingRoadFixture {
 protected:
  // Types the line and reads from the record the tile the server stood the boss on.
  std::optional<dw::Tile> call_the_boss(qm::test::XTestDriver& x) {
    if (!send_chat_line(x, std::string(dw::kBossLine))) return std::nullopt;
    std::optional<dw::Tile> at;
    qm::test::wait_until(
        [&] {
          for (const std::string& line : record()) {
            int bx = 0;
            int by = 0;
            if (std::sscanf(line.c_str(), "dev boss %d,%d", &bx, &by) == 2) at = dw::Tile{bx, by};
          }
          return at.has_value();
        },
        5s);
    return at;
  }
  // Share of the top rows' middle (clear of any corner text) drawn black.
  static double top_rows_black(qm::test::XTestDriver& x) {
    constexpr int kLeft = 150;
    constexpr int kWidth = 500;
    constexpr int kRows = 12;
    const Shot shot{x.pixels(0, 0, kScreenWidth, kScreenHeight)};
    return static_cast<double>(shot.count(kLeft, 0, kWidth, kRows, ScreenPixel{0, 0, 0}, 6)) / (kWidth * kRows);
  }
};

TEST_F(BossRoadGl, TheLineStandsTheBlackDemonSixTilesAwayOnScreen) {
  const dw::DemoMap map = dw::DemoMap::load(game_folder);
  const dw::StartTile start = dw::demo_start_tile(map);
  qm::test::XTestDriver x;
  enter_world(x);
  if (HasFatalFailure()) return;
  close_class_offer(x);
  if (HasFatalFailure()) return;
  rest_at(x, 20, 580);

  const std::optional<dw::Tile> boss = call_the_boss(x);
  ASSERT_TRUE(boss.has_value()) << "\"/dev boss\" never reached the server\n" << context();
  EXPECT_EQ(dw::chebyshev(*boss, {start.x, start.y}), dw::kBossDistance) << context();
  rest_at(x, 20, 580);

  // The demon's dark red hide and wings where the boss stands, a figure two
  // tiles tall above its tile's foot.
  const int sx = kPlayerScreenX + (boss->x - start.x) * kTile;
  const int sy = kPlayerScreenY + (boss->y - start.y) * kTile;
  const auto reddish = [&] {
    const Shot shot{x.pixels(0, 0, kScreenWidth, kScreenHeight)};
    int n = 0;
    for (int py = std::max(sy - 96, 0); py < std::min(sy + 16, kScreenHeight); ++py) {
      for (int px = std::max(sx - 40, 0); px < std::min(sx + 40, kScreenWidth); ++px) {
        const ScreenPixel p = shot.at(px, py);
        n += p.r > p.g + 40 && p.r > p.b + 30 && p.r < 200 ? 1 : 0;
      }
    }
    return n;
  };
  EXPECT_TRUE(qm::test::wait_until([&] { return reddish() > 300; }, 10s))
      << "no demon drawn at " << sx << "," << sy << ": " << reddish() << "\n" << context();
  // A picture of its own: the main road writes road_world.png, and may at
  // the same moment.
  save_window_picture(x, (std::filesystem::path(QM_ROAD_SCREENSHOT_PATH).parent_path() / "road_boss.png")
                             .string()
                             .c_str());
  // The health the view blocks carry shows in the client's boss bar; the
  // client's own map of it is checked through its code in the plain tests.
}

// The boss's first sight plays its cut-scene: black bars close in over the
// world, the boss speaks, and ESC ends it.
TEST_F(BossRoadGl, CutSceneLetterboxAndEsc) {
  qm::test::XTestDriver x;
  enter_world(x);
  if (HasFatalFailure()) return;
  close_class_offer(x);
  if (HasFatalFailure()) return;
  rest_at(x, 20, 580);
  ASSERT_LT(top_rows_black(x), 0.5) << "the top of the world is not black before the cut-scene\n" << context();

  ASSERT_TRUE(call_the_boss(x).has_value()) << "\"/dev boss\" never reached the server\n" << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return top_rows_black(x) > 0.95; }, 10s))
      << "no black letterbox rows at the top: " << top_rows_black(x) << "\n" << context();
  // The boss speaks its first line from the world's voice file, a second or
  // two long (a missing file logs 0.0 s).
  const std::regex first_line_voiced(R"(\[BossCine\] voz sounds/voice/boss_[a-z]+_en_1\.mp3 [12]\.[0-9] s)");
  EXPECT_TRUE(qm::test::wait_until([&] { return std::regex_search(client_log(), first_line_voiced); }, 5s))
      << "the boss's first line was not voiced\n" << context();
  // Into the boss's first line, for a look at the whole picture: two frames
  // after its voice began.
  rest_at(x, 20, 580);
  save_window_picture(x, (std::filesystem::path(QM_ROAD_SCREENSHOT_PATH).parent_path() / "road_boss_cine.png")
                             .string()
                             .c_str());
  x.press_chord({"Escape"});
  EXPECT_TRUE(qm::test::wait_until([&] { return top_rows_black(x) < 0.5; }, 5s))
      << "the letterbox stayed after ESC: " << top_rows_black(x) << "\n" << context();

  // The Viderid stands three tiles from her: clicks on its upper body walk
  // her up to it and strike it, a tenth of its health a blow, a quarter
  // left. Two blows leave it standing on its last twentieth.
  std::optional<dw::Tile> viderid;
  for (const std::string& line : record()) {
    int vx = 0;
    int vy = 0;
    if (std::sscanf(line.c_str(), "dev viderid %d,%d", &vx, &vy) == 2) viderid = dw::Tile{vx, vy};
  }
  ASSERT_TRUE(viderid.has_value()) << "the line stood no Viderid\n" << context();
  const dw::DemoMap map = dw::DemoMap::load(game_folder);
  const dw::StartTile start = dw::demo_start_tile(map);
  const auto strike_until = [&](const std::string& what) {
    return qm::test::wait_until(
        [&] {
          // She walks up to it first: the view follows her.
          const int vx = kPlayerScreenX + (viderid->x - standing({start.x, start.y}).x) * kTile;
          const int vy = kPlayerScreenY + (viderid->y - standing({start.x, start.y}).y) * kTile - 40;
          rest_at(x, vx, vy);
          x.click(vx, vy);
          return qm::test::wait_until([&] { return record_has(dw::stage::kDev, what); }, 2s);
        },
        30s);
  };
  ASSERT_TRUE(strike_until("viderid hit 5")) << "two blows never struck the Viderid\n" << context();
  // The band across the top of the screen, which the burst's bolts cross
  // on their way down from the screen's top edge to the body.
  constexpr int kBandTop = 16;
  constexpr int kBandHeight = 110;
  const auto band = [&] { return x.pixels(0, kBandTop, kScreenWidth, kBandHeight); };
  rest_at(x, 20, 580);
  const std::vector<ScreenPixel> before = band();
  ASSERT_TRUE(strike_until("viderid dies at")) << "the last blow never killed it\n" << context();
  rest_at(x, 20, 580);
  int most = 0;
  const bool burst = qm::test::wait_until(
      [&] {
        most = std::max(most, blued_pixels(before, band()));
        return most > 150;
      },
      6s);
  save_window_picture(x, (std::filesystem::path(QM_ROAD_SCREENSHOT_PATH).parent_path() / "road_viderid_burst.png")
                             .string()
                             .c_str());
  EXPECT_TRUE(burst) << "at most " << most << " pixels of the top band turned violet-blue over the body\n"
                     << context();
}

}  // namespace
