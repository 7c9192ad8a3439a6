// The names the server shows in place of character names, and the per-
// character statistics that travel in the same message from the login server.
#include <algorithm>
#include <string>
#include <vector>

#include "client/base/logger.h"
#include "client/core/event_lines.h"
#include "client/core/game.h"
#include "client/world/notify/character_stats.h"
#include "client/world/notify/notify_families.h"

namespace {

constexpr std::uint16_t kAliasesSubCode = 3197;
constexpr std::size_t kAliasesLength = 3048;
constexpr std::size_t kClearAt = 6;
constexpr std::size_t kCountAt = 7;
constexpr std::size_t kEntriesAt = 8;
constexpr std::size_t kEntryBytes = 76;
constexpr std::size_t kEntryLimit = 40;
constexpr std::size_t kEntryNameWidth = 11;
constexpr std::size_t kAliasAt = 11;
constexpr std::size_t kAliasWidth = 65;

constexpr std::size_t kStatsAt = 3048;
constexpr std::size_t kStatsLength = 3237;
constexpr char kStatsMagic[4] = {'C', 'S', 'T', 'A'};
constexpr std::size_t kStatsCountAt = kStatsAt + 4;
constexpr std::size_t kStatsEntriesAt = kStatsAt + 5;
constexpr std::size_t kStatsEntryBytes = 23;
constexpr std::size_t kStatsEntryLimit = 8;

// A full table drops the new names and keeps the old: a name without an alias
// only shows as the character's own name, and the server can always clear.
void apply_aliases(NameAliasMap& aliases, const NotifyReader& m) {
  if (m.u8(kClearAt) != 0) aliases.clear();
  const std::size_t count = std::min<std::size_t>(m.u8(kCountAt), kEntryLimit);
  std::size_t dropped = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t at = kEntriesAt + i * kEntryBytes;
    const std::string name = m.text(at, kEntryNameWidth);
    if (name.empty()) continue;
    const std::string alias = m.text(at + kAliasAt, kAliasWidth);
    if (alias.empty()) {
      aliases.erase(name);
    } else if (const auto known = aliases.find(name); known != aliases.end()) {
      known->second = alias;
    } else if (aliases.size() < kNameAliasLimit) {
      aliases.emplace(name, alias);
    } else {
      ++dropped;
    }
  }
  if (dropped != 0) {
    qm::logger::write(0, qm::logger::warn,
                      "[notify] tabla de alias llena (" + std::to_string(kNameAliasLimit) +
                          " nombres); alias nuevos descartados: " + std::to_string(dropped));
  }
}

bool has_stats_magic(const NotifyReader& m) {
  for (std::size_t i = 0; i < sizeof kStatsMagic; ++i) {
    if (m.u8(kStatsAt + i) != static_cast<std::uint8_t>(kStatsMagic[i])) return false;
  }
  return true;
}

void apply_stats(const NotifyReader& m) {
  if (m.length() < kStatsLength || !has_stats_magic(m)) return;
  clear_character_stats();
  const std::size_t count = std::min<std::size_t>(m.u8(kStatsCountAt), kStatsEntryLimit);
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t at = kStatsEntriesAt + i * kStatsEntryBytes;
    const std::string name = m.text(at, kCharacterStatsNameMax);
    if (name.empty()) continue;
    CharacterStats stats;
    stats.seconds_played = m.u32(at + 11);
    stats.monsters_killed = m.u32(at + 15);
    stats.deaths = m.u32(at + 19);
    store_character_stats(name, stats);
  }
}

}  // namespace

void CGame::apply_name_aliases(const std::uint8_t* bytes, std::size_t length) {
  const NotifyReader message(bytes, length);
  if (message.length() < kAliasesLength) return;
  apply_aliases(name_aliases, message);
  apply_stats(message);
}

void CGame::on_login_list_message(const std::uint8_t* bytes, std::size_t length) {
  apply_name_aliases(bytes, length);
}

void notify_aliases(CGame& game, std::uint16_t sub_code, const NotifyReader& message) {
  if (sub_code != kAliasesSubCode) return;
  // The reader holds the received bytes; a copy gives the member its plain
  // (bytes, length) form without reaching past what arrived.
  std::vector<std::uint8_t> bytes(message.length());
  message.copy(0, bytes.data(), bytes.size());
  game.apply_name_aliases(bytes.data(), bytes.size());
}
