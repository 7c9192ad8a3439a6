// TrueType text through the renderer's quad batch under a real OpenGL context
// (Xvfb), DejaVu Sans standing in for the game's fonts: a frame of texts and
// their outline copies drawn from cached runs is the same, pixel for pixel,
// as the same frame drawn one sf::Text at a time; an unchanged text is not
// laid out again, a changed one is, and the run cache keeps to its bounds.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Text.hpp>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "client/render/backend.h"
#include "client/render/backend_internal.h"
#include "client/render/color_rules.h"
#include "client/render/screen_layout.h"
#include "client/render/sfml_renderer.h"
#include "client/render/text/font_files.h"
#include "client/render/text/font_table.h"
#include "client/render/text/glyph_atlas.h"
#include "client/render/text/sfml_text_renderer.h"
#include "client/render/text/styled_text.h"
#include "client/render/text/text_runs.h"
#include "client/render/text/utf8_text.h"

namespace {

namespace render = qm::shared::render;
namespace text = qm::shared::text;
using render::RgbaColor;

constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

bool read_font(const std::string& path, std::vector<std::uint8_t>& out) {
  if (path != "fonts/default.ttf") return false;
  std::ifstream in(kDejaVu, std::ios::binary);
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !out.empty();
}

class TextRunsGl : public ::testing::Test {
 protected:
  void SetUp() override {
    text::set_font_file_reader(read_font);
    render::get_screen_layout() = render::ScreenLayout{};
    ASSERT_TRUE(render::create_renderer(0));
    renderer = render::sfml_renderer();
    ASSERT_NE(renderer, nullptr);
    ASSERT_TRUE(renderer->create_render_textures());
    renderer->begin_frame();
    font = dynamic_cast<text::SFMLTextRenderer*>(text::get_default_text_renderer());
    ASSERT_NE(font, nullptr);
    font->set_target(renderer->get_back_buffer());
    ASSERT_TRUE(font->load_font("fonts/default.ttf"));
  }
  void TearDown() override {
    render::ui_opacity = 1.0f;
    render::destroy_renderer();
    text::set_font_file_reader(nullptr);
    text::clear_text_cache();
  }

  sf::Image frame() {
    renderer->flush_sprites();
    sf::RenderTexture* buffer = renderer->back_buffer();
    buffer->display();
    return buffer->getTexture().copyToImage();
  }

  // The scene with batching on or off, from a freshly loaded face so both
  // pictures fill their glyph pages alike.
  sf::Image picture(bool batched, bool hinted, const std::function<void()>& scene) {
    EXPECT_TRUE(font->load_font("fonts/default.ttf"));
    font->set_hinting(hinted);
    renderer->set_sprite_batching(batched);
    renderer->back_buffer()->clear(sf::Color(30, 40, 50, 255));
    scene();
    sf::Image img = frame();
    renderer->set_sprite_batching(true);
    font->set_hinting(false);
    return img;
  }

  static int differing(const sf::Image& want, const sf::Image& got) {
    if (want.getSize() != got.getSize()) return -1;
    int count = 0;
    for (unsigned y = 0; y < want.getSize().y; ++y) {
      for (unsigned x = 0; x < want.getSize().x; ++x) count += want.getPixel(x, y) != got.getPixel(x, y);
    }
    return count;
  }
  static int ink(const sf::Image& img, sf::Color background) {
    int count = 0;
    for (unsigned y = 0; y < img.getSize().y; ++y) {
      for (unsigned x = 0; x < img.getSize().x; ++x) count += img.getPixel(x, y) != background;
    }
    return count;
  }

