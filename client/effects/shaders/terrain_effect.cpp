/*
 * Sets up each slot's shader once, makes a mask texture for each sheet and draws batches with
 * both. sheet_mask reads the sheet back on the calling thread, lets an async job build the mask
 * bytes, and uploads them on a later call once the job is done. A slot's shader may be used only
 * after ensure_shader answered true. The GLSL pieces are joined by the caller: kBlendMain calls
 * effect_colour, so that function has to come before it in the source.
 */
#include "client/effects/shaders/terrain_effect.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Shader.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/VertexArray.hpp>

#include "client/base/log_fmt.h"
#include "client/effects/shaders/shader_gate.h"
#include "client/effects/shaders/shader_noise.h"

namespace qm::client::terrain_effect {

float wrapped_seconds(std::int64_t ms) {
  // The second modulo brings negative times into range: -1000 ms becomes 14,399,000 and reads as
  // 14399 seconds, while 14,401,000 ms reads as 1.
  const std::int64_t wrapped = ((ms % kTimeWrapMs) + kTimeWrapMs) % kTimeWrapMs;
  return static_cast<float>(wrapped) / 1000.0f;
}

std::optional<std::vector<std::uint8_t>> mask_rgba(const MaskBytes& bytes, MaskSize size, int channels) {
  const std::size_t pixels = static_cast<std::size_t>(size.width) * size.height;
  // The byte count must match exactly, because the upload reads width * height * 4 bytes from the
  // result without a length: a 2 by 2 mask needs 4 bytes with one channel, 16 with four.
  if (pixels == 0 || (channels != 1 && channels != 4) ||
      bytes.size() != pixels * static_cast<std::size_t>(channels)) {
    return std::nullopt;
  }
  if (channels == 4) return bytes;
  std::vector<std::uint8_t> rgba(pixels * 4);
  for (std::size_t i = 0; i < pixels; ++i) {
    rgba[i * 4] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = bytes[i];
    rgba[i * 4 + 3] = 255;
  }
  return rgba;
}

SharedPixels snapshot_texture_pixels(const sf::Texture& texture, MaskSize& size) {
  const sf::Image image = texture.copyToImage();
  size = {image.getSize().x, image.getSize().y};
  const std::size_t count = static_cast<std::size_t>(size.width) * size.height * 4;
  if (count == 0) return std::make_shared<const std::vector<std::uint8_t>>();
  const std::uint8_t* pixels = image.getPixelsPtr();
  return std::make_shared<const std::vector<std::uint8_t>>(pixels, pixels + count);
}

bool upload_mask(sf::Texture& mask, const MaskBytes& bytes, MaskSize size, int channels) {
  const auto rgba = mask_rgba(bytes, size, channels);
  if (!rgba) return false;
  sf::Image image;
  image.create(size.width, size.height, rgba->data());
  if (!mask.loadFromImage(image)) return false;
  // Without smoothing a mask texel is read as it was built, not mixed with its neighbours at the
  // edges.
  mask.setSmooth(false);
  return true;
}

void draw_batch(sf::RenderTarget& target, const sf::VertexArray& vertices, const sf::Texture& sheet,
                const sf::Shader& shader) {
  sf::RenderStates states(sf::BlendAlpha);
  // kVertexStage passes on the vertex position before any matrix, so the vertices must already be
  // in screen coordinates.
  states.transform = sf::Transform::Identity;
  states.texture = &sheet;
  states.shader = &shader;
  target.draw(vertices, states);
}

ShaderSlot::ShaderSlot() = default;
ShaderSlot::~ShaderSlot() = default;

bool ensure_shader(ShaderSlot& slot, const char* vertex, const char* fragment, const SetupLines& lines,
                   void (*constants)(sf::Shader&)) {
  if (slot.tried) return slot.ok;
  // Set before the attempt, so a failure is final for the slot and its warning is logged once.
  slot.tried = true;
  if (!shader_gate::supported()) {
    qm::logger::warn_fmt(lines.no_support);
    return false;
  }
  slot.shader = std::make_unique<sf::Shader>();
  if (!shader_gate::load(*slot.shader, vertex, fragment)) {
    qm::logger::warn_fmt(lines.compile_error);
    // After a failed set-up the slot holds no shader, so a non-null pointer goes with ok.
    slot.shader.reset();
    return false;
  }
  slot.shader->setUniform("texture", sf::Shader::CurrentTexture);
  if (constants != nullptr) constants(*slot.shader);
  slot.ok = true;
  return true;
}

bool ensure_shader(ShaderSlot& slot, const char* fragment, const SetupLines& lines,
                   void (*constants)(sf::Shader&)) {
  return ensure_shader(slot, kVertexStage, fragment, lines, constants);
}

const char* const kVertexStage = R"(
varying vec2 v_screen;
void main() {
  v_screen = gl_Vertex.xy;
  gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex;
  gl_TexCoord[0] = gl_TextureMatrix[0] * gl_MultiTexCoord0;
  gl_FrontColor = gl_Color;
}
)";

