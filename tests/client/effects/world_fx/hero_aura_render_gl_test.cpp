// The hero aura drawn by the program's own renderer (Xvfb) from a scratch
// hero_fx archive whose atlas is plain white, around a rectangular body.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/VertexBuffer.hpp>

#include <optional>
#include <string>
#include <vector>

#include "client/assets/archive_keystream.h"
#include "client/assets/install_layout.h"
#include "client/assets/null_sprite.h"
#include "client/assets/sprite_archive.h"
#include "client/base/static_reset.h"
#include "client/effects/world_fx/hero_aura.h"
#include "tests/client/windows/game_screen_gl_fixture.h"
#include "tests/support/asset_writer.h"
#include "tests/support/temp_dir.h"

namespace {

namespace effects = qm::shared::effects;
using qm::test::TestFrameRect;
using qm::test::TestSprite;

constexpr int kBodySprite = 77;
constexpr int kBodyWidth = 60;
constexpr int kBodyHeight = 100;
// With the camera at zero this point is the same in world and screen pixels, so the body covers x
// 370 to 429 and y 300 to 399.
constexpr int kDrawX = 400;
constexpr int kDrawY = 400;

// A body whose every frame is a filled kBodyWidth x kBodyHeight rectangle
// standing on its draw point.
class BoxBody final : public qm::shared::sprite::NullSprite {
 public:
  int frame_count() const override { return 1; }
  qm::shared::sprite::FrameRect frame_rect(int) const override {
    return {0, 0, kBodyWidth, kBodyHeight, -kBodyWidth / 2, -kBodyHeight};
  }
  // Must agree with frame_rect: the pivot (-30, -100) and the size give the same half-open range
  // tested here. Right and bottom edges are excluded, so dx = 30 and dy = 0 miss.
  bool hit_test(int x, int y, int frame, int px, int py) override {
    if (frame != 0) return false;
    const int dx = px - x;
    const int dy = py - y;
    return dx >= -kBodyWidth / 2 && dx < kBodyWidth / 2 && dy >= -kBodyHeight && dy < 0;
  }
};

// Saves to a scratch file and reads the encoded bytes back; the file is reused by the next call,
// so the result is a copy.
qm::test::Bytes png_of(const sf::Image& image, const std::filesystem::path& scratch) {
  const std::filesystem::path file = scratch / "picture.png";
  EXPECT_TRUE(image.saveToFile(file.string()));
  const std::string text = qm::test::read_text(file);
  return qm::test::Bytes(text.begin(), text.end());
}

// Burst sheets of one frame each; a 64 x 64 white atlas, frame 0 its top
// left quarter, the others 8 x 8 squares beside it.
qm::test::Bytes hero_fx(const std::filesystem::path& scratch) {
  sf::Image burst;
  // The burst sheets are never drawn here, but an archive whose burst has no frames is refused as
  // a whole, so each gets one.
  burst.create(8, 8, sf::Color(200, 100, 0));
  sf::Image atlas;
  atlas.create(64, 64, sf::Color::White);
  TestSprite s0, s1, s2;
  s0.rects = s1.rects = {{0, 0, 8, 8, 0, 0}};
  s0.image = s1.image = png_of(burst, scratch);
  s2.rects.push_back({0, 0, 32, 32, 0, 0});
  // The loop runs to kAtlasFrames because an atlas short of frames would stop the set from
  // loading.
  for (int i = 1; i < effects::kAtlasFrames; ++i) {
    s2.rects.push_back({static_cast<std::uint16_t>(32 + (i % 4) * 8), static_cast<std::uint16_t>((i / 4) * 8), 8, 8,
                        -4, -4});
  }
  s2.image = png_of(atlas, scratch);
  qm::test::AssetNonce nonce{};
  nonce[0] = 3;
  return qm::test::make_enciphered_archive(qm::test::make_plain_archive({s0, s1, s2}),
                                           qm::shared::sprite::archive_key(), nonce);
}

// The archive is written and the old set dropped before anything asks for the new one; the game is
// started before the body is registered in its sprite table. Teardown stops the game first, then
// clears the shared state.
class HeroAuraDrawGl : public qm::test::GameScreenGl {
 protected:
  void SetUp() override {
    qm::shared::reset_process_statics();
    qm::shared::data::reset_packaged_layout_cache();
    qm::test::write_bytes(dir.path() / "sprites/effects/hero_fx.vrn", hero_fx(dir.path()));
    effects::HeroAura::reset_sprite_set();
    effects::HeroAura::reset_frame_metrics();
    start_game();
    game.camera.x = 0;
    game.camera.y = 0;
    game.sprites.set(kBodySprite, new BoxBody);
    // Checked here so that a failed load is reported as such, and not later as a dark picture.
    ASSERT_TRUE(effects::HeroAura::sprite_set().loaded);
  }
  void TearDown() override {
    stop_game();
    qm::shared::reset_process_statics();
    effects::HeroAura::reset_sprite_set(true);
    effects::HeroAura::reset_frame_metrics();
    qm::shared::sprite::forget_open_archive_contents();
    qm::shared::data::reset_packaged_layout_cache();
  }
  // Sums the three channels, so the scale runs from 0 to 765 and the limits in the tests are on
  // that scale.
  static int brightness(const sf::Color& c) { return c.r + c.g + c.b; }
  // Mean brightness over the body-relative rectangle [x0, x1) x [y0, y1).
  static double mean_over(const sf::Image& shot, int x0, int y0, int x1, int y1) {
    double sum = 0.0;
    int n = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x, ++n) sum += brightness(pixel_at(shot, kDrawX + x, kDrawY + y));
    }
    // An empty rectangle gives 0 instead of a division by zero.
    return n > 0 ? sum / n : 0.0;
  }

  // The step is handed its time; the effect clock is not read.
  std::int64_t clock_ms = 50000;
  qm::test::TempDir dir;
  qm::test::ScopedWorkingDir cwd{dir.path()};
};

