// The engraved face on a gravestone: the dead character's head composed from
// its body and hair sheets, turned into a relief on a weathered stone oval
// and shrunk to a small smoothed texture. Each appearance and weathering
// stage is worked out once and kept.
#pragma once

#include <SFML/Graphics/Texture.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "client/assets/frame_rect.h"

class CGame;

namespace grave {

struct GraveMarker;

// What the portrait reads of a stone.
struct PortraitLooks {
  std::uint8_t variant = 0;
  std::uint8_t body = 0;
  std::uint8_t hair = 0;
  std::uint8_t hair_colour = 0;
};

inline constexpr int kCanvasSize = 300;
inline constexpr int kPatchWidth = 32;
inline constexpr int kPatchHeight = 36;
inline constexpr int kPlaqueWidth = 74;
inline constexpr int kPlaqueHeight = 80;
inline constexpr int kPortraitWidth = 39;
inline constexpr int kPortraitHeight = 42;
// Past this many textures the least recently asked for goes: the server
// chooses the looks, so the keys are not bounded by the client.
inline constexpr std::size_t kPortraitCacheLimit = 64;

// A CPU copy of a sheet: RGBA8 rows and its frames.
struct SheetImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
  std::vector<qm::shared::sprite::FrameRect> frames;
};

// Colour 0..255 and alpha 0..1 per pixel, rows of `width`.
struct FloatImage {
  int width = 0;
  int height = 0;
  std::vector<float> px;
  FloatImage(int w, int h) : width(w), height(h), px(static_cast<std::size_t>(w * h * 4), 0.0f) {}
  float* at(int x, int y) { return &px[static_cast<std::size_t>((y * width + x) * 4)]; }
  const float* at(int x, int y) const { return &px[static_cast<std::size_t>((y * width + x) * 4)]; }
};

using PortraitPixels = std::array<std::uint8_t, kPortraitWidth * kPortraitHeight * 4>;
// Sheet number -> its pixels, or null when it is missing or not loaded.
using SheetLookup = std::function<const SheetImage*(int sheet)>;
// Red, green, blue of a palette entry.
using Tint = std::array<std::uint8_t, 3>;

// ---- the math
float value_noise(float x, float y, float seed);
float segment_distance(float px, float py, float ax, float ay, float bx, float by);
// Bilinear, alpha weighted; colour out in rgb, alpha in `alpha`.
void sample_portrait_patch(const FloatImage& patch, float x, float y, float rgb[3], float& alpha);

// ---- the pixels (no texture)
// A frame past the sheet's frames draws nothing.
void blit_sprite_frame_to_canvas(FloatImage& canvas, const SheetImage& sheet, int frame,
                                 const Tint* tint);
// False when the character's layers leave the canvas empty. `hair_tint` null:
// the hair keeps its own colours.
bool compose_patch(const SheetLookup& sheets, const PortraitLooks& looks, const Tint* hair_tint,
                   FloatImage& patch);
// The engraving of a composed patch at a weathering stage 0..3.
void engrave_patch(const FloatImage& patch, int stage, PortraitPixels& out);
// Both steps; false when the patch cannot be composed.
bool render_portrait_pixels(const SheetLookup& sheets, const PortraitLooks& looks,
                            const Tint* hair_tint, int stage, PortraitPixels& out);

// ---- the game's side
PortraitLooks portrait_looks(const GraveMarker& marker);
std::uint32_t grave_portrait_key(const PortraitLooks& looks, int stage);
// The palette entry's colour, or none when the entry was never given
// (a colour outside the palette tints nothing).
bool palette_tint(const CGame& game, std::uint8_t index, Tint& out);
// The sheet's pixels, copied once per sheet; none while it is missing or not
// loaded (asked again next time).
const SheetImage* cached_sprite_image(CGame& game, int sheet);
bool compose_grave_portrait_patch(CGame& game, const GraveMarker& marker, FloatImage& patch);
// Uncached; none when the face cannot be composed or the upload fails.
std::unique_ptr<sf::Texture> generate_grave_portrait(CGame& game, const GraveMarker& marker,
                                                     int stage);
// Cached by look and stage; a failure is asked again on a later frame.
const sf::Texture* grave_portrait_texture(CGame& game, const GraveMarker& marker, int stage);
std::size_t grave_portrait_cache_size();
void clear_grave_portrait_cache();

// Tests hand in fixture sheets instead of the game's.
void set_portrait_sheet_source(SheetLookup source);

}  // namespace grave
