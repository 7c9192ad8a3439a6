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
// the body however the view turns, and a sandstorm heaps sand at the trees'
// feet. The Slime's monster effect shows in its green in plain view, and the
// house hides it from behind. The middle land's wanted board lights up under
// the cursor.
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

namespace {

namespace dw = qm::dev_world;
using namespace std::chrono_literals;
using namespace dw::live;
using qm::test::ScreenPixel;

constexpr int kWidth = 800;
constexpr int kHeight = 600;
// The world around the player, clear of the hotbar at the bottom and of the
// lists and badges along the top.
constexpr int kWorldX = 100;
constexpr int kWorldY = 110;
constexpr int kWorldW = 600;
constexpr int kWorldH = 370;
constexpr unsigned kMiddleButton = 2;
// A half turn of the view: 216 degrees at 0.6 a pixel, which the view
// keeps to the nearest quarter, 180. The margin is for a busy machine,
// whose first frame with the button down may see the pointer already a
// step or two along the drag (and half of it for the quarter turn).
constexpr int kHalfTurnPixels = 360;

// The client's lines for one map: the background read that ends ready,
// and the switch-on that follows it.
std::regex read_line(const std::string& map) {
  return std::regex("\\[map3d\\] " + map +
                    ": read in the background in -?[0-9]+ ms, last step -?[0-9]+ ms \\[textures [0-9]+, ground [0-9]+, "
                    "buffers [0-9]+, shadow [0-9]+, masks [0-9]+\\] \\(ready\\) "
                    "lectura \\[archivo [0-9]+, piso [0-9]+, terreno [0-9]+, imagenes [0-9]+ \\([0-9]+ en [0-9]+ hilos\\)\\]");
}
std::regex on_line(const std::string& map) {
  return std::regex("\\[map3d\\] " + map + ": 3D on \\([0-9]+ models, [0-9]+ objects hidden\\)");
}
// The profiler's log line once the GPU zones are listed: the 3D ground's
// zone measured in every frame, the shadow's beside it.
const std::regex kGpuZonesLine("\\[PERF\\] mapa=huntzone3d [^\\n]*GPU piso3D [0-9.]+ ms \\(1\\.0/cuadro\\)   "
                               "GPU sombra [0-9.]+ ms");
int count_of(const std::string& text, const std::regex& pattern) {
  return static_cast<int>(std::distance(std::sregex_iterator(text.begin(), text.end(), pattern), std::sregex_iterator()));
}
// Where the first match starts; npos when none.
std::size_t first_at(const std::string& text, const std::regex& pattern) {
  std::smatch m;
  return std::regex_search(text, m, pattern) ? static_cast<std::size_t>(m.position(0)) : std::string::npos;
}

bool dark(const ScreenPixel& p) { return p.r + p.g + p.b < 60; }
bool alike(const ScreenPixel& a, const ScreenPixel& b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) <= 48;
}

class Map3dRoadGl : public RoadFixture {
 protected:
  void SetUp() override {
    RoadFixture::SetUp();
    renderer_threads = k3dRendererThreads;
  }
  // Ctrl held, the middle button dragged across the world by `dx` pixels:
  // the 3D view turns (0.6 degrees a pixel, kept to quarter turns). The
  // steps are paced by time, a few frames each: while the view turns, the
  // arrow the other waits look for is no sure sign of a frame.
  bool turn_view(qm::test::XTestDriver& x, int dx) {
    const int y = kWorldY + kWorldH / 3;
    const int from = kWorldX + kWorldW / 2 - dx / 2;
    if (!move_for_a_frame(x, from, y)) return false;
    x.hold_keys_until(
        {"Control_L"},
        [&] {
          // A frame sees Ctrl down before the drag starts.
          if (!move_for_a_frame(x, from + 1, y)) return false;
          // The client reads the pointer once a frame: each step waits for a
          // frame that drew the cursor there, so a slow frame cannot miss the
          // drag's start or its end before the release.
          x.hold_button_until(
              from, y,
              [&] {
                for (int step = 0; step <= 6; ++step) {
                  const int at = from + dx * step / 6 + (step == 0 ? 1 : 0);
                  x.move_to(at, y);
                  qm::test::wait_until([&] { return cursor_at(x, at, y); }, 2s);
                }
                return true;
              },
              30s, kMiddleButton);
          return true;
        },
        40s);
    return wait_for_frame(x);
  }
  std::vector<ScreenPixel> world_area(qm::test::XTestDriver& x) {
    return x.pixels(kWorldX, kWorldY, kWorldW, kWorldH);
  }
  // "/dev map3d" under a clear sky, until the roofs, the trees and the
  // sentry are in.
  void enter_3d_copy(qm::test::XTestDriver& x);
  // The roofs, the trees and the sentry of the 3D copy in the view.
  bool models_in(qm::test::XTestDriver& x);
  // The view no longer turning: the roofs' middle on the screen in the same
  // place, to a third of a pixel, over two frames.
  bool view_at_rest(qm::test::XTestDriver& x);
  // Her client moves her before the server writes the step, and a step
  // lasts the walk's time on its clock: the walk is over once the record's
  // last step has stood that long, and two frames more, with none after it.
  bool walk_over(qm::test::XTestDriver& x);
  // Saved beside the build's other road pictures as road_<name>.png.
  void save_road_picture(qm::test::XTestDriver& x, const std::string& name) {
    const std::filesystem::path picture =
        std::filesystem::path(QM_ROAD_SCREENSHOT_PATH).parent_path() / ("road_" + name + ".png");
    save_window_picture(x, picture.string().c_str());
  }
};

