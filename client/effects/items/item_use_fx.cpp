/*
 * Keeps one 64-bit word per inventory slot for a potion use that awaits its answer.
 * ItemUseFx::start checks the item and packs variant and time into the word, and take unpacks and
 * erases it. Zero means nothing is pending, which is why the time is stored plus one: the first
 * variant is itself 0.
 */
#include "client/effects/items/item_use_fx.h"

#include <algorithm>

#include "client/assets/clock.h"
#include "client/base/static_reset.h"
#include "client/core/game.h"
#include "client/windows/items/item.h"
#include "client/world/player/player_record.h"

namespace {

constexpr int kConsumable = 1;
constexpr int kFirstPotionEffect = 4;
constexpr int kLastPotionEffect = 6;

bool in_range(int slot) { return slot >= 0 && slot < kPendingUseSlots; }

}  // namespace

ItemUseFx& ItemUseFx::instance() {
  static ItemUseFx fx;
  return fx;
}

// A slot holding anything but a matching potion returns early and leaves an earlier pending use in
// place.
void ItemUseFx::start(CGame& game, int slot) {
  if (!in_range(slot) || game.player == nullptr) return;
  const auto& held = game.player->inventory[static_cast<std::size_t>(slot)];
  if (held == nullptr) return;
  const CItem* definition = game.get_item_config(held->id);
  if (definition == nullptr || definition->type != kConsumable) return;
  const int effect = definition->effect_type;
  if (effect < kFirstPotionEffect || effect > kLastPotionEffect) return;
  const auto now = static_cast<std::uint32_t>(qm::shared::get_time_ms());
  // Effect type 5 at time 1000 gives variant 1 and a low half of 1001, which take turns back into
  // 1 and 1000.
  const auto variant = static_cast<std::uint64_t>(effect - kFirstPotionEffect);
  // In the last millisecond before the clock wraps, time + 1 is 0 and a red
  // potion's word would read as no use: it counts from the wrap instead.
  const std::uint32_t stamp = std::max(now + 1u, 1u);
  instance().pending_[static_cast<std::size_t>(slot)] = (variant << 32) | stamp;
}

std::optional<PendingUse> ItemUseFx::take(int slot) {
  if (!in_range(slot)) return std::nullopt;
  const std::uint64_t w = pending_[static_cast<std::size_t>(slot)];
  // Erased on reading, so a repeated confirmation finds nothing.
  pending_[static_cast<std::size_t>(slot)] = 0;
  if (w == 0) return std::nullopt;
  PendingUse use;
  use.variant = static_cast<int>(w >> 32);
  use.used_ms = static_cast<std::uint32_t>(w) - 1u;
  return use;
}

void ItemUseFx::clear(int slot) {
  if (in_range(slot)) pending_[static_cast<std::size_t>(slot)] = 0;
}

std::uint64_t ItemUseFx::word(int slot) const {
  return in_range(slot) ? pending_[static_cast<std::size_t>(slot)] : 0;
}

namespace {
[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] { ItemUseFx::instance().reset(); });
}  // namespace
