// The 3D map roads' fixture: the world area it reads, the colours it
// tells apart, and entering, turning and walking the demo map's 3D copy.
#pragma once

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
inline std::regex read_line(const std::string& map) {
  return std::regex("\\[map3d\\] " + map +
                    ": read in the background in -?[0-9]+ ms, last step -?[0-9]+ ms \\[textures [0-9]+, ground [0-9]+, "
                    "buffers [0-9]+, shadow [0-9]+, masks [0-9]+\\] \\(ready\\) "
                    "lectura \\[archivo [0-9]+, piso [0-9]+, terreno [0-9]+, imagenes [0-9]+ \\([0-9]+ en [0-9]+ hilos\\)\\]");
}
inline std::regex on_line(const std::string& map) {
  return std::regex("\\[map3d\\] " + map + ": 3D on \\([0-9]+ models, [0-9]+ objects hidden\\)");
}
// The profiler's log line once the GPU zones are listed: the 3D ground's
// zone measured in every frame, the shadow's beside it.
inline const std::regex kGpuZonesLine("\\[PERF\\] mapa=huntzone3d [^\\n]*GPU piso3D [0-9.]+ ms \\(1\\.0/cuadro\\)   "
                               "GPU sombra [0-9.]+ ms");
inline int count_of(const std::string& text, const std::regex& pattern) {
  return static_cast<int>(std::distance(std::sregex_iterator(text.begin(), text.end(), pattern), std::sregex_iterator()));
}
// Where the first match starts; npos when none.
inline std::size_t first_at(const std::string& text, const std::regex& pattern) {
  std::smatch m;
  return std::regex_search(text, m, pattern) ? static_cast<std::size_t>(m.position(0)) : std::string::npos;
}

inline bool dark(const ScreenPixel& p) { return p.r + p.g + p.b < 60; }
inline bool alike(const ScreenPixel& a, const ScreenPixel& b) {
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
  // In the world with the class offer closed, then "/dev map3d" until the
  // client says the 3D copy is on.
  void enter_3d_map(qm::test::XTestDriver& x);
  // The same under a clear sky, until the roofs, the trees and the sentry
  // are in.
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
inline bool watery(const ScreenPixel& p) { return p.b + 5 >= p.r && p.g >= p.r && p.g <= p.b + 25 && p.r + p.g + p.b > 150; }
inline bool glowing(const ScreenPixel& p) { return p.r > 50 && 2 * p.r > 5 * p.g && p.r > 4 * p.b; }
inline bool grassy(const ScreenPixel& p) { return p.g > p.r + 10 && p.g > p.b + 10; }
// The houses' shingles and the trees' dark needles, as the scene's models
// show them in the sun; the grass is lighter and bluer than the needles.
inline bool shingled(const ScreenPixel& p) {
  return p.r > 70 && p.r < 140 && 2 * p.r > 3 * p.g && 5 * p.r < 11 * p.g && p.r > 2 * p.b && p.r < 3 * p.b;
}
inline bool needled(const ScreenPixel& p) { return p.g > p.r + 25 && p.g > 2 * p.b && p.r + p.g + p.b < 200; }
// Grass in the sun's shadow: darker than in the sun, as blue as red where
// the needles are yellower.
inline bool shaded_grass(const ScreenPixel& p) {
  const int sum = p.r + p.g + p.b;
  return p.g > p.r + 15 && p.b + 6 >= p.r && sum > 60 && sum < 190;
}

constexpr int kPatchW = 100;
constexpr int kPatchH = 80;

// A torch's flame, yellow to orange over whatever it burns before: redder
// than any skin, greener than the lava.
inline bool flame_lit(const ScreenPixel& p) { return p.r > 200 && p.g > 110 && p.g < p.r && 2 * p.b < p.g; }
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
inline int flame_pixels(const std::vector<ScreenPixel>& area, int torch) {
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
inline bool vivid(int main_a, int main_b, int off) { return main_a > 150 && main_b > 150 && off < 60 && 3 * off < std::min(main_a, main_b); }
inline bool lookout_cyan(const ScreenPixel& p) { return vivid(p.g, p.b, p.r) && std::abs(p.g - p.b) < 50; }
inline bool sentry_magenta(const ScreenPixel& p) { return vivid(p.r, p.b, p.g) && std::abs(p.r - p.b) < 50; }
// A standing figure shows well over this many tunic pixels; a hidden one
// none, but for a stray edge pixel of the blend.
constexpr int kFigureShown = 60;
constexpr int kFigureHidden = 8;

// The most pixels of one kind inside any patch of the world area.
inline int densest_patch(const std::vector<ScreenPixel>& area, bool (*kind)(const ScreenPixel&)) {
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

inline void Map3dRoadGl::enter_3d_map(qm::test::XTestDriver& x) {
  enter_world(x);
  if (HasFatalFailure()) return;
  close_class_offer(x);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(send_chat_line(x, "/dev map3d")) << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return count_of(client_log(), on_line(dw::kDemo3dMapKey)) > 0; }, 30s))
      << context();
}

inline void Map3dRoadGl::enter_3d_copy(qm::test::XTestDriver& x) {
  enter_3d_map(x);
  if (HasFatalFailure()) return;
  // The 3D copy enters in rain, whose streaks and clouds would cover what
  // these cases look for.
  ASSERT_TRUE(send_chat_line(x, "/dev rain 0")) << context();
  ASSERT_TRUE(models_in(x)) << "the roofs, trees and sentry of the 3D copy never came in\n" << context();
}

inline bool Map3dRoadGl::models_in(qm::test::XTestDriver& x) {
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

inline bool Map3dRoadGl::view_at_rest(qm::test::XTestDriver& x) {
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

inline bool Map3dRoadGl::walk_over(qm::test::XTestDriver& x) {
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
}  // namespace
