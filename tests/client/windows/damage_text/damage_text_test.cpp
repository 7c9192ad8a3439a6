// The styled damage texts over a recording sheet and a recording text
// back-end: what each entry reads, how long it lives, where each style puts
// it and which sheet frames decorate it.
#include "client/windows/damage_text/damage_text.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "client/core/sprite_tables.h"
#include "client/windows/damage_text/damage_style_sprites.h"
#include "client/windows/damage_text/damage_glyphs.h"
#include "tests/support/damage_glyph_reader.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/recording_sprite.h"
#include "tests/support/recording_text.h"

namespace hud = qm::hud;
using hud::DamageTextEntry;
using qm::test::RecordedText;
using qm::test::RecordingSprite;

namespace {

// Builds entries of kind, value, start time and lane, draws them at a chosen clock time and reads
// back what was recorded. The age, clock minus start, decides the phase, so the tests pick times
// inside or past a pop, burst or fade. Numbers and words made of glyph frames are put back
// together from the sheet's recording, while side labels come from the text recording; both pile
// up until cleared. The sheet is shared state and must be set before drawing. Styles run from 1 to
// 5 here, one more than in the glyph table.
constexpr std::int32_t kSheetIndex = 102;

class DamageText : public ::testing::Test {
 protected:
  void SetUp() override {
    sheet_ = new RecordingSprite(800);
    sheets_.set(kSheetIndex, sheet_);
    hud::set_damage_text_sprite(&sheets_, kSheetIndex);
  }
  // The module was given the address of sheets_, so it has to let go before the fixture's members
  // are destroyed.
  void TearDown() override { hud::set_damage_text_sprite(nullptr, 0); }

  using GlyphText = qm::test::DamageGlyphText;
  std::vector<GlyphText> glyph_texts() const { return qm::test::damage_glyph_texts(*sheet_); }
  double centre_x(const GlyphText& t) const { return t.x; }
  double centre_y(const GlyphText& t) const { return t.y; }
  // The last (main) string drawn, which every style draws after its copies.
  GlyphText main_text() const { return glyph_texts().back(); }
  std::vector<GlyphText> texts() const { return glyph_texts(); }
  std::vector<RecordingSprite::Draw> frames(int frame) const {
    std::vector<RecordingSprite::Draw> out;
    for (const auto& d : sheet_->draws()) {
      if (d.frame == frame) out.push_back(d);
    }
    return out;
  }

