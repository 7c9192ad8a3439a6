/*
 * Draws pulsing glows, rising sparkles and name plates at the teleport areas in view, and pushes
 * ground glow decals when a 3D map is shown. Both passes turn the areas found by find_areas into
 * camera-relative boxes with area_box, drop those box_visible rejects, and scale brightness by a
 * fade kept per area. The overlay pass advances that shared fade table: tick_fades sets the time
 * step, then fade with touch applies it. The decal pass only reads the table, so an area gets no
 * decal before the overlay has drawn it.
 */
#include "client/map3d/view/switch_state.h"
#include "client/world/teleport/teleport_labels.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/VertexArray.hpp>
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <unordered_map>

#include "client/assets/clock.h"
#include "client/base/static_reset.h"
#include "client/core/game.h"
#include "client/map3d/map3d_view.h"
#include "client/render/screen_layout.h"
#include "client/render/sfml_renderer.h"
#include "client/render/sprite_hooks.h"
#include "client/render/view_projection.h"
#include "client/world/teleport/teleport_areas.h"

namespace qm::client::teleport_labels {

namespace render = qm::shared::render;

// Adds the source, scaled by its alpha, to the target's colour and leaves the target's alpha as it
// was, so glows only brighten.
const sf::BlendMode glow_blend(sf::BlendMode::SrcAlpha, sf::BlendMode::One, sf::BlendMode::Add,
                               sf::BlendMode::Zero, sf::BlendMode::One, sf::BlendMode::Add);

namespace {

constexpr float kFadeInSeconds = 0.6f;
constexpr double kFadeDropSeconds = 0.5;
// Caps one fade step, so a long stall, or the first tick counted from time zero, advances a fade
// by at most a sixth.
constexpr double kMaxFrameStep = 0.1;
constexpr float kTileSize = 32.0f;
constexpr float kGlowHalf = kGlowTextureSize / 2.0f;
const sf::Color kGlowColour(255, 211, 107);

struct FadeTable {
  FadeTable() {
    states.max_load_factor(1.0f);
    states.rehash(8);
  }
  std::unordered_map<std::int32_t, FadeState> states;
  std::string map_key;
  double last_tick = 0.0;
  double dt = 0.0;
};

FadeTable& fades() {
  static FadeTable table;
  return table;
}

[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] {
  fades().states.clear();
  fades().map_key.clear();
  fades().last_tick = 0.0;
  fades().dt = 0.0;
});

double seconds_now() { return static_cast<double>(qm::shared::get_time_ms()) / 1000.0; }

// Eases both ends of a 0 to 1 ramp: 0.25 becomes about 0.156, while 0, 0.5 and 1 stay put.
float smooth(float a) { return a * a * (3.0f - 2.0f * a); }

// Clamps before rounding, so out-of-range values cannot wrap in the byte; 0.5 gives 128.
std::uint8_t alpha_byte(double v) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
}

// Uses floor, so negative input also lands in the 0 to 1 range: -0.25 gives 0.75. The sine hash in
// build_sparkles relies on this.
double fract(double v) { return v - std::floor(v); }

// For the whole pass: the 3D path usable and not suspended, no per-draw
// option left over from earlier drawing; the caller's state comes back
// however the pass ends.
class OverlayPassState {
 public:
  OverlayPassState() : saved_(render::save_sprite_draw_state()) {
    // Starts from a copy of the saved state, so whatever is not overridden here carries over from
    // the caller.
    render::SpriteDrawState pass = saved_;
    pass.drawing_in_view = true;
    pass.suspension_count = 0;
    pass.options = render::ViewOptions{};
    render::restore_sprite_draw_state(pass);
  }
  ~OverlayPassState() { render::restore_sprite_draw_state(saved_); }
  OverlayPassState(const OverlayPassState&) = delete;
  OverlayPassState& operator=(const OverlayPassState&) = delete;

 private:
  render::SpriteDrawState saved_;
};

// Locks the view anchor to one point for the life of the object, with the other options at their
// defaults, then puts the previous options back. Not copyable, because a copy would restore them a
// second time.
class AnchoredOptions {
 public:
  AnchoredOptions(float x, float y) : saved_(render::view_projection_state().options) {
    render::ViewOptions anchored;
    anchored.anchor_locked = true;
    anchored.anchor_x = x;
    anchored.anchor_y = y;
    render::restore_view_options(anchored);
  }
  ~AnchoredOptions() { render::restore_view_options(saved_); }
  AnchoredOptions(const AnchoredOptions&) = delete;
  AnchoredOptions& operator=(const AnchoredOptions&) = delete;

