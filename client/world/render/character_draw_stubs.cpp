// Temporary bodies of the character drawing's shared entry points; each is
// replaced by its own file.
#include "client/core/game.h"
#include "client/world/render/character_draw.h"
#include "client/world/screen_on_game.h"

// ---- player_layers.cpp
namespace RenderHelpers {
// Has no effect: nothing is drawn, and the indices and state are const references, so the caller's
// values stay as they were.
void draw_player_layers(CGame&, const EquipmentIndices&, const CEntityRenderState&, int, int,
                        bool, const char*, int, bool) {}
void draw_player_layers_once(CGame&, const EquipmentIndices&, const CEntityRenderState&, int,
                             int, bool, const char*, int, bool) {}
}  // namespace RenderHelpers
// The two overloads differ only in the type of the position. Pass x and y both as int or both as
// float, since a call that mixes them is ambiguous.
void draw_player_with_override_params(CGame&, const EquipmentIndices&, const CEntityRenderState&,
                                      int, int, const qm::shared::sprite::SpriteDrawParams&,
                                      int) {}
void draw_player_with_override_params(CGame&, const EquipmentIndices&, const CEntityRenderState&,
                                      float, float, const qm::shared::sprite::SpriteDrawParams&,
                                      int) {}
void CGame::draw_equipment_layers(const EquipmentIndices&, const CEntityRenderState&, int, int,
                                  bool, const char*, int) {}
// Gives 0 for every argument, the same value LayerOverlay::aspect starts with.
float CGame::cape_frame_aspect(int) const { return 0.0f; }

// ---- companions.cpp
void CGame::apply_pet_look(EquipmentIndices&) {}
void Screen_OnGame::draw_companion(int, int, int, int, std::uint32_t) {}

