// "/dev majestic" as the game's own client takes it: two Majestic point
// totals over the entry's slide in as one banner of their summed rise, and a
// second line rises from the last total.
#include "tools/dev_world/majestic_service.h"

#include <gtest/gtest.h>

#include <limits>

#include "client/net/messages.h"
#include "client/windows/reward_banner/reward_banner.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/tools/dev_world/client_in_world.h"

namespace {

namespace dw = qm::dev_world;
namespace net = qm::shared::net;
using dw::Bytes;

// Reads the total from bytes 6 to 9, behind a four-byte id and a two-byte code. There is no length
// check here, so a test asserts the message size or count before calling it.
std::int32_t total_of(const Bytes& m) { return static_cast<std::int32_t>(net::get_u32(m.data() + 6)); }

class ClientMajestic : public dw::test_world::ClientWithBag {
 protected:
  void SetUp() override {
    ClientWithBag::SetUp();
    // The banner state is reached through free functions and outlives the fixture, so it is reset
    // on both sides of a test; a leftover sum would be added to the 12 expected below.
    reset_reward_banner();
  }
  void TearDown() override {
    reset_reward_banner();
    ClientWithBag::TearDown();
  }
};

TEST_F(ClientMajestic, TheLineSlidesInTwelvePointsAndTheNextRisesFromThere) {
  ASSERT_EQ(get_game_screen()->majestic_points, dw::kDemoMajesticTotal) << "the total the entry gave";
  const dw::Reply first = chat(std::string(dw::kMajesticLine));
  ASSERT_EQ(first.messages.size(), 2u);
  for (const Bytes& m : first.messages) {
    ASSERT_EQ(m.size(), 10u);
    EXPECT_EQ(net::get_u32(m.data()), 0x0FA314D0u);
    EXPECT_EQ(net::get_u16(m.data() + 4), 3013);
  }
  // The line sends two rises, 5 and then 7, and each message carries the running total rather than
  // the rise.
  EXPECT_EQ(total_of(first.messages[0]), dw::kDemoMajesticTotal + 5);
  EXPECT_EQ(total_of(first.messages[1]), dw::kDemoMajesticTotal + 12);
  EXPECT_EQ(get_game_screen()->majestic_points, dw::kDemoMajesticTotal + 12);
  EXPECT_TRUE(reward_banner_state().active);
  EXPECT_EQ(reward_banner_state().total, 12);
  EXPECT_EQ(world.record.lines().back(), "dev majestic +12");

  // Moves the clock on far enough for the first banner to end; otherwise the second pair could
  // join it and show 24.
  now += 10000;
  const dw::Reply second = chat(std::string(dw::kMajesticLine));
  ASSERT_EQ(second.messages.size(), 2u);
  EXPECT_EQ(total_of(second.messages[0]), dw::kDemoMajesticTotal + 17);
  EXPECT_EQ(total_of(second.messages[1]), dw::kDemoMajesticTotal + 24);
  EXPECT_EQ(reward_banner_state().total, 12) << "the first banner had ended: a new one of 12";
}

TEST_F(ClientMajestic, TotalsNearTheTopStopThere) {
  std::int32_t total = std::numeric_limits<std::int32_t>::max() - 6;
  const dw::Reply reply = dw::answer_majestic_line(total);
  ASSERT_EQ(reply.messages.size(), 2u);
  // From max - 6 the first rise of 5 still fits and gives max - 1. The second, 7, would overflow,
  // so it stops at max, and the caller's total is left there too.
  EXPECT_EQ(total_of(reply.messages[0]), std::numeric_limits<std::int32_t>::max() - 1);
  EXPECT_EQ(total_of(reply.messages[1]), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(total, std::numeric_limits<std::int32_t>::max());
}

}  // namespace
