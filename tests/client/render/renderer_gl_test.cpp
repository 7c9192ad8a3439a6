// The renderer under a real OpenGL context (Xvfb): what its drawing, clipping,
// zoom, capture and present leave in the pixels.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/OpenGL.hpp>
#include <chrono>
#include <cmath>
#include <iterator>
#include <memory>
#include <thread>

#include "client/render/color_grading.h"
#include "client/render/color_rules.h"
#include "client/render/mapped_capture_ring.h"
#include "client/render/screen_layout.h"
#include "client/render/sfml_renderer.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace qm::shared::render;

constexpr RgbaColor kRed{255, 0, 0, 255};
constexpr RgbaColor kGreen{0, 255, 0, 255};
constexpr RgbaColor kBlue{0, 0, 255, 255};
constexpr RgbaColor kWhite{255, 255, 255, 255};

// All four channels must match exactly, alpha included, so a blended or half-covered pixel does
// not pass as the wanted colour.
bool same(const sf::Color& c, const RgbaColor& want) {
  return c.r == want.r && c.g == want.g && c.b == want.b && c.a == want.a;
}

// Gives each test its own renderer with its textures made and a frame already open, so a test can
// draw at once. Tests draw through the renderer and then read the back buffer as an image; nothing
// has to be presented for that.
class RendererGl : public ::testing::Test {
 protected:
  void SetUp() override {
    renderer = std::make_unique<SFMLRenderer>();
    // A fatal failure here keeps the test body from running, so tests may use back_buffer()
    // without checking it.
    ASSERT_TRUE(renderer->create_render_textures());
    renderer->begin_frame();
  }
  void TearDown() override {
    // The opacity and the colour hook are shared by all renderers, not kept in one. They are put
    // back here because a failed ASSERT leaves a test before its own resetting lines.
    ui_opacity = 1.0f;
    color_hook = nullptr;
  }

  // Takes a copy of the whole back buffer. SFML needs display() before a render texture is read,
  // or the texture may lack the latest drawing. The copy is a snapshot: later drawing does not
  // change it.
  sf::Image frame() {
    renderer->back_buffer()->display();
    return renderer->back_buffer()->getTexture().copyToImage();
  }
  // Copies the whole buffer for a single pixel, so tests that look at several pixels call frame()
  // once and read from that image.
  sf::Color pixel(int x, int y) { return frame().getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y)); }
  bool empty_at(int x, int y) { return pixel(x, y).a == 0; }
  // Asks each "frame" until the read-back is done; bounded so that a fence
  // that never signals fails the test instead of hanging it.
  AsyncCapture await_capture(std::vector<std::uint8_t>* pixels, std::int32_t* w, std::int32_t* h) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (;;) {
      const AsyncCapture got = renderer->capture_frame_async(pixels, w, h);
      // When time runs out the last kPending is returned, which then fails the caller's check for
      // a finished picture.
      if (got != AsyncCapture::kPending || std::chrono::steady_clock::now() > give_up) return got;
      std::this_thread::yield();
    }
  }

  std::unique_ptr<SFMLRenderer> renderer;
};

TEST_F(RendererGl, FillRectCoversExactlyItsPixels) {
  renderer->fill_rect(10, 10, 5, 5, &kRed);
  const sf::Image img = frame();
  EXPECT_TRUE(same(img.getPixel(10, 10), kRed));
  EXPECT_TRUE(same(img.getPixel(14, 14), kRed));
  // The box is half open: 10 + 5 = 15 is the first column and row outside it, and 14 the last
  // inside.
  EXPECT_EQ(img.getPixel(15, 15).a, 0);
  EXPECT_EQ(img.getPixel(9, 10).a, 0);
}

TEST_F(RendererGl, EmptySizesAndClearAlphaDrawNothing) {
  // The colour channel is full red and only the alpha is zero, so the test shows that alpha alone
  // decides.
  const RgbaColor clear{255, 0, 0, 0};
  renderer->fill_rect(10, 10, 0, 5, &kRed);
  renderer->fill_rect(10, 10, 5, 0, &kRed);
  renderer->fill_rect(10, 10, 5, 5, &clear);
  // Both ends are the same point, a line of no length, which must not leave a dot.
  renderer->draw_line_f(50.f, 50.f, 50.f, 50.f, &kRed, false);
  const sf::Image img = frame();
  EXPECT_EQ(img.getPixel(10, 10).a, 0);
  EXPECT_EQ(img.getPixel(12, 12).a, 0);
  EXPECT_EQ(img.getPixel(50, 50).a, 0);
}

TEST_F(RendererGl, OpacityRuleAndColourHookApplyToFills) {
  ui_opacity = 0.5f;
  renderer->fill_rect(0, 0, 4, 4, &kWhite);
  ui_opacity = 1.0f;
  // The hook writes its replacement into out and returns it, keeping the alpha of the colour it
  // was given. The blue fill below must therefore arrive as red.
  color_hook = [](RgbaColor* out, const RgbaColor* in) -> const RgbaColor* {
    *out = {255, 0, 0, in->a};
    return out;
  };
  renderer->fill_rect(10, 0, 4, 4, &kBlue);
  color_hook = nullptr;
  const sf::Image img = frame();
  // Half of 255 is 127.5, so either way of rounding is accepted.
  EXPECT_NEAR(img.getPixel(1, 1).a, 127, 1);
  EXPECT_TRUE(same(img.getPixel(11, 1), kRed));
}

TEST_F(RendererGl, RectOutlineLiesInside) {
  // With thickness 2 the outline takes pixels 20 and 21 on the near sides and 28 and 29 on the far
  // sides. Pixel 22 is already the hollow inside, and 19 and 30 lie outside the box.
  renderer->draw_rect(20, 20, 10, 10, &kGreen, 2);
  const sf::Image img = frame();
  EXPECT_TRUE(same(img.getPixel(20, 20), kGreen));
  EXPECT_TRUE(same(img.getPixel(21, 25), kGreen));
  EXPECT_TRUE(same(img.getPixel(29, 29), kGreen));
  EXPECT_EQ(img.getPixel(22, 22).a, 0);
  EXPECT_EQ(img.getPixel(30, 30).a, 0);
  EXPECT_EQ(img.getPixel(19, 19).a, 0);
}

