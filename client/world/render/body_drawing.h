// What the player's and the monster's dead bodies draw alike: the faded
// corpse sprite and the hand-over of their floating texts.
#pragma once

#include "client/assets/sprite_draw_params.h"
#include "client/world/render/body_poses.h"

class CGame;
class Screen_OnGame;
struct CEntityRenderState;

// The draw record of a corpse that is fading (alpha and tint switch).
qm::shared::sprite::SpriteDrawParams faded_corpse_params(const CorpseFade& fade);
// One sprite of `CGame::sprites` in its fade; nothing for a missing sheet
// or a negative number or frame.
void draw_faded_corpse(CGame& game, int sprite, int x, int y, int frame, const CorpseFade& fade);
// The body's damage stack and its text slot follow it; a slot that another
// object took over is dropped from the cell.
void anchor_dead_body_texts(Screen_OnGame& screen, CGame& game, const CEntityRenderState& state,
                            int tile_x, int tile_y, int x, int y);
