// The 3D map switch through the program itself (Xvfb): "/dev map3d" in chat
// takes the player onto the demo map's 3D copy, whose scene the client reads
// in the background, builds on the graphics card and draws it in 3D: its
// ground under the characters, its houses and trees among them, a house
// hiding the figure behind it and not the one in front, whichever way the
// view is turned; "/dev map3d back" brings the player home, a map with no
// scene, silently. On the hill, a click beside the sentry on its top walks
// to the tile under the cursor, not to the flat ground's tile behind it.
// The grass bends behind a walker, the chasm map fills with haze and snow,
// and a game master's map editor reaches the scene and the server. At night
// the standing torches by the city hall's gate burn. A stowed sword rides on
// the body however the view turns.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/xtest_driver.h"
#include "tests/tools/dev_world/road_fixture.h"
#include "tests/tools/dev_world/road_pictures.h"
#include "tools/dev_world/art_map3d.h"
#include "tools/dev_world/art_sheets.h"
#include "tools/dev_world/storm_front.h"
#include "tools/dev_world/map3d_service.h"
#include "tools/dev_world/monster_magic.h"
#include "tools/dev_world/stage_record.h"
#include "tools/dev_world/world_generator.h"
#include "tests/tools/dev_world/map3d_road_fixture.h"

namespace {


TEST_F(Map3dRoadGl, TheThreeDCopyIsReadInTheBackgroundAndDrawnIn3D) {
  qm::test::XTestDriver x;
  enter_world(x);
  if (HasFatalFailure()) return;
  close_class_offer(x);
  if (HasFatalFailure()) return;
  x.move_to(kParkA.x, kParkA.y);
  ASSERT_TRUE(wait_for_frame(x)) << context();
  const std::vector<ScreenPixel> before = world_area(x);
  ASSERT_EQ(before.size(), static_cast<std::size_t>(kWorldW * kWorldH));
  EXPECT_LT(densest_patch(before, glowing), kPatchW * kPatchH / 8) << "the 2D demo map has no lava";

  ASSERT_TRUE(send_chat_line(x, "/dev map3d")) << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::stage::kDev, "map3d huntzone3d"); }, 10s))
      << "the line never reached the server\n" << context();

  const std::regex read = read_line(dw::kDemo3dMapKey);
  const std::regex on = on_line(dw::kDemo3dMapKey);
  const bool logged = qm::test::wait_until(
      [&] {
        const std::string log = client_log();
        return count_of(log, read) > 0 && count_of(log, on) > 0;
      },
      30s);
  EXPECT_TRUE(logged) << "no ready read and switch-on for " << dw::kDemo3dMapKey << "\n" << context();
  // Further frames write neither line again.
  for (int frame = 0; frame < 20; ++frame) ASSERT_TRUE(wait_for_frame(x)) << context();
  x.move_to(kParkA.x, kParkA.y);
  ASSERT_TRUE(wait_for_frame(x)) << context();
  std::string log = client_log();
  if (logged) {
    EXPECT_EQ(count_of(log, read), 1) << context();
    EXPECT_EQ(count_of(log, on), 1) << context();
    EXPECT_LT(first_at(log, read), first_at(log, on)) << "the read ends before the switch-on";
  }
  EXPECT_EQ(log.find("3D off"), std::string::npos) << context();

  // The models come in over the frames after the switch, as fast as the
  // machine draws them: the picture is read once the roofs, the trees and
  // the sentry are in, or when a slow machine has had its time.
  std::vector<ScreenPixel> after;
  qm::test::wait_until(
      [&] {
        after = world_area(x);
        return after.size() == before.size() && densest_patch(after, shingled) > kPatchW * kPatchH / 5 &&
               densest_patch(after, needled) > kPatchW * kPatchH / 6 &&
               densest_patch(after, sentry_magenta) > kFigureShown;
      },
      60s);
  keep_picture(x, "map3d");
  ASSERT_EQ(after.size(), before.size());
  const int area = kWorldW * kWorldH;
  EXPECT_LT(std::count_if(after.begin(), after.end(), dark), area / 10) << "the world is dark after the map change";
  EXPECT_GT(std::count_if(after.begin(), after.end(), grassy), area / 2) << "the 3D ground is not the map's grass";
  EXPECT_GT(densest_patch(after, watery), kPatchW * kPatchH / 5) << "no pool in the 3D ground";
  EXPECT_GT(densest_patch(after, glowing), kPatchW * kPatchH / 5) << "no lava pit in the 3D ground";
  // The houses and trees stand among the characters as models.
  EXPECT_GT(densest_patch(after, shingled), kPatchW * kPatchH / 5) << "no house roofs in the 3D view";
  EXPECT_GT(densest_patch(after, needled), kPatchW * kPatchH / 6) << "no trees in the 3D view";
  EXPECT_GT(densest_patch(after, shaded_grass), kPatchW * kPatchH / 5) << "the houses and trees cast no shadow";

  // At night the two standing torches by the city hall's gate burn: their
  // flames (the generator's strip) over the bowls, which by day hold none.
  EXPECT_LT(flame_pixels(after, 0) + flame_pixels(after, 1), kFlameGone) << "a torch burns by day";
  ASSERT_TRUE(send_chat_line(x, "/dev night")) << context();
  std::vector<ScreenPixel> night;
  qm::test::wait_until(
      [&] {
        if (!wait_for_frame(x)) return false;
        night = world_area(x);
        return night.size() == after.size() && flame_pixels(night, 0) > kFlameShown &&
               flame_pixels(night, 1) > kFlameShown;
      },
      30s);
  keep_picture(x, "map3d_torches");
  ASSERT_EQ(night.size(), after.size());
  std::cout << "torch flames at night: west " << flame_pixels(night, 0) << ", east " << flame_pixels(night, 1) << "\n";
  EXPECT_GT(flame_pixels(night, 0), kFlameShown) << "the west torch by the gate does not burn at night";
  EXPECT_GT(flame_pixels(night, 1), kFlameShown) << "the east torch by the gate does not burn at night";
  ASSERT_TRUE(send_chat_line(x, "/dev day")) << context();
  EXPECT_TRUE(qm::test::wait_until(
      [&] {
        if (!wait_for_frame(x)) return false;
        const std::vector<ScreenPixel> day = world_area(x);
        return day.size() == after.size() && flame_pixels(day, 0) + flame_pixels(day, 1) < kFlameGone;
      },
      30s))
      << "the torches still burn by day";

  // The house nearest the arrival has a sentry in front and a lookout just
  // behind it: the camera in the south sees the sentry, the roof hides the
  // lookout. Half a turn round, the lookout stands in front and the sentry
  // behind: the figure is there, only the house hid it.
  const int sentry_seen = densest_patch(after, sentry_magenta);
  const int lookout_seen = densest_patch(after, lookout_cyan);
  EXPECT_GT(sentry_seen, kFigureShown) << "the sentry in front of the house";
  EXPECT_LT(lookout_seen, kFigureHidden) << "the lookout behind the house shows";
  ASSERT_TRUE(turn_view(x, kHalfTurnPixels)) << context();
  std::vector<ScreenPixel> turned;
  const bool lookout_shows = qm::test::wait_until(
      [&] {
        if (!wait_for_frame(x)) return false;
        turned = world_area(x);
        return turned.size() == after.size() && densest_patch(turned, lookout_cyan) > kFigureShown;
      },
      30s);
  keep_picture(x, "map3d_turned");
  ASSERT_EQ(turned.size(), after.size());
  const int lookout_turned = densest_patch(turned, lookout_cyan);
  const int sentry_turned = densest_patch(turned, sentry_magenta);
  EXPECT_TRUE(lookout_shows) << "the lookout in view from the north: " << lookout_turned;
  EXPECT_LT(sentry_turned, kFigureHidden) << "the sentry behind the house from the north";
  // The sun turns with the view, so the shadows still lie on the ground.
  EXPECT_GT(densest_patch(turned, shaded_grass), kPatchW * kPatchH / 5) << "no shadow in the turned view";
  std::cout << "house watch from the south: sentry " << sentry_seen << ", lookout " << lookout_seen
            << "; from the north: lookout " << lookout_turned << ", sentry " << sentry_turned << "\n";

  // The profiler lists the 3D ground's GPU zone, measured in each frame.
  ASSERT_TRUE(send_chat_line(x, "/perf")) << context();
  EXPECT_TRUE(qm::test::wait_until([&] { return std::regex_search(client_log(), kGpuZonesLine); }, 20s))
      << context();
  ASSERT_TRUE(send_chat_line(x, "/perf")) << context();

  ASSERT_TRUE(send_chat_line(x, "/dev map3d back")) << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::stage::kDev, "map3d huntzone1"); }, 10s))
      << context();
  // Home again, the world is drawn in 2D as it was before the trip: the
  // picture waited for is the one alike with it.
  x.move_to(kParkA.x, kParkA.y);
  std::vector<ScreenPixel> home;
  int home_same = 0;
  qm::test::wait_until(
      [&] {
        if (!wait_for_frame(x) || !wait_for_frame(x)) return false;
        home = world_area(x);
        home_same = 0;
        for (std::size_t i = 0; i < home.size() && i < before.size(); ++i) home_same += alike(before[i], home[i]) ? 1 : 0;
        return home.size() == before.size() && home_same > area * 7 / 10;
      },
      30s);
  ASSERT_TRUE(wait_for_frame(x)) << context();
  EXPECT_EQ(client_log().find(std::string("[map3d] ") + dw::kDemoMapKey + ":"), std::string::npos)
      << "the demo map has no scene: it switches off silently\n" << context();
  ASSERT_EQ(home.size(), before.size());
  EXPECT_GT(home_same, area * 7 / 10) << home_same << " of " << area;
}

