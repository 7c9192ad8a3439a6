// The timing of the mount and pet reveals, the reveal height and the mount
// kinds' colours.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "client/assets/clock.h"
#include "client/effects/character/mount_summon_fx.h"
#include "client/effects/character/object_mounts.h"
#include "client/effects/character/pet_summon_fx.h"
#include "client/effects/character/summon_fx.h"
#include "client/ui/enter_game_veil.h"

namespace {

class SummonReveal : public ::testing::Test {
 protected:
  void SetUp() override {
    qm::shared::set_time_ms_source([this] { return now; });
    enter_game_veil() = EnterGameVeil{};
    MountSummonFx::clear();
    PetSummonFx::clear();
  }
  void TearDown() override {
    MountSummonFx::clear();
    PetSummonFx::clear();
    clear_object_mounts();
    qm::shared::set_time_ms_source({});
  }
  std::int64_t now = 50000;
};

TEST_F(SummonReveal, OnlyTheAppearanceHandlerChangingAMountStartsOne) {
  // First seen mounted: recorded only.
  MountSummonFx::note_mount(1, 4, MountSummonFx::kAppearanceReason);
  EXPECT_EQ(MountSummonFx::progress(1), -1.0f);
  // Another reason only records the new kind.
  MountSummonFx::note_mount(1, 5, 1);
  EXPECT_EQ(MountSummonFx::progress(1), -1.0f);
  // The same kind again starts nothing.
  MountSummonFx::note_mount(1, 5, MountSummonFx::kAppearanceReason);
  EXPECT_EQ(MountSummonFx::progress(1), -1.0f);
  MountSummonFx::note_mount(1, 6, MountSummonFx::kAppearanceReason);
  EXPECT_EQ(MountSummonFx::progress(1), 0.0f);
  now += 250;
  EXPECT_FLOAT_EQ(MountSummonFx::progress(1), 0.25f);
  now += 751;
  EXPECT_EQ(MountSummonFx::progress(1), -1.0f);
  now -= 500;
  EXPECT_EQ(MountSummonFx::progress(1), -1.0f) << "a finished reveal is not drawn again";
}

TEST_F(SummonReveal, DismountingCancelsAndRemountingReveals) {
  MountSummonFx::note_mount(2, 3, 0);
  MountSummonFx::note_mount(2, 9, MountSummonFx::kAppearanceReason);
  ASSERT_GE(MountSummonFx::progress(2), 0.0f);
  MountSummonFx::note_mount(2, 0, 0);
  EXPECT_EQ(MountSummonFx::progress(2), -1.0f);
  // Back on the mount after riding none: a change the handler reports.
  MountSummonFx::note_mount(2, 9, MountSummonFx::kAppearanceReason);
  EXPECT_EQ(MountSummonFx::progress(2), 0.0f);
  // A kind outside the table counts as none.
  MountSummonFx::note_mount(2, 31, MountSummonFx::kAppearanceReason);
  EXPECT_EQ(MountSummonFx::progress(2), -1.0f);
}

TEST_F(SummonReveal, NothingIsNotedWhileTheWorldEntrySettles) {
  MountSummonFx::note_mount(3, 2, 0);
  enter_game_veil().active = true;
  MountSummonFx::note_mount(3, 8, MountSummonFx::kAppearanceReason);
  EXPECT_EQ(MountSummonFx::progress(3), -1.0f);
  enter_game_veil().active = false;
  // The kind seen before the entry is still the one on record.
  MountSummonFx::note_mount(3, 2, MountSummonFx::kAppearanceReason);
  EXPECT_EQ(MountSummonFx::progress(3), -1.0f);
}

TEST_F(SummonReveal, TheMountRecordPassesTheReasonOn) {
  note_object_mount(4, 1, 0);
  note_object_mount(4, 2, MountSummonFx::kAppearanceReason);
  EXPECT_EQ(object_mount(4).mount, 2);
  EXPECT_EQ(MountSummonFx::progress(4), 0.0f);
}

TEST_F(SummonReveal, APetIsRevealedOnlyWithinItsAppearanceWindow) {
  const struct {
    std::int64_t after_ms;
    float progress;
  } cases[] = {{0, 0.0f}, {400, 0.4f}, {1500, -1.0f}, {1501, -1.0f}};
  // Progress read right at the notice; 1.5 s is still in the window, but the
  // reveal that counts from the appearance is over by then.
  for (const auto& c : cases) {
    PetSummonFx::clear();
    PetSummonFx::note_appeared("pet01");
    now += c.after_ms;
    PetSummonFx::start("pet01");
    EXPECT_NEAR(PetSummonFx::progress("pet01"), c.progress, 1e-4f) << c.after_ms;
  }
  PetSummonFx::clear();
  PetSummonFx::start("never");
  EXPECT_EQ(PetSummonFx::progress("never"), -1.0f);
  EXPECT_EQ(PetSummonFx::progress(""), -1.0f);
}

TEST_F(SummonReveal, AnAppearanceIsUsedOnceAndOldOnesArePruned) {
  PetSummonFx::note_appeared("a");
  PetSummonFx::start("a");
  PetSummonFx::clear();
  PetSummonFx::note_appeared("a");
  PetSummonFx::start("a");
  PetSummonFx::start("a");
  EXPECT_EQ(PetSummonFx::progress("a"), 0.0f);
  for (int i = 0; i < 70; ++i) PetSummonFx::note_appeared("k" + std::to_string(i));
  now += 1600;
  PetSummonFx::note_appeared("new");
  now -= 1600;
  // Pruned entries cannot start a reveal even with the clock turned back.
  PetSummonFx::start("k0");
  EXPECT_EQ(PetSummonFx::progress("k0"), -1.0f);
}

TEST_F(SummonReveal, NameKeysStopAtFiveBytesOrTheFirstZero) {
  EXPECT_EQ(PetSummonFx::key_of(std::string("\x04\x03\x02\x01\x04tail", 9)), "\x04\x03\x02\x01\x04");
  EXPECT_EQ(PetSummonFx::key_of(std::string("ab\0cd", 5)), "ab");
  EXPECT_EQ(PetSummonFx::key_of(""), "");
}

TEST(SummonFxTables, RevealHeightAndMountColours) {
  EXPECT_FLOAT_EQ(SummonFx::reveal_height(1.0f, 97.0f), 97.0f * 1.05f);
  EXPECT_FLOAT_EQ(SummonFx::reveal_height(2.0f, 97.0f), 97.0f * 1.05f);
  EXPECT_FLOAT_EQ(SummonFx::reveal_height(-1.0f, 97.0f), 0.0f);
  EXPECT_NEAR(SummonFx::reveal_height(0.5f, 100.0f), 0.554785f * 105.0f, 1e-3f);
  const struct {
    int kind;
    SummonColour colour;
  } cases[] = {
      {0, {255, 207, 90}},   {1, {255, 207, 90}},   {3, {255, 74, 58}},    {4, {120, 210, 255}},
      {6, {255, 138, 42}},   {7, {255, 138, 42}},   {8, {244, 241, 230}},  {9, {176, 107, 255}},
      {10, {255, 74, 58}},   {12, {120, 230, 120}}, {13, {200, 205, 215}}, {15, {160, 225, 255}},
      {16, {160, 225, 255}}, {17, {176, 107, 255}}, {18, {244, 241, 230}}, {19, {225, 235, 255}},
      {21, {255, 207, 90}},  {22, {120, 230, 255}}, {23, {255, 74, 58}},   {24, {176, 107, 255}},
      {25, {255, 207, 90}},  {-3, {255, 207, 90}},  {999, {255, 207, 90}},
  };
  for (const auto& c : cases) EXPECT_EQ(mount_kind_color(c.kind), c.colour) << c.kind;
}

}  // namespace
