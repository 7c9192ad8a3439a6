// The font table, the translation hook, the styled text functions and bitmap
// fonts, with recording fakes in place of real fonts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "client/render/color_rules.h"
#include "client/render/text/bitmap_font.h"
#include "client/render/text/font_table.h"
#include "client/render/text/prepared_text.h"
#include "client/render/text/styled_text.h"
#include "client/render/text/text_renderer.h"
#include "client/render/text/utf8_text.h"

namespace {

using namespace qm::shared::text;
using qm::shared::render::RgbaColor;

// Every byte is 6 pixels wide and lines are 14 high.
class FakeTrueType : public ITextRenderer {
 public:
  // Filled as an aggregate, so the member order must match the braces in draw and draw_in_rect. A
  // w and h of -1 mark a call that came through draw, which has no box.
  struct Call {
    int x, y;
    std::string text;
    RgbaColor color;
    int flags;
    int w = -1;
    int h = -1;
    int size = 0;
  };
  std::vector<Call> calls;
  // Counts calls to measure, so a test can tell a wrap that was worked out from one served by a
  // cache.
  int measures = 0;
  // Length in bytes of the longest string passed to measure. A test that reads it sets it back to
  // 0 before each case.
  std::size_t longest_measured = 0;

  bool load_font(const char*) override { return true; }
  bool load_font_by_name(const char*) override { return true; }
  void set_default_size(int) override {}
  void set_hinting(bool) override {}
  void set_hd_mode(bool) override {}
  bool is_loaded() const override { return true; }
  // Depends on the byte count alone and ignores the size argument, so "abcd" is 24 by 14 at any
  // size and a two byte UTF-8 character counts as 12 pixels.
  TextSize measure(const char* text, int, bool) override {
    ++measures;
    longest_measured = std::max(longest_measured, std::strlen(text));
    return {static_cast<std::int32_t>(std::strlen(text)) * 6, 14};
  }
  // Rounds down to whole bytes: 30 pixels fit 5, 3 pixels fit none. A negative width is raised to
  // 0 first, and the result never exceeds the length of the text.
  int fit_chars(const char* text, int max_width, int) override {
    return std::min(static_cast<int>(std::strlen(text)), std::max(max_width, 0) / 6);
  }
  int get_line_height(int) override { return 14; }
  // Reads the colour through the pointer without a check, so callers must pass one. Flags are
  // recorded as -1 because a plain draw has none.
  void draw(int x, int y, const char* text, const RgbaColor* c, int, bool) override {
    calls.push_back({x, y, text, *c, -1});
  }
  void draw_in_rect(int x, int y, int w, int h, const char* text, const RgbaColor* c,
                    std::uint8_t flags, int size, bool) override {
    calls.push_back({x, y, text, *c, flags, w, h, size});
  }
  void batch_begin() override {}
  void batch_end() override {}
};

// Records each frame drawn instead of showing it. A test lowers frames to act as a sheet that is
// short or still loading.
class FakeGlyphs : public BitmapGlyphSource {
 public:
  struct Draw {
    int x, y, frame;
    GlyphDrawParams params;
  };
  int frames = 100;
  std::vector<Draw> draws;
  int frame_count() const override { return frames; }
  // Widths cycle through 10, 11 and 12, so a width taken from the frame can be told apart from one
  // taken from a metrics list.
  int frame_width(int frame) const override { return 10 + frame % 3; }
  void draw_frame(int x, int y, int frame, const GlyphDrawParams& p) override {
    draws.push_back({x, y, frame, p});
  }
};

// Fixture for the tests that go through the global font table. Font 0 is default_font, font -3 is
// numbered, and bitmap slots start empty.
class TextTable : public ::testing::Test {
 protected:
  // The table receives plain pointers to members of this fixture, so they are valid only while the
  // current test runs.
  void SetUp() override {
    set_default_text_renderer(&default_font);
    set_text_renderer(2, &numbered);
    set_bitmap_font_factory(&factory);
  }
  // Undoes all global state a test may have touched, hooks and caches included. Without it the
  // next test would find pointers to destroyed fakes, or texts translated by an earlier hook.
  void TearDown() override {
    set_default_text_renderer(nullptr);
    set_text_renderer(2, nullptr);
    set_bitmap_font_factory(nullptr);
    set_text_translator(nullptr);
    clear_bitmap_fonts();
    clear_text_cache();
    qm::shared::render::color_hook = nullptr;
  }

