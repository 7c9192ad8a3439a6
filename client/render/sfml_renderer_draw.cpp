// The renderer's primitives: pixels, lines, rectangles, rounded rectangles and
// the lens distortion.
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "client/render/color_rules.h"
#include "client/render/round_rect_outline.h"
#include "client/render/sfml_renderer.h"
#include "client/render/view_projection.h"

namespace qm::shared::render {
namespace {

// Draws the renderer's basic shapes into the back buffer and queues plain quads in the shared
// sprite batch. Coordinates arrive in logical pixels, small shapes are first moved by the world
// projection, colours go through prepare_color, and rectangles end in fill_quad, which handles
// zoom, redirection, batching and the erasing of HD text. Code that draws straight to a target
// flushes sprite_batch_ beforehand, because sprites queued earlier would otherwise land on top of
// the new shape. The vertex arrays kept as members are scratch space, refilled by the call that
// uses them. The lens copies part of the back buffer to a scratch texture and draws it back
// through a distorted grid.
sf::Color to_sf(const RgbaColor& c) { return sf::Color(c.r, c.g, c.b, c.a); }

// Colour is added in proportion to source alpha, while the target's own colour keeps its full
// weight, so overlapping shapes can only brighten. The alpha channel is summed as well.
const sf::BlendMode kAdditive(sf::BlendMode::SrcAlpha, sf::BlendMode::One, sf::BlendMode::Add,
                              sf::BlendMode::One, sf::BlendMode::One, sf::BlendMode::Add);

sf::RenderStates blend_states(bool additive) {
  return sf::RenderStates(additive ? kAdditive : sf::BlendAlpha);
}

// Halves go away from zero, so 2.5 becomes 3 and -2.5 becomes -3; a plain cast would pull both
// towards zero.
int round_half_away(float v) { return static_cast<int>(std::lround(v)); }

// Small shapes follow the 3D map view; large ones (panels) keep their place.
void project_point_2d(int& x, int& y, int w, int h, int logical_w, int logical_h) {
  // Both sides must be under half the logical size. With a logical width of 800, a width of 399
  // passes (798 < 800) and 400 does not. Callers with a bare point pass 0 for w and h, which
  // passes for any positive logical size.
  if (!(2 * w < logical_w && 2 * h < logical_h)) return;
  AffineMap map;
  const float fx = static_cast<float>(x);
  const float fy = static_cast<float>(y);
  // A point that cannot be projected keeps its coordinates, so the shape is still drawn where the
  // caller put it.
  if (!project_world_point(fx, fy, map)) return;
  x = round_half_away(map.map_x(fx, fy));
  y = round_half_away(map.map_y(fx, fy));
}

// Unlike project_point_2d this can change the size as well: two opposite corners are projected
// separately and the rectangle is rebuilt from them.
void project_rect_2d(int& x, int& y, int& w, int& h, int logical_w, int logical_h) {
  // Empty rectangles leave here unchanged. Otherwise the minimum of 1 applied below would turn
  // them into visible pixels, and the callers' checks for w <= 0 and h <= 0 would no longer catch
  // them.
  if (!(w > 0 && h > 0 && 2 * w < logical_w && 2 * h < logical_h)) return;
  auto corner = [](int& cx, int& cy) {
    AffineMap map;
    const float fx = static_cast<float>(cx);
    const float fy = static_cast<float>(cy);
    if (!project_world_point(fx, fy, map)) return;
    cx = round_half_away(map.map_x(fx, fy));
    cy = round_half_away(map.map_y(fx, fy));
  };
  int x0 = x, y0 = y, x1 = x + w, y1 = y + h;
  corner(x0, y0);
  corner(x1, y1);
  x = x0;
  y = y0;
  // Projection and rounding can bring both corners onto the same pixel; a small shape then still
  // covers one pixel instead of vanishing.
  w = std::max(1, x1 - x0);
  h = std::max(1, y1 - y0);
}

// Lines follow the view per vertex on a height ramp, else as one block
// anchored at the lowest vertex.
void project_vertices(sf::Vertex* v, std::size_t n) {
  const ViewProjectionFlags flags = view_projection_flags();
  if (!flags.active || n == 0) return;
  // Here each vertex gets its own map, so a line can bend with the ramp. A vertex that fails to
  // project stays put while the others move.
  if (flags.height_ramp && !flags.anchor_locked) {
    for (std::size_t i = 0; i < n; ++i) {
      AffineMap map;
      const sf::Vector2f p = v[i].position;
      if (project_world_point(p.x, p.y, map)) v[i].position = {map.map_x(p.x, p.y), map.map_y(p.x, p.y)};
    }
    return;
  }
  // Screen y grows downwards, so the lowest vertex is the one with the largest y. On a tie the
  // earlier vertex stays the anchor.
  std::size_t anchor = 0;
  for (std::size_t i = 1; i < n; ++i) {
    if (v[i].position.y > v[anchor].position.y) anchor = i;
  }
  AffineMap map;
  // The anchor's map is applied to every vertex, which keeps their relative layout. If the anchor
  // has no projection, none of them moves.
  if (!project_world_point(v[anchor].position.x, v[anchor].position.y, map)) return;
  for (std::size_t i = 0; i < n; ++i) {
    const sf::Vector2f p = v[i].position;
    v[i].position = {map.map_x(p.x, p.y), map.map_y(p.x, p.y)};
  }
}

}  // namespace

// Common end of the rectangle paths. It expects a prepared colour and a projected position, and it
// neither clips nor rejects empty sizes itself. With occlude set, HD text beneath the quad is
// erased too.
void SFMLRenderer::fill_quad(float x, float y, float w, float h, const RgbaColor& color,
                             bool occlude) {
  if (!buffer_ok_) return;
  IntRect screen{};
  if (zoom_.active) {
    // Under zoom the edges are snapped to whole screen pixels and then mapped back to logical
    // units, so the zoomed view puts them exactly on those pixels. The snapped rectangle is also
    // what the HD erase below uses.
    screen = render::zoom_rect_snapped(zoom_, x, y, w, h);
    const float x0 = zoom_.unmap_x(static_cast<float>(screen.x));
    const float y0 = zoom_.unmap_y(static_cast<float>(screen.y));
    const float x1 = zoom_.unmap_x(static_cast<float>(screen.x + screen.width));
    const float y1 = zoom_.unmap_y(static_cast<float>(screen.y + screen.height));
    x = x0;
    y = y0;
    w = x1 - x0;
    h = y1 - y0;
  } else {
    screen = {static_cast<int>(x), static_cast<int>(y), static_cast<int>(w), static_cast<int>(h)};
  }
  const sf::Color c = to_sf(color);
  // Strip order: top left, top right, bottom left, bottom right. Going round the outline instead
  // would leave part of the quad uncovered.
  const sf::Vertex quad[4] = {sf::Vertex({x, y}, c), sf::Vertex({x + w, y}, c),
                              sf::Vertex({x, y + h}, c), sf::Vertex({x + w, y + h}, c)};
  sf::RenderTarget& target =
      primitive_redirect_ && !target_stack_.empty() ? *target_stack_.back() : *back_buffer_;
  if (batches_into(&target)) {
    // The same strip as a single draw; runs of fills (a label's bars) share
    // one draw call.
    std::copy(quad, quad + 4, sprite_batch_.quad_slots(target, nullptr, sf::BlendAlpha, nullptr));
  } else {
    // This target cannot take the batch, so whatever is queued has to go out before the direct
    // draw to keep the painting order.
    sprite_batch_.flush();
    target.draw(quad, 4, sf::TriangleStrip, sf::RenderStates(sf::BlendAlpha));
  }
  // HD text is erased only for fills that reach the back buffer; a fill into a redirected target
  // has not covered anything on screen yet.
  if (occlude && &target == back_buffer_.get()) erase_hd_rect(screen, color.a);
}

void SFMLRenderer::put_pixel(std::int32_t x, std::int32_t y, const RgbaColor* color) {
  sprite_batch_.flush();
  if (!buffer_ok_) return;
  // Projected before the clip test, so the clip rectangle is compared with the place where the
  // pixel really appears.
  project_point_2d(x, y, 0, 0, logical_width_, logical_height_);
  const RgbaColor c = prepare_color(color, true);
  // The right and bottom edges are exclusive: a clip at x = 10 with width 5 accepts columns 10 to
  // 14.
  if (x < clip_rect_.x || x >= clip_rect_.x + clip_rect_.width || y < clip_rect_.y ||
      y >= clip_rect_.y + clip_rect_.height) {
    return;
  }
  if (zoom_.active) {
    // A logical pixel may cover several screen pixels under zoom, so it is drawn as a 1 by 1 quad
    // that fill_quad snaps. HD text is left alone.
    fill_quad(static_cast<float>(x), static_cast<float>(y), 1.f, 1.f, c, false);
    return;
  }
  sf::RectangleShape pixel({1.f, 1.f});
  pixel.setPosition(static_cast<float>(x), static_cast<float>(y));
  pixel.setFillColor(to_sf(c));
  back_buffer_->draw(pixel);
}

void SFMLRenderer::draw_line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                             const RgbaColor* color, bool additive) {
  draw_line_f(static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2),
              static_cast<float>(y2), color, additive);
}

