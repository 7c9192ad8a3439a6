// The guide explains an NPC's action menu the first time a character opens
// that kind of menu; what each character has been shown is kept in a small
// append-only file so it is not explained again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

class CGame;

namespace qm::client::navi {

// One "name|key" line per key shown, for every character of this computer.
inline constexpr const char* kSeenKeysPath = "save/navi_menu_seen.txt";
// A runaway file is read no further than this, so the key set stays small.
inline constexpr std::size_t kSeenFileMaxBytes = std::size_t{1} << 20;
inline constexpr std::uint32_t kMenuNoteMinMs = 3000;
// Room after the voice line before the next note starts.
inline constexpr std::uint32_t kMenuNoteVoiceTailMs = 250;

inline constexpr const char* kMenuOpenedLog = "[Navi] menu de NPC abierto: tipo {} \xE2\x80\x94 {} ayuda(s) para el";
inline constexpr const char* kSeenFileCutLog = "[Navi] '{}' pasa de {} bytes: leo solo el comienzo";
inline constexpr const char* kSeenKeyRefusedLog =
    "[Navi] no guardo una clave vista: el nombre o la clave lleva CR, LF o '|'";

// Once a frame from the guide's update, after the reminders.
void menu_help_tick(CGame& game);
// How long a menu help note stays: max(3000, voice + 250).
std::uint32_t note_duration_ms();
// Makes the seen keys those of the player's character; cheap when the
// character has not changed.
void load_seen_keys(const CGame& game);
// Remembers `key` for the character of the seen keys in the file.
void append_seen_key(const std::string& key);

// The keys that `text` (the seen file's bytes) holds for `name`; reads no
// further than kSeenFileMaxBytes and drops the line cut there.
std::set<std::string> parse_seen_keys(std::string_view text, const std::string& name);

}  // namespace qm::client::navi