// The flagstones south of the city hall's gate: pale and warm grey, in the
// sun or the houses' shadow, where the 2D ground and the scene's tile
// ground are grass. The houses' plaster is near that grey too, so a patch
// counts as paved only when half of it is (a fir and a figure stand on it).
constexpr int kPavedPatch = kPatchW * kPatchH / 2;
constexpr int kUnpavedPatch = kPatchW * kPatchH * 2 / 5;
bool flagstone(const ScreenPixel& p) {
  return p.r + p.g + p.b > 330 && p.r + 6 >= p.g && p.g + 6 >= p.b && p.r - p.b < 70 && !grassy(p);
}
// The real-texture ground's lines: made on the card, or left off.
const std::regex kRealGroundLine("\\[map3d\\] huntzone3d: piso con texturas reales \\(5 materiales\\)");
const std::regex kRealGroundOffLine("\\[map3d\\] huntzone3d: piso con texturas reales apagado");
// The renderer without a memory figure of its own keeps maps all the same.
const std::regex kKeptMapsLine("\\[map3d\\] graphics card memory: [^\\n]*-> keeps [13] visited map\\(s\\)");
const std::regex kCacheHitLine(
    "\\[map3d\\] huntzone3d: taken from the visited maps, no read and no upload");

// The 3D copy's square south of the city hall's gate is paved in flagstones
// by its real-texture ground, over the grass its tiles have; leaving the map
// for the chasm and coming back takes it from the maps kept on the card,
// with no second read.
TEST_F(Map3dRoadGl, TheSquareSouthOfTheGateIsPavedAndTheMapComesBackFromTheCache) {
  qm::test::XTestDriver x;
  enter_world(x);
  if (HasFatalFailure()) return;
  close_class_offer(x);
  if (HasFatalFailure()) return;
  x.move_to(kParkA.x, kParkA.y);
  ASSERT_TRUE(wait_for_frame(x)) << context();
  const std::vector<ScreenPixel> before = world_area(x);
  const int flat_stones = densest_patch(before, flagstone);

  ASSERT_TRUE(send_chat_line(x, "/dev map3d")) << context();
  const std::regex read = read_line(dw::kDemo3dMapKey);
  const std::regex on = on_line(dw::kDemo3dMapKey);
  ASSERT_TRUE(qm::test::wait_until(
      [&] {
        const std::string log = client_log();
        return count_of(log, on) > 0 && std::regex_search(log, kRealGroundLine);
      },
      30s))
      << "no switch-on with the real ground\n" << context();
  std::vector<ScreenPixel> paved;
  qm::test::wait_until(
      [&] {
        if (!wait_for_frame(x)) return false;
        paved = world_area(x);
        return paved.size() == before.size() && densest_patch(paved, flagstone) > kPavedPatch;
      },
      30s);
  keep_picture_named(x, "road_map3d_real_ground.png");
  ASSERT_EQ(paved.size(), before.size());
  const int stones = densest_patch(paved, flagstone);
  std::cout << "flagstone pixels in the densest patch: 2D " << flat_stones << ", 3D " << stones << "\n";
  EXPECT_LT(flat_stones, kUnpavedPatch) << "the 2D ground has no flagstones";
  EXPECT_GT(stones, kPavedPatch) << "no flagstones south of the gate in 3D";
  std::string log = client_log();
  EXPECT_EQ(count_of(log, kRealGroundLine), 1) << context();
  EXPECT_EQ(count_of(log, kRealGroundOffLine), 0) << context();
  EXPECT_EQ(count_of(log, kKeptMapsLine), 1) << context();

  // To the chasm and back: the demo copy comes from the cache.
  ASSERT_TRUE(send_chat_line(x, dw::kMap3dChasmLine)) << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return count_of(client_log(), on_line(dw::kChasmMapKey)) > 0; }, 30s))
      << context();
  ASSERT_TRUE(send_chat_line(x, "/dev map3d")) << context();
  EXPECT_TRUE(qm::test::wait_until([&] { return count_of(client_log(), on) > 1; }, 30s)) << context();
  log = client_log();
  EXPECT_EQ(count_of(log, kCacheHitLine), 1) << context();
  EXPECT_EQ(count_of(log, read), 1) << "the map was read a second time\n" << context();
  EXPECT_EQ(count_of(log, kRealGroundLine), 1) << "the real ground was made a second time";
}

