// The coin store's drawing kit: text measured through one bounded cache, and
// the store's cards, chips, prices and light effects over the renderer.
#include "client/ui/frontend/cash_shop_kit.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <unordered_map>

#include "client/render/backend.h"
#include "client/render/renderer.h"
#include "client/render/text/font_table.h"
#include "client/render/text/styled_text.h"
#include "client/ui/ui_theme.h"

namespace qm::client::frontend {

namespace {

using qm::shared::render::IRenderer;

// store_faded multiplies this in, as do the helpers that work out an alpha by hand. store_fill,
// store_draw_image and store_draw_rays use what they are given, so a colour must carry the factor
// before it gets there, and carry it just once.
float g_draw_alpha = 1.0f;

struct TextWidthCache {
  // Keyed by font, weight, pixel size and text together, as store_text_width builds it.
  std::unordered_map<std::string, int> widths;
  std::uint64_t generation = 0;
};

TextWidthCache& width_cache() {
  static TextWidthCache cache;
  return cache;
}

// The negated test also sends NaN to 0, which a plain a <= 0 would let through to the cast.
// Fractions are truncated: 109.5 gives 109.
std::uint8_t clamp_alpha(float a) {
  if (!(a > 0.0f)) return 0;
  if (a >= 255.0f) return 255;
  return static_cast<std::uint8_t>(a);
}

// Replaces the colour's alpha instead of scaling it; `alpha` is on the 0..255 scale.
StoreColour with_alpha(StoreColour c, float alpha) {
  c.a = clamp_alpha(alpha);
  return c;
}

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

bool is_continuation(unsigned char c) { return c >= 0x80 && c <= 0xBF; }

// One shortening step: the last byte, the continuation bytes it leaves at the
// end, and a lead byte left alone at the end.
void drop_last_character(std::string& s) {
  // A text ending in the three bytes E3 81 82 loses 82 here, 81 in the loop and E3 in the last
  // test, so no partial sequence stays behind to be measured or drawn.
  if (s.empty()) return;
  s.pop_back();
  while (!s.empty() && is_continuation(static_cast<unsigned char>(s.back()))) s.pop_back();
  if (!s.empty() && static_cast<unsigned char>(s.back()) >= 0xC0) s.pop_back();
}

// The part of [a, a + len) inside [lo, lo + span).
bool cut_span(float& a, float& len, float lo, float span) {
  // Works on one axis, so callers run it once for x and once for y. With a = 10, len = 20, lo = 15
  // and span = 10 the result is a = 15, len = 10. Spans that merely touch count as empty, and a
  // and len are then left as they were.
  const float start = std::max(a, lo);
  const float end = std::min(a + len, lo + span);
  if (end <= start) return false;
  a = start;
  len = end - start;
  return true;
}

}  // namespace

float store_draw_alpha() { return g_draw_alpha; }
void store_set_draw_alpha(float alpha) { g_draw_alpha = alpha; }

StoreColour store_faded(StoreColour colour, float factor) {
  return with_alpha(colour, static_cast<float>(colour.a) * factor * g_draw_alpha);
}

int store_font_for(int font, std::string_view text) {
  for (char c : text) {
    // 227 is 0xE3. Continuation bytes end at 0xBF, so only a lead byte can trip this, and a single
    // one moves the whole text to font 0. Measuring and drawing both ask here, which keeps their
    // widths in agreement.
    if (static_cast<unsigned char>(c) >= 227) return 0;
  }
  return font;
}

// Halves go up for negatives too: 2.5 gives 3 and -2.5 gives -2, where std::lround would give -3.
// Positions left of or above zero therefore round the same way as the rest.
int store_round(float value) { return static_cast<int>(std::floor(value + 0.5f)); }

int store_text_width(int font, float size, const std::string& text, bool bold) {
  if (text.empty()) return 0;
  const int used_font = store_font_for(font, text);
  // The same size plus 2 that store_draw_text puts in its style; change one without the other and
  // centred or fitted text no longer matches its measured width.
  const int pixels = store_round(size) + 2;
  TextWidthCache& cache = width_cache();
  // A font loaded or resized since the widths were measured makes them stale.
  const std::uint64_t generation = qm::shared::text::font_generation();
  // Must run before the lookup, or a width measured with the earlier fonts could be returned.
  if (generation != cache.generation) {
    cache.widths.clear();
    cache.generation = generation;
  }
  // Bold text "SALE" in font 0 at size 12 gets the key "0b14|SALE". The text comes last, so a '|'
  // inside it cannot be confused with the separators.
  std::string key = std::to_string(used_font);
  key += bold ? "b" : "|";
  key += std::to_string(pixels);
  key += '|';
  key += text;
  if (auto found = cache.widths.find(key); found != cache.widths.end()) return found->second;
  // The width is taken from the low 32 bits of the result; higher bits are masked off.
  const int width = static_cast<int>(static_cast<std::uint32_t>(
      qm::shared::text::measure_text(used_font, text.c_str(), pixels, bold) & 0xFFFFFFFFu));
  // The whole cache is dropped instead of single entries. The test comes before the insert, so the
  // map can reach 4097 entries before the next new text empties it.
  if (cache.widths.size() > kStoreTextCacheLimit) cache.widths.clear();
  cache.widths.emplace(std::move(key), width);
  return width;
}

std::size_t store_text_cache_size() { return width_cache().widths.size(); }
void clear_store_text_cache() { width_cache().widths.clear(); }

void store_draw_text(int font, float size, const std::string& text, StoreColour colour, float x,
                     float y, char align, bool bold, bool shadow) {
  if (text.empty() || g_draw_alpha <= 0.02f) return;
  const int n = store_round(size);
  qm::shared::text::TextStyle style;
  // The fade is already in this colour, so the opacity stays at 1; lowering both would fade the
  // text twice. Callers pass the unfaded colour for the same reason.
  style.color = store_faded(colour);
  style.opacity = 1.0f;
  // A shadow is asked for only while the draw alpha is above 0.9, so text in a fading panel goes
  // without it.
  style.effect = shadow && g_draw_alpha > 0.9f ? 5 : 0;
  style.size = n + 2;
  style.bold = bold ? 1 : 0;
  const int box_h = n + 12;
  const int top = store_round(y) - box_h / 2;
  const int rx = store_round(x);
  // The box is far wider than the labels and is placed around x by alignment: for 'c' it starts
  // 600 to the left, for 'r' it ends at x. Any other letter is treated as left.
  constexpr int kBoxWidth = 1200;
  int left = rx;
  std::uint8_t flags = 4;  // vertically centred
  if (align == 'c') {
    left = rx - kBoxWidth / 2;
    flags |= 1;
  } else if (align == 'r') {
    left = rx - kBoxWidth;
    flags |= 2;
  }
  qm::shared::text::draw_text_in_rect(store_font_for(font, text), left, top, kBoxWidth, box_h,
                                      text.c_str(), &style, flags);
}

std::string store_fit_text(int font, float size, const std::string& text, int max_width,
                           bool bold) {
  // Text that fits comes back untouched. Otherwise it is shortened until it fits with the dots
  // included; when nothing is left the result is "...", even if that is wider than max_width.
  if (store_text_width(font, size, text, bold) <= max_width) return text;
  std::string copy = text;
  while (!copy.empty()) {
    drop_last_character(copy);
    if (copy.empty() || store_text_width(font, size, copy + "...", bold) <= max_width) break;
  }
  while (!copy.empty() && copy.back() == ' ') copy.pop_back();
  // Trailing spaces went first, so a cut after "Gold " reads "Gold..." and not "Gold ...".
  return copy + "...";
}

std::vector<std::string> store_wrap_text(int font, float size, const std::string& text,
                                         int max_width, int max_lines) {
  std::vector<std::string> lines;
  std::string current;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t space = text.find(' ', at);
    const std::size_t end = space == std::string::npos ? text.size() : space;
    // Two spaces in a row give an empty word here, which is skipped, so runs of spaces collapse to
    // one.
    if (end > at) {
      const std::string word = text.substr(at, end - at);
      if (current.empty()) {
        current = word;
      } else if (store_text_width(font, size, current + " " + word, false) <= max_width) {
        current += ' ';
        current += word;
      } else {
        lines.push_back(std::move(current));
        // A word wider than max_width still gets a line of its own; the fitting pass at the end
        // shortens it.
        current = word;
      }
    }
    at = end + 1;
  }
  if (!current.empty()) lines.push_back(std::move(current));
  // A negative count would turn into a huge one in the unsigned cast below and lift the limit.
  if (max_lines < 0) max_lines = 0;
  if (lines.size() > static_cast<std::size_t>(max_lines)) {
    lines.resize(static_cast<std::size_t>(max_lines));
    // Marks that lines were dropped. This has to precede the fitting pass, since the dots may push
    // the line past max_width.
    if (!lines.empty()) lines.back() += "...";
  }
  for (std::string& line : lines) line = store_fit_text(font, size, line, max_width, false);
  return lines;
}