TEST_F(RendererGl, RoundRectsCutTheirCornersAndRadiusZeroIsARect) {
  renderer->fill_round_rect(100, 100, 40, 40, 10, &kRed);
  renderer->fill_round_rect(200, 100, 30, 20, 0, &kRed);
  renderer->fill_rect(300, 100, 30, 20, &kRed);
  const sf::Image img = frame();
  EXPECT_EQ(img.getPixel(100, 100).a, 0);
  EXPECT_TRUE(same(img.getPixel(120, 120), kRed));
  EXPECT_TRUE(same(img.getPixel(100, 120), kRed));
  // The compared area reaches two pixels past each side of the 30 by 20 boxes, so a radius of zero
  // that spills over an edge is caught as well as one that leaves a gap.
  for (int y = 98; y < 122; ++y) {
    for (int x = -2; x < 32; ++x) {
      ASSERT_EQ(img.getPixel(static_cast<unsigned>(200 + x), static_cast<unsigned>(y)),
                img.getPixel(static_cast<unsigned>(300 + x), static_cast<unsigned>(y)))
          << x << "," << y;
    }
  }
}

TEST_F(RendererGl, ThickRoundOutlineOnANarrowBoxBecomesAFill) {
  // Two sides of thickness 5 use up the full width of 10, so no hole is left and the result must
  // equal the filled shape drawn 100 pixels to the right.
  renderer->draw_round_rect(100, 100, 10, 30, 3, &kRed, 5);
  renderer->fill_round_rect(200, 100, 10, 30, 3, &kRed);
  // The wide box is the counter-case: 60 pixels with an outline of 3 keep an empty middle at (330,
  // 130).
  renderer->draw_round_rect(300, 100, 60, 60, 10, &kRed, 3);
  const sf::Image img = frame();
  for (int y = 100; y < 130; ++y) {
    for (int x = 100; x < 110; ++x) {
      ASSERT_EQ(img.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y)),
                img.getPixel(static_cast<unsigned>(x + 100), static_cast<unsigned>(y)));
    }
  }
  EXPECT_TRUE(same(img.getPixel(301, 130), kRed));
  EXPECT_EQ(img.getPixel(330, 130).a, 0);
}

// Draws the same shapes twice, once call by call and once as runs, and demands equal pixels over
// the whole screen. The lists mix ordinary shapes with ones that draw nothing, because a run must
// skip those without disturbing their neighbours.
TEST_F(RendererGl, RunsOfFillsRoundRectsAndLinesDrawWhatTheirOneByOneCallsDraw) {
  constexpr RgbaColor kGlass{40, 200, 90, 120};
  constexpr RgbaColor kShade{0, 0, 0, 200};
  constexpr RgbaColor kClear{255, 255, 255, 0};
  // Besides plain shapes this holds a radius of 0, a width of 0, a radius of 40 on a box of 12,
  // and a fully clear colour. The first entries overlap, so their order shows in the blended
  // result.
  const SFMLRenderer::RoundRectFill rounds[] = {
      {100, 100, 11, 11, 5, kShade},  {101, 101, 9, 9, 4, kGlass},   {105, 103, 13, 13, 6, kGlass},
      {140, 100, 30, 20, 0, kGlass},  {180, 100, 0, 10, 3, kRed},    {200, 100, 12, 12, 40, kBlue},
      {220, 100, 12, 12, 4, kClear},  {230, 104, 7, 7, 3, kGlass},
  };
  const SFMLRenderer::LineDraw lines[] = {
      {10.5f, 200.25f, 90.0f, 240.75f, kGlass}, {10.5f, 240.0f, 90.0f, 200.0f, kGlass},
      {50.0f, 50.0f, 50.0f, 50.0f, kRed},       {120.0f, 210.0f, 120.0f, 260.0f, kShade},
      {100.0f, 230.0f, 150.0f, 230.0f, kClear},
  };
  // Overlapping glass, empty and clear boxes, and one far outside.
  const RectFill fills[] = {
      {60, 60, 30, 30, kGlass}, {70, 70, 30, 30, kGlass}, {75, 65, 0, 10, kRed},
      {80, 80, 10, -4, kRed},   {62, 90, 9, 9, kClear},   {-50, -50, 70, 60, kBlue},
      {5000, 5000, 10, 10, kRed},
  };
  // The second pass repeats everything at half opacity, so the runs must apply the opacity rule
  // just as the single calls do.
  for (const float opacity : {1.0f, 0.5f}) {
    ui_opacity = opacity;
    // Through the interface, as the map editor's canvas sends its runs.
    const auto draw = [&](SFMLRenderer& r, bool batched) {
      IRenderer& face = r;
      // A white ground lies under the round shapes, so see-through colours blend with something
      // and a wrong order or a double draw changes the pixels.
      face.fill_rect(95, 95, 60, 30, &kWhite);
      if (batched) {
        face.fill_rects(fills, std::size(fills));
        face.fill_round_rects(rounds, std::size(rounds));
      } else {
        for (const auto& f : fills) face.fill_rect(f.x, f.y, f.width, f.height, &f.color);
        for (const auto& f : rounds) face.fill_round_rect(f.x, f.y, f.width, f.height, f.radius, &f.color);
      }
      // A fill between the runs keeps its place.
      face.fill_rect(20, 220, 40, 4, &kGlass);
      if (batched) {
        face.draw_lines_f(lines, std::size(lines));
      } else {
        for (const auto& l : lines) face.draw_line_f(l.x1, l.y1, l.x2, l.y2, &l.color, false);
      }
      r.back_buffer()->display();
      return r.back_buffer()->getTexture().copyToImage();
    };
    // Two separate renderers with equal starting states are used, so neither picture contains
    // anything of the other.
    SFMLRenderer one_by_one;
    ASSERT_TRUE(one_by_one.create_render_textures());
    one_by_one.begin_frame();
    SFMLRenderer batched;
    ASSERT_TRUE(batched.create_render_textures());
    batched.begin_frame();
    const sf::Image want = draw(one_by_one, false);
    const sf::Image got = draw(batched, true);
    ASSERT_EQ(want.getSize(), got.getSize());
    for (unsigned y = 0; y < want.getSize().y; ++y) {
      for (unsigned x = 0; x < want.getSize().x; ++x) {
        ASSERT_EQ(want.getPixel(x, y), got.getPixel(x, y)) << x << "," << y << " at opacity " << opacity;
      }
    }
    // Two blank pictures would also be equal. These two points lie inside drawn shapes and prove
    // that something was compared.
    EXPECT_NE(want.getPixel(106, 106), sf::Color::Transparent);
    EXPECT_NE(want.getPixel(75, 75), sf::Color::Transparent);
  }
}

