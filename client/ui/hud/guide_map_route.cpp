/*
 * Turns the active walk path into screen-space dashes and a destination pin. GuideMapOverlay::draw
 * clears the shared record, has plan pick the route's points, passes them to route_dashes for the
 * triangles, then draws outlines, dashes and pin in that order. The result ends up in one static
 * record, which last_draw exposes. plan only reads the WalkPath state and draws nothing, so it can
 * run without a render target.
 */
#include "client/ui/hud/guide_map_route.h"

#include <SFML/Graphics/CircleShape.hpp>
#include <SFML/Graphics/ConvexShape.hpp>
#include <SFML/Graphics/RenderTarget.hpp>

#include <algorithm>
#include <array>
#include <cmath>

#include "client/base/static_reset.h"
#include "client/core/game.h"
#include "client/effects/world_fx/walk_path.h"
#include "client/render/renderer.h"
#include "client/render/sfml_renderer.h"
#include "client/ui/hud/guide_map_services.h"

namespace {

constexpr float kPi = 3.14159265358979f;

GuideMapRoute::LastDraw& last() {
  static GuideMapRoute::LastDraw d;
  return d;
}

// Registers during static initialisation; the bool exists only to run that call, hence
// maybe_unused.
[[maybe_unused]] const bool kReset =
    qm::shared::register_static_reset([] { last() = GuideMapRoute::LastDraw{}; });

float length(sf::Vector2f v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// Liang-Barsky: cuts the segment to the rectangle; false when nothing is left.
bool clip_segment(sf::Vector2f& a, sf::Vector2f& b, const sf::FloatRect& r) {
  const float dx = b.x - a.x;
  const float dy = b.y - a.y;
  float t0 = 0.0f;
  float t1 = 1.0f;
  // Each edge gives a crossing at q / p: negative p enters the rectangle and raises t0, positive p
  // leaves it and lowers t1. With x from -5 to 15 and a rectangle from 0 to 10, the left edge
  // gives -5 / -20 = 0.25 and the right 15 / 20 = 0.75, which leaves x from 0 to 10.
  const std::array<float, 4> p{-dx, dx, -dy, dy};
  const std::array<float, 4> q{a.x - r.left, r.left + r.width - a.x, a.y - r.top,
                               r.top + r.height - a.y};
  for (int i = 0; i < 4; ++i) {
    // Parallel to this edge, so there is no crossing to divide for; a negative q means the whole
    // segment lies outside. A zero-length segment takes this branch four times and survives when
    // it is inside.
    if (p[i] == 0.0f) {
      if (q[i] < 0.0f) return false;
      continue;
    }
    const float t = q[i] / p[i];
    if (p[i] < 0.0f) {
      if (t > t1) return false;
      t0 = std::max(t0, t);
    } else {
      if (t < t0) return false;
      t1 = std::min(t1, t);
    }
  }
  // Both ends are measured from the old a, which the next line overwrites.
  const sf::Vector2f start = a;
  a = {start.x + t0 * dx, start.y + t0 * dy};
  b = {start.x + t1 * dx, start.y + t1 * dy};
  return true;
}

// The shape's tip is its local origin, so the pin stands on `at` and kx narrows it around the tip
// without moving it.
void draw_pin(sf::RenderTarget& target, sf::Vector2f at, float thickness, float kx) {
  const auto& shape = GuideMapRoute::pin_shape();
  sf::ConvexShape pin(shape.size());
  for (std::size_t i = 0; i < shape.size(); ++i) pin.setPoint(i, shape[i]);
  pin.setFillColor(GuideMapRoute::kPin);
  pin.setOutlineColor(GuideMapRoute::kPinOutline);
  pin.setOutlineThickness(thickness);
  pin.setScale(kx, 1.0f);
  pin.setPosition(at);
  target.draw(pin);
  sf::CircleShape hole(1.33f, 16);
  hole.setOrigin(1.33f, 1.33f);
  hole.setFillColor(GuideMapRoute::kPinHole);
  hole.setScale(kx, 1.0f);
  // 7 above the tip is the centre of the head arc in pin_shape; the two must change together.
  hole.setPosition(at.x, at.y - 7.0f);
  target.draw(hole);
}

}  // namespace

namespace GuideMapRoute {

const LastDraw& last_draw() { return last(); }

void append_round_segment(std::vector<sf::Vertex>& list, sf::Vector2f a, sf::Vector2f b,
                          float width, sf::Color colour) {
  // Eight compass directions plus a repeat of the first, so dirs[k + 1] needs no wrap.
  static const std::array<sf::Vector2f, 9> dirs = [] {
    std::array<sf::Vector2f, 9> d{};
    for (int k = 0; k <= 8; ++k) {
      const float t = static_cast<float>(k) * kPi / 4.0f;
      d[static_cast<std::size_t>(k)] = {std::cos(t), std::sin(t)};
    }
    return d;
  }();
  const float r = width * 0.5f;
  const auto vtx = [&](sf::Vector2f p) { return sf::Vertex(p, colour, {0.0f, 0.0f}); };
  const sf::Vector2f d = b - a;
  const float len = length(d);
  // A near-zero length has no usable normal; the body is skipped and the caps alone leave a dot.
  if (len > 0.0001f) {
    // The normal scaled to half the width: from (0, 0) to (10, 0) at width 2 it is (0, 1), so the
    // body spans y -1 to 1.
    const sf::Vector2f n{-d.y / len * r, d.x / len * r};
    list.insert(list.end(), {vtx(a + n), vtx(b + n), vtx(b - n), vtx(a + n), vtx(b - n), vtx(a - n)});
  }
  for (const sf::Vector2f c : {a, b}) {
    for (std::size_t k = 0; k < 8; ++k) {
      list.insert(list.end(), {vtx(c), vtx(c + dirs[k] * r), vtx(c + dirs[k + 1] * r)});
    }
  }
}

// Built once, going round from the tip: 8 curve points, 13 arc points and 7 mirrored ones, 28 in
// all. The curve stops at t = 7/8 because its end (-3.5, -7) is the first arc point, and the
// mirrored run stops at 1 so the tip is not repeated.
const std::vector<sf::Vector2f>& pin_shape() {
  static const std::vector<sf::Vector2f> shape = [] {
    std::vector<sf::Vector2f> pts;
    std::array<sf::Vector2f, 8> bez{};
    const sf::Vector2f p0{0.0f, 0.0f}, p1{-1.75f, -3.5f}, p2{-3.5f, -4.9f}, p3{-3.5f, -7.0f};
    for (int i = 0; i < 8; ++i) {
      const float t = static_cast<float>(i) / 8.0f;
      const float u = 1.0f - t;
      bez[static_cast<std::size_t>(i)] =
          p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t);
      pts.push_back(bez[static_cast<std::size_t>(i)]);
    }
    for (int k = 0; k <= 12; ++k) {
      const float a = kPi + static_cast<float>(k) * kPi / 12.0f;
      pts.push_back({3.5f * std::cos(a), -7.0f + 3.5f * std::sin(a)});
    }
    for (int i = 7; i >= 1; --i) pts.push_back({-bez[static_cast<std::size_t>(i)].x, bez[static_cast<std::size_t>(i)].y});
    return pts;
  }();
  return shape;
}

void route_dashes(const std::vector<sf::Vector2f>& points, float width, float extra, float tau,
                  const sf::FloatRect& clip, std::vector<sf::Vertex>& outline,
                  std::vector<sf::Vertex>& dashes) {
  if (points.size() < 2) return;
  std::vector<float> lens{0.0f};
  for (std::size_t i = 1; i < points.size(); ++i) lens.push_back(lens.back() + length(points[i] - points[i - 1]));
  const float total = lens.back();
  const float dash = 3.4f * width;
  const float period = 6.0f * width;
  // Starts up to one period before the route so a dash still sliding in at the player's end is
  // drawn. At width 1.5 and tau 1 the dash is 5.1, the period 9 and the shift 13.5, so start is
  // 4.5 - 9 = -4.5: that dash shows from 0 to 0.6 and the next begins at 4.5.
  for (float start = std::fmod(9.0f * width * tau, period) - period; start < total; start += period) {
    const float s0 = std::max(start, 0.0f);
    const float s1 = std::min(start + dash, total);
    if (!(s1 > s0)) continue;
    // A dash may span a bend, so it is cut at each polyline point; the round caps of the pieces
    // cover the corner.
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
      const float a0 = std::max(s0, lens[i]);
      const float a1 = std::min(s1, lens[i + 1]);
      if (!(a1 > a0)) continue;
      const float seg = std::max(lens[i + 1] - lens[i], 0.000001f);
      const sf::Vector2f d = points[i + 1] - points[i];
      sf::Vector2f pa = points[i] + d * ((a0 - lens[i]) / seg);
      sf::Vector2f pb = points[i] + d * ((a1 - lens[i]) / seg);
      if (!clip_segment(pa, pb, clip)) continue;
      // Outlines go to a list of their own so that the caller can draw all of them beneath the
      // dashes.
      append_round_segment(outline, pa, pb, width + extra, kDashOutline);
      append_round_segment(dashes, pa, pb, width, kDash);
    }
  }
}

}  // namespace GuideMapRoute

