/*
 * Draws one player figure by unpacking its appearance block into the game's current object,
 * building the equipment layers from that state and passing them to the layered player drawing. A
 * scope guard holds the world's object meanwhile, so a return after the borrow puts it back. The
 * motion depends on the unpacked combat state, so the blocks must be loaded before the equipment
 * indices are built.
 */
#include "client/world/render/standing_figure.h"

#include "client/assets/sprite_draw_params.h"
#include "client/core/game.h"
#include "client/world/render/character_draw.h"
#include "client/world/render/layer_flags.h"
#include "client/world/render/render_state_blocks.h"

namespace {

constexpr int kFramesPerDirection = 8;
constexpr std::size_t kCombatByte = 4;

bool player_kind(int kind) { return kind >= 1 && kind <= 6; }

// The drawing reads the game's current object, so the figure lives there for
// the draw and the world's object comes back afterwards.
class BorrowedObject {
 public:
  // Keeps a full copy, because the draw overwrites the object in place.
  explicit BorrowedObject(CGame& game) : game_(game), saved_(game.current_object) {}
  ~BorrowedObject() { game_.current_object = saved_; }
  BorrowedObject(const BorrowedObject&) = delete;
  BorrowedObject& operator=(const BorrowedObject&) = delete;

 private:
  CGame& game_;
  CEntityRenderState saved_;
};

}  // namespace

bool draw_standing_figure(CGame& game, const StandingFigure& figure, int x, int y,
                          const qm::shared::sprite::SpriteDrawParams* highlight) {
  // Refused before the borrow, so a bad kind or direction (kind 7, direction 9) leaves the current
  // object untouched.
  if (!player_kind(figure.kind) || figure.direction < 1 || figure.direction > 8) return false;
  const BorrowedObject borrowed(game);
  CEntityRenderState& state = game.current_object;
  state = CEntityRenderState{};
  state.owner_type = static_cast<std::int16_t>(figure.kind);
  state.npc_table_id = -1;
  AppearanceBlock look{};
  static_assert(std::tuple_size_v<AppearanceBlock> == kArenaLookSize);
  look = figure.look;
  // Has to follow the copy of the look, which would otherwise overwrite it.
  look[kCombatByte] = figure.combat;
  StatusBlock status{};
  load_render_state_blocks(state, look, status);
  state.direction = static_cast<std::int8_t>(figure.direction);
  state.frame = static_cast<std::int8_t>(figure.frame);

  // A figure at rest: the fighting stance when ready to fight, both hands held.
  const int motion = state.combat_mode != 0 ? 1 : 0;
  EquipmentIndices indices;
  build_player_equipment_indices(indices, state, motion, true, true);
  fill_equipment_colours(indices, state);
  // Named so that it lasts until the return: the highlight pass below runs under the same layer
  // word.
  const LayerFlagsGuard layers(figure.layers);
  RenderHelpers::draw_player_layers(game, indices, state, x, y, false, kStandardBackOrder,
                                    kFramesPerDirection, false);
  if (highlight != nullptr) {
    draw_player_with_override_params(game, indices, state, x, y, *highlight,
                                     kFramesPerDirection);
  }
  return true;
}
