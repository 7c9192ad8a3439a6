// The guide in the demo world on the client: the map enter's progress starts
// the tutorial, Skip as the bubble sends it ends it, and the idle guide then
// reminds of the character's unspent points within its first quiet window.
#include <gtest/gtest.h>

#include <cstdint>

#include "client/net/messages.h"
#include "client/windows/tutorial/navi.h"
#include "tests/tools/dev_world/client_in_world.h"

namespace {

namespace dw = qm::dev_world;
namespace navi = qm::client::navi;
using dw::Bytes;

class ClientGuide : public dw::test_world::ClientWithBag {
 protected:
  void SetUp() override {
    navi::state() = navi::NaviState{};
    ClientWithBag::SetUp();
  }
  void TearDown() override {
    navi::state() = navi::NaviState{};
    ClientWithBag::TearDown();
  }
  // The progress command the bubble's Skip sends.
  void skip(int step) {
    Bytes m(qm::shared::net::kCommonCommandSize, 0);
    make_common_command(m.data(), navi::kCmdProgress, static_cast<std::int16_t>(start.x),
                        static_cast<std::int16_t>(start.y), 0);
    qm::shared::net::put_u32(m.data() + 11, static_cast<std::uint32_t>(step));
    qm::shared::net::put_u32(m.data() + 15, static_cast<std::uint32_t>(navi::ProgressValue::skipped));
    to_client(service->handle(connection, m, 7000));
  }
};

TEST_F(ClientGuide, AfterSkipTheIdleGuideRemindsOfTheUnspentPoints) {
  ASSERT_TRUE(navi::state().progress_known) << "the map enter told the guide where the player stands";
  navi::update(game);
  EXPECT_TRUE(navi::is_running());
  EXPECT_EQ(navi::state().current_index, 0);

  skip(0);
  ASSERT_TRUE(navi::state().finished);
  const std::int64_t idle_from = now;
  while (navi::state().note_text.empty() && now < idle_from + 30000) {
    navi::update(game);
    now += 100;
  }
  EXPECT_EQ(navi::state().note_text, "You have 12 stat points to spend.");
  EXPECT_GE(now - idle_from, 20000);
  EXPECT_LE(now - idle_from, 24100);
}

}  // namespace
