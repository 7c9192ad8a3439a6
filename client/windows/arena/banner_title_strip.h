// The match banner's titles rendered once into a texture strip, one glyph
// cell per code point, so a frame only draws two small vertex lists. The
// strips and the title font live for the process.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sf {
class Texture;
}

struct BannerTitleCell {
  float x = 0.0f;      // left of the cell in the texture
  float width = 0.0f;  // of the cell
  float pen_x = 0.0f;  // of the character in a line of the whole text
  // Texture columns [ink_left, ink_right) hold the glyph's ink with a texel
  // of clear edge; the rest of the cell is transparent and never drawn.
  float ink_left = 0.0f;
  float ink_right = 0.0f;
};

struct BannerTitleStrip {
  BannerTitleStrip();
  ~BannerTitleStrip();
  BannerTitleStrip(const BannerTitleStrip&) = delete;
  BannerTitleStrip& operator=(const BannerTitleStrip&) = delete;

  // The finished glyphs as a plain texture: the render texture they were
  // drawn on is let go, so sampling them costs no render-target upkeep.
  std::unique_ptr<sf::Texture> texture;
  std::vector<BannerTitleCell> cells;
  float advance = 0.0f;  // pen x after the last character
  float height = 0.0f;
  float margin = 0.0f;
  // Texture rows [ink_top, ink_bottom) hold every glyph's ink, likewise.
  float ink_top = 0.0f;
  float ink_bottom = 0.0f;
  float pixel_scale = 1.0f;
  int render_size = 0;  // the font's pixel size the glyphs were drawn at
};

inline constexpr std::size_t kBannerTitleCacheLimit = 25;

// "text|rounded(size x 10)|rounded(pixel scale x 100)".
std::string banner_strip_key(std::string_view text, float size, float pixel_scale);
// rounded(size x pixel scale), at least 8.
int banner_strip_render_size(float size, float pixel_scale);

// The cached strip of a text, rendered on the first ask; null for an empty
// text, without the title font, or when no texture could be made (the key
// then stays failed). A miss with the cache full empties it first.
const BannerTitleStrip* get_banner_title_strip(const char* text, float size, float pixel_scale);

// Entries held, failed keys included (tests, the benchmark).
std::size_t banner_title_cache_size();
// Drops every strip; the font stays as it is.
void clear_banner_title_cache();
