// The death replay's capture: which read-backs become ring frames, the ring's
// span, the second after the death, the damage marks, a reset while a picture
// encodes, the setting, and the clip built from the ring with its map and
// killer.
#include "client/media/death_replay_recorder.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "client/assets/clock.h"
#include "client/core/settings/config_manager.h"
#include "client/media/jpeg_image.h"
#include "client/ui/dialogs/death_recap.h"
#include "client/ui/dialogs/dialog_box_death_screen.h"
#include "client/world/player/player_record.h"
#include "tests/client/game_fixture.h"
#include "tests/client/world/notify/player_notices_fixture.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/recording_backend.h"

namespace qm::test {
namespace {

using qm::client::timed_jpeg;

// Hands back the picture of the previous call, as the real read-back does;
// the first call has none. Each picture is one grey level, the call's number.
// While `still_running` counts down, the read-back is not done: nothing is
// handed over and no new read-back starts.
class DelayedCaptureRenderer : public RecordingRenderer {
 public:
  DelayedCaptureRenderer() : RecordingRenderer(std::make_shared<CallRecord>()) {}
  qm::shared::render::AsyncCapture capture_frame_async(std::vector<std::uint8_t>* pixels, std::int32_t* width,
                                                       std::int32_t* height) override {
    ++asks;
    if (calls > 0 && still_running > 0) {
      --still_running;
      return qm::shared::render::AsyncCapture::kPending;
    }
    const bool had_one = calls > 0;
    ++calls;
    if (!had_one) return qm::shared::render::AsyncCapture::kNone;
    *width = kSide;
    *height = kSide;
    pixels->assign(kSide * kSide * 4, static_cast<std::uint8_t>(calls - 1));
    if (!bottom_row_first) return qm::shared::render::AsyncCapture::kTopRowFirst;
    // As the GL reads it: the rows stored first are the picture's bottom, here bright.
    std::fill(pixels->begin(), pixels->begin() + pixels->size() / 2, std::uint8_t{200});
    return qm::shared::render::AsyncCapture::kBottomRowFirst;
  }
  // With `in_mapped_memory`, pictures come as mapped pictures the encoder
  // copies out, rows from the top; `memory_gone` makes that copy fail, as
  // after the renderer has let its buffers go.
  qm::shared::render::AsyncCapture capture_frame_mapped(std::vector<std::uint8_t>* pixels,
                                                        std::shared_ptr<qm::shared::render::MappedPicture>* mapped,
                                                        std::int32_t* width, std::int32_t* height) override {
    if (!in_mapped_memory) return capture_frame_async(pixels, width, height);
    std::vector<std::uint8_t> picture;
    const auto got = capture_frame_async(&picture, width, height);
    if (got != qm::shared::render::AsyncCapture::kTopRowFirst) return got;
    *mapped = std::make_shared<Picture>(std::move(picture), memory_gone, live_pictures);
    return qm::shared::render::AsyncCapture::kMapped;
  }
  class Picture : public qm::shared::render::MappedPicture {
   public:
    Picture(std::vector<std::uint8_t> rgba, bool gone, std::shared_ptr<int> live)
        : rgba_(std::move(rgba)), gone_(gone), live_(std::move(live)) {
      ++*live_;
    }
    ~Picture() override { --*live_; }
    bool copy_to(std::vector<std::uint8_t>& out) override {
      if (gone_) return false;
      out = rgba_;
      return true;
    }

