/*
 * Translates a text, cuts it at its currency words or at a marker, and draws or measures the
 * pieces with icons between them. Drawing and measuring run through the same pass, with null
 * placements meaning measure only, so a width used for alignment agrees with what is drawn later.
 * Word positions and piece widths come from the shared layout store and are measured again when
 * the fonts or the set of available icons change. The public functions at the end work out a
 * position and a style and hand over to one of the two passes.
 */
#include "client/ui/hud/currency_text.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "client/render/text/font_table.h"
#include "client/ui/hud/currency_text_layout.h"

namespace {

namespace text = qm::shared::text;

// A zero-ended copy of a piece of the text, on the stack for the usual short
// price; measured once as it is and once with a "|" after it.
class Piece {
 public:
  // Two bytes beyond the text are reserved, for the bar and the ending zero, so up to 126 bytes
  // fit the stack buffer. The returned pointer holds until the next call of set.
  const char* set(const char* from, std::size_t n) {
    n_ = n;
    if (n + 2 <= sizeof small_) {
      data_ = small_;
    } else {
      big_.assign(n + 2, '\0');
      data_ = big_.data();
    }
    std::memcpy(data_, from, n);
    data_[n] = '\0';
    return data_;
  }
  // Needs a preceding set, and writes over its ending zero: the pointer set returned then reads
  // with the bar too. Draw the piece before measuring it this way.
  const char* with_bar() {
    data_[n_] = '|';
    data_[n_ + 1] = '\0';
    return data_;
  }

 private:
  char small_[128];
  std::string big_;
  // May point into this very object, so a plain copy of a Piece would go on using the buffer of
  // the one it was copied from.
  char* data_ = small_;
  std::size_t n_ = 0;
};

int plain_width(int font, const char* s, int size) {
  return std::max(static_cast<int>(text::measure_text(font, s, size, false) & 0xFFFFFFFFu), 0);
}

// The width of a "|" in a font and size: what a piece measured with a bar
// after it has to give back. Kept across texts while the fonts stay the same,
// a few fonts and sizes at once as the windows of one frame use them.
int bar_width_of(int font, int size) {
  struct Known {
    int font = 0;
    int size = 0;
    std::uint64_t generation = 0;
    int width = -1;
  };
  // A negative width marks an entry never filled, so a bar measured as 0 wide still counts as
  // known.
  static std::array<Known, 4> known;
  static std::size_t next = 0;
  const std::uint64_t generation = text::font_generation();
  for (const Known& k : known) {
    if (k.width >= 0 && k.font == font && k.size == size && k.generation == generation) return k.width;
  }
  // Entries are replaced in turn: a fifth combination of font, size and generation takes the place
  // of the first.
  Known& slot = known[next];
  next = (next + 1) % known.size();
  slot = {font, size, generation, plain_width(font, "|", size)};
  return slot.width;
}

// The width with trailing blanks counted: a measure of the ink leaves them
// out, and the icon goes after the blank.
int spaced_width(int font, Piece& piece, int size) {
  // If "500 |" measures 30 and "|" alone 4, the piece "500 " is 26 wide, its blank included.
  return std::max(plain_width(font, piece.with_bar(), size) - bar_width_of(font, size), 0);
}

// The advance of each type's icon, looked up once per text.
class IconAdvances {
 public:
  // -1 stands for not looked up yet. A looked-up 0 is kept as well, so a currency without an icon
  // is not asked for again within the same text.
  IconAdvances(const CGame* game, int icon_size) : game_(game), icon_size_(icon_size) { known_.fill(-1); }
  int of(int type) {
    // The array is indexed by type, 0 to 5; a type outside it counts as having no icon.
    if (type < 0 || type >= static_cast<int>(known_.size())) return 0;
    int& known = known_[static_cast<std::size_t>(type)];
    if (known < 0) known = currency_icon_width(game_, type, icon_size_);
    return known;
  }

