/*
 * Holds the row tables of the GENERAL and EVENTS pages and turns a raw value into screen text.
 * Three small builders fill a StatRow as a section title, a plain value or a value marked as new.
 * rows_of_page hands out views of the tables, and the window takes the number in a value row as an
 * index into the fifty stored values, then passes the figure it finds to value_text. The order
 * here is the order on screen.
 */
#include "client/windows/titles/statistics_rows.h"

#include <array>
#include <cstdio>

#include "client/core/game_queries.h"

namespace stat_row_tables {

namespace {

constexpr StatRow section(const char* title) { return {title, nullptr, 0, kNumber, false}; }
constexpr StatRow value(const char* label, int n, int format = kNumber) { return {nullptr, label, n, format, false}; }
constexpr StatRow fresh(const char* label, int n) { return {nullptr, label, n, kNumber, true}; }

// The array size must match the list: a missing entry would leave a row with neither title nor
// label, which the window takes for a value row and builds a string from the null label.
constexpr std::array<StatRow, 34> kGeneral{{
    section("PROGRESS"),
    value("Level", 0),
    value("Majestic Points", 1),
    value("Contribution", 2),
    value("Reputation", 3),
    value("Achievements", 4),
    value("Bestiary", 5),
    value("Character Age", 6, kDays),
    value("Time Played", 7, kHoursMinutes),
    section("COMBAT"),
    value("Mob Kills", 8),
    value("Elite Mob Kills", 9),
    value("Boss Kills", 10),
    value("World Boss Kills", 11),
    value("Party Mob Kills", 12),
    value("Enemy Kills", 13),
    value("PvP Deaths", 14),
    fresh("Highest Mob Kills in 5 Seconds", 15),
    section("PROFESSIONS"),
    value("Ores Mined", 16),
    value("Fish Caught", 17),
    value("Crops Harvested", 18),
    value("Potions Brewed", 19),
    value("Items Crafted", 20),
    value("Godly Upgrades", 21),
    value("Repairs", 22),
    section("ECONOMY"),
    value("Most Gold Held", 23),
    fresh("Gold Looted", 24),
    value("Auction Sales", 25),
    value("Auction Purchases", 26),
    value("Mails Sent", 27),
    fresh("Potions Chugged", 28),
    fresh("Tiles Travelled", 29),
}};

// Value numbers carry on where kGeneral stops: 0..29 there and 30..49 here, so each of the fifty
// is used once.
constexpr std::array<StatRow, 25> kEvents{{
    section("CRUSADE"),
    value("Crusade Wins", 30),
    value("Relics Destroyed", 31),
    section("INVASION"),
    value("Invasions Joined", 32),
    value("Top 1 Finishes", 33),
    value("Top 10 Finishes", 34),
    value("Invaders Killed", 35),
    value("Invasion Bosses", 36),
    section("SURVIVAL"),
    value("Survival Wins", 37),
    value("Top 3 Finishes", 38),
    value("Survival Kills", 39),
    section("PVP EVENTS"),
    value("Arena Wins", 40),
    value("Gladiator Wins", 41),
    value("War of Factions Wins", 42),
    value("Team vs Team Wins", 43),
    value("Last Blood Wins", 44),
    value("Flag Captures", 45),
    value("Guild War Wins", 46),
    section("BOUNTY BOARD"),
    value("Bounties Claimed", 47),
    value("Bounties Survived", 48),
    value("Bounty Gold Pot", 49),
}};

}  // namespace

// The tables have static storage, so a returned span stays valid for the whole run.
std::span<const StatRow> rows_of_page(int page) {
  if (page == 0) return kGeneral;
  if (page == 2) return kEvents;
  return {};
}

std::string value_text(const StatRow& row, std::int64_t raw, bool loaded) {
  if (!loaded) return "-";
  const auto v = static_cast<std::uint64_t>(raw < 0 ? 0 : raw);
  if (row.format == kHoursMinutes) {
    char text[48];
    // 7384 seconds are 2 hours with 184 seconds left over, shown as "2h 03m".
    std::snprintf(text, sizeof text, "%lluh %02llum", static_cast<unsigned long long>(v / 3600),
                  static_cast<unsigned long long>(v % 3600 / 60));
    return text;
  }
  std::string text = format_number_grouped(v);
  if (row.format == kDays) text += raw == 1 ? " day" : " days";
  return text;
}

}  // namespace stat_row_tables