   private:
    std::vector<std::uint8_t> rgba_;
    bool gone_;
    std::shared_ptr<int> live_;
  };
  static constexpr int kSide = 8;
  int calls = 0;
  int asks = 0;
  int still_running = 0;
  bool bottom_row_first = false;
  bool in_mapped_memory = false;
  bool memory_gone = false;
  std::shared_ptr<int> live_pictures = std::make_shared<int>(0);
};

// Holds the encoder inside its next picture until released.
class EncoderGate {
 public:
  explicit EncoderGate(DeathReplayRecorder& recorder) : recorder_(recorder) {
    recorder_.set_encode_hook([this] {
      std::unique_lock<std::mutex> lock(mutex_);
      entered_ = true;
      wake_.notify_all();
      wake_.wait(lock, [this] { return released_; });
    });
  }
  ~EncoderGate() {
    release();
    recorder_.set_encode_hook({});
  }
  bool wait_entered() {
    std::unique_lock<std::mutex> lock(mutex_);
    return wake_.wait_for(lock, std::chrono::seconds(5), [this] { return entered_; });
  }
  void release() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      released_ = true;
    }
    wake_.notify_all();
  }

 private:
  DeathReplayRecorder& recorder_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool entered_ = false;
  bool released_ = false;
};

std::vector<std::uint32_t> times_of(const std::vector<timed_jpeg>& frames) {
  std::vector<std::uint32_t> out;
  for (const timed_jpeg& f : frames) out.push_back(f.ms);
  return out;
}

class DeathReplayRecorderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qm::shared::set_time_ms_source([this]() -> std::int64_t { return clock_ms; });
    ConfigManager::get().display.deathReplay = true;
    game.renderer = &renderer;
    game.player = &player;
    player.hp = 100;
  }
  void TearDown() override {
    recorder().set_encode_hook({});
    game.renderer = nullptr;
    game.player = nullptr;
    ConfigManager::get().display.deathReplay = true;
    qm::shared::set_time_ms_source(nullptr);
  }
  static DeathReplayRecorder& recorder() { return DeathReplayRecorder::instance(); }
  static bool wait_idle() {
    for (int i = 0; i < 2000; ++i) {
      if (recorder().encoder_idle()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return recorder().encoder_idle();
  }
  // One rendered frame at `t`, its picture encoded before the next.
  void frame_at(std::int64_t t) {
    clock_ms = t;
    recorder().capture_frame(game);
    ASSERT_TRUE(wait_idle());
  }
  // Frames every 33 ms from `from` up to and including `to`.
  void frames_between(std::int64_t from, std::int64_t to) {
    for (std::int64_t t = from; t <= to; t += 33) frame_at(t);
  }

  SettingsHome home;
  FreshStatics fresh;
  TestGame game;
  CPlayer player;
  DelayedCaptureRenderer renderer;
  std::int64_t clock_ms = 0;
};

TEST_F(DeathReplayRecorderTest, ReadBacksBecomeFramesOnlyWhenFreshAndSpaced) {
  frame_at(1000);  // the first read-back has nothing yet
  EXPECT_TRUE(recorder().ring_frames().empty());
  frame_at(1033);  // delivers the picture taken at 1000
  frame_at(1050);  // too soon: not even asked
  EXPECT_EQ(renderer.calls, 2);
  frame_at(1165);  // 132 ms after the last: still fresh
  frame_at(1298);  // 133 ms: the picture of 1165 is stale
  frame_at(1331);
  EXPECT_EQ(times_of(recorder().ring_frames()), (std::vector<std::uint32_t>{1000, 1033, 1298}));

  const auto frames = recorder().ring_frames();
  ASSERT_FALSE(frames.empty());
  qm::client::media::RgbaPicture picture;
  ASSERT_TRUE(qm::client::media::decode_jpeg(frames.back().jpeg->data(),
                                             frames.back().jpeg->size(), picture));
  EXPECT_EQ(picture.width, DelayedCaptureRenderer::kSide);
  EXPECT_EQ(picture.height, DelayedCaptureRenderer::kSide);
  EXPECT_NEAR(picture.pixels[0], 4, 2);  // the fourth call's grey
}

TEST_F(DeathReplayRecorderTest, ReadBackStillRunningIsAskedAgainEachFrameAndKeepsItsTime) {
  frame_at(1000);
  renderer.still_running = 2;
  frame_at(1033);  // not done: nothing handed over, nothing started
  frame_at(1040);  // asked again though only 7 ms have passed
  EXPECT_TRUE(recorder().ring_frames().empty());
  EXPECT_EQ(renderer.asks, 3);
  frame_at(1047);  // done: the picture of 1000, and a new read-back
  frame_at(1060);  // 13 ms after that one: not asked
  EXPECT_EQ(renderer.asks, 4);
  frame_at(1080);
  const auto frames = recorder().ring_frames();
  ASSERT_EQ(times_of(frames), (std::vector<std::uint32_t>{1000, 1047}));
  for (std::size_t i = 0; i < frames.size(); ++i) {
    qm::client::media::RgbaPicture picture;
    ASSERT_TRUE(qm::client::media::decode_jpeg(frames[i].jpeg->data(), frames[i].jpeg->size(), picture));
    EXPECT_NEAR(picture.pixels[0], static_cast<int>(i) + 1, 2) << "frame " << i;
  }
}

TEST_F(DeathReplayRecorderTest, PicturesReadBottomRowFirstAreStoredFromTheTop) {
  renderer.bottom_row_first = true;
  frame_at(1000);
  frame_at(1033);
  const auto frames = recorder().ring_frames();
  ASSERT_EQ(frames.size(), 1u);
  qm::client::media::RgbaPicture picture;
  ASSERT_TRUE(qm::client::media::decode_jpeg(frames[0].jpeg->data(), frames[0].jpeg->size(), picture));
  const int side = DelayedCaptureRenderer::kSide;
  EXPECT_NEAR(picture.pixels[0], 1, 30);  // top row: the dark half
  EXPECT_NEAR(picture.pixels[static_cast<std::size_t>((side - 1) * side * 4)], 200, 30);
}

TEST_F(DeathReplayRecorderTest, RingKeepsAtMostNineSeconds) {
  frames_between(1000, 14000);
  const auto times = times_of(recorder().ring_frames());
  ASSERT_GE(times.size(), 2u);
  EXPECT_LE(times.back() - times.front(), 9000u);
  EXPECT_GT(times.back() - times.front(), 9000u - 33u);
  for (std::size_t i = 1; i < times.size(); ++i) EXPECT_LT(times[i - 1], times[i]);
}

TEST_F(DeathReplayRecorderTest, CaptureRunsOneSecondPastTheDeathThenTheClipFreezes) {
  frames_between(1000, 12000);
  clock_ms = 12000;
  recorder().mark_death();
  EXPECT_FALSE(recorder().build_clip());  // still capturing
  clock_ms = 12010;
  recorder().mark_death();  // a second death keeps the first moment
  frames_between(12033, 13500);
  const int calls = renderer.calls;
  frames_between(13533, 14000);
  EXPECT_EQ(renderer.calls, calls);

  ASSERT_TRUE(recorder().can_open());
  const auto clip = recorder().own_clip();
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->id, 1);
  EXPECT_FALSE(clip->enemy);
  ASSERT_GE(clip->frames.size(), 2u);
  const std::uint32_t first = clip->frames.front().ms;
  const std::uint32_t last = clip->frames.back().ms;
  EXPECT_LE(last, 13000u);
  EXPECT_GT(last, 13000u - 66u);
  EXPECT_EQ(clip->death_ms, 12000u - first);
  EXPECT_NEAR(clip->death_ms, 8000, 70);
  EXPECT_EQ(clip->duration_ms, last - first);
  EXPECT_TRUE(recorder().ring_frames().empty());
  // Asked again, the same clip.
  EXPECT_TRUE(recorder().can_open());
  EXPECT_EQ(recorder().own_clip(), clip);

  // The next death's clip takes the next number.
  recorder().reset();
  EXPECT_EQ(recorder().own_clip(), nullptr);
  frames_between(20000, 20300);
  clock_ms = 20300;
  recorder().mark_death();
  frames_between(20333, 21400);
  ASSERT_TRUE(recorder().build_clip());
  EXPECT_EQ(recorder().own_clip()->id, 2);
}

