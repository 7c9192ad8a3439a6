// Voice notes through the real codec: the shortest recording, the gain on
// quiet and loud ones, an Opus round trip to the sound service, the record
// walk over broken streams, and the recording that sends itself at ten
// seconds through the game's update step.
#include "client/media/voice_codec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "client/media/media_libs.h"
#include "client/media/voice_capture_backend.h"
#include "client/media/voice_notes.h"
#include "client/world/screen/screen_update_steps.h"
#include "tests/client/media/audio_test_fixture.h"
#include "tests/client/world/chat/chat_test_support.h"
#include "tests/support/net_log_capture.h"

namespace {

namespace codec = qm::client::voice_codec;

// Runs generated 16 kHz sine tones through the voice codec at three depths: the codec functions
// alone, playback through the sound service, and a whole recording that VoiceNotes sends by
// itself. An encoded stream is a row of records, each with two size bytes, low byte first,
// followed by one packet; the walk, the decoder and the cut-stream check all rest on that layout.
// ScriptedSource takes the place of the microphone: a test fills its waiting samples and the next
// take delivers them all. VoiceNotes is shared by the whole process, so the auto-send fixture
// resets it before and after use.
std::vector<std::int16_t> tone(std::size_t count, double amplitude, double hz = 440.0) {
  std::vector<std::int16_t> samples(count);
  for (std::size_t i = 0; i < count; ++i) {
    samples[i] = static_cast<std::int16_t>(amplitude * std::sin(2.0 * M_PI * hz * static_cast<double>(i) / 16000.0));
  }
  return samples;
}

// Samples handed over as if the microphone had delivered them.
class ScriptedSource : public IVoiceSampleSource {
 public:
  bool open(std::uint32_t rate, const std::string&) override {
    opened_rate = rate;
    return opens;
  }
  void close() override { ++closes; }
  // Appends to what the caller already holds, then empties the waiting samples, so each one is
  // delivered once and a second take without new samples returns 0.
  std::size_t take(std::vector<std::int16_t>* out) override {
    out->insert(out->end(), waiting.begin(), waiting.end());
    const std::size_t n = waiting.size();
    waiting.clear();
    return n;
  }
  std::uint32_t sample_rate() const override { return 16000; }
  std::uint32_t channels() const override { return 1; }

  // Set to false, it makes open fail like a microphone that cannot be used.
  bool opens = true;
  std::uint32_t opened_rate = 0;
  int closes = 0;
  std::vector<std::int16_t> waiting;
};

TEST(VoiceCodec, TooShortRecordingsAreRefusedAndATailIsDropped) {
  ASSERT_TRUE(codec::available());
  qm::test::LogCapture log;
  // One sample short of a 320-sample block, which is 20 ms at 16 kHz.
  std::vector<std::int16_t> samples = tone(319, 8000);
  // The stream and the count start with leftovers, so the checks below prove that a refusal clears
  // them instead of leaving them untouched. The samples are emptied as well.
  std::vector<std::uint8_t> stream{9};
  std::uint32_t frames = 7;
  EXPECT_FALSE(codec::encode(samples, stream, frames));
  EXPECT_TRUE(stream.empty());
  EXPECT_EQ(frames, 0u);
  EXPECT_TRUE(samples.empty());
  EXPECT_EQ(log.count("[voz] nada grabado: 319 samples (hacen falta 320)"), 1u);

  // 330 samples make one block of 320, and the remaining 10 are dropped.
  samples = tone(330, 8000);
  ASSERT_TRUE(codec::encode(samples, stream, frames));
  EXPECT_GE(frames, 1u);
  EXPECT_LE(frames, 2u) << "one block, perhaps with the encoder's flush";
  // The count that encode reports has to match the records that can be walked in the stream, since
  // the two travel together.
  EXPECT_EQ(codec::walk_stream(stream.data(), stream.size(), [](const std::uint8_t*, std::size_t) {}), frames);
  EXPECT_EQ(log.count("[voz] encode terminado: ok=1 frames=" + std::to_string(frames)), 1u);
}

// The gain lifts the peak towards 27000 but is held at 8: a peak of 2700 would need 10 and gets 8.
// At 25000 the gain of 1.08 is applied, while at 26000 the gain of about 1.038 is returned and
// logged but the samples stay as they were. Silence gives 1.0 instead of a division by zero.
TEST(VoiceCodec, QuietRecordingsAreRaisedLoudOnesLeftAlone) {
  struct Case {
    int peak;
    double gain;
    bool applied;
    const char* logged;
  };
  const Case cases[] = {
      {2700, 8.0, true, "ganancia x800%"},
      {25000, 27000.0 / 25000.0, true, "ganancia x108%"},
      {26000, 27000.0 / 26000.0, false, "ganancia x103%"},
      {0, 1.0, false, "ganancia x100%"},
  };
  for (const Case& c : cases) {
    qm::test::LogCapture log;
    // The peak, a negative sample and a small one. For 25000 the small one is 2777, and 2777 x
    // 1.08 = 2999.16 becomes 2999, which shows that fractions are cut off rather than rounded.
    std::vector<std::int16_t> samples{static_cast<std::int16_t>(c.peak), static_cast<std::int16_t>(-c.peak / 2),
                                      static_cast<std::int16_t>(c.peak / 9)};
    const std::vector<std::int16_t> before = samples;
    EXPECT_DOUBLE_EQ(codec::normalise(samples), c.gain) << c.peak;
    for (std::size_t i = 0; i < samples.size(); ++i) {
      const int expected = c.applied ? static_cast<int>(std::trunc(before[i] * c.gain)) : before[i];
      EXPECT_EQ(samples[i], expected) << c.peak << " sample " << i;
    }
    EXPECT_EQ(log.count(c.logged), 1u) << c.peak;
  }
}

TEST(VoiceCodec, TheWalkEndsAtAnEmptyOrOverrunningRecord) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> stream;
    std::vector<std::size_t> lengths;
  };
  // The overrunning record claims 5 bytes where 2 remain, so it is not handed on in part. The zero
  // size stops the walk even though a whole record of 3 bytes follows it.
  const Case cases[] = {
      {"two whole records", {2, 0, 7, 7, 1, 0, 9}, {2, 1}},
      {"the second overruns", {2, 0, 7, 7, 5, 0, 9, 9}, {2}},
      {"a zero size ends it", {1, 0, 7, 0, 0, 3, 0, 1, 2, 3}, {1}},
      {"a lone size byte", {1, 0, 7, 4}, {1}},
      {"nothing", {}, {}},
  };
  for (const Case& c : cases) {
    std::vector<std::size_t> seen;
    const std::size_t walked = codec::walk_stream(c.stream.data(), c.stream.size(),
                                                  [&](const std::uint8_t*, std::size_t n) { seen.push_back(n); });
    EXPECT_EQ(seen, c.lengths) << c.name;
    EXPECT_EQ(walked, c.lengths.size()) << c.name;
  }
  std::vector<std::uint8_t> many;
  // The walk stops after 500 records even when more whole ones follow; at 20 ms each that is ten
  // seconds.
  for (int i = 0; i < 600; ++i) many.insert(many.end(), {1, 0, 5});
  EXPECT_EQ(codec::walk_stream(many.data(), many.size(), [](const std::uint8_t*, std::size_t) {}), 500u);
}