TEST_F(RendererGl, LinesSkipOnlyDegenerateSegments) {
  const ColoredSegment segments[] = {{10, 200, 60, 200, kRed}, {70, 70, 70, 70, kGreen},
                                     {100, 150, 100, 190, kBlue}};
  renderer->draw_lines(segments, 3, false);
  const sf::Image img = frame();
  // A line at y = 200 runs along the border between pixel rows 199 and 200, and the rasteriser may
  // light either one. The upright line at x = 100 has the same choice of columns.
  EXPECT_TRUE(img.getPixel(30, 200).a != 0 || img.getPixel(30, 199).a != 0);
  EXPECT_TRUE(img.getPixel(100, 170).a != 0 || img.getPixel(99, 170).a != 0);
  EXPECT_EQ(img.getPixel(70, 70).a, 0);
}

TEST_F(RendererGl, SmoothLinesFeatherToClear) {
  // A y of 300.5 is the middle of pixel row 300, so that row must be lit, while row 303, three
  // pixels away, must be past the soft edge.
  const FloatSegment seg{10.f, 300.5f, 200.f, 300.5f};
  renderer->draw_smooth_lines(&seg, 1, &kWhite);
  const sf::Image img = frame();
  EXPECT_GT(img.getPixel(100, 300).a, 0);
  EXPECT_EQ(img.getPixel(100, 303).a, 0);
}

TEST_F(RendererGl, PutPixelHonoursTheClipRectButFillsDoNot) {
  // The clip rectangle ends at x = 100. The pixel at 150 is dropped, while the fill at 160, just
  // as far outside, is still drawn: this clip is a rule of put_pixel, and boxes that limit fills
  // are set with push_scissor.
  renderer->set_clip_rect(0, 0, 100, 100);
  renderer->put_pixel(50, 50, &kRed);
  renderer->put_pixel(150, 50, &kRed);
  renderer->fill_rect(160, 50, 1, 1, &kRed);
  const sf::Image img = frame();
  EXPECT_TRUE(same(img.getPixel(50, 50), kRed));
  EXPECT_EQ(img.getPixel(150, 50).a, 0);
  EXPECT_TRUE(same(img.getPixel(160, 50), kRed));
}

TEST_F(RendererGl, LensSwirlPullsContentAroundTheCentre) {
  // The screen is red above y = 300 and blue below, so a pixel close under the border shows by its
  // colour which side it was sampled from.
  renderer->fill_rect(0, 0, 800, 300, &kRed);
  renderer->fill_rect(0, 300, 800, 300, &kBlue);
  // A radius of zero must leave the picture alone. The check after it also confirms that the point
  // is blue before the real lens is drawn.
  renderer->draw_lens(400, 300, 0, true);
  EXPECT_TRUE(same(pixel(430, 302), kBlue));
  renderer->draw_lens(400, 300, 60, true);
  const sf::Image img = frame();
  // Right of the centre the swirl samples from above it.
  EXPECT_TRUE(same(img.getPixel(430, 302), kRed));
  // This point is 100 pixels from the centre, beyond the radius of 60, so the lens must not touch
  // it.
  EXPECT_TRUE(same(img.getPixel(500, 302), kBlue));
}

TEST_F(RendererGl, LensBulgeMovesRingsInwards) {
  // The white block lies 28 to 34 pixels right of the centre. The distances named below fit a
  // source distance of sqrt(60 * d): d = 15 reads from 30, inside the block, and d = 30 reads from
  // about 42, past it.
  renderer->fill_rect(428, 296, 6, 8, &kWhite);
  renderer->draw_lens(400, 300, 60, false);
  const sf::Image img = frame();
  // Content 30 pixels out shows 15 out; the old place shows what lay 42 out.
  EXPECT_TRUE(same(img.getPixel(415, 300), kWhite));
  EXPECT_FALSE(same(img.getPixel(430, 300), kWhite));
}

TEST_F(RendererGl, LensBeforeTheBackBufferExistsDrawsNothing) {
  // No textures are made for this renderer, so the lens has no picture to sample and must return
  // without creating one.
  SFMLRenderer fresh;
  fresh.draw_lens(400, 300, 60, true);
  EXPECT_FALSE(fresh.is_ready());
}