// The last tile the server let the player step onto; none before a step.
std::optional<dw::Tile> last_walk(const std::vector<std::string>& record) {
  std::optional<dw::Tile> tile;
  for (const std::string& line : record) {
    if (!line_is(line, dw::stage::kWalk)) continue;
    std::istringstream in(line.substr(dw::stage::kWalk.size()));
    dw::Tile t;
    if (in >> t.x >> t.y) tile = t;
  }
  return tile;
}

// The hill's top stands 2.2 m above the flat ground, over three tiles: a
// ray through the sentry's feet meets the flat ground about three rows
// behind the top (the camera looks down at 48 degrees), the relief at the
// top itself. So a click just beside the feet walks up to the top's row
// when the cursor is picked on the relief, and far past it when not.
TEST_F(Map3dRoadGl, AClickBesideTheSentryOnTheHillWalksToTheTileUnderTheCursor) {
  qm::test::XTestDriver x;
  enter_world(x);
  if (HasFatalFailure()) return;
  close_class_offer(x);
  if (HasFatalFailure()) return;
  const std::optional<dw::Map3dTrip> trip =
      dw::map3d_trip(dw::kMap3dHillLine, {}, dw::DemoMap::load(game_folder));
  ASSERT_TRUE(trip.has_value() && trip->hill_watch.has_value()) << "the world has a hill";
  const dw::Tile top = *trip->hill_watch;

  ASSERT_TRUE(send_chat_line(x, dw::kMap3dHillLine)) << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::stage::kDev, trip->record); }, 10s)) << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return count_of(client_log(), on_line(dw::kDemo3dMapKey)) > 0; }, 30s))
      << context();
  // The sentry's tunic, and the lowest row of it: the feet are just below.
  // The top stands high on the screen, so the search reaches above the world
  // area of the other case, up to the map's name. The scene's figures come
  // in a while after the switch-on, longer on a busy machine.
  constexpr int kSearchY = 70;
  const int search_h = kWorldY + kWorldH - kSearchY;
  // The click waits until the sentry stands drawn: its middle and its
  // lowest row the same on two frames running.
  int count = 0, sum_x = 0, bottom = -1;
  int last_middle = -1, last_bottom = -2;
  qm::test::wait_until(
      [&] {
        if (!wait_for_frame(x)) return false;
        const std::vector<ScreenPixel> area = x.pixels(kWorldX, kSearchY, kWorldW, search_h);
        if (area.size() != static_cast<std::size_t>(kWorldW * search_h)) return false;
        count = 0, sum_x = 0, bottom = -1;
        for (int y = 0; y < search_h; ++y) {
          for (int px = 0; px < kWorldW; ++px) {
            if (!sentry_magenta(area[static_cast<std::size_t>(y * kWorldW + px)])) continue;
            ++count;
            sum_x += px;
            bottom = std::max(bottom, y);
          }
        }
        const int middle = count > 0 ? sum_x / count : -1;
        const bool still = middle == last_middle && bottom == last_bottom;
        last_middle = middle;
        last_bottom = bottom;
        return count > kFigureShown && still;
      },
      60s);
  keep_picture(x, "map3d_hill");
  ASSERT_GT(count, kFigureShown) << "the sentry on the hill's top is in view\n" << context();
  const int click_x = kWorldX + sum_x / count - 40;
  const int click_y = kSearchY + bottom + 12;
  const int walks_before = record_count(dw::stage::kWalk);
  ASSERT_TRUE(tap(x, click_x, click_y)) << context();
  // The walk has ended once no step has come for two seconds, over which
  // the client drew a few frames: a busy client takes its next step in a
  // frame that may come late.
  int walks = walks_before;
  auto step_seen = std::chrono::steady_clock::now();
  int frames_since = 0;
  const bool walked = qm::test::wait_until(
      [&] {
        const int now = record_count(dw::stage::kWalk);
        if (now != walks) {
          walks = now;
          step_seen = std::chrono::steady_clock::now();
          frames_since = 0;
          return false;
        }
        if (now == walks_before || !wait_for_frame(x)) return false;
        ++frames_since;
        return frames_since >= 3 && std::chrono::steady_clock::now() - step_seen >= 2s &&
               record_count(dw::stage::kWalk) == walks;
      },
      90s);
  ASSERT_TRUE(walked) << "no walk after the click at " << click_x << "," << click_y << "\n" << context();
  const std::optional<dw::Tile> end = last_walk(record());
  ASSERT_TRUE(end.has_value());
  std::cout << "hill top (sentry) " << top.x << "," << top.y << "; arrival " << trip->tile.x << "," << trip->tile.y
            << "; click " << click_x << "," << click_y << " walked to " << end->x << "," << end->y << "\n";
  EXPECT_LE(std::abs(end->y - top.y), 1) << "the walk ends on the top's row, not behind it";
  EXPECT_LT(end->x, top.x) << "left of the sentry, where the click was";
  EXPECT_LE(top.x - end->x, 2);
  keep_picture(x, "map3d_hill_walked");
}

