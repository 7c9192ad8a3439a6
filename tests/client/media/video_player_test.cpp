// The video player's refusals, which need no texture: the frame period of a
// stream without a rate, missing media libraries (silent), and files that are
// not videos or are too large to be backgrounds (one warning each).
#include <gtest/gtest.h>

#include <string>

#include "client/media/media_libs.h"
#include "client/media/video_player.h"
#include "tests/client/media/video_clip.h"
#include "tests/support/asset_writer.h"
#include "tests/support/net_log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

TEST(VideoFramePeriod, FollowsTheRateAndFallsBackWhenTheRateIsUnknown) {
  struct Case {
    int num;
    int den;
    std::int64_t period;
  };
  const Case cases[] = {{0, 0, 16667}, {30, 1, 33333}, {30000, 1001, 33367}, {25, 1, 40000},
                        {60, 0, 16667}, {0, 1, 16667},   {-30, -1, 16667},    {1, 1, 1000000}};
  for (const Case& c : cases) {
    EXPECT_EQ(VideoPlayer::frame_period_us(c.num, c.den), c.period) << c.num << "/" << c.den;
  }
}

// A WAV file of a tenth of a second of silence: a media file without video.
qm::test::Bytes silent_wav() {
  const std::uint32_t samples = 4410;
  const std::uint32_t data = samples * 2;
  qm::test::Bytes b = qm::test::to_bytes("RIFF....WAVEfmt ");
  qm::test::put_u32(b, 4, 36 + data);
  const std::uint8_t fmt[] = {16, 0, 0, 0, 1, 0, 1, 0, 0x44, 0xAC, 0, 0, 0x88, 0x58, 1, 0, 2, 0, 16, 0};
  b.insert(b.end(), std::begin(fmt), std::end(fmt));
  const qm::test::Bytes tag = qm::test::to_bytes("data");
  b.insert(b.end(), tag.begin(), tag.end());
  b.resize(b.size() + 4 + data, 0);
  qm::test::put_u32(b, 40, data);
  return b;
}

class VideoPlayerRefusal : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(qm::client::media_libs::available()) << "the media library is missing"; }
  void TearDown() override { qm::client::media_libs::simulate_missing(false); }

  qm::test::TempDir folder;
  qm::test::ScopedWorkingDir cwd{folder.path()};
};

TEST_F(VideoPlayerRefusal, MissingLibrariesRefuseEveryOpenWithoutALogLine) {
  ASSERT_TRUE(qm::test::write_clip("sprites/login/clip.mp4", 64, 48, 30, 10, {200, 20, 20}));
  qm::test::LogCapture log;
  qm::client::media_libs::simulate_missing(true);
  VideoPlayer player;
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(player.open("sprites/login/clip.mp4")) << "call " << i;
  EXPECT_FALSE(player.is_open());
  EXPECT_EQ(player.frame_width(), 0);
  player.update(1000);
  EXPECT_EQ(log.count("VideoPlayer"), 0u) << log.text();
}

TEST_F(VideoPlayerRefusal, FilesThatAreNoBackgroundVideoSayWhyOnce) {
  qm::test::write_bytes("sprites/login/junk.mp4", qm::test::to_bytes(std::string(3000, 'x')));
  qm::test::write_bytes("sprites/login/sound.wav", silent_wav());
  // Wider than any background may be: a picture this size is refused before
  // anything is allocated for it.
  ASSERT_TRUE(qm::test::write_clip("sprites/login/wide.mp4", 4112, 16, 30, 2, {20, 20, 200}));
  struct Case {
    const char* path;
    std::string line;
  };
  const Case cases[] = {
      {"sprites/login/junk.mp4", "VideoPlayer: avformat_open_input failed for sprites/login/junk.mp4"},
      {"sprites/login/absent.mp4", "VideoPlayer: avformat_open_input failed for sprites/login/absent.mp4"},
      {"sprites/login/sound.wav", "VideoPlayer: no video stream in sprites/login/sound.wav"},
      {"sprites/login/wide.mp4", "VideoPlayer: zero-sized video 4112x16"},
  };
  for (const Case& c : cases) {
    qm::test::LogCapture log;
    VideoPlayer player;
    EXPECT_FALSE(player.open(c.path)) << c.path;
    EXPECT_FALSE(player.is_open()) << c.path;
    EXPECT_EQ(player.frame_width(), 0) << c.path;
    EXPECT_EQ(player.frame_texture(), nullptr) << c.path;
    player.update(5000);
    EXPECT_EQ(log.count("[WARN] " + c.line), 1u) << c.path << "\n" << log.text();
    EXPECT_EQ(log.count("VideoPlayer"), 1u) << c.path << "\n" << log.text();
  }
}

}  // namespace
