/*
 * Turns a stone's looks into a small RGBA texture, going from sheet pixels to a canvas, a cropped
 * head patch, an engraved oval and a shrunken picture. grave_portrait_texture is the cached entry:
 * on a miss it runs compose_patch and engrave_patch through generate_grave_portrait, then keeps
 * the texture or notes the failure. render_portrait_pixels runs the same two steps without a game
 * or a texture. Textures, failures, copied sheets and the replaceable sheet source share one
 * static state, which has no locking, so callers must stay on one thread.
 */
#include "client/windows/graves/grave_portrait.h"

#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <cmath>
#include <list>
#include <string>
#include <unordered_map>
#include <utility>

#include "client/assets/clock.h"
#include "client/assets/sfml_sprite.h"
#include "client/base/logger.h"
#include "client/base/static_reset.h"
#include "client/core/game.h"
#include "client/windows/graves/grave_markers.h"

namespace grave {
namespace {

// Where a frame's pivot lands on the composition canvas.
constexpr int kCanvasPivotX = 171;
// Frame pivots are offsets added to this point: a frame with pivot (-20, -80) has its top-left
// pixel at canvas (151, 181). Layers line up because they share the point.
constexpr int kCanvasPivotY = 261;

float fract(float v) { return v - std::floor(v); }

// Depends on nothing but its arguments, so neighbouring noise cells get the same value for a
// shared corner and join without a seam.
float lattice_hash(float x, float y, float seed) {
  return fract(std::sin(x * 127.1f + y * 311.7f + seed * 74.7f) * 43758.547f);
}

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// FNV-1a over the key's four bytes.
struct KeyHash {
  std::size_t operator()(std::uint32_t key) const {
    std::uint32_t h = 2166136261u;
    for (int i = 0; i < 4; ++i) {
      h ^= (key >> (8 * i)) & 0xFFu;
      h *= 16777619u;
    }
    return h;
  }
};

// The list owns the textures and the map holds iterators into it. List iterators survive splicing
// and the removal of other nodes, so an entry can move to the front without touching the map. Both
// must change together, or the map would point at freed nodes.
struct PortraitCache {
  // Most recently used first.
  std::list<std::pair<std::uint32_t, std::unique_ptr<sf::Texture>>> order;
  std::unordered_map<std::uint32_t, decltype(order)::iterator, KeyHash> by_key;
  // Looks that could not be made, and when each may be tried again.
  std::unordered_map<std::uint32_t, std::int64_t, KeyHash> failed_until;
};

// A look that cannot be made is asked again only this much later: each try
// builds a whole canvas, and every stone asks every frame.
constexpr std::int64_t kFailedRetryMs = 5000;

struct PortraitState {
  PortraitCache cache;
  std::unordered_map<int, SheetImage> sheets;
  SheetLookup source;
};

// Built on the first call, so it does not depend on the order in which static objects of different
// files are initialised.
PortraitState& state() {
  static PortraitState s;
  return s;
}

// Also drops the copied sheets and the replaced sheet source, which clear_grave_portrait_cache
// leaves in place.
[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] {
  state().cache.by_key.clear();
  state().cache.order.clear();
  state().cache.failed_until.clear();
  state().sheets.clear();
  state().source = nullptr;
});

// A null sheet just leaves its layer out; compose_patch fails when no layer has left a visible
// pixel.
void layer(FloatImage& canvas, const SheetLookup& sheets, int number, int frame, const Tint* tint) {
  const SheetImage* sheet = sheets(number);
  if (sheet != nullptr) blit_sprite_frame_to_canvas(canvas, *sheet, frame, tint);
}

}  // namespace

