// GLSL sources of the renderer's fragment programs (fixed-function vertex stage:
// gl_Color and gl_TexCoord[0] arrive interpolated).
#pragma once

namespace qm::shared::render::shader_source {

extern const char* const colorize;
extern const char* const additive_offset;
extern const char* const gradient_colorize;
extern const char* const outline_glow;
extern const char* const cape_multiply;
extern const char* const color_grading;
extern const char* const death_post;
extern const char* const mask;
extern const char* const fill;

}  // namespace qm::shared::render::shader_source
