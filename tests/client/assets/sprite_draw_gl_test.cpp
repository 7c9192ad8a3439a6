// Sprites under a real OpenGL context (Xvfb): pixels read back from a render
// texture for blend modes, dissolve, flat colour, HD frames, clipping and the
// design cache; the decode pool's hand-over to the main thread.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/VertexArray.hpp>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <thread>

#include "client/assets/sfml_sprite.h"
#include "client/assets/sfml_sprite_factory.h"
#include "client/assets/gl_texture_filter.h"
#include "client/assets/sprite_decode_pool.h"
#include "client/assets/sprite_shaders.h"
#include "client/render/sfml_renderer.h"
#include "tests/support/asset_writer.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace qm::shared::sprite;
using qm::shared::render::SFMLRenderer;

// SFML 2.5 encodes only to files: write one and take its bytes.
qm::test::Bytes png_of(const sf::Image& img) {
  // One scratch directory serves every call in the process, and each call overwrites the same
  // sheet.png, so the bytes are read into memory before returning.
  static qm::test::TempDir scratch;
  const auto path = scratch.path() / "sheet.png";
  EXPECT_TRUE(img.saveToFile(path.string()));
  std::ifstream in(path, std::ios::binary);
  return qm::test::Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Each test gets its own renderer, 256x256 target and temporary directory. Sprites hold a raw
// pointer to the renderer, so they are locals of the test body, which end before the fixture does.
// Tests that call methods without a target argument push `target` on the renderer first and pop it
// at the end.
class SpriteGl : public ::testing::Test {
 protected:
  void SetUp() override {
    renderer = std::make_unique<SFMLRenderer>();
    // A failed assertion here makes gtest skip the test body, so no test draws into a texture that
    // was not created.
    ASSERT_TRUE(renderer->create_render_textures());
    ASSERT_TRUE(target.create(256, 256));
    clear(sf::Color(100, 100, 100, 255));
  }
  // The pause belongs to the whole process. A test that stops early while the pool is paused would
  // otherwise leave the next test waiting for jobs that no worker takes.
  void TearDown() override { set_decode_pool_paused(false); }

  void clear(sf::Color c) { target.clear(c); }
  // SFML updates the texture behind a render texture in display(), so copying without it could
  // give stale or flipped pixels. The result is a copy in main memory, so later clears and draws
  // do not change it.
  sf::Image read() {
    target.display();
    return target.getTexture().copyToImage();
  }

  // Writes one archive of the given sprites and returns its path.
  std::string archive(const std::vector<qm::test::TestSprite>& sprites) {
    // The counter gives each archive in a test its own name, a1.pak, then a2.pak, so a sprite that
    // still refers to an earlier archive does not find another one at its path.
    const auto path = dir.path() / ("a" + std::to_string(++archives) + ".pak");
    qm::test::write_bytes(path, qm::test::make_plain_archive(sprites));
    return path.string();
  }

  // The last two numbers of the rectangle are the pivot, which is added to the draw position: {0,
  // 0, 6, 6, 0, -6} drawn at y 20 covers rows 14 to 19.
  qm::test::TestSprite solid(unsigned w, unsigned h, sf::Color c, qm::test::TestFrameRect rect) {
    sf::Image img;
    img.create(w, h, c);
    qm::test::TestSprite s;
    s.rects = {rect};
    s.image = png_of(img);
    return s;
  }

  qm::test::TempDir dir;
  int archives = 0;
  std::unique_ptr<SFMLRenderer> renderer;
  sf::RenderTexture target;
};

// Keeps a sum or difference in the range of a colour byte. The values used here just fit: adding
// gives 100 + 100 = 200 for red, subtracting gives 100 - 100 = 0.
int channel_ref(int v) { return std::clamp(v, 0, 255); }

TEST_F(SpriteGl, BlendModesMatchCpuReference) {
  const sf::Color src(200, 60, 20, 128);
  const sf::Color dst(100, 100, 100, 255);
  const std::string path = archive({solid(4, 4, src, {0, 0, 4, 4, 0, 0})});
  SFMLSprite sprite(renderer.get(), path, 0, false);
  struct Case {
    std::uint32_t mode;
    int r, g, b, a;
  };
  // About 0.502, the source alpha as a factor. Mixing with it takes red from 100 to 150, green to
  // 80 and blue to 60.
  const float a = 128.0f / 255.0f;
  // Alpha times its own complement, about 0.25, so mode 4 moves the target half as far as mode 0:
  // red 125, green 90, blue 80.
  const float a4 = 128.0f * 127.0f / 255.0f / 255.0f;
  auto mix = [](int s, int d, float k) { return static_cast<int>(std::lround(s * k + d * (1 - k))); };
  // Mode 5 multiplies source and target, alpha included: 200 * 100 / 255 = 78 for red and 128 *
  // 255 / 255 = 128 for alpha. The other modes leave the target's alpha at 255. Mode 9 is expected
  // to match mode 0.
  const Case cases[] = {
      {0, mix(200, 100, a), mix(60, 100, a), mix(20, 100, a), 255},
      {1, channel_ref(100 + static_cast<int>(200 * a)), channel_ref(100 + static_cast<int>(60 * a)),
       channel_ref(100 + static_cast<int>(20 * a)), 255},
      {4, mix(200, 100, a4), mix(60, 100, a4), mix(20, 100, a4), 255},
      {5, 200 * 100 / 255, 60 * 100 / 255, 20 * 100 / 255, 128},
      {6, channel_ref(100 - static_cast<int>(200 * a)), channel_ref(100 - static_cast<int>(60 * a)),
       channel_ref(100 - static_cast<int>(20 * a)), 255},
      {9, mix(200, 100, a), mix(60, 100, a), mix(20, 100, a), 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    // Every case must start from the same opaque grey, because the result of the one before still
    // lies under the sprite.
    clear(dst);
    SpriteDrawParams p;
    p.blend_mode = c.mode;
    sprite.draw_to(target, 10, 10, 0, &p);
    const sf::Color got = read().getPixel(11, 11);
    // The reference rounds in some rows and truncates in others, and the driver rounds in its own
    // way, so two steps of difference are allowed.
    EXPECT_NEAR(got.r, c.r, 2);
    EXPECT_NEAR(got.g, c.g, 2);
    EXPECT_NEAR(got.b, c.b, 2);
    EXPECT_NEAR(got.a, c.a, 2);
  }
}

TEST_F(SpriteGl, DissolveZeroShowsAndOneHides) {
  const std::string path = archive({solid(16, 16, sf::Color::Red, {0, 0, 16, 16, 0, 0})});
  SFMLSprite sprite(renderer.get(), path, 0, false);
  // Draws the 16x16 sheet once with the given amount and counts the pixels with any alpha left,
  // 256 at most.
  auto visible = [&](float dissolve) {
    clear(sf::Color::Transparent);
    SpriteDrawParams p;
    p.dissolve = dissolve;
    sprite.draw_to(target, 0, 0, 0, &p);
    const sf::Image img = read();
    int count = 0;
    for (unsigned y = 0; y < 16; ++y)
      for (unsigned x = 0; x < 16; ++x) count += img.getPixel(x, y).a > 0 ? 1 : 0;
    return count;
  };
  // Zero still runs the effect and may lose a few pixels, so the test asks for more than 200. A
  // negative amount, tested last, must leave all 256.
  EXPECT_GT(visible(0.0f), 200);
  EXPECT_EQ(visible(1.0f), 0);
  EXPECT_EQ(visible(-0.5f), 256);
}

TEST_F(SpriteGl, FlatColourKeepsCoverage) {
  const std::string path = archive({solid(4, 4, sf::Color(10, 200, 30, 255), {0, 0, 4, 4, 0, 0})});
  SFMLSprite sprite(renderer.get(), path, 0, false);
  clear(sf::Color::Transparent);
  SpriteDrawParams p;
  // The sheet's own colour (10, 200, 30) must vanish completely. With only blue set in the tint,
  // the result is pure blue, while the alpha still comes from the sheet.
  p.flat_color = true;
  p.tint_b = 255;
  sprite.draw_to(target, 5, 5, 0, &p);
  const sf::Color got = read().getPixel(6, 6);
  EXPECT_EQ(got, sf::Color(0, 0, 255, 255));
}

// At HD scale 2 both size and pivot are halved: 64x64 texels become 32x32 pixels and the pivot
// (-32, -64) becomes (-16, -32). Drawn at (100, 100), the frame covers x 84 to 115 and y 68 to 99.
TEST_F(SpriteGl, HdScaleTwoFrameCoversLogicalRectangle) {
  qm::test::TestSprite hd = solid(64, 64, sf::Color::Green, {0, 0, 64, 64, -32, -64});
  hd.has_hd_marker = true;
  hd.hd = {2, 1, 1};
  SFMLSprite sprite(renderer.get(), archive({hd}), 0, false);
  ASSERT_EQ(sprite.frame_count(), 1);
  clear(sf::Color::Transparent);
  SpriteDrawParams p;
  sprite.draw_to(target, 100, 100, 0, &p);
  const sf::Image img = read();
  EXPECT_EQ(img.getPixel(85, 69), sf::Color::Green);
  EXPECT_EQ(img.getPixel(115, 99), sf::Color::Green);
  // The four empty pixels lie just outside the left, right, top and bottom edges, so a frame drawn
  // at full size or with an unscaled pivot would fail here.
  EXPECT_EQ(img.getPixel(82, 80).a, 0);
  EXPECT_EQ(img.getPixel(118, 80).a, 0);
  EXPECT_EQ(img.getPixel(100, 66).a, 0);
  EXPECT_EQ(img.getPixel(100, 101).a, 0);
  // Right and bottom are one past the last covered pixel: column 115 is still green, and right is
  // 116.
  const BoundsRect last = sprite.last_bounds_rect();
  EXPECT_EQ(last.left, 84);
  EXPECT_EQ(last.top, 68);
  EXPECT_EQ(last.right, 116);
  EXPECT_EQ(last.bottom, 100);
}

TEST_F(SpriteGl, CpuClipAtScaleTwo) {
  sf::Image img;
  img.create(10, 2, sf::Color::Black);
  for (unsigned x = 0; x < 10; ++x) {
    // Red is the column number times 20, so a pixel read back tells which source column landed
    // there.
    img.setPixel(x, 0, sf::Color(static_cast<sf::Uint8>(x * 20), 0, 0));
    img.setPixel(x, 1, sf::Color(static_cast<sf::Uint8>(x * 20), 0, 0));
  }
  qm::test::TestSprite s;
  s.rects = {{0, 0, 10, 2, 0, 0}};
  s.image = png_of(img);
  SFMLSprite sprite(renderer.get(), archive({s}), 0, false);
  clear(sf::Color::Transparent);
  SpriteDrawParams p;
  p.scale = 2.0f;
  // Ten columns at scale 2 span x -10 to 9. Screen x 2 is 12 pixels into the frame, which is
  // column 6 with red 120, and x 9 falls in column 9 with red 180. The two rows cover y 0 to 3.
  sprite.draw_to(target, -10, 0, 0, &p);
  const sf::Image out = read();
  EXPECT_EQ(out.getPixel(0, 0).r, 100);  // column 5 of 10: five columns cut
  EXPECT_EQ(out.getPixel(2, 0).r, 120);
  EXPECT_EQ(out.getPixel(9, 3).r, 180);
  EXPECT_EQ(out.getPixel(10, 0).a, 0);
}

TEST_F(SpriteGl, DesignCacheEmptiesAtItsLimit) {
  // The design is drawn by this program, so without it the draws below would not fill the cache.
  if (!renderer->program_loaded(qm::shared::render::Program::cape_multiply)) {
    GTEST_SKIP() << "no design program on this driver";
  }
  const std::string path = archive({solid(4, 4, sf::Color::White, {0, 0, 4, 4, 0, 0})});
  SFMLSprite sprite(renderer.get(), path, 0, false);
  // Two by two texels of four bytes each. The parameters keep a bare pointer to this array, so it
  // must outlive every draw below.
  const std::uint8_t design[4 * 4] = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 255, 9, 9, 9, 0};
  SpriteDrawParams p;
  p.design_pixels = design;
  p.design_width = 2;
  p.design_height = 2;
  const std::size_t before = design_cache_size();
  for (std::uint64_t id = 1; id <= 64; ++id) {
    // The cache is keyed by this id, so the same pixels under 64 new ids take 64 entries.
    p.design_id = 1000 + id;
    sprite.draw_to(target, 0, 0, 0, &p);
  }
  EXPECT_EQ(design_cache_size(), std::min<std::size_t>(64, before + 64));
  // One new id more than the cache holds: it is emptied as a whole and then takes the new entry,
  // which leaves 1 and not 64.
  p.design_id = 5000;
  sprite.draw_to(target, 0, 0, 0, &p);
  EXPECT_EQ(design_cache_size(), 1u);
}

TEST_F(SpriteGl, DrawWindowReplacesOrBlends) {
  const std::string path = archive({solid(4, 4, sf::Color(0, 0, 255, 64), {0, 0, 4, 4, 0, 0})});
  SFMLSprite sprite(renderer.get(), path, 0, false);
  // draw_window has no target argument and draws to whatever is on top of the renderer's stack, so
  // the test's target goes there first.
  renderer->push_render_target(&target);
  clear(sf::Color(255, 0, 0, 255));
  const float one = 1.0f;
  sprite.draw_window(10, 10, 0, 0, 0, &one);
  // At full opacity the window's pixels replace the target, alpha included: 64 comes back and none
  // of the red is left.
  EXPECT_EQ(read().getPixel(11, 11), sf::Color(0, 0, 255, 64));
  clear(sf::Color(255, 0, 0, 255));
  const float half = 0.5f;
  sprite.draw_window(10, 10, 0, 0, 0, &half);
  // Below full opacity the window is blended over the opaque red, so the target keeps its alpha of
  // 255.
  EXPECT_EQ(read().getPixel(11, 11).a, 255);
  sprite.draw_window(10, 10, 0, 0, 0, nullptr);  // ignored, not a crash
  renderer->pop_render_target();
}

TEST_F(SpriteGl, AppendFrameQuadClipsOnTheLeft) {
  const std::string path = archive({solid(20, 10, sf::Color::White, {0, 0, 20, 10, 0, 0})});
  SFMLSprite sprite(renderer.get(), path, 0, false);
  renderer->push_render_target(&target);
  sf::VertexArray quads(sf::Triangles);
  sprite.append_frame_quad(quads, -10.0f, 0.0f, 0);
  EXPECT_EQ(quads.getVertexCount(), 0u);  // not loaded: nothing appended
  sprite.ensure_loaded();
  sprite.append_frame_quad(quads, -10.0f, 0.0f, 0);
  // A fatal check, because the vertex array does not test its index and the lines below read
  // elements 0 and 1.
  ASSERT_EQ(quads.getVertexCount(), 6u);
  // The quad would start at x -10, so its first 10 columns are cut: the left edge moves to x 0
  // with texture column 10, and the right edge stays at x 10 with column 20.
  EXPECT_FLOAT_EQ(quads[0].position.x, 0.0f);
  EXPECT_FLOAT_EQ(quads[0].texCoords.x, 10.0f);
  EXPECT_FLOAT_EQ(quads[1].position.x, 10.0f);
  EXPECT_FLOAT_EQ(quads[1].texCoords.x, 20.0f);
  renderer->pop_render_target();
}

TEST_F(SpriteGl, LoadedSpriteHitTestAndColourKey) {
  sf::Image img;
  img.create(4, 4, sf::Color(255, 0, 255));
  img.setPixel(1, 1, sf::Color(10, 20, 30));
  qm::test::TestSprite s;
  s.rects = {{0, 0, 4, 4, 0, 0}};
  s.image = png_of(img);
  SFMLSprite sprite(renderer.get(), archive({s}), 0, false);
  // The key is set before the first load because it is applied while decoding. It removes the
  // magenta around the one odd texel at (1, 1).
  sprite.set_color_key_flood(255, 0, 255);
  EXPECT_TRUE(sprite.hit_test(0, 0, 0, 1, 1));
  EXPECT_FALSE(sprite.hit_test(0, 0, 0, 0, 0));  // keyed away
  std::uint8_t r, g, b;
  // The position is a fraction of the frame: 0.25 of 4 texels is 1, which lands on texel (1, 1)
  // with blue 30.
  EXPECT_TRUE(sprite.sample_color(0, 0.25f, 0.25f, r, g, b));
  EXPECT_EQ(b, 30);
  sprite.set_color_key(1, 2, 3, false);  // not before the next load
  EXPECT_FALSE(sprite.hit_test(0, 0, 0, 0, 0));
  // Dropping the decoded pixels is what lets the key set above take effect.
  sprite.unload();
  EXPECT_FALSE(sprite.is_loaded());
  EXPECT_TRUE(sprite.hit_test(0, 0, 0, 0, 0));  // magenta stays with the new key
}

// Polls until the condition holds, or gives up after 20 seconds and returns false, so a stuck
// worker fails the test and does not hang it. The condition is tested before the clock, so one
// that already holds returns at once.
bool wait_for(const std::function<bool()>& condition) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::yield();
  }
  return true;
}