// Blends the hashes of the four surrounding lattice corners. The weights are eased so the slope is
// zero at cell borders and no grid shows: a fraction of 0.25 becomes 2.5 * 0.0625 = 0.156, while
// 0.5 stays 0.5.
float value_noise(float x, float y, float seed) {
  const float ix = std::floor(x);
  const float iy = std::floor(y);
  const float fx = x - ix;
  const float fy = y - iy;
  const float ux = (3.0f - 2.0f * fx) * fx * fx;
  const float uy = (3.0f - 2.0f * fy) * fy * fy;
  const float a = lattice_hash(ix, iy, seed);
  const float b = lattice_hash(ix + 1.0f, iy, seed);
  const float c = lattice_hash(ix, iy + 1.0f, seed);
  const float d = lattice_hash(ix + 1.0f, iy + 1.0f, seed);
  const float top = a + (b - a) * ux;
  const float bottom = c + (d - c) * ux;
  return top + (bottom - top) * uy;
}

float segment_distance(float px, float py, float ax, float ay, float bx, float by) {
  const float dx = bx - ax;
  const float dy = by - ay;
  // The floor avoids dividing by zero when both ends coincide; t is then 0 and the result is the
  // distance to that one point.
  const float length2 = std::max(dx * dx + dy * dy, 0.000001f);
  const float t = clamp01(((px - ax) * dx + (py - ay) * dy) / length2);
  return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

void sample_portrait_patch(const FloatImage& patch, float x, float y, float rgb[3], float& alpha) {
  // Stopping just short of the last column keeps x0 + 1 inside: at width 32, x ends at 30.999 and
  // reads columns 30 and 31. The patch must therefore be at least two pixels wide and high.
  x = std::clamp(x, 0.0f, static_cast<float>(patch.width - 1) - 0.001f);
  y = std::clamp(y, 0.0f, static_cast<float>(patch.height - 1) - 0.001f);
  const int x0 = static_cast<int>(x);
  const int y0 = static_cast<int>(y);
  const float fx = x - static_cast<float>(x0);
  const float fy = y - static_cast<float>(y0);
  const float w[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
  const float* p[4] = {patch.at(x0, y0), patch.at(x0 + 1, y0), patch.at(x0, y0 + 1),
                       patch.at(x0 + 1, y0 + 1)};
  alpha = 0.0f;
  float sum[3] = {0, 0, 0};
  for (int i = 0; i < 4; ++i) {
    alpha += w[i] * p[i][3];
    // Weighting by alpha keeps clear black pixels from darkening an outline: halfway between an
    // opaque 200 and a clear pixel, the sum is 100 and alpha 0.5, which gives 200 again.
    for (int c = 0; c < 3; ++c) sum[c] += w[i] * p[i][c] * p[i][3];
  }
  for (int c = 0; c < 3; ++c) rgb[c] = alpha > 0.0f ? sum[c] / alpha : 0.0f;
}

void blit_sprite_frame_to_canvas(FloatImage& canvas, const SheetImage& sheet, int frame,
                                 const Tint* tint) {
  if (frame < 0 || static_cast<std::size_t>(frame) >= sheet.frames.size()) return;
  // Rejects a sheet whose pixels are missing or too short for its stated size, since the loop
  // below indexes by width and height.
  if (sheet.rgba.size() < static_cast<std::size_t>(sheet.width) * sheet.height * 4) return;
  const qm::shared::sprite::FrameRect& r = sheet.frames[static_cast<std::size_t>(frame)];
  for (int i = 0; i < r.height; ++i) {
    const int sy = r.y + i;
    const int cy = r.pivot_y + i + kCanvasPivotY;
    if (sy >= sheet.height || cy < 0 || cy >= canvas.height) continue;
    for (int j = 0; j < r.width; ++j) {
      const int sx = r.x + j;
      const int cx = r.pivot_x + j + kCanvasPivotX;
      if (sx >= sheet.width || cx < 0 || cx >= canvas.width) continue;
      const std::uint8_t* s = &sheet.rgba[(static_cast<std::size_t>(sy) * sheet.width + sx) * 4];
      if (s[3] == 0) continue;
      const float a = static_cast<float>(s[3]) / 255.0f;
      float* d = canvas.at(cx, cy);
      for (int c = 0; c < 3; ++c) {
        float colour = s[c];
        // The tint multiplies, so it can darken but not brighten: 200 under a tint of 128 becomes
        // about 100.
        if (tint != nullptr) colour *= static_cast<float>((*tint)[static_cast<std::size_t>(c)]) / 255.0f;
        // An opaque pixel replaces what is there and a partial one mixes with it, which is why the
        // order of the layers matters.
        d[c] = (1.0f - a) * d[c] + a * colour;
      }
      d[3] = (1.0f - a) * d[3] + a;
    }
  }
}

bool compose_patch(const SheetLookup& sheets, const PortraitLooks& looks, const Tint* hair_tint,
                   FloatImage& patch) {
  const bool second = looks.variant == 2;
  FloatImage canvas(kCanvasSize, kCanvasSize);
  // Drawn from the bottom up, with the hair last. The body is clamped, so 0 gives frame 0 and 7
  // gives frame 2; the hair number is passed unclamped, and one past the frames leaves the head
  // without hair.
  layer(canvas, sheets, second ? 240 : 200, std::clamp<int>(looks.body, 1, 3) - 1, nullptr);
  layer(canvas, sheets, second ? 259 : 219, 0, nullptr);
  layer(canvas, sheets, second ? 258 : 218, looks.hair, hair_tint);

  // Finds the first row with a visible pixel; top turning non-negative also ends the outer loop.
  int top = -1;
  for (int y = 0; y < kCanvasSize && top < 0; ++y) {
    for (int x = 0; x < kCanvasSize; ++x) {
      if (canvas.at(x, y)[3] > 0.0f) {
        top = y;
        break;
      }
    }
  }
  if (top < 0) return false;
  // Averages the columns of visible pixels in the top twelve rows, so the crop centres on the head
  // even when the body below reaches further to one side.
  long long column_sum = 0;
  long long count = 0;
  for (int y = top; y < std::min(top + 12, kCanvasSize); ++y) {
    for (int x = 0; x < kCanvasSize; ++x) {
      if (canvas.at(x, y)[3] > 0.0f) {
        column_sum += x;
        ++count;
      }
    }
  }
  const int centre = count > 0 ? static_cast<int>(std::lround(static_cast<double>(column_sum) /
                                                              static_cast<double>(count)))
                               : kCanvasPivotX;
  // With top 180 and centre 171 the crop takes rows 178 to 213 and columns 155 to 186. Parts
  // beyond the canvas stay transparent. The two rows above the head are clear, which engrave_patch
  // relies on when it samples above the patch.
  patch = FloatImage(kPatchWidth, kPatchHeight);
  for (int y = 0; y < kPatchHeight; ++y) {
    const int cy = top - 2 + y;
    if (cy < 0 || cy >= kCanvasSize) continue;
    for (int x = 0; x < kPatchWidth; ++x) {
      const int cx = centre - 16 + x;
      if (cx < 0 || cx >= kCanvasSize) continue;
      std::copy_n(canvas.at(cx, cy), 4, patch.at(x, y));
    }
  }
  return true;
}

// Works at 74 by 80 in passes: head over a shaded background, relief and weathering, cracks, then
// reduction to 39 by 42. Every byte of out is overwritten.
void engrave_patch(const FloatImage& patch, int stage, PortraitPixels& out) {
  constexpr int W = kPlaqueWidth;
  constexpr int H = kPlaqueHeight;
  FloatImage plaque(W, H);
  std::vector<float> lum(static_cast<std::size_t>(W * H));
  for (int y = 0; y < H; ++y) {
    for (int x = 0; x < W; ++x) {
      const float fx = static_cast<float>(x) + 0.5f;
      const float fy = static_cast<float>(y) + 0.5f;
      // The background fades from (216, 205, 182) near the upper middle to (125, 115, 95) at 53.28
      // pixels away and beyond.
      const float c = clamp01(std::hypot(fx - 37.0f, fy - 28.8f) / 53.28f);
      const float base[3] = {216 - 91 * c, 205 - 90 * c, 182 - 87 * c};
      float s[3];
      float sa = 0.0f;
      // Maps plaque pixels to patch pixels: fx 37, the plaque's middle, gives 15.5, the middle of
      // 32 columns. The topmost rows map to negative y and are clamped to the patch's clear first
      // row, so background shows there.
      sample_portrait_patch(patch, (fx + 6.66f) / 87.32f * 32.0f - 0.5f,
                            (fy - 4.8f) / 98.235f * 36.0f - 0.5f, s, sa);
      float* p = plaque.at(x, y);
      for (int k = 0; k < 3; ++k) p[k] = base[k] * (1.0f - sa) + s[k] * sa;
      // Brightness from 0 to 1. The whole plane must be filled before the next pass, because the
      // relief reads neighbours on all four sides.
      lum[static_cast<std::size_t>(y * W + x)] = (0.3f * p[0] + 0.59f * p[1] + 0.11f * p[2]) / 255.0f;
    }
  }
  const auto L = [&](int x, int y) { return lum[static_cast<std::size_t>(y * W + x)]; };

  // Weathering strength: stages 0, 1, 2 and 3 give 0, 1/3, 2/3 and 1.
  const float w = static_cast<float>(std::clamp(stage, 0, 3)) / 3.0f;
  FloatImage stone(W, H);
  for (int y = 0; y < H; ++y) {
    for (int x = 0; x < W; ++x) {
      const float fx = static_cast<float>(x) + 0.5f;
      const float fy = static_cast<float>(y) + 0.5f;
      const float o = std::hypot((fx - 37.0f) / 36.5f, (fy - 40.0f) / 39.5f);
      // Pixels outside the oval keep alpha 0, and the later passes use that alpha to tell stone
      // from surroundings.
      if (o > 1.0f) continue;
      const float xf = static_cast<float>(x);
      const float yf = static_cast<float>(y);
      // Soft blotches about five pixels across plus a speckle per pixel, together a factor between
      // roughly 0.84 and 1.16.
      const float grain = (value_noise(xf / 5.0f, yf / 5.0f, 9.0f) - 0.5f) * 0.12f +
                          fract(std::sin(yf * 311.7f + xf * 127.1f + 224.1f) * 43758.547f) * 0.2f +
                          0.9f;
      const float u = std::hypot((fx - 37.0f) / 29.0f, (fy - 40.0f) / 32.0f);
      float col[3];
      // The inner ellipse carries the face; the ring between it and the outer oval is the plain
      // rim.
      if (u <= 1.0f) {
        const float e = L(x, y);
        // Brightness differences become slopes: flat areas add nothing, while a lower neighbour
        // 0.1 brighter than the upper one adds about 22. Neighbour positions are clamped at the
        // plaque's border.
        const float relief = ((L(x, std::min(y + 1, H - 1)) - L(x, std::max(y - 1, 0))) * 0.8f -
                              (L(std::min(x + 1, W - 1), y) - L(std::max(x - 1, 0), y)) * 0.6f) *
                             255.0f * 1.075f;
        const float h = e * 0.75f + 0.55f;
        const float tone[3] = {104, 97, 96};
        const float scale[3] = {0.86f * 255.0f, 0.8f * 236.0f, 0.74f * 196.0f};
        const float offset[3] = {38, 34, 26};
        for (int k = 0; k < 3; ++k) {
          const float q = e * scale[k] + offset[k];
          // Averages the stone tone with the tinted picture, then adds the relief. For red with e
          // 0.5 and grain 1, that is 96 and 148, giving 122 before relief. Results may leave
          // 0..255; they are clamped when the bytes are written.
          col[k] = (h * tone[k] * grain - q) * 0.5f + q + relief;
        }
        if (w > 0.0f) {
          // Taken once before the channels change, so all three move towards the same grey, by 45
          // percent at stage 3.
          const float m = (col[0] + col[1] + col[2]) / 3.0f * 0.9f;
          col[0] += (m + 14 - col[0]) * w * 0.45f;
          col[1] += (m + 14 - col[1]) * w * 0.45f;
          col[2] += (m + 12 - col[2]) * w * 0.45f;
          // Moss gathers low on the stone: row 40 needs noise above about 0.66, row 72 only about
          // 0.51. The strength w then thins it at earlier stages.
          const float moss = std::min(
              std::max(value_noise(xf / 7.0f, yf / 7.0f, 21.0f) * 1.6f - 0.75f -
                           (1.0f - yf / 80.0f) * 0.6f,
                       0.0f) *
                  w,
              1.0f);
          col[0] += (66 - col[0]) * moss;
          col[1] += (84 - col[1]) * moss;
          col[2] += (40 - col[2]) * moss;
        }
        // Shades the outer 14 percent of the face as a bevel, down to 0.55 towards the lower left
        // and 0.85 towards the upper right.
        const float r = std::max((u - 0.86f) / 0.14f, 0.0f);
        const float side = (xf - 37.0f) * 0.6f - (yf - 40.0f) * 0.8f < 0.0f ? 0.55f : 0.85f;
        for (float& v : col) v *= 1.0f - (1.0f - side) * r;
      } else {
        const float theta = std::atan2(yf - 40.0f, xf - 37.0f);
        // The rim is shaded the other way round: before grain, 0.45 at the upper right and 1.15 at
        // the lower left.
        const float level =
            ((1.0f - ((std::cos(theta) * 0.6f - std::sin(theta) * 0.8f) * 0.5f + 0.5f)) * 0.7f +
             0.45f) *
            grain;
        col[0] = 104 * level;
        col[1] = 97 * level;
        col[2] = 96 * level;
      }
      // Darkens the outermost band down to half: at o 0.97 the factor is 0.75.
      if (o > 0.94f) {
        const float edge = 1.0f - 0.5f * std::min((o - 0.94f) / 0.06f, 1.0f);
        for (float& v : col) v *= edge;
      }
      float* p = stone.at(x, y);
      std::copy_n(col, 3, p);
      p[3] = 1.0f;
    }
  }

  if (stage >= 2) {
    static constexpr float kCrack[4][2] = {{0.62f, 0.06f}, {0.55f, 0.30f}, {0.60f, 0.45f}, {0.50f, 0.70f}};
    for (int y = 0; y < H; ++y) {
      for (int x = 0; x < W; ++x) {
        float* p = stone.at(x, y);
        if (p[3] <= 0.0f) continue;
        const float fx = static_cast<float>(x) + 0.5f;
        const float fy = static_cast<float>(y) + 0.5f;
        float d = 1e9f;
        for (int i = 0; i + 1 < 4; ++i) {
          d = std::min(d, segment_distance(fx, fy, kCrack[i][0] * W, kCrack[i][1] * H,
                                           kCrack[i + 1][0] * W, kCrack[i + 1][1] * H));
        }
        // The branch added at stage 3 starts at (44.4, 36), the third point of the main crack, so
        // moving that point means moving this one too.
        if (stage >= 3) d = std::min(d, segment_distance(fx, fy, 44.4f, 36.0f, 57.72f, 49.6f));
        // Full strength, 0.85, up to 0.24 pixels from the line, fading to nothing at 1.04.
        const float t = clamp01(1.3f - d / 0.8f) * 0.85f;
        const float dark[3] = {25, 22, 18};
        for (int k = 0; k < 3; ++k) p[k] += (dark[k] - p[k]) * t;
      }
    }
  }

  for (int oy = 0; oy < kPortraitHeight; ++oy) {
    const int y0 = oy * H / kPortraitHeight;
    // Integer bounds split the source without gaps or overlap: output row 0 covers source row 0,
    // and row 1 covers rows 1 and 2. The max keeps a block from being empty, so n is never 0.
    const int y1 = std::max(y0 + 1, (oy + 1) * H / kPortraitHeight);
    for (int ox = 0; ox < kPortraitWidth; ++ox) {
      const int x0 = ox * W / kPortraitWidth;
      const int x1 = std::max(x0 + 1, (ox + 1) * W / kPortraitWidth);
      float sum[3] = {0, 0, 0};
      float alpha = 0.0f;
      int n = 0;
      for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
          const float* p = stone.at(x, y);
          // Colour is weighted by alpha so the empty surroundings do not blacken the oval's edge;
          // the coverage goes into alpha instead, one stone pixel in four giving 63.
          for (int k = 0; k < 3; ++k) sum[k] += p[k] * p[3];
          alpha += p[3];
          ++n;
        }
      }
      std::uint8_t* d = &out[static_cast<std::size_t>((oy * kPortraitWidth + ox) * 4)];
      for (int k = 0; k < 3; ++k) {
        d[k] = static_cast<std::uint8_t>(std::clamp(alpha > 0.0f ? sum[k] / alpha : 0.0f, 0.0f, 255.0f));
      }
      d[3] = static_cast<std::uint8_t>(std::clamp(alpha / static_cast<float>(n) * 255.0f, 0.0f, 255.0f));
    }
  }
}