// The chasm map: its chasms below the abyss level filled with haze, its
// snow falling around the camera.
TEST_F(Map3dRoadGl, TheChasmFillsWithHazeAndSnowFalls) {
  qm::test::XTestDriver x;
  enter_world(x);
  if (HasFatalFailure()) return;
  close_class_offer(x);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(send_chat_line(x, dw::kMap3dChasmLine)) << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return count_of(client_log(), on_line(dw::kChasmMapKey)) > 0; }, 30s))
      << context();
  const auto sum = [](const ScreenPixel& p) { return p.r + p.g + p.b; };
  const auto dark_share = [&](const std::vector<ScreenPixel>& area) {
    return std::count_if(area.begin(), area.end(), [&](const ScreenPixel& p) { return sum(p) < 150; });
  };
  // The chasm in: its dark holding over two frames, within a twentieth.
  x.move_to(kParkA.x, kParkA.y);
  std::vector<ScreenPixel> first;
  qm::test::wait_until(
      [&] {
        const std::vector<ScreenPixel> seen = world_area(x);
        if (!wait_for_frame(x)) return false;
        first = world_area(x);
        const auto was = dark_share(seen);
        const auto now = dark_share(first);
        return now > kWorldW * kWorldH / 20 && std::abs(now - was) * 20 <= now;
      },
      30s);
  keep_picture(x, "chasm3d");

  // The haze drifts: between two frames the chasm's dark pixels change,
  // where bare rock would stay as it was; the second frame is the one
  // where they have.
  std::vector<ScreenPixel> second;
  int dark = 0, drifted = 0, flakes = 0;
  qm::test::wait_until(
      [&] {
        if (!wait_for_frame(x)) return false;
        second = world_area(x);
        dark = 0;
        drifted = 0;
        for (std::size_t i = 0; i < first.size() && i < second.size(); ++i) {
          const ScreenPixel& a = first[i];
          const ScreenPixel& b = second[i];
          if (sum(a) >= 150 || sum(b) >= 150) continue;
          ++dark;
          drifted += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) >= 6 ? 1 : 0;
        }
        return drifted > dark / 8;
      },
      15s);
  ASSERT_EQ(first.size(), second.size());
  // Snowflakes: light specks, a few pixels across, on the chasm's dark
  // (on the snowy ground they do not show). Few flakes fall in view at a
  // time, so both frames count.
  for (const std::vector<ScreenPixel>* frame : {&first, &second}) {
    for (int y = 0; y < kWorldH; ++y) {
      for (int px = 3; px + 3 < kWorldW; ++px) {
        const ScreenPixel& p = (*frame)[static_cast<std::size_t>(y * kWorldW + px)];
        if (std::min({p.r, p.g, p.b}) < 60) continue;
        const ScreenPixel& left = (*frame)[static_cast<std::size_t>(y * kWorldW + px - 3)];
        const ScreenPixel& right = (*frame)[static_cast<std::size_t>(y * kWorldW + px + 3)];
        flakes += sum(left) < 150 && sum(right) < 150 ? 1 : 0;
      }
    }
  }
  std::cout << "chasm3d: " << dark << " dark pixels, " << drifted << " of them drifted; " << flakes
            << " flake pixels over the dark\n";
  EXPECT_GT(dark, kWorldW * kWorldH / 20) << "the chasm in view";
  EXPECT_GT(drifted, dark / 8) << "the haze over the chasm drifts";
  EXPECT_GT(flakes, 6) << "snow falls over the chasm";
}