std::string store_format_number(std::int64_t n) {
  // Through the unsigned magnitude, so the most negative value has one too.
  std::uint64_t magnitude =
      n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
  const std::string digits = std::to_string(magnitude);
  std::string out;
  if (n < 0) out += '-';
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes before a digit when the digits still to come, itself included, are a multiple
    // of three: 1234567 gets them at i = 1 (six left) and i = 4 (three left), giving 1,234,567.
    // The i > 0 test keeps 123 from becoming ,123.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

std::vector<std::string> store_split_tags(std::string_view text) {
  std::vector<std::string> tags;
  std::size_t at = 0;
  // at may equal the size after a trailing comma; that last piece is empty and is skipped below. "
  // new, -20% ,," yields "NEW" and "-20%".
  while (at <= text.size()) {
    const std::size_t comma = text.find(',', at);
    const std::size_t end = comma == std::string_view::npos ? text.size() : comma;
    std::size_t b = at;
    std::size_t e = end;
    while (b < e && (text[b] == ' ' || text[b] == '\t')) ++b;
    while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t')) --e;
    if (e > b) {
      std::string tag(text.substr(b, e - b));
      for (char& c : tag) {
        // Only ASCII letters change, so multi-byte characters stay intact. store_tag_colour
        // compares against capitals and relies on this.
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      }
      tags.push_back(std::move(tag));
    }
    if (comma == std::string_view::npos) break;
    at = comma + 1;
  }
  return tags;
}

StoreColour store_tag_colour(std::string_view tag) {
  // The order decides for tags that match twice: "NEW -20%" takes the percent colour. NEW counts
  // only at the start, while SPECIAL and RARE match anywhere.
  if (tag.find('%') != std::string_view::npos) return {214, 64, 50, 255};
  if (tag.substr(0, 3) == "NEW") return {58, 172, 98, 255};
  if (tag.find("SPECIAL") != std::string_view::npos) return {210, 160, 60, 255};
  if (tag.find("RARE") != std::string_view::npos) return {96, 124, 236, 255};
  return {140, 116, 80, 255};
}

void store_draw_image(const char* path, float x, float y, float w, float h, StoreColour colour,
                      const StoreClip* clip, bool mirror) {
  IRenderer* renderer = qm::shared::render::get_renderer();
  // A size of NaN fails these negated tests as well, and the divisions by w and h further down
  // need both above zero.
  if (renderer == nullptr || path == nullptr || colour.a == 0 || !(w > 0) || !(h > 0)) return;
  std::int32_t tw = 0;
  std::int32_t th = 0;
  if (!renderer->get_image_size(path, &tw, &th) || tw <= 0 || th <= 0) return;
  float sx = 0;
  float sy = 0;
  float sw = static_cast<float>(tw);
  float sh = static_cast<float>(th);
  if (clip != nullptr) {
    // The cut is made on copies because the fractions below are measured against the uncut
    // rectangle.
    float cx = x;
    float cw = w;
    float cy = y;
    float ch = h;
    if (!cut_span(cx, cw, static_cast<float>(clip->x), static_cast<float>(clip->w)) ||
        !cut_span(cy, ch, static_cast<float>(clip->y), static_cast<float>(clip->h))) {
      return;
    }
    const float left = (cx - x) / w;
    const float right = (x + w - (cx + cw)) / w;
    // A mirrored picture shows its source's right edge at the destination's left.
    const float from_left = mirror ? right : left;
    // The source is cut in the same proportion as the destination. For a 200 pixel wide source
    // drawn 100 wide at x = 0 and clipped to 0..25, sw is 50; sx is 0 normally and 150 when
    // mirrored.
    sx = from_left * static_cast<float>(tw);
    sw = cw / w * static_cast<float>(tw);
    sy = (cy - y) / h * static_cast<float>(th);
    sh = ch / h * static_cast<float>(th);
    x = cx;
    w = cw;
    y = cy;
    h = ch;
  }
  const int source_x = static_cast<int>(std::lround(sx));
  const int source_y = static_cast<int>(std::lround(sy));
  // A very thin slice could round to zero source pixels; it keeps at least one.
  const int source_w = std::max(1, static_cast<int>(std::lround(sw)));
  const int source_h = std::max(1, static_cast<int>(std::lround(sh)));
  RecolorScope recolour(true);
  renderer->draw_image(path, x, y, w, h, source_x, source_y, source_w, source_h, &colour, mirror,
                       false, nullptr, 0.0f, 0.0f);
}

void store_draw_glow(float x, float y, float radius, StoreColour colour, float alpha,
                     const StoreClip* clip) {
  // `alpha` stands in for the colour's own alpha, which is ignored here; store_draw_disc keeps it.
  const float a = static_cast<float>(store_round(clamp01(alpha) * 255.0f)) * g_draw_alpha;
  store_draw_image(store_images::kGlow, x - radius, y - radius, 2 * radius, 2 * radius,
                   with_alpha(colour, a), clip, false);
}

void store_draw_coin(float x, float y, float size, float x_scale, float alpha) {
  // The coin narrows about its centre x while its height stays. At an x_scale of 0 or less
  // store_draw_image draws nothing.
  const float w = size * x_scale;
  const float a = clamp01(alpha) * 255.0f * g_draw_alpha;
  store_draw_image(store_images::kCoin, x - w / 2, y - size / 2, w, size,
                   with_alpha({255, 255, 255, 255}, a), nullptr, false);
}

void store_draw_disc(float x, float y, float radius, StoreColour colour) {
  store_draw_image(store_images::kDisc, x - radius, y - radius, 2 * radius, 2 * radius,
                   store_faded(colour), nullptr, false);
}

void store_make_rays(std::vector<std::uint8_t>& pixels, int width, int height, float centre_x,
                     float centre_y, float radius, int rays, StoreColour colour, float intensity,
                     float angle, float cutoff) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  // Clears the whole image to transparent, so the early return and each skipped pixel below leave
  // nothing from an earlier call.
  pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
  if (rays < 1 || !(radius > 0)) return;
  constexpr float kPi = 3.14159265358979f;
  const float period = 2 * kPi / static_cast<float>(rays);
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width; ++column) {
      const float dx = static_cast<float>(column) + 0.5f - centre_x;
      const float dy = static_cast<float>(row) + 0.5f - centre_y;
      const float d = std::sqrt(dx * dx + dy * dy);
      // Closer than half a pixel to the centre the direction means little, so those pixels stay
      // clear. A cutoff of 0 or less is no cutoff.
      if (d >= radius || d < 0.5f || (cutoff > 0 && d >= cutoff)) continue;
      // fmod keeps the sign of its first argument, so negative angles are moved up one period to
      // land in the range from 0 to period.
      float v = std::fmod(std::atan2(dy, dx) - angle, period);
      if (v < 0) v += period;
      // Rays lie at both ends of the period, so the nearer end counts. With 12 rays the period is
      // about 0.524, and v = 0.5 is 0.024 from the next ray.
      const float nearest = v > period / 2 ? std::fabs(v - period) : std::fabs(v);
      // Each ray reaches 0.085 radians to either side of its axis. From 37 rays on, half a period
      // is smaller than that and the dark gaps close.
      const float s = 0.085f - nearest;
      if (s <= 0) continue;
      // s * d is roughly the distance in pixels from the ray's edge, so capping it at 1 softens
      // the edge over about one pixel. The first factor fades the ray to nothing at the radius.
      const float a = clamp01((1 - d / radius) * intensity * std::min(s * d, 1.0f));
      std::uint8_t* p = &pixels[(static_cast<std::size_t>(row) * width + column) * 4];
      p[0] = colour.r;
      p[1] = colour.g;
      p[2] = colour.b;
      // Neither colour.a nor the draw alpha enters here, so a caller dims the rays through
      // `intensity`.
      p[3] = static_cast<std::uint8_t>(255.0f * a);
    }
  }
}

