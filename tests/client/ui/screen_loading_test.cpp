// The loading screen on a fake clock and a pinned random source: the stage
// sequence, the display times and the flag file, tips and their fade, the
// banner's drawing, and input that must do nothing.
#include "client/ui/screen_loading.h"

#include <SFML/Graphics/Image.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "client/assets/clock.h"
#include "client/assets/install_layout.h"
#include "client/assets/sfml_sprite_factory.h"
#include "client/base/rand_source.h"
#include "client/core/game_mode_manager.h"
#include "client/render/backend.h"
#include "client/render/backend_internal.h"
#include "client/ui/loading_banner.h"
#include "client/ui/frontend/login_look/login_background.h"
#include "tests/client/game_fixture.h"
#include "tests/support/recording_backend.h"
#include "tests/support/recording_text.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using qm::test::SettingsHome;

// Runs the real loading screen inside the mode manager, with time and random numbers supplied by
// the fixture and a temporary folder as the working directory. Two things advance separately: each
// update() runs one loading stage, while the clock alone moves the progress and the tips. The
// screen asks for its successor once both the stages and the minimum display time are done, and
// that request stays pending until the manager's transition is run. Drawing is checked through
// plain plan functions and through a renderer that records its calls.
constexpr std::int64_t kStart = 500000;

class LoadingScreen : public ::testing::Test {
 protected:
  // The fixture's members have already switched the working directory by now, so the layout and
  // background caches are dropped here to be filled from the temporary folder.
  void SetUp() override {
    qm::shared::data::reset_packaged_layout_cache();
    reset_login_background();
    qm::shared::set_time_ms_source([this] { return clock; });
    qm::shared::set_rand_source([this] { return rand_value; });
  }
  // The manager is a singleton, so the screen has to be dropped here or it would reach the next
  // test; that happens first, while the renderer still exists. The clock and random sources
  // capture this fixture and must not outlive it.
  void TearDown() override {
    GameModeManager::instance().reset();
    qm::shared::set_time_ms_source(nullptr);
    qm::shared::set_rand_source({});
    qm::shared::render::destroy_renderer();
    qm::shared::render::install_renderer_maker(nullptr);
    qm::shared::data::reset_packaged_layout_cache();
    reset_login_background();
  }

  // The reference points at the manager's current screen, so a test that calls modes.reset() has
  // to call start() again. The screen takes its start time from the clock, which must therefore be
  // set beforehand.
  Screen_Loading& start() {
    qm::test::make_current(game, "Screen_Loading",
                           [](CGame* owner) { return std::make_unique<Screen_Loading>(owner); });
    auto* screen = dynamic_cast<Screen_Loading*>(modes.current_screen());
    EXPECT_NE(screen, nullptr);
    return *screen;
  }
  // True when the update asked for another screen.
  bool update() {
    modes.update();
    return modes.has_pending_screen();
  }
  void write_file(const fs::path& relative, const std::string& text) {
    SettingsHome::write(folder.path() / relative, text);
  }
  std::string read_file(const fs::path& relative) const {
    return SettingsHome::read(folder.path() / relative);
  }
  // A real, decodable image is needed because the background counts as ready only once it is
  // loaded. The folders come first, since saving does not create them.
  void write_background_picture() {
    fs::create_directories(folder.path() / "sprites" / "login");
    sf::Image picture;
    picture.create(8, 6, sf::Color(40, 80, 120));
    ASSERT_TRUE(picture.saveToFile((folder.path() / kLoginBackgroundPath).string()));
  }

  SettingsHome home;
  qm::test::TempDir folder;
  // Built from folder's path, so folder must be declared above it; it is also destroyed before
  // folder.
  qm::test::ScopedWorkingDir in_folder{folder.path()};
  qm::test::TestGame game;
  GameModeManager& modes = GameModeManager::instance();
  std::int64_t clock = kStart;
  int rand_value = 0;
};

