/*
 * Synthesises a short rising tone as 16-bit samples, runs it through the voice codec and writes
 * the result as a length-prefixed file; a failed encode leaves the frame count at 0, and the
 * writer then creates nothing.
 */
#include "tools/dev_world/art_voice_note.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>

#include "client/media/voice_codec.h"

namespace qm::dev_world {

DemoVoiceNote make_demo_voice_note() {
  namespace codec = qm::client::voice_codec;
  constexpr double kSeconds = 1.4;
  const auto count = static_cast<std::size_t>(kSeconds * codec::kSampleRate);
  std::vector<std::int16_t> samples(count);
  double phase = 0.0;
  for (std::size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / codec::kSampleRate;
    // 300 Hz up to 900 Hz, softened at both ends so it does not click.
    const double hz = 300.0 + 600.0 * t / kSeconds;
    // The phase is summed step by step because the pitch changes: sin(2 pi hz t) with a moving hz
    // would sweep too fast.
    phase += 2.0 * M_PI * hz / codec::kSampleRate;
    // Fades in over 0.05 s and out over 0.1 s; at t = 0.025 the factor is 0.5.
    const double envelope = std::min({1.0, t / 0.05, (kSeconds - t) / 0.1});
    samples[i] = static_cast<std::int16_t>(9000.0 * envelope * std::sin(phase));
  }
  DemoVoiceNote note;
  std::uint32_t frames = 0;
  if (codec::encode(samples, note.stream, frames)) note.frames = static_cast<std::uint16_t>(frames);
  return note;
}

void write_demo_voice_note(const std::filesystem::path& folder) {
  const DemoVoiceNote note = make_demo_voice_note();
  if (note.frames == 0) return;
  const std::filesystem::path path = folder / kDemoVoiceNotePath;
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  // Low byte first: 300 frames are written as 0x2C, 0x01.
  const char size[2] = {static_cast<char>(note.frames & 0xFF), static_cast<char>(note.frames >> 8)};
  out.write(size, 2);
  out.write(reinterpret_cast<const char*>(note.stream.data()), static_cast<std::streamsize>(note.stream.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace qm::dev_world
