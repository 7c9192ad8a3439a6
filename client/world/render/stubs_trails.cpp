// Temporary bodies until the motion trails land (deleted with them).
#include "client/core/game.h"
#include "client/world/render/motion_drawers.h"

void CGame::draw_lunge_afterimage(CEntityRenderState&, const EquipmentIndices&, int, int) {}
void PlayerMotionDrawer::draw_blink_trail(CEntityRenderState&, const EquipmentIndices&, int, int,
                                          bool) {}
