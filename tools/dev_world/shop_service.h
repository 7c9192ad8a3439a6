// The NPCs' services on the development server: the shop's goods and sales,
// and the talk, rest, prize gold and hero's piece requests, noted in the
// stage record; a bought item or piece lands in the player's bag.
#pragma once

#include <string>
#include <vector>

#include "tools/dev_world/bag_service.h"
#include "tools/dev_world/service_reply.h"

namespace qm::dev_world {

inline constexpr int kDemoShopGoods = 12;

// The shop list request, or a common command of one of these services.
bool is_shop_message(const Bytes& message);

struct ShopAnswer {
  std::vector<Bytes> messages;
  std::string record;
};
// Answers one such message; a malformed one is noted and changes nothing.
ShopAnswer answer_shop_message(DemoBag& bag, const Bytes& message);

// Puts `count` of `id` into the bag where the client will put them and
// returns the notice that tells the client; empty when nothing fitted.
Bytes give_item(DemoBag& bag, std::int16_t id, std::uint64_t count, std::uint16_t durability);

}  // namespace qm::dev_world
