// The background of every 3D frame: the flat ground (written at the nearest
// depth, so later draws show only through its holes), the baked chunks under
// it, lava, the lake bed, water and the ground's shadow, in one pass drawn
// before the 2D world. While the camera stands still the ground with its
// shadow comes from a cached picture.
#include <SFML/Graphics/BlendMode.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Shader.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/OpenGL.hpp>
#include <SFML/Window/Context.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "client/base/static_reset.h"
#include "client/map3d/gl/gl_api.h"
#include "client/map3d/gl/shaders.h"
#include "client/map3d/gl/uniform_groups.h"
#include "client/map3d/gl/uniforms.h"
#include "client/map3d/map3d.h"
#include "client/map3d/render/frame_cache.h"
#include "client/map3d/render/frame_state.h"
#include "client/map3d/render/gpu_zone.h"
#include "client/map3d/render/ground_holes.h"
#include "client/map3d/render/items.h"
#include "client/map3d/render/supersample.h"
#include "client/map3d/render/view_begin.h"
#include "client/map3d/scene/scene.h"
#include "client/map3d/scene/sphere_grid.h"
#include "client/map3d/view/camera.h"
#include "client/map3d/view/driver_entries.h"

namespace map3d {

namespace {

// A turn smaller than this keeps the sun's shadow map (degrees).
constexpr float kShadowTurnDegrees = 0.5f;
constexpr float kPlaneMarginM = 420.0f;
constexpr std::uint8_t kWaterMeshKind = 5;
constexpr float kLakeBedMode = 6.0f;
// Defaults of a map without a water block, as sRGB bytes.
constexpr std::array<int, 3> kShallowBytes{42, 111, 122};
constexpr std::array<int, 3> kDeepBytes{16, 58, 72};
constexpr float kDefaultWaves = 0.85f;

// The shadow quality the last pass drew with; unset before the first.
std::optional<int>& seen_shadow_quality() {
  static std::optional<int> quality;
  return quality;
}

[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] { seen_shadow_quality().reset(); });

float srgb_to_linear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }

sf::Glsl::Vec3 linear_of_bytes(const std::array<int, 3>& b) {
  return {srgb_to_linear(static_cast<float>(b[0]) / 255.0f), srgb_to_linear(static_cast<float>(b[1]) / 255.0f),
          srgb_to_linear(static_cast<float>(b[2]) / 255.0f)};
}

sf::Glsl::Vec3 vec3_of(const std::array<float, 3>& v) { return {v[0], v[1], v[2]}; }

// Marks and renders the shadow map again after a turn of more than half a
// degree or a change of shadow quality; false when the target cannot be
// made active again afterwards.
bool keep_shadow_fresh(scene_t& scene, sf::RenderTarget& target) {
  const int quality = render_options().shadow_level;
  std::optional<int>& seen = seen_shadow_quality();
  if (!seen) seen = quality;
  const float yaw = camera().yaw;
  if (std::fabs(std::remainder(yaw - scene.shadow_yaw, 360.0f)) > kShadowTurnDegrees || *seen != quality) {
    scene.shadow_stale = true;
  }
  seen = quality;
  if (!scene.shadow_stale) return true;
  scene.shadow_stale = false;
  scene.shadow_yaw = yaw;
  scene.build_shadow_map();
  return target.setActive(true);
}

void draw_lava_plane(scene_t& scene, sf::Shader& lava, sf::Texture& plat, float time) {
  set_view_uniforms(lava, scene, false, time);
  set_ground_uniforms(lava, scene, true);
  set_uniform(lava, "plat", plat);
  sf::Shader::bind(&lava);
  scene.bind_ground_textures();
  scene.draw_map_plane(kPlaneMarginM, -scene.lava.level, 0.0f, 0.0f);
}

