// The torch sprites and the light fixture drawing under a real OpenGL
// context (Xvfb): textures read from a temporary game folder, fixtures drawn
// into an off-screen target.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>

#include <cmath>
#include <filesystem>
#include <limits>
#include <vector>

#include "client/assets/install_layout.h"
#include "client/effects/light_batches.h"
#include "client/effects/light_fixture_draw.h"
#include "client/effects/lighting/map_darkness.h"
#include "client/effects/torch_sprites.h"
#include "client/render/backend.h"
#include "client/render/backend_internal.h"
#include "client/render/screen_layout.h"
#include "client/render/sfml_renderer.h"
#include "tests/client/game_fixture.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/temp_dir.h"

namespace {

namespace render = qm::shared::render;

// Every comparison with NaN is false, so a plain "radius <= 0" test would let it through; the
// draws below have to reject it some other way.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
// Green and blue are above zero so that an opaque flame pixel, which has neither, shows that it
// replaced the background.
const sf::Color kBackground(20, 20, 60, 255);
const sf::Color kSconce(200, 100, 50, 255);

// Frame k of the strip is red 16 k + 8, so a pixel tells the frame drawn.
sf::Color flame_colour(int k) { return sf::Color(static_cast<sf::Uint8>(16 * k + 8), 0, 0); }

// Each test gets a fresh fixture: files are written under dir, the sprites load from there on
// first use, the draw calls paint into target, and picture() reads the result back for pixel
// checks. Nothing clears target between draws, so one check can cover several calls.
class LightFixtureDrawGl : public ::testing::Test {
 protected:
  // A failed ASSERT here skips the test body, but TearDown still runs. The renderer has to be
  // created before sfml_renderer() and get_renderer() are asked for it.
  void SetUp() override {
    qm::shared::data::reset_packaged_layout_cache();
    render::get_screen_layout() = render::ScreenLayout{};
    ASSERT_TRUE(render::create_renderer(0));
    renderer = render::sfml_renderer();
    ASSERT_NE(renderer, nullptr);
    game.renderer = render::get_renderer();
    ASSERT_TRUE(target.create(800, 600));
    target.clear(kBackground);
  }
  // The queued entries are dropped so that none reaches the next test, and game lets go of its
  // renderer pointer before the renderer is destroyed.
  void TearDown() override {
    clear_light_batches();
    game.renderer = nullptr;
    render::destroy_renderer();
    qm::shared::data::reset_packaged_layout_cache();
  }

  void write_sconce() {
    sf::Image image;
    image.create(24, 44, kSconce);
    save(image, "torch_sconce.png");
  }
  // Paints 16 frames 15 columns apart, each 14 wide and 30 high. The transparent columns between
  // them keep smooth filtering from mixing neighbouring frames.
  void write_flame() {
    sf::Image image;
    image.create(256, 32, sf::Color::Transparent);
    for (int k = 0; k < 16; ++k) {
      // Frame 2 fills columns 31 to 44 and leaves 30 and 45 transparent; frame 15 ends at 239, so
      // the strip's last 16 columns stay empty.
      for (unsigned x = 15 * k + 1; x < 15u * k + 15; ++x) {
        for (unsigned y = 1; y < 31; ++y) image.setPixel(x, y, flame_colour(k));
      }
    }
    save(image, "torch_flame.png");
  }
  // An ASSERT leaves only this helper, not the test that called it, so a failed write is reported
  // here and the test goes on.
  void save(const sf::Image& image, const char* name) {
    const std::filesystem::path folder = dir.path() / "sprites" / "effects";
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(image.saveToFile((folder / name).string()));
  }
  // Both files must exist before the first torch_sprites() call, because the load is tried only
  // once. The check is an EXPECT since ASSERT cannot be used in a function that returns a value.
  const TorchSprites& loaded_sprites() {
    write_sconce();
    write_flame();
    const TorchSprites& sprites = torch_sprites();
    EXPECT_TRUE(sprites.ok);
    return sprites;
  }

  // display() has to come before the copy, or the texture may lack the latest draws. Drawing can
  // go on afterwards, on top of what is already there.
  sf::Image picture() {
    target.display();
    return target.getTexture().copyToImage();
  }
  // Counts pixels that differ in any of the four channels, so a change in alpha alone counts too.
  static int changed_pixels(const sf::Image& image) {
    int changed = 0;
    for (unsigned y = 0; y < image.getSize().y; ++y) {
      for (unsigned x = 0; x < image.getSize().x; ++x) changed += image.getPixel(x, y) != kBackground;
    }
    return changed;
  }

