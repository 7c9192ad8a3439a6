// The guide in the demo world on the client: the map enter's progress starts
// the tutorial, Skip as the bubble sends it ends it, and the idle guide then
// reminds of the character's unspent points within its first quiet window;
// after the welcome the camera demo holds on the 3D copy and is passed over
// on the demo map.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "client/map3d/view/switch_state.h"
#include "client/net/messages.h"
#include "client/windows/tutorial/navi.h"
#include "client/windows/tutorial/navi_state.h"
#include "tests/tools/dev_world/client_in_world.h"
#include "tools/dev_world/art_map3d.h"
#include "tools/dev_world/demo_contents.h"
#include "tools/dev_world/tutorial_service.h"
#include "tools/dev_world/world_generator.h"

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
    navi::set_voice_player_for_tests(nullptr);
    map3d::switch_state().on = false;
    navi::state() = navi::NaviState{};
    ClientWithBag::TearDown();
  }
  // The guide's frames over `ms` of the clock, 100 ms apart.
  void run_for(std::int64_t ms) {
    for (const std::int64_t until = now + ms; now < until; now += 100) navi::update(game);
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

TEST_F(ClientGuide, AfterTheWelcomeTheCameraDemoHoldsOnlyOnTheThreeDMaps) {
  // Every line a second long, so the steps keep their own display times.
  navi::set_voice_player_for_tests([](const std::string&) { return 1.0f; });
  struct Case {
    const char* map;
    bool three_d;
    int after_welcome;
  };
  const Case cases[] = {
      {dw::kDemoMapKey, false, dw::kDemoCameraStep + 1},
      {dw::kDemo3dMapKey, true, dw::kDemoCameraStep},
      {dw::kChasmMapKey, true, dw::kDemoCameraStep},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.map);
    chat(std::string(dw::kTutorialLine));
    game.map_key = c.map;
    map3d::switch_state().on = c.three_d;
    navi::update(game);
    ASSERT_TRUE(navi::is_running());
    ASSERT_EQ(navi::state().current_index, 0);
    run_for(5200);
    EXPECT_EQ(navi::state().current_index, c.after_welcome);
    if (!c.three_d) continue;
    // The demo's display time, then on to the walk.
    run_for(6000);
    EXPECT_EQ(navi::state().current_index, dw::kDemoCameraStep);
    run_for(1200);
    EXPECT_EQ(navi::state().current_index, dw::kDemoCameraStep + 1);
  }
}

}  // namespace