TEST_F(SpriteGl, DrawAfterAsyncLoadDecodesOnMainThread) {
  const std::string path = archive({solid(4, 4, sf::Color::Red, {0, 0, 4, 4, 0, 0})});
  SFMLSprite sprite(renderer.get(), path, 0, false);
  // With the workers paused the job is sure to be still queued when the draw comes, so the draw
  // has to decode by itself and is counted as a synchronous load.
  set_decode_pool_paused(true);
  // The count runs on for the whole process, so the test compares with its value from before the
  // job was queued.
  const std::uint64_t dropped = dropped_decode_job_count();
  reset_sprite_load_stats();
  sprite.load_async(true);
  EXPECT_TRUE(sprite.has_job());
  EXPECT_EQ(pending_decode_sprites().size(), 1u);
  SpriteDrawParams p;
  sprite.draw_to(target, 0, 0, 0, &p);
  EXPECT_TRUE(sprite.is_loaded());
  EXPECT_TRUE(pending_decode_sprites().empty());
  EXPECT_EQ(sprite_load_stats().sync_count, 1u);
  EXPECT_EQ(read().getPixel(1, 1), sf::Color::Red);
  set_decode_pool_paused(false);
  // The draw takes the sprite off the pending list, but its job stays in the queue. A worker
  // discards it once the pool runs again, which happens on another thread and so has to be waited
  // for.
  EXPECT_TRUE(wait_for([&] { return dropped_decode_job_count() == dropped + 1; }));
  sprite.load_async(true);  // loaded: nothing queued
  EXPECT_FALSE(sprite.has_job());
}

