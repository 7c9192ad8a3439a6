#include "client/effects/items/item_use_fx.h"

#include "client/assets/clock.h"
#include "client/base/static_reset.h"

ItemUseFx& ItemUseFx::instance() {
  static ItemUseFx fx;
  return fx;
}

void ItemUseFx::start(int slot) {
  if (slot < 0 || slot >= 50) return;
  ItemUseFx& fx = instance();
  fx.slot_ = slot;
  fx.started_ms_ = static_cast<std::uint32_t>(qm::shared::get_time_ms());
}

namespace {
[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] { ItemUseFx::instance().reset(); });
}  // namespace
