// Player state notifications: stored values, mode lines, majestic points,
// the last hit, and the position check's resynchronisation request.
#include <gtest/gtest.h>

#include <limits>

#include "client/assets/clock.h"
#include "client/windows/npc/dialog_box_noticement.h"
#include "client/ui/hud/hud_services.h"
#include "client/windows/reward_banner/reward_banner.h"
#include "client/windows/mounts/mount_data.h"
#include "tests/client/world/notify/player_notices_fixture.h"

namespace qm::test {
namespace {

using Lines = std::vector<std::pair<std::string, int>>;

// Feeds player-state messages to a game with a live screen and checks the record, the stored
// notice values, the event log, the sounds and the bytes sent to the scripted server. Most tests
// call the family handler directly; the observer, map marker and mount tests deliver through the
// game's own message entry and so cover the dispatch as well. Two clocks matter: clock_ms stands
// for the shared time source that spaces the position requests and stamps the hits, while
// game.now_ms is the frame time used by the observer and marker notices. Payload fields start at
// byte 6, after the id and the sub-code.
std::uint32_t le32(const Bytes& b, std::size_t at) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < 4; ++i) v |= std::uint32_t(b.at(at + i)) << (8 * i);
  return v;
}

// ---------------------------------------------------------------- stored values

TEST_F(PlayerNoticesTest, StoresEachValueWhereItBelongs) {
  struct Case {
    std::uint16_t sub_code;
    MessageBuilder payload;
    // Each row sets one of the two member pointers and leaves the other null; the set one tells
    // where the value must land.
    std::int32_t CPlayer::*player_field;
    std::int32_t PlayerNoticeState::*state_field;
    std::int32_t expected;
  };
  // The rows run in order on one game, so the second prize gold row shows -77 replacing the
  // earlier 77 with 0. Reputation, by contrast, keeps its negative value.
  const Case cases[] = {
      {2665, message(2665).i32(6, 4321), &CPlayer::contribution, nullptr, 4321},
      {2895, message(2895).i32(6, 77), &CPlayer::prize_gold, nullptr, 77},
      {2895, message(2895).i32(6, -77), &CPlayer::prize_gold, nullptr, 0},
      {2898, message(2898).i16(6, -5), nullptr, &PlayerNoticeState::server_value_b, -5},
      {2906, message(2906).i32(6, 99), &CPlayer::enemy_kills, nullptr, 99},
      {3014, message(3014).i32(6, -300), &CPlayer::reputation, nullptr, -300},
      {3114, message(3114).i32(6, 12), &CPlayer::wanted, nullptr, 12},
  };
  for (const Case& c : cases) {
    state(c.sub_code, c.payload);
    const std::int32_t got =
        c.player_field != nullptr ? p->*c.player_field : game.player_notices.*c.state_field;
    EXPECT_EQ(got, c.expected) << c.sub_code;
  }
  // Checked after all rows: storing these values posts no line and plays no sound.
  EXPECT_TRUE(lines().empty());
  EXPECT_TRUE(AudioManager::instance().sound_requests().empty());
}

TEST_F(PlayerNoticesTest, StatValuesTakeFiveWordsInOrderAndWantedClearsItsCompanion) {
  // Starts non-zero so that the 0 expected at the end shows that the wanted notice cleared it.
  game.player_notices.wanted_companion = 3;
  state(3058, message(3058).i32(6, 1).i32(10, 2).i32(14, 3).i32(18, 4).i32(22, 5));
  EXPECT_EQ(game.player_notices.stat_values, (std::array<std::int32_t, 5>{1, 2, 3, 4, 5}));
  state(3114, message(3114).i32(6, 8));
  EXPECT_EQ(game.player_notices.wanted_companion, 0);
}

