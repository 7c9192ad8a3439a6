// The TrueType renderer over a real font (DejaVu Sans from Debian, read as
// "fonts/default.ttf"): sizes, measuring, fitting, caches and the three paths.
#include <gtest/gtest.h>

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Vertex.hpp>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>

#include "client/render/text/font_files.h"
#include "client/render/text/font_table.h"
#include "client/render/text/hd_text_sink.h"
#include "client/render/text/sfml_text_renderer.h"
#include "client/render/text/styled_text.h"
#include "client/render/text/utf8_text.h"

namespace {

using namespace qm::shared::text;
using qm::shared::render::RgbaColor;

constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Answers for one name alone and leaves out untouched for others. A DejaVu file that cannot be
// opened gives an empty range, so that case returns false too instead of handing over an empty
// font.
bool read_test_font(const std::string& path, std::vector<std::uint8_t>& out) {
  if (path != "fonts/default.ttf") return false;
  std::ifstream in(kDejaVu, std::ios::binary);
  // Stream buffer iterators copy raw bytes; formatted reading would skip bytes that look like
  // white space and spoil the font.
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !out.empty();
}

// Gives a test a fresh 400 by 200 target and a renderer with the font loaded. The hooks are set
// through free functions and outlive the fixture object, so TearDown puts them back.
class TtfText : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must come before load_font, which gets the font's bytes through this reader.
    set_font_file_reader(read_test_font);
    ASSERT_TRUE(target.create(400, 200));
    // ink() counts pixels by alpha, so the background has to start at alpha 0.
    target.clear(sf::Color::Transparent);
    renderer = std::make_unique<SFMLTextRenderer>(&target);
    ASSERT_TRUE(renderer->load_font("fonts/default.ttf"));
  }
  void TearDown() override {
    set_font_file_reader(nullptr);
    set_text_translator(nullptr);
    set_hd_text_sink(nullptr);
    clear_text_cache();
  }
  // Counts pixels with alpha above 0 in x0 <= x < x1 and y0 <= y < y1. The box must lie inside the
  // target, because getPixel does not check its coordinates.
  int ink(int x0, int y0, int x1, int y1) {
    // A render texture's content is ready to be read only after display().
    target.display();
    const sf::Image img = target.getTexture().copyToImage();
    int count = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) count += img.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y)).a > 0;
    }
    return count;
  }

  // Declared before the renderer so that it is destroyed after it; the renderer was given a
  // pointer to it.
  sf::RenderTexture target;
  std::unique_ptr<SFMLTextRenderer> renderer;
  const RgbaColor white{255, 255, 255, 255};
};

// Widths kept across frames are kept by the font generation: every setting
// that changes what a measure answers must move it on, and setting a value
// it already has must not.
TEST_F(TtfText, SettingsThatChangeMeasuresMoveTheFontGenerationOn) {
  // The rows run in order on one renderer and build on each other: "hinting on again" changes
  // nothing only because the row before it left hinting on.
  const struct {
    const char* what;
    std::function<void(SFMLTextRenderer&)> change;
    bool moves;
  } cases[] = {
      {"hinting on", [](SFMLTextRenderer& r) { r.set_hinting(true); }, true},
      {"hinting on again", [](SFMLTextRenderer& r) { r.set_hinting(true); }, false},
      {"hinting off", [](SFMLTextRenderer& r) { r.set_hinting(false); }, true},
      {"HD on", [](SFMLTextRenderer& r) { r.set_hd_mode(true); }, true},
      {"HD on again", [](SFMLTextRenderer& r) { r.set_hd_mode(true); }, false},
      {"HD off", [](SFMLTextRenderer& r) { r.set_hd_mode(false); }, true},
      {"default size", [](SFMLTextRenderer& r) { r.set_default_size(16); }, true},
  };
  // Fixes the starting point, so that the first "on" rows are real changes whatever the defaults
  // are.
  renderer->set_hinting(false);
  renderer->set_hd_mode(false);
  for (const auto& c : cases) {
    const std::uint64_t before = font_generation();
    c.change(*renderer);
    EXPECT_EQ(font_generation() != before, c.moves) << c.what;
  }
}