// The generator's pool and lava pit show through the floor's holes: the
// water's grey-blue over its bed and the lava's red, neither of which the 2D
// demo map has, while the rest of the ground keeps its grass. Characters
// wear blues and reds too, so a feature counts only as a patch of them.
bool watery(const ScreenPixel& p) { return p.b + 5 >= p.r && p.g >= p.r && p.g <= p.b + 25 && p.r + p.g + p.b > 150; }
bool glowing(const ScreenPixel& p) { return p.r > 50 && 2 * p.r > 5 * p.g && p.r > 4 * p.b; }
bool grassy(const ScreenPixel& p) { return p.g > p.r + 10 && p.g > p.b + 10; }
// The houses' shingles and the trees' dark needles, as the scene's models
// show them in the sun; the grass is lighter and bluer than the needles.
bool shingled(const ScreenPixel& p) {
  return p.r > 70 && p.r < 140 && 2 * p.r > 3 * p.g && 5 * p.r < 11 * p.g && p.r > 2 * p.b && p.r < 3 * p.b;
}
bool needled(const ScreenPixel& p) { return p.g > p.r + 25 && p.g > 2 * p.b && p.r + p.g + p.b < 200; }
// Grass in the sun's shadow: darker than in the sun, as blue as red where
// the needles are yellower.
bool shaded_grass(const ScreenPixel& p) {
  const int sum = p.r + p.g + p.b;
  return p.g > p.r + 15 && p.b + 6 >= p.r && sum > 60 && sum < 190;
}

constexpr int kPatchW = 100;
constexpr int kPatchH = 80;

// A torch's flame, yellow to orange over whatever it burns before: redder
// than any skin, greener than the lava.
bool flame_lit(const ScreenPixel& p) { return p.r > 200 && p.g > 110 && p.g < p.r && 2 * p.b < p.g; }
// The standing torches flank the city hall's gate three steps south-east of
// the arrival: the camera in the south shows their flames just right of the
// player, at the height of the figures' heads in the row behind, the west
// torch's in the left half of this box (screen pixels 400 to 469, rows 170
// to 269), the east torch's in the right half.
constexpr int kTorchesX = 400;
constexpr int kTorchesY = 170;
constexpr int kTorchW = 70;
constexpr int kTorchesH = 100;
// Flame pixels over torch 0 (west) or 1 (east).
int flame_pixels(const std::vector<ScreenPixel>& area, int torch) {
  int n = 0;
  const int left = kTorchesX - kWorldX + torch * kTorchW;
  for (int y = kTorchesY - kWorldY; y < kTorchesY - kWorldY + kTorchesH; ++y) {
    for (int x = left; x < left + kTorchW; ++x) n += flame_lit(area[static_cast<std::size_t>(y * kWorldW + x)]) ? 1 : 0;
  }
  return n;
}
// Each torch's flame shows a few dozen such pixels; by day none.
constexpr int kFlameShown = 25;
constexpr int kFlameGone = 5;

// The house watch's tunics, bright and fully saturated, their lit and shaded
// sides alike; no other figure's tunic, skin or the ground comes near.
bool vivid(int main_a, int main_b, int off) { return main_a > 150 && main_b > 150 && off < 60 && 3 * off < std::min(main_a, main_b); }
bool lookout_cyan(const ScreenPixel& p) { return vivid(p.g, p.b, p.r) && std::abs(p.g - p.b) < 50; }
bool sentry_magenta(const ScreenPixel& p) { return vivid(p.r, p.b, p.g) && std::abs(p.r - p.b) < 50; }
// A standing figure shows well over this many tunic pixels; a hidden one
// none, but for a stray edge pixel of the blend.
constexpr int kFigureShown = 60;
constexpr int kFigureHidden = 8;

// The most pixels of one kind inside any patch of the world area.
int densest_patch(const std::vector<ScreenPixel>& area, bool (*kind)(const ScreenPixel&)) {
  // Summed-area table, one row and column of zeros in front.
  std::vector<int> sum(static_cast<std::size_t>((kWorldW + 1) * (kWorldH + 1)), 0);
  const auto at = [&](int x, int y) -> int& { return sum[static_cast<std::size_t>(y * (kWorldW + 1) + x)]; };
  for (int y = 0; y < kWorldH; ++y) {
    for (int x = 0; x < kWorldW; ++x) {
      const int hit = kind(area[static_cast<std::size_t>(y * kWorldW + x)]) ? 1 : 0;
      at(x + 1, y + 1) = hit + at(x, y + 1) + at(x + 1, y) - at(x, y);
    }
  }
  int best = 0;
  for (int y = 0; y + kPatchH <= kWorldH; y += 5) {
    for (int x = 0; x + kPatchW <= kWorldW; x += 5) {
      best = std::max(best, at(x + kPatchW, y + kPatchH) - at(x, y + kPatchH) - at(x + kPatchW, y) + at(x, y));
    }
  }
  return best;
}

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
  enter_world(x);
  if (HasFatalFailure()) return;
  close_class_offer(x);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(send_chat_line(x, "/dev map3d")) << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return count_of(client_log(), on_line(dw::kDemo3dMapKey)) > 0; }, 30s))
      << context();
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
  enter_world(x);
  if (HasFatalFailure()) return;
  close_class_offer(x);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(send_chat_line(x, "/dev map3d")) << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return count_of(client_log(), on_line(dw::kDemo3dMapKey)) > 0; }, 30s))
      << context();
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
  enter_world(x);
  if (HasFatalFailure()) return;
  close_class_offer(x);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(send_chat_line(x, "/dev map3d")) << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return count_of(client_log(), on_line(dw::kDemo3dMapKey)) > 0; }, 30s))
      << context();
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