// The lean program draws the lava wherever the tile ground alone decides
// it, which is everywhere on a map without the real-texture ground. With it,
// and `split`, the full program then draws the points the lean one left
// out, kept off those the lean one drew by a less-than depth test: `split`
// says nothing drawn before lies at exactly the lava's depth, where that
// test and the usual less-or-equal one would part.
void draw_lava(scene_t& scene, sf::Shader& objects, float time, bool split) {
  sf::Texture* plat = scene.lava_mask_texture();
  sf::Shader* lava = shaders().get(kLava);
  if (plat == nullptr || lava == nullptr) return;
  sf::Shader* lean = shaders().lava_lean.get();
  const bool real_ground = scene.prepare_real_ground();
  if (lean != nullptr && (split || !real_ground)) {
    draw_lava_plane(scene, *lean, *plat, time);
    if (real_ground) {
      glDepthFunc(GL_LESS);
      draw_lava_plane(scene, *lava, *plat, time);
      glDepthFunc(GL_LEQUAL);
    }
  } else {
    draw_lava_plane(scene, *lava, *plat, time);
  }
  sf::Shader::bind(&objects);
}

void draw_lake_bed(scene_t& scene, sf::Shader& objects, sf::Texture& mask) {
  const water_t& w = scene.water;
  sf::Texture* bed = w.bed_texture >= 0 ? scene.texture(w.bed_texture) : nullptr;
  set_uniform(objects, "wmask", mask);
  set_uniform(objects, "wbox", sf::Glsl::Vec4(w.box[0], w.box[1], w.box[2], w.box[3]));
  set_uniform(objects, "has_tex", bed != nullptr ? 1.0f : 0.0f);
  set_uniform(objects, "cut", 0.0f);
  set_uniform(objects, "color", vec3_of(w.bed_colour));
  set_uniform(objects, "use_vcol", 0.0f);
  set_uniform(objects, "mode", kLakeBedMode);
  set_uniform(objects, "param", 0.0f);
  set_uniform(objects, "receive", 1.0f);
  sf::Shader::bind(&objects);
  sf::Texture::bind(bed);
  glDisableClientState(GL_COLOR_ARRAY);
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  const float metres_per_pixel = scene.scale > 0.0f ? scene.scale : kDefaultScale;
  const float u = w.bed_period_x != 0.0f ? metres_per_pixel / w.bed_period_x : 0.0f;
  const float v = w.bed_period_y != 0.0f ? metres_per_pixel / w.bed_period_y : 0.0f;
  scene.draw_map_plane(kPlaneMarginM, w.bed_height, u, v);
  sf::Texture::bind(nullptr);
}

void prepare_water(scene_t& scene, sf::Shader& water, bool has_mask, float time) {
  set_view_uniforms(water, scene, true, time);
  const water_t& w = scene.water;
  set_uniform(water, "shallow", has_mask ? vec3_of(w.shallow_colour) : linear_of_bytes(kShallowBytes));
  set_uniform(water, "deep", has_mask ? vec3_of(w.deep_colour) : linear_of_bytes(kDeepBytes));
  const std::array<float, 3>& sky = scene.ambient.sky_colour;
  set_uniform(water, "sky_lin", sf::Glsl::Vec3(srgb_to_linear(sky[0]), srgb_to_linear(sky[1]), srgb_to_linear(sky[2])));
  set_uniform(water, "waves", has_mask ? w.waves : kDefaultWaves);
  set_uniform(water, "ice", 0.0f);
  set_uniform(water, "use_mask", 0.0f);
}

// What shows through the ground's holes, one bit each in a box's layers.
// None of them changes with time where it shows (only its colour does), so
// a layer that passed no sample in a box when the picture was made passes
// none there while the picture holds, and is left out.
enum hole_layer : int { kChunkLayer, kLavaLayer, kBedLayer, kMeshLayer, kPlaneLayer, kShadowLayer, kHoleLayers };
constexpr std::uint8_t kAllLayers = (1u << kHoleLayers) - 1u;
// Beside them, a box's bit for lava that lies nowhere at exactly the depth
// of what was drawn before it: there the lava may be drawn in two programs
// (draw_lava), and its query counts the points at that depth.
constexpr int kLavaSplit = kHoleLayers;
constexpr std::uint8_t kLavaSplitBit = 1u << kLavaSplit;

using layer_queries = std::array<GLuint, kHoleLayers + 1>;

// What one box draws; with `probe` each layer drawn counts its samples in
// its own query.
struct box_pass {
  std::uint8_t layers = kAllLayers;
  const layer_queries* probe = nullptr;
};

