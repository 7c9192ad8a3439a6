#include "tools/dev_world/art_fonts.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "client/core/loading/bitmap_fonts.h"
#include "client/core/loading/sprite_loaders.h"

namespace qm::dev_world {

namespace {

using qm::test::TestFrameRect;
using qm::test::TestSprite;

constexpr int kGlyphColumns = 5;
constexpr int kGlyphRows = 7;
constexpr int kFirstChar = 32;
constexpr int kLastChar = 126;

// Printable ASCII, one row of five pixels a byte (the high bit of five the
// leftmost), seven rows a character.
constexpr std::array<std::array<std::uint8_t, kGlyphRows>, kLastChar - kFirstChar + 1> kGlyphs = {{
    {{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},  // space
    {{0x04, 0x04, 0x04, 0x04, 0x04, 0x00, 0x04}},  // !
    {{0x0A, 0x0A, 0x00, 0x00, 0x00, 0x00, 0x00}},  // "
    {{0x0A, 0x1F, 0x0A, 0x0A, 0x0A, 0x1F, 0x0A}},  // #
    {{0x04, 0x0F, 0x14, 0x0E, 0x05, 0x1E, 0x04}},  // $
    {{0x18, 0x19, 0x02, 0x04, 0x08, 0x13, 0x03}},  // %
    {{0x0C, 0x12, 0x14, 0x08, 0x15, 0x12, 0x0D}},  // &
    {{0x04, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00}},  // quote
    {{0x02, 0x04, 0x08, 0x08, 0x08, 0x04, 0x02}},  // (
    {{0x08, 0x04, 0x02, 0x02, 0x02, 0x04, 0x08}},  // )
    {{0x00, 0x04, 0x15, 0x0E, 0x15, 0x04, 0x00}},  // *
    {{0x00, 0x04, 0x04, 0x1F, 0x04, 0x04, 0x00}},  // +
    {{0x00, 0x00, 0x00, 0x00, 0x06, 0x04, 0x08}},  // ,
    {{0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00}},  // -
    {{0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C}},  // .
    {{0x00, 0x01, 0x02, 0x04, 0x08, 0x10, 0x00}},  // /
    {{0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}},  // 0
    {{0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},  // 1
    {{0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}},  // 2
    {{0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},  // 3
    {{0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}},  // 4
    {{0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},  // 5
    {{0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}},  // 6
    {{0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},  // 7
    {{0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}},  // 8
    {{0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},  // 9
    {{0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x0C, 0x00}},  // :
    {{0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x04, 0x08}},  // ;
    {{0x02, 0x04, 0x08, 0x10, 0x08, 0x04, 0x02}},  // <
    {{0x00, 0x00, 0x1F, 0x00, 0x1F, 0x00, 0x00}},  // =
    {{0x08, 0x04, 0x02, 0x01, 0x02, 0x04, 0x08}},  // >
    {{0x0E, 0x11, 0x01, 0x02, 0x04, 0x00, 0x04}},  // ?
    {{0x0E, 0x11, 0x01, 0x0D, 0x15, 0x15, 0x0E}},  // @
    {{0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},  // A
    {{0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},  // B
    {{0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}},  // C
    {{0x1C, 0x12, 0x11, 0x11, 0x11, 0x12, 0x1C}},  // D
    {{0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}},  // E
    {{0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},  // F
    {{0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}},  // G
    {{0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},  // H
    {{0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}},  // I
    {{0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}},  // J
    {{0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}},  // K
    {{0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},  // L
    {{0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}},  // M
    {{0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}},  // N
    {{0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},  // O
    {{0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},  // P
    {{0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}},  // Q
    {{0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},  // R
    {{0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}},  // S
    {{0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},  // T
    {{0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},  // U
    {{0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},  // V
    {{0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}},  // W
    {{0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},  // X
    {{0x11, 0x11, 0x11, 0x0A, 0x04, 0x04, 0x04}},  // Y
    {{0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},  // Z
    {{0x0E, 0x08, 0x08, 0x08, 0x08, 0x08, 0x0E}},  // [
    {{0x00, 0x10, 0x08, 0x04, 0x02, 0x01, 0x00}},  // backslash
    {{0x0E, 0x02, 0x02, 0x02, 0x02, 0x02, 0x0E}},  // ]
    {{0x04, 0x0A, 0x11, 0x00, 0x00, 0x00, 0x00}},  // ^
    {{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x1F}},  // _
    {{0x08, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00}},  // `
    {{0x00, 0x00, 0x0E, 0x01, 0x0F, 0x11, 0x0F}},  // a
    {{0x10, 0x10, 0x16, 0x19, 0x11, 0x11, 0x1E}},  // b
    {{0x00, 0x00, 0x0E, 0x10, 0x10, 0x11, 0x0E}},  // c
    {{0x01, 0x01, 0x0D, 0x13, 0x11, 0x11, 0x0F}},  // d
    {{0x00, 0x00, 0x0E, 0x11, 0x1F, 0x10, 0x0E}},  // e
    {{0x06, 0x09, 0x08, 0x1C, 0x08, 0x08, 0x08}},  // f
    {{0x00, 0x0F, 0x11, 0x11, 0x0F, 0x01, 0x0E}},  // g
    {{0x10, 0x10, 0x16, 0x19, 0x11, 0x11, 0x11}},  // h
    {{0x04, 0x00, 0x0C, 0x04, 0x04, 0x04, 0x0E}},  // i
    {{0x02, 0x00, 0x06, 0x02, 0x02, 0x12, 0x0C}},  // j
    {{0x10, 0x10, 0x12, 0x14, 0x18, 0x14, 0x12}},  // k
    {{0x0C, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}},  // l
    {{0x00, 0x00, 0x1A, 0x15, 0x15, 0x11, 0x11}},  // m
    {{0x00, 0x00, 0x16, 0x19, 0x11, 0x11, 0x11}},  // n
    {{0x00, 0x00, 0x0E, 0x11, 0x11, 0x11, 0x0E}},  // o
    {{0x00, 0x00, 0x1E, 0x11, 0x1E, 0x10, 0x10}},  // p
    {{0x00, 0x00, 0x0D, 0x13, 0x0F, 0x01, 0x01}},  // q
    {{0x00, 0x00, 0x16, 0x19, 0x10, 0x10, 0x10}},  // r
    {{0x00, 0x00, 0x0E, 0x10, 0x0E, 0x01, 0x1E}},  // s
    {{0x08, 0x08, 0x1C, 0x08, 0x08, 0x09, 0x06}},  // t
    {{0x00, 0x00, 0x11, 0x11, 0x11, 0x13, 0x0D}},  // u
    {{0x00, 0x00, 0x11, 0x11, 0x11, 0x0A, 0x04}},  // v
    {{0x00, 0x00, 0x11, 0x11, 0x15, 0x15, 0x0A}},  // w
    {{0x00, 0x00, 0x11, 0x0A, 0x04, 0x0A, 0x11}},  // x
    {{0x00, 0x00, 0x11, 0x11, 0x0F, 0x01, 0x0E}},  // y
    {{0x00, 0x00, 0x1F, 0x02, 0x04, 0x08, 0x1F}},  // z
    {{0x02, 0x04, 0x04, 0x08, 0x04, 0x04, 0x02}},  // {
    {{0x04, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},  // |
    {{0x08, 0x04, 0x04, 0x02, 0x04, 0x04, 0x08}},  // }
    {{0x00, 0x00, 0x08, 0x15, 0x02, 0x00, 0x00}},  // ~
}};

// Light, so the client's tint gives the text its colour.
constexpr Rgb8 kInk{236, 232, 220};

const std::array<std::uint8_t, kGlyphRows>& glyph(int c) {
  return kGlyphs[static_cast<std::size_t>(std::clamp(c, kFirstChar, kLastChar) - kFirstChar)];
}

bool ink(int c, int column, int row) { return (glyph(c)[static_cast<std::size_t>(row)] >> (kGlyphColumns - 1 - column)) & 1; }

// The columns a character's ink spans.
void ink_span(int c, int& first, int& last) {
  first = kGlyphColumns;
  last = -1;
  for (int column = 0; column < kGlyphColumns; ++column) {
    for (int row = 0; row < kGlyphRows; ++row) {
      if (ink(c, column, row)) {
        first = std::min(first, column);
        last = std::max(last, column);
      }
    }
  }
}

// How a font draws its characters: pixels a glyph pixel across and down,
// and whether strokes are doubled to the right.
struct Face {
  int scale_x = 1;
  int scale_y = 1;
  bool bold = false;
};

// Character c drawn into the cell `width` wide from x, its ink centred.
void draw_char(Canvas& sheet, int x, int width, int c, const Face& face) {
  int first = 0;
  int last = 0;
  ink_span(c, first, last);
  if (last < first) return;
  const int drawn = (last - first + 1) * face.scale_x + (face.bold ? 1 : 0);
  const int left = x + std::max(0, (width - drawn) / 2);
  for (int row = 0; row < kGlyphRows; ++row) {
    for (int column = first; column <= last; ++column) {
      if (!ink(c, column, row)) continue;
      const int px = left + (column - first) * face.scale_x;
      const int py = 1 + row * face.scale_y;
      sheet.fill_rect(px, py, face.scale_x + (face.bold ? 1 : 0), face.scale_y, kInk);
    }
  }
}

TestFrameRect frame(int x, int w, int h) {
  return {static_cast<std::uint16_t>(x), 0, static_cast<std::uint16_t>(w), static_cast<std::uint16_t>(h), 0, 0};
}

// A fixed-width font: every character its own cell, the cell's width its
// advance.
void fixed_font(Canvas& sheet, int& x, TestSprite& sprite, const Face& face) {
  const int width = kGlyphColumns * face.scale_x + 1 + (face.bold ? 1 : 0);
  const int height = kGlyphRows * face.scale_y + 2;
  for (int c = kFirstChar; c <= kLastChar; ++c) {
    draw_char(sheet, x, width, c, face);
    sprite.rects.push_back(frame(x, width, height));
    x += width;
  }
}

TestSprite sheet_sprite(const Canvas& sheet, TestSprite sprite) {
  sprite.image = encode_png(sheet);
  return sprite;
}

bool is_letter_or_digit(int c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Character c drawn from x, `rows_scale` pixels a glyph row, its ink columns
// stretched across `drawn` pixels.
void draw_stretched(Canvas& sheet, int x, int drawn, int c, int rows_scale) {
  int first = 0;
  int last = 0;
  ink_span(c, first, last);
  if (last < first) return;
  const int span = last - first + 1;
  for (int row = 0; row < kGlyphRows; ++row) {
    for (int column = first; column <= last; ++column) {
      if (!ink(c, column, row)) continue;
      const int from = (column - first) * drawn / span;
      const int to = (column - first + 1) * drawn / span;
      sheet.fill_rect(x + from, 1 + row * rows_scale, to - from, rows_scale, kInk);
    }
  }
}

// Font 1 spaces its characters by the client's own widths, which are wide
// for capitals (the game's font has ornate ones). A letter or digit fills its
// width but for one column, so a word reads as one word; other characters
// are drawn twice as tall, twice as wide where their width leaves room, and
// centred.
TestSprite proportional_font() {
  const Face tall{1, 2, false};
  Canvas sheet(static_cast<int>(qm::loading::kFont1Widths.size()) * 24, kGlyphRows * tall.scale_y + 2);
  TestSprite sprite;
  int x = 0;
  for (std::size_t i = 0; i < qm::loading::kFont1Widths.size(); ++i) {
    const int c = '!' + static_cast<int>(i);
    const int advance = qm::loading::kFont1Widths[i];
    int first = 0;
    int last = 0;
    ink_span(c, first, last);
    const int span = last - first + 1;
    if (is_letter_or_digit(c)) {
      draw_stretched(sheet, x, std::max(span, advance - 1), c, tall.scale_y);
      sprite.rects.push_back(frame(x, advance, sheet.height()));
      x += advance;
      continue;
    }
    Face face = tall;
    if (2 * span + 1 <= advance) {
      face.scale_x = 2;
    } else if (span + 2 <= advance) {
      face.bold = true;
    }
    draw_char(sheet, x, advance, c, face);
    sprite.rects.push_back(frame(x, advance, sheet.height()));
    x += advance;
  }
  return sheet_sprite(sheet, std::move(sprite));
}

TestSprite fixed_sheet(const Face& face) {
  const int width = (kGlyphColumns * face.scale_x + 2) * (kLastChar - kFirstChar + 1);
  Canvas sheet(width, kGlyphRows * face.scale_y + 2);
  TestSprite sprite;
  int x = 0;
  fixed_font(sheet, x, sprite, face);
  return sheet_sprite(sheet, std::move(sprite));
}

// Font 3 reads its digits from frame 30 on.
constexpr int kDigitFrameOffset = 30;

// The warehouse's tab numerals I to X sit in frames 20 to 29 of the same
// sheet, as wide as the game's own pictures of them.
constexpr int kNumeralFrameOffset = 20;
constexpr std::array<const char*, 10> kNumerals = {"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X"};
constexpr std::array<int, 10> kNumeralWidths = {7, 11, 19, 14, 9, 16, 23, 28, 15, 10};

TestSprite digit_sheet() {
  constexpr std::array<int, 10> kDigitWidths = {6, 4, 6, 6, 6, 6, 6, 6, 6, 6};
  int numerals_width = 0;
  for (const int w : kNumeralWidths) numerals_width += w;
  Canvas sheet(kDigitFrameOffset + 6 * 10 + numerals_width, kGlyphRows + 2);
  TestSprite sprite;
  for (int i = 0; i < kNumeralFrameOffset; ++i) sprite.rects.push_back(frame(i, 1, sheet.height()));
  int numeral_x = kDigitFrameOffset + 6 * 10;
  for (std::size_t n = 0; n < kNumerals.size(); ++n) {
    const std::string_view text = kNumerals[n];
    const int cell = kNumeralWidths[n] / static_cast<int>(text.size());
    for (std::size_t c = 0; c < text.size(); ++c) {
      draw_char(sheet, numeral_x + cell * static_cast<int>(c), cell, text[c], Face{});
    }
    sprite.rects.push_back(frame(numeral_x, kNumeralWidths[n], sheet.height()));
    numeral_x += kNumeralWidths[n];
  }
  int x = kDigitFrameOffset;
  for (int d = 0; d < 10; ++d) {
    const int width = kDigitWidths[static_cast<std::size_t>(d)];
    draw_char(sheet, x, width, '0' + d, Face{});
    sprite.rects.push_back(frame(x, width, sheet.height()));
    x += width;
  }
  return sheet_sprite(sheet, std::move(sprite));
}

// Fonts 4, 5 and 6 share one sheet, 95 characters each: plain, large, bold.
TestSprite three_fixed_fonts() {
  const Face faces[] = {{1, 1, false}, {2, 2, false}, {1, 1, true}};
  int width = 0;
  int height = 0;
  for (const Face& face : faces) {
    width += (kGlyphColumns * face.scale_x + 1 + (face.bold ? 1 : 0)) * (kLastChar - kFirstChar + 1);
    height = std::max(height, kGlyphRows * face.scale_y + 2);
  }
  Canvas sheet(width, height);
  TestSprite sprite;
  int x = 0;
  for (const Face& face : faces) fixed_font(sheet, x, sprite, face);
  return sheet_sprite(sheet, std::move(sprite));
}

}  // namespace

std::vector<TestSprite> font_sprites(std::uint32_t count) {
  std::vector<TestSprite> sprites(count);
  for (const qm::loading::FixedPair& pair : qm::loading::fixed_lists::kSpriteFonts.pairs) {
    if (pair.entry >= count) continue;
    TestSprite& s = sprites[pair.entry];
    switch (pair.key) {
      case qm::loading::kFont1Key: s = proportional_font(); break;
      case qm::loading::kFont2Key: s = fixed_sheet(Face{}); break;
      case qm::loading::kDigitFontKey: s = digit_sheet(); break;
      case qm::loading::kFixedFontsKey: s = three_fixed_fonts(); break;
      default: break;
    }
  }
  // Entries no font reads get a plain sheet of its own.
  for (TestSprite& s : sprites) {
    if (s.rects.empty()) s = fixed_sheet(Face{});
  }
  return sprites;
}

bool glyph_ink(int c, int column, int row) {
  if (c < kFirstChar || c > kLastChar || column < 0 || column >= kGlyphColumns || row < 0 || row >= kGlyphRows) {
    return false;
  }
  return ink(c, column, row);
}

}  // namespace qm::dev_world