void Map3dRoadGl::enter_3d_copy(qm::test::XTestDriver& x) {
  enter_world(x);
  if (HasFatalFailure()) return;
  close_class_offer(x);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(send_chat_line(x, "/dev map3d")) << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return count_of(client_log(), on_line(dw::kDemo3dMapKey)) > 0; }, 30s))
      << context();
  // The 3D copy enters in rain, whose streaks and clouds would cover what
  // these cases look for.
  ASSERT_TRUE(send_chat_line(x, "/dev rain 0")) << context();
  ASSERT_TRUE(models_in(x)) << "the roofs, trees and sentry of the 3D copy never came in\n" << context();
}

bool Map3dRoadGl::models_in(qm::test::XTestDriver& x) {
  return qm::test::wait_until(
      [&] {
        if (!wait_for_frame(x)) return false;
        const std::vector<ScreenPixel> area = world_area(x);
        return densest_patch(area, shingled) > kPatchW * kPatchH / 5 &&
               densest_patch(area, needled) > kPatchW * kPatchH / 6 &&
               densest_patch(area, sentry_magenta) > kFigureShown;
      },
      60s);
}

bool Map3dRoadGl::view_at_rest(qm::test::XTestDriver& x) {
  const auto roofs_middle = [&](double& mx, double& my) {
    const std::vector<ScreenPixel> area = world_area(x);
    double sx = 0.0, sy = 0.0;
    int n = 0;
    for (int y = 0; y < kWorldH; ++y) {
      for (int px = 0; px < kWorldW; ++px) {
        if (!shingled(area[static_cast<std::size_t>(y * kWorldW + px)])) continue;
        sx += px;
        sy += y;
        ++n;
      }
    }
    if (n < kPatchW * kPatchH / 5) return false;
    mx = sx / n;
    my = sy / n;
    return true;
  };
  return qm::test::wait_until(
      [&] {
        double ax = 0.0, ay = 0.0, bx = 0.0, by = 0.0;
        if (!roofs_middle(ax, ay) || !wait_for_frame(x) || !roofs_middle(bx, by)) return false;
        return std::abs(ax - bx) <= 0.3 && std::abs(ay - by) <= 0.3;
      },
      20s);
}

bool Map3dRoadGl::walk_over(qm::test::XTestDriver& x) {
  constexpr std::int16_t kWalking = 1;
  const std::chrono::milliseconds step_time(CMapData::step_duration(kWalking, false, false, false, false));
  int steps = record_count(dw::stage::kWalk);
  auto step_seen = std::chrono::steady_clock::now();
  return qm::test::wait_until(
      [&] {
        const auto now = std::chrono::steady_clock::now();
        if (record_count(dw::stage::kWalk) != steps) {
          steps = record_count(dw::stage::kWalk);
          step_seen = now;
          return false;
        }
        if (now - step_seen < step_time) return false;
        return wait_for_frame(x) && wait_for_frame(x) && record_count(dw::stage::kWalk) == steps;
      },
      30s);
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

// Sand over the trees' needles and the grass: against the same view before
// the storm, a pixel turned from green toward yellow-brown.
bool sanded(const ScreenPixel& before, const ScreenPixel& now) {
  return now.r - now.g > before.r - before.g + 30 && now.r > before.r + 15 && now.r > now.g;
}
int sanded_count(const std::vector<ScreenPixel>& before, const std::vector<ScreenPixel>& now) {
  int n = 0;
  for (std::size_t i = 0; i < before.size() && i < now.size(); ++i) n += sanded(before[i], now[i]) ? 1 : 0;
  return n;
}

// "/dev storm" blows a sandstorm over the player: the sand heaps at the
// foot of the trees around, and once the storm is over its haze clears
// while the sand stays, blown off only slowly.
TEST_F(Map3dRoadGl, AStormHeapsSandOnTheTreesAroundThePlayer) {
  qm::test::XTestDriver x;
  enter_3d_copy(x);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(wait_for_frame(x)) << context();
  const std::vector<ScreenPixel> before = world_area(x);
  ASSERT_TRUE(send_chat_line(x, std::string(dw::kStormLine))) << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::stage::kDev, "storm at "); }, 5s)) << context();
  // The sand takes twenty seconds to rise to its full heap, frame by frame;
  // the haze warms the whole view meanwhile.
  const auto storm_start = std::chrono::steady_clock::now();
  int hazed = 0;
  while (std::chrono::steady_clock::now() < storm_start + 25s) {
    ASSERT_TRUE(wait_for_frame(x)) << context();
    hazed = std::max(hazed, sanded_count(before, world_area(x)));
  }
  keep_picture(x, "map3d_sandstorm");
  ASSERT_TRUE(send_chat_line(x, std::string(dw::kStormOffLine))) << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::stage::kDev, "storm off"); }, 5s)) << context();
  // The haze clears within seconds: once the count of warmed pixels stops
  // falling, what stays warmer than before is sand.
  int sand = 0;
  std::vector<std::pair<std::chrono::steady_clock::time_point, int>> counts;
  const bool cleared = qm::test::wait_until(
      [&] {
        if (!wait_for_frame(x)) return false;
        sand = sanded_count(before, world_area(x));
        const auto now = std::chrono::steady_clock::now();
        counts.emplace_back(now, sand);
        const auto earlier = std::find_if(counts.rbegin(), counts.rend(),
                                          [&](const auto& c) { return now - c.first >= 2s; });
        return sand < kWorldW * kWorldH / 20 && earlier != counts.rend() && sand * 100 >= earlier->second * 97;
      },
      40s);
  save_road_picture(x, "map3d_sand");
  std::cout << "sand: " << hazed << " pixels warmed at most in the storm's haze, " << sand
            << " sanded once it cleared\n";
  EXPECT_GT(hazed, kWorldW * kWorldH / 4) << "the storm's haze, see road_world_map3d_sandstorm.png";
  EXPECT_TRUE(cleared) << "the haze clears once the storm is over";
  EXPECT_GT(sand, 600) << "sand at the trees' feet, see road_map3d_sand.png";
}

