// The one-direction Gaussian blur program shared by the soft-focus drawings:
// nine taps folded into five linearly filtered fetches along `dir` (texture
// coordinates per pixel step).
#pragma once

namespace qm::shared::render {

inline constexpr const char* kGaussianBlurGlsl = R"(uniform sampler2D texture;
uniform vec2 dir;
void main() {
  vec2 uv = gl_TexCoord[0].xy;
  vec4 c = texture2D(texture, uv) * 0.2270270270;
  c += (texture2D(texture, uv + dir * 1.3846153846) + texture2D(texture, uv - dir * 1.3846153846)) * 0.3162162162;
  c += (texture2D(texture, uv + dir * 3.2307692308) + texture2D(texture, uv - dir * 3.2307692308)) * 0.0702702703;
  gl_FragColor = c * gl_Color;
}
)";

}  // namespace qm::shared::render
