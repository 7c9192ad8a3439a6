// The damage-text glyph strings over a recording sheet: the glyph table's
// frames and metrics, and where and in which order a string's pictures land.
#include "client/windows/damage_text/damage_glyphs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/fresh_statics.h"
#include "tests/support/recording_sprite.h"

namespace mounts = qm::mounts;
using qm::test::RecordingSprite;

namespace {

// Checks the glyph table by itself, then hangs in a recording sprite as the sheet and compares
// what a drawn string leaves there with positions worked out from the same table. A character goes
// through the alphabet index, then through style and column, to an outline frame, a face frame and
// an advance. The sheet is shared state, so it is set before a draw and taken away afterwards.
// Tests that compare several draws clear the recording in between.
int index_of(char c) { return mounts::damage_glyph_index(c); }

class DamageGlyphString : public ::testing::Test {
 protected:
  void SetUp() override { mounts::set_damage_glyph_sheet(&sheet_); }
  // The drawing code still points at sheet_ here, so it has to let go before the member is
  // destroyed.
  void TearDown() override { mounts::set_damage_glyph_sheet(nullptr); }

  std::vector<int> drawn_frames() const {
    std::vector<int> out;
    for (const auto& d : sheet_.draws()) out.push_back(d.frame);
    return out;
  }
  // The recorder holds a whole pixel and a fraction apart; their sum is the point that was asked
  // for.
  static float at_x(const RecordingSprite::Draw& d) { return static_cast<float>(d.x) + d.params.offset_x; }
  static float at_y(const RecordingSprite::Draw& d) { return static_cast<float>(d.y) + d.params.offset_y; }

  qm::test::FreshStatics fresh_;
  RecordingSprite sheet_{800};
};

// Offsets are measured from the pen and the baseline with y growing downwards, so -18.62 puts the
// top of an outline well above the line. In column 0 the outline of '0' begins 4 to the left of
// its face and 3 above it.
TEST(DamageGlyphTable, KeepsTheFirstLooksTellingRows) {
  struct Row {
    int column;
    char c;
    int back, front;
    float advance, back_x, back_y, front_x, front_y;
  };
  const Row rows[] = {
      {0, '0', 0, 1, 16.75f, -5, -18.62f, -1, -15.62f},   {0, '1', 2, 3, 11.25f, -3, -18.62f, 1, -15.62f},
      {0, '-', 20, 21, 10.5f, -4, -1.62f, 0, 1.38f},      {1, '0', 22, 23, 27.75f, -5, -29.25f, -1, -25.25f},
      {5, 'F', 120, 121, 9.5f, -5, -14.12f, -1, -11.12f}, {6, 'D', 132, 133, 22.75f, -5, -23.75f, -1, -20.75f},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "column " << r.column << " '" << r.c << "'");
    const mounts::DamageGlyph& g = mounts::damage_glyph(0, r.column, index_of(r.c));
    EXPECT_EQ(g.back_frame, r.back);
    EXPECT_EQ(g.front_frame, r.front);
    EXPECT_FLOAT_EQ(g.advance, r.advance);
    EXPECT_NEAR(g.back_x, r.back_x, 1e-5);
    EXPECT_NEAR(g.back_y, r.back_y, 1e-5);
    EXPECT_NEAR(g.front_x, r.front_x, 1e-5);
    EXPECT_NEAR(g.front_y, r.front_y, 1e-5);
  }
}

