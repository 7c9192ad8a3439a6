// The mist's puff texture made for real (Xvfb): the generated puff, the
// optional strip from a scratch data folder, and puffs drawn into a texture.
#include "client/effects/shaders/mob_fx.h"

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <filesystem>

#include "client/assets/install_layout.h"
#include "client/effects/world_fx/mob_smoke.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/net_log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

// Counted in the log by the tests below, so it has to stay in step with the message's wording.
constexpr const char* kMissing = "[MobFx] falta sprites/effects/smoke_puff.png: humo degradado";

// White puffs at full strength, so the strip's own colours show.
constexpr MobSmokeProfile kWhiteOpaque{18.36f,   8.0f, 9.0f,     2.0f,     0.3f, 0.3f,     0.62f,
                                       0xFFFFFF, 0xFFFFFF, 1.331f, 0.6f, 0xAEE0F7, 0xEAFAFF};

// Runs each test inside its own empty folder, so the strip exists just where a test has written
// it.
class MobFxGl : public ::testing::Test {
 protected:
  // The constructor body runs after the members are built, so the working directory is already the
  // scratch folder when the cached layout is dropped.
  MobFxGl() { qm::shared::data::reset_packaged_layout_cache(); }
  // Dropped again so that a layout found in the scratch folder does not outlive it; the members,
  // and with them the folder, go after this body.
  ~MobFxGl() override { qm::shared::data::reset_packaged_layout_cache(); }

  // A 256 x 64 strip: four square frames, the fourth blue, the rest red.
  void write_strip() {
    sf::Image strip;
    strip.create(256, 64, sf::Color::Red);
    for (unsigned y = 0; y < 64; ++y) {
      for (unsigned x = 192; x < 256; ++x) strip.setPixel(x, y, sf::Color::Blue);
    }
    // Saving an image does not create missing folders, so they are made first.
    std::filesystem::create_directories(dir_.path() / "sprites" / "effects");
    // A failed ASSERT leaves this helper but not the test that called it; there the sheet_ok check
    // then stops the run.
    ASSERT_TRUE(strip.saveToFile((dir_.path() / "sprites" / "effects" / "smoke_puff.png").string()));
  }

  // One puff of scale 1 at world (128, 128), 80 % through its life, drawn
  // with the view at the origin.
  static sf::Image one_old_puff() {
    sf::RenderTexture target;
    // EXPECT rather than ASSERT, because ASSERT needs a function that returns void.
    EXPECT_TRUE(target.create(256, 256));
    target.clear(sf::Color::Black);
    MobFx::Slot slot;
    mob_smoke_slot_init(slot);
    // Equal to the draw time below, so no step is left to take and the puff keeps its age of 1.6 s
    // out of 2.0 s, which is 0.8 of its life.
    slot.last_ms = 3000;
    slot.smoke.push_back({128, 128, 0, 0, 1.0f, 0, 0, 1.6f, 2.0f, 128});
    MobFx::draw_puffs(slot, kWhiteOpaque, target, 0, 0, 3000);
    // A render texture has to be displayed before its texture is read, or the pixels may not be
    // finished.
    target.display();
    return target.getTexture().copyToImage();
  }

  qm::test::FreshStatics statics_;
  qm::test::TempDir dir_;
  // Must follow dir_, whose path it needs; it is also destroyed first, which leaves the folder
  // before the folder is removed.
  qm::test::ScopedWorkingDir cwd_{dir_.path()};
};

TEST_F(MobFxGl, TheGeneratedPuffIsMadeSmoothAndSized) {
  const MobFx::PuffTexture& puff = MobFx::puff_texture();
  ASSERT_TRUE(puff.generated_ok);
  ASSERT_NE(puff.generated, nullptr);
  EXPECT_EQ(puff.generated->getSize(), sf::Vector2u(64, 64));
  EXPECT_TRUE(puff.generated->isSmooth());
  const sf::Image image = puff.generated->copyToImage();
  EXPECT_GT(image.getPixel(32, 32).a, 0);
  EXPECT_EQ(image.getPixel(0, 0).a, 0);
}