TEST_F(PlayerNoticesTest, ShortMessagesReadZerosAndNoRecordChangesNothing) {
  p->contribution = 5;
  // One byte of the four is not enough for a value, so it reads as 0, and that 0 is stored over
  // the 5: a short message is not skipped.
  state(2665, MessageBuilder(kNotifyId, 2665).length(7));
  EXPECT_EQ(p->contribution, 0);
  // Twelve bytes hold the first word, at 6 to 9, and only half of the second. The first is kept
  // and the last reads as 0.
  state(3058, MessageBuilder(kNotifyId, 3058).i32(6, 9).length(12));
  EXPECT_EQ(game.player_notices.stat_values[0], 9);
  EXPECT_EQ(game.player_notices.stat_values[4], 0);
  // Every handler on a header-only message: nothing crashes.
  for (std::uint16_t sub : {2665, 2894, 2895, 2896, 2897, 2898, 2906, 2930, 2931, 2932, 2986, 3013,
                            3014, 3058, 3060, 3061, 3063, 3114, 3142, 3192, 3878, 3879}) {
    state(sub, MessageBuilder(kNotifyId, sub).length(6));
  }
  // Without a record the notices touch neither the old record nor the
  // position checks that count against it.
  CPlayer* record = game.player;
  const std::int32_t contribution = record->contribution;
  // The header-only 3192 in the loop above may already have moved these counters, so they are
  // compared with a snapshot and not with zero.
  const auto calls = game.resync_calls;
  const auto requests = game.resync_requests;
  game.player = nullptr;
  state(2665, message(2665).i32(6, 1));
  state(3192, message(3192).u16(6, 1).u16(8, 1));
  game.player = record;
  EXPECT_EQ(record->contribution, contribution);
  EXPECT_EQ(game.resync_calls, calls);
  EXPECT_EQ(game.resync_requests, requests);
}

// ---------------------------------------------------------------- line notices

TEST_F(PlayerNoticesTest, LineNoticesPostTheirTexts) {
  struct Case {
    std::uint16_t sub_code;
    MessageBuilder payload;
    Lines expected;
  };
  // Values without a text of their own, such as 2 for the attack ban or 0 and 4 for the angel,
  // must post nothing.
  const Case cases[] = {
      {2896, message(2896).text(6, "Server says hi", 20), {{"Server says hi", 0}}},
      {2931, message(2931).u8(6, 0),
       {{"Attack prohibition mode has been enabled!", 10},
        {"All the attack is invalidate in this map.", 10}}},
      {2931, message(2931).u8(6, 1), {{"Attack prohibition mode has been released!", 10}}},
      {2931, message(2931).u8(6, 2), {}},
      {3060, message(3060).u32(6, 1), {{"Impossible to get a Tutelary Angel.", 10}}},
      {3060, message(3060).u32(6, 2), {{"You need additional Majesty Points.", 10}}},
      {3060, message(3060).u32(6, 3), {{"Only Majesty characters can receive Tutelary Angel", 10}}},
      {3060, message(3060).u32(6, 0), {}},
      {3060, message(3060).u32(6, 4), {}},
      {3061, message(3061), {{"You have received the Tutelary Angel.", 10}}},
  };
  for (const Case& c : cases) {
    // The log keeps growing, so it is emptied to leave only this case's lines.
    EventMessageLog::instance().clear();
    state(c.sub_code, c.payload);
    EXPECT_EQ(lines(), c.expected) << c.sub_code;
  }
}

TEST_F(PlayerNoticesTest, ServerTextStopsAtTheMessageEnd) {
  // The six letters fill the field to the message's last byte with no terminator, so the length
  // alone must end the text.
  MessageBuilder m = message(2896).text(6, "abcdef", 6);
  state(2896, m);
  EXPECT_EQ(lines(), (Lines{{"abcdef", 0}}));
}

