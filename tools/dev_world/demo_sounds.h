// The development world's sounds: short tones in the sound archive for the
// effects a player hears on the way from the login screen into the demo map,
// a menu track and the demo map's track in the music folder, all derived from
// the world's seed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace qm::dev_world {

// Where the client looks for them, below the game folder.
inline constexpr const char* kSoundArchivePath = "sounds/sounds.vrn";
inline constexpr const char* kMenuMusicPath = "music/audioscreenmediate.wav";
// The tune of the regions without one of their own, the demo map among them.
inline constexpr const char* kMapMusicPath = "music/maintm.wav";

// One bank sound the client plays: category 0 character, 2 effect.
struct DemoSound {
  int category = 0;
  int id = 0;
  const char* role = "";
};

// The bank sounds the archive holds, in archive order.
std::span<const DemoSound> demo_sounds();

// The named sounds of the pet the world shows beside the player, as its
// kind's row lists them; the archive holds each once.
std::vector<std::string> demo_pet_sound_names();

// The archive entry name the client reads a bank sound from.
std::string demo_sound_entry(const DemoSound& sound);

// Writes the archive and the two tracks into `folder`. Throws
// std::runtime_error when a file cannot be written.
void write_demo_sounds(const std::filesystem::path& folder, std::uint32_t seed);

}  // namespace qm::dev_world
