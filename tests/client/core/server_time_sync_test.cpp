// Server time sync: request cadence on a fake clock, the offset from a reply,
// and which replies count.
#include "client/core/server_time_sync.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "client/core/game.h"
#include "client/net/messages.h"
#include "tests/client/game_fixture.h"
#include "tests/support/net_log_capture.h"

namespace {

struct FakeTime {
  std::int64_t mono = 1'000'000;
  std::int64_t wall = 1'700'000'000'000;
};

class ServerTimeSyncTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_server_time_sync();
    set_server_time_clocks({[this] { return time.mono; }, [this] { return time.wall; }});
  }
  void TearDown() override {
    set_server_time_clocks({});
    reset_server_time_sync();
  }

  // One frame's step with a send that answers `succeed`.
  void step(bool succeed = true) {
    server_time_sync_step([&](const std::uint8_t* bytes, std::size_t length) {
      sent.emplace_back(bytes, bytes + length);
      return succeed;
    });
  }
  std::int64_t last_echo() const {
    std::int64_t echo = 0;
    std::memcpy(&echo, sent.back().data() + 6, 8);
    return echo;
  }
  // Primes, sends once and answers at `delay` ms with server time `server_ms`.
  void sync_once(std::int64_t delay, std::int64_t server_ms, std::int16_t zone = 0) {
    step();
    time.mono += 16;
    step();
    ASSERT_FALSE(sent.empty());
    time.mono += delay;
    on_server_time_reply(last_echo(), server_ms, zone);
  }

  FakeTime time;
  std::vector<std::vector<std::uint8_t>> sent;
};

TEST_F(ServerTimeSyncTest, FirstCallPrimesSecondSendsTheRequestBytes) {
  step();
  EXPECT_TRUE(sent.empty());
  time.mono += 16;
  step();
  ASSERT_EQ(sent.size(), 1u);
  const std::vector<std::uint8_t> expected = {0x01, 0x00, 0x00, 0x1D, 0x14, 0x0F,
                                              0x50, 0x42, 0x0F, 0x00, 0, 0, 0, 0};
  EXPECT_EQ(sent[0], expected);  // 1,000,016 ms little-endian
  EXPECT_EQ(last_echo(), 1'000'016);
}

TEST_F(ServerTimeSyncTest, UnsyncedAsksEverySecondSyncedEveryMinute) {
  sync_once(0, time.wall, 0);
  ASSERT_TRUE(is_server_time_synced());
  const std::size_t after_sync = sent.size();
  time.mono += 59'999;
  step();
  EXPECT_EQ(sent.size(), after_sync);
  time.mono += 1;
  step();
  EXPECT_EQ(sent.size(), after_sync + 1);

  reset_server_time_sync();
  sent.clear();
  step();
  time.mono += 1;
  step();
  ASSERT_EQ(sent.size(), 1u);
  time.mono += 999;
  step();
  EXPECT_EQ(sent.size(), 1u);
  time.mono += 1;
  step();
  EXPECT_EQ(sent.size(), 2u);
}

TEST_F(ServerTimeSyncTest, OffsetIsServerTimePlusHalfTheRoundTripMinusWallClock) {
  const std::int64_t server = 1'800'000'000'000;
  sync_once(80, server, 60);
  EXPECT_TRUE(is_server_time_synced());
  EXPECT_EQ(get_server_time_ms(), server + 40);
  time.wall += 1234;
  EXPECT_EQ(get_server_time_ms(), server + 40 + 1234);
  EXPECT_EQ(get_server_time_sec(), (server + 40 + 1234) / 1000);
  EXPECT_EQ(get_server_utc_offset_minutes(), 60);
}

TEST_F(ServerTimeSyncTest, NegativeTimeZoneIsKept) {
  sync_once(10, time.wall, -300);
  EXPECT_EQ(get_server_utc_offset_minutes(), -300);
}

TEST_F(ServerTimeSyncTest, BeforeAnyReplyServerTimeIsTheWallClock) {
  EXPECT_FALSE(is_server_time_synced());
  EXPECT_EQ(get_server_time_ms(), time.wall);
  EXPECT_EQ(get_server_utc_offset_minutes(), 0);
}

TEST_F(ServerTimeSyncTest, FailedSendIsRetriedFiftyMillisecondsLaterAlsoOnceSynced) {
  for (bool synced : {false, true}) {
    SCOPED_TRACE(synced ? "synced" : "unsynced");
    reset_server_time_sync();
    sent.clear();
    if (synced) {
      sync_once(0, time.wall);
      time.mono += 60'000;
    } else {
      step();
      time.mono += 1;
    }
    const std::size_t before = sent.size();
    step(false);
    ASSERT_EQ(sent.size(), before + 1);
    time.mono += 49;
    step();
    EXPECT_EQ(sent.size(), before + 1);
    time.mono += 1;
    step();
    EXPECT_EQ(sent.size(), before + 2);
  }
}