// A game master's map editor beside the running game: the live file it
// writes replaces the 3D scene's models within half a second, and a line
// appended to its command file goes to the server as a slash command.
TEST_F(Map3dRoadGl, TheMapEditorsFilesReachTheSceneAndTheServer) {
  server_options = {"--game-master", kAccount};
  std::ofstream(settings_path()) << R"({
    "window": {"width": 800, "height": 600},
    "display": {"fullscreen": false, "borderless": false, "captureMouse": false,
                "graphicsStyle": 0, "graphicsStyleRev": 1, "map3d": false,
                "zoomMap": false, "hudStyle": 2, "navi_enabled": false},
    "interface": {"guideMapOpen": false},
    "map3d": {"editorLink": true},
    "gm": {"tileCommandFile": true}
  })";
  qm::test::XTestDriver x;
  enter_3d_map(x);
  if (HasFatalFailure()) return;
  // The scene's models come in a while after the switch-on.
  std::vector<ScreenPixel> before;
  qm::test::wait_until(
      [&] {
        if (!wait_for_frame(x)) return false;
        before = world_area(x);
        return densest_patch(before, needled) > kPatchW * kPatchH / 6;
      },
      60s);
  EXPECT_GT(densest_patch(before, needled), kPatchW * kPatchH / 6) << "the scene's trees";

  // One house, and nothing else: the trees go with the old list. Written
  // beside and renamed, as an editor saves, so no half file is read.
  const std::filesystem::path live = game_folder / "mapdata" / "huntzone3d.live";
  const std::filesystem::path part = game_folder / "mapdata" / "huntzone3d.live.part";
  std::ofstream(part) << R"({"instances": [["house", 2, 21.0, 0, 21.0, 0, 1, 1, 1]]})";
  std::filesystem::rename(part, live);
  const std::regex applied("\\[map3d\\] huntzone3d: editor link applied \\(1 models\\)");
  EXPECT_TRUE(qm::test::wait_until([&] { return std::regex_search(client_log(), applied); }, 30s)) << context();
  // The frames after the line draw the new list.
  std::vector<ScreenPixel> after;
  qm::test::wait_until(
      [&] {
        if (!wait_for_frame(x)) return false;
        after = world_area(x);
        return densest_patch(after, needled) < kPatchW * kPatchH / 20;
      },
      30s);
  keep_picture(x, "map3d_live");
  EXPECT_LT(densest_patch(after, needled), kPatchW * kPatchH / 20) << "the trees are gone with the old list";

  // The command file did not exist at the first look: every line is new.
  std::ofstream(game_folder / "mapdata" / "casillas_cmd.txt", std::ios::app) << "1 huntzone3d 10 12 0\n";
  EXPECT_TRUE(qm::test::wait_until(
      [&] { return record_has(dw::stage::kMapCommand, "settile huntzone3d 10 12 0"); }, 30s))
      << context();
}

