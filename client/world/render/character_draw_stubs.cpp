// Temporary bodies of the character drawing's shared entry points; each is
// replaced by its own file.
#include "client/core/game.h"
#include "client/world/render/character_draw.h"
#include "client/world/render/layer_flags.h"
#include "client/world/screen_on_game.h"
#include "client/assets/null_sprite.h"

namespace {
int g_layer_flags = -1;
}

// ---- sprite_indexing.cpp
int layer_flags() { return g_layer_flags; }
void set_draw_flags(int flags) { g_layer_flags = flags; }
void build_npc_equipment_indices(EquipmentIndices& indices, const CEntityRenderState&, int) {
  indices = EquipmentIndices{};
}
EquipmentIndices& build_player_equipment_indices(EquipmentIndices& indices,
                                                 const CEntityRenderState&, int, bool, bool) {
  indices = EquipmentIndices{};
  return indices;
}
void fill_equipment_colours(EquipmentIndices&, const CEntityRenderState&) {}
qm::shared::sprite::ISprite& null_sprite_instance() {
  return qm::shared::sprite::NullSprite::instance();
}
int npc_label_height(int) { return 35; }
bool is_peaceful_npc(int, int) { return false; }
bool is_special_npc(int, int) { return false; }
bool is_static_object_type(int) { return false; }
void entity_type91_flag(CEntityRenderState&) {}
int CGame::find_loaded_sprite_index(int index, int, int) const { return index; }
void CGame::draw_npc_portrait(int, int, int, int, int, float) {}

// ---- equipment_layer.cpp
qm::shared::sprite::SpriteDrawParams make_ghost_draw_params(float alpha) {
  qm::shared::sprite::SpriteDrawParams params;
  params.alpha = alpha;
  return params;
}
void draw_equipment_layer(CGame&, const SpriteTable&, int, int, int, int, bool, int, int, float,
                          const LayerOverlay*) {}
SpriteOverrideGuard::SpriteOverrideGuard(const qm::shared::sprite::SpriteDrawParams& params)
    : saved_active_(qm::shared::sprite::sprite_draw_override.active),
      saved_params_(qm::shared::sprite::sprite_draw_override.params) {
  qm::shared::sprite::sprite_draw_override.active = true;
  qm::shared::sprite::sprite_draw_override.params = params;
}
SpriteOverrideGuard::~SpriteOverrideGuard() {
  qm::shared::sprite::sprite_draw_override.active = saved_active_;
  qm::shared::sprite::sprite_draw_override.params = saved_params_;
}

// ---- body_layer.cpp
void CGame::draw_body_layer(int, int, int, int, bool, int, bool, bool, bool, bool, int) {}
void CGame::draw_optional_sprite_layer(int, int, int, int, bool, int) {}

// ---- hand_layers.cpp
void draw_left_hand_layer(CGame&, const EquipmentIndices&, int, int, int, bool) {}
void draw_right_hand_layer(CGame&, const EquipmentIndices&, int, int, int, bool, bool) {}
std::uint32_t wang_hash32(std::uint32_t x) { return x; }

// ---- player_layers.cpp
namespace RenderHelpers {
void draw_player_layers(CGame&, const EquipmentIndices&, const CEntityRenderState&, int, int,
                        bool, const char*, int, bool) {}
void draw_player_layers_once(CGame&, const EquipmentIndices&, const CEntityRenderState&, int,
                             int, bool, const char*, int, bool) {}
}  // namespace RenderHelpers
void draw_player_with_override_params(CGame&, const EquipmentIndices&, const CEntityRenderState&,
                                      int, int, const qm::shared::sprite::SpriteDrawParams&,
                                      int) {}
void draw_player_with_override_params(CGame&, const EquipmentIndices&, const CEntityRenderState&,
                                      float, float, const qm::shared::sprite::SpriteDrawParams&,
                                      int) {}
void CGame::draw_equipment_layers(const EquipmentIndices&, const CEntityRenderState&, int, int,
                                  bool, const char*, int) {}
float CGame::cape_frame_aspect(int) const { return 0.0f; }

// ---- companions.cpp
void CGame::apply_pet_look(EquipmentIndices&) {}
void Screen_OnGame::draw_companion(int, int, int, int, std::uint32_t) {}

