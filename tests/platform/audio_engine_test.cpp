/*
 * Exercises playback, streaming, capture and device look-up against the null output, which
 * consumes sound in real time on a thread of its own. Sources are made from a started engine,
 * optionally under a group, and are then played and polled until they end. Tests of normal
 * playback share a fixture that starts an engine; those about start failures, competing engines or
 * device choice build their own. Since one engine can run at a time in the process, a test must
 * not leave one running.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "platform/audio.h"
#include "platform/linux/audio_internal.h"
#include "tests/platform/audio_test_util.h"

namespace {

using platform::audio::CaptureDevice;
using platform::audio::DecodedSound;
using platform::audio::DeviceKind;
using platform::audio::Engine;
using platform::audio::MemoryReader;
using platform::audio::Sample;
using platform::audio::SourceKind;
using platform::audio::SourceState;
using qm::test::wait_until;

// A quiet sine with a peak of 0.25. The phase follows the sample index, not the frame, so the two
// channels of a stereo tone differ slightly.
std::shared_ptr<Sample> tone(uint64_t frames, uint32_t channels = 1, uint32_t rate = 22050) {
  std::vector<float> samples(frames * channels);
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = 0.25f * std::sin(static_cast<float>(i) * 0.1f);
  return Sample::from_float(samples.data(), frames, channels, rate);
}

// GoogleTest builds a new fixture for each test, so volumes and sources do not carry over. Groups
// and voices are locals of the test body and are therefore destroyed before the engine.
class AudioEngine : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(engine.start()); }
  Engine engine;
};

TEST_F(AudioEngine, StartsOnTheNullOutput) {
  EXPECT_TRUE(engine.is_started());
  // No device was asked for, so the default counts as the requested one, and its name is reported
  // as empty.
  EXPECT_TRUE(engine.opened_requested_device());
  EXPECT_EQ(engine.device_name(), "");
  EXPECT_GT(engine.sample_rate(), 0u);
}

// The gain a voice gets is its own volume times its group's times the
// master volume, and every change reaches the output object.
TEST_F(AudioEngine, GainsMultiplyAndReachTheOutput) {
  auto group = engine.create_group();
  ASSERT_TRUE(group);
  auto voice = engine.create_voice(tone(64), group.get());
  ASSERT_TRUE(voice);
  auto free_voice = engine.create_voice(tone(64), nullptr);
  ASSERT_TRUE(free_voice);
  struct Case {
    float master, group, voice, expected;
  };
  // Row three multiplies out as 0.5 * 0.8 * 0.5 = 0.2. Volumes above 1 end up as a gain of 1,
  // negative ones as 0, and a NaN voice volume gives silence instead of spreading through the
  // product.
  const Case cases[] = {
      {1.0f, 1.0f, 1.0f, 1.0f},   {0.5f, 1.0f, 1.0f, 0.5f},    {0.5f, 0.8f, 0.5f, 0.2f},
      {1.0f, 0.0f, 1.0f, 0.0f},   {1.5f, 2.0f, 1.0f, 1.0f},    {-0.2f, 1.0f, 1.0f, 0.0f},
      {1.0f, 0.25f, NAN, 0.0f},   {0.8f, 0.5f, 0.6875f, 0.275f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.master << " " << c.group << " " << c.voice);
    engine.set_master_volume(c.master);
    group->set_volume(c.group);
    voice->set_volume(c.voice);
    free_voice->set_volume(1.0f);
    EXPECT_NEAR(voice->effective_gain(), c.expected, 1e-5f);
    // The effective gain is the computed figure and the applied gain is what the output object
    // holds. Checking both catches a change that is calculated but not passed on.
    EXPECT_NEAR(voice->applied_gain(), c.expected, 1e-4f);
    // Uses the volumes read back from the objects, not the row's inputs, which may be out of
    // range.
    EXPECT_NEAR(group->effective_gain(), group->volume() * engine.master_volume(), 1e-6f);
    EXPECT_NEAR(free_voice->applied_gain(), engine.master_volume(), 1e-4f) << "a voice in no group";
  }
  // A group that goes away leaves its voices under the master volume alone.
  engine.set_master_volume(0.5f);
  // At 0.1 the group would pull the voice down to 0.05, so the 0.5 expected after the reset shows
  // that its factor is gone and the gain was applied anew.
  group->set_volume(0.1f);
  voice->set_volume(1.0f);
  group.reset();
  EXPECT_EQ(voice->group(), nullptr);
  EXPECT_NEAR(voice->applied_gain(), 0.5f, 1e-4f);
}

TEST_F(AudioEngine, PanIsClampedAndKeptPerVoice) {
  auto mono = engine.create_voice(tone(64, 1), nullptr);
  auto stereo = engine.create_voice(tone(64, 2), nullptr);
  ASSERT_TRUE(mono && stereo);
  // Each pair is the pan that is set and the pan read back. Values beyond either side stop at 1 or
  // -1, and NaN becomes the centre.
  const float pans[][2] = {{0.0f, 0.0f}, {0.5f, 0.5f}, {-1.0f, -1.0f}, {3.0f, 1.0f}, {-7.0f, -1.0f}, {NAN, 0.0f}};
  for (const auto& p : pans) {
    mono->set_pan(p[0]);
    stereo->set_pan(p[0]);
    EXPECT_FLOAT_EQ(mono->pan(), p[1]);
    EXPECT_FLOAT_EQ(stereo->pan(), p[1]);
  }
}

// Stereo sources are panned as a balance: the far channel drops linearly,
// the near one keeps its level.
TEST(AudioBalance, FarChannelDropsNearOneStays) {
  namespace d = platform::audio::detail;
  // Columns are pan, left gain and right gain. A pan of -0.25 leans left, so the left stays at 1
  // and the right falls to 1 - 0.25 = 0.75.
  const float table[][3] = {{0.0f, 1.0f, 1.0f}, {0.5f, 0.5f, 1.0f}, {1.0f, 0.0f, 1.0f},
                            {-0.25f, 1.0f, 0.75f}, {-1.0f, 1.0f, 0.0f}};
  for (const auto& row : table) {
    EXPECT_FLOAT_EQ(d::balance_left(row[0]), row[1]) << row[0];
    EXPECT_FLOAT_EQ(d::balance_right(row[0]), row[2]) << row[0];
  }
}

TEST_F(AudioEngine, ShortVoiceStopsPlayingOnItsOwn) {
  for (uint32_t channels : {1u, 2u}) {
    SCOPED_TRACE(channels);
    auto voice = engine.create_voice(tone(441, channels), nullptr);  // 20 ms
    ASSERT_TRUE(voice);
    // Runs the stereo voice off centre, so that the balance path is used during real playback too.
    if (channels == 2) voice->set_pan(-0.5f);
    // Idle means not yet played; once a voice has run out it reports stopped and does not return
    // to idle.
    EXPECT_EQ(voice->state(), SourceState::kIdle);
    voice->play();
    EXPECT_TRUE(voice->is_playing());
    EXPECT_TRUE(wait_until([&] { return !voice->is_playing(); }));
    EXPECT_EQ(voice->state(), SourceState::kStopped);
  }
}

TEST_F(AudioEngine, LoopingVoiceKeepsPlayingUntilStopped) {
  auto voice = engine.create_voice(tone(221), nullptr);  // 10 ms
  ASSERT_TRUE(voice);
  voice->set_looping(true);
  voice->play();
  // 221 frames at 22050 Hz last about 10 ms, so this sleep spans roughly twelve passes.
  std::this_thread::sleep_for(std::chrono::milliseconds(120));
  EXPECT_TRUE(voice->is_playing()) << "a loop outlives its length many times over";
  EXPECT_TRUE(voice->looping());
  // Clearing the flag during playback lets the current pass run out, so the end has to be waited
  // for. An explicit stop, below, takes effect by the time the call returns.
  voice->set_looping(false);
  EXPECT_TRUE(wait_until([&] { return !voice->is_playing(); }));
  voice->set_looping(true);
  voice->play();
  voice->stop();
  EXPECT_EQ(voice->state(), SourceState::kStopped);
}

TEST_F(AudioEngine, SixteenBitSamplesPlay) {
  const std::vector<int16_t> pcm(320, 1000);
  auto sample = Sample::from_s16(pcm.data(), pcm.size(), 1, 16000);
  ASSERT_TRUE(sample);
  // 320 frames / 16000 Hz = 0.02 s.
  EXPECT_DOUBLE_EQ(sample->duration_seconds(), 0.02);
  auto voice = engine.create_voice(sample, nullptr);
  ASSERT_TRUE(voice);
  voice->play();
  EXPECT_TRUE(voice->is_playing());
  EXPECT_TRUE(wait_until([&] { return !voice->is_playing(); }));
}

// A refused sample comes back as a null pointer, so callers must test it before making a voice.
TEST(AudioSample, RejectsEmptyOrInconsistentInput) {
  const float f[4] = {0.5f, 2.0f, -3.0f, NAN};
  EXPECT_FALSE(Sample::from_float(nullptr, 4, 1, 8000));
  EXPECT_FALSE(Sample::from_float(f, 0, 1, 8000));
  EXPECT_FALSE(Sample::from_float(f, 4, 0, 8000));
  // Nine channels are refused although the rate and pointer are valid, so the channel count has an
  // upper limit as well as a lower one.
  EXPECT_FALSE(Sample::from_float(f, 4, 9, 8000));
  EXPECT_FALSE(Sample::from_float(f, 4, 1, 0));
  // 2^62 frames of 2 channels make 2^63 samples, and their size in bytes no longer fits 64 bits.
  // The refusal must come before the buffer is read, as it holds four floats.
  EXPECT_FALSE(Sample::from_float(f, uint64_t{1} << 62, 2, 8000));
  DecodedSound short_of_frames;
  short_of_frames.samples = {0.1f, 0.2f};
  // Claims three mono frames but carries two samples; trusting the count would read past the
  // vector.
  short_of_frames.frames = 3;
  short_of_frames.channels = 1;
  short_of_frames.sample_rate = 8000;
  EXPECT_FALSE(Sample::from_decoded(short_of_frames));
  // Out-of-range and NaN floats are clipped, not wrapped.
  auto sample = Sample::from_float(f, 4, 1, 8000);
  ASSERT_TRUE(sample);
  // 0.5 becomes 16384, 2.0 stops at 32767 and -3.0 at -32768. NaN also lands on -32768, unlike
  // pan, where it gives the centre.
  EXPECT_EQ(sample->pcm()[0], 16384);
  EXPECT_EQ(sample->pcm()[1], 32767);
  EXPECT_EQ(sample->pcm()[2], -32768);
  EXPECT_EQ(sample->pcm()[3], -32768);
}

TEST_F(AudioEngine, StreamsPlayFromAReaderAndLoop) {
  auto group = engine.create_group();
  const std::vector<uint8_t> wav = qm::test::short_wav(882, 22050, 2);  // 40 ms
  // The reader is handed over with its own copy of the bytes, so the stream does not depend on the
  // local vector.
  auto stream = engine.create_stream(std::make_unique<MemoryReader>(wav), group.get());
  ASSERT_TRUE(stream);
  EXPECT_EQ(stream->kind(), SourceKind::kStream);
  EXPECT_EQ(stream->channels(), 2u);
  EXPECT_EQ(stream->sample_rate(), 22050u);
  EXPECT_NEAR(stream->duration_seconds(), 0.04, 1e-9);
  group->set_volume(0.5f);
  stream->set_volume(0.5f);
  // Streams follow the same gain rule as voices: 0.5 for the group times 0.5 for the stream, with
  // the master still at 1.
  EXPECT_NEAR(stream->applied_gain(), 0.25f, 1e-4f);
  stream->set_pan(0.5f);
  stream->play();
  EXPECT_TRUE(stream->is_playing());
  EXPECT_TRUE(wait_until([&] { return !stream->is_playing(); }));

  auto loop = engine.create_stream(std::make_unique<MemoryReader>(qm::test::short_wav(441)), nullptr);
  ASSERT_TRUE(loop);
  loop->set_looping(true);
  loop->play();
  // The file lasts 20 ms, so staying alive for 150 ms requires the stream to go back to the start
  // of its data several times.
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  EXPECT_TRUE(loop->is_playing());
  loop->stop();
  EXPECT_EQ(loop->state(), SourceState::kStopped);
}

TEST_F(AudioEngine, UndecodableStreamIsRefused) {
  const std::vector<uint8_t> junk(300, 0x5A);
  EXPECT_FALSE(engine.create_stream(std::make_unique<MemoryReader>(junk), nullptr));
  EXPECT_FALSE(engine.create_stream(nullptr, nullptr));
  EXPECT_FALSE(engine.create_voice(nullptr, nullptr));
  // A refused source must not be left in the engine's list.
  EXPECT_EQ(engine.source_count(), 0u);
}

TEST_F(AudioEngine, SourcesListShowsEachVoiceState) {
  auto group = engine.create_group();
  group->set_volume(0.5f);
  auto a = engine.create_voice(tone(64), group.get());
  auto b = engine.create_voice(tone(22050), nullptr);
  a->set_pan(-0.25f);
  b->set_looping(true);
  b->play();
  // The list follows creation order, so entry 0 is the idle voice in the group and entry 1 the
  // looping one. The second tone lasts a full second and loops, so it cannot end before its state
  // is read.
  const auto list = engine.sources();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].group, group.get());
  EXPECT_FLOAT_EQ(list[0].pan, -0.25f);
  EXPECT_EQ(list[0].state, SourceState::kIdle);
  EXPECT_NEAR(list[0].effective_gain, 0.5f, 1e-6f);
  EXPECT_NEAR(list[0].applied_gain, 0.5f, 1e-4f);
  EXPECT_TRUE(list[1].looping);
  EXPECT_EQ(list[1].state, SourceState::kPlaying);
  b.reset();
  // The engine does not keep a voice alive: dropping the caller's pointer takes it off the list.
  EXPECT_EQ(engine.source_count(), 1u);
}

// Stopping the engine silences what it made; the objects stay usable and a
// restarted engine plays the same samples again.
TEST_F(AudioEngine, StopSilencesSourcesAndRestartPlaysAgain) {
  auto sample = tone(22050);
  auto group = engine.create_group();
  auto voice = engine.create_voice(sample, group.get());
  voice->set_looping(true);
  voice->play();
  ASSERT_TRUE(voice->is_playing());
  // Stopping cuts voices loose: their group becomes null and the applied gain zero. Calls on them
  // are still accepted, but play has no effect.
  engine.stop();
  EXPECT_FALSE(engine.is_started());
  EXPECT_EQ(voice->state(), SourceState::kStopped);
  EXPECT_FLOAT_EQ(voice->applied_gain(), 0.0f);
  EXPECT_EQ(voice->group(), nullptr);
  voice->play();
  EXPECT_FALSE(voice->is_playing());
  group->set_volume(0.3f);  // a group of a stopped engine stays a plain number
  // A stopped engine creates nothing, so callers get null here and must start it again first.
  EXPECT_FALSE(engine.create_voice(sample, nullptr));
  EXPECT_FALSE(engine.create_group());

  ASSERT_TRUE(engine.start());
  // The sample holds its own sound data and survives the restart, but a new voice is made from it
  // for the new run.
  auto again = engine.create_voice(sample, nullptr);
  ASSERT_TRUE(again);
  again->play();
  EXPECT_TRUE(again->is_playing());
}

TEST(AudioEngineFailure, ForcedFailureMakesEverythingRefuse) {
  // This switch sits outside any engine and also turns capture off. Only EXPECT checks stand
  // between setting and clearing it, so a failed check does not leave it on for later tests.
  platform::audio::force_start_failure(true);
  Engine engine;
  EXPECT_FALSE(engine.start());
  EXPECT_FALSE(engine.is_started());
  EXPECT_EQ(engine.sample_rate(), 0u);
  EXPECT_FALSE(engine.create_group());
  EXPECT_FALSE(engine.create_voice(tone(64), nullptr));
  EXPECT_FALSE(engine.create_stream(std::make_unique<MemoryReader>(qm::test::short_wav(64)), nullptr));
  CaptureDevice capture;
  EXPECT_FALSE(CaptureDevice::is_available());
  EXPECT_FALSE(capture.open(16000));
  EXPECT_FALSE(capture.is_open());
  platform::audio::force_start_failure(false);
  // The same engine object that failed before can start once the cause is gone.
  EXPECT_TRUE(engine.start());
}

// The output's device context is process-wide: a second engine waits for
// the first to stop instead of sharing it.
TEST(AudioEngineFailure, OneEngineRunsAtATime) {
  Engine first;
  Engine second;
  ASSERT_TRUE(first.start());
  EXPECT_FALSE(second.start());
  // Only a different engine is refused; the one already running may start again, which is also how
  // it changes device.
  EXPECT_TRUE(first.start()) << "restarting the running engine is fine";
  first.stop();
  EXPECT_TRUE(second.start());
}

// Device calls answer on a machine without a sound card and never crash.
TEST(AudioDevices, ListsAndLookUpsAnswerSafely) {
  const auto outputs = platform::audio::list_devices(DeviceKind::kPlayback);
  const auto inputs = platform::audio::list_devices(DeviceKind::kCapture);
  for (const auto& name : outputs) EXPECT_FALSE(name.empty());
  for (const auto& name : inputs) EXPECT_FALSE(name.empty());
  platform::audio::DeviceId id;
  id.bytes[0] = 'x';
  // Look-up treats an empty name as not found, whereas starting an engine without a name selects
  // the default device.
  EXPECT_FALSE(platform::audio::find_device_id("", DeviceKind::kPlayback, &id));
  EXPECT_FALSE(platform::audio::find_device_id("no such device here", DeviceKind::kPlayback, &id));
  EXPECT_FALSE(platform::audio::find_device_id("no such microphone", DeviceKind::kCapture, &id));
  EXPECT_FALSE(platform::audio::find_device_id(std::string(300, 'a'), DeviceKind::kPlayback, &id));
  EXPECT_EQ(id.bytes[0], 'x') << "a failed look-up leaves the id alone";
  // The list depends on the machine, so exact matching is checked with whatever name comes first.
  // Cutting its last character must make the look-up fail.
  if (!outputs.empty()) {
    ASSERT_TRUE(platform::audio::find_device_id(outputs.front(), DeviceKind::kPlayback, &id));
    EXPECT_EQ(id.name(), outputs.front());
    // Equal length, byte for byte: a prefix is not a match.
    EXPECT_FALSE(platform::audio::find_device_id(outputs.front().substr(0, outputs.front().size() - 1),
                                                 DeviceKind::kPlayback, &id));
  }
}

TEST(AudioDevices, NullOutputIsListed) {
  const auto outputs = platform::audio::list_devices(DeviceKind::kPlayback);
  EXPECT_NE(std::find(outputs.begin(), outputs.end(), "No Output"), outputs.end());
}

TEST(AudioDevices, UnknownOutputLeavesSoundOnTheDefaultDevice) {
  Engine engine;
  // An unknown name does not make the start fail. A caller that needs to know whether its choice
  // was honoured must ask opened_requested_device, since sound plays either way.
  ASSERT_TRUE(engine.start("no such device here"));
  EXPECT_FALSE(engine.opened_requested_device());
  EXPECT_EQ(engine.device_name(), "");
  auto voice = engine.create_voice(tone(22050), nullptr);
  ASSERT_TRUE(voice);
  voice->play();
  EXPECT_TRUE(voice->is_playing());
}

TEST(AudioDevices, NamedOutputDeviceCarriesTheSound) {
  const auto outputs = platform::audio::list_devices(DeviceKind::kPlayback);
  ASSERT_FALSE(outputs.empty());
  Engine engine;
  ASSERT_TRUE(engine.start(outputs.front()));
  EXPECT_TRUE(engine.opened_requested_device());
  EXPECT_EQ(engine.device_name(), outputs.front());
  // The sample is made once and used on both devices; only the voice is created anew after the
  // second start.
  auto sample = tone(441);
  auto voice = engine.create_voice(sample, nullptr);
  ASSERT_TRUE(voice);
  voice->play();
  EXPECT_TRUE(voice->is_playing());
  EXPECT_TRUE(wait_until([&] { return !voice->is_playing(); }));
  // Moving back to the default device keeps the same sample playable.
  ASSERT_TRUE(engine.start());
  EXPECT_EQ(engine.device_name(), "");
  auto again = engine.create_voice(sample, nullptr);
  again->play();
  EXPECT_TRUE(again->is_playing());
}

TEST(AudioCapture, OpensOnlyWhatExists) {
  CaptureDevice capture;
  // A zero rate, three channels and an unknown name are each refused, whether or not the machine
  // has a microphone.
  EXPECT_FALSE(capture.open(0));
  EXPECT_FALSE(capture.open(16000, 3));
  EXPECT_FALSE(capture.open(16000, 1, "no such microphone"));
  EXPECT_FALSE(capture.is_open());
  // Taking samples from a closed device returns zero even with a null destination.
  EXPECT_EQ(capture.take_samples(nullptr), 0u);
  // Without a capture device a plain open must fail cleanly, and the rest of the test has nothing
  // to run on.
  if (!CaptureDevice::is_available()) {
    EXPECT_FALSE(capture.open(16000));
    return;
  }
  ASSERT_TRUE(capture.open(16000));
  EXPECT_EQ(capture.sample_rate(), 16000u);
  // Mono is the default when no channel count is passed.
  EXPECT_EQ(capture.channels(), 1u);
  capture.close();
  EXPECT_FALSE(capture.is_open());
}

}  // namespace
