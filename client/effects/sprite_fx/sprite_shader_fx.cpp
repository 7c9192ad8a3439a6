#include "client/effects/sprite_fx/sprite_shader_fx.h"

#include <cstdint>
#include <unordered_map>

#include "client/assets/clock.h"
#include "client/base/static_reset.h"

bool SpriteShaderFx::override_sprite(const CEntityRenderState&, int&, int&) { return false; }
void SpriteShaderFx::pre_draw(const CEntityRenderState&, int, int) {}
void SpriteShaderFx::post_draw(const CEntityRenderState&, int, int) {}
bool SpriteShaderFx::draw(const CEntityRenderState&, int, int, int, int) { return false; }

namespace {

// A highlight runs this long; trigger does not restart a younger one.
constexpr std::int64_t kHighlightMs = 9000;

struct Highlight {
  std::int64_t start_ms = 0;
  bool drawn = false;
  std::uint32_t drawn_frame = 0;
};

struct HighlightState {
  std::unordered_map<std::uint16_t, Highlight> records;
  std::uint32_t frame = 0;
};

HighlightState& highlights() {
  static HighlightState state;
  return state;
}
[[maybe_unused]] const bool kHighlightReset =
    qm::shared::register_static_reset([] { highlights() = HighlightState{}; });

}  // namespace

void SpriteShaderFx::trigger(std::uint16_t object_id) {
  const std::int64_t now = qm::shared::get_time_ms();
  auto& records = highlights().records;
  const auto running = records.find(object_id);
  if (running != records.end() && now - running->second.start_ms < kHighlightMs) return;
  std::erase_if(records,
                [now](const auto& entry) { return now - entry.second.start_ms >= kHighlightMs; });
  records[object_id] = Highlight{now, false, 0};
}

bool SpriteShaderFx::drawn_this_frame(std::uint16_t object_id) {
  const HighlightState& state = highlights();
  const auto found = state.records.find(object_id);
  return found != state.records.end() && found->second.drawn &&
         found->second.drawn_frame == state.frame;
}

void SpriteShaderFx::begin_frame() { ++highlights().frame; }

void SpriteShaderFx::mark_drawn(std::uint16_t object_id) {
  HighlightState& state = highlights();
  const auto found = state.records.find(object_id);
  if (found == state.records.end()) return;
  found->second.drawn = true;
  found->second.drawn_frame = state.frame;
}
