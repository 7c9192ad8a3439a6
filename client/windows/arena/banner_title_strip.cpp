/*
 * Renders a banner title once into a texture strip and hands out a pointer to the cached result.
 * get_banner_title_strip loads the font on first use and looks up a key made of text, size and
 * pixel scale. On a miss, render_strip lays out one cell per code point, draws the glyphs
 * offscreen and copies them to a texture, and find_ink trims each cell to what needs drawing. The
 * font and cache are shared statics without a lock. Emptying the cache destroys the strips, so a
 * returned pointer should not be kept across later calls.
 */
#include "client/windows/arena/banner_title_strip.h"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>

#include "client/base/logger.h"
#include "client/base/static_reset.h"
#include "client/render/text/font_files.h"
#include "client/render/text/utf8_text.h"
#include "client/windows/arena/arena_hud_texts.h"

namespace {

constexpr int kMinRenderSize = 8;
constexpr float kMarginShare = 0.3f;
constexpr float kHeightShare = 1.5f;

// A failed load is its own state, so it is neither retried nor logged again on each frame that
// asks for a title.
enum class FontState { NotTried, Loaded, Unavailable };

struct TitleFont {
  FontState state = FontState::NotTried;
  // sf::Font reads the bytes in place: they stay as long as the font.
  qm::shared::text::FontBytes bytes;
  // Declared after the bytes, so on destruction the font goes first, while the memory it reads
  // still exists.
  std::unique_ptr<sf::Font> font;
};

TitleFont& title_font() {
  static TitleFont font;
  return font;
}

// A null value marks a key whose render failed, which is different from a key that is absent.
std::unordered_map<std::string, std::unique_ptr<BannerTitleStrip>>& strip_cache() {
  static std::unordered_map<std::string, std::unique_ptr<BannerTitleStrip>> cache;
  return cache;
}

// The font state returns to NotTried, so the next title asked for tries the file again.
[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] {
  strip_cache().clear();
  title_font() = TitleFont{};
});

// Halves go away from zero: 122.5 gives 123.
long rounded(float v) { return std::lround(v); }

// A missing file, an empty one and one the font library rejects all end as Unavailable, and every
// later title is then null until the static reset.
const sf::Font* load_title_font() {
  TitleFont& f = title_font();
  if (f.state == FontState::NotTried) {
    f.bytes = qm::shared::text::load_font_file_cached(arena_hud_text::kTitleFontPath);
    auto font = std::make_unique<sf::Font>();
    if (f.bytes != nullptr && !f.bytes->empty() && font->loadFromMemory(f.bytes->data(), f.bytes->size())) {
      f.font = std::move(font);
      f.state = FontState::Loaded;
    } else {
      f.bytes.reset();
      f.state = FontState::Unavailable;
      qm::logger::write(0, qm::logger::warn, arena_hud_text::kNoTitleFont);
    }
  }
  return f.state == FontState::Loaded ? f.font.get() : nullptr;
}

sf::String one_character(char32_t cp) { return sf::String(static_cast<sf::Uint32>(cp)); }

// The inked columns of each cell and the inked rows of the strip, each
// widened by one clear texel so smooth sampling at the edge stays the same.
void find_ink(const sf::Image& pixels, BannerTitleStrip& strip) {
  const sf::Vector2u size = pixels.getSize();
  // The bounds start inverted, so the first inked texel sets both of them, and a strip without ink
  // fails the bottom > top test and keeps its zero rows.
  unsigned top = size.y;
  unsigned bottom = 0;
  for (BannerTitleCell& cell : strip.cells) {
    const auto from = static_cast<unsigned>(cell.x);
    const auto to = std::min(size.x, static_cast<unsigned>(cell.x + cell.width));
    unsigned left = to;
    unsigned right = from;
    for (unsigned x = from; x < to; ++x) {
      for (unsigned y = 0; y < size.y; ++y) {
        // Only fully transparent texels are skipped; the faintest antialiased edge counts as ink.
        if (pixels.getPixel(x, y).a == 0) continue;
        left = std::min(left, x);
        right = std::max(right, x + 1);
        top = std::min(top, y);
        bottom = std::max(bottom, y + 1);
      }
    }
    if (right > left) {
      // The extra texel is clamped to the cell, so it cannot take in a neighbour's column. In a
      // cell from 100 to 140 with ink in columns 105 to 120, the range becomes [104, 122).
      cell.ink_left = static_cast<float>(std::max(from, left > 0 ? left - 1 : 0));
      cell.ink_right = static_cast<float>(std::min(to, right + 1));
    } else {
      // A blank glyph such as a space gets an empty range, yet keeps its cell so that cells and
      // code points stay index for index.
      cell.ink_left = cell.ink_right = cell.x;
    }
  }
  if (bottom > top) {
    strip.ink_top = static_cast<float>(top > 0 ? top - 1 : 0);
    strip.ink_bottom = static_cast<float>(std::min(size.y, bottom + 1));
  }
}