 private:
  render::ViewOptions saved_;
};

struct GlowTextures {
  std::array<sf::Texture, 2> textures;
  std::array<bool, 2> loaded{false, false};
};

GlowTextures& glows() {
  static GlowTextures g;
  return g;
}

// Leaves `width` and `height` untouched when there is no plate, so callers must check the pointer
// first.
const sf::Texture* sized_plate(const std::string& text, unsigned& width, unsigned& height) {
  const sf::Texture* texture = plate_texture(text);
  if (texture != nullptr) {
    width = texture->getSize().x;
    height = texture->getSize().y;
  }
  return texture;
}

// Gives the decal pass, which has no canvas, the same textures that TargetCanvas hands out.
class ProcessTextures final : public OverlayTextures {
 public:
  const sf::Texture* glow(int index) override { return glow_texture(index); }
  const sf::Texture* sparkle() override { return sparkle_texture(); }
  const sf::Texture* plate(const std::string& text, unsigned& width, unsigned& height) override {
    return sized_plate(text, width, height);
  }
};

// The origin is the texture's centre, so (x, y) is the middle of the glow, and a scale of r /
// kGlowHalf makes it reach r pixels to either side.
sf::Sprite glow_sprite(const sf::Texture& texture, float x, float y, float scale_x,
                       float scale_y, std::uint8_t alpha) {
  // Rect first: the texture is then only referred to, not asked its size.
  sf::Sprite sprite;
  sprite.setTextureRect(sf::IntRect(0, 0, kGlowTextureSize, kGlowTextureSize));
  sprite.setTexture(texture);
  sprite.setOrigin(kGlowHalf, kGlowHalf);
  sprite.setScale(scale_x, scale_y);
  sprite.setPosition(x, y);
  sf::Color colour = kGlowColour;
  colour.a = alpha;
  sprite.setColor(colour);
  return sprite;
}

}  // namespace

const sf::Texture* TargetCanvas::glow(int index) { return glow_texture(index); }
const sf::Texture* TargetCanvas::sparkle() { return sparkle_texture(); }
const sf::Texture* TargetCanvas::plate(const std::string& text, unsigned& width,
                                       unsigned& height) {
  return sized_plate(text, width, height);
}
void TargetCanvas::draw(const sf::Drawable& drawable, const sf::RenderStates& states) {
  target_.draw(drawable, states);
}
void TargetCanvas::draw_anchored(const sf::Drawable& drawable, float anchor_x, float anchor_y,
                                 const sf::Texture* texture) {
  // Qualified because the member of the same name would otherwise hide the free function.
  teleport_labels::draw_anchored(renderer_, target_, drawable, anchor_x, anchor_y, texture);
}

// The product of the sines lies between -1 and 1, so the result stays between 0.7 and 1.0; at 0
// seconds it is 0.85.
float glow_pulse(double seconds) {
  const double b = 0.45 * seconds;
  return static_cast<float>(0.85 + 0.15 * std::sin(1.7 * b + 1.0) * std::sin(3.0 * b));
}

// Turns an area in window cells into a box in pixels relative to the camera. An area 3 tiles wide
// and 1 high has extent 96, w = 96 * 0.55 + 44 = 96.8 and h = 48.4.
LabelBox area_box(const TeleportArea& area, std::int32_t camera_x, std::int32_t camera_y) {
  const AreaWindow& window = area_window();
  // Mean of the area's cells; the box's middle when the cells cannot be read.
  double sum_x = 0.0;
  double sum_y = 0.0;
  std::int64_t n = 0;
  if (window.width > 0 && area.first_cell >= 0 && area.cell_count > 0) {
    // Cuts a cell range that runs past the list. If it starts beyond the end, the loop does not
    // run and the box's middle is used.
    const std::size_t end = std::min(window.cell_list.size(),
                                     static_cast<std::size_t>(area.first_cell) +
                                         static_cast<std::size_t>(area.cell_count));
    for (std::size_t i = static_cast<std::size_t>(area.first_cell); i < end; ++i) {
      const std::int32_t cell = window.cell_list[i];
      if (cell < 0) continue;
      // Cells are numbered row by row: with width 10, cell 25 is column 5, row 2.
      sum_x += cell % window.width;
      sum_y += cell / window.width;
      ++n;
    }
  }
  const double mean_x = n > 0 ? sum_x / static_cast<double>(n) : (area.min_x + area.max_x) * 0.5;
  const double mean_y = n > 0 ? sum_y / static_cast<double>(n) : (area.min_y + area.max_y) * 0.5;

  LabelBox box;
  box.x = static_cast<float>((mean_x + window.origin_x) * kTileSize - camera_x);
  box.y = static_cast<float>((mean_y + window.origin_y) * kTileSize - camera_y);
  box.extent =
      static_cast<float>(std::max(area.max_x - area.min_x, area.max_y - area.min_y) + 1) *
      kTileSize;
  box.w = box.extent * 0.55f + 44.0f;
  box.h = box.w * 0.5f;
  // Built from world tiles, not window cells, so an area with the same corner keeps its fade when
  // the window's origin moves. Corner tile (312, 45) gives 312045.
  box.fade_key = (area.min_x + window.origin_x) * 1000 + area.min_y + window.origin_y;
  return box;
}

