// Temporary bodies of the character drawing's shared entry points; each is
// replaced by its own file.
#include "client/core/game.h"
#include "client/world/render/character_draw.h"
#include "client/world/screen_on_game.h"

// ---- monster_body.cpp
void CGame::draw_monster_body(const EquipmentIndices&, const CEntityRenderState&, int, int,
                              bool) {}
void CGame::draw_object_flash_passes(std::uint16_t, const FlashDrawTarget&) {}
