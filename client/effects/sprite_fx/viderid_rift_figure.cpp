// The rift's boss figure and sprite ring at the rift's tile: the figure is cut
// into thin strips hidden below the rift's near lip and lit orange from below;
// the ring circles it, shrinking and fading as the boss goes down.
#include "client/effects/sprite_fx/viderid_rift_figure.h"

#include <SFML/Graphics/BlendMode.hpp>
#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/VertexArray.hpp>
#include <algorithm>
#include <cmath>

#include "client/assets/clock.h"
#include "client/assets/hd_rects.h"
#include "client/assets/sfml_sprite.h"
#include "client/assets/sprite.h"
#include "client/assets/sprite_draw_params.h"
#include "client/core/game.h"
#include "client/effects/sprite_fx/viderid_rift.h"
#include "client/map3d/view/switch_state.h"
#include "client/render/sfml_renderer.h"
#include "client/render/sprite_hooks.h"
#include "client/render/view_projection.h"
#include "client/map3d/view/camera_input.h"

namespace qm::client::viderid_fx {
namespace {

namespace render = qm::shared::render;
namespace sprite = qm::shared::sprite;

constexpr int kFallbackPose = 3;
constexpr int kRisingPose = 5;
constexpr int kRingFirstSprite = 154;
constexpr std::uint32_t kRingFrameMs = 100;
// Shifts the ring's animation clock by 397 ms per tile column, so rifts in neighbouring columns
// don't animate in step: at `now` 0, column 1 shows frame 3 and column 2 frame 7.
constexpr std::uint32_t kRingColumnStep = 397;
// How far the near-lip search walks at most, and its step.
constexpr float kLipSearchReach = 440.0f;
// A full search takes 294 steps for one strip, each interpolating both lips, so a finer step costs
// time on every clipped strip.
constexpr float kLipSearchStep = 1.5f;
// The under-light reaches this far above the rift and is full 100 below.
constexpr float kGlowLead = 30.0f;
constexpr float kGlowRange = 130.0f;

// A ring sprite and its offset from the ring's centre in pixels, before ring_layout turns and
// shrinks it. Even at progress 0 seat i is turned by a further 0.3 * i radians, so only the first
// seat starts just where the table puts it.
struct RingSeat {
  int sprite;
  float dx, dy;
};
constexpr std::array<RingSeat, kRingSprites> kRingSeats{{
    {kRingFirstSprite, -50.0f, -50.0f},
    {kRingFirstSprite + 1, -20.0f, -80.0f},
    {kRingFirstSprite + 2, 70.0f, -50.0f},
    {kRingFirstSprite + 3, -30.0f, 0.0f},
    {kRingFirstSprite + 4, -60.0f, 90.0f},
    {kRingFirstSprite + 5, 65.0f, 85.0f},
}};

// Source colour is scaled by its alpha and added to the target, so the glow can only brighten, and
// the vertex alpha sets how strongly.
const sf::BlendMode kGlowBlend(sf::BlendMode::SrcAlpha, sf::BlendMode::One, sf::BlendMode::Add);

// Everything drawn at the tile shares the tile's place in the 3D view; the
// pass's own placement comes back on every way out.
class TilePlacement {
 public:
  // Keeps the pass's state, then installs a copy whose view options start from defaults, so no
  // option of the pass leaks into the tile's drawing. The restore call serves here as the setter.
  TilePlacement(int screen_x, int screen_y) : saved_(render::save_sprite_draw_state()) {
    render::SpriteDrawState placed = saved_;
    placed.options = render::ViewOptions{};
    placed.options.anchor_locked = true;
    placed.options.depth_refinement = true;
    placed.options.anchor_x = static_cast<float>(screen_x);
    placed.options.anchor_y = static_cast<float>(screen_y);
    render::restore_sprite_draw_state(placed);
  }
  ~TilePlacement() { render::restore_sprite_draw_state(saved_); }
  // A copy would put the saved state back a second time, at the end of its own life.
  TilePlacement(const TilePlacement&) = delete;
  TilePlacement& operator=(const TilePlacement&) = delete;

