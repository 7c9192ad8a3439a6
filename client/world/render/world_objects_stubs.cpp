// Temporary bodies: each block goes when its real definition lands.
#include "client/core/game.h"
#include "client/world/render/motion_drawers.h"
#include "client/world/render/render_state_blocks.h"
#include "client/world/screen_on_game.h"

// ---- stubs: blocks
void load_render_state_blocks(CEntityRenderState&, const AppearanceBlock&, const StatusBlock&) {}
void store_render_state_blocks(const CEntityRenderState&, AppearanceBlock&, StatusBlock&) {}
// ---- end stubs: blocks