// The turning minimap at the top right follows the view: a quarter turn of
// the camera with Ctrl and the middle button turns the map image in it too,
// and nothing unturned stands over it (the flat maps' player mark, a tan
// box, once stood beside the player's dot whichever way the view looked).
TEST_F(Map3dRoadGl, TheMinimapTurnsWithTheView) {
  std::ofstream(settings_path()) << R"({
    "window": {"width": 800, "height": 600},
    "display": {"fullscreen": false, "borderless": false, "captureMouse": false,
                "graphicsStyle": 0, "graphicsStyleRev": 1, "map3d": false,
                "zoomMap": false, "hudStyle": 2, "navi_enabled": false},
    "interface": {"guideMapOpen": true}
  })";
  qm::test::XTestDriver x;
  enter_world(x);
  if (HasFatalFailure()) return;
  close_class_offer(x);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(send_chat_line(x, "/dev map3d")) << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return count_of(client_log(), on_line(dw::kDemo3dMapKey)) > 0; }, 30s))
      << context();
  // The guide map's window keeps its corner; its minimap square starts 21
  // pixels into it and runs past the screen's right edge.
  constexpr int kSquareX = kWidth - 129 + 21;
  constexpr int kSquareW = kWidth - kSquareX;
  constexpr int kSquareH = 150;
  const auto square = [&] { return x.pixels(kSquareX, 0, kSquareW, kSquareH); };
  const auto changed = [](const std::vector<ScreenPixel>& a, const std::vector<ScreenPixel>& b) {
    int n = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) n += alike(a[i], b[i]) ? 0 : 1;
    return n;
  };
  // The image is in once two looks a frame apart show the same grassy square.
  std::vector<ScreenPixel> before;
  ASSERT_TRUE(qm::test::wait_until(
      [&] {
        before = square();
        if (!wait_for_frame(x)) return false;
        return changed(before, square()) < kSquareW * kSquareH / 50 &&
               std::count_if(before.begin(), before.end(), grassy) > kSquareW * kSquareH / 4;
      },
      30s))
      << "the minimap never settled\n" << context();
  keep_picture(x, "minimap_before");
  ASSERT_TRUE(turn_view(x, kHalfTurnPixels / 2)) << context();
  // Still, only its weather icon and the markers' blinking change it: a
  // turned map image changes far more.
  std::vector<ScreenPixel> after;
  const bool turned = qm::test::wait_until(
      [&] {
        if (!wait_for_frame(x)) return false;
        after = square();
        return changed(before, after) > kSquareW * kSquareH / 10;
      },
      5s);
  keep_picture(x, "minimap_turned");
  std::string path = QM_ROAD_SCREENSHOT_PATH;
  path.replace(path.rfind('/') + 1, std::string::npos, "road_minimap_turned.png");
  save_window_picture(x, path.c_str());
  EXPECT_TRUE(turned) << "the minimap did not turn with the view: " << changed(before, after) << " of "
                      << kSquareW * kSquareH << " pixels changed\n" << context();
  const ScreenPixel flat_mark{196, 163, 133};
  const auto tan = [&](const std::vector<ScreenPixel>& shot) {
    return std::count_if(shot.begin(), shot.end(), [&](const ScreenPixel& p) { return near(p, flat_mark, 12); });
  };
  EXPECT_LT(tan(before), 20) << "the flat maps' player mark on the turning minimap\n" << context();
  EXPECT_LT(tan(after), 20) << "the flat maps' player mark on the turned minimap\n" << context();
}

// The Slime's monster effect added to the 3D view in its page's green: green
// near full, red and blue well below it, which no grass, tree or tunic of
// the 3D copy reaches.
bool slime_green(const ScreenPixel& p) { return p.g >= 235 && p.r < 180 && p.b < 180; }
// The same green added to a dark roof: green up by far more than red and
// blue, however little of the ring's glow reaches the pixel.
bool green_added(const ScreenPixel& was, const ScreenPixel& now) {
  const int g = now.g - was.g;
  return g > 100 && g > 2 * (now.r - was.r) && g > 2 * (now.b - was.b);
}