TEST_F(LoadingScreen, StagesRunOnePerUpdateInTheirOrderAndRestAt99) {
  Screen_Loading& screen = start();
  // The value after each update: steps of 4 up to 48, steps of 2 up to 56, steps of 4 again up to
  // 100, then back to 99. That is 12 + 4 + 11 + 1 = 28 updates, and assets_loaded turns true only
  // in the last, not when 100 is reached.
  const std::vector<int> expected = {4,  8,  12, 16, 20, 24, 28, 32, 36, 40,
                                     44, 48, 50, 52, 54, 56, 60, 64, 68, 72,
                                     76, 80, 84, 88, 92, 96, 100, 99};
  ASSERT_EQ(expected.size(), 28u);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_FALSE(screen.assets_loaded) << "before update " << i + 1;
    update();
    EXPECT_EQ(screen.stage, expected[i]) << "after update " << i + 1;
  }
  EXPECT_TRUE(screen.assets_loaded);
  update();
  EXPECT_EQ(screen.stage, kStageDone);
}

TEST_F(LoadingScreen, FirstStartWaitsTenSecondsThenWritesTheFlagAndAsksForLogin) {
  Screen_Loading& screen = start();
  EXPECT_TRUE(screen.first_load);
  EXPECT_EQ(screen.min_display_ms, 10000);
  // All stages finish while the clock stands still, so from here on time alone holds the screen
  // back.
  for (int i = 0; i < 28; ++i) EXPECT_FALSE(update()) << "update " << i + 1;
  clock = kStart + 9999;
  EXPECT_FALSE(update());
  EXPECT_FALSE(fs::exists(folder.path() / kLoadedOnceFlag));
  clock = kStart + 10000;
  EXPECT_TRUE(update());
  EXPECT_EQ(read_file(kLoadedOnceFlag), "1");
  // update() only leaves a request behind; the login screen becomes the current one when the
  // transition is run.
  modes.update_transition(0.0f);
  modes.update_transition(0.0f);
  ASSERT_NE(modes.current_screen(), nullptr);
  EXPECT_STREQ(modes.current_screen()->get_name(), "Screen_Login");
  EXPECT_EQ(modes.get_mode(), 8);
}

TEST_F(LoadingScreen, TheSwitchWaitsForTheLastStageWhenTimeRanOutFirst) {
  const struct {
    const char* name;
    bool flag_present;
    std::int64_t elapsed;
  } cases[] = {
      {"first start, late stages", false, 20000},
      {"later start, late stages", true, 4500},
  };
  for (const auto& c : cases) {
    // The first case writes the flag when it switches, so the flag is removed here to give each
    // case its own start.
    modes.reset();
    fs::remove(folder.path() / kLoadedOnceFlag);
    if (c.flag_present) write_file(kLoadedOnceFlag, "1");
    clock = kStart;
    Screen_Loading& screen = start();
    // The clock jumps only after start(), so the whole display time has passed before the first
    // stage runs. Progress then reads 1.0 although loading is not finished.
    clock = kStart + c.elapsed;
    for (int i = 0; i < 27; ++i) EXPECT_FALSE(update()) << c.name << ", update " << i + 1;
    EXPECT_DOUBLE_EQ(screen.progress(static_cast<std::uint32_t>(clock)), 1.0) << c.name;
    EXPECT_TRUE(update()) << c.name << ": the 28th update ran the last stage";
  }
}

TEST_F(LoadingScreen, LaterStartTakes4500MsAndLeavesTheFlagAlone) {
  // The text differs from the "1" the screen writes, which shows both that the file's presence
  // decides and that it is not written again.
  write_file(kLoadedOnceFlag, "kept");
  Screen_Loading& screen = start();
  EXPECT_FALSE(screen.first_load);
  EXPECT_EQ(screen.min_display_ms, 4500);
  for (int i = 0; i < 28; ++i) update();
  clock = kStart + 4499;
  EXPECT_FALSE(update());
  clock = kStart + 4500;
  EXPECT_TRUE(update());
  EXPECT_EQ(read_file(kLoadedOnceFlag), "kept");
}

TEST_F(LoadingScreen, ProgressFollowsTimeNotStages) {
  Screen_Loading& screen = start();
  const struct {
    std::int64_t elapsed;
    double progress;
  } cases[] = {{0, 0.0}, {2500, 0.25}, {5000, 0.5}, {9990, 0.999}, {10000, 1.0}, {60000, 1.0}};
  // No update runs here, so progress can come only from the clock: 2500 of 10000 ms is 0.25, and
  // later times stay at 1.
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(screen.progress(static_cast<std::uint32_t>(kStart + c.elapsed)), c.progress)
        << c.elapsed;
  }
}

