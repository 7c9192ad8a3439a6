// Drawing one character or monster: the layer operations shared by the
// layered player drawing, the monster body chain and the windows that show a
// figure. Each group names the file that defines it.
#pragma once

#include <cstdint>

#include "client/assets/sprite_draw_params.h"
#include "client/world/render/entity_render_state.h"
#include "client/world/render/equipment_indices.h"

class CGame;
class SpriteTable;
namespace qm::shared::sprite {
class ISprite;
}

// ---- sprite numbers (sprite_indexing.cpp)

void build_npc_equipment_indices(EquipmentIndices& indices, const CEntityRenderState& state,
                                 int motion);
EquipmentIndices& build_player_equipment_indices(EquipmentIndices& indices,
                                                 const CEntityRenderState& state, int motion,
                                                 bool right_hand, bool left_hand);
void fill_equipment_colours(EquipmentIndices& indices, const CEntityRenderState& state);
// The shared do-nothing sprite every failed lookup draws.
qm::shared::sprite::ISprite& null_sprite_instance();
// Pixels above an object's feet where things over its head go.
int npc_label_height(int owner_type);
bool is_peaceful_npc(int npc_table_id, int owner_type);
bool is_special_npc(int owner_type, int npc_table_id);
bool is_static_object_type(int owner_type);
// The ten boss types: their health shows in the boss bar, not on a label.
bool is_boss_owner_type(int owner_type);
// Type 91 has only one direction.
void entity_type91_flag(CEntityRenderState& state);

// ---- draw parameters and dyed layers (equipment_layer.cpp)

// The custom cape picture laid over a layer.
struct LayerOverlay {
  const std::uint8_t* pixels = nullptr;  // RGBA rows, owned by the caller
  std::uint16_t width = 0;
  std::uint16_t height = 0;
  std::uint64_t id = 0;
  float opacity = 1.0f;
  float aspect = 0.0f;
};

qm::shared::sprite::SpriteDrawParams make_ghost_draw_params(float alpha);
// Every default with the sheared ground shadow on.
void make_shadow_draw_params(qm::shared::sprite::SpriteDrawParams& params);
// One dyed equipment layer; nothing for sprite -1.
void draw_equipment_layer(CGame& game, const SpriteTable& table, int sprite, int x, int y,
                          int frame, bool ghost, int primary, int secondary, float layer_alpha,
                          const LayerOverlay* overlay);

// While alive, every sprite draw uses `params` (the process-wide override).
class SpriteOverrideGuard {
 public:
  explicit SpriteOverrideGuard(const qm::shared::sprite::SpriteDrawParams& params);
  ~SpriteOverrideGuard();
  SpriteOverrideGuard(const SpriteOverrideGuard&) = delete;
  SpriteOverrideGuard& operator=(const SpriteOverrideGuard&) = delete;

 private:
  bool saved_active_;
  qm::shared::sprite::SpriteDrawParams saved_params_;
};

// ---- hand layers, glows and the weapon aura (hand_layers.cpp)

void draw_left_hand_layer(CGame& game, const EquipmentIndices& indices, int x, int y,
                          int equipment_frame, bool ghost);
void draw_right_hand_layer(CGame& game, const EquipmentIndices& indices, int x, int y,
                           int equipment_frame, bool ghost, bool sparks);
std::uint32_t wang_hash32(std::uint32_t x);

// ---- layered player drawing (player_layers.cpp)

// Back layers in front of or behind the body, by direction 1..8 (index 0
// unused): the standard order, and the run's order with the back always in front.
inline constexpr char kStandardBackOrder[9] = {0, 1, 1, 1, 0, 0, 0, 2, 2};
inline constexpr char kBackInFrontOrder[9] = {0, 1, 1, 1, 1, 1, 1, 1, 1};

namespace RenderHelpers {
void draw_player_layers(CGame& game, const EquipmentIndices& indices,
                        const CEntityRenderState& state, int x, int y, bool ghost,
                        const char* back_order, int frames_per_direction, bool red_ghost);
void draw_player_layers_once(CGame& game, const EquipmentIndices& indices,
                             const CEntityRenderState& state, int x, int y, bool ghost,
                             const char* back_order, int frames_per_direction, bool red_ghost);
}  // namespace RenderHelpers

// Draws the character once in one flat style (the override record).
void draw_player_with_override_params(CGame& game, const EquipmentIndices& indices,
                                      const CEntityRenderState& state, int x, int y,
                                      const qm::shared::sprite::SpriteDrawParams& params,
                                      int frames_per_direction);
// Fractions of x and y go into the override record.
void draw_player_with_override_params(CGame& game, const EquipmentIndices& indices,
                                      const CEntityRenderState& state, float x, float y,
                                      const qm::shared::sprite::SpriteDrawParams& params,
                                      int frames_per_direction);

// ---- hit flashes (monster_body.cpp)

// What a flash pass redraws: a player through its layers, else the body sprite.
struct FlashDrawTarget {
  const EquipmentIndices* indices = nullptr;
  const CEntityRenderState* state = nullptr;
  int x = 0;
  int y = 0;
  int frames_per_direction = 8;
  bool player = false;
  // The monster body sprite and frame as the body chain resolved them;
  // sprite -1: indices body + direction - 1 at the state's frame.
  int sprite = -1;
  int frame = 0;
};
// The monster form of a flash pass: the body sprite once with `params`.
void draw_monster_flash_passes(CGame& game, const FlashDrawTarget& target,
                               const qm::shared::sprite::SpriteDrawParams& params);
