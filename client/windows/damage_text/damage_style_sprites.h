// Where the damage-text sheet lives. The table and index are kept, not the
// sprite, so a later reload under the same index is seen.
#pragma once

#include <cstdint>

class SpriteTable;

namespace qm::shared::sprite {
class ISprite;
}

namespace qm::hud {

// Registered by the loading screen; a null table unregisters.
void set_damage_text_sprite(SpriteTable* table, std::int32_t index);
// True when a table is registered, the index is not negative and the table
// holds that entry.
bool damage_text_sprite_loaded();
// The sheet now under the registered index; null when there is none.
qm::shared::sprite::ISprite* damage_text_sprite();

}  // namespace qm::hud
