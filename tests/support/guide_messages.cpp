/*
 * Assembles messages by appending little-endian fields to a byte vector. Each builder starts from
 * the same six bytes, a 32-bit id and a 16-bit type; the record lists follow them with a 16-bit
 * count at offset 6 and fixed-width records from offset 8. The overloads without a count pass the
 * number of records on to those that take one. No state is kept between calls.
 */
#include "tests/support/guide_messages.h"

namespace qm::test {

namespace {

void put16(MessageBytes& m, std::uint16_t v) {
  m.push_back(static_cast<std::uint8_t>(v & 0xFF));
  m.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put32(MessageBytes& m, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) m.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// Fills exactly `width` bytes, padding short text with zeros and cutting long text. Text of
// `width` or more bytes leaves no NUL: a 12-character killer name takes up its whole field.
void put_text(MessageBytes& m, const std::string& text, std::size_t width) {
  for (std::size_t i = 0; i < width; ++i) {
    m.push_back(i < text.size() ? static_cast<std::uint8_t>(text[i]) : 0);
  }
}

// A negative count keeps its bit pattern, so -1 goes out as FF FF.
MessageBytes counted(std::uint32_t id, std::int16_t count) {
  MessageBytes m = header_message(id);
  put16(m, static_cast<std::uint16_t>(count));
  return m;
}

}  // namespace

MessageBytes header_message(std::uint32_t id, std::uint16_t type) {
  MessageBytes m;
  put32(m, id);
  put16(m, type);
  return m;
}

MessageBytes npc_markers_message(const std::vector<MarkerRecord>& records) {
  return npc_markers_message(static_cast<std::int16_t>(records.size()), records);
}

MessageBytes npc_markers_message(std::int16_t count, const std::vector<MarkerRecord>& records) {
  MessageBytes m = counted(0x05080406, count);
  for (const MarkerRecord& r : records) {
    put16(m, static_cast<std::uint16_t>(r.x));
    put16(m, static_cast<std::uint16_t>(r.y));
    put16(m, static_cast<std::uint16_t>(r.npc_type));
  }
  return m;
}

MessageBytes guide_map_list_message(const std::vector<MapRecord>& records) {
  return guide_map_list_message(static_cast<std::int16_t>(records.size()), records);
}

// Each record takes 36 bytes: 24 of key, then six 16-bit values in the order of the inner loop's
// list.
MessageBytes guide_map_list_message(std::int16_t count, const std::vector<MapRecord>& records) {
  MessageBytes m = counted(0x05080407, count);
  for (const MapRecord& r : records) {
    put_text(m, r.key, 24);
    for (std::int16_t v : {r.kept_value, r.width, r.height, r.pit_x, r.pit_y, r.pit_npc_type}) {
      put16(m, static_cast<std::uint16_t>(v));
    }
  }
  return m;
}

MessageBytes recent_kills_message(const std::vector<KillRecord>& records) {
  return recent_kills_message(static_cast<std::int16_t>(records.size()), records);
}

// Each record takes 54 bytes: 12 + 12 + 24 of text, 2 for the item id and 4 for the age.
MessageBytes recent_kills_message(std::int16_t count, const std::vector<KillRecord>& records) {
  MessageBytes m = counted(0x05080408, count);
  for (const KillRecord& r : records) {
    put_text(m, r.killer, 12);
    put_text(m, r.victim, 12);
    put_text(m, r.location, 24);
    put16(m, static_cast<std::uint16_t>(r.weapon_item_id));
    put32(m, static_cast<std::uint32_t>(r.age_seconds));
  }
  return m;
}

void append_kill_pictures(MessageBytes& message, std::uint16_t count,
                          const std::vector<PictureRecord>& pictures) {
  // Written low byte first, the value lands as 47 45 4B 50, the letters GEKP.
  put32(message, 0x504B4547);
  put16(message, count);
  for (const PictureRecord& p : pictures) message.insert(message.end(), p.begin(), p.end());
}

MessageBytes shortcut_slots_message(std::uint16_t slot1, std::uint16_t slot2, std::uint16_t slot3) {
  MessageBytes m = header_message(0x0FC94291);
  put16(m, slot1);
  put16(m, slot2);
  put16(m, slot3);
  return m;
}

MessageBytes contents_text_message(std::uint16_t type, const std::string& text) {
  MessageBytes m = header_message(0x220B2F01, type);
  m.insert(m.end(), text.begin(), text.end());
  return m;
}

MessageBytes news_text_message(const std::string& json) {
  MessageBytes m = header_message(0x220B3001);
  m.insert(m.end(), json.begin(), json.end());
  m.push_back(0);
  return m;
}

}  // namespace qm::test