// On failure out is left as it was.
bool render_portrait_pixels(const SheetLookup& sheets, const PortraitLooks& looks,
                            const Tint* hair_tint, int stage, PortraitPixels& out) {
  FloatImage patch(kPatchWidth, kPatchHeight);
  if (!compose_patch(sheets, looks, hair_tint, patch)) return false;
  engrave_patch(patch, stage, out);
  return true;
}

PortraitLooks portrait_looks(const GraveMarker& marker) {
  return {marker.variant, marker.body, marker.hair, marker.hair_colour};
}

// Packs look, hair colour and stage into separate bytes: variant 2, body 1, hair 3, colour 5 at
// stage 1 gives 0x930501. Anything new that changes the picture must enter the key too, or
// different faces would share a texture.
std::uint32_t grave_portrait_key(const PortraitLooks& looks, int stage) {
  const std::uint32_t look = static_cast<std::uint32_t>(((looks.variant & 3u) << 6) |
                                                        ((looks.body & 3u) << 4) | (looks.hair & 15u));
  return (look << 16) | (static_cast<std::uint32_t>(looks.hair_colour) << 8) |
         (static_cast<std::uint32_t>(stage) & 3u);
}

bool palette_tint(const CGame& game, std::uint8_t index, Tint& out) {
  if (game.palette_set[index] == 0) return false;
  const auto& entry = game.palette[index];
  out = {entry[0], entry[1], entry[2]};
  return true;
}