// Unloading lets go of a job that no worker has taken yet. The job must then be counted as
// dropped, and its pixels must not bring the sprite back.
TEST_F(SpriteGl, UnloadWhileQueuedSkipsTheJob) {
  const std::string path = archive({solid(4, 4, sf::Color::Red, {0, 0, 4, 4, 0, 0})});
  SFMLSprite sprite(renderer.get(), path, 0, false);
  set_decode_pool_paused(true);
  const std::uint64_t dropped = dropped_decode_job_count();
  sprite.load_async(false);
  sprite.unload();
  EXPECT_FALSE(sprite.has_job());
  EXPECT_TRUE(pending_decode_sprites().empty());
  set_decode_pool_paused(false);
  EXPECT_TRUE(wait_for([&] { return dropped_decode_job_count() == dropped + 1; }));
  EXPECT_FALSE(sprite.is_loaded());
}

TEST_F(SpriteGl, FinishingKeepsToTheFrameBudget) {
  std::vector<qm::test::TestSprite> sheets;
  for (int i = 0; i < 3; ++i) sheets.push_back(solid(8, 8, sf::Color::Blue, {0, 0, 8, 8, 0, 0}));
  const std::string path = archive(sheets);
  std::vector<std::unique_ptr<SFMLSprite>> sprites;
  for (int i = 0; i < 3; ++i) {
    sprites.push_back(std::make_unique<SFMLSprite>(renderer.get(), path, i, false));
    sprites.back()->load_async(true);
  }
  // All three jobs must be done first, or the number finished by the next call would depend on how
  // fast the workers are.
  ASSERT_TRUE(wait_for([&] {
    return std::all_of(sprites.begin(), sprites.end(), [](auto& s) { return s->job_done(); });
  }));
  // Background loads are counted when the main thread finishes them, so a reset after the decoding
  // still sees all three.
  reset_sprite_load_stats();
  finish_pending_sprite_loads(0.0f);  // the budget is checked after each sprite
  EXPECT_EQ(pending_decode_sprites().size(), 2u);
  finish_pending_sprite_loads(1000.0f);
  EXPECT_TRUE(pending_decode_sprites().empty());
  for (auto& s : sprites) EXPECT_TRUE(s->is_loaded());
  EXPECT_EQ(sprite_load_stats().background_count, 3u);
  EXPECT_EQ(sprite_load_stats().sync_count, 0u);
  EXPECT_EQ(worker_context_count(), 0u);
}