void SFMLRenderer::draw_line_f(float x1, float y1, float x2, float y2, const RgbaColor* color,
                               bool additive) {
  sprite_batch_.flush();
  if (!buffer_ok_) return;
  const RgbaColor c = prepare_color(color, true);
  // A line without length draws nothing, not even a dot.
  if (x1 == x2 && y1 == y2) return;
  sf::Vertex line[2] = {sf::Vertex({x1, y1}, to_sf(c)), sf::Vertex({x2, y2}, to_sf(c))};
  project_vertices(line, 2);
  back_buffer_->draw(line, 2, sf::Lines, blend_states(additive));
}

// Builds each line as a ribbon of triangles, solid along the centre and fading to transparent on
// both sides. The segments are drawn where the caller put them, with no world projection.
void SFMLRenderer::draw_smooth_lines(const FloatSegment* segments, std::int32_t count,
                                     const RgbaColor* color) {
  sprite_batch_.flush();
  if (!buffer_ok_) return;
  const RgbaColor c = prepare_color(color, true);
  if (segments == nullptr || count <= 0 || c.a == 0) return;
  // The fade is one back buffer pixel wide on each side, expressed in logical units: at
  // render_scale_ 2 it is 0.5. The max guards the division against a scale of 0.
  const float feather = 1.0f / static_cast<float>(std::max(render_scale_, 1));
  const sf::Color solid(c.r, c.g, c.b, c.a);
  // Same colour with alpha 0, so only the opacity changes across the fade; a transparent black
  // would darken the edges.
  const sf::Color clear(c.r, c.g, c.b, 0);
  smooth_lines_.clear();
  for (std::int32_t i = 0; i < count; ++i) {
    const sf::Vector2f p1(segments[i].x1, segments[i].y1);
    const sf::Vector2f p2(segments[i].x2, segments[i].y2);
    const sf::Vector2f d = p2 - p1;
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    // Skips segments that are practically points, as the next step divides by the length.
    if (length <= 0.0001f) continue;
    // The perpendicular, scaled to the feather width. For (0,0) to (10,0) at scale 2, d is (10,0)
    // and n is (0,0.5), so the ribbon runs from y = -0.5 to y = 0.5.
    const sf::Vector2f n(-d.y * feather / length, d.x * feather / length);
    // Two quads of two triangles each: one from the p + n edge to the centre line, one from the
    // centre line to the p - n edge.
    const sf::Vertex tri[12] = {
        {p1 + n, clear}, {p2 + n, clear}, {p2, solid},     {p1 + n, clear},
        {p2, solid},     {p1, solid},     {p1, solid},     {p2, solid},
        {p2 - n, clear}, {p1, solid},     {p2 - n, clear}, {p1 - n, clear},
    };
    for (const sf::Vertex& v : tri) smooth_lines_.append(v);
  }
  if (smooth_lines_.getVertexCount() > 0) {
    back_buffer_->draw(smooth_lines_, sf::RenderStates(sf::BlendAlpha));
  }
}