std::unique_ptr<BannerTitleStrip> render_strip(const sf::Font& font, const std::u32string& points,
                                               int w, float pixel_scale) {
  auto strip = std::make_unique<BannerTitleStrip>();
  // At a render size of 41 the margin is ceil(12.3) = 13 and the height is ceil(61.5) + 2 x 13 =
  // 88.
  const auto margin = static_cast<float>(std::ceil(kMarginShare * static_cast<float>(w)));
  strip->margin = margin;
  strip->height = static_cast<float>(std::ceil(kHeightShare * static_cast<float>(w))) + 2.0f * margin;
  strip->pixel_scale = pixel_scale;
  strip->render_size = w;

  sf::String whole;
  for (char32_t cp : points) whole += one_character(cp);
  // This line is never drawn. It supplies the pen positions in the whole text, kerning included,
  // which separately drawn glyphs would lose.
  sf::Text line(whole, font, static_cast<unsigned>(w));
  float cell_x = 0.0f;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const sf::Glyph& glyph = font.getGlyph(static_cast<sf::Uint32>(points[i]), static_cast<unsigned>(w), false);
    const float ink_right = glyph.bounds.left + glyph.bounds.width;
    BannerTitleCell cell;
    cell.x = cell_x;
    // Room for the wider of ink and advance, since a slanted glyph can reach past its advance.
    // With margin 13, ink ending at 30.5 and advance 28, the width is ceil(56.5) = 57.
    cell.width = static_cast<float>(std::ceil(std::max(ink_right, glyph.advance) + 2.0f * margin));
    cell.pen_x = line.findCharacterPos(i).x;
    cell_x += cell.width;
    strip->cells.push_back(cell);
  }
  // The index one past the last character gives the end of the line.
  strip->advance = line.findCharacterPos(points.size()).x;

  sf::RenderTexture canvas;
  // Text that decodes to no code points still gets a canvas one texel wide.
  const auto tw = static_cast<unsigned>(std::max(1.0f, cell_x));
  const auto th = static_cast<unsigned>(strip->height);
  if (!canvas.create(tw, th)) return nullptr;
  canvas.clear(sf::Color::Transparent);
  // Capitals sit in the middle of the strip.
  const sf::FloatRect h = sf::Text("H", font, static_cast<unsigned>(w)).getLocalBounds();
  // Rounded to a whole texel to keep the glyphs sharp. For a strip 88 high and an H with top 10
  // and height 30, the offset is 44 - 25 = 19.
  const auto offset = static_cast<float>(rounded(strip->height / 2.0f - (h.height / 2.0f + h.top)));
  sf::Text glyph_text("", font, static_cast<unsigned>(w));
  glyph_text.setFillColor(sf::Color::White);
  for (std::size_t i = 0; i < points.size(); ++i) {
    glyph_text.setString(one_character(points[i]));
    // The left margin gives ink that starts before the pen position room inside its own cell.
    glyph_text.setPosition(strip->cells[i].x + margin, offset);
    canvas.draw(glyph_text);
  }
  // Must come before the texture is read, as it completes the drawing.
  canvas.display();
  const sf::Image pixels = canvas.getTexture().copyToImage();
  find_ink(pixels, *strip);
  strip->texture = std::make_unique<sf::Texture>();
  if (!strip->texture->loadFromImage(pixels)) return nullptr;
  strip->texture->setSmooth(true);
  return strip;
}

}  // namespace

// Defined here, where sf::Texture is a complete type; the header only declares it, and the
// unique_ptr needs the full type to delete it.
BannerTitleStrip::BannerTitleStrip() = default;
BannerTitleStrip::~BannerTitleStrip() = default;

// "GO" at size 24.04 and scale 1.5 gives "GO|240|150", so sizes that differ by less than the
// rounding share a strip. The numbers come last, so a '|' inside the text cannot make two keys
// collide.
std::string banner_strip_key(std::string_view text, float size, float pixel_scale) {
  std::string key(text);
  key += '|';
  key += std::to_string(rounded(size * 10.0f));
  key += '|';
  key += std::to_string(rounded(pixel_scale * 100.0f));
  return key;
}

// Size 24 at scale 1.5 gives 36; size 4 at scale 1 is raised to 8.
int banner_strip_render_size(float size, float pixel_scale) {
  return std::max(kMinRenderSize, static_cast<int>(rounded(size * pixel_scale)));
}

const BannerTitleStrip* get_banner_title_strip(const char* text, float size, float pixel_scale) {
  const sf::Font* font = load_title_font();
  if (font == nullptr) return nullptr;
  if (text == nullptr || text[0] == '\0') return nullptr;
  auto& cache = strip_cache();
  std::string key = banner_strip_key(text, size, pixel_scale);
  if (const auto hit = cache.find(key); hit != cache.end()) return hit->second.get();
  // Failed keys count towards the limit too. With 25 entries held, the next new key destroys all
  // of them, including strips returned earlier.
  if (cache.size() >= kBannerTitleCacheLimit) cache.clear();

  const std::u32string points = qm::shared::text::decode_utf8(text, std::strlen(text));
  std::unique_ptr<BannerTitleStrip> strip =
      render_strip(*font, points, banner_strip_render_size(size, pixel_scale), pixel_scale);
  if (strip == nullptr) qm::logger::write(0, qm::logger::warn, arena_hud_text::kNoTitleCanvas);
  // Taken before the move; the strip itself stays at the same address once the cache owns it.
  const BannerTitleStrip* out = strip.get();
  cache.emplace(std::move(key), std::move(strip));
  return out;
}

std::size_t banner_title_cache_size() { return strip_cache().size(); }

// Failed keys go as well, so those titles are rendered afresh when next asked for.
void clear_banner_title_cache() { strip_cache().clear(); }
