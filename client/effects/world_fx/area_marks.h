// The area marks of type-166 and type-195 effects, drawn from the game sprite
// table at the effect's destination tile.
#pragma once

class CEffect;
class CGame;

// The layers under the world objects; nothing while the frame is negative.
void draw_area_mark_ground(CGame* game, const CEffect& effect);
// The layer over them.
void draw_area_mark_overlay(CGame* game, const CEffect& effect);