  // Members are built in this order and destroyed in reverse: cwd needs dir's path, and its scope
  // ends before dir goes.
  qm::test::TempDir dir;
  qm::test::ScopedWorkingDir cwd{dir.path()};
  // The sprites load once and keep their result, yet some tests here need a failed load and others
  // a good one, so statics must not carry over.
  qm::test::FreshStatics fresh;
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  // Borrowed: destroy_renderer() in TearDown ends its life.
  render::SFMLRenderer* renderer = nullptr;
  sf::RenderTexture target;
};

// A failed load keeps what it did get: the glows and the sconce have their sizes, while the flame
// is an empty 0 by 0 texture that still carries the smooth flag.
TEST_F(LightFixtureDrawGl, MissingFlameStripLeavesTheSpritesFailedForGood) {
  write_sconce();
  const TorchSprites& sprites = torch_sprites();
  EXPECT_TRUE(sprites.attempted);
  EXPECT_FALSE(sprites.ok);
  EXPECT_EQ(sprites.glow_a.getSize(), sf::Vector2u(64, 64));
  EXPECT_EQ(sprites.glow_b.getSize(), sf::Vector2u(64, 64));
  EXPECT_EQ(sprites.sconce.getSize(), sf::Vector2u(24, 44));
  EXPECT_EQ(sprites.flame.getSize(), sf::Vector2u(0, 0));
  for (const sf::Texture* t : {&sprites.glow_a, &sprites.glow_b, &sprites.sconce, &sprites.flame}) {
    EXPECT_TRUE(t->isSmooth());
  }
  // Never retried, even once the file is there.
  write_flame();
  // Both accessors hand out the same object, so the addresses match.
  EXPECT_EQ(&torch_resources(), &sprites);
  EXPECT_FALSE(torch_sprites().ok);
  EXPECT_EQ(torch_sprites().flame.getSize(), sf::Vector2u(0, 0));
}

TEST_F(LightFixtureDrawGl, AllFourTexturesLoadWithTheGeneratedGlows) {
  const TorchSprites& sprites = loaded_sprites();
  EXPECT_EQ(sprites.flame.getSize(), sf::Vector2u(256, 32));
  const sf::Image a = sprites.glow_a.copyToImage();
  const sf::Image b = sprites.glow_b.copyToImage();
  EXPECT_EQ(a.getPixel(31, 32), sf::Color(255, 255, 255, 244));
  EXPECT_EQ(b.getPixel(32, 31), sf::Color(255, 255, 255, 248));
  EXPECT_EQ(a.getPixel(0, 0).a, 0);
}

TEST_F(LightFixtureDrawGl, GlowSpriteNeedsARadiusAndAnAlpha) {
  const TorchSprites& sprites = loaded_sprites();
  draw_glow_sprite(target, sprites.glow_a, 400, 300, 0.0f, sf::Color::White, sf::BlendAdd);
  draw_glow_sprite(target, sprites.glow_a, 400, 300, -5.0f, sf::Color::White, sf::BlendAdd);
  draw_glow_sprite(target, sprites.glow_a, 400, 300, kNaN, sf::Color::White, sf::BlendAdd);
  draw_glow_sprite(target, sprites.glow_a, 400, 300, 30.0f, sf::Color(255, 255, 255, 0),
                   sf::BlendAdd);
  // One count covers all four calls, since a mark left by any of them would still be there.
  EXPECT_EQ(changed_pixels(picture()), 0);
  // The same call with a valid radius and alpha does draw, so the zero count above is not down to
  // a missing texture or target.
  draw_glow_sprite(target, sprites.glow_a, 400, 300, 30.0f, sf::Color::White, sf::BlendAdd);
  const sf::Image image = picture();
  EXPECT_GT(image.getPixel(400, 300).r, 200);
  EXPECT_EQ(image.getPixel(400, 340), kBackground);  // beyond the radius
  EXPECT_EQ(image.getPixel(440, 300), kBackground);
}

// The values follow the member order of WallLampEntry, so a field added in the middle would shift
// them.
WallLampEntry wall_lamp(int lamp) {
  return WallLampEntry{400.0f, 400.0f, 2.0f, -1.0f, 1.0f, 0.0f, lamp};
}

TEST_F(LightFixtureDrawGl, WallLampFlameFrameFollowsTheClockAndWrapsAtSixteen) {
  const TorchSprites& sprites = loaded_sprites();
  struct Case {
    int lamp;
    float t;
    int frame;
  };
  for (const Case c : {Case{0, 0.99f, 15}, Case{0, 1.0f, 0}, Case{2, 0.5f, 2}}) {
    SCOPED_TRACE(c.frame);
    target.clear(kBackground);
    draw_wall_lamp_entries(*renderer, target, sprites, {wall_lamp(c.lamp)}, c.t, 1.0f);
    // Low in the flame, beneath the glow and out of the sparks' reach.
    const sf::Color pixel = picture().getPixel(400, 390);
    // Neighbouring frames are 16 apart in red, so a tolerance of 3 cannot take one for another.
    EXPECT_NEAR(pixel.r, flame_colour(c.frame).r, 3);
    EXPECT_EQ(pixel.g, 0);
    EXPECT_EQ(pixel.b, 0);
  }
}

TEST_F(LightFixtureDrawGl, WallLampByDayIsOnlyItsUntintedSconce) {
  const TorchSprites& sprites = loaded_sprites();
  draw_wall_lamp_entries(*renderer, target, sprites, {wall_lamp(0)}, 100.0f, 0.0f);
  sf::Image image = picture();
  EXPECT_EQ(image.getPixel(410, 430), kSconce);
  // The sconce spans (380.2, 396.4)–(443.4, 475.6); nothing else is drawn.
  for (unsigned y = 0; y < 600; y += 2) {
    for (unsigned x = 0; x < 800; x += 2) {
      // The skipped box is one to two pixels wider than the sconce on each side, leaving room for
      // its smoothed edges.
      if (x >= 379 && x <= 445 && y >= 395 && y <= 477) continue;
      ASSERT_EQ(image.getPixel(x, y), kBackground) << x << "," << y;
    }
  }

  // At night the sconce is tinted and the flame's glow shows above it.
  target.clear(kBackground);
  draw_wall_lamp_entries(*renderer, target, sprites, {wall_lamp(0)}, 100.0f, 1.0f);
  image = picture();
  const sf::Color tinted = image.getPixel(410, 430);
  // The tint multiplies each channel: 200, 100 and 50 become about 168, 66 and 27.
  EXPECT_NEAR(tinted.r, 200 * 215 / 255, 3);
  EXPECT_NEAR(tinted.g, 100 * 170 / 255, 3);
  EXPECT_NEAR(tinted.b, 50 * 140 / 255, 3);
  // Beside the flame, within its glow.
  EXPECT_GT(image.getPixel(430, 354).r, kBackground.r + 30);
}

TEST_F(LightFixtureDrawGl, LampPostsGlowOnlyAtNight) {
  const TorchSprites& sprites = loaded_sprites();
  const std::vector<LightFixtureEntry> posts = {
      LightFixtureEntry{400.0f, 500.0f, 1.0f, -1.0f, 1.0f, 77u}};
  // At level 0 neither function may leave a mark, although the entries themselves are valid.
  draw_lamp_post_entries(*renderer, target, sprites.glow_a, posts, 10.0f, 0.0f);
  draw_model_lamp_entries(*renderer, target, sprites.glow_a, posts, 10.0f, 0.0f);
  EXPECT_EQ(changed_pixels(picture()), 0);

  draw_lamp_post_entries(*renderer, target, sprites.glow_a, posts, 10.0f, 1.0f);
  const sf::Image image = picture();
  // The three lamps (402, 353), (416, 406) and (381, 374) glow warm.
  for (const sf::Vector2u lamp : {sf::Vector2u(402, 353), sf::Vector2u(416, 406),
                                  sf::Vector2u(381, 374)}) {
    const sf::Color c = image.getPixel(lamp.x, lamp.y);
    EXPECT_GT(c.r, 200) << lamp.x;
    EXPECT_GT(c.g, kBackground.g + 150) << lamp.x;
  }
  EXPECT_EQ(image.getPixel(400, 200), kBackground);
}

TEST_F(LightFixtureDrawGl, FireModelDrawsItsFlameAndBrokenEntriesNothing) {
  const TorchSprites& sprites = loaded_sprites();
  // A copy, so the height can be set without touching the shared table. The entries only point at
  // it, so it has to outlive them.
  FireModelKind kind = fire_model_kinds()[0];
  kind.flame_height = 51.3f;
  FireModelEntry fire;
  fire.kind = &kind;
  fire.x = 400.0f;
  fire.y = 300.0f;
  fire.scale = 2.0f;
  fire.depth = -1.0f;
  fire.flame_count = 1;
  fire.flames[0] = FlameEntry{400.0f, 300.0f, -1.0f, 1.0f, 0};

  // Each copy has a single bad field, so no other fault can hide a missing check.
  std::vector<FireModelEntry> broken(4, fire);
  broken[0].x = kNaN;
  broken[1].scale = INFINITY;
  broken[2].depth = kNaN;
  broken[3].kind = nullptr;
  draw_fire_model_entries(*renderer, target, sprites, broken, 1.0f, 1.0f, 1.0f);
  // A sound fire is also dropped when the last argument is NaN or the one before it is zero.
  draw_fire_model_entries(*renderer, target, sprites, {fire}, 1.0f, 1.0f, kNaN);
  draw_fire_model_entries(*renderer, target, sprites, {fire}, 1.0f, 0.0f, 1.0f);
  EXPECT_EQ(changed_pixels(picture()), 0);

  draw_fire_model_entries(*renderer, target, sprites, {fire}, 1.0f, 1.0f, 1.0f);
  EXPECT_GT(changed_pixels(picture()), 100);
}

TEST_F(LightFixtureDrawGl, BrokenLampsDrawNothing) {
  const TorchSprites& sprites = loaded_sprites();
  std::vector<WallLampEntry> lamps(6, wall_lamp(0));
  lamps[0].x = kNaN;
  lamps[1].scale = INFINITY;
  lamps[2].facing = kNaN;
  lamps[3].depth = kNaN;
  // One number lies below the lamp rows and one far above them; neither may be used as an index.
  lamps[4].lamp = -1;
  lamps[5].lamp = 1 << 30;
  draw_wall_lamp_entries(*renderer, target, sprites, lamps, 5.0f, 1.0f);
  std::vector<LightFixtureEntry> posts(3, LightFixtureEntry{400.0f, 500.0f, 1.0f, -1.0f, 1.0f, 0});
  posts[0].y = kNaN;
  posts[1].scale = -INFINITY;
  posts[2].flicker = kNaN;
  draw_lamp_post_entries(*renderer, target, sprites.glow_a, posts, 5.0f, 1.0f);
  draw_model_lamp_entries(*renderer, target, sprites.glow_a, posts, 5.0f, 1.0f);
  EXPECT_EQ(changed_pixels(picture()), 0);
}

// The first half makes the sprites fail by drawing before any flame strip exists; the second half
// relies on that failure lasting.
TEST_F(LightFixtureDrawGl, ListsAreEmptiedWhateverStopsTheDrawing) {
  game.map_key = "deathzone";  // dark, so lamp posts are queued
  approach_night_level("deathzone", 1.0f);

  // Without a game (so no renderer) the sprites are still asked for.
  queue_lamp_post(game, 10, 20, 1, 1);
  ASSERT_EQ(lamp_post_batch().size(), 1u);
  write_sconce();  // no flame strip: the sprites fail
  draw_pending_light_batches(nullptr);
  EXPECT_TRUE(lamp_post_batch().empty());
  EXPECT_TRUE(torch_sprites().attempted);
  EXPECT_FALSE(torch_sprites().ok);

  // A target but failed sprites: nothing drawn.
  queue_lamp_post(game, 400, 500, 1, 1);
  ASSERT_EQ(lamp_post_batch().size(), 1u);
  // Pushed so that the pending draw lands in target, and popped afterwards so the renderer does
  // not keep pointing at it.
  renderer->push_render_target(&target);
  draw_pending_light_batches(&game);
  renderer->pop_render_target();
  EXPECT_TRUE(lamp_post_batch().empty());
  EXPECT_EQ(changed_pixels(picture()), 0);
}

TEST_F(LightFixtureDrawGl, PendingLampPostIsDrawnAtNightAndEmptied) {
  loaded_sprites();
  game.map_key = "deathzone";
  approach_night_level("deathzone", 1.0f);
  // At level 0 a lamp post draws nothing, so without this check a failure below could be mistaken
  // for a drawing fault.
  ASSERT_GT(smoothstep(), 0.0f);
  queue_lamp_post(game, 400, 500, 1, 1);
  ASSERT_EQ(lamp_post_batch().size(), 1u);
  renderer->push_render_target(&target);
  draw_pending_light_batches(&game);
  renderer->pop_render_target();
  EXPECT_TRUE(lamp_post_batch().empty());
  // The post stands where it does in LampPostsGlowOnlyAtNight, so its first lamp is again at (402,
  // 353).
  EXPECT_GT(picture().getPixel(402, 353).r, 150);
}

}  // namespace
