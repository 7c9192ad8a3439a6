// The HD text overlay under a real OpenGL context (Xvfb): text handed over at
// window resolution, cut by later opaque drawing, composed over the window,
// flushed into the back buffer and kept in screenshots.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/OpenGL.hpp>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "client/render/hd_text_overlay.h"
#include "client/render/sfml_renderer.h"
#include "client/render/sprite_hooks.h"
#include "client/render/text/font_files.h"
#include "client/render/text/font_table.h"
#include "client/render/text/sfml_text_renderer.h"
#include "client/render/text/utf8_text.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace qm::shared::render;
namespace text = qm::shared::text;

constexpr RgbaColor kBlue{0, 0, 255, 255};
constexpr RgbaColor kBlack{0, 0, 0, 255};

// Six vertices of a solid quad in overlay pixels.
std::vector<sf::Vertex> solid_quad(float x0, float y0, float x1, float y1,
                                   sf::Color colour = sf::Color::White) {
  return {sf::Vertex({x0, y0}, colour), sf::Vertex({x1, y0}, colour),
          sf::Vertex({x0, y1}, colour), sf::Vertex({x0, y1}, colour),
          sf::Vertex({x1, y0}, colour), sf::Vertex({x1, y1}, colour)};
}

// Holds a real window and a renderer bound to it. A test opens a window size, queues text and
// fills, presents, and then reads pixels back from the window or the back buffer.
class HdTextGl : public ::testing::Test {
 protected:
  // The order matters: the window must exist before it is bound, and the textures before the first
  // frame begins. A test may call this again for another size. A failed ASSERT here leaves this
  // function only, not the test that called it.
  void open(unsigned width, unsigned height) {
    window.create(sf::VideoMode(width, height), "hd text", sf::Style::None);
    ASSERT_TRUE(window.isOpen());
    renderer.bind_window_target(&window);
    ASSERT_TRUE(renderer.create_render_textures());
    renderer.begin_frame();
  }
  // "Text" as the text renderers hand it over: a quad placed in overlay
  // pixels and its logical bounds grown by one pixel.
  void submit_text(float x, float y, float width, float height,
                   sf::Color colour = sf::Color::White, const sf::Texture* texture = nullptr) {
    // The scale is read for each text, as it depends on the current frame. With the overlay off it
    // is zero and the quad shrinks to a point.
    const text::FloatPair s = renderer.get_hd_text_scale();
    const auto quad = solid_quad(x * s.x, y * s.y, (x + width) * s.x, (y + height) * s.y, colour);
    // The bounds stay logical while the quad is in overlay pixels, because the cells that fills
    // are tested against are logical too.
    const FloatRect bounds{x - 1.f, y - 1.f, width + 2.f, height + 2.f};
    renderer.submit_hd_glyphs(quad.data(), quad.size(), texture, &bounds);
  }
  // The window pixel under logical point (x, y) after present.
  sf::Color shown(float x, float y) {
    const HdTextOverlay& hd = renderer.hd_text();
    const int wx = static_cast<int>(hd.offset_x() + x * hd.scale_x());
    const int wy = static_cast<int>(hd.offset_y() + y * hd.scale_y());
    return shown_at(wx, wy);
  }
  // Takes window pixels counted from the top.
  sf::Color shown_at(int wx, int wy) {
    (void)window.setActive(true);
    std::uint8_t px[4] = {};
    // OpenGL counts rows from the bottom, so the row is flipped. The window's context has to be
    // current first, or the read would come from another target.
    glReadPixels(wx, static_cast<int>(window.getSize().y) - 1 - wy, 1, 1, GL_RGBA,
                 GL_UNSIGNED_BYTE, px);
    return sf::Color(px[0], px[1], px[2], px[3]);
  }
  sf::Image back_buffer_image() {
    // SFML needs display() before the texture of a render target shows what was drawn into it.
    renderer.back_buffer()->display();
    return renderer.back_buffer()->getTexture().copyToImage();
  }

  // Declared before the renderer, so it is destroyed after it and the renderer never outlives the
  // window it is bound to.
  sf::RenderWindow window;
  SFMLRenderer renderer;
};

// A window size and the text scale it should give, with zero meaning no overlay.
struct WindowCase {
  unsigned width, height;
  bool stretch;
  float scale_x, scale_y;
};

