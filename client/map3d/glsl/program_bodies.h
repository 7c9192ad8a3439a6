// The bodies of the renderer's programs, which call the library pieces by
// function name. build_shaders reads each body through program_body_text so
// a test can build the whole set from bodies of its own.
#pragma once

#include <functional>
#include <string>

namespace map3d::glsl {

extern const char* const fs_objects;
extern const char* const fs_ground;
extern const char* const fs_ground_mask;
extern const char* const fs_terrain;
extern const char* const fs_water;
extern const char* const fs_shadow_overlay;
extern const char* const fs_depth;
extern const char* const fs_lava;
extern const char* const fs_mask_layer;
extern const char* const fs_cached_blit;
extern const char* const vs_grass;
extern const char* const fs_grass;
extern const char* const fs_splat;

enum program_body : int {
  kFsObjects,
  kFsGround,
  kFsGroundMask,
  kFsTerrain,
  kFsWater,
  kFsShadowOverlay,
  kFsDepth,
  kFsLava,
  kFsMaskLayer,
  kFsCachedBlit,
  kVsGrass,
  kFsGrass,
  kFsSplat,
  kProgramBodyCount
};

// The text of one body: the built-in one, or the test source's when set.
std::string program_body_text(program_body body);

// Empty: the built-in bodies. Cleared with the other process statics.
using program_body_source = std::function<std::string(program_body body)>;
program_body_source& program_bodies_for_tests();

}  // namespace map3d::glsl
