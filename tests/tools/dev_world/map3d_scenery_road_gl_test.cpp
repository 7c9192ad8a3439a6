// The 3D map's scenery through the program itself (Xvfb): a sandstorm heaps
// sand at the trees' feet, the minimap turns with the view, the Slime's
// monster effect shows in its green in plain view and the house hides it
// from behind, the quarry shows its stone, light and spring, and the middle
// land's wanted board lights up under the cursor.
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

// A suite of its own: one suite keeps to one fixture class, and each file
// has its own copy of the header's.
class Map3dSceneryRoadGl : public Map3dRoadGl {};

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
TEST_F(Map3dSceneryRoadGl, AStormHeapsSandOnTheTreesAroundThePlayer) {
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
TEST_F(Map3dSceneryRoadGl, TheMinimapTurnsWithTheView) {
  std::ofstream(settings_path()) << R"({
    "window": {"width": 800, "height": 600},
    "display": {"fullscreen": false, "borderless": false, "captureMouse": false,
                "graphicsStyle": 0, "graphicsStyleRev": 1, "map3d": false,
                "zoomMap": false, "hudStyle": 2, "navi_enabled": false},
    "interface": {"guideMapOpen": true}
  })";
  qm::test::XTestDriver x;
  enter_3d_map(x);
  if (HasFatalFailure()) return;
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
TEST_F(Map3dSceneryRoadGl, TheSlimesEffectShowsInItsGreenInPlainViewAndTheHouseHidesItFromBehind) {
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
TEST_F(Map3dSceneryRoadGl, TheQuarryShowsItsStoneLightAndSpringAndItsGatesMapIsReadAhead) {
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

TEST_F(Map3dSceneryRoadGl, TheMiddleLandsBoardLightsUpUnderTheCursor) {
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