TEST_F(SpriteGl, FactoryMakesSpritesWithItsQualityMode) {
  const std::string path = archive({solid(4, 4, sf::Color::Red, {0, 0, 4, 4, -2, -2})});
  std::unique_ptr<ISpriteFactory> factory(create_sprite_factory(renderer.get()));
  ASSERT_NE(factory, nullptr);
  EXPECT_EQ(create_sprite_factory(nullptr), nullptr);
  // The factory passes the mode on to the renderer, and a sprite created with the last argument
  // true reads it from there.
  factory->set_quality_mode(2);
  EXPECT_EQ(renderer->get_sprite_quality(), 2);
  std::unique_ptr<ISprite> sprite(factory->create_sprite(path, 0, true));
  EXPECT_EQ(static_cast<SFMLSprite*>(sprite.get())->quality_mode(), 2);
  EXPECT_EQ(sprite->frame_rect(0).pivot_x, -2);
  EXPECT_EQ(factory->sprite_count(path), 1u);
  EXPECT_EQ(factory->sprite_count(path + ".missing"), 0u);
}

}  // namespace

namespace {

// Without separate shader objects the uniforms go through SFML by name and
// the effect still works.
TEST_F(SpriteGl, UniformsFallBackToSfmlSetters) {
  const std::string path = archive({solid(8, 8, sf::Color::Red, {0, 0, 8, 8, 0, 0})});
  SFMLSprite sprite(renderer.get(), path, 0, false);
  // Switches this shared state to the SFML setters. The two draws below then show that the values
  // still reach the shaders: full dissolve hides the sprite, and the flat colour turns red into
  // green.
  gl_program_uniform_api().state = -1;
  clear(sf::Color::Transparent);
  SpriteDrawParams p;
  p.dissolve = 1.0f;
  sprite.draw_to(target, 0, 0, 0, &p);
  EXPECT_EQ(read().getPixel(3, 3).a, 0);
  // A negative amount turns the dissolve off, so that the flat colour can be seen. The first draw
  // left the target empty, so no clear is needed between them.
  p.dissolve = -1.0f;
  p.flat_color = true;
  p.tint_g = 255;
  sprite.draw_to(target, 0, 0, 0, &p);
  EXPECT_EQ(read().getPixel(3, 3), sf::Color(0, 255, 0, 255));
}

TEST_F(SpriteGl, UniformLookupPerShaderAndMissingNames) {
  sf::Shader* a = dissolve_shader();
  sf::Shader* b = flat_color_shader();
  if (a == nullptr || b == nullptr) GTEST_SKIP() << "no shaders on this driver";
  GlUniform missing("noSuchUniform");
  missing.set_float(*a, 1.0f);  // skipped without an error
  EXPECT_EQ(missing.location, -1);
  GlUniform shared("texSize");
  shared.set_vec2(*a, 4.0f, 4.0f);
  // Shader and location are checked only when the direct calls are in use, as the SFML setters go
  // by name.
  if (gl_program_uniform_api().state == 1) {
    EXPECT_EQ(shared.shader, a);
    EXPECT_GE(shared.location, 0);
    shared.set_vec2(*b, 4.0f, 4.0f);  // another program: resolved again
    EXPECT_EQ(shared.shader, b);
    // The flat colour shader has no texSize. The location found for the first shader must not be
    // kept, or the value would go to some other uniform of the second.
    EXPECT_EQ(shared.location, -1);
  }
}

TEST_F(SpriteGl, FilterFallsBackToSmoothFlag) {
  const std::string path = archive({solid(4, 4, sf::Color::Red, {0, 0, 4, 4, 0, 0})});
  SFMLSprite sprite(renderer.get(), path, 0, false);
  sprite.ensure_loaded();
  // The switch is global and has to be set back at the end. The checks in between are not fatal,
  // so a failed one does not skip that.
  qm::shared::render::force_texture_filter_fallback(true);
  sprite.set_filter_mode(1);
  EXPECT_TRUE(sprite.texture()->isSmooth());
  EXPECT_EQ(sprite.filter(), 1);
  sprite.set_filter_mode(0);
  EXPECT_FALSE(sprite.texture()->isSmooth());
  qm::shared::render::force_texture_filter_fallback(false);
}

TEST_F(SpriteGl, TintOverrideAndShadow) {
  const std::string path = archive({solid(6, 6, sf::Color::White, {0, 0, 6, 6, 0, -6})});
  SFMLSprite sprite(renderer.get(), path, 0, false);
  clear(sf::Color::Transparent);
  SpriteDrawParams p;
  p.tint = true;
  // Tints outside a byte are clamped: 300 becomes 255 and -20 becomes 0. On a white sheet the tint
  // shows unchanged.
  p.tint_r = 300;
  p.tint_g = -20;
  p.tint_b = 128;
  sprite.draw_to(target, 10, 20, 0, &p);
  EXPECT_EQ(read().getPixel(12, 16), sf::Color(255, 0, 128, 255));

  // Under the draw override a shadow draw draws nothing.
  clear(sf::Color::Transparent);
  // The override is global state, so it is put back to its defaults before the next draw, which
  // expects a shadow.
  sprite_draw_override.active = true;
  SpriteDrawParams shadow;
  shadow.shadow = true;
  sprite.draw_to(target, 40, 40, 0, &shadow);
  sprite_draw_override = SpriteDrawOverride{};
  const sf::Image none = read();
  int drawn = 0;
  for (unsigned y = 0; y < 80; ++y)
    for (unsigned x = 0; x < 80; ++x) drawn += none.getPixel(x, y).a != 0;
  EXPECT_EQ(drawn, 0);

  // A cast shadow is black, half-transparent, flattened to a third.
  clear(sf::Color::Transparent);
  sprite.draw_to(target, 40, 40, 0, &shadow);
  const sf::Image img = read();
  const sf::Color c = img.getPixel(41, 39);
  EXPECT_EQ(c.r, 0);
  EXPECT_NEAR(c.a, 140, 2);
  EXPECT_EQ(img.getPixel(41, 30).a, 0);
  const BoundsRect last = sprite.last_bounds_rect();
  // Six rows flattened to a third are two, standing on the draw position: rows 38 and 39, with
  // bottom 40 one past them.
  EXPECT_EQ(last.top, 38);
  EXPECT_EQ(last.bottom, 40);
}

TEST_F(SpriteGl, ClippedAxisDrawsTheLeftPart) {
  const std::string path = archive({solid(30, 8, sf::Color::Yellow, {0, 0, 30, 8, 0, 0})});
  SFMLSprite sprite(renderer.get(), path, 0, false);
  renderer->push_render_target(&target);
  clear(sf::Color::Transparent);
  // With the last argument false the limit of 10 cuts the width: columns 0 to 9 are drawn at the
  // full height of 8, and the recorded bounds shrink with them.
  sprite.draw_clipped_axis(0, 0, 0, 10, false);
  const sf::Image img = read();
  EXPECT_EQ(img.getPixel(9, 7), sf::Color::Yellow);
  EXPECT_EQ(img.getPixel(10, 0).a, 0);
  EXPECT_EQ(sprite.last_bounds_rect().right, 10);
  EXPECT_EQ(sprite.last_bounds_rect().bottom, 8);
  renderer->pop_render_target();
}

}  // namespace

