// Decodes arbitrary bytes as a sound file, whole and header only; a result
// must be self-consistent.
#include <cstdint>
#include <cstdlib>

#include "platform/audio.h"

// The system's Vorbis decoder leaks its header state on some broken Ogg
// streams; that is outside our code and would stop every run.
extern "C" const char* __lsan_default_suppressions() { return "leak:libvorbis.so\n"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::audio::MemoryReader reader(data, size);
  platform::audio::SoundInfo info;
  if (platform::audio::read_sound_info(reader, &info) && reader.tell() != 0) std::abort();

  platform::audio::DecodedSound sound;
  if (platform::audio::decode_to_float(data, size, &sound)) {
    if (sound.channels == 0 || sound.frames == 0 || sound.sample_rate == 0) std::abort();
    if (sound.samples.size() != sound.frames * sound.channels) std::abort();
  }
  return 0;
}
