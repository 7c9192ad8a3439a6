#include "tools/dev_world/art_arena.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "client/windows/arena/arena_match.h"
#include "tools/dev_world/art_canvas.h"

namespace qm::dev_world {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr int kW = kArenaPreviewWidth;
constexpr int kH = kArenaPreviewHeight;
// The window shows the central part of a preview (its size / 1.3) and places
// the spawn points as fractions of that part.
constexpr float kCentralShare = 1.0f / 1.3f;

ArtPoint spawn_pixel(float fx, float fy) {
  return {kW / 2.0f + (fx - 0.5f) * kW * kCentralShare, kH / 2.0f + (fy - 0.5f) * kH * kCentralShare};
}

// Grain over a flat fill so a drifting crop visibly moves.
void grain(Canvas& c, std::uint32_t seed, float depth) {
  for (int y = 0; y < c.height(); ++y) {
    for (int x = 0; x < c.width(); ++x) {
      const Rgba8 p = c.at(x, y);
      const float n = art_noise(seed, static_cast<std::uint32_t>(x / 3), static_cast<std::uint32_t>(y / 3));
      c.set(x, y, scaled(p.rgb, 1.0f - depth + 2.0f * depth * n), p.a);
    }
  }
}

void spawn_pads(Canvas& c, const ArenaMapInfo& art) {
  const Rgb8 pad{168, 150, 118};
  for (const ArtPoint p : {spawn_pixel(art.spawn_a_x, art.spawn_a_y), spawn_pixel(art.spawn_b_x, art.spawn_b_y)}) {
    c.fill_ellipse(p.x, p.y, 11.0f, 8.0f, scaled(pad, 0.6f));
    c.fill_ellipse(p.x, p.y, 9.0f, 6.5f, pad);
  }
}

// Stone ring with stands: sand in the middle, tiers of seats around it.
Canvas colosseum(std::uint32_t seed) {
  Canvas c(kW, kH);
  c.fill_rect(0, 0, kW, kH, {38, 34, 30});
  const float cx = kW / 2.0f;
  const float cy = kH / 2.0f;
  for (int tier = 0; tier < 5; ++tier) {
    const float r = 150.0f - 12.0f * static_cast<float>(tier);
    c.fill_ellipse(cx, cy, r, r * 0.72f, tier % 2 == 0 ? Rgb8{112, 100, 88} : Rgb8{92, 82, 72});
  }
  c.fill_ellipse(cx, cy, 92.0f, 66.0f, {70, 60, 50});
  c.fill_ellipse(cx, cy, 88.0f, 63.0f, {196, 168, 120});
  grain(c, seed, 0.08f);
  return c;
}

// Two platforms over the water and the bridge between them.
Canvas islet(std::uint32_t seed, const ArenaMapInfo& art) {
  Canvas c(kW, kH);
  c.fill_rect(0, 0, kW, kH, {36, 78, 122});
  grain(c, seed, 0.1f);
  const ArtPoint a = spawn_pixel(art.spawn_a_x, art.spawn_a_y);
  const ArtPoint b = spawn_pixel(art.spawn_b_x, art.spawn_b_y);
  const float dx = b.x - a.x;
  const float dy = b.y - a.y;
  const float len = std::sqrt(dx * dx + dy * dy);
  const float nx = -dy / len * 7.0f;
  const float ny = dx / len * 7.0f;
  c.fill_polygon({{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}},
                 {120, 86, 52});
  for (const ArtPoint p : {a, b}) {
    c.fill_ellipse(p.x, p.y, 46.0f, 36.0f, {84, 78, 70});
    c.fill_ellipse(p.x, p.y, 42.0f, 32.0f, {92, 132, 70});
  }
  return c;
}

// A star-shaped altar with the fire in the middle.
Canvas altar(std::uint32_t seed) {
  Canvas c(kW, kH);
  c.fill_rect(0, 0, kW, kH, {40, 30, 34});
  grain(c, seed, 0.1f);
  const float cx = kW / 2.0f;
  const float cy = kH / 2.0f;
  std::vector<ArtPoint> star;
  for (int i = 0; i < 10; ++i) {
    const float r = i % 2 == 0 ? 112.0f : 58.0f;
    const float angle = -kPi / 2.0f + static_cast<float>(i) * kPi / 5.0f;
    star.push_back({cx + r * std::cos(angle), cy + r * 0.8f * std::sin(angle)});
  }
  c.fill_polygon(star, {128, 118, 112});
  c.fill_ellipse(cx, cy, 22.0f, 18.0f, {220, 110, 30});
  c.fill_ellipse(cx, cy - 3.0f, 12.0f, 10.0f, {238, 200, 80});
  return c;
}

// One square frame: a band between two radii (fractions of half the side),
// light grey so the portrait's tint gives its colour.
Canvas ring_frame(float inner, float outer, std::uint8_t alpha) {
  Canvas c(kArenaRingSide, kArenaRingSide);
  const float half = kArenaRingSide / 2.0f;
  for (int y = 0; y < kArenaRingSide; ++y) {
    for (int x = 0; x < kArenaRingSide; ++x) {
      const float dx = (x + 0.5f - half) / half;
      const float dy = (y + 0.5f - half) / half;
      const float d = std::sqrt(dx * dx + dy * dy);
      if (d >= inner && d <= outer) c.set(x, y, {kArtMaxLevel, kArtMaxLevel, kArtMaxLevel}, alpha);
    }
  }
  return c;
}

}  // namespace

void write_arena_pictures(const std::filesystem::path& folder, std::uint32_t seed) {
  // The client's arena table gives the pictures' names and spawn points.
  std::array<Canvas, kArenaMapCount> previews = {colosseum(seed ^ 0x41u), islet(seed ^ 0x42u, arena_map_table[1]),
                                                 altar(seed ^ 0x43u)};
  for (std::size_t i = 0; i < previews.size(); ++i) {
    spawn_pads(previews[i], arena_map_table[i]);
    write_png(previews[i], folder / arena_map_table[i].preview_image);
  }

  // The portrait covers radius 0.8 of a frame: the backdrop reaches under its
  // edge, the rings lie around it.
  Canvas sheet(kArenaRingSide * kArenaRingFrames, kArenaRingSide);
  const std::array<Canvas, kArenaRingFrames> frames = {
      ring_frame(0.0f, 0.86f, 140), ring_frame(0.93f, 0.99f, 255), ring_frame(0.84f, 0.92f, 255),
      ring_frame(0.79f, 0.83f, 200)};
  for (int i = 0; i < kArenaRingFrames; ++i) sheet.draw(frames[static_cast<std::size_t>(i)], i * kArenaRingSide, 0);
  write_png(sheet, folder / kArenaRingSheet);
}

}  // namespace qm::dev_world