TEST(VoiceCodec, MissingLibrariesMeanNoCodec) {
  qm::client::media_libs::simulate_missing(true);
  qm::test::LogCapture log;
  EXPECT_FALSE(codec::available());
  // 3200 samples are ten whole blocks, so the refusal cannot come from the length.
  std::vector<std::int16_t> samples = tone(3200, 8000);
  std::vector<std::uint8_t> stream;
  std::uint32_t frames = 0;
  EXPECT_FALSE(codec::encode(samples, stream, frames));
  EXPECT_EQ(log.count("[voz] codec no disponible al encodear"), 1u);
  codec::Decoded decoded;
  // A whole record of one byte, so the framing gives no reason to refuse it.
  const std::uint8_t record[] = {1, 0, 0};
  EXPECT_FALSE(codec::decode(record, sizeof record, decoded));
  qm::client::media_libs::simulate_missing(false);
  EXPECT_TRUE(codec::available());
}

class VoicePlayback : public qm::test::AudioServiceTest {
 protected:
  // The base fixture has to be set up before the sound service is initialized.
  void SetUp() override {
    AudioServiceTest::SetUp();
    ASSERT_TRUE(audio.initialize());
  }
  int pcm_voices() const {
    int n = 0;
    for (std::size_t i = 0; i < AudioManager::kVoiceCount; ++i) n += audio.voice(i).in_use && audio.voice(i).pcm ? 1 : 0;
    return n;
  }
};

