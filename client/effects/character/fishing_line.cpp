#include "client/effects/character/fishing_line.h"

#include <utility>

#include "client/base/static_reset.h"

namespace {
FishingLineFn& source() {
  static FishingLineFn fn;
  return fn;
}
[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] { source() = nullptr; });
}  // namespace

void set_fishing_line_source(FishingLineFn fn) { source() = std::move(fn); }

void fishing_effect_draw(std::uint16_t object_id, int right_hand_item_id, int frame,
                         const FishingLineBody& body) {
  if (source()) source()(object_id, right_hand_item_id, frame, body);
}