// The four octaves weigh 0.5 + 0.25 + 0.125 + 0.0625 = 0.9375, and fbm divides by that sum to keep
// the range of a single noise call. Each octave also turns and shifts the point so the lattices
// don't line up.
const std::string kNoiseBlock = std::string(kGlslHashNoise) + R"(
float fbm(vec2 p) {
  float s = 0.0;
  float a = 0.5;
  for (int k = 0; k < 4; ++k) {
    s += a * noise(p);
    p = vec2(0.8 * p.x + 0.6 * p.y, -0.6 * p.x + 0.8 * p.y) * 2.02 + vec2(13.7, 7.1);
    a *= 0.5;
  }
  return s / 0.9375;
}
// The blinking pixel of a 6-pixel cell with its small cross, lit for a
// short while of its own period when the cell is among the `density` share.
float sparkle(vec2 w, float t, float density) {
  vec2 cell = floor(w / 6.0);
  vec2 spot = floor(vec2(hash(cell + 3.1), hash(cell + 7.7)) * 6.0);
  vec2 d = abs(w - 6.0 * cell - spot);
  float star = d.x + d.y < 0.5 ? 1.0 : (d.x + d.y < 1.5 ? 0.35 : 0.0);
  float ph = fract(t * (0.35 + 0.5 * hash(cell)) + 13.0 * hash(cell));
  float on = step(hash(cell + 17.0), density) * smoothstep(0.0, 0.04, ph) *
             (1.0 - smoothstep(0.04, 0.22, ph));
  return star * on;
}
)";

const char* const kFragmentPrelude = R"(
uniform sampler2D texture;
uniform sampler2D u_mask;
uniform vec2 u_camera;
varying vec2 v_screen;
)";

// Adding the camera to the whole screen pixel gives a world pixel, so the pattern stays on the
// ground as the view moves. The threshold skips the effect where the mask is 0; the smallest other
// byte, 1 / 255 or about 0.004, passes. The sheet's alpha is kept.
const char* const kBlendMain = R"(
void main() {
  vec2 uv = gl_TexCoord[0].xy;
  vec4 px = texture2D(texture, uv);
  vec4 mk = texture2D(u_mask, uv);
  vec3 c = px.rgb;
  if (mk.r > 0.002) c = mix(px.rgb, effect_colour(floor(v_screen) + u_camera, uv, px, mk), mk.r);
  gl_FragColor = vec4(c, px.a) * gl_Color;
}
)";

SheetStamp stamp_of(const sf::Texture& sheet) {
  return {sheet.getNativeHandle(), sheet.getSize().x, sheet.getSize().y};
}

const sf::Texture* sheet_mask(MaskJobs<sf::Texture>& masks, const sf::Texture& sheet, MaskBuilder build,
                              int channels, std::string_view upload_failed) {
  return masks.mask_for(
      &sheet, stamp_of(sheet),
      [&sheet, build] {
        MaskJobs<sf::Texture>::Job job;
        // Fills job.size, so it has to run before the width and height are read from it.
        SharedPixels pixels = snapshot_texture_pixels(sheet, job.size);
        const int w = static_cast<int>(job.size.width);
        const int h = static_cast<int>(job.size.height);
        // The job holds its own reference to the pixel copy and never touches the texture, so the
        // sheet may change or go while it runs.
        job.bytes = std::async(std::launch::async, [pixels, w, h, build] { return build(*pixels, w, h); });
        return job;
      },
      [channels](sf::Texture& mask, const MaskBytes& bytes, MaskSize size) {
        return upload_mask(mask, bytes, size, channels);
      },
      [upload_failed] { qm::logger::warn_fmt(upload_failed); });
}

bool mask_fits(const sf::Texture* mask, const sf::Texture& sheet) {
  // Both textures are sampled with the same coordinates, so their sizes must agree. The mask left
  // by a failed upload is 0 by 0 and would match an empty sheet, hence the last test.
  return mask != nullptr && mask->getSize() == sheet.getSize() && sheet.getSize().x != 0;
}

}  // namespace qm::client::terrain_effect