TEST_F(DeathReplayRecorderTest, HitsCountFallingHitPointsDownToZero) {
  struct Step {
    std::int64_t t;
    std::int32_t hp;
  };
  const Step steps[] = {
      {1000, 80},  // first value seen: no hit
      {1033, 90},  // rising
      {1066, 60},  // 30
      {1099, 60},  // unchanged
      {1132, -25}, // 60, not 85
      {1165, -40}, // from below zero
      {1198, 0},
      {1231, 50},
      {1264, 45},  // 5
  };
  for (const Step& s : steps) {
    player.hp = s.hp;
    frame_at(s.t);
  }
  clock_ms = 1264;
  recorder().mark_death();
  frames_between(1297, 2300);
  ASSERT_TRUE(recorder().build_clip());
  const auto clip = recorder().own_clip();
  const std::uint32_t first = clip->frames.front().ms;
  ASSERT_EQ(first, 1000u);
  std::vector<std::pair<std::uint32_t, std::int32_t>> hits;
  for (const auto& h : clip->hits) hits.emplace_back(h.time_ms, h.damage);
  EXPECT_EQ(hits, (std::vector<std::pair<std::uint32_t, std::int32_t>>{
                      {66, 30}, {132, 60}, {264, 5}}));
}

TEST_F(DeathReplayRecorderTest, HitsBeforeTheFirstFrameAreLeftOut) {
  player.hp = 100;
  frame_at(1000);  // no frame yet
  player.hp = 90;
  frame_at(1020);  // a hit between frames, none captured
  frame_at(1500);  // stale: dropped
  frame_at(1533);
  player.hp = 70;
  frame_at(1566);
  recorder().mark_death();
  frames_between(1599, 2700);
  ASSERT_TRUE(recorder().build_clip());
  const auto clip = recorder().own_clip();
  ASSERT_EQ(clip->frames.front().ms, 1500u);
  ASSERT_EQ(clip->hits.size(), 1u);
  EXPECT_EQ(clip->hits[0].time_ms, 66u);
  EXPECT_EQ(clip->hits[0].damage, 20);
}

TEST_F(DeathReplayRecorderTest, DeathBeforeTheFirstFrameGivesDeathAtZero) {
  clock_ms = 990;
  recorder().mark_death();
  frames_between(1000, 2100);
  ASSERT_TRUE(recorder().build_clip());
  EXPECT_EQ(recorder().own_clip()->frames.front().ms, 1000u);
  EXPECT_EQ(recorder().own_clip()->death_ms, 0u);
}

TEST_F(DeathReplayRecorderTest, ResetDuringAnEncodeKeepsThatFrameOut) {
  frames_between(1000, 1066);
  ASSERT_EQ(recorder().ring_frames().size(), 2u);

  EncoderGate gate(recorder());
  clock_ms = 1099;
  recorder().capture_frame(game);  // the picture of 1066 goes to the encoder
  ASSERT_TRUE(gate.wait_entered());
  EXPECT_FALSE(recorder().encoder_idle());
  recorder().reset();
  gate.release();
  ASSERT_TRUE(wait_idle());
  EXPECT_TRUE(recorder().ring_frames().empty());

  // Capture goes on afterwards.
  frame_at(1132);
  EXPECT_EQ(times_of(recorder().ring_frames()), (std::vector<std::uint32_t>{1099}));
}

TEST_F(DeathReplayRecorderTest, BusyEncoderHoldsTheClipBack) {
  frames_between(1000, 2000);
  clock_ms = 2000;
  recorder().mark_death();
  frames_between(2033, 2957);

  EncoderGate gate(recorder());
  clock_ms = 2990;
  recorder().capture_frame(game);  // the picture of 2957 goes to the encoder
  ASSERT_TRUE(gate.wait_entered());
  clock_ms = 3100;
  recorder().capture_frame(game);  // more than a second after: capture stops
  EXPECT_FALSE(recorder().build_clip());
  gate.release();
  ASSERT_TRUE(wait_idle());
  ASSERT_TRUE(recorder().build_clip());
  EXPECT_EQ(recorder().own_clip()->frames.back().ms, 2957u);
}

