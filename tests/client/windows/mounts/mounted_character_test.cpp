// What the mounted drawing refuses before it draws anything, the dying mount
// it draws instead of the rider, the shader it picks for a picture, and the
// summon effect's plain numbers and accent colours.
#include "client/windows/mounts/mounted_character.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "client/assets/clock.h"
#include "client/assets/sprite_draw_params.h"
#include "client/world/render/entity_render_state.h"
#include "client/world/render/equipment_indices.h"
#include "tests/client/game_fixture.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/mount_file.h"
#include "tests/support/recording_sprite.h"
#include "tests/support/temp_dir.h"

namespace {

using qm::test::RecordingSprite;
using namespace qm::mounts;

// Checks the decisions around a mounted draw with recording sprites, which note each call's
// position, frame and parameters, so no renderer is needed. Most tests put numbered sheets into
// the game, set the fixture's clock by hand, call the drawing and then read what the sheets
// recorded. A dying mount's start time is kept per object id between calls, so the order of draws
// and the clock value at each one matter. The shader choice is a plain function of its flags and
// is tested without the fixture.
constexpr int kMountBase = 40000;
// Eight sheets per state, so this is block 5; direction 3 uses the sheet at + 2.
constexpr int kDeadSheets = kMountBase + 40;

class MountedCharacter : public ::testing::Test {
 protected:
  void SetUp() override {
    // The source reads now_ at each call, so a test moves time by assigning to it.
    qm::shared::set_time_ms_source([this] { return now_; });
    mounts_ = std::make_unique<qm::test::ScopedMountFile>(
        dir_.path(), qm::test::one_mount_file(4, "wolf", -40));
    ASSERT_TRUE(mounts_->loaded());
  }
  void TearDown() override { qm::shared::set_time_ms_source({}); }

  // The default motion 0 is standing and the tests pass 10 for dying. The object id stays 9 unless
  // a test changes it, and the death times are looked up by that id.
  CEntityRenderState rider(int owner_type, int mount, int motion = 0) {
    CEntityRenderState s;
    s.object_id = 9;
    s.owner_type = static_cast<std::int16_t>(owner_type);
    s.kind_a = static_cast<std::uint8_t>(mount);
    s.motion = static_cast<std::uint8_t>(motion);
    s.direction = 3;
    return s;
  }
  // Returns the sprite it has put into the game, so that a test can read the recorded draws later.
  RecordingSprite* sheet(int number) {
    auto* s = new RecordingSprite(32, 40, 60);
    game_.sprites.set(static_cast<std::uint64_t>(number), s);
    return s;
  }

