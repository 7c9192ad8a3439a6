// The recorder writes what it was handed and nothing else: every picture
// once, in order and at its time, skipped frames leaving no gap, and no file
// left behind when the recording did not complete.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "client/media/ffmpeg_api.h"
#include "client/media/media_libs.h"
#include "client/media/video_encoder.h"
#include "client/media/video_recorder.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using qm::client::VideoRecorder;

// Hands pictures of one shade to a VideoRecorder, then opens the written file with the FFmpeg
// demuxer and compares codec, size, length and picture times. The usual path is start, push_frame
// while can_accept holds, finish or abort, then a wait for done before ok, failed or the file is
// looked at, because encoding runs on a thread of its own. The remaining tests stop that path
// early or make it fail, and expect that no file stays behind.
constexpr int kWidth = 64;
constexpr int kHeight = 48;

// Builds a picture of four bytes per pixel, so the default size is 64 x 48 x 4 = 12288 bytes. The
// fill writes the shade everywhere, and the loop then sets each fourth byte to 255.
std::vector<std::uint8_t> frame(std::uint8_t shade, int width = kWidth, int height = kHeight) {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4, shade);
  for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
  return pixels;
}

// Polls done() for at most 20 seconds, so a recorder that never ends fails the test instead of
// hanging it. The steady clock keeps the limit right even if the system time is changed.
bool wait_done(const VideoRecorder& recorder) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!recorder.done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// Waits for room without a deadline. A done recorder accepts nothing, so call this only while the
// recording can still go on, or the loop never ends.
void push_when_free(VideoRecorder& recorder, std::vector<std::uint8_t> pixels) {
  while (!recorder.can_accept()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  recorder.push_frame(std::move(pixels));
}

// What the demuxer reads back from a written file.
struct Probe {
  // Set only when a video stream was found; a file that opens but holds no video leaves it false.
  bool opened = false;
  std::string codec;
  int width = 0;
  int height = 0;
  double seconds = 0;
  std::vector<std::int64_t> pts;  // in 1/30 s
};

// Every failure returns the defaults gathered so far, so a caller sees an empty codec and no times
// rather than an error. Tests that need the file to be readable check opened first.
Probe probe(const fs::path& path) {
  Probe out;
  const auto* ff = qm::client::media_libs::ffmpeg();
  if (ff == nullptr) return out;
  AVFormatContext* input = nullptr;
  // A failed open frees the context itself, so this early return has nothing to close.
  if (ff->avformat_open_input(&input, path.string().c_str(), nullptr, nullptr) < 0) return out;
  if (ff->avformat_find_stream_info(input, nullptr) >= 0) {
    const int index = ff->av_find_best_stream(input, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (index >= 0) {
      AVStream* stream = input->streams[index];
      out.opened = true;
      const AVCodec* codec = ff->avcodec_find_decoder(stream->codecpar->codec_id);
      // This is the name of the decoder that matches the stream, not of the encoder that wrote it,
      // so a test can expect h264 whichever H.264 encoder ran.
      out.codec = codec != nullptr ? codec->name : "";
      out.width = stream->codecpar->width;
      out.height = stream->codecpar->height;
      // The duration counts in AV_TIME_BASE units, and an unknown one is negative, which leaves
      // seconds at 0.
      if (input->duration > 0) out.seconds = static_cast<double>(input->duration) / AV_TIME_BASE;
      AVPacket* packet = ff->av_packet_alloc();
      while (ff->av_read_frame(input, packet) >= 0) {
        if (packet->stream_index == index) {
          // Converts the stream's own time unit into thirtieths of a second: with a time base of
          // 1/15360, a pts of 1024 becomes 2. At 30 pictures per second the result is the
          // picture's index.
          out.pts.push_back(ff->av_rescale_q(packet->pts, stream->time_base, AVRational{1, 30}));
        }
        // Runs for packets of other streams too, since each read fills the packet with a new
        // reference that has to be released.
        ff->av_packet_unref(packet);
      }
      ff->av_packet_free(&packet);
    }
  }
  ff->avformat_close_input(&input);
  // Packets arrive in decoding order, which can differ from display order. Sorting keeps gaps and
  // repeated times visible to the comparison.
  std::sort(out.pts.begin(), out.pts.end());
  return out;
}

class VideoRecorderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!qm::client::media_libs::available()) GTEST_SKIP() << "no media library on this machine";
  }
  // The list of missing encoders is not held by the fixture, so it is emptied here for the next
  // test, even when an assertion ended this one early.
  void TearDown() override { qm::client::set_missing_video_encoders({}); }

  fs::path file(const char* name) const { return folder.path() / name; }
  qm::test::TempDir folder;
};

