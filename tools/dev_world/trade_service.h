// A trade between the player and another demo character: "/dev trade" in chat
// opens it with the partner's figure and one item, the player's offers come
// back as placed items (common command 2591), and the partner readies as soon
// as the player does (2592), when both offers change hands, or lets the
// player cancel (2593).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "tools/dev_world/accounts.h"
#include "tools/dev_world/bag_service.h"
#include "tools/dev_world/service_reply.h"

namespace qm::dev_world {

inline constexpr std::string_view kTradeLine = "/dev trade";
// Each side offers at most this many items.
inline constexpr std::size_t kTradeOffersMax = 4;
// What the partner says it has room for.
inline constexpr std::int16_t kPartnerFreeSlots = 37;

struct TradeOffer {
  int slot = 0;
  std::int32_t amount = 0;
};

struct TradeState {
  bool open = false;
  std::string partner;
  // The bag slots offered so far, with their amounts, in order.
  std::vector<TradeOffer> offered;
};

struct TradeAnswer {
  std::vector<Bytes> messages;
  std::string record;
};

// Bram, or Alba when the player is Bram; null when the book holds neither.
const DemoCharacter* trade_partner(const AccountBook& accounts, std::string_view own_name);

// 2910 with the partner's name, body, look and one item, then 3183 with the
// partner's free slots. Nothing is answered while a trade is open (the
// window's own offers would lose their locks) or without a partner.
TradeAnswer open_trade(TradeState& trade, const DemoCharacter* partner);

// The common commands 2591, 2592 and 2593.
bool is_trade_message(const Bytes& message);
// An offer is answered with 2911; Ready with 3138, the player's offers
// handed over, the partner's item taken in and 2913, or with 3138 and 2912
// when the bag has no room for the partner's item; Cancel with 2912. A
// command without an open trade, a refused offer or a malformed message is
// noted and answered with nothing.
TradeAnswer answer_trade_message(TradeState& trade, DemoBag& bag, const std::string& own_name,
                                 const Bytes& message);

}  // namespace qm::dev_world
