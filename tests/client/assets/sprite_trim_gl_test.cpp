// Frames cut to their opaque box draw the very pixels the whole frame draws:
// every case is drawn both ways onto the same background and compared
// exactly, straight to a texture and through the back buffer's batch.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "client/assets/sfml_sprite.h"
#include "client/render/sfml_renderer.h"
#include "client/render/sprite_batch.h"
#include "tests/support/asset_writer.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace qm::shared::sprite;
using qm::shared::render::SFMLRenderer;

constexpr int kFrameW = 37;
constexpr int kFrameH = 45;
constexpr int kFrames = 4;

// Frame 0: a figure touching the frame's right edge; 1: a figure in the
// middle with soft edges; 2: a figure touching the left edge, next to frame
// 1's clear margin; 3: wholly clear. Alpha runs through many values so
// blending and filtering show any change.
sf::Image margin_sheet() {
  sf::Image img;
  img.create(kFrameW * kFrames, kFrameH, sf::Color::Transparent);
  const auto paint = [&](int frame, int x0, int y0, int w, int h) {
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const bool edge = x == 0 || y == 0 || x == w - 1 || y == h - 1;
        const auto a = static_cast<sf::Uint8>(edge ? 40 + (x * 7 + y * 11) % 150 : 255 - (x + y) % 5);
        img.setPixel(static_cast<unsigned>(frame * kFrameW + x0 + x), static_cast<unsigned>(y0 + y),
                     sf::Color(static_cast<sf::Uint8>(30 + x * 6), static_cast<sf::Uint8>(200 - y * 3),
                               static_cast<sf::Uint8>(90 + (x ^ y) * 4), a));
      }
    }
  };
  paint(0, kFrameW - 12, 9, 12, 20);
  paint(1, 11, 7, 13, 27);
  paint(2, 0, 14, 9, 17);
  return img;
}