// A whole-screen shot as a picture in the build folder.
void save_shot(const std::vector<ScreenPixel>& shot, const std::string& file_name) {
  sf::Image image;
  image.create(kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y) {
    for (int px = 0; px < kWidth; ++px) {
      const ScreenPixel& p = shot[static_cast<std::size_t>(y * kWidth + px)];
      image.setPixel(static_cast<unsigned>(px), static_cast<unsigned>(y), sf::Color(p.r, p.g, p.b));
    }
  }
  const std::filesystem::path picture = std::filesystem::path(QM_ROAD_SCREENSHOT_PATH).parent_path() / file_name;
  EXPECT_TRUE(image.saveToFile(picture.string())) << picture;
}

// The pixels of `shot` that `kind` takes inside a box of the screen.
int count_in(const std::vector<ScreenPixel>& shot, int x, int y, int w, int h, bool (*kind)(const ScreenPixel&)) {
  int n = 0;
  for (int py = std::max(y, 0); py < std::min(y + h, kHeight); ++py) {
    for (int px = std::max(x, 0); px < std::min(x + w, kWidth); ++px) {
      n += kind(shot[static_cast<std::size_t>(py * kWidth + px)]) ? 1 : 0;
    }
  }
  return n;
}

// "/dev magic" on the 3D copy has the Slime behind the house by the lookout
// attack the player. From the south the house stands between the camera and
// the Slime: its ring, drawn depth-tested at the Slime's feet, shows only
// where it reaches past the house's side and leaves every roof pixel a roof
// pixel (road_map3d_effect_depth_behind.png). Half a turn round the Slime
// stands beside the lookout in plain view, and its ring shows there in its
// page's green (road_map3d_effect_depth.png).
TEST_F(Map3dRoadGl, TheSlimesEffectShowsInItsGreenInPlainViewAndTheHouseHidesItFromBehind) {
  qm::test::XTestDriver x;
  enter_3d_copy(x);
  if (HasFatalFailure()) return;
  const auto screen = [&] { return x.pixels(0, 0, kWidth, kHeight); };
  const auto casts = [&] {
    int n = 0;
    for (const std::string& line : record()) n += line_is(line, dw::stage::kDev, "magic at ") ? 1 : 0;
    return n;
  };
  // The centre of the screen's pixels of one kind in the world area.
  const auto centre_of = [&](const std::vector<ScreenPixel>& shot, bool (*kind)(const ScreenPixel&), int& cx,
                             int& cy) {
    int n = 0, sx = 0, sy = 0;
    for (int y = kWorldY; y < kWorldY + kWorldH; ++y) {
      for (int px = kWorldX; px < kWorldX + kWorldW; ++px) {
        if (!kind(shot[static_cast<std::size_t>(y * kWidth + px)])) continue;
        sx += px;
        sy += y;
        ++n;
      }
    }
    if (n == 0) return false;
    cx = sx / n;
    cy = sy / n;
    return true;
  };

  // From the south: the roofs as they are before the cast. The sentry in
  // front of the house marks its middle column; the Slime stands a tile
  // beside it, behind the house.
  ASSERT_TRUE(wait_for_frame(x)) << context();
  const std::vector<ScreenPixel> before = screen();
  ASSERT_EQ(before.size(), static_cast<std::size_t>(kWidth * kHeight));
  std::vector<bool> roof(before.size(), false);
  int roof_pixels = 0;
  for (int y = kWorldY; y < kWorldY + kWorldH; ++y) {
    for (int px = kWorldX; px < kWorldX + kWorldW; ++px) {
      const auto at = static_cast<std::size_t>(y * kWidth + px);
      roof[at] = shingled(before[at]);
      roof_pixels += roof[at] ? 1 : 0;
    }
  }
  ASSERT_GT(roof_pixels, kPatchW * kPatchH / 5) << "the house roofs in view";
  int sentry_x = 0, sentry_y = 0;
  ASSERT_TRUE(centre_of(before, sentry_magenta, sentry_x, sentry_y)) << "the sentry in front of the house";
  // The house watch's house and what stands behind it.
  const int watch_x = sentry_x - 80;
  const int watch_y = sentry_y - 150;
  constexpr int kWatchW = 140;
  constexpr int kWatchH = 130;

  ASSERT_TRUE(send_chat_line(x, std::string(dw::kMonsterMagicLine))) << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return casts() == 1; }, 30s)) << context();
  int beside_most = 0;
  int roof_lit_most = 0;
  int other_roofs_lit_most = 0;
  std::vector<ScreenPixel> behind = before;
  // The ring lasts 1.5 s on the client's clock from when its cast arrives,
  // which a busy client takes and draws late: looked at until its edge has
  // shown and gone.
  qm::test::wait_until(
      [&] {
        const std::vector<ScreenPixel> shot = screen();
        if (shot.size() != before.size()) return false;
        int roof_lit = 0;
        int other_roofs_lit = 0;
        int beside = 0;
        for (int y = kWorldY; y < kWorldY + kWorldH; ++y) {
          for (int px = kWorldX; px < kWorldX + kWorldW; ++px) {
            const auto at = static_cast<std::size_t>(y * kWidth + px);
            const bool watched = px >= watch_x && px < watch_x + kWatchW && y >= watch_y && y < watch_y + kWatchH;
            if (roof[at]) {
              // Only the roof the ring stands behind: the bolt crosses the
              // others' on its way.
              const bool lit = green_added(before[at], shot[at]);
              roof_lit += lit && watched ? 1 : 0;
              other_roofs_lit += lit && !watched ? 1 : 0;
            } else if (slime_green(shot[at]) && watched) {
              ++beside;
            }
          }
        }
        roof_lit_most = std::max(roof_lit_most, roof_lit);
        other_roofs_lit_most = std::max(other_roofs_lit_most, other_roofs_lit);
        if (beside > beside_most) {
          beside_most = beside;
          behind = shot;
        }
        return beside_most > 20 && beside == 0;
      },
      60s);
  save_shot(behind, "road_map3d_effect_depth_behind.png");
  std::cout << "from the south: " << beside_most << " green pixels of the ring beside the house, "
            << roof_lit_most << " of its roof's pixels turned green at most, " << other_roofs_lit_most
            << " of the other roofs'\n";
  EXPECT_GT(beside_most, 20) << "the Slime's ring never showed past the house's side, see "
                                "road_map3d_effect_depth_behind.png\n"
                             << context();
  // A ring drawn through the house lights well over a hundred; the bolt
  // passing the roof's edge on its way out may light a few.
  EXPECT_LT(roof_lit_most, 30) << "the Slime's ring shows through the house, see road_map3d_effect_depth_behind.png";

  // Half a turn round, the lookout and the Slime beside it stand in front
  // of the house.
  ASSERT_TRUE(turn_view(x, kHalfTurnPixels)) << context();
  std::vector<ScreenPixel> turned;
  ASSERT_TRUE(qm::test::wait_until(
      [&] {
        if (!wait_for_frame(x)) return false;
        turned = world_area(x);
        return turned.size() == static_cast<std::size_t>(kWorldW * kWorldH) &&
               densest_patch(turned, lookout_cyan) > kFigureShown;
      },
      30s))
      << "the lookout never came in view from the north\n" << context();
  int lx = 0, ly = 0, lookout = 0;
  for (int y = 0; y < kWorldH; ++y) {
    for (int px = 0; px < kWorldW; ++px) {
      if (!lookout_cyan(turned[static_cast<std::size_t>(y * kWorldW + px)])) continue;
      lx += kWorldX + px;
      ly += kWorldY + y;
      ++lookout;
    }
  }
  lx /= lookout;
  ly /= lookout;
  // The Slime stands a tile or two beside the lookout: its ring, a glowing
  // ring of 64 pixels a side, falls in this box, the player's tile not.
  const auto ring_green = [&](const std::vector<ScreenPixel>& shot) {
    return count_in(shot, lx - 90, ly - 90, 180, 150, slime_green);
  };
  constexpr int kRingShown = 200;
  const int ring_before = ring_green(screen());

  ASSERT_TRUE(send_chat_line(x, std::string(dw::kMonsterMagicLine))) << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return casts() == 2; }, 30s)) << context();
  int ring_most = 0;
  std::vector<ScreenPixel> in_view = screen();
  qm::test::wait_until(
      [&] {
        const std::vector<ScreenPixel> shot = screen();
        if (shot.size() != before.size()) return false;
        const int ring = ring_green(shot);
        if (ring > ring_most) {
          ring_most = ring;
          in_view = shot;
        }
        return ring_most >= ring_before + kRingShown;
      },
      60s);
  save_shot(in_view, "road_map3d_effect_depth.png");
  std::cout << "from the north: " << ring_most << " green pixels of the ring by the lookout at " << lx << "," << ly
            << " (" << ring_before << " before)\n";
  EXPECT_GE(ring_most, ring_before + kRingShown)
      << "the Slime's ring in plain view, see road_map3d_effect_depth.png\n" << context();
  EXPECT_EQ(record_count(dw::stage::kNotHandled), 0) << context();
}

}  // namespace

