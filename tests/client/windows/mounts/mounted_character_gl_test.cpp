// Riders drawn on a fixture mount through the real renderer (Xvfb): the
// picture's feet at the character's point, the capture that draws nothing,
// the pool that a scaled drawing never fills, whose one picture look-alikes
// share and which draws what a fresh composition draws, that recomposes a
// rider only when its look changes, and the player layer drawing handing a
// rider to the mount.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/assets/clock.h"
#include "client/assets/sfml_sprite.h"
#include "client/effects/character/mount_summon_fx.h"
#include "client/effects/character/summon_fx.h"
#include "client/effects/shaders/body_shader_fx.h"
#include "client/effects/shaders/character_shader_fx.h"
#include "client/effects/shaders/freeze_fx.h"
#include "client/render/sfml_renderer.h"
#include "client/windows/mounts/mount_queries.h"
#include "client/windows/mounts/mounted_character.h"
#include "client/windows/mounts/rider_composition.h"
#include "client/world/render/character_draw.h"
#include "client/world/render/layer_flags.h"
#include "client/world/render/layer_trace.h"
#include "tests/client/game_fixture.h"
#include "tests/support/asset_writer.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/mount_file.h"
#include "tests/support/net_log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using qm::shared::render::SFMLRenderer;
using namespace qm::mounts;

// Pixel tests that paint coloured PNG sheets, pack them into archives, draw a mounted rider
// through SFMLRenderer and read the back buffer back. SetUp builds the renderer, the mount file,
// the sheets and one standing rider state; a test then clears the screen, draws, and copies the
// result with screen(). Mount, torso, legs and ground differ enough in colour that one pixel tells
// which part was drawn there. The clock, the layer observer, the shader hooks and the composition
// pool are reached through free functions, not the fixture, so a test that swaps one of the first
// three relies on TearDown to drop it.
constexpr int kMountId = 4;
constexpr int kMountBase = 40000;
constexpr int kSeatY = -50;
constexpr int kBodySheets = 500;  // owner type 1, motion 0, + direction - 1
constexpr int kX = 300;
constexpr int kY = 320;
const sf::Color kGround(10, 10, 10);
const sf::Color kMountRed(200, 40, 40);
const sf::Color kTorsoGreen(40, 200, 40);
const sf::Color kLegYellow(220, 220, 40);

struct Block {
  int x, y, w, h;
  sf::Color colour;
};

// Each channel may be off by up to 29. Alpha is not compared, so a transparent pixel has to be
// checked through its own a value.
bool near(sf::Color a, sf::Color b) {
  const auto d = [](int x, int y) { return x > y ? x - y : y - x; };
  return d(a.r, b.r) < 30 && d(a.g, b.g) < 30 && d(a.b, b.b) < 30;
}

// The sheets are built on a raw pointer to the renderer, so the renderer has to outlive them;
// TearDown keeps that order by hand.
class MountedCharacterGl : public ::testing::Test {
 protected:
  void SetUp() override {
    renderer_ = std::make_unique<SFMLRenderer>();
    ASSERT_TRUE(renderer_->create_render_textures());
    renderer_->begin_frame();
    game_.renderer = renderer_.get();
    mounts_ = std::make_unique<qm::test::ScopedMountFile>(
        dir_.path() / "m", qm::test::one_mount_file(kMountId, "wolf", kSeatY));
    ASSERT_TRUE(mounts_->loaded());
    add_mount();
    add_rider();
    state_.object_id = 7;
    state_.owner_type = 1;
    state_.kind_a = kMountId;
    // Directions count from 1, so direction 3 reads sheet 40002 for the mount and 502 for the
    // rider.
    state_.direction = 3;
    state_.name = {'J', 'i', 'n', 'e', 't', 'e', 0};
    // The clock stands still at 5000 ms, so two draws in one test show the same animation frame
    // unless the test installs a clock of its own.
    qm::shared::set_time_ms_source([] { return std::int64_t{5000}; });
  }
  // Observers, hooks and clocks set by the tests capture locals by reference, and those are gone
  // by now, so they are dropped before anything else can call them. The sprites go next and the
  // renderer last, because the sprites point to it.
  void TearDown() override {
    set_layer_step_observer(nullptr);
    set_character_shader_fx_hooks({});
    qm::shared::set_time_ms_source({});
    game_.sprites.clear();
    game_.renderer = nullptr;
    renderer_.reset();
  }

