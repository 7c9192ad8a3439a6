/*
 * Owned sheets live in sheets_, and set_direct() mirrors those with low numbers into direct_,
 * which get() reads without touching the map. A change must reach both, or a lookup could return a
 * sheet that was already released. When a lookup must give something, get_or_missing() searches
 * the noted sources from the newest back and ends with a named placeholder.
 */
#include "client/core/sprite_tables.h"

#include <utility>

#include "client/assets/null_sprite.h"

qm::shared::sprite::ISprite& SpriteTable::get_or_missing(std::int64_t number) const {
  if (number >= 0) {
    if (qm::shared::sprite::ISprite* sheet = get(static_cast<std::uint64_t>(number))) return *sheet;
  }
  // The last stage to name the number is the one whose sheet would be here.
  for (auto it = sources_.rbegin(); it != sources_.rend(); ++it) {
    // With first 100 and count 20, number 119 is entry 19 and 120 belongs to another source.
    if (number >= it->first && number - it->first < it->count) {
      return qm::shared::sprite::NullSprite::named(it->archive, number - it->first);
    }
  }
  return qm::shared::sprite::NullSprite::named(name_, number);
}

void SpriteTable::note_source(std::int64_t first, std::int64_t count, const std::string& archive) {
  if (count <= 0 || sources_.size() >= kMaxSources) return;
  sources_.push_back({first, count, archive});
}

void SpriteTable::set_direct(std::uint64_t number, qm::shared::sprite::ISprite* sprite) {
  if (number >= kDirectNumbers) return;
  if (number >= direct_.size()) {
    // Clearing a number past the end needs no slot, since get() already answers null there.
    if (sprite == nullptr) return;
    direct_.resize(number + 1, nullptr);
  }
  direct_[number] = sprite;
}

void SpriteTable::set(std::uint64_t number, qm::shared::sprite::ISprite* sprite) {
  ++revision_;
  auto it = sheets_.find(number);
  if (it != sheets_.end()) {
    qm::shared::sprite::destroy_sprite(it->second);
    it->second = sprite;
  } else {
    sheets_.emplace(number, sprite);
  }
  set_direct(number, sprite);
}

qm::shared::sprite::ISprite* SpriteTable::get_far(std::uint64_t number) const {
  const auto it = sheets_.find(number);
  return it != sheets_.end() ? it->second : nullptr;
}

void SpriteTable::erase(std::uint64_t number) {
  const auto it = sheets_.find(number);
  if (it == sheets_.end()) return;
  ++revision_;
  qm::shared::sprite::ISprite* sprite = it->second;
  // The sheet leaves both containers before it is destroyed, so neither holds a dangling pointer.
  sheets_.erase(it);
  set_direct(number, nullptr);
  qm::shared::sprite::destroy_sprite(sprite);
}

void SpriteTable::clear() {
  ++revision_;
  for (auto& [number, sprite] : sheets_) qm::shared::sprite::destroy_sprite(sprite);
  sheets_.clear();
  direct_.clear();
  sources_.clear();
}

void SpriteTable::swap_entries(std::uint64_t first, std::uint64_t second) {
  if (first == second) return;
  ++revision_;
  auto a = sheets_.find(first);
  auto b = sheets_.find(second);
  if (a != sheets_.end() && b != sheets_.end()) {
    std::swap(a->second, b->second);
    set_direct(first, a->second);
    set_direct(second, b->second);
  } else if (a != sheets_.end()) {
    // The pointer is copied out first because erasing invalidates the iterator; the sheet then
    // enters the map under its new number.
    qm::shared::sprite::ISprite* sprite = a->second;
    sheets_.erase(a);
    sheets_.emplace(second, sprite);
    set_direct(first, nullptr);
    set_direct(second, sprite);
  } else if (b != sheets_.end()) {
    qm::shared::sprite::ISprite* sprite = b->second;
    sheets_.erase(b);
    sheets_.emplace(first, sprite);
    set_direct(second, nullptr);
    set_direct(first, sprite);
  }
}