void SFMLRenderer::draw_lines(const ColoredSegment* segments, std::int32_t count, bool additive) {
  sprite_batch_.flush();
  if (!buffer_ok_ || segments == nullptr) return;
  line_list_.clear();
  for (std::int32_t i = 0; i < count; ++i) {
    const ColoredSegment& s = segments[i];
    if (s.x1 == s.x2 && s.y1 == s.y2) continue;
    const sf::Color c = to_sf(prepare_color(&s.color, false));
    line_list_.append(sf::Vertex({static_cast<float>(s.x1), static_cast<float>(s.y1)}, c));
    line_list_.append(sf::Vertex({static_cast<float>(s.x2), static_cast<float>(s.y2)}, c));
  }
  // Needed before the next line, which takes the address of the first vertex and so requires a
  // non-empty array.
  if (line_list_.getVertexCount() == 0) return;
  // The whole list is projected in one call. Away from a height ramp all segments therefore share
  // one anchor and move as a single block, whereas draw_lines_f projects segment by segment.
  project_vertices(&line_list_[0], line_list_.getVertexCount());
  back_buffer_->draw(line_list_, blend_states(additive));
}

// Does not flush, unlike the outline and line methods: fill_quad may add to the batch, and a flush
// here would break up runs of fills that could share a draw call.
void SFMLRenderer::fill_rect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                             const RgbaColor* color) {
  if (!buffer_ok_) return;
  project_rect_2d(x, y, w, h, logical_width_, logical_height_);
  const RgbaColor c = prepare_color(color, true);
  if (c.a == 0 || w <= 0 || h <= 0) return;
  fill_quad(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
            static_cast<float>(h), c, true);
}