  // Paints the blocks on a transparent picture, saves it as PNG and reads the encoded bytes back.
  // Later blocks cover earlier ones, and each must lie inside w x h because setPixel does no
  // bounds check. The pivot is the offset from the draw point to the top left corner: -80, -60 for
  // a 160 x 60 picture puts its bottom centre on the point.
  qm::test::TestSprite sprite_of(const std::string& name, int w, int h, int pivot_x, int pivot_y,
                                 const std::vector<Block>& blocks, int frames) {
    sf::Image image;
    image.create(static_cast<unsigned>(w), static_cast<unsigned>(h), sf::Color::Transparent);
    for (const Block& b : blocks) {
      for (int y = b.y; y < b.y + b.h; ++y) {
        for (int x = b.x; x < b.x + b.w; ++x) {
          image.setPixel(static_cast<unsigned>(x), static_cast<unsigned>(y), b.colour);
        }
      }
    }
    const fs::path png = dir_.path() / (name + ".png");
    EXPECT_TRUE(image.saveToFile(png.string()));
    std::ifstream in(png, std::ios::binary);
    qm::test::TestSprite s;
    s.image = qm::test::Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // Each frame shows the same whole picture, so the look does not depend on which frame the
    // animation has reached.
    for (int i = 0; i < frames; ++i) {
      s.rects.push_back({0, 0, static_cast<std::uint16_t>(w), static_cast<std::uint16_t>(h),
                         static_cast<std::int16_t>(pivot_x), static_cast<std::int16_t>(pivot_y)});
    }
    return s;
  }
  // The name becomes the archive's file name, so two sheets must not share one. The new sprite is
  // handed back raw and the callers pass it straight to game_.sprites.
  qm::shared::sprite::ISprite* sheet(const std::string& name, const qm::test::TestSprite& sprite) {
    const fs::path archive = dir_.path() / (name + ".pak");
    qm::test::write_bytes(archive, qm::test::make_plain_archive({sprite}));
    return new qm::shared::sprite::SFMLSprite(renderer_.get(), archive.string(), 0, false);
  }

  // A red body 160 wide standing 60 high on its feet, every WAIT direction.
  void add_mount() {
    const auto body = sprite_of("mount", 160, 60, -80, -60, {{0, 0, 160, 60, kMountRed}}, 8);
    for (int d = 1; d <= 8; ++d) {
      game_.sprites.set(kMountBase + d - 1, sheet("mount_" + std::to_string(d), body));
    }
  }
  // A green torso over two yellow legs, feet at the draw point.
  void add_rider() {
    // Rows 0 to 30 are torso and rows 31 to 59 are legs, with columns 10 to 14 left empty between
    // them. The middle column, 12, is therefore green in the torso and transparent lower down.
    const auto body = sprite_of("rider", 24, 60, -12, -60,
                                {{0, 0, 24, 31, kTorsoGreen}, {0, 31, 10, 29, kLegYellow},
                                 {15, 31, 9, 29, kLegYellow}},
                                64);
    for (int d = 1; d <= 8; ++d) {
      game_.sprites.set(kBodySheets + d - 1, sheet("rider_" + std::to_string(d), body));
    }
  }

  // The indices are rebuilt from the state on each draw, so a test that changes a field such as
  // the motion or the hair colour needs no further step.
  EquipmentIndices equipment(const CEntityRenderState& state) {
    EquipmentIndices indices;
    build_player_equipment_indices(indices, state, state.motion, false, false);
    fill_equipment_colours(indices, state);
    return indices;
  }
  // The defaults, scale 1 in the world, are the combination that uses the pool; the scale test
  // turns each of them off in turn.
  bool draw(const CEntityRenderState& state, float scale = 1.0f, bool world = true) {
    return draw_mounted_character(game_, equipment(state), state, kX, kY, false, false, scale,
                                  world);
  }