TEST_F(RendererGl, ZoomShrinksTheScreenTowardsItsCentre) {
  // A point maps to centre + (point - centre) * 0.5. The red corner at (0, 0) goes to (200, 150)
  // and shrinks to 5 by 5 pixels; the green one at (790, 590) goes to (595, 445) and ends at (600,
  // 450). Everything outside that middle half stays empty.
  renderer->set_zoom(400, 300, 0.5f);
  renderer->fill_rect(0, 0, 10, 10, &kRed);
  renderer->fill_rect(790, 590, 10, 10, &kGreen);
  renderer->fill_rect(401, 301, 1, 1, &kBlue);
  const sf::Image img = frame();
  EXPECT_TRUE(same(img.getPixel(201, 151), kRed));
  EXPECT_EQ(img.getPixel(199, 149).a, 0);
  EXPECT_EQ(img.getPixel(1, 1).a, 0);
  EXPECT_TRUE(same(img.getPixel(597, 447), kGreen));
  EXPECT_EQ(img.getPixel(601, 451).a, 0);
  // A pixel too small to show still covers one whole screen pixel.
  EXPECT_TRUE(same(img.getPixel(400, 300), kBlue) || same(img.getPixel(401, 301), kBlue));
}

TEST_F(RendererGl, FactorOneOrZeroIsNoZoomAndFramesEndTheZoom) {
  renderer->set_zoom(400, 300, 1.0f);
  EXPECT_FALSE(renderer->zoom().active);
  // A factor of zero would squeeze the screen into one point, so it counts as no zoom, just like
  // one.
  renderer->set_zoom(400, 300, 0.f);
  EXPECT_FALSE(renderer->zoom().active);
  renderer->set_zoom(400, 300, 0.5f);
  EXPECT_FLOAT_EQ(renderer->get_zoom_factor(), 0.5f);
  // The left edge maps to 400 + (0 - 400) * 0.5 = 200.
  EXPECT_FLOAT_EQ(renderer->apply_zoom(0.f, 0.f).x, 200.f);
  renderer->present();
  renderer->begin_frame();
  EXPECT_FALSE(renderer->zoom().active);
  // With the zoom still on, this fill would land near (200, 150) and leave the corner empty.
  renderer->fill_rect(0, 0, 2, 2, &kRed);
  EXPECT_TRUE(same(pixel(0, 0), kRed));
}

TEST_F(RendererGl, ScissorBoxesClipAndPopEndsClipping) {
  // The returned number is the index of the box, counted from 0, and the same number that
  // current_scissor() reports.
  EXPECT_EQ(renderer->push_scissor(100, 100, 50, 50), 0);
  renderer->fill_rect(0, 0, 800, 600, &kRed);
  sf::Image img = frame();
  EXPECT_TRUE(same(img.getPixel(120, 120), kRed));
  EXPECT_TRUE(same(img.getPixel(149, 149), kRed));
  EXPECT_EQ(img.getPixel(90, 90).a, 0);
  EXPECT_EQ(img.getPixel(150, 150).a, 0);
  EXPECT_EQ(renderer->push_scissor(0, 0, 10, 10), 1);
  EXPECT_EQ(renderer->current_scissor(), 1);
  // Popping does not go back to the first box: with two boxes pushed, one pop gives -1 and no
  // clipping at all. The full-screen green fill then reaches (700, 500), outside both boxes.
  renderer->pop_scissor();
  EXPECT_EQ(renderer->current_scissor(), -1);
  renderer->fill_rect(0, 0, 800, 600, &kGreen);
  img = frame();
  EXPECT_TRUE(same(img.getPixel(700, 500), kGreen));
}

TEST_F(RendererGl, ScissorBoxFollowsTheRenderScale) {
  // Scale 2 doubles the back buffer in both directions, while callers keep giving positions in the
  // 800 by 600 logical screen.
  renderer->set_render_scale(2);
  ASSERT_EQ(renderer->back_buffer()->getSize(), sf::Vector2u(1600, 1200));
  renderer->push_scissor(0, 0, 800, 600);
  // The box is read back from OpenGL itself, so this checks what the driver was given and not what
  // the renderer remembers.
  GLint box[4] = {};
  glGetIntegerv(GL_SCISSOR_BOX, box);
  EXPECT_EQ(box[0], 0);
  EXPECT_EQ(box[1], 0);
  EXPECT_EQ(box[2], 1600);
  EXPECT_EQ(box[3], 1200);
  renderer->push_scissor(0, 0, 100, 50);
  glGetIntegerv(GL_SCISSOR_BOX, box);
  // OpenGL counts the scissor's y from the bottom. A box of height 50 at the top therefore starts
  // at (600 - 50) * 2 = 1100 and is 100 high.
  EXPECT_EQ(box[1], 2 * (600 - 50));
  EXPECT_EQ(box[3], 100);
}

TEST_F(RendererGl, ScreenshotIsAPngOfTheBackBufferSize) {
  qm::test::TempDir dir;
  renderer->fill_rect(0, 0, 10, 10, &kRed);
  const std::string path = (dir.path() / "shot.png").string();
  ASSERT_TRUE(renderer->save_screenshot(path.c_str()));
  sf::Image saved;
  // Loading the file again proves that it is a complete image, not just that something was
  // written.
  ASSERT_TRUE(saved.loadFromFile(path));
  EXPECT_EQ(saved.getSize(), sf::Vector2u(800, 600));
  EXPECT_TRUE(same(saved.getPixel(5, 5), kRed));

  // Screenshots keep the full size of the back buffer, unlike the captures further down, which
  // come at logical size for every scale.
  renderer->set_render_scale(2);
  const std::string big = (dir.path() / "big.png").string();
  ASSERT_TRUE(renderer->save_screenshot(big.c_str()));
  ASSERT_TRUE(saved.loadFromFile(big));
  EXPECT_EQ(saved.getSize(), sf::Vector2u(1600, 1200));
  EXPECT_FALSE(renderer->save_screenshot(nullptr));
  // A folder that does not exist is reported as false; the renderer does not create it.
  EXPECT_FALSE(renderer->save_screenshot((dir.path() / "missing" / "x.png").string().c_str()));
}

