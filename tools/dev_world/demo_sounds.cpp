#include "tools/dev_world/demo_sounds.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "client/effects/lighting/mix32.h"
#include "client/media/audio_manager.h"
#include "client/media/sound_archive.h"
#include "client/windows/social/pet_sounds.h"
#include "tests/support/sound_archive_writer.h"
#include "tools/dev_world/pet_service.h"

namespace qm::dev_world {

namespace {

constexpr int kSampleRate = 22050;

static_assert(std::string_view(kSoundArchivePath) == AudioManager::kArchivePath);
// "music/" + track + ".wav", as the client opens it.
static_assert(std::string_view(kMenuMusicPath).substr(6, std::string_view(kMenuMusicPath).size() - 10) ==
              AudioManager::kMenuMusicTrack);

constexpr DemoSound kDemoSounds[] = {
    {0, 8, "walking step"},
    {0, 10, "running step"},
    {2, 14, "interface click (buttons, windows opened and closed from the HUD)"},
    {2, 23, "success"},
    {2, 24, "refusal"},
    {2, 25, "question and notice"},
};

struct Tone {
  double base_hz;
  double seconds;
};

// Steps low and short, the interface higher and shorter still.
Tone tone_of(const DemoSound& sound) {
  if (sound.category == 0) return {110.0, 0.08};
  if (sound.id == 14) return {880.0, 0.04};
  return {440.0 + 110.0 * (sound.id - 23), 0.25};
}

// The seed moves each pitch by up to 7 %, so two worlds sound (slightly)
// different while one seed always sounds the same. A whole number of cycles
// ends the tone on a zero crossing rather than with a click.
qm::test::SoundBytes tone(double hz, double seconds, std::uint32_t seed, int salt) {
  const std::uint32_t v = mix32(seed ^ mix32(static_cast<std::uint32_t>(salt) * 0x9E3779B9u));
  qm::test::WavShape shape;
  shape.sample_rate = kSampleRate;
  shape.frames = static_cast<std::uint32_t>(seconds * kSampleRate);
  const double cycles = std::max(1.0, std::round(hz * seconds * (1.0 + static_cast<double>(v % 8) / 100.0)));
  shape.frequency = cycles * kSampleRate / shape.frames;
  return qm::test::make_wav(shape);
}

}  // namespace

std::span<const DemoSound> demo_sounds() { return kDemoSounds; }

std::vector<std::string> demo_pet_sound_names() {
  std::vector<std::string> names;
  const qm::client::pets::PetSoundRow* row = qm::client::pets::pet_sound_row(kEquippedDemoPetSpecies);
  if (row == nullptr) return names;
  for (const char* name : {row->step_a, row->step_b, row->idle[0], row->idle[1], row->idle[2], row->attack,
                           row->hurt, row->death}) {
    if (name != nullptr && std::find(names.begin(), names.end(), name) == names.end()) names.emplace_back(name);
  }
  return names;
}

std::string demo_sound_entry(const DemoSound& sound) {
  const char* prefix = sound.category == 0 ? "character/c" : sound.category == 1 ? "monster/m" : "effects/e";
  return prefix + std::to_string(sound.id) + ".wav";
}

void write_demo_sounds(const std::filesystem::path& folder, std::uint32_t seed) {
  std::vector<qm::test::SoundEntry> entries;
  for (const DemoSound& sound : kDemoSounds) {
    const Tone t = tone_of(sound);
    entries.push_back({demo_sound_entry(sound), tone(t.base_hz, t.seconds, seed, sound.category * 100 + sound.id)});
  }
  // The equipped pet's calls: a little higher for each, so they tell apart.
  int pet_salt = 0;
  for (const std::string& name : demo_pet_sound_names()) {
    entries.push_back({name, tone(330.0 + 55.0 * pet_salt, 0.2, seed, 2000 + pet_salt)});
    ++pet_salt;
  }
  // Under the key in force, as the client reads it.
  qm::test::write_bytes(folder / kSoundArchivePath,
                        qm::test::make_sound_archive(entries, SoundArchive::scramble_key()).bytes);
  // A low tone; the menu loops it.
  qm::test::write_bytes(folder / kMenuMusicPath, tone(220.0, 4.0, seed, 1000));
  // A fifth above the menu's, so a player hears the map begin.
  qm::test::write_bytes(folder / kMapMusicPath, tone(330.0, 4.0, seed, 1001));
}

}  // namespace qm::dev_world
