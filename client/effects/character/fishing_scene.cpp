// The fishing scene drawn at each angler every frame from its cast state. The
// server drives the phases; everything here is rebuilt per frame.
#include "client/effects/character/fishing_scene.h"

#include <SFML/Graphics/BlendMode.hpp>
#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/VertexArray.hpp>

#include <algorithm>
#include <cmath>
#include <string>

#include "client/assets/clock.h"
#include "client/assets/sfml_sprite.h"
#include "client/assets/sprite.h"
#include "client/assets/sprite_draw_params.h"
#include "client/base/rand_source.h"
#include "client/base/static_reset.h"
#include "client/core/game.h"
#include "client/core/item_lookups.h"
#include "client/effects/character/fishing_hud.h"
#include "client/effects/character/fishing_line.h"
#include "client/effects/character/fishing_pose.h"
#include "client/effects/character/fishing_sheets.h"
#include "client/effects/engine/effect_support.h"
#include "client/effects/weather/weather_fx.h"
#include "client/render/sfml_renderer.h"
#include "client/render/sprite_hooks.h"
#include "client/render/view_projection.h"
#include "client/windows/items/item.h"
#include "client/world/player/player_record.h"

namespace fishing {
namespace render = qm::shared::render;
namespace {

constexpr int kNightPhase = 2;
// Scales the rod, line, bobber, ripples and splashes at night; in the other phases draw_scene
// passes 1.0.
constexpr float kNightBrightness = 0.7f;
constexpr int kTile = 32;
constexpr float kGripFraction = 0.58f;
constexpr float kPlainSwingMs = 516.0f;
constexpr float kPoseSwingMs = 983.3333f;
// The plain cast keeps its moving rod at least this long, even when cast_ms gives a shorter time;
// see the std::max in draw_scene.
constexpr float kPlainCastEndMs = 980.0f;
// The bobber hangs this far below the tip before the throw.
constexpr float kHangDrop = 9.0f;
// Height of the throw's arc at its middle, over u·(1 − u).
constexpr float kArcHeight = 204.21408f;
constexpr float kCatchMs = 900.0f;
// Handed to frame_at_tick as a tick, to find the cast frame whose rod tip the throw starts from.
constexpr int kCastPoseRate = 60;
constexpr float kBodyUnit = 41.55f;
constexpr std::uint32_t kBiteRipplePeriod = 714;
constexpr std::uint32_t kRipplePeriod = 1429;
constexpr std::uint32_t kBiteSplashPeriod = 1200;
constexpr std::uint32_t kRandomSplashMin = 2500;
constexpr int kRandomSplashSpread = 2500;
constexpr const char* kFishItem = "Fish";
constexpr int kItemAtlas = 2;

// The line's colour at full brightness and its four band edges across it.
constexpr float kLineR = 242.0f;
constexpr float kLineG = 230.0f;
constexpr float kLineB = 179.0f;
// Offsets along the line's normal. Paired with kBandAlpha they give a solid core 1.0 wide, from
// -0.5 to 0.5, and a fade to clear over 0.6 on either side, which smooths the edges.
constexpr std::array<float, 4> kBandOffsets{-1.1f, -0.5f, 0.5f, 1.1f};
constexpr std::array<std::uint8_t, 4> kBandAlpha{0, 255, 255, 0};

const sf::Color kDroplet(220, 235, 255, 230);

// Cut to 32 bits to match the times kept in cast_state, so ages are taken by unsigned subtraction.
std::uint32_t clock_now() { return static_cast<std::uint32_t>(qm::shared::get_time_ms()); }

// Item id of the fish picture, looked up by name on the first catch and then kept. 0 means not
// found yet, so draw_catch asks again on its next frame.
std::uint16_t& fish_item_id() {
  static std::uint16_t id = 0;
  return id;
}
// Exists for its initialiser, which registers the reset while statics are set up; nothing reads
// the value.
[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] { fish_item_id() = 0; });

affine to_affine(const render::ViewProjection& p) { return {p.a, p.b, p.c, p.d, p.e, p.f}; }

// The projection at a point under the options now in force, so the result depends on whether a
// PinnedAnchor is alive. A point that cannot be projected gives a default affine.
affine project_at(float x, float y) {
  render::ViewProjection p;
  return render::project_world_point(x, y, p) ? to_affine(p) : affine{};
}

// Projection state pinned at one point for the scope.
class PinnedAnchor {
 public:
  // The options are saved in the initialiser list, before the body overwrites them. Guards may
  // nest, since each restores what it found, but they must end in reverse order, as scopes do.
  PinnedAnchor(float x, float y) : saved_(render::view_projection_state().options) {
    render::ViewOptions& options = render::view_projection_state().options;
    options.anchor_locked = true;
    options.anchor_x = x;
    options.anchor_y = y;
  }
  ~PinnedAnchor() { render::restore_view_options(saved_); }
  // A copy would restore the saved options a second time, possibly after someone else had changed
  // them.
  PinnedAnchor(const PinnedAnchor&) = delete;
  PinnedAnchor& operator=(const PinnedAnchor&) = delete;

