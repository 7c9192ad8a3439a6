// The citizenship answer and the city hall's prize gold, kept on the sheet.
#include "tools/dev_world/citizenship_service.h"

#include "client/net/messages.h"
#include "tests/support/message_builder.h"
#include "tools/dev_world/server_tables.h"
#include "tools/dev_world/shop_service.h"

namespace qm::dev_world {

namespace {

namespace net = qm::shared::net;

constexpr std::uint16_t kRefused = 0;
constexpr std::uint16_t kGranted = 1;
constexpr std::size_t kTownAt = 6;
constexpr std::size_t kTownWidth = 10;
constexpr std::size_t kAnswerSize = 16;
constexpr std::size_t kPrizeSize = 10;

}  // namespace

// A refusal is as long as a grant but names no town: the type word tells them apart. The town
// field, ten bytes from 6, ends the 16-byte message.
Bytes citizenship_answer_bytes(bool granted, std::string_view town) {
  qm::test::MessageBuilder m(net::kMsgCitizenship, granted ? kGranted : kRefused);
  if (granted) m.text(kTownAt, std::string(town), kTownWidth);
  return m.length(kAnswerSize).bytes();
}

Bytes prize_gold_bytes(std::int32_t amount) {
  return qm::test::MessageBuilder(net::kMsgNotify, kPrizeGoldNotice).i32(6, amount).length(kPrizeSize).bytes();
}

CitizenAnswer answer_citizen_line(PlayerSheet& sheet) {
  // A citizen is refused before the sheet changes, so asking again adds no second prize.
  if (!sheet.town.empty()) return {{citizenship_answer_bytes(false, {})}, "citizen refused: of " + sheet.town};
  sheet.town = kGrantedTown;
  // Added to any prize still waiting; the notice and the record both carry the total.
  sheet.prize_gold += kCitizenPrizeGold;
  return {{citizenship_answer_bytes(true, kGrantedTown), prize_gold_bytes(sheet.prize_gold)},
          "citizen " + sheet.town + " prize gold " + std::to_string(sheet.prize_gold)};
}

// Accepts any length from the header up; answer_take_prize_gold checks the exact one, so a 2576 of
// the wrong length still gets a record.
bool is_take_prize_gold(const Bytes& message) {
  return message.size() >= net::kMessageHeaderSize && net::get_u32(message.data()) == net::kMsgCommonCommand &&
         net::get_u16(message.data() + 4) == kCmdTakePrizeGold;
}

CitizenAnswer answer_take_prize_gold(PlayerSheet& sheet, DemoBag& bag, const Bytes& message) {
  if (message.size() != net::kCommonCommandSize) {
    return {{}, "2576 prize gold refused: of " + std::to_string(message.size()) + " bytes"};
  }
  // This also keeps a negative amount from the unsigned cast below, which would turn it into a
  // huge count of gold.
  if (sheet.prize_gold <= 0) return {{prize_gold_bytes(0)}, "2576 prize gold: none to take"};
  const Bytes gold = give_item(bag, kDemoGold, static_cast<std::uint64_t>(sheet.prize_gold), 0);
  // The prize stays on the sheet when the bag has no room, so it can be taken later.
  if (gold.empty()) return {{}, "2576 prize gold refused: bag full"};
  // Kept for the record, since the sheet is zeroed before the text is built.
  const std::int32_t paid = sheet.prize_gold;
  sheet.prize_gold = 0;
  return {{gold, prize_gold_bytes(0)}, "2576 prize gold " + std::to_string(paid) + " paid"};
}

}  // namespace qm::dev_world
