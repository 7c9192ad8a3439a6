// The lightning links' scan, rhythm and bolt geometry, and their drawing as
// added light over the world.
#include "client/effects/sprite_fx/arc_link_fx.h"

#include <SFML/Graphics/BlendMode.hpp>
#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/VertexArray.hpp>

#include <algorithm>
#include <cmath>
#include <memory>

#include "client/assets/clock.h"
#include "client/base/static_reset.h"
#include "client/core/game.h"
#include "client/effects/engine/effect_support.h"
#include "client/effects/sprite_fx/thick_line.h"
#include "client/effects/world_fx/world_fx_state.h"
#include "client/render/renderer.h"
#include "client/render/sfml_renderer.h"
#include "client/render/view_projection.h"
#include "client/world/map/map_data.h"
#include "client/world/player/player_record.h"

namespace qm::effects {
namespace {

constexpr std::int16_t kSourceType = 42;
constexpr std::int16_t kTargetType = 38;
constexpr int kReachTiles = 5;
// draw_glow takes half of this side, 32, as the sprite's origin and as the divisor of its scale,
// so those numbers must change along with this one.
constexpr int kGlowSide = 64;
constexpr double kStrikeMs = 210.0;
// A 210 ms strike shows five shapes, starting 0, 45, 90, 135 and 180 ms in; the last one lasts
// only 30 ms.
constexpr double kShapeMs = 45.0;

// Colour added by source alpha; the target's alpha stays as it was.
const sf::BlendMode& light_blend() {
  static const sf::BlendMode mode(sf::BlendMode::SrcAlpha, sf::BlendMode::One, sf::BlendMode::Add,
                                  sf::BlendMode::Zero, sf::BlendMode::One, sf::BlendMode::Add);
  return mode;
}

sf::Color colour_of(float red, float green, float blue, float alpha) {
  const qm::shared::effects::Color4 c = qm::shared::effects::make_color(red, green, blue, alpha);
  return sf::Color(c.r, c.g, c.b, c.a);
}

// Working buffers reused from frame to frame so their memory is not allocated again each time.
// They are shared by draw, compose and subdivide_bolt without a lock, and what they hold means
// nothing once the frame is drawn.
struct FrameStore {
  std::vector<ArcLinkEntry> sources;
  std::vector<ArcLinkEntry> targets;
  std::vector<ArcGlow> glows;
  std::vector<std::uint16_t> glowed_ids;
  sf::VertexArray bolts{sf::PrimitiveType::Triangles};
  std::vector<sf::Vector2f> main_bolt;
  std::vector<sf::Vector2f> branch;
  std::vector<sf::Vector2f> scratch;
};

FrameStore& store() {
  static FrameStore s;
  return s;
}

// The status keeps a failed build apart from one not yet tried, so a failure is not repeated for
// every glow of every frame.
struct GlowHolder {
  std::unique_ptr<sf::Texture> texture;
  int status = 0;  // 0 not tried, 1 made, -1 failed
};

GlowHolder& glow_holder() {
  static GlowHolder h;
  return h;
}

// The variable exists only so that its initializer registers the reset. Putting the status back to
// 0 along with dropping the texture makes the next glow_texture call build it again.
[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] {
  store() = FrameStore{};
  glow_holder() = GlowHolder{};
});

sf::Vector2f point(double x, double y) { return {static_cast<float>(x), static_cast<float>(y)}; }

}  // namespace

// The same input gives the same value, which is what lets a bolt keep its shape across the frames
// that share a seed.
double arc_hash(double v) {
  const double s = std::sin(v * 12.9898 + 78.233) * 43758.5453;
  return s - std::floor(s);
}

// Midpoint displacement: each level splits every segment in two and pushes the new middle point
// sideways, so 5 levels turn one segment into 32. The points are built in the shared scratch
// buffer and swapped back, so `points` must never be that buffer itself.
void subdivide_bolt(std::vector<sf::Vector2f>& points, sf::Vector2f a, sf::Vector2f b, double seed,
                    float amplitude, int levels) {
  points.clear();
  points.push_back(a);
  points.push_back(b);
  std::vector<sf::Vector2f>& next = store().scratch;
  double level_seed = 0.0;
  float A = amplitude;
  for (int level = 0; level < levels; ++level) {
    next.clear();
    next.push_back(points.front());
    for (std::size_t j = 0; j + 1 < points.size(); ++j) {
      const sf::Vector2f p = points[j];
      const sf::Vector2f q = points[j + 1];
      const sf::Vector2f d = q - p;
      // The floor on the length keeps the division below from dividing by zero when two points
      // coincide.
      const float len = std::max(std::sqrt(d.x * d.x + d.y * d.y), 0.001f);
      const double r = arc_hash(7.0 * static_cast<double>(j) + seed + level_seed);
      // The push grows with the segment's length: at amplitude 22 a 40 pixel segment moves its
      // middle by at most 11 pixels to either side, a 20 pixel one by at most 5.5.
      const float o = static_cast<float>(r - 0.5) * A * len / 40.0f;
      next.push_back((p + q) * 0.5f + sf::Vector2f(-d.y, d.x) * (o / len));
      next.push_back(q);
    }
    points.swap(next);
    A *= 0.62f;
    // The index j starts again at 0 on each level, so without this shift the first segments would
    // be pushed by the same hash on every level.
    level_seed += 31.0;
  }
}