  sf::RenderTexture& clear_screen() {
    sf::RenderTexture& buffer = *renderer_->back_buffer();
    buffer.clear(kGround);
    return buffer;
  }
  // The flush has to come first so that sprites still queued reach the buffer, and display() has
  // to precede getTexture() for the texture to hold what was drawn. The image is a copy, so it
  // survives the next clear_screen().
  sf::Image screen() {
    renderer_->flush_sprites();
    sf::RenderTexture& buffer = *renderer_->back_buffer();
    buffer.display();
    return buffer.getTexture().copyToImage();
  }
  // Takes game coordinates and scales them to buffer pixels: at a render scale of 2, (300, 317)
  // reads pixel (600, 634).
  sf::Color at(const sf::Image& image, int x, int y) {
    const int k = renderer_->render_scale();
    return image.getPixel(static_cast<unsigned>(x * k), static_cast<unsigned>(y * k));
  }
  // Walks the whole pool, since entries that hold no picture stay in it and size() alone would not
  // tell how many are in use.
  std::size_t valid_entries() {
    std::size_t n = 0;
    MountCompositionCache& pool = mount_composition_cache();
    for (std::size_t i = 0; i < pool.size(); ++i) n += pool.entry(i).valid ? 1 : 0;
    return n;
  }

  qm::test::FreshStatics fresh_;
  qm::test::TempDir dir_;
  qm::test::SettingsHome home_;
  qm::test::LogCapture log_;
  qm::test::TestGame game_;
  // Declared after game_, so without TearDown it would be destroyed first, while the sprites in
  // game_ still point to it.
  std::unique_ptr<SFMLRenderer> renderer_;
  std::unique_ptr<qm::test::ScopedMountFile> mounts_;
  CEntityRenderState state_;
};

TEST_F(MountedCharacterGl, AFixtureRiderLandsWithItsFeetAtThePoint) {
  clear_screen();
  ASSERT_TRUE(draw(state_));
  const sf::Image image = screen();
  // The mount's body stands on (x, y), no lower.
  EXPECT_TRUE(near(at(image, kX, kY - 3), kMountRed));
  // The body covers x 220 to 379 and y 260 to 319, so (225, 290) and (375, 263) lie just inside
  // it, while (215, 290) further down is just outside.
  EXPECT_TRUE(near(at(image, kX - 75, kY - 30), kMountRed));
  EXPECT_TRUE(near(at(image, kX + 75, kY - 57), kMountRed));
  EXPECT_TRUE(near(at(image, kX, kY + 3), kGround));
  EXPECT_TRUE(near(at(image, kX - 85, kY - 30), kGround));
  // The rider sits at the seat, above the mount's back.
  EXPECT_TRUE(near(at(image, kX, kY + kSeatY - 1 - 20), kTorsoGreen));
  // A 60 high rider standing with its feet on the seat would reach above row 219, so bare ground
  // there shows that it sits lower than it stands.
  EXPECT_TRUE(near(at(image, kX, kY + kSeatY - 1 - 50), kGround));
  // Its body sprite at the seat is the object's box for mouse picking.
  EXPECT_GT(game_.last_drawn_rect.height, 0);
  EXPECT_LT(game_.last_drawn_rect.y, kY + kSeatY);
}

