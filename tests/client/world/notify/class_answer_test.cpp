// The class answer: a granted class is kept on the player record and, when it
// changed, the player's object on the map takes the record's look again.
#include <gtest/gtest.h>

#include <cstdint>

#include "client/world/map/map_data.h"
#include "client/world/player/player_record.h"
#include "tests/client/world/notify/notice_fixture.h"
#include "tests/support/message_builder.h"

namespace {

using qm::test::MessageBuilder;

class ClassAnswerTest : public qm::test::NoticeFixture {
 protected:
  void answer(std::uint8_t granted, std::uint8_t chosen) {
    MessageBuilder m(qm::test::kNotifyId, 3159);
    m.u8(6, granted).u8(7, chosen).length(8);
    ASSERT_TRUE(game.notify_dispatch(qm::test::kNotifyId, m.data(), m.size()));
  }
  std::uint8_t drawn_first_byte() { return game.map_data->cell_at(10, 10)->drawing[0]; }
};

TEST_F(ClassAnswerTest, ANewClassIsStoredAndTheObjectTakesTheRecordsLook) {
  player->drawing[0] = 42;
  answer(1, 3);
  EXPECT_EQ(player->class_byte, 3);
  EXPECT_EQ(game.oathmere_branch, 3);
  EXPECT_EQ(game.map_data->cell_at(10, 10)->object_id, qm::test::kPlayerId);
  EXPECT_EQ(drawn_first_byte(), 42);

  // The same class again leaves the object as it is.
  player->drawing[0] = 43;
  answer(1, 3);
  EXPECT_EQ(drawn_first_byte(), 42);
}

TEST_F(ClassAnswerTest, ARefusalOrAPlayerOffTheMapChangesNoObject) {
  player->drawing[0] = 42;
  answer(0, 3);
  EXPECT_EQ(player->class_byte, 0);
  EXPECT_EQ(drawn_first_byte(), 0);

  game.map_data->cell_at(10, 10)->object_id = 0;
  answer(1, 2);
  EXPECT_EQ(player->class_byte, 2);
  EXPECT_EQ(game.map_data->cell_at(10, 10)->object_id, 0) << "not placed when it was not there";
}

}  // namespace
