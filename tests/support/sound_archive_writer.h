// Sound archives and WAV files made by the tests: the archive writer scrambles
// with the key it is given (the reader's key in force), the WAV generator
// makes short tones in the common PCM shapes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/asset_writer.h"

namespace qm::test {

using SoundBytes = std::vector<std::uint8_t>;

struct SoundEntry {
  std::string name;
  SoundBytes plain;
};

struct SoundArchiveFile {
  SoundBytes bytes;
  std::vector<std::size_t> record_offsets;  // where each index record starts
  std::vector<std::size_t> entry_offsets;   // where each entry's bytes start
};

// Header, index in the given order (duplicates kept), then every entry's
// scrambled bytes in the same order.
SoundArchiveFile make_sound_archive(const std::vector<SoundEntry>& entries, std::string_view key,
                                    std::uint32_t version = 1);

// The writing direction of the entry scrambling, done independently of the
// reader so a fault on either side shows.
SoundBytes scramble_sound_entry(const SoundBytes& plain, std::string_view key);

// Patching written archives (write_bytes and put_u32 come with the asset writer).
void put_u16(SoundBytes& out, std::size_t at, std::uint16_t value);
void put_u64(SoundBytes& out, std::size_t at, std::uint64_t value);

enum class WavSample { kPcm8, kPcm16, kFloat32 };

struct WavShape {
  int channels = 1;
  int sample_rate = 22050;
  std::uint32_t frames = 441;
  WavSample sample = WavSample::kPcm16;
  double frequency = 440.0;
};

// A RIFF/WAVE file with a sine tone of the given shape.
SoundBytes make_wav(const WavShape& shape = {});

}  // namespace qm::test