void store_draw_rays(const std::vector<std::uint8_t>& pixels, int width, int height, int x, int y) {
  IRenderer* renderer = qm::shared::render::get_renderer();
  // The size check keeps the renderer from reading past the buffer when the dimensions don't
  // belong to these pixels.
  if (renderer == nullptr || width <= 0 || height <= 0 ||
      pixels.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    return;
  }
  RecolorScope recolour(true);
  renderer->draw_pixels(x, y, width, height, pixels.data(), width, height, 0);
}

void store_fill(float x, float y, float w, float h, StoreColour colour, const StoreClip* clip) {
  IRenderer* renderer = qm::shared::render::get_renderer();
  if (renderer == nullptr || !(w > 0) || !(h > 0)) return;
  if (clip != nullptr &&
      (!cut_span(x, w, static_cast<float>(clip->x), static_cast<float>(clip->w)) ||
       !cut_span(y, h, static_cast<float>(clip->y), static_cast<float>(clip->h)))) {
    return;
  }
  // Edges are rounded, not sizes, so neighbouring fills meet without gap or overlap: 0..10.4 and
  // 10.4..20.8 become 0..10 and 10..21. A sliver whose edges round alike is skipped.
  const int x0 = store_round(x);
  const int y0 = store_round(y);
  const int x1 = store_round(x + w);
  const int y1 = store_round(y + h);
  if (x1 <= x0 || y1 <= y0) return;
  renderer->fill_rect(x0, y0, x1 - x0, y1 - y0, &colour);
}