TEST_F(RendererGl, AsyncCaptureArrivesOneFrameLate) {
  std::vector<std::uint8_t> pixels;
  std::int32_t w = 0, h = 0;
  // Only the top row is painted. That one row is enough to tell the order of rows in the captured
  // data, because all others stay transparent.
  renderer->fill_rect(0, 0, 800, 1, &kRed);
  // The first call has no earlier read to hand over, so it only starts one and answers kNone.
  // Width and height are filled in all the same.
  EXPECT_EQ(renderer->capture_frame_async(&pixels, &w, &h), AsyncCapture::kNone);
  EXPECT_EQ(w, 800);
  EXPECT_EQ(h, 600);
  renderer->present();
  renderer->begin_frame();
  // The second frame is painted all blue, so a capture of the wrong frame cannot be mistaken for
  // the first.
  renderer->fill_rect(0, 0, 800, 600, &kBlue);
  const AsyncCapture got = await_capture(&pixels, &w, &h);
  ASSERT_EQ(got, AsyncCapture::kBottomRowFirst);
  ASSERT_EQ(pixels.size(), 800u * 600u * 4u);
  // The first frame: a red top row, stored last, over nothing.
  const std::size_t top = 599u * 800u * 4u;
  EXPECT_EQ(pixels[top], 255);
  EXPECT_EQ(pixels[top + 2], 0);
  // This is the alpha of the row stored just before the red one, which is the second row from the
  // top of the screen.
  EXPECT_EQ(pixels[top - 800 * 4 + 3], 0);
  EXPECT_EQ(pixels[3], 0);
}

TEST_F(RendererGl, AsyncCaptureNotYetDoneReturnsAtOnceAndDeliversLater) {
  std::vector<std::uint8_t> pixels;
  std::int32_t w = 0, h = 0;
  renderer->fill_rect(0, 0, 800, 600, &kRed);
  ASSERT_EQ(renderer->capture_frame_async(&pixels, &w, &h), AsyncCapture::kNone);
  int fence_asks = 0;
  // The first two questions are answered with no, so exactly two calls find the read unfinished.
  // The hook refers to a local variable, so it has to be removed before the test returns.
  renderer->set_capture_fence_hook([&fence_asks] { return ++fence_asks > 2; });
  for (int frame = 0; frame < 2; ++frame) {
    renderer->present();
    renderer->begin_frame();
    renderer->fill_rect(0, 0, 800, 600, &kBlue);
    EXPECT_EQ(renderer->capture_frame_async(&pixels, &w, &h), AsyncCapture::kPending);
    // While a read is pending the caller's buffer stays as it was; a call that delivers nothing
    // leaves no partial picture.
    EXPECT_TRUE(pixels.empty());
  }
  renderer->set_capture_fence_hook({});
  // The picture is still the red frame's, however many frames came since.
  ASSERT_EQ(await_capture(&pixels, &w, &h), AsyncCapture::kBottomRowFirst);
  ASSERT_EQ(pixels.size(), 800u * 600u * 4u);
  EXPECT_EQ(pixels[0], 255);
  EXPECT_EQ(pixels[2], 0);
  // Then the blue frame of that call.
  renderer->fill_rect(0, 0, 800, 600, &kRed);
  ASSERT_EQ(await_capture(&pixels, &w, &h), AsyncCapture::kBottomRowFirst);
  EXPECT_EQ(pixels[0], 0);
  EXPECT_EQ(pixels[2], 255);
}

// The mapped capture, where the GL has it (it needs GL 4.4).
class RendererMappedCaptureGl : public RendererGl {
 protected:
  void SetUp() override {
    RendererGl::SetUp();
    // Skipping in SetUp also skips the test body, so tests of this fixture can rely on mapped
    // capture being there.
    if (!renderer->mapped_capture_available()) GTEST_SKIP() << "no persistent pixel buffers in this GL";
  }
  // Asks each "frame" until the picture arrives; bounded like await_capture.
  AsyncCapture await_mapped(std::shared_ptr<MappedPicture>* mapped) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::int32_t w = 0, h = 0;
    for (;;) {
      const AsyncCapture got = renderer->capture_frame_mapped(&pixels, mapped, &w, &h);
      if (got != AsyncCapture::kPending || std::chrono::steady_clock::now() > give_up) return got;
      std::this_thread::yield();
    }
  }
  // Uses up the single copy a picture allows, so a test calls this once for each picture and works
  // on the returned bytes.
  static std::vector<std::uint8_t> copied(MappedPicture& picture) {
    std::vector<std::uint8_t> out;
    EXPECT_TRUE(picture.copy_to(out));
    return out;
  }
  // Reads one channel by screen position, with rows counted from the top and 800 pixels of 4 bytes
  // in each row. Channel 0 is red, 2 is blue and 3 is alpha.
  static std::uint8_t at(const std::vector<std::uint8_t>& rgba, int x, int y, int channel) {
    const std::size_t pixel = static_cast<std::size_t>(y) * 800 + static_cast<std::size_t>(x);
    return rgba[pixel * 4 + static_cast<std::size_t>(channel)];
  }
  // Passed to each mapped capture, though a mapped picture comes back through the other argument.
  // Tests check that this buffer stays empty.
  std::vector<std::uint8_t> pixels;
};

