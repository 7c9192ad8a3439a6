// Voice notes as they travel: mono 16-bit samples at 16 000 Hz cut into
// 20-ms Opus packets, each stored as a record (a u16 little-endian size,
// then the packet), at most 500 records and 32 768 bytes in all.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace qm::client::voice_codec {

inline constexpr int kSampleRate = 16000;
inline constexpr std::size_t kFrameSamples = 320;
inline constexpr std::size_t kMaxRecords = 500;
inline constexpr std::size_t kMaxStreamBytes = 32768;
// Ten seconds: the longest recording, and the most a note may decode to.
inline constexpr std::size_t kMaxSamples = 160000;
inline constexpr int kMaxSeconds = 10;

// The media library is there with an Opus encoder and decoder; the codecs
// are looked up once per process.
bool available();

// Raises a quiet recording towards a peak of 27 000 (at most x8); returns
// the gain found, which is applied only above 1.05.
double normalise(std::vector<std::int16_t>& samples);

// Encodes whole 20-ms blocks (a shorter tail is dropped) and always empties
// `samples`. False, with an empty stream and 0 frames, when fewer than 320
// samples came, the codec is missing or fails, or the stream is too long.
bool encode(std::vector<std::int16_t>& samples, std::vector<std::uint8_t>& stream,
            std::uint32_t& frames);

// Calls `record` for each packet in order; stops at a size of 0, at a record
// that runs past the end, or after 500 records. Returns the records walked.
std::size_t walk_stream(const std::uint8_t* data, std::size_t size,
                        const std::function<void(const std::uint8_t*, std::size_t)>& record);

struct Decoded {
  std::vector<std::int16_t> samples;
  int rate = kSampleRate;
};
// False without codec, data or any decoded sample. The output stops at ten
// seconds at the decoder's rate.
bool decode(const std::uint8_t* data, std::size_t size, Decoded& out);

}  // namespace qm::client::voice_codec