// Tests a rough screen rectangle around the box. With HD sprites on, the centre is projected and
// the sizes follow the projection's scale, taken as at least 0.25; a point that cannot be
// projected counts as not visible.
bool box_visible(const LabelBox& box) {
  float f = 1.0f;
  float cx = box.x;
  float cy = box.y;
  if (render::hd_sprites_enabled()) {
    render::ViewProjection map;
    if (!render::project_world_point(box.x, box.y, map) || !map.valid) return false;
    cx = map.map_x(box.x, box.y);
    cy = map.map_y(box.x, box.y);
    f = std::max(0.25f, std::fabs(map.a));
  }
  const render::ScreenLayout& layout = render::get_screen_layout();
  const float half_width = std::max(box.extent * 0.6f + 24.0f, box.w) * f;
  // Reaches further up than down, because the standing glow and the sparkles rise above the box.
  const float top_reach = std::max(box.h + 60.0f, 128.0f) * f;
  return cx + half_width >= 0.0f && cx - half_width <= static_cast<float>(layout.logical_width) &&
         cy + f * box.h >= 0.0f && cy - top_reach <= static_cast<float>(layout.logical_height);
}

// Must run before the frame's touching fade calls, which use the `dt` and `last_tick` set here.
void tick_fades(CGame& game) {
  FadeTable& table = fades();
  const double now = seconds_now();
  table.dt = std::clamp(now - table.last_tick, 0.0, kMaxFrameStep);
  table.last_tick = now;
  if (game.map_key != table.map_key) {
    // Keys are only tile positions, so without this an area on the new map could inherit the fade
    // of one at the same tile on the old map.
    table.states.clear();
    table.map_key = game.map_key;
  }
  // An area unseen for more than half a second loses its entry and fades in afresh; one that
  // returns sooner goes on from where it stopped.
  std::erase_if(table.states,
                [now](const auto& entry) { return entry.second.last_touched < now - kFadeDropSeconds; });
}

// Touch each key once per tick, since every touch adds `dt` again. A step of 0.06 s raises alpha
// by 0.1. Without touch nothing is inserted, and an unknown key reads as 0.
float fade(std::int32_t key, bool touch) {
  FadeTable& table = fades();
  if (!touch) {
    const auto it = table.states.find(key);
    return it == table.states.end() ? 0.0f : smooth(it->second.alpha);
  }
  FadeState& state = table.states[key];
  state.alpha = static_cast<float>(std::min(state.alpha + table.dt / kFadeInSeconds, 1.0));
  state.last_touched = table.last_tick;
  return smooth(state.alpha);
}

std::size_t fade_count() { return fades().states.size(); }

std::vector<std::uint8_t> glow_pixels(int index) {
  const double k = index == 0 ? 2.2 : 1.8;
  constexpr int size = kGlowTextureSize;
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size * size * 4));
  for (int i = 0; i < size; ++i) {
    for (int j = 0; j < size; ++j) {
      // Samples at pixel centres, which keeps the glow symmetric within -1 to 1.
      const double u = (j + 0.5) / size * 2.0 - 1.0;
      const double v = (i + 0.5) / size * 2.0 - 1.0;
      const double d = u * u + v * v;
      // `d` is the squared distance from the centre. The (1 - d) squared factor brings the glow
      // smoothly to zero at the rim, so no edge shows. For index 0, d = 0.5 gives about 0.083,
      // stored as 21.
      const double value = d < 1.0 ? std::exp(-k * d) * (1.0 - d) * (1.0 - d) : 0.0;
      const auto g = static_cast<std::uint8_t>(value * 255.0 + 0.5);
      std::uint8_t* p = &pixels[static_cast<std::size_t>((i * size + j) * 4)];
      p[0] = p[1] = p[2] = g;
      // Opaque everywhere: the shape is in the colour, and black adds nothing under the additive
      // blend.
      p[3] = 255;
    }
  }
  return pixels;
}