TEST_F(RendererMappedCaptureGl, PictureArrivesOneCallLateAtLogicalSizeRowsFromTheTop) {
  struct Case {
    int scale;
    int red_w, red_h;  // a red rectangle from the top-left corner, logical pixels
  };
  // Both scales must give the same layout. At scale 1 the red area is one full row, and at scale 2
  // a quarter of the screen, both given in logical pixels, so the checks below need no knowledge
  // of the scale.
  for (const Case c : {Case{1, 800, 1}, Case{2, 400, 300}}) {
    SCOPED_TRACE(c.scale);
    // A renderer of its own: no read of an earlier case is in flight.
    renderer = std::make_unique<SFMLRenderer>();
    ASSERT_TRUE(renderer->create_render_textures());
    renderer->set_render_scale(c.scale);
    renderer->begin_frame();
    renderer->fill_rect(0, 0, c.red_w, c.red_h, &kRed);
    std::shared_ptr<MappedPicture> mapped;
    std::int32_t w = 0, h = 0;
    ASSERT_EQ(renderer->capture_frame_mapped(&pixels, &mapped, &w, &h), AsyncCapture::kNone);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);
    EXPECT_EQ(mapped, nullptr);
    renderer->present();
    renderer->begin_frame();
    renderer->fill_rect(0, 0, 800, 600, &kBlue);
    ASSERT_EQ(await_mapped(&mapped), AsyncCapture::kMapped);
    ASSERT_NE(mapped, nullptr);
    EXPECT_TRUE(pixels.empty()) << "the game thread's buffer is left alone";
    const std::vector<std::uint8_t> rgba = copied(*mapped);
    ASSERT_EQ(rgba.size(), 800u * 600u * 4u);
    // The first frame's red corner, not the blue of the second.
    EXPECT_EQ(at(rgba, 0, 0, 0), 255);
    EXPECT_EQ(at(rgba, 0, 0, 2), 0);
    // These two lines pin the edge of the red area: its last pixel is opaque and the one directly
    // below is empty. For the first case they are (799, 0) and (799, 1), which would fail if rows
    // came from the bottom.
    EXPECT_EQ(at(rgba, c.red_w - 1, c.red_h - 1, 3), 255);
    EXPECT_EQ(at(rgba, c.red_w - 1, c.red_h, 3), 0);
    EXPECT_EQ(at(rgba, 799, 599, 3), 0);
    // One copy per picture: the buffer has gone back to the renderer.
    std::vector<std::uint8_t> again;
    EXPECT_FALSE(mapped->copy_to(again));
  }
}

TEST_F(RendererMappedCaptureGl, NeverWaitsOnAFenceThatHasNotSignalled) {
  // Every fence query is seen here; the first ones are answered "not yet".
  struct Ask {
    unsigned flags;
    std::uint64_t timeout;
  };
  std::vector<Ask> asks;
  int unsignalled = 3;
  // The hook stands in for the fence query, records its arguments and reports a timeout three
  // times. After that it passes each question on to the real call, so the picture can still
  // arrive.
  renderer->set_client_wait_hook([&](void* fence, unsigned flags, std::uint64_t timeout) -> unsigned {
    asks.push_back({flags, timeout});
    if (unsignalled > 0) {
      --unsignalled;
      return 0x911B;  // GL_TIMEOUT_EXPIRED
    }
    return SFMLRenderer::gl_client_wait_sync(fence, flags, timeout);
  });
  renderer->fill_rect(0, 0, 800, 600, &kRed);
  std::shared_ptr<MappedPicture> mapped;
  std::int32_t w = 0, h = 0;
  ASSERT_EQ(renderer->capture_frame_mapped(&pixels, &mapped, &w, &h), AsyncCapture::kNone);
  EXPECT_TRUE(asks.empty()) << "nothing to ask before a read is in flight";
  for (int frame = 0; frame < 3; ++frame) {
    renderer->present();
    renderer->begin_frame();
    renderer->fill_rect(0, 0, 800, 600, &kBlue);
    EXPECT_EQ(renderer->capture_frame_mapped(&pixels, &mapped, &w, &h), AsyncCapture::kPending);
    EXPECT_EQ(mapped, nullptr);
  }
  // Three pending calls made three queries, so each call asks once and returns instead of trying
  // again by itself.
  EXPECT_EQ(asks.size(), 3u);
  ASSERT_EQ(await_mapped(&mapped), AsyncCapture::kMapped);
  // The hook holds references to locals of this test, and the renderer outlives them, so the hook
  // is taken out before the test ends.
  renderer->set_client_wait_hook({});
  // Each query asked for no flush and no time at all.
  for (const Ask& a : asks) {
    EXPECT_EQ(a.flags, 0u);
    EXPECT_EQ(a.timeout, 0u);
  }
  // The picture is the red frame's: no read started while the first was pending.
  ASSERT_NE(mapped, nullptr);
  const std::vector<std::uint8_t> rgba = copied(*mapped);
  ASSERT_EQ(rgba.size(), 800u * 600u * 4u);
  EXPECT_EQ(at(rgba, 400, 300, 0), 255);
  EXPECT_EQ(at(rgba, 400, 300, 2), 0);
}

TEST_F(RendererMappedCaptureGl, BuffersWithTheirReaderAreNeverReadIntoAndOutliveNoRenderer) {
  // Every frame in this test is red, because it is about which buffers are free and not about
  // which frame arrives.
  renderer->fill_rect(0, 0, 800, 600, &kRed);
  std::vector<std::shared_ptr<MappedPicture>> held;
  std::shared_ptr<MappedPicture> mapped;
  std::int32_t w = 0, h = 0;
  ASSERT_EQ(renderer->capture_frame_mapped(&pixels, &mapped, &w, &h), AsyncCapture::kNone);
  // Every picture kept uncopied: after as many as there are buffers, the
  // last hand-over could start no read, and the next call starts none either.
  for (int i = 0; i < MappedCaptureRing::kSlots; ++i) {
    renderer->present();
    renderer->begin_frame();
    renderer->fill_rect(0, 0, 800, 600, &kRed);
    // The picture is dropped from this variable before the next one is asked for. Only the list
    // then keeps each picture alive, which the release further down depends on.
    mapped.reset();
    ASSERT_EQ(await_mapped(&mapped), AsyncCapture::kMapped) << i;
    held.push_back(mapped);
  }
  mapped.reset();
  // Nothing is in flight here, yet the answer is kPending: no read could start because every
  // buffer is still with a holder. A caller therefore gets a new picture only after letting an old
  // one go.
  EXPECT_EQ(renderer->capture_frame_mapped(&pixels, &mapped, &w, &h), AsyncCapture::kPending);
  EXPECT_EQ(mapped, nullptr);
  // A picture let go frees its buffer for the next read.
  held.front().reset();
  // kNone shows that a read was started and there was nothing to deliver yet, the same answer as
  // on the very first call.
  EXPECT_EQ(renderer->capture_frame_mapped(&pixels, &mapped, &w, &h), AsyncCapture::kNone);
  std::vector<std::uint8_t> rgba;
  // Starting that read must not have touched a buffer that is still held, so the newest picture
  // can still be copied.
  ASSERT_TRUE(held.back()->copy_to(rgba));
  EXPECT_EQ(at(rgba, 10, 10, 0), 255);
  // Once the renderer has gone, its pictures answer false instead of reading freed memory.
  renderer.reset();
  EXPECT_FALSE(held[1]->copy_to(rgba));
}