TEST_F(HeroAuraDrawGl, TheAuraLightsTheBodysOutlineAndNotItsMiddle) {
  qm::shared::sprite::ISprite* body = game.sprites.get(kBodySprite);
  // Without a silhouette nothing could be emitted around the body, so there would be no outline to
  // measure.
  if (effects::HeroAura::shape_for(body, 0) == nullptr) GTEST_SKIP() << "silhouettes are not built in this tree";
  effects::AuraState state;
  // Twelve steps 40 ms apart give eleven intervals, 440 ms of births, as the first step has no
  // earlier time to measure from. Each gap is well below the 250 ms that would clear the lists.
  for (int i = 0; i < 12; ++i) {
    clock_ms += 40;
    effects::HeroAura::step(game, state, 1, 1.0f, true, kDrawX, kDrawY, kBodySprite, 0,
                            static_cast<std::uint32_t>(clock_ms), 1.0f, 0.0f);
  }
  clock_ms += 40;
  // One more step runs inside the capture, because drawing done by the earlier steps is not part
  // of this picture.
  const sf::Image shot = shot_drawing(0, 0, [&] {
    effects::HeroAura::step(game, state, 1, 1.0f, true, kDrawX, kDrawY, kBodySprite, 0,
                            static_cast<std::uint32_t>(clock_ms), 1.0f, 0.0f);
  });
  // Bands three pixels either side of the left and right edges, below the
  // head and above the feet, against the middle of the body 30 pixels in.
  const double left = mean_over(shot, -kBodyWidth / 2 - 3, -80, -kBodyWidth / 2 + 3, -30);
  const double right = mean_over(shot, kBodyWidth / 2 - 3, -80, kBodyWidth / 2 + 3, -30);
  // A patch of 10 x 20 pixels around the body's centre, well away from every edge.
  const double middle = mean_over(shot, -5, -60, 5, -40);
  EXPECT_GT(left, 30.0);
  EXPECT_GT(right, 30.0);
  // The middle must be darker than a quarter of the mean of both edges: with edges at 40 and 40,
  // it must stay below 10. A relative limit holds even if the overall brightness changes.
  EXPECT_LT(middle, (left + right) / 2 / 4) << "left " << left << " right " << right;
}

