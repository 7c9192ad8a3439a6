// The connection watchdog with a fake clock: keep-alive period, silence
// logging and loss limits, the loading mode, and the net-lag count.
#include "client/net/connection_watchdog.h"

#include <gtest/gtest.h>

#include "client/net/messages.h"
#include "client/net/net_session.h"
#include "client/net/net_session_state.h"
#include "tests/client/net/net_test_support.h"
#include "tests/support/net_log_capture.h"

namespace {

using namespace qm::shared::net;
using qm::test::FakeClock;

// Stands in for the game around the watchdog: it counts or stores each call and answers queries
// from plain fields that a test sets beforehand.
class WatchdogHost : public INetSessionHost {
 public:
  void change_game_mode(std::uint8_t m) override { modes.push_back(m); }
  // Tells messages apart by their first four bytes and counts only keep-alives. It reports success
  // every time, so no test here sees a refused send.
  bool udp_channel_send(const std::uint8_t* bytes, std::size_t, ASIOSocket&) override {
    if (get_u32(bytes) == kMsgKeepAlive) ++keep_alives;
    return true;
  }
  bool udp_channel_is_active() const override { return udp; }
  void udp_channel_drop_session(const char* reason) override { drops.emplace_back(reason); }
  std::string udp_channel_stats_line() const override { return "rtt=1"; }
  std::uint8_t current_game_mode() const override { return mode; }
  void unload_idle_sprites() override { ++sweeps; }
  void preload_visible_sprites() override { ++preloads; }
  void expire_floating_texts(std::uint32_t) override { ++expiries; }
  // Hands out the host's own motion record, so what the watchdog changes in it can be read back by
  // the test.
  PlayerMotionState* player_motion() override { return has_player ? &motion : nullptr; }

  std::uint8_t mode = 4;
  bool udp = false;
  bool has_player = true;
  PlayerMotionState motion;
  std::vector<std::uint8_t> modes;
  std::vector<std::string> drops;
  int keep_alives = 0, sweeps = 0, preloads = 0, expiries = 0;
};

class WatchdogTest : public ::testing::Test {
 protected:
  // The watchdog needs a connected socket to watch. Losing the connection empties m_game_socket,
  // which is how the tests recognise a loss.
  WatchdogTest() {
    session.m_game_socket = std::make_unique<ASIOSocket>(session.m_io_context->context(), 300);
    session.m_game_socket->connected = 1;
  }
  // Each call builds a new watchdog, so everything that must last between runs lives in session,
  // state and host.
  void run() { ConnectionWatchdog(session, state, host, "town").run(); }
  std::uint32_t now() const { return static_cast<std::uint32_t>(clock.now()); }