void SFMLRenderer::fill_rects(const RectFill* fills, std::size_t count) {
  if (fills == nullptr) return;
  for (std::size_t i = 0; i < count; ++i) {
    const RectFill& f = fills[i];
    // The qualified name calls this class's own version directly, without virtual dispatch, so an
    // override of fill_rect in a derived class would not be used for lists.
    SFMLRenderer::fill_rect(f.x, f.y, f.width, f.height, &f.color);
  }
}

void SFMLRenderer::draw_rect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                             const RgbaColor* color, std::int32_t thickness) {
  sprite_batch_.flush();
  if (!buffer_ok_) return;
  project_rect_2d(x, y, w, h, logical_width_, logical_height_);
  const RgbaColor c = prepare_color(color, true);
  if (c.a == 0 || w <= 0 || h <= 0 || thickness <= 0) return;
  if (zoom_.active) {
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    // Limits the bars to the rectangle: a thickness of 8 on a 20 by 5 rectangle becomes 5.
    const float t = static_cast<float>(std::min({thickness, w, h}));
    fill_quad(fx, fy, fw, t, c, false);
    fill_quad(fx, fy + fh - t, fw, t, c, false);
    // The side bars fill only the gap between the top and bottom ones, so a translucent colour is
    // not blended twice in the corners. For 10 by 6 with t = 2, the sides are 2 by 2 and start at
    // y + 2.
    if (fh > 2 * t) {
      fill_quad(fx, fy + t, t, fh - 2 * t, c, false);
      fill_quad(fx + fw - t, fy + t, t, fh - 2 * t, c, false);
    }
    return;
  }
  sf::RectangleShape shape({static_cast<float>(w), static_cast<float>(h)});
  shape.setPosition(static_cast<float>(x), static_cast<float>(y));
  shape.setFillColor(sf::Color::Transparent);
  shape.setOutlineColor(to_sf(c));
  // SFML grows an outline outwards for positive values and inwards for negative ones. The minus
  // keeps the frame inside w by h.
  shape.setOutlineThickness(-static_cast<float>(thickness));
  redirect_target().draw(shape);
}