namespace {

TEST_F(SpriteGl, WhiteDyeTurnsBrightTexelsWhite) {
  if (dye_dissolve_shader() == nullptr) GTEST_SKIP() << "no shaders on this driver";
  const std::string path = archive({solid(8, 8, sf::Color(128, 128, 128), {0, 0, 8, 8, 0, 0})});
  SFMLSprite sprite(renderer.get(), path, 0, false);
  clear(sf::Color::Transparent);
  SpriteDrawParams p;
  p.dye = true;
  p.tint = true;
  p.tint_r = p.tint_g = p.tint_b = 255;
  p.dissolve = 0.0f;
  sprite.draw_to(target, 0, 0, 0, &p);
  const sf::Image img = read();
  int white = 0;
  for (unsigned y = 0; y < 8; ++y) {
    for (unsigned x = 0; x < 8; ++x) {
      const sf::Color c = img.getPixel(x, y);
      // At dissolve 0 a few texels may be missing or partly clear, so only opaque ones are
      // counted, and more than 40 of the 64 must be pure white.
      if (c.a == 255) white += (c.r == 255 && c.g == 255 && c.b == 255) ? 1 : 0;
    }
  }
  EXPECT_GT(white, 40);
}

TEST_F(SpriteGl, QualityModeTwoDimsFollowingSprites) {
  const std::string path = archive({solid(4, 4, sf::Color::White, {0, 0, 4, 4, 0, 0})});
  SFMLSprite follows(renderer.get(), path, 0, true);
  SFMLSprite fixed(renderer.get(), path, 0, false);
  // Set after both sprites exist, so the one that follows the renderer must look the mode up later
  // than its construction. It comes out at 178 of 255, about 70 percent, and the fixed one stays
  // white.
  renderer->set_sprite_quality(2);
  clear(sf::Color::Black);
  SpriteDrawParams p;
  follows.draw_to(target, 0, 0, 0, &p);
  fixed.draw_to(target, 10, 0, 0, &p);
  const sf::Image img = read();
  EXPECT_EQ(follows.quality_mode(), 2);
  EXPECT_EQ(img.getPixel(1, 1), sf::Color(178, 178, 178, 255));
  EXPECT_EQ(img.getPixel(11, 1), sf::Color::White);
}

}  // namespace