// The quarry's mound and the ledge's rim in ochre stone, in the sun or in
// the shade of their own slopes; the grass is far greener.
bool ochre(const ScreenPixel& p) { return p.r > 100 && p.r > p.g + 35 && p.g > p.b + 25 && p.b < 90; }
// The block's baked violet glow: no sunlight, figure or ground has it.
bool glow_lit(const ScreenPixel& p) { return p.b > p.g + 45 && p.r > p.g + 25 && p.r + p.g + p.b > 250; }
// The frozen pond: the ice's pale blue, bluer than the snow around it.
bool icy(const ScreenPixel& p) { return p.b > p.r + 14 && p.b >= p.g && p.r + p.g + p.b > 180; }
// Pixels of a kind between two columns of the world area.
int kind_in_columns(const std::vector<ScreenPixel>& area, bool (*kind)(const ScreenPixel&), int x0, int x1) {
  int n = 0;
  for (int y = 0; y < kWorldH; ++y) {
    for (int px = x0; px < x1; ++px) n += kind(area[static_cast<std::size_t>(y * kWorldW + px)]) ? 1 : 0;
  }
  return n;
}
// The player stands two rows south of the quarry's middle: the ledge rises
// left of her, the mound right.
constexpr int kQuarrySideGap = 25;

// The quarry of the 3D copy shows what the rest of its ground has none of:
// the mound of mountain bytes and the ledge's rim, rock by the
// rock-everywhere flag, in ochre; the block its light map tints violet; the
// spring drawn with the water program. The quarry's gate names the frost
// map, which the client reads ahead; there the lake lies frozen.
TEST_F(Map3dRoadGl, TheQuarryShowsItsStoneLightAndSpringAndItsGatesMapIsReadAhead) {
  qm::test::XTestDriver x;
  enter_world(x);
  if (HasFatalFailure()) return;
  close_class_offer(x);
  if (HasFatalFailure()) return;
  x.move_to(kParkA.x, kParkA.y);
  ASSERT_TRUE(wait_for_frame(x)) << context();
  const std::vector<ScreenPixel> flat = world_area(x);

  ASSERT_TRUE(send_chat_line(x, dw::kMap3dQuarryLine)) << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return count_of(client_log(), on_line(dw::kDemo3dMapKey)) > 0; }, 30s))
      << context();
  // The 3D copy enters in rain, whose streaks and clouds would cover the
  // quarry.
  ASSERT_TRUE(send_chat_line(x, "/dev rain 0")) << context();
  const int ledge_end = kPlayerScreenX - kQuarrySideGap - kWorldX;
  const int mound_start = kPlayerScreenX + kQuarrySideGap - kWorldX;
  const int ledge_rim = kPatchW * kPatchH / 10;
  const int mound_stone = kPatchW * kPatchH / 6;
  const int glow = kPatchW * kPatchH / 20;
  const int spring = kPatchW * kPatchH / 12;
  std::vector<ScreenPixel> quarry;
  qm::test::wait_until(
      [&] {
        if (!wait_for_frame(x)) return false;
        quarry = world_area(x);
        return quarry.size() == flat.size() && kind_in_columns(quarry, ochre, 0, ledge_end) > ledge_rim &&
               kind_in_columns(quarry, ochre, mound_start, kWorldW) > mound_stone &&
               densest_patch(quarry, glow_lit) > glow && densest_patch(quarry, watery) > spring;
      },
      30s);
  keep_picture_named(x, "road_map3d_chunks_quarry.png");
  ASSERT_EQ(quarry.size(), flat.size());
  std::cout << "quarry: ochre left " << kind_in_columns(quarry, ochre, 0, ledge_end) << ", right "
            << kind_in_columns(quarry, ochre, mound_start, kWorldW) << "; glow " << densest_patch(quarry, glow_lit)
            << ", spring " << densest_patch(quarry, watery) << "; in 2D: ochre " << densest_patch(flat, ochre)
            << ", glow " << densest_patch(flat, glow_lit) << ", water " << densest_patch(flat, watery) << "\n";
  EXPECT_GT(kind_in_columns(quarry, ochre, 0, ledge_end), ledge_rim) << "the ledge's rim is not rock";
  EXPECT_GT(kind_in_columns(quarry, ochre, mound_start, kWorldW), mound_stone) << "no mound of mountain stone";
  EXPECT_GT(densest_patch(quarry, glow_lit), glow) << "the block's light map does not show";
  EXPECT_GT(densest_patch(quarry, watery), spring) << "no spring";

  // The quarry's gate leads to the frost map: near it, the client reads
  // that map ahead, so entering it takes the read scene.
  const std::string read_ahead = std::string("[map3d] ") + dw::kFrostMapKey + ": read ahead in the background";
  const std::string taken = std::string("[map3d] ") + dw::kFrostMapKey + ": taken from the read-ahead";
  EXPECT_TRUE(qm::test::wait_until([&] { return client_log().find(read_ahead) != std::string::npos; }, 20s))
      << "no read-ahead of the gate's map\n" << context();
  ASSERT_TRUE(send_chat_line(x, dw::kMap3dFrostLine)) << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return count_of(client_log(), on_line(dw::kFrostMapKey)) > 0; }, 30s))
      << context();
  EXPECT_NE(client_log().find(taken), std::string::npos) << context();
  const int ice = kPatchW * kPatchH / 3;
  std::vector<ScreenPixel> lake;
  qm::test::wait_until(
      [&] {
        if (!wait_for_frame(x)) return false;
        lake = world_area(x);
        return lake.size() == flat.size() && densest_patch(lake, icy) > ice;
      },
      30s);
  keep_picture_named(x, "road_map3d_chunks_ice.png");
  ASSERT_EQ(lake.size(), flat.size());
  std::cout << "lake: ice " << densest_patch(lake, icy) << "; in 2D " << densest_patch(flat, icy) << "\n";
  EXPECT_GT(densest_patch(lake, icy), ice) << "no frozen lake north of the player";
}