TEST_F(LoadingScreen, FlagFileFollowsTheInstallLayout) {
  const struct {
    const char* name;
    bool packaged;
    bool save_folder;
    const char* written;  // "" when nothing can be written
  } cases[] = {
      {"flat", false, false, "loaded_once.flag"},
      {"packaged", true, true, "media/save/loaded_once.flag"},
      {"packaged without its save folder", true, false, ""},
  };
  for (const auto& c : cases) {
    modes.reset();
    qm::test::TempDir game_folder;
    qm::test::ScopedWorkingDir in_game_folder(game_folder.path());
    // The layout is remembered once found, so without this the packaged case would still be
    // treated as the flat one before it. The three folders made below are what marks a folder as
    // packaged.
    qm::shared::data::reset_packaged_layout_cache();
    if (c.packaged) {
      for (const char* sub : {"graphics", "media", "system"}) {
        fs::create_directories(game_folder.path() / sub);
      }
    }
    if (c.save_folder) fs::create_directories(game_folder.path() / "media" / "save");
    home.capture_log();
    clock = kStart;
    Screen_Loading& screen = start();
    EXPECT_TRUE(screen.first_load) << c.name;
    for (int i = 0; i < 28; ++i) update();
    clock = kStart + 10000;
    EXPECT_TRUE(update()) << c.name << ": an unwritable flag does not hold the screen";
    if (*c.written != '\0') {
      EXPECT_EQ(SettingsHome::read(game_folder.path() / c.written), "1") << c.name;
    } else {
      EXPECT_FALSE(fs::exists(game_folder.path() / "loaded_once.flag")) << c.name;
      // The log is read before the logger is shut down at the end of the case; the next case
      // starts its own capture.
      EXPECT_NE(home.log_text().find("Cannot write the loading flag file: "), std::string::npos)
          << c.name;
    }
    qm::logger::shutdown();
    qm::shared::data::reset_packaged_layout_cache();
  }
}

TEST_F(LoadingScreen, TipsStartFromTheRandomRowAndTurnEvery3500Ms) {
  // The value is 95, and 95 modulo the 12 tips is 11, the last row. A value above 11 shows that
  // the remainder is taken, and the last row lets the next turn show the wrap to 0.
  rand_value = 12 * 7 + 11;
  Screen_Loading& screen = start();
  EXPECT_EQ(screen.tip_index, 11);
  clock = kStart + 3499;
  update();
  EXPECT_EQ(screen.tip_index, 11);
  clock = kStart + 3500;
  update();
  EXPECT_EQ(screen.tip_index, 0) << "the row wraps after the last";
  EXPECT_EQ(screen.tip_ms, static_cast<std::uint32_t>(kStart + 3500));
  clock = kStart + 7000;
  update();
  EXPECT_EQ(screen.tip_index, 1);
}

TEST_F(LoadingScreen, TipAlphaFadesInHoldsAndFadesOut) {
  // Both fades take 250 ms and cut fractions. 125 ms in gives 127.5, cut to 127; the fade-out
  // takes the cut share away from 255, so 3375 ms gives 255 - 127 = 128. From 3500 ms on the
  // result stays 0 instead of going negative.
  const struct {
    std::uint32_t shown;
    int alpha;
  } cases[] = {{0, 0},       {125, 127},  {249, 253},  {250, 255}, {3249, 255},
               {3250, 255},  {3375, 128}, {3499, 2},   {3500, 0},  {100000, 0}};
  for (const auto& c : cases) EXPECT_EQ(loading_tip_alpha(c.shown), c.alpha) << c.shown;
}

TEST_F(LoadingScreen, PercentageIsTheWholePercentUpTo100) {
  // The percentage is cut, not rounded, so 0.999 still reads 99% and 100% appears only at the end.
  // Values outside 0 to 1 are held to the nearest limit.
  const struct {
    double progress;
    const char* text;
  } cases[] = {{0.0, "0%"},    {0.0075, "0%"}, {0.5, "50%"},   {0.999, "99%"},
               {1.0, "100%"},  {1.7, "100%"},  {-0.3, "0%"}};
  for (const auto& c : cases) EXPECT_EQ(loading_percent_text(c.progress), c.text) << c.progress;
}

