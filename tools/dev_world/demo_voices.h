// The development world's spoken lines: a second or two of a synthetic,
// voice-like murmur (syllables of a buzzing tone through vowel resonances,
// no recorded speech) as MP3, for every line the guide speaks in the demo
// tutorial file and every line of the bosses' cut-scenes. English only: the
// client falls back to it in any other language.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace qm::dev_world {

// Who speaks a line: it sets the pitch.
enum class Speaker { guide, boss, reply_male, reply_female };

struct DemoVoiceLine {
  // Below the game folder, as the client opens it.
  std::string path;
  Speaker speaker = Speaker::guide;
  // The line's text, or its key where it has none: the clip's length and
  // its syllables follow it.
  std::string words;
};

// The guide's keys (steps, menu help, city guide chapters) read from the demo
// tutorial file, its reminders, and each boss's four cut-scene parts.
std::vector<DemoVoiceLine> demo_voice_lines();

// The clip of one line as MP3 bytes; empty when this machine's sound library
// cannot write MP3.
std::vector<std::uint8_t> make_voice_clip(const DemoVoiceLine& line, std::uint32_t seed);

// Writes every line's clip into `folder`; without MP3 writing it notes that
// on stderr and writes none (the guide then gives each line up, as in a game
// folder without voices). Throws std::runtime_error when a file cannot be
// written.
void write_demo_voices(const std::filesystem::path& folder, std::uint32_t seed);

}  // namespace qm::dev_world