 private:
  render::SpriteDrawState saved_;
};

float lerp_lip(float a, float b, float t) { return a + t * (b - a); }

// The negated test also catches NaN, so a degenerate vector gives the fallback and never a
// division by zero.
FigureOffset normalised_or(float x, float y, float least, FigureOffset fallback) {
  const float length = std::hypot(x, y);
  if (!(length > least)) return fallback;
  return {x / length, y / length};
}

// Alpha of the under-light at a height measured from the tile's screen point, y down. It is 0 at
// -30 and above; with g = 0.55 it is 50 at 35 (k = 0.5) and 140 from 100 down.
std::uint8_t glow_alpha(float local_y, float g) {
  const float k = std::clamp((local_y + kGlowLead) / kGlowRange, 0.0f, 1.0f);
  return static_cast<std::uint8_t>(std::lround(std::clamp(std::pow(k, 1.5f) * g, 0.0f, 1.0f) * 255.0f));
}

RiftVertex corner(float x, float y, float u, float v, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                  std::uint8_t a) {
  RiftVertex out;
  out.x = x;
  out.y = y;
  out.u = u;
  out.v = v;
  out.r = r;
  out.g = g;
  out.b = b;
  out.a = a;
  return out;
}

// Two triangles sharing the top-left to bottom-right diagonal. Alpha is given per edge so that it
// blends down the strip.
void append_strip(std::vector<RiftVertex>& out, float left, float top, float right, float bottom, float u0,
                  float v0, float u1, float v1, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                  std::uint8_t top_alpha, std::uint8_t bottom_alpha) {
  const RiftVertex tl = corner(left, top, u0, v0, r, g, b, top_alpha);
  const RiftVertex tr = corner(right, top, u1, v0, r, g, b, top_alpha);
  const RiftVertex br = corner(right, bottom, u1, v1, r, g, b, bottom_alpha);
  const RiftVertex bl = corner(left, bottom, u0, v1, r, g, b, bottom_alpha);
  out.insert(out.end(), {tl, tr, br, tl, br, bl});
}

// How far down from the frame's top the strip stays visible: to the rift's
// near lip in front of the strip, or to the figure's foot line outside it.
float visible_height(const RiftEnvelope& e, const ClipAxes& axes, float centre, float top_local, int h,
                     int screen_x, int screen_y) {
  // The strip's centre on the ground, relative to the rift: its distance from the foot, laid along
  // the view's sideways axis, plus the figure's own offset.
  const float qx = axes.right.x * centre + e.offset_x;
  const float qy = axes.right.y * centre + e.offset_y;
  // Stays 0 when the strip stands outside the opening, which makes the foot point itself the cut
  // line.
  float s = 0.0f;
  if (inside_crack(qx, qy, e.crack)) {
    while (s < kLipSearchReach) {
      const float next = s + kLipSearchStep;
      if (!inside_crack(qx + next * axes.toward_viewer.x, qy + next * axes.toward_viewer.y, e.crack)) break;
      // Only points found inside are kept, so the lip is met at most one step short.
      s = next;
    }
  }
  // The search runs on the ground, but the cut is made on screen, so the lip goes through the view
  // first.
  const FigureOffset lip =
      offset_through_view(qx + s * axes.toward_viewer.x, qy + s * axes.toward_viewer.y, screen_x, screen_y);
  // Both values are measured from the tile's screen point, so their difference is a length down
  // the frame: lip 20 and top -100 leave 120 pixels showing. A lip above the frame's top gives 0,
  // one below its end the full height.
  return std::clamp(lip.y - top_local, 0.0f, static_cast<float>(h));
}

void draw_layer(render::SFMLRenderer& renderer, sf::RenderTarget& target, const std::vector<RiftVertex>& list,
                const sf::Texture* texture, const sf::BlendMode& blend, int screen_x, int screen_y) {
  if (list.empty()) return;
  const sf::VertexArray array = rift_vertex_array(list);
  sf::RenderStates states(blend);
  states.texture = texture;
  render::draw_vertex_array_hd(renderer, target, array, states, static_cast<float>(screen_x),
                               static_cast<float>(screen_y));
}

}  // namespace

bool inside_crack(float x, float y, float crack) {
  // Maps x from -kRiftLength / 2 .. kRiftLength / 2 onto 0 .. kRiftSamples - 1, the index range of
  // the lip samples.
  const float a = (x + kRiftLength / 2.0f) / kRiftLength * static_cast<float>(kRiftSamples - 1);
  // The two tips count as outside, and the negated form turns NaN away before it is cast to an
  // index.
  if (!(a > 0.0f && a < static_cast<float>(kRiftSamples - 1))) return false;
  // Leaves room for sample i + 1 in the interpolation below.
  const int i = std::min(static_cast<int>(std::floor(a)), kRiftSamples - 2);
  const float t = a - static_cast<float>(i);
  // The shape comes from the shared rift state, so the answer belongs to the current rift; only
  // the opening is passed in.
  const RiftProfile& p = rift_state().profile;
  const float up = lerp_lip(rift_upper_lip(p, crack, i), rift_upper_lip(p, crack, i + 1), t);
  const float low = lerp_lip(rift_lower_lip(p, crack, i), rift_lower_lip(p, crack, i + 1), t);
  return up <= y && y <= low;
}

FigureOffset offset_through_view(float ox, float oy, int screen_x, int screen_y) {
  const FigureOffset unchanged{ox, oy};
  const auto tx = static_cast<float>(screen_x);
  const auto ty = static_cast<float>(screen_y);
  render::ViewProjection tile;
  // The tile's scales a and e are divisors at the end, so a vanishing scale counts as a view that
  // cannot place the point.
  if (!render::project_world_point(tx, ty, tile) || !tile.valid || tile.e <= 0.001f || tile.a <= 0.001f) {
    return unchanged;
  }
  // Lifted as the tile's own projection lifts a point, without its anchor.
  const render::ViewProjectionState& s = render::view_projection_state();
  const float x = tx + ox + s.options.point_offset_x;
  float y = ty + oy + s.options.point_offset_y;
  // The displacement has to go in before px and py are taken, because the terrain height is
  // sampled at the displaced point.
  if (s.ground_displacement) y += s.ground_displacement(x + s.world_origin_x, y + s.world_origin_y);
  const float px = x + s.world_origin_x;
  const float py = y + s.world_origin_y;
  const float height = s.terrain_height ? s.terrain_height(px, py) : 0.0f;
  render::ScreenPoint seen;
  if (!render::project_to_screen(s, px, py, height, seen)) return unchanged;
  // Undoes the tile's own projection (screen = a * x + c, and e, f for y), so that applying it to
  // the tile plus this offset lands on the seen point. With a = 0.5, a point seen 20 pixels right
  // of the tile gives an offset of 40.
  return {(seen.x - (tile.a * tx + tile.c)) / tile.a, (seen.y - (tile.e * ty + tile.f)) / tile.e};
}

RingLayout ring_layout(int x, int y, float progress, int tile_x, std::uint32_t now) {
  RingLayout ring;
  const float p = progress;
  // Fades slowly at first: 0.45 at progress 0, about 0.37 at 0.5, and under the visible limit from
  // about 0.991.
  ring.alpha = (1.0f - std::pow(p, 2.5f)) * 0.45f;
  ring.visible = ring.alpha > 0.01f;
  // The entries are still zero here, so callers must check `visible` before using them.
  if (!ring.visible) return ring;
  // Unsigned, so a large column or a late clock wraps instead of overflowing.
  const std::uint32_t column = static_cast<std::uint32_t>(tile_x) * kRingColumnStep;
  ring.frame = static_cast<int>(((column + now) / kRingFrameMs) % static_cast<std::uint32_t>(kRingFrames));
  for (int i = 0; i < kRingSprites; ++i) {
    const RingSeat& seat = kRingSeats[static_cast<std::size_t>(i)];
    // The whole ring turns by 4.5 radians over the full progress.
    const float theta = std::atan2(seat.dy, seat.dx) + 4.5f * p + 0.3f * static_cast<float>(i);
    // The radius falls to a quarter at progress 1.
    const float r = std::hypot(seat.dx, seat.dy) * (1.0f - 0.75f * p);
    RingEntry& entry = ring.entries[static_cast<std::size_t>(i)];
    entry.sprite = seat.sprite;
    entry.x = x + static_cast<int>(std::trunc(std::cos(theta) * r));
    // The circle flattens to half its height while its centre moves down 60 pixels in all; at
    // progress 0.5 it has 0.75 of its height and sits 30 lower.
    entry.y = y + static_cast<int>(std::trunc(std::sin(theta) * r * (1.0f - 0.5f * p) - 20.0f * p + 80.0f * p));
  }
  return ring;
}

ClipAxes clip_axes(const RiftState& state, FigureOffset offset) {
  ClipAxes axes;
  if (!map3d::is_active()) return axes;
  const render::ViewProjectionState& s = render::view_projection_state();
  // Only the ground part of the camera's right axis counts; the fallback is the flat view's axis.
  axes.right = normalised_or(s.right.x, s.right.y, 0.001f, {1.0f, 0.0f});
  const float fx = state.origin_x + offset.x;
  const float fy = state.origin_y + offset.y;
  // With the eye less than one unit from the figure on the ground plane the direction means
  // nothing, so straight down the screen is used.
  axes.toward_viewer = normalised_or(s.eye_x - fx, s.eye_y - fy, 1.0f, {0.0f, 1.0f});
  return axes;
}

FigureLayers build_figure_strips(const RiftEnvelope& e, const FigureFrame& frame, const ClipAxes& axes,
                                 int screen_x, int screen_y) {
  FigureLayers layers;
  if (frame.w <= 0 || frame.h <= 0) return layers;
  const FigureOffset b = offset_through_view(e.offset_x, e.offset_y, screen_x, screen_y);
  const float left = static_cast<float>(screen_x) + b.x + frame.pivot_x;
  // Kept relative to the tile because visible_height and glow_alpha measure from there. Sink moves
  // the frame down while the lip stays, so less of the figure shows.
  const float top_local = b.y + e.sink + frame.pivot_y;
  const float top = static_cast<float>(screen_y) + top_local;
  // Without clipping there is no under-light either, and the strips keep their full height.
  const float g = e.clip != 0 ? 0.55f * e.glow : 0.0f;
  // Rounds up so the last strip may be narrower: a frame 10 wide gives 4 strips, the last covering
  // only pixel 9.
  const int strips = std::max(1, (frame.w + kFigureStripWidth - 1) / kFigureStripWidth);
  for (int i = 0; i < strips; ++i) {
    const int a = kFigureStripWidth * i;
    const int bx = std::min(a + kFigureStripWidth, frame.w);
    float v = static_cast<float>(frame.h);
    if (e.clip != 0) {
      // Measured from the figure's foot, so the offset counts once.
      const float centre = static_cast<float>(a + bx) / 2.0f + frame.pivot_x;
      v = visible_height(e, axes, centre, top_local, frame.h, screen_x, screen_y);
    }
    // A strip wholly below the lip adds no vertices.
    if (!(v > 0.0f)) continue;
    const float x0 = left + static_cast<float>(a);
    const float x1 = left + static_cast<float>(bx);
    const float u0 = frame.x + static_cast<float>(a) * frame.scale;
    const float u1 = frame.x + static_cast<float>(bx) * frame.scale;
    // The texture is cut by the same visible height as the quad, so the figure is cropped and not
    // squashed.
    const float v1 = frame.y + v * frame.scale;
    append_strip(layers.figure, x0, top, x1, top + v, u0, frame.y, u1, v1, 255, 255, 255, 255, 255);
    if (g > 0.01f) {
      append_strip(layers.glow, x0, top, x1, top + v, u0, frame.y, u1, v1, 255, 107, 31, glow_alpha(top_local, g),
                   glow_alpha(top_local + v, g));
    }
  }
  return layers;
}

sprite::ISprite* figure_sprite(CGame& game, int pose, int direction) {
  // Keeps the number inside its pose's block of eight; a direction of 9 would pick the next pose.
  const int d = std::clamp(direction, 1, 8);
  if (sprite::ISprite* sheet = game.sprites.get(static_cast<std::uint64_t>(pose * 8 + d + kFigureSpriteBase))) {
    return sheet;
  }
  if (pose != kRisingPose) return nullptr;
  return game.sprites.get(static_cast<std::uint64_t>(kFallbackPose * 8 + d + kFigureSpriteBase));
}

void draw_ring(CGame& game, int x, int y, float progress, std::uint32_t now) {
  const RingLayout ring = ring_layout(x, y, progress, rift_state().tile_x, now);
  if (!ring.visible) return;
  sprite::SpriteDrawParams params;
  params.alpha = ring.alpha;
  for (const RingEntry& entry : ring.entries) {
    // A missing sheet leaves a gap in the ring and the other sprites are still drawn.
    sprite::ISprite* sheet = game.effect_sprites.get(static_cast<std::uint64_t>(entry.sprite));
    if (sheet != nullptr) sheet->draw(entry.x, entry.y, ring.frame, &params);
  }
}

void draw_boss(CGame& game, const RiftEnvelope& e, int direction, int screen_x, int screen_y) {
  if (game.renderer == nullptr) return;
  render::SFMLRenderer* renderer = game.renderer->get_impl();
  sf::RenderTarget* target = renderer != nullptr ? renderer->current_target() : nullptr;
  if (target == nullptr) return;
  sprite::ISprite* found = figure_sprite(game, e.pose, direction);
  // The strips need the sheet's texture, so any other kind of sprite, or none, draws nothing.
  auto* sheet = dynamic_cast<sprite::SFMLSprite*>(found);
  if (sheet == nullptr) return;
  const sprite::HdPhaseScope phase(e.frame_fraction);
  if (!sheet->is_loaded()) sheet->ensure_loaded();
  // The frame count is read only after loading, and the frame is checked before its rectangle is
  // asked for.
  if (e.frame < 0 || e.frame >= sheet->frame_count()) return;
  const sprite::FrameRect rect = sheet->frame_rect(e.frame);
  if (rect.width == 0 || rect.height == 0) return;
  const sf::Texture* texture = sheet->texture_for_batch();
  if (texture == nullptr) return;
  FigureFrame frame;
  frame.x = rect.x;
  frame.y = rect.y;
  frame.w = rect.width;
  frame.h = rect.height;
  frame.pivot_x = rect.pivot_x;
  frame.pivot_y = rect.pivot_y;
  // Texture pixels per logical pixel; with a scale of 2, logical column 6 starts 12 texture pixels
  // into the frame.
  frame.scale = sheet->hd_scale() > 1 ? static_cast<float>(sheet->hd_scale()) : 1.0f;
  const FigureLayers layers =
      build_figure_strips(e, frame, clip_axes(rift_state(), {e.offset_x, e.offset_y}), screen_x, screen_y);
  if (!layers.figure.empty()) {
    // Whatever the pass queued so far lies under the figure.
    renderer->flush_sprites();
    sheet->set_filter_mode(0);
    draw_layer(*renderer, *target, layers.figure, texture, sf::BlendAlpha, screen_x, screen_y);
    // Glow goes on after the figure it brightens, using the same texture so that it keeps the
    // figure's outline.
    draw_layer(*renderer, *target, layers.glow, texture, kGlowBlend, screen_x, screen_y);
  }
  sheet->touch();
}

void draw_rift_at_tile(CGame& game, int tile_x, int tile_y, int screen_x, int screen_y) {
  const RiftState& s = rift_state();
  if (!s.active || s.tile_x != tile_x || s.tile_y != tile_y) return;
  // Must outlive both the ring and the boss below, since its destructor brings the pass's own
  // placement back.
  const TilePlacement placement(screen_x, screen_y);
  const auto now = static_cast<std::uint32_t>(qm::shared::get_time_ms());
  const RiftEnvelope& e = s.envelope;
  // Direction 5 is used unless the rift is sinking or returning the boss; those two kinds use the
  // stored direction and also get the ring.
  int direction = map3d::camera_relative_direction(5);
  if (s.kind == kRiftSink || s.kind == kRiftReturn) {
    direction = map3d::camera_relative_direction(s.direction);
    const FigureOffset o = offset_through_view(e.offset_x, e.offset_y, screen_x, screen_y);
    draw_ring(game, screen_x + static_cast<int>(std::lround(o.x)), screen_y + static_cast<int>(std::lround(o.y)),
              e.ring_progress, now);
  }
  // A negative pose means no figure. During a handover the figure gives way as soon as the boss
  // itself is present, so the two aren't drawn together.
  if (e.pose >= 0 && !(e.handover != 0 && s.boss_present)) draw_boss(game, e, direction, screen_x, screen_y);
}

}  // namespace qm::client::viderid_fx