void store_draw_frame(float x, float y, float w, float h, StoreColour colour,
                      const StoreClip* clip) {
  const StoreColour c = store_faded(colour);
  store_fill(x, y, w, 1, c, clip);
  store_fill(x, y + h - 1, w, 1, c, clip);
  // The sides leave out the top and bottom rows; otherwise a translucent colour would be blended
  // twice in the corners.
  store_fill(x, y + 1, 1, h - 2, c, clip);
  store_fill(x + w - 1, y + 1, 1, h - 2, c, clip);
}

void store_draw_card(float x, float y, float w, float h, bool highlighted, const StoreClip* clip) {
  store_fill(x, y, w, h, store_faded({8, 10, 13, 219}), clip);
  // Three bands, each a sixth of the height, cover about the top half with white at alpha 12, 8
  // and 4. A card 90 high gets bands of 15.
  const float band = static_cast<float>(std::max(static_cast<int>(h) / 6, 1));
  const float sheen[3] = {12, 8, 4};
  for (int k = 0; k < 3; ++k) {
    store_fill(x + 1, y + 1 + band * static_cast<float>(k), w - 2, band,
               with_alpha({255, 255, 255, 255}, sheen[k] * g_draw_alpha), clip);
  }
  // Unfaded colours go in here, since store_draw_frame applies the draw alpha itself.
  store_draw_frame(x, y, w, h, highlighted ? store_palette::kGold : StoreColour{92, 78, 52, 230},
                   clip);
  // This second frame lies one pixel outside the card, so a clip set exactly to the card's bounds
  // hides it.
  if (highlighted) store_draw_frame(x - 1, y - 1, w + 2, h + 2, {226, 178, 86, 89}, clip);
}

