// The shared world effect textures: the pictures they are made from and the
// one attempt at the storm rock file.
#include "client/effects/world_fx/world_fx_textures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "client/assets/install_layout.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/net_log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

namespace effects = qm::shared::effects;

std::uint8_t glow_at(const std::vector<std::uint8_t>& a, int column, int row) {
  return a[static_cast<std::size_t>(row) * effects::kSoftGlowSide + column];
}

TEST(WorldFxTextures, SoftGlowIsARoundFalloffFromTheCentre) {
  const std::vector<std::uint8_t> a = effects::soft_glow_alpha();
  ASSERT_EQ(a.size(), 64u * 64u);
  EXPECT_EQ(glow_at(a, 0, 0), 0);
  EXPECT_EQ(glow_at(a, 63, 63), 0);
  // (31.5 - 32) / 32 from the centre both ways: 1 - 0.0221, squared.
  EXPECT_EQ(glow_at(a, 31, 31), 244);
  EXPECT_EQ(glow_at(a, 32, 32), 244);
  // Half way out along a row: (1 - 0.5156)^2 of 255, rounded.
  EXPECT_EQ(glow_at(a, 15, 32), 60);
  for (int i = 0; i < 64; ++i) {
    EXPECT_EQ(glow_at(a, i, 20), glow_at(a, 63 - i, 20));
    EXPECT_EQ(glow_at(a, i, 20), glow_at(a, 20, i));
  }
}

TEST(WorldFxTextures, CloudsAreTheSameForASeedAndDifferAcrossSeeds) {
  const std::vector<std::uint8_t> first = effects::cloud_alpha(7);
  ASSERT_EQ(first.size(), 420u * 150u);
  EXPECT_EQ(effects::cloud_alpha(7), first);
  EXPECT_NE(effects::cloud_alpha(1234), first);
  EXPECT_NE(effects::cloud_alpha(98765), effects::cloud_alpha(1234));
  EXPECT_GT(*std::max_element(first.begin(), first.end()), 0);
}

TEST(WorldFxTextures, MissingStormRockIsAskedOnceAndWarnedOnce) {
  qm::test::TempDir dir;
  qm::test::ScopedWorkingDir cwd{dir.path()};
  qm::test::FreshStatics fresh;
  qm::shared::data::reset_packaged_layout_cache();
  qm::test::LogCapture log;
  EXPECT_EQ(effects::storm_rock_texture(), nullptr);
  EXPECT_EQ(effects::storm_rock_texture(), nullptr);
  // A file that turns up later is not looked at: the run stays untextured.
  std::filesystem::create_directories(dir.path() / "sprites" / "effects");
  std::ofstream(dir.path() / "sprites" / "effects" / "storm_rock.png") << "not a picture";
  EXPECT_EQ(effects::storm_rock_texture(), nullptr);
  EXPECT_EQ(log.count("[StormFx] falta sprites/effects/storm_rock.png"), 1u);
  qm::shared::data::reset_packaged_layout_cache();
}

}  // namespace
