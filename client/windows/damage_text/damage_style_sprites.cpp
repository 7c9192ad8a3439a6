/*
 * Remembers a sprite table and an index and looks the damage text's sprite up anew on each
 * request, so no sprite pointer is kept here; a static reset forgets both.
 */
#include "client/windows/damage_text/damage_style_sprites.h"

#include "client/base/static_reset.h"
#include "client/core/sprite_tables.h"

namespace qm::hud {

namespace {

SpriteTable* g_table = nullptr;
std::int32_t g_index = -1;

[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] {
  g_table = nullptr;
  g_index = -1;
});

}  // namespace

void set_damage_text_sprite(SpriteTable* table, std::int32_t index) {
  g_table = table;
  g_index = index;
}

qm::shared::sprite::ISprite* damage_text_sprite() {
  // Without a table or with a negative index, the state after a reset, there is no lookup.
  if (g_table == nullptr || g_index < 0) return nullptr;
  return g_table->get(static_cast<std::uint64_t>(g_index));
}

bool damage_text_sprite_loaded() { return damage_text_sprite() != nullptr; }

}  // namespace qm::hud
