/*
 * Produces sound archives and WAV files in memory, byte by byte in little-endian order, so the
 * result does not depend on the host. An archive is written in one pass over the index and one
 * over the data, which works because scrambling keeps each entry's size. The offsets returned
 * beside the bytes tell a test where to patch with the put functions.
 */
#include "tests/support/sound_archive_writer.h"

#include <cmath>
#include <cstring>

namespace qm::test {

namespace {

void append_u16(SoundBytes& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void append_u32(SoundBytes& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void append_u64(SoundBytes& out, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void append_text(SoundBytes& out, const char* text) {
  out.insert(out.end(), text, text + std::strlen(text));
}

}  // namespace

// Overwrites in place and never grows the buffer: `at()` throws when the field would run past the
// end.
void put_u16(SoundBytes& out, std::size_t at, std::uint16_t value) {
  for (int i = 0; i < 2; ++i) out.at(at + i) = static_cast<std::uint8_t>(value >> (8 * i));
}
void put_u64(SoundBytes& out, std::size_t at, std::uint64_t value) {
  for (int i = 0; i < 8; ++i) out.at(at + i) = static_cast<std::uint8_t>(value >> (8 * i));
}

// Each byte is XORed with its key byte, then rotated left by that key byte's low three bits. Plain
// 0xC1 with key 0x53 gives 0x92, and rotating by 3 gives 0x94. The key repeats along the entry and
// restarts at the next one; it must not be empty unless the entry is.
SoundBytes scramble_sound_entry(const SoundBytes& plain, std::string_view key) {
  SoundBytes out(plain.size());
  for (std::size_t i = 0; i < plain.size(); ++i) {
    const auto k = static_cast<std::uint8_t>(key[i % key.size()]);
    const unsigned r = k & 7u;
    unsigned b = static_cast<std::uint8_t>(plain[i] ^ k);
    if (r != 0) b = ((b << r) | (b >> (8 - r))) & 0xFFu;
    out[i] = static_cast<std::uint8_t>(b);
  }
  return out;
}

SoundArchiveFile make_sound_archive(const std::vector<SoundEntry>& entries, std::string_view key,
                                    std::uint32_t version) {
  SoundArchiveFile file;
  SoundBytes& out = file.bytes;
  append_text(out, "VRNS");
  append_u32(out, version);
  append_u32(out, static_cast<std::uint32_t>(entries.size()));
  append_u32(out, 0);
  std::size_t data_at = out.size();
  // The index size has to be known before the first record is written, because records hold
  // absolute data offsets. A single entry named with 5 characters takes 2 + 5 + 16 = 23 bytes
  // after the 16-byte header, so its data starts at 39.
  for (const SoundEntry& e : entries) data_at += 2 + e.name.size() + 16;
  for (const SoundEntry& e : entries) {
    file.record_offsets.push_back(out.size());
    append_u16(out, static_cast<std::uint16_t>(e.name.size()));
    out.insert(out.end(), e.name.begin(), e.name.end());
    append_u64(out, data_at);
    append_u64(out, e.plain.size());
    file.entry_offsets.push_back(data_at);
    data_at += e.plain.size();
  }
  // Must follow the order of the index loop, which assigned the offsets by adding up sizes.
  for (const SoundEntry& e : entries) {
    const SoundBytes scrambled = scramble_sound_entry(e.plain, key);
    out.insert(out.end(), scrambled.begin(), scrambled.end());
  }
  return file;
}

// The default shape gives 441 frames of 2 bytes, so 882 data bytes behind 44 bytes of headers. The
// rate must not be zero, as the phase step divides by it.
SoundBytes make_wav(const WavShape& shape) {
  const int bytes_per_sample = shape.sample == WavSample::kPcm8 ? 1 : (shape.sample == WavSample::kPcm16 ? 2 : 4);
  const std::uint32_t block = static_cast<std::uint32_t>(bytes_per_sample * shape.channels);
  const std::uint32_t data_size = block * shape.frames;
  SoundBytes out;
  append_text(out, "RIFF");
  // The RIFF size leaves out its own 8-byte chunk header: 4 bytes for WAVE, 24 for the format
  // chunk and 8 for the data chunk's header make 36.
  append_u32(out, 36 + data_size);
  append_text(out, "WAVE");
  append_text(out, "fmt ");
  append_u32(out, 16);
  // Format tag 3 is IEEE float, 1 is integer PCM.
  append_u16(out, shape.sample == WavSample::kFloat32 ? 3 : 1);
  append_u16(out, static_cast<std::uint16_t>(shape.channels));
  append_u32(out, static_cast<std::uint32_t>(shape.sample_rate));
  append_u32(out, static_cast<std::uint32_t>(shape.sample_rate) * block);
  append_u16(out, static_cast<std::uint16_t>(block));
  append_u16(out, static_cast<std::uint16_t>(bytes_per_sample * 8));
  append_text(out, "data");
  append_u32(out, data_size);
  const double step = 2.0 * 3.14159265358979323846 * shape.frequency / shape.sample_rate;
  for (std::uint32_t f = 0; f < shape.frames; ++f) {
    // Half amplitude, so the peaks stay clear of full scale in each sample format.
    const double v = 0.5 * std::sin(step * f);
    // Channels are interleaved and carry the same value.
    for (int c = 0; c < shape.channels; ++c) {
      switch (shape.sample) {
        case WavSample::kPcm8:
          // 8-bit WAV samples are unsigned with silence at 128, so this tone stays within 65 to
          // 191.
          out.push_back(static_cast<std::uint8_t>(128 + static_cast<int>(v * 127)));
          break;
        case WavSample::kPcm16:
          append_u16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(v * 32767)));
          break;
        case WavSample::kFloat32: {
          const float x = static_cast<float>(v);
          std::uint32_t bits = 0;
          // Copies the float's bit pattern; a cast would convert the value to an integer.
          std::memcpy(&bits, &x, 4);
          append_u32(out, bits);
          break;
        }
      }
    }
  }
  return out;
}

}  // namespace qm::test
