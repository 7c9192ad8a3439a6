// The game screen's message table: which ids it consumes and where a few of
// them lead.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "client/assets/clock.h"
#include "client/core/game_records.h"
#include "client/effects/engine/effect_manager.h"
#include "client/world/map/map_data.h"
#include "client/world/screen/screen_on_game.h"
#include "client/world/screen/world_event_handlers.h"
#include "tests/client/game_fixture.h"

namespace {

// The first test sends these with no bytes at all, so an id belongs here only if the screen
// answers true for it even when there is no message body to read.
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
  Screen_OnGame orphan(nullptr);
  for (std::uint32_t id : kTableIds) {
    // A null pointer comes with a length of 64 here, so the answer must not depend on reading the
    // bytes, and this screen has no game to reach either.
    EXPECT_TRUE(orphan.on_game_message(id, 0, nullptr, 64)) << std::hex << id;
  }
}

TEST(ScreenOnGameMessages, OtherIdsAreLeftToTheSession) {
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  Screen_OnGame screen(&game);
  const std::uint8_t bytes[16] = {};
  // Three of these sit right beside table ids: 0x0FA314D9 follows 0x0FA314D8, 0x0FA314DC lies
  // between 0x0FA314DB and 0x0FA314DD, and 0x27B314D0 is one below 0x27B314D1. Matching a range
  // instead of exact values would fail here.
  for (std::uint32_t id : {0u, 0x0FA314D9u, 0x0FA314DCu, 0x28010EEEu, 0x27B314D0u, 0xFFFFFFFFu}) {
    EXPECT_FALSE(screen.on_game_message(id, 0, bytes, sizeof bytes)) << std::hex << id;
    EXPECT_FALSE(game.screen_on_game_message(id, 0, bytes, sizeof bytes)) << std::hex << id;
  }
}

TEST(ScreenOnGameMessages, NotificationsWithoutAHostAreConsumedQuietly) {
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  Screen_OnGame screen(&game);
  ASSERT_EQ(screen.notify_host(), nullptr);
  std::uint8_t bytes[64] = {};
  for (std::uint32_t id : {0x0FA314D0u, 0x0FC94217u, 0x0FC94219u, 0x1C000002u, 0x1C000004u,
                           0x1E000002u}) {
    // Just the low byte varies, such as 0xD0 for 0x0FA314D0, and the rest stays zero; the id is
    // passed as an argument, not taken from a complete header.
    bytes[0] = static_cast<std::uint8_t>(id);
    EXPECT_TRUE(screen.on_game_message(id, 0, bytes, sizeof bytes)) << std::hex << id;
  }
}

TEST(ScreenOnGameMessages, WorldEventsReachTheHandlers) {
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  game.map_data = std::make_unique<CMapData>(&game);
  game.map_data->set_pivot(100, 200);
  // Starts the slot count below from zero, so the 3 comes from the volley alone.
  game.effects->clear();
  Screen_OnGame screen(&game);
  // Little-endian fields: id 0x0FA314DB, type 0x0A35, then the 16-bit words 110, 210, 120, 220 and
  // 3. The last word matches the three slots counted below.
  std::uint8_t volley[16] = {0xDB, 0x14, 0xA3, 0x0F, 0x35, 0x0A, 110, 0, 210, 0, 120, 0, 220, 0, 3, 0};
  EXPECT_TRUE(screen.on_game_message(world_events::kMsgWorldEvent, 0, volley, sizeof volley));
  int used = 0;
  for (int i = 0; i < EffectManager::kSlots; ++i) used += game.effects->slot(i) != nullptr ? 1 : 0;
  EXPECT_EQ(used, 3);

  // Id 0x12A01001 and type 0x0F14, then tile (110, 210) and the kind 6, which must turn up in that
  // same cell.
  std::uint8_t ground[14] = {0x01, 0x10, 0xA0, 0x12, 0x14, 0x0F, 110, 0, 210, 0, 6, 0, 0, 0};
  EXPECT_TRUE(screen.on_game_message(world_events::kMsgGroundObject, 0, ground, sizeof ground));
  EXPECT_EQ(game.map_data->cell_at(110, 210)->ground_object_kind, 6);

  // The spectator shift clears the screen's pending flag.
  screen.spectator_shift_pending = 1;
  // Id 0x27B314D1, a zero type, the words 140 and 240, and a final byte 3. The pivot set to x 100
  // above must end one higher.
  std::uint8_t shift[11] = {0xD1, 0x14, 0xB3, 0x27, 0, 0, 140, 0, 240, 0, 3};
  EXPECT_TRUE(screen.on_game_message(world_events::kMsgSpectatorShift, 0, shift, sizeof shift));
  EXPECT_EQ(screen.spectator_shift_pending, 0);
  EXPECT_EQ(game.map_data->pivot_x, 101);
}

