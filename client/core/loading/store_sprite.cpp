#include "client/core/loading/store_sprite.h"

#include "client/core/sprite_tables.h"

namespace qm::loading {

void store_sprite(SpriteTable& table, std::int64_t key, qm::shared::sprite::ISprite* sprite) {
  const auto number = static_cast<std::uint64_t>(key);
  if (sprite == nullptr) {
    table.erase(number);
    return;
  }
  // Storing the sprite already there must not destroy it.
  if (table.get(number) == sprite) return;
  table.set(number, sprite);
}

}  // namespace qm::loading
