// SKELETON: temporary bodies the creation helper replaces and deletes.
#include "client/core/game.h"
#include "client/effects/effect_manager.h"
#include "client/effects/effect_support.h"

// Fills the first empty slot with a new effect whose frame clock starts at creation; when no slot
// is empty, the request is dropped. effect() later hands out a slot's fields by index, or a
// default Effect when the slot holds nothing.
void EffectManager::create_effect(int type, int src_x, int src_y, int dst_x, int dst_y, int frame,
                                  int value, int value2) {
  for (auto& entry : slots) {
    if (entry != nullptr) continue;
    entry = std::make_unique<CEffect>();
    entry->type = static_cast<std::int16_t>(type);
    entry->src_x = src_x;
    entry->src_y = src_y;
    entry->dst_x = dst_x;
    entry->dst_y = dst_y;
    entry->value = value;
    entry->value2 = value2;
    entry->frame = static_cast<std::int8_t>(frame);
    entry->last_frame_time = qm::effects::frame_time(game_);
    entry->suppressed = effects_suppressed();
    return;
  }
}

void EffectManager::add_tile_marker(int, int) {}

void request_screen_shake(CGame*, int, int) {}

// The frame is stored as a signed byte and read back unsigned, so 200 is held as -56 and comes out
// as 200 again.
EffectManager::Effect EffectManager::effect(int index) const {
  const CEffect* e = slot(index);
  if (e == nullptr) return Effect{};
  return Effect{true,     e->type,  e->src_x, e->src_y, e->dst_x,
                e->dst_y, static_cast<std::uint8_t>(e->frame), e->value, e->value2};
}