void SFMLRenderer::fill_round_rect(std::int32_t x, std::int32_t y, std::int32_t w,
                                   std::int32_t h, std::int32_t radius, const RgbaColor* color) {
  sprite_batch_.flush();
  if (!buffer_ok_) return;
  // Only the position follows the view; width, height and radius keep their values.
  project_point_2d(x, y, w, h, logical_width_, logical_height_);
  const RgbaColor c = prepare_color(color, true);
  if (c.a == 0 || w <= 0 || h <= 0) return;
  const float fx = static_cast<float>(x), fy = static_cast<float>(y);
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  // The radius is capped at half the shorter side so opposite corners cannot overlap: 40 by 20
  // with radius 15 uses 10.
  const float r = std::min(std::min(fw, fh) * 0.5f, static_cast<float>(radius));
  OutlinePoint points[32];
  const int count = r > 0.f ? build_round_rect_outline(fx, fy, fw, fh, r, points) : 0;
  if (r <= 0.f || count <= 2) {
    fill_rect(x, y, w, h, &c);
    return;
  }
  const sf::Color sc = to_sf(c);
  // Room for the centre, up to 32 outline points and the closing point. With count 32 the closing
  // point goes to index 33, the last one, so a longer outline needs both arrays enlarged.
  sf::Vertex fan[34];
  fan[0] = sf::Vertex({fx + fw / 2, fy + fh / 2}, sc);
  for (int i = 0; i < count; ++i) fan[i + 1] = sf::Vertex({points[i].x, points[i].y}, sc);
  // Repeats the first outline point; without it the last wedge of the fan would stay open.
  fan[count + 1] = fan[1];
  back_buffer_->draw(fan, static_cast<std::size_t>(count + 2), sf::TriangleFan,
                     sf::RenderStates(sf::BlendAlpha));
}

// Gathers many rounded rectangles into one triangle list and draws them together, keeping the
// order of the input even when some of them need the plain fill.
void SFMLRenderer::fill_round_rects(const RoundRectFill* fills, std::size_t count) {
  sprite_batch_.flush();
  if (!buffer_ok_ || fills == nullptr) return;
  round_fills_.clear();
  const auto draw_pending = [&] {
    if (round_fills_.getVertexCount() == 0) return;
    back_buffer_->draw(round_fills_, sf::RenderStates(sf::BlendAlpha));
    round_fills_.clear();
  };
  for (std::size_t i = 0; i < count; ++i) {
    const RoundRectFill& f = fills[i];
    std::int32_t x = f.x, y = f.y;
    const std::int32_t w = f.width, h = f.height;
    project_point_2d(x, y, w, h, logical_width_, logical_height_);
    const RgbaColor c = prepare_color(&f.color, true);
    if (c.a == 0 || w <= 0 || h <= 0) continue;
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    const float r = std::min(std::min(fw, fh) * 0.5f, static_cast<float>(f.radius));
    OutlinePoint points[32];
    const int n = r > 0.f ? build_round_rect_outline(fx, fy, fw, fh, r, points) : 0;
    if (r <= 0.f || n <= 2) {
      // As fill_round_rect: a plain fill, after what came before it.
      draw_pending();
      fill_rect(x, y, w, h, &c);
      // The plain fill may still sit in the batch, while the next round fills go straight to the
      // back buffer. Flushing now keeps it beneath them.
      sprite_batch_.flush();
      continue;
    }
    // The fan fill_round_rect draws, as its triangles.
    const sf::Color sc = to_sf(c);
    const sf::Vertex centre({fx + fw / 2, fy + fh / 2}, sc);
    for (int k = 0; k < n; ++k) {
      const OutlinePoint& a = points[k];
      // The modulo joins the last point to the first, so n outline points give n triangles and a
      // closed shape.
      const OutlinePoint& b = points[(k + 1) % n];
      round_fills_.append(centre);
      round_fills_.append(sf::Vertex({a.x, a.y}, sc));
      round_fills_.append(sf::Vertex({b.x, b.y}, sc));
    }
  }
  draw_pending();
}

