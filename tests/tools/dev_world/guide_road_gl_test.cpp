// The guide on the road: the real client against the development server with
// the guide switched on. Entering the demo world starts the tutorial where the
// server says the player stands; its steps speak, and give way to Next, to
// three tiles walked and to Skip; started over on the 3D copy it shows the
// camera demo after the welcome; "/navi map" flies the demo map's city guide
// out of the minimap. A mirror of the guide in this process says where the
// client lays out its bubble and buttons.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "client/core/game.h"
#include "client/render/text/sfml_text_renderer.h"
#include "client/render/text/styled_text.h"
#include "client/windows/character/dialog_box_character.h"
#include "client/windows/tutorial/navi.h"
#include "common/message_reader.h"
#include "tests/support/temp_dir.h"
#include "tests/support/xtest_driver.h"
#include "tests/tools/dev_world/road_fixture.h"
#include "tests/tools/dev_world/road_still.h"
#include "tests/tools/dev_world/road_pictures.h"
#include "tools/dev_world/art_map3d.h"
#include "tools/dev_world/art_minimap_images.h"
#include "tools/dev_world/demo_contents.h"
#include "tools/dev_world/demo_map.h"
#include "tools/dev_world/spanish_neighbour.h"
#include "tools/dev_world/stage_record.h"
#include "tools/dev_world/tutorial_service.h"
#include "tools/dev_world/world_view.h"

namespace {

namespace dw = qm::dev_world;
using namespace std::chrono_literals;
using namespace dw::live;

class GuideRoadGl : public RoadFixture {};

// The guide as the client runs it, mirrored in this process: the world's own
// tutorial file read from the game folder, the progress notice the server
// sends, the game's own fonts. Its layout says where the client draws the
// bubble and its buttons on the 800 x 600 screen.
class GuideMirror {
 public:
  explicit GuideMirror(const std::filesystem::path& game_folder) : folder_(game_folder) {
    for (int n = 0; n < kFonts; ++n) {
      saved_[static_cast<std::size_t>(n)] = qm::shared::text::get_text_renderer(n);
      fonts_[static_cast<std::size_t>(n)] = std::make_unique<qm::shared::text::SFMLTextRenderer>(nullptr);
      fonts_[static_cast<std::size_t>(n)]->load_font(
          (game_folder / qm::client::kNumberedFonts[static_cast<std::size_t>(n)]).string().c_str());
      qm::shared::text::set_text_renderer(n, fonts_[static_cast<std::size_t>(n)].get());
    }
    saved_default_ = qm::shared::text::get_default_text_renderer();
    default_font_ = std::make_unique<qm::shared::text::SFMLTextRenderer>(nullptr);
    default_font_->load_font((game_folder / qm::client::kDefaultFont).string().c_str());
    qm::shared::text::set_default_text_renderer(default_font_.get());
    qm::test::ScopedWorkingDir in_game(game_folder);
    qm::client::navi::state() = qm::client::navi::NaviState{};
    qm::client::navi::ensure_loaded();
  }
  ~GuideMirror() {
    qm::client::navi::state() = qm::client::navi::NaviState{};
    qm::shared::text::set_default_text_renderer(saved_default_);
    for (int n = 0; n < kFonts; ++n) qm::shared::text::set_text_renderer(n, saved_[static_cast<std::size_t>(n)]);
  }
  GuideMirror(const GuideMirror&) = delete;
  GuideMirror& operator=(const GuideMirror&) = delete;

  // The guide once the server has said where the player stands.
  const qm::client::navi::NaviState& told(const dw::TutorialProgress& progress) {
    const dw::Bytes notice = dw::tutorial_progress_bytes(progress);
    qm::client::navi::on_progress_notify(qm::common::MessageReader(notice.data(), notice.size()));
    return qm::client::navi::state();
  }
  qm::client::navi::BubbleLayout layout() {
    qm::test::ScopedWorkingDir in_game(folder_);
    return qm::client::navi::bubble_layout(game_);
  }
  bool place_below(int w, int h, int& x, int& y) {
    qm::test::ScopedWorkingDir in_game(folder_);
    return qm::client::navi::place_below_bubble(game_, w, h, x, y);
  }

