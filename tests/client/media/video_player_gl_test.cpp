// The video player through its texture (an OpenGL context): the first picture
// shows the clip's colour, the picture advances one per call towards the
// screen's clock, the end continues with the start inside one call, a screen
// timer that starts again restarts the video, and a clip inside an
// enciphered data pack plays as the loose file does.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Window/Context.hpp>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "client/assets/archive_keystream.h"
#include "client/assets/install_layout.h"
#include "client/media/ffmpeg_api.h"
#include "client/media/media_libs.h"
#include "client/media/video_player.h"
#include "tests/client/media/video_clip.h"
#include "tests/support/asset_writer.h"
#include "tests/support/net_log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int kWidth = 200;
constexpr int kHeight = 150;
constexpr int kFps = 30;
constexpr int kFrames = 60;  // two seconds
// A picture's length in the stream, microseconds rounded either way.
constexpr std::int64_t kPeriod = 33333;
bool one_picture(std::int64_t delta) { return delta == kPeriod || delta == kPeriod + 1; }
constexpr qm::test::ClipColour kRed{220, 30, 30};
constexpr char kClip[] = "sprites/login/clip.mp4";

// The clip's pictures copied into a Matroska file behind a silent audio
// stream, so the video is the second stream. True when it was written.
bool write_audio_first(const std::string& from, const std::string& to) {
  const qm::client::media_libs::FfmpegApi* ff = qm::client::media_libs::ffmpeg();
  if (ff == nullptr) return false;
  AVFormatContext* in = nullptr;
  if (ff->avformat_open_input(&in, from.c_str(), nullptr, nullptr) < 0) return false;
  AVFormatContext* out = nullptr;
  bool ok = ff->avformat_find_stream_info(in, nullptr) >= 0 && in->nb_streams == 1 &&
            ff->avformat_alloc_output_context2(&out, nullptr, "matroska", to.c_str()) >= 0;
  AVStream* audio = ok ? ff->avformat_new_stream(out, nullptr) : nullptr;
  AVStream* video = audio != nullptr ? ff->avformat_new_stream(out, nullptr) : nullptr;
  ok = video != nullptr;
  constexpr int kRate = 8000;
  if (ok) {
    audio->codecpar->codec_type = AVMEDIA_TYPE_AUDIO;
    audio->codecpar->codec_id = AV_CODEC_ID_PCM_S16LE;
    audio->codecpar->sample_rate = kRate;
    audio->codecpar->ch_layout = AV_CHANNEL_LAYOUT_MONO;
    audio->codecpar->bits_per_coded_sample = 16;
    audio->time_base = AVRational{1, kRate};
    ok = ff->avcodec_parameters_copy(video->codecpar, in->streams[0]->codecpar) >= 0;
    video->codecpar->codec_tag = 0;
    video->time_base = in->streams[0]->time_base;
  }
  ok = ok && ff->avio_open(&out->pb, to.c_str(), AVIO_FLAG_WRITE) >= 0;
  ok = ok && ff->avformat_write_header(out, nullptr) >= 0;
  AVPacket* packet = ff->av_packet_alloc();
  // A tenth of a second of silence ahead of each second of pictures.
  for (int second = 0; ok && second < 3; ++second) {
    ok = ff->av_new_packet(packet, kRate / 10 * 2) >= 0;
    if (!ok) break;
    std::fill(packet->data, packet->data + packet->size, std::uint8_t{0});
    packet->stream_index = 0;
    packet->pts = packet->dts = static_cast<std::int64_t>(second) * kRate;
    packet->duration = kRate / 10;
    ff->av_packet_rescale_ts(packet, AVRational{1, kRate}, audio->time_base);
    ok = ff->av_interleaved_write_frame(out, packet) >= 0;
  }
  while (ok && ff->av_read_frame(in, packet) >= 0) {
    ff->av_packet_rescale_ts(packet, in->streams[0]->time_base, video->time_base);
    packet->stream_index = 1;
    packet->pos = -1;
    ok = ff->av_interleaved_write_frame(out, packet) >= 0;
  }
  ok = ok && ff->av_write_trailer(out) >= 0;
  ff->av_packet_free(&packet);
  if (out != nullptr) {
    if (out->pb != nullptr) ff->avio_closep(&out->pb);
    ff->avformat_free_context(out);
  }
  ff->avformat_close_input(&in);
  return ok;
}