// The grass bends along the path the character walked and straightens once
// the recovery time has passed: right after a walk east the blades just
// west of the player differ from the same view a few seconds later well
// beyond what the wind alone sways between two still frames.
TEST_F(Map3dRoadGl, TheGrassBendsBehindTheWalkerAndStraightensAgain) {
  qm::test::XTestDriver x;
  enter_3d_map(x);
  if (HasFatalFailure()) return;
  // The 3D copy enters in rain, whose streaks and passing clouds would
  // swamp what the blades show: a clear sky for this walk.
  ASSERT_TRUE(send_chat_line(x, "/dev rain 0")) << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::stage::kDev, "rain 0"); }, 10s)) << context();
  ASSERT_TRUE(models_in(x)) << "the roofs, trees and sentry of the 3D copy never came in\n" << context();
  ASSERT_TRUE(move_for_a_frame(x, kParkA.x, kParkA.y)) << context();

  // The player stands in the middle of the view, a tile about 22 pixels
  // wide; the box covers the blades from just past the figure to three
  // tiles west of its feet.
  constexpr int kFeetX = 400, kFeetY = 262;
  constexpr int kTileOnScreen = 22;
  constexpr int kBoxX = kFeetX - 90, kBoxY = kFeetY - 18, kBoxW = 72, kBoxH = 30;
  // Grass of the same view far from the walk, which only the wind moves.
  constexpr int kFarX = kFeetX + 130, kFarY = kFeetY + 60;
  const auto box_at = [&](const std::vector<ScreenPixel>& area, int bx, int by) {
    std::vector<ScreenPixel> out;
    for (int y = by; y < by + kBoxH; ++y) {
      for (int px = bx; px < bx + kBoxW; ++px) {
        out.push_back(area[static_cast<std::size_t>((y - kWorldY) * kWorldW + (px - kWorldX))]);
      }
    }
    return out;
  };
  const auto box_of = [&](const std::vector<ScreenPixel>& area) { return box_at(area, kBoxX, kBoxY); };
  const auto far_of = [&](const std::vector<ScreenPixel>& area) { return box_at(area, kFarX, kFarY); };
  const auto mean_difference = [](const std::vector<ScreenPixel>& a, const std::vector<ScreenPixel>& b) {
    long total = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
      total += std::abs(a[i].r - b[i].r) + std::abs(a[i].g - b[i].g) + std::abs(a[i].b - b[i].b);
    }
    return a.empty() ? 0.0 : static_cast<double>(total) / static_cast<double>(a.size());
  };
  // Where the sentry's tunic stands on the screen: the wind sways only the
  // blades, so the figure stands still exactly when the view does.
  struct Centre {
    double x = -1.0, y = -1.0;
    int pixels = 0;
  };
  const auto sentry_at = [](const std::vector<ScreenPixel>& area) {
    Centre c;
    double sx = 0.0, sy = 0.0;
    for (int y = 0; y < kWorldH; ++y) {
      for (int px = 0; px < kWorldW; ++px) {
        if (!sentry_magenta(area[static_cast<std::size_t>(y * kWorldW + px)])) continue;
        ++c.pixels;
        sx += px;
        sy += y;
      }
    }
    if (c.pixels > 0) c = {sx / c.pixels, sy / c.pixels, c.pixels};
    return c;
  };
  const auto same_place = [](const Centre& a, const Centre& b) {
    return a.pixels > kFigureShown && b.pixels > kFigureShown && std::abs(a.x - b.x) <= 0.3 &&
           std::abs(a.y - b.y) <= 0.3;
  };

  const int walks_before = record_count(dw::stage::kWalk);
  ASSERT_TRUE(tap(x, kFeetX + 3 * kTileOnScreen, kFeetY)) << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return record_count(dw::stage::kWalk) >= walks_before + 3; }, 10s))
      << context();
  // Every frame of the next two seconds, and at least twenty frames on a
  // slow machine, as the view follows the walker and comes to rest; the
  // first at the place where it rests is the bent one, the trail's newest
  // points still fresh.
  constexpr std::size_t kFollowFrames = 20;
  std::vector<std::vector<ScreenPixel>> frames;
  const auto start = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() < start + 2s || frames.size() < kFollowFrames) {
    if (std::chrono::steady_clock::now() > start + 60s || !wait_for_frame(x)) break;
    frames.push_back(world_area(x));
  }
  // The map's blades straighten three seconds after the walker passed. The
  // wind sways them all the while, so the still grass is read over three
  // seconds and at least eight frames: on a slow machine, whose frames are
  // far apart, some two of them still meet the wind at about one phase.
  // The recovery time is the map's own rule under test: its span is waited.
  std::this_thread::sleep_for(4s);
  constexpr std::size_t kStillFrames = 8;
  std::vector<std::vector<ScreenPixel>> stills;
  const auto still_start = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() < still_start + 3s || stills.size() < kStillFrames) {
    ASSERT_TRUE(std::chrono::steady_clock::now() < still_start + 60s && wait_for_frame(x)) << context();
    stills.push_back(world_area(x));
  }
  keep_picture(x, "map3d_grass_still");
  const std::vector<ScreenPixel>& still = stills.front();
  const Centre rest = sentry_at(still);
  ASSERT_GT(rest.pixels, kFigureShown) << "the sentry in view";
  std::vector<ScreenPixel> bent;
  for (const std::vector<ScreenPixel>& frame : frames) {
    if (same_place(sentry_at(frame), rest)) {
      bent = frame;
      break;
    }
  }
  ASSERT_FALSE(bent.empty()) << "the view came to rest within two seconds of the walk (" << frames.size()
                             << " frames)";
  EXPECT_EQ(record_count(dw::stage::kWalk), walks_before + 3) << "three steps east, then standing";

  // Each against the frame that meets it best: the wind's share of a
  // difference is smallest there, the trail's stays.
  double pressed = 1e9;
  double far_away = 1e9;
  double swayed = 1e9;
  for (std::size_t i = 0; i < stills.size(); ++i) {
    pressed = std::min(pressed, mean_difference(box_of(bent), box_of(stills[i])));
    far_away = std::min(far_away, mean_difference(far_of(bent), far_of(stills[i])));
    for (std::size_t j = i + 1; j < stills.size(); ++j) {
      swayed = std::min(swayed, mean_difference(box_of(stills[i]), box_of(stills[j])));
    }
  }
  std::cout << "grass west of the player: bent against still " << pressed << ", still against still " << swayed
            << "; far from the walk " << far_away << " (mean channel difference a pixel), " << frames.size()
            << " frames followed, " << stills.size() << " still\n";
  // The figures standing by the trail and the wind stir the box between any
  // two frames alike; the pressed blades add to that stir.
  EXPECT_GT(pressed, swayed + 1.5) << "the walk's trail pressed the grass";
  EXPECT_GT(pressed, 1.6 * far_away + 1.0) << "the walk's trail pressed the grass";
}

