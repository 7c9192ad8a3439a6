// The renderer's sprite batch under a real OpenGL context (Xvfb): a frame
// drawn through the batch is the same, pixel for pixel, as the same frame
// drawn one sprite at a time, and no pending quad outlives its texture.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Shader.hpp>
#include <SFML/OpenGL.hpp>
#include <SFML/Window/Context.hpp>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "client/assets/fragment_shader.h"
#include "client/assets/sfml_sprite.h"
#include "client/assets/sprite_shaders.h"
#include "client/render/color_rules.h"
#include "client/render/sfml_renderer.h"
#include "tests/support/asset_writer.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace qm::shared::sprite;
using qm::shared::render::RgbaColor;
using qm::shared::render::SFMLRenderer;

// SFML 2.5 encodes only to files: write one and take its bytes.
qm::test::Bytes png_of(const sf::Image& img, const qm::test::TempDir& dir) {
  // Each call overwrites the same file, so the bytes are read back before the next sheet is
  // written.
  const auto path = dir.path() / "sheet.png";
  EXPECT_TRUE(img.saveToFile(path.string()));
  std::ifstream in(path, std::ios::binary);
  return qm::test::Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A 32 x 32 sheet of four 16 x 16 frames with colour ramps, a transparent
// notch and half-transparent texels, so blending and filtering show.
qm::test::TestSprite ramp_sheet(int seed, const qm::test::TempDir& dir) {
  sf::Image img;
  img.create(32, 32);
  for (unsigned y = 0; y < 32; ++y) {
    for (unsigned x = 0; x < 32; ++x) {
      // The casts wrap at 256, and the seed shifts the ramps so the sheets differ. For seed 2,
      // blue at (31, 31) is 248 + 180 = 428, stored as 172.
      const auto r = static_cast<sf::Uint8>(x * 8 + seed * 50);
      const auto g = static_cast<sf::Uint8>(y * 8 + seed * 20);
      const auto b = static_cast<sf::Uint8>((x + y) * 4 + seed * 90);
      sf::Uint8 a = 255;
      if ((x + y + static_cast<unsigned>(seed)) % 7 == 0) a = 0;
      // This test comes second and wins where both hold: texel (0, 0) of seed 0 passes both and
      // ends up half transparent, not clear.
      if ((x * 3 + y) % 11 == 0) a = 120;
      img.setPixel(x, y, sf::Color(r, g, b, a));
    }
  }
  qm::test::TestSprite s;
  for (std::uint16_t f = 0; f < 4; ++f) {
    // Frames run left to right, then down, so frame 3 starts at (16, 16). The offset of -8, -16
    // puts the draw position at the frame's bottom middle, which the coverage figures in the tests
    // below rely on.
    s.rects.push_back({static_cast<std::uint16_t>((f % 2) * 16), static_cast<std::uint16_t>((f / 2) * 16),
                       16, 16, -8, -16});
  }
  s.image = png_of(img, dir);
  return s;
}

// Compares pictures of one scene drawn in two ways. SetUp writes three sheets into an archive,
// picture() runs a scene on fresh sprites with batching off or on, and expect_same() compares the
// results pixel by pixel. The batch's counters run on across pictures, so tests take a reading
// before a picture and look at the difference.
class SpriteBatchGl : public ::testing::Test {
 protected:
  void SetUp() override {
    renderer = std::make_unique<SFMLRenderer>();
    ASSERT_TRUE(renderer->create_render_textures());
    renderer->begin_frame();
    std::vector<qm::test::TestSprite> sheets;
    for (int i = 0; i < 3; ++i) sheets.push_back(ramp_sheet(i, dir));
    path = (dir.path() / "sheets.pak").string();
    // The archive has to be on disk before the sprites are used, since each one loads its sheet
    // from this path by index.
    qm::test::write_bytes(path, qm::test::make_plain_archive(sheets));
    make_sprites();
  }
  void TearDown() override {
    // Sprites go first: they hold a raw pointer to the renderer, and destroying one with quads
    // still pending draws those quads through it.
    sprites.clear();
    renderer.reset();
  }

  sf::Image frame() {
    sf::RenderTexture* buffer = renderer->back_buffer();
    buffer->display();
    return buffer->getTexture().copyToImage();
  }

  // Fresh sheets: drawing changes a sheet's texture (filter, alpha bleed), so
  // each picture starts from sheets in the same state.
  void make_sprites() {
    sprites.clear();
    for (int i = 0; i < 3; ++i) {
      sprites.push_back(std::make_unique<SFMLSprite>(renderer.get(), path, i, false));
    }
  }

  // Draws the scene with batching on or off and returns the picture.
  sf::Image picture(bool batched, const std::function<void()>& scene) {
    // The opaque background gives blended sprites something to mix with. The frame is read while
    // the chosen mode is still on, and batching is then switched back on, the mode in which tests
    // that draw without picture() expect to find it.
    make_sprites();
    renderer->set_sprite_batching(batched);
    renderer->back_buffer()->clear(sf::Color(30, 40, 50, 255));
    scene();
    sf::Image img = frame();
    renderer->set_sprite_batching(true);
    return img;
  }

  static void expect_same(const sf::Image& want, const sf::Image& got) {
    // A size mismatch leaves this helper at once, because getPixel does no bounds check. It does
    // not end the calling test.
    ASSERT_EQ(want.getSize(), got.getSize());
    int differing = 0;
    unsigned fx = 0, fy = 0;
    for (unsigned y = 0; y < want.getSize().y; ++y) {
      for (unsigned x = 0; x < want.getSize().x; ++x) {
        if (want.getPixel(x, y) != got.getPixel(x, y)) {
          // Only the first difference in row order is remembered, while the count goes on, so a
          // failure tells both how much differs and where to start looking.
          if (differing++ == 0) {
            fx = x;
            fy = y;
          }
        }
      }
    }
    EXPECT_EQ(differing, 0) << "first difference at " << fx << "," << fy;
  }

  // Members are destroyed in reverse order, so the sprites go before the renderer and the
  // directory goes last.
  qm::test::TempDir dir;
  std::string path;
  std::unique_ptr<SFMLRenderer> renderer;
  std::vector<std::unique_ptr<SFMLSprite>> sprites;
};

// The looks a frame of the game mixes: each applied to runs of draws so the
// batch both grows and breaks.
std::vector<SpriteDrawParams> looks() {
  std::vector<SpriteDrawParams> all;
  // Each look starts from default parameters, so a setter names only what it changes.
  auto add = [&](const std::function<void(SpriteDrawParams&)>& set) {
    SpriteDrawParams p;
    set(p);
    all.push_back(p);
  };
  // The plain look must stay first: the interleaved scene uses all[0] for its sprites inside the
  // scissor rectangle.
  add([](SpriteDrawParams&) {});
  add([](SpriteDrawParams& p) { p.alpha = 0.5f; });
  add([](SpriteDrawParams& p) {
    p.tint = true;
    p.tint_r = 200;
    p.tint_g = 40;
    p.tint_b = 90;
  });
  add([](SpriteDrawParams& p) { p.blend_mode = 1; });
  add([](SpriteDrawParams& p) {
    p.blend_mode = 2;
    p.tint = true;
    p.tint_r = 60;
    p.tint_g = 120;
    p.tint_b = 10;
  });
  add([](SpriteDrawParams& p) {
    p.blend_mode = 3;
    p.tint = true;
    p.tint_g = 255;
    p.alpha = 0.8f;
  });
  add([](SpriteDrawParams& p) { p.blend_mode = 4; });
  add([](SpriteDrawParams& p) { p.blend_mode = 5; });
  add([](SpriteDrawParams& p) { p.blend_mode = 6; });
  add([](SpriteDrawParams& p) { p.dissolve = 0.3f; });
  // Next to the look before it, this one changes only a uniform's value, which must end the batch
  // just as a change of shader does.
  add([](SpriteDrawParams& p) { p.dissolve = 0.6f; });
  add([](SpriteDrawParams& p) {
    p.flat_color = true;
    p.tint_r = 250;
    p.tint_b = 20;
  });
  add([](SpriteDrawParams& p) {
    p.dye = true;
    p.tint = true;
    p.tint_r = 40;
    p.tint_g = 90;
    p.tint_b = 220;
  });
  add([](SpriteDrawParams& p) {
    p.dye = true;
    p.tint = true;
    p.tint_r = 220;
    p.dissolve = 0.4f;
  });
  add([](SpriteDrawParams& p) {
    p.dye = true;
    p.tint = true;
    p.gradient_dye = true;
    p.tint_g = 180;
    p.dye2_r = 200;
    p.gradient_offset = 0.3f;
    p.detail_mode = 1;
    p.detail_r = 90;
  });
  add([](SpriteDrawParams& p) { p.darken = true; });
  add([](SpriteDrawParams& p) { p.shadow = true; });
  add([](SpriteDrawParams& p) { p.rotation = 30.0f; });
  add([](SpriteDrawParams& p) { p.scale_x = -1.0f; });
  add([](SpriteDrawParams& p) { p.scale = 1.5f; });
  add([](SpriteDrawParams& p) {
    p.scale = 1.5f;
    p.smooth = true;
  });
  add([](SpriteDrawParams& p) {
    p.offset_x = 0.25f;
    p.offset_y = 0.5f;
  });
  add([](SpriteDrawParams& p) { p.ignore_pivot = true; });
  return all;
}

TEST_F(SpriteBatchGl, InterleavedSheetsBlendModesAndShadersMatchUnbatchedDrawing) {
  const std::vector<SpriteDrawParams> all = looks();
  const RgbaColor grey{90, 90, 90, 200};
  int sprite_draws = 0;
  auto scene = [&] {
    // The scene runs once for each picture, so the count starts again and afterwards holds the
    // draws of the batched run alone.
    sprite_draws = 0;
    int n = 0;
    for (int round = 0; round < 2; ++round) {
      for (std::size_t look = 0; look < all.size(); ++look) {
        // Runs of three draws per sheet, sheets and looks changing between runs.
        for (int k = 0; k < 6; ++k, ++n) {
          // n runs on across looks and rounds, so a look meets other sheets the second time. Round
          // 0 opens with sheet 0; with 23 looks, round 1 opens at n 138, where (46 + 1) % 3 gives
          // sheet 2.
          SFMLSprite& s = *sprites[static_cast<std::size_t>((n / 3 + round) % 3)];
          // x runs from -6 to 793 and y from 10 to 609, so some sprites hang over the edges of the
          // screen.
          const int x = -6 + (n * 37) % 800;
          const int y = 10 + (n * 53) % 600;
          s.draw(x, y, n % 4, &all[look]);
          ++sprite_draws;
        }
        if (look % 4 == 0) {
          // A long run of one sheet and look, then a small direct draw.
          for (int k = 0; k < 20; ++k) {
            sprites[look % 3]->draw(30 + k * 37, 300 + (k % 3) * 20, k % 4, &all[look]);
            ++sprite_draws;
          }
          // The rectangle is translucent and lies over part of the run, so drawing it before the
          // pending sprites would show. For look 0 it covers x 60..99, y 310..317, and the sprite
          // at (67, 320) covers 59..74, 304..319.
          renderer->fill_rect(60 + static_cast<int>(look) * 7, 310, 40, 8, &grey);
        }
        if (look % 5 == 4) renderer->fill_rect(40 + static_cast<int>(look) * 9, 200, 30, 12, &grey);
        if (look % 7 == 6) {
          // The scissor rectangle is state outside the quads. Sprites still pending at the push
          // must not be clipped by it, and the two drawn inside must not wait until after the pop.
          renderer->push_scissor(100, 100, 300, 200);
          sprites[look % 3]->draw(150, 150, 1, &all[0]);
          sprites[look % 3]->draw(390, 180, 2, &all[0]);
          renderer->pop_scissor();
          sprite_draws += 2;
        }
        if (look % 6 == 1) {
          sprites[0]->draw_clipped(500, 400, 0, 9, 40);
          const float half = 0.5f;
          sprites[1]->draw_window(300, 500, 0, 0, 3, &half);
          sprite_draws += 2;
        }
      }
    }
  };
  const sf::Image unbatched = picture(false, scene);
  // Read after the unbatched picture, so the difference covers the batched one alone.
  const std::size_t calls_before = renderer->sprite_batch().draw_calls();
  const sf::Image batched = picture(true, scene);
  const std::size_t calls = renderer->sprite_batch().draw_calls() - calls_before;
  expect_same(unbatched, batched);
  EXPECT_GT(calls, 0u);
  // Fewer calls than sprites shows that quads were really merged. Without this check, a batch that
  // drew each sprite by itself would pass the comparison too.
  EXPECT_LT(calls, static_cast<std::size_t>(sprite_draws));
}

TEST_F(SpriteBatchGl, OneSheetChangingLookEveryDrawMatchesUnbatchedDrawing) {
  // Same texture throughout: only filter, pixel (alpha bleed) and uniform
  // changes between draws can break the picture here.
  const std::vector<SpriteDrawParams> all = looks();
  auto scene = [&] {
    int n = 0;
    for (int round = 0; round < 3; ++round) {
      for (const SpriteDrawParams& look : all) {
        sprites[0]->draw(20 + (n * 41) % 760, 24 + (n * 29) % 570, n % 4, &look);
        // The second sprite lies 9 pixels right and 5 down from the first, so 16 x 16 frames
        // overlap and their order shows. The pair shares a look and can share a batch, and the
        // next pair brings a new look.
        sprites[0]->draw(20 + (n * 41) % 760 + 9, 24 + (n * 29) % 570 + 5, (n + 1) % 4, &look);
        ++n;
      }
    }
  };
  const sf::Image unbatched = picture(false, scene);
  const sf::Image batched = picture(true, scene);
  expect_same(unbatched, batched);
}

TEST_F(SpriteBatchGl, ASheetJoinsItsEarlierRunOnlyPastQuadsItDoesNotTouch) {
  // Frames are 16 x 16 with the pivot at the bottom middle: a draw at (x, y)
  // covers (x - 8 .. x + 7, y - 16 .. y - 1).
  SpriteDrawParams p;
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> draws;  // (sheet, x) on one row
    std::size_t calls;
  };
  // A quad may move back to its sheet's earlier run only if it touches nothing drawn in between.
  // In the first case the quads are 40 apart, so each sheet ends up with one run. In the second,
  // sheet 0 at x 30 covers 22..37 and meets sheet 1 at 18..33, so it needs a third run. In the
  // third, the edges meet exactly at 28 and 44, which already counts. In the fourth, sheets 1 and
  // 2 overlap, but the later quads are clear of both and join their own sheets.
  const std::vector<Case> cases = {
      {"one sheet between others, apart", {{0, 20}, {1, 60}, {0, 100}, {1, 140}, {0, 180}}, 2},
      {"on top of the other sheet", {{0, 20}, {1, 26}, {0, 30}}, 3},
      {"touching edges count as overlapping", {{0, 20}, {1, 36}, {0, 52}}, 3},
      {"past an overlap further back", {{0, 20}, {1, 60}, {2, 66}, {0, 200}, {2, 240}}, 3},
      {"a crowd of three sheets, each apart", {{0, 20}, {1, 52}, {2, 84}, {0, 116}, {1, 148}, {2, 180},
                                               {0, 212}, {1, 244}, {2, 276}}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto scene = [&] {
      // y is the same for the whole row, so x alone decides whether two quads touch.
      for (const auto& [sheet, x] : c.draws) sprites[static_cast<std::size_t>(sheet)]->draw(x, 40, 1, &p);
    };
    const sf::Image unbatched = picture(false, scene);
    const std::size_t before = renderer->sprite_batch().draw_calls();
    const sf::Image batched = picture(true, scene);
    expect_same(unbatched, batched);
    EXPECT_EQ(renderer->sprite_batch().draw_calls() - before, c.calls);
  }
}

TEST_F(SpriteBatchGl, LayeredFiguresInRowsMatchUnbatchedDrawingInFewerCalls) {
  // A crowd as the world draws it: row after row, each figure a shadow and
  // three layers of different sheets, the rows close enough that each
  // overlaps the one above, the figures of a row a shadow's length apart.
  SpriteDrawParams shadow;
  shadow.shadow = true;
  SpriteDrawParams half;
  half.alpha = 0.5f;
  int layers = 0;
  auto scene = [&] {
    layers = 0;
    for (int row = 0; row < 12; ++row) {
      for (int column = 0; column < 12; ++column) {
        // Rows are 12 pixels apart and frames 16 high, so each row overlaps the one above by 4
        // pixels. The 6-pixel shift of odd rows keeps the overlaps from lining up.
        const int x = 30 + column * 64 + (row % 2) * 6;
        const int y = 30 + row * 12;
        sprites[0]->draw(x, y, (row + column) % 4, &shadow);
        sprites[0]->draw(x, y, (row + column) % 4, nullptr);
        sprites[1]->draw(x + 2, y - 3, column % 4, &half);
        sprites[2]->draw(x - 1, y - 6, row % 4, nullptr);
        layers += 4;
      }
    }
  };
  const sf::Image unbatched = picture(false, scene);
  const std::size_t before = renderer->sprite_batch().draw_calls();
  const sf::Image batched = picture(true, scene);
  expect_same(unbatched, batched);
  // The scene draws 12 * 12 * 4 = 576 layers, so the batch has to stay below 72 calls, more than
  // eight layers to a call on average.
  EXPECT_LT(renderer->sprite_batch().draw_calls() - before, static_cast<std::size_t>(layers) / 8);
}

// Glyph-shaped quads as SFML lays out a text: two triangles a quad, the
// second sharing two corners of the first.
std::vector<sf::Vertex> glyph_quads(int count, float x, float y) {
  std::vector<sf::Vertex> out;
  for (int g = 0; g < count; ++g) {
    // Glyphs are 8 wide and 9 apart, so neighbours in a label do not touch. Alternate glyphs take
    // their texels from u 0 and u 16, and each has its own green, so a swapped or misplaced quad
    // changes the picture.
    const float left = x + static_cast<float>(g) * 9.0f;
    const float u = static_cast<float>((g % 2) * 16);
    const sf::Color c(255, static_cast<sf::Uint8>(200 - g * 10), 90, 230);
    const sf::Vertex tl({left, y}, c, {u, 0.0f});
    const sf::Vertex tr({left + 8.0f, y}, c, {u + 8.0f, 0.0f});
    const sf::Vertex bl({left, y + 12.0f}, c, {u, 12.0f});
    const sf::Vertex br({left + 8.0f, y + 12.0f}, c, {u + 8.0f, 12.0f});
    // Within each six, vertex 3 repeats vertex 2 and vertex 4 repeats vertex 1.
    // batch_triangle_quads depends on these shared corners to turn the two triangles into one quad
    // of four vertices.
    for (const sf::Vertex& v : {tl, tr, bl, bl, tr, br}) out.push_back(v);
  }
  return out;
}

TEST_F(SpriteBatchGl, TextShapedQuadsJoinTheBatchBetweenSpritesWithThePictureUnchanged) {
  SpriteDrawParams p;
  std::vector<std::vector<sf::Vertex>> labels;
  // Labels are 4 to 6 glyphs long and laid out at the origin. The scene moves them into place with
  // a translation, a transform the batch accepts.
  for (int n = 0; n < 10; ++n) labels.push_back(glyph_quads(4 + n % 3, 0.0f, 0.0f));
  bool batched_run = false;
  auto scene = [&] {
    // A row of figures, each with its name over its head, as the world pass
    // draws them: figure, label, next figure.
    sf::RenderTexture& target = *renderer->back_buffer();
    // picture() makes new sprites for each run and the scene never draws this sheet as a sprite,
    // so it is loaded here and its texture fetched anew each time.
    sprites[2]->ensure_loaded();
    const sf::Texture* glyphs = sprites[2]->texture();
    ASSERT_NE(glyphs, nullptr);
    for (int n = 0; n < 10; ++n) {
      const int x = 40 + n * 70;
      sprites[0]->draw(x, 80, n % 4, &p);
      sprites[1]->draw(x + 3, 76, (n + 1) % 4, &p);
      sf::RenderStates states(sf::BlendAlpha);
      states.texture = glyphs;
      states.transform.translate(static_cast<float>(x - 18), 50.0f);
      const std::vector<sf::Vertex>& label = labels[static_cast<std::size_t>(n)];
      if (batched_run) {
        ASSERT_TRUE(renderer->batch_triangle_quads(target, label.data(), label.size(), states));
      } else {
        target.draw(label.data(), label.size(), sf::Triangles, states);
      }
    }
  };
  batched_run = false;
  const sf::Image unbatched = picture(false, scene);
  batched_run = true;
  const std::size_t before = renderer->sprite_batch().draw_calls();
  const sf::Image batched = picture(true, scene);
  expect_same(unbatched, batched);
  // Figures are 70 apart, and the longest label reaches from x - 18 to x + 35, so nothing touches
  // the next figure and each later quad can join its sheet's first run. Inside a figure the label
  // overlaps the second sprite, which keeps the runs in the order 0, 1, 2.
  EXPECT_EQ(renderer->sprite_batch().draw_calls() - before, 3u) << "one call per sheet";
}

// Glyphs go to the batch unclipped, so the batch drops those that lie wholly
// off the view: they colour no pixel but would crowd the grid's edge cells.
class SpriteBatchCullGl : public SpriteBatchGl {
 protected:
  // One glyph of sheet `sheet` with its top-left corner at (x, y), through
  // the batch or drawn at once.
  void glyph(int sheet, float x, float y, bool batched) {
    sf::RenderTexture& target = *renderer->back_buffer();
    // The texture can be put into the render states only once the sheet is loaded, and the sprites
    // are new for each picture.
    sprites[static_cast<std::size_t>(sheet)]->ensure_loaded();
    sf::RenderStates states(sf::BlendAlpha);
    states.texture = sprites[static_cast<std::size_t>(sheet)]->texture();
    const std::vector<sf::Vertex> quad = glyph_quads(1, x, y);
    if (batched) {
      ASSERT_TRUE(renderer->batch_triangle_quads(target, quad.data(), quad.size(), states));
    } else {
      target.draw(quad.data(), quad.size(), sf::Triangles, states);
    }
  }
};

TEST_F(SpriteBatchCullGl, GlyphsWhollyOffTheViewAreDroppedWithThePictureUnchanged) {
  // A glyph covers (x .. x + 8, y .. y + 12) of the 800 x 600 view.
  struct Case {
    const char* what;
    float x;
    float y;
    bool culled;
  };
  // The positions sit close to each edge: a glyph at y -14 ends at -2 and is dropped, while one at
  // -11 ends at 1 and still shows a row. On the right, 802 is past the view and 799 still shows
  // column 799.
  const std::vector<Case> cases = {
      {"above", 100, -14, true},
      {"left", -10, 100, true},
      {"right", 802, 100, true},
      {"below", 100, 602, true},
      {"one row showing at the top", 100, -11, false},
      {"one column showing at the left", -7, 100, false},
      {"one column showing at the right", 799, 100, false},
      {"one row showing at the bottom", 100, 599, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Glyphs near the top or bottom edge are stepped along x and the others along y, so all eight
    // stay equally far past their edge. Steps of 6 are less than a glyph's 8 x 12, so neighbours
    // overlap.
    const bool along_x = c.y < 0 || c.y >= 599;
    bool batched = false;
    // Two sheets alternating and overlapping along the edge, then one glyph
    // of each on screen, apart.
    auto scene = [&] {
      for (int k = 0; k < 8; ++k) {
        const float step = static_cast<float>(k * 6);
        glyph(k % 2, c.x + (along_x ? step : 0.0f), c.y + (along_x ? 0.0f : step), batched);
      }
      glyph(0, 400, 300, batched);
      glyph(1, 440, 300, batched);
    };
    const sf::Image unbatched = picture(false, scene);
    batched = true;
    const std::size_t calls = renderer->sprite_batch().draw_calls();
    const std::size_t culled = renderer->sprite_batch().culled_quads();
    const sf::Image batched_picture = picture(true, scene);
    expect_same(unbatched, batched_picture);
    // The eight glyphs along the edge count as dropped or not together. The two on screen must
    // never be counted.
    EXPECT_EQ(renderer->sprite_batch().culled_quads() - culled, c.culled ? 8u : 0u);
    // With the edge glyphs dropped, the two on screen need one call per sheet. Where they are
    // drawn, the overlapping, alternating sheets need more runs, so the number of calls is left
    // open.
    if (c.culled) {
      EXPECT_EQ(renderer->sprite_batch().draw_calls() - calls, 2u);
    }
  }
}

TEST_F(SpriteBatchCullGl, AZoomedViewCullsAgainstWhatItShows) {
  // Zoomed out by half about the screen's centre, the view shows -400..1200
  // x -300..900: a glyph past its right edge is dropped, one off the unzoomed
  // screen but inside the view is drawn.
  bool batched = false;
  auto scene = [&] {
    renderer->set_zoom(400, 300, 0.5f);
    glyph(0, 1202, 300, batched);
    // On screen this glyph lands at (700, 550), since 400 + (1000 - 400) / 2 is 700 and 300 + (800
    // - 300) / 2 is 550. Culling against the plain 800 x 600 area would lose it and change the
    // picture.
    glyph(1, 1000, 800, batched);
    // The zoom is undone inside the scene, or it would carry over into the next picture.
    renderer->reset_zoom();
  };
  const sf::Image unbatched = picture(false, scene);
  batched = true;
  const std::size_t culled = renderer->sprite_batch().culled_quads();
  const sf::Image batched_picture = picture(true, scene);
  expect_same(unbatched, batched_picture);
  EXPECT_EQ(renderer->sprite_batch().culled_quads() - culled, 1u);
}

TEST_F(SpriteBatchGl, OtherGeometryAndTransformsAreLeftToDrawDirectly) {
  sf::RenderTexture& target = *renderer->back_buffer();
  sf::RenderStates states(sf::BlendAlpha);
  sprites[0]->ensure_loaded();
  states.texture = sprites[0]->texture();
  std::vector<sf::Vertex> quads = glyph_quads(3, 10.0f, 10.0f);
  struct Case {
    const char* what;
    std::vector<sf::Vertex> corners;
    sf::Transform transform;
  };
  std::vector<sf::Vertex> broken = quads;
  // Index 9 is the fourth vertex of the second quad and should equal index 8. The first quad stays
  // intact, so this case also shows whether a good quad ahead of a bad one gets added.
  broken[9].position.x += 1.0f;  // the second quad's shared corner moved
  sf::Transform turned;
  turned.rotate(10.0f);
  sf::Transform scaled;
  scaled.scale(2.0f, 2.0f);
  const std::vector<Case> cases = {
      {"not whole quads", std::vector<sf::Vertex>(quads.begin(), quads.begin() + 9), {}},
      {"triangles that do not share the quad's corners", broken, {}},
      {"turned", quads, turned},
      {"scaled", quads, scaled},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    states.transform = c.transform;
    // False tells the caller to draw the vertices itself. Nothing may be pending by then, or the
    // quads accepted before the refusal would be drawn twice.
    EXPECT_FALSE(renderer->batch_triangle_quads(target, c.corners.data(), c.corners.size(), states));
    EXPECT_FALSE(renderer->sprite_batch().pending()) << "nothing half added";
  }
  sf::RenderTexture other;
  ASSERT_TRUE(other.create(64, 64));
  states.transform = sf::Transform();
  EXPECT_FALSE(renderer->batch_triangle_quads(other, quads.data(), quads.size(), states)) << "not the back buffer";
  EXPECT_TRUE(renderer->batch_triangle_quads(target, quads.data(), quads.size(), states));
  // The 18 incoming vertices are stored as three quads of four corners.
  EXPECT_EQ(renderer->sprite_batch().pending_vertices(), 12u);
}

TEST_F(SpriteBatchGl, RunsLongerThanTheVertexLimitDrawInParts) {
  // One sheet and one look leave the vertex limit as the only reason to break the run: the first
  // call draws a full batch and the second the remaining 500 quads.
  const int draws = static_cast<int>(qm::shared::render::SpriteBatch::kMaxVertices / 4) + 500;
  SpriteDrawParams p;
  auto scene = [&] {
    for (int i = 0; i < draws; ++i) sprites[0]->draw(8 + (i * 7) % 790, 16 + (i * 13) % 590, i % 4, &p);
  };
  const sf::Image unbatched = picture(false, scene);
  const std::size_t calls_before = renderer->sprite_batch().draw_calls();
  const sf::Image batched = picture(true, scene);
  expect_same(unbatched, batched);
  EXPECT_EQ(renderer->sprite_batch().draw_calls() - calls_before, 2u);
}

// Untextured bars of one-pixel rows as the war bar's mana lays them out:
// `spans` spans of `w` pixels, `step` apart, each `rows` rows of half-opaque
// colours, so the order of overlapping rows shows.
struct Bar {
  float x;
  float y;
  float w;
  int rows;
  int spans = 1;
  float step = 0.0f;
};

// Fills the four corners of one bar row, in the triangle-strip order that both the direct draw and
// the batch slots take. quad counts through the rows of one span, then the next, so b.rows must
// not be 0. For {50, 44, 20, 10, 4, 12}, quad 23 is row 3 of span 2, at x 74 and y 47.
void bar_row(sf::Vertex* strip, const Bar& b, int quad) {
  const int span = quad / b.rows;
  const int row = quad % b.rows;
  const float x0 = b.x + static_cast<float>(span) * b.step;
  const float top = b.y + static_cast<float>(row);
  // Each row and span gets its own colour, and the casts wrap in tall bars: row 8 has red 280,
  // stored as 24.
  const sf::Color c(static_cast<sf::Uint8>(40 + row * 30), static_cast<sf::Uint8>(200 - span * 40),
                    static_cast<sf::Uint8>(90 + row * 10), 150);
  const sf::Vector2f corners[4] = {{x0, top}, {x0 + b.w, top}, {x0, top + 1.0f}, {x0 + b.w, top + 1.0f}};
  for (int k = 0; k < 4; ++k) strip[k] = sf::Vertex(corners[k], c);
}

// The three ways of drawing the same bar: kDirect bypasses the batch and gives the reference
// picture, kOneByOne asks the batch for one quad at a time, and kAtOnce asks for whole runs.
enum class BarWay { kDirect, kOneByOne, kAtOnce };

void draw_bar(SFMLRenderer& renderer, const Bar& b, BarWay way) {
  sf::RenderTarget& target = *renderer.sprite_target();
  const int quads = b.rows * b.spans;
  if (way == BarWay::kDirect) {
    for (int q = 0; q < quads; ++q) {
      sf::Vertex strip[4];
      bar_row(strip, b, q);
      target.draw(strip, 4, sf::TriangleStrip, sf::RenderStates(sf::BlendAlpha));
    }
    return;
  }
  qm::shared::render::SpriteBatch& batch = renderer.sprite_batch();
  if (way == BarWay::kOneByOne) {
    // Each quad is written before the next one is asked for, because a request that finds the
    // batch full draws what it holds.
    for (int q = 0; q < quads; ++q) bar_row(batch.quad_slots(target, nullptr, sf::BlendAlpha, nullptr), b, q);
    return;
  }
  for (int q = 0; q < quads;) {
    // The batch may hand out fewer quads than asked for, so the loop fills what it got, four
    // vertices a quad, and asks again for the rest. The check below also stops it from looping
    // forever on an empty run.
    const auto run =
        batch.quad_run_slots(target, static_cast<std::size_t>(quads - q), nullptr, sf::BlendAlpha, nullptr);
    ASSERT_GT(run.quads, 0u);
    for (std::size_t k = 0; k < run.quads; ++k, ++q) bar_row(run.slots + k * 4, b, q);
  }
}

TEST_F(SpriteBatchGl, ARunOfQuadsPlacedAtOnceDrawsAsTheSameQuadsOneByOne) {
  // A step is a bar, or a sprite of sheet `sheet` at (x, y) when rows is 0;
  // sprites cover (x - 8 .. x + 7, y - 16 .. y - 1).
  struct Step {
    int sheet;
    Bar bar;
  };
  // A sprite step carries its position in the bar's x and y, and its zero row count is what the
  // scene tests to tell it from a bar. Bars have sheet -1, which is never used as an index.
  const auto sprite = [](int sheet, float x, float y) { return Step{sheet, {x, y, 0, 0}}; };
  const auto bar = [](Bar b) { return Step{-1, b}; };
  struct Case {
    const char* what;
    std::vector<Step> steps;
    std::size_t calls;  // 0: not checked
    bool culls;
  };
  // In the first case the second bar covers x 100..130 and the sprite 192..207, so the bar joins
  // the first one. In the second case the sprite covers 102..117, right under the bar, which
  // forces a third call. In the last case the spans start at -60, -44, -28, -12, 4 and 20 and are
  // 14 wide: the first three lie wholly off the view, and the fourth still shows 2 pixels.
  const std::vector<Case> cases = {
      {"joins its earlier run past a sprite it does not touch",
       {bar({20, 40, 40, 6}), sprite(0, 200, 48), bar({100, 40, 30, 6})}, 2, false},
      {"a run of its own past a sprite under it",
       {bar({20, 40, 40, 6}), sprite(0, 110, 48), bar({100, 40, 30, 6})}, 3, false},
      {"spans of a bar over one another and over a sprite",
       {sprite(1, 70, 60), bar({50, 44, 20, 10, 4, 12}), sprite(2, 90, 70)}, 3, false},
      {"a bar of many spans between sheets",
       {sprite(0, 30, 30), bar({100, 60, 14, 8, 10, 16}), sprite(0, 400, 30), sprite(1, 420, 80),
        bar({100, 90, 14, 8, 10, 16})}, 3, false},
      {"rows off the top of the view are dropped", {bar({20, -5, 40, 8}), sprite(0, 30, 20)}, 0, true},
      {"spans off the left of the view are dropped",
       {bar({-60, 30, 14, 4, 6, 16}), sprite(1, 30, 60)}, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BarWay way = BarWay::kDirect;
    auto scene = [&] {
      SpriteDrawParams p;
      for (const Step& s : c.steps) {
        if (s.bar.rows == 0) {
          sprites[static_cast<std::size_t>(s.sheet)]->draw(static_cast<int>(s.bar.x),
                                                          static_cast<int>(s.bar.y), 1, &p);
        } else {
          draw_bar(*renderer, s.bar, way);
        }
      }
    };
    // This is the reference for both batched pictures, so way must still be kDirect here. It is
    // switched before each picture because the scene reads it while it runs.
    const sf::Image direct = picture(false, scene);
    qm::shared::render::SpriteBatch& batch = renderer->sprite_batch();
    way = BarWay::kOneByOne;
    std::size_t calls = batch.draw_calls();
    std::size_t culled = batch.culled_quads();
    const sf::Image one_by_one = picture(true, scene);
    const std::size_t one_by_one_calls = batch.draw_calls() - calls;
    const std::size_t one_by_one_culled = batch.culled_quads() - culled;
    way = BarWay::kAtOnce;
    calls = batch.draw_calls();
    culled = batch.culled_quads();
    const sf::Image at_once = picture(true, scene);
    expect_same(direct, one_by_one);
    expect_same(direct, at_once);
    // Asking for runs must group and drop quads just as single requests do, so both counters have
    // to agree as well as the pictures.
    EXPECT_EQ(batch.draw_calls() - calls, one_by_one_calls);
    if (c.calls != 0) {
      EXPECT_EQ(batch.draw_calls() - calls, c.calls);
    }
    EXPECT_EQ(batch.culled_quads() - culled, one_by_one_culled);
    EXPECT_EQ(one_by_one_culled > 0, c.culls);
  }
}

TEST_F(SpriteBatchGl, ARunFillingTheBatchIsHandedOutInPartsAndDrawsTheSame) {
  using qm::shared::render::SpriteBatch;
  // Single quads until three slots are left, then a bar of 8 x 4 rows: three
  // fit, the rest come after the full batch is drawn.
  const Bar filler{0, 0, 1, 1};
  const Bar mana{200, 300, 14, 8, 4, 16};
  // Leaves exactly three free slots, so the bar that follows is sure to be split.
  const std::size_t fillers = SpriteBatch::kMaxQuads - 3;
  std::vector<std::size_t> handed;
  bool batched = false;
  auto scene = [&] {
    // The scene runs for both pictures, and only the parts handed out in the batched run are
    // compared at the end.
    handed.clear();
    sf::RenderTarget& target = *renderer->sprite_target();
    SpriteBatch& batch = renderer->sprite_batch();
    for (std::size_t i = 0; i < fillers; ++i) {
      Bar one = filler;
      // The fillers go 600 to a row, with rows 3 pixels apart: number 601 lies at (101, 103).
      one.x = static_cast<float>(100 + i % 600);
      one.y = static_cast<float>(100 + (i / 600) * 3);
      if (batched) {
        bar_row(batch.quad_slots(target, nullptr, sf::BlendAlpha, nullptr), one, 0);
      } else {
        draw_bar(*renderer, one, BarWay::kDirect);
      }
    }
    if (!batched) {
      draw_bar(*renderer, mana, BarWay::kDirect);
      return;
    }
    // A request for no quads is answered with an empty run. It comes while three slots are still
    // free and must leave them free, or the parts counted below would change.
    EXPECT_EQ(batch.quad_run_slots(target, 0, nullptr, sf::BlendAlpha, nullptr).quads, 0u)
        << "none asked for";
    const std::size_t quads = static_cast<std::size_t>(mana.rows * mana.spans);
    for (std::size_t q = 0; q < quads;) {
      const auto run = batch.quad_run_slots(target, quads - q, nullptr, sf::BlendAlpha, nullptr);
      ASSERT_GT(run.quads, 0u);
      handed.push_back(run.quads);
      for (std::size_t k = 0; k < run.quads; ++k, ++q) bar_row(run.slots + k * 4, mana, static_cast<int>(q));
    }
    // Of the bar's 8 * 4 = 32 quads, three went out with the full batch, so 29 are still pending,
    // as 116 vertices.
    EXPECT_EQ(batch.pending_vertices(), 4 * (quads - 3));
  };
  const sf::Image direct = picture(false, scene);
  batched = true;
  const std::size_t calls = renderer->sprite_batch().draw_calls();
  const sf::Image at_once = picture(true, scene);
  expect_same(direct, at_once);
  EXPECT_EQ(handed, (std::vector<std::size_t>{3, 29}));
  // One call draws the full batch in the middle of the scene, and the other draws the 29 quads
  // left when the frame is read.
  EXPECT_EQ(renderer->sprite_batch().draw_calls() - calls, 2u);
}

TEST_F(SpriteBatchGl, UnloadAndDestroyDrawPendingQuadsFirst) {
  // On a transparent background, any alpha above 0 shows that a quad was drawn there.
  renderer->back_buffer()->clear(sf::Color::Transparent);
  SpriteDrawParams p;
  sprites[0]->draw(20, 30, 0, &p);  // covers (12..27, 14..29)
  ASSERT_TRUE(renderer->sprite_batch().pending());
  // The pending quad still refers to the sheet's texture, so it has to be drawn before unload()
  // lets the texture go.
  sprites[0]->unload();
  EXPECT_FALSE(renderer->sprite_batch().pending());

  sprites[1]->draw(60, 30, 0, &p);
  ASSERT_TRUE(renderer->sprite_batch().pending());
  // Destroying the sprite has to do the same as unload(), since its texture goes with it.
  sprites[1].reset();
  EXPECT_FALSE(renderer->sprite_batch().pending());

  const sf::Image img = frame();
  // Both pixels show texel (1, 1) of their frame, which is opaque in these sheets: x + y + seed is
  // 2 and 3, neither a multiple of 7. A notch there would look like a lost quad.
  EXPECT_GT(img.getPixel(13, 15).a, 0);
  EXPECT_GT(img.getPixel(53, 15).a, 0);
  // The unloaded sheet loads again on its next draw.
  sprites[0]->draw(100, 30, 1, &p);
  EXPECT_GT(frame().getPixel(93, 15).a, 0);
}

TEST_F(SpriteBatchGl, OtherTargetsAndDisabledBatchingDrawAtOnce) {
  sf::RenderTexture other;
  ASSERT_TRUE(other.create(64, 64));
  other.clear(sf::Color::Transparent);
  SpriteDrawParams p;
  sprites[0]->draw(20, 30, 0, &p);
  ASSERT_TRUE(renderer->sprite_batch().pending());
  sprites[2]->draw_to(other, 20, 30, 0, &p);  // not the back buffer: drawn now
  // The quad for the back buffer keeps waiting, since drawing to another target cannot change what
  // lies under it.
  EXPECT_TRUE(renderer->sprite_batch().pending());
  other.display();
  EXPECT_GT(other.getTexture().copyToImage().getPixel(13, 15).a, 0);
  renderer->set_sprite_batching(false);
  // Switching batching off has to draw what is pending first, or those quads would end up behind
  // sprites drawn directly afterwards.
  EXPECT_FALSE(renderer->sprite_batch().pending());
  sprites[0]->draw(60, 30, 0, &p);
  EXPECT_FALSE(renderer->sprite_batch().pending());
}

TEST_F(SpriteBatchGl, UnchangedUniformsKeepTheBatchAndNewValuesEndIt) {
  if (dissolve_shader() == nullptr) GTEST_SKIP() << "no shaders on this driver";
  renderer->back_buffer()->clear(sf::Color::Transparent);
  SpriteDrawParams p;
  p.dissolve = 0.3f;
  const std::size_t calls = renderer->sprite_batch().draw_calls();
  sprites[0]->draw(20, 30, 0, &p);
  sprites[0]->draw(60, 30, 0, &p);  // same frame, same values: nothing re-sent
  // Two quads of four vertices wait together, and the unchanged draw count shows that nothing was
  // drawn between them.
  EXPECT_EQ(renderer->sprite_batch().pending_vertices(), 8u);
  EXPECT_EQ(renderer->sprite_batch().draw_calls(), calls);
  p.dissolve = 0.6f;
  sprites[0]->draw(100, 30, 0, &p);  // the first two are drawn with 0.3 first
  // A uniform belongs to the program and not to the vertices, so quads still waiting when it
  // changes would be drawn with the new value. The two old ones go out in one call and the new one
  // waits alone.
  EXPECT_EQ(renderer->sprite_batch().draw_calls(), calls + 1);
  EXPECT_EQ(renderer->sprite_batch().pending_vertices(), 4u);
}

TEST_F(SpriteBatchGl, RebuiltProgramGetsTheRememberedValueAgain) {
  using GetLocation = GLint (*)(GLuint, const char*);
  using GetUniform = void (*)(GLuint, GLint, GLfloat*);
  auto get_location = reinterpret_cast<GetLocation>(sf::Context::getFunction("glGetUniformLocation"));
  auto get_uniform = reinterpret_cast<GetUniform>(sf::Context::getFunction("glGetUniformfv"));
  if (!sf::Shader::isAvailable() || get_location == nullptr || get_uniform == nullptr) {
    GTEST_SKIP() << "no shaders on this driver";
  }
  const char* source =
      "uniform sampler2D texture;\n"
      "uniform float level;\n"
      "void main() { gl_FragColor = texture2D(texture, gl_TexCoord[0].xy) * level; }\n";
  std::unique_ptr<sf::Shader> program;
  // Declared outside the loop on purpose: it carries what it remembers from one program to the
  // next, which is the situation under test.
  GlUniform level("level");
  auto read_level = [&] {
    // OpenGL leaves the value alone when a read fails, so -1 cannot be mistaken for a uniform that
    // is really 0.
    GLfloat value = -1.0f;
    const GLuint handle = program->getNativeHandle();
    get_uniform(handle, get_location(handle, "level"), &value);
    return value;
  };
  for (int round = 0; round < 3; ++round) {
    // Freed and rebuilt programs may come back at the same address and handle.
    qm::shared::render::compile_fragment_shader(program, source);
    ASSERT_NE(program, nullptr);
    // A newly linked program starts with its uniforms at 0, which proves that the value sent in
    // the round before is gone.
    EXPECT_EQ(read_level(), 0.0f);
    // The value is the same in each round. If it were skipped as already sent, going by the
    // program's address or handle alone, the new program would stay at 0 and the next check would
    // fail.
    level.set_float(*program, 0.75f);
    EXPECT_EQ(read_level(), 0.75f) << "round " << round;
  }
}

}  // namespace