  std::int64_t now_ = 10000;
  qm::test::FreshStatics fresh_;
  qm::test::TempDir dir_;
  qm::test::SettingsHome home_;
  qm::test::TestGame game_;
  std::unique_ptr<qm::test::ScopedMountFile> mounts_;
  EquipmentIndices equipment_;
};

TEST_F(MountedCharacter, RefusesWithoutAMountItCanDraw) {
  std::vector<RecordingSprite*> sheets;
  for (int n = 0; n < 240; ++n) {
    // Direction 3's WAIT picture is left out for the "no sprite" case.
    if (n != 2) sheets.push_back(sheet(kMountBase + n));
  }
  const struct {
    const char* what;
    int owner, mount;
  } cases[] = {
      {"mount 0", 1, 0},     {"mount 25", 1, 25},      {"mount 255", 1, 255},
      {"owner type 7", 7, 4}, {"owner type 0", 0, 4},  {"a monster", 40, 4},
      {"no definition", 1, 9}, {"no sprite", 1, 4},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(draw_mounted_character(game_, equipment_, rider(c.owner, c.mount), 100, 200,
                                        false, false, 1.0f, true))
        << c.what;
  }
  // A refusal must come before the first sprite call, or the caller's own drawing would land on
  // top of half a mount.
  for (const RecordingSprite* s : sheets) EXPECT_TRUE(s->draws().empty());
}

TEST_F(MountedCharacter, ADyingRiderLeavesItsDeathToTheMountAndIsDrawnByTheCaller) {
  RecordingSprite* dead = sheet(kDeadSheets + 2);
  const CEntityRenderState dying = rider(1, 4, 10);
  // The false does not mean that nothing was drawn: the mount's death is on screen, and the caller
  // still has to draw the rider itself. This first call also fixes the death's start at 10000.
  EXPECT_FALSE(draw_mounted_character(game_, equipment_, dying, 100, 200, false, false, 1.0f,
                                      true));
  ASSERT_FALSE(dead->draws().empty());
  // The last draw is the body; a ground shadow may have been drawn before it.
  EXPECT_EQ(dead->draws().back().x, 100);
  EXPECT_EQ(dead->draws().back().y, 200);
  EXPECT_EQ(dead->draws().back().frame, 0) << "the first dead frame";
  // DEAD frames last 271 ms; the animation stops on its last frame.
  const struct {
    // Time since the death began, divided by 271 and held at 7: 270 gives 0, 271 gives 1, 818
    // gives 3, 1897 gives 7, and 60000 would give 221 but stays at 7.
    std::int64_t later;
    int frame;
  } steps[] = {{270, 0}, {271, 1}, {3 * 271 + 5, 3}, {7 * 271, 7}, {60000, 7}};
  for (const auto& s : steps) {
    now_ = 10000 + s.later;
    // Cleared for each step, so that back() cannot return a draw from an earlier one.
    dead->clear();
    EXPECT_FALSE(draw_mounted_character(game_, equipment_, dying, 100, 200, false, false, 1.0f,
                                        true));
    ASSERT_FALSE(dead->draws().empty());
    EXPECT_EQ(dead->draws().back().frame, s.frame) << s.later;
  }
  // Standing again forgets the death; the next one starts from frame 0.
  EXPECT_FALSE(draw_mounted_character(game_, equipment_, rider(1, 4, 0), 100, 200, false, false,
                                      1.0f, true));
  // No WAIT sheet is set in this test, so the standing draw is refused too, and the death is
  // forgotten all the same.
  EXPECT_FALSE(mount_death_times().knows(9));
}

TEST_F(MountedCharacter, AMountAlreadyDeadShowsItsLastFrame) {
  RecordingSprite* dead = sheet(kDeadSheets + 2);
  qm::shared::sprite::SpriteDrawParams faded;
  faded.alpha = 0.5f;
  // The true says that the mount is already dead: the last frame, 7, shows at once, without a
  // start time being stored.
  draw_mount_death(game_, rider(1, 4, 10), 50, 60, true, faded);
  ASSERT_EQ(dead->draws().size(), 1u) << "no ground shadow under a fading body";
  EXPECT_EQ(dead->draws()[0].frame, 7);
  EXPECT_FLOAT_EQ(dead->draws()[0].params.alpha, 0.5f);
  EXPECT_FALSE(mount_death_times().knows(9)) << "nothing is remembered";
}

TEST_F(MountedCharacter, DeathTimesStayBoundedAndKeepTheOthersRunning) {
  sheet(kDeadSheets + 2);
  for (int id = 1; id <= 300; ++id) {
    CEntityRenderState s = rider(1, 4, 10);
    s.object_id = static_cast<std::uint16_t>(id);
    // Each death starts 1 ms after the one before, so id 1 is clearly the oldest.
    now_ = 10000 + id;
    draw_mount_death(game_, s, 0, 0, false, qm::shared::sprite::SpriteDrawParams{});
  }
  EXPECT_LE(mount_death_times().size(), MountDeathTimes::kMostEntries);
  EXPECT_TRUE(mount_death_times().knows(300));
  // With the oldest dropped first, id 100 still being known means that at most 99 of the 300 were
  // dropped.
  EXPECT_TRUE(mount_death_times().knows(100));
  EXPECT_FALSE(mount_death_times().knows(1)) << "the oldest went first";
}

// The flags are given by position: rim glow, ice, sprite shader, desaturate, teleport, with the
// ones left out being false. That is not the order of precedence, and reordering the fields of
// MountEffects would change what these rows mean.
TEST(MountShaderChoice, TakesTeleportThenIceThenSpriteShaderThenDesaturateThenRimGlow) {
  const struct {
    MountEffects effects;
    MountShader shader;
  } cases[] = {
      {{}, MountShader::none},
      {{true, false, false, false}, MountShader::rim_glow},
      {{true, true, false, false}, MountShader::ice},
      {{false, false, true, true}, MountShader::sprite_shader},
      {{true, false, false, true}, MountShader::desaturate},
      {{true, true, true, true}, MountShader::ice},
      {{false, false, false, false, true}, MountShader::teleport},
      {{true, true, true, true, true}, MountShader::teleport},
  };
  for (const auto& c : cases) EXPECT_EQ(pick_mount_shader(c.effects), c.shader);
}

}  // namespace