void SFMLRenderer::draw_lines_f(const LineDraw* lines, std::size_t count) {
  sprite_batch_.flush();
  if (!buffer_ok_ || lines == nullptr) return;
  line_batch_.clear();
  for (std::size_t i = 0; i < count; ++i) {
    const LineDraw& l = lines[i];
    const RgbaColor c = prepare_color(&l.color, true);
    if (l.x1 == l.x2 && l.y1 == l.y2) continue;
    // Each segment follows the view on its own, as draw_line_f moves it.
    sf::Vertex line[2] = {sf::Vertex({l.x1, l.y1}, to_sf(c)), sf::Vertex({l.x2, l.y2}, to_sf(c))};
    project_vertices(line, 2);
    line_batch_.append(line[0]);
    line_batch_.append(line[1]);
  }
  if (line_batch_.getVertexCount() > 0) back_buffer_->draw(line_batch_, blend_states(false));
}

// Draws the frame as one closed triangle strip that alternates between an outer and an inner
// outline.
void SFMLRenderer::draw_round_rect(std::int32_t x, std::int32_t y, std::int32_t w,
                                   std::int32_t h, std::int32_t radius, const RgbaColor* color,
                                   std::int32_t thickness) {
  sprite_batch_.flush();
  if (!buffer_ok_) return;
  const RgbaColor c = prepare_color(color, true);
  if (c.a == 0 || w < 1 || h < 1 || thickness < 1) return;
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  const float r = std::min(std::min(fw, fh) * 0.5f, static_cast<float>(radius));
  if (r <= 0.f) {
    draw_rect(x, y, w, h, &c, thickness);
    return;
  }
  // The border reaches the middle from both sides, so no hole is left: at height 10 a thickness of
  // 5 already gives a solid shape.
  if (w - 2 * thickness <= 0 || h - 2 * thickness <= 0) {
    fill_round_rect(x, y, w, h, radius, &c);
    return;
  }
  const float fx = static_cast<float>(x), fy = static_cast<float>(y);
  const float t = static_cast<float>(thickness);
  // The inner corner shares the outer one's centre while t is below r. A thicker border gives 0,
  // so the inner corner becomes a sharp point: r = 4 and t = 6 puts all eight inner points on one
  // spot.
  const float inner = std::max(r - t, 0.f);
  constexpr float quarter = std::numbers::pi_v<float> / 2;
  const sf::Color sc = to_sf(c);
  // Four corners with eight steps of two vertices make 64, plus the two that close the ring. The
  // straight sides need no vertices of their own; the strip spans them from one corner to the
  // next.
  sf::Vertex strip[66];
  int n = 0;
  for (int corner = 0; corner < 4; ++corner) {
    float ocx = 0.f, ocy = 0.f, start = 0.f;
    round_rect_corner(fx, fy, fw, fh, r, corner, ocx, ocy, start);
    float icx = 0.f, icy = 0.f, unused = 0.f;
    round_rect_corner(fx + t, fy + t, fw - 2 * t, fh - 2 * t, inner, corner, icx,
                      icy, unused);
    for (int k = 0; k < 8; ++k) {
      // Eight points have seven gaps, so k = 7 lands exactly a quarter turn from the start. The
      // sine is subtracted below because screen y points down.
      const float a = start - static_cast<float>(k) * quarter / 7.f;
      strip[n++] = sf::Vertex({ocx + std::cos(a) * r, ocy - std::sin(a) * r}, sc);
      strip[n++] = sf::Vertex({icx + std::cos(a) * inner, icy - std::sin(a) * inner}, sc);
    }
  }
  strip[64] = strip[0];
  strip[65] = strip[1];
  back_buffer_->draw(strip, 66, sf::TriangleStrip, sf::RenderStates(sf::BlendAlpha));
}