int store_draw_tag(const std::string& text, float x, float y, float size) {
  // Measured in bold because the label is drawn in bold; the extra 9 is side room around the
  // centred text. The total is returned so a caller can place what comes next.
  const int w = store_text_width(kStoreFontSmall, size, text, true) + 9;
  const int h = store_round(size + 6);
  const StoreColour colour = store_tag_colour(text);
  const float rx = static_cast<float>(store_round(x));
  const float ry = static_cast<float>(store_round(y));
  store_fill(rx, ry, static_cast<float>(w), static_cast<float>(h),
             with_alpha({6, 7, 10, 255}, 140.0f * g_draw_alpha));
  store_draw_image(store_images::kTagGradient, rx, ry, static_cast<float>(w), static_cast<float>(h),
                   with_alpha(colour, 77.0f * g_draw_alpha), nullptr, false);
  store_draw_image(store_images::kTagLine, rx, ry, static_cast<float>(w), 1, store_faded(colour),
                   nullptr, false);
  store_draw_image(store_images::kTagLine, rx, ry + static_cast<float>(h - 1),
                   static_cast<float>(w), 1, store_faded(colour), nullptr, false);
  store_draw_text(kStoreFontSmall, size, text, {255, 248, 232, 255}, x + static_cast<float>(w) / 2,
                  y + static_cast<float>(h) / 2 + 0.5f, 'c', true, false);
  return w;
}

