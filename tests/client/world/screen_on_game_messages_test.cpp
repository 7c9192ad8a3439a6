// The game screen's message table: which ids it consumes and where a few of
// them lead.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "client/assets/clock.h"
#include "client/effects/effect_manager.h"
#include "client/world/map_data.h"
#include "client/world/screen_on_game.h"
#include "client/world/world_event_handlers.h"
#include "tests/client/game_fixture.h"

namespace {

// The first test runs this table twice, against two kinds of screen. An id the screen consumes
// belongs here, and it must not also appear among the refused ids of the second test.
const std::vector<std::uint32_t> kTableIds = {
    0x03203204, 0x03203205, 0x05080406, 0x05080407, 0x05080408, 0x0DF30752, 0x0EA03203,
    0x0EA03207, 0x0EA03205, 0x0FA314D0, 0x0FA314D6, 0x0FA314D7, 0x0FA314D8, 0x0FA314DB,
    0x0FA314DD, 0x0FA314E8, 0x0FA31501, 0x0FA40000, 0x0FC9420F, 0x0FC94217, 0x0FC94219,
    0x0FC94291, 0x12A01001, 0x1C000002, 0x1C000004, 0x1E000002, 0x220B2F01, 0x220B3001,
    0x27B314D1,
};

TEST(ScreenOnGameMessages, TableIdsAreConsumedEvenWithoutBytes) {
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  Screen_OnGame screen(&game);
  for (std::uint32_t id : kTableIds) {
    EXPECT_TRUE(screen.on_game_message(id, 0, nullptr, 0)) << std::hex << id;
  }
  // This screen has no game, and the call claims 64 bytes behind a null pointer. The id must still
  // be consumed, so neither the game nor the length can be relied on before use.
  Screen_OnGame orphan(nullptr);
  for (std::uint32_t id : kTableIds) {
    EXPECT_TRUE(orphan.on_game_message(id, 0, nullptr, 64)) << std::hex << id;
  }
}

TEST(ScreenOnGameMessages, OtherIdsAreLeftToTheSession) {
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  Screen_OnGame screen(&game);
  const std::uint8_t bytes[16] = {};
  // Several of these are direct neighbours of table ids: 0x0FA314DC lies between 0x0FA314DB and
  // 0x0FA314DD. Matching by range instead of by exact id would fail here.
  for (std::uint32_t id : {0u, 0x0FA314D9u, 0x0FA314DCu, 0x28010EEEu, 0x27B314D0u, 0xFFFFFFFFu}) {
    EXPECT_FALSE(screen.on_game_message(id, 0, bytes, sizeof bytes)) << std::hex << id;
    EXPECT_FALSE(game.screen_on_game_message(id, 0, bytes, sizeof bytes)) << std::hex << id;
  }
}

TEST(ScreenOnGameMessages, WorldEventsReachTheHandlers) {
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  game.map_data = std::make_unique<CMapData>(&game);
  game.map_data->set_pivot(100, 200);
  // Cleared so that the slots counted below come only from the volley.
  game.effects->clear();
  Screen_OnGame screen(&game);
  // Low byte first: the id 0x0FA314DB, the 16-bit value 0x0A35, then 110, 210, 120, 220 and 3.
  // That last 3 is the number of effect slots expected in use.
  std::uint8_t volley[16] = {0xDB, 0x14, 0xA3, 0x0F, 0x35, 0x0A, 110, 0, 210, 0, 120, 0, 220, 0, 3, 0};
  EXPECT_TRUE(screen.on_game_message(world_events::kMsgWorldEvent, 0, volley, sizeof volley));
  int used = 0;
  for (int i = 0; i < EffectManager::kSlots; ++i) used += game.effects->effect(i).used ? 1 : 0;
  EXPECT_EQ(used, 3);

  // Same layout idea: id 0x12A01001, the value 0x0F14, tile (110, 210), then kind 6, which must
  // end up in that cell.
  std::uint8_t ground[14] = {0x01, 0x10, 0xA0, 0x12, 0x14, 0x0F, 110, 0, 210, 0, 6, 0, 0, 0};
  EXPECT_TRUE(screen.on_game_message(world_events::kMsgGroundObject, 0, ground, sizeof ground));
  EXPECT_EQ(game.map_data->cell_at(110, 210)->ground_object_kind, 6);
}

}  // namespace
