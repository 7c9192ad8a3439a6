// The potion burst's frame: the band and the sparks projected through a
// fixed tilted camera on the flat map, or through the 3D view's camera.
#include <SFML/Graphics/BlendMode.hpp>
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/VertexArray.hpp>

#include <algorithm>
#include <cmath>

#include "client/assets/clock.h"
#include "client/base/logger.h"
#include "client/base/static_reset.h"
#include "client/core/game.h"
#include "client/effects/items/potion_fx.h"
#include "client/effects/items/potion_mesh.h"
#include "client/render/renderer.h"
#include "client/render/sfml_renderer.h"
#include "client/render/sprite_hooks.h"
#include "client/render/view_projection.h"

namespace {

using namespace potion_fx;
namespace render = qm::shared::render;

// Builds and draws one frame of the potion burst around the local player. PotionFx::draw first
// brings the shared simulation up to the current time, then sets up a camera, fills one triangle
// list with the ring band and one with the sparks, and draws both with additive blending. Each
// point goes through place, which picks the flat or the 3D projection from the camera. The three
// textures are painted in memory on first use and kept in a slot that the static reset empties.
constexpr const char* kTexturesFailed = "[PotionFx] no se pudieron leer las texturas de la pocion";
// Scales effect units to map pixels: the first band frame's lower radius of 51.209 becomes about
// 24.2 pixels.
constexpr float kUnitsToPixels = 0.4722222f;
// The built-in camera: tilted by 42 degrees, at distance and focal length
// 724.2641, looking at a point 38.6 pixels above the feet.
constexpr float kCameraDistance = 724.2641f;
constexpr float kTiltCos = 0.7431448f;
constexpr float kTiltSin = 0.6691306f;
constexpr float kLookHeight = 38.602245f;
// Brings the burst this much nearer in the 3D view's depth, so it does not sort level with the
// ground point under the player.
constexpr float kDepthPull = 60.0f;

std::unique_ptr<Textures>& texture_slot() {
  static std::unique_ptr<Textures> t;
  return t;
}

// The band: bright in the middle rows, fading to its edges, with soft
// vertical streaks so the repeat reads as a moving glow.
sf::Image band_image() {
  sf::Image img;
  img.create(64, 64);
  for (unsigned y = 0; y < 64; ++y) {
    const float v = (static_cast<float>(y) + 0.5f) / 64.0f;
    const float edge = std::sin(v * 3.14159265f);
    for (unsigned x = 0; x < 64; ++x) {
      // Two whole cosine periods fit the 64 columns, so the right edge meets the left without a
      // seam when the texture repeats; the factor runs from 0.5 to 1.
      const float streak = 0.75f + 0.25f * std::cos(static_cast<float>(x) / 64.0f * 6.2831853f * 2.0f);
      const auto a = static_cast<std::uint8_t>(std::clamp(edge * edge * streak, 0.0f, 1.0f) * 255.0f);
      img.setPixel(x, y, sf::Color(255, 255, 255, a));
    }
  }
  return img;
}

// A spark: a round soft dot; the second one has a brighter, smaller core.
sf::Image spark_image(float core) {
  sf::Image img;
  img.create(32, 32);
  for (unsigned y = 0; y < 32; ++y) {
    for (unsigned x = 0; x < 32; ++x) {
      const float dx = (static_cast<float>(x) + 0.5f - 16.0f) / 16.0f;
      const float dy = (static_cast<float>(y) + 0.5f - 16.0f) / 16.0f;
      const float d = std::sqrt(dx * dx + dy * dy);
      const float glow = std::clamp(1.0f - d, 0.0f, 1.0f);
      // A higher power shrinks the core: halfway out glow is 0.5, which gives 0.33 for a power of
      // 1.6 and 0.125 for 3. Corners lie past distance 1 and are already clamped to zero.
      const float a = std::clamp(std::pow(glow, core), 0.0f, 1.0f);
      img.setPixel(x, y, sf::Color(255, 255, 255, static_cast<std::uint8_t>(a * 255.0f)));
    }
  }
  return img;
}

// The camera of this frame: the anchor, the yaw and, in the 3D view, the
// anchor's world point.
struct BurstCamera {
  float x0 = 0, y0 = 0;
  float cos_yaw = 1, sin_yaw = 0;
  bool view3d = false;
  float wx = 0, wy = 0, wz = 0;
  float depth = -1.0f;
};

struct Placed {
  float x = 0, y = 0, scale = 1;
};

// False: the point cannot be shown this frame.
bool place(const BurstCamera& cam, float x, float y, float z, Placed& out) {
  // Effect y points away from the viewer and effect x sideways, so the axes are swapped and y is
  // negated before the yaw turns them.
  const float X = -y * kUnitsToPixels;
  const float W = x * kUnitsToPixels;
  const float Y = z * kUnitsToPixels;
  const float Xr = X * cam.cos_yaw - W * cam.sin_yaw;
  const float Wr = W * cam.cos_yaw + X * cam.sin_yaw;
  if (!cam.view3d) {
    const float D = kCameraDistance - Xr * kTiltCos - Y * kTiltSin;
    if (D < 1.0f) return false;
    out.scale = kCameraDistance / D;
    out.x = cam.x0 + Wr * out.scale;
    // A point at the feet has Y and Xr of 0, so D equals the camera distance, the scale is 1 and
    // the two look heights cancel: it lands on the anchor. Raised to Y = 100 it has a scale of
    // about 1.10 and lands about 78 pixels higher.
    out.y = cam.y0 - (Y * kTiltCos - Xr * kTiltSin - kLookHeight) * out.scale - kLookHeight;
    return true;
  }
  const render::ViewProjectionState& view = render::view_projection_state();
  render::ScreenPoint p;
  if (!render::project_to_screen(view, cam.wx + Wr, cam.wy + Xr, cam.wz + Y, p)) return false;
  out.x = p.x;
  out.y = p.y;
  out.scale = view.focal_length / p.depth;
  return true;
}

bool camera_for(const CGame& game, BurstCamera& cam) {
  if (!game.local_player_screen_position(cam.x0, cam.y0)) return false;
  const render::ViewProjectionState& view = render::view_projection_state();
  if (!view.view_active) return true;
  cam.view3d = true;
  cam.wx = cam.x0 + view.world_origin_x;
  cam.wy = cam.y0 + view.world_origin_y;
  cam.wz = view.terrain_height ? view.terrain_height(cam.wx, cam.wy) : 0.0f;
  render::ScreenPoint p;
  if (!render::project_to_screen(view, cam.wx, cam.wy, cam.wz, p)) return false;
  const float yaw = view.rotation_degrees * 3.14159265f / 180.0f;
  cam.cos_yaw = std::cos(yaw);
  cam.sin_yaw = std::sin(yaw);
  // One depth serves the whole burst; the floor keeps the pull from carrying it past the near
  // limit.
  cam.depth = render::normalize_depth(std::max(p.depth - kDepthPull, render::kNearDepth));
  return true;
}

// False: a vertex came too near and the band is not drawn this frame.
bool append_band(const BurstCamera& cam, const Variant& v, float elapsed, const sf::Vector2u& size,
                 sf::VertexArray& out) {
  for (const MeshLayer& layer : v.layers) {
    const float lt = elapsed - layer.start;
    if (lt < 0.0f) continue;
    // With a frame time of 0.05, lt = 0.12 shows frame 2; once the index passes the last mesh
    // frame the layer is over.
    const int k = static_cast<int>(std::floor(lt / layer.frame_time));
    const float a = evaluate_key_curve(layer.alpha, lt, 1.0f);
    if (k < 0 || k >= kMeshFrames || !(a > 0.0f)) continue;
    const sf::Color colour(unit_to_byte(layer.r), unit_to_byte(layer.g), unit_to_byte(layer.b),
                           unit_to_byte(layer.alpha_scale * a));
    for (const MeshVertex& m : mesh_frames()[static_cast<std::size_t>(k)]) {
      Placed p;
      // Skipping only this vertex would shift the grouping of the triangles after it, so the
      // caller drops the whole band.
      if (!place(cam, m.x, m.y, m.z, p)) return false;
      // SFML takes texture coordinates in pixels. The mesh's u and v run outside 0 to 1, which is
      // why the band texture must repeat.
      out.append(sf::Vertex({p.x, p.y}, colour,
                            {m.u * static_cast<float>(size.x), m.v * static_cast<float>(size.y)}));
    }
  }
  return true;
}

void append_sparks(const BurstCamera& cam, const Variant& v, const sf::Vector2u& size, sf::VertexArray& out) {
  const Emitter& e = emitter();
  const State& s = state();
  const float w = static_cast<float>(size.x);
  const float h = static_cast<float>(size.y);
  for (int i = 0; i < s.live; ++i) {
    const Particle& q = s.particles[static_cast<std::size_t>(i)];
    // Age fraction, 0 at birth and 1 at the end: 0.1 left of a lifetime of 0.4 gives 0.75. A zero
    // lifetime counts as fully aged instead of dividing by it.
    const float g = q.lifetime > 0.0f ? 1.0f - q.remaining / q.lifetime : 1.0f;
    const std::uint8_t alpha = unit_to_byte(evaluate_key_curve(e.alpha, g, 1.0f));
    if (alpha == 0) continue;
    const sf::Color colour(unit_to_byte(evaluate_key_curve(v.red, g, 1.0f)),
                           unit_to_byte(evaluate_key_curve(v.green, g, 1.0f)),
                           unit_to_byte(evaluate_key_curve(v.blue, g, 1.0f)), alpha);
    Placed p;
    if (!place(cam, q.x, q.y, q.z, p)) continue;
    const float hw = evaluate_key_curve(e.width, g, 1.0f) * q.size_a * kUnitsToPixels * p.scale;
    const float hh = evaluate_key_curve(e.height, g, 1.0f) * q.size_b * kUnitsToPixels * p.scale;
    const sf::Vertex a({p.x - hw, p.y - hh}, colour, {0, 0});
    const sf::Vertex b({p.x + hw, p.y - hh}, colour, {w, 0});
    const sf::Vertex c({p.x + hw, p.y + hh}, colour, {w, h});
    const sf::Vertex d({p.x - hw, p.y + hh}, colour, {0, h});
    for (const sf::Vertex& vx : {a, b, c, a, c, d}) out.append(vx);
  }
}

}  // namespace

