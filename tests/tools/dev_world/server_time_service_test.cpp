// The development server answers the client's clock request, so the client's
// server clock gets synced against it.
#include "tools/dev_world/server_time_service.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "client/core/server_time_sync.h"
#include "client/net/messages.h"
#include "tests/tools/dev_world/game_test_world.h"

namespace {

namespace dw = qm::dev_world;
using dw::Bytes;
using namespace dw::test_world;

// Carries a clock request from the client's sync code to the game service and the answer back,
// with no network between. The client's clocks are replaced by ones the test controls, and the
// server's stamp is checked against wall time read just before and after the call. Multi-byte
// fields are read low byte first.
std::int64_t read_i64(const Bytes& m, std::size_t at) {
  std::uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | m[at + static_cast<std::size_t>(i)];
  return static_cast<std::int64_t>(v);
}

std::int64_t wall_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

TEST(DevServerTime, TheClientsClockRequestIsAnsweredAndSyncsItsClock) {
  GameWorld world;
  dw::GameConnection conn = alba_in_map(20, 20);
  std::int64_t monotonic = 100000;
  reset_server_time_sync();
  // The sync state and clocks outlive the test, so they are reset here and again at its end.
  set_server_time_clocks({[&] { return monotonic; }, [] { return wall_ms(); }});
  std::vector<Bytes> answers;
  std::int64_t before = 0;
  std::int64_t after = 0;
  const auto send = [&](const std::uint8_t* bytes, std::size_t length) {
    before = wall_ms();
    answers = world.service.handle(conn, Bytes(bytes, bytes + length), 50000).messages;
    after = wall_ms();
    return true;
  };
  // A step need not send a request, so up to three are tried, with the fake clock moved on 1000 ms
  // after each.
  for (int i = 0; i < 3 && answers.empty(); ++i) {
    server_time_sync_step(send);
    monotonic += 1000;
  }
  ASSERT_EQ(answers.size(), 1u);
  const Bytes& answer = answers[0];
  // The 24 bytes are a 4-byte type, a 2-byte code, two 8-byte times at 6 and 14, and 2 bytes at
  // 22.
  ASSERT_EQ(answer.size(), 24u);
  EXPECT_EQ(qm::shared::net::get_u32(answer.data()), qm::shared::net::kMsgNotify);
  EXPECT_EQ(answer[4] | answer[5] << 8, 3166);
  EXPECT_GE(read_i64(answer, 14), before);
  EXPECT_LE(read_i64(answer, 14), after);
  EXPECT_EQ(answer[22] | answer[23] << 8, 0);

  on_server_time_reply(read_i64(answer, 6), read_i64(answer, 14), 0);
  EXPECT_TRUE(is_server_time_synced());
  set_server_time_clocks({});
  reset_server_time_sync();
}

TEST(DevServerTime, AShortRequestIsRefused) {
  Bytes request(10, 0);
  make_server_time_request(std::array<std::uint8_t, kServerTimeRequestSize>{}.data(), 0);
  // Only the type is filled in, so the request is recognised by it and still refused at 10 bytes.
  request[0] = 0x01;
  request[3] = 0x1D;
  EXPECT_TRUE(dw::is_server_time_request(request));
  EXPECT_FALSE(dw::server_time_reply(request, 0, 0).has_value());
}

}  // namespace
