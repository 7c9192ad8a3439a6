#include "client/windows/guild/guild_leader_preview.h"

#include <algorithm>

#include "client/core/game.h"
#include "client/world/render/render_state_blocks.h"

namespace {

constexpr std::uint32_t kFrameStepMs = 100;
constexpr int kLastFrame = 7;
constexpr int kCyclesPerDirection = 8;
constexpr int kDirections = 8;
constexpr int kFirstFemaleKind = 4;
constexpr int kLastPlayerKind = 6;

}  // namespace

void step_leader_preview(int& direction, int& cycle, int& frame, std::uint32_t& tick_ms, std::uint32_t now_ms) {
  if (now_ms - tick_ms <= kFrameStepMs) return;
  tick_ms = now_ms;
  if (++frame <= kLastFrame) return;
  frame = 0;
  if (++cycle <= kCyclesPerDirection) return;
  cycle = 1;
  if (++direction > kDirections) direction = 1;
}

PreviewObject leader_preview_record(int kind, std::span<const std::uint8_t> look, int direction, int frame) {
  AppearanceBlock block{};
  std::copy_n(look.begin(), std::min(look.size(), block.size()), block.begin());
  CEntityRenderState worn;
  load_render_state_blocks(worn, block, StatusBlock{});

  PreviewObject record;
  record.type = static_cast<std::int16_t>(kind);
  // The body block is chosen by the look, not the type: look 0 names sheets
  // no loader fills, while the kind's own look is the kind's body model.
  record.look = static_cast<std::int16_t>(kind);
  record.hair_style = worn.hair_style;
  record.underwear_style = worn.underwear_style;
  record.combat_stance = worn.combat_mode;
  record.hide_armour = worn.hide_body_item;
  // Only the female sets draw their boots under the leggings.
  if (kind >= kFirstFemaleKind && kind <= kLastPlayerKind) record.layer_order = worn.boots_under_leggings;
  record.colours = worn.colours;
  for (std::size_t i = 0; i < record.pairs.size(); ++i) {
    record.pairs[i] = {worn.equipment[i].item_id, worn.equipment[i].appearance};
  }
  record.direction = static_cast<std::uint8_t>(direction >= 1 && direction <= kDirections ? direction : 0);
  record.animation_frame = static_cast<std::uint8_t>(std::clamp(frame, 0, kLastFrame));
  return record;
}

void draw_leader_preview(CGame& game, int kind, std::span<const std::uint8_t> look, int direction, int frame, int x,
                         int y) {
  // Other screens fill the preview record for their own figures; it is only
  // lent to the leader for this one draw.
  const PreviewObject saved = game.preview_object;
  game.preview_object = leader_preview_record(kind, look, direction, frame);
  game.build_appearance(x, y, 1.0f);
  game.preview_object = saved;
}
