// Small helpers of the sound engine tests: WAV bytes made in memory and a
// bounded wait for the output's own thread.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace qm::test {

// Every test binary that touches the sound engine uses the null output, so
// it passes on a machine without a sound card even when run by hand.
inline const bool kAudioNullOutput = [] {
  setenv("ALSOFT_DRIVERS", "null", 1);
  return true;
}();

inline void put_u16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
inline void put_u32(std::vector<uint8_t>& out, uint32_t v) {
  put_u16(out, v & 0xFFFF);
  put_u16(out, v >> 16);
}
inline void put_tag(std::vector<uint8_t>& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

// A canonical RIFF/WAVE file. format 1 = integer PCM, 3 = IEEE float.
// `data_size_override` lets a test claim more data than follows.
inline std::vector<uint8_t> wav_bytes(uint16_t format, uint16_t channels, uint32_t rate,
                                      uint16_t bits, const std::vector<uint8_t>& data,
                                      int64_t data_size_override = -1) {
  std::vector<uint8_t> out;
  const uint32_t data_size =
      data_size_override >= 0 ? static_cast<uint32_t>(data_size_override) : static_cast<uint32_t>(data.size());
  put_tag(out, "RIFF");
  put_u32(out, static_cast<uint32_t>(36 + data.size()));
  put_tag(out, "WAVE");
  put_tag(out, "fmt ");
  put_u32(out, 16);
  put_u16(out, format);
  put_u16(out, channels);
  put_u32(out, rate);
  put_u32(out, rate * channels * (bits / 8));
  put_u16(out, static_cast<uint16_t>(channels * (bits / 8)));
  put_u16(out, bits);
  put_tag(out, "data");
  put_u32(out, data_size);
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

inline std::vector<uint8_t> pcm16_data(const std::vector<int16_t>& samples) {
  std::vector<uint8_t> out;
  for (int16_t s : samples) put_u16(out, static_cast<uint16_t>(s));
  return out;
}

inline std::vector<uint8_t> float_data(const std::vector<float>& samples) {
  std::vector<uint8_t> out(samples.size() * 4);
  std::memcpy(out.data(), samples.data(), out.size());
  return out;
}

// `frames` of a quiet ramp, mono 16-bit PCM.
inline std::vector<uint8_t> short_wav(uint32_t frames, uint32_t rate = 22050, uint16_t channels = 1) {
  std::vector<int16_t> samples(static_cast<std::size_t>(frames) * channels);
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>((i % 64) * 100);
  return wav_bytes(1, channels, rate, 16, pcm16_data(samples));
}

// Polls `done` until it holds or `limit` passes; the output plays in real
// time on its own thread, so endings can only be waited for.
inline bool wait_until(const std::function<bool()>& done,
                       std::chrono::milliseconds limit = std::chrono::milliseconds(3000)) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return done();
}

}  // namespace qm::test