TEST_F(MobFxGl, WithTheStripOldPuffsShowTheirLateFrameAtTheirOwnScale) {
  // The strip has to be on disk before the first puff_texture() call, because loading is tried
  // once.
  write_strip();
  qm::test::LogCapture log;
  const MobFx::PuffTexture& puff = MobFx::puff_texture();
  ASSERT_TRUE(puff.sheet_ok);
  EXPECT_EQ(puff.frame_size, 64);
  EXPECT_EQ(puff.frame_count, 4);
  EXPECT_TRUE(puff.sheet->isSmooth());
  EXPECT_EQ(log.count(kMissing), 0u);

  const sf::Image shot = one_old_puff();
  const sf::Color centre = shot.getPixel(128, 128);
  // 0.8 of the life times four frames is 3.2, which picks frame 3, the blue one; the other three
  // are red, so a wrong frame shows up in both channels.
  EXPECT_GT(centre.b, 150) << "frame 3 of 4 at 80 % of the life";
  EXPECT_LT(centre.r, 40);
  // Scale 1 on the strip: 64 pixels across, where the generated puff would
  // have grown 2.76 times.
  EXPECT_EQ(shot.getPixel(128 + 40, 128), sf::Color::Black);
  // At scale 1 the puff reaches 32 pixels from its centre, so 40 pixels out must be bare
  // background.
  EXPECT_EQ(shot.getPixel(128, 128 + 40), sf::Color::Black);
}

TEST_F(MobFxGl, WithoutTheStripTheGeneratedPuffGrowsAndTheWarningIsLoggedOnce) {
  qm::test::LogCapture log;
  // This call and the next both ask for the texture, yet one warning is expected between them.
  EXPECT_FALSE(MobFx::puff_texture().sheet_ok);
  EXPECT_TRUE(MobFx::puff_texture().generated_ok);
  EXPECT_EQ(log.count(kMissing), 1u) << log.text();

  const sf::Image shot = one_old_puff();
  // 2.76 x 64 is about 177 pixels, so the puff reaches some 88 from its centre and covers the
  // point at 40.
  EXPECT_NE(shot.getPixel(128 + 40, 128), sf::Color::Black) << "2.76 x 64 pixels across";
  EXPECT_EQ(log.count(kMissing), 1u) << "the strip is tried once";
}

TEST_F(MobFxGl, SpawnedIcePuffsDrawNearTheirMonster) {
  // The slots are shared by the whole process, so they are emptied before the test and again after
  // it.
  MobFx::reset_all();
  // Eleven calls 50 ms apart: the first starts the clock and the other ten add 0.5 s of mist.
  // Wider gaps would be cut to 50 ms and give fewer puffs.
  for (std::uint32_t t = 10000; t <= 10500; t += 50) MobFx::spawn_ice(1128, 2160, 40, 60, t);
  ASSERT_FALSE(MobFx::slot(1).smoke.empty());

  sf::RenderTexture target;
  ASSERT_TRUE(target.create(256, 256));
  target.clear(sf::Color::Black);
  MobFx::draw_ice_glows(target, 1000, 2000, 10500);
  MobFx::draw_ice_puffs(target, 1000, 2000, 10500);
  target.display();
  const sf::Image shot = target.getTexture().copyToImage();

  int lit_near = 0;
  // The monster at (1128, 2160) seen from the camera at (1000, 2000) lies at (128, 160), inside
  // this window; the two corners checked below are far from it.
  for (unsigned y = 100; y < 170; ++y) {
    for (unsigned x = 100; x < 160; ++x) lit_near += shot.getPixel(x, y) != sf::Color::Black ? 1 : 0;
  }
  EXPECT_GT(lit_near, 50);
  EXPECT_EQ(shot.getPixel(10, 10), sf::Color::Black);
  EXPECT_EQ(shot.getPixel(245, 245), sf::Color::Black);
  MobFx::reset_all();
}

}  // namespace
