// The death replay viewer and its video export: the keys through the game
// screen, the overlay's texts and layers, the save label, the video frames
// handed to the recorder, the file names and the failures the player is told.
#include "client/media/death_replay_recorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "client/assets/clock.h"
#include "client/core/settings/config_manager.h"
#include "client/media/jpeg_image.h"
#include "client/media/media_libs.h"
#include "client/render/input.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/quests/dialog_box_quest_list.h"
#include "tests/client/world/notify/player_notices_fixture.h"
#include "tests/support/recording_backend.h"
#include "tests/support/recording_text.h"

namespace qm::test {
namespace {

namespace fs = std::filesystem;
using qm::client::death_replay::clip;

constexpr int kEsc = 27;
constexpr int kSpace = 32;
constexpr int kLeft = 37;
constexpr int kRight = 39;
constexpr int kKeyS = 83;
constexpr int kKeyV = 86;
constexpr int kKeyF = 70;
constexpr char kFailed[] = "Unable to save the death video.";

// Hands the capture its pictures one call late, as the real read-back does,
// and answers the export's read-back with a frame of its own size.
class ReplayRenderer : public RecordingRenderer {
 public:
  ReplayRenderer() : RecordingRenderer(std::make_shared<CallRecord>()) {}
  qm::shared::render::AsyncCapture capture_frame_async(std::vector<std::uint8_t>* pixels, std::int32_t* w,
                                                       std::int32_t* h) override {
    const bool had_one = async_calls++ > 0;
    if (!had_one) return qm::shared::render::AsyncCapture::kNone;
    *w = *h = 8;
    pixels->assign(8 * 8 * 4, static_cast<std::uint8_t>(async_calls));
    return qm::shared::render::AsyncCapture::kTopRowFirst;
  }
  bool capture_frame(std::vector<std::uint8_t>* pixels, std::int32_t* w, std::int32_t* h) override {
    ++read_backs;
    *w = width;
    *h = height;
    pixels->assign(static_cast<std::size_t>(width) * height * 4, 90);
    return true;
  }
  std::int32_t get_width() const override { return width; }
  std::int32_t get_height() const override { return height; }

  int async_calls = 0;
  int read_backs = 0;
  std::int32_t width = 320;
  std::int32_t height = 240;
};

std::shared_ptr<std::vector<std::uint8_t>> jpeg_of(std::uint8_t grey, int side = 8) {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(side) * side * 4, grey);
  return std::make_shared<std::vector<std::uint8_t>>(qm::client::media::encode_jpeg(rgba.data(), side, side, 90));
}

class DeathReplayViewerTest : public PlayerNoticesTest {
 protected:
  void SetUp() override {
    PlayerNoticesTest::SetUp();
    ConfigManager::get().display.deathReplay = true;
    game.renderer = &renderer;
    recorder().set_export_wall_clock([this] { return wall_seconds; });
  }
  void TearDown() override {
    DeathReplayRecorder::restore_start_state();
    game.renderer = nullptr;
    PlayerNoticesTest::TearDown();
  }
  static DeathReplayRecorder& recorder() { return DeathReplayRecorder::instance(); }
  static qm::shared::render::IInput* input() { return qm::shared::render::get_input(); }

