// Byte layout of the bots reply: a 312-byte head, then 59-byte records.
#include "client/gm/tester_menu/bots_reply.h"

#include <algorithm>

#include "client/windows/bounties/lower_copy.h"
#include "common/message_reader.h"

namespace tester_menu {

namespace {

// Turns the raw bytes of a bots reply into a BotsReply in three stages, each needing more of the
// message: the status byte, then the head, then the records. A reply that stops early yields what
// the earlier stages read. Offsets from kStatusAt to kLineAt count from the start of the message,
// those from kNameAt on from the start of a record.
constexpr std::size_t kStatusAt = 6;
constexpr std::size_t kShowLineAt = 7;
constexpr std::size_t kEnabledAt = 8;
constexpr std::size_t kAggressionAt = 9;
constexpr std::size_t kFlagsAt = 10;
constexpr std::size_t kInGameAt = 14;
constexpr std::size_t kRecordCountAt = 22;
constexpr std::size_t kLineAt = 24;
constexpr std::size_t kLineWidth = 96;

constexpr std::size_t kNameAt = 0;
constexpr std::size_t kNameWidth = 11;
constexpr std::size_t kClassAt = 11;
constexpr std::size_t kTownAt = 12;
constexpr std::size_t kDeadAt = 13;
constexpr std::size_t kLevelAt = 14;
constexpr std::size_t kXAt = 16;
constexpr std::size_t kYAt = 18;
constexpr std::size_t kMapAt = 20;
constexpr std::size_t kMapWidth = 11;
constexpr std::size_t kActivityAt = 31;
constexpr std::size_t kActivityWidth = 12;
// The last field ends at 43 + 16 = 59, which is kBotRecordLength, so a record has no spare bytes
// at its end.
constexpr std::size_t kPersonalityAt = 43;
constexpr std::size_t kPersonalityWidth = 16;

}  // namespace

std::optional<BotsReply> read_bots_reply(const std::uint8_t* message, std::size_t length) {
  if (message == nullptr || length <= kStatusAt) return std::nullopt;
  const qm::common::MessageReader r(message, length);
  BotsReply out;
  out.status = r.u8(kStatusAt);
  // This return also keeps the unsigned subtraction in the record count below from wrapping.
  if (length < kBotsReplyHeadLength) return out;
  out.has_state = true;
  out.show_line = r.u8(kShowLineAt) != 0;
  out.enabled = r.u8(kEnabledAt) != 0;
  out.aggression = r.u8(kAggressionAt);
  out.server_flags = r.u8(kFlagsAt);
  out.in_game = r.i16(kInGameAt);
  out.line = r.text(kLineAt, kLineWidth);

  const std::int32_t announced = r.i16(kRecordCountAt);
  // Stops a negative count before the cast to size_t would make it huge.
  if (announced <= 0) return out;
  // A 500-byte reply that announces 10 records has room for (500 - 312) / 59 = 3, so 3 are read
  // and the 11 bytes left over are ignored.
  const std::size_t count =
      std::min({static_cast<std::size_t>(announced),
                (length - kBotsReplyHeadLength) / kBotRecordLength, kMostBotRecords});
  out.records.reserve(count);
  for (std::size_t k = 0; k < count; ++k) {
    const std::size_t at = kBotsReplyHeadLength + k * kBotRecordLength;
    BotEntry b;
    b.name = r.text(at + kNameAt, kNameWidth);
    b.name_lower = to_lower_copy(b.name);
    b.bot_class = r.u8(at + kClassAt);
    b.town = r.u8(at + kTownAt);
    b.dead = r.u8(at + kDeadAt) != 0;
    b.level = r.i16(at + kLevelAt);
    b.x = r.i16(at + kXAt);
    b.y = r.i16(at + kYAt);
    b.map = r.text(at + kMapAt, kMapWidth);
    b.activity = r.text(at + kActivityAt, kActivityWidth);
    b.personality = r.text(at + kPersonalityAt, kPersonalityWidth);
    out.records.push_back(std::move(b));
  }
  return out;
}

}  // namespace tester_menu