TEST_F(TtfText, RequestsAreDrawnTwoPixelsSmaller) {
  // Two is taken off as long as something is left: 3 gives 1, but 2 and 1 stay as they are. Zero
  // and negative requests use the default size.
  const struct {
    int request;
    int used;
  } cases[] = {{15, 13}, {3, 1}, {2, 2}, {1, 1}, {0, 12}, {-4, 12}};
  for (const auto& c : cases) EXPECT_EQ(renderer->effective_size(c.request), c.used) << c.request;
  // The default goes through the same reduction: 16 gives 14, while 2 stays 2.
  renderer->set_default_size(16);
  EXPECT_EQ(renderer->effective_size(0), 14);
  renderer->set_default_size(2);
  EXPECT_EQ(renderer->effective_size(0), 2);
  EXPECT_EQ(renderer->get_line_height(15), renderer->get_line_height(13 + 2));
  EXPECT_GT(renderer->get_line_height(22), renderer->get_line_height(12));
}

TEST_F(TtfText, WithoutAnyReadableFontNothingIsLoaded) {
  // Replaces the reader after SetUp, so the fixture's renderer already has its font and only the
  // one made below goes without.
  set_font_file_reader([](const std::string&, std::vector<std::uint8_t>&) { return false; });
  SFMLTextRenderer empty(&target);
  EXPECT_FALSE(empty.is_loaded());
  EXPECT_EQ(empty.get_line_height(12), 0);
  EXPECT_EQ(empty.measure("abc", 12, false).width, 0);
  EXPECT_EQ(empty.fit_chars("abc", 100, 12), 0);
  EXPECT_FALSE(empty.load_font("fonts/none.ttf"));
  EXPECT_FALSE(empty.load_font(nullptr));
}

TEST_F(TtfText, NamesAreTriedInTheGameFolderThenAsSystemFonts) {
  const auto paths = SFMLTextRenderer::font_name_candidates("tahoma");
  // The bare name stands at index 6 and again at the very end, after the names with an extension
  // in its folder.
  ASSERT_EQ(paths.size(), 14u);
  EXPECT_EQ(paths.front(), "fonts/tahoma.ttf");
  EXPECT_EQ(paths[6], "fonts/tahoma");
  EXPECT_EQ(paths.back(), "C:\\Windows\\Fonts\\tahoma");
  // The folder does not exist on this system, so an answer here shows that the path was not simply
  // taken as written.
  EXPECT_FALSE(resolve_system_font("C:\\Windows\\Fonts\\DejaVuSans.ttf").empty());
}

TEST_F(TtfText, MeasuresGrowWithTextAndSize) {
  const TextSize a = renderer->measure("Hello", 14, false);
  const TextSize b = renderer->measure("Hello world", 14, false);
  const TextSize c = renderer->measure("Hello", 30, false);
  EXPECT_GT(a.width, 0);
  EXPECT_GT(b.width, a.width);
  EXPECT_GT(c.width, a.width);
  // Above the width less one: the flag may leave the width equal but must not make the text
  // narrower.
  EXPECT_GT(renderer->measure("Hello", 14, true).width, a.width - 1);
  EXPECT_EQ(renderer->measure(nullptr, 14, false).width, 0);
}

TEST_F(TtfText, FittingNeverEndsInsideAUtf8Sequence) {
  // Sequences of one, two and three bytes, 15 bytes for 8 characters, so many byte positions would
  // be a wrong place to cut.
  const char* text = "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC\xE2\x82\xAC \xC3\xBC";
  const std::size_t length = std::strlen(text);
  for (int width = 0; width < 200; width += 3) {
    const int n = renderer->fit_chars(text, width, 14);
    ASSERT_GE(n, 0);
    ASSERT_LE(static_cast<std::size_t>(n), length);
    // At the full length text[n] is the terminator and there is no cut to check. Otherwise the
    // first byte left out must start a character.
    if (static_cast<std::size_t>(n) < length) {
      EXPECT_FALSE(is_utf8_continuation(static_cast<unsigned char>(text[n]))) << width;
    }
  }
  EXPECT_EQ(renderer->fit_chars(text, 10000, 14), static_cast<int>(length));
  EXPECT_EQ(renderer->fit_chars("abc", 0, 14), 0);
}

