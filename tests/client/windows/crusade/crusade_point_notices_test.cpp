// The commander's marks arriving as notices through the game's dispatcher:
// the teleport point and the build spot, and what a message cut short does.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "client/windows/items/travel_manager.h"
#include "client/world/player/player_record.h"
#include "tests/client/world/notify/game_screen_notice_fixture.h"
#include "tests/support/message_builder.h"
#include "tests/support/net_log_capture.h"

namespace {

using qm::test::MessageBuilder;

// Feeds notices 3167 and 3168 to the game's dispatcher and checks the marks they leave in the
// travel manager and the player's record. The fixture fills both with known values first, so an
// ignored message shows as nothing changed.
constexpr std::uint32_t kNotify = 0x0FA314D0;

class CrusadePoints : public qm::test::GameScreenNoticeTest {
 protected:
  CrusadePoints() {
    TravelManager& travel = TravelManager::instance();
    travel.target_x = 77;
    travel.target_y = 88;
    travel.target_map = "middleland";
    travel.marked_map = "aresden";
    player().crusade_site_x = 12;
    player().crusade_site_y = 25;
  }
  // The travel manager is a single instance that outlives the test, so its marks are taken back
  // here or later tests would start with them.
  ~CrusadePoints() override {
    TravelManager& travel = TravelManager::instance();
    travel.target_x = travel.target_y = -1;
    travel.target_map.clear();
    travel.marked_map.clear();
  }
  void deliver(const MessageBuilder& m) { game.on_game_message(m.size(), m.data()); }
};

TEST_F(CrusadePoints, ShortMarksAreIgnoredWithALoggedError) {
  struct Case {
    const char* name;
    MessageBuilder message;
    const char* logged;
  };
  // The head is 6 bytes and x ends at 8, so y needs 10; the build spot row stops at 9, halfway
  // through y. The x sent is -1, so acting on x before checking the length would show up as
  // changed marks.
  const Case cases[] = {
      {"teleport point without y", MessageBuilder(kNotify, 3167).i16(6, -1), "teleport point of 8 bytes ignored"},
      {"teleport point head only", MessageBuilder(kNotify, 3167), "teleport point of 6 bytes ignored"},
      {"build spot without y", MessageBuilder(kNotify, 3168).i16(6, -1).u8(8, 0), "build spot of 9 bytes ignored"},
  };
  for (const Case& c : cases) {
    // A new capture for each row keeps the count of one from including earlier rows.
    qm::test::LogCapture log;
    deliver(c.message);
    EXPECT_EQ(log.count_in("client.log", c.logged), 1u) << c.name;
    const TravelManager& travel = TravelManager::instance();
    EXPECT_EQ(travel.target_x, 77) << c.name;
    EXPECT_EQ(travel.target_map, "middleland") << c.name;
    EXPECT_EQ(travel.marked_map, "aresden") << c.name;
    EXPECT_EQ(player().crusade_site_x, 12) << c.name;
    EXPECT_EQ(player().crusade_site_y, 25) << c.name;
  }
}

TEST_F(CrusadePoints, ABuildSpotWithoutItsMapNameKeepsWhatItHolds) {
  // The name stops after 5 bytes, at byte 15 of the message, and those 5 are kept rather than the
  // whole message refused.
  deliver(MessageBuilder(kNotify, 3168).i16(6, 40).i16(8, 41).text(10, "2ndmi", 5));
  EXPECT_EQ(player().crusade_site_x, 40);
  EXPECT_EQ(player().crusade_site_y, 41);
  EXPECT_EQ(TravelManager::instance().marked_map, "2ndmi");
}

TEST_F(CrusadePoints, ANegativeCoordinateTakesTheBuildSpotAway) {
  for (const auto& [x, y] : {std::pair<std::int16_t, std::int16_t>{-1, 30}, {30, -7}, {-5, -5}}) {
    // Put back for each row, because the row before has left -1 in both.
    player().crusade_site_x = 12;
    player().crusade_site_y = 25;
    // One negative coordinate is enough to clear both, as (30, -7) shows, and the map name sent
    // along is dropped too.
    deliver(MessageBuilder(kNotify, 3168).i16(6, x).i16(8, y).text(10, "2ndmiddle", 11));
    EXPECT_EQ(player().crusade_site_x, -1) << x << "," << y;
    EXPECT_EQ(player().crusade_site_y, -1) << x << "," << y;
    EXPECT_EQ(TravelManager::instance().marked_map, "");
  }
}

}  // namespace
