// One item placement as the trade notices (opening and placing) carry it,
// and its reader: the payload is outside bytes, read within the message.
#pragma once

#include <cstdint>
#include <string>

#include "client/windows/commerce/character_preview.h"
#include "client/windows/commerce/trade_slot.h"
#include "common/message_reader.h"

struct TradePlacement {
  std::int32_t index = 0;  // 1000 and above: the player's own item
  std::int32_t count = 0;
  std::int32_t colour = 0;
  std::int32_t durability = 0;
  std::int32_t max_durability = 0;
  std::int32_t item_id = 0;
  TradeItemAttributes attributes;
  std::string owner;  // at most 11 characters
  std::uint8_t body_type = 0;  // 0: no look carried
  CharacterLook look;
};

// Fields past the end of a short message read 0 (the look: empty).
TradePlacement read_trade_placement(const qm::common::MessageReader& message);
