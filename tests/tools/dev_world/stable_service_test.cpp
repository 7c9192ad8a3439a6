// The stableman's sales on the development server: the purchase answer,
// the gold it takes and the refusals, read as the client reads them.
#include "tools/dev_world/stable_service.h"

#include <gtest/gtest.h>

#include "client/net/messages.h"
#include "tools/dev_world/server_tables.h"

namespace {

namespace dw = qm::dev_world;
namespace net = qm::shared::net;

dw::Bytes buy(std::uint32_t mount) {
  dw::Bytes m(net::kCommonCommandSize, 0);
  make_common_command(m.data(), dw::kCmdBuyMount, 10, 12, 0);
  net::put_u32(m.data() + 11, mount);
  return m;
}

dw::DemoBag bag_with_gold(std::uint64_t gold) {
  dw::DemoBag bag{};
  bag[3] = dw::BagEntry{dw::kDemoGold, gold};
  return bag;
}

// The result code and mount id of the answer's purchase result, -1 for none.
std::pair<int, int> result_of(const dw::StableAnswer& answer) {
  for (const dw::Bytes& m : answer.messages) {
    if (m.size() >= 8 && net::get_u16(m.data() + 4) == 3880) return {m[6], m[7]};
  }
  return {-1, -1};
}

TEST(StableService, RefusesWhatItCannotSell) {
  struct Case {
    const char* what;
    std::uint64_t gold;
    std::uint32_t mount;
    int code;
  };
  const Case cases[] = {
      {"a mount no row offers", 500000000, 30, 4},
      {"a mount id past a byte", 500000000, 0x101, 4},
      {"an offered mount without an item in the table", 500000000, 24, 4},
  };
  for (const Case& c : cases) {
    dw::DemoBag bag = bag_with_gold(c.gold);
    const dw::StableAnswer answer = dw::answer_buy_mount(bag, buy(c.mount));
    EXPECT_EQ(result_of(answer).first, c.code) << c.what;
    EXPECT_EQ(bag[3].count, c.gold) << c.what;
  }
}

TEST(StableService, AShortRequestIsNotedAndUnanswered) {
  dw::DemoBag bag = bag_with_gold(100);
  dw::Bytes m = buy(1);
  m.resize(13);
  const dw::StableAnswer answer = dw::answer_buy_mount(bag, m);
  EXPECT_TRUE(answer.messages.empty());
  EXPECT_FALSE(answer.record.empty());
}

}  // namespace
