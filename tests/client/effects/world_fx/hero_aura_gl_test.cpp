// Loading the hero aura's sprite set needs textures, so a GL context.
#include "client/effects/world_fx/hero_aura.h"

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <optional>
#include <string>
#include <vector>

#include "client/assets/archive_keystream.h"
#include "client/assets/install_layout.h"
#include "client/assets/sprite_archive.h"
#include "client/windows/boss/demon_phase.h"
#include "tests/client/started_game_gl.h"
#include "tests/support/asset_writer.h"
#include "tests/support/net_log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

namespace effects = qm::shared::effects;
using qm::test::TestFrameRect;
using qm::test::TestSprite;

// Tail shared by the refusal lines; the bad-archive test joins it to a path and a reason and looks
// for the whole text, so a change of wording fails there.
constexpr char kLineEnd[] = ". Sin Inferno/Tempest (queda el brillo de Berserk)";

// The picture goes through a scratch file and is read back as encoded bytes. Each call overwrites
// the same picture.png, so the bytes are copied out before returning. EXPECT is used because
// ASSERT needs a function that returns nothing.
qm::test::Bytes png_of(const sf::Image& image, const std::filesystem::path& scratch) {
  const std::filesystem::path file = scratch / "picture.png";
  EXPECT_TRUE(image.saveToFile(file.string()));
  const std::string text = qm::test::read_text(file);
  return qm::test::Bytes(text.begin(), text.end());
}

// A 64 x 64 atlas: frame 0 is the left half with one lit pixel in its first
// cell, the other frames small squares.
std::vector<TestFrameRect> atlas_rects(int count) {
  std::vector<TestFrameRect> rects;
  rects.push_back({0, 0, 32, 32, 0, 0});
  for (int i = 1; i < count; ++i) {
    // Squares sit four to a row in the right half: frame 5 is column 1, row 1, at (40, 8); frame
    // 10 is column 2, row 2, at (48, 16).
    rects.push_back({static_cast<std::uint16_t>(32 + (i % 4) * 8), static_cast<std::uint16_t>((i / 4) * 8), 8, 8,
                     -4, -4});
  }
  return rects;
}

// The defaults describe an archive that loads. The failing cases fill the fields by position, so
// their order matters.
struct ArchiveShape {
  int burst_rects = 2;
  int atlas_rect_count = 11;
  bool atlas_image_broken = false;
};

// Packs two burst sheets and the atlas, in that order, into one enciphered archive. The nonce is a
// fixed value, not a random one.
qm::test::Bytes hero_fx(const ArchiveShape& shape, const std::filesystem::path& scratch) {
  sf::Image burst;
  burst.create(16, 8, sf::Color(200, 100, 0));
  sf::Image atlas;
  atlas.create(64, 64, sf::Color::Black);
  atlas.setPixel(2, 3, sf::Color(255, 255, 255));
  TestSprite s0, s1, s2;
  for (int i = 0; i < shape.burst_rects; ++i) {
    // With a count of 0 the sheet still has its picture but no frames, which is what the "no burst
    // frames" case needs.
    s0.rects.push_back({static_cast<std::uint16_t>(i * 8), 0, 8, 8, 0, 0});
  }
  s1.rects = {{0, 0, 16, 8, 0, 0}};
  s0.image = s1.image = png_of(burst, scratch);
  s2.rects = atlas_rects(shape.atlas_rect_count);
  s2.image = shape.atlas_image_broken ? qm::test::make_image_bytes(64, 3) : png_of(atlas, scratch);
  qm::test::AssetNonce nonce{};
  nonce[0] = 7;
  return qm::test::make_enciphered_archive(qm::test::make_plain_archive({s0, s1, s2}),
                                           qm::shared::sprite::archive_key(), nonce);
}