  qm::test::FreshStatics fresh_;
  qm::test::RecordingText text_;
  SpriteTable sheets_;
  RecordingSprite* sheet_ = nullptr;
};

TEST(DamageTextString, ReadsValuesAndWords) {
  struct Case {
    std::uint8_t kind;
    std::int32_t value;
    const char* text;
    int glyph_set;
  };
  // Kind 4 puts a minus before the number and keeps the number's own, hence the two in
  // "--2147483648". Kinds 5, 6 and 7 ignore the value: 35 and -9 both read "Dead!".
  const Case cases[] = {
      {4, 35, "-35", 4},       {6, 35, "Dead!", 6},  {6, -9, "Dead!", 6},    {5, 0, "Immune", 5},
      {7, 3, "Failed!", 5},    {0, 12, "12", 0},     {1, 900, "900", 1},     {2, 44, "44", 2},
      {3, 7, "7", 3},          {200, -7, "-7", 0},   {8, INT_MAX, "2147483647", 0},
      {4, INT_MIN, "--2147483648", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    EXPECT_EQ(hud::damage_text_string({c.kind, c.value, 0, 0}), c.text);
    EXPECT_EQ(hud::damage_glyph_set(c.kind), c.glyph_set);
    // The text side and the glyph side each map a kind to a column. If they disagreed, a text
    // could lose its letters, as "Immune" does in a digit column.
    EXPECT_EQ(qm::mounts::damage_kind_column(c.kind), c.glyph_set);
  }
}

TEST(DamageTextDuration, FollowsTheStyleTable) {
  // Columns: kinds 1 and 6, kinds 5 and 7, every other kind.
  const std::uint32_t table[5][3] = {
      {1150, 900, 1150}, {1500, 1000, 1300}, {1700, 1700, 1700}, {1100, 800, 900}, {1150, 800, 1150}};
  const std::uint8_t heavy[] = {1, 6};
  const std::uint8_t words[] = {5, 7};
  const std::uint8_t others[] = {0, 2, 3, 4, 8, 255};
  for (int style = 1; style <= 5; ++style) {
    SCOPED_TRACE(style);
    for (auto k : heavy) EXPECT_EQ(hud::damage_text_duration(style, k), table[style - 1][0]);
    for (auto k : words) EXPECT_EQ(hud::damage_text_duration(style, k), table[style - 1][1]);
    for (auto k : others) EXPECT_EQ(hud::damage_text_duration(style, k), table[style - 1][2]);
  }
  // Unknown styles still get a life of 1000, although the draw function shows nothing for them.
  for (int style : {0, 6, -1, 1000}) EXPECT_EQ(hud::damage_text_duration(style, 1), 1000u) << style;
}

TEST_F(DamageText, AnEntryLivesUntilJustBeforeItsDuration) {
  for (int style = 1; style <= 5; ++style) {
    for (std::uint8_t kind : {0, 1, 5}) {
      SCOPED_TRACE(testing::Message() << "style " << style << " kind " << int(kind));
      // For style 1 and kind 0 the life is 1150, so from a start of 5000 the entry is gone at
      // 6150, all but gone at 6149 and still drawn at 6130.
      const std::uint32_t d = hud::damage_text_duration(style, kind);
      const DamageTextEntry e{kind, 35, 5000, 0};
      text_.clear();
      sheet_->clear();
      hud::draw_damage_text(style, &e, 1, 100, 100, 1.0f, 5000 + d);
      EXPECT_TRUE(text_.draws.empty());
      EXPECT_TRUE(sheet_->draws().empty());
      // The last milliseconds fade below what the glyph drawer shows (an
      // alpha of 0.004), so the entry's glyphs are seen fading 20 ms before.
      hud::draw_damage_text(style, &e, 1, 100, 100, 1.0f, 5000 + d - 1);
      // This also holds with no glyphs at all, since a string this faint may leave none.
      for (const auto& t : glyph_texts()) EXPECT_LT(t.alpha, 0.01f);
      sheet_->clear();
      hud::draw_damage_text(style, &e, 1, 100, 100, 1.0f, 5000 + d - 20);
      const auto fading = glyph_texts();
      ASSERT_FALSE(fading.empty());
      EXPECT_LT(fading.back().alpha, 0.1f);
    }
  }
}

TEST_F(DamageText, NothingWithoutSheetEntriesOrAKnownStyle) {
  // At 1100 the entry is 100 old and well within its life, so an empty recording comes from the
  // bad argument and not from age.
  const DamageTextEntry e{1, 35, 1000, 0};
  hud::draw_damage_text(0, &e, 1, 0, 0, 1.0f, 1100);
  hud::draw_damage_text(6, &e, 1, 0, 0, 1.0f, 1100);
  hud::draw_damage_text(1, nullptr, 1, 0, 0, 1.0f, 1100);
  hud::draw_damage_text(1, &e, 0, 0, 0, 1.0f, 1100);
  hud::draw_damage_text(1, &e, -3, 0, 0, 1.0f, 1100);
  EXPECT_TRUE(text_.draws.empty());
  EXPECT_TRUE(sheet_->draws().empty());

  // An index the table does not hold, or a negative one, is no sheet.
  hud::set_damage_text_sprite(&sheets_, 999);
  EXPECT_FALSE(hud::damage_text_sprite_loaded());
  hud::set_damage_text_sprite(&sheets_, -1);
  EXPECT_FALSE(hud::damage_text_sprite_loaded());
  hud::set_damage_text_sprite(nullptr, kSheetIndex);
  EXPECT_FALSE(hud::damage_text_sprite_loaded());
  for (int style = 1; style <= 5; ++style) hud::draw_damage_text(style, &e, 1, 0, 0, 1.0f, 1100);
  hud::draw_damage_text_preview(10, 10, 1.0f);
  EXPECT_TRUE(text_.draws.empty());
  EXPECT_TRUE(sheet_->draws().empty());
  // The frame drawer lost the sheet with the last call.
  hud::draw_damage_sprite_frame(710, 0, 0, 1, 1, false, 0, 0, 0);
  EXPECT_TRUE(sheet_->draws().empty());
  hud::set_damage_text_sprite(&sheets_, kSheetIndex);
  EXPECT_TRUE(hud::damage_text_sprite_loaded());
}

TEST_F(DamageText, EachStyleDrawsItsOwnLookOfTheGlyphs) {
  struct Case {
    std::uint8_t kind;
    std::int32_t value;
    const char* shown;
  };
  // Kind 7 reads "Failed!" from the column "Immune" shares; kind 4 gets its minus.
  const Case cases[] = {{0, 35, "35"}, {4, 12, "-12"}, {7, 0, "Failed!"}, {6, 0, "Dead!"}};
  for (int style = 1; style <= 5; ++style) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "style " << style << " kind " << int(c.kind));
      sheet_->clear();
      const DamageTextEntry e{c.kind, c.value, 1000, 0};
      hud::draw_damage_text(style, &e, 1, 400, 300, 1.0f, 1300);
      const auto shown = texts();
      ASSERT_FALSE(shown.empty());
      EXPECT_EQ(shown.back().text, c.shown);
      // Style 1 draws with glyph style 0, and so on up to style 5 with glyph style 4.
      EXPECT_EQ(shown.back().style, style - 1);
    }
  }
}