  // Nine seconds of play, a death, and the second after it: the own clip.
  void die_with_clip() {
    const std::int64_t start = clock_ms;
    for (std::int64_t t = start; t <= start + 10100; t += 33) {
      clock_ms = t;
      if (t >= start + 9000 && p->hp > 0) {
        p->hp = 0;
        recorder().mark_death();
      }
      recorder().capture_frame(game);
      for (int i = 0; i < 2000 && !recorder().encoder_idle(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    }
    ASSERT_TRUE(recorder().can_open());
  }
  // A new frame with `key` newly pressed, offered to the game screen.
  bool press(int key) {
    input()->feed_key_up(key);
    input()->begin_frame();
    input()->feed_key_down(key);
    const bool taken = screen->on_key_down(key);
    input()->feed_key_up(key);
    return taken;
  }
  void open_from_death_screen() {
    screen->dialogs()->enable_dialog(dialog_id::kDeathScreen, 0, 0, 0, nullptr);
    press(kKeyF);
    ASSERT_TRUE(recorder().is_viewer_open());
  }
  void frame(std::int64_t step_ms = 16) {
    clock_ms += step_ms;
    input()->begin_frame();
    recorder().update_export(game);
    recorder().update_viewer(game);
  }
  // A frame in which the left button goes down at (x, y) and comes up.
  void click(int x, int y) {
    input()->feed_mouse_position(x, y);
    input()->begin_frame();
    input()->feed_mouse_down(0);
    recorder().update_viewer(game);
    input()->feed_mouse_up(0);
  }
  // Game frames until the export has ended; the save labels the viewer drew.
  std::vector<std::string> run_export(int most = 3000) {
    std::vector<std::string> labels;
    for (int i = 0; i < most && recorder().exporting(); ++i) {
      text.clear();
      frame();
      for (const RecordedText& t : text.texts()) {
        if (t.text.rfind("SAVING", 0) == 0) labels.push_back(t.text);
      }
      if (renderer.read_backs > 0 && i % 8 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return labels;
  }
  std::vector<std::string> event_texts() const {
    std::vector<std::string> out;
    for (const auto& [line, colour] : lines()) {
      EXPECT_EQ(colour, 10) << line;
      out.push_back(line);
    }
    return out;
  }
  static std::string stamp(std::int64_t seconds) {
    const auto when = static_cast<std::time_t>(seconds);
    std::tm local{};
    localtime_r(&when, &local);
    char out[32];
    std::strftime(out, sizeof out, "%Y%m%d_%H%M%S", &local);
    return out;
  }
  bool drew_text(const std::string& s) const { return text.last(s) != nullptr; }
  static std::vector<std::string> videos() {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator("save/Videos", ec)) out.push_back(entry.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }

  ReplayRenderer renderer;
  RecordingText text;
  std::int64_t wall_seconds = 1767225600;  // a fixed moment, named in local time
};

// ---------------------------------------------------------------- keys

TEST_F(DeathReplayViewerTest, KeysSeekPauseAndRestartWhileEveryKeyIsTaken) {
  die_with_clip();
  const auto own = recorder().own_clip();
  const auto duration = static_cast<float>(own->duration_ms);
  EXPECT_FALSE(recorder().on_key(kSpace));  // closed: the game has its keys
  open_from_death_screen();
  EXPECT_TRUE(recorder().playing());
  EXPECT_EQ(recorder().playback_time(), 0.0f);

  recorder().seek(400);
  EXPECT_TRUE(press(kLeft));
  EXPECT_EQ(recorder().playback_time(), 0.0f);

  recorder().seek(duration - 500);
  EXPECT_TRUE(press(kRight));
  EXPECT_EQ(recorder().playback_time(), duration);
  frame();
  EXPECT_FALSE(recorder().playing());
  EXPECT_EQ(recorder().playback_time(), duration);

  // At the end SPACE starts over; else it pauses and plays.
  EXPECT_TRUE(press(kSpace));
  EXPECT_TRUE(recorder().playing());
  EXPECT_EQ(recorder().playback_time(), 0.0f);
  EXPECT_TRUE(press(kSpace));
  EXPECT_FALSE(recorder().playing());

  // No enemy camera: V is taken and changes nothing.
  recorder().seek(1234);
  EXPECT_TRUE(press(kKeyV));
  EXPECT_FALSE(recorder().showing_enemy());
  EXPECT_EQ(recorder().playback_time(), 1234.0f);
  EXPECT_FALSE(recorder().playing());

  EXPECT_TRUE(press(kKeyF));
  EXPECT_EQ(recorder().playback_time(), 0.0f);
  EXPECT_TRUE(recorder().playing());

  // A key the viewer has no use for is still not the game's.
  EXPECT_TRUE(press('M'));
  EXPECT_TRUE(screen->on_char('a'));
  // Nor are the game's chords: Ctrl+J leaves the quest log shut.
  input()->feed_key_down(17);
  EXPECT_TRUE(press('J'));
  input()->feed_key_up(17);
  EXPECT_FALSE(screen->dialogs()->is_enabled(DialogBox_QuestList::kId));
  EXPECT_TRUE(recorder().is_viewer_open());

  EXPECT_TRUE(press(kEsc));
  EXPECT_FALSE(recorder().is_viewer_open());
  EXPECT_FALSE(recorder().on_key(kSpace));
}

TEST_F(DeathReplayViewerTest, PlaybackHalvesInTheSecondBeforeTheDeathAndClicksPause) {
  die_with_clip();
  open_from_death_screen();
  const auto own = recorder().own_clip();
  const auto death = static_cast<float>(own->death_ms);

  recorder().seek(death - 900);
  frame(100);
  EXPECT_NEAR(recorder().playback_time(), death - 850, 0.01);
  // A long hitch moves the replay by 100 ms at most.
  recorder().seek(1000);
  frame(5000);
  EXPECT_NEAR(recorder().playback_time(), 1100, 0.01);

  // A click off the button and the timeline pauses; on the timeline it seeks.
  click(400, 100);
  EXPECT_FALSE(recorder().playing());
  click(110 + (320 - 220) / 2, 240 - 30);
  EXPECT_NEAR(recorder().playback_time(), own->duration_ms / 2.0f, 1.0);
}

// ---------------------------------------------------------------- drawing

class DeathReplayDrawTest : public DeathReplayViewerTest {
 protected:
  // Two seconds, the death at 1500 ms, frames every 100 ms.
  clip made(std::int32_t damage = 0, const std::string& killer = {}) {
    clip c;
    c.id = 40;
    for (std::uint32_t t = 0; t <= 2000; t += 100) c.frames.push_back({5000 + t, jpeg_of(static_cast<std::uint8_t>(t / 10))});
    c.duration_ms = 2000;
    c.death_ms = 1500;
    c.map_name = "Hollow Vale";
    c.killer_name = killer;
    c.killer_damage = damage;
    c.info_filled = true;
    return c;
  }
  void draw(const clip& c, float t, float opening = 1.0f, const std::string& label = "SAVE VIDEO") {
    text.clear();
    renderer.pixel_draws.clear();
    renderer.shapes.clear();
    recorder().draw_replay(game, c, t, 0, opening, {}, label, false, false);
  }
  bool drew(const std::string& s) const { return drew_text(s); }
};

TEST_F(DeathReplayDrawTest, DamageIsGroupedByThousands) {
  const struct {
    std::int32_t damage;
    const char* shown;
  } cases[] = {{12345, "12,345 dmg"}, {1234567, "1,234,567 dmg"}, {999, "999 dmg"}, {1000, "1,000 dmg"}};
  for (const auto& c : cases) {
    draw(made(c.damage, "Grimwald"), 0);
    EXPECT_TRUE(drew(c.shown)) << c.shown;
    EXPECT_TRUE(drew("Grimwald"));
    EXPECT_TRUE(drew("Killed by"));
  }
  // Without a killer there is no killer block.
  draw(made(500), 0);
  EXPECT_FALSE(drew("500 dmg"));
  EXPECT_FALSE(drew("Killed by"));
}

TEST_F(DeathReplayDrawTest, TimeAndSpeedReadAroundTheDeath) {
  const clip c = made();
  const struct {
    float t;
    const char* time;
    const char* speed;
  } cases[] = {{1000, "-0.5 s", "0.5x"}, {1500, "+0.0 s", "1x"}, {200, "-1.3 s", "1x"}, {1800, "+0.3 s", "death"}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.t);
    draw(c, k.t);
    EXPECT_TRUE(drew(k.time));
    ASSERT_TRUE(drew(k.speed));
    const RecordedText* speed = text.last(k.speed);
    const bool grey = std::string(k.speed) == "1x";
    EXPECT_EQ(speed->colour.r, grey ? 142 : 143);
    EXPECT_EQ(speed->colour.b, grey ? 163 : 255);
  }
}

TEST_F(DeathReplayDrawTest, TheFirstThreeHundredMillisecondsShowOnlyTheFrameAndTheBars) {
  const clip c = made(100, "Grimwald");
  draw(c, 0, 0.5f);
  EXPECT_EQ(renderer.pixel_draws.size(), 1u);
  ASSERT_EQ(renderer.shapes.size(), 2u);
  EXPECT_EQ(renderer.shapes[0].height, 28);
  EXPECT_EQ(renderer.shapes[1].y, 240 - 28);
  EXPECT_TRUE(text.texts().empty());

  // Once the bars are in, the rest: the dot, the label, the button and help.
  draw(c, 0, 1.0f);
  EXPECT_EQ(renderer.shapes[0].height, 56);
  EXPECT_TRUE(drew("SAVE VIDEO"));
  EXPECT_TRUE(drew("SPACE pause     LEFT / RIGHT  1 s     F replay     ESC close"));
  EXPECT_TRUE(drew("Hollow Vale"));
  EXPECT_TRUE(std::any_of(renderer.shapes.begin(), renderer.shapes.end(), [](const auto& s) {
    return s.kind == RecordingRenderer::ShapeCall::kRoundFill && s.x == 20 && s.y == 23 && s.radius == 5;
  }));
}

TEST_F(DeathReplayDrawTest, CrossFadeOnlyBetweenFramesOfDifferentTimesInTheSlowSecond) {
  clip c = made();
  draw(c, 1050);  // halfway from the frame at 1000 to the one at 1100
  ASSERT_EQ(renderer.pixel_draws.size(), 2u);
  EXPECT_EQ(renderer.pixel_draws[1].pixels[3], static_cast<std::uint8_t>(0.5f * 255.0f));
  EXPECT_EQ(renderer.pixel_draws[1].width, 320);

  draw(c, 250);  // not in the slow second
  EXPECT_EQ(renderer.pixel_draws.size(), 1u);

  // Two frames at the same moment: nothing to fade between.
  c.frames[11].ms = c.frames[10].ms;
  draw(c, 1000);
  EXPECT_EQ(renderer.pixel_draws.size(), 1u);
}

TEST_F(DeathReplayDrawTest, AfterTheDeathARedFlashFadesInFourHundredMilliseconds) {
  const clip c = made();
  auto flash_alpha = [&]() -> int {
    for (const auto& s : renderer.shapes) {
      if (s.kind == RecordingRenderer::ShapeCall::kFill && s.width == 320 && s.height == 240 && s.color.r == 200) {
        return s.color.a;
      }
    }
    return -1;
  };
  draw(c, 1500);
  EXPECT_EQ(flash_alpha(), -1);
  draw(c, 1600);
  EXPECT_EQ(flash_alpha(), static_cast<int>(0.75f * 90.0f));
  draw(c, 1950);
  EXPECT_EQ(flash_alpha(), -1);
}

TEST_F(DeathReplayDrawTest, AFrameThatDoesNotDecodeIsNotDrawn) {
  clip c = made();
  c.frames[0].jpeg = std::make_shared<std::vector<std::uint8_t>>(std::vector<std::uint8_t>{1, 2, 3});
  draw(c, 0);
  EXPECT_TRUE(renderer.pixel_draws.empty());
  draw(c, 100);
  EXPECT_EQ(renderer.pixel_draws.size(), 1u);
}

// ---------------------------------------------------------------- export

TEST_F(DeathReplayViewerTest, AnExportFeedsAboutThreeHundredThirtyFramesAndReportsTheFile) {
  die_with_clip();
  const auto own = recorder().own_clip();
  ASSERT_NEAR(own->duration_ms, 9000, 70);
  ASSERT_NEAR(own->death_ms, 8000, 70);
  own->killer_name = "Grim wald";
  open_from_death_screen();

  EXPECT_TRUE(press(kKeyS));
  frame();
  ASSERT_TRUE(recorder().exporting());
  const std::string path = "save/Videos/death_" + stamp(wall_seconds) + "_Grim_wald.mp4";
  EXPECT_TRUE(fs::exists(path));

  // S again while it runs: swallowed, no second video.
  EXPECT_TRUE(press(kKeyS));
  frame();
  EXPECT_EQ(videos().size(), 1u);

  const std::vector<std::string> labels = run_export();
  ASSERT_FALSE(recorder().exporting());
  for (const std::string& label : labels) {
    const int percent = std::stoi(label.substr(7));
    EXPECT_LE(percent, 99) << label;
  }
  const std::vector<std::string> events = event_texts();
  ASSERT_EQ(events.size(), 1u);
  if (!qm::client::media_libs::available()) {
    // Without the media library the recorder fails at once: nothing is left.
    EXPECT_EQ(events[0], kFailed);
    EXPECT_TRUE(videos().empty());
    return;
  }
  ASSERT_FALSE(labels.empty());
  EXPECT_EQ(labels.back(), "SAVING 99%");
  // 7 s at full speed, 1 s at half speed and the second after the death, then
  // a second of the last picture.
  const double expected =
      (own->death_ms - 1000.0 + 2 * 1000.0 + (own->duration_ms - own->death_ms)) / 33.333332 + 30;
  EXPECT_NEAR(renderer.read_backs, expected, 3);
  EXPECT_NEAR(renderer.read_backs, 330, 6);
  EXPECT_EQ(events[0], "Video saved to " + path + ".");
  EXPECT_TRUE(recorder().last_export_ok());
  EXPECT_GT(fs::file_size(path), 0u);
  text.clear();
  frame();
  EXPECT_TRUE(drew_text("VIDEO SAVED"));

  // Saved already: S answers with the path and writes nothing.
  EXPECT_TRUE(press(kKeyS));
  frame();
  EXPECT_FALSE(recorder().exporting());
  EXPECT_EQ(event_texts().back(), "Video already saved to " + path + ".");
  EXPECT_EQ(videos().size(), 1u);
}

TEST_F(DeathReplayViewerTest, NamesAreStampedSanitizedAndNumberedNeverOverwriting) {
  const std::string at = stamp(wall_seconds);
  EXPECT_EQ(DeathReplayRecorder::make_video_path("Grim wald", false, wall_seconds),
            "save/Videos/death_" + at + "_Grim_wald.mp4");
  EXPECT_EQ(DeathReplayRecorder::make_video_path("Jos\xc3\xa9!", true, wall_seconds),
            "save/Videos/killreplay_" + at + "_Jos___.mp4");
  EXPECT_EQ(DeathReplayRecorder::make_video_path("", false, wall_seconds), "save/Videos/death_" + at + "_Unknown.mp4");

  fs::create_directories("save/Videos");
  const std::string base = "save/Videos/death_" + at + "_Unknown";
  std::ofstream(base + ".mp4") << "x";
  EXPECT_EQ(DeathReplayRecorder::make_video_path("", false, wall_seconds), base + "_2.mp4");
  for (int n = 2; n <= 99; ++n) std::ofstream(base + "_" + std::to_string(n) + ".mp4") << "x";
  EXPECT_EQ(DeathReplayRecorder::make_video_path("", false, wall_seconds), "");

  // Every name taken: no export, the player is told, nothing is written over.
  die_with_clip();
  open_from_death_screen();
  press(kKeyS);
  frame();
  EXPECT_FALSE(recorder().exporting());
  EXPECT_EQ(event_texts(), std::vector<std::string>{kFailed});
  std::ifstream kept(base + "_99.mp4");
  std::string content;
  kept >> content;
  EXPECT_EQ(content, "x");
  text.clear();
  frame(300);  // the overlay is in once the bars are
  EXPECT_TRUE(drew_text("FAILED - RETRY"));
}

TEST_F(DeathReplayViewerTest, ASecondExportInTheSameSecondGetsTheNextNumber) {
  fs::create_directories("save/Videos");
  const std::string first = "save/Videos/death_" + stamp(wall_seconds) + "_Unknown.mp4";
  std::ofstream(first) << "earlier";
  die_with_clip();
  open_from_death_screen();
  press(kKeyS);
  frame();
  ASSERT_TRUE(recorder().exporting());
  EXPECT_TRUE(fs::exists("save/Videos/death_" + stamp(wall_seconds) + "_Unknown_2.mp4"));
  recorder().abort_export();
  // Left without a message; the earlier video is untouched, the new one gone.
  EXPECT_TRUE(event_texts().empty());
  EXPECT_EQ(videos(), std::vector<std::string>{fs::path(first).filename().string()});
}

TEST_F(DeathReplayViewerTest, AResizeDuringTheExportEndsItWithTheFailureLine) {
  die_with_clip();
  open_from_death_screen();
  press(kKeyS);
  frame();
  ASSERT_TRUE(recorder().exporting());
  for (int i = 0; i < 5; ++i) frame();
  renderer.width = 400;
  run_export();
  EXPECT_FALSE(recorder().exporting());
  EXPECT_EQ(event_texts(), std::vector<std::string>{kFailed});
  EXPECT_FALSE(recorder().last_export_ok());
  EXPECT_TRUE(videos().empty());

  // After a failure S tries again.
  renderer.width = 320;
  press(kKeyS);
  frame();
  EXPECT_TRUE(recorder().exporting());
}

}  // namespace
}  // namespace qm::test