TEST_F(PlayerNoticesTest, SafeAttackModeAnnouncesOnlyChanges) {
  state(2897, message(2897).u8(6, 1));
  // The repeat changes nothing and posts nothing, which is why a single line is expected below.
  state(2897, message(2897).u8(6, 1));
  EXPECT_EQ(p->safe_attack, 1);
  EXPECT_EQ(lines(), (Lines{{"Safe attack mode activated.", 10}}));
  // 7 is neither on nor off: the mode stays at 1, and the final list shows that no line was posted
  // for it.
  state(2897, message(2897).u8(6, 7));
  EXPECT_EQ(p->safe_attack, 1);
  state(2897, message(2897).u8(6, 0));
  state(2897, message(2897).u8(6, 0));
  EXPECT_EQ(p->safe_attack, 0);
  EXPECT_EQ(lines(), (Lines{{"Safe attack mode activated.", 10}, {"Safe attack mode inactivated.", 10}}));
}

// ---------------------------------------------------------------- majestic points and hits

TEST_F(PlayerNoticesTest, MajesticGainPlaysTheVoiceAndAddsTheEffect) {
  // A rise from 0 to 10. The sound and the effect at the player's tile both follow from the rise
  // and not from the total.
  state(3013, message(3013).i32(6, 10));
  EXPECT_EQ(screen->majestic_points, 10);
  ASSERT_EQ(AudioManager::instance().sound_requests().size(), 1u);
  EXPECT_EQ(AudioManager::instance().sound_requests()[0].category, 0);
  EXPECT_EQ(AudioManager::instance().sound_requests()[0].sound_id, 21);
  ASSERT_NE(game.effects->slot(0), nullptr);
  const CEffect& e = *game.effects->slot(0);
  EXPECT_EQ(e.type, 254);
  EXPECT_EQ(e.src_x, kX);
  EXPECT_EQ(e.src_y, kY);
  EXPECT_EQ(e.value, 1);

  // The same total again and then a lower one: both are stored, but neither adds a sound or a
  // second effect.
  for (std::int32_t points : {10, 4}) {
    state(3013, message(3013).i32(6, points));
    EXPECT_EQ(screen->majestic_points, points);
  }
  EXPECT_EQ(AudioManager::instance().sound_requests().size(), 1u);
  EXPECT_EQ(game.effects->slot(1), nullptr);
}

