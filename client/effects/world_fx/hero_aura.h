// The hero aura's sprite set: the burst sheets and the particle atlas of
// "sprites/effects/hero_fx.vrn", loaded once, with the trim boxes of the
// atlas's flame cells; and the texture-coordinate grid over its first frame
// that the aura is drawn with.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/assets/frame_rect.h"

namespace sf {
class Texture;
}

namespace qm::shared::effects {

inline constexpr char kHeroFxArchive[] = "sprites/effects/hero_fx.vrn";
inline constexpr int kAtlasFrames = 11;
inline constexpr int kTrimTables = 3;  // atlas frames 0, 1 and 8
inline constexpr int kTrimCells = 64;  // 8 x 8 cells per frame

struct AuraRect {
  std::int32_t x = 0, y = 0, width = 0, height = 0;
  bool operator==(const AuraRect&) const = default;
};

// The lit part of one flame cell, as fractions of the cell.
struct AuraTrimBox {
  float left = 0.0f, top = 0.0f, right = 1.0f, bottom = 1.0f;
  bool operator==(const AuraTrimBox&) const = default;
};
using AuraTrimTable = std::array<AuraTrimBox, kTrimCells>;

struct HeroAuraSpriteSet {
  HeroAuraSpriteSet();
  ~HeroAuraSpriteSet();
  HeroAuraSpriteSet(HeroAuraSpriteSet&&) noexcept;
  HeroAuraSpriteSet& operator=(HeroAuraSpriteSet&&) noexcept;

  bool attempted = false;  // the load is tried once per process
  bool loaded = false;     // every step succeeded: users test this first
  std::array<std::unique_ptr<sf::Texture>, 2> burst_texture;
  std::array<std::vector<qm::shared::sprite::FrameRect>, 2> burst_rects;
  std::unique_ptr<sf::Texture> atlas;
  std::int32_t atlas_width = 0, atlas_height = 0;  // pixels of the atlas image
  std::array<qm::shared::sprite::FrameRect, kAtlasFrames> atlas_rects{};
  std::array<AuraTrimTable, kTrimTables> trim{};
  bool trim_on = true;
};

// One archive sprite: its frame rectangles and encoded image bytes.
struct SheetData {
  std::vector<qm::shared::sprite::FrameRect> rects;
  std::vector<std::uint8_t> image;
};

// Decoded RGBA pixels, rows top to bottom.
struct AuraPixels {
  const std::uint8_t* rgba = nullptr;
  std::uint32_t width = 0, height = 0;
};

struct AuraCell {
  float u = 0.0f, v = 0.0f, width = 0.0f, height = 0.0f;  // texture coordinates
};

struct HeroAuraGrid {
  bool computed = false;
  const HeroAuraSpriteSet* set = nullptr;  // null unless every frame was there
  AuraRect frame0, frame3, frame5;
  std::array<AuraCell, 64> cells{};
};

class HeroAura {
 public:
  // The one set; the first call loads it (main thread only). Any failure is
  // logged once and leaves the aura off for the rest of the run.
  static HeroAuraSpriteSet& sprite_set();
  // Tests: forgets the set. With `attempted` the set counts as tried, so it
  // can be filled by hand instead of loaded.
  static void reset_sprite_set(bool attempted = false);

  // The atlas texture; null when the set is not loaded.
  static const sf::Texture* config_block();
  // False when not loaded or `frame` is outside 0..10.
  static bool frame_rect(int frame, AuraRect& out);

  // Sprite `index` of the archive at `path`. Throws std::runtime_error (the
  // message followed by the path), also for an index past the archive's
  // sprite count.
  static SheetData read_sheet(const std::string& path, std::uint64_t index);
  // Fills `table` from the 8 x 8 cells of `frame`; a frame under 8 x 8 pixels
  // or outside the image leaves it unchanged.
  static void trim_cells(const AuraPixels& image, const qm::shared::sprite::FrameRect& frame,
                         AuraTrimTable& table);

  // Computed at the first call only: an 8 x 8 grid over frame 0. A call made
  // before the set was loaded leaves the grid empty for good.
  static const HeroAuraGrid& cache_frame_metrics();
  // Tests: forgets the grid.
  static void reset_frame_metrics();
};

}  // namespace qm::shared::effects