TEST_F(DeathReplayRecorderTest, RawQueueHoldsAtMostThreePictures) {
  frames_between(1000, 1033);
  EncoderGate gate(recorder());
  clock_ms = 1066;
  recorder().capture_frame(game);  // the picture of 1033 goes to the encoder
  ASSERT_TRUE(gate.wait_entered());
  // Three wait; the renderer is not asked again while they do.
  for (std::int64_t t = 1099; t <= 1099 + 33 * 6; t += 33) {
    clock_ms = t;
    recorder().capture_frame(game);
  }
  EXPECT_EQ(renderer.calls, 2 + 1 + 3);
  gate.release();
  ASSERT_TRUE(wait_idle());
  EXPECT_EQ(times_of(recorder().ring_frames()),
            (std::vector<std::uint32_t>{1000, 1033, 1066, 1099, 1132}));
}

TEST_F(DeathReplayRecorderTest, PicturesInMappedMemoryAreCopiedOutByTheEncoder) {
  // Each case two seconds after the last, with a renderer starting afresh.
  struct Case {
    bool memory_gone;
    std::int64_t from;
    std::vector<std::uint32_t> ring;
  };
  for (const Case& c : {Case{false, 1000, {1000, 1033}}, Case{true, 3000, {}}}) {
    SCOPED_TRACE(c.memory_gone);
    recorder().reset();
    renderer.calls = 0;
    renderer.in_mapped_memory = true;
    renderer.memory_gone = c.memory_gone;
    frames_between(c.from, c.from + 66);
    const auto frames = recorder().ring_frames();
    EXPECT_EQ(times_of(frames), c.ring);
    for (std::size_t i = 0; i < frames.size(); ++i) {
      qm::client::media::RgbaPicture picture;
      ASSERT_TRUE(qm::client::media::decode_jpeg(frames[i].jpeg->data(), frames[i].jpeg->size(), picture));
      EXPECT_NEAR(picture.pixels[0], static_cast<int>(i) + 1, 2) << "frame " << i;
    }
    // Copied or not, no picture is held once the encoder is done with it.
    EXPECT_EQ(*renderer.live_pictures, 0);
  }
}

TEST_F(DeathReplayRecorderTest, ResetLetsGoOfMappedPicturesStillQueued) {
  renderer.in_mapped_memory = true;
  frames_between(1000, 1033);
  EncoderGate gate(recorder());
  clock_ms = 1066;
  recorder().capture_frame(game);  // the picture of 1033 goes to the encoder
  ASSERT_TRUE(gate.wait_entered());
  for (std::int64_t t = 1099; t <= 1165; t += 33) {
    clock_ms = t;
    recorder().capture_frame(game);
  }
  EXPECT_EQ(*renderer.live_pictures, 4);  // one in the encoder, three queued
  recorder().reset();
  EXPECT_EQ(*renderer.live_pictures, 1);
  gate.release();
  ASSERT_TRUE(wait_idle());
  EXPECT_EQ(*renderer.live_pictures, 0);
  EXPECT_TRUE(recorder().ring_frames().empty());
}

TEST_F(DeathReplayRecorderTest, SettingOffCapturesNothingAndOffersNoClip) {
  ConfigManager::get().display.deathReplay = false;
  frames_between(1000, 2000);
  EXPECT_EQ(renderer.calls, 0);
  EXPECT_TRUE(recorder().ring_frames().empty());

  // A clip made while it was on is not offered once it is off.
  ConfigManager::get().display.deathReplay = true;
  frames_between(3000, 3300);
  clock_ms = 3300;
  recorder().mark_death();
  frames_between(3333, 4400);
  ASSERT_TRUE(recorder().build_clip());
  ConfigManager::get().display.deathReplay = false;
  EXPECT_FALSE(recorder().can_open());
  ConfigManager::get().display.deathReplay = true;
  EXPECT_TRUE(recorder().can_open());
}

