// The 3D renderer's twelve programs, built once per process from the GLSL
// pieces: eight core programs that a 3D map needs, four optional ones whose
// passes simply draw nothing without them; and lean builds of five of them.
#pragma once

#include <SFML/Graphics/Shader.hpp>

#include <array>
#include <memory>
#include <string>

namespace map3d {

enum shader_slot : int {
  kObjects,
  kGround,
  kGroundMask,
  kTerrain,
  kWater,
  kShadowOverlay,
  kDepth,
  kLava,
  kMaskLayer,
  kGrass,
  kSplat,
  kCachedBlit,
  kShaderSlots
};
inline constexpr int kCoreShaderSlots = kLava + 1;

// Fixed texture units of the renderer's own samplers (SFML binds the
// textures it is given from unit 1 up, the current texture on unit 0).
inline constexpr int kSplatLayerUnit = 7;
inline constexpr int kSplatWeightUnit = 8;
inline constexpr int kLightMapUnit = 9;
inline constexpr int kGroundArrayUnit = 10;  // 10 to 13
inline constexpr int kShadowDepthUnit = 14;
inline constexpr int kMaterialArrayUnit = 15;

struct shader_set {
  std::array<std::unique_ptr<sf::Shader>, kShaderSlots> slots;
  // The objects program without the packed shadow map's path and without
  // sand, for frames whose shadows compare in hardware or are off and that
  // have no storm: a software rasteriser runs both sides of every branch.
  std::unique_ptr<sf::Shader> objects_lean;
  // The grass program without the packed shadow map's path.
  std::unique_ptr<sf::Shader> grass_lean;
  // The water program without the ice, for open water: the frozen look's
  // noise is most of the program.
  std::unique_ptr<sf::Shader> water_lean;
  // The shadow overlay without the packed shadow map's path.
  std::unique_ptr<sf::Shader> shadow_overlay_lean;
  // The lava program over the tile ground alone: it leaves the points where
  // the real-texture ground is read to the full program.
  std::unique_ptr<sf::Shader> lava_lean;
  bool built = false;
  bool ready = false;
  sf::Shader* get(shader_slot slot) const { return slots[static_cast<std::size_t>(slot)].get(); }
};

shader_set& shaders();
// Builds every program on the first call; each call returns `ready`.
bool build_shaders();
// Replaces one slot with a program made from the two texts; false (and an
// empty slot) when they do not compile and link.
bool build_program(shader_slot slot, const std::string& vertex, const std::string& fragment);

// Forgets the set (programs destroyed, not built), so the next build_shaders
// builds afresh. Also run with the other process statics.
void reset_shaders_for_tests();

}  // namespace map3d