// A frame number is built from 142 frames a style, the column's first frame and two frames per
// character. For style 1, column 5 and 'F', the sixth character there, that is 142 + 110 + 10 =
// 262 for the outline and 263 for the face.
TEST(DamageGlyphTable, FramesFollowTheColumnsAndAGlyphExistsExactlyWithAnAdvance) {
  const std::string columns[7] = {"0123456789-", "0123456789-", "0123456789-", "0123456789-",
                                  "0123456789-", "ImuneFaild!", "Dead!"};
  // Five columns of 11 characters take 22 frames each, which brings column 5 to 110. Its own 11
  // characters bring column 6 to 132, and the five of "Dead!" end the style at 141.
  const int first[7] = {0, 22, 44, 66, 88, 110, 132};
  int present = 0;
  for (int s = 0; s < mounts::kDamageGlyphStyles; ++s) {
    for (int c = 0; c < mounts::kDamageGlyphColumns; ++c) {
      EXPECT_EQ(columns[c], mounts::damage_column_characters(c));
      for (int g = 0; g < mounts::kDamageGlyphCount; ++g) {
        SCOPED_TRACE(testing::Message() << "style " << s << " column " << c << " glyph " << g);
        const mounts::DamageGlyph& e = mounts::damage_glyph(s, c, g);
        // The place in the column's string sets the frame, not the alphabet index g, so two
        // columns can hold the same letter with different pictures.
        const std::size_t k = columns[c].find(mounts::kDamageGlyphAlphabet[g]);
        if (k == std::string::npos) {
          EXPECT_EQ(e.advance, 0.0f);
          EXPECT_EQ(e.back_frame, -1);
          EXPECT_EQ(e.front_frame, -1);
          continue;
        }
        ++present;
        EXPECT_GT(e.advance, 0.0f);
        EXPECT_EQ(e.back_frame, 142 * s + first[c] + 2 * static_cast<int>(k));
        EXPECT_EQ(e.front_frame, e.back_frame + 1);
        EXPECT_LE(e.front_frame, 142 * s + 141);
        // The outline reaches beyond the face on the left and above.
        EXPECT_LT(e.back_x, e.front_x);
        EXPECT_LT(e.back_y, e.front_y);
      }
    }
  }
  // A character missing from the alphabet would not be visited by the loops, and this total of 355
  // is what shows it.
  EXPECT_EQ(present, 5 * (5 * 11 + 11 + 5));
}

TEST(DamageGlyphTable, DigitColumnsShareSizesAndRankByHeight) {
  for (int s = 0; s < mounts::kDamageGlyphStyles; ++s) {
    for (char c : std::string("0123456789-")) {
      SCOPED_TRACE(testing::Message() << "style " << s << " '" << c << "'");
      const mounts::DamageGlyph& a = mounts::damage_glyph(s, 0, index_of(c));
      for (int column : {2, 4}) {
        const mounts::DamageGlyph& b = mounts::damage_glyph(s, column, index_of(c));
        EXPECT_EQ(b.back_frame, a.back_frame + 22 * column);
        EXPECT_EQ(b.advance, a.advance);
        EXPECT_EQ(b.back_x, a.back_x);
        EXPECT_EQ(b.back_y, a.back_y);
        EXPECT_EQ(b.front_x, a.front_x);
        EXPECT_EQ(b.front_y, a.front_y);
      }
      if (c == '-') continue;
      // A smaller front_y reaches higher above the baseline: for '0' in the first style, column 1
      // has -25.25 against -15.62 in column 0.
      EXPECT_LT(mounts::damage_glyph(s, 1, index_of(c)).front_y, a.front_y) << "column 1 the tallest";
      EXPECT_GT(mounts::damage_glyph(s, 3, index_of(c)).front_y, a.front_y) << "column 3 the shortest";
      EXPECT_GT(mounts::damage_glyph(s, 1, index_of(c)).advance, a.advance);
      EXPECT_LT(mounts::damage_glyph(s, 3, index_of(c)).advance, a.advance);
    }
  }
}

TEST(DamageGlyphTable, OutOfRangeLookupsAreAbsent) {
  // The last usable values are style 4, column 6 and glyph 22, so 5, 7 and 23 are each one step
  // too far.
  for (const auto& [s, c, g] : {std::tuple{-1, 0, 0}, {5, 0, 0}, {0, -1, 0}, {0, 7, 0}, {0, 0, -1}, {0, 0, 23}}) {
    EXPECT_EQ(mounts::damage_glyph(s, c, g).advance, 0.0f);
    EXPECT_EQ(mounts::damage_glyph(s, c, g).back_frame, -1);
    EXPECT_EQ(mounts::damage_glyph_box(s, c, g).width, 0);
  }
  EXPECT_EQ(mounts::damage_glyph_index('\0'), -1);
  EXPECT_EQ(mounts::damage_glyph_index('x'), -1);
  EXPECT_EQ(mounts::damage_glyph_index('u'), 22);
  // An unknown column gives an empty string and not null, so a caller can walk it without a test.
  EXPECT_STREQ(mounts::damage_column_characters(9), "");
}

TEST(DamageKindColumn, MapsKindsToColumns) {
  // Kind 7 shares column 5 with kind 5, because that column's letters spell both words. Kinds past
  // the table, such as 8 and 255, fall back to column 0.
  const int want[9] = {0, 1, 2, 3, 4, 5, 6, 5, 0};
  for (int kind = 0; kind < 9; ++kind) EXPECT_EQ(mounts::damage_kind_column(static_cast<std::uint8_t>(kind)), want[kind]);
  EXPECT_EQ(mounts::damage_kind_column(255), 0);
}