TEST_F(DamageText, StackShowsAtMostSixOldestFirst) {
  std::vector<DamageTextEntry> entries;
  // Later entries start earlier: entry 0 at 2000, entry 7 at 1930. Entries 6 and 7 fall past the
  // limit of six, and the rest are drawn from the highest index down, so the newest comes last,
  // over the others.
  for (int i = 0; i < 8; ++i) entries.push_back({0, 100 + i, 2000u - 10u * i, 0});
  hud::draw_damage_text(3, entries.data(), 8, 300, 300, 1.0f, 2100);
  std::vector<std::string> seen;
  const auto shown = texts();
  for (const auto& t : shown) seen.push_back(t.text);
  const std::vector<std::string> expected{"105", "104", "103", "102", "101", "100"};
  ASSERT_EQ(seen, expected);
  // Entry 0 sits lowest; the others step up as it settles.
  EXPECT_NEAR(centre_y(shown[5]), 300 + 30, 1);
  // Smaller y is higher up, and shown[0] is entry 5, the oldest one left.
  for (int i = 0; i < 5; ++i) EXPECT_LT(centre_y(shown[i]), centre_y(shown[i + 1])) << i;
}

TEST_F(DamageText, LanesStepSidewaysByStyle) {
  struct Case {
    int style;
    double step;
  };
  // k = 2 keeps rounding out of the way; ages past every pop and slide.
  const Case cases[] = {{1, 46}, {2, 40}, {4, 22}, {5, 42}};
  const double k = 2.0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    std::vector<double> xs;
    std::vector<double> ys;
    for (std::uint8_t lane = 0; lane <= 4; ++lane) {
      sheet_->clear();
      const DamageTextEntry e{0, 55, 1000, lane};
      hud::draw_damage_text(c.style, &e, 1, 500, 500, static_cast<float>(k), 1000 + 300);
      // main_text() takes the last string, so an empty list has to stop the test first.
      ASSERT_FALSE(glyph_texts().empty());
      xs.push_back(centre_x(main_text()));
      ys.push_back(centre_y(main_text()));
    }
    // Lane 0 stays in the middle; the next go right, left, then twice as far right and left. For
    // style 1 a step is 46 * 2 = 92 pixels, so lane 3 sits 184 to the right and lane 4 sits 184 to
    // the left.
    const double steps[] = {0, 1, -1, 2, -2};
    for (int lane = 1; lane <= 4; ++lane) {
      EXPECT_NEAR(xs[lane] - xs[0], steps[lane] * c.step * k, 1.01) << "lane " << lane;
    }
    EXPECT_EQ(ys[4], ys[3]) << "lanes above 3 climb no further";
  }
}

