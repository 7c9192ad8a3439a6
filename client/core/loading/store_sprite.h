// How every loader puts a sprite into a table: a failed sprite (null) erases
// the key, so no older sprite survives under it.
#pragma once

#include <cstdint>

class SpriteTable;

namespace qm::shared::sprite {
class ISprite;
}

namespace qm::loading {

// Takes ownership of `sprite`; the sprite it replaces, or that null erases,
// is destroyed.
void store_sprite(SpriteTable& table, std::int64_t key, qm::shared::sprite::ISprite* sprite);

}  // namespace qm::loading