class VideoPlayerGl : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(context.setActive(true));
    ASSERT_TRUE(qm::client::media_libs::available()) << "the media library is missing";
    ASSERT_TRUE(qm::test::write_clip(kClip, kWidth, kHeight, kFps, kFrames, kRed));
  }

  // The texture's colour well below the sliding square.
  static sf::Color shown(const VideoPlayer& player) {
    const sf::Image image = player.frame_texture()->copyToImage();
    return image.getPixel(image.getSize().x / 2, image.getSize().y * 3 / 4);
  }
  static bool near(sf::Color c, qm::test::ClipColour want) {
    return std::abs(c.r - want.r) < 40 && std::abs(c.g - want.g) < 40 && std::abs(c.b - want.b) < 40;
  }
  // Calls as a screen running ahead of the video would: one picture each.
  static void step(VideoPlayer& player) { player.update(static_cast<std::uint32_t>(player.clock_us() / 1000 + 1)); }

  sf::Context context;
  qm::test::TempDir folder;
  qm::test::ScopedWorkingDir cwd{folder.path()};
};

TEST_F(VideoPlayerGl, OpensShowingTheFirstPictureInTheClipsColour) {
  qm::test::LogCapture log;
  VideoPlayer player;
  ASSERT_TRUE(player.open(kClip)) << log.text();
  EXPECT_TRUE(player.is_open());
  EXPECT_EQ(player.frame_width(), kWidth);
  EXPECT_EQ(player.frame_height(), kHeight);
  ASSERT_NE(player.frame_texture(), nullptr);
  EXPECT_EQ(player.frame_texture()->getSize(), sf::Vector2u(kWidth, kHeight));
  EXPECT_TRUE(player.frame_texture()->isSmooth());
  // The stream's average rate counts its pictures over its length without
  // the last one, a little above 30 a second.
  EXPECT_NEAR(static_cast<double>(player.frame_period()), static_cast<double>(kPeriod), kPeriod * 0.02);
  EXPECT_EQ(player.clock_us(), 0);
  const sf::Color c = shown(player);
  EXPECT_TRUE(near(c, kRed)) << int(c.r) << "," << int(c.g) << "," << int(c.b);
  EXPECT_EQ(log.count("VideoPlayer"), 0u) << log.text();

  // The square has moved on a second later: the texture really follows.
  const sf::Image first = player.frame_texture()->copyToImage();
  for (int i = 0; i < 30; ++i) step(player);
  const sf::Image later = player.frame_texture()->copyToImage();
  EXPECT_NE(std::vector<sf::Uint8>(first.getPixelsPtr(), first.getPixelsPtr() + kWidth * 4 * qm::test::kClipSquare),
            std::vector<sf::Uint8>(later.getPixelsPtr(), later.getPixelsPtr() + kWidth * 4 * qm::test::kClipSquare));

  // Closing keeps the last picture in the texture.
  player.close();
  EXPECT_FALSE(player.is_open());
  ASSERT_NE(player.frame_texture(), nullptr);
  EXPECT_TRUE(near(shown(player), kRed));
}

TEST_F(VideoPlayerGl, OnePicturePerCallTowardsTheClockAndNothingWhileAhead) {
  VideoPlayer player;
  ASSERT_TRUE(player.open(kClip));
  // Far behind the caller's time, still only one picture.
  player.update(10000);
  EXPECT_TRUE(one_picture(player.clock_us())) << player.clock_us();
  const std::int64_t first = player.clock_us();
  player.update(10000);
  EXPECT_TRUE(one_picture(player.clock_us() - first)) << player.clock_us();
  for (int i = 0; i < 10; ++i) step(player);
  const std::int64_t clock = player.clock_us();
  // 50 ms behind the video and exactly at it: the picture stays.
  player.update(static_cast<std::uint32_t>(clock / 1000 - 50));
  EXPECT_EQ(player.clock_us(), clock);
  player.update(static_cast<std::uint32_t>(clock / 1000));
  EXPECT_EQ(player.clock_us(), clock);
}

TEST_F(VideoPlayerGl, TheEndContinuesFromTheStartWithinOneCall) {
  VideoPlayer player;
  ASSERT_TRUE(player.open(kClip));
  std::int64_t before = player.clock_us();
  std::int64_t last_picture = player.last_picture_us();
  int wraps = 0;
  for (int i = 0; i < 3 * kFrames && wraps < 2; ++i) {
    step(player);
    ASSERT_TRUE(player.is_open());
    ASSERT_GT(player.clock_us(), before) << "the clock went back at call " << i;
    if (player.last_picture_us() < last_picture) {
      ++wraps;
      EXPECT_EQ(player.last_picture_us(), 0) << "wrap " << wraps;
      EXPECT_EQ(player.clock_us(), before + player.frame_period()) << "wrap " << wraps;
      EXPECT_EQ(player.loop_offset_us(), wraps * (last_picture + player.frame_period())) << "wrap " << wraps;
    } else {
      EXPECT_TRUE(one_picture(player.clock_us() - before)) << "call " << i << ": " << player.clock_us() - before;
    }
    before = player.clock_us();
    last_picture = player.last_picture_us();
  }
  EXPECT_EQ(wraps, 2);
  EXPECT_TRUE(near(shown(player), kRed));
}