TEST_F(DamageGlyphString, PlacesEachPictureFromThePenAndBaselineBackPassFirst) {
  mounts::draw_damage_glyph_string(0, 0, "10", 100.0f, 50.0f, 1.0f, 1.0f, 0.75f);
  const mounts::DamageGlyph& one = mounts::damage_glyph(0, 0, index_of('1'));
  const mounts::DamageGlyph& zero = mounts::damage_glyph(0, 0, index_of('0'));
  ASSERT_EQ(drawn_frames(), (std::vector<int>{2, 0, 3, 1})) << "both outlines, then both faces";
  // The advances 11.25 and 16.75 make 28, so the pen starts at 100 - 14 = 86. The outline of '1'
  // lands at 83 and its face at 87; '0' starts from 97.25, with its outline at 92.25.
  const float width = one.advance + zero.advance;
  const float pen = 100.0f - width * 0.5f;
  const auto& d = sheet_.draws();
  struct Want {
    float x, y;
  };
  const Want want[4] = {{pen + one.back_x, 50.0f + one.back_y},
                        {pen + one.advance + zero.back_x, 50.0f + zero.back_y},
                        {pen + one.front_x, 50.0f + one.front_y},
                        {pen + one.advance + zero.front_x, 50.0f + zero.front_y}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(at_x(d[i]), want[i].x, 1e-4);
    EXPECT_NEAR(at_y(d[i]), want[i].y, 1e-4);
    EXPECT_FLOAT_EQ(d[i].params.scale, 1.0f);
    EXPECT_FLOAT_EQ(d[i].params.alpha, 0.75f);
    EXPECT_FALSE(d[i].params.tint);
  }
}

