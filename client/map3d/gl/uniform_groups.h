// The uniform groups several of the 3D renderer's programs share: view and
// fog, the cutaway, the tile ground, the real ground, the light and the
// shadow map. Each writes into a program that need not be bound.
#pragma once

namespace sf {
class Shader;
}

namespace map3d {

struct scene_t;

// `time` below 0 leaves the program's time as it is; without `set_sun` the
// program keeps its sun direction.
void set_view_uniforms(sf::Shader& program, const scene_t& scene, bool set_sun, float time);
// True while the cutaway is on (then the capsule is written as well).
bool set_cut_uniforms(sf::Shader& program, const scene_t& scene);
// `fill_outside`: the program paints the area outside the map itself, so the
// ground there must not be cut open.
void set_tile_ground_uniforms(sf::Shader& program, const scene_t& scene, bool fill_outside);
// Makes the scene's real-texture ground on its first call.
void set_ground_uniforms(sf::Shader& program, scene_t& scene, bool fill_outside);
void set_light_uniforms(sf::Shader& program, const scene_t& scene);
// `bind_hw`: also put the depth copy on its comparison unit.
void set_shadow_uniforms(sf::Shader& program, const scene_t& scene, bool bind_hw);
// True when set_shadow_uniforms leaves the packed shadow map unread: the
// shadows are off or compare against the depth copy.
bool shadows_skip_packed_map(const scene_t& scene);

}  // namespace map3d
