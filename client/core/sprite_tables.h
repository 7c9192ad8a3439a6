// The game object's sprite sheets by number, and the factory that makes them.
// Sheets are released through the sprite factory that made them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "client/assets/sprite_factory.h"

namespace qm::shared::sprite {
class ISprite;
}

// One table of sheets; owns them and releases them when cleared.
class SpriteTable {
 public:
  SpriteTable() = default;
  // `name` stands for the table in the missing-sprite report.
  explicit SpriteTable(const char* name) : name_(name) {}
  ~SpriteTable() { clear(); }
  SpriteTable(const SpriteTable&) = delete;
  SpriteTable& operator=(const SpriteTable&) = delete;

  // Replaces the sheet under `number`, releasing the old one first.
  void set(std::uint64_t number, qm::shared::sprite::ISprite* sprite);
  // The sheet, or null when there is none. Every layer of every figure asks
  // each frame, so the usual numbers are answered from an array.
  qm::shared::sprite::ISprite* get(std::uint64_t number) const {
    if (number < kDirectNumbers) return number < direct_.size() ? direct_[number] : nullptr;
    return get_far(number);
  }
  // The sheet, or a stand-in named for the archive entry a loading stage
  // meant for `number` (the table's name and the number when none did).
  qm::shared::sprite::ISprite& get_or_missing(std::int64_t number) const;
  // Numbers first .. first + count - 1 are meant for entries 0 .. count - 1
  // of `archive`, whether or not it holds them.
  void note_source(std::int64_t first, std::int64_t count, const std::string& archive);
  bool contains(std::uint64_t number) const { return sheets_.count(number) != 0; }
  // Exchanges the entries under two numbers; a lone entry moves to the other
  // number. No sheet is released: both sets stay loaded for the next swap.
  void swap_entries(std::uint64_t first, std::uint64_t second);
  // Removes the sheet under `number` and releases it; nothing when absent.
  void erase(std::uint64_t number);
  std::size_t size() const { return sheets_.size(); }
  void clear();
  // Grows whenever a number gets another sheet (set, erase, swap, clear), so
  // a drawing kept from these sheets knows when it may be out of date.
  std::uint64_t revision() const { return revision_; }
  // Calls fn(number, sheet) for every entry, in no particular order.
  template <class Fn>
  void for_each(Fn&& fn) const {
    for (const auto& entry : sheets_) fn(entry.first, entry.second);
  }

 private:
  // Sheet numbers below this (every table's usual range) are also kept by
  // index; the array grows only as far as the highest such number set.
  static constexpr std::uint64_t kDirectNumbers = 1u << 16;
  // The loading stages name a few hundred archives; more are not kept.
  static constexpr std::size_t kMaxSources = 4096;

  struct Source {
    std::int64_t first;
    std::int64_t count;
    std::string archive;
  };

  qm::shared::sprite::ISprite* get_far(std::uint64_t number) const;
  void set_direct(std::uint64_t number, qm::shared::sprite::ISprite* sprite);

  std::unordered_map<std::uint64_t, qm::shared::sprite::ISprite*> sheets_;
  std::vector<qm::shared::sprite::ISprite*> direct_;
  std::uint64_t revision_ = 0;
  const char* name_ = "sheet table";
  std::vector<Source> sources_;
};

struct SpriteTablesState {
  // Declared first so the tables release their sheets before it goes.
  std::unique_ptr<qm::shared::sprite::ISpriteFactory> sprite_factory;
  SpriteTable sprites{"sprites"};
  SpriteTable tile_sprites{"tiles"};
  std::uint8_t snow_tiles_active = 0;
  SpriteTable effect_sprites{"effects"};
  SpriteTable item_sprites{"item atlas"};
  SpriteTable equipment_sprites{"equipment"};
};
