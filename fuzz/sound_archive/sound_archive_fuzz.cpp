// Opens arbitrary bytes as the sound archive, reads the entries its index
// names (and a few fixed names) and decodes what comes out. No read may hand
// out more bytes than the file holds; a decoded sound must be consistent.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "client/media/sound_archive.h"
#include "platform/audio.h"

extern "C" const char* __lsan_default_suppressions() { return "leak:libvorbis.so\n"; }

namespace {

const std::string& archive_path() {
  static const std::string path = "/tmp/fuzz_sound_archive_" + std::to_string(getpid()) + ".vrn";
  return path;
}

// The names of the first few index records, read the same way the file lays
// them out, so the fuzzer reaches entries without guessing names.
std::vector<std::string> first_names(const uint8_t* data, size_t size) {
  std::vector<std::string> names = {"effects/e1.wav", "sounds\\effects\\e1.wav", "sounds/", "a"};
  size_t at = SoundArchive::kHeaderSize;
  for (int i = 0; i < 4 && at + 2 <= size; ++i) {
    const size_t length = data[at] | data[at + 1] << 8;
    at += 2;
    if (length == 0 || at + length > size) break;
    names.emplace_back(reinterpret_cast<const char*>(data + at), length);
    at += length + 16;
  }
  return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  {
    std::ofstream out(archive_path(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  SoundArchive& archive = SoundArchive::instance();
  if (archive.open(archive_path())) {
    if (archive.entry_count() > size) std::abort();
    for (const std::string& name : first_names(data, size)) {
      const bool listed = archive.contains(name);
      const std::vector<uint8_t> bytes = archive.read(name);
      if (!bytes.empty() && !listed) std::abort();
      if (bytes.size() > size) std::abort();
      platform::audio::DecodedSound sound;
      if (!bytes.empty() && platform::audio::decode_to_float(bytes.data(), bytes.size(), &sound)) {
        if (sound.channels == 0 || sound.frames == 0 || sound.sample_rate == 0) std::abort();
        if (sound.samples.size() != sound.frames * sound.channels) std::abort();
      }
    }
  }
  archive.close();
  return 0;
}
