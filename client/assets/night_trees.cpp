/*
 * Keeps a fixed-size list of tree positions that append fills and draw_and_clear empties, and
 * registers a static reset that empties it as well.
 */
#include "client/assets/night_trees.h"

#include "client/assets/sprite.h"
#include "client/assets/sprite_draw_params.h"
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
  // With slots 0 to 63 taken, a 65th entry is refused.
  if (count_ >= kCapacity) return false;
  entries_[count_++] = entry;
  return true;
}

void NightTrees::draw_and_clear(qm::shared::sprite::ISprite* glow) {
  if (glow != nullptr && glow->frame_count() > 0) {
    const qm::shared::sprite::SpriteDrawParams params;
    for (std::size_t i = 0; i < count_; ++i) glow->draw(entries_[i].x, entries_[i].y, 0, &params);
  }
  clear();
}