// A reply counts only when it answers one of our own recent requests; a
// stale or made-up echo would skew the clock by half its "round trip".
TEST_F(ServerTimeSyncTest, RepliesThatAnswerNoRecentRequestAreIgnored) {
  step();
  time.mono += 1;
  step();
  const std::int64_t echo = last_echo();
  struct Case {
    const char* name;
    std::int64_t echo;
  } cases[] = {{"zero echo", 0}, {"never sent", echo - 5}, {"future", time.mono + 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    on_server_time_reply(c.echo, 5'000'000'000'000, 0);
    EXPECT_FALSE(is_server_time_synced());
  }
  // An answered request cannot be answered twice.
  on_server_time_reply(echo, time.wall + 7000, 0);
  EXPECT_TRUE(is_server_time_synced());
  const std::int64_t first = get_server_time_ms();
  on_server_time_reply(echo, time.wall + 900'000, 0);
  EXPECT_EQ(get_server_time_ms(), first);
}

TEST_F(ServerTimeSyncTest, ReplyToAnOldRequestIsIgnored) {
  step();
  time.mono += 1;
  step();
  const std::int64_t echo = last_echo();
  time.mono += 30'001;
  on_server_time_reply(echo, time.wall, 0);
  EXPECT_FALSE(is_server_time_synced());
}

TEST_F(ServerTimeSyncTest, OutOfRangeServerValuesFallBack) {
  sync_once(0, time.wall + 5000, 120);
  const std::int64_t good = get_server_time_ms();
  time.mono += 60'000;
  step();
  on_server_time_reply(last_echo(), -1, 0);  // no clock: ignored whole
  EXPECT_EQ(get_server_time_ms(), good);
  time.mono += 60'000;
  step();
  on_server_time_reply(last_echo(), INT64_MAX, 0);
  EXPECT_EQ(get_server_time_ms(), good);
  time.mono += 60'000;
  step();
  on_server_time_reply(last_echo(), time.wall + 9000, 32000);  // zone kept
  EXPECT_EQ(get_server_time_ms(), time.wall + 9000);
  EXPECT_EQ(get_server_utc_offset_minutes(), 120);
}

TEST_F(ServerTimeSyncTest, NullGameDoesNothing) {
  server_time_sync_update(nullptr);
  time.mono += 5000;
  server_time_sync_update(nullptr);
  step();
  EXPECT_TRUE(sent.empty());  // the null calls did not even prime
}

// The front end has no game connection: the request keeps failing every
// 50 ms, but the log does not gain a dropped-message line for each attempt.
TEST_F(ServerTimeSyncTest, AttemptsWithoutAGameConnectionLeaveNoLogLines) {
  qm::test::SettingsHome home;
  qm::test::LogCapture log;
  qm::test::TestGame game;
  ASSERT_EQ(game.m_game_socket, nullptr);
  for (int frame = 0; frame < 40; ++frame) {
    server_time_sync_update(&game);
    time.mono += 50;
  }
  EXPECT_EQ(log.count("message of 14 bytes dropped"), 0u);
  EXPECT_FALSE(is_server_time_synced());
  // Still retried 50 ms later: once a send can go, it goes on the next step.
  step();
  EXPECT_EQ(sent.size(), 1u);
}

// The notification with sub-code 3166 reaches the sync through the game's
// dispatcher; a short one is consumed without effect.
TEST_F(ServerTimeSyncTest, NotificationCarriesTheReplyFields) {
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  step();
  time.mono += 1;
  step();
  const std::int64_t echo = last_echo();
  time.mono += 20;
  std::uint8_t message[24] = {};
  qm::shared::net::put_u32(message, qm::shared::net::kMsgNotify);
  qm::shared::net::put_u16(message + 4, 3166);
  std::memcpy(message + 6, &echo, 8);
  const std::int64_t server = 1'900'000'000'000;
  std::memcpy(message + 14, &server, 8);
  const std::int16_t zone = -300;
  std::memcpy(message + 22, &zone, 2);

  EXPECT_TRUE(game.notify_dispatch(qm::shared::net::kMsgNotify, message, 23));
  EXPECT_FALSE(is_server_time_synced());
  EXPECT_FALSE(game.notify_dispatch(qm::shared::net::kMsgNotify, message, 3));
  EXPECT_TRUE(game.notify_dispatch(qm::shared::net::kMsgNotify, message, sizeof(message)));
  EXPECT_TRUE(is_server_time_synced());
  EXPECT_EQ(get_server_time_ms(), server + 10);
  EXPECT_EQ(get_server_utc_offset_minutes(), -300);

  qm::shared::net::put_u16(message + 4, 2818);  // a sub-code the client does not know
  EXPECT_FALSE(game.notify_dispatch(qm::shared::net::kMsgNotify, message, sizeof(message)));
}

}  // namespace