TEST_F(MountedCharacterGl, ASummonedMountRisesFromItsFeetAndIsWholeOnceTheRevealEnds) {
  // A rider already seen on foot changes mount through the appearance
  // handler: the reveal starts now.
  std::int64_t now = 5000;
  qm::shared::set_time_ms_source([&] { return now; });
  // The first note puts the rider on foot and the second puts it on the mount; the change between
  // the two is what starts the reveal.
  MountSummonFx::note_mount(static_cast<std::uint16_t>(state_.object_id), 0, MountSummonFx::kAppearanceReason);
  MountSummonFx::note_mount(static_cast<std::uint16_t>(state_.object_id), kMountId,
                            MountSummonFx::kAppearanceReason);
  now += 250;
  ASSERT_GT(MountSummonFx::progress(static_cast<std::uint16_t>(state_.object_id)), 0.0f);
  // The line stands this far above the feet (the mount's reveal is 97 high).
  const float line = SummonFx::reveal_height(0.25f, 97.0f);
  // These bounds guard the two samples below: 3 above the feet must be well under the line and 57
  // above well over it.
  ASSERT_GT(line, 12.0f);
  ASSERT_LT(line, 45.0f);
  clear_screen();
  ASSERT_TRUE(draw(state_));
  sf::Image image = screen();
  // Below the line the body shows; its top, 57 above the feet, not yet.
  const sf::Color low = at(image, kX + 60, kY - 3);
  // Red only has to lead green by more than 60, so colour that the reveal lays over the body does
  // not fail the test.
  EXPECT_GT(low.r, low.g + 60) << "the body's lowest rows are drawn";
  EXPECT_FALSE(near(at(image, kX + 75, kY - 57), kMountRed)) << "the top is still hidden";

  // Now 1250 ms after the change, when a negative progress means that no reveal is running.
  now += 1000;
  EXPECT_LT(MountSummonFx::progress(static_cast<std::uint16_t>(state_.object_id)), 0.0f);
  clear_screen();
  ASSERT_TRUE(draw(state_));
  image = screen();
  EXPECT_TRUE(near(at(image, kX + 75, kY - 57), kMountRed));
  MountSummonFx::clear();
}

TEST_F(MountedCharacterGl, ACaptureStoresATextureAndDrawsNothing) {
  clear_screen();
  std::shared_ptr<sf::Texture> picture;
  IntRect rect;
  // The capture writes through these two pointers, so both locals have to live until
  // end_mount_capture().
  begin_mount_capture(1234, &picture, &rect);
  const bool drawn = draw(state_);
  end_mount_capture();
  EXPECT_TRUE(drawn);
  ASSERT_NE(picture, nullptr);
  const int k = renderer_->render_scale();
  // The texture is 320 x 300 game pixels times the render scale, while the rect below is compared
  // unscaled.
  EXPECT_EQ(picture->getSize(), sf::Vector2u(320u * k, 300u * k));
  EXPECT_FALSE(rect.empty());
  // With the anchor at x 160 the 160 wide body spans 80 to 240, so the rect must cover at least
  // that much.
  EXPECT_LE(rect.x, 80);
  EXPECT_GE(rect.x + rect.width, 240);
  // The picture holds the mount with its feet at the anchor (160, 230).
  const sf::Image copy = picture->copyToImage();
  EXPECT_TRUE(near(copy.getPixel(160u * k, 227u * k), kMountRed));
  // Row 233 is below the feet at 230. Alpha is what tells here, as the capture has no ground
  // colour behind it.
  EXPECT_EQ(copy.getPixel(160u * k, 233u * k).a, 0);
  // Nothing on screen, and the pool is left alone.
  const sf::Image image = screen();
  EXPECT_TRUE(near(at(image, kX, kY - 3), kGround));
  EXPECT_TRUE(near(at(image, kX, kY + kSeatY - 21), kGround));
  EXPECT_EQ(valid_entries(), 0u);
  EXPECT_FALSE(mount_capture().active);
}

TEST_F(MountedCharacterGl, AScaleOtherThanOneNeverUsesOrFillsThePool) {
  for (const float scale : {0.5f, 1.5f}) {
    clear_screen();
    EXPECT_TRUE(draw(state_, scale));
    EXPECT_TRUE(draw(state_, scale, false));
    EXPECT_EQ(valid_entries(), 0u) << scale;
  }
  // Scaled about the feet: the body's bottom stays at (x, y).
  const sf::Image image = screen();
  EXPECT_TRUE(near(at(image, kX, kY - 3), kMountRed));
  EXPECT_TRUE(near(at(image, kX, kY + 3), kGround));
  // Outside the world, even at scale 1, the pool is not used either.
  EXPECT_TRUE(draw(state_, 1.0f, false));
  EXPECT_EQ(valid_entries(), 0u);
  // The control case: the same rider with the default arguments does fill one entry, so the zeros
  // above are not down to a pool that stores nothing.
  EXPECT_TRUE(draw(state_));
  EXPECT_EQ(valid_entries(), 1u);
}