TEST_F(HdTextGl, OverlayFollowsTheWindowSizeAndTheEnabledFlag) {
  const WindowCase cases[] = {
      {800, 600, false, 0.f, 0.f},
      {808, 608, false, 0.f, 0.f},
      {1024, 768, false, 1.28f, 1.28f},
      {1280, 800, false, 1067.f / 800.f, 800.f / 600.f},
      {1280, 800, true, 1.6f, 800.f / 600.f},
  };
  for (const WindowCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " stretch " << c.stretch);
    // Set before open, because the begin_frame in there places the overlay.
    renderer.set_stretch(c.stretch);
    open(c.width, c.height);
    EXPECT_FLOAT_EQ(renderer.get_hd_text_scale().x, c.scale_x);
    EXPECT_FLOAT_EQ(renderer.get_hd_text_scale().y, c.scale_y);
    renderer.present();
  }
  renderer.set_stretch(false);
  open(1280, 800);
  EXPECT_FLOAT_EQ(renderer.hd_text().offset_x(), 107.f);
  EXPECT_EQ(renderer.hd_text().width(), 1067);
  EXPECT_EQ(renderer.hd_text().height(), 800);
  // The flag is followed by a new begin_frame, where the overlay is placed again and turns out
  // off.
  renderer.set_hd_text_enabled(false);
  renderer.begin_frame();
  EXPECT_FLOAT_EQ(renderer.get_hd_text_scale().x, 0.f);
  EXPECT_FLOAT_EQ(renderer.get_hd_text_scale().y, 0.f);
  // Off: text and erases are refused, so the text renderers draw as usual.
  submit_text(10.f, 10.f, 20.f, 10.f);
  EXPECT_TRUE(renderer.hd_text().batch_list().empty());
}

TEST_F(HdTextGl, TextIsShownOverTheFrameButNeverEntersTheBackBuffer) {
  open(1280, 800);
  // The text will cover logical (200, 100) to (240, 112), so (220, 106) lies under it and (260,
  // 106) beside it.
  renderer.fill_rect(0, 0, 800, 600, &kBlue);
  submit_text(200.f, 100.f, 40.f, 12.f);
  EXPECT_TRUE(renderer.hd_text().has_content());
  const sf::Image back = back_buffer_image();
  // Still blue although text is queued there: the overlay is a separate layer until it is composed
  // or flushed.
  EXPECT_EQ(back.getPixel(220, 106), sf::Color::Blue);
  renderer.present();
  EXPECT_EQ(shown(220.f, 106.f), sf::Color::White);
  EXPECT_EQ(shown(260.f, 106.f), sf::Color::Blue);
  // The letterbox bar stays clear of the text's offset.
  EXPECT_EQ(shown_at(100, 10), sf::Color::Black);
}

// Text and erases share one ordered list, so the fill cuts the text queued before it and not the
// text queued after. The point (120, 106) lies in the first text and the panel, (170, 126) in the
// second text.
TEST_F(HdTextGl, APanelHidesEarlierTextAndLaterTextStaysOverIt) {
  open(1024, 768);
  submit_text(100.f, 100.f, 40.f, 12.f);             // chat line under the panel
  renderer.fill_rect(90, 90, 200, 60, &kBlue);       // the panel
  submit_text(150.f, 120.f, 40.f, 12.f, sf::Color::Green);  // text on the panel
  renderer.present();
  EXPECT_EQ(shown(120.f, 106.f), sf::Color::Blue);
  EXPECT_EQ(shown(170.f, 126.f), sf::Color::Green);
  EXPECT_EQ(shown(250.f, 100.f), sf::Color::Blue);
}

TEST_F(HdTextGl, HalfTransparentFillHalvesTheTextsCoverage) {
  open(1024, 768);
  submit_text(100.f, 100.f, 40.f, 12.f);
  // The veil is black and adds no light of its own, so what is read below comes from the text that
  // survives: 255 - 128 = 127.
  const RgbaColor veil{0, 0, 0, 128};
  renderer.fill_rect(80, 80, 100, 100, &veil);
  renderer.present();
  // Text coverage 1 - 128/255 over a black window.
  const sf::Color c = shown(120.f, 106.f);
  EXPECT_NEAR(c.r, 127, 3);
  EXPECT_NEAR(c.g, 127, 3);
}

TEST_F(HdTextGl, FillsAwayFromTextQueueNothing) {
  open(1024, 768);
  submit_text(100.f, 100.f, 40.f, 12.f);
  const std::uint64_t generation = renderer.get_hd_generation();
  // Three fills that must leave the list alone: one far from the text, one without width, and one
  // right over the text but with alpha 0.
  renderer.fill_rect(400, 300, 100, 100, &kBlue);
  renderer.fill_rect(100, 100, 0, 10, &kBlue);
  const RgbaColor clear{0, 0, 255, 0};
  renderer.fill_rect(100, 100, 40, 12, &clear);
  EXPECT_EQ(renderer.hd_text().batch_list().batches().size(), 1u);
  EXPECT_EQ(renderer.get_hd_generation(), generation);
  // Starts at (130, 105), inside the text that ends at (140, 112), so an erase is queued and the
  // generation grows.
  renderer.fill_rect(130, 105, 100, 100, &kBlue);
  ASSERT_EQ(renderer.hd_text().batch_list().batches().size(), 2u);
  EXPECT_EQ(renderer.hd_text().batch_list().batches()[1].mode, HdMode::erase);
  EXPECT_GT(renderer.get_hd_generation(), generation);
}

