// The world event notices: banners, the world boss, the Slime King and its
// hunt board, God's Eye, title leaders and the plain announcements.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "client/world/map/map_data.h"
#include "client/world/render/world_boss_banner_state.h"
#include "tests/client/world/notify/event_notice_fixture.h"

namespace {

using qm::test::MessageBuilder;

// Sends world event notices through the dispatcher and checks what they leave in the game, its map
// data and the game screen. Messages are built by byte offset, with the fields starting at 6, and
// the fixture's helpers lay out the boss and God's Eye ones. Within a test, later messages often
// build on the state left by earlier ones, so their order matters. The clock is moved by hand,
// which lets deadlines be compared exactly.
constexpr std::uint16_t kWorldBoss = 3071;
constexpr std::uint16_t kCrusadeOn = 3185;
constexpr std::uint16_t kCrusadeOff = 3186;
constexpr std::uint16_t kTimedAnnouncement = 3187;
constexpr std::uint16_t kHuntBoard = 3188;
constexpr std::uint16_t kTopNotice = 3189;
constexpr std::uint16_t kSlimeKing = 3190;
constexpr std::uint16_t kStripText = 3191;
constexpr std::uint16_t kTitleLeaders = 3196;
constexpr std::uint16_t kGodsEye = 3199;
constexpr char kGodsEyeBanner[] = "sprites/interface/gods_eye_banner.png";

class EventWorldNotices : public qm::test::EventNoticeTest {
 protected:
  // The place fills the 24 bytes from 8 to 31, and three words follow: 90 is the delay in seconds
  // before the boss appears, while 11 and 22 are expected in boss_event_values[1] and [2]. A
  // caller can set a word again on the returned builder to replace it.
  MessageBuilder boss(std::uint8_t state, std::uint8_t type, const std::string& place) {
    return message(kWorldBoss)
        .u8(6, state)
        .u8(7, type)
        .text(8, place, 24)
        .u16(32, 90)
        .u16(34, 11)
        .u16(36, 22);
  }
  // The length is a 22-byte head plus 120 markers of 6 bytes: 22 + 720 = 742. A marker is a signed
  // x, a signed y and a kind byte, with its sixth byte left unset.
  MessageBuilder gods_eye(std::uint8_t on, std::uint8_t reset, std::uint8_t count,
                          std::uint8_t no_banner = 0) {
    MessageBuilder m = message(kGodsEye)
                           .u8(6, on)
                           .u8(7, reset)
                           .u8(8, count)
                           .u8(9, no_banner)
                           .text(10, "arena", 11)
                           .length(742);
    // All 120 markers are filled whatever the count says, so the size of the resulting list shows
    // how many the handler chose to take. Marker i has x equal to i, which tells them apart.
    for (int i = 0; i < 120; ++i) {
      m.i16(22 + 6 * i, static_cast<std::int16_t>(i)).i16(24 + 6 * i, -5).u8(26 + 6 * i, 2);
    }
    return m;
  }
  // A living object and a corpse of the type in the cell at the tile.
  void place(int x, int y, std::uint16_t id, std::int16_t type) {
    MapCell& cell = *game.map_data->cell_at(x, y);
    cell.object_id = id;
    cell.object_type = type;
    cell.name = "obj";
    game.map_data->x_by_id[id] = x;
    game.map_data->y_by_id[id] = y;
    cell.corpse_id = static_cast<std::uint16_t>(id + 1);
    cell.corpse_type = type;
    cell.corpse_name = "dead";
    // The corpse's lookup entries hold negated coordinates under id + 1: object 500 at (20, 20)
    // gives -20 for 501. Both ids therefore start out nonzero, and a later 0 proves they were
    // cleared.
    game.map_data->x_by_id[id + 1] = -x;
    game.map_data->y_by_id[id + 1] = -y;
  }
};

TEST_F(EventWorldNotices, BannerNoticesStartTheirBanner) {
  struct Case {
    std::uint16_t sub_code;
    const char* image;
  };
  const std::vector<Case> cases = {{3115, "sprites/royalpass/teamvsteam.png"},
                                   {3117, "sprites/royalpass/gladiator_arena.png"},
                                   {3120, "sprites/royalpass/capturetheflag.png"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sub_code);
    clear_banner();
    ASSERT_TRUE(notify(message(c.sub_code)));
    EXPECT_EQ(banner(), c.image);
    EXPECT_EQ(screen->event_banner.shown_ms, static_cast<std::uint64_t>(now));
  }
}

TEST_F(EventWorldNotices, WorldBossStatesFillTheBossFields) {
  // Fetched once but read after each message, so it has to refer to the screen's own fields; a
  // copy would keep showing the old values.
  WorldBossFields b = world_boss_fields(*screen);
  ASSERT_TRUE(notify(boss(0, 73, "dungeon")));
  EXPECT_EQ(b.upcoming, 1);
  EXPECT_EQ(b.kind, 73);
  EXPECT_EQ(b.upcoming_place, "dungeon");
  // The 90 seconds in the message become a deadline of now + 90000 ms.
  EXPECT_EQ(b.appear_ms, static_cast<std::uint64_t>(now + 90000));
  EXPECT_EQ(sounds(), (std::vector<std::pair<int, int>>{{2, 25}}));

  now += 1000;
  ASSERT_TRUE(notify(boss(1, 66, "middleland")));
  EXPECT_EQ(b.upcoming, 0);
  EXPECT_EQ(b.awakened, 1);
  EXPECT_EQ(b.awakened_ms, static_cast<std::uint64_t>(now));
  EXPECT_EQ(b.awakened_place, "middleland");
  EXPECT_EQ(b.kind, 66);
  EXPECT_EQ(screen->boss_event_values[1], 11);
  EXPECT_EQ(screen->boss_event_values[2], 22);
  EXPECT_EQ(b.defeat_end_ms, 0u);

  // The defeated message names the boss from the stored type, not its own.
  ASSERT_TRUE(notify(boss(2, 105, "")));
  EXPECT_EQ(b.awakened, 0);
  // The awakening message stored type 66, which gives the Wyvern, although the defeated message
  // itself carried 105. The text gets a deadline 8000 ms ahead.
  EXPECT_EQ(b.defeat_text, "Wyvern Has Been Defeated");
  EXPECT_EQ(b.defeat_end_ms, static_cast<std::uint64_t>(now + 8000));
}

TEST_F(EventWorldNotices, WorldBossProgressStartsABannerlessBossOnlyWhenNoneIsActive) {
  WorldBossFields b = world_boss_fields(*screen);
  ASSERT_TRUE(notify(boss(4, 101, "icebound")));
  EXPECT_EQ(b.awakened, 1);
  // Progress for a boss not yet active records its kind and place but no start time, where state 1
  // would store the current time.
  EXPECT_EQ(b.awakened_ms, 0u);
  EXPECT_EQ(b.awakened_place, "icebound");
  EXPECT_EQ(b.kind, 101);
  EXPECT_EQ(screen->boss_event_values[1], 11);

  // With a boss already active, only the two values follow the message. They are changed to 1 and
  // 2 here so that the update shows, while kind and place must stay those of the first boss.
  ASSERT_TRUE(notify(boss(4, 66, "elsewhere").u16(34, 1).u16(36, 2)));
  EXPECT_EQ(b.kind, 101);
  EXPECT_EQ(b.awakened_place, "icebound");
  EXPECT_EQ(screen->boss_event_values[1], 1);
  EXPECT_EQ(screen->boss_event_values[2], 2);

  ASSERT_TRUE(notify(boss(7, 66, "elsewhere")));
  EXPECT_EQ(b.awakened, 1) << "an unknown state changes nothing";
  ASSERT_TRUE(notify(boss(3, 0, "")));
  EXPECT_EQ(b.awakened, 0);
  EXPECT_EQ(b.upcoming, 0);
}

TEST_F(EventWorldNotices, BossSpawnAndCancelClearTheSlimeKingObjectsOnly) {
  for (const std::uint8_t state : {std::uint8_t{1}, std::uint8_t{3}}) {
    SCOPED_TRACE(int{state});
    // Placed again on each pass, because the pass before removed the type 105 object and its
    // corpse. The type 66 neighbour shows that removal goes by type and does not empty the whole
    // map.
    place(20, 20, 500, 105);
    place(21, 20, 600, 66);
    ASSERT_TRUE(notify(boss(state, 105, "slimeland")));
    const MapCell& king = *game.map_data->cell_at(20, 20);
    EXPECT_EQ(king.object_type, 0);
    EXPECT_EQ(king.object_id, 0);
    EXPECT_EQ(king.corpse_type, 0);
    EXPECT_EQ(king.corpse_id, 0);
    // The id lookups have to be cleared along with the cell, for the living id 500 and the corpse
    // id 501 alike, or they would still point at a tile that no longer holds them.
    EXPECT_EQ(game.map_data->x_by_id[500], 0);
    EXPECT_EQ(game.map_data->x_by_id[501], 0);
    const MapCell& other = *game.map_data->cell_at(21, 20);
    EXPECT_EQ(other.object_type, 66);
    EXPECT_EQ(other.corpse_type, 66);
    EXPECT_EQ(game.map_data->x_by_id[600], 21);
  }
}

TEST_F(EventWorldNotices, SlimeKingRemovalWithoutAMapDoesNothing) {
  game.map_data.reset();
  // Called directly and then through a boss message: removal must accept a null map, and the
  // message must still go on to set the boss fields.
  game.remove_slime_king_objects();
  ASSERT_TRUE(notify(boss(1, 105, "slimeland")));
  EXPECT_EQ(world_boss_fields(*screen).awakened, 1);
}

TEST_F(EventWorldNotices, SlimeKingAndHuntBoardFillTheScreenState) {
  // Byte 6 sets the active state and byte 7 decides about the banner, so the first message
  // activates the event without showing one.
  ASSERT_TRUE(notify(message(kSlimeKing).u8(6, 1).u8(7, 0)));
  EXPECT_EQ(game.slime_king_active, 1);
  EXPECT_EQ(banner(), "");
  ASSERT_TRUE(notify(message(kSlimeKing).u8(6, 1).u8(7, 1)));
  EXPECT_EQ(banner(), "sprites/royalpass/slimeking.png");

  MessageBuilder hunt = message(kHuntBoard);
  // The counts run from -3 to 8, so reading them as unsigned would fail. The twelfth is at 6 + 2 *
  // 11 = 28 and ends just before the byte at 30.
  for (int i = 0; i < 12; ++i) hunt.i16(6 + 2 * i, static_cast<std::int16_t>(i - 3));
  hunt.u8(30, 2).u8(31, 9).u8(32, 0xA5);
  ASSERT_TRUE(notify(hunt));
  EXPECT_EQ(screen->slime_hunt_counts[0], -3);
  EXPECT_EQ(screen->slime_hunt_counts[11], 8);
  EXPECT_EQ(screen->slime_hunt_winner, 2);
  EXPECT_EQ(screen->slime_hunt_active, 1);
  EXPECT_EQ(screen->slime_hunt_pedestals, 0xA5);
  // The deposit event's fields are filled from the same message as the hunt board, so a change to
  // one set's offsets has to keep the other in step.
  EXPECT_EQ(screen->deposit_event_active, 1);
  EXPECT_EQ(screen->deposit_altars_done, 0xA5);
  EXPECT_EQ(screen->deposit_values[11], 8);
}

TEST_F(EventWorldNotices, GodsEyeLastsFourSecondsAfterItsLastUpdate) {
  ASSERT_TRUE(notify(gods_eye(1, 1, 3)));
  EXPECT_EQ(game.gods_eye_expiry_ms, now + 4000);
  EXPECT_EQ(game.gods_eye_map_key, "arena");
  ASSERT_EQ(game.gods_eye.size(), 3u);
  EXPECT_EQ(game.gods_eye[2].x, 2);
  EXPECT_EQ(game.gods_eye[2].y, -5);
  EXPECT_EQ(game.gods_eye[2].kind, 2);
  EXPECT_EQ(banner(), kGodsEyeBanner);

  now += 3000;
  clear_banner();
  ASSERT_TRUE(notify(gods_eye(1, 0, 2)));
  // Each update moves the expiry to 4000 ms after its own arrival instead of extending the old
  // deadline: 3000 ms later, it is 3000 ms further on.
  EXPECT_EQ(game.gods_eye_expiry_ms, now + 4000);
  EXPECT_EQ(game.gods_eye.size(), 5u) << "without a reset the markers are added";
  EXPECT_EQ(banner(), "") << "once per run";

  // Switching off drops the expiry, the markers and the record of the banner, so the next message
  // begins a new run.
  ASSERT_TRUE(notify(gods_eye(0, 0, 0)));
  EXPECT_EQ(game.gods_eye_expiry_ms, 0);
  EXPECT_TRUE(game.gods_eye.empty());
  EXPECT_EQ(game.gods_eye_banner_shown, 0);
  ASSERT_TRUE(notify(gods_eye(1, 1, 1, 1)));
  EXPECT_EQ(banner(), "") << "the server asked for no banner";
  // The banner is recorded as shown even when the message suppressed it.
  EXPECT_EQ(game.gods_eye_banner_shown, 1);
}

TEST_F(EventWorldNotices, GodsEyeMarkersNeverPassOneFullList) {
  ASSERT_TRUE(notify(gods_eye(1, 1, 255)));
  EXPECT_EQ(game.gods_eye.size(), 120u);
  // Without a reset, 50 more markers on a list of 120 add nothing. A reset empties the list first,
  // which is why the next message ends with exactly 4.
  ASSERT_TRUE(notify(gods_eye(1, 0, 50)));
  EXPECT_EQ(game.gods_eye.size(), 120u);
  ASSERT_TRUE(notify(gods_eye(1, 1, 4)));
  EXPECT_EQ(game.gods_eye.size(), 4u);
}

TEST_F(EventWorldNotices, TitleLeadersFillValidSlotsAndClearTheRest) {
  game.titles.leaders[40].name = "Stale";
  game.titles.leaders[40].counter = 3;
  // The length is 8 + 16 * 77 = 1240. An entry is a signed slot byte, ten bytes of name and, from
  // its twelfth byte on, a 32-bit counter.
  MessageBuilder m = message(kTitleLeaders).i16(6, 4).length(1240);
  // Slots run from 0 to 76, so 77 and -1 are the nearest values outside on either side.
  // "TenLetters" fills its field with no terminator, so the name must stop at ten characters.
  const std::vector<std::pair<std::int8_t, const char*>> entries = {
      {0, "First"}, {76, "TenLetters"}, {77, "Outside"}, {-1, "Negative"}};
  for (std::size_t i = 0; i < entries.size(); ++i) {
    m.u8(8 + 16 * i, static_cast<std::uint8_t>(entries[i].first))
        .text(9 + 16 * i, entries[i].second, 10)
        .u32(20 + 16 * i, static_cast<std::uint32_t>(1000 + i));
  }
  ASSERT_TRUE(notify(m));
  EXPECT_EQ(game.titles.leaders[0].name, "First");
  EXPECT_EQ(game.titles.leaders[0].counter, 1000);
  EXPECT_EQ(game.titles.leaders[76].name, "TenLetters");
  EXPECT_EQ(game.titles.leaders[76].counter, 1001);
  EXPECT_EQ(game.titles.leaders[40].name, "");
  EXPECT_EQ(game.titles.leaders[40].counter, 0);
  EXPECT_EQ(game.titles.leaders_time, static_cast<std::int32_t>(now));

  // A count past 77 reads no further than the 77 entries the message holds.
  MessageBuilder many = message(kTitleLeaders).i16(6, 32767).length(1240);
  // Entry 76 starts at 8 + 16 * 76 = 1224 and ends at 1240, the last one that fits. The unset
  // entries before it are zeros and so name slot 0.
  many.u8(8 + 16 * 76, 5).text(9 + 16 * 76, "Last", 10);
  ASSERT_TRUE(notify(many));
  EXPECT_EQ(game.titles.leaders[5].name, "Last");
  EXPECT_EQ(game.titles.leaders[0].name, "") << "entry 0 names slot 0 with an empty name";
}

TEST_F(EventWorldNotices, TitleLeadersNeedTheirWholeMessageAndReadAtMost77Entries) {
  struct Case {
    const char* name;
    std::size_t length;
    std::int16_t count;
    bool stored;  // the entry at index 0 replaces the old leaders
    bool past_77;  // the entry beyond the 77th is read
  };
  const Case cases[] = {
      {"one byte short", 1239, 1, false, false},
      {"exactly whole", 1240, 1, true, false},
      {"count 100 reads 77", 1300, 100, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game.titles.leaders.fill({});
    game.titles.leaders[40].name = "Stale";
    // A time other than the current one, so that a message dropped for its length can be seen to
    // leave the stamp alone as well as the leaders.
    game.titles.leaders_time = 5;
    MessageBuilder m = message(kTitleLeaders).i16(6, c.count).length(c.length);
    m.u8(8, 3).text(9, "Leader", 10);
    // Only the 1300-byte message has room for a 78th entry, at 1240 to 1255. Its count of 100
    // would reach that entry if reading were bounded by count and length alone.
    if (c.length > 8 + 16 * 78) m.u8(8 + 16 * 77, 12).text(9 + 16 * 77, "Extra", 10);
    // A message one byte short is still reported as handled; it just changes nothing.
    ASSERT_TRUE(notify(m));
    EXPECT_EQ(game.titles.leaders[3].name, c.stored ? "Leader" : "");
    EXPECT_EQ(game.titles.leaders[40].name, c.stored ? "" : "Stale");
    EXPECT_EQ(game.titles.leaders_time, c.stored ? static_cast<std::int32_t>(now) : 5);
    EXPECT_EQ(game.titles.leaders[12].name, c.past_77 ? "Extra" : "");
  }
}

TEST_F(EventWorldNotices, PlainAnnouncementsReachTheirPlaces) {
  ASSERT_TRUE(notify(message(kCrusadeOn)));
  EXPECT_EQ(screen->crusade_active, 1);
  ASSERT_TRUE(notify(message(kCrusadeOff)));
  EXPECT_EQ(screen->crusade_active, 0);

  // The text is 140 characters long but 128 are kept, so longer announcements are cut and not
  // refused.
  ASSERT_TRUE(notify(message(kTimedAnnouncement).text(6, std::string(140, 'x'), 140)));
  ASSERT_EQ(screen->announcements.size(), 1u);
  EXPECT_EQ(screen->announcements.front().text, std::string(128, 'x'));
  EXPECT_EQ(screen->announcements.front().seconds, 8);

  ASSERT_TRUE(notify(message(kTopNotice).text(6, "Boss soon", 20)));
  EXPECT_EQ(screen->top_notice_text, "Boss soon");
  EXPECT_EQ(screen->top_notice_seconds, 8);
  EXPECT_EQ(sounds(), (std::vector<std::pair<int, int>>{{2, 25}}));

  // Moves the clock so that the time checked below must come from this message's arrival.
  now += 777;
  // An unterminated text stops at the message's end.
  ASSERT_TRUE(notify(message(kStripText).text(6, "Deposit open", 12)));
  EXPECT_EQ(screen->deposit_notice, "Deposit open");
  EXPECT_EQ(screen->deposit_notice_ms, static_cast<std::int32_t>(now));
}

TEST_F(EventWorldNotices, ScreenNoticesWithoutAGameScreenChangeNothing) {
  // The reset takes the game screen away, so the pointers kept to it and to the player are cleared
  // with it.
  GameModeManager::instance().reset();
  game.player = nullptr;
  screen = nullptr;
  ASSERT_EQ(get_game_screen(), nullptr);
  for (const std::uint16_t code :
       {std::uint16_t{3152}, std::uint16_t{3115}, std::uint16_t{3185}, std::uint16_t{3187},
        std::uint16_t{3188}, std::uint16_t{3191}, std::uint16_t{3071}, std::uint16_t{3190}}) {
    SCOPED_TRACE(code);
    // The fields are nonzero, so a handler that went ahead without a screen would have something
    // to store. The notices still count as handled.
    EXPECT_TRUE(notify(message(code).u32(6, 1).u32(10, 1).length(40)));
  }
  // This flag belongs to the game and not to the screen, yet it too stays unset without one, and
  // no sessions file is written.
  EXPECT_EQ(game.slime_king_active, 0);
  EXPECT_FALSE(std::filesystem::exists(sessions_path()));
}

}  // namespace
