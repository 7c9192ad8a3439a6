// The table request's byte layout.
#include "client/net/static_data_messages.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace qm::shared::net;
using Bytes = std::vector<std::uint8_t>;

// Builds table requests and compares all 14 bytes: four of id, two zero bytes of type and one per
// table flag.
Bytes table_request(const TableFlags& flags) {
  // Filled with 0xAA so that a byte the builder skips shows up instead of passing for a zero.
  Bytes out(kTableRequestSize, 0xAA);
  make_table_request(out.data(), flags);
  return out;
}

TEST(StaticDataMessages, TableRequestIsTheIdAZeroTypeAndOneByteFlagPerTable) {
  EXPECT_EQ(table_request({true, false, false, true, false, false, false, true}),
            (Bytes{0xE3, 0x14, 0xA3, 0x0F, 0, 0, 1, 0, 0, 1, 0, 0, 0, 1}));
  EXPECT_EQ(table_request({}), (Bytes{0xE3, 0x14, 0xA3, 0x0F, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(table_request({true, true, true, true, true, true, true, true}),
            (Bytes{0xE3, 0x14, 0xA3, 0x0F, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1}));
}

}  // namespace