// On the 3D map with the view turned a quarter (the camera in the west,
// looking east), W walks up the screen: east on the map, which is open for
// three tiles from the arrival.
TEST_F(Map3dRoadGl, WithTheViewTurnedTheWKeyWalksUpTheScreen) {
  write_walking_settings();
  qm::test::XTestDriver x;
  enter_3d_map(x);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(models_in(x)) << "the roofs, trees and sentry of the 3D copy never came in\n" << context();
  ASSERT_TRUE(turn_view(x, kHalfTurnPixels / 2)) << context();
  // The turn eases to its quarter.
  ASSERT_TRUE(view_at_rest(x)) << "the view never stopped turning\n" << context();
  ASSERT_TRUE(move_for_a_frame(x, kParkA.x, kParkA.y)) << context();
  keep_picture(x, "map3d_wasd_turned");

  const auto walks = [&] {
    std::vector<dw::Tile> tiles;
    for (const std::string& line : record()) {
      if (!line_is(line, dw::stage::kWalk)) continue;
      std::istringstream in(line.substr(dw::stage::kWalk.size()));
      dw::Tile t;
      if (in >> t.x >> t.y) tiles.push_back(t);
    }
    return tiles;
  };
  const std::size_t before = walks().size();
  const bool walked = x.hold_keys_until({"w"}, [&] { return walks().size() >= before + 2; }, 10s);
  ASSERT_TRUE(walked) << "holding W never walked two steps\n" << context();
  ASSERT_TRUE(walk_over(x)) << "the walk never came to an end\n" << context();
  const std::vector<dw::Tile> tiles = walks();
  // Each step heads east; one may slant round a figure in the way, where
  // an unturned W would head north and leave x alone.
  std::string steps;
  for (std::size_t i = before; i < tiles.size(); ++i) {
    steps += " (" + std::to_string(tiles[i].x) + ", " + std::to_string(tiles[i].y) + ")";
  }
  for (std::size_t i = before + 1; i < tiles.size(); ++i) {
    EXPECT_EQ(tiles[i].x, tiles[i - 1].x + 1) << "step " << i << " east:" << steps << "\n" << context();
  }
}