// Each test runs inside its own folder, so the relative archive path resolves there. in_dir is
// declared after dir because it is built from dir.path(), and it is destroyed first.
class HeroAuraSpriteSetGl : public ::testing::Test {
 protected:
  void SetUp() override {
    qm::shared::data::reset_packaged_layout_cache();
    // After this plain reset the next sprite_set() call reads the archive, so a test writes its
    // file before asking for the set.
    effects::HeroAura::reset_sprite_set();
    effects::HeroAura::reset_frame_metrics();
  }
  void TearDown() override {
    effects::HeroAura::reset_sprite_set(true);
    effects::HeroAura::reset_frame_metrics();
    qm::shared::sprite::forget_open_archive_contents();
    qm::shared::data::reset_packaged_layout_cache();
  }
  void write_archive(const ArchiveShape& shape) {
    qm::test::write_bytes(dir.path() / "sprites/effects/hero_fx.vrn", hero_fx(shape, dir.path()));
  }
  qm::test::TempDir dir;
  qm::test::ScopedWorkingDir in_dir{dir.path()};
};

// The log capture and the trim variable are in place before sprite_set(), because that first call
// does the loading. Clearing the variable keeps the tester's own environment out of the result.
TEST_F(HeroAuraSpriteSetGl, AWholeArchiveLoadsEverySheet) {
  write_archive({});
  qm::test::LogCapture log;
  const qm::test::ScopedEnv trim("QMVRN_AURA_TRIM", std::nullopt);
  const effects::HeroAuraSpriteSet& set = effects::HeroAura::sprite_set();
  ASSERT_TRUE(set.loaded) << log.text();
  EXPECT_EQ(log.count("[WARN]"), 0u) << log.text();
  ASSERT_NE(set.burst_texture[0], nullptr);
  ASSERT_NE(set.burst_texture[1], nullptr);
  EXPECT_EQ(set.burst_rects[0].size(), 2u);
  EXPECT_EQ(set.burst_rects[1].size(), 1u);
  ASSERT_NE(set.atlas, nullptr);
  EXPECT_EQ(effects::HeroAura::config_block(), set.atlas.get());
  EXPECT_EQ(set.atlas->getSize(), sf::Vector2u(64, 64));
  EXPECT_TRUE(set.atlas->isSmooth());
  EXPECT_TRUE(set.trim_on);

  effects::AuraRect rect;
  ASSERT_TRUE(effects::HeroAura::frame_rect(10, rect));
  EXPECT_EQ(rect, (effects::AuraRect{32 + 2 * 8, 16, 8, 8}));
  // Eleven frames are numbered 0 to 10, so 11 is the first one refused.
  EXPECT_FALSE(effects::HeroAura::frame_rect(11, rect));

  // Frame 0's first 4 x 4 cell holds one pixel at (2, 3), margin 2.
  const effects::AuraTrimBox& cell = set.trim[0][0];
  // In x, 2 less the margin 2 gives 0. In y, 3 less 2 gives 1, a quarter of the 4-pixel cell. The
  // far edges, 3 + 2 and 4 + 2, pass the cell's end and are held at 1.
  EXPECT_FLOAT_EQ(cell.left, 0.0f);
  EXPECT_FLOAT_EQ(cell.top, 1.0f / 4);
  EXPECT_FLOAT_EQ(cell.right, 1.0f);
  EXPECT_FLOAT_EQ(cell.bottom, 1.0f);
  EXPECT_EQ(set.trim[0][1], effects::AuraTrimBox{}) << "a black cell keeps the whole cell";
  EXPECT_EQ(set.trim[1][0], effects::AuraTrimBox{}) << "a black frame keeps whole cells";
  EXPECT_NE(effects::HeroAura::cache_frame_metrics().set, nullptr);
}

