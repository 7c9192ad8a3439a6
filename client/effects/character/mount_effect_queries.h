// What the mount drawing asks the shader effects about one object: which
// effects it carries, the shaders that draw a finished rider picture with
// them, the rim-glow scope and the hero aura. Effects that do not run on
// riders yet answer "no effect" and "no shader".
#pragma once

#include <cstdint>

class CGame;
struct CEntityRenderState;
namespace sf {
class Shader;
}

bool object_has_rim_glow(std::uint16_t object);
// Whether the rider shows the frozen look (the game and its render state).
bool object_has_ice(CGame& game, const CEntityRenderState& state);
bool object_has_sprite_shader(CGame& game, const CEntityRenderState& state);
// The poisoned look of a rider (the caller gives the frozen look precedence).
bool object_has_desaturate(CGame& game, const CEntityRenderState& state);

// A finished picture on screen: its size and feet anchor within it (logical
// pixels times the canvas scale), the canvas scale and the object's point.
struct PictureShaderInput {
  float width = 0.0f;
  float height = 0.0f;
  float anchor_x = 0.0f;
  float anchor_y = 0.0f;
  int canvas_scale = 1;
  float screen_x = 0.0f;
  float screen_y = 0.0f;
};
// Null: draw the picture plainly.
const sf::Shader* ice_picture_shader(CGame& game, const CEntityRenderState& state,
                                     const PictureShaderInput& input);
const sf::Shader* sprite_shader_picture_shader(const CEntityRenderState& state,
                                               const PictureShaderInput& input);
const sf::Shader* desaturate_picture_shader(CGame& game, const CEntityRenderState& state,
                                           const PictureShaderInput& input);
const sf::Shader* rim_glow_picture_shader(std::uint16_t object, const PictureShaderInput& input);

// Raised while a rim-glowing rider is drawn, so that the passes it calls
// know the glow is already being drawn.
bool rim_glow_active();
class RimGlowActiveScope {
 public:
  explicit RimGlowActiveScope(bool raise);
  ~RimGlowActiveScope();
  RimGlowActiveScope(const RimGlowActiveScope&) = delete;
  RimGlowActiveScope& operator=(const RimGlowActiveScope&) = delete;

 private:
  bool saved_;
};

// Whether the hero aura service draws this object's aura itself; when it
// does not, the rider's own aura silhouette is drawn.
bool hero_aura_draws(const CEntityRenderState& state);
// The hero aura at the rider's body; true when it drew.
bool hero_aura_draw(CGame& game, const CEntityRenderState& state, int x, int y, int sprite,
                    bool mounted);