  render::SFMLRenderer* renderer = nullptr;
  text::SFMLTextRenderer* font = nullptr;
};

// The renderer drawing its cached runs on its own (no batch) against
// sf::Text itself, each over a fresh face of the same font with the texts in
// the same order, so both fill their glyph pages alike.
TEST(TextRunsAgainstSfText, RunsDrawAndMeasureExactlyAsSfTextDoes) {
  text::set_font_file_reader(read_font);
  sf::RenderTexture mine;
  sf::RenderTexture theirs;
  ASSERT_TRUE(mine.create(420, 320));
  ASSERT_TRUE(theirs.create(420, 320));
  mine.clear(sf::Color(30, 40, 50));
  theirs.clear(sf::Color(30, 40, 50));
  std::vector<std::uint8_t> bytes;
  ASSERT_TRUE(read_font("fonts/default.ttf", bytes));
  sf::Font font;
  ASSERT_TRUE(font.loadFromMemory(bytes.data(), bytes.size()));
  {
    text::SFMLTextRenderer renderer(&mine);
    ASSERT_TRUE(renderer.load_font("fonts/default.ttf"));
    struct Case {
      const char* text;
      int size;
      bool bold;
    };
    const Case cases[] = {
        {"Walker7", 13, false},         {"Walker7", 13, true},     {"Wanted (1200)", 16, true},
        {"AVAWAY To.", 30, false},      {"tab\tand\nnew line", 14, false},
        {" lead and trail ", 12, true}, {"cr\r\nlf", 12, false},
        {"\xc3\xa9t\xc3\xa9 \xe2\x82\xac", 20, true}, {"", 12, false}};
    int y = 4;
    for (const Case& c : cases) {
      SCOPED_TRACE(c.text);
      const RgbaColor colour{240, 200, 90, 255};
      renderer.draw(6, y, c.text, &colour, c.size, c.bold);
      const std::u32string& cps = text::get_text_utf32(c.text);
      const unsigned size = static_cast<unsigned>(renderer.effective_size(c.size));
      sf::Text reference(sf::String::fromUtf32(cps.begin(), cps.end()), font, size);
      reference.setPosition(6.f, static_cast<float>(y));
      reference.setFillColor(sf::Color(240, 200, 90, 255));
      if (c.bold) reference.setStyle(sf::Text::Bold);
      const sf::FloatRect bounds = reference.getLocalBounds();
      const_cast<sf::Texture&>(font.getTexture(size)).setSmooth(false);
      theirs.draw(reference);
      const text::TextSize measured = renderer.measure(c.text, c.size, c.bold);
      EXPECT_EQ(measured.width, static_cast<int>(bounds.width));
      EXPECT_EQ(measured.height, static_cast<int>(bounds.height));
      y += 34;
    }
    EXPECT_EQ(renderer.runs().layouts(), std::size(cases));
  }
  mine.display();
  theirs.display();
  const sf::Image a = theirs.getTexture().copyToImage();
  const sf::Image b = mine.getTexture().copyToImage();
  int differing = 0;
  for (unsigned y = 0; y < a.getSize().y; ++y) {
    for (unsigned x = 0; x < a.getSize().x; ++x) differing += a.getPixel(x, y) != b.getPixel(x, y);
  }
  EXPECT_EQ(differing, 0);
  text::set_font_file_reader(nullptr);
  text::clear_text_cache();
}

// Copied to the shared atlas, each glyph's quad loses the transparent
// padding sf::Text draws around it: every edge of it carries ink, and its
// texels still map one to one onto its pixels.
TEST(TextRunsAgainstSfText, AtlasQuadsAreCutToTheirGlyphsInk) {
  std::vector<std::uint8_t> bytes;
  ASSERT_TRUE(read_font("fonts/default.ttf", bytes));
  sf::Font font;
  ASSERT_TRUE(font.loadFromMemory(bytes.data(), bytes.size()));
  struct Case {
    const char32_t* text;
    unsigned size;
    std::size_t glyphs;
  };
  text::GlyphAtlas atlas;
  for (const Case& c : {Case{U"Walker7 Mob", 13, 10}, Case{U"Lv.120 (Giant)", 11, 13},
                        Case{U"\u00e9t\u00e9 ij", 20, 5}}) {
    text::TextRun run = text::lay_out_plain(font, c.text, c.size, false);
    const std::vector<text::RunQuad> padded = run.quads;
    ASSERT_TRUE(atlas.adopt(run, font.getTexture(c.size), static_cast<int>(c.size)));
    ASSERT_EQ(run.quads.size(), c.glyphs);
    const sf::Image pixels = atlas.texture().copyToImage();
    const auto inked = [&](int u0, int v0, int u1, int v1) {
      for (int v = v0; v < v1; ++v) {
        for (int u = u0; u < u1; ++u) {
          if (pixels.getPixel(static_cast<unsigned>(u), static_cast<unsigned>(v)).a != 0) return true;
        }
      }
      return false;
    };
    for (std::size_t i = 0; i < run.quads.size(); ++i) {
      const text::RunQuad& q = run.quads[i];
      const text::RunQuad& was = padded[i];
      EXPECT_EQ(q.right - q.left, q.u1 - q.u0);
      EXPECT_EQ(q.bottom - q.top, q.v1 - q.v0);
      EXPECT_GT(q.left, was.left);
      EXPECT_LT(q.right, was.right);
      const int u0 = static_cast<int>(q.u0), v0 = static_cast<int>(q.v0);
      const int u1 = static_cast<int>(q.u1), v1 = static_cast<int>(q.v1);
      EXPECT_TRUE(inked(u0, v0, u0 + 1, v1) && inked(u1 - 1, v0, u1, v1)) << i;
      EXPECT_TRUE(inked(u0, v0, u1, v0 + 1) && inked(u0, v1 - 1, u1, v1)) << i;
    }
  }
}

void line(int x, int y, const char* s, RgbaColor colour, int effect, int size, bool bold = false) {
  text::TextStyle style;
  style.color = colour;
  style.effect = effect;
  style.size = size;
  style.bold = bold ? 1 : 0;
  text::draw_text(0, x, y, s, &style);
}

// What a crowd's labels write, with what else a frame puts between them.
void label_scene(render::SFMLRenderer& r) {
  const RgbaColor white{255, 255, 255, 255}, red{235, 70, 70, 255}, green{90, 210, 90, 255};
  const RgbaColor fill{150, 20, 20, 200};
  for (int i = 0; i < 24; ++i) {
    const int x = 20 + (i % 6) * 128;
    const int y = 30 + (i / 6) * 130;
    const std::string name = "Walker" + std::to_string(i * 37);
    line(x, y, "Lv.12", green, 3, 11);
    line(x + 30, y - 2, name.c_str(), i % 3 == 0 ? red : white, 3, 13);
    line(x, y + 14, "(Giant)", RgbaColor{130, 130, 130, 255}, 3, 11);
    r.fill_rect(x - 1, y + 30, 62, 7, &fill);
    line(x, y + 40, "Vuzariv Combatant", RgbaColor{60, 210, 60, 255}, 3, 0);
    line(x, y + 54, "Wanted (1200)", RgbaColor{0, 255, 255, 255}, 5, 14, i % 2 == 1);
    line(x, y + 70, "tab\there \u00e9t\u00e9", white, 4, 12);
    line(x, y + 86, "two\nlines", white, 2, 12);
    line(x + 1, y + 100, "bright", RgbaColor{90, 120, 40, 255}, 1, 15);
  }
  text::TextStyle style;
  style.color = RgbaColor{242, 232, 210, 255};
  style.effect = 5;
  style.size = 12;
  for (int dx = 0; dx <= 1; ++dx) {
    text::draw_text_in_rect(0, 300 + dx, 560, 120, 16, "BLACKSMITH", &style, 1 | 4);
  }
}

TEST_F(TextRunsGl, BatchedLabelsMatchTextsDrawnOneAtATime) {
  struct Case {
    const char* name;
    bool hinted;
    float opacity;
  };
  for (const Case& c : {Case{"plain", false, 1.0f}, Case{"crisp", true, 1.0f},
                        Case{"faded", false, 0.6f}, Case{"crisp faded", true, 0.45f}}) {
    SCOPED_TRACE(c.name);
    render::ui_opacity = c.opacity;
    const sf::Image want = picture(false, c.hinted, [&] { label_scene(*renderer); });
    const std::size_t calls = renderer->sprite_batch().draw_calls();
    const sf::Image got = picture(true, c.hinted, [&] { label_scene(*renderer); });
    render::ui_opacity = 1.0f;
    // 24 labels of 8 lines, most with outline copies: a draw call per line at most.
    EXPECT_LE(renderer->sprite_batch().draw_calls() - calls, 24u * 8u);
    EXPECT_GT(ink(want, sf::Color(30, 40, 50, 255)), 5000);
    EXPECT_EQ(differing(want, got), 0);
  }
}

// New glyphs grow a page while quads of it wait in the batch; the grown page
// comes back smooth and must not be sampled that way.
TEST_F(TextRunsGl, PagesGrowingUnderPendingQuadsStillMatch) {
  std::string many;
  for (char32_t cp = 0x21; cp < 0x250; ++cp) {
    if (cp >= 0x7F && cp < 0xA1) continue;
    if (cp < 0x80) {
      many += static_cast<char>(cp);
    } else if (cp < 0x800) {
      many += static_cast<char>(0xC0 | (cp >> 6));
      many += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  const auto scene = [&] {
    const RgbaColor white{255, 255, 255, 255};
    line(10, 10, "Before the growth", white, 3, 40);
    (void)text::measure_text(0, many.c_str(), 40, false);
    line(10, 60, "Before the growth", white, 3, 40);
    line(10, 110, many.substr(0, 120).c_str(), white, 3, 40);
  };
  for (const bool hinted : {false, true}) {
    SCOPED_TRACE(hinted ? "crisp" : "plain");
    const sf::Image want = picture(false, hinted, scene);
    const sf::Image got = picture(true, hinted, scene);
    EXPECT_EQ(differing(want, got), 0);
  }
}

// A plate's name and its smaller level and family lines come from pages of
// two sizes; copied to one atlas, overlapping plates stay one run.
TEST_F(TextRunsGl, PlateLinesOfBothSizesShareOneDrawCall) {
  const auto scene = [&] {
    for (int i = 0; i < 40; ++i) {
      const int x = 10 + (i % 10) * 70;
      const int y = 20 + (i / 10) * 22;
      const std::string name = "Walker" + std::to_string(i * 13);
      line(x, y + 2, ("Lv." + std::to_string(i + 1)).c_str(), RgbaColor{90, 210, 90, 255}, 3, 11);
      line(x + 24, y, name.c_str(), RgbaColor{255, 255, 255, 255}, 3, 13);
      line(x + 8, y + 12, "(Giant)", RgbaColor{130, 130, 130, 255}, 3, 11);
    }
  };
  const sf::Image want = picture(false, false, scene);
  const std::size_t calls = renderer->sprite_batch().draw_calls();
  const sf::Image got = picture(true, false, scene);
  EXPECT_EQ(renderer->sprite_batch().draw_calls() - calls, 1u);
  EXPECT_GT(ink(want, sf::Color(30, 40, 50, 255)), 5000);
  EXPECT_EQ(differing(want, got), 0);
}

// Large glyphs fill the atlas; it starts again, the runs laid out on its
// old copies are made anew, and the picture is the one drawn at once.
TEST_F(TextRunsGl, AFullAtlasStartsAgainWithThePictureUnchanged) {
  std::vector<std::string> words;
  for (char32_t first = 0x41; first < 0x24F; first += 6) {
    std::u32string cps;
    for (char32_t cp = first; cp < first + 6; ++cp) cps += (cp >= 0x7F && cp < 0xA1) ? U'x' : cp;
    std::string bytes;
    for (const char32_t cp : cps) {
      if (cp < 0x80) {
        bytes += static_cast<char>(cp);
      } else {
        bytes += static_cast<char>(0xC0 | (cp >> 6));
        bytes += static_cast<char>(0x80 | (cp & 0x3F));
      }
    }
    words.push_back(bytes);
  }
  bool started_again = false;
  const auto scene = [&] {
    std::size_t held = 0;
    for (std::size_t i = 0; i < words.size(); ++i) {
      const int x = 10 + static_cast<int>(i % 3) * 260;
      const int y = 10 + static_cast<int>(i / 3 % 6) * 95;
      line(x, y, words[i].c_str(), RgbaColor{255, 240, 200, 255}, 0, 72);
      // The first line again, from whichever copy now holds its glyphs.
      line(10, 10, words[0].c_str(), RgbaColor{90, 140, 255, 255}, 0, 72);
      if (font->atlas().glyphs() < held) started_again = true;
      held = font->atlas().glyphs();
    }
  };
  const sf::Image want = picture(false, false, scene);
  started_again = false;
  const sf::Image got = picture(true, false, scene);
  EXPECT_TRUE(started_again);
  EXPECT_EQ(differing(want, got), 0);
}

TEST_F(TextRunsGl, TextsThatDrawNothingLeaveTheBatchWaiting) {
  const RgbaColor white{255, 255, 255, 255};
  text::SFMLTextRenderer unloaded(renderer->get_back_buffer());
  text::SFMLTextRenderer no_target(nullptr);
  ASSERT_TRUE(no_target.load_font("fonts/default.ttf"));
  struct Case {
    const char* what;
    std::function<void()> draw;
  };
  const std::vector<Case> cases = {
      {"no text", [&] { font->draw(10, 10, nullptr, &white, 13, false); }},
      {"no text in a rect", [&] { font->draw_in_rect(10, 10, 90, 20, nullptr, &white, 5, 13, false); }},
      {"no font", [&] { unloaded.draw(10, 10, "Walker", &white, 13, false); }},
      {"no font in a rect", [&] { unloaded.draw_in_rect(10, 10, 90, 20, "Walker", &white, 5, 13, false); }},
      {"no target", [&] { no_target.draw(10, 10, "Walker", &white, 13, false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    renderer->back_buffer()->clear(sf::Color::Black);
    line(40, 40, "Walker7", white, 3, 13);
    ASSERT_TRUE(renderer->sprite_batch().pending());
    c.draw();
    EXPECT_TRUE(renderer->sprite_batch().pending());
    renderer->flush_sprites();
  }
}

TEST_F(TextRunsGl, UnchangedTextIsNotLaidOutAgainAndChangedTextIs) {
  const RgbaColor white{255, 255, 255, 255};
  renderer->back_buffer()->clear(sf::Color::Black);
  line(40, 40, "Walker7", white, 3, 13);
  const std::size_t after_first = font->runs().layouts();
  EXPECT_EQ(after_first, 1u);  // four draws (three outline copies), one layout

  for (int frame = 0; frame < 5; ++frame) line(40, 40, "Walker7", white, 3, 13);
  EXPECT_EQ(font->runs().layouts(), after_first);
  // Colour and outline are not layout: another colour reuses the run.
  line(40, 40, "Walker7", RgbaColor{255, 40, 40, 255}, 5, 13);
  EXPECT_EQ(font->runs().layouts(), after_first);
  // Another size or weight is another layout.
  line(40, 40, "Walker7", white, 3, 14);
  line(40, 40, "Walker7", white, 3, 13, true);
  EXPECT_EQ(font->runs().layouts(), after_first + 2);

  // A renamed character shows its new name, not the picture of the old one.
  const auto named = [&](const char* name) {
    return [=] {
      line(40, 40, "Walker7", white, 3, 13);
      line(40, 40, name, white, 3, 13);
    };
  };
  const sf::Image fresh = picture(false, false, named("Walker8"));
  ASSERT_TRUE(font->load_font("fonts/default.ttf"));
  renderer->set_sprite_batching(true);
  renderer->back_buffer()->clear(sf::Color(30, 40, 50, 255));
  named("Walker7")();
  const std::size_t before = font->runs().layouts();
  renderer->back_buffer()->clear(sf::Color(30, 40, 50, 255));
  named("Walker8")();
  EXPECT_EQ(font->runs().layouts(), before + 1);
  EXPECT_EQ(differing(fresh, frame()), 0);
}

TEST_F(TextRunsGl, TenThousandNamesStayWithinTheBounds) {
  const RgbaColor white{255, 255, 255, 255};
  const text::GlyphRunLimits limits = font->runs().limits();
  std::size_t largest = 0;
  for (int i = 0; i < 10000; ++i) {
    const std::string name = "Name" + std::to_string(i * 7919);
    line(10 + i % 700, 10 + (i / 700) * 30, name.c_str(), white, 3, 13);
    largest = std::max(largest, font->runs().bytes());
    ASSERT_LE(font->runs().entries(), limits.entries);
  }
  renderer->flush_sprites();
  EXPECT_LE(largest, limits.bytes);
  EXPECT_GT(font->runs().evictions(), 0u);
  EXPECT_EQ(font->runs().layouts(), 10000u);
  // The newest is still kept; the first went long ago.
  const std::size_t kept = font->runs().layouts();
  line(10, 10, ("Name" + std::to_string(9999 * 7919)).c_str(), white, 3, 13);
  EXPECT_EQ(font->runs().layouts(), kept);
  line(10, 10, "Name0", white, 3, 13);
  EXPECT_EQ(font->runs().layouts(), kept + 1);
}

// Server bytes of any kind and length: cut sequences, stray continuation and
// lead bytes, a line far longer than any label.
TEST_F(TextRunsGl, HostileTextsDrawAsTheyWouldUnbatchedAndLongOnesAreNotKept) {
  const std::string broken = std::string("\xff\xfe") + "ab\xc3" + "\x80\x80" + "\xe2\x82" + "z\xf0";
  std::string endless;
  for (int i = 0; i < 5000; ++i) endless += static_cast<char>(0x20 + (i * 31) % 0x5f);
  endless += "\xc3";
  const auto scene = [&] {
    const RgbaColor white{255, 255, 255, 255};
    line(10, 20, broken.c_str(), white, 3, 13);
    line(-3000, 60, endless.c_str(), white, 3, 13);
    line(10, 100, broken.c_str(), white, 3, 13);
  };
  const sf::Image want = picture(false, false, scene);
  const sf::Image got = picture(true, false, scene);
  EXPECT_EQ(differing(want, got), 0);

  const std::size_t bytes = font->runs().bytes();
  const std::size_t layouts = font->runs().layouts();
  line(-3000, 60, endless.c_str(), RgbaColor{255, 255, 255, 255}, 3, 13);
  EXPECT_EQ(font->runs().bytes(), bytes);
  EXPECT_GT(font->runs().layouts(), layouts);
  EXPECT_LE(font->runs().bytes(), font->runs().limits().bytes);
}

}  // namespace