qm::test::Bytes png_of(const sf::Image& img, const std::filesystem::path& folder) {
  const auto path = folder / "sheet.png";
  EXPECT_TRUE(img.saveToFile(path.string()));
  std::ifstream in(path, std::ios::binary);
  return qm::test::Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A background with varied colour and alpha, so the blend's alpha shows too.
void paint_background(sf::RenderTexture& target) {
  const sf::Vector2u size = target.getSize();
  sf::Image img;
  img.create(size.x, size.y);
  for (unsigned y = 0; y < size.y; ++y) {
    for (unsigned x = 0; x < size.x; ++x) {
      img.setPixel(x, y, sf::Color(static_cast<sf::Uint8>(x * 3), static_cast<sf::Uint8>(y * 5),
                                   static_cast<sf::Uint8>((x + y) * 2), static_cast<sf::Uint8>(128 + (x * y) % 128)));
    }
  }
  sf::Texture texture;
  ASSERT_TRUE(texture.loadFromImage(img));
  target.clear(sf::Color::Transparent);
  sf::Sprite plain(texture);
  target.draw(plain, sf::RenderStates(sf::BlendNone));
}

struct TrimCase {
  const char* name;
  float scale;
  bool smooth;    // linear filtering for this draw
  bool mipmaps;   // the sheet's own smooth mode
  std::uint32_t blend;
  bool dye;
  float offset_x;
  float offset_y;
  int x;
  int y;
};

class SpriteTrimGl : public ::testing::Test {
 protected:
  void SetUp() override {
    renderer = std::make_unique<SFMLRenderer>();
    ASSERT_TRUE(renderer->create_render_textures());
    ASSERT_TRUE(target.create(160, 120));
    const auto path = dir.path() / "trim.pak";
    qm::test::TestSprite sheet;
    sheet.image = png_of(margin_sheet(), dir.path());
    for (int f = 0; f < kFrames; ++f) {
      sheet.rects.push_back({static_cast<std::uint16_t>(f * kFrameW), 0, kFrameW, kFrameH, -kFrameW / 2, -kFrameH});
    }
    qm::test::write_bytes(path, qm::test::make_plain_archive({sheet}));
    archive = path.string();
  }
  void TearDown() override {
    set_frame_trimming(true);
    qm::shared::render::set_hidden_quad_dropping(true);
  }

  // Every frame of the case drawn side by side.
  void draw_case(SFMLSprite& sprite, sf::RenderTarget& onto, const TrimCase& c) {
    for (int f = 0; f < kFrames; ++f) {
      SpriteDrawParams p;
      p.scale = c.scale;
      p.smooth = c.smooth;
      p.blend_mode = c.blend;
      p.offset_x = c.offset_x;
      p.offset_y = c.offset_y;
      p.alpha = 0.8f;
      if (c.dye) {
        p.dye = true;
        p.tint = true;
        p.tint_r = 200;
        p.tint_g = 90;
        p.tint_b = 40;
      }
      sprite.draw_to(onto, c.x + f * static_cast<int>(kFrameW * c.scale + 3), c.y, f, &p);
    }
  }

  sf::Image drawn_direct(const TrimCase& c, bool trim) {
    SFMLSprite sprite(renderer.get(), archive, 0, false);
    if (c.mipmaps) sprite.set_smooth(true);
    set_frame_trimming(trim);
    paint_background(target);
    draw_case(sprite, target, c);
    target.display();
    return target.getTexture().copyToImage();
  }

  sf::Image drawn_batched(const TrimCase& c, bool trim) {
    SFMLSprite sprite(renderer.get(), archive, 0, false);
    if (c.mipmaps) sprite.set_smooth(true);
    set_frame_trimming(trim);
    sf::RenderTexture* buffer = renderer->back_buffer();
    paint_background(*buffer);
    draw_case(sprite, *buffer, c);
    buffer = renderer->back_buffer();
    buffer->display();
    return buffer->getTexture().copyToImage();
  }

  qm::test::TempDir dir;
  std::string archive;
  std::unique_ptr<SFMLRenderer> renderer;
  sf::RenderTexture target;
};

int differing_pixels(const sf::Image& a, const sf::Image& b) {
  if (a.getSize() != b.getSize()) return -1;
  int n = 0;
  for (unsigned y = 0; y < a.getSize().y; ++y) {
    for (unsigned x = 0; x < a.getSize().x; ++x) n += a.getPixel(x, y) != b.getPixel(x, y) ? 1 : 0;
  }
  return n;
}

const TrimCase kCases[] = {
    {"scale 1", 1.0f, false, false, 0, false, 0.0f, 0.0f, 20, 60},
    {"scale 1 smooth", 1.0f, true, false, 0, false, 0.0f, 0.0f, 20, 60},
    {"scale 1 mipmapped sheet", 1.0f, false, true, 0, false, 0.0f, 0.0f, 20, 60},
    {"scale 1 additive", 1.0f, false, false, 1, false, 0.0f, 0.0f, 20, 60},
    {"scale 1 dyed", 1.0f, false, false, 0, true, 0.0f, 0.0f, 20, 60},
    {"scale 1 quarter pixel offset", 1.0f, false, false, 0, false, 0.25f, 0.5f, 20, 60},
    {"scale 1 smooth quarter pixel offset", 1.0f, true, false, 0, false, 0.25f, 0.75f, 20, 60},
    {"scale 1 smooth half pixel offset", 1.0f, true, false, 0, false, 0.5f, 0.5f, 20, 60},
    {"scale 2 half pixel offset", 2.0f, false, false, 0, false, 0.5f, 0.5f, 40, 110},
    {"scale 1 cut by the left and top edges", 1.0f, false, false, 0, false, 0.0f, 0.0f, 4, 20},
    {"scale 2", 2.0f, false, false, 0, false, 0.0f, 0.0f, 40, 110},
    {"scale 2 smooth", 2.0f, true, false, 0, false, 0.0f, 0.0f, 40, 110},
    {"scale 2 mipmapped sheet", 2.0f, false, true, 0, false, 0.0f, 0.0f, 40, 110},
    {"scale 2 smooth dyed", 2.0f, true, false, 0, true, 0.0f, 0.0f, 40, 110},
    {"scale 2 cut by the left edge", 2.0f, true, false, 0, false, 0.0f, 0.0f, 10, 110},
    {"scale 1.5 smooth", 1.5f, true, false, 0, false, 0.0f, 0.0f, 30, 90},
    {"scale 0.5 smooth", 0.5f, true, false, 0, false, 0.0f, 0.0f, 20, 60},
    {"scale 0.5 mipmapped sheet", 0.5f, false, true, 0, false, 0.0f, 0.0f, 20, 60},
};

TEST_F(SpriteTrimGl, CutFramesDrawTheWholeFramesPixels) {
  for (const TrimCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const sf::Image whole = drawn_direct(c, false);
    const sf::Image cut = drawn_direct(c, true);
    EXPECT_EQ(differing_pixels(whole, cut), 0);
    const sf::Image whole_batched = drawn_batched(c, false);
    const sf::Image cut_batched = drawn_batched(c, true);
    EXPECT_EQ(differing_pixels(whole_batched, cut_batched), 0);
  }
}

TEST_F(SpriteTrimGl, OpaqueBoxesReachOneTexelRoundTheFrame) {
  SFMLSprite sprite(renderer.get(), archive, 0, false);
  sprite.ensure_loaded();
  struct Box {
    int frame;
    int left, top, right, bottom;
  };
  // Frame 1 reaches both neighbours' figures across its edges; frame 2
  // reaches nothing of frame 1's clear margin.
  const Box boxes[] = {
      {0, kFrameW - 12, 9, kFrameW, 29},
      {1, kFrameW - 1, 7, 2 * kFrameW + 1, 34},
      {2, 2 * kFrameW, 14, 2 * kFrameW + 9, 31},
  };
  for (const Box& b : boxes) {
    SCOPED_TRACE(b.frame);
    const PixelBox got = sprite.opaque_box_of(b.frame);
    EXPECT_EQ(got.left, b.left);
    EXPECT_EQ(got.top, b.top);
    EXPECT_EQ(got.right, b.right);
    EXPECT_EQ(got.bottom, b.bottom);
  }
  EXPECT_TRUE(sprite.opaque_box_of(3).empty());
  EXPECT_TRUE(sprite.opaque_box_of(kFrames).empty());
}

// A character's layers drawn through the batch, some wholly under a later
// solid frame: dropping the hidden ones leaves every pixel as drawing them.
TEST_F(SpriteTrimGl, QuadsUnderALaterSolidFrameAreDroppedUnseen) {
  const auto path = dir.path() / "solid.pak";
  sf::Image block;
  block.create(20, 16, sf::Color(90, 160, 40, 255));
  block.setPixel(0, 0, sf::Color(90, 160, 40, 100));  // a soft corner: its solid box is narrower than the frame
  sf::Image wall;
  wall.create(40, 30, sf::Color(160, 60, 140, 255));
  qm::test::TestSprite sheets[2];
  sheets[0].image = png_of(block, dir.path());
  sheets[0].rects = {{0, 0, 20, 16, -10, -16}};
  sheets[1].image = png_of(wall, dir.path());
  sheets[1].rects = {{0, 0, 40, 30, -20, -30}};
  qm::test::write_bytes(path, qm::test::make_plain_archive({sheets[0], sheets[1]}));
  SFMLSprite cover(renderer.get(), path.string(), 0, false);
  SFMLSprite solid(renderer.get(), path.string(), 1, false);
  SFMLSprite layers(renderer.get(), archive, 0, false);
  struct Draw {
    SFMLSprite* sprite;
    int x, y, frame;
    float alpha;
    std::uint32_t blend;
  };
  // The wall at (50, 50) paints x 30..70, y 20..50.
  const Draw draws[] = {
      {&layers, 40, 100, 1, 1.0f, 0},  // below the wall: stays
      {&cover, 50, 45, 0, 0.5f, 0},    // see-through, under the wall: dropped
      {&cover, 50, 48, 0, 1.0f, 1},    // additive, under the wall: dropped
      {&layers, 41, 48, 3, 1.0f, 0},   // a clear frame draws nothing
      {&cover, 45, 40, 0, 1.0f, 0},    // solid, under the wall: dropped
      {&cover, 28, 40, 0, 1.0f, 0},    // reaches past the wall's edge: stays
      {&solid, 50, 50, 0, 1.0f, 0},    // the wall
      {&cover, 100, 40, 0, 1.0f, 0},   // under its twin, but the twin's soft corner
      {&cover, 100, 40, 0, 1.0f, 0},   //   column is not solid: stays
      {&layers, 60, 70, 2, 1.0f, 0},
  };
  const auto frame = [&](bool dropping) {
    qm::shared::render::set_hidden_quad_dropping(dropping);
    sf::RenderTexture* buffer = renderer->back_buffer();
    paint_background(*buffer);
    for (const Draw& d : draws) {
      SpriteDrawParams p;
      p.alpha = d.alpha;
      p.blend_mode = d.blend;
      p.keep_filter = true;  // additive draws keep sharp sampling, and the batch's run
      d.sprite->draw_to(*buffer, d.x, d.y, d.frame, &p);
    }
    buffer = renderer->back_buffer();
    buffer->display();
    return buffer->getTexture().copyToImage();
  };
  const sf::Image drawn = frame(false);
  const std::size_t before = renderer->sprite_batch().hidden_quads();
  const sf::Image dropped = frame(true);
  EXPECT_EQ(renderer->sprite_batch().hidden_quads() - before, 3u);
  EXPECT_EQ(differing_pixels(drawn, dropped), 0);
}

}  // namespace