 private:
  render::ViewOptions saved_;
};

sf::Vertex vertex(point p, sf::Color colour) { return sf::Vertex(sf::Vector2f(p.x, p.y), colour); }

void push_triangle(sf::VertexArray& out, point a, point b, point c, sf::Color colour) {
  out.append(vertex(a, colour));
  out.append(vertex(b, colour));
  out.append(vertex(c, colour));
}

// Clamps before narrowing, because converting an out-of-range float to a byte is undefined.
// Fractions are dropped: 170.8 gives 170, 300 gives 255, -5 gives 0.
std::uint8_t channel(float value) { return static_cast<std::uint8_t>(std::clamp(std::trunc(value), 0.0f, 255.0f)); }

// What the draw steps of one draw_scene call share. It holds references, among them one into the
// state table, so it must not outlive that call or the angler's table entry. transforms.a is the
// projection at the angler and transforms.b the one pinned at the bobber's landing point; flight
// is the length of the throw in ms and divides the time since release.
struct Scene {
  Scene(CGame& g, render::SFMLRenderer& r, sf::RenderTarget& t, cast_state& e)
      : game(g), renderer(r), target(t), entry(e) {}
  CGame& game;
  render::SFMLRenderer& renderer;
  sf::RenderTarget& target;
  cast_state& entry;
  std::uint32_t now = 0;
  std::uint32_t elapsed = 0;
  bool local = false;
  float brightness = 1.0f;
  int screen_x = 0;
  int screen_y = 0;
  int top = 0;
  int bottom = 0;
  float cx = 0.0f;
  float grip_y = 0.0f;
  float bx = 0.0f;
  float by = 0.0f;
  bool mirror = false;
  scene_transforms transforms;
  float flight = 0.0f;
  sf::VertexArray scratch{sf::Triangles};
};

// Blends position and size from the angler's projection (t = 0) to the bobber's (t = 1), so the
// bobber does not jump when it lands. The point is already projected by then, hence the suspension
// around the draw.
void draw_flying_bobber(Scene& s, point p, float t) {
  const point at = s.transforms.map(p, t);
  const float scale = s.transforms.a.scale() + t * (s.transforms.b.scale() - s.transforms.a.scale());
  const render::ProjectionSuspension flat;
  draw_fx_frame(s.renderer, s.target, fx().boya, 0, at.x, at.y, scale, s.brightness, std::nanf(""));
}

// Both line ends use fraction 0, the angler's own projection, as the bobber has not left the rod
// yet. It is drawn kBobberLift below the line's end, the same offset the throw uses.
void draw_hanging_bobber(Scene& s, point tip) {
  draw_line(s.target, tip, {tip.x, tip.y + kHangDrop}, 0.0f, s.brightness, s.transforms, 0.0f, 0.0f);
  draw_fx_frame(s.renderer, s.target, fx().boya, 0, tip.x, tip.y + kHangDrop + kBobberLift, 1.0f, s.brightness,
                std::nanf(""));
}

// The throw from the release tip to the water at fraction u of the flight.
void draw_throw(Scene& s, point tip, point release, float u) {
  // Starts where the hanging bobber was drawn, so the release shows no jump.
  const float y0 = release.y + kHangDrop + kBobberLift;
  // Zero at both ends and highest halfway: u = 0.5 gives 0.5 · 204.2 · 0.5, about 51 above the
  // straight path. The line gets -0.4 of that, about -20, as a negative sag.
  const float arc = u * kArcHeight * (1.0f - u);
  const point p{release.x + (s.bx - release.x) * u, y0 + (s.by - y0) * u - arc};
  draw_line(s.target, tip, {p.x, p.y - kBobberLift}, -0.4f * arc, s.brightness, s.transforms, 0.0f, u);
  draw_flying_bobber(s, p, u);
}

// True once the bobber has landed; the rod tip comes back in `tip`.
bool draw_cast(Scene& s, point& tip) {
  // The curve describes one facing; the other flips its sideways offset here, while draw_rod gets
  // the mirror flag for the turn.
  const float sign = s.mirror ? -1.0f : 1.0f;
  const float t = static_cast<float>(s.elapsed);
  const curve_pose pose = cast_curve(t);
  const point grip{pose.dx * sign + s.cx,
                   std::round(static_cast<float>(s.bottom - s.top) * pose.fraction + static_cast<float>(s.top)) +
                       pose.dy};
  tip = draw_rod(s.game, s.target, grip, s.mirror, pose.angle_deg * static_cast<float>(M_PI) / 180.0f,
                 s.brightness);
  // Three stages by time: hanging until 516 ms, then flying for s.flight ms, then landed. With a
  // flight of 500 ms, t = 766 gives u = 0.5 and t = 1016 returns true.
  if (t < kPlainSwingMs) {
    draw_hanging_bobber(s, tip);
    return false;
  }
  const float u = (t - kPlainSwingMs) / s.flight;
  if (u >= 1.0f) return true;
  // The throw's start is worked out again from the curve at 516 ms each frame. Using the current
  // tip would drag the whole path along as the rod swings on; the line still starts at the current
  // tip.
  const curve_pose at_release = cast_curve(kPlainSwingMs);
  const point release_grip{
      at_release.dx * sign + s.cx,
      std::round(static_cast<float>(s.bottom - s.top) * at_release.fraction + static_cast<float>(s.top)) +
          at_release.dy};
  const point release = rod_point(release_grip.x, release_grip.y, s.mirror,
                                  at_release.angle_deg * static_cast<float>(M_PI) / 180.0f, kRodTipX, kRodTipY);
  draw_throw(s, tip, release, u);
  return false;
}

// The pose counterpart of draw_cast: the rod is already drawn by the caller, and the tip comes
// from the pose file instead of the curve.
bool draw_pose_cast(Scene& s, point tip) {
  const float t = static_cast<float>(s.elapsed);
  if (t < kPoseSwingMs) {
    draw_hanging_bobber(s, tip);
    return false;
  }
  const float u = (t - kPoseSwingMs) / s.flight;
  if (u >= 1.0f) return true;
  // Falls back to the current tip when the pose file has no tip list for this direction or the
  // list is too short for the frame.
  point release = tip;
  const pose_set& poses = pose_data(s.entry.body_row);
  const auto list = poses.tips.find("LANZAR_" + std::to_string(s.entry.direction));
  const int i = frame_at_tick(poses.cast_ticks, kCastPoseRate);
  if (list != poses.tips.end() && i >= 0 && static_cast<std::size_t>(i) < list->second.size()) {
    const tip_point& p = list->second[static_cast<std::size_t>(i)];
    release = {static_cast<float>(s.screen_x) + p.x, static_cast<float>(s.screen_y) + p.y};
  }
  draw_throw(s, tip, release, u);
  return false;
}

// `e` runs from 0 to 1 over kCatchMs. The droplets show during the first half, while the fish
// flies from the bobber to 10 above the grip.
void draw_catch(Scene& s, float e) {
  if (e < 0.5f) {
    s.scratch.clear();
    for (int k = 0; k < 6; ++k) {
      // Six droplets spread from 6 left of the bobber to 6.5 right. The factor 1 - 2e shrinks
      // their bobbing to nothing at e = 0.5, just as they stop being drawn.
      const point p{s.bx - 6.0f + 2.5f * static_cast<float>(k),
                    s.by - 4.0f - std::sin(static_cast<float>(k) + 9.0f * e) * 6.0f * (1.0f - 2.0f * e)};
      const point m = s.transforms.b.map(p);
      // Whole pixels keep each droplet a crisp 1 by 2 rectangle, made of two triangles.
      const float x = std::round(m.x);
      const float y = std::round(m.y);
      push_triangle(s.scratch, {x, y}, {x + 1.0f, y}, {x, y + 2.0f}, kDroplet);
      push_triangle(s.scratch, {x + 1.0f, y}, {x + 1.0f, y + 2.0f}, {x, y + 2.0f}, kDroplet);
    }
    s.target.draw(s.scratch, sf::RenderStates(sf::BlendAlpha));
    s.scratch.clear();
  }
  if (fish_item_id() == 0) fish_item_id() = s.game.find_item_id_by_name(kFishItem);
  if (fish_item_id() == 0) return;
  const CItem* def = s.game.get_item_config(fish_item_id());
  if (def == nullptr) return;
  const ItemDraw picture = s.game.get_item_draw(def->display_id, kItemAtlas, 0);
  if (picture.sprite == nullptr) return;
  // A straight path plus a half sine that lifts the fish by 50 at e = 0.5 and by nothing at either
  // end.
  const point q{s.bx + (s.cx - s.bx) * e,
                s.by + (s.grip_y - 10.0f - s.by) * e - std::sin(e * static_cast<float>(M_PI)) * 50.0f};
  const point pa = s.transforms.a.map(q);
  const point pb = s.transforms.b.map(q);
  // The projection blend runs backwards compared with the throw: at e = 0 the bobber's projection
  // counts in full, at e = 1 the angler's.
  const float x = static_cast<float>(std::lround(pa.x + (1.0f - e) * (pb.x - pa.x)));
  const float y = static_cast<float>(std::lround(pa.y + (1.0f - e) * (pb.y - pa.y)));
  const qm::shared::sprite::FrameRect rect = picture.sprite->frame_rect(picture.frame);
  const render::ProjectionSuspension flat;
  const qm::shared::sprite::SpriteDrawParams params;
  // Takes off half the frame's size and its pivot, so that the picture's middle, not its corner,
  // follows the path.
  picture.sprite->draw(static_cast<int>(std::lround(x - (rect.width / 2.0f + rect.pivot_x))),
                       static_cast<int>(std::lround(y - (rect.height / 2.0f + rect.pivot_y))), picture.frame, &params);
}

void draw_ripples(Scene& s, std::uint32_t age) {
  const fx_sheet& onda = fx().onda;
  // The fps test also guards the division below.
  if (!onda.valid || onda.fps <= 0) return;
  const PinnedAnchor pinned(s.bx, s.by);
  const std::uint32_t life = static_cast<std::uint32_t>(std::max(onda.count, 0)) * 1000u /
                             static_cast<std::uint32_t>(onda.fps);
  const std::uint32_t period = s.entry.state == kBite ? kBiteRipplePeriod : kRipplePeriod;
  // Age of the newest ripple; each loop step goes one period further back. While biting, age 2000
  // gives 2000 % 714 = 572, then 1286, so with a life of 1500 two ripples overlap. The limit on k
  // keeps out ripples that would have begun before age 0: at age 100 just one is drawn.
  std::uint32_t r = age % period;
  for (std::uint32_t k = 0; r < life && k <= age / period; ++k, r += period) {
    draw_fx_at(s.renderer, s.target, onda, r, s.bx, s.by, s.brightness);
  }
}

void draw_splashes(Scene& s, std::uint32_t age, float dip) {
  draw_bobber(s.renderer, s.target, s.bx, s.by + dip, s.now, s.brightness, true, s.by + 0.5f);
  const fx_sheet& salpica = fx().salpica;
  if (s.entry.state == kCast) draw_fx_at(s.renderer, s.target, salpica, age, s.bx, s.by, s.brightness);
  if (s.entry.state == kBite) {
    draw_fx_at(s.renderer, s.target, salpica, (s.now - s.entry.start_ms) % kBiteSplashPeriod, s.bx, s.by,
               s.brightness);
  }
  cast_state& e = s.entry;
  // 0 means nothing is planned yet, so the first frame sets a time without splashing. The time
  // lives in the cast state because the scene itself is rebuilt each frame.
  if (e.next_splash_ms == 0) {
    e.next_splash_ms = s.now + kRandomSplashMin + static_cast<std::uint32_t>(qm::shared::rand_value() % kRandomSplashSpread);
  } else if (s.now >= e.next_splash_ms) {
    const float angle = static_cast<float>(qm::shared::rand_value() % 6283) / 1000.0f;
    // At most about 18.7 from the bobber (0.45 · 41.55). The vertical offset is then flattened by
    // 0.5736, making the area an ellipse.
    const float radius = static_cast<float>(qm::shared::rand_value() % 1000) / 1000.0f * 0.45f * kBodyUnit;
    e.splash_dx = std::cos(angle) * radius;
    e.splash_dy = std::sin(angle) * radius * 0.5736f;
    // The start time and offsets are kept so later frames go on playing the splash at the same
    // spot; 0 means there has been none yet.
    e.splash_start_ms = s.now;
    e.next_splash_ms = s.now + kRandomSplashMin + static_cast<std::uint32_t>(qm::shared::rand_value() % kRandomSplashSpread);
  }
  if (e.splash_start_ms != 0) {
    draw_fx_at(s.renderer, s.target, salpica, s.now - e.splash_start_ms, s.bx + e.splash_dx, s.by + e.splash_dy,
               s.brightness);
  }
}

// For a character without a cast state. The overlay is used up by this draw, and dropped even if
// its sprite is missing, so it has to be stored again to show on another frame.
void draw_overlay_only(CGame& game, std::uint16_t object_id, int screen_x, int screen_y) {
  auto& overlays = rod_overlays();
  const auto it = overlays.find(object_id);
  if (it == overlays.end()) return;
  if (qm::shared::sprite::ISprite* rod = game.sprites.get(static_cast<std::uint64_t>(it->second.sprite_id))) {
    const qm::shared::sprite::SpriteDrawParams params;
    rod->draw(screen_x, screen_y, it->second.frame, &params);
  }
  overlays.erase(it);
}

}  // namespace