TEST_F(RendererGl, AsyncCaptureAtRenderScaleTwoIsAtLogicalSize) {
  renderer->set_render_scale(2);
  renderer->begin_frame();
  renderer->fill_rect(0, 0, 400, 300, &kRed);
  std::vector<std::uint8_t> pixels;
  std::int32_t w = 0, h = 0;
  ASSERT_EQ(renderer->capture_frame_async(&pixels, &w, &h), AsyncCapture::kNone);
  ASSERT_EQ(await_capture(&pixels, &w, &h), AsyncCapture::kBottomRowFirst);
  EXPECT_EQ(w, 800);
  EXPECT_EQ(h, 600);
  ASSERT_EQ(pixels.size(), 800u * 600u * 4u);
  // Bottom row first: the red top-left quarter is in the upper rows stored.
  EXPECT_EQ(pixels[(500 * 800 + 100) * 4], 255);
  EXPECT_EQ(pixels[(500 * 800 + 600) * 4 + 3], 0);
  EXPECT_EQ(pixels[(100 * 800 + 100) * 4 + 3], 0);
}

TEST_F(RendererGl, SyncCaptureIsAtLogicalSizeAtEveryScale) {
  renderer->set_render_scale(2);
  renderer->begin_frame();
  // The red half spans the full height, so the checks hold whichever row is stored first; only the
  // size and the left and right sides are tested here.
  renderer->fill_rect(0, 0, 400, 600, &kRed);
  std::vector<std::uint8_t> pixels;
  std::int32_t w = 0, h = 0;
  ASSERT_TRUE(renderer->capture_frame(&pixels, &w, &h));
  EXPECT_EQ(w, 800);
  EXPECT_EQ(h, 600);
  ASSERT_EQ(pixels.size(), 800u * 600u * 4u);
  EXPECT_EQ(pixels[(300 * 800 + 100) * 4], 255);
  EXPECT_EQ(pixels[(300 * 800 + 600) * 4 + 3], 0);
}

TEST_F(RendererGl, UngradedRectFollowsTheZoom) {
  // The call returns the rectangle as it will be used on the screen. Without a zoom that is the
  // one passed in.
  FloatRect r = renderer->set_ungraded_rect(10, 20, 30, 40);
  EXPECT_FLOAT_EQ(r.x, 10.f);
  EXPECT_FLOAT_EQ(r.width, 30.f);
  renderer->set_zoom(400, 300, 0.5f);
  r = renderer->set_ungraded_rect(10, 20, 30, 40);
  // The corner maps to 400 + (10 - 400) * 0.5 = 205 and 300 + (20 - 300) * 0.5 = 160, and the size
  // is halved.
  EXPECT_FLOAT_EQ(r.x, 205.f);
  EXPECT_FLOAT_EQ(r.y, 160.f);
  EXPECT_FLOAT_EQ(r.width, 15.f);
  EXPECT_FLOAT_EQ(r.height, 20.f);
}

TEST_F(RendererGl, GradingSelectionFallsBackToClassic) {
  // A number that names no preset selects 0 instead of being kept or ignored.
  renderer->set_color_grading(7);
  EXPECT_EQ(renderer->get_color_grading(), 0u);
  renderer->set_color_grading(3);
  EXPECT_EQ(renderer->get_color_grading(), 3u);
}

TEST_F(RendererGl, EveryProgramCompiles) {
  // The loop runs up to the count entry of the enum, so a program added before that entry is
  // tested without a change here. The index is printed to tell which one failed.
  for (int i = 0; i < static_cast<int>(Program::count); ++i) {
    EXPECT_TRUE(renderer->program_loaded(static_cast<Program>(i))) << i;
  }
}

TEST_F(RendererGl, GradingPresetsMatchTheirCpuReference) {
  // Three different channel values, none of them at 0 or 255, leave room for a grade to move each
  // one either way.
  const RgbaColor sample{60, 140, 210, 255};
  renderer->fill_rect(0, 0, 8, 8, &sample);
  renderer->back_buffer()->display();
  sf::RenderTexture out;
  ASSERT_TRUE(out.create(8, 8));
  // Preset 0 is left out, because the last check in the loop demands that the grade changes the
  // sample.
  for (std::uint32_t preset = 1; preset < kGradingPresetCount; ++preset) {
    renderer->set_color_grading(preset);
    out.clear(sf::Color::Transparent);
    sf::Sprite sprite(renderer->back_buffer()->getTexture(), sf::IntRect(0, 0, 8, 8));
    // Blending is switched off so that the shader's output is stored as it is, not mixed with the
    // cleared target.
    sf::RenderStates states(sf::BlendNone);
    states.shader = renderer->program(Program::color_grading);
    out.draw(sprite, states);
    out.display();
    const sf::Color got = out.getTexture().copyToImage().getPixel(4, 4);
    // The same preset is worked out on the CPU with channels from 0 to 1, then scaled to 255. The
    // tolerance of 2 allows for rounding and for the precision of the graphics card.
    const auto want = grade_pixel(grading_preset(preset),
                                  {sample.r / 255.f, sample.g / 255.f, sample.b / 255.f});
    EXPECT_NEAR(got.r, want[0] * 255.f, 2.f) << preset;
    EXPECT_NEAR(got.g, want[1] * 255.f, 2.f) << preset;
    EXPECT_NEAR(got.b, want[2] * 255.f, 2.f) << preset;
    // At least one channel must differ, otherwise a shader that passes its input through could go
    // unnoticed where the reference is close to the sample.
    EXPECT_FALSE(got.r == sample.r && got.g == sample.g && got.b == sample.b) << preset;
  }
}

