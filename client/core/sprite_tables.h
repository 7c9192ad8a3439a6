// The game object's sprite sheets by number, and the factory that makes them.
// Sheets are released through the sprite factory that made them.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "client/assets/sprite_factory.h"

namespace qm::shared::sprite {
class ISprite;
}

// One table of sheets; owns them and releases them when cleared.
class SpriteTable {
 public:
  SpriteTable() = default;
  ~SpriteTable() { clear(); }
  SpriteTable(const SpriteTable&) = delete;
  SpriteTable& operator=(const SpriteTable&) = delete;

  // Replaces the sheet under `number`, releasing the old one first.
  void set(std::uint64_t number, qm::shared::sprite::ISprite* sprite);
  // The sheet, or null when there is none.
  qm::shared::sprite::ISprite* get(std::uint64_t number) const;
  bool contains(std::uint64_t number) const { return sheets_.count(number) != 0; }
  // Exchanges the entries under two numbers; a lone entry moves to the other
  // number. No sheet is released: both sets stay loaded for the next swap.
  void swap_entries(std::uint64_t first, std::uint64_t second);
  // Removes the sheet under `number` and releases it; nothing when absent.
  void erase(std::uint64_t number);
  std::size_t size() const { return sheets_.size(); }
  void clear();
  // Calls fn(number, sheet) for every entry, in no particular order.
  template <class Fn>
  void for_each(Fn&& fn) const {
    for (const auto& entry : sheets_) fn(entry.first, entry.second);
  }

 private:
  std::unordered_map<std::uint64_t, qm::shared::sprite::ISprite*> sheets_;
};

struct SpriteTablesState {
  // Declared first so the tables release their sheets before it goes.
  std::unique_ptr<qm::shared::sprite::ISpriteFactory> sprite_factory;
  SpriteTable sprites;
  SpriteTable tile_sprites;
  std::uint8_t snow_tiles_active = 0;
  SpriteTable effect_sprites;
  SpriteTable item_sprites;
  SpriteTable equipment_sprites;
};