TEST_F(VideoRecorderTest, NinetyFramesReadBackAsThreeSecondsInOrder) {
  const fs::path path = file("ninety.mp4");
  VideoRecorder recorder;
  recorder.start(path.string(), kWidth, kHeight, 30, 20);
  // The last shade is 89 x 2 = 178, so each of the 90 pictures gets a different value that fits in
  // a byte.
  for (int i = 0; i < 90; ++i) push_when_free(recorder, frame(static_cast<std::uint8_t>(i * 2)));
  recorder.finish();
  ASSERT_TRUE(wait_done(recorder));
  EXPECT_TRUE(recorder.ok());
  EXPECT_FALSE(recorder.failed());

  const Probe read = probe(path);
  ASSERT_TRUE(read.opened);
  EXPECT_EQ(read.codec, "h264");
  EXPECT_EQ(read.width, kWidth);
  EXPECT_EQ(read.height, kHeight);
  // 90 pictures at 30 per second last 3.0 seconds; the tolerance equals one and a half pictures.
  EXPECT_NEAR(read.seconds, 3.0, 0.05);
  ASSERT_EQ(read.pts.size(), 90u);
  for (std::size_t i = 0; i < read.pts.size(); ++i) EXPECT_EQ(read.pts[i], static_cast<std::int64_t>(i));
}

TEST_F(VideoRecorderTest, AFrameOfTheWrongSizeIsSkippedWithoutAGap) {
  const fs::path path = file("short.mp4");
  VideoRecorder recorder;
  recorder.start(path.string(), kWidth, kHeight, 30, 20);
  push_when_free(recorder, frame(10));
  std::vector<std::uint8_t> short_frame = frame(20);
  // One byte short: 12287 instead of 12288. The picture pushed last is one row too tall, 12544
  // bytes, so both directions are tried.
  short_frame.pop_back();
  push_when_free(recorder, std::move(short_frame));
  push_when_free(recorder, frame(30));
  push_when_free(recorder, frame(40, kWidth, kHeight + 1));
  recorder.finish();
  ASSERT_TRUE(wait_done(recorder));
  EXPECT_TRUE(recorder.ok());
  // Times follow the pictures written, not the pushes: the third push is the second good picture
  // and gets time 1.
  EXPECT_EQ(probe(path).pts, (std::vector<std::int64_t>{0, 1}));
}

TEST_F(VideoRecorderTest, FourWaitingFramesFillTheHandOff) {
  const fs::path path = file("queue.mp4");
  VideoRecorder recorder;
  // Frames handed over before the encoder starts all wait.
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(recorder.can_accept());
    recorder.push_frame(frame(static_cast<std::uint8_t>(i)));
  }
  EXPECT_TRUE(recorder.can_accept()) << "three waiting leave room for a fourth";
  recorder.push_frame(frame(3));
  EXPECT_FALSE(recorder.can_accept());
  recorder.start(path.string(), kWidth, kHeight, 30, 20);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!recorder.can_accept() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(recorder.can_accept()) << "room again once the encoder took one";
  // Finishing still lets the waiting frames through, which is why all four are read back below.
  recorder.finish();
  ASSERT_TRUE(wait_done(recorder));
  EXPECT_FALSE(recorder.can_accept()) << "a done recorder takes nothing";
  EXPECT_EQ(probe(path).pts.size(), 4u);
}