TEST_F(LoadingScreen, ProgressBarDrawsOnlyWhatItsLengthAllows) {
  const float x = 218.0f;
  const float y = 456.0f;
  // The track is 364 pixels long. Progress 0.0075 fills 2.73 pixels, less than the 40-pixel head,
  // so one quad of 6 vertices is enough; 0.5 fills 182, split into 142 pixels of gradient and 40
  // of head, 12 vertices. Below one pixel neither fill nor head is drawn.
  const struct {
    const char* name;
    double progress;
    std::size_t fill_vertices;
    bool head;
  } cases[] = {
      {"empty", 0.0, 0, false},
      {"half a pixel", 0.5 / 364.0, 0, false},
      {"short: one faint-to-bright quad", 0.0075, 6, true},
      {"long: a bright 40-pixel head", 0.5, 12, true},
  };
  for (const auto& c : cases) {
    const ProgressBarPlan plan = plan_loading_progress_bar(x, y, 364.0f, 4.0f, c.progress, 0.0, true);
    EXPECT_EQ(plan.x, x) << c.name;
    EXPECT_EQ(plan.width, 364.0f) << c.name << ": the track is always there";
    EXPECT_EQ(plan.fill.size(), c.fill_vertices) << c.name;
    EXPECT_EQ(plan.has_head, c.head) << c.name;
    EXPECT_EQ(plan.has_glow, c.head) << c.name;
  }

  const ProgressBarPlan short_bar = plan_loading_progress_bar(x, y, 364.0f, 4.0f, 0.0075, 0.0, true);
  // The filled end, 218 + 2.73. The head starts here, 4.5 above the middle of the 4-pixel bar, and
  // the 28-pixel glow is centred on it.
  const float e = x + 364.0f * 0.0075f;
  ASSERT_EQ(short_bar.fill.size(), 6u);
  EXPECT_EQ(short_bar.fill[0].x, x);
  EXPECT_FLOAT_EQ(short_bar.fill[1].x, e);
  EXPECT_EQ(short_bar.fill[0].colour.a, 48) << "starts faint because the first quad is empty";
  EXPECT_EQ(short_bar.fill[1].colour.r, 191);
  EXPECT_FLOAT_EQ(short_bar.head[0].x, e);
  EXPECT_FLOAT_EQ(short_bar.head[0].y, y + 2.0f - 4.5f);
  EXPECT_FLOAT_EQ(short_bar.head[1].x, e + 3.5f);
  EXPECT_FLOAT_EQ(short_bar.glow_size, 28.0f) << "r = 2 sin(0) + 14";
  EXPECT_FLOAT_EQ(short_bar.glow_x, e - 14.0f);

  const ProgressBarPlan half = plan_loading_progress_bar(x, y, 364.0f, 4.0f, 0.5, 0.0, false);
  ASSERT_EQ(half.fill.size(), 12u);
  // The gradient quad ends where the head quad begins, at 218 + 182 - 40 = 360; vertex 6 is the
  // head quad's first.
  EXPECT_FLOAT_EQ(half.fill[1].x, x + 182.0f - 40.0f);
  EXPECT_EQ(half.fill[6].colour.a, 255) << "the head quad starts bright";
  EXPECT_FALSE(half.has_glow) << "no glow texture, no glow";
}

TEST_F(LoadingScreen, GradientQuadIsEmptyWhenItHasNoWidth) {
  std::vector<BarVertex> out;
  append_gradient_quad(out, 5.0f, 5.0f, 0.0f, 4.0f, {1, 2, 3, 4}, {5, 6, 7, 8});
  // The left edge lies right of the right edge here, so a negative width also adds nothing instead
  // of a reversed quad.
  append_gradient_quad(out, 6.0f, 5.0f, 0.0f, 4.0f, {1, 2, 3, 4}, {5, 6, 7, 8});
  EXPECT_TRUE(out.empty());
  append_gradient_quad(out, 1.0f, 3.0f, 10.0f, 4.0f, {1, 2, 3, 4}, {5, 6, 7, 8});
  ASSERT_EQ(out.size(), 6u);
  // Two triangles sharing the diagonal from (1, 10) to (3, 14). Vertices on the left edge take the
  // first colour and those on the right the second, which makes the gradient horizontal.
  const float expected[6][2] = {{1, 10}, {3, 10}, {3, 14}, {1, 10}, {3, 14}, {1, 14}};
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(out[i].x, expected[i][0]) << i;
    EXPECT_EQ(out[i].y, expected[i][1]) << i;
    EXPECT_EQ(out[i].colour.r, out[i].x == 1.0f ? 1 : 5) << i;
  }
}

