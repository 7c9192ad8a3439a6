// The still scene's cached picture: the key must hold for three frames,
// the third draws the scene into the cache with an occlusion query around
// it, and later frames copy the picture once the query's answer is in and
// says the scene covers enough of the screen to be worth it; one that is
// not still lends the frame its depth.
#include "client/map3d/render/frame_cache.h"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/OpenGL.hpp>
#include <SFML/Window/Context.hpp>
#include <SFML/Window/ContextSettings.hpp>

#include "client/base/static_reset.h"
#include "client/map3d/gl/gl_api.h"
#include "client/map3d/gl/shaders.h"
#include "client/map3d/render/frame_render.h"
#include "client/map3d/render/frame_state.h"
#include "client/map3d/render/later_passes.h"
#include "client/map3d/render/player_visibility.h"
#include "client/map3d/render/sand.h"
#include "client/map3d/render/view_begin.h"
#include "client/map3d/render/world_queue.h"
#include "client/map3d/scene/scene.h"

namespace map3d {

namespace {

constexpr unsigned kSceneDepthBits = 24;
// With grass, an abyss or snow drawn over it, a picture covering less of
// the screen than this saves less than the copy costs.
constexpr double kCoveredShare = 0.3;
constexpr int kDroppedErrors = 8;
// Kinds of baked chunk whose caustics move while drawn in the scene pass.
constexpr std::uint8_t kAnimatedKindA = 1;
constexpr std::uint8_t kAnimatedKindB = 6;
// World-queue kinds drawn opaque, writing depth before the scene.
constexpr std::uint8_t kOpaqueQueueKinds = 2;

bool& forced_failure() {
  static bool on = false;
  return on;
}

frame_cache& scene_cache_instance() {
  static frame_cache cache;
  return cache;
}

frame_cache& ground_cache_instance() {
  static frame_cache cache;
  return cache;
}

[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] {
  scene_cache_instance() = frame_cache{};
  ground_cache_instance() = frame_cache{};
  forced_failure() = false;
});

bool has_animated_chunk(const scene_t& scene) {
  for (const baked_chunk& chunk : scene.baked_chunks) {
    if ((chunk.kind == kAnimatedKindA || chunk.kind == kAnimatedKindB) && !chunk.in_base_pass) return true;
  }
  return false;
}

bool opaque_queue_has_vertices() {
  for (const world_entry& entry : world_queue()) {
    if (entry.kind < kOpaqueQueueKinds && entry.vertex_count > 0) return true;
  }
  return false;
}

bool gl_can_cache(const gl_api_t& gl) {
  return gl.glBindFramebuffer != nullptr && gl.glBlitFramebuffer != nullptr && gl.glGenQueries != nullptr &&
         gl.glBeginQuery != nullptr && gl.glEndQuery != nullptr && gl.glGetQueryObjectuiv != nullptr;
}

// Nothing that the scene pass animates or that changes from frame to frame
// without touching the key.
bool scene_is_still(const scene_t& scene) {
  return !has_animated_chunk(scene) && scene.highlighted_instance() == -1 && !opaque_queue_has_vertices() &&
         hidden_player_fade(scene) == 0.0f && !scene.player_occluded;
}

bool scene_has_overdraw(const scene_t& scene) {
  return scene.grass.present || scene.ground.abyss_on || scene.snow.snow;
}

// Reads the answer of the last render's query when it is in, never waiting.
void read_query(frame_cache& cache, const scene_t& scene, sf::Vector2u size) {
  std::uint32_t samples = 0;
  if (!query_samples_if_ready(cache.query, samples)) return;
  cache.query_pending = false;
  const double pixels = static_cast<double>(size.x) * static_cast<double>(size.y);
  cache.usable = !scene_has_overdraw(scene) || static_cast<double>(samples) >= kCoveredShare * pixels;
}

void drop_gl_errors() {
  for (int i = 0; i < kDroppedErrors && glGetError() != GL_NO_ERROR; ++i) {
  }
}

}  // namespace

bool frame_key::operator==(const frame_key& other) const {
  for (std::size_t i = 0; i < projection.size(); ++i) {
    if (!(projection[i] == other.projection[i])) return false;
  }
  return generation == other.generation && context == other.context && sand_revision == other.sand_revision;
}