template <typename Draw>
void draw_layer(const box_pass& box, hole_layer layer, Draw&& draw) {
  if ((box.layers & (1u << layer)) == 0) return;
  if (box.probe == nullptr) {
    draw();
    return;
  }
  const gl_api_t& gl = gl_api();
  gl.glBeginQuery(GL_SAMPLES_PASSED, (*box.probe)[static_cast<std::size_t>(layer)]);
  draw();
  gl.glEndQuery(GL_SAMPLES_PASSED);
}

// The layers of `drawn` whose queries counted samples, waiting for them.
std::uint8_t layers_seen(const layer_queries& probe, std::uint8_t drawn) {
  const gl_api_t& gl = gl_api();
  std::uint8_t seen = 0;
  for (int layer = 0; layer < kHoleLayers; ++layer) {
    if ((drawn & (1u << layer)) == 0) continue;
    GLuint samples = 1;
    gl.glGetQueryObjectuiv(probe[static_cast<std::size_t>(layer)], GL_QUERY_RESULT, &samples);
    if (samples != 0u) seen = static_cast<std::uint8_t>(seen | (1u << layer));
  }
  return seen;
}

// Whether the box's lava lies nowhere at the depth already there, waiting
// for the answer.
bool lava_splits(const layer_queries& probe) {
  GLuint samples = 1;
  gl_api().glGetQueryObjectuiv(probe[kLavaSplit], GL_QUERY_RESULT, &samples);
  return samples == 0u;
}

// The queries of the current context, made on its first probe; null
// without the entry points.
struct probe_names {
  layer_queries names{};
  std::uint64_t context = 0;
};

probe_names& probe_state() {
  static probe_names state;
  return state;
}

[[maybe_unused]] const bool kProbeReset = qm::shared::register_static_reset([] { probe_state() = probe_names{}; });

const layer_queries* context_queries() {
  const gl_api_t& gl = gl_api();
  if (gl.glGenQueries == nullptr || gl.glBeginQuery == nullptr || gl.glEndQuery == nullptr ||
      gl.glGetQueryObjectuiv == nullptr) {
    return nullptr;
  }
  probe_names& state = probe_state();
  const std::uint64_t context = sf::Context::getActiveContextId();
  if (state.context != context || state.names[0] == 0u) {
    // Query objects are not shared between contexts.
    gl.glGenQueries(static_cast<GLsizei>(state.names.size()), state.names.data());
    state.context = context;
  }
  return &state.names;
}

// The pass's chunks in view, found once a frame however often it draws.
struct visible_chunks {
  std::vector<baked_chunk*> base;
  std::vector<baked_chunk*> water;
  std::vector<std::uint32_t> in_view;
};

visible_chunks& frame_chunks() {
  static visible_chunks lists;
  return lists;
}

void cull_chunks(scene_t& scene, float view_w, float view_h) {
  visible_chunks& lists = frame_chunks();
  lists.base.clear();
  lists.water.clear();
  // Through the chunks' grid, as many as are in view.
  refresh_sphere_grid(scene.baked_grid, scene.baked_chunks);
  std::vector<std::uint32_t>& in_view = lists.in_view;
  spheres_in_view(scene.baked_grid, view_w, view_h, in_view);
  for (const std::uint32_t i : in_view) {
    baked_chunk& chunk = scene.baked_chunks[i];
    const bool water = chunk.kind == kWaterMeshKind;
    if (!water && !chunk.in_base_pass) continue;
    (water ? lists.water : lists.base).push_back(&chunk);
  }
}

void draw_water_meshes(scene_t& scene, sf::Shader& water) {
  for (baked_chunk* visible : frame_chunks().water) {
    baked_chunk& chunk = *visible;
    if (sf::Texture* normal_map = chunk.texture >= 0 ? scene.texture(chunk.texture) : nullptr) {
      set_uniform(water, "nmap", *normal_map);
    }
    sf::Shader::bind(&water);
    item::bind_arrays(chunk);
    glDisableClientState(GL_COLOR_ARRAY);
    item::draw(chunk);
    scene.triangle_count += static_cast<std::int32_t>(chunk.indices.size() / 3);
  }
}