// The player stands at the view's middle.
constexpr int kPlayerFeetX = 400;
constexpr int kPlayerFeetY = 262;

// The sword worn in the hand goes on the back once the player walks; on the
// 3D map it rides on the body's head and shoulders however the view is
// turned, not where the flat map would draw it, below the figure.
TEST_F(Map3dRoadGl, TheStowedSwordRidesOnTheBodyAsTheViewTurns) {
  qm::test::XTestDriver x;
  enter_3d_copy(x);
  if (HasFatalFailure()) return;
  const dw::Rgb8 c = dw::item_icon_colour(dw::ItemIcon::sword, kSeed);
  const ScreenPixel sword{c.r, c.g, c.b};
  // The sword's pixels on the figure's head and shoulders, and anywhere
  // else about it.
  struct Seen {
    int on_body = 0;
    int elsewhere = 0;
  };
  const auto sword_seen = [&](const std::vector<ScreenPixel>& screen) {
    Seen s;
    for (int y = kPlayerFeetY - 140; y < kPlayerFeetY + 60; ++y) {
      for (int px = kPlayerFeetX - 120; px < kPlayerFeetX + 120; ++px) {
        if (!near(screen[static_cast<std::size_t>(y * kScreenWidth + px)], sword, 14)) continue;
        const bool body = std::abs(px - kPlayerFeetX) <= 30 && y >= kPlayerFeetY - 57 && y <= kPlayerFeetY - 12;
        ++(body ? s.on_body : s.elsewhere);
      }
    }
    return s;
  };
  // Frames until the sword shows on the body, the best of them kept.
  const auto watch = [&](const std::string& picture) {
    Seen best;
    qm::test::wait_until(
        [&] {
          if (!wait_for_frame(x)) return false;
          const std::vector<ScreenPixel> screen = x.pixels(0, 0, kScreenWidth, kScreenHeight);
          if (screen.size() != static_cast<std::size_t>(kScreenWidth * kScreenHeight)) return false;
          const Seen s = sword_seen(screen);
          if (s.on_body > best.on_body || (best.on_body == 0 && s.elsewhere > best.elsewhere)) {
            best = s;
            save_road_picture(x, picture);
          }
          return best.on_body >= 20;
        },
        15s);
    return best;
  };
  // Walking up the screen turns the back to the camera, where the sword
  // lies over the body: with the view a quarter turned (the camera in the
  // west) that is east, open for three tiles from the arrival. The tap goes
  // above the figure's head, which would take it for a click on the player.
  constexpr int kTileOnScreen = 22;
  const int walks = record_count(dw::stage::kWalk);
  ASSERT_TRUE(turn_view(x, kHalfTurnPixels / 2)) << context();
  ASSERT_TRUE(tap(x, kPlayerFeetX, kPlayerFeetY - 3 * kTileOnScreen)) << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return record_count(dw::stage::kWalk) > walks; }, 15s)) << context();
  const Seen west = watch("map3d_stowed_sword");
  // Turned back, the camera in the south sees the walker's side.
  ASSERT_TRUE(turn_view(x, -kHalfTurnPixels / 2)) << context();
  const Seen south = watch("map3d_stowed_sword_turned");
  std::cout << "stowed sword: camera in the west " << west.on_body << " pixels on the body, " << west.elsewhere
            << " elsewhere; turned back south " << south.on_body << " on the body, " << south.elsewhere
            << " elsewhere\n";
  EXPECT_GE(west.on_body, 20) << "the sword on the back, see road_map3d_stowed_sword.png";
  EXPECT_LT(west.elsewhere, 5) << "no sword off the body, see road_map3d_stowed_sword.png";
  EXPECT_LT(south.elsewhere, 5) << "no sword off the body once turned, see road_map3d_stowed_sword_turned.png";
}

}  // namespace