const SheetImage* cached_sprite_image(CGame& game, int number) {
  PortraitState& s = state();
  // A replaced source is asked directly, bypassing the copies, so it must keep its sheets alive
  // while they are being drawn.
  if (s.source) return s.source(number);
  if (const auto found = s.sheets.find(number); found != s.sheets.end()) return &found->second;
  auto* sheet = dynamic_cast<qm::shared::sprite::SFMLSprite*>(
      game.sprites.get(static_cast<std::uint64_t>(number)));
  if (sheet == nullptr) return nullptr;
  sheet->ensure_loaded();
  if (!sheet->is_loaded() || sheet->texture() == nullptr) return nullptr;
  sheet->set_filter_mode(0);
  // The decoded pixels when the sheet kept them; the texture read back otherwise.
  const sf::Image image = sheet->image().getSize().x > 0 ? sheet->image() : sheet->texture()->copyToImage();
  SheetImage copy;
  copy.width = static_cast<int>(image.getSize().x);
  copy.height = static_cast<int>(image.getSize().y);
  const std::uint8_t* pixels = image.getPixelsPtr();
  // Without pixels the copy is still stored, with an empty buffer that blit_sprite_frame_to_canvas
  // refuses to draw.
  if (pixels != nullptr) copy.rgba.assign(pixels, pixels + static_cast<std::size_t>(copy.width) * copy.height * 4);
  for (int i = 0; i < sheet->frame_count(); ++i) copy.frames.push_back(sheet->frame_rect(i));
  // The pointer stays good while more sheets are added, since rehashing an unordered_map does not
  // move its elements; a static reset ends it.
  return &s.sheets.emplace(number, std::move(copy)).first->second;
}