int store_draw_price(float x, float y, std::int64_t amount, float size, char align,
                     StoreColour colour, float icon_size, bool struck) {
  // An icon_size of 0 or less derives the coin from the text: size 20 gives 29.
  const float g = icon_size > 0 ? icon_size : static_cast<float>(store_round(size * 1.45f));
  const std::string text = store_format_number(amount);
  const float t = static_cast<float>(store_text_width(kStoreFontTitle, size, text, true));
  const float l = g + 2 + t;
  // x becomes the left edge of coin, gap and number together. With g = 29 and t = 60, l is 91, so
  // 'r' at 300 starts the coin at 209 and the number at 240.
  if (align == 'c') x -= l / 2;
  if (align == 'r') x -= l;
  const float f = struck ? 0.55f : 1.0f;
  // store_draw_coin takes a centre, hence the half width. A struck price dims both coin and number
  // to 0.55.
  store_draw_coin(x + g / 2, y, g, 1, f);
  store_draw_text(kStoreFontTitle, size, text, with_alpha(colour, static_cast<float>(colour.a) * f),
                  x + g + 2, y + 1, 'l', true, true);
  if (struck) {
    if (IRenderer* renderer = qm::shared::render::get_renderer()) {
      const StoreColour line = with_alpha({232, 96, 72, 255}, 242.0f * g_draw_alpha);
      // Drawn last so it lies over the number, rising from lower left to upper right and reaching
      // one pixel past both ends.
      renderer->draw_line_f(x - 1, y + 2, x + l + 1, y - 1, &line, false);
    }
  }
  return store_round(l);
}

std::string store_printf(std::size_t limit, const char* format, ...) {
  if (format == nullptr) return {};
  char buffer[256];
  va_list args;
  va_start(args, format);
  const int written = std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  if (written < 0) return {};
  // vsnprintf returns the length the full text would have had, which can exceed the buffer. A 300
  // byte result is taken as the 255 bytes really stored, so a limit above 255 changes nothing.
  std::string out(buffer,
                  std::min<std::size_t>(static_cast<std::size_t>(written), sizeof buffer - 1));
  if (out.size() > limit) out.resize(limit);
  return out;
}

std::vector<float> store_tab_widths(const std::vector<int>& base_widths, int strip_width) {
  int sum = 0;
  for (int b : base_widths) sum += b;
  // Bases 60, 80 and 100 in a strip of 300 leave 60, so each tab gains 20. The empty case is split
  // off to avoid dividing by zero, and float division keeps the fractions so the tabs fill the
  // strip.
  const float extra =
      base_widths.empty()
          ? 0.0f
          : std::max(static_cast<float>(strip_width - sum) / static_cast<float>(base_widths.size()),
                     0.0f);
  std::vector<float> widths;
  widths.reserve(base_widths.size());
  for (int b : base_widths) widths.push_back(static_cast<float>(b) + extra);
  return widths;
}

}  // namespace qm::client::frontend