// The renderer keeps ownership. The pointer stays good until a call with another size replaces the
// canvas, and a reused canvas still holds what was last drawn on it.
sf::RenderTexture* SFMLRenderer::borrow_canvas(unsigned width, unsigned height) {
  if (borrowed_canvas_ && borrowed_canvas_->getSize() == sf::Vector2u(width, height)) {
    return borrowed_canvas_.get();
  }
  auto canvas = std::make_unique<sf::RenderTexture>();
  // On an empty size or a failed creation the previous canvas is kept, since the member is
  // replaced only after success.
  if (width == 0 || height == 0 || !canvas->create(width, height)) return nullptr;
  borrowed_canvas_ = std::move(canvas);
  return borrowed_canvas_.get();
}

bool SFMLRenderer::ensure_scratch_texture() {
  const unsigned w = static_cast<unsigned>(logical_width_ * render_scale_);
  const unsigned h = static_cast<unsigned>(logical_height_ * render_scale_);
  // The scratch texture is sized in back buffer pixels, so a change of logical size or render
  // scale recreates it. After a failure scratch_valid_ is false and the next call tries again.
  if (scratch_valid_ && scratch_ && scratch_->getSize() == sf::Vector2u(w, h)) return true;
  if (!scratch_) scratch_ = std::make_unique<sf::RenderTexture>();
  scratch_valid_ = scratch_->create(w, h);
  return scratch_valid_;
}

// Copies a region, given in logical pixels with exclusive right and bottom edges, to the same
// place in the scratch texture. ensure_scratch_texture must have succeeded first.
void SFMLRenderer::copy_to_scratch(int x0, int y0, int x1, int y1) {
  sprite_batch_.flush();
  // Finishes the back buffer's texture after the flush, so the copy includes everything drawn so
  // far.
  back_buffer_->display();
  const int s = render_scale_;
  sf::Sprite region(back_buffer_->getTexture(), sf::IntRect(x0 * s, y0 * s, (x1 - x0) * s, (y1 - y0) * s));
  region.setPosition(static_cast<float>(x0 * s), static_cast<float>(y0 * s));
  scratch_->setView(scratch_->getDefaultView());
  // Without blending the pixels replace the old scratch content, alpha included, so nothing from
  // an earlier lens shows through.
  scratch_->draw(region, sf::RenderStates(sf::BlendNone));
  scratch_->display();
}