TEST_F(HdTextGl, UnderZoomTheFillsScreenRectangleErasesTheZoomedText) {
  open(1024, 768);
  // The fill at (100, 100) lands at 400 - 300 * 0.5 = 250 and 300 - 200 * 0.5 = 200, with its
  // 40x12 halved to 20x6. That is exactly the first text's place. Testing the unzoomed rectangle
  // would miss it.
  renderer.set_zoom(400, 300, 0.5f);
  // Text renderers place text after the zoom: logical (100, 100) shows at (250, 200).
  submit_text(250.f, 200.f, 20.f, 6.f);
  // Outside the zoomed fill, so it has to stay visible.
  submit_text(300.f, 300.f, 20.f, 6.f);
  renderer.fill_rect(100, 100, 40, 12, &kBlue);
  renderer.reset_zoom();
  renderer.present();
  EXPECT_EQ(shown(260.f, 203.f), sf::Color::Blue);
  EXPECT_EQ(shown(310.f, 303.f), sf::Color::White);
}

TEST_F(HdTextGl, GenerationGrowsAtEveryFrameAndEveryQueuedBatch) {
  open(1024, 768);
  const std::uint64_t g0 = renderer.get_hd_generation();
  submit_text(10.f, 10.f, 5.f, 5.f);
  EXPECT_EQ(renderer.get_hd_generation(), g0 + 1);
  // Covers the text at (10, 10), so an erase is queued and counts as the second step.
  renderer.fill_rect(0, 0, 40, 40, &kBlue);
  EXPECT_EQ(renderer.get_hd_generation(), g0 + 2);
  renderer.present();
  renderer.begin_frame();
  // The new frame adds one step and starts with an empty list.
  EXPECT_EQ(renderer.get_hd_generation(), g0 + 3);
  EXPECT_TRUE(renderer.hd_text().batch_list().empty());
}

TEST_F(HdTextGl, TextQueuedUnderAScissorIsClippedToIt) {
  open(1024, 768);
  // A black ground makes the clipped parts of the text easy to tell from the white that is let
  // through.
  renderer.fill_rect(0, 0, 800, 600, &kBlack);
  renderer.push_scissor(100, 100, 30, 30);
  // The text spans 90 to 170 and the scissor 100 to 130, so (95, 115) and (150, 150) are inside
  // the text but cut off.
  submit_text(90.f, 90.f, 80.f, 80.f);
  renderer.pop_scissor();
  submit_text(300.f, 300.f, 20.f, 20.f);
  // Both texts have the same texture and mode. The scissor alone keeps them in separate batches,
  // so the second is not clipped.
  ASSERT_EQ(renderer.hd_text().batch_list().batches().size(), 2u);
  renderer.present();
  EXPECT_EQ(shown(115.f, 115.f), sf::Color::White);
  EXPECT_EQ(shown(95.f, 115.f), sf::Color::Black);
  EXPECT_EQ(shown(150.f, 150.f), sf::Color::Black);
  EXPECT_EQ(shown(310.f, 310.f), sf::Color::White);
}