TEST_F(MountedCharacterGl, LookAlikesShareOnePictureThatDrawsAsAFreshCompositionDoes) {
  // The twin differs in object id alone, and the equal hashes show that the id is no part of a
  // look.
  CEntityRenderState twin = state_;
  twin.object_id = 8;
  EXPECT_EQ(appearance_hash(twin), appearance_hash(state_));
  MountCompositionCache& pool = mount_composition_cache();
  clear_screen();
  ASSERT_TRUE(draw(state_));
  const sf::Image fresh = screen();
  EXPECT_EQ(pool.stats().built(), 1u);
  EXPECT_EQ(pool.stats().reused(), 0u);
  EXPECT_EQ(valid_entries(), 1u);
  // The twin finds the picture just composed and draws it in the same place.
  clear_screen();
  ASSERT_TRUE(draw(twin));
  const sf::Image pooled = screen();
  EXPECT_EQ(pool.stats().built(), 1u);
  EXPECT_EQ(pool.stats().reused(), 1u);
  EXPECT_EQ(valid_entries(), 1u);
  ASSERT_EQ(pooled.getSize(), fresh.getSize());
  std::size_t differing = 0;
  for (unsigned y = 0; y < fresh.getSize().y; ++y) {
    for (unsigned x = 0; x < fresh.getSize().x; ++x) {
      // Compared exactly, not with near(): drawing from the pool must give the same pixels as the
      // draw that composed the picture.
      differing += fresh.getPixel(x, y) == pooled.getPixel(x, y) ? 0 : 1;
    }
  }
  EXPECT_EQ(differing, 0u);
  EXPECT_TRUE(near(at(pooled, kX, kY - 3), kMountRed));
  EXPECT_TRUE(near(at(pooled, kX, kY + kSeatY - 21), kTorsoGreen));
  EXPECT_TRUE(near(at(pooled, kX, kY + 3), kGround));
}

TEST_F(MountedCharacterGl, AKeptPictureIsCutToWhatTheCompositionDrew) {
  std::shared_ptr<sf::Texture> composed;
  IntRect whole;
  // The captured draw supplies the uncut rect and leaves the pool empty, so the one valid entry
  // found below comes from the second draw.
  begin_mount_capture(1234, &composed, &whole);
  ASSERT_TRUE(draw(state_));
  end_mount_capture();
  ASSERT_TRUE(draw(state_));
  const CompositionEntry* kept = nullptr;
  MountCompositionCache& pool = mount_composition_cache();
  for (std::size_t i = 0; i < pool.size(); ++i) {
    if (pool.entry(i).valid) kept = &pool.entry(i);
  }
  ASSERT_NE(kept, nullptr);
  const IntRect& r = kept->rect;
  // Inside the composition's own rect, and no wider than the red body (the
  // rider sits within its width), which ends at the feet.
  EXPECT_GE(r.x, whole.x);
  EXPECT_GE(r.y, whole.y);
  EXPECT_LE(r.x + r.width, whole.x + whole.width);
  EXPECT_LE(r.y + r.height, whole.y + whole.height);
  // The cut rect keeps the composition's own coordinates: anchor (160, 230) and a body 80 to
  // either side give x 80 to 240 and a bottom at 230.
  EXPECT_EQ(r.x, 80);
  EXPECT_EQ(r.x + r.width, 240);
  EXPECT_EQ(r.y + r.height, 230);
  EXPECT_LT(r.y, 230 - 60) << "the rider stands above the body";
}