// Just the first character decides: "0abc" is off, while "10", an empty value and an unset
// variable are on. The set is dropped before each case so that the next call fills trim_on again.
TEST_F(HeroAuraSpriteSetGl, TheTrimSwitchIsOffOnlyForAValueStartingWithZero) {
  write_archive({});
  const struct {
    std::optional<std::string> value;
    bool on;
  } cases[] = {{std::nullopt, true}, {"", true}, {"1", true}, {"0", false}, {"0abc", false}, {"10", true}};
  for (const auto& c : cases) {
    effects::HeroAura::reset_sprite_set();
    const qm::test::ScopedEnv trim("QMVRN_AURA_TRIM", c.value);
    const effects::HeroAuraSpriteSet& set = effects::HeroAura::sprite_set();
    ASSERT_TRUE(set.loaded);
    EXPECT_EQ(set.trim_on, c.on) << c.value.value_or("(unset)");
  }
}

// A failed load must be remembered: the set is asked for twice in each case, yet one warning is
// allowed. The atlas pointer and the frame lookups must then report nothing.
TEST_F(HeroAuraSpriteSetGl, ABadArchiveTurnsTheAuraOffWithOneLine) {
  const struct {
    const char* name;
    ArchiveShape shape;
    const char* reason;
  } cases[] = {
      {"ten atlas frames", {2, 10, false}, "hojas incompletas"},
      {"no burst frames", {0, 11, false}, "imagen de la explosion"},
      {"atlas not a picture", {2, 11, true}, "imagen del aura"},
  };
  for (const auto& c : cases) {
    effects::HeroAura::reset_sprite_set();
    // Every case rewrites the same path, so contents kept from the case before must be dropped or
    // they could answer for the new file.
    qm::shared::sprite::forget_open_archive_contents();
    write_archive(c.shape);
    qm::test::LogCapture log;
    EXPECT_FALSE(effects::HeroAura::sprite_set().loaded) << c.name;
    EXPECT_FALSE(effects::HeroAura::sprite_set().loaded) << c.name;
    EXPECT_EQ(effects::HeroAura::config_block(), nullptr) << c.name;
    effects::AuraRect rect;
    EXPECT_FALSE(effects::HeroAura::frame_rect(0, rect)) << c.name;
    // The first count limits all warnings to one; the second shows that this one names the file
    // and the expected reason.
    EXPECT_EQ(log.count("[WARN]"), 1u) << c.name << "\n" << log.text();
    EXPECT_EQ(log.count(std::string("[HeroAura] sprites/effects/hero_fx.vrn: ") + c.reason + kLineEnd), 1u)
        << c.name << "\n" << log.text();
  }
}

namespace dp = qm::client::demon_phase;

// Teardown takes the texture source away from the demon code before the sprite set is reset, so no
// source is left pointing at an atlas that has gone.
class HeroAuraStartedGl : public qm::test::StartedGameGl {
 protected:
  void TearDown() override {
    dp::reset_demon_phase();
    dp::set_hero_aura_texture_source(nullptr);
    effects::HeroAura::reset_sprite_set(true);
    qm::shared::sprite::forget_open_archive_contents();
  }
};

TEST_F(HeroAuraStartedGl, TheDemonsEyesGlowWithTheAurasAtlas) {
  qm::test::write_bytes(folder.path() / "sprites/effects/hero_fx.vrn", hero_fx({}, folder.path()));
  dp::reset_demon_phase();
  // The source is empty before start_game(), so a texture found afterwards shows that starting the
  // game connected the two.
  dp::set_hero_aura_texture_source(nullptr);
  effects::HeroAura::reset_sprite_set();
  start_game();
  const dp::EyeGlowImage& eyes = dp::demon_eye_glow_image();
  ASSERT_NE(eyes.texture, nullptr);
  // The same pointer is expected, not an equal picture: the eyes share the aura's atlas and load
  // no copy.
  EXPECT_EQ(eyes.texture, effects::HeroAura::config_block());
  EXPECT_EQ(eyes.rect, sf::IntRect(32 + 8, 8, 8, 8)) << "atlas frame 5";
  stop_game();
}

}  // namespace
