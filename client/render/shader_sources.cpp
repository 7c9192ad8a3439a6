/*
 * Holds complete GLSL 1.20 fragment programs as strings; each reads its sprite through the sampler
 * "texture" and writes one colour. The two dye programs splice in the same shading macro, so a
 * change to it alters both. Rectangle uniforms carry left, top, right, bottom in xyzw. Uniforms
 * are set by name at run time, so a rename here must be matched by the setter. The header's extern
 * declarations give these const pointers external linkage; without the include other files could
 * not link to them.
 */
#include "client/render/shader_sources.h"

namespace qm::shared::render::shader_source {
namespace {

// The dye shade of colour D at luma lum, shared by the dye and gradient programs.
#define QM_DYE_SHADE                                                                  \
  "float luma601(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }\n"              \
  "vec3 dye_shade(vec3 D, float lum) {\n"                                               \
  "  float db = luma601(D);\n"                                                          \
  "  float boost = mix(2.0, 1.2, db) + smoothstep(0.65, 1.0, db) * 1.5;\n"              \
  "  vec3 base = lum * D * boost + lum * mix(0.22, 0.0, smoothstep(0.0, 0.3, db))\n"    \
  "      * vec3(1.0, 0.92, 0.82);\n"                                                    \
  "  float specular = smoothstep(mix(0.15, 0.3, db), 0.85, lum) * mix(0.35, 0.15, db);\n" \
  "  float whiteShift = smoothstep(0.6, 0.95, db) * smoothstep(0.05, 0.45, lum);\n"     \
  "  return mix(base + vec3(specular), D, whiteShift);\n"                               \
  "}\n"

}  // namespace

// The texel's own hue is dropped: only its luma reaches dye_shade, so black stays black under any
// dye. A light dye overshoots before the clamp or turns flat: white at luma 0.45 or more returns
// plain white. The vertex colour contributes alpha only.
const char* const colorize =
    "#version 120\n"
    "uniform sampler2D texture;\n"
    "uniform vec3 dyeColor;\n" QM_DYE_SHADE
    "void main() {\n"
    "  vec4 p = texture2D(texture, gl_TexCoord[0].xy);\n"
    "  if (p.a < 0.01) discard;\n"
    "  vec3 shade = dye_shade(dyeColor, luma601(p.rgb));\n"
    "  gl_FragColor = vec4(clamp(shade, 0.0, 1.0), p.a * gl_Color.a);\n"
    "}\n";

// Shifts every channel by a signed amount, so differences between texels survive until the clamp:
// with an offset of 0.2, 0.5 becomes 0.7 but 0.9 stops at 1.0.
const char* const additive_offset =
    "#version 120\n"
    "uniform sampler2D texture;\n"
    "uniform vec3 colorOffset;\n"
    "void main() {\n"
    "  vec4 p = texture2D(texture, gl_TexCoord[0].xy);\n"
    "  if (p.a < 0.01) discard;\n"
    "  gl_FragColor = vec4(clamp(p.rgb + colorOffset, 0.0, 1.0), p.a * gl_Color.a);\n"
    "}\n";

// raw runs from 0 at frameUvTop to 1 at frameUvBottom; flow is a triangle wave, 0 at both ends and
// 1 in the middle, so moving gradientOffset wraps without a seam. At raw 0.25 and offset 0, flow
// is 0.5. gradientKeep skips the dye and scales the original colours by 0.72 to 1.22. Otherwise
// detailMode 1 restores texels near detailHue and 2 dyes them with detailColor. Hues are in
// degrees and compared the short way round: 350 against 10 gives 20, inside the full-weight limit
// of 22. Greys have d = 0 and no hue, so they keep the main dye.
const char* const gradient_colorize =
    "#version 120\n"
    "uniform sampler2D texture;\n"
    "uniform vec3 dyeColor1;\n"
    "uniform vec3 dyeColor2;\n"
    "uniform float frameUvTop;\n"
    "uniform float frameUvBottom;\n"
    "uniform float gradientOffset;\n"
    "uniform float gradientFlow;\n"
    "uniform float gradientKeep;\n"
    "uniform float detailMode;\n"
    "uniform vec3 detailColor;\n"
    "uniform float detailHue;\n" QM_DYE_SHADE
    "void main() {\n"
    "  vec2 uv = gl_TexCoord[0].xy;\n"
    "  vec4 p = texture2D(texture, uv);\n"
    "  if (p.a < 0.01) discard;\n"
    "  float raw = clamp((uv.y - frameUvTop) / max(frameUvBottom - frameUvTop, 0.001), 0.0, 1.0);\n"
    "  float shifted = fract(raw - gradientOffset);\n"
    "  float flow = 1.0 - abs(2.0 * shifted - 1.0);\n"
    "  float blend = mix(raw, flow, gradientFlow);\n"
    "  if (gradientKeep > 0.5) {\n"
    "    gl_FragColor = vec4(clamp(p.rgb * (0.72 + 0.50 * flow), 0.0, 1.0), p.a * gl_Color.a);\n"
    "    return;\n"
    "  }\n"
    "  float lum = luma601(p.rgb);\n"
    "  vec3 final = dye_shade(mix(dyeColor1, dyeColor2, blend), lum);\n"
    "  if (detailMode > 0.5) {\n"
    "    float mx = max(p.r, max(p.g, p.b));\n"
    "    float d = mx - min(p.r, min(p.g, p.b));\n"
    "    float weight = 0.0;\n"
    "    if (d > 0.0) {\n"
    "      float h;\n"
    "      if (mx == p.r) h = mod((p.g - p.b) / d, 6.0);\n"
    "      else if (mx == p.g) h = (p.b - p.r) / d + 2.0;\n"
    "      else h = (p.r - p.g) / d + 4.0;\n"
    "      float dh = abs(60.0 * h - detailHue);\n"
    "      dh = min(dh, 360.0 - dh);\n"
    "      weight = (1.0 - smoothstep(22.0, 32.0, dh)) * smoothstep(0.35, 0.47, d / mx)\n"
    "          * smoothstep(0.12, 0.22, mx);\n"
    "    }\n"
    "    if (weight > 0.0) {\n"
    "      vec3 X = detailMode > 1.5 ? dye_shade(detailColor, lum) : p.rgb;\n"
    "      final = mix(final, X, weight);\n"
    "    }\n"
    "  }\n"
    "  gl_FragColor = vec4(clamp(final, 0.0, 1.0), p.a * gl_Color.a);\n"
    "}\n";

// Paints only where the sprite's alpha is at most 0.5, looking in 12 directions, 30 degrees apart,
// at one and two texels. The outer ring counts 0.60, so the glow fades outwards: an opaque texel
// found only there gives 0.6 at intensity 0.4 (0.60 * 0.4 * 2.5). Taking the maximum rather than a
// sum keeps corners from growing brighter. sample_in treats everything outside frameRect as empty,
// so neighbouring frames in the same texture cast no glow.
const char* const outline_glow =
    "#version 120\n"
    "uniform sampler2D texture;\n"
    "uniform vec3 glowColor;\n"
    "uniform float intensity;\n"
    "uniform vec2 texelSize;\n"
    "uniform vec4 frameRect;\n"
    "float sample_in(vec2 s) {\n"
    "  if (s.x < frameRect.x || s.x > frameRect.z || s.y < frameRect.y || s.y > frameRect.w)\n"
    "    return 0.0;\n"
    "  return texture2D(texture, s).a;\n"
    "}\n"
    "void main() {\n"
    "  vec2 uv = gl_TexCoord[0].xy;\n"
    "  if (texture2D(texture, uv).a > 0.5) discard;\n"
    "  float best = 0.0;\n"
    "  for (int i = 0; i < 12; ++i) {\n"
    "    float angle = float(i) * 0.5235988;\n"
    "    vec2 dir = vec2(cos(angle), sin(angle));\n"
    "    best = max(best, sample_in(uv + dir * texelSize));\n"
    "    best = max(best, 0.60 * sample_in(uv + dir * texelSize * 2.0));\n"
    "  }\n"
    "  if (best < 0.05) discard;\n"
    "  gl_FragColor = vec4(glowColor, min(best * intensity * 2.5, 1.0) * gl_Color.a);\n"
    "}\n";

// Outputs the design alone; discarded pixels leave the target as it was. The position is mapped
// first into the frame, then into designRect, given as fractions of the frame: with a region from
// 0.25 to 0.75, local 0.5 samples the design at 0.5. Both sizes are checked before they divide.
// The design's colour is divided by its alpha to undo premultiplication, after the alpha cutoff
// has ruled out zero. Cape luma then scales it from 0.55 in dark folds to 1.15 in bright ones.
const char* const cape_multiply =
    "#version 120\n"
    "uniform sampler2D texture;\n"
    "uniform sampler2D designTex;\n"
    "uniform vec4 frameRect;\n"
    "uniform vec4 designRect;\n"
    "uniform float designOpacity;\n"
    "void main() {\n"
    "  vec2 uv = gl_TexCoord[0].xy;\n"
    "  vec4 cape = texture2D(texture, uv);\n"
    "  if (cape.a < 0.01) discard;\n"
    "  vec2 frameSize = frameRect.zw - frameRect.xy;\n"
    "  if (frameSize.x <= 0.0 || frameSize.y <= 0.0) discard;\n"
    "  vec2 local = (uv - frameRect.xy) / frameSize;\n"
    "  vec2 regionSize = designRect.zw - designRect.xy;\n"
    "  if (regionSize.x <= 0.0 || regionSize.y <= 0.0) discard;\n"
    "  vec2 d = (local - designRect.xy) / regionSize;\n"
    "  if (d.x < 0.0 || d.x > 1.0 || d.y < 0.0 || d.y > 1.0) discard;\n"
    "  vec4 logo = texture2D(designTex, d);\n"
    "  if (logo.a < 0.04) discard;\n"
    "  vec3 rgb = logo.rgb / logo.a;\n"
    "  float fold = mix(0.55, 1.15, dot(cape.rgb, vec3(0.299, 0.587, 0.114)));\n"
    "  gl_FragColor = vec4(clamp(rgb * fold, 0.0, 1.0), logo.a * designOpacity * cape.a);\n"
    "}\n";

// The order of steps matters: brightness and saturation come before contrast, which pivots on 0.5,
// and the clamp must precede pow, which is undefined for negative bases. lift raises black while
// white stays put: at 0.1, 0 becomes 0.1 and 1 stays 1. shadowTint is weighted by darkness
// measured after the lift. Ones everywhere with lift 0 leave colours unchanged.
const char* const color_grading =
    "#version 120\n"
    "uniform sampler2D texture;\n"
    "uniform float saturation;\n"
    "uniform float contrast;\n"
    "uniform float brightness;\n"
    "uniform float gammaInv;\n"
    "uniform vec3 tint;\n"
    "uniform float lift;\n"
    "uniform vec3 shadowTint;\n"
    "float luma709(vec3 c) { return dot(c, vec3(0.2126, 0.7152, 0.0722)); }\n"
    "void main() {\n"
    "  vec4 px = texture2D(texture, gl_TexCoord[0].xy);\n"
    "  vec3 c = px.rgb * brightness;\n"
    "  c = mix(vec3(luma709(c)), c, saturation);\n"
    "  c = (c - 0.5) * contrast + 0.5;\n"
    "  c = pow(clamp(c, 0.0, 1.0), vec3(gammaInv));\n"
    "  c = c * tint;\n"
    "  c = c * (1.0 - lift) + lift;\n"
    "  float w = 1.0 - clamp(luma709(c), 0.0, 1.0);\n"
    "  c = c * mix(vec3(1.0), shadowTint, w);\n"
    "  gl_FragColor = vec4(clamp(c, 0.0, 1.0), px.a) * gl_Color;\n"
    "}\n";

// With a positive blurStep component, the colour is the plain mean of the texel and its four
// diagonal neighbours; otherwise those four fetches are skipped. Alpha is not blurred. Brightness
// scales the desaturated result: saturation 0 and brightness 0.5 turn luma 0.6 into grey 0.3.
const char* const death_post =
    "#version 120\n"
    "uniform sampler2D texture;\n"
    "uniform vec2 blurStep;\n"
    "uniform float saturation;\n"
    "uniform float brightness;\n"
    "void main() {\n"
    "  vec2 uv = gl_TexCoord[0].xy;\n"
    "  vec4 px = texture2D(texture, uv);\n"
    "  vec3 c = px.rgb;\n"
    "  if (blurStep.x > 0.0 || blurStep.y > 0.0) {\n"
    "    c = (texture2D(texture, uv + vec2(blurStep.x, blurStep.y)).rgb\n"
    "       + texture2D(texture, uv + vec2(-blurStep.x, blurStep.y)).rgb\n"
    "       + texture2D(texture, uv + vec2(blurStep.x, -blurStep.y)).rgb\n"
    "       + texture2D(texture, uv + vec2(-blurStep.x, -blurStep.y)).rgb + px.rgb) / 5.0;\n"
    "  }\n"
    "  float l = dot(c, vec3(0.2126, 0.7152, 0.0722));\n"
    "  c = mix(vec3(l), c, saturation) * brightness;\n"
    "  gl_FragColor = vec4(clamp(c, 0.0, 1.0), px.a) * gl_Color;\n"
    "}\n";

const char* const mask =
    "#version 120\n"
    "uniform sampler2D texture;\n"
    "uniform sampler2D maskTex;\n"
    "uniform vec4 srcRect;\n"
    "uniform vec2 maskShift;\n"
    "void main() {\n"
    "  vec2 uv = gl_TexCoord[0].xy;\n"
    "  vec4 c = texture2D(texture, uv) * gl_Color;\n"
    "  vec2 local = (uv - srcRect.xy) / (srcRect.zw - srcRect.xy);\n"
    "  c.a *= texture2D(maskTex, fract(local + maskShift)).r;\n"
    "  gl_FragColor = c;\n"
    "}\n";

// Only the texture's alpha is used, which keeps the sprite's shape and soft edges. The vertex
// colour's alpha still fades the result, while its RGB is ignored.
const char* const fill =
    "#version 120\n"
    "uniform sampler2D texture;\n"
    "uniform vec4 fill;\n"
    "void main() {\n"
    "  float a = texture2D(texture, gl_TexCoord[0].xy).a;\n"
    "  gl_FragColor = vec4(fill.rgb, fill.a * a * gl_Color.a);\n"
    "}\n";

#undef QM_DYE_SHADE

}  // namespace qm::shared::render::shader_source