TEST_F(VideoPlayerGl, AScreenTimerThatStartsAgainRestartsTheVideo) {
  VideoPlayer player;
  ASSERT_TRUE(player.open(kClip));
  while (player.clock_us() < 5000000) step(player);
  ASSERT_GT(player.loop_offset_us(), 0);
  player.update(0);
  EXPECT_EQ(player.clock_us(), 0);
  EXPECT_EQ(player.loop_offset_us(), 0);
  EXPECT_EQ(player.last_picture_us(), 0);
  step(player);
  EXPECT_TRUE(one_picture(player.clock_us())) << player.clock_us();

  // Rewind goes back without showing anything: the next call shows the start.
  for (int i = 0; i < 5; ++i) step(player);
  player.rewind();
  EXPECT_EQ(player.clock_us(), 0);
  EXPECT_EQ(player.last_picture_us(), -1);
  player.update(1);
  EXPECT_EQ(player.last_picture_us(), 0);
}

TEST_F(VideoPlayerGl, TheVideoBehindAnAudioStreamIsTheOnePlayed) {
  constexpr char kMixed[] = "sprites/login/mixed.mkv";
  ASSERT_TRUE(write_audio_first(kClip, kMixed));
  qm::test::LogCapture log;
  VideoPlayer player;
  ASSERT_TRUE(player.open(kMixed)) << log.text();
  EXPECT_EQ(player.frame_width(), kWidth);
  EXPECT_EQ(player.frame_height(), kHeight);
  EXPECT_TRUE(near(shown(player), kRed));
  for (int i = 0; i < 10; ++i) {
    const std::int64_t before = player.clock_us();
    step(player);
    // The container keeps milliseconds.
    EXPECT_NEAR(static_cast<double>(player.clock_us() - before), static_cast<double>(kPeriod), 1000.0) << "call " << i;
  }
  EXPECT_EQ(log.count("VideoPlayer"), 0u) << log.text();
}

TEST_F(VideoPlayerGl, AClipInAnEncipheredPackPlaysAsTheLooseFile) {
  constexpr char kPacked[] = "sprites/login/packed.mp4";
  constexpr qm::test::ClipColour kGreen{30, 200, 40};
  ASSERT_TRUE(qm::test::write_clip("raw/packed.mp4", kWidth, kHeight, kFps, kFrames, kGreen));
  const std::string plain = qm::test::read_text("raw/packed.mp4");
  ASSERT_FALSE(plain.empty());
  const qm::test::AssetNonce nonce = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1, 2};
  const qm::test::Bytes pack =
      qm::test::make_data_pack(qm::test::to_bytes(plain), qm::shared::sprite::archive_key(), nonce);
  qm::test::write_bytes(qm::shared::data::data_pack_name(kPacked), pack);
  ASSERT_FALSE(std::filesystem::exists(kPacked));

  qm::test::LogCapture log;
  VideoPlayer player;
  ASSERT_TRUE(player.open(kPacked)) << log.text();
  EXPECT_EQ(player.frame_width(), kWidth);
  EXPECT_TRUE(near(shown(player), kGreen));
  int wraps = 0;
  std::int64_t last_picture = player.last_picture_us();
  for (int i = 0; i < 2 * kFrames + 5; ++i) {
    const std::int64_t before = player.clock_us();
    step(player);
    const bool wrapped = player.last_picture_us() < last_picture;
    wraps += wrapped ? 1 : 0;
    const std::int64_t delta = player.clock_us() - before;
    ASSERT_TRUE(wrapped ? delta == player.frame_period() : one_picture(delta)) << "call " << i << ": " << delta;
    last_picture = player.last_picture_us();
  }
  EXPECT_EQ(wraps, 2);
  EXPECT_TRUE(near(shown(player), kGreen));
  EXPECT_EQ(log.count("VideoPlayer"), 0u) << log.text();

  // The pack's bytes spoilt past the header: a warning and no video, never a
  // crash.
  qm::test::Bytes spoilt = pack;
  for (std::size_t i = 32; i < spoilt.size(); i += 7) spoilt[i] ^= 0x5A;
  qm::test::write_bytes(qm::shared::data::data_pack_name(kPacked), spoilt);
  VideoPlayer broken;
  const bool opened = broken.open(kPacked);
  for (int i = 0; i < 5 && opened; ++i) step(broken);
  if (!opened) {
    EXPECT_EQ(log.count("VideoPlayer"), 1u) << log.text();
  }
}

}  // namespace