 private:
  static constexpr int kFonts = 5;
  std::filesystem::path folder_;
  qm::test::TempDir home_;
  qm::test::ScopedEnv local_{"LOCALAPPDATA", home_.path().string()};
  std::array<std::unique_ptr<qm::shared::text::SFMLTextRenderer>, kFonts> fonts_;
  std::array<qm::shared::text::ITextRenderer*, kFonts> saved_{};
  std::unique_ptr<qm::shared::text::SFMLTextRenderer> default_font_;
  qm::shared::text::ITextRenderer* saved_default_ = nullptr;
  CGame game_{0, qm::client::kIconResourceId};
};

// Pixels of the guide's gold (the title "Navi", the figure's hair and face),
// which the grass and the houses at the top of the screen do not wear.
int guide_figure_pixels(const Shot& shot, const qm::client::navi::NaviRect& r) {
  int n = 0;
  for (int py = std::max(r.y, 0); py < std::min(r.y + r.h, kScreenHeight); ++py) {
    for (int px = std::max(r.x, 0); px < std::min(r.x + r.w, kScreenWidth); ++px) {
      const ScreenPixel p = shot.at(px, py);
      n += p.r > 150 && p.g > 110 && p.r - p.b > 50 ? 1 : 0;
    }
  }
  return n;
}

// The camera demo's mouse (its light grey body, wherever its swing has it)
// and its caption ("CTRL + MIDDLE CLICK" in warm white) on the 800 x 600
// screen.
int demo_mouse_pixels(const Shot& shot) { return shot.count(380, 200, 250, 200, {206, 204, 198}, 14); }
int demo_caption_pixels(const Shot& shot) { return shot.count(100, 414, 600, 30, {236, 214, 168}, 24); }

// How many pixels of `r` differ between two shots.
int changed_pixels(const Shot& a, const Shot& b, const qm::client::navi::NaviRect& r) {
  int n = 0;
  for (int py = std::max(r.y, 0); py < std::min(r.y + r.h, kScreenHeight); ++py) {
    for (int px = std::max(r.x, 0); px < std::min(r.x + r.w, kScreenWidth); ++px) n += !near(a.at(px, py), b.at(px, py), 12);
  }
  return n;
}

// The guide at entry: the server's notice starts the tutorial at its first
// step and the bubble shows; the welcome speaks and gives way, past the
// camera demo that the demo map does not show, to the walking step, which
// ends once Alba has walked three tiles; Skip on the next step ends it all,
// the server keeping it as skipped, and the bubble leaves the screen. On the
// 3D copy "/dev tutorial" starts it over and the camera demo follows the
// welcome there, speaking too.
TEST_F(GuideRoadGl, TheGuideLeadsTheFirstStepsAndSkipEndsTheTutorial) {
  // The guide on, as a new player finds it.
  std::ofstream(settings_path()) << R"({
    "window": {"width": 800, "height": 600},
    "display": {"fullscreen": false, "borderless": false, "captureMouse": false,
                "graphicsStyle": 0, "graphicsStyleRev": 1, "map3d": false,
                "zoomMap": false, "hudStyle": 2, "navi_enabled": true},
    "interface": {"guideMapOpen": false}
  })";
  const dw::DemoMap map = dw::DemoMap::load(game_folder);
  const dw::StartTile start = dw::demo_start_tile(map);
  const dw::Tile arrival{start.x, start.y};
  std::vector<dw::NpcPlace> taken = dw::place_npcs(map, arrival);
  const dw::SpanishNeighbour lucia = dw::place_spanish_neighbour(map, arrival, taken);
  if (lucia.present) taken.push_back({dw::kNeighbourObjectId, 0, lucia.tile});
  const dw::MountedRider cora = dw::place_mounted_rider(map, arrival, taken);
  if (cora.present) taken.push_back({0, 0, cora.tile});
  const auto open = [&](const dw::Tile& tile) {
    for (const dw::NpcPlace& npc : taken) {
      if (npc.tile == tile) return false;
    }
    return map.walkable(tile.x, tile.y);
  };
  // Three open tiles in a row from the arrival, sideways or down first: the
  // bubble docks at the top.
  const std::array<std::pair<int, int>, 4> ways{{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}};
  const auto* way = std::find_if(ways.begin(), ways.end(), [&](const std::pair<int, int>& w) {
    for (int n = 1; n <= 3; ++n) {
      if (!open({arrival.x + n * w.first, arrival.y + n * w.second})) return false;
    }
    return true;
  });
  ASSERT_NE(way, ways.end()) << "no three open tiles in a row from the arrival";

  GuideMirror guide(game_folder);
  ASSERT_EQ(qm::client::navi::step_count(), dw::kDemoTutorialSteps) << "the world's tutorial file";

  qm::test::XTestDriver x;
  arrive(x);
  if (HasFatalFailure()) return;
  // What the map enter told the guide: known progress, the first step, going on.
  const qm::client::navi::NaviState& entered = guide.told({});
  EXPECT_TRUE(entered.progress_known);
  EXPECT_FALSE(entered.finished);
  EXPECT_EQ(entered.current_index, 0);
  EXPECT_TRUE(qm::client::navi::is_running());
  const qm::client::navi::NaviRect welcome = guide.layout().bubble();
  ASSERT_GT(welcome.w, 0) << "no bubble laid out for the first step";
  const std::string read_steps = "[Navi] " + std::to_string(dw::kDemoTutorialSteps) + " pasos";
  EXPECT_TRUE(qm::test::wait_until([&] { return client_log().find(read_steps) != std::string::npos; }, 10s))
      << "the client did not read the world's steps\n" << context();

  // The windows of the entry closed, the welcome gives way to the walk.
  ASSERT_TRUE(close_news(x)) << news_step << "\n" << context();
  // The client's rule: a right click this soon after the last is swallowed.
  std::this_thread::sleep_for(kRightClickPause);
  // The class offer's window opens below the bubble, where the guide puts it.
  int sheet_x = 0;
  int sheet_y = 0;
  ASSERT_TRUE(guide.place_below(DialogBox_Character::kWidth, DialogBox_Character::kHeight, sheet_x, sheet_y));
  close_class_offer(x, sheet_x, sheet_y);
  if (HasFatalFailure()) return;
  x.move_to(kParkA.x, kParkA.y);
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::kTutorialStage, "2772 step 1 entered"); }, 20s))
      << "the welcome never ended\n" << context();
  const std::string walk_entered = "2772 step " + std::to_string(dw::kDemoCameraStep + 1) + " entered";
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::kTutorialStage, walk_entered); }, 5s))
      << "the camera demo held the guide on a map without 3D\n" << context();
  ASSERT_FALSE(record_has(dw::kTutorialStage, "2772 step 3")) << "the walk ended before Alba walked\n" << context();

  // Three tiles away, by a click on the ground.
  const dw::Tile target{arrival.x + 3 * way->first, arrival.y + 3 * way->second};
  ASSERT_TRUE(tap(x, kPlayerScreenX + 3 * way->first * kTile, kPlayerScreenY + 3 * way->second * kTile)) << context();
  const auto reached = [&] {
    for (const std::string& line : record()) {
      int wx = 0;
      int wy = 0;
      if (std::sscanf(line.c_str(), "walk %d %d", &wx, &wy) == 2 && wx == target.x && wy == target.y) return true;
    }
    return false;
  };
  EXPECT_TRUE(qm::test::wait_until(reached, 15s))
      << "Alba never reached (" << target.x << ", " << target.y << ")\n" << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::kTutorialStage, "2772 step 3 entered"); }, 15s))
      << "walking three tiles did not end the step\n" << context();

  // The bag step shows its bubble with Skip; a tap there ends the tutorial.
  x.move_to(kParkA.x, kParkA.y);
  ASSERT_TRUE(wait_for_frame(x)) << context();
  guide.told({3, false});
  const qm::client::navi::BubbleLayout layout = guide.layout();
  const qm::client::navi::NaviRect skip = layout.skip();
  ASSERT_GT(skip.w, 0) << "no Skip on the bag step";
  // Alba comes to a stop and the bubble has shown itself: the guide in it,
  // and the bubble drawn alike (but for a few pixels) two frames running.
  const qm::client::navi::NaviRect shown_bag = layout.bubble();
  Shot with_bubble{x.pixels(0, 0, kScreenWidth, kScreenHeight)};
  EXPECT_TRUE(qm::test::wait_until(
      [&] {
        const Shot seen{x.pixels(0, 0, kScreenWidth, kScreenHeight)};
        if (guide_figure_pixels(seen, shown_bag) < 8 || !wait_for_frame(x)) return false;
        with_bubble = Shot{x.pixels(0, 0, kScreenWidth, kScreenHeight)};
        return changed_pixels(seen, with_bubble, shown_bag) * 50 <= shown_bag.w * shown_bag.h;
      },
      20s))
      << "the bag step's bubble never stood drawn\n" << context();
  const std::filesystem::path picture = std::filesystem::path(QM_ROAD_SCREENSHOT_PATH).parent_path() / "road_guide.png";
  save_window_picture(x, picture.string().c_str());
  const qm::client::navi::NaviRect bag = layout.bubble();
  EXPECT_GE(guide_figure_pixels(with_bubble, bag), 8)
      << "no guide in the bubble at (" << bag.x << ", " << bag.y << ", " << bag.w << ", " << bag.h << "), see "
      << picture << "\n" << context();
  ASSERT_TRUE(tap(x, skip.x + skip.w / 2, skip.y + skip.h / 2)) << context();
  EXPECT_TRUE(qm::test::wait_until([&] { return record_has(dw::kTutorialStage, "2772 step 3 skipped"); }, 10s))
      << "Skip at (" << skip.x << ", " << skip.y << ") was not reported\n" << context();
  x.move_to(kParkA.x, kParkA.y);
  const qm::client::navi::NaviRect bubble = layout.bubble();
  Shot after;
  const bool gone = qm::test::wait_until(
      [&] {
        after = Shot{x.pixels(0, 0, kScreenWidth, kScreenHeight)};
        return changed_pixels(with_bubble, after, bubble) * 3 >= bubble.w * bubble.h;
      },
      10s);
  EXPECT_TRUE(gone) << changed_pixels(with_bubble, after, bubble) << " of " << bubble.w * bubble.h
                    << " bubble pixels changed after Skip\n" << context();
  // The welcome and the walk spoke their lines; no step gave its line up.
  const std::string spoken = client_log();
  for (int step : {0, dw::kDemoCameraStep + 1}) {
    EXPECT_NE(spoken.find("[Navi] voz paso " + std::to_string(step) + " ok \xE2\x80\x94 idioma 'en' "), std::string::npos)
        << "step " << step << " said nothing\n" << context();
  }
  EXPECT_EQ(spoken.find("SIN sonido"), std::string::npos) << context();

  // On the 3D copy, the tutorial started over: the camera demo follows the
  // welcome, its mouse and caption in the middle of the screen.
  ASSERT_TRUE(send_chat_line(x, "/dev map3d")) << context();
  const std::string three_d_on = std::string("[map3d] ") + dw::kDemo3dMapKey + ": 3D on";
  ASSERT_TRUE(qm::test::wait_until([&] { return client_log().find(three_d_on) != std::string::npos; }, 30s))
      << "the 3D copy never came on\n" << context();
  ASSERT_TRUE(send_chat_line(x, "/dev tutorial")) << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::kTutorialStage, "restarted at step 0"); }, 10s))
      << context();
  x.move_to(kParkA.x, kParkA.y);
  ASSERT_TRUE(wait_for_frame(x)) << context();
  const Shot welcome_3d{x.pixels(0, 0, kScreenWidth, kScreenHeight)};
  const std::string camera_spoke = "[Navi] voz paso " + std::to_string(dw::kDemoCameraStep) + " ok";
  ASSERT_TRUE(qm::test::wait_until([&] { return client_log().find(camera_spoke) != std::string::npos; }, 20s))
      << "the camera demo's step never spoke\n" << context();
  Shot demo;
  const bool shown = qm::test::wait_until(
      [&] {
        demo = Shot{x.pixels(0, 0, kScreenWidth, kScreenHeight)};
        return demo_mouse_pixels(demo) > 1500 && demo_caption_pixels(demo) > 100;
      },
      5s);
  const std::filesystem::path camera_picture =
      std::filesystem::path(QM_ROAD_SCREENSHOT_PATH).parent_path() / "road_guide_camera.png";
  save_window_picture(x, camera_picture.string().c_str());
  EXPECT_TRUE(shown) << demo_mouse_pixels(demo) << " mouse and " << demo_caption_pixels(demo)
                     << " caption pixels, see " << camera_picture << "\n" << context();
  EXPECT_LT(demo_mouse_pixels(welcome_3d), 300) << "the mouse was there before the demo";
  EXPECT_EQ(client_log().find("SIN sonido"), std::string::npos) << context();
  for (const std::string& line : record()) {
    EXPECT_FALSE(line_is(line, dw::stage::kNotHandled, "command 2772")) << line;
  }
}

