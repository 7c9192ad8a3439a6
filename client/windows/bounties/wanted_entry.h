// The outlaw records of the wanted list as the server sends them, the
// answer's parser and the search, town and sort rules of the board.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#pragma pack(push, 1)
struct WantedEntry {
  char name[11];
  std::uint16_t level;
  std::uint8_t town;
  std::uint8_t character_class;
  std::uint8_t unused_15;
  std::uint8_t figure_kind;
  std::uint8_t wanted_level;
  std::uint8_t unused_18;
  std::uint8_t progress;
  std::uint8_t ek_bonus;
  std::uint32_t gold;
  std::uint8_t item_flag;
  std::uint8_t figure[68];
};
#pragma pack(pop)
static_assert(sizeof(WantedEntry) == 94, "the entry is the wire record byte for byte");

inline constexpr std::size_t kWantedEntries = 32;
inline constexpr int kWantedMaxLevel = 5;

// An entry with no data yet: the figure's item layers shown as nothing.
WantedEntry empty_wanted_entry();

// Copies the answer (sub-code 3116) into `entries` and returns the new count.
// Count 0 leaves the entries as they were; a message too short for its count
// keeps the whole entries it holds.
int parse_wanted_list(const std::uint8_t* message, std::size_t length,
                      std::array<WantedEntry, kWantedEntries>& entries);

enum class WantedSort : int { Reward = 0, Level = 1, Wanted = 2 };

// The indices of the entries shown, best first; ties keep arrival order.
// `key` is matched case-insensitively inside the names; tab 0 keeps every
// town. Returns the visible count.
int filter_and_sort_entries(const std::array<WantedEntry, kWantedEntries>& entries, int count,
                            std::string_view key, int tab, int sort,
                            std::array<int, kWantedEntries>& out);

std::string lower_ascii(std::string_view text);
std::string_view entry_name(const WantedEntry& entry);

// Display words of the entry's fields.
const char* wanted_town_name(std::uint8_t town);
const char* wanted_class_name(std::uint8_t character_class);
// "MAX" at the top level, else the progress in percent.
std::string wanted_progress_text(const WantedEntry& entry);
// The bar's filled width of `full`, progress capped at 100 %.
float wanted_progress_fill(const WantedEntry& entry, float full);
// Poster tilt in degrees, from the name's length and the poster's place.
float wanted_poster_tilt(std::string_view name, int place);