// Appends four triangles, two on each side of the centre line, so the vertex array must be of the
// Triangles kind. The length test also guards the division that makes the sideways vector.
void add_soft_line(sf::VertexArray& vertices, sf::Vector2f a, sf::Vector2f b, float width, sf::Color colour) {
  const sf::Vector2f d = b - a;
  const float length = std::sqrt(d.x * d.x + d.y * d.y);
  if (length < 0.01f) return;
  const sf::Vector2f m(-d.y / length * width * 0.5f, d.x / length * width * 0.5f);
  // The edge keeps the line's red, green and blue and loses only its alpha, so the blend across
  // the width fades the light without shifting its hue.
  sf::Color edge = colour;
  edge.a = 0;
  const sf::Vector2f none(0.0f, 0.0f);
  const auto add = [&](sf::Vector2f p, sf::Color c) { vertices.append(sf::Vertex(p, c, none)); };
  add(a + m, edge), add(b + m, edge), add(b, colour);
  add(a + m, edge), add(b, colour), add(a, colour);
  add(a, colour), add(b, colour), add(b - m, edge);
  add(a, colour), add(b - m, edge), add(a - m, edge);
}

// The falloff is stored in the colour channels while alpha stays 255 throughout. Under the
// additive blend the black corners add nothing, and the sprite's own alpha is left free to set the
// strength.
const sf::Texture* glow_texture() {
  GlowHolder& h = glow_holder();
  if (h.status == 0) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kGlowSide) * kGlowSide * 4, 255);
    for (int i = 0; i < kGlowSide; ++i) {
      for (int j = 0; j < kGlowSide; ++j) {
        const double u = 2.0 * (j + 0.5) / kGlowSide - 1.0;
        const double v = 2.0 * (i + 0.5) / kGlowSide - 1.0;
        const double r2 = u * u + v * v;
        // Brightness reaches 0 at the rim with no visible edge, because the squared factor
        // flattens out there. Halfway in squared radius (0.5) it is about 0.083, stored as 21.
        const double e = r2 < 1.0 ? std::exp(-2.2 * r2) * (1.0 - r2) * (1.0 - r2) : 0.0;
        const auto g = static_cast<std::uint8_t>(std::clamp(255.0 * e + 0.5, 0.0, 255.0));
        std::uint8_t* px = &rgba[(static_cast<std::size_t>(i) * kGlowSide + j) * 4];
        px[0] = px[1] = px[2] = g;
      }
    }
    sf::Image image;
    image.create(kGlowSide, kGlowSide, rgba.data());
    h.texture = std::make_unique<sf::Texture>();
    h.status = h.texture->loadFromImage(image) ? 1 : -1;
    if (h.status == 1) h.texture->setSmooth(true);
  }
  return h.status == 1 ? h.texture.get() : nullptr;
}

void draw_glow(sf::RenderTarget& target, sf::Vector2f at, float rx, float ry, float red, float green,
               float blue, float alpha) {
  // Written as negated comparisons so that a NaN alpha or radius is turned away as well.
  if (!(alpha > 0.003f) || !(rx > 0.0f) || !(ry > 0.0f)) return;
  const sf::Texture* texture = glow_texture();
  if (texture == nullptr) return;
  sf::Sprite sprite(*texture);
  sprite.setOrigin(32.0f, 32.0f);
  sprite.setScale(rx / 32.0f, ry / 32.0f);
  sprite.setPosition(at);
  sprite.setColor(colour_of(red, green, blue, alpha));
  target.draw(sprite, sf::RenderStates(light_blend()));
}

std::optional<sf::Vector2f> ArcLinkFx::project_point(float x, float y, float height, float view_x, float view_y) {
  namespace render = qm::shared::render;
  const render::ViewProjectionState& s = render::view_projection_state();
  if (!render::hd_sprites_enabled()) {
    return sf::Vector2f(x - view_x, y - view_y - height);
  }
  // In the 3D view the height counts from the terrain under the point, so the ground height is
  // looked up first and added; with no terrain lookup set the ground is taken as 0.
  const float ground =
      s.terrain_height ? s.terrain_height(x - view_x + s.world_origin_x, y - view_y + s.world_origin_y) : 0.0f;
  render::ScreenPoint p;
  if (!render::project_to_screen(s, x, y, height + ground, p)) return std::nullopt;
  return sf::Vector2f(p.x, p.y);
}