bool frame_cache::key_matches(const frame_key& next, sf::Vector2u size, unsigned depth_bits) {
  if (broken) return false;
  if (!has_key || !(next == key)) {
    key = next;
    has_key = true;
    stable_frames = 0;
    rendered = false;
    return false;
  }
  if (stable_frames < 2) ++stable_frames;
  if (stable_frames < 2) return false;
  if (target && target->getSize() == size) return true;
  rendered = false;
  // A fresh texture: the old one's framebuffer name must not be reused.
  target.reset();
  auto made = std::make_unique<sf::RenderTexture>();
  if (forced_failure() || !made->create(size.x, size.y, sf::ContextSettings(depth_bits, 0, 0))) {
    broken = true;
    return false;
  }
  target = std::move(made);
  return true;
}

frame_cache& scene_frame_cache() { return scene_cache_instance(); }
frame_cache& ground_frame_cache() { return ground_cache_instance(); }

std::uint32_t scene_depth_framebuffer() {
  const frame_cache& cache = scene_cache_instance();
  return cache.depth_current ? cache.framebuffer : 0u;
}

frame_key current_frame_key(float view_w, float view_h, std::uint64_t generation, std::uint64_t sand) {
  frame_key key;
  projection_matrix(view_w, view_h, key.projection);
  key.generation = generation;
  key.context = sf::Context::getActiveContextId();
  key.sand_revision = sand;
  return key;
}

void release_frame_caches() {
  // Kept until static destruction, the textures would outlive the window
  // and the renderer that own their context.
  scene_cache_instance() = frame_cache{};
  ground_cache_instance() = frame_cache{};
}

void force_frame_cache_failure_for_tests(bool on) { forced_failure() = on; }

const sf::Texture* scene_t::try_cached_frame(sf::RenderTarget& target, float view_w, float view_h, float time,
                                             std::uint32_t& framebuffer_out) {
  frame_cache& cache = scene_cache_instance();
  cache.depth_current = false;
  const frame_key key = current_frame_key(view_w, view_h, scene_generation, sand_revision());
  const gl_api_t& gl = gl_api();
  if (shaders().get(kCachedBlit) == nullptr || !gl_can_cache(gl) || !scene_is_still(*this)) return nullptr;
  const sf::Vector2u size = target.getSize();
  if (!cache.key_matches(key, size, kSceneDepthBits)) return nullptr;

  if (cache.rendered) {
    cache.depth_current = true;
    if (cache.query_pending) read_query(cache, *this, size);
    if (cache.query_pending || !cache.usable) return nullptr;
    framebuffer_out = cache.framebuffer;
    return &cache.target->getTexture();
  }

  sf::RenderTexture& picture = *cache.target;
  if (!begin_3d_view(picture, view_w, view_h)) return nullptr;
  const bool same_context = cache.query_context == key.context && cache.query != 0u;
  // Read each render: a re-created texture has a framebuffer of its own.
  GLint bound = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
  cache.framebuffer = static_cast<std::uint32_t>(bound);
  if (!same_context) {
    // Query objects are not shared between contexts.
    GLuint query = 0;
    gl.glGenQueries(1, &query);
    cache.query = query;
    cache.query_context = key.context;
  }
  glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
  glClearDepth(1.0);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  draw_ground_depth();
  gl.glBeginQuery(GL_SAMPLES_PASSED, cache.query);
  run_scene_pass(*this, view_w, view_h, time, false);
  gl.glEndQuery(GL_SAMPLES_PASSED);
  reset_after_3d(picture);
  picture.display();

  if (!same_context) {
    // The first picture in a context proves that its depth can be copied
    // into the target; a driver that refuses gets the scene drawn always.
    if (!target.setActive(true)) return nullptr;
    drop_gl_errors();
    blit_depth(cache.framebuffer, target);
    if (glGetError() != GL_NO_ERROR) cache.broken = true;
  }
  cache.rendered = true;
  cache.depth_current = !cache.broken;
  cache.query_pending = true;
  cache.usable = false;
  return nullptr;
}

}  // namespace map3d