void draw_water_plane(scene_t& scene, sf::Shader& water, sf::Texture& mask) {
  const water_t& w = scene.water;
  if (sf::Texture* normal_map = w.wave_texture >= 0 ? scene.texture(w.wave_texture) : nullptr) {
    set_uniform(water, "nmap", *normal_map);
  }
  set_uniform(water, "wmask", mask);
  set_uniform(water, "wbox", sf::Glsl::Vec4(w.box[0], w.box[1], w.box[2], w.box[3]));
  set_uniform(water, "use_mask", 1.0f);
  set_uniform(water, "ice", w.ice ? 1.0f : 0.0f);
  sf::Shader::bind(&water);
  scene.draw_map_plane(kPlaneMarginM, w.height, 0.0f, 0.0f);
}

// Cells of the hole scan, in the drawn picture's pixels: even, so a cell
// maps onto whole pixels of a target composed down from twice its size.
constexpr int kHoleCell = 32;
constexpr int kHoleMargin = 2;
// More boxes than this are drawn as their bounding box.
constexpr std::size_t kMaxHoleBoxes = 48;

// What a still pass draws from: the ground picture at the drawn size, the
// boxes where something else shows through it, and (drawn at twice the
// size) the picture already composed down to the target.
struct ground_picture {
  const sf::Texture* ground = nullptr;
  const sf::Texture* composed = nullptr;
  std::uint32_t composed_framebuffer = 0;
  const std::vector<pixel_box>* holes = nullptr;
  std::vector<std::uint8_t>* layers = nullptr;
};

// The picture composed down as the pass's own picture would be, so that
// where the ground is opaque the copy gives the same pixels.
bool compose_picture(frame_cache& cache, sf::RenderTarget& target) {
  const sf::Vector2u size = target.getSize();
  if (!cache.composed || cache.composed->getSize() != size) {
    cache.composed.reset();
    auto made = std::make_unique<sf::RenderTexture>();
    if (!made->create(size.x, size.y)) return false;
    cache.composed = std::move(made);
  }
  sf::RenderTexture& composed = *cache.composed;
  composed.setView(target.getView());
  composed.clear(sf::Color::Transparent);
  // Read while it is active: each context has a framebuffer of its own.
  GLint bound = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
  cache.composed_framebuffer = static_cast<std::uint32_t>(bound);
  cache.target->setSmooth(true);
  compose_to_target(composed, *cache.target, sf::BlendNone);
  cache.target->setSmooth(false);
  composed.display();
  return true;
}

// The ground with its shadow as a picture at the drawn size, made once the
// key has held for its third frame; nothing while it may not be used
// (moving camera, new shadow map, another context, no blit program, a
// texture that could not be made), and the ground is then drawn directly.
ground_picture cached_ground(scene_t& scene, sf::RenderTarget& target, sf::RenderTarget& draw_target, bool enlarged,
                             float view_w, float view_h) {
  if (shaders().get(kCachedBlit) == nullptr) return {};
  frame_cache& cache = ground_frame_cache();
  const sf::Vector2u size = draw_target.getSize();
  if (!cache.key_matches(current_frame_key(view_w, view_h, scene.scene_generation, 0), size, 0)) return {};
  if (!cache.rendered) {
    sf::RenderTexture& picture = *cache.target;
    if (!begin_3d_view(picture, view_w, view_h)) return {};
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    scene.draw_flat_ground();
    // The holes are read before the shadow, which lowers the alpha it
    // blends over.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size.x) * size.y * 4u);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, static_cast<GLsizei>(size.x), static_cast<GLsizei>(size.y), GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels.data());
    cache.holes = ground_hole_boxes(pixels.data(), static_cast<int>(size.x), static_cast<int>(size.y), kHoleCell,
                                    kHoleMargin, kMaxHoleBoxes);
    cache.hole_layers.clear();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    scene.draw_shadow_overlay();
    reset_after_3d(picture);
    picture.display();
    if (enlarged && !compose_picture(cache, target)) {
      cache.composed.reset();
      return {};
    }
    cache.rendered = true;
  }
  if (enlarged && !cache.composed) return {};
  return {&cache.target->getTexture(), enlarged ? &cache.composed->getTexture() : nullptr,
          enlarged ? cache.composed_framebuffer : 0u, &cache.holes, &cache.hole_layers};
}

