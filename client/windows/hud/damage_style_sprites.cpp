/*
 * Keeps a pointer to a table it does not own, with a key, and looks the sprite up again on every
 * call.
 */
#include "client/windows/hud/damage_style_sprites.h"

#include "client/core/sprite_tables.h"

namespace qm::hud {

namespace {
SpriteTable* g_table = nullptr;
std::int32_t g_key = 0;
}  // namespace

void set_damage_style_sprites(SpriteTable* table, std::int32_t key) {
  g_table = table;
  g_key = key;
}

qm::shared::sprite::ISprite* damage_style_sprite() {
  // A negative key is refused before the cast, which would turn it into a huge unsigned one.
  if (g_table == nullptr || g_key < 0) return nullptr;
  return g_table->get(static_cast<std::uint64_t>(g_key));
}

}  // namespace qm::hud
