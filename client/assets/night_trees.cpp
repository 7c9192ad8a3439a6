#include "client/assets/night_trees.h"

#include "client/base/static_reset.h"

namespace {
[[maybe_unused]] const bool kReset =
    qm::shared::register_static_reset([] { NightTrees::instance().clear(); });
}  // namespace

NightTrees& NightTrees::instance() {
  static NightTrees list;
  return list;
}

bool NightTrees::append(const Entry& entry) {
  if (count_ >= kCapacity) return false;
  entries_[count_++] = entry;
  return true;
}

void NightTrees::draw_and_clear() { clear(); }
