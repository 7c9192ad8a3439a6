// Byte layouts of the NPC type catalogue, detail and field change messages.
#include "client/gm/tester_menu/npc_type_messages.h"

#include <algorithm>
#include <limits>

#include "client/gm/gm_reply_routing.h"
#include "client/windows/bounties/lower_copy.h"
#include "common/message_reader.h"

namespace tester_menu::npc_messages {

namespace {

// Builds the catalogue, detail and field change requests, reads their replies into plain values
// and turns typed text into a field value. Numbers are written low byte first. Each reader gives
// nothing for a null or short message, and the two that read lists take only as many records as
// the received bytes hold, whatever count is announced. Typed text passes through
// field_value_from_text, whose result always fits the 32 bits that field_change sends. No state is
// kept between calls.
constexpr std::size_t kStatusAt = 6;

constexpr std::size_t kTypesCountAt = 8;
constexpr std::size_t kTypesFirstAt = 10;
// Counted from the start of a record. The name at 4 plus its 21 bytes ends at 25, where the boss
// level follows directly, so a wider name moves every later offset.
constexpr std::size_t kEntryTypeAt = 0;
constexpr std::size_t kEntrySpriteAt = 2;
constexpr std::size_t kEntryNameAt = 4;
constexpr std::size_t kNameWidth = 21;
constexpr std::size_t kEntryBossAt = 25;
constexpr std::size_t kEntryTierAt = 26;
constexpr std::size_t kEntryHpAt = 28;
constexpr std::size_t kEntryDropTableAt = 32;
constexpr std::size_t kEntryOnMapAt = 36;

constexpr std::size_t kDetailCountAt = 7;
constexpr std::size_t kDetailTypeAt = 8;
constexpr std::size_t kDetailSpriteAt = 10;
constexpr std::size_t kDetailOnMapAt = 12;
constexpr std::size_t kDetailNameAt = 14;
// A pair opens with a one-byte field id; the value starts two bytes in and the byte between is not
// read.
constexpr std::size_t kPairValueAt = 2;

constexpr std::size_t kAnswerFieldAt = 7;
constexpr std::size_t kAnswerTypeAt = 8;
constexpr std::size_t kAnswerValueAt = 10;

// N must be at least 6, the bytes the id and sub-command take; whatever the caller does not fill
// afterwards stays zero.
template <std::size_t N>
std::array<std::uint8_t, N> request(std::uint16_t sub_command) {
  std::array<std::uint8_t, N> m{};
  for (int i = 0; i < 4; ++i) m[i] = static_cast<std::uint8_t>(gm_message::kRequestId >> (8 * i));
  m[4] = static_cast<std::uint8_t>(sub_command & 0xFF);
  m[5] = static_cast<std::uint8_t>(sub_command >> 8);
  return m;
}

// Drops everything above the low 16 bits, which field_change relies on to send a value in two
// halves.
void put_u16(std::uint8_t* at, std::uint32_t value) {
  at[0] = static_cast<std::uint8_t>(value & 0xFF);
  at[1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

// Whole records only: a cut last record is not read.
std::size_t records_present(std::size_t announced, std::size_t length, std::size_t first,
                            std::size_t record) {
  // The length must be at least first, since the unsigned subtraction would wrap otherwise. With
  // length 100, first 10 and records of 40 bytes, 90 / 40 allows 2.
  return std::min(announced, (length - first) / record);
}

}  // namespace

std::array<std::uint8_t, 10> types_request() { return request<10>(kTypesRequest); }

std::array<std::uint8_t, 10> detail_request(std::int32_t type_id) {
  auto m = request<10>(kDetailRequest);
  put_u16(&m[6], static_cast<std::uint32_t>(type_id));
  return m;
}

std::array<std::uint8_t, 14> field_change(std::int32_t type_id, std::int32_t field_id,
                                          std::int32_t value) {
  auto m = request<14>(kFieldChange);
  put_u16(&m[6], static_cast<std::uint32_t>(type_id));
  // One byte for the field id; byte 9 stays zero and the value begins at 10.
  m[8] = static_cast<std::uint8_t>(field_id);
  const auto v = static_cast<std::uint32_t>(value);
  put_u16(&m[10], v);
  // The high half goes second, which keeps all four bytes low first: 70000 is 0x00011170 and is
  // sent as 70 11 01 00.
  put_u16(&m[12], v >> 16);
  return m;
}

std::optional<TypesReply> read_types_reply(const std::uint8_t* message, std::size_t length) {
  if (message == nullptr || length < kTypesReplyMinimum) return std::nullopt;
  const qm::common::MessageReader r(message, length);
  TypesReply out;
  out.status = r.u8(kStatusAt);
  // A refusal still returns a reply, with its status and no entries, so the caller can tell it
  // from an unreadable message. The detail reader below fills its fields whatever the status.
  if (out.status != 0) return out;
  const std::size_t count =
      records_present(r.u16(kTypesCountAt), length, kTypesFirstAt, kTypeEntryLength);
  out.entries.reserve(count);
  for (std::size_t k = 0; k < count; ++k) {
    const std::size_t at = kTypesFirstAt + k * kTypeEntryLength;
    NpcTypeEntry e;
    e.type_id = r.i16(at + kEntryTypeAt);
    e.sprite = r.i16(at + kEntrySpriteAt);
    e.name = r.text(at + kEntryNameAt, kNameWidth);
    e.boss_level = r.u8(at + kEntryBossAt);
    e.tier = r.u8(at + kEntryTierAt);
    e.hp = r.i32(at + kEntryHpAt);
    e.drop_table = r.i32(at + kEntryDropTableAt);
    e.on_map = r.u16(at + kEntryOnMapAt);
    e.name_lower = to_lower_copy(e.name);
    out.entries.push_back(std::move(e));
  }
  return out;
}

std::optional<DetailReply> read_detail_reply(const std::uint8_t* message, std::size_t length) {
  if (message == nullptr || length < kDetailReplyMinimum) return std::nullopt;
  const qm::common::MessageReader r(message, length);
  DetailReply out;
  out.status = r.u8(kStatusAt);
  out.type_id = r.i16(kDetailTypeAt);
  out.sprite = r.i16(kDetailSpriteAt);
  out.on_map = r.u16(kDetailOnMapAt);
  out.name = r.text(kDetailNameAt, kNameWidth);
  // The pairs begin exactly at kDetailReplyMinimum, so the length check above already rules out a
  // negative remainder.
  const std::size_t count =
      records_present(r.u8(kDetailCountAt), length, kDetailReplyMinimum, kDetailPairLength);
  out.pairs.reserve(count);
  for (std::size_t k = 0; k < count; ++k) {
    const std::size_t at = kDetailReplyMinimum + k * kDetailPairLength;
    out.pairs.push_back({r.u8(at), r.i32(at + kPairValueAt)});
  }
  return out;
}

std::optional<FieldAnswer> read_field_answer(const std::uint8_t* message, std::size_t length) {
  if (message == nullptr || length < kFieldAnswerMinimum) return std::nullopt;
  const qm::common::MessageReader r(message, length);
  return FieldAnswer{r.u8(kStatusAt), r.u8(kAnswerFieldAt), r.i16(kAnswerTypeAt),
                     r.i32(kAnswerValueAt)};
}

std::string normalised_field_text(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Only a minus in first place survives: "5-3" becomes "53" and "-1-2" becomes "-12". Other
    // characters are kept.
    if (text[i] == '-' && i != 0) continue;
    out.push_back(text[i]);
  }
  return out;
}

std::optional<std::int32_t> field_value_from_text(std::string_view text) {
  const std::string t = normalised_field_text(text);
  const bool negative = !t.empty() && t[0] == '-';
  std::size_t i = negative ? 1 : 0;
  // A digit must come first or right after the minus, so "", "-", "+5" and " 5" all give none
  // instead of 0.
  if (i >= t.size() || t[i] < '0' || t[i] > '9') return std::nullopt;
  // One past the largest magnitude either sign takes stops the sum early,
  // so any run of digits reads without overflow.
  constexpr std::int64_t kCap = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 2;
  std::int64_t magnitude = 0;
  for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) {
    // Stops at the first character that is not a digit, so "12ab" reads as 12. Once the cap is
    // reached it holds for every further digit, and ten times the cap still fits in 64 bits.
    magnitude = std::min(magnitude * 10 + (t[i] - '0'), kCap);
  }
  const std::int64_t value = negative ? -magnitude : magnitude;
  // "99999999999" ends as 2147483647 and the same digits with a minus as -2147483648, so too large
  // a number is pulled to the limit and not refused.
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

}  // namespace tester_menu::npc_messages