TEST(ScreenOnGameMessages, ActiveMapMarkersMarkCastTexts) {
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  game.map_data = std::make_unique<CMapData>(&game);
  game.map_data->set_pivot(100, 200);
  // Entry 20 is the one spell this test fills in; the cast bytes below carry 120 at offset 14,
  // which is 20 above 100.
  game.magic_table[20] = std::make_unique<CMagic>();
  game.magic_table[20]->name = "Bolt";
  Screen_OnGame screen(&game);
  std::array<std::uint8_t, kMapDrawingBytes> drawing{};
  std::array<std::uint8_t, kMapAppearanceBytes> appearance{};
  // The cast message carries a tile but no name, so an object named "Marked" has to stand on (110,
  // 210) before a marker's name can match it.
  ASSERT_TRUE(game.map_data->update_object(12001, 110, 210, 40, 1, drawing.data(),
                                           appearance.data(), "Marked", 0, 0, 0, 0, 0, 0, -1, 0,
                                           true));
  std::uint8_t cast[18] = {0xDB, 0x14, 0xA3, 0x0F, 0x0D, 0x0A, 110, 0, 210, 0, 0, 0, 0, 0, 120, 0, 0, 0};
  // Gives the kind of the lowest used slot, counting from 1, or 0 when none is used. The final
  // check therefore needs the third cast's kind to show in that lowest slot, not in a later one.
  const auto shown_kind = [&] {
    for (int i = 1; i < kFloatingTextSlots; ++i) {
      if (screen.floating_texts().is_used(i)) return int{screen.floating_texts().get_slot(i)->status_kind};
    }
    return 0;
  };
  screen.on_game_message(world_events::kMsgWorldEvent, 0, cast, sizeof cast);
  EXPECT_EQ(shown_kind(), 1);
  // The name alone is set first, with the active flag untouched, so the next cast shows that a
  // matching name is not enough.
  std::memcpy(screen.map_markers[7].name, "Marked", 6);
  screen.on_game_message(world_events::kMsgWorldEvent, 0, cast, sizeof cast);
  EXPECT_EQ(shown_kind(), 1) << "an inactive marker does not count";
  screen.map_markers[7].active = 1;
  screen.on_game_message(world_events::kMsgWorldEvent, 0, cast, sizeof cast);
  EXPECT_EQ(shown_kind(), 2);
}

}  // namespace

namespace {

// Writes the id low byte first over the fill, so 0x0FA314DB becomes DB 14 A3 0F. The size must be
// at least 4, as the writes are not bounds-checked.
std::vector<std::uint8_t> message(std::uint32_t id, std::size_t size, std::uint8_t fill) {
  std::vector<std::uint8_t> m(size, fill);
  for (std::size_t i = 0; i < 4; ++i) m[i] = static_cast<std::uint8_t>(id >> (8 * i));
  return m;
}

// Every prefix of each handler's message, in a buffer exactly that long, so a
// read past the end shows under a memory checker.
TEST(ScreenOnGameMessages, EveryTruncationIsTakenSafely) {
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  game.map_data = std::make_unique<CMapData>(&game);
  Screen_OnGame screen(&game);
  struct Case {
    std::uint32_t id;
    std::uint16_t type;
    std::size_t size;
  };
  const std::vector<Case> cases = {
      {world_events::kMsgWorldEvent, world_events::kEventItemDropped, 63},
      {world_events::kMsgWorldEvent, world_events::kEventItemPresent, 63},
      {world_events::kMsgWorldEvent, world_events::kEventCast, 20},
      {world_events::kMsgWorldEvent, world_events::kEventVolley, 16},
      {world_events::kMsgWorldEvent, world_events::kEventItemLabel, 81},
      {world_events::kMsgObjectAppearLeave, world_events::kAppears, 164},
      {world_events::kMsgObjectAppearLeave, world_events::kLeaves, 164},
      {world_events::kMsgGroundObject, world_events::kAppears, 14},
      {world_events::kMsgSpectatorShift, 0, 40},
      {world_events::kMsgWarehouseTakeOut, 1, 9},
  };
  for (const Case& c : cases) {
    // The fill decides what the 16-bit fields read as: 0, 0x0101 (257) or 0x6464 (25700), so
    // counts and coordinates take small and large values.
    for (std::uint8_t fill : {std::uint8_t{0}, std::uint8_t{0x01}, std::uint8_t{0x64}}) {
      // Pivot and effects are put back for each fill, because the spectator shift moves the pivot
      // and volleys use up effect slots.
      game.map_data->set_pivot(90, 90);
      game.effects->clear();
      for (std::size_t n = 0; n <= c.size; ++n) {
        // Built at full length and cut afterwards, since the type goes into bytes 4 and 5, which
        // the shortest prefixes do not have.
        std::vector<std::uint8_t> m = message(c.id, c.size, fill);
        m[4] = static_cast<std::uint8_t>(c.type);
        m[5] = static_cast<std::uint8_t>(c.type >> 8);
        m.resize(n);
        // Shrinking with resize keeps the old capacity, so a read past the end could still land
        // inside the allocation; this asks for one that fits.
        m.shrink_to_fit();
        EXPECT_TRUE(screen.on_game_message(c.id, 0, m.empty() ? nullptr : m.data(), m.size()));
      }
    }
  }
}

}  // namespace