bool compose_grave_portrait_patch(CGame& game, const GraveMarker& marker, FloatImage& patch) {
  Tint tint{};
  const bool tinted = palette_tint(game, marker.hair_colour, tint);
  return compose_patch([&game](int number) { return cached_sprite_image(game, number); },
                       portrait_looks(marker), tinted ? &tint : nullptr, patch);
}

std::unique_ptr<sf::Texture> generate_grave_portrait(CGame& game, const GraveMarker& marker,
                                                     int stage) {
  FloatImage patch(kPatchWidth, kPatchHeight);
  if (!compose_grave_portrait_patch(game, marker, patch)) return nullptr;
  PortraitPixels pixels{};
  engrave_patch(patch, stage, pixels);
  sf::Image image;
  image.create(kPortraitWidth, kPortraitHeight, pixels.data());
  auto texture = std::make_unique<sf::Texture>();
  if (!texture->loadFromImage(image)) {
    qm::logger::write(0, qm::logger::error, "[grave] portrait texture upload failed");
    return nullptr;
  }
  texture->setSmooth(true);
  return texture;
}

// The cache keeps ownership. A later call may evict the texture, so ask again each frame rather
// than storing the pointer.
const sf::Texture* grave_portrait_texture(CGame& game, const GraveMarker& marker, int stage) {
  PortraitCache& cache = state().cache;
  const std::uint32_t key = grave_portrait_key(portrait_looks(marker), stage);
  if (const auto found = cache.by_key.find(key); found != cache.by_key.end()) {
    cache.order.splice(cache.order.begin(), cache.order, found->second);
    return found->second->second.get();
  }
  const std::int64_t now = qm::shared::get_time_ms();
  if (const auto failed = cache.failed_until.find(key); failed != cache.failed_until.end()) {
    if (now < failed->second) return nullptr;
    cache.failed_until.erase(failed);
  }
  std::unique_ptr<sf::Texture> made = generate_grave_portrait(game, marker, stage);
  if (!made) {
    // Bounds the failure notes as well; clearing them merely lets those looks be tried again
    // sooner.
    if (cache.failed_until.size() >= kPortraitCacheLimit) cache.failed_until.clear();
    cache.failed_until[key] = now + kFailedRetryMs;
    return nullptr;
  }
  cache.order.emplace_front(key, std::move(made));
  cache.by_key[key] = cache.order.begin();
  // The new entry is at the front, so it outlives this trim. The map entry goes first because its
  // key is read from the node about to be popped.
  while (cache.order.size() > kPortraitCacheLimit) {
    cache.by_key.erase(cache.order.back().first);
    cache.order.pop_back();
  }
  return cache.order.front().second.get();
}

std::size_t grave_portrait_cache_size() { return state().cache.order.size(); }

// Forgets failures too, so a look that failed is tried again at once; copied sheets remain.
void clear_grave_portrait_cache() {
  state().cache.by_key.clear();
  state().cache.order.clear();
  state().cache.failed_until.clear();
}

// Portraits already cached are kept, so a look made earlier shows its old face until the cache is
// cleared. An empty source returns to the game's sheets.
void set_portrait_sheet_source(SheetLookup source) { state().source = std::move(source); }

}  // namespace grave
