// What the night composite and the sun pass share: the full-screen vertex
// program, the common fragment functions (noise, ground under a screen point)
// and the world-turn view uniforms both set every frame.
#pragma once

#include <cstddef>

class CGame;
struct WorldTurnView;
namespace sf {
class Shader;
}

// Vertex positions arrive in pixels of the target drawn; "toLogical" turns
// them into logical pixels of the 800×600 screen.
extern const char* const kLightingVertexShader;
// Put in front of each fragment body: CENTER, luma, hash, vnoise, fbm, ground.
extern const char* const kLightingFragmentPrefix;

// 1 / max(render scale, 1) of the game's renderer; 1 without one.
float scene_to_logical(const CGame* game);

// A view with a non-finite value would cast every pixel to nowhere; the
// passes draw it as the flat view instead.
bool world_turn_view_finite(const WorldTurnView& view);

// True when the passes use the world-turn view this frame: in use and finite.
bool lighting_uses_world_turn_view();

// The constant uniforms each pass sets once, kept as data.
struct FloatUniform {
  const char* name;
  float value;
};
struct ColorUniform {
  const char* name;
  float r, g, b;  // 0..255
};
void set_float_uniforms(sf::Shader& shader, const FloatUniform* uniforms, std::size_t count);
// Each colour as a vec3 of channel / 255.
void set_color_uniforms(sf::Shader& shader, const ColorUniform* uniforms, std::size_t count);

// "view3d", then "v0", "v1", "vF", "vR", "vU" when view3d is set, else "cam"
// (the game's view position).
void set_view_uniforms(sf::Shader& shader, const CGame* game, bool view3d);
