#include "tools/dev_world/art_navi_demos.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "client/windows/tutorial/demos.h"
#include "tools/dev_world/art_canvas.h"

namespace qm::dev_world {

namespace {

namespace navi = qm::client::navi;

// The strips are four times the drawn size.
constexpr int kScale = 4;

constexpr Rgb8 kKeySide{70, 62, 52};
constexpr Rgb8 kKeyEdge{38, 34, 30};
constexpr Rgb8 kKeyFace{150, 136, 112};
constexpr Rgb8 kKeyShine{196, 182, 150};
constexpr Rgb8 kGlow{240, 200, 96};
constexpr Rgb8 kWarmWhite{236, 214, 168};
constexpr Rgb8 kMouseBody{206, 204, 198};
constexpr Rgb8 kMouseShade{150, 148, 144};
constexpr Rgb8 kMouseEdge{40, 40, 44};
constexpr Rgb8 kWheel{90, 88, 86};
constexpr Rgb8 kWheelLit{240, 196, 70};
constexpr Rgb8 kTrack{212, 166, 74};
constexpr Rgb8 kBackdrop{16, 14, 12};

Canvas canvas_for(navi::DemoRow row) {
  const navi::DemoSprite& s = navi::demo_sprite(row);
  return Canvas(static_cast<int>(s.width) * kScale * s.frames, static_cast<int>(s.height) * kScale);
}

// The anchor of a strip's frame: where the demos place it, in strip pixels.
ArtPoint anchor_of(navi::DemoRow row) {
  const navi::DemoSprite& s = navi::demo_sprite(row);
  return {-s.offset_x * kScale, -s.offset_y * kScale};
}

void fill_round_rect(Canvas& c, int x, int y, int w, int h, int r, Rgb8 colour, std::uint8_t alpha = 255) {
  r = std::min({r, w / 2, h / 2});
  c.fill_rect(x + r, y, w - 2 * r, h, colour, alpha);
  c.fill_rect(x, y + r, r, h - 2 * r, colour, alpha);
  c.fill_rect(x + w - r, y + r, r, h - 2 * r, colour, alpha);
  const float rf = static_cast<float>(r);
  for (const auto& [cx, cy] : {std::pair{x + r, y + r}, std::pair{x + w - r - 1, y + r},
                               std::pair{x + r, y + h - r - 1}, std::pair{x + w - r - 1, y + h - r - 1}}) {
    // Only the corner's quarter: the inside is already filled.
    for (int py = cy - r; py <= cy + r; ++py) {
      for (int px = cx - r; px <= cx + r; ++px) {
        const bool outside_x = px < x + r || px > x + w - r - 1;
        const bool outside_y = py < y + r || py > y + h - r - 1;
        if (!outside_x || !outside_y) continue;
        const float dx = static_cast<float>(px - cx);
        const float dy = static_cast<float>(py - cy);
        if (dx * dx + dy * dy <= rf * rf) c.set(px, py, colour, alpha);
      }
    }
  }
}

// A soft halo: alpha falling off from the ellipse's centre to its rim.
void halo(Canvas& c, float cx, float cy, float rx, float ry, Rgb8 colour, int peak) {
  for (int y = 0; y < c.height(); ++y) {
    for (int x = 0; x < c.width(); ++x) {
      const float dx = (static_cast<float>(x) + 0.5f - cx) / rx;
      const float dy = (static_cast<float>(y) + 0.5f - cy) / ry;
      const float d = std::sqrt(dx * dx + dy * dy);
      if (d >= 1.0f) continue;
      const float f = 1.0f - d;
      c.set(x, y, colour, static_cast<std::uint8_t>(std::clamp(static_cast<float>(peak) * f * f * 1.6f, 0.0f, 240.0f)));
    }
  }
}

// The key cap's face spans the label's box: 12 pixels in at scale 1, the
// sides showing below it.
constexpr int kKeyLeft = 10 * kScale;
constexpr int kKeyTop = 8 * kScale;
constexpr int kKeyWidth = 134 * kScale;
constexpr int kKeyFaceHeight = 92 * kScale;
constexpr int kKeyDepth = 14 * kScale;

Canvas key_base() {
  Canvas c = canvas_for(navi::DemoRow::key_base);
  fill_round_rect(c, kKeyLeft, kKeyTop + kKeyDepth, kKeyWidth, kKeyFaceHeight, 18 * kScale, kKeyEdge);
  fill_round_rect(c, kKeyLeft + kScale, kKeyTop + kKeyDepth, kKeyWidth - 2 * kScale, kKeyFaceHeight - kScale,
                  17 * kScale, kKeySide);
  return c;
}

Canvas key_top() {
  Canvas c = canvas_for(navi::DemoRow::key_top);
  fill_round_rect(c, kKeyLeft, kKeyTop, kKeyWidth, kKeyFaceHeight, 18 * kScale, kKeyEdge);
  fill_round_rect(c, kKeyLeft + 2 * kScale, kKeyTop + 2 * kScale, kKeyWidth - 4 * kScale,
                  kKeyFaceHeight - 4 * kScale, 16 * kScale, kKeyFace);
  // A light band along the top edge, as a lit cap shows it.
  fill_round_rect(c, kKeyLeft + 10 * kScale, kKeyTop + 5 * kScale, kKeyWidth - 20 * kScale, 6 * kScale, 3 * kScale,
                  kKeyShine, 150);
  return c;
}

Canvas key_glow() {
  Canvas c = canvas_for(navi::DemoRow::key_glow);
  halo(c, kKeyLeft + kKeyWidth / 2.0f, kKeyTop + kKeyFaceHeight / 2.0f, kKeyWidth * 0.62f, kKeyFaceHeight * 0.7f,
       kGlow, 200);
  return c;
}

Canvas plus() {
  Canvas c = canvas_for(navi::DemoRow::plus);
  const int side = c.width();
  const int bar = side / 5;
  c.fill_rect(side / 2 - bar / 2 - 6, 14, bar + 12, side - 28, kKeyEdge);
  c.fill_rect(14, side / 2 - bar / 2 - 6, side - 28, bar + 12, kKeyEdge);
  c.fill_rect(side / 2 - bar / 2, 20, bar, side - 40, kWarmWhite);
  c.fill_rect(20, side / 2 - bar / 2, side - 40, bar, kWarmWhite);
  return c;
}

// The mouse's body around the wheel, which sits where the click ripple is
// drawn (50, 34 from the mouse's anchor).
ArtPoint wheel_centre() {
  const ArtPoint a = anchor_of(navi::DemoRow::mouse);
  return {a.x + 50.0f * kScale, a.y + 34.0f * kScale};
}

Canvas mouse() {
  Canvas c = canvas_for(navi::DemoRow::mouse);
  const ArtPoint w = wheel_centre();
  const float cx = w.x;
  const float cy = c.height() * 0.5f;
  const float rx = c.width() * 0.4f;
  const float ry = c.height() * 0.44f;
  c.fill_ellipse(cx, cy, rx + 3 * kScale, ry + 3 * kScale, kMouseEdge);
  c.fill_ellipse(cx, cy, rx, ry, kMouseBody);
  c.fill_ellipse(cx + rx * 0.25f, cy + ry * 0.3f, rx * 0.6f, ry * 0.55f, kMouseShade, 90);
  // The two buttons' parting line, down to the waist.
  c.fill_rect(static_cast<int>(cx) - kScale / 2, static_cast<int>(cy - ry), kScale, static_cast<int>(ry * 0.75f),
              kMouseEdge);
  c.fill_rect(static_cast<int>(cx - rx), static_cast<int>(cy - ry * 0.25f), static_cast<int>(2 * rx), kScale,
              kMouseEdge, 160);
  c.fill_ellipse(w.x, w.y, 9.0f * kScale, 16.0f * kScale, kMouseEdge);
  c.fill_ellipse(w.x, w.y, 7.0f * kScale, 14.0f * kScale, kWheel);
  return c;
}

Canvas wheel_on() {
  Canvas c = canvas_for(navi::DemoRow::wheel_on);
  const ArtPoint w = wheel_centre();
  c.fill_ellipse(w.x, w.y, 7.0f * kScale, 14.0f * kScale, kWheelLit);
  for (int k = -2; k <= 2; ++k) {
    c.fill_rect(static_cast<int>(w.x) - 4 * kScale, static_cast<int>(w.y) + k * 5 * kScale, 8 * kScale, kScale,
                scaled(kWheelLit, 0.7f));
  }
  return c;
}

Canvas wheel_glow() {
  Canvas c = canvas_for(navi::DemoRow::wheel_glow);
  const ArtPoint w = wheel_centre();
  halo(c, w.x, w.y, 26.0f * kScale, 34.0f * kScale, kGlow, 210);
  return c;
}

Canvas ripple() {
  Canvas c = canvas_for(navi::DemoRow::ripple);
  const float centre = c.width() / 2.0f;
  const float outer = centre - 2 * kScale;
  const float inner = outer - 5 * kScale;
  for (int y = 0; y < c.height(); ++y) {
    for (int x = 0; x < c.width(); ++x) {
      const float d = std::hypot(static_cast<float>(x) + 0.5f - centre, static_cast<float>(y) + 0.5f - centre);
      if (d <= outer && d >= inner) c.set(x, y, kWarmWhite, 220);
    }
  }
  return c;
}

// Pointing right, its tip at the anchor; the left one is this one mirrored.
Canvas arrow() {
  Canvas c = canvas_for(navi::DemoRow::arrow);
  const ArtPoint a = anchor_of(navi::DemoRow::arrow);
  const float tip = std::min(a.x, static_cast<float>(c.width()) - 2.0f);
  const float mid = a.y;
  const float head = 14.0f * kScale;
  const float half = 11.0f * kScale;
  const float shaft = 3.0f * kScale;
  c.fill_polygon({{tip, mid}, {tip - head, mid - half}, {tip - head, mid + half}}, kTrack);
  c.fill_rect(static_cast<int>(tip - 2.4f * head), static_cast<int>(mid - shaft), static_cast<int>(1.4f * head) + 1,
              static_cast<int>(2 * shaft), kTrack);
  return c;
}

// Nine frames: a bow over the mouse with a bright bead that follows the
// swing from its left end (frame 0) to its right (frame 8).
Canvas arc() {
  const navi::DemoSprite& s = navi::demo_sprite(navi::DemoRow::arc);
  Canvas c = canvas_for(navi::DemoRow::arc);
  const int fw = static_cast<int>(s.width) * kScale;
  const int fh = static_cast<int>(s.height) * kScale;
  const float radius = fw * 0.38f;
  const float thickness = 4.0f * kScale;
  for (int f = 0; f < s.frames; ++f) {
    const float cx = static_cast<float>(f * fw) + fw / 2.0f;
    const float cy = fh * 0.85f;
    for (int y = 0; y < fh; ++y) {
      for (int x = f * fw; x < (f + 1) * fw; ++x) {
        const float dx = static_cast<float>(x) + 0.5f - cx;
        const float dy = static_cast<float>(y) + 0.5f - cy;
        const float d = std::hypot(dx, dy);
        if (dy > 0 || std::abs(d - radius) > thickness / 2) continue;
        c.set(x, y, kTrack, 200);
      }
    }
    const float angle = std::numbers::pi_v<float> * (1.0f - static_cast<float>(f) / static_cast<float>(s.frames - 1));
    const float bx = cx + radius * std::cos(angle);
    const float by = cy - radius * std::sin(angle);
    c.fill_ellipse(bx, by, 9.0f * kScale, 9.0f * kScale, kKeyEdge);
    c.fill_ellipse(bx, by, 7.0f * kScale, 7.0f * kScale, kWarmWhite);
  }
  return c;
}

// Dark in the middle, fading to clear at the edges.
Canvas backdrop() {
  Canvas c(navi::kDemoBackdropSource, navi::kDemoBackdropSource);
  const float centre = c.width() / 2.0f;
  for (int y = 0; y < c.height(); ++y) {
    for (int x = 0; x < c.width(); ++x) {
      const float dx = (static_cast<float>(x) + 0.5f - centre) / centre;
      const float dy = (static_cast<float>(y) + 0.5f - centre) / centre;
      const float d = std::max(std::abs(dx), std::abs(dy)) * 0.6f + std::hypot(dx, dy) * 0.4f;
      const float f = std::clamp((1.0f - d) / 0.35f, 0.0f, 1.0f);
      c.set(x, y, kBackdrop, static_cast<std::uint8_t>(230.0f * f));
    }
  }
  return c;
}

}  // namespace

void write_navi_demo_sprites(const std::filesystem::path& folder) {
  const struct {
    navi::DemoRow row;
    Canvas (*paint)();
  } strips[] = {
      {navi::DemoRow::key_base, key_base}, {navi::DemoRow::key_top, key_top},     {navi::DemoRow::key_glow, key_glow},
      {navi::DemoRow::plus, plus},         {navi::DemoRow::mouse, mouse},         {navi::DemoRow::wheel_on, wheel_on},
      {navi::DemoRow::wheel_glow, wheel_glow}, {navi::DemoRow::ripple, ripple}, {navi::DemoRow::arrow, arrow},
      {navi::DemoRow::arc, arc},
  };
  for (const auto& strip : strips) write_png(strip.paint(), folder / navi::demo_sprite(strip.row).path);
  write_png(backdrop(), folder / navi::kDemoBackdropPath);
}

}  // namespace qm::dev_world