bool rod_sprite_ready(CGame& game) {
  qm::shared::sprite::ISprite* rod = game.sprites.get(kRodSprite);
  if (rod == nullptr || rod->frame_count() < 1) return false;
  // Loading may not have finished when the request returns, so the state is asked again; false
  // makes draw_scene skip this frame and try on the next.
  if (!rod->is_loaded()) rod->ensure_loaded();
  return rod->is_loaded();
}

point draw_rod(CGame& game, sf::RenderTarget& target, point grip, bool mirror, float angle, float brightness) {
  // Worked out before any early return, since callers hang the line from the tip even when the rod
  // cannot be drawn.
  const point tip = rod_point(grip.x, grip.y, mirror, angle, kRodTipX, kRodTipY);
  qm::shared::sprite::ISprite* sprite = game.sprites.get(kRodSprite);
  render::SFMLRenderer* renderer = qm::effects::sfml_renderer(&game);
  if (sprite == nullptr || renderer == nullptr || sprite->frame_count() < 1) return tip;
  const qm::shared::sprite::FrameRect rect = sprite->frame_rect(0);
  const float w = rect.width;
  const float h = rect.height;
  const sf::Texture* texture = nullptr;
  sf::FloatRect coords(rect.x, rect.y, w, h);
  const fx_sheet& cana = fx().cana;
  auto* sheet = dynamic_cast<qm::shared::sprite::SFMLSprite*>(sprite);
  // The sheet's own texture wins over the sprite's and is used whole. The quad keeps the sprite
  // frame's width and height either way, so a larger image adds detail without making the rod
  // longer.
  if (cana.valid && cana.texture) {
    texture = cana.texture.get();
    const sf::Vector2u size = texture->getSize();
    coords = sf::FloatRect(0.0f, 0.0f, static_cast<float>(size.x), static_cast<float>(size.y));
  } else if (sheet != nullptr) {
    sheet->set_filter_mode(0);
    texture = sheet->texture();
  }
  if (sheet != nullptr) sheet->touch();
  const std::uint8_t c = channel(brightness * 255.0f);
  const sf::Color colour(c, c, c, 255);
  sf::VertexArray quad(sf::TriangleStrip, 4);
  // Corner order for a triangle strip: top left, top right, bottom left, bottom right. `uv` must
  // follow the same order or the image twists.
  const std::array<point, 4> corners{point{0.0f, 0.0f}, point{w, 0.0f}, point{0.0f, h}, point{w, h}};
  const std::array<sf::Vector2f, 4> uv{sf::Vector2f(coords.left, coords.top),
                                       sf::Vector2f(coords.left + coords.width, coords.top),
                                       sf::Vector2f(coords.left, coords.top + coords.height),
                                       sf::Vector2f(coords.left + coords.width, coords.top + coords.height)};
  for (std::size_t i = 0; i < 4; ++i) {
    const point p = rod_point(grip.x, grip.y, mirror, angle, corners[i].x, corners[i].y);
    quad[i] = sf::Vertex(sf::Vector2f(p.x, p.y), colour, uv[i]);
  }
  sf::RenderStates states(sf::BlendAlpha);
  states.texture = texture;
  render::draw_vertex_array_hd(*renderer, target, quad, states, grip.x, grip.y);
  return tip;
}

