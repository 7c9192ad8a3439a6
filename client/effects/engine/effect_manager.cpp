/*
 * Owns the effect records through the slot array and gives other code bounds-checked access to
 * them. Free functions beside it forward new effects to a manager and keep the process-wide
 * suppression byte, which callers save, set and put back in pairs.
 */
#include "client/effects/engine/effect_manager.h"

#include "client/base/static_reset.h"

namespace {

// A function-local static exists from its first use, so the byte is usable even while other
// statics are being initialised.
std::uint8_t& suppression_byte() {
  static std::uint8_t byte = 0;
  return byte;
}
[[maybe_unused]] const bool kSuppressionReset =
    qm::shared::register_static_reset([] { suppression_byte() = 0; });

}  // namespace

EffectManager::EffectManager(CGame* game) : game_(game) {}

EffectManager::~EffectManager() { clear(); }

void EffectManager::clear() {
  for (auto& effect : slots) effect.reset();
}

void EffectManager::add_effect(int type, int src_x, int src_y, int dst_x, int dst_y, int frame,
                               int value, int value2) {
  // The narrowing changes values that do not fit: a frame of 200 arrives as −56.
  create_effect(static_cast<std::int16_t>(type), src_x, src_y, dst_x, dst_y,
                static_cast<std::int8_t>(frame), value, value2);
}

CEffect* EffectManager::slot(int index) {
  if (index < 0 || index >= kSlots) return nullptr;
  return slots[static_cast<std::size_t>(index)].get();
}

const CEffect* EffectManager::slot(int index) const {
  if (index < 0 || index >= kSlots) return nullptr;
  return slots[static_cast<std::size_t>(index)].get();
}

int EffectManager::live_count() const {
  int count = 0;
  for (const auto& effect : slots) count += effect != nullptr ? 1 : 0;
  return count;
}

void add_effect(EffectManager* manager, int type, int src_x, int src_y, int dst_x, int dst_y,
                int frame, int value, int value2) {
  if (manager != nullptr) manager->add_effect(type, src_x, src_y, dst_x, dst_y, frame, value, value2);
}

std::uint8_t effects_suppressed() { return suppression_byte(); }

void exchange_effect_flag(std::uint8_t& saved, int set) {
  saved = suppression_byte();
  // A zero set leaves the current value alone, so a nested scope cannot switch off suppression
  // begun by an outer one.
  if (set != 0) suppression_byte() = 1;
}

void restore_effect_flag(std::uint8_t saved) { suppression_byte() = saved; }
