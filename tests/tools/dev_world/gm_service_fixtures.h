#pragma once

// A game master's requests as the dev world's game service takes them:
// Alba, made a game master, in the demo map; and a game master driven
// through the client's own wiring.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/tools/dev_world/client_in_world.h"
#include "tests/tools/dev_world/game_test_world.h"
#include "tools/dev_world/gm_service.h"

namespace qm::dev_world::test_world {

inline std::int32_t i32_of(const Bytes& m, std::size_t at) { return static_cast<std::int32_t>(qm::shared::net::get_u32(m.data() + at)); }

// A game-master request of `size` bytes, zero past its head.
inline Bytes gm_request(std::uint16_t sub, std::size_t size) {
  Bytes out(size, 0);
  qm::shared::net::put_u32(out.data(), kMsgGmRequest);
  qm::shared::net::put_u16(out.data() + 4, sub);
  return out;
}

// A reply 39 as the banner and the closed card read it.
struct CloseNotice {
  std::uint8_t action = 0;
  std::int32_t seconds = 0;
  std::int32_t total = 0;
  std::string gm;
  std::string reason;
  std::string detail;
};

inline CloseNotice read_close(const Bytes& m) {
  CloseNotice out;
  EXPECT_EQ(m.size(), 298u);
  if (m.size() < 298) return out;
  EXPECT_EQ(id_of(m), kMsgGmReply);
  EXPECT_EQ(type_of(m), 39);
  out.action = m[6];
  out.seconds = i32_of(m, 10);
  out.total = i32_of(m, 14);
  out.gm = field(m, 18, 11);
  out.reason = field(m, 29, 24);
  out.detail = field(m, 53, 244);
  return out;
}

// The 39s among `messages`.
inline std::vector<CloseNotice> closes_in(const std::vector<Bytes>& messages) {
  std::vector<CloseNotice> out;
  for (const Bytes& m : messages) {
    if (id_of(m) == kMsgGmReply && type_of(m) == 39) out.push_back(read_close(m));
  }
  return out;
}

class DevGmRequests : public ::testing::Test {
 protected:
  DevGmRequests() { conn.game_master = true; }
  Reply send(const Bytes& message) { return world.service.handle(conn, message, 1000); }
  std::string last_line() const { return world.record.lines().back(); }

  GameWorld world;
  GameConnection conn = alba_in_map(20, 21);
};

class ClientGameMaster : public ClientWithBag {
 protected:
  void SetUp() override {
    ClientWithBag::SetUp();
    connection.game_master = true;
  }
};

}  // namespace qm::dev_world::test_world