// The composed picture over the whole target: a framebuffer copy when the
// view shows it pixel for pixel, as it does unless turned or given a
// smaller viewport, else drawn as a sprite.
void copy_composed(sf::RenderTarget& target, const ground_picture& still) {
  const sf::View& view = target.getView();
  const sf::Vector2u size = target.getSize();
  const gl_api_t& gl = gl_api();
  const bool whole = view.getRotation() == 0.0f && still.composed->getSize() == size &&
                     target.getViewport(view) == sf::IntRect(0, 0, static_cast<int>(size.x), static_cast<int>(size.y));
  if (whole && still.composed_framebuffer != 0u && gl.glBindFramebuffer != nullptr &&
      gl.glBlitFramebuffer != nullptr && target.setActive(true)) {
    // SFML does not bind again a target it believes active, so the read
    // side is put back by hand.
    GLint drawn = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawn);
    const auto w = static_cast<GLint>(size.x);
    const auto h = static_cast<GLint>(size.y);
    gl.glBindFramebuffer(GL_READ_FRAMEBUFFER, still.composed_framebuffer);
    gl.glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    gl.glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(drawn));
    return;
  }
  sf::Sprite copy(*still.composed);
  copy.setPosition(view.getCenter() - view.getSize() / 2.0f);
  copy.setScale(view.getSize().x / static_cast<float>(still.composed->getSize().x),
                view.getSize().y / static_cast<float>(still.composed->getSize().y));
  target.draw(copy, sf::RenderStates(sf::BlendNone));
}

