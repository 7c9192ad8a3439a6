/*
 * Paints the login screen's pictures in code and writes each as a PNG under the given folder.
 * Small helpers draw one kind of shape each, and write_login_art calls them with sizes and
 * colours, then saves the results. The scene canvas comes from the caller and is shared: two
 * tinted copies are taken from it first, then the brazier is painted into it, so the caller gets
 * it back changed. The flames are the one part that depends on the seed.
 */
#include "tools/dev_world/art_login.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "tools/dev_world/art_canvas.h"

namespace qm::dev_world {

namespace {

constexpr Rgb8 kWhite{240, 240, 240};
constexpr Rgb8 kGold{214, 178, 104};
constexpr Rgb8 kDarkGold{120, 92, 46};
constexpr Rgb8 kIron{46, 42, 38};
constexpr Rgb8 kCoal{24, 20, 18};

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
// Clamps before scaling, so a sum slightly outside 0 to 1 saturates instead of wrapping round in
// the cast; 0.25 gives 64.
std::uint8_t byte(float v) { return static_cast<std::uint8_t>(std::lround(clamp01(v) * 255.0f)); }

void save(const Canvas& c, const std::filesystem::path& folder, const char* name) {
  write_png(c, folder / name);
}

// A soft horizontal band: alpha highest on the centre line.
Canvas glow_band(int w, int h, Rgb8 colour, float edge_fade) {
  Canvas c(w, h);
  for (int y = 0; y < h; ++y) {
    // A straight ramp from the edges to the middle, sampled at pixel centres: with h = 8, row 0
    // gets 0.125 and row 3 gets 0.875.
    const float v = 1.0f - std::fabs((y + 0.5f) / h * 2.0f - 1.0f);
    for (int x = 0; x < w; ++x) {
      // Fades both ends over edge_fade of the width, about 102 pixels for 512 at 0.2. edge_fade
      // must be above zero, since it divides.
      const float e = std::min(1.0f, std::min(x + 0.5f, w - x - 0.5f) / (edge_fade * w));
      c.set(x, y, colour, byte(v * e));
    }
  }
  return c;
}

// The bar's end ornament: scrolls curling inwards from the screen's edge.
Canvas swirl(int w, int h, Rgb8 colour, float thickness, std::uint8_t alpha) {
  Canvas c(w, h);
  const float cy = h * 0.55f;
  for (int k = 0; k < 3; ++k) {
    const float cx = w * (0.18f + 0.27f * k);
    const float r0 = h * (0.38f - 0.07f * k);
    // About one and a half turns, with the radius shrinking to roughly 0.15 of r0. The step is
    // small against the dot's radius, so the dots overlap into an unbroken stroke.
    for (float a = 0.0f; a < 9.4f; a += 0.01f) {
      const float r = r0 * (1.0f - a / 11.0f);
      const float x = cx + r * std::cos(a);
      const float y = cy + r * std::sin(a) * 0.8f;
      c.fill_ellipse(x, y, thickness, thickness, colour, alpha);
    }
  }
  // A rule through the scrolls' centre line, starting at the full alpha on the left and fading to
  // almost nothing on the right.
  for (int x = 0; x < w; ++x) {
    const float fade = 1.0f - static_cast<float>(x) / w;
    for (int t = 0; t < static_cast<int>(thickness); ++t) c.set(x, static_cast<int>(cy) + t, colour, byte(fade * alpha / 255.0f));
  }
  return c;
}

// An opaque panel with a flat rim. The body goes from its full colour at the top towards `light`
// times that at the bottom: with light 0.6, the middle row is at 0.8.
Canvas plate(int w, int h, Rgb8 body, Rgb8 edge, int border, float light) {
  Canvas c(w, h);
  for (int y = 0; y < h; ++y) {
    const float v = static_cast<float>(y) / h;
    for (int x = 0; x < w; ++x) {
      const bool rim = x < border || y < border || x >= w - border || y >= h - border;
      const Rgb8 colour = rim ? edge : scaled(body, light + (1.0f - light) * (1.0f - v));
      c.set(x, y, colour, 255);
    }
  }
  return c;
}

// Draws a white 32 by 32 glyph chosen by name; a name not listed gets the caret. Shapes filled
// with alpha 0 are the holes, so they must come after the solid shape they cut into.
Canvas icon(const char* kind) {
  Canvas c(32, 32);
  const std::string k = kind;
  if (k == "config") {
    c.fill_ellipse(16, 16, 11, 11, kWhite);
    for (int i = 0; i < 8; ++i) {
      const float a = i * 0.785f;
      c.fill_ellipse(16 + 12 * std::cos(a), 16 + 12 * std::sin(a), 3, 3, kWhite);
    }
    c.fill_ellipse(16, 16, 5, 5, kWhite, 0);
  } else if (k == "discord") {
    c.fill_ellipse(16, 14, 13, 10, kWhite);
    c.fill_polygon({{8, 20}, {14, 22}, {6, 30}}, kWhite);
    c.fill_ellipse(11, 14, 2.5f, 3, kWhite, 0);
    c.fill_ellipse(21, 14, 2.5f, 3, kWhite, 0);
  } else if (k == "web") {
    c.fill_ellipse(16, 16, 13, 13, kWhite);
    c.fill_ellipse(16, 16, 11, 11, kWhite, 0);
    c.fill_ellipse(16, 16, 5, 13, kWhite);
    c.fill_ellipse(16, 16, 3, 11, kWhite, 0);
    // Drawn last, so the holes above do not cut through the bar.
    c.fill_rect(3, 15, 26, 2, kWhite);
  } else if (k == "download") {
    c.fill_rect(13, 3, 6, 14, kWhite);
    c.fill_polygon({{6, 15}, {26, 15}, {16, 26}}, kWhite);
    c.fill_rect(4, 27, 24, 3, kWhite);
  } else if (k == "user") {
    c.fill_ellipse(16, 10, 7, 7, kWhite);
    c.fill_ellipse(16, 30, 13, 11, kWhite);
  } else if (k == "lock") {
    c.fill_ellipse(16, 11, 9, 9, kWhite);
    c.fill_ellipse(16, 11, 5.5f, 5.5f, kWhite, 0);
    c.fill_rect(5, 14, 22, 16, kWhite);
    c.fill_rect(15, 19, 2, 6, kWhite, 0);
  } else {  // caret
    c.fill_polygon({{6, 10}, {26, 10}, {16, 22}}, kWhite);
  }
  return c;
}

// One flame frame: a tongue whose sides waver with the frame number.
void flame_frame(Canvas& sheet, int cell_x, int cell_y, int size, int frame, std::uint32_t seed) {
  for (int y = 0; y < size; ++y) {
    const float v = static_cast<float>(y) / size;  // 0 top
    const float wave = 0.08f * std::sin(v * 9.0f + frame * 0.6f) +
                       0.05f * (art_noise(seed, frame, y) - 0.5f);
    // Half the tongue's width as a share of the cell: zero at the tip, widest in the lower part
    // (about 0.24 at v = 0.8) and drawn in again to about 0.15 at the base.
    const float half = 0.34f * std::pow(v, 0.8f) * (1.0f - 0.55f * std::pow(v, 6.0f));
    for (int x = 0; x < size; ++x) {
      // The sway is weighted by 1 - v, so the tip moves most and the base stays nearly still.
      const float u = static_cast<float>(x) / size - 0.5f - wave * (1.0f - v);
      // The top row has no width; the 2 makes it count as outside and avoids dividing by zero.
      const float d = half > 0.0f ? std::fabs(u) / half : 2.0f;
      if (d >= 1.0f) continue;
      // Opacity falls off towards the sides and also ramps up over the top third, so the tip has
      // no hard end.
      const float a = (1.0f - d * d) * std::min(1.0f, v * 3.0f);
      sheet.set(cell_x + x, cell_y + y, blended(Rgb8{240, 200, 120}, kWhite, 1.0f - d), byte(a));
    }
  }
}

// A round glow with squared falloff: halfway out, a strength of 1 leaves a quarter. The radius
// comes from the width alone, so the canvas should be square.
void radial(Canvas& c, Rgb8 colour, float strength) {
  const float r = c.width() / 2.0f;
  for (int y = 0; y < c.height(); ++y) {
    for (int x = 0; x < c.width(); ++x) {
      const float d = std::hypot(x + 0.5f - r, y + 0.5f - r) / r;
      if (d < 1.0f) c.set(x, y, colour, byte(strength * (1.0f - d) * (1.0f - d)));
    }
  }
}

void paint_brazier(Canvas& scene, int fx, int fy) {
  // Legs, bowl and rim under the flame point; the rim's top is at the point.
  scene.fill_rect(fx - 3, fy + 10, 6, 30, kIron);
  scene.fill_polygon({{static_cast<float>(fx - 16), static_cast<float>(fy + 40)},
                      {static_cast<float>(fx + 16), static_cast<float>(fy + 40)},
                      {static_cast<float>(fx + 8), static_cast<float>(fy + 30)},
                      {static_cast<float>(fx - 8), static_cast<float>(fy + 30)}},
                     kIron);
  scene.fill_ellipse(static_cast<float>(fx), static_cast<float>(fy + 6), 22, 10, kIron);
  scene.fill_rect(fx - 22, fy, 44, 4, kDarkGold);
  scene.fill_ellipse(static_cast<float>(fx), static_cast<float>(fy + 1), 18, 3, kCoal);
  // Warm light on the ground around it.
  for (int y = fy - 60; y < fy + 50; ++y) {
    for (int x = fx - 80; x < fx + 80; ++x) {
      // Stretching the vertical distance by 1.4 flattens the light into an ellipse, which reaches
      // 80 pixels sideways but about 57 upwards.
      const float d = std::hypot(static_cast<float>(x - fx), static_cast<float>(y - fy) * 1.4f) / 80.0f;
      if (d < 1.0f) scene.blend(x, y, Rgb8{200, 110, 40}, byte(0.22f * (1.0f - d)));
    }
  }
}

// Reads the scene and writes to a separate canvas, so one scene can be tinted several times
// without the tints adding up.
void tinted_copy(const Canvas& scene, Rgb8 tint, float amount, const std::filesystem::path& path) {
  Canvas copy(scene.width(), scene.height());
  for (int y = 0; y < scene.height(); ++y) {
    for (int x = 0; x < scene.width(); ++x) {
      copy.set(x, y, blended(scene.at(x, y).rgb, tint, amount), 255);
    }
  }
  write_png(copy, path);
}

}  // namespace

void write_login_art(const std::filesystem::path& folder, Canvas& scene, std::uint32_t seed) {
  // The other two paintings: the same place at dawn and in a blue night.
  tinted_copy(scene, Rgb8{200, 150, 110}, 0.25f, folder / "sprites/login/background_login_2.png");
  tinted_copy(scene, Rgb8{30, 50, 110}, 0.35f, folder / "sprites/login/background_login_3.png");
  // Must follow both tinted copies, or the brazier would show up in those backgrounds too.
  paint_brazier(scene, kBrazierFlameX, kBrazierFlameY);

  // The brazier's rim drawn again before the flames (patch at 20, 430).
  Canvas patch(94, 140);
  // Turns the flame point from scene coordinates into the patch's own, whose corner lies at (20,
  // 430).
  const int px = kBrazierFlameX - 20;
  const int py = kBrazierFlameY - 430;
  patch.fill_rect(px - 22, py + 4, 44, 3, kDarkGold);
  save(patch, folder, "sprites/login/fx_patch_left.png");
  save(Canvas(80, 120), folder, "sprites/login/fx_patch_right.png");

  Canvas fire(512, 512);
  // Eight by eight cells of 64 pixels, row by row: frame 10 lands in column 2, row 1, at (128,
  // 64).
  for (int f = 0; f < 64; ++f) flame_frame(fire, (f % 8) * 64, (f / 8) * 64, 64, f, seed);
  save(fire, folder, "sprites/login/fx_fire.png");
  Canvas glow(128, 128);
  radial(glow, Rgb8{240, 150, 60}, 1.0f);
  save(glow, folder, "sprites/login/fx_glow.png");

  save(glow_band(512, 8, kWhite, 0.2f), folder, "sprites/login/hrbar_glow.png");
  save(swirl(411, 58, Rgb8{0, 0, 0}, 4.0f, 200), folder, "sprites/login/hrbar_swirl_shadow.png");
  save(swirl(820, 116, kWhite, 5.0f, 230), folder, "sprites/login/hrbar_swirl.png");
  Canvas border(512, 12);
  for (int y = 0; y < 12; ++y) {
    const float v = 1.0f - std::fabs((y + 0.5f) / 12.0f * 2.0f - 1.0f);
    for (int x = 0; x < 512; ++x) border.set(x, y, blended(kDarkGold, kGold, v), byte(v));
  }
  save(border, folder, "sprites/login/hrbar_border.png");

  // Each name both selects the glyph and forms the file name; "caret" gets its shape through the
  // fallback branch in icon.
  for (const char* name : {"config", "discord", "web", "download", "user", "lock", "caret"}) {
    save(icon(name), folder, (std::string("sprites/login/icon_") + name + ".png").c_str());
  }

  save(plate(518, 170, Rgb8{150, 140, 120}, Rgb8{200, 180, 130}, 20, 0.6f), folder,
       "sprites/login/hrlogin_btn.png");
  Canvas cap(148, 160);
  cap.fill_polygon({{10, 80}, {60, 10}, {90, 10}, {40, 80}, {90, 150}, {60, 150}}, kGold);
  save(cap, folder, "sprites/login/hrlogin_btn_border.png");
  Canvas over(508, 158);
  for (int y = 0; y < 158; ++y) {
    const float v = 1.0f - std::fabs((y + 0.5f) / 158.0f * 2.0f - 1.0f);
    // Alpha runs from about 0.35 at the top and bottom to about 0.75 in the middle, so the whole
    // button is tinted.
    for (int x = 0; x < 508; ++x) over.set(x, y, Rgb8{150, 110, 50}, byte(0.35f + 0.4f * v));
  }
  save(over, folder, "sprites/login/hrlogin_btn_over.png");
  Canvas input = plate(64, 64, Rgb8{14, 16, 22}, Rgb8{96, 84, 62}, 2, 0.8f);
  save(input, folder, "sprites/login/hrlogin_input.png");
  // The focus edge fills the whole 12-pixel border, so on screen (a quarter
  // of that) it is a solid bright line three pixels wide around the field.
  Canvas focus(64, 64);
  // Twelve nested one-step frames, each moved in by one pixel and made two smaller. Dividing by 11
  // makes the last one reach the second colour exactly.
  for (int i = 0; i < 12; ++i) {
    focus.frame_rect(i, i, 64 - 2 * i, 64 - 2 * i, blended(kGold, Rgb8{200, 160, 90}, i / 11.0f));
  }
  save(focus, folder, "sprites/login/hrlogin_focus.png");
  save(glow_band(256, 64, kWhite, 0.3f), folder, "sprites/login/hrlogin_glow.png");

  // The logo: a ringed shield with a flame, in cold silver.
  Canvas logo(512, 256);
  const Rgb8 silver{200, 210, 225};
  // The logo is layered from back to front, so the order matters: the smaller dark disc leaves a
  // 12-pixel silver ring, and the inner shield leaves a silver edge.
  logo.fill_ellipse(256, 128, 120, 120, silver, 230);
  logo.fill_ellipse(256, 128, 108, 108, Rgb8{30, 40, 70}, 255);
  logo.fill_polygon({{196, 70}, {316, 70}, {316, 140}, {256, 200}, {196, 140}}, silver);
  logo.fill_polygon({{212, 84}, {300, 84}, {300, 136}, {256, 180}, {212, 136}}, Rgb8{40, 60, 110});
  logo.fill_polygon({{256, 94}, {276, 130}, {256, 160}, {236, 130}}, Rgb8{230, 180, 90});
  // The two bars mirror each other about x = 256 and end where the ring begins, at 136 and 376.
  logo.fill_rect(40, 122, 96, 12, silver);
  logo.fill_rect(376, 122, 96, 12, silver);
  save(logo, folder, "sprites/login/login_logo.png");

  // The light band over the bar's ornament and the title rule are the
  // window skin's own pictures (sprites/effects/hrui_*), written with it.
}

}  // namespace qm::dev_world
