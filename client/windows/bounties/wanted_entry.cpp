// Parsing and ordering of the wanted list; no drawing here.
#include "client/windows/bounties/wanted_entry.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <numeric>

#include "client/windows/bounties/wanted_list_texts.h"

namespace {

// Turns the server's raw answer into WantedEntry records and picks what the board shows from them.
// parse_wanted_list fills the caller's array, filter_and_sort_entries then builds a list of
// indices into it without moving a record, and the small helpers turn single fields into words, a
// bar width or a tilt. Nothing is kept between calls.
constexpr std::size_t kCountAt = 6;
constexpr std::size_t kEntriesAt = 7;
constexpr std::size_t kNameEnd = 10;
constexpr std::size_t kFigurePairsAt = 28;
constexpr std::size_t kFigurePairs = 8;
constexpr int kFullProgress = 100;
constexpr int kTiltSteps = 7;
constexpr int kTiltNameFactor = 37;
constexpr int kTiltPlaceFactor = 11;
constexpr float kTiltMiddle = 3.0f;
constexpr float kTiltDegrees = 2.5f;

// A larger key is listed first. A sort number outside the enum falls back to the gold reward.
std::int64_t sort_key(const WantedEntry& e, int sort) {
  switch (static_cast<WantedSort>(sort)) {
    case WantedSort::Level:
      return e.level;
    case WantedSort::Wanted:
      // Progress is one byte, at most 255, so it never outweighs a level: level 3 at 40 gives
      // 3040, level 2 at 255 gives 2255.
      return static_cast<std::int64_t>(e.wanted_level) * 1000 + e.progress;
    case WantedSort::Reward:
    default:
      return e.gold;
  }
}

}  // namespace

WantedEntry empty_wanted_entry() {
  WantedEntry entry{};
  for (std::size_t i = 0; i < kFigurePairs; ++i) {
    std::uint8_t* pair = entry.figure + kFigurePairsAt + 4 * i;
    pair[2] = 0xFF;
    pair[3] = 0xFF;
  }
  return entry;
}

int parse_wanted_list(const std::uint8_t* message, std::size_t length,
                      std::array<WantedEntry, kWantedEntries>& entries) {
  if (message == nullptr || length <= kCountAt) return 0;
  std::size_t count = std::min<std::size_t>(message[kCountAt], kWantedEntries);
  // Whole records only: 200 bytes leave 193 after the header, which hold 2 entries of 94.
  const std::size_t present = length > kEntriesAt ? (length - kEntriesAt) / sizeof(WantedEntry) : 0;
  count = std::min(count, present);
  for (std::size_t i = 0; i < count; ++i) {
    std::memcpy(&entries[i], message + kEntriesAt + i * sizeof(WantedEntry), sizeof(WantedEntry));
    // The wire name may fill all 11 bytes, so the last one is forced to end it.
    entries[i].name[kNameEnd] = '\0';
  }
  return static_cast<int>(count);
}

std::string lower_ascii(std::string_view text) {
  std::string out(text);
  // tolower is undefined for negative values, which a plain char above 127 can be.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string_view entry_name(const WantedEntry& entry) {
  return {entry.name, ::strnlen(entry.name, sizeof entry.name)};
}

int filter_and_sort_entries(const std::array<WantedEntry, kWantedEntries>& entries, int count,
                            std::string_view key, int tab, int sort,
                            std::array<int, kWantedEntries>& out) {
  const std::string needle = lower_ascii(key);
  const int n = std::clamp(count, 0, static_cast<int>(kWantedEntries));
  int kept = 0;
  for (int i = 0; i < n; ++i) {
    const WantedEntry& e = entries[static_cast<std::size_t>(i)];
    if (tab != 0 && tab != e.town) continue;
    if (!needle.empty() && lower_ascii(entry_name(e)).find(needle) == std::string::npos) continue;
    out[static_cast<std::size_t>(kept++)] = i;
  }
  // Only the first `kept` slots are meaningful; the rest of `out` keeps its old values.
  std::stable_sort(out.begin(), out.begin() + kept, [&](int a, int b) {
    return sort_key(entries[static_cast<std::size_t>(a)], sort) > sort_key(entries[static_cast<std::size_t>(b)], sort);
  });
  return kept;
}

const char* wanted_town_name(std::uint8_t town) {
  if (town == 1 || town == 2) return wanted_texts::kTabs[town];
  return wanted_texts::kTraveler;
}

const char* wanted_class_name(std::uint8_t character_class) {
  return character_class < 3 ? wanted_texts::kClasses[character_class] : wanted_texts::kUnknownClass;
}

std::string wanted_progress_text(const WantedEntry& entry) {
  if (entry.wanted_level >= kWantedMaxLevel) return wanted_texts::kMax;
  return std::to_string(entry.progress) + "%";
}

float wanted_progress_fill(const WantedEntry& entry, float full) {
  return static_cast<float>(std::min<int>(entry.progress, kFullProgress)) * full / static_cast<float>(kFullProgress);
}

float wanted_poster_tilt(std::string_view name, int place) {
  // With place 0 or higher, k runs 0 to 6, giving -2.5 to 2.5 degrees. Five letters at place 2:
  // 207 % 7 = 4, about 0.83 degrees.
  const int k = (static_cast<int>(name.size()) * kTiltNameFactor + kTiltPlaceFactor * place) % kTiltSteps;
  return (static_cast<float>(k) - kTiltMiddle) / kTiltMiddle * kTiltDegrees;
}
