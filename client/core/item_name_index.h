// Item definitions by name: the first id (1..6999) of each name in the game's
// item table, built on the first lookup after the table changed, so a chat
// line's item links do not walk 7000 names each.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class CItem;

class ItemNameIndex {
 public:
  using Table = std::vector<std::unique_ptr<CItem>>;

  // Whoever fills or replaces definitions calls it; the next lookup rebuilds.
  void mark_stale() { stale_ = true; }

  // The first id whose name equals `name` byte for byte; 0 when none.
  std::uint16_t first_id(const Table& table, std::string_view name) const;
  // The first id whose name, as a zero-padded field of 41 bytes, equals the
  // first 41 bytes of `field` (which holds at least that many); 0 when none.
  std::uint16_t first_id_of_field(const Table& table, const char* field) const;

 private:
  // Looks names up without copying them.
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
  };
  using Names = std::unordered_map<std::string, std::uint16_t, NameHash, std::equal_to<>>;

  void rebuild(const Table& table) const;

  mutable bool stale_ = true;
  mutable Names by_name_;
  // Keyed by the field without its trailing zeros.
  mutable Names by_field_;
};