TEST_F(HdTextGl, ASpriteCutsTheTextByItsOwnAlphaShape) {
  open(1024, 768);
  // Left half opaque, right half transparent.
  sf::Image shape;
  // The sprite covers x 100 to 132 when placed, opaque up to 116, while the text runs on to 140.
  shape.create(32, 16, sf::Color::Transparent);
  for (unsigned y = 0; y < 16; ++y) {
    for (unsigned x = 0; x < 16; ++x) shape.setPixel(x, y, sf::Color::Red);
  }
  sf::Texture texture;
  ASSERT_TRUE(texture.loadFromImage(shape));
  submit_text(100.f, 100.f, 40.f, 16.f);
  sf::Sprite sprite(texture);
  sprite.setPosition(100.f, 100.f);
  sf::RenderStates states(sf::BlendAlpha);
  renderer.back_buffer()->draw(sprite, states);
  // Called after the draw, with the same target and states, so that the sprite's shape can be cut
  // out of the text queued before it.
  after_sprite_draw(renderer, *renderer.back_buffer(), sprite, states);
  // Additive sprites and other targets cut nothing.
  sf::RenderStates additive(sf::BlendAdd);
  after_sprite_draw(renderer, *renderer.back_buffer(), sprite, additive);
  sf::RenderTexture elsewhere;
  ASSERT_TRUE(elsewhere.create(64, 64));
  after_sprite_draw(renderer, elsewhere, sprite, states);
  // The text and one cut. The additive sprite and the one drawn to another target added no batch.
  ASSERT_EQ(renderer.hd_text().batch_list().batches().size(), 2u);
  renderer.present();
  // At 108 the opaque half has removed the text and the red sprite shows. At 124 the sprite is
  // transparent, and 136 lies beyond it, so both keep the text.
  EXPECT_EQ(shown(108.f, 108.f), sf::Color::Red);
  EXPECT_EQ(shown(124.f, 108.f), sf::Color::White);
  EXPECT_EQ(shown(136.f, 108.f), sf::Color::White);
}

TEST_F(HdTextGl, FlushedTextIsPartOfTheFrameCapture) {
  open(1024, 768);
  submit_text(100.f, 100.f, 40.f, 12.f);
  std::vector<std::uint8_t> pixels;
  std::int32_t w = 0, h = 0;
  ASSERT_TRUE(renderer.capture_frame(&pixels, &w, &h));
  // Four bytes a pixel with alpha last. The captures are by reference, so the same lambda reads
  // the second capture as well.
  auto alpha_at = [&](int x, int y) { return pixels[static_cast<std::size_t>((y * w + x) * 4 + 3)]; };
  // The capture reads the back buffer, which has no text in it before the flush.
  EXPECT_EQ(alpha_at(120, 106), 0);
  // Draws the queued text into the back buffer and empties the list. From then on it is part of
  // the frame.
  renderer.flush_hd_text();
  EXPECT_TRUE(renderer.hd_text().batch_list().empty());
  ASSERT_TRUE(renderer.capture_frame(&pixels, &w, &h));
  ASSERT_EQ(w, 800);
  ASSERT_EQ(h, 600);
  EXPECT_GT(alpha_at(120, 106), 200);
  EXPECT_GT(pixels[static_cast<std::size_t>((106 * w + 120) * 4)], 200);
  EXPECT_EQ(alpha_at(160, 106), 0);
  // Text after the flush starts anew; the flushed text is no longer erasable.
  renderer.fill_rect(90, 90, 10, 10, &kBlue);
  EXPECT_TRUE(renderer.hd_text().batch_list().empty());
  submit_text(300.f, 300.f, 20.f, 10.f);
  EXPECT_EQ(renderer.hd_text().batch_list().batches().size(), 1u);
}

TEST_F(HdTextGl, FlushIgnoresTheZoomAndAPushedScissor) {
  open(1024, 768);
  submit_text(100.f, 100.f, 40.f, 12.f);
  // Both are set after the text was queued. If the flush obeyed them, the zoom would move the text
  // to (250, 200) and the scissor at (500, 500) would cut it away entirely.
  renderer.set_zoom(400, 300, 0.5f);
  renderer.push_scissor(500, 500, 10, 10);
  renderer.flush_hd_text();
  renderer.pop_scissor();
  renderer.reset_zoom();
  const sf::Image back = back_buffer_image();
  EXPECT_GT(back.getPixel(120, 106).a, 200);
  // The place where the zoom would have put the text must be empty.
  EXPECT_EQ(back.getPixel(260, 203).a, 0);
}

TEST_F(HdTextGl, ScreenshotAtRenderScaleTwoIsLogicalSizeOnlyWithHdText) {
  qm::test::TempDir dir;
  open(1024, 768);
  // Followed by begin_frame, so the frame is drawn at the new scale.
  renderer.set_render_scale(2);
  renderer.begin_frame();
  renderer.fill_rect(0, 0, 800, 600, &kBlue);
  const std::string plain = (dir.path() / "plain.png").string();
  ASSERT_TRUE(renderer.save_screenshot(plain.c_str()));
  sf::Image image;
  ASSERT_TRUE(image.loadFromFile(plain));
  // Without text the file has the render size, 800x600 times 2.
  EXPECT_EQ(image.getSize(), sf::Vector2u(1600, 1200));

  submit_text(100.f, 100.f, 40.f, 12.f);
  const std::string with_text = (dir.path() / "text.png").string();
  ASSERT_TRUE(renderer.save_screenshot(with_text.c_str()));
  ASSERT_TRUE(image.loadFromFile(with_text));
  // With text waiting in the overlay, the file comes out at the logical size and has the text in
  // it.
  EXPECT_EQ(image.getSize(), sf::Vector2u(800, 600));
  EXPECT_EQ(image.getPixel(120, 106), sf::Color::White);
  EXPECT_EQ(image.getPixel(300, 300), sf::Color::Blue);
  // The batches stay for present.
  EXPECT_TRUE(renderer.hd_text().has_content());
  renderer.present();
  EXPECT_EQ(shown(120.f, 106.f), sf::Color::White);
  renderer.set_render_scale(1);
}