 private:
  const CGame* game_;
  int icon_size_;
  std::array<int, 6> known_{};
};

// Falls back to the untranslated text when the translation gives null.
const char* shown_text(const char* t) {
  const char* shown = text::translate_text(t);
  return shown != nullptr ? shown : t;
}

// Measures the pieces of a scanned text for the currencies in `iconed`
// having an icon: a word without one stays in one piece with what precedes
// it, so the text draws exactly as plain text would.
void measure_pieces(int font, std::string_view shown, int size, unsigned iconed, CurrencyTextLayout& layout) {
  Piece piece;
  std::size_t p = 0;
  for (CurrencyTextWord& w : layout.words) {
    // Skipping leaves `p` where it was, so this word joins the piece that ends at the next word
    // with an icon, or the tail.
    if ((iconed & (1u << static_cast<unsigned>(w.type))) == 0) continue;
    // Also clears a width left from an earlier measuring; it stays 0 when the word starts the
    // text, as there is nothing in front of it.
    w.before = 0;
    if (w.pos > p) {
      piece.set(shown.data() + p, w.pos - p);
      w.before = spaced_width(font, piece, size);
    }
    // The next piece starts at the word itself, not after it: "500 Gold" gives "500 " before the
    // icon and "Gold" as the tail.
    p = w.pos;
  }
  layout.tail = p < shown.size() ? plain_width(font, shown.data() + p, size) : 0;
  layout.iconed = iconed;
  layout.measured = true;
}

// Draws (when placements are given) or only measures.
int currency_text_pass(const CGame* game, int font, const char* t, int size, const CurrencyTextPlacement* at,
                       const CurrencyIconPlacement* icons) {
  if (t == nullptr || *t == '\0') return 0;
  const char* shown_bytes = shown_text(t);
  const std::string_view shown(shown_bytes);
  // Used for texts too long for the store; these are scanned and measured anew on each call.
  CurrencyTextLayout unkept;
  CurrencyTextLayout* layout = currency_text_layouts().find(shown, font, size, text::font_generation());
  if (layout == nullptr) {
    scan_currency_words(shown, unkept);
    layout = &unkept;
  }
  const int icon_size = currency_icon_size(size);
  IconAdvances advances(game, icon_size);
  unsigned iconed = 0;
  // Type 0 means no currency, so the bits are read from 1 up, ending once no higher bit is left.
  // With gold and coins named, `types` is 2 + 32 = 34 and the loop runs through type 5.
  for (int type = 1; layout->types >> type != 0; ++type) {
    if ((layout->types & (1u << type)) != 0 && advances.of(type) > 0) iconed |= 1u << type;
  }
  // An icon that appears or goes away moves the cuts between pieces, so widths kept for another
  // set of icons cannot be reused.
  if (!layout->measured || layout->iconed != iconed) measure_pieces(font, shown, size, iconed, *layout);
  Piece piece;
  int offset = 0;
  std::size_t p = 0;
  for (const CurrencyTextWord& w : layout->words) {
    if ((iconed & (1u << static_cast<unsigned>(w.type))) == 0) continue;
    if (at != nullptr && w.pos > p) {
      // Offsets come from `font` and `size` while the drawing uses the placement's font and style,
      // so callers have to pass matching values or pieces and icons drift apart.
      text::draw_text(at->font, at->x + offset, at->y, piece.set(shown_bytes + p, w.pos - p), &at->style);
    }
    if (icons != nullptr) {
      draw_currency_icon(game, w.type, icons->x + offset + w.before, icons->centre_y, icon_size, icons->opacity);
    }
    // Advances by the looked-up icon width rather than by what the drawing returned, so that
    // measuring alone reaches the same offset.
    offset += w.before + advances.of(w.type);
    p = w.pos;
  }
  if (p < shown.size()) {
    if (at != nullptr) text::draw_text(at->font, at->x + offset, at->y, shown_bytes + p, &at->style);
    offset += layout->tail;
  }
  return offset;
}

// With "Price 1,200 gold" and the marker "1,200", the cut is at 6: "Price " is drawn, then the
// icon, then "1,200 gold". Currency words in the text are not looked at; the icon follows from
// `type` alone.
int marked_pass(const CGame* game, int type, int font, const char* t, std::string_view marker, int size,
                const CurrencyTextPlacement* at, const CurrencyIconPlacement* icon) {
  if (t == nullptr || *t == '\0') return 0;
  const std::string_view shown(shown_text(t));
  std::size_t k = 0;
  if (!marker.empty() && shown.size() >= marker.size()) {
    const std::size_t found = shown.find(marker);
    k = found != std::string_view::npos ? found : 0;
  }
  Piece piece;
  int prefix_w = 0;
  if (k > 0) {
    const char* prefix = piece.set(shown.data(), k);
    if (at != nullptr) text::draw_text(at->font, at->x, at->y, prefix, &at->style);
    // Has to come after the prefix is drawn, since measuring puts a bar at the end of the same
    // buffer.
    prefix_w = spaced_width(font, piece, size);
  }
  const int icon_size = currency_icon_size(size);
  const int icon_w = currency_icon_width(game, type, icon_size);
  if (icon != nullptr) draw_currency_icon(game, type, icon->x + prefix_w, icon->centre_y, icon_size, icon->opacity);
  int suffix_w = 0;
  if (k < shown.size()) {
    const char* suffix = shown.data() + k;
    if (at != nullptr) text::draw_text(at->font, at->x + prefix_w + icon_w, at->y, suffix, &at->style);
    suffix_w = plain_width(font, suffix, size);
  }
  return prefix_w + icon_w + suffix_w;
}

// The icons of a styled text: on its line, as opaque as its colour and
// opacity together.
CurrencyIconPlacement icons_for(int x, int y, const text::TextStyle& style) {
  // A colour alpha of 128 at opacity 0.5 gives 64 / 255, about 0.25, for the icon.
  return {x, currency_icon_baseline(y, style.size), static_cast<float>(style.color.a) * style.opacity / 255.0f};
}

text::TextStyle plain_style(const qm::shared::render::RgbaColor& colour, int size) {
  text::TextStyle style;
  style.color = colour;
  style.opacity = 1.0f;
  style.effect = 0;
  style.size = size;
  return style;
}

}  // namespace