TEST_F(PlayerNoticesTest, MajesticRisesSlideInAsOneRewardBanner) {
  // The banner is reached through free functions and not through the game, so the test resets it
  // before and after use.
  reset_reward_banner();
  // Replaces the fixture's clock with a fixed time, so no time passes for the banner between the
  // notices.
  qm::shared::set_time_ms_source([] { return std::int64_t{20000}; });
  state(3013, message(3013).i32(6, 5));
  // The rises are 5 and 7, which make 12; adding up the totals would give 17.
  state(3013, message(3013).i32(6, 12));
  EXPECT_TRUE(reward_banner_state().active);
  EXPECT_EQ(reward_banner_state().total, 12) << "the rises, not the totals";
  state(3013, message(3013).i32(6, 3));
  EXPECT_EQ(reward_banner_state().total, 12) << "a fall adds nothing";

  // A hostile pair of totals: the rise is worked out wide and the banner's
  // sum stays at the largest int.
  state(3013, message(3013).i32(6, std::numeric_limits<std::int32_t>::min()));
  // The rise from the smallest to the largest value is 4294967295, too big for 32 signed bits, so
  // the difference needs a wider type before the sum is limited to 2147483647.
  state(3013, message(3013).i32(6, std::numeric_limits<std::int32_t>::max()));
  EXPECT_EQ(reward_banner_state().total, std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(screen->majestic_points, std::numeric_limits<std::int32_t>::max());
  qm::shared::set_time_ms_source({});
  reset_reward_banner();
}

TEST_F(PlayerNoticesTest, LastHitIsStoredAndShownWithItsSizeClass) {
  // The classes begin at 50, 200 and 500; each limit is tried with the value just below it and the
  // value itself.
  EXPECT_EQ(hit_size_class(49), 0);
  EXPECT_EQ(hit_size_class(50), 1);
  EXPECT_EQ(hit_size_class(199), 1);
  EXPECT_EQ(hit_size_class(200), 2);
  EXPECT_EQ(hit_size_class(499), 2);
  EXPECT_EQ(hit_size_class(500), 3);

  struct Case {
    std::int32_t amount;
    std::uint8_t flags;
    bool heavy;
  };
  for (const Case c : {Case{300, 0x80, true}, Case{299, 0x80, false}, Case{300, 0x00, false}}) {
    // Without this a stack left by the previous case would satisfy the check at the end.
    screen->floating_texts().clear_damage_stacks();
    // The kind is at byte 6, the amount at 7 to 10, the flags at 11 and one more flag byte at 12.
    // The amount is not aligned, so it has to be put together from bytes.
    state(2932, message(2932).u8(6, 3).i32(7, c.amount).u8(11, c.flags).u8(12, 0x03));
    const LastHitRecord& hit = game.player_notices.last_hit;
    EXPECT_EQ(hit.kind, 3);
    EXPECT_EQ(hit.amount, c.amount);
    EXPECT_EQ(hit.at_ms, static_cast<std::uint32_t>(clock_ms));
    EXPECT_EQ(hit.critical, c.flags != 0);
    EXPECT_TRUE(hit.flag);
    const DamageStack* stack = screen->floating_texts().damage_stack(kSelf);
    ASSERT_NE(stack, nullptr) << c.amount;
  }
}

TEST_F(PlayerNoticesTest, LastHitIsIgnoredWhileATravelIsRequested) {
  TravelManager::instance().state = TravelManager::kRequested;
  state(2932, message(2932).u8(6, 3).i32(7, 40));
  // The notice is dropped before both steps: no hit is stored and no damage stack appears over the
  // player.
  EXPECT_EQ(game.player_notices.last_hit.amount, 0);
  EXPECT_EQ(screen->floating_texts().damage_stack(kSelf), nullptr);
}

TEST_F(PlayerNoticesTest, CastEndStopsOnlyACast) {
  screen->pointing_mode = 1;
  screen->pointing_action = 105;
  // The pointing state is reset whatever the player is doing, but only action 4 goes back to 0;
  // action 1 carries on.
  p->action = 1;
  state(3063, message(3063));
  EXPECT_EQ(p->action, 1);
  EXPECT_EQ(screen->pointing_mode, 0);
  EXPECT_EQ(screen->pointing_action, -1);
  p->action = 4;
  state(3063, message(3063));
  EXPECT_EQ(p->action, 0);
}

// ---------------------------------------------------------------- position check

TEST_F(PlayerNoticesTest, AgreeingPositionCountsAsCheckedAndSendsNothing) {
  state(3192, message(3192).u16(6, kX).u16(8, kY));
  // A matching tile counts as a call and as a check. Mismatches and requests have counters of
  // their own.
  EXPECT_EQ(game.resync_calls, 1u);
  EXPECT_EQ(game.resync_checks, 1u);
  EXPECT_EQ(game.resync_mismatches, 0u);
  EXPECT_TRUE(sent(0).empty());
  EXPECT_TRUE(game.offered.empty());
}

TEST_F(PlayerNoticesTest, ResyncRequestsAreAtLeastTenSecondsApart) {
  state(3192, message(3192).u16(6, kX + 1).u16(8, kY));
  // One millisecond short of the limit: the mismatch is counted, but no second request goes out.
  clock_ms += 9999;
  state(3192, message(3192).u16(6, kX + 1).u16(8, kY));
  std::vector<Bytes> got = sent(1);
  ASSERT_EQ(got.size(), 1u);
  // The last four bytes hold the number of the request, low byte first; the next request carries
  // 2.
  EXPECT_EQ(got[0], (Bytes{0x08, 0x02, 0x04, 0x05, 0, 0, 1, 0, 0, 0}));
  EXPECT_EQ(game.resync_mismatches, 2u);
  EXPECT_EQ(game.resync_requests, 1u);

  // Now exactly 10000 ms have passed since the first request, which is enough. The refused attempt
  // in between did not restart the wait.
  clock_ms += 1;
  state(3192, message(3192).u16(6, kX).u16(8, kY + 3));
  got = sent(1);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].size(), 10u);
  EXPECT_EQ(le32(got[0], 6), 2u);
  // Each was offered to the side channel before it went to the game socket.
  ASSERT_EQ(game.offered.size(), 2u);
  EXPECT_EQ(game.offered[0], (Bytes{0x08, 0x02, 0x04, 0x05, 0, 0, 1, 0, 0, 0}));
  EXPECT_EQ(le32(game.offered[1], 6), 2u);
}