namespace GuideMapRoute {

LastDraw plan(const CGame& game, const Mapping& mapping, float zoom, const sf::FloatRect& clip) {
  LastDraw out;
  const WalkPathState& s = WalkPath::state();
  if (!mapping || !s.active || s.route_map != game.map_index || s.polyline.size() < 2) return out;
  const float d = 1.0f / std::max(zoom, 0.0001f);
  const auto add = [&](WalkPoint p, bool last_point) {
    float sx = 0.0f, sy = 0.0f;
    // The path is divided by 32 because the mapping takes tiles: 80 becomes 2.5. A refused point
    // is left out and its neighbours are joined directly.
    if (!mapping(p.x / 32.0f, p.y / 32.0f, sx, sy)) return;
    const sf::Vector2f q{sx, sy};
    // Drops points that nearly coincide on screen, but not the destination, since the pin takes
    // the last point.
    if (!out.points.empty() && !last_point && length(q - out.points.back()) < 0.35f) return;
    out.points.push_back(q);
  };
  // Starts at the current progress and continues with the next vertex, so the part already walked
  // is not shown.
  add(WalkPath::point_at(s.polyline, s.lengths, s.progress), false);
  const std::size_t last_index = s.polyline.size() - 1;
  for (std::size_t i = WalkPath::segment_index(s.lengths, s.progress) + 1; i <= last_index; ++i) {
    add(s.polyline[i], i == last_index);
  }
  out.drawn = true;
  // d is the inverse of the zoom, which keeps the outline about equally thick on screen. At zoom 2
  // it is 0.5: the extra width is 0.8 and the pin's outline stays at its floor of 0.84.
  out.outline_extra = 1.6f * d;
  if (!out.points.empty()) {
    const sf::Vector2f end = out.points.back();
    // The right and bottom edges are excluded. The pin is not clipped like the dashes; it is drawn
    // whole or not at all.
    if (end.x >= clip.left && end.x < clip.left + clip.width && end.y >= clip.top &&
        end.y < clip.top + clip.height) {
      out.pin = true;
      out.pin_at = end;
      out.pin_thickness = std::max(0.84f, d);
    }
  }
  return out;
}

}  // namespace GuideMapRoute

