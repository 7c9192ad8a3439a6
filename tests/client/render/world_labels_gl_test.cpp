// World label and glow textures under a real OpenGL context (Xvfb), with
// DejaVu Sans from Debian standing in as "fonts/default.ttf".
#include <gtest/gtest.h>

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "client/render/text/font_files.h"
#include "client/render/world_labels.h"

namespace {

using namespace qm::shared::render;
namespace text = qm::shared::text;

// Makes label and glow textures in a real GL context and checks their pointers, sizes and pixels
// read back as images. Font bytes reach the label code through a replaceable reader, which the
// fixture points at one system font and two tests replace to make loading fail. Labels are kept
// between calls, so the fixture clears them before and after each test; a texture made under one
// reader could otherwise answer a request made under another.
constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

std::vector<std::uint8_t> dejavu_bytes() {
  std::ifstream in(kDejaVu, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class WorldLabels : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_world_label_textures();
    text::set_font_file_reader([](const std::string& path, std::vector<std::uint8_t>& out) {
      // Every other path fails, so a label can only be drawn with this one font and its width can
      // be predicted.
      if (path != "fonts/default.ttf") return false;
      out = dejavu_bytes();
      return !out.empty();
    });
  }
  void TearDown() override {
    reset_world_label_textures();
    text::set_font_file_reader(nullptr);
  }
};

TEST_F(WorldLabels, SameTextSameTextureOtherTextAnother) {
  const sf::Texture* a = get_world_label_texture("Blacksmith");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(get_world_label_texture("Blacksmith"), a);
  // The trailing space counts: labels are matched by their exact text, without trimming.
  const sf::Texture* b = get_world_label_texture("Blacksmith ");
  ASSERT_NE(b, nullptr);
  EXPECT_NE(b, a);
  EXPECT_TRUE(a->isSmooth());
}

TEST_F(WorldLabels, SizeIsTheBoldTextWidthPlus48By84) {
  sf::Font font;
  const std::vector<std::uint8_t> bytes = dejavu_bytes();
  // SFML keeps reading glyphs from this buffer, so bytes has to stay alive while the texts are
  // measured.
  ASSERT_TRUE(font.loadFromMemory(bytes.data(), bytes.size()));
  for (const char* label : {"Guild Hall", "W", "Portal to the Northern Wastes"}) {
    sf::Text measured(label, font, 48);
    measured.setStyle(sf::Text::Bold);
    const LabelSize expected = label_texture_size(measured.getLocalBounds().width);
    const sf::Texture* t = get_world_label_texture(label);
    ASSERT_NE(t, nullptr) << label;
    EXPECT_EQ(t->getSize().x, expected.width) << label;
    EXPECT_EQ(t->getSize().y, 84u) << label;
  }
}

TEST_F(WorldLabels, RoundedBackdropUnderLightText) {
  const sf::Texture* t = get_world_label_texture("Inn");
  ASSERT_NE(t, nullptr);
  const sf::Image img = t->copyToImage();
  EXPECT_EQ(img.getPixel(0, 0).a, 0) << "outside the rounded corner";
  const sf::Color edge = img.getPixel(2, 42);  // left edge, between the corners
  // (10, 12, 16) at alpha 115 blended onto transparent.
  EXPECT_EQ(edge.a, 115);
  // The colour is scaled by alpha while alpha itself stays 115: red is 10 * 115 / 255 = 4.5, and
  // the margin of 1 takes either rounding.
  EXPECT_NEAR(edge.r, 10 * 115 / 255.0, 1);
  EXPECT_NEAR(edge.g, 12 * 115 / 255.0, 1);
  EXPECT_NEAR(edge.b, 16 * 115 / 255.0, 1);
  bool light = false;
  for (unsigned y = 0; y < 84 && !light; ++y) {
    for (unsigned x = 0; x < img.getSize().x && !light; ++x) {
      const sf::Color c = img.getPixel(x, y);
      // Needs a pixel the glyph covers fully; smoothed glyph edges are mixed with the backdrop and
      // miss the exact colour.
      light = c.r == 255 && c.g == 243 && c.b == 207;
    }
  }
  EXPECT_TRUE(light) << "the main pass's colour shows";
}

TEST_F(WorldLabels, AnyBytesMakeALabel) {
  // 0xC3 wants a continuation byte and gets '(', 0xFF occurs nowhere in UTF-8, and the last two
  // bytes begin a three-byte character that the terminator cuts short.
  const char invalid[] = {'\xC3', '(', 'a', '\xFF', '\xE2', '\x82', 0};
  EXPECT_NE(get_world_label_texture(invalid), nullptr);
  const char cut[] = {'O', 'k', '\xE2', '\x82', 0};
  EXPECT_NE(get_world_label_texture(cut), nullptr);
  EXPECT_NE(get_world_label_texture(""), nullptr);
  EXPECT_NE(get_world_label_texture(nullptr), nullptr);
}

TEST_F(WorldLabels, WithoutAnyFontEveryLabelIsNullAndWarnsOncePerPath) {
  text::set_font_file_reader([](const std::string&, std::vector<std::uint8_t>&) { return false; });
  testing::internal::CaptureStdout();
  EXPECT_EQ(get_world_label_texture("Inn"), nullptr);
  // A second label finds no font either, and must not add a second warning for a path.
  EXPECT_EQ(get_world_label_texture("Bank"), nullptr);
  const std::string out = testing::internal::GetCapturedStdout();
  for (const char* path : {"fonts/trebuc.ttf", "fonts/default.ttf", "fonts/tahoma.ttf",
                           "fonts/arial.ttf"}) {
    const auto first = out.find(path);
    EXPECT_NE(first, std::string::npos) << path;
    // When path was not found, first + 1 wraps from npos to 0 and this search finds nothing too,
    // so only the check above fails.
    EXPECT_EQ(out.find(path, first + 1), std::string::npos) << path << " warned twice";
  }
}

TEST_F(WorldLabels, FileThatIsNotAFontIsSkipped) {
  text::set_font_file_reader([](const std::string& path, std::vector<std::uint8_t>& out) {
    if (path == "fonts/trebuc.ttf") {
      // Reading succeeds here and only parsing the bytes as a font can fail, after which the
      // search has to go on to fonts/tahoma.ttf.
      out = {'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't'};
      return true;
    }
    if (path != "fonts/tahoma.ttf") return false;
    out = dejavu_bytes();
    return !out.empty();
  });
  testing::internal::CaptureStdout();
  EXPECT_NE(get_world_label_texture("Inn"), nullptr);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("fonts/trebuc.ttf"), std::string::npos);
  EXPECT_EQ(out.find("fonts/tahoma.ttf"), std::string::npos);
}

TEST_F(WorldLabels, GlowTextureIsMadeOnceFromTheRadialImage) {
  const sf::Texture& glow = get_glow_texture();
  ASSERT_TRUE(glow_texture_loaded());
  EXPECT_EQ(&get_glow_texture(), &glow);
  EXPECT_EQ(glow.getSize(), sf::Vector2u(64, 64));
  EXPECT_TRUE(glow.isSmooth());
  const sf::Image img = glow.copyToImage();
  const std::vector<std::uint8_t> px = glow_image_pixels();
  for (const auto& [x, y] : {std::pair{31u, 31u}, {0u, 0u}, {40u, 10u}}) {
    // Four bytes per pixel in rows of 64: (40, 10) starts at byte (10 * 64 + 40) * 4 = 2720.
    const std::uint8_t* p = &px[(y * 64 + x) * 4];
    EXPECT_EQ(img.getPixel(x, y), sf::Color(p[0], p[1], p[2], 255)) << x << "," << y;
  }
}

}  // namespace