void append_line_ribbon(std::vector<sf::Vertex>& out, const std::array<point, kLinePoints>& q, float brightness) {
  // Alpha starts at 0 because `put` sets it for each vertex from its band edge.
  const sf::Color base(channel(kLineR * brightness), channel(kLineG * brightness), channel(kLineB * brightness), 0);
  std::array<point, kLinePoints> normals{};
  for (int k = 0; k < kLinePoints; ++k) {
    // The direction at a point is taken between its two neighbours, which smooths the bends. At
    // the ends the index is clamped, so point 0 uses points 0 and 1.
    const point& a = q[static_cast<std::size_t>(std::max(k - 1, 0))];
    const point& b = q[static_cast<std::size_t>(std::min(k + 1, kLinePoints - 1))];
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float len = std::hypot(dx, dy);
    // Coinciding neighbours have no direction; a fixed normal avoids dividing by zero.
    normals[static_cast<std::size_t>(k)] = len > 0.0001f ? point{-dy / len, dx / len} : point{0.0f, 1.0f};
  }
  // Each band edge of each point once; the triangles share them. Vertices
  // are copies of one made here: sf::Vertex's constructors are library calls.
  sf::Vertex proto;
  proto.color = base;
  std::array<sf::Vector2f, kLinePoints * 4> edges;
  for (int k = 0; k < kLinePoints; ++k) {
    const point& p = q[static_cast<std::size_t>(k)];
    const point& n = normals[static_cast<std::size_t>(k)];
    for (int j = 0; j < 4; ++j) {
      const float w = kBandOffsets[static_cast<std::size_t>(j)];
      edges[static_cast<std::size_t>(k * 4 + j)] = sf::Vector2f(p.x + n.x * w, p.y + n.y * w);
    }
  }
  out.reserve(out.size() + kLineVertices);
  const auto put = [&](int k, int j) {
    sf::Vertex& v = out.emplace_back(proto);
    v.position = edges[static_cast<std::size_t>(k * 4 + j)];
    v.color.a = kBandAlpha[static_cast<std::size_t>(j)];
  };
  // Each segment makes three bands of two triangles, 18 vertices, so the 576 vertices stand for 32
  // segments.
  for (int k = 0; k + 1 < kLinePoints; ++k) {
    for (int j = 0; j < 3; ++j) {
      put(k, j);
      put(k, j + 1);
      put(k + 1, j);
      put(k, j + 1);
      put(k + 1, j + 1);
      put(k + 1, j);
    }
  }
}