TEST_F(LoadingScreen, BannerImagesWithTheRecordingRenderer) {
  auto record = std::make_shared<qm::test::CallRecord>();
  qm::shared::render::install_renderer_maker(
      [record] { return std::make_unique<qm::test::RecordingRenderer>(record); });
  ASSERT_TRUE(qm::shared::render::create_renderer(0));
  draw_loading_banner(qm::shared::render::get_renderer(), 0.0075, 0.0, loading_tips[0], 127);
  std::vector<std::string> images;
  for (const auto& name : record->names()) {
    // Finding the name at position 0 is a prefix test; the 20 characters cut off are the call's
    // name and the space after it.
    if (name.rfind("renderer.draw_image", 0) == 0) images.push_back(name.substr(20));
  }
  // The two gradient halves, one flipped, meet at the view's middle, 400. Each line is drawn in
  // three slices so that only its middle stretches: 12 + 360 + 12 on top and 6 + 372 + 6 below
  // both span 208 to 592. The order matters too, as the lines and the arrow lie over the gradient.
  const std::vector<std::string> expected = {
      "sprites/effects/hrui_banner_grad.png 400,412 272x122 src 0,0 243x32 a230",
      "sprites/effects/hrui_banner_grad.png 128,412 272x122 src 0,0 243x32 flip a230",
      "sprites/effects/hrui_banner_line_top.png 208,412 12x6 src 0,0 24x12 a255",
      "sprites/effects/hrui_banner_line_top.png 220,412 360x6 src 24,0 16x12 a255",
      "sprites/effects/hrui_banner_line_top.png 580,412 12x6 src 40,0 24x12 a255",
      "sprites/effects/hrui_banner_line_bottom.png 208,528 6x6 src 0,0 12x12 a255",
      "sprites/effects/hrui_banner_line_bottom.png 214,528 372x6 src 12,0 8x12 a255",
      "sprites/effects/hrui_banner_line_bottom.png 586,528 6x6 src 20,0 12x12 a255",
      "sprites/effects/hrui_banner_arrow.png 394,468 12x8.5 src 0,0 34x24 a255",
  };
  EXPECT_EQ(images, expected);
}

TEST_F(LoadingScreen, VideoOpensOnlyWithoutABackgroundPicture) {
  const struct {
    const char* name;
    bool picture;
    const char* video_asked;
  } cases[] = {
      {"picture present", true, ""},
      {"no picture", false, kLoadingVideo},
  };
  for (const auto& c : cases) {
    modes.reset();
    // Readiness is remembered between screens, so it is cleared, and the files are changed, before
    // start() makes the choice again. Otherwise the second case would still find the first one's
    // picture.
    reset_login_background();
    fs::remove_all(folder.path() / "sprites");
    // The video file exists either way; only the picture decides.
    write_file(kLoadingVideo, "not a video");
    if (c.picture) write_background_picture();
    Screen_Loading& screen = start();
    EXPECT_EQ(login_background_ready(), c.picture) << c.name;
    EXPECT_EQ(screen.video.requested_path(), c.video_asked) << c.name;
    // The file's content cannot be played, so even the case that asks for the video does not end
    // up with an active one.
    EXPECT_FALSE(screen.video_active) << c.name;
  }
}

