// The development server's titles as the client speaks to it: the counters
// with the worn kind, the leaders on request and a title command answered
// with counters carrying the new worn kind.
#include "tools/dev_world/title_service.h"

#include <gtest/gtest.h>

#include <string>

#include "client/net/messages.h"
#include "tests/tools/dev_world/game_test_world.h"

namespace {

namespace dw = qm::dev_world;
namespace net = qm::shared::net;
using dw::Bytes;
using namespace dw::test_world;

// Sends title commands through the development server's message handler and reads the replies at
// fixed byte offsets. The command helper builds the request, the fixture's send passes it to the
// service on one connection, and i32_at decodes numbers from the reply. Reply sizes are asserted
// before their contents are read, since the offsets are only valid in a full message.
Bytes command(std::uint16_t number, std::int32_t value, std::int32_t rank) {
  Bytes m(net::kCommonCommandSize, 0);
  make_common_command(m.data(), number, 20, 20, 0);
  // The value fills bytes 11 to 14 and the rank 15 to 18. The cast keeps the bits, so -1 travels
  // as 0xFFFFFFFF.
  net::put_u32(m.data() + 11, static_cast<std::uint32_t>(value));
  net::put_u32(m.data() + 15, static_cast<std::uint32_t>(rank));
  return m;
}
std::int32_t i32_at(const Bytes& m, std::size_t at) { return static_cast<std::int32_t>(net::get_u32(m.data() + at)); }

// Each test gets its own world and connection; within a test, successive commands share them, all
// at the same fixed time of 50000.
class DevTitles : public ::testing::Test {
 protected:
  dw::Reply send(const Bytes& m) { return world.service.handle(conn, m, 50000); }
  GameWorld world;
  dw::GameConnection conn = alba_in_map(20, 20);
};

TEST_F(DevTitles, CountersCarryEveryKindAndTheWornOne) {
  const Bytes m = dw::title_counters_bytes(dw::demo_titles());
  ASSERT_EQ(m.size(), dw::kTitleCountersBytes);
  EXPECT_EQ(type_of(m), dw::kTitleCountersNotice);
  EXPECT_EQ(i32_at(m, 6), 1234567) << "kind 0 shows a grouped total";
  // The worn kind is a single signed byte at offset 314, so the cast is needed for -1 to compare
  // as -1 and not 255.
  EXPECT_EQ(static_cast<std::int8_t>(m[314]), 1);
}

TEST_F(DevTitles, ATitleCommandIsAnsweredWithTheWornKind) {
  struct Case {
    std::int32_t value;
    std::int8_t worn;
  };
  // 27 and 53 come back as sent and -1 stays -1, while 77 is answered with -1.
  const Case cases[] = {{27, 27}, {-1, -1}, {53, 53}, {77, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const dw::Reply reply = send(command(dw::kCmdWearTitle, c.value, 0));
    ASSERT_EQ(reply.messages.size(), 1u);
    const Bytes& m = reply.messages[0];
    ASSERT_EQ(m.size(), dw::kTitleCountersBytes);
    EXPECT_EQ(type_of(m), dw::kTitleCountersNotice);
    EXPECT_EQ(static_cast<std::int8_t>(m[314]), c.worn);
  }
}

TEST_F(DevTitles, ALeadersRequestIsAnsweredWithTheLeaders) {
  const dw::Reply reply = send(command(dw::kCmdTitleLeaders, 0, 0));
  ASSERT_EQ(reply.messages.size(), 1u);
  const Bytes& m = reply.messages[0];
  ASSERT_EQ(m.size(), dw::kTitleLeadersBytes);
  EXPECT_EQ(type_of(m), dw::kTitleLeadersNotice);
  EXPECT_EQ(i16_at(m, 6), 4);
  EXPECT_EQ(m[8], 0);
  // The first leader's name is read from the 10 bytes at offset 9, and the total at offset 20
  // matches the kind 0 counter above.
  EXPECT_EQ(field(m, 9, 10), "Brannoc");
  EXPECT_EQ(i32_at(m, 20), 1234567);
}

}  // namespace