// Every line of every angler goes through this one list: its room for the
// 576 vertices is made once and kept, so no line draw allocates.
std::vector<sf::Vertex>& line_vertices() {
  static std::vector<sf::Vertex> ribbon = [] {
    std::vector<sf::Vertex> v;
    v.reserve(kLineVertices);
    return v;
  }();
  return ribbon;
}

// t0 and t1 are the projection fractions at the line's two ends: 0 is the angler's, 1 the
// bobber's. The shared list is cleared first, which keeps its capacity, so the vertices from
// line_vertices() last just until the next line is drawn.
void draw_line(sf::RenderTarget& target, point p0, point p1, float sag, float brightness,
               const scene_transforms& transforms, float t0, float t1) {
  std::vector<sf::Vertex>& ribbon = line_vertices();
  ribbon.clear();
  append_line_ribbon(ribbon, line_points(p0, p1, sag, transforms, t0, t1), brightness);
  target.draw(ribbon.data(), ribbon.size(), sf::Triangles, sf::RenderStates(sf::BlendAlpha));
}

// Must run once per angler and frame, after the pose step has filled the entry's rod frame and
// tip. The order is: checks, projections, rod and cast, then the catch or the water, and last the
// local player's display. A bobber still in the air ends the call early, as nothing is on the
// water yet.
void draw_scene(CGame& game, std::uint16_t object_id, int tile_x, int tile_y, int screen_x, int screen_y,
                const FishingLineBody& bounds) {
  auto& table = state_table();
  const auto found = table.find(object_id);
  if (found == table.end()) {
    draw_overlay_only(game, object_id, screen_x, screen_y);
    return;
  }
  cast_state& entry = found->second;
  const std::uint32_t now = clock_now();
  if (is_stale(entry, tile_x, tile_y, now) || bounds.top == -1 || game.player == nullptr) {
    // `entry` refers into the table and dangles after this, so the function must return at once.
    table.erase(found);
    return;
  }
  // Unsigned subtraction stays right when the 32-bit clock wraps between the start and now.
  const std::uint32_t elapsed = now - entry.start_ms;
  const bool local = game.player->object_id == object_id;
  const float cx = std::round((bounds.left + bounds.right) * 0.5f);
  const float grip_y = std::round(static_cast<float>(bounds.bottom - bounds.top) * kGripFraction +
                                  static_cast<float>(bounds.top));
  render::SFMLRenderer* renderer = qm::effects::sfml_renderer(&game);
  sf::RenderTarget* target = renderer != nullptr ? renderer->current_target() : nullptr;
  // Handled before the rod check, so the result text appears even while the rod sprite is still
  // loading.
  if (entry.state == kMissed) {
    if (local && target != nullptr) {
      draw_result_text(*target, entry.state, elapsed, cx, static_cast<float>(bounds.top));
    }
    return;
  }
  if (target == nullptr || !rod_sprite_ready(game)) return;

  Scene s(game, *renderer, *target, entry);
  s.now = now;
  s.elapsed = elapsed;
  s.local = local;
  s.brightness = WeatherFx::instance().day_phase() == kNightPhase ? kNightBrightness : 1.0f;
  s.screen_x = screen_x;
  s.screen_y = screen_y;
  s.top = bounds.top;
  s.bottom = bounds.bottom;
  s.cx = cx;
  s.grip_y = grip_y;
  // The offset in tiles from the angler, in pixels: a bobber 3 tiles right and 2 up lies at
  // screen_x + 96, screen_y - 64.
  s.bx = static_cast<float>((entry.bobber_x - entry.fisher_x) * kTile + screen_x);
  s.by = static_cast<float>((entry.bobber_y - entry.fisher_y) * kTile + screen_y);

  // Saved before any pinning, because the display at the end needs the options the scene began
  // with while the bobber's pin is still active.
  const render::ViewOptions at_start = render::view_projection_state().options;
  s.transforms.a = project_at(static_cast<float>(screen_x), static_cast<float>(screen_y));
  {
    // The pin ends with this block, so the angler's rod is drawn under the ordinary options.
    const PinnedAnchor pinned(s.bx, s.by);
    s.transforms.b = project_at(s.bx, s.by);
  }
  const point own = s.transforms.a.map({static_cast<float>(screen_x), static_cast<float>(screen_y)});
  const point bobber = s.transforms.b.map({s.bx, s.by});
  // Compared after projection, since a turned view can swap which of the two stands further left
  // on screen.
  s.mirror = own.x > bobber.x;

  float bend = 0.0f;
  float dip = 0.0f;
  if (entry.state == kBite) {
    // Swings between 0.5 and 1.5; the plain rod turns by 0.035 of it, at most 0.0525 radians here.
    // The bobber's dip is a step, either 3 or 0, not a smooth motion.
    bend = std::sin(static_cast<float>(now) / 160.0f) * 0.5f + 1.0f;
    dip = std::sin(static_cast<float>(now) / 240.0f) > 0.35f ? 3.0f : 0.0f;
  } else if (entry.state == kCaught) {
    bend = 2.0f;
  }
  s.flight = flight_ms(entry);
  const float cast = cast_ms(entry);
  const float t = static_cast<float>(elapsed);

  point tip;
  if (entry.pose_active != 0) {
    // A row other than 1 counts as row 0, which keeps the index in range. Row 1 with variant 2
    // gives sprite 70702.
    const std::int64_t rod_id = kBodyRows[static_cast<std::size_t>(entry.body_row == 1 ? 1 : 0)].rod_base +
                                entry.pose_variant;
    if (qm::shared::sprite::ISprite* rod = game.sprites.get(static_cast<std::uint64_t>(rod_id))) {
      const qm::shared::sprite::SpriteDrawParams params;
      rod->draw(screen_x, screen_y, entry.rod_frame, &params);
    }
    tip = {static_cast<float>(screen_x) + entry.tip_dx, static_cast<float>(screen_y) + entry.tip_dy};
    if (entry.state == kCast && t < cast && !draw_pose_cast(s, tip)) return;
  } else if (entry.state == kCast && t < std::max(kPlainCastEndMs, cast)) {
    if (!draw_cast(s, tip)) return;
  } else {
    tip = draw_rod(game, *target, {cx, grip_y}, s.mirror, bend * 0.035f, s.brightness);
  }

  if (entry.state == kCaught) {
    // Divides by the same limit it tests, so `e` stays below 1. After that the rod and, for the
    // local player, the result text remain.
    if (t < kCatchMs) draw_catch(s, t / kCatchMs);
    if (local) draw_result_text(*target, entry.state, elapsed, cx, static_cast<float>(bounds.top));
    return;
  }

  // In the cast state the age counts from the end of the cast, in the others from the start of the
  // state.
  const std::uint32_t age = elapsed - (entry.state == kCast ? static_cast<std::uint32_t>(std::trunc(cast)) : 0u);
  draw_ripples(s, age);

  const float dist = std::hypot(tip.x - s.bx, tip.y - (s.by - kBobberLift));
  // The line slackens over 250 ms after landing: age 125 gives 0.5. Reading the age as signed
  // turns one slightly before the end of the cast into a negative number, which clamps to 0.
  const float l = entry.state == kCast ? std::clamp(static_cast<float>(static_cast<std::int32_t>(age)) / 250.0f, 0.0f, 1.0f)
                                       : 1.0f;
  const float m = entry.state == kBite ? 0.15f : 1.0f;
  // Grows with the length of the line: a distance of 415.5 is 10 body units, giving 0.30 · 0.81915
  // · 41.55, about 10.2. A bite leaves 0.15 of that, about 1.5, so the line looks taut.
  const float sag = (dist / kBodyUnit * 0.015f + 0.15f) * 0.81915f * kBodyUnit * l * m;
  draw_line(*target, tip, {s.bx, s.by + dip - kBobberLift}, sag, s.brightness, s.transforms, 0.0f, 1.0f);

  // Lasts to the end of the function, so the bobber and its splashes share the projection that
  // transforms.b was taken from.
  const PinnedAnchor pinned(s.bx, s.by);
  draw_splashes(s, age, dip);
  if (local) {
    render::ViewOptions marker = at_start;
    // An anchor already locked by the caller is kept; otherwise the display's marker is anchored
    // at the angler rather than at the bobber.
    if (!marker.anchor_locked) {
      marker.anchor_locked = true;
      marker.anchor_x = static_cast<float>(screen_x);
      marker.anchor_y = static_cast<float>(screen_y);
    }
    draw_hud(*target, s.scratch, entry.state, elapsed, entry.duration_ms, entry.tier, now, bobber.x, bobber.y, cx,
             static_cast<float>(bounds.top), marker);
  }
}

}  // namespace fishing