TEST_F(DamageText, PopBurstsAreTintedByKindAndCrushFlashes) {
  struct Case {
    std::uint8_t kind;
    int r, g, b;
    bool flash;
  };
  const Case cases[] = {{1, 255, 70, 50, true}, {6, 255, 60, 30, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    sheet_->clear();
    const DamageTextEntry e{c.kind, 99, 1000, 0};
    // The burst begins 90 after the start, and 130 later its alpha has dropped from 0.85 to half
    // of that, 0.425.
    hud::draw_damage_text(1, &e, 1, 200, 200, 1.0f, 1000 + 90 + 130);
    const auto bursts = frames(hud::kDamageBurstFrame);
    ASSERT_EQ(bursts.size(), 1u);
    EXPECT_TRUE(bursts[0].params.tint);
    EXPECT_EQ(bursts[0].params.tint_r, c.r);
    EXPECT_EQ(bursts[0].params.tint_g, c.g);
    EXPECT_EQ(bursts[0].params.tint_b, c.b);
    EXPECT_NEAR(bursts[0].params.alpha, 0.5f * 0.85f, 1e-4);
    // Kind 1 gets the flash in addition to the burst; kind 6 has the burst alone.
    const auto flashes = frames(hud::kDamageFlashFrame);
    EXPECT_EQ(flashes.size(), c.flash ? 1u : 0u);
    if (c.flash) {
      EXPECT_FALSE(flashes[0].params.tint);
    }
  }
  // A plain hit has neither: only its glyphs.
  sheet_->clear();
  const DamageTextEntry plain{0, 99, 1000, 0};
  hud::draw_damage_text(1, &plain, 1, 200, 200, 1.0f, 1220);
  ASSERT_FALSE(sheet_->draws().empty());
  // The first glyph style takes frames 0 to 141, so a burst or a flash, which lie beyond the glyph
  // frames, would fail here.
  for (const auto& d : sheet_->draws()) EXPECT_LT(d.frame, 142) << "a glyph of the first look";
  ASSERT_EQ(glyph_texts().size(), 1u);
  EXPECT_EQ(glyph_texts()[0].text, "99");
}

TEST_F(DamageText, PopShrinksWithEchoesThenStands) {
  const DamageTextEntry e{0, 7, 1000, 0};
  // At age 0 the text stands at 0.5 * 3 = 1.5. The first echo drawn is three steps of 0.28 larger,
  // 1.5 * 1.84 = 2.76, at a third of alpha 0.22.
  hud::draw_damage_text(1, &e, 1, 200, 200, 0.5f, 1000);
  auto shown = texts();
  ASSERT_EQ(shown.size(), 4u) << "three echoes and the text";
  EXPECT_NEAR(shown.back().scale, 0.5f * 3.0f, 1e-4) << "three times as large";
  EXPECT_NEAR(shown[0].scale, 0.5f * 3.0f * (1.0f + 0.28f * 3), 1e-4);
  EXPECT_NEAR(shown[0].alpha, 0.22f / 3.0f, 1e-4);
  for (const auto& t : shown) EXPECT_NEAR(centre_x(t), 200.0, 1e-3) << "echoes share the centre";
  sheet_->clear();
  hud::draw_damage_text(1, &e, 1, 200, 200, 0.5f, 1200);
  shown = texts();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NEAR(shown.back().scale, 0.5f, 1e-4);
}

// The scatter follows from the start time and not from the value or the place, so an entry keeps
// its sparks from one draw to the next.
TEST_F(DamageText, EqualStartTimesGiveEqualSparks) {
  const DamageTextEntry a{1, 10, 4321, 0};
  const DamageTextEntry b{1, 99, 4321, 0};
  const DamageTextEntry c{1, 10, 4322, 0};
  // Drawing at start + 300 gives the entries the same age, and taking x off leaves just the
  // scatter, so a and b can be compared although they stand at 100 and 400.
  auto sparks_of = [&](const DamageTextEntry& e, float x) {
    sheet_->clear();
    hud::draw_damage_text(2, &e, 1, x, 100, 1.0f, e.start + 300);
    std::vector<std::pair<float, float>> out;
    for (const auto& d : frames(hud::kDamageSparkFrame)) {
      out.push_back({d.x + d.params.offset_x - x, d.y + d.params.offset_y});
    }
    return out;
  };
  const auto first = sparks_of(a, 100);
  ASSERT_FALSE(first.empty());
  const auto second = sparks_of(b, 400);
  ASSERT_EQ(first.size(), second.size());
  for (std::size_t i = 0; i < first.size(); ++i) {
    EXPECT_NEAR(first[i].first, second[i].first, 1e-3);
    EXPECT_NEAR(first[i].second, second[i].second, 1e-3);
  }
  EXPECT_NE(sparks_of(c, 100), first) << "another start scatters them elsewhere";
  // Crush sparks cycle through the crush colours; dead ones through theirs.
  const DamageTextEntry dead{6, 0, 4321, 0};
  sheet_->clear();
  hud::draw_damage_text(2, &dead, 1, 100, 100, 1.0f, 4321 + 300);
  for (const auto& d : frames(hud::kDamageSparkFrame)) {
    EXPECT_TRUE(d.params.tint);
    const bool known = (d.params.tint_r == 255 && d.params.tint_g == 106) ||
                       (d.params.tint_r == 255 && d.params.tint_g == 176) ||
                       (d.params.tint_r == 200 && d.params.tint_g == 30);
    EXPECT_TRUE(known);
  }
}

TEST_F(DamageText, SlideLabelsCrushAndMagic) {
  struct Case {
    std::uint8_t kind;
    const char* word;
    std::uint8_t r, g, b;
    int glyph_height;
  };
  const Case cases[] = {{1, "CRUSH", 255, 90, 70, 42}, {2, "MAGIC", 138, 200, 255, 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    text_.clear();
    sheet_->clear();
    const DamageTextEntry e{c.kind, 40, 1000, 0};
    hud::draw_damage_text(5, &e, 1, 300, 300, 1.0f, 1300);
    // The label goes through the text back-end and not through the sheet, so the two recordings
    // are read separately.
    const RecordedText* label = text_.last(c.word);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->font, -4);
    EXPECT_EQ(label->colour.r, c.r);
    EXPECT_EQ(label->colour.g, c.g);
    EXPECT_EQ(label->colour.b, c.b);
    EXPECT_EQ(label->size, 15) << "round(13 k) + 2";
    const auto numbers = texts();
    ASSERT_FALSE(numbers.empty());
    const GlyphText& number = numbers.back();
    EXPECT_EQ(number.text, "40");
    EXPECT_EQ(number.style, 4);
    // The label's y is its top edge, so half the text height is added to compare centres.
    const double label_centre = label->y + text_.truetype_height / 2.0;
    // The gap grows with the digits: 42 * 0.62 + 8 is about 34 for kind 1, and 30 * 0.62 + 8 is
    // 26.6 for kind 2. The tolerance leaves one pixel for rounding.
    EXPECT_NEAR(centre_y(number) - label_centre, c.glyph_height * 0.62 + 8, 1.01);
  }
  text_.clear();
  sheet_->clear();
  const DamageTextEntry plain{0, 40, 1000, 0};
  hud::draw_damage_text(5, &plain, 1, 300, 300, 1.0f, 1300);
  EXPECT_TRUE(text_.texts().empty()) << "no label for a plain hit";
  ASSERT_EQ(texts().size(), 1u);
}

TEST_F(DamageText, ScatterStreaksHeavyHits) {
  const DamageTextEntry e{6, 40, 1000, 0};
  // The streak is there at age 100 and gone by 420, while the entry itself lives to 1100 in this
  // style.
  hud::draw_damage_text(4, &e, 1, 300, 300, 1.0f, 1100);
  const auto streaks = frames(hud::kDamageStreakFrame);
  ASSERT_EQ(streaks.size(), 1u);
  EXPECT_EQ(streaks[0].params.tint_g, 90);
  EXPECT_EQ(streaks[0].params.tint_b, 70);
  sheet_->clear();
  hud::draw_damage_text(4, &e, 1, 300, 300, 1.0f, 1420);
  EXPECT_TRUE(frames(hud::kDamageStreakFrame).empty());
}

TEST_F(DamageText, SpriteFramesLandOnFractionalPoints) {
  // The point is split into a whole pixel and a fraction, 10.25 into 10 and 0.25, so the exact
  // place is kept.
  hud::draw_damage_text_preview(10.25f, 20.75f, 0.3861111f);
  ASSERT_EQ(sheet_->draws().size(), 1u);
  const auto& d = sheet_->draws()[0];
  EXPECT_EQ(d.frame, hud::kDamagePreviewFrame);
  EXPECT_EQ(d.x, 10);
  EXPECT_EQ(d.y, 20);
  EXPECT_FLOAT_EQ(d.params.offset_x, 0.25f);
  EXPECT_FLOAT_EQ(d.params.offset_y, 0.75f);
  EXPECT_FLOAT_EQ(d.params.scale, 0.3861111f);
  EXPECT_FLOAT_EQ(d.params.alpha, 1.0f);
  EXPECT_FALSE(d.params.tint);
  sheet_->clear();
  hud::draw_damage_sprite_frame(-1, 0, 0, 1, 1, false, 0, 0, 0);
  hud::draw_damage_sprite_frame(711, 0, 0, 1, 0.004f, false, 0, 0, 0);
  EXPECT_TRUE(sheet_->draws().empty());
  // -0.5 rounds down to pixel -1, and an alpha of 3 is capped at 1.
  hud::draw_damage_sprite_frame(711, -0.5f, 0, 1, 3.0f, true, 1, 2, 3);
  ASSERT_EQ(sheet_->draws().size(), 1u);
  EXPECT_EQ(sheet_->draws()[0].x, -1);
  EXPECT_FLOAT_EQ(sheet_->draws()[0].params.alpha, 1.0f);
  EXPECT_EQ(sheet_->draws()[0].params.tint_b, 3);
}

TEST_F(DamageText, HostileKindsAndValuesDrawSafely) {
  std::vector<DamageTextEntry> entries;
  // Steps of 17 from 0 to 255 give 16 kinds, and those after 0 have no word or column of their
  // own, so they read as plain numbers. Odd kinds take INT_MIN and even ones INT_MAX, the two ends
  // of the range, and lane 255 lies far past the last sideways step.
  for (int kind = 0; kind < 256; kind += 17) {
    entries.push_back({static_cast<std::uint8_t>(kind), kind % 2 ? INT_MIN : INT_MAX, 1000, 255});
  }
  for (int style = 1; style <= 5; ++style) {
    hud::draw_damage_text(style, entries.data(), static_cast<int>(entries.size()), 0, 0, 1.0f, 1100);
    // A start in the future is an age past every life.
    hud::draw_damage_text(style, entries.data(), static_cast<int>(entries.size()), 0, 0, 1.0f, 900);
  }
  // Makes sure the loop below has draws to look at.
  EXPECT_FALSE(glyph_texts().empty());
  for (const auto& d : sheet_->draws()) {
    // Glyph frames fill 0 to 709, five styles of 142, and five more frames follow, so 714 is the
    // last frame a draw may name.
    EXPECT_GE(d.frame, 0);
    EXPECT_LT(d.frame, 715);
  }
}

}  // namespace
