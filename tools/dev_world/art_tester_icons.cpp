#include "tools/dev_world/art_tester_icons.h"

#include <array>
#include <cmath>
#include <vector>

#include "tools/dev_world/art_canvas.h"

namespace qm::dev_world {

namespace {

// Pale, so the tab's tint gives the colour; the shade keeps a little depth
// and the ink cuts the marks that read at 18 pixels.
constexpr Rgb8 kPale{236, 232, 222};
constexpr Rgb8 kShade{176, 170, 158};
constexpr Rgb8 kInk{40, 34, 24};
constexpr float kMid = kTesterIconSize / 2.0f;
constexpr float kPi = 3.14159265f;

// A stroke of `width` pixels from (x0, y0) to (x1, y1).
void bar(Canvas& c, float x0, float y0, float x1, float y1, float width, Rgb8 colour) {
  const float dx = x1 - x0;
  const float dy = y1 - y0;
  const float length = std::hypot(dx, dy);
  if (length <= 0.0f) return;
  const float nx = -dy / length * width / 2.0f;
  const float ny = dx / length * width / 2.0f;
  c.fill_polygon({{x0 + nx, y0 + ny}, {x1 + nx, y1 + ny}, {x1 - nx, y1 - ny}, {x0 - nx, y0 - ny}}, colour);
}

// A ring from `from` to `to` (radians, clockwise on screen) of the given radii.
void arc(Canvas& c, float outer, float inner, float from, float to, Rgb8 colour) {
  std::vector<ArtPoint> points;
  constexpr int kSteps = 40;
  for (int i = 0; i <= kSteps; ++i) {
    const float a = from + (to - from) * static_cast<float>(i) / kSteps;
    points.push_back({kMid + outer * std::cos(a), kMid + outer * std::sin(a)});
  }
  for (int i = kSteps; i >= 0; --i) {
    const float a = from + (to - from) * static_cast<float>(i) / kSteps;
    points.push_back({kMid + inner * std::cos(a), kMid + inner * std::sin(a)});
  }
  c.fill_polygon(points, colour);
}

// A ring broken at the upper right, its end an arrowhead: back to the start.
void reset(Canvas& c) {
  const float from = -kPi / 2.0f + 0.5f;
  const float to = from + 2.0f * kPi - 1.1f;
  arc(c, 24.0f, 15.0f, from, to, kPale);
  const float r = 19.5f;
  c.fill_polygon({{kMid + 31.0f * std::cos(to), kMid + 31.0f * std::sin(to)},
                  {kMid + 8.0f * std::cos(to), kMid + 8.0f * std::sin(to)},
                  {kMid + r * std::cos(to + 0.55f), kMid + r * std::sin(to + 0.55f)}},
                 kPale);
}

// A swallow-tailed banner on its pole.
void contribution(Canvas& c) {
  c.fill_rect(14, 6, 6, 54, kShade);
  c.fill_ellipse(17.0f, 6.0f, 5.0f, 5.0f, kPale);
  c.fill_polygon({{20, 10}, {54, 10}, {44, 22}, {54, 34}, {20, 34}}, kPale);
  c.fill_polygon({{28, 16}, {36, 16}, {36, 28}, {28, 28}}, kInk);
}

// A three-pointed crown on its band.
void majestic(Canvas& c) {
  c.fill_polygon({{8, 46}, {6, 16}, {20, 30}, {32, 8}, {44, 30}, {58, 16}, {56, 46}}, kPale);
  c.fill_rect(8, 46, 48, 9, kShade);
  for (const float x : {6.0f, 32.0f, 58.0f}) c.fill_ellipse(x, x == 32.0f ? 8.0f : 16.0f, 4.5f, 4.5f, kPale);
  c.fill_ellipse(kMid, 50.5f, 4.0f, 3.0f, kInk);
}

// A skull: the tally of enemies slain.
void enemy_kills(Canvas& c) {
  c.fill_ellipse(kMid, 26.0f, 22.0f, 20.0f, kPale);
  c.fill_rect(20, 38, 24, 18, kPale);
  c.fill_ellipse(23.0f, 27.0f, 6.5f, 7.0f, kInk);
  c.fill_ellipse(41.0f, 27.0f, 6.5f, 7.0f, kInk);
  c.fill_polygon({{32, 34}, {36, 42}, {28, 42}}, kInk);
  for (const int x : {26, 32, 38}) c.fill_rect(x - 1, 48, 2, 8, kInk);
}

// A stack of coins, the top one face up.
void gold(Canvas& c) {
  for (int k = 0; k < 3; ++k) {
    const float y = 50.0f - 9.0f * static_cast<float>(k);
    c.fill_ellipse(kMid, y + 3.0f, 24.0f, 9.0f, kShade);
    c.fill_ellipse(kMid, y, 24.0f, 9.0f, kPale);
  }
  c.fill_ellipse(kMid, 18.0f, 24.0f, 11.0f, kShade);
  c.fill_ellipse(kMid, 15.0f, 24.0f, 11.0f, kPale);
  c.fill_ellipse(kMid, 15.0f, 12.0f, 5.0f, kInk);
  c.fill_ellipse(kMid, 15.0f, 8.0f, 3.0f, kPale);
}

// An eight-pointed burst.
void crits(Canvas& c) {
  std::vector<ArtPoint> points;
  for (int i = 0; i < 16; ++i) {
    const float a = static_cast<float>(i) * kPi / 8.0f - kPi / 2.0f;
    const float r = i % 2 == 0 ? (i % 4 == 0 ? 30.0f : 22.0f) : 10.0f;
    points.push_back({kMid + r * std::cos(a), kMid + r * std::sin(a)});
  }
  c.fill_polygon(points, kPale);
  c.fill_ellipse(kMid, kMid, 5.0f, 5.0f, kInk);
}

// Rising bars under an arrow pointing up.
void skills(Canvas& c) {
  c.fill_rect(8, 40, 12, 18, kShade);
  c.fill_rect(26, 30, 12, 28, kShade);
  c.fill_rect(44, 20, 12, 38, kPale);
  const ArtPoint from{8.0f, 34.0f};
  const ArtPoint end{44.0f, 13.0f};
  bar(c, from.x, from.y, end.x, end.y, 5.0f, kPale);
  const float length = std::hypot(end.x - from.x, end.y - from.y);
  const float dx = (end.x - from.x) / length;
  const float dy = (end.y - from.y) / length;
  c.fill_polygon({{end.x + dx * 14.0f, end.y + dy * 14.0f},
                  {end.x - dy * 9.0f, end.y + dx * 9.0f},
                  {end.x + dy * 9.0f, end.y - dx * 9.0f}},
                 kPale);
}

// A war hammer across the square, head up, a knob at the grip.
void crush(Canvas& c) {
  bar(c, 12.0f, 56.0f, 40.0f, 24.0f, 7.0f, kShade);
  c.fill_polygon({{24, 14}, {42, 2}, {62, 24}, {46, 38}}, kPale);
  c.fill_polygon({{30, 16}, {42, 8}, {46, 12}, {34, 20}}, kInk);
  c.fill_ellipse(12.0f, 56.0f, 5.0f, 5.0f, kPale);
}

using Draw = void (*)(Canvas&);
constexpr std::array<Draw, kTesterActionIcons.size()> kDraws = {reset, contribution, majestic, enemy_kills,
                                                                gold,  crits,        skills,   crush};

}  // namespace

void write_tester_action_icons(const std::filesystem::path& folder) {
  for (std::size_t i = 0; i < kTesterActionIcons.size(); ++i) {
    Canvas c(kTesterIconSize, kTesterIconSize);
    kDraws[i](c);
    write_png(c, folder / kTesterActionIcons[i]);
  }
}

}  // namespace qm::dev_world