// Builds each texture on first use and keeps it in static storage. A failed load returns null and
// leaves `loaded` false, so the next call tries again.
const sf::Texture* glow_texture(int index) {
  if (index != 0 && index != 1) return nullptr;
  GlowTextures& g = glows();
  const auto i = static_cast<std::size_t>(index);
  if (!g.loaded[i]) {
    const std::vector<std::uint8_t> pixels = glow_pixels(index);
    sf::Image image;
    image.create(kGlowTextureSize, kGlowTextureSize, pixels.data());
    g.loaded[i] = g.textures[i].loadFromImage(image);
    if (!g.loaded[i]) return nullptr;
    g.textures[i].setSmooth(true);
  }
  return &g.textures[i];
}

// Keeps no particles between frames: each spark is computed from the box's fade key, its index and
// the time, so the same inputs give the same sparks.
void build_sparkles(sf::VertexArray& vertices, const LabelBox& box, double seconds, int& budget,
                    float fade_value) {
  int n = static_cast<int>(std::lround(std::max(box.w / 30.0f, 0.6f) * 32.5f));
  // The budget is shared by the areas of one pass, first come first served. A box with w = 61.6
  // asks for 67 sparks; with 40 left it gets 40, and later areas get none.
  n = std::clamp(n, 0, std::max(budget, 0));
  budget -= n;
  const double half_size = 0.5 * std::sqrt(1.4);
  for (int i = 0; i < n; ++i) {
    // The seed differs by area and by spark; the four shifts below then draw four separate values
    // from it.
    const double e = box.fade_key * 12.9898 + i * 78.233;
    const auto hash = [e](double shift) {
      return static_cast<float>(fract(std::sin(e + shift) * 43758.5453));
    };
    const float r1 = hash(188.595);
    const float r2 = hash(226.314);
    const float r3 = hash(264.033);
    const float r4 = hash(301.752);
    // The spark's place in its cycle, from 0 to 1. The speed lies between 0.135 and 0.225 cycles
    // per second, so a cycle takes about 4.4 to 7.4 seconds.
    const double p = fract(r1 + 0.45 * seconds * (0.2 * r2 + 0.3));
    // The brightness is zero at both ends of the cycle, which hides the jump from 60 pixels up
    // back to the start.
    const double v = std::min(0.45 * std::sin(std::numbers::pi * p), 1.0) * fade_value;
    if (v <= 0.004) continue;
    const auto cx = static_cast<float>(3.0 * std::sin(2.0 * seconds + 6.0 * r3) +
                                       (r2 - 0.5) * box.w * 1.5 + box.x);
    const auto cy = static_cast<float>((r4 - 0.5) * box.h + box.y - 60.0 * p);
    // Half the side of the square, from about 2.4 to 4.7 pixels.
    const auto s = static_cast<float>((4.0 * r3 + 4.0) * half_size);
    const sf::Color colour(255, 255, 255, alpha_byte(v));
    const sf::Vector2f corners[4] = {{cx - s, cy - s}, {cx + s, cy - s}, {cx + s, cy + s},
                                     {cx - s, cy + s}};
    const sf::Vector2f uv[4] = {{0.0f, 0.0f}, {64.0f, 0.0f}, {64.0f, 64.0f}, {0.0f, 64.0f}};
    // Two triangles per spark, as `sparks` is a plain triangle list.
    for (const int k : {0, 1, 2, 0, 2, 3}) vertices.append(sf::Vertex(corners[k], colour, uv[k]));
  }
}

void draw_anchored(render::SFMLRenderer& renderer, sf::RenderTarget& target,
                   const sf::Drawable& drawable, float anchor_x, float anchor_y,
                   const sf::Texture* texture) {
  const AnchoredOptions anchored(anchor_x, anchor_y);
  // A sprite brings its own texture when drawn, so glow callers pass null; the sparkle vertices
  // need it set here.
  sf::RenderStates states(glow_blend);
  states.texture = texture;
  render::draw_vertex_array_hd(renderer, target, drawable, states, anchor_x, anchor_y);
}

void draw_overlay(CGame* game) {
  if (game == nullptr || !game->map_data || game->player == nullptr ||
      game->renderer == nullptr) {
    return;
  }
  render::SFMLRenderer* renderer = game->renderer->get_impl();
  if (renderer == nullptr) return;
  sf::RenderTarget* target = renderer->current_target();
  if (target == nullptr) return;
  TargetCanvas canvas(*renderer, *target);
  draw_overlay_on(*game, canvas);
}