void ArcLinkFx::scan(const CMapData& map, std::vector<ArcLinkEntry>& sources, std::vector<ArcLinkEntry>& targets) {
  sources.clear();
  targets.clear();
  // A window not yet sized holds nothing to link.
  if (map.cells.size() < static_cast<std::size_t>(kObjectWindowCells)) return;
  for (int dx = 0; dx < kObjectWindowSize; ++dx) {
    for (int dy = 0; dy < kObjectWindowSize; ++dy) {
      // The window is stored column by column: dx picks the run of kObjectWindowSize cells and dy
      // the place in it. Swapping the two would mirror every link across the diagonal.
      const MapCell& cell = map.cells[static_cast<std::size_t>(dx) * kObjectWindowSize + static_cast<std::size_t>(dy)];
      const bool source = cell.object_type == kSourceType;
      const bool target = cell.object_type == kTargetType && cell.drawing[kDrawingMountByte] == 0 &&
                          cell.drawing[kDrawingMountByte + 1] == 0;
      if (!source && !target) continue;
      ArcLinkEntry e;
      e.tile_x = map.pivot_x + dx;
      e.tile_y = map.pivot_y + dy;
      e.x = static_cast<float>(e.tile_x) * 32.0f;
      e.y = static_cast<float>(e.tile_y) * 32.0f;
      e.id = cell.object_id;
      (source ? sources : targets).push_back(e);
    }
  }
}

// Each id gets its own period of 550 to 1200 ms and its own offset into it, and strikes during the
// first 210 ms of each period. With a period of 800 and an offset clock of 2500, the target is 100
// ms into period 3, so the strength is 1 - 100/210, about 0.52. Ids that differ by a multiple of
// 1000 strike in step.
ArcStrike ArcLinkFx::strike_at(std::uint16_t id, double t) {
  const double v = static_cast<double>(id % 1000);
  const double w = 550.0 + 650.0 * arc_hash(5.3 * v);
  const double B = arc_hash(2.9 * v) * w + t;
  const double C = std::fmod(B, w);
  ArcStrike s;
  if (C <= kStrikeMs) s.strength = 1.0 - C / kStrikeMs;
  // The seed changes with the period, the id and every 45 ms of the strike. The shape step runs
  // only from 0 to 4 during a strike, so the 17 between periods keeps one strike from repeating
  // the seeds of the one before.
  s.seed = std::floor(B / w) * 17.0 + 1000.0 * v + std::floor(C / kShapeMs);
  return s;
}