TEST_F(PlayerNoticesTest, ResyncTakenByTheSideChannelSkipsTheSocket) {
  // The side channel reports that it took the message, so nothing follows on the socket, yet it
  // counts as a request made.
  game.takes = true;
  state(3192, message(3192).u16(6, kX + 1).u16(8, kY));
  EXPECT_EQ(game.offered.size(), 1u);
  EXPECT_TRUE(sent(0).empty());
  EXPECT_EQ(game.resync_requests, 1u);
}

TEST_F(PlayerNoticesTest, ResyncIsHeldBackByDeathPendingMovesAndBlocking) {
  p->hp = 0;
  for (int i = 0; i < 3; ++i) {
    state(3192, message(3192).u16(6, kX + 1).u16(8, kY));
    // Steps of 20 seconds rule out the ten-second limit as the reason that nothing is sent.
    clock_ms += 20000;
  }
  EXPECT_EQ(game.resync_mismatches, 3u);
  p->hp = 20;
  // With a move still pending the notice counts as a call but not as a check: the tiles are not
  // compared at all. The pending correction below has the same effect, so five calls give three
  // checks.
  game.pending_moves.emplace_back();
  state(3192, message(3192).u16(6, kX + 1).u16(8, kY));
  game.pending_moves.clear();
  p->correction_pending = 1;
  state(3192, message(3192).u16(6, kX + 1).u16(8, kY));
  EXPECT_EQ(game.resync_calls, 5u);
  EXPECT_EQ(game.resync_checks, 3u);
  EXPECT_EQ(game.resync_requests, 0u);
  EXPECT_TRUE(game.offered.empty());
  EXPECT_TRUE(sent(0).empty());
}

TEST_F(PlayerNoticesTest, PositionReportSendsTheCommonCommandOnlyWhenAsked) {
  // Flag 0 asks for no report, so nothing may reach the server.
  state(3878, message(3878).u8(6, 0));
  EXPECT_TRUE(sent(0).empty());
  state(3878, message(3878).u8(6, 1));
  const std::vector<Bytes> got = sent(1);
  ASSERT_EQ(got.size(), 1u);
  ASSERT_EQ(got[0].size(), 27u);
  EXPECT_EQ(got[0][4] | (got[0][5] << 8), 2773);
  EXPECT_EQ(got[0][6] | (got[0][7] << 8), kX);
  EXPECT_EQ(got[0][8] | (got[0][9] << 8), kY);
  // The time fills bytes 23 to 26, the end of the 27-byte command.
  EXPECT_EQ(le32(got[0], 23), static_cast<std::uint32_t>(clock_ms));
}

}  // namespace
}  // namespace qm::test