void draw_overlay_on(CGame& game, OverlayCanvas& canvas) {
  const OverlayPassState pass;
  find_areas(game, false);
  draw_found_areas(game, canvas);
}

void draw_found_areas(CGame& game, OverlayCanvas& canvas) {
  // Nests inside the one in draw_overlay_on; each restores the state it found, so this function
  // can also be called by itself.
  const OverlayPassState pass;
  // Runs before the empty check, so old fades still expire and the clock stays current while no
  // area is present.
  tick_fades(game);
  if (areas().empty()) return;

  const bool in3d = map3d::has_map() && render::hd_sprites_enabled();
  const double seconds = seconds_now();
  const float pulse = glow_pulse(seconds);
  int budget = kSparkBudget;
  // Static, so the vertex storage is reused from area to area and frame to frame; it is cleared
  // before each use.
  static sf::VertexArray sparks(sf::Triangles);

  // By index: the list is not changed while it is drawn, but a reference
  // into it must not outlive a reallocation by anything called below.
  for (std::size_t i = 0; i < areas().size(); ++i) {
    const TeleportArea area = areas()[i];
    // Skipped before the fade is touched, so an area that stays covered loses its entry and fades
    // in again later.
    if (area.covered != 0) continue;
    const LabelBox box = area_box(area, game.camera.x, game.camera.y);
    if (!box_visible(box)) continue;
    const float o = fade(box.fade_key, true);

    // With a 3D map the ground glow is the decal from push_found_glows instead; drawing both would
    // light the ground twice.
    if (!in3d) {
      if (const sf::Texture* ground = canvas.glow(0)) {
        canvas.draw(glow_sprite(*ground, box.x, box.y, box.w / kGlowHalf, box.h / kGlowHalf,
                                alpha_byte(pulse * 0.55 * o)),
                    sf::RenderStates(glow_blend));
      }
    }
    if (const sf::Texture* standing = canvas.glow(1)) {
      // Drawn 50 pixels above the box but anchored at the box's own point. Its half width is the
      // same expression box_visible tests.
      canvas.draw_anchored(glow_sprite(*standing, box.x, box.y - 50.0f,
                                       (box.extent * 0.6f + 24.0f) / kGlowHalf, 2.4375f,
                                       alpha_byte(pulse * 0.42 * o)),
                           box.x, box.y, nullptr);
    }
    sparks.clear();
    build_sparkles(sparks, box, seconds, budget, o);
    if (sparks.getVertexCount() > 0) canvas.draw_anchored(sparks, box.x, box.y, canvas.sparkle());
  }
  // Comes after the loop, so no area's glow or sparkles are added on top of the plates.
  draw_name_plates(game, canvas);
}

void draw_ground_glows(CGame* game) {
  if (game == nullptr || !game->map_data || game->player == nullptr || !map3d::has_map() ||
      !render::hd_sprites_enabled()) {
    return;
  }
  find_areas(*game, true);
  ProcessTextures textures;
  push_found_glows(*game, textures);
}

void push_found_glows(CGame& game, OverlayTextures& textures) {
  const float pulse = glow_pulse(seconds_now());
  const float pull = 2.0f / map3d::scale();
  for (std::size_t i = 0; i < areas().size(); ++i) {
    const TeleportArea area = areas()[i];
    if (area.covered != 0) continue;
    const LabelBox box = area_box(area, game.camera.x, game.camera.y);
    if (!box_visible(box)) continue;
    // Reads without touching: a second touch in the same frame would add the time step twice and
    // double the fade speed.
    const float o = fade(box.fade_key, false);
    if (!(o > 0.0f)) continue;
    const float a = pulse * 0.55f * o;
    map3d::decal_t decal;
    decal.texture = textures.glow(0);
    // area_box subtracted the camera; adding it back gives the world position the decal takes.
    decal.x = static_cast<float>(game.camera.x) + box.x;
    decal.y = static_cast<float>(game.camera.y) + box.y;
    decal.axis_u = {box.w, 0.0f};
    decal.axis_v = {0.0f, box.h};
    // The factors are 211/255 and 107/255, the tint of kGlowColour, with the strength multiplied
    // into the colour instead of carried as alpha.
    decal.color = {a, a * 0.827451f, a * 0.41960785f};
    decal.soft = false;
    decal.lift = pull;
    map3d::push_decal(decal);
  }
}

}  // namespace qm::client::teleport_labels