  FakeTrueType default_font;
  FakeTrueType numbered;
  SFMLBitmapFontFactory factory;
  FakeGlyphs glyphs;
};

// Zero is the default renderer, a negative index n means numbered entry -n - 1, and positive
// indices are bitmap slots. So -1 asks for entry 0, which is unset here and does not fall back to
// the default font.
TEST_F(TextTable, FontIndicesResolveByTheirConvention) {
  EXPECT_EQ(resolve_truetype(0), &default_font);
  EXPECT_EQ(resolve_truetype(-3), &numbered);  // numbered renderer 3 is entry 2
  EXPECT_EQ(resolve_truetype(-1), nullptr);
  EXPECT_EQ(resolve_truetype(-6), nullptr);
  EXPECT_EQ(resolve_truetype(1), nullptr);
  EXPECT_EQ(get_text_renderer(5), nullptr);
  EXPECT_EQ(get_text_renderer(-1), nullptr);
  register_bitmap_font_fixed(3, &glyphs, 32, 126, 0);
  EXPECT_NE(resolve_bitmap(3), nullptr);
  EXPECT_EQ(resolve_bitmap(16), nullptr);
  EXPECT_EQ(resolve_bitmap(0), nullptr);
  // A font that does not resolve measures as zero in both halves of the packed result, and drawing
  // with it does nothing, even with a null style.
  EXPECT_EQ(measure_text(16, "abc", 0, false), 0u);
  EXPECT_EQ(measure_text(-6, "abc", 0, false), 0u);
  draw_text(-6, 0, 0, "abc", nullptr);
  draw_text(16, 0, 0, "abc", nullptr);
  EXPECT_TRUE(default_font.calls.empty());
}

TEST_F(TextTable, RegisteringReplacesTheSlotAndRefusesBadIndices) {
  register_bitmap_font_fixed(3, &glyphs, 32, 126, 0);
  IBitmapFont* first = resolve_bitmap(3);
  register_bitmap_font_fixed(3, &glyphs, 48, 57, 0);
  EXPECT_NE(resolve_bitmap(3), nullptr);
  // 'A' is 65, so the second registration must answer with the fallback width 5. The first one
  // covered 65 and would have given a different font.
  EXPECT_EQ(resolve_bitmap(3)->char_width('A'), 5);  // outside 48..57 now
  (void)first;
  // Neither index may be clamped onto a neighbour, which is why slot 15 is checked afterwards.
  register_bitmap_font_fixed(16, &glyphs, 32, 126, 0);
  register_bitmap_font_fixed(-1, &glyphs, 32, 126, 0);
  EXPECT_EQ(resolve_bitmap(15), nullptr);
  // A null sprite does not leave the earlier font in place: slot 3 ends up empty.
  register_bitmap_font_fixed(3, nullptr, 32, 126, 0);
  EXPECT_EQ(resolve_bitmap(3), nullptr);
  // Fonts are built by the factory, so with none set a valid index and sprite still leave the slot
  // empty.
  set_bitmap_font_factory(nullptr);
  register_bitmap_font_fixed(4, &glyphs, 32, 126, 0);
  EXPECT_EQ(resolve_bitmap(4), nullptr);
}

// The static string keeps the returned pointer alive until the next call. Text must not be null,
// since a std::string cannot be built from it; translate_text has to answer null without calling
// the hook.
const char* shout(const char* text) {
  static std::string last;
  last = std::string(text) + "!";
  return last.c_str();
}

// Lives outside the function because the hook's signature has no room for a context argument. A
// test resets it before counting.
int translations = 0;
const char* counting(const char* text) {
  ++translations;
  return text;
}

TEST_F(TextTable, TranslationHookRunsOncePerTextAndNullStaysNull) {
  EXPECT_STREQ(translate_text("x"), "x");
  set_text_translator(shout);
  EXPECT_STREQ(translate_text("hi"), "hi!");
  EXPECT_EQ(translate_text(nullptr), nullptr);

  // "menu" has not been looked up yet, so its first lookup reaches the new hook and the second is
  // answered from the cache, leaving the count at 1. Clearing the cache makes the third lookup
  // translate again.
  set_text_translator(counting);
  translations = 0;
  EXPECT_EQ(get_text_utf32("menu"), U"menu");
  EXPECT_EQ(get_text_utf32("menu"), U"menu");
  EXPECT_EQ(translations, 1);
  clear_text_cache();
  (void)get_text_utf32("menu");
  EXPECT_EQ(translations, 2);
}

// The cache holds 2048 texts. The next new one throws out all of them rather than the oldest, then
// is stored itself, so the size drops to 1.
TEST_F(TextTable, TextCacheEmptiesWhenFull) {
  for (int i = 0; i < 2048; ++i) (void)get_text_utf32(std::to_string(i).c_str());
  EXPECT_EQ(text_cache_size(), 2048u);
  (void)get_text_utf32("one more");
  EXPECT_EQ(text_cache_size(), 1u);
}

// A sequence cut off by the end of the text decodes to a single zero code point, however many of
// its bytes are present: "a" followed by two of three bytes gives two code points, not three.
TEST(Utf8, DecodingAndCutSequences) {
  const struct {
    const char* text;
    // The zero is appended as a character because a literal would end at it when converted to a
    // string, and the comparison would then miss it.
    std::u32string want;
  } cases[] = {
      {"abc", U"abc"},
      {"\xC3\xA9t\xC3\xA9", U"\u00e9t\u00e9"},
      {"\xE2\x82\xAC", U"\u20ac"},
      {"\xF0\x9F\x98\x80", U"\U0001F600"},
      {"ab\xC3", std::u32string(U"ab") + char32_t(0)},
      {"a\xE2\x82", std::u32string(U"a") + char32_t(0)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(decode_utf8(c.text, std::strlen(c.text)), c.want) << c.text;
  }
}

// The text itself must be the last call, or its own shadow would cover it. Effect 2 adds copies to
// plain text but none to boxed text, and effect 6 adds none to either.
TEST_F(TextTable, EffectCopiesComeFirstInTheirOrder) {
  const struct {
    int effect;
    std::vector<std::pair<int, int>> text_offsets;  // copies then the text
    std::vector<std::pair<int, int>> rect_offsets;
  } cases[] = {
      {0, {{0, 0}}, {{0, 0}}},
      {1, {{1, 0}, {0, 0}}, {{1, 0}, {0, 0}}},
      {2, {{0, 1}, {1, 1}, {0, 0}}, {{0, 0}}},
      {3, {{1, 1}, {0, 1}, {1, 0}, {0, 0}}, {{1, 1}, {0, 1}, {1, 0}, {0, 0}}},
      {4, {{0, 1}, {1, 1}, {1, 0}, {2, 1}, {0, 0}}, {{0, 1}, {1, 1}, {1, 0}, {2, 1}, {0, 0}}},
      {5, {{1, 1}, {0, 0}}, {{1, 1}, {0, 0}}},
      {6, {{0, 0}}, {{0, 0}}},
  };
  for (const auto& c : cases) {
    TextStyle style;
    style.color = {10, 20, 30, 255};
    style.effect = c.effect;
    default_font.calls.clear();
    draw_text(0, 100, 200, "t", &style);
    ASSERT_EQ(default_font.calls.size(), c.text_offsets.size()) << c.effect;
    for (std::size_t i = 0; i < c.text_offsets.size(); ++i) {
      EXPECT_EQ(default_font.calls[i].x, 100 + c.text_offsets[i].first);
      EXPECT_EQ(default_font.calls[i].y, 200 + c.text_offsets[i].second);
    }
    // The copies may have other colours, but the final call must carry the style's own.
    EXPECT_EQ(default_font.calls.back().color.r, 10);
    default_font.calls.clear();
    draw_text_in_rect(0, 100, 200, 50, 20, "t", &style, 5);
    ASSERT_EQ(default_font.calls.size(), c.rect_offsets.size()) << c.effect;
    EXPECT_EQ(default_font.calls.back().flags, 5);
  }
}

// Red gains 90, green 55 and blue 50, and alpha becomes 255 whatever it was. The first input lands
// one below the top on each channel (164 + 90 = 254), the second exactly on 255.
TEST_F(TextTable, BrighteningAndBlackCopies) {
  const RgbaColor b1 = brightened({164, 199, 204, 10});
  EXPECT_EQ(b1.r, 254);
  EXPECT_EQ(b1.g, 254);
  EXPECT_EQ(b1.b, 254);
  EXPECT_EQ(b1.a, 255);
  const RgbaColor b2 = brightened({165, 200, 205, 10});
  EXPECT_EQ(b2.r, 255);
  EXPECT_EQ(b2.g, 255);
  EXPECT_EQ(b2.b, 255);
  TextStyle style;
  style.color = {100, 100, 100, 255};
  // Effect 5 draws its copy in black, so call 0 has red 0 although the text has 100.
  style.effect = 5;
  draw_text(0, 0, 0, "t", &style);
  EXPECT_EQ(default_font.calls[0].color.r, 0);
  EXPECT_EQ(default_font.calls[0].color.a, 255);
}

// A fading line (the quit screen's credits) takes its shadow and glow copies
// with it instead of leaving them opaque.
TEST_F(TextTable, CopiesFadeWithTheirText) {
  struct Case {
    int effect;
    std::uint8_t alpha;
    std::uint8_t copy_alpha;
  };
  // The copy's alpha equals the text's for black copies (effect 5) and for the others tried. At
  // alpha 0 the copies are still sent, just fully transparent.
  const Case cases[] = {{5, 255, 255}, {5, 128, 128}, {5, 0, 0}, {3, 51, 51}, {1, 102, 102}};
  for (const Case& c : cases) {
    TextStyle style;
    style.color = {100, 100, 100, c.alpha};
    style.effect = c.effect;
    default_font.calls.clear();
    draw_text(0, 0, 0, "t", &style);
    ASSERT_GE(default_font.calls.size(), 2u);
    EXPECT_EQ(default_font.calls[0].color.a, c.copy_alpha) << c.effect << " " << int(c.alpha);
    EXPECT_EQ(default_font.calls.back().color.a, c.alpha);
    default_font.calls.clear();
    // Boxed text takes its own path to the renderer, so the same fade is checked there too.
    draw_text_in_rect(0, 0, 0, 50, 20, "t", &style, 5);
    ASSERT_GE(default_font.calls.size(), 2u);
    EXPECT_EQ(default_font.calls[0].color.a, c.copy_alpha) << c.effect << " in a box";
  }
}

TEST_F(TextTable, ColourHookChangesTheStyleColour) {
  // The hook writes its colour into the buffer it is given and returns that pointer. TearDown
  // removes it again.
  qm::shared::render::color_hook = [](RgbaColor* out, const RgbaColor*) -> const RgbaColor* {
    *out = {1, 2, 3, 4};
    return out;
  };
  TextStyle style;
  style.effect = 1;
  draw_text(0, 0, 0, "t", &style);
  // Call 0 is the copy and call 1 the text. The hook must run before brightening: 1 + 90 = 91,
  // whereas the style's own red would give another value.
  EXPECT_EQ(default_font.calls[1].color.r, 1);
  EXPECT_EQ(default_font.calls[0].color.r, 91);  // brightened from the hooked colour
}

// Texts kept with their font looked up once reach the faces exactly as
// draw_text_in_rect's plain style sends them, colour hook included; fonts
// without a face take the long way.
TEST_F(TextTable, PreparedFontsDrawWhatTheBoxedTextDraws) {
  register_bitmap_font(1, &glyphs, 32, 126, 0, {});
  // The result depends on the input, so the number of times the hook runs shows: red 200 becomes
  // 100 after one pass and would be 50 after two.
  const auto hook = [](RgbaColor* out, const RgbaColor* in) -> const RgbaColor* {
    *out = {static_cast<std::uint8_t>(in->r / 2), 2, 3, 4};
    return out;
  };
  const struct {
    int font;
    const char* text;
    bool hooked;
  } cases[] = {{0, "Damage", false}, {-3, "Sword", false}, {-3, "Sword", true},
               {-1, "no face", false}, {1, "ab", false}, {0, "", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.font) + " " + c.text);
    // The plus sign turns the lambda into a function pointer; without it the lambda and nullptr
    // have no common type for the conditional.
    qm::shared::render::color_hook = c.hooked ? +hook : nullptr;
    // Clears all three recorders, runs the given drawing code and turns what they caught into
    // strings, so both ways of drawing can be compared as a whole. Text entries hold position,
    // box, size, flags, red, alpha and text.
    auto drawn = [&](auto draw) {
      default_font.calls.clear();
      numbered.calls.clear();
      glyphs.draws.clear();
      draw();
      std::vector<std::string> out;
      for (const FakeTrueType* face : {&default_font, &numbered}) {
        for (const auto& d : face->calls) {
          out.push_back(std::to_string(d.x) + "," + std::to_string(d.y) + " " +
                        std::to_string(d.w) + "x" + std::to_string(d.h) + " s" +
                        std::to_string(d.size) + " f" + std::to_string(d.flags) + " #" +
                        std::to_string(d.color.r) + "." + std::to_string(d.color.a) + " " + d.text);
        }
      }
      for (const auto& g : glyphs.draws) out.push_back("glyph " + std::to_string(g.x));
      return out;
    };
    const RgbaColor colour{200, 100, 50, 255};
    const auto boxed = drawn([&] {
      TextStyle style;
      style.color = colour;
      style.size = 11;
      draw_text_in_rect(c.font, 30, 40, 80, 16, c.text, &style, 4);
    });
    const auto prepared = drawn([&] {
      draw_prepared_text_in_rect(prepare_font(c.font), 30, 40, 80, 16, c.text, colour, 11, 4);
    });
    EXPECT_EQ(prepared, boxed);
    // Guards against both ways agreeing only because neither drew: the output may be empty just
    // for font -1, which has no face, and for the empty text.
    EXPECT_EQ(boxed.empty(), c.font == -1 || *c.text == '\0');
  }
}

// With 6 pixels a byte, width 30 fits 5 bytes of "abcd efgh", so the break goes to the blank at
// position 4. A blank at position 0 is no break point, as it would give an empty line. Width 0
// means no wrapping at all.
TEST_F(TextTable, WrapRules) {
  const struct {
    const char* text;
    int width;
    std::vector<std::string> lines;
  } cases[] = {
      {"abcd efgh", 30, {"abcd", "efgh"}},      // the blank at the break is dropped
      {"abcdefghij", 24, {"abcd", "efgh", "ij"}},  // no blank: cut at the fit count
      {" abcdefg", 24, {" abc", "defg"}},        // only blank at position 0
      {"ab  cd", 18, {"ab", " cd"}},            // further blanks stay
      {"short", 100, {"short"}},
      {"anything long", 0, {"anything long"}},
      {"x", 3, {"x"}},                           // fits nothing: still one character
      {"\xC3\xA9\xE2\x82\xAC", 3, {"\xC3\xA9", "\xE2\x82\xAC"}},  // whole UTF-8 sequences
  };
  for (const auto& c : cases) {
    std::vector<std::string> lines;
    wrap_text_lines(0, c.text, c.width, lines);
    EXPECT_EQ(lines, c.lines) << c.text << " @" << c.width;
  }
  std::vector<std::string> empty;
  // Empty text still yields one empty line, not an empty list.
  wrap_text_lines(0, "", 10, empty);
  EXPECT_EQ(empty, std::vector<std::string>{""});
}

// Notices and names from the server: a word longer than many lines, a text
// of blanks only, a bitmap text past 511 bytes. Every line fits its width,
// no byte is lost, and no line of a long text measures the whole rest.
TEST_F(TextTable, WrappedServerTextsKeepEveryLineInsideTheWidth) {
  // Characters 32 to 126 make 95 entries. Each is 10 wide, as is the fallback, so a line's width
  // is simply ten times its bytes.
  BitmapFontMetrics tens{std::vector<std::int32_t>(95, 10), 10, false};
  register_bitmap_font(1, &glyphs, 32, 126, 0, tens);
  const struct {
    const char* name;
    int font;
    std::string text;
    int width;
    int per_byte;
  } cases[] = {
      {"a long word", 0, std::string(20000, 'w'), 60, 6},
      {"blanks only", 0, std::string(40, ' '), 18, 6},
      {"words then a long word", 0, "a b " + std::string(300, 'z') + " c", 60, 6},
      {"a long bitmap word", 1, std::string(2000, 'b'), 95, 10},
      {"a bitmap text whose first 511 bytes fit", 1, std::string(800, 'b'), 6000, 10},
      {"bitmap words past 511 bytes", 1, [] {
         // 200 times 4 bytes gives 800, well past the 511 mark, with a blank to break at after
         // each word.
         std::string t;
         for (int i = 0; i < 200; ++i) t += "abc ";
         return t;
       }(), 95, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    default_font.longest_measured = 0;
    std::vector<std::string> lines;
    wrap_text_lines(c.font, c.text.c_str(), c.width, lines);
    ASSERT_GE(lines.size(), 2u);
    std::size_t kept = 0;
    for (const std::string& line : lines) {
      // Checked in pixels, using the case's own byte width: at most 10 bytes in 60 pixels for font
      // 0, at most 9 in 95 for font 1.
      EXPECT_LE(static_cast<int>(line.size()) * c.per_byte, c.width) << '"' << line << '"';
      kept += line.size();
    }
    // Only the one blank at each break is dropped.
    EXPECT_GE(kept + lines.size() - 1, c.text.size());
    // Together with the lower bound before it, this shows that wrapping neither repeats bytes nor
    // loses more than one per break.
    EXPECT_LE(kept, c.text.size());
    // Bounds the work per line: for the 20000 byte word at width 60, no call to measure may see
    // more than 61 bytes. Bitmap cases never reach default_font, so their value stays 0.
    EXPECT_LE(default_font.longest_measured, static_cast<std::size_t>(c.width) + 1);
  }
  // 95 / 10 rounds down to 9, and 6000 / 10 is 600, which lies beyond 511 and so shows that the
  // count is not capped there.
  EXPECT_EQ(fit_text(1, std::string(600, 'b').c_str(), 95, 0), 9);
  EXPECT_EQ(fit_text(1, std::string(800, 'b').c_str(), 6000, 0), 600) << "by its own widths past 511 bytes";
}

TEST_F(TextTable, WrapCacheServesRepeatsUntilOverwritten) {
  std::vector<std::string> lines;
  wrap_text_lines(0, "cached text here", 40, lines);
  const int after_first = default_font.measures;
  lines.clear();
  wrap_text_lines(0, "cached text here", 40, lines);
  // An unchanged count means the repeat came from the cache without measuring anything.
  EXPECT_EQ(default_font.measures, after_first);
  // 32 different texts are enough to overwrite the first entry, so wrapping it again has to
  // measure once more.
  for (int i = 0; i < 32; ++i) {
    std::vector<std::string> other;
    wrap_text_lines(0, ("filler " + std::to_string(i)).c_str(), 40, other);
  }
  const int before = default_font.measures;
  lines.clear();
  wrap_text_lines(0, "cached text here", 40, lines);
  EXPECT_GT(default_font.measures, before);
}

// Slot, text and width are the same both times; only the font behind the slot changes. At 10
// pixels "aaa bbb" needs 70 and breaks; at 5 it needs exactly 35 and fits. A cache that ignored
// the new registration would return the old two lines.
TEST_F(TextTable, WrapCacheForgetsWrapsMadeWithOtherFontMetrics) {
  BitmapFontMetrics wide{std::vector<std::int32_t>(95, 10), 5, false};
  register_bitmap_font(1, &glyphs, 32, 126, 0, wide);
  std::vector<std::string> lines;
  wrap_text_lines(1, "aaa bbb", 35, lines);
  EXPECT_EQ(lines, (std::vector<std::string>{"aaa", "bbb"}));
  BitmapFontMetrics narrow{std::vector<std::int32_t>(95, 5), 5, false};
  register_bitmap_font(1, &glyphs, 32, 126, 0, narrow);
  lines.clear();
  wrap_text_lines(1, "aaa bbb", 35, lines);
  EXPECT_EQ(lines, std::vector<std::string>{"aaa bbb"});
}

TEST_F(TextTable, WrappedDrawingAlignsLinesInTheirOwnBoxes) {
  TextStyle style;
  // The text fits on one line, so the flags go through unchanged as 1 | 4.
  draw_text_wrapped(0, 10, 20, 300, 100, "one line", &style, 1 | 4);
  ASSERT_EQ(default_font.calls.size(), 1u);
  EXPECT_EQ(default_font.calls[0].flags, 5);
  default_font.calls.clear();
  // With two lines, flag 8 is used up in placing the block at the bottom of the box and only 2 is
  // passed on for each line. The block is 28 high, so the lines start at 92 and 106. Passing 8 on
  // as well would push both lines to the bottom of their boxes.
  draw_text_wrapped(0, 10, 20, 30, 100, "abcd efgh", &style, 2 | 8);
  ASSERT_EQ(default_font.calls.size(), 2u);
  EXPECT_EQ(default_font.calls[0].flags, 2);
  EXPECT_EQ(default_font.calls[0].y, 20 + 100 - 28);
  EXPECT_EQ(default_font.calls[1].y, 20 + 100 - 14);
  EXPECT_EQ(measure_wrapped_height(0, "abcd efgh", 30), 28);
}

// The hook can change a text's length, so lines must be measured on its result.
TEST_F(TextTable, WrappedTextIsTranslatedBeforeWrapping) {
  set_text_translator(shout);
  TextStyle style;
  draw_text_wrapped(0, 0, 0, 300, 20, "hey", &style, 0);
  ASSERT_EQ(default_font.calls.size(), 1u);
  EXPECT_EQ(default_font.calls[0].text, "hey!");
}

TEST_F(TextTable, LineHeightsAndBitmapMeasures) {
  // Positive indices are bitmap fonts and answer 16 even where no slot exists; a numbered renderer
  // that is not set answers 0.
  EXPECT_EQ(get_line_height(20, 0), 16);
  EXPECT_EQ(get_line_height(-8, 0), 0);
  EXPECT_EQ(get_line_height(0, 0), 14);
  register_bitmap_font_fixed(2, &glyphs, 32, 126, 0);
  // The result packs the height into the upper 32 bits and the width into the lower 32.
  const std::uint64_t m = measure_text(2, "ab", 0, false);
  EXPECT_EQ(m >> 32, 16u);
  EXPECT_EQ(m & 0xFFFFFFFFu, static_cast<std::uint64_t>(resolve_bitmap(2)->text_width("ab")));
  // For fit_text a width of 0 fits nothing, unlike wrapping, where 0 turns the limit off.
  EXPECT_EQ(fit_text(2, "abc", 0, 0), 0);
}

TEST_F(TextTable, BitmapGlyphParamsFromAStyle) {
  TextStyle style;
  style.color = {1, 2, 3, 255};
  // Effect 6 adds no copies to TrueType text; for bitmap fonts it switches on the glyph shadow
  // instead.
  style.effect = 6;
  style.additive = 1;
  BitmapGlyphParams p;
  make_bitmap_text_color(&p, &style);
  EXPECT_EQ(p.red, 1);
  EXPECT_EQ(p.shadow, 1);
  EXPECT_EQ(p.tint_forced, 1);
  EXPECT_EQ(p.additive, 1);
  EXPECT_FLOAT_EQ(p.alpha, 1.0f);
  // A see-through style loses its shadow. The same p is filled again, so the call has to overwrite
  // the shadow of 1 left by the first.
  style.opacity = 0.5f;
  make_bitmap_text_color(&p, &style);
  EXPECT_EQ(p.shadow, 0);
  EXPECT_FLOAT_EQ(p.alpha, 0.5f);
}

// The text is 20 wide, so x is (101 - 20) / 2 = 40, rounded down, and y is (40 - 16) / 2 = 12.
TEST_F(TextTable, BitmapTextInARectCentresOnA16PixelLine) {
  BitmapFontMetrics metrics;
  metrics.use_frame_widths = false;
  metrics.widths = std::vector<std::int32_t>(95, 10);
  register_bitmap_font(1, &glyphs, 32, 126, 0, metrics);
  TextStyle style;
  draw_text_in_rect(1, 0, 0, 101, 40, "ab", &style, 1 | 4);
  ASSERT_EQ(glyphs.draws.size(), 2u);
  EXPECT_EQ(glyphs.draws[0].x, 40);
  EXPECT_EQ(glyphs.draws[0].y, 12);
}

// Fixture for tests that build a font directly on the fake sheet, without the global table or its
// hooks.
class BitmapFont : public ::testing::Test {
 protected:
  FakeGlyphs glyphs;
};

TEST_F(BitmapFont, CharacterWidths) {
  // The list is indexed from the font's first character: with 33 as the first, '!' is 7, '"' is 8
  // and '#' is 9. Anything outside the range or past the list gets the fallback 5.
  BitmapFontMetrics fixed{{7, 8, 9}, 5, false};
  SFMLBitmapFont font(&glyphs, 33, 122, 0, fixed);
  EXPECT_EQ(font.char_width(' '), 5);
  EXPECT_EQ(font.char_width('{'), 5);  // 123 is past the last character
  EXPECT_EQ(font.char_width(static_cast<char>(200)), 5);
  EXPECT_EQ(font.char_width('"'), 8);
  EXPECT_EQ(font.char_width('z'), 5);  // beyond the widths list
  EXPECT_EQ(font.text_width(nullptr), 0);

  glyphs.frames = 10;
  BitmapFontMetrics frames{{7, 8, 9}, 5, true};
  // Frames start at 50 while the sheet has 10, so no character has a frame to measure, although
  // frame widths are asked for.
  SFMLBitmapFont past_end(&glyphs, 33, 122, 50, frames);
  EXPECT_EQ(past_end.char_width('!'), 7);  // no frame: the list answers
  EXPECT_EQ(past_end.char_width('z'), 5);
  SFMLBitmapFont framed(&glyphs, 33, 122, 0, frames);
  // '#' is frame 35 - 33 = 2, which is 12 wide; the list would have said 9, so an existing frame
  // wins over it.
  EXPECT_EQ(framed.char_width('#'), glyphs.frame_width(2));
}

TEST_F(BitmapFont, DrawingAdvancesAndShadows) {
  BitmapFontMetrics metrics{std::vector<std::int32_t>(90, 10), 5, false};
  SFMLBitmapFont font(&glyphs, 33, 122, 0, metrics);
  BitmapGlyphParams params;
  params.red = 200;
  params.shadow = 1;
  params.additive = 1;
  font.draw(100, 50, "A B", &params);
  // Each glyph: two shadow copies, then the glyph; the blank only advances.
  ASSERT_EQ(glyphs.draws.size(), 6u);
  EXPECT_EQ(glyphs.draws[0].x, 101);
  EXPECT_EQ(glyphs.draws[0].y, 50);
  EXPECT_EQ(glyphs.draws[1].y, 51);
  // The shadow copies keep the normal blend mode although additive is set, which applies to the
  // glyph alone.
  EXPECT_EQ(glyphs.draws[0].params.blend_mode, 0);
  EXPECT_EQ(glyphs.draws[2].x, 100);
  EXPECT_EQ(glyphs.draws[2].frame, 'A' - 33);
  EXPECT_EQ(glyphs.draws[2].params.blend_mode, 1);
  EXPECT_TRUE(glyphs.draws[2].params.tint);
  EXPECT_TRUE(glyphs.draws[2].params.keep_filter);
  // 100 plus 10 for 'A' plus the fallback 5 for the blank, which lies below the first character.
  EXPECT_EQ(glyphs.draws[5].x, 115);
  glyphs.draws.clear();
  font.draw_centered(0, 101, 0, "ab", nullptr);
  // (101 - 20) / 2 = 40. Null params mean no shadow, so the first draw is already the glyph
  // itself.
  EXPECT_EQ(glyphs.draws[0].x, 40);
}

// A number drawn again (its outline copies, the next frame) is not laid out
// again; another text, or a sheet that gained its frames, is.
TEST_F(BitmapFont, DrawnTextsAreLaidOutOnceAndRedrawnAlike) {
  glyphs.frames = 0;  // still loading
  SFMLBitmapFont font(&glyphs, 33, 122, 0, BitmapFontMetrics{});
  font.draw(10, 20, "-125Pts", nullptr);
  EXPECT_TRUE(glyphs.draws.empty());
  // The same text at the same place must now appear. Reusing the layout made with 0 frames would
  // keep it invisible after loading ends.
  glyphs.frames = 100;
  font.draw(10, 20, "-125Pts", nullptr);
  const std::vector<FakeGlyphs::Draw> first = glyphs.draws;
  ASSERT_EQ(first.size(), 7u);
  // Taken after the first successful draw, so the redraws that follow must leave the count as it
  // is.
  const std::size_t layouts = font.runs().layouts();
  for (int frame = 0; frame < 3; ++frame) {
    glyphs.draws.clear();
    font.draw(10, 20, "-125Pts", nullptr);
    ASSERT_EQ(glyphs.draws.size(), first.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
      EXPECT_EQ(glyphs.draws[i].x, first[i].x);
      EXPECT_EQ(glyphs.draws[i].frame, first[i].frame);
    }
  }
  glyphs.draws.clear();
  // The position is not part of a stored layout: moving the text by one pixel shifts the glyphs
  // without a new layout.
  font.draw(11, 21, "-125Pts", nullptr);
  EXPECT_EQ(glyphs.draws[0].x, first[0].x + 1);
  EXPECT_EQ(glyphs.draws[0].y, first[0].y + 1);
  EXPECT_EQ(font.runs().layouts(), layouts);
  font.draw(10, 20, "-126Pts", nullptr);
  EXPECT_EQ(font.runs().layouts(), layouts + 1);
  // Any bytes, any length: the long line is drawn but not kept.
  std::string hostile(5000, static_cast<char>(0xE9));
  // The one character with a glyph. The 17 bytes before it lie outside the font's range and
  // advance by the fallback 5 each, so it lands at 85.
  hostile[17] = 'A';
  glyphs.draws.clear();
  font.draw(0, 0, hostile.c_str(), nullptr);
  EXPECT_EQ(glyphs.draws.size(), 1u);
  EXPECT_EQ(glyphs.draws[0].x, 17 * 5);
  EXPECT_LE(font.runs().bytes(), font.runs().limits().bytes);
  // The three are "-125Pts" laid out with 0 frames, the same text with 100 frames, and "-126Pts".
  EXPECT_EQ(font.runs().entries(), 3u);
}

// A font reads its frames from the sprite, so the factory returns null rather than a font without
// one.
TEST_F(BitmapFont, FactoryNeedsASprite) {
  SFMLBitmapFontFactory factory;
  EXPECT_EQ(factory.create_font_fixed(nullptr, 32, 126, 0), nullptr);
  EXPECT_NE(factory.create_font_fixed(&glyphs, 32, 126, 0), nullptr);
}

}  // namespace
