// Builder of the server's shop list (0x0FA31501) for tests and the
// development world: goods with their prices, then the section headers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qm::test {

struct ShopGood {
  std::int16_t id = 0;
  std::int32_t price = 0;
};

struct ShopHeader {
  std::uint16_t position = 0;
  std::string text;
};

// The whole message; `goods_count` and `header_count` default to the sizes
// of the lists (a test may announce more than it sends).
std::vector<std::uint8_t> shop_list_message(const std::vector<ShopGood>& goods,
                                            const std::vector<ShopHeader>& headers = {},
                                            int goods_count = -1, int header_count = -1);

}  // namespace qm::test