// A few particles of every list placed by hand, drawn once.
effects::AuraState placed_particles() {
  effects::AuraState state;
  for (int list = 0; list < effects::kAuraLists; ++list) {
    for (int i = 0; i < 6; ++i) {
      effects::AuraParticle p;
      p.x = p.anchor_x = static_cast<float>(kDrawX - 40 + 16 * i);
      // Each list gets its own row, 18 pixels above the one before: list 0 at y 380, list 4 at
      // 308. Across, the six particles run from x 360 to 440.
      p.y = static_cast<float>(kDrawY - 20 - 18 * list);
      p.anchor_y = static_cast<float>(kDrawY);
      p.life = 1.0f;
      // With a life of 1, every particle is 30 percent through it, so fading and growth are under
      // way in both passes.
      p.age = 0.3f;
      p.size = list == 2 ? 0.03f : 0.4f;
      p.angle = 0.2f * static_cast<float>(i);
      p.cell = i;
      state.particles.lists[static_cast<std::size_t>(list)].push_back(p);
    }
  }
  return state;
}

// The same state, shape and time are drawn twice, once for each way of sending vertices, so any
// difference comes from the path taken and not from the particles.
TEST_F(HeroAuraDrawGl, TheArrayDrawsTheSamePictureAsTheVertexBuffer) {
  effects::AuraShape shape;
  // One region is filled so that the picture can include a region glow as well as particles.
  shape.regions[effects::kRegionHead] = {{0.0f, -90.0f}};
  shape.centroids[effects::kRegionHead] = {0.0f, -90.0f};
  shape.bottom = 0.0f;
  effects::AuraState state = placed_particles();
  const auto draw = [&] {
    return shot_drawing(0, 0, [&] {
      effects::HeroAura::render_particles(game, state, 3, shape, kDrawX, kDrawY,
                                          static_cast<std::uint32_t>(clock_ms), 1.0f);
    });
  };

  sf::Image through_buffer;
  {
    const qm::test::ScopedEnv vbo("QMVRN_AURA_VBO", std::nullopt);
    // The statics are reset after the variable changes and before drawing, so that a choice made
    // earlier does not decide this pass.
    qm::shared::reset_process_statics();
    through_buffer = draw();
    // Where the driver offers no vertex buffers, this pass uses the array too and the comparison
    // holds trivially.
    EXPECT_EQ(effects::HeroAura::vertex_buffer_enabled(), sf::VertexBuffer::isAvailable());
  }
  sf::Image from_array;
  {
    const qm::test::ScopedEnv vbo("QMVRN_AURA_VBO", std::string("0"));
    qm::shared::reset_process_statics();
    from_array = draw();
    EXPECT_FALSE(effects::HeroAura::vertex_buffer_enabled());
  }
  // Drops the choice made under "0" now that the variable's scope has ended.
  qm::shared::reset_process_statics();

  ASSERT_EQ(through_buffer.getSize(), from_array.getSize());
  int lit = 0;
  int differing = 0;
  for (unsigned y = 0; y < from_array.getSize().y; ++y) {
    for (unsigned x = 0; x < from_array.getSize().x; ++x) {
      const sf::Color a = from_array.getPixel(x, y);
      // Counts lit pixels because two black pictures would also match; more than 200 shows that
      // something was really compared.
      if (brightness(a) > 0) ++lit;
      // A difference of one per channel is allowed for rounding between the two paths.
      if (!qm::test::colour_near(a, through_buffer.getPixel(x, y), 1)) ++differing;
    }
  }
  EXPECT_GT(lit, 200) << "the particles were drawn";
  EXPECT_EQ(differing, 0);
}

}  // namespace
