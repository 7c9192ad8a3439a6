/*
 * Checks the idle notice twice: as raw bytes, and as traffic from a running game to a scripted
 * server. The fixture replaces the time source, opens the game screen and waits for its first
 * message, so that later messages belong to the frames under test. Each frame sets time and mouse
 * position, updates the game, pumps the server and picks the idle values out of what arrived.
 */
#include "client/core/idle_notice.h"

#include <gtest/gtest.h>

#include "client/assets/clock.h"
#include "client/net/asio_socket.h"
#include "client/net/messages.h"
#include "client/render/backend.h"
#include "client/render/backend_internal.h"
#include "client/render/input.h"
#include "tests/client/game_fixture.h"
#include "tests/support/net_scripted_server.h"

namespace {

using qm::test::Bytes;

// The first argument -2 becomes FE FF and 300 (0x012C) becomes 2C 01, low byte first. The last
// argument fills the four bytes from offset 11, and the rest of the message is zero.
TEST(IdleNotice, ExactBytes) {
  const auto bytes = make_idle_notice(-2, 300, 1);
  Bytes expected(kIdleNoticeSize, 0);
  const std::uint8_t head[] = {0xDC, 0x14, 0xA3, 0x0F, 0x7F, 0x0B, 0xFE, 0xFF, 0x2C, 0x01, 0x00,
                               0x01, 0x00, 0x00, 0x00};
  std::copy(std::begin(head), std::end(head), expected.begin());
  EXPECT_EQ(Bytes(bytes.begin(), bytes.end()), expected);
}

class IdleInWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    // The source reads this fixture's clock through a captured pointer, so TearDown has to remove
    // it before the fixture goes away.
    qm::shared::set_time_ms_source([this] { return now; });
    qm::shared::render::install_input_without_window();
    game.m_game_server_address = "127.0.0.1";
    game.m_game_server_port = server.port();
    // The game screen opens the game connection as it starts.
    qm::test::make_current(game, "Screen_OnGame",
                           [](CGame* g) { return std::make_unique<Screen_OnGame>(g); });
    ASSERT_TRUE(pump_until([&] { return server.received().size() == 1; }));
    server.clear_received();
  }
  void TearDown() override {
    qm::shared::set_time_ms_source(nullptr);
    qm::shared::render::destroy_window();
  }

  // Client and server are driven in turn from here, for at most 2000 rounds, so a missing message
  // fails the test instead of hanging it.
  template <typename Done>
  bool pump_until(Done done) {
    for (int i = 0; i < 2000; ++i) {
      if (done()) return true;
      game.poll_game_socket();
      server.pump(1);
    }
    return done();
  }

  // One frame at `ms` with the mouse at (x, y); returns the idle values the
  // server received in that frame.
  std::vector<std::int32_t> frame_at(std::int64_t ms, int x, int y) {
    now = ms;
    qm::shared::render::get_input()->feed_mouse_position(x, y);
    const std::size_t before = server.received().size();
    game.update();
    // A fixed number of rounds, because a notice that must not come cannot be waited for.
    for (int i = 0; i < 20; ++i) server.pump(1);
    std::vector<std::int32_t> values;
    for (std::size_t i = before; i < server.received().size(); ++i) {
      const Bytes& m = server.received()[i];
      if (m.size() == kIdleNoticeSize && qm::shared::net::get_u16(m.data() + 4) == kIdleCommand) {
        values.push_back(static_cast<std::int32_t>(qm::shared::net::get_u32(m.data() + 11)));
      }
    }
    return values;
  }

  qm::test::SettingsHome home;
  qm::test::NetScriptedServer server;
  qm::test::TestGame game;
  std::int64_t now = 0;
};

TEST_F(IdleInWorld, IdleAfterTwoSecondsStillAndActiveAtTheNextMove) {
  using V = std::vector<std::int32_t>;
  EXPECT_EQ(frame_at(0, 100, 100), V{});       // the first frame counts as a move
  EXPECT_EQ(frame_at(1999, 104, 96), V{});     // 4 px is no move
  // The two seconds run from the move at 0; the 4 px shift at 1999 did not restart them.
  EXPECT_EQ(frame_at(2000, 104, 96), V{1});    // two seconds still
  EXPECT_EQ(frame_at(9000, 100, 100), V{});    // said once
  EXPECT_EQ(frame_at(9001, 105, 100), V{0});   // 5 px is a move
  EXPECT_EQ(frame_at(10000, 105, 100), V{});
  EXPECT_EQ(game.idle_notice_sent, 0);
}

TEST_F(IdleInWorld, NoticeThatCannotGoOutIsNotTriedEveryFrame) {
  using V = std::vector<std::int32_t>;
  frame_at(0, 10, 10);
  // A socket that never connected: the notice cannot go out.
  auto connected = std::move(game.m_game_socket);
  game.m_game_socket =
      std::make_unique<qm::shared::net::ASIOSocket>(game.m_io_context->context(), 300);
  // Forty frames pass with the dead socket. The state becomes 1 although nothing was delivered,
  // which is what stops further tries.
  for (std::int64_t ms = 2000; ms < 6000; ms += 100) frame_at(ms, 10, 10);
  EXPECT_EQ(game.idle_notice_sent, 1);
  // Once the link is back, a still player is not announced again.
  game.m_game_socket = std::move(connected);
  for (std::int64_t ms = 6000; ms < 7000; ms += 100) EXPECT_EQ(frame_at(ms, 10, 10), V{}) << ms;
  EXPECT_EQ(frame_at(7000, 40, 10), V{0});
  EXPECT_EQ(game.idle_notice_sent, 0);
}

TEST_F(IdleInWorld, NothingOutsideTheWorld) {
  game.change_game_mode(8);
  // The mode change is carried through by transition updates, so they run before the first frame.
  for (int i = 0; i < 3; ++i) GameModeManager::instance().update_transition(0.0f);
  EXPECT_TRUE(frame_at(0, 1, 1).empty());
  EXPECT_TRUE(frame_at(5000, 1, 1).empty());
}

}  // namespace
