// The spell flash source: nothing answers until the spell effects stand one
// in, and then only for the objects it names.
#include "client/effects/world_fx/hd_spell_flash.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "tests/support/fresh_statics.h"

namespace {

class HdSpellFlash : public ::testing::Test {
 protected:
  qm::test::FreshStatics statics;
};

TEST_F(HdSpellFlash, AnswersOnlyThroughItsSource) {
  qm::shared::sprite::SpriteDrawParams out;
  EXPECT_FALSE(qm::client::hd_spell_flash::any());
  EXPECT_FALSE(qm::client::hd_spell_flash::params(7, 0, out));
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