TEST_F(LoadingScreen, KeysAndMessagesDoNothing) {
  Screen_Loading& screen = start();
  // One update moves the stage off its starting value, so a handler that advanced or restarted the
  // loading would show in the comparison below.
  update();
  const int stage = screen.stage;
  const int tip = screen.tip_index;
  for (int key : {13, 27, 32, 65, 112}) {
    EXPECT_FALSE(screen.on_key_down(key)) << key;
    EXPECT_FALSE(screen.on_key_up(key)) << key;
  }
  for (std::uint32_t c : {0x41u, 0x0Du, 0x20ACu}) EXPECT_FALSE(screen.on_char(c)) << c;
  const std::uint8_t message[16] = {};
  EXPECT_FALSE(screen.on_login_response(3874, message));
  EXPECT_FALSE(screen.on_game_message(0x05080405u, 0, message, sizeof message));
  EXPECT_EQ(screen.stage, stage);
  EXPECT_EQ(screen.tip_index, tip);
  EXPECT_FALSE(modes.has_pending_screen());
  EXPECT_EQ(screen.get_mode(), 2);
  EXPECT_STREQ(screen.get_name(), "Screen_Loading");
}

TEST_F(LoadingScreen, MissingBackgroundArchiveIsLoggedAndLoadingGoesOn) {
  home.capture_log();
  qm::shared::render::install_renderer_maker([] {
    return std::make_unique<qm::test::RecordingRenderer>(std::make_shared<qm::test::CallRecord>());
  });
  ASSERT_TRUE(qm::shared::render::create_renderer(0));
  std::unique_ptr<qm::shared::sprite::ISpriteFactory> factory(
      qm::shared::sprite::create_sprite_factory(qm::shared::render::get_renderer()));
  // The global setting is a plain pointer and this test keeps the ownership, so it has to be
  // cleared before factory leaves scope.
  qm::shared::sprite::set_sprite_factory(factory.get());
  Screen_Loading& screen = start();
  EXPECT_EQ(game.sprites.get(kLoadingBackgroundKey), nullptr);
  EXPECT_NE(home.log_text().find("Failed to load 'interface/intermediate_screens': "),
            std::string::npos);
  for (int i = 0; i < 28; ++i) update();
  EXPECT_TRUE(screen.assets_loaded);
  // The screen goes while the factory is still set; only then is the pointer cleared.
  modes.reset();
  qm::shared::sprite::set_sprite_factory(nullptr);
}


TEST_F(LoadingScreen, RenderDrawsBottomBarThenBannerThenSlider) {
  auto record = std::make_shared<qm::test::CallRecord>();
  qm::shared::render::install_renderer_maker(
      [record] { return std::make_unique<qm::test::RecordingRenderer>(record); });
  ASSERT_TRUE(qm::shared::render::create_renderer(0));
  Screen_Loading& screen = start();
  // The slider's track and knob go straight to the render target; its label
  // goes through the text service: each renderer call notes how many texts
  // had been drawn by then.
  qm::test::RecordingText text;
  // The probe's result is stored as the state of each recorded call, which puts texts and renderer
  // calls, kept in two separate lists, into one order.
  record->set_probe([&text] { return std::to_string(text.draws.size()); });
  // Drops what creating the renderer and the screen recorded, so the first call left belongs to
  // on_render().
  record->clear();
  screen.on_render();
  const std::vector<qm::test::CallRecord::Call>& calls = record->calls();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.front().name, "renderer.fill_rect 0,570 800x30 a242") << "the bottom bar first";
  // Starting at the size means no image found, which the assertion after the loop rules out.
  std::size_t first_image = calls.size();
  std::size_t last_image = 0;
  for (std::size_t i = 0; i < calls.size(); ++i) {
    if (calls[i].name.rfind("renderer.draw_image", 0) == 0) {
      first_image = std::min(first_image, i);
      last_image = i;
    }
  }
  ASSERT_LT(first_image, calls.size());
  std::size_t slider_label = text.draws.size();
  for (std::size_t i = 0; i < text.draws.size(); ++i) {
    if (text.draws[i].text == "MUSIC") slider_label = i;
  }
  ASSERT_LT(slider_label, text.draws.size()) << "the slider's label";
  // The state is the number of texts drawn before the last image. If it is 5, texts 0 to 4 came
  // earlier, so a label at index 5 or above was drawn after the banner's images.
  EXPECT_GE(slider_label, std::stoul(calls[last_image].state)) << "the slider is drawn over the banner";
}

}  // namespace