  // Members are built in this order, so the fake clock is in place before the session and the
  // states exist.
  FakeClock clock;
  NetSessionState session;
  WatchdogState state;
  WatchdogHost host;
};

TEST_F(WatchdogTest, KeepAliveNeedsMoreThanOneSecond) {
  // A long lead makes both the first keep-alive and the first idle sweep due on the first run.
  clock.advance(31000);
  for (int call = 0; call < 6; ++call) {
    run();
    clock.advance(1000);
  }
  // Runs 1, 3 and 5 send: a gap of exactly 1000 ms is not enough, so runs 2, 4 and 6 have to wait.
  EXPECT_EQ(host.keep_alives, 3) << "every second call at exactly 1000 ms apart";
  EXPECT_EQ(host.sweeps, 1);
  EXPECT_EQ(host.preloads, 6);
}

TEST_F(WatchdogTest, SilenceLimitsWithAndWithoutTheSideChannel) {
  struct Case {
    bool udp;
    std::uint32_t silence;
    bool lost;
  };
  // Both limits are exclusive: 8000 ms without the side channel and 12000 ms with it are still
  // tolerated, one millisecond more is not.
  const Case cases[] = {{false, 8000, false}, {false, 8001, true}, {true, 12000, false}, {true, 12001, true}};
  for (const Case& c : cases) {
    FakeClock local;
    local.advance(100000);
    // Every case gets its own state and session, so no earlier run influences how the silence is
    // measured.
    WatchdogState fresh;
    WatchdogHost h;
    h.udp = c.udp;
    NetSessionState s;
    s.m_game_socket = std::make_unique<ASIOSocket>(s.m_io_context->context(), 300);
    s.m_game_socket->connected = 1;
    s.m_last_recv_ms = static_cast<std::uint32_t>(local.now()) - c.silence;
    ConnectionWatchdog(s, fresh, h, "town").run();
    EXPECT_EQ(s.m_game_socket == nullptr, c.lost) << c.silence;
    if (!c.lost) continue;
    EXPECT_EQ(h.modes, (std::vector<std::uint8_t>{kModeConnectionLost}));
    EXPECT_EQ(s.m_disconnect_reason, "G:silent");
    // For a silence the disconnect code carries its length in milliseconds.
    EXPECT_EQ(s.m_disconnect_code, std::int32_t(c.silence));
    // The side channel is told to drop its session only if it was active.
    EXPECT_EQ(h.drops, c.udp ? std::vector<std::string>{"G:silent"} : std::vector<std::string>{});
  }
}

TEST_F(WatchdogTest, SilenceIsLoggedOnceUntilMessagesFlowAgain) {
  qm::test::LogCapture log;
  clock.advance(10000);
  session.m_last_recv_ms = now();
  // 4001 ms of silence is enough for a log line; the run a second later, at 5001 ms, must not add
  // another.
  clock.advance(4001);
  run();
  clock.advance(1000);
  run();
  EXPECT_EQ(log.count("[NET] silencio "), 1u);
  EXPECT_NE(log.text().find("[NET] silencio 4001ms (udp=no mapa=town) rtt=1"), std::string::npos);
  // A message only 500 ms old ends the silence and arms the log again, so the 5000 ms that follow
  // are reported as a new one.
  session.m_last_recv_ms = now() - 500;
  run();
  session.m_last_recv_ms = now() - 5000;
  run();
  EXPECT_EQ(log.count("[NET] silencio "), 2u);
  // 5000 + 3001 = 8001 ms, just past the limit without the side channel.
  clock.advance(3001);
  run();
  EXPECT_EQ(log.count("ConnectionLost: G:silent 8001ms sin recibir nada (udp=no session=0 worst_gap=0ms mapa=town)"), 1u);
}

TEST_F(WatchdogTest, AClientStallIsNotTheServersSilence) {
  clock.advance(10000);
  session.m_last_recv_ms = now();
  run();
  // One frame of 7.5 s: nothing was sent, so nothing could be answered.
  clock.advance(7500);
  run();
  // From the stall's end the usual limit holds, runs a second apart.
  for (int second = 1; second <= 8; ++second) {
    clock.advance(1000);
    run();
  }
  EXPECT_NE(session.m_game_socket, nullptr) << "15.5 s since the last message, 8 s of it after the stall";
  clock.advance(1);
  run();
  EXPECT_EQ(session.m_game_socket, nullptr);
  // The code is 8001, not the 15501 ms since the last message: the time of the stall is left out.
  EXPECT_EQ(session.m_disconnect_code, 8001);
}

TEST_F(WatchdogTest, RunsUpToTheStallGapApartStillCountEverySecondOfSilence) {
  clock.advance(10000);
  session.m_last_recv_ms = now();
  run();
  // A gap has to exceed kStallMs to be a stall. Two gaps plus 1 ms make 8001 here, so the constant
  // is 4000.
  clock.advance(kStallMs);
  run();
  clock.advance(kStallMs);
  run();
  EXPECT_NE(session.m_game_socket, nullptr);
  clock.advance(1);
  run();
  EXPECT_EQ(session.m_game_socket, nullptr) << "8001 ms: runs exactly the stall gap apart are no stall";
}

TEST_F(WatchdogTest, LoadingDoesNothingAndWaitingOverlaysNeverLose) {
  clock.advance(50000);
  // Some 50 s of silence, far beyond either limit, so a mode that checked for loss would lose the
  // connection at once.
  session.m_last_recv_ms = 1;
  host.mode = 2;
  run();
  // The counters only go up, so a sum of zero means that each of them is zero.
  EXPECT_EQ(host.keep_alives + host.sweeps + host.preloads + host.expiries, 0);
  host.mode = 200;
  run();
  EXPECT_EQ(host.keep_alives, 0);
  // In mode 12 keep-alives go out, but there is no preloading and no loss however long the
  // silence.
  host.mode = 12;
  run();
  EXPECT_EQ(host.keep_alives, 1);
  EXPECT_EQ(host.preloads, 0);
  EXPECT_NE(session.m_game_socket, nullptr);
  EXPECT_TRUE(host.modes.empty());
}

TEST_F(WatchdogTest, NetLagAfterSevenStuckChecksInARow) {
  qm::test::LogCapture log;
  clock.advance(10000);
  // The last motion reply stays this old throughout the test, so only the unanswered count decides
  // whether a check finds commands stuck.
  state.m_last_motion_reply_ms = now() - 5000;
  auto stuck_check = [&](bool stuck) {
    host.motion.unanswered = stuck ? 2 : 0;
    clock.advance(2001);
    // Fresh traffic on every check keeps the silence limit out of play; the loss below can come
    // only from net lag.
    session.m_last_recv_ms = now();
    run();
  };
  for (int i = 0; i < 6; ++i) stuck_check(true);
  EXPECT_EQ(state.m_netlag_resets, 6);
  // A stuck check also clears the commands and makes the player ready again, which is why the
  // lambda sets the count anew each time.
  EXPECT_EQ(host.motion.unanswered, 0);
  EXPECT_EQ(host.motion.command_ready, 1);
  stuck_check(false);
  EXPECT_EQ(state.m_netlag_resets, 0) << "one quiet check starts again";
  host.udp = true;
  for (int i = 0; i < 6; ++i) stuck_check(true);
  EXPECT_NE(session.m_game_socket, nullptr);
  // The seventh stuck check in a row loses the connection. Its code is that count, 7, and the
  // counter returns to zero.
  stuck_check(true);
  EXPECT_EQ(session.m_game_socket, nullptr);
  EXPECT_EQ(session.m_disconnect_reason, "G:netLag");
  EXPECT_EQ(session.m_disconnect_code, 7);
  EXPECT_EQ(state.m_netlag_resets, 0);
  EXPECT_EQ(host.drops, std::vector<std::string>{"G:netLag"});
  EXPECT_NE(log.text().find("[NET] ConnectionLost: G:netLag 7 reseteos de comandos sin respuesta (udp=si)"),
            std::string::npos);
}

}  // namespace