void GuideMapOverlay::draw(CGame& game, const FloatMapping& mapping, float scale, int bx, int by,
                           int bw, int bh) {
  using namespace GuideMapRoute;
  // Cleared before the early return, so a frame without a target does not leave the previous route
  // on record.
  last() = LastDraw{};
  qm::shared::render::SFMLRenderer* impl =
      game.renderer != nullptr ? game.renderer->get_impl() : nullptr;
  sf::RenderTarget* target = impl != nullptr ? impl->current_target() : nullptr;
  if (target == nullptr) return;
  const sf::FloatRect clip(static_cast<float>(bx), static_cast<float>(by), static_cast<float>(bw),
                           static_cast<float>(bh));
  LastDraw out = plan(game, mapping, impl->get_zoom_factor(), clip);
  if (out.drawn && out.points.size() >= 2) {
    std::vector<sf::Vertex> outline;
    std::vector<sf::Vertex> dashes;
    route_dashes(out.points, 1.5f, out.outline_extra, WalkPath::now_s(), clip, outline, dashes);
    out.dash_vertices = dashes.size();
    if (!outline.empty()) target->draw(outline.data(), outline.size(), sf::Triangles);
    if (!dashes.empty()) target->draw(dashes.data(), dashes.size(), sf::Triangles);
  }
  if (out.pin) draw_pin(*target, out.pin_at, out.pin_thickness, scale);
  last() = std::move(out);
}
