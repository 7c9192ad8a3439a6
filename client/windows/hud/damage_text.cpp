/*
 * Hands damage records to a drawer function that other code sets; without a drawer or records,
 * nothing is drawn. The registered static reset empties the drawer, so it must be set again before
 * damage text can appear.
 */
#include "client/windows/hud/damage_text.h"

#include "client/base/static_reset.h"
#include "client/windows/hud/damage_style_sprites.h"

namespace qm::hud {
namespace {

DamageTextDrawer& drawer() {
  // Built on first use, so it is ready whichever caller comes first.
  static DamageTextDrawer instance;
  return instance;
}

[[maybe_unused]] const bool kReset =
    qm::shared::register_static_reset([] { drawer() = nullptr; });

}  // namespace

bool damage_text_sprite_loaded() { return damage_style_sprite() != nullptr; }

void draw_damage_text(int style_setting, const DamageTextRecord* records, int count, int x, int y,
                      float size, std::uint32_t now) {
  if (records == nullptr || count <= 0) return;
  if (drawer()) drawer()(style_setting, records, count, x, y, size, now);
}

void set_damage_text_drawer(DamageTextDrawer d) { drawer() = std::move(d); }

}  // namespace qm::hud
