#include "client/core/sprite_tables.h"

void SpriteTable::set(std::uint64_t number, qm::shared::sprite::ISprite* sprite) {
  auto it = sheets_.find(number);
  if (it != sheets_.end()) {
    qm::shared::sprite::destroy_sprite(it->second);
    it->second = sprite;
  } else {
    sheets_.emplace(number, sprite);
  }
}

qm::shared::sprite::ISprite* SpriteTable::get(std::uint64_t number) const {
  const auto it = sheets_.find(number);
  return it != sheets_.end() ? it->second : nullptr;
}

void SpriteTable::erase(std::uint64_t number) {
  const auto it = sheets_.find(number);
  if (it == sheets_.end()) return;
  qm::shared::sprite::ISprite* sprite = it->second;
  sheets_.erase(it);
  qm::shared::sprite::destroy_sprite(sprite);
}

void SpriteTable::clear() {
  for (auto& [number, sprite] : sheets_) qm::shared::sprite::destroy_sprite(sprite);
  sheets_.clear();
}