TEST_F(VoicePlayback, ASecondOfToneMakesAboutFiftyRecordsAndPlaysBack) {
  std::vector<std::int16_t> samples = tone(16000, 12000);
  std::vector<std::uint8_t> stream;
  std::uint32_t frames = 0;
  ASSERT_TRUE(codec::encode(samples, stream, frames));
  // 16000 samples are 50 blocks of 320; the upper bound leaves room for two more packets when the
  // encoder is flushed.
  EXPECT_GE(frames, 50u);
  EXPECT_LE(frames, 52u);
  EXPECT_LE(stream.size(), codec::kMaxStreamBytes);

  codec::Decoded decoded;
  ASSERT_TRUE(codec::decode(stream.data(), stream.size(), decoded));
  // The decoder picks its own rate; the note lasts its second whatever it is.
  ASSERT_GE(decoded.rate, 16000);
  // Dividing by the decoder's own rate makes the check independent of it: 48000 samples at 48000
  // Hz and 16000 at 16000 Hz are both one second. The tolerance is three packets of 20 ms.
  const double seconds = static_cast<double>(decoded.samples.size()) / decoded.rate;
  EXPECT_NEAR(seconds, 1.0, 0.06);

  // A stream cut inside its second record decodes its first only.
  const std::size_t first = 2 + (stream[0] | (stream[1] << 8));
  // Keeps the first record, the size bytes of the second and two bytes of its packet.
  std::vector<std::uint8_t> cut(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(first + 4));
  // The second record now claims 0x7FFF = 32767 bytes with only two left, so the walk has to end
  // before it.
  cut[first] = 0xFF;
  cut[first + 1] = 0x7F;
  codec::Decoded one;
  ASSERT_TRUE(codec::decode(cut.data(), cut.size(), one));
  // Samples x 1000 / rate gives milliseconds: at 48000 Hz, 960 samples are 20.
  EXPECT_EQ(one.samples.size() * 1000 / static_cast<std::size_t>(one.rate), 20u) << "one 20-ms packet";

  qm::test::LogCapture log;
  VoiceCaptureBackend backend(std::make_unique<ScriptedSource>());
  ASSERT_TRUE(backend.play(stream, frames));
  EXPECT_EQ(pcm_voices(), 1);
  for (std::size_t i = 0; i < AudioManager::kVoiceCount; ++i) {
    if (audio.voice(i).in_use) {
      // Rate and frame count have to equal the decoded ones, or the note would play at the wrong
      // speed or be cut.
      EXPECT_EQ(audio.voice(i).pcm_copy->sample_rate(), static_cast<std::uint32_t>(decoded.rate));
      EXPECT_EQ(audio.voice(i).pcm_copy->frames(), decoded.samples.size());
    }
  }
  EXPECT_EQ(log.count("[voz] reproduciendo " + std::to_string(decoded.samples.size()) + " samples"), 1u);
}

// The game as the player has it: the voice notes over the microphone, the
// update step that runs every frame, a server that records what is sent.
class VoiceAutoSend : public qm::test::ChatNetTest {
 protected:
  void SetUp() override {
    ChatNetTest::SetUp();
    auto owned = std::make_unique<ScriptedSource>();
    // The plain pointer is taken before ownership moves into the backend, and it stays valid only
    // as long as the backend lives.
    source = owned.get();
    backend = std::make_unique<VoiceCaptureBackend>(std::move(owned));
    VoiceNotes::instance().reset();
    VoiceNotes::instance().set_backend(backend.get());
  }
  void TearDown() override {
    VoiceNotes::instance().reset();
    ChatNetTest::TearDown();
  }
  ScriptedSource* source = nullptr;
  std::unique_ptr<VoiceCaptureBackend> backend;
};

TEST_F(VoiceAutoSend, TheRecordingSendsItselfInTheFrameItReachesTenSeconds) {
  VoiceNotes& notes = VoiceNotes::instance();
  ASSERT_TRUE(notes.codec_available());
  ASSERT_TRUE(notes.start_recording());
  EXPECT_EQ(source->opened_rate, 16000u);
  EXPECT_TRUE(notes.recording());

  // One sample below the limit of 10 x 16000 = 160000. The whole seconds are still 9, and nothing
  // is sent.
  source->waiting = tone(159999, 9000);
  update_steps::chat_voice_inventory_step(game);
  EXPECT_TRUE(notes.recording());
  EXPECT_EQ(notes.recording_seconds(), 9u);
  EXPECT_TRUE(sent({kMsgVoiceNote}).empty());

  // These samples carry the recording past the limit, and the same step has to stop it, send it
  // and empty it.
  source->waiting = tone(5000, 9000);
  update_steps::chat_voice_inventory_step(game);
  EXPECT_FALSE(notes.recording());
  EXPECT_FALSE(notes.has_recorded_samples()) << "sent and emptied in the same frame";
  const auto messages = sent({kMsgVoiceNote}, 1);
  ASSERT_EQ(messages.size(), 1u);
  // In the message the record count is 16 bits at offset 8 and the stream length 32 bits at offset
  // 12; the stream itself starts at 16, which the size check below relies on.
  const std::uint16_t frames = qm::shared::net::get_u16(messages[0].data() + 8);
  EXPECT_GE(frames, 450u);
  EXPECT_LE(frames, codec::kMaxRecords);
  EXPECT_EQ(messages[0].size(), 16u + qm::shared::net::get_u32(messages[0].data() + 12));
  EXPECT_EQ(notes.pending_count(), 1);
  EXPECT_FALSE(notes.take_auto_send_request()) << "the step answered it";

  // A further step without new samples must not send the note again.
  update_steps::chat_voice_inventory_step(game);
  EXPECT_EQ(sent({kMsgVoiceNote}).size(), 1u) << "only once";
}

TEST_F(VoiceAutoSend, AMicrophoneThatDoesNotOpenRecordsNothing) {
  source->opens = false;
  qm::test::LogCapture log;
  EXPECT_FALSE(VoiceNotes::instance().start_recording());
  EXPECT_FALSE(VoiceNotes::instance().recording());
  EXPECT_EQ(log.count("[voz] no se pudo abrir el microfono"), 1u);
}

}  // namespace
