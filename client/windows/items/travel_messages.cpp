// Readers that never look past the received length: the server's count is a
// wish, the bytes that arrived are the limit.
#include "client/windows/items/travel_messages.h"

#include <algorithm>

#include "client/net/messages.h"
#include "client/windows/items/travel_texts.h"

namespace travel {

namespace {

using qm::shared::net::get_u16;
using qm::shared::net::get_u32;

// The bits are kept as they came, so a count sent as FFFFFFFF reads as -1.
std::int32_t get_i32(const std::uint8_t* p) { return static_cast<std::int32_t>(get_u32(p)); }

}  // namespace

DestinationList read_destination_list(const std::uint8_t* bytes, std::size_t length) {
  DestinationList list;
  // The count ends at byte 10, so anything shorter holds no count to read; the list comes back
  // empty and marked cut short.
  if (bytes == nullptr || length < kFirstRecordOffset) {
    list.cut_short = true;
    return list;
  }
  list.declared = get_i32(bytes + kCountOffset);
  // Tested before the cast to an unsigned size: -1 would turn into a huge number and ask for 20
  // records instead of none.
  if (list.declared <= 0) return list;
  const std::size_t wanted = std::min<std::size_t>(static_cast<std::size_t>(list.declared), kMaxDestinations);
  // The check above keeps this subtraction from wrapping, and the division drops a partial last
  // record: 70 bytes give (70 - 10) / 27 = 2.
  const std::size_t whole = (length - kFirstRecordOffset) / kDestinationRecordSize;
  list.count = std::min(wanted, whole);
  list.cut_short = list.count < wanted;
  for (std::size_t i = 0; i < list.count; ++i) {
    const std::uint8_t* record = bytes + kFirstRecordOffset + i * kDestinationRecordSize;
    TravelDestination& d = list.entries[i];
    d.id = get_i32(record);
    d.map_key = qm::shared::net::read_text_field(record + kMapKeyOffset, kMapKeyChars);
    d.value1 = get_i32(record + 15);
    d.value2 = get_i32(record + 19);
    d.cost = get_i32(record + 23);
  }
  return list;
}

bool read_refusal_code(const std::uint8_t* bytes, std::size_t length, std::int16_t& code) {
  if (bytes == nullptr || length < kRefusalCodeOffset + 2) return false;
  code = static_cast<std::int16_t>(get_u16(bytes + kRefusalCodeOffset));
  return true;
}

const char* refusal_text(int code) {
  // Codes start at 1 and the table at 0: 6 picks the last text, while 0, 7 and negatives fall
  // through.
  if (code >= 1 && code <= static_cast<int>(travel_text::kRefusals.size())) {
    return travel_text::kRefusals[static_cast<std::size_t>(code - 1)];
  }
  return travel_text::kOtherRefusal;
}

std::array<std::uint8_t, kMapRequestSize> make_map_request() {
  std::array<std::uint8_t, kMapRequestSize> out{};
  qm::shared::net::put_u32(out.data(), kMsgMapRequest);
  qm::shared::net::put_u16(out.data() + 4, kMapRequestType);
  return out;
}

}  // namespace travel