TEST_F(HdTextGl, AnOverlayThatCannotBeMadeLeavesTheFrameWithoutIt) {
  open(1024, 768);
  HdTextOverlay overlay;
  HdFrameSetup setup;
  setup.window_open = true;
  setup.logical_width = 800;
  setup.logical_height = 600;
  setup.client_width = 1 << 20;  // beyond any texture size
  setup.client_height = 1 << 20;
  // A texture that cannot be created must end in false with the overlay off, so the frame can go
  // on without it.
  EXPECT_FALSE(overlay.begin_frame(setup, renderer.back_buffer()));
  EXPECT_FALSE(overlay.on());
  const auto quad = solid_quad(0.f, 0.f, 10.f, 10.f);
  overlay.submit_glyphs(quad.data(), quad.size(), nullptr, nullptr, -1);
  EXPECT_FALSE(overlay.has_content());
  // A later frame of a usable size works.
  setup.client_width = 1024;
  setup.client_height = 768;
  // The same object is used again, which shows that one failure does not turn the overlay off for
  // good.
  EXPECT_TRUE(overlay.begin_frame(setup, renderer.back_buffer()));
  // The quad is in overlay pixels: 10 / 1.28 is about 7.8 logical, so it marks the first cell and
  // nothing near (100, 100).
  overlay.submit_glyphs(quad.data(), quad.size(), nullptr, nullptr, -1);
  EXPECT_TRUE(overlay.has_content());
  // Without given bounds the quads mark the cells themselves.
  EXPECT_TRUE(overlay.cells_touched({0.f, 0.f, 4.f, 4.f}));
  EXPECT_FALSE(overlay.cells_touched({100.f, 100.f, 4.f, 4.f}));
}

// Answers for one font path and refuses all others. A missing or empty system font gives no bytes
// and so false, which makes load_font fail in the test.
bool read_dejavu(const std::string& path, std::vector<std::uint8_t>& out) {
  if (path != "fonts/default.ttf") return false;
  std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !out.empty();
}

TEST_F(HdTextGl, TrueTypeTextGoesThroughTheOverlay) {
  // The reader is global, so it has to be taken back at the end or later tests would load fonts
  // through it.
  text::set_font_file_reader(read_dejavu);
  open(1280, 960);  // HD scale 1.6
  auto text_renderer = std::make_unique<text::SFMLTextRenderer>(renderer.back_buffer());
  ASSERT_TRUE(text_renderer->load_font("fonts/default.ttf"));
  const RgbaColor white{255, 255, 255, 255};
  // Invalid UTF-8 among the bytes must not upset the path.
  text_renderer->draw(100, 100, "Gold \xff\xfe 250", &white, 20, false);
  ASSERT_TRUE(renderer.hd_text().has_content());
  // The back buffer is searched around the text's logical place. Any ink there would mean that the
  // text was drawn past the overlay.
  const sf::Image back = back_buffer_image();
  int back_ink = 0;
  for (unsigned y = 95; y < 130; ++y) {
    for (unsigned x = 95; x < 220; ++x) back_ink += back.getPixel(x, y).a > 0;
  }
  EXPECT_EQ(back_ink, 0);
  renderer.present();
  (void)window.setActive(true);
  std::vector<std::uint8_t> block(200 * 60 * 4);
  // At scale 1.6 logical (100, 100) is window (160, 160). OpenGL's row 960 - 210 = 750 is the
  // lowest of the 60 rows read, which are rows 150 to 209 from the top.
  glReadPixels(150, 960 - 210, 200, 60, GL_RGBA, GL_UNSIGNED_BYTE, block.data());
  int shown_ink = 0;
  // Steps by whole pixels and looks at the red byte, which is high where white text is shown.
  for (std::size_t i = 0; i < block.size(); i += 4) shown_ink += block[i] > 100;
  EXPECT_GT(shown_ink, 50);
  // The text renderer goes first, then the reader and the cached texts, so nothing that is still
  // in use is cleared.
  text_renderer.reset();
  text::set_font_file_reader(nullptr);
  text::clear_text_cache();
}

}  // namespace
