// The hit-flash lists: the clock they share, the envelope of each list and
// the strongest entry winning per object.
#include "client/effects/world_fx/hit_flash_lists.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "client/assets/clock.h"
#include "tests/support/fresh_statics.h"

namespace {

namespace flash = qm::client::hit_flash;

// The time source captures this fixture, so TearDown has to take it out before the fixture is
// destroyed. Time stands still at now until a test moves it.
class HitFlashLists : public ::testing::Test {
 protected:
  void SetUp() override {
    qm::shared::set_time_ms_source([this] { return now; });
  }
  void TearDown() override { qm::shared::set_time_ms_source(nullptr); }

  qm::test::FreshStatics statics;
  std::int64_t now = 5000;
};

// The origin is latched by the first call: 5000 reads as 0, and 6234 then reads as 1234.
TEST_F(HitFlashLists, ClockCountsFromItsFirstUse) {
  EXPECT_EQ(flash::clock_ms(), 0u);
  now += 1234;
  EXPECT_EQ(flash::clock_ms(), 1234u);
}

// List 1 fades in a straight line, 0.6 x (1 - age / 260): 0.3 at 130 ms, about 0.0023 at 259 and
// exactly 0 from 260. Lists 0 and 2 give 0 at the ages tried.
TEST_F(HitFlashLists, EnvelopesByListAndAge) {
  const struct {
    int list;
    std::uint32_t age;
    float expected;
  } cases[] = {
      {0, 0, 0.0f},
      {0, 45, 0.0f},
      {1, 0, 0.6f},
      {1, 130, 0.3f},
      {1, 259, 0.6f / 260.0f},
      {1, 260, 0.0f},
      {2, 0, 0.0f},
      {2, 500, 0.0f},
  };
  for (const auto& c : cases) {
    // Each case must be judged by its own entry, as entries of earlier cases would compete with
    // it.
    flash::clear();
    flash::add(c.list, 7, 1000);
    EXPECT_NEAR(flash::intensity(c.list, 7, 1000 + c.age), c.expected, 1e-6)
        << "list " << c.list << " age " << c.age;
  }
}

// At 160 the two entries of object 7 are 60 and 10 ms old and give about 0.46 and 0.58; the larger
// is returned, not the sum. Object 8's entry, 2 ms old, would be stronger still but must not count
// for object 7.
TEST_F(HitFlashLists, StrongestEntryOfTheObjectWins) {
  flash::add(1, 7, 100);
  flash::add(1, 7, 150);
  flash::add(1, 8, 158);
  EXPECT_NEAR(flash::intensity(1, 7, 160), 0.6f * (1.0f - 10.0f / 260.0f), 1e-6);
  EXPECT_FLOAT_EQ(flash::intensity(1, 7, 150), 0.6f);
  EXPECT_FLOAT_EQ(flash::intensity(1, 9, 160), 0.0f) << "no entry of its own";
  EXPECT_FLOAT_EQ(flash::intensity(1, 7, 99), 0.0f) << "not begun yet";
}

TEST_F(HitFlashLists, UnknownListsAreIgnored) {
  for (int list : {-1, 3, 100}) {
    flash::add(list, 7, 0);
    EXPECT_FALSE(flash::any(list)) << list;
    EXPECT_FLOAT_EQ(flash::intensity(list, 7, 0), 0.0f) << list;
  }
  // A bad number must not end up in one of the real lists either.
  for (int list = 0; list < flash::kListCount; ++list) EXPECT_FALSE(flash::any(list)) << list;
}

// any() tells whether a list holds entries, not whether something is visible: object 7 has
// strength 0 while the list still counts as filled.
TEST_F(HitFlashLists, SpentEntriesGoWhenAnotherArrives) {
  flash::add(0, 7, 0);
  flash::add(0, 8, 200);
  EXPECT_FLOAT_EQ(flash::intensity(0, 7, 0), 0.0f);
  EXPECT_TRUE(flash::any(0));
  flash::clear();
  EXPECT_FALSE(flash::any(0));
}

TEST_F(HitFlashLists, FlashRecordIsFlatAndAsStrongAsTheFlash) {
  const qm::shared::sprite::SpriteDrawParams p = flash::params(0, 0.25f);
  EXPECT_TRUE(p.flat_color);
  EXPECT_TRUE(p.tint);
  EXPECT_FLOAT_EQ(p.alpha, 0.25f);
  // Strength above 1 is clamped, so 3.0 gives an alpha of 1.
  EXPECT_FLOAT_EQ(flash::params(1, 3.0f).alpha, 1.0f);
}

TEST_F(HitFlashLists, SpellListAnswersOnlyThroughItsSource) {
  qm::shared::sprite::SpriteDrawParams out;
  EXPECT_FALSE(qm::client::hd_spell_flash::any());
  EXPECT_FALSE(qm::client::hd_spell_flash::params(7, 0, out));
  // Once a source is set, any() is true whatever the object. params() passes on the source's own
  // answer, so id 8 is refused although the source wrote an alpha for it.
  qm::client::hd_spell_flash::set_source(
      [](std::uint16_t id, std::uint32_t, qm::shared::sprite::SpriteDrawParams& p) {
        p.alpha = 0.5f;
        return id == 7;
      });
  EXPECT_TRUE(qm::client::hd_spell_flash::any());
  EXPECT_TRUE(qm::client::hd_spell_flash::params(7, 0, out));
  EXPECT_FLOAT_EQ(out.alpha, 0.5f);
  EXPECT_FALSE(qm::client::hd_spell_flash::params(8, 0, out));
}

}  // namespace