TEST_F(VideoRecorderTest, AbortAndDestructionDeleteTheFileAndJoin) {
  const fs::path aborted = file("aborted.mp4");
  {
    VideoRecorder recorder;
    recorder.start(aborted.string(), kWidth, kHeight, 30, 20);
    for (int i = 0; i < 10; ++i) push_when_free(recorder, frame(static_cast<std::uint8_t>(i)));
    recorder.abort();
    ASSERT_TRUE(wait_done(recorder));
    EXPECT_FALSE(recorder.ok());
  }
  EXPECT_FALSE(fs::exists(aborted));

  const fs::path dropped = file("dropped.mp4");
  {
    VideoRecorder recorder;
    recorder.start(dropped.string(), kWidth, kHeight, 30, 20);
    // Four frames just fill the hand-off, so no wait for room is needed. Neither finish nor abort
    // follows, which leaves ending the recording to the destructor.
    for (int i = 0; i < 4; ++i) recorder.push_frame(frame(static_cast<std::uint8_t>(i)));
  }
  // The destructor returned, so the encoder thread has ended and cleaned up.
  EXPECT_FALSE(fs::exists(dropped));
}

TEST_F(VideoRecorderTest, FinishingWithoutFramesWritesNoFile) {
  const fs::path path = file("empty.mp4");
  VideoRecorder recorder;
  recorder.start(path.string(), kWidth, kHeight, 30, 20);
  recorder.finish();
  ASSERT_TRUE(wait_done(recorder));
  EXPECT_FALSE(recorder.ok());
  EXPECT_FALSE(fs::exists(path));
}

TEST_F(VideoRecorderTest, WithoutH264EncodersTheNextEncoderWrites) {
  // Hides the H.264 encoders by name, so the recorder has to go on to another one; the file then
  // reads back as mpeg4.
  qm::client::set_missing_video_encoders({"libx264", "libopenh264", "h264_mf"});
  const fs::path path = file("fallback.mp4");
  VideoRecorder recorder;
  recorder.start(path.string(), kWidth, kHeight, 30, 20);
  for (int i = 0; i < 5; ++i) push_when_free(recorder, frame(static_cast<std::uint8_t>(i * 40)));
  recorder.finish();
  ASSERT_TRUE(wait_done(recorder));
  EXPECT_TRUE(recorder.ok());
  const Probe read = probe(path);
  EXPECT_EQ(read.codec, "mpeg4");
  EXPECT_EQ(read.pts.size(), 5u);
}

TEST_F(VideoRecorderTest, FailuresEndWithoutAFileAndDiscardFrames) {
  struct Case {
    const char* name;
    fs::path path;
    int width;
    bool no_library;
  };
  const Case cases[] = {
      {"unwritable folder", folder.path() / "missing" / "x.mp4", kWidth, false},
      {"zero width", file("zero.mp4"), 0, false},
      {"no media library", file("nolib.mp4"), kWidth, true},
  };
  for (const Case& c : cases) {
    qm::client::media_libs::simulate_missing(c.no_library);
    VideoRecorder recorder;
    recorder.start(c.path.string(), c.width, kHeight, 30, 20);
    // Pushed without waiting for room, because a recorder that has already failed may be done, and
    // push_when_free would then never return.
    recorder.push_frame(frame(1));
    recorder.finish();
    ASSERT_TRUE(wait_done(recorder)) << c.name;
    EXPECT_TRUE(recorder.failed()) << c.name;
    EXPECT_FALSE(recorder.ok()) << c.name;
    EXPECT_FALSE(fs::exists(c.path)) << c.name;
  }
  // Put back here because TearDown only resets the encoder list.
  qm::client::media_libs::simulate_missing(false);
}

}  // namespace
