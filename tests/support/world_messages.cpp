/*
 * Builds message bytes by writing fields at fixed offsets into zero-filled buffers, numbers low
 * byte first. Records go into view_entry, entries into view_block, and that block can be set in
 * MapEnterFields for map_enter_message to append. Counts and flags are written as given and not
 * compared with the contents.
 */
#include "tests/support/world_messages.h"

#include <algorithm>
#include <cstring>

namespace qm::test {
namespace {

void put16(std::uint8_t* p, std::uint16_t v) {
  p[0] = std::uint8_t(v);
  p[1] = std::uint8_t(v >> 8);
}

// Low byte first: 0x05080405 is stored as 05 04 08 05.
void put32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = std::uint8_t(v >> (8 * i));
}

// Longer text is cut at width; shorter text leaves the rest of the field at the zeros the buffer
// began with.
void put_text(std::uint8_t* p, std::size_t width, const std::string& text) {
  std::memcpy(p, text.data(), std::min(width, text.size()));
}

}  // namespace

Bytes view_player(const ViewPlayerRecord& r) {
  Bytes out(154, 0);
  put16(&out[0], r.object_id);
  put16(&out[2], r.player_type);
  out[4] = r.direction;
  // The offsets follow from the array sizes: 68 bytes fill 5 to 72, 70 bytes fill 73 to 142, and
  // the name takes the last 11.
  std::copy(r.appearance.begin(), r.appearance.end(), out.begin() + 5);
  std::copy(r.status.begin(), r.status.end(), out.begin() + 73);
  put_text(&out[143], 11, r.name);
  return out;
}

Bytes view_npc(const ViewNpcRecord& r) {
  Bytes out(31, 0);
  put16(&out[0], r.object_id);
  put16(&out[2], r.npc_type);
  out[4] = r.direction;
  out[5] = r.appearance_a;
  out[6] = r.appearance_b;
  std::copy(r.status.begin(), r.status.end(), out.begin() + 7);
  // The default name "Slime" fills all 5 bytes, so no terminator follows it.
  put_text(&out[25], 5, r.name);
  out[30] = r.health_percent;
  return out;
}

Bytes view_item(const ViewItemRecord& r) {
  Bytes out(17, 0);
  put16(&out[0], r.item_id);
  std::copy(r.attributes.begin(), r.attributes.end(), out.begin() + 2);
  // The cast keeps the two's complement bits, so -1 is written as FF FF.
  put16(&out[9], static_cast<std::uint16_t>(r.quantity));
  put16(&out[11], static_cast<std::uint16_t>(r.attribute_a));
  put16(&out[13], static_cast<std::uint16_t>(r.attribute_b));
  put16(&out[15], r.highlight_ms);
  return out;
}

Bytes view_effect(const ViewEffectRecord& r) {
  Bytes out(4, 0);
  put16(&out[0], r.type);
  put16(&out[2], static_cast<std::uint16_t>(r.value));
  return out;
}

Bytes view_entry(std::int16_t dx, std::int16_t dy, std::uint8_t flags,
                 const std::vector<Bytes>& records) {
  Bytes out(5, 0);
  put16(&out[0], static_cast<std::uint16_t>(dx));
  put16(&out[2], static_cast<std::uint16_t>(dy));
  out[4] = flags;
  // Records are joined without separators or padding, so their order here is their order in the
  // message.
  for (const Bytes& r : records) out.insert(out.end(), r.begin(), r.end());
  return out;
}

Bytes view_block(std::int16_t count, const std::vector<Bytes>& entries) {
  Bytes out(2, 0);
  put16(&out[0], static_cast<std::uint16_t>(count));
  for (const Bytes& e : entries) out.insert(out.end(), e.begin(), e.end());
  return out;
}

Bytes map_enter_message(const MapEnterFields& f) {
  // Bytes no line below writes, 4 to 5 and 181 to 184, stay zero.
  Bytes out(199, 0);
  put32(&out[0], 0x05080405);
  put16(&out[6], f.object_id);
  put16(&out[8], static_cast<std::uint16_t>(f.view_x));
  put16(&out[10], static_cast<std::uint16_t>(f.view_y));
  put16(&out[12], f.player_type);
  std::copy(f.appearance.begin(), f.appearance.end(), out.begin() + 14);
  std::copy(f.status.begin(), f.status.end(), out.begin() + 82);
  put_text(&out[152], 11, f.map_key);
  put_text(&out[163], 11, f.location_key);
  out[174] = f.time_of_day;
  out[175] = f.weather;
  put32(&out[176], static_cast<std::uint32_t>(f.contribution));
  out[180] = f.view_places_player;
  put32(&out[185], static_cast<std::uint32_t>(f.hit_points));
  out[189] = static_cast<std::uint8_t>(f.price_adjustment);
  put32(&out[190], static_cast<std::uint32_t>(f.screen_value));
  put32(&out[194], static_cast<std::uint32_t>(f.record_value));
  out[198] = f.direction;
  out.insert(out.end(), f.view_block.begin(), f.view_block.end());
  return out;
}

}  // namespace qm::test