// The middle land's wanted board, the map's landmark: "/dev map3d board"
// takes the player south of it on the land's 3D map. The board's name hangs
// over its box on the screen, and with the cursor on the box the board
// lights up, and dims again when the cursor leaves it.
namespace board {
// The board stands high on the screen: the search reaches above the world
// area of the other cases, up to the map's name.
constexpr int kTop = 70;
constexpr int kHeight = kWorldY + kWorldH - kTop;
// The board's deep blue face, lit or shaded; no ground or figure near it
// is as blue.
bool face(const ScreenPixel& p) { return p.b > p.r + 50 && p.b > p.g + 30; }
// The plate's title over the board, cream or, while pointed at, whiter.
bool title(const ScreenPixel& p) { return p.r > 230 && p.g > 220 && p.b > 195; }
struct Seen {
  int count = 0;
  int x0 = kWorldW, y0 = kHeight, x1 = -1, y1 = -1;
};
std::vector<ScreenPixel> area(qm::test::XTestDriver& x) { return x.pixels(kWorldX, kTop, kWorldW, kHeight); }
const ScreenPixel& at(const std::vector<ScreenPixel>& area, int x, int y) {
  return area[static_cast<std::size_t>(y * kWorldW + x)];
}
// The board stands three steps north of the player, so only the columns
// near hers are looked at: blue notices (new mail, say) print at the left.
constexpr int kReach = 120;
Seen look(const std::vector<ScreenPixel>& area) {
  Seen s;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWorldW; ++x) {
      if (std::abs(kWorldX + x - kPlayerScreenX) > kReach || !face(at(area, x, y))) continue;
      ++s.count;
      s.x0 = std::min(s.x0, x);
      s.y0 = std::min(s.y0, y);
      s.x1 = std::max(s.x1, x);
      s.y1 = std::max(s.y1, y);
    }
  }
  return s;
}
// The pixels of `area` inside the face's bounds of `seen`, summed.
long brightness(const std::vector<ScreenPixel>& area, const Seen& seen) {
  long sum = 0;
  for (int y = seen.y0; y <= seen.y1; ++y) {
    for (int x = seen.x0; x <= seen.x1; ++x) sum += at(area, x, y).r + at(area, x, y).g + at(area, x, y).b;
  }
  return sum;
}
// The board shows as a patch of face pixels well past any stray ones.
constexpr int kShown = 300;
}  // namespace board