// "/navi map" on the demo map opens its city guide: once the panel has flown
// out of the minimap's corner (1525 ms), the screen around it is darkened,
// the panel's frame (its header above the map square and its margins beside
// it) is drawn over the world, and the square shows the map's own picture.
// The panel is centred on the 800 x 600 screen around a square of 70 % of
// the screen's height, 8 pixels of frame beside it, the 36-pixel header
// above and a caption line below. The guide runs with the tutorial off too.
TEST_F(GuideRoadGl, NaviMapShowsTheDemoMapsCityGuidePanel) {
  GuideMirror guide(game_folder);
  ASSERT_EQ(qm::client::navi::city_map_count(), 1) << "the world's tutorial file has no city guide";
  const int line_height = static_cast<int>(qm::shared::text::measure_text(0, "Wg", 0, false) >> 32);
  ASSERT_GT(line_height, 0);
  const int side = std::min(kScreenWidth, kScreenHeight) * 70 / 100;
  const int panel_w = side + 16;
  const int panel_h = side + line_height + 48;
  const int panel_x = (kScreenWidth - panel_w) / 2;
  const int panel_y = (kScreenHeight - panel_h) / 2;
  const int map_x = panel_x + 8;
  const int map_y = panel_y + 36;

  sf::Image picture;
  ASSERT_TRUE(picture.loadFromFile((game_folder / dw::kDemoMinimapImagePath).string()));
  ASSERT_GT(picture.getSize().x, 0u);

  qm::test::XTestDriver x;
  enter_world(x);
  if (HasFatalFailure()) return;
  close_class_offer(x);
  if (HasFatalFailure()) return;
  x.move_to(kParkA.x, kParkA.y);
  ASSERT_TRUE(wait_for_frame(x)) << context();
  const Shot before{x.pixels(0, 0, kScreenWidth, kScreenHeight)};

  ASSERT_TRUE(send_chat_line(x, "/navi map")) << context();
  x.move_to(kParkA.x, kParkA.y);
  // The panel has flown out once it covers its place and stands drawn
  // alike, but for a few pixels, two frames running.
  std::vector<ScreenPixel> no_panel;
  for (int py = panel_y; py < panel_y + panel_h; ++py) {
    for (int px = panel_x; px < panel_x + panel_w; ++px) no_panel.push_back(before.at(px, py));
  }
  ASSERT_TRUE(wait_shown(x, panel_x, panel_y, panel_w, panel_h, no_panel, [&] { return wait_for_frame(x); }, 30s, 0.01))
      << "the city guide's panel never stood drawn\n" << context();
  const Shot after{x.pixels(0, 0, kScreenWidth, kScreenHeight)};
  save_window_picture(x, (std::filesystem::path(QM_ROAD_SCREENSHOT_PATH).parent_path() / "road_city_guide.png")
                             .string()
                             .c_str());

  // Outside the panel: the world, darkened by black at alpha 170.
  const auto dimmed = [&](int px, int py) {
    const ScreenPixel b = before.at(px, py);
    const ScreenPixel a = after.at(px, py);
    const auto down = [](std::uint8_t c) { return static_cast<std::uint8_t>(c * 85 / 255); };
    return near(a, ScreenPixel{down(b.r), down(b.g), down(b.b)}, 14);
  };
  const auto share = [&](int rx, int ry, int rw, int rh, const auto& test) {
    int hits = 0;
    int all = 0;
    for (int py = ry; py < ry + rh; py += 2) {
      for (int px = rx; px < rx + rw; px += 2) {
        ++all;
        hits += test(px, py) ? 1 : 0;
      }
    }
    return all > 0 ? static_cast<double>(hits) / all : 0.0;
  };
  EXPECT_GT(share(panel_x + panel_w + 20, 200, 120, 200, dimmed), 0.8) << "the world beside the panel is not darkened";
  // The frame is drawn over the world: neither the world as it was nor the
  // world darkened.
  const auto changed = [&](int px, int py) { return !near(after.at(px, py), before.at(px, py), 14); };
  const auto covered = [&](int px, int py) { return changed(px, py) && !dimmed(px, py); };
  EXPECT_GT(share(panel_x + 12, panel_y + 4, panel_w - 60, 26, covered), 0.7) << "no header";
  EXPECT_GT(share(panel_x, map_y + 20, 8, side - 40, covered), 0.7) << "no left margin";
  EXPECT_GT(share(map_x + side, map_y + 20, 8, side - 40, covered), 0.7) << "no right margin";
  // The square: the map's picture scaled into it, away from the marks and
  // the bubble (most of it).
  const auto shows_picture = [&](int px, int py) {
    const auto ix = static_cast<unsigned>((px - map_x) * static_cast<int>(picture.getSize().x) / side);
    const auto iy = static_cast<unsigned>((py - map_y) * static_cast<int>(picture.getSize().y) / side);
    const sf::Color c = picture.getPixel(ix, iy);
    return near(after.at(px, py), ScreenPixel{c.r, c.g, c.b}, 40);
  };
  EXPECT_GT(share(map_x + 2, map_y + 2, side - 4, side - 4, changed), 0.5) << "the world shows through the square";
  EXPECT_GT(share(map_x + 2, map_y + 2, side - 4, side - 4, shows_picture), 0.5)
      << "the map square does not show " << dw::kDemoMinimapImagePath;
  EXPECT_EQ(record_count(dw::stage::kNotHandled), 0) << context();
}


}  // namespace