// The box of the drawn picture in the target's pixels, cut to the target's
// own scissor box when that is on.
pixel_box target_box(const pixel_box& box, int factor, const saved_scissor& scissor) {
  pixel_box b{box.x / factor, box.y / factor, box.w / factor, box.h / factor};
  if (!scissor.on) return b;
  const int x0 = std::max(b.x, scissor.box[0]);
  const int y0 = std::max(b.y, scissor.box[1]);
  const int x1 = std::min(b.x + b.w, scissor.box[0] + scissor.box[2]);
  const int y1 = std::min(b.y + b.h, scissor.box[1] + scissor.box[3]);
  return {x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
}

// The lava's points at exactly the depth already drawn, into the probe's
// query, without a colour or depth written.
void count_lava_at_equal_depth(scene_t& scene, sf::Shader& objects, float time, const layer_queries& probe) {
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  glDepthMask(GL_FALSE);
  glDepthFunc(GL_EQUAL);
  gl_api().glBeginQuery(GL_SAMPLES_PASSED, probe[kLavaSplit]);
  draw_lava(scene, objects, time, false);
  gl_api().glEndQuery(GL_SAMPLES_PASSED);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

// The sky and the ground at the nearest depth, then what shows through the
// ground's holes: baked chunks of the pass, lava, the lake bed and water.
void draw_background(scene_t& scene, sf::Shader& objects, sf::Shader& water, float time, const sf::Texture* ground,
                     const box_pass& box) {
  const std::array<float, 3>& sky = scene.ambient.sky_colour;
  glClearColor(sky[0], sky[1], sky[2], 1.0f);
  glClearDepth(1.0);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);

  // The ground at the nearest depth: what follows shows only in its holes
  // and beyond its edge.
  glDepthRange(0.0, 0.0);
  if (ground != nullptr) {
    draw_cached_frame(*ground);
  } else {
    scene.draw_flat_ground();
  }
  glDepthRange(0.0, 1.0);

  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_NORMAL_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  set_view_uniforms(objects, scene, true, time);
  set_shadow_uniforms(objects, scene, true);
  set_light_uniforms(objects, scene);
  set_current_texture_uniform(objects, "tex");
  // Nothing of this pass is cut away; the scene pass sets the cut anew.
  set_uniform(objects, "cut_on", 0.0f);
  sf::Shader::bind(&objects);
  object_uniforms uniforms(&objects);
  // Left from a scene pass they would light the chunks through a light map.
  uniforms.set(kLmGain, 0.0f);
  uniforms.set(kSAmt, 0.0f);

  draw_layer(box, kChunkLayer, [&] {
    for (baked_chunk* chunk : frame_chunks().base) scene.draw_item(uniforms, *chunk);
  });

  if (box.probe != nullptr && (box.layers & (1u << kLavaLayer)) != 0) count_lava_at_equal_depth(scene, objects, time, *box.probe);
  draw_layer(box, kLavaLayer, [&] { draw_lava(scene, objects, time, (box.layers & kLavaSplitBit) != 0); });
  sf::Texture* mask = scene.water_mask_texture();
  if (mask != nullptr) draw_layer(box, kBedLayer, [&] { draw_lake_bed(scene, objects, *mask); });

  prepare_water(scene, water, mask != nullptr, time);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glDisableClientState(GL_COLOR_ARRAY);
  draw_layer(box, kMeshLayer, [&] { draw_water_meshes(scene, water); });
  glDisableClientState(GL_VERTEX_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  if (mask != nullptr) draw_layer(box, kPlaneLayer, [&] { draw_water_plane(scene, water, *mask); });
}

void draw_background_shadow(scene_t& scene, bool from_picture, const box_pass& box) {
  if (from_picture) {
    // The picture holds the ground's shadow already: only what shows
    // through its holes (at a depth beyond the nearest) gets it now.
    glDepthRange(0.0, 0.0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
  } else {
    // Without a picture the shadow goes over everything drawn.
    glDisable(GL_DEPTH_TEST);
  }
  draw_layer(box, kShadowLayer, [&] { scene.draw_shadow_overlay(); });
  glDepthRange(0.0, 1.0);
}

void set_scissor(const pixel_box& box) { glScissor(box.x, box.y, box.w, box.h); }

// The objects program's lean build whenever this pass may use it: the pass
// never heaps sand, so only the shadow path decides.
sf::Shader* base_objects_program(const scene_t& scene) {
  sf::Shader* lean = shaders().objects_lean.get();
  return lean != nullptr && shadows_skip_packed_map(scene) ? lean : shaders().get(kObjects);
}

// One water program for the meshes and the plane: the lean one unless the
// lake is frozen.
sf::Shader* base_water_program(const scene_t& scene) {
  sf::Shader* lean = shaders().water_lean.get();
  return lean != nullptr && !scene.water.ice ? lean : shaders().get(kWater);
}

}  // namespace

void draw_scene_base(sf::RenderTarget& target, float time) {
  scene_t& scene = state();
  scene.triangle_count = 0;
  if (scene.name.empty() || !target.setActive(true)) return;
  scene.prepare_gpu(true);
  if (scene.gl_failed) return;
  sf::Shader* objects = base_objects_program(scene);
  sf::Shader* water = base_water_program(scene);
  if (objects == nullptr || water == nullptr) return;
  if (!keep_shadow_fresh(scene, target)) return;

  const sf::Vector2f view_size = target.getView().getSize();
  const float view_w = view_size.x;
  const float view_h = view_size.y;
  // A small window gets the ground drawn at twice its size, composed down
  // at the end.
  sf::RenderTexture* enlarged = supersample_target(target);
  const saved_scissor scissor = enlarged != nullptr ? take_scissor(target) : saved_scissor{};
  sf::RenderTarget& draw_target = enlarged != nullptr ? static_cast<sf::RenderTarget&>(*enlarged) : target;

  gpu_zone ground_zone;
  gpu_zone shadow_zone;
  ground_zone.start(kGroundZone);
  const ground_picture still =
      cached_ground(scene, target, draw_target, enlarged != nullptr, view_w, view_h);
  const bool boxed = still.ground != nullptr;
  // The target's own scissor, which the boxes of the direct path keep to.
  saved_scissor direct_scissor;
  if (boxed && enlarged == nullptr && target.setActive(true)) {
    direct_scissor.on = glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
    GLint box[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_SCISSOR_BOX, box);
    direct_scissor.box = {box[0], box[1], box[2], box[3]};
  }
  if (boxed && enlarged != nullptr) {
    // Where the ground is opaque the picture composed down is the pass's
    // result: copied whole, only its holes are drawn again.
    restore_scissor(target, scissor);
    copy_composed(target, still);
    if (still.holes->empty()) {
      ground_zone.stop();
      shadow_zone.start(kShadowZone);
      return;
    }
  }
  if (!begin_3d_view(draw_target, view_w, view_h)) {
    restore_scissor(target, scissor);
    return;
  }

  cull_chunks(scene, view_w, view_h);
  const layer_queries* probe = nullptr;
  if (!boxed) {
    draw_background(scene, *objects, *water, time, nullptr, box_pass{});
  } else {
    if (enlarged == nullptr) {
      // The ground is opaque outside the boxes: its picture stands for the
      // pass there, the sky's clear included.
      glDisable(GL_DEPTH_TEST);
      glDisable(GL_BLEND);
      draw_cached_frame(*still.ground);
    }
    glEnable(GL_SCISSOR_TEST);
    // The first frame with the picture counts what each box shows.
    const std::vector<pixel_box>& holes = *still.holes;
    std::vector<std::uint8_t>& layers = *still.layers;
    probe = layers.size() != holes.size() ? context_queries() : nullptr;
    if (layers.size() != holes.size()) layers.assign(holes.size(), kAllLayers);
    for (std::size_t i = 0; i < holes.size(); ++i) {
      const pixel_box drawn = enlarged != nullptr ? holes[i] : target_box(holes[i], 1, direct_scissor);
      set_scissor(drawn);
      // A box the target's scissor cuts shows only part of what it may
      // show later, under another scissor: it keeps every layer.
      const layer_queries* counted = drawn == holes[i] ? probe : nullptr;
      draw_background(scene, *objects, *water, time, still.ground, box_pass{layers[i], counted});
      if (counted != nullptr) {
        std::uint8_t seen = layers_seen(*counted, kAllLayers & ~(1u << kShadowLayer));
        if ((seen & (1u << kLavaLayer)) != 0 && lava_splits(*counted)) seen |= kLavaSplitBit;
        layers[i] = static_cast<std::uint8_t>(seen | (1u << kShadowLayer));
      }
    }
  }
  ground_zone.stop();
  shadow_zone.start(kShadowZone);
  if (!boxed) {
    draw_background_shadow(scene, false, box_pass{});
  } else {
    const std::vector<pixel_box>& holes = *still.holes;
    std::vector<std::uint8_t>& layers = *still.layers;
    for (std::size_t i = 0; i < holes.size(); ++i) {
      const pixel_box drawn = enlarged != nullptr ? holes[i] : target_box(holes[i], 1, direct_scissor);
      set_scissor(drawn);
      const layer_queries* counted = drawn == holes[i] ? probe : nullptr;
      draw_background_shadow(scene, true, box_pass{layers[i], counted});
      if (counted != nullptr) {
        const std::uint8_t shadow = 1u << kShadowLayer;
        layers[i] = static_cast<std::uint8_t>((layers[i] & ~shadow) | layers_seen(*counted, shadow));
      }
    }
    if (enlarged == nullptr && direct_scissor.on) {
      glScissor(direct_scissor.box[0], direct_scissor.box[1], direct_scissor.box[2], direct_scissor.box[3]);
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
  }
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);

  reset_after_3d(draw_target);
  if (enlarged != nullptr) {
    restore_scissor(target, scissor);
    // The enlarged picture replaces the target's, as the clear to the sky
    // does when drawn directly.
    if (!boxed) {
      compose_to_target(target, *enlarged, sf::BlendNone);
    } else if (target.setActive(true)) {
      const int factor = static_cast<int>(enlarged->getSize().x / std::max(target.getSize().x, 1u));
      for (const pixel_box& box : *still.holes) {
        const pixel_box b = target_box(box, std::max(factor, 1), scissor);
        if (b.w <= 0 || b.h <= 0) continue;
        glEnable(GL_SCISSOR_TEST);
        set_scissor(b);
        compose_to_target(target, *enlarged, sf::BlendNone);
      }
      restore_scissor(target, scissor);
      if (!scissor.on && target.setActive(true)) glDisable(GL_SCISSOR_TEST);
    }
  }
}

}  // namespace map3d
