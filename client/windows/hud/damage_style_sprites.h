// Where the damage-text style sheet lives. The table and key are kept, not
// the sprite, so a later reload under the same key is seen.
#pragma once

#include <cstdint>

class SpriteTable;

namespace qm::shared::sprite {
class ISprite;
}

namespace qm::hud {

void set_damage_style_sprites(SpriteTable* table, std::int32_t key);
// The sheet now under the stored key; null when none was set or it is empty.
qm::shared::sprite::ISprite* damage_style_sprite();

}  // namespace qm::hud