TEST_F(Map3dRoadGl, TheMiddleLandsBoardLightsUpUnderTheCursor) {
  qm::test::XTestDriver x;
  enter_world(x);
  if (HasFatalFailure()) return;
  close_class_offer(x);
  if (HasFatalFailure()) return;
  const std::optional<dw::Map3dTrip> trip = dw::map3d_trip(dw::kMap3dBoardLine, {}, dw::DemoMap::load(game_folder));
  ASSERT_TRUE(trip.has_value());
  ASSERT_TRUE(send_chat_line(x, dw::kMap3dBoardLine)) << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::stage::kDev, trip->record); }, 10s)) << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return count_of(client_log(), on_line(dw::kMiddleLandMapKey)) > 0; }, 30s))
      << context();

  // The board in view, the cursor parked away from it.
  std::vector<ScreenPixel> plain;
  board::Seen seen;
  qm::test::wait_until(
      [&] {
        if (!wait_for_frame(x)) return false;
        plain = board::area(x);
        seen = board::look(plain);
        return seen.count > board::kShown;
      },
      30s);
  keep_picture(x, "map3d_board");
  ASSERT_GT(seen.count, board::kShown) << "the board north of the arrival is in view\n" << context();
  const int cx = kWorldX + (seen.x0 + seen.x1) / 2;
  const int cy = board::kTop + (seen.y0 + seen.y1) / 2;
  EXPECT_LT(cy, kPlayerScreenY) << "north of the player";
  const auto on_face = [&](Spot s) {
    return seen.x0 <= s.x - kWorldX && s.x - kWorldX <= seen.x1 && seen.y0 <= s.y - board::kTop &&
           s.y - board::kTop <= seen.y1;
  };
  ASSERT_FALSE(on_face(kParkA) || on_face(kParkB)) << "the parked cursor is not on the board";

  // The plate's title hangs just above the box the board's face lies in.
  int title = 0;
  for (int y = std::max(0, seen.y0 - 50); y < seen.y0; ++y) {
    for (int px = std::max(0, seen.x0 - 40); px <= std::min(kWorldW - 1, seen.x1 + 40); ++px) {
      title += board::title(board::at(plain, px, y)) ? 1 : 0;
    }
  }
  EXPECT_GT(title, 20) << "no plate over the board\n" << context();

  // On the board: it lights up.
  const long before = board::brightness(plain, seen);
  long lit = before;
  const bool brightened = qm::test::wait_until(
      [&] {
        if (!move_for_a_frame(x, cx, cy)) return false;
        lit = board::brightness(board::area(x), seen);
        return lit * 100 > before * 115;
      },
      20s);
  save_road_picture(x, "map3d_board_lit");
  std::cout << "board: " << seen.count << " face pixels in " << seen.x0 << "," << seen.y0 << " - " << seen.x1 << ","
            << seen.y1 << "; title " << title << "; brightness " << before << " -> " << lit << "\n";
  EXPECT_TRUE(brightened) << "the board does not light up under the cursor: " << before << " -> " << lit << "\n"
                          << context();

  // Off it again: the light goes.
  long after = lit;
  const bool dimmed = qm::test::wait_until(
      [&] {
        if (!wait_for_frame(x)) return false;
        after = board::brightness(board::area(x), seen);
        return after * 100 < before * 105;
      },
      20s);
  EXPECT_TRUE(dimmed) << "the board stays lit with the cursor away: " << before << " -> " << after << "\n" << context();
}
