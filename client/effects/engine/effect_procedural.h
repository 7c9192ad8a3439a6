// The effect types drawn by a small procedure instead of a sprite row: the
// projectile trail, lightning, area mark overlays, warp discs, the light
// pillar and the sparks on an object.
#pragma once

class CEffect;
class EffectManager;
namespace qm::shared::render {
class IRenderer;
}

// True for 137, 143, 151, 166, 195, 220, 222, 223, 254 and 257.
bool is_procedural_effect(int type);
// Draws one of them; the draw loop has already opened its projection scope.
void draw_procedural_effect(EffectManager& manager, CEffect& effect);
// The pillar of progress t (0..1) standing on the screen point (x, y).
void draw_light_pillar(qm::shared::render::IRenderer* renderer, int x, int y, float t);