namespace qm::test {
namespace {

TEST_F(PlayerNoticesTest, ServerNoticeOpensTheWindowAndFillsIt) {
  DialogManager* dialogs = screen->dialogs();
  ASSERT_NE(dialogs, nullptr);
  // The window exists before it is opened, so its fields can be read while it is disabled.
  auto* window = dynamic_cast<DialogBox_Noticement*>(dialogs->get_dialog(kNoticementWindowId));
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(dialogs->is_enabled(kNoticementWindowId));
  // The seconds are a 16-bit value at byte 7 and the text runs from byte 9.
  state(2894, message(2894).u8(6, 2).u16(7, 300).text(9, "Maintenance soon", 16));
  EXPECT_TRUE(dialogs->is_enabled(kNoticementWindowId));
  EXPECT_EQ(window->notice_seconds, 300);
  EXPECT_EQ(window->notice_text, "Maintenance soon");
  ASSERT_EQ(AudioManager::instance().sound_requests().size(), 1u);
  EXPECT_EQ(AudioManager::instance().sound_requests()[0].category, 2);
  EXPECT_EQ(AudioManager::instance().sound_requests()[0].sound_id, 27);
  EXPECT_EQ(AudioManager::instance().sound_requests()[0].distance, 0);

  // Open already: the time is replaced in place, and a notice without text
  // keeps the earlier one; the sound plays for each notice.
  state(2894, message(2894).u8(6, 4).u16(7, 9));
  // This message ends right after the seconds, so an empty text must not wipe the stored one.
  EXPECT_EQ(window->notice_seconds, 9);
  EXPECT_EQ(window->notice_text, "Maintenance soon");
  state(2894, message(2894).u8(6, 4).u16(7, 8).text(9, "{} %s", 5));
  EXPECT_EQ(window->notice_text, "{} %s") << "the server's text is kept as it came";
  EXPECT_EQ(AudioManager::instance().sound_requests().size(), 3u);
}

// ---------------------------------------------------------------- observer, map marker, mount

TEST_F(PlayerNoticesTest, ObserverModeTakesThePlayerOffTheMapAndAnnouncesUnlessAskedFor) {
  // A value of its own is needed, since 0 would mean that the command was typed at this very
  // moment.
  constexpr std::int64_t kNoSpec = -1;
  struct Case {
    const char* name;
    std::uint8_t observing;
    std::uint8_t quiet;
    std::int64_t since_spec_ms;  // how long ago the player typed "/spec"
    std::uint16_t mode;
    Lines expected;
    std::uint8_t observing_after;
    std::uint8_t quiet_after;
    bool drawn_after;
  };
  const std::string on = "Observer Mode On. Press 'SHIFT + ESC' to Log Out...";
  const std::string off = "Observer Mode Off";
  // The command keeps the notice quiet for less than 5000 ms: 4999 is silent and 5000 is
  // announced. The quiet mark set when observing begins also silences the line at its end, and is
  // then cleared. Any mode other than 1 counts as off.
  const Case cases[] = {
      {"on", 0, 0, kNoSpec, 1, {{on, 0}}, 1, 0, false},
      {"on right after /spec", 0, 0, 4999, 1, {}, 1, 1, false},
      {"on long after /spec", 0, 0, 5000, 1, {{on, 0}}, 1, 0, false},
      {"on while on", 1, 0, kNoSpec, 1, {}, 1, 0, false},
      {"off", 1, 0, kNoSpec, 0, {{off, 0}}, 0, 0, true},
      {"off after /spec", 1, 1, kNoSpec, 0, {}, 0, 0, true},
      {"any other mode is off", 1, 0, kNoSpec, 2, {{off, 0}}, 0, 0, true},
  };
  for (const Case& c : cases) {
    EventMessageLog::instance().clear();
    game.now_ms = 50000;
    game.last_spec_ms = 0;
    if (c.since_spec_ms != kNoSpec) {
      // Goes through the real chat input, which stamps the frame time; moving that time on then
      // gives the age the case asks for.
      ASSERT_TRUE(game.submit_chat_line("/spec"));
      ASSERT_EQ(game.last_spec_ms, 50000u);
      game.now_ms += static_cast<std::uint32_t>(c.since_spec_ms);
    }
    screen->observer_mode = c.observing;
    screen->observer_since_ms = 0;
    game.observer_by_command = c.quiet;
    MapCell* own = game.map_data->cell_at(kX, kY);
    ASSERT_NE(own, nullptr);
    // The map has to match the starting state: an observer has no object on the tile, a normal
    // player has one.
    if (c.observing != 0) {
      own->object_id = 0;
      own->object_type = 0;
    } else {
      place(kSelf, kX, kY);
    }

    deliver(message(2930).u16(6, c.mode));

    EXPECT_EQ(lines(), c.expected) << c.name;
    EXPECT_EQ(screen->observer_mode, c.observing_after) << c.name;
    EXPECT_EQ(game.observer_by_command, c.quiet_after) << c.name;
    EXPECT_EQ(own->object_type != 0 && own->object_id == kSelf, c.drawn_after) << c.name;
    if (c.mode == 1) {
      // The start time was set to 0 above, so this also shows that a repeated "on" stamps the time
      // again.
      EXPECT_EQ(screen->observer_since_ms, game.now_ms) << c.name;
    }
  }
  // Back on the map the object carries the record's look and name.
  std::uint8_t type = 0;
  std::uint8_t direction = 0;
  std::string name;
  // The last case put the player back on an empty tile. The fixture's place() writes only id and
  // type, so the name found here comes from the record.
  ASSERT_TRUE(game.map_data->find_object(kSelf, type, direction, nullptr, nullptr, name));
  EXPECT_EQ(type, 1);
  EXPECT_EQ(name, "Hero");
}

TEST_F(PlayerNoticesTest, GuideMapMarkerTakesFrameTileAndTheFrameTime) {
  struct Case {
    const char* name;
    MessageBuilder payload;
    std::int32_t frame;
    std::int16_t x;
    std::int16_t y;
  };
  const Case cases[] = {
      {"full", message(2986).u8(6, 6).i16(7, 120).i16(9, 340), 6, 120, 340},
      {"cut after the x", message(2986).u8(6, 3).i16(7, 77).length(9), 3, 77, 0},
  };
  for (const Case& c : cases) {
    game.map_mark_frame = 0;
    // Starts at -5 so that the y of 0 in the cut message is seen to be written and not left over.
    game.map_mark_x = game.map_mark_y = -5;
    game.map_mark_ms = 0;
    // Moves the frame time on for each case, so a stamp from the case before cannot pass.
    game.now_ms += 1000;
    deliver(c.payload);
    EXPECT_EQ(game.map_mark_frame, c.frame) << c.name;
    EXPECT_EQ(game.map_mark_x, c.x) << c.name;
    EXPECT_EQ(game.map_mark_y, c.y) << c.name;
    EXPECT_EQ(game.map_mark_ms, game.now_ms) << c.name;
  }
}

TEST_F(PlayerNoticesTest, MountNoticeSummonsTheMountWithItsTenthsTypeAndRiding) {
  struct Case {
    const char* name;
    std::uint16_t health_tenths;
    std::uint16_t energy_tenths;
    std::uint8_t type;
    std::uint8_t riding;
    float health;
    float energy;
    bool riding_after;
  };
  // Health and energy arrive in tenths: 755 becomes 75.5 and 20 becomes 2.0. The riding byte
  // counts as set for 200 as well as for 1, and type 0 still summons.
  const Case cases[] = {
      {"riding", 755, 20, 7, 1, 75.5f, 2.0f, true},
      {"any non-zero flag rides", 1000, 1000, 3, 200, 100.0f, 100.0f, true},
      {"no mount type still summons", 0, 0, 0, 0, 0.0f, 0.0f, false},
  };
  for (const Case& c : cases) {
    // A fresh state for each case, so that the summoned and riding flags come from this message
    // alone.
    game.mount_state = PlayerMountState{};
    deliver(message(3879).u16(6, c.health_tenths).u16(8, c.energy_tenths).u8(10, c.type).u8(11, c.riding));
    const PlayerMountState& mount = game.mount_state;
    EXPECT_TRUE(mount.summoned) << c.name;
    EXPECT_FLOAT_EQ(mount.health, c.health) << c.name;
    EXPECT_FLOAT_EQ(mount.energy, c.energy) << c.name;
    EXPECT_EQ(mount.mount_type, c.type) << c.name;
    EXPECT_EQ(mount.riding, c.riding_after) << c.name;
  }
}

}  // namespace
}  // namespace qm::test
