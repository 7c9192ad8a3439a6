/*
 * Checks the decoder from encoded bytes to interleaved floats, through both the pointer and the
 * reader entry points. WAV input is assembled by hand so that single header fields can be broken,
 * while compressed input is produced by libsndfile writing into a growing memory buffer. Failure
 * cases preload the result with marker values to show that a refused decode leaves it alone. The
 * last tests cover the reader itself, whose cursor rules the header probe depends on.
 */
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <cstring>

#include "platform/audio.h"
#include "tests/platform/audio_test_util.h"

namespace {

using platform::audio::DecodedSound;
using platform::audio::MemoryReader;
using platform::audio::SeekFrom;
using platform::audio::SoundInfo;
using qm::test::float_data;
using qm::test::pcm16_data;
using qm::test::wav_bytes;

// One row holds the header fields, the raw payload in that format and the interleaved floats it
// should decode to.
struct WavCase {
  const char* name;
  uint16_t format;
  uint16_t channels;
  uint32_t rate;
  uint16_t bits;
  std::vector<uint8_t> data;
  std::vector<float> expected;
};

TEST(AudioDecode, WavBytesRoundTripToFloat) {
  // Integer samples scale by their negative full range: 16384 / 32768 is 0.5, and 32767 stays just
  // below 1. Eight-bit WAV is unsigned around 128, so 192 becomes (192 - 128) / 128 = 0.5 and 255
  // becomes 127 / 128.
  const WavCase cases[] = {
      {"pcm16 mono", 1, 1, 22050, 16, pcm16_data({0, 16384, -16384, 32767, -32768}),
       {0.0f, 0.5f, -0.5f, 32767.0f / 32768.0f, -1.0f}},
      {"pcm16 stereo", 1, 2, 44100, 16, pcm16_data({1000, -1000, 8192, -8192}),
       {1000 / 32768.0f, -1000 / 32768.0f, 0.25f, -0.25f}},
      {"pcm8 unsigned", 1, 1, 8000, 8, {128, 192, 64, 255}, {0.0f, 0.5f, -0.5f, 127 / 128.0f}},
      {"float32", 3, 1, 48000, 32, float_data({0.25f, -0.75f, 1.0f}), {0.25f, -0.75f, 1.0f}},
  };
  for (const WavCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<uint8_t> bytes = wav_bytes(c.format, c.channels, c.rate, c.bits, c.data);
    DecodedSound out;
    ASSERT_TRUE(platform::audio::decode_to_float(bytes.data(), bytes.size(), &out));
    EXPECT_EQ(out.channels, c.channels);
    EXPECT_EQ(out.sample_rate, c.rate);
    // Frames count one sample per channel, so the four stereo values make two frames while the
    // sample vector still holds four.
    EXPECT_EQ(out.frames, c.expected.size() / c.channels);
    ASSERT_EQ(out.samples.size(), c.expected.size());
    for (std::size_t i = 0; i < c.expected.size(); ++i) EXPECT_NEAR(out.samples[i], c.expected[i], 1e-4f) << i;
  }
}

TEST(AudioDecode, DecodesThroughAReader) {
  const std::vector<uint8_t> bytes = qm::test::short_wav(300, 11025, 2);
  MemoryReader reader(std::vector<uint8_t>(bytes.begin(), bytes.end()));
  DecodedSound out;
  ASSERT_TRUE(platform::audio::decode_to_float(reader, &out));
  EXPECT_EQ(out.frames, 300u);
  EXPECT_EQ(out.channels, 2u);
  EXPECT_EQ(out.sample_rate, 11025u);
}

// Bytes that are not a sound leave the output untouched; a header that
// claims more data than follows decodes what is there and no more.
TEST(AudioDecode, BadBytesFailWithoutTouchingTheOutput) {
  const std::vector<uint8_t> good = qm::test::short_wav(8);
  std::vector<uint8_t> zero_channels = good;
  // Byte 22 is the low byte of the channel count: 12 bytes of RIFF header, 8 of chunk tag and
  // size, then 2 of format. The good file is mono, so clearing this byte alone makes the count
  // zero.
  zero_channels[22] = 0;
  std::vector<uint8_t> no_data = wav_bytes(1, 1, 8000, 16, {});
  std::vector<uint8_t> garbage(512);
  // A fixed formula keeps the garbage the same on each run. It starts with 11, so it cannot pass
  // for a RIFF tag.
  for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<uint8_t>(i * 37 + 11);
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  // The cut header keeps 30 of the 44 bytes that precede the samples; the "no frames" row has a
  // complete header but an empty data chunk.
  const Case cases[] = {
      {"empty", {}},
      {"three bytes", {'R', 'I', 'F'}},
      {"header cut short", std::vector<uint8_t>(good.begin(), good.begin() + 30)},
      {"zero channels", zero_channels},
      {"no frames", no_data},
      {"garbage", garbage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DecodedSound out;
    // Marker values that a decode would not produce from these inputs; if either changes, the
    // decoder wrote to its output before it knew the input was good.
    out.frames = 77;
    out.samples = {9.0f};
    EXPECT_FALSE(platform::audio::decode_to_float(c.bytes.data(), c.bytes.size(), &out));
    EXPECT_EQ(out.frames, 77u);
    ASSERT_EQ(out.samples.size(), 1u);
  }
  DecodedSound out;
  EXPECT_FALSE(platform::audio::decode_to_float(nullptr, 10, &out));
  EXPECT_FALSE(platform::audio::decode_to_float(good.data(), good.size(), nullptr));
}

TEST(AudioDecode, ClaimedLengthBeyondTheBytesDecodesOnlyWhatExists) {
  // The header claims 0x7FFFFFF0 bytes, over a billion 16-bit samples, but only 6 bytes follow,
  // which is 3 mono frames.
  const std::vector<uint8_t> bytes = wav_bytes(1, 1, 8000, 16, pcm16_data({100, 200, 300}), 0x7FFFFFF0);
  DecodedSound out;
  ASSERT_TRUE(platform::audio::decode_to_float(bytes.data(), bytes.size(), &out));
  EXPECT_EQ(out.frames, 3u);
  // Bounds the allocation as well as the result: a buffer reserved from the claimed length would
  // far exceed this limit of about a million floats.
  EXPECT_LE(out.samples.capacity(), std::size_t{1} << 20);
}

// In-memory writer for libsndfile, to make compressed test files.
struct WriteBuffer {
  std::vector<uint8_t> bytes;
  sf_count_t cursor = 0;
};

// The callbacks capture nothing, as libsndfile takes plain function pointers. Their state arrives
// through the user pointer, which must be the WriteBuffer given to sf_open_virtual and must
// outlive the file handle.
SF_VIRTUAL_IO write_io() {
  SF_VIRTUAL_IO io{};
  io.get_filelen = [](void* u) -> sf_count_t { return static_cast<sf_count_t>(static_cast<WriteBuffer*>(u)->bytes.size()); };
  io.seek = [](sf_count_t offset, int whence, void* u) -> sf_count_t {
    auto* b = static_cast<WriteBuffer*>(u);
    sf_count_t base = whence == SEEK_CUR ? b->cursor : (whence == SEEK_END ? static_cast<sf_count_t>(b->bytes.size()) : 0);
    // A target before the start is refused with the cursor unmoved. A target past the end is
    // accepted, and a later write fills the gap with zeros.
    if (base + offset < 0) return -1;
    b->cursor = base + offset;
    return b->cursor;
  };
  io.read = [](void* dst, sf_count_t count, void* u) -> sf_count_t {
    auto* b = static_cast<WriteBuffer*>(u);
    const sf_count_t left = static_cast<sf_count_t>(b->bytes.size()) - b->cursor;
    // With the cursor past the end, the bytes left are negative; the clamp to zero turns that into
    // an empty read instead of a huge memcpy size.
    const sf_count_t n = std::max<sf_count_t>(0, std::min(count, left));
    if (n > 0) std::memcpy(dst, b->bytes.data() + b->cursor, static_cast<std::size_t>(n));
    b->cursor += n;
    return n;
  };
  io.write = [](const void* src, sf_count_t count, void* u) -> sf_count_t {
    auto* b = static_cast<WriteBuffer*>(u);
    const auto end = static_cast<std::size_t>(b->cursor + count);
    // Grows only, never shrinks, because an encoder may seek back to rewrite its header. With 10
    // bytes held and the cursor at 4, writing 4 bytes ends at 8 and overwrites in place, keeping
    // the tail.
    if (b->bytes.size() < end) b->bytes.resize(end);
    std::memcpy(b->bytes.data() + b->cursor, src, static_cast<std::size_t>(count));
    b->cursor += count;
    return count;
  };
  io.tell = [](void* u) -> sf_count_t { return static_cast<WriteBuffer*>(u)->cursor; };
  return io;
}

// Takes interleaved samples and returns the finished file, or an empty vector if libsndfile cannot
// open the format for writing. The caller has to check for that before decoding.
std::vector<uint8_t> encode(int format, int channels, int rate, const std::vector<float>& samples) {
  WriteBuffer buffer;
  SF_VIRTUAL_IO io = write_io();
  SF_INFO info{};
  info.channels = channels;
  info.samplerate = rate;
  info.format = format;
  SNDFILE* file = sf_open_virtual(&io, SFM_WRITE, &info, &buffer);
  if (!file) return {};
  sf_writef_float(file, samples.data(), static_cast<sf_count_t>(samples.size() / channels));
  // Closing flushes what the encoder still holds and completes the headers, so the bytes are read
  // only after this call.
  sf_close(file);
  return buffer.bytes;
}

TEST(AudioDecode, CompressedFormatsDecode) {
  const int rate = 44100;
  // Half a second of stereo: 22050 frames of two samples. Dividing the index by 2 in the loop
  // gives both channels of a frame the same value.
  std::vector<float> tone(rate / 2 * 2);
  for (std::size_t i = 0; i < tone.size(); ++i) tone[i] = 0.5f * std::sin(static_cast<float>(i / 2) * 0.05f);
  struct Case {
    const char* name;
    int format;
  };
  const Case cases[] = {
      {"flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16},
      {"ogg vorbis", SF_FORMAT_OGG | SF_FORMAT_VORBIS},
      {"mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<uint8_t> bytes = encode(c.format, 2, rate, tone);
    ASSERT_FALSE(bytes.empty()) << "the system library cannot write this format";
    DecodedSound out;
    ASSERT_TRUE(platform::audio::decode_to_float(bytes.data(), bytes.size(), &out));
    EXPECT_EQ(out.channels, 2u);
    EXPECT_EQ(out.sample_rate, static_cast<uint32_t>(rate));
    // Lossy coders pad or trim a few frames at the edges.
    EXPECT_NEAR(static_cast<double>(out.frames), rate / 2.0, 2500.0);
    // The peak shows that the level survived, not just the length; lossy formats do not return
    // exact samples, hence the wide tolerance.
    float peak = 0.0f;
    for (float s : out.samples) peak = std::max(peak, std::fabs(s));
    EXPECT_NEAR(peak, 0.5f, 0.08f);
  }
}

TEST(AudioDecode, SoundInfoLeavesTheCursorWhereItWas) {
  const std::vector<uint8_t> bytes = qm::test::short_wav(441, 44100, 1);
  MemoryReader reader(bytes.data(), bytes.size());
  // Starts in the middle of the header, so the probe must go back to the start by itself and then
  // restore position 5.
  ASSERT_TRUE(reader.seek(5, SeekFrom::kStart));
  SoundInfo info;
  ASSERT_TRUE(platform::audio::read_sound_info(reader, &info));
  EXPECT_EQ(reader.tell(), 5);
  EXPECT_EQ(info.frames, 441u);
  EXPECT_EQ(info.channels, 1u);
  EXPECT_DOUBLE_EQ(info.seconds(), 0.01);
  const uint8_t junk[16] = {};
  MemoryReader bad(junk, sizeof junk);
  EXPECT_FALSE(platform::audio::read_sound_info(bad, &info));
}

TEST(AudioDecode, MemoryReaderSeeksAndReads) {
  const uint8_t bytes[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  MemoryReader reader(bytes, sizeof bytes);
  EXPECT_EQ(reader.size(), 10);
  struct Step {
    int64_t offset;
    SeekFrom from;
    bool ok;
    int64_t cursor;
  };
  // The steps share one cursor, so their order matters. From 7, moving by -8 would give -1 and
  // fails, leaving 7. Five past the end is allowed and gives 15. INT64_MAX from the end would
  // overflow when added to the size of 10, and must be refused.
  const Step steps[] = {
      {4, SeekFrom::kStart, true, 4},     {3, SeekFrom::kCurrent, true, 7},
      {-8, SeekFrom::kCurrent, false, 7}, {-2, SeekFrom::kEnd, true, 8},
      {5, SeekFrom::kEnd, true, 15},      {-1, SeekFrom::kStart, false, 15},
      {INT64_MAX, SeekFrom::kEnd, false, 15},
  };
  for (const Step& s : steps) {
    EXPECT_EQ(reader.seek(s.offset, s.from), s.ok);
    EXPECT_EQ(reader.tell(), s.cursor);
  }
  uint8_t got[4] = {};
  EXPECT_EQ(reader.read(got, 4), 0) << "past the end reads nothing";
  ASSERT_TRUE(reader.seek(8, SeekFrom::kStart));
  // Only two bytes remain after position 8, so the read is short and the cursor stops at the end.
  EXPECT_EQ(reader.read(got, 4), 2);
  EXPECT_EQ(got[0], 8);
  EXPECT_EQ(got[1], 9);
  EXPECT_EQ(reader.tell(), 10);
}

}  // namespace
