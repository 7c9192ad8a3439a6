// The name plate over another player as the game's frame draws it, after the
// server's party, team event and alias notices have gone through the game's
// own notification dispatch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/core/settings/config_manager.h"
#include "tests/client/world/notify/notice_fixture.h"
#include "tests/support/recording_text.h"

namespace qm::test {
namespace {

constexpr std::uint16_t kAllyId = 88;

MessageBuilder party_event(std::int16_t event, std::int16_t result, const std::string& name) {
  MessageBuilder m(kNotifyId, 2978);
  m.i16(6, event).i16(8, result).i16(10, 0).text(12, name, 11);
  return m;
}

MessageBuilder member_list(const std::vector<std::string>& names) {
  MessageBuilder m(kNotifyId, 2978);
  m.i16(6, 5).i16(8, 0).i16(10, static_cast<std::int16_t>(names.size()));
  for (std::size_t i = 0; i < names.size(); ++i) m.text(12 + 11 * i, names[i], 11);
  return m;
}

MessageBuilder team_event(std::uint8_t active) {
  MessageBuilder m(kNotifyId, 3112);
  m.u8(6, active).i16(8, 1).i16(10, 2).i16(12, 0).i16(14, 0).i16(16, 10);
  return m;
}

MessageBuilder alias(const std::string& name, const std::string& shown) {
  MessageBuilder m(kNotifyId, 3197);
  m.u8(6, 1).u8(7, 1).length(3048);
  m.text(8, name, 11).text(19, shown, 65);
  return m;
}

class PlayerPlateState : public NoticeFixture {
 protected:
  void SetUp() override {
    NoticeFixture::SetUp();
    player->name = "Hero";
    stand_player_at(40, 40);
    game.map_key = "middleland";
    ConfigManager::get().display.namePlateStyle = 1;
    // Another player stands one tile east of the local player.
    MapCell& cell = *game.map_data->cell_at(41, 40);
    cell.object_id = kAllyId;
    cell.object_type = 1;
    cell.npc_type = -1;
    cell.name = "Ally";
    cell.animation.direction = 3;
  }
  void TearDown() override { ConfigManager::get().display.namePlateStyle = 0; }

  // The camera follows the player; far enough from the map's corner that
  // the whole screen lies on the map.
  void stand_player_at(int x, int y) {
    game.map_data->cell_at(player->x, player->y)->object_id = 0;
    player->x = x;
    player->y = y;
    game.map_data->cell_at(x, y)->object_id = kPlayerId;
  }
  void notice(const MessageBuilder& m) {
    ASSERT_TRUE(game.notify_dispatch(kNotifyId, m.data(), m.size()));
  }

  // The name line over the other player in one frame of the game screen:
  // the first drawn text that is one of the lines it may show; "" when none.
  std::string plate_name() {
    RecordingText text;
    screen->on_render();
    for (const RecordedText& t : text.texts()) {
      for (const char* line : {"Ally", "Ally, Party Member", "Sir Ally", "Sir Ally, Party Member",
                               "$%!#&?"}) {
        if (t.text == line) return t.text;
      }
    }
    return "";
  }
};

TEST_F(PlayerPlateState, PartyAndTeamNoticesDecideTheNameLine) {
  struct Step {
    const char* what;
    std::vector<MessageBuilder> notices;
    const char* map;
    const char* plate;
  };
  const Step steps[] = {
      {"no party", {}, "middleland", "Ally"},
      {"asked to join: the request is sent", {party_event(1, 1, "")}, "middleland", "Ally"},
      {"the player joins", {party_event(4, 1, "Hero")}, "middleland", "Ally"},
      {"the other player joins", {party_event(4, 1, "Ally")}, "middleland", "Ally, Party Member"},
      {"a member list without it", {member_list({"Hero", "Bob"})}, "middleland", "Ally"},
      {"a member list with it", {member_list({"Hero", "Ally"})}, "middleland",
       "Ally, Party Member"},
      {"an alias keeps the member", {alias("Ally", "Sir Ally")}, "middleland",
       "Sir Ally, Party Member"},
      {"the alias is cleared", {alias("Nobody", "Else")}, "middleland", "Ally, Party Member"},
      {"team event elsewhere", {team_event(1)}, "middleland", "Ally, Party Member"},
      {"team event on its map masks without the party", {}, "team", "$%!#&?"},
      {"team event over", {team_event(0)}, "team", "Ally, Party Member"},
      {"the other player withdraws", {party_event(6, 1, "Ally")}, "team", "Ally"},
      {"joins again", {party_event(4, 1, "Ally")}, "team", "Ally, Party Member"},
      {"the party is dissolved", {party_event(2, 0, "")}, "team", "Ally"},
      {"a list while not in a party", {member_list({"Hero", "Ally"})}, "team", "Ally"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    for (const MessageBuilder& m : step.notices) notice(m);
    game.map_key = step.map;
    EXPECT_EQ(plate_name(), step.plate);
  }
}

}  // namespace
}  // namespace qm::test