TEST_F(DamageGlyphString, ColumnsFollowTheKind) {
  struct Case {
    std::uint8_t kind;
    const char* text;
    std::string shown;  // the characters that get pictures
    int column;
  };
  // A character the column lacks is dropped and the rest still appear: column 5 has no 'D', so
  // "Dead!" shows as "ead!" for kind 5.
  const Case cases[] = {
      {7, "Failed!", "Failed!", 5}, {5, "Immune", "Immune", 5}, {5, "Dead!", "ead!", 5},
      {6, "Dead!", "Dead!", 6},     {4, "-35", "-35", 4},       {1, "900", "900", 1},
      {0, "12", "12", 0},           {200, "-7", "-7", 0},       {3, "7", "7", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    sheet_.clear();
    mounts::draw_damage_glyph_string(2, c.kind, c.text, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f);
    std::vector<int> want;
    // The outlines of the whole string come before the first face, so no outline covers a
    // neighbour's face.
    for (int layer = 0; layer < 2; ++layer) {
      for (char ch : c.shown) {
        const mounts::DamageGlyph& g = mounts::damage_glyph(2, c.column, index_of(ch));
        want.push_back(layer == 0 ? g.back_frame : g.front_frame);
      }
    }
    EXPECT_EQ(drawn_frames(), want);
  }
}

TEST_F(DamageGlyphString, TextsWithoutGlyphsInTheColumnDrawNothing) {
  mounts::draw_damage_glyph_string(0, 6, "1234567890", 0, 0, 1, 1, 1);  // digits in column 6
  mounts::draw_damage_glyph_string(0, 0, "Immune", 0, 0, 1, 1, 1);      // letters in a digit column
  mounts::draw_damage_glyph_string(0, 0, "xyz +", 0, 0, 1, 1, 1);
  mounts::draw_damage_glyph_string(0, 0, "", 0, 0, 1, 1, 1);
  mounts::draw_damage_glyph_string(0, 0, nullptr, 0, 0, 1, 1, 1);
  for (int style : {-1, 5, 1000}) mounts::draw_damage_glyph_string(style, 0, "12", 0, 0, 1, 1, 1);
  // An alpha of 0.004 already counts as invisible, even with a good style, column and text.
  mounts::draw_damage_glyph_string(0, 0, "12", 0, 0, 1, 1, 0.004f);
  EXPECT_TRUE(sheet_.draws().empty());
  // Without a sheet nothing is drawn either.
  mounts::set_damage_glyph_sheet(nullptr);
  mounts::draw_damage_glyph_string(0, 0, "12", 0, 0, 1, 1, 1);
  EXPECT_TRUE(sheet_.draws().empty());
}

TEST_F(DamageGlyphString, SkippedCharactersTakeNoRoom) {
  mounts::draw_damage_glyph_string(1, 0, "35", 40.0f, 10.0f, 1.0f, 1.0f, 1.0f);
  const std::vector<RecordingSprite::Draw> plain = sheet_.draws();
  sheet_.clear();
  // Equal x positions show two things: dropped characters do not move the pen, and they are left
  // out of the width used for centring.
  mounts::draw_damage_glyph_string(1, 0, "3x+5?", 40.0f, 10.0f, 1.0f, 1.0f, 1.0f);
  ASSERT_EQ(sheet_.draws().size(), plain.size());
  for (std::size_t i = 0; i < plain.size(); ++i) {
    EXPECT_EQ(sheet_.draws()[i].frame, plain[i].frame);
    EXPECT_FLOAT_EQ(at_x(sheet_.draws()[i]), at_x(plain[i]));
  }
}

TEST_F(DamageGlyphString, PopTwoDoublesTheWidthAroundTheSameCentre) {
  const float cx = 300.0f;
  const float cy = 200.0f;
  mounts::draw_damage_glyph_string(3, 1, "48", cx, cy, 1.0f, 1.0f, 1.0f);
  const std::vector<RecordingSprite::Draw> once = sheet_.draws();
  // Scale and pop are multiplied, so all three pairs come to 2 and must give the same picture.
  // Offsets, advances and picture size grow by that factor about the centre.
  for (const auto& [scale, pop] : {std::pair{1.0f, 2.0f}, {2.0f, 1.0f}, {0.5f, 4.0f}}) {
    SCOPED_TRACE(testing::Message() << scale << " x " << pop);
    sheet_.clear();
    mounts::draw_damage_glyph_string(3, 1, "48", cx, cy, scale, pop, 1.0f);
    const auto& twice = sheet_.draws();
    ASSERT_EQ(twice.size(), once.size());
    for (std::size_t i = 0; i < once.size(); ++i) {
      EXPECT_EQ(twice[i].frame, once[i].frame);
      EXPECT_NEAR(at_x(twice[i]) - cx, 2.0f * (at_x(once[i]) - cx), 1e-3);
      EXPECT_NEAR(at_y(twice[i]) - cy, 2.0f * (at_y(once[i]) - cy), 1e-3);
      EXPECT_FLOAT_EQ(twice[i].params.scale, 2.0f);
    }
  }
  // The string's ends sit symmetrically about the centre.
  const mounts::DamageGlyph& four = mounts::damage_glyph(3, 1, index_of('4'));
  const mounts::DamageGlyph& eight = mounts::damage_glyph(3, 1, index_of('8'));
  // The loop leaves the draws of its last pair here. Index 2 is the face of '4', after the two
  // outlines, so taking off its doubled offset gives back the pen.
  const float pen = at_x(sheet_.draws()[2]) - 2.0f * four.front_x;
  EXPECT_NEAR(pen + 2.0f * (four.advance + eight.advance) - cx, cx - pen, 1e-3);
}

TEST_F(DamageGlyphString, AlphaIsCappedAndSubPixelsKept) {
  // The pen is 10.3 - 8.375 = 1.925, so the outline starts at -3.075. That is stored as pixel -4
  // and fraction 0.925: rounding down, not towards zero, keeps the fraction between 0 and 1.
  mounts::draw_damage_glyph_string(0, 0, "0", 10.3f, 20.0f, 1.0f, 1.0f, 3.0f);
  ASSERT_EQ(sheet_.draws().size(), 2u);
  for (const auto& d : sheet_.draws()) {
    EXPECT_FLOAT_EQ(d.params.alpha, 1.0f);
    EXPECT_GE(d.params.offset_x, 0.0f);
    EXPECT_LT(d.params.offset_x, 1.0f);
    EXPECT_GE(d.params.offset_y, 0.0f);
    EXPECT_LT(d.params.offset_y, 1.0f);
  }
  EXPECT_NEAR(at_y(sheet_.draws()[1]), 20.0f - 15.62f, 1e-4);
  sheet_.clear();
  mounts::draw_damage_glyph(-1, 0, 0, 1, 1);
  EXPECT_TRUE(sheet_.draws().empty());
  mounts::draw_damage_glyph(5, -0.25f, 0, 1, 1, true, 9, 8, 7);
  ASSERT_EQ(sheet_.draws().size(), 1u);
  EXPECT_EQ(sheet_.draws()[0].x, -1);
  EXPECT_FLOAT_EQ(sheet_.draws()[0].params.offset_x, 0.75f);
  EXPECT_TRUE(sheet_.draws()[0].params.tint);
  EXPECT_EQ(sheet_.draws()[0].params.tint_g, 8);
}

}  // namespace
