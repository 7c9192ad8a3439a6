#include "client/windows/damage_text/damage_glyph_table.h"

#include <array>

namespace qm::mounts {
namespace {

// The characters of each column in frame order and the column's first frame
// within a look.
constexpr const char* kColumnCharacters[kDamageGlyphColumns] = {
    "0123456789-", "0123456789-", "0123456789-", "0123456789-", "0123456789-", "ImuneFaild!", "Dead!"};
constexpr int kColumnFirstFrame[kDamageGlyphColumns] = {0, 22, 44, 66, 88, 110, 132};

// How a look pictures one column: sheet pixels per cell of the 5 x 7 pixel
// letters, the outline's reach, the spacing after a glyph and the height of
// a full-height glyph's top above the baseline (the text's middle).
struct Face {
  int unit_x;
  int unit_y;
  int pad_x;
  int pad_y;
  float gap;
  float top;
};

// Per look, the faces of columns 0 (also 2 and 4: same sizes, other
// pictures), 1 (largest), 3 (smallest), 5 and 6.
constexpr Face kFaces[kDamageGlyphStyles][5] = {
    {{3, 4, 4, 3, 1.75f, -15.62f}, {5, 7, 4, 4, 2.75f, -25.25f}, {2, 3, 3, 2, 1.5f, -10.5f},
     {2, 3, 4, 3, -0.5f, -11.12f}, {4, 6, 4, 3, 2.75f, -20.75f}},
    {{3, 5, 3, 3, 2.0f, -18.5f}, {5, 8, 4, 4, 3.0f, -29.0f}, {2, 3, 2, 2, 1.5f, -11.0f},
     {2, 4, 3, 3, 0.5f, -14.0f}, {4, 6, 3, 3, 2.0f, -21.0f}},
    {{4, 5, 3, 2, 1.0f, -17.75f}, {6, 8, 4, 3, 2.0f, -28.5f}, {3, 4, 2, 2, 1.0f, -14.0f},
     {2, 3, 3, 2, 0.5f, -10.5f}, {4, 5, 3, 3, 1.5f, -17.5f}},
    {{3, 4, 2, 2, 1.0f, -14.25f}, {4, 6, 3, 3, 2.0f, -21.5f}, {2, 3, 2, 1, 1.0f, -10.5f},
     {2, 3, 2, 2, 0.5f, -10.5f}, {3, 5, 3, 2, 1.5f, -17.5f}},
    {{3, 4, 2, 1, 2.0f, -15.0f}, {5, 6, 3, 2, 2.0f, -21.0f}, {2, 3, 2, 1, 1.0f, -10.5f},
     {2, 3, 2, 1, 1.0f, -10.5f}, {4, 6, 3, 2, 2.0f, -21.0f}},
};
constexpr int kFaceOfColumn[kDamageGlyphColumns] = {0, 1, 0, 2, 0, 3, 4};

// The inked cells of each character of the pixel letters the sheet is
// drawn from: columns wide, first row, rows tall.
struct Shape {
  int columns;
  int first_row;
  int rows;
};
constexpr Shape kShapes[kDamageGlyphCount] = {
    {5, 0, 7}, {3, 0, 7}, {5, 0, 7}, {5, 0, 7}, {5, 0, 7}, {5, 0, 7}, {5, 0, 7}, {5, 0, 7},
    {5, 0, 7}, {5, 0, 7}, {3, 3, 1}, {1, 0, 7}, {5, 0, 7}, {5, 0, 7}, {3, 0, 7}, {5, 2, 5},
    {5, 0, 7}, {5, 2, 5}, {3, 0, 7}, {3, 0, 7}, {5, 2, 5}, {5, 2, 5}, {5, 2, 5},
};

// The first look's narrow one and minus stand off the rule: the one a little
// inset, the minus low and tight.
struct Exception {
  int style;
  char c;
  float advance, front_x, front_y;
};
constexpr Exception kExceptions[] = {
    {0, '1', 11.25f, 1.0f, -15.62f},
    {0, '-', 10.5f, 0.0f, 1.38f},
};

struct Entry {
  DamageGlyph glyph;
  DamageGlyphBox box;
};
using Table = std::array<std::array<std::array<Entry, kDamageGlyphCount>, kDamageGlyphColumns>, kDamageGlyphStyles>;

constexpr int find(const char* list, char c) {
  for (int i = 0; list[i] != '\0'; ++i) {
    if (list[i] == c) return i;
  }
  return -1;
}

constexpr Entry make_entry(int style, int column, int index) {
  Entry e{};
  const char c = kDamageGlyphAlphabet[index];
  const int k = find(kColumnCharacters[column], c);
  if (k < 0) return e;
  const Face& f = kFaces[style][kFaceOfColumn[column]];
  const Shape& s = kShapes[index];
  e.box = {s.columns * f.unit_x, s.rows * f.unit_y, f.pad_x, f.pad_y};
  e.glyph.back_frame = static_cast<std::int16_t>(kDamageFramesPerStyle * style + kColumnFirstFrame[column] + 2 * k);
  e.glyph.front_frame = static_cast<std::int16_t>(e.glyph.back_frame + 1);
  e.glyph.advance = static_cast<float>(e.box.width) + f.gap;
  e.glyph.front_x = -1.0f;
  e.glyph.front_y = f.top + static_cast<float>(s.first_row * f.unit_y);
  const bool digits = kFaceOfColumn[column] == 0;
  for (const Exception& x : kExceptions) {
    if (x.style == style && x.c == c && digits) {
      e.glyph.advance = x.advance;
      e.glyph.front_x = x.front_x;
      e.glyph.front_y = x.front_y;
    }
  }
  e.glyph.back_x = e.glyph.front_x - static_cast<float>(f.pad_x);
  e.glyph.back_y = e.glyph.front_y - static_cast<float>(f.pad_y);
  return e;
}

constexpr Table build() {
  Table t{};
  for (int s = 0; s < kDamageGlyphStyles; ++s) {
    for (int c = 0; c < kDamageGlyphColumns; ++c) {
      for (int g = 0; g < kDamageGlyphCount; ++g) t[s][c][g] = make_entry(s, c, g);
    }
  }
  return t;
}

constexpr Table kTable = build();
constexpr Entry kAbsent{};

const Entry& entry(int style, int column, int index) {
  if (style < 0 || style >= kDamageGlyphStyles || column < 0 || column >= kDamageGlyphColumns || index < 0 ||
      index >= kDamageGlyphCount) {
    return kAbsent;
  }
  return kTable[static_cast<std::size_t>(style)][static_cast<std::size_t>(column)][static_cast<std::size_t>(index)];
}

}  // namespace

int damage_glyph_index(char c) { return c == '\0' ? -1 : find(kDamageGlyphAlphabet, c); }

const char* damage_column_characters(int column) {
  if (column < 0 || column >= kDamageGlyphColumns) return "";
  return kColumnCharacters[column];
}

const DamageGlyph& damage_glyph(int style, int column, int index) { return entry(style, column, index).glyph; }

DamageGlyphBox damage_glyph_box(int style, int column, int index) { return entry(style, column, index).box; }

}  // namespace qm::mounts