void SFMLRenderer::draw_lens(std::int32_t x, std::int32_t y, std::int32_t radius, bool swirl) {
  sprite_batch_.flush();
  project_point_2d(x, y, 0, 0, logical_width_, logical_height_);
  if (!ready_ || radius <= 0) return;
  // The box is cut to the picture, with exclusive ends: x = 5 and radius 10 give columns 0 to 15.
  // A lens wholly outside yields an empty box and is dropped below.
  const int x0 = std::max(x - radius, 0), x1 = std::min(x + radius + 1, logical_width_);
  const int y0 = std::max(y - radius, 0), y1 = std::min(y + radius + 1, logical_height_);
  if (x0 >= x1 || y0 >= y1) return;
  if (!ensure_scratch_texture()) return;
  // The lens reads the picture it is drawn over, and a texture cannot reliably be sampled while it
  // is being rendered to, hence the copy.
  copy_to_scratch(x0, y0, x1, y1);

  constexpr int kRings = 32, kAngles = 64;
  constexpr float two_pi = 2.f * std::numbers::pi_v<float>;
  if (unit_circle_.empty()) {
    // Includes the closing angle, so there are 65 entries and the last column repeats the first.
    // The triangle loop can then use j + 1 without wrapping.
    for (int j = 0; j <= kAngles; ++j) {
      const float a = static_cast<float>(j) * two_pi / kAngles;
      unit_circle_.push_back({std::cos(a), std::sin(a)});
    }
  }
  lens_grid_.resize((kRings + 1) * (kAngles + 1));
  const float fx = static_cast<float>(x), fy = static_cast<float>(y);
  const float fr = static_cast<float>(radius);
  const float s = static_cast<float>(render_scale_);
  for (int i = 0; i <= kRings; ++i) {
    const float t = static_cast<float>(i) / kRings;
    // Rings are placed at the square of t but sampled at t itself when swirl is off. With radius
    // 100, the ring at t = 0.5 is drawn at 25 and shows the picture from 50. At the rim both are
    // 100, so the edge meets its surroundings.
    const float ring = t * t * fr;
    for (int j = 0; j <= kAngles; ++j) {
      const float vx = fx + unit_circle_[j][0] * ring;
      const float vy = fy + unit_circle_[j][1] * ring;
      float sx = 0.f, sy = 0.f;
      if (swirl) {
        // The swirl keeps the distance from the centre and turns only the angle, by 0.03 radians
        // per logical pixel minus a quarter turn: at ring 0 that is -1.57, at ring 100 about 1.43.
        const float a = static_cast<float>(j) * two_pi / kAngles + 0.03f * ring -
                        std::numbers::pi_v<float> / 2;
        sx = fx + std::cos(a) * ring;
        sy = fy + std::sin(a) * ring;
      } else {
        sx = fx + unit_circle_[j][0] * t * fr;
        sy = fy + unit_circle_[j][1] * t * fr;
      }
      // A sample outside the picture falls back to the vertex's own coordinate, separately per
      // axis, so there the lens shows the picture unshifted.
      if (sx < 0.f || sx >= static_cast<float>(logical_width_)) sx = vx;
      if (sy < 0.f || sy >= static_cast<float>(logical_height_)) sy = vy;
      // Positions are logical but texture coordinates count scratch pixels, hence the factor s.
      // White leaves the sampled colours unchanged.
      lens_grid_[i * (kAngles + 1) + j] = sf::Vertex({vx, vy}, sf::Color::White, {sx * s, sy * s});
    }
  }
  lens_triangles_.resize(kRings * kAngles * 6);
  std::size_t n = 0;
  auto at = [&](int i, int j) { return lens_grid_[i * (kAngles + 1) + j]; };
  for (int i = 0; i < kRings; ++i) {
    for (int j = 0; j < kAngles; ++j) {
      lens_triangles_[n++] = at(i, j);
      lens_triangles_[n++] = at(i + 1, j);
      lens_triangles_[n++] = at(i, j + 1);
      lens_triangles_[n++] = at(i, j + 1);
      lens_triangles_[n++] = at(i + 1, j);
      lens_triangles_[n++] = at(i + 1, j + 1);
    }
  }
  // The grid carries finished picture content, so it replaces the pixels instead of blending with
  // them.
  sf::RenderStates states(sf::BlendNone);
  states.texture = &scratch_->getTexture();
  back_buffer_->draw(lens_triangles_, states);
}

bool SFMLRenderer::batch_triangle_quads(sf::RenderTarget& target, const sf::Vertex* corners,
                                        std::size_t count, const sf::RenderStates& states) {
  // A false result here means nothing was queued, and the caller has to draw the triangles itself.
  if (!batches_into(&target) || corners == nullptr || count == 0) return false;
  // Only a move is taken: the batch draws untransformed, and x + offset on the
  // processor is the same sum the card makes.
  const float* m = states.transform.getMatrix();
  // The matrix is 4 by 4 in column order: 0 and 5 hold the scale, 1 and 4 rotation or shear, 3, 7
  // and 15 the perspective row. The offset is in 12 and 13.
  const bool moved_only = m[0] == 1.0f && m[1] == 0.0f && m[4] == 0.0f && m[5] == 1.0f &&
                          m[3] == 0.0f && m[7] == 0.0f && m[15] == 1.0f;
  if (!moved_only) return false;
  return sprite_batch_.add_triangle_quads(target, corners, count, {m[12], m[13]}, states.texture,
                                          states.blendMode, states.shader);
}

}  // namespace qm::shared::render