TEST_F(TtfText, WrappingNeverSplitsAUtf8Sequence) {
  set_default_text_renderer(renderer.get());
  // Nine characters in 20 bytes without a space, so a line can break only between characters of
  // one word.
  const char* text = "\xC3\xA9\xC3\xA9\xC3\xA9\xE2\x82\xAC\xE2\x82\xAC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC";
  for (int width = 4; width < 120; width += 5) {
    std::vector<std::string> lines;
    wrap_text_lines(0, text, width, lines);
    std::string joined;
    for (const std::string& line : lines) {
      // However narrow the width, a line takes at least one character; an empty line would mean no
      // progress through the text.
      ASSERT_FALSE(line.empty()) << width;
      EXPECT_FALSE(is_utf8_continuation(static_cast<unsigned char>(line.front()))) << width;
      joined += line;
    }
    // With no spaces to drop, the lines put together must give back the text byte for byte.
    EXPECT_EQ(joined, text) << width;
  }
  set_default_text_renderer(nullptr);
}

// A word from the server many lines long fits as many bytes as its start
// alone does, and wrapping it gives lines that each fit.
TEST_F(TtfText, ALongWordFitsByItsStartAlone) {
  const std::string word(30000, 'm');
  for (int width : {0, 1, 40, 300}) {
    // 400 letters are far wider than 300 pixels, so cutting the word there cannot change the
    // answer.
    EXPECT_EQ(renderer->fit_chars(word.c_str(), width, 14), renderer->fit_chars(word.substr(0, 400).c_str(), width, 14))
        << width;
  }
  set_default_text_renderer(renderer.get());
  std::vector<std::string> lines;
  wrap_text_lines(0, word.c_str(), 200, lines);
  std::size_t kept = 0;
  for (const std::string& line : lines) {
    EXPECT_LE(renderer->measure(line.c_str(), 0, false).width, 200);
    kept += line.size();
  }
  // The byte counts add up to 30000, so no letter is lost or repeated at a break.
  EXPECT_EQ(kept, word.size());
  set_default_text_renderer(nullptr);
}

TEST_F(TtfText, FitMatchesMeasure) {
  const char* text = "The quick brown fox";
  const int width = renderer->measure("The quick", 14, false).width;
  const int n = renderer->fit_chars(text, width, 14);
  // "The quick" is 9 bytes and was measured to this width, so at least 9 must fit. Up to 11 is
  // accepted, which leaves room for rounding.
  EXPECT_GE(n, 9);
  EXPECT_LT(n, 12);
}

TEST_F(TtfText, CachesEmptyWhenTheyReachTheirLimit) {
  for (std::size_t i = 0; i < SFMLTextRenderer::kCacheLimit; ++i) {
    (void)renderer->measure(std::to_string(i).c_str(), 12, false);
  }
  // Different numbers make different keys, so the cache is exactly full here and nothing has been
  // dropped yet. One more key empties it and is then stored alone, hence the size of 1 below.
  EXPECT_EQ(renderer->bounds_cache_size(), SFMLTextRenderer::kCacheLimit);
  (void)renderer->measure("the next one", 12, false);
  EXPECT_EQ(renderer->bounds_cache_size(), 1u);
}

int hook_calls = 0;
// Returns either a literal or the caller's own pointer, so nothing has to be freed. Only the exact
// text "ok" is replaced.
const char* upper_hook(const char* text) {
  ++hook_calls;
  return std::strcmp(text, "ok") == 0 ? "OK OK OK" : text;
}

TEST_F(TtfText, TranslationIsAppliedOnceAndMeasuredTranslated) {
  set_text_translator(upper_hook);
  hook_calls = 0;
  const int translated = renderer->measure("ok", 14, false).width;
  renderer->draw(10, 10, "ok", &white, 14, false);
  (void)renderer->measure("ok", 14, false);
  // The first measure asks the hook; the draw and the second measure of the same text must reuse
  // its answer.
  EXPECT_EQ(hook_calls, 1);
  set_text_translator(nullptr);
  // Without this the kept translation of "ok" could still answer the last measure.
  clear_text_cache();
  EXPECT_GT(translated, renderer->measure("ok", 14, false).width);
}