TEST_F(MountedCharacterGl, ARiderIsRecomposedOnlyWhenItsLookChanges) {
  std::int64_t now = 5000;
  qm::shared::set_time_ms_source([&] { return now; });
  MountCompositionCache& pool = mount_composition_cache();
  // One whole wait cycle (8 frames of 125 ms) of frames 25 ms apart.
  const auto cycle = [&](const CEntityRenderState& rider) {
    // 40 steps of 25 ms make 1000 ms, so each of the 8 frames is drawn five times. The clock runs
    // on between calls, and each cycle begins on a frame boundary because 5000 is a multiple of
    // 125.
    for (int step = 0; step < 40; ++step, now += 25) {
      clear_screen();
      ASSERT_TRUE(draw(rider));
    }
  };
  cycle(state_);
  EXPECT_EQ(pool.stats().built(), 8u) << "each frame of the cycle once";
  cycle(state_);
  cycle(state_);
  // This also needs the pool to hold all 8 pictures of a look at once; a smaller one would build
  // them again on each cycle.
  EXPECT_EQ(pool.stats().built(), 8u) << "an unchanged rider never again";
  CEntityRenderState changed = state_;
  changed.hair_colour = 5;
  ASSERT_NE(appearance_hash(changed), appearance_hash(state_));
  cycle(changed);
  EXPECT_EQ(pool.stats().built(), 16u) << "the new look's frames once";
  cycle(changed);
  EXPECT_EQ(pool.stats().built(), 16u);
  // Five cycles of 40 draws are 200; 16 of them built a picture and the other 184 reused one.
  EXPECT_EQ(pool.stats().reused(), 5u * 40 - 16);
}

TEST_F(MountedCharacterGl, AStrikeAndAStrikeOnTheMoveKeepTheirOwnPictures) {
  // The mount's ATTACK state, and torsos of their own for the two motions.
  const auto body = sprite_of("mount_attack", 160, 60, -80, -60, {{0, 0, 160, 60, kMountRed}}, 8);
  for (int d = 1; d <= 8; ++d) {
    // Each mount state takes 8 sheets, one per direction, so block 3 is 40024 to 40031 and
    // direction 3 reads 40026.
    game_.sprites.set(kMountBase + 3 * 8 + d - 1, sheet("mount_attack_" + std::to_string(d), body));
  }
  const sf::Color kStrikeBlue(40, 40, 200);
  const sf::Color kMovingMagenta(200, 40, 200);
  for (const auto& [motion, colour] : {std::pair{3, kStrikeBlue}, std::pair{8, kMovingMagenta}}) {
    const auto torso = sprite_of("torso_" + std::to_string(motion), 24, 60, -12, -60,
                                 {{0, 0, 24, 31, colour}, {0, 31, 10, 29, kLegYellow},
                                  {15, 31, 9, 29, kLegYellow}},
                                 64);
    for (int d = 1; d <= 8; ++d) {
      // Rider sheets follow the same pattern by motion: for direction 3, motion 3 reads sheet 526
      // and motion 8 reads 566.
      game_.sprites.set(kBodySheets + motion * 8 + d - 1,
                        sheet("torso_" + std::to_string(motion) + "_" + std::to_string(d), torso));
    }
  }
  CEntityRenderState striking = state_;
  striking.combat_mode = 1;
  striking.motion = 3;
  striking.frame = 2;
  // Mount, direction and frame stay the same and the motion changes, so a pool that ignored the
  // motion would hand this rider the blue torso.
  CEntityRenderState moving = striking;
  moving.object_id = 8;
  moving.motion = 8;
  const auto count = [](const sf::Image& image, sf::Color colour) {
    std::size_t n = 0;
    for (unsigned y = 0; y < image.getSize().y; ++y) {
      for (unsigned x = 0; x < image.getSize().x; ++x) n += near(image.getPixel(x, y), colour) ? 1 : 0;
    }
    return n;
  };
  clear_screen();
  ASSERT_TRUE(draw(striking));
  const sf::Image strike = screen();
  clear_screen();
  ASSERT_TRUE(draw(moving));
  const sf::Image on_the_move = screen();
  EXPECT_EQ(mount_composition_cache().stats().built(), 2u);
  EXPECT_EQ(valid_entries(), 2u);
  EXPECT_GT(count(strike, kStrikeBlue), 0u);
  EXPECT_EQ(count(strike, kMovingMagenta), 0u);
  EXPECT_GT(count(on_the_move, kMovingMagenta), 0u);
  EXPECT_EQ(count(on_the_move, kStrikeBlue), 0u);
}

