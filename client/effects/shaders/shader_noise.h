// The hash and value noise the ground, tree and ice-monster shaders share,
// so a pattern drawn by one reads like the others.
#pragma once

namespace qm::client {

// GLSL: float hash(vec2) and float noise(vec2).
extern const char* const kGlslHashNoise;
// GLSL: float noise(vec2) over a float hash(vec2) the shader defines first.
extern const char* const kGlslValueNoise;

}  // namespace qm::client