TEST_F(TtfText, PlainTextDrawsInk) {
  renderer->draw(10, 10, "Hello", &white, 20, false);
  EXPECT_GT(ink(0, 0, 200, 60), 20);
  EXPECT_EQ(ink(250, 100, 400, 200), 0);
}

TEST_F(TtfText, HintedTextTakesTheCrispPathWhenEveryGlyphExists) {
  renderer->set_hinting(true);
  ASSERT_TRUE(renderer->has_crisp_face());
  EXPECT_TRUE(renderer->can_draw_crisp(U"Hello world\t\n"));
  // One character the face lacks rules out the whole string, while the tab and line feed above do
  // not.
  EXPECT_FALSE(renderer->can_draw_crisp(U"middle \u4e2d"));
  renderer->draw(10, 10, "Crisp", &white, 20, false);
  target.display();
  const sf::Image img = target.getTexture().copyToImage();
  int partial = 0, solid = 0;
  for (unsigned y = 0; y < 60; ++y) {
    for (unsigned x = 0; x < 200; ++x) {
      const auto a = img.getPixel(x, y).a;
      // The comparisons add 0 or 1, so partial counts smoothed edge pixels and solid counts fully
      // opaque ones.
      partial += a > 0 && a < 255;
      solid += a == 255;
    }
  }
  // One-bit glyphs: every touched pixel is fully covered.
  EXPECT_GT(solid, 20);
  EXPECT_EQ(partial, 0);
  renderer->set_hinting(false);
  EXPECT_FALSE(renderer->has_crisp_face());
}

TEST_F(TtfText, CentredInARectLandsInTheMiddle) {
  // The rect is the whole target, with its middle at (200, 100). The ink is looked for within 50
  // pixels of it sideways and 30 up and down.
  renderer->draw_in_rect(0, 0, 400, 200, "Mid", &white, 1 | 4, 20, false);
  EXPECT_EQ(ink(0, 0, 150, 200), 0);
  EXPECT_EQ(ink(250, 0, 400, 200), 0);
  EXPECT_GT(ink(150, 70, 250, 130), 10);
}

// Records the glyph quads the HD path hands over.
class FakeSink : public hd_text_sink {
 public:
  // One entry per submit call. The vertices are copied, since the pointer is only known to be good
  // during the call.
  std::vector<std::vector<sf::Vertex>> batches;
  std::uint64_t generation = 1;
  FloatPair get_hd_text_scale() const override { return {2.25f, 2.25f}; }
  void submit_hd_glyphs(const sf::Vertex* v, std::size_t n, const sf::Texture*,
                        const qm::shared::render::FloatRect*) override {
    batches.emplace_back(v, v + n);
    // Moves on with every batch, so a reader of the generation can tell that the glyphs changed.
    ++generation;
  }
  std::uint64_t get_hd_generation() const override { return generation; }
  float get_zoom_factor() const override { return 1.0f; }
  FloatPair apply_zoom(float x, float y) const override { return {x, y}; }
};

TEST_F(TtfText, HdEffectCopyLandsExactlyOneOverlayPixelAway) {
  FakeSink sink;
  set_hd_text_sink(&sink);
  renderer->draw(10, 10, "Shadow", &white, 14, false);
  renderer->draw(11, 11, "Shadow", &white, 14, false);
  // Sizes are asserted first because the loop indexes both batches together.
  ASSERT_EQ(sink.batches.size(), 2u);
  ASSERT_EQ(sink.batches[0].size(), sink.batches[1].size());
  ASSERT_FALSE(sink.batches[0].empty());
  for (std::size_t i = 0; i < sink.batches[0].size(); ++i) {
    // One game pixel of offset becomes one overlay pixel, not the 2.25 that the sink's scale alone
    // would give.
    EXPECT_FLOAT_EQ(sink.batches[1][i].position.x, sink.batches[0][i].position.x + 1.f);
    EXPECT_FLOAT_EQ(sink.batches[1][i].position.y, sink.batches[0][i].position.y + 1.f);
  }
  // With the overlay on, measuring uses the HD widths.
  EXPECT_GT(renderer->measure("Shadow", 14, false).width, 0);
  // Nothing reached the back buffer itself.
  EXPECT_EQ(ink(0, 0, 400, 200), 0);
}

}  // namespace