TEST_F(DeathReplayRecorderTest, NoClipFromFewerThanTwoFramesOrWithoutADeath) {
  frames_between(1000, 1033);
  EXPECT_FALSE(recorder().build_clip());  // alive
  clock_ms = 1033;
  recorder().mark_death();
  frame_at(2100);  // over a second after the death: capture stops with one frame
  frame_at(2133);
  EXPECT_FALSE(recorder().can_open());
  EXPECT_EQ(recorder().own_clip(), nullptr);
}

TEST_F(DeathReplayRecorderTest, WithoutRendererOrPlayerNothingHappens) {
  game.renderer = nullptr;
  frames_between(1000, 1500);
  game.renderer = &renderer;
  game.player = nullptr;
  frames_between(1600, 2000);
  EXPECT_EQ(renderer.calls, 0);
}

// ---------------------------------------------------------------- clip info

class DeathReplayClipInfoTest : public PlayerNoticesTest {
 protected:
  DialogBox_DeathScreen* death_screen() {
    return dynamic_cast<DialogBox_DeathScreen*>(
        screen->dialogs()->get_dialog(dialog_id::kDeathScreen));
  }
  static std::array<std::uint8_t, kDeathRecapSize> recap(const std::string& killer,
                                                        std::int32_t damage, std::uint8_t kind) {
    std::array<std::uint8_t, kDeathRecapSize> r{};
    for (int i = 0; i < 4; ++i) r[6 + i] = static_cast<std::uint8_t>(damage >> (8 * i));
    r[26] = kind;
    std::memcpy(r.data() + 27, killer.data(), std::min<std::size_t>(killer.size(), 32));
    return r;
  }
};

TEST_F(DeathReplayClipInfoTest, MapAndKillerComeFromTheGameAndTheRecapOnce) {
  ASSERT_NE(death_screen(), nullptr);
  struct Case {
    const char* map_key;
    const char* override_name;
    const char* shown;
    bool with_recap;
    std::string killer;
    std::uint8_t kind;
    const char* killer_out;
    std::int32_t damage_out;
    bool by_player;
  } cases[] = {
      {"testmap1", "Hollow Vale", "Hollow Vale", true, "Grimwald", 1, "Grimwald", 4321, true},
      {"testmap2", nullptr, "testmap2", true, "Wolf", 2, "Wolf", 4321, false},
      {"testmap3", nullptr, "testmap3", true, "", 0, "", 4321, false},
      {"testmap4", nullptr, "testmap4", true, std::string(40, 'k'), 1, nullptr, 4321, true},
      {"testmap5", nullptr, "testmap5", false, "", 0, "", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.map_key);
    game.map_key = c.map_key;
    if (c.override_name != nullptr) game.map_name_overrides[c.map_key] = c.override_name;
    DialogBox_DeathScreen* death = death_screen();
    death->recap_present = false;
    if (c.with_recap) {
      const auto bytes = recap(c.killer, 4321, c.kind);
      death->set_recap(bytes.data());
      ASSERT_TRUE(death->recap_present);
    }
    qm::client::death_replay::clip clip;
    DeathReplayRecorder::instance().fill_clip_info(game, clip);
    EXPECT_TRUE(clip.info_filled);
    EXPECT_EQ(clip.map_name, c.shown);
    EXPECT_EQ(clip.killer_name, c.killer_out != nullptr ? c.killer_out : std::string(31, 'k'));
    EXPECT_EQ(clip.killer_damage, c.damage_out);
    EXPECT_EQ(clip.killed_by_player, c.by_player);

    // Filled once: later changes do not reach it.
    game.map_key = "elsewhere";
    death->set_recap(recap("Other", 1, 1).data());
    DeathReplayRecorder::instance().fill_clip_info(game, clip);
    EXPECT_EQ(clip.map_name, c.shown);
    EXPECT_EQ(clip.killer_name, c.killer_out != nullptr ? c.killer_out : std::string(31, 'k'));
  }
}

}  // namespace
}  // namespace qm::test
