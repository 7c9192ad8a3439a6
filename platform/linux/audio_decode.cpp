// Whole-file decoding to float through libsndfile's virtual I/O.
#include <algorithm>
#include <limits>

#include "platform/linux/audio_internal.h"

namespace platform::audio {
namespace detail {
namespace {

sf_count_t io_length(void* user) { return static_cast<ByteReader*>(user)->size(); }

sf_count_t io_seek(sf_count_t offset, int whence, void* user) {
  auto* reader = static_cast<ByteReader*>(user);
  SeekFrom from = SeekFrom::kStart;
  if (whence == SEEK_CUR) from = SeekFrom::kCurrent;
  if (whence == SEEK_END) from = SeekFrom::kEnd;
  if (!reader->seek(offset, from)) return -1;
  return reader->tell();
}

sf_count_t io_read(void* buffer, sf_count_t count, void* user) {
  return std::max<int64_t>(0, static_cast<ByteReader*>(user)->read(buffer, count));
}

sf_count_t io_write(const void*, sf_count_t, void*) { return 0; }

sf_count_t io_tell(void* user) { return static_cast<ByteReader*>(user)->tell(); }

}  // namespace

SF_VIRTUAL_IO& reader_io() {
  static SF_VIRTUAL_IO io{io_length, io_seek, io_read, io_write, io_tell};
  return io;
}

SoundFile::SoundFile(ByteReader& reader) {
  // The decoder takes the reader's cursor for the start of the file.
  reader.seek(0, SeekFrom::kStart);
  file_ = sf_open_virtual(&reader_io(), SFM_READ, &info_, &reader);
  if (file_ && (!playable_channels(info_.channels) || info_.samplerate <= 0)) {
    sf_close(file_);
    file_ = nullptr;
  }
}

SoundFile::~SoundFile() {
  if (file_) sf_close(file_);
}

}  // namespace detail

namespace {

// Ten minutes of 48 kHz stereo: a bound for sounds decoded whole, so a tiny
// compressed file that claims hours cannot exhaust memory.
constexpr std::size_t kMaxDecodedSamples = std::size_t{48000} * 2 * 600;
constexpr sf_count_t kChunkFrames = 4096;

}  // namespace

bool decode_to_float(ByteReader& reader, DecodedSound* out) {
  if (!out) return false;
  detail::SoundFile file(reader);
  if (!file.ok()) return false;
  const auto channels = static_cast<std::size_t>(file.info().channels);
  const std::size_t sample_cap = kMaxDecodedSamples - kMaxDecodedSamples % channels;

  std::vector<float> samples;
  // The header's frame count is only a hint: trust it for the first
  // reservation up to a modest size and let real frames grow the buffer.
  const sf_count_t claimed = file.info().frames;
  if (claimed > 0) {
    const auto hint = static_cast<uint64_t>(claimed) * channels;
    samples.reserve(static_cast<std::size_t>(std::min<uint64_t>(hint, std::size_t{1} << 20)));
  }
  std::vector<float> chunk(static_cast<std::size_t>(kChunkFrames) * channels);
  for (;;) {
    const sf_count_t got = sf_readf_float(file.get(), chunk.data(), kChunkFrames);
    if (got <= 0) break;
    const auto count = static_cast<std::size_t>(got) * channels;
    if (samples.size() + count > sample_cap) return false;
    samples.insert(samples.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(count));
  }
  if (samples.empty()) return false;
  out->frames = samples.size() / channels;
  out->channels = static_cast<uint32_t>(channels);
  out->sample_rate = static_cast<uint32_t>(file.info().samplerate);
  out->samples = std::move(samples);
  return true;
}

bool decode_to_float(const void* bytes, std::size_t size, DecodedSound* out) {
  if (!bytes || size == 0) return false;
  MemoryReader reader(bytes, size);
  return decode_to_float(reader, out);
}

bool read_sound_info(ByteReader& reader, SoundInfo* out) {
  if (!out) return false;
  const int64_t cursor = reader.tell();
  bool ok = false;
  {
    detail::SoundFile file(reader);
    if (file.ok()) {
      // Some decoders answer "unknown" with the largest count.
      const sf_count_t frames = file.info().frames;
      out->frames = frames > 0 && frames != SF_COUNT_MAX ? static_cast<uint64_t>(frames) : 0;
      out->channels = static_cast<uint32_t>(file.info().channels);
      out->sample_rate = static_cast<uint32_t>(file.info().samplerate);
      ok = true;
    }
  }
  reader.seek(cursor, SeekFrom::kStart);
  return ok;
}

}  // namespace platform::audio
