// The week's hall of fame as the last notification 3219 carried it, kept for
// the whole run whether the officer's window is open or not.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

struct HallOfFameEntry {
  std::string name;
  std::uint32_t enemy_kills = 0;
  std::uint16_t achievements = 0;
  std::int32_t points_x10 = 0;
  std::uint8_t marker = 0;
};

struct HallOfFame {
  static constexpr std::size_t kBytes = 250;
  static constexpr std::uint8_t kMaxEntries = 10;
  static constexpr std::size_t kEntriesAt = 20;
  static constexpr std::size_t kEntryBytes = 23;
  static constexpr std::size_t kNameBytes = 11;

  std::uint8_t loaded = 0;
  // The message's first 250 bytes; what a shorter message lacks stays zero.
  std::array<std::uint8_t, kBytes> bytes{};

  std::uint32_t seconds_left() const;
  std::uint8_t count() const;
  std::uint8_t own_rank() const;
  std::int32_t own_points_x10() const;
  // Entry 0..9; the name stops at its terminator or at the field's end.
  HallOfFameEntry entry(std::size_t index) const;
};

HallOfFame& hall_of_fame();

namespace hall_of_fame_text {
inline constexpr const char* kTitle = "Hall of Fame \u2014 this week";
inline constexpr const char* kPlayer = "Player";
inline constexpr const char* kKills = "EKs";
inline constexpr const char* kAchievements = "Achv";
inline constexpr const char* kPoints = "Pts";
inline constexpr const char* kNobody = "Nobody has scored this week yet.";
inline constexpr const char* kRank = "%d.";
inline constexpr const char* kUnsigned = "%u";
inline constexpr const char* kSigned = "%d";
inline constexpr const char* kCloses = "Closes in %ud %uh";
inline constexpr const char* kStatues = "Top 1 and Top 2 stand outside the Cityhall";
inline constexpr const char* kOutside = "You have %d pts \u2014 not in the top 10 yet";
inline constexpr const char* kOwnRank = "You are #%u with %d pts";
}  // namespace hall_of_fame_text

// What the page shows of the record: the rows drawn (0 before any record),
// the window height, the closing line, and the player's own line (empty
// before any record).
int hall_of_fame_rows(const HallOfFame& record);
int hall_of_fame_height(const HallOfFame& record);
std::string hall_of_fame_closes_line(const HallOfFame& record);
std::string hall_of_fame_own_line(const HallOfFame& record);
// Entry `rank` (1-based): its name's colour and its numbers' colour, ARGB.
std::uint32_t hall_of_fame_name_colour(const HallOfFame& record, int rank);
std::uint32_t hall_of_fame_value_colour(const HallOfFame& record, int rank);

void on_hall_of_fame_notify(const std::uint8_t* message, std::size_t length);