potion_fx::Textures& PotionFx::textures() {
  std::unique_ptr<Textures>& slot = texture_slot();
  if (!slot) slot = std::make_unique<Textures>();
  Textures& t = *slot;
  if (t.loaded) return t;
  // Set before the attempt, so a failed load is neither retried nor logged again each frame.
  t.loaded = true;
  const std::array<sf::Image, 3> images{band_image(), spark_image(1.6f), spark_image(3.0f)};
  t.ok = true;
  for (std::size_t i = 0; i < images.size(); ++i) {
    auto texture = std::make_unique<sf::Texture>();
    if (!texture->loadFromImage(images[i])) {
      t.ok = false;
      break;
    }
    texture->setSmooth(true);
    if (i == 0) texture->setRepeated(true);
    t.textures[i] = std::move(texture);
  }
  if (!t.ok) qm::logger::write(0, qm::logger::warn, kTexturesFailed);
  return t;
}

void PotionFx::draw(CGame& game) {
  const State& s = state();
  if (!s.active) return;
  const auto now = static_cast<std::uint32_t>(qm::shared::get_time_ms());
  // Unsigned subtraction stays right when the millisecond counter wraps: a start of 4294967290 and
  // a now of 10 give 16 ms.
  const float elapsed = static_cast<float>(now - s.start_ms) / 1000.0f;
  // Runs before the renderer and camera checks, so the burst ages and ends even in frames where it
  // cannot be shown.
  if (!advance(elapsed)) return;

  render::SFMLRenderer* renderer = game.renderer != nullptr ? game.renderer->get_impl() : nullptr;
  sf::RenderTarget* target = renderer != nullptr ? renderer->current_target() : nullptr;
  if (target == nullptr) return;
  const Textures& t = textures();
  if (!t.ok) return;
  BurstCamera cam;
  if (!camera_for(game, cam)) return;

  static sf::VertexArray band(sf::Triangles);
  static sf::VertexArray sparks(sf::Triangles);
  band.clear();
  sparks.clear();
  const Variant& v = variant(s.variant);
  if (!append_band(cam, v, elapsed, t.textures[0]->getSize(), band)) band.clear();
  // Slot 0 is the band, so a spark texture index is held to 1 or 2.
  const sf::Texture& spark = *t.textures[static_cast<std::size_t>(std::clamp(v.particle_texture, 1, 2))];
  append_sparks(cam, v, spark.getSize(), sparks);
  if (band.getVertexCount() == 0 && sparks.getVertexCount() == 0) return;

  // Depth is switched off again below only if switching it on succeeded.
  const bool depth = cam.view3d && render::enable_depth(*renderer, cam.depth);
  sf::RenderStates states(sf::BlendAdd);
  states.texture = t.textures[0].get();
  if (band.getVertexCount() > 0) target->draw(band, states);
  states.texture = &spark;
  if (sparks.getVertexCount() > 0) target->draw(sparks, states);
  if (depth) render::disable_depth(cam.depth);
}

namespace {
[[maybe_unused]] const bool kResetTextures = qm::shared::register_static_reset([] { texture_slot().reset(); });
}  // namespace
