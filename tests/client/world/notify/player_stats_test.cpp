// The full player stats message and the server configuration.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/client/world/notify/notice_fixture.h"

namespace {

using qm::test::MessageBuilder;

// Feeds hand-built stats and configuration messages to the game and checks where their values
// land: in the player, the magic stats or the server limits. The stats builder lays out a full
// message by byte offset, and small helpers hand the bytes straight to the game, while one test
// goes through the screen's message dispatch instead. Both kinds of message write the stat cap,
// the level limit and the warehouse capacity, so the later one decides them.
constexpr std::uint32_t kStatsId = 0x0FA40000;
constexpr std::uint32_t kConfigId = 0x0FA314E8;

class PlayerStats : public qm::test::NoticeFixture {
 protected:
  static MessageBuilder stats_message(const std::string& town) {
    MessageBuilder m(kStatsId, 0);
    // The body starts at offset 6. Neighbouring fields hold different values, so two swapped reads
    // cannot go unnoticed.
    m.i32(6, 1001).i32(10, 1002).i32(14, 1003).i32(18, 1004).i32(22, 1005).i32(26, 77);
    // Str, Int, Vit, Dex, Mag, Agi on the wire.
    m.i32(30, 21).i32(34, 22).i32(38, 23).i32(42, 24).i32(46, 25).i32(50, 26);
    // 40000 would come back as -25536 from a signed 16-bit read. The mask brings the experience
    // down to 852516352, which fits the signed field.
    m.u16(54, 40000).i32(61, 3000000000u & 0x7FFFFFFF).i32(65, 12).i32(69, 3).i32(73, 4242);
    // The town fills the 11 bytes from 77 to 87, which leaves several of the fields behind it
    // unaligned.
    m.text(77, town, 11).u8(88, 200).u16(89, 250).i32(91, 220).i16(95, 120).u8(97, 0xFE).i16(98, -4);
    return m;
  }
  void apply(const MessageBuilder& m) { game.apply_player_stats(m.data(), m.size()); }
  void configure(const MessageBuilder& m) { game.apply_server_configuration(m.data(), m.size()); }
};

TEST_F(PlayerStats, EveryFieldIsReadFromItsOffset) {
  game.accessory_bonuses = {1, 2, 3, 4, 5, 6, 7};
  apply(stats_message("vuzariv"));
  EXPECT_EQ(player->hp, 1001);
  EXPECT_EQ(player->mp, 1002);
  EXPECT_EQ(player->sp, 1003);
  EXPECT_EQ(game.magic_stats.player_value_a, 1004);
  EXPECT_EQ(game.magic_stats.player_value_b, 1005);
  EXPECT_EQ(player->level, 77);
  EXPECT_EQ(player->strength, 21);
  EXPECT_EQ(player->intelligence, 22);
  EXPECT_EQ(player->vitality, 23);
  EXPECT_EQ(player->dexterity, 24);
  EXPECT_EQ(player->magic, 25);
  EXPECT_EQ(player->agility, 26);
  EXPECT_EQ(player->stat_points, 40000);
  EXPECT_EQ(player->experience, 3000000000u & 0x7FFFFFFF);
  EXPECT_EQ(player->enemy_kills, 12);
  EXPECT_EQ(player->pk_count, 3);
  EXPECT_EQ(player->prize_gold, 4242);
  EXPECT_EQ(game.magic_stats.player_value_f, 200);
  EXPECT_EQ(game.server_config_stat_max, 250);
  EXPECT_EQ(game.magic_stats.limits.max_level, 220);
  EXPECT_EQ(game.magic_stats.limits.warehouse_capacity, 120);
  // The wire byte 0xFE is read as signed: 254 - 256 = -2.
  EXPECT_EQ(game.magic_stats.limits.name_plate, -2);
  EXPECT_EQ(game.magic_stats.limits.stats_value, -4);
  EXPECT_EQ(player->status_received, 1);
  // A stats message resets the first four bonuses and leaves the last three as they were.
  EXPECT_EQ(game.accessory_bonuses, (std::array<std::int32_t, 7>{0, 0, 0, 0, 5, 6, 7}));
}

TEST_F(PlayerStats, TownTextPrefixesAreCaseSensitive) {
  struct Case {
    const char* town;
    int vuzariv;
    int citizen;
    int hunter;
  };
  // A town that matches no prefix, be it empty, too short or in the wrong case, gives the flags 1,
  // 0, 1. Text after a full prefix changes nothing.
  const Case cases[] = {
      {"vuzariv", 1, 1, 0},       {"vururevid", 1, 1, 1},  {"zazuvi", 0, 1, 0},
      {"zarurodur", 0, 1, 1},     {"zarurodurXY", 0, 1, 1}, {"zazuvE", 1, 0, 1},
      {"Vuzariv", 1, 0, 1},       {"", 1, 0, 1},           {"vuza", 1, 0, 1},
      {"vuzarivxxxxxxxx", 1, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.town);
    apply(stats_message(c.town));
    EXPECT_EQ(player->is_vuzariv, c.vuzariv);
    EXPECT_EQ(player->is_citizen, c.citizen);
    EXPECT_EQ(player->is_hunter, c.hunter);
  }
}

TEST_F(PlayerStats, ShortMessageReadsZerosAndStillMarksTheStatsReceived) {
  player->hp = 50;
  apply(MessageBuilder(kStatsId, 0).i32(6, 9));
  EXPECT_EQ(player->hp, 9);
  EXPECT_EQ(player->mp, 0);
  EXPECT_EQ(game.server_config_stat_max, 0);
  // The missing town reads as empty text, so this follows the row for "" above.
  EXPECT_EQ(player->is_citizen, 0);
  EXPECT_EQ(player->status_received, 1);
}

TEST_F(PlayerStats, ReachesTheGameThroughTheScreensMessageTable) {
  const MessageBuilder m = stats_message("zazuvi");
  EXPECT_TRUE(screen->on_game_message(kStatsId, 0, m.data(), m.size()));
  EXPECT_EQ(player->hp, 1001);
  EXPECT_EQ(player->is_vuzariv, 0);
}

TEST_F(PlayerStats, ConfigurationStoresTheLimitsAndTrimsPlans) {
  player->base_stats = {98, 50, 100, 10, 99, 0};
  // The fourth plan lowers its stat, and a negative plan is never trimmed by the cap.
  player->pending_stat_changes = {5, 3, 0, -2, 4, 0};
  player->stat_points = 1;
  configure(MessageBuilder(kConfigId, 0).u16(6, 100).i32(8, 190).i16(12, 80).i16(14, 11).i16(16, 12).i16(18, 13));
  EXPECT_EQ(game.server_config_stat_max, 100);
  EXPECT_EQ(game.magic_stats.limits.max_level, 190);
  EXPECT_EQ(game.magic_stats.limits.warehouse_capacity, 80);
  EXPECT_EQ(game.magic_stats.limits.majestic_limit, 11);
  EXPECT_EQ(game.magic_stats.limits.level_up_limit_a, 12);
  EXPECT_EQ(game.magic_stats.limits.level_up_limit_b, 13);
  // Strength 98 + 5 keeps 2; Magic 99 + 4 keeps 1; the rest fit or plan no rise.
  EXPECT_EQ(player->pending_stat_changes, (std::array<std::int16_t, 6>{2, 3, 0, -2, 1, 0}));
  // Each trimmed plan gives its cut points back: 5 - 2 = 3 and 4 - 1 = 3, so 1 becomes 7.
  EXPECT_EQ(player->stat_points, 1 + 3 + 3);
  EXPECT_EQ(screen->top_notice_text, "Server configuration has been updated.");
  EXPECT_EQ(screen->top_notice_seconds, 5);
}

TEST_F(PlayerStats, ConfigurationWithoutAPlayerOnlyStoresTheLimits) {
  CPlayer* kept = game.player;
  // The pointer is null for this one call only and is put back before the checks.
  game.player = nullptr;
  configure(MessageBuilder(kConfigId, 0).u16(6, 120).i32(8, 200));
  game.player = kept;
  EXPECT_EQ(game.server_config_stat_max, 120);
  EXPECT_EQ(game.magic_stats.limits.max_level, 200);
  EXPECT_NE(screen->top_notice_text, "Server configuration has been updated.");
}

}  // namespace