int draw_currency_text(const CGame* game, int font, const char* t, int size, const CurrencyTextPlacement& at,
                       const CurrencyIconPlacement& icons) {
  return currency_text_pass(game, font, t, size, &at, &icons);
}

int measure_currency_text(const CGame* game, int font, const char* t, int size) {
  return currency_text_pass(game, font, t, size, nullptr, nullptr);
}

int currency_text_width(const CGame* game, int font, const char* t, int size) {
  return measure_currency_text(game, font, t, size);
}

int draw_currency_text_at(const CGame* game, int font, int x, int y, const char* t, const text::TextStyle& style) {
  return draw_currency_text(game, font, t, style.size, {font, x, y, style}, icons_for(x, y, style));
}

// A text of 80 in a width of 200 starts 60 pixels in; one wider than the space gets a negative
// offset and sticks out on both sides.
int draw_currency_text_centered(const CGame* game, int font, int x, int y, int width, const char* t,
                                const text::TextStyle& style) {
  const int w = measure_currency_text(game, font, t, style.size);
  return draw_currency_text_at(game, font, x + (width - w) / 2, y, t, style);
}

int draw_currency_text_right(const CGame* game, int font, int x, int y, const char* t, const text::TextStyle& style) {
  const int w = measure_currency_text(game, font, t, style.size);
  return draw_currency_text_at(game, font, x - w, y, t, style);
}

// Size 0 leaves the text at the renderer's default, while the icon follows the interface font size
// setting.
int draw_currency_text_colored(const CGame* game, int x, int y, const char* t,
                               const qm::shared::render::RgbaColor& colour) {
  return draw_currency_text_at(game, 0, x, y, t, plain_style(colour, 0));
}

int draw_currency_text_between(const CGame* game, int x1, int x2, int y, const char* t,
                               const qm::shared::render::RgbaColor& colour) {
  const int w = measure_currency_text(game, 0, t, 0);
  return draw_currency_text_at(game, 0, x1 + (x2 - x1 - w) / 2, y, t, plain_style(colour, 0));
}

// Negative sizes become 0 before measuring, so measuring and drawing see the same value.
int draw_currency_text_right_aligned(const CGame* game, int x, int y, const char* t,
                                     const qm::shared::render::RgbaColor& colour, int size) {
  const text::TextStyle style = plain_style(colour, size > 0 ? size : 0);
  const int w = measure_currency_text(game, 0, t, style.size);
  return draw_currency_text_at(game, 0, x - w, y, t, style);
}

int draw_marked_currency_text(const CGame* game, int type, int font, const char* t, std::string_view marker,
                              int size, const CurrencyTextPlacement& at, const CurrencyIconPlacement& icon) {
  return marked_pass(game, type, font, t, marker, size, &at, &icon);
}

int measure_marked_currency_text(const CGame* game, int type, int font, const char* t, std::string_view marker,
                                 int size) {
  return marked_pass(game, type, font, t, marker, size, nullptr, nullptr);
}

int marked_currency_text_width(const CGame* game, int type, int font, const char* t, std::string marker, int size) {
  return measure_marked_currency_text(game, type, font, t, marker, size);
}

// Takes size, line and icon opacity from the one style, which keeps the text and its icon matched.
int draw_marked_currency_text_at(const CGame* game, int type, int font, int x, int y, const char* t,
                                 std::string_view marker, const text::TextStyle& style) {
  return draw_marked_currency_text(game, type, font, t, marker, style.size, {font, x, y, style},
                                   icons_for(x, y, style));
}
