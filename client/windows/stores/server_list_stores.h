// Lists the server sends in series of messages: alchemy recipes, teleport
// destinations and scheduled events. A series that starts again empties its
// store; each store is capped so a server cannot grow it without bound.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct AlchemyRecipeEntry {
  std::uint16_t recipe_id = 0;
  std::uint8_t value_a = 0;
  std::uint8_t value_b = 0;
  std::array<std::int16_t, 6> ingredients{};
  std::array<std::uint16_t, 6> amounts{};
  std::uint16_t value_c = 0;
  std::uint16_t value_d = 0;
  std::string name;
};

struct TeleportDestinationEntry {
  std::uint16_t index = 0;
  std::int32_t value = 0;
  std::string name;
  std::string map_name;
};

struct ScheduledEventEntry {
  std::uint16_t index = 0;
  std::uint8_t kind = 0;
  bool enabled = false;
  bool activated = false;
  // Milliseconds since 1970 (UTC); 0 means no start is known.
  std::uint64_t start_ms = 0;
  float value = 0.0f;
  std::string name;
  std::string description;
};

template <typename Entry>
struct ServerListStore {
  // Far above any real list; entries past it are dropped.
  static constexpr std::size_t kMaxEntries = 1024;
  std::vector<Entry> entries;

  void clear() { entries.clear(); }
  void append(Entry entry) {
    if (entries.size() < kMaxEntries) entries.push_back(std::move(entry));
  }
};

ServerListStore<AlchemyRecipeEntry>& alchemy_recipe_store();
ServerListStore<TeleportDestinationEntry>& teleport_destination_store();
ServerListStore<ScheduledEventEntry>& scheduled_event_store();