TEST_F(RendererGl, SmallRenderStateQueries) {
  EXPECT_EQ(renderer->get_width(), 800);
  EXPECT_EQ(renderer->get_center_y(), 300);
  std::int32_t r = -1, b = -1;
  // The colour is packed with red in the lowest byte and blue in the third, so 0x00332211 gives
  // 0x11 and 0x33. A null output is allowed and skipped.
  renderer->unpack_color(0x00332211u, &r, nullptr, &b);
  EXPECT_EQ(r, 0x11);
  EXPECT_EQ(b, 0x33);
  const std::uint8_t rgb[3] = {10, 20, 30};
  // Only three channels are passed in; the clear colour is given full alpha.
  renderer->set_clear_color(rgb);
  EXPECT_EQ(renderer->clear_color().a, 255);
  EXPECT_EQ(renderer->clear_color().b, 30);
}

TEST(RendererInitGl, InitFailsWhenTheBackBufferCannotBeMade) {
  // The layout is shared by everything that asks for it, so this reference changes it for the
  // whole process. The checks before it is restored are EXPECTs, which do not leave the test
  // early.
  ScreenLayout& layout = get_screen_layout();
  const ScreenLayout saved = layout;
  // A side of 200000 pixels is beyond what OpenGL textures support, so making the back buffer
  // fails in a predictable way.
  layout.logical_width = 200000;
  layout.logical_height = 200000;
  SFMLRenderer renderer;
  EXPECT_FALSE(renderer.create_render_textures());
  EXPECT_FALSE(renderer.init(0));
  EXPECT_FALSE(renderer.is_ready());
  // Drawing into the missing buffer is harmless.
  renderer.fill_rect(0, 0, 10, 10, &kRed);
  layout = saved;
  // The same renderer is used again: a failed init must leave it able to succeed once the size is
  // possible.
  EXPECT_TRUE(renderer.init(0));
}

// Present into a real window. Under Xvfb the buffer swap copies, so the
// window's back buffer still holds the frame just shown.
class PresentGl : public ::testing::Test {
 protected:
  void SetUp() override {
    // The window is 200 pixels wider than the 800 by 600 picture and equally high, so letterboxing
    // leaves a bar of 100 on each side at scale 1.
    window.create(sf::VideoMode(1000, 600), "present", sf::Style::None);
    ASSERT_TRUE(window.isOpen());
    renderer.bind_window_target(&window);
    ASSERT_TRUE(renderer.create_render_textures());
  }
  // Reads one pixel of the window with y counted from the top, turned round because OpenGL counts
  // rows from the bottom. The window is made active first, since glReadPixels reads from whichever
  // context is current.
  sf::Color shown(int x, int y) {
    (void)window.setActive(true);
    std::uint8_t px[4] = {};
    glReadPixels(x, 600 - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
    return sf::Color(px[0], px[1], px[2], px[3]);
  }
  void show_red_frame() {
    renderer.begin_frame();
    renderer.fill_rect(0, 0, 800, 600, &kRed);
    renderer.present();
  }
  // The window is declared before the renderer and so destroyed after it; the renderer is given a
  // pointer to this window.
  sf::RenderWindow window;
  SFMLRenderer renderer;
};

TEST_F(PresentGl, LetterboxCentresAndStretchFills) {
  show_red_frame();
  // The picture covers x from 100 to 899, so 50 and 950 lie in the bars and 150 lies in the
  // picture.
  EXPECT_EQ(shown(50, 300), sf::Color::Black);
  EXPECT_EQ(shown(150, 300), sf::Color::Red);
  EXPECT_EQ(shown(950, 300), sf::Color::Black);
  renderer.set_stretch(true);
  // A frame is drawn again because stretching changes how the next present places the picture, not
  // what the window already shows.
  show_red_frame();
  EXPECT_EQ(shown(50, 300), sf::Color::Red);
  EXPECT_EQ(shown(990, 300), sf::Color::Red);
}

TEST_F(PresentGl, GradedFrameKeepsTheUngradedRegion) {
  renderer.set_color_grading(1);
  renderer.begin_frame();
  const RgbaColor sample{60, 140, 210, 255};
  renderer.fill_rect(0, 0, 800, 600, &sample);
  // The rectangle is in logical pixels. With the bar of 100 it covers window columns 100 to 199,
  // so x = 150 is read as plain and x = 500 as graded.
  renderer.set_ungraded_rect(0, 0, 100, 600);
  renderer.present();
  const auto want = grade_pixel(grading_preset(1), {60 / 255.f, 140 / 255.f, 210 / 255.f});
  const sf::Color graded = shown(500, 300);
  EXPECT_NEAR(graded.r, want[0] * 255.f, 3.f);
  EXPECT_NEAR(graded.b, want[2] * 255.f, 3.f);
  const sf::Color plain = shown(150, 300);
  EXPECT_NEAR(plain.r, 60, 2);
  EXPECT_NEAR(plain.b, 210, 2);
  // Presenting empties the rectangle, so a caller has to set it again in each frame that needs it.
  EXPECT_FLOAT_EQ(renderer.ungraded_rect().width, 0.f);
}

}  // namespace