void ArcLinkFx::compose(const std::vector<ArcLinkEntry>& sources, const std::vector<ArcLinkEntry>& targets,
                        float view_x, float view_y, double t, std::vector<ArcGlow>& glows, sf::VertexArray& bolts) {
  glows.clear();
  bolts.clear();
  bolts.setPrimitiveType(sf::PrimitiveType::Triangles);
  if (sources.empty() || targets.empty()) return;
  FrameStore& fs = store();
  fs.glowed_ids.clear();
  const auto glow = [&](sf::Vector2f at, float rx, float ry, float r, float g, float b, double alpha) {
    glows.push_back({at.x, at.y, rx, ry, r, g, b, static_cast<float>(alpha)});
  };
  for (const ArcLinkEntry& S : sources) {
    const std::optional<sf::Vector2f> top = project_point(S.x, S.y, 70.0f, view_x, view_y);
    // A source whose top cannot be projected is left out altogether, its own glow included, since
    // its bolts would have no start.
    if (!top) continue;
    const sf::Vector2f p70 = *top;
    if (const std::optional<sf::Vector2f> p48 = project_point(S.x, S.y, 48.0f, view_x, view_y))
      glow(*p48, 25.3f, 46.0f, 133.0f, 189.0f, 255.0f, 0.16 + 0.08 * std::sin(t / 700.0));
    for (const ArcLinkEntry& T : targets) {
      // Reach is a square: both tile distances may be up to 5, so a target 5 across and 5 down is
      // still linked.
      if (std::abs(T.tile_x - S.tile_x) > kReachTiles || std::abs(T.tile_y - S.tile_y) > kReachTiles) continue;
      const std::optional<sf::Vector2f> hit = project_point(T.x + 0.4f, T.y, 79.5f, view_x, view_y);
      if (!hit) continue;
      const sf::Vector2f pt = *hit;
      // Timing and seed depend on the target alone, so several sources in reach strike it at the
      // same moment with the same random numbers.
      const ArcStrike strike = strike_at(T.id, t);
      const double D = strike.strength;
      const double E = strike.seed;
      if (D > 0.0) {
        // The start jumps up to 7 pixels sideways and 5 up or down with each new seed, so the
        // bolts do not all leave from one fixed spot.
        const sf::Vector2f J =
            p70 + point((arc_hash(E) - 0.5) * 14.0, (arc_hash(E + 1.0) - 0.5) * 10.0);
        subdivide_bolt(fs.main_bolt, J, pt, E, 22.0f, 5);
        const float d = static_cast<float>(D);
        const sf::Color wide = colour_of(80.0f, 160.0f, 255.0f, 0.25f * d);
        const sf::Color mid = colour_of(80.0f, 160.0f, 255.0f, 0.35f * d);
        const sf::Color core = colour_of(211.0f, 231.0f, 255.0f, 0.95f * d);
        for (std::size_t i = 0; i + 1 < fs.main_bolt.size(); ++i) {
          add_soft_line(bolts, fs.main_bolt[i], fs.main_bolt[i + 1], 10.2f, wide);
          add_soft_line(bolts, fs.main_bolt[i], fs.main_bolt[i + 1], 3.2f, mid);
          add_thick_line(bolts, fs.main_bolt[i], fs.main_bolt[i + 1], 1.1f, core);
        }
        const auto n = static_cast<std::ptrdiff_t>(fs.main_bolt.size());
        // Picks where the side branch leaves the bolt. With 33 points the hash gives 0 to 28, plus
        // 2, so points 2 to 30 and never an end.
        const auto at = std::min<std::ptrdiff_t>(
            n - 1, static_cast<std::ptrdiff_t>(std::floor(arc_hash(E + 5.0) * static_cast<double>(n - 4))) + 2);
        const sf::Vector2f R = fs.main_bolt[static_cast<std::size_t>(at)];
        // The branch leans at most 1.1 radians to either side of the line from start to target, so
        // it still runs forward with the bolt.
        const double direction = std::atan2(pt.y - J.y, pt.x - J.x) + (arc_hash(E + 6.0) - 0.5) * 2.2;
        const double length = 10.0 + 14.0 * arc_hash(E + 7.0);
        subdivide_bolt(fs.branch, R, R + point(length * std::cos(direction), length * std::sin(direction)),
                       E + 9.0, 14.0f, 3);
        const sf::Color branch = colour_of(168.0f, 208.0f, 255.0f, 0.7f * d);
        for (std::size_t i = 0; i + 1 < fs.branch.size(); ++i)
          add_thick_line(bolts, fs.branch[i], fs.branch[i + 1], 0.8f, branch);
        glow(J, 7.0f, 7.0f, 80.0f, 160.0f, 255.0f, 0.6 * D);
      }
      const bool glowed = std::find(fs.glowed_ids.begin(), fs.glowed_ids.end(), T.id) != fs.glowed_ids.end();
      // While idle, a target glows once however many sources reach it, as the added light would
      // otherwise grow with their number. During a strike each source's bolt adds its own glow.
      if (D > 0.0 || !glowed) {
        fs.glowed_ids.push_back(T.id);
        const double v = static_cast<double>(T.id % 1000);
        const float r = static_cast<float>(6.0 + 6.0 * D);
        glow(pt, r, r, 80.0f, 160.0f, 255.0f, 0.35 + 0.12 * std::sin(1.7 * v + t / 320.0) + 0.6 * D);
      }
    }
  }
}

void ArcLinkFx::draw(CGame& game) {
  if (game.renderer == nullptr || game.map_data == nullptr) return;
  qm::shared::render::SFMLRenderer* impl = game.renderer->get_impl();
  sf::RenderTarget* target = impl != nullptr ? impl->current_target() : nullptr;
  if (target == nullptr) return;
  FrameStore& fs = store();
  // The lists are refilled from the map on every frame, so objects that appear, move or vanish
  // need no notice here.
  scan(*game.map_data, fs.sources, fs.targets);
  int vx = 0, vy = 0;
  view_origin(&game, vx, vy);
  const auto t = static_cast<double>(qm::shared::get_time_ms());
  compose(fs.sources, fs.targets, static_cast<float>(vx), static_cast<float>(vy), t, fs.glows, fs.bolts);
  for (const ArcGlow& g : fs.glows)
    draw_glow(*target, {g.x, g.y}, g.rx, g.ry, g.red, g.green, g.blue, g.alpha);
  if (fs.bolts.getVertexCount() > 0) target->draw(fs.bolts, sf::RenderStates(light_blend()));
}

}  // namespace qm::effects
