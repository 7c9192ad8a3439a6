// Laid out as the client's travel reader takes it: the count at 6, then one
// 27-byte record per destination.
#include "tools/dev_world/travel_offer.h"

#include "client/net/messages.h"
#include "client/windows/items/travel_messages.h"

namespace qm::dev_world {

// The result points into the constant table, so it stays valid for the whole run and must not be
// freed. Callers have to handle null for an unknown id.
const DemoDestination* demo_destination(std::int32_t id) {
  for (const DemoDestination& d : kDemoDestinations) {
    if (d.id == id) return &d;
  }
  return nullptr;
}

Bytes destination_list_bytes() {
  namespace net = qm::shared::net;
  // Sized once for all records and zero-filled, so bytes no field writes go out as zero; three
  // destinations take 3 * 27 = 81 bytes after the header.
  Bytes out(travel::kFirstRecordOffset + kDemoDestinations.size() * travel::kDestinationRecordSize, 0);
  net::put_u32(out.data(), travel::kMsgDestinationList);
  net::put_u32(out.data() + travel::kCountOffset, static_cast<std::uint32_t>(kDemoDestinations.size()));
  for (std::size_t i = 0; i < kDemoDestinations.size(); ++i) {
    const DemoDestination& d = kDemoDestinations[i];
    std::uint8_t* record = out.data() + travel::kFirstRecordOffset + i * travel::kDestinationRecordSize;
    net::put_u32(record, static_cast<std::uint32_t>(d.id));
    // The extra byte leaves room for the terminating zero.
    net::write_text_field(record + travel::kMapKeyOffset, travel::kMapKeyChars + 1, d.map_key);
    net::put_u32(record + 15, static_cast<std::uint32_t>(d.value1));
    net::put_u32(record + 19, static_cast<std::uint32_t>(d.value2));
    // The cost ends the record, 23 + 4 = 27. The landing tile is not sent.
    net::put_u32(record + 23, static_cast<std::uint32_t>(d.cost));
  }
  return out;
}

}  // namespace qm::dev_world