TEST_F(MountedCharacterGl, AMountedRiderIsDrawnByTheMountAlone) {
  std::vector<LayerStepCall> steps;
  set_layer_step_observer([&](const LayerStepCall& call) { steps.push_back(call); });
  std::vector<std::string> log;
  CharacterShaderFxHooks hooks;
  hooks.afterdraw = [&](const CEntityRenderState&, int, int) { log.push_back("after"); };
  hooks.predraw = [&](const CEntityRenderState&, int, int, bool) { log.push_back("pre"); };
  set_character_shader_fx_hooks(hooks);
  // The mount composes its rider away from the screen point, so a step at exactly (kX, kY) marks a
  // rider drawn on foot.
  const auto on_the_spot = [&] {
    int n = 0;
    for (const LayerStepCall& call : steps) n += call.x == kX && call.y == kY ? 1 : 0;
    return n;
  };

  clear_screen();
  RenderHelpers::draw_player_layers(game_, equipment(state_), state_, kX, kY, false,
                                    kStandardBackOrder, 8, false);
  EXPECT_EQ(on_the_spot(), 0) << "no layer of the rider is drawn at its feet";
  // The exact list matters: the after-draw runs once and the pre-draw does not run at all for a
  // mounted rider.
  EXPECT_EQ(log, (std::vector<std::string>{"after"}));
  EXPECT_TRUE(near(at(screen(), kX, kY - 3), kMountRed));

  // Under the override the rider's after-draw is left out.
  log.clear();
  {
    const SpriteOverrideGuard flat(qm::shared::sprite::SpriteDrawParams{});
    RenderHelpers::draw_player_layers(game_, equipment(state_), state_, kX, kY, false,
                                      kStandardBackOrder, 8, false);
  }
  EXPECT_TRUE(log.empty());

  // Only a normal draw is offered to the mount; the rider stands on foot.
  steps.clear();
  {
    const LayerFlagsGuard flags(-2);
    RenderHelpers::draw_player_layers(game_, equipment(state_), state_, kX, kY, false,
                                      kStandardBackOrder, 8, false);
  }
  EXPECT_TRUE(log.empty());
  EXPECT_GT(on_the_spot(), 0);
}

TEST_F(MountedCharacterGl, AFrozenRiderIsComposedWithoutItsOwnTintAndDrawnIced) {
  if (!sf::Shader::isAvailable()) GTEST_SKIP() << "no shaders here";
  std::int64_t now = 5000;
  qm::shared::set_time_ms_source([&] { return now; });
  std::vector<bool> switch_seen;
  set_layer_step_observer(
      [&](const LayerStepCall&) { switch_seen.push_back(qm::client::body_fx::frost_switch_on()); });
  freeze_fx::frame_counter() = 1;
  CEntityRenderState frozen = state_;
  frozen.frozen = 1;
  clear_screen();
  ASSERT_TRUE(draw(frozen));
  // The checks are made on this later draw, so what the first one recorded is cleared.
  now += 900;
  switch_seen.clear();
  clear_screen();
  ASSERT_TRUE(draw(frozen));
  // An empty list would let the loop below pass without checking anything; this makes sure that
  // layers were really drawn.
  ASSERT_FALSE(switch_seen.empty());
  for (const bool on : switch_seen) EXPECT_TRUE(on);
  // The switch must be off again afterwards, or the next thing drawn would still find it on.
  EXPECT_FALSE(qm::client::body_fx::frost_switch_on());
  EXPECT_TRUE(freeze_fx::drawn_this_frame(state_.object_id));
  // The red mount turns grey-blue under the mounted look.
  const sf::Color body = at(screen(), kX - 60, kY - 30);
  // The plain body has red 200 and blue 40, so blue above red can only come from the tint. The
  // sample is 60 left of the rider's middle, clear of its 24 wide picture.
  EXPECT_GT(body.b, body.r) << int(body.r) << "," << int(body.g) << "," << int(body.b);
  EXPECT_TRUE(near(at(screen(), kX - 85, kY - 30), kGround));
}

}  // namespace
