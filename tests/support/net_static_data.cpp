// Byte builders for the static-data messages and the item list.
#include "tests/support/net_static_data.h"

#include <cstring>

namespace qm::test {

// Low byte first: 0x1234 is stored as 34 12. The buffer must already reach at + 2, since nothing
// here grows it.
void put16(Bytes& out, std::size_t at, std::uint16_t v) {
  out[at] = std::uint8_t(v);
  out[at + 1] = std::uint8_t(v >> 8);
}

void put32(Bytes& out, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + i] = std::uint8_t(v >> (8 * i));
}

// Copies at most `width` bytes and writes no terminator. Shorter text keeps the zeros the record
// was created with; text that fills the field has no zero after it.
void put_text(Bytes& out, std::size_t at, std::size_t width, const std::string& text) {
  std::memcpy(out.data() + at, text.data(), std::min(width, text.size()));
}

// A 12-byte head, then the records back to back. The head has the id at 0, the record count at 6,
// the total at 8 and the packet number at 10; bytes 4 and 5 stay zero. `count` is written as given
// and not checked against `records`, so a test can claim 5 while sending 2.
Bytes table_message_claiming(std::uint32_t id, std::uint16_t count, const std::vector<Bytes>& records,
                             std::uint16_t total, std::uint16_t packet) {
  Bytes out(12, 0);
  put32(out, 0, id);
  put16(out, 6, count);
  put16(out, 8, total);
  put16(out, 10, packet);
  for (const Bytes& r : records) out.insert(out.end(), r.begin(), r.end());
  return out;
}

// The honest form: the count in the head is the number of records that follow.
Bytes table_message(std::uint32_t id, const std::vector<Bytes>& records, std::uint16_t total,
                    std::uint16_t packet) {
  return table_message_claiming(id, std::uint16_t(records.size()), records, total, packet);
}

// Fills the fields the caller does not pass with fixed nonzero values, so a test can tell them
// apart from untouched zeros. The full overload below does the writing.
Bytes item_record(std::int16_t id, const std::string& name, std::uint8_t use_kind,
                  std::int8_t equip_position, std::uint8_t type) {
  ItemRecordSpec item;
  item.id = id;
  item.name = name;
  item.type = type;
  item.use_kind = use_kind;
  item.equip_position = equip_position;
  item.item_kind = 3;
  item.effect_type = 4;
  item.max_durability = 500;
  item.price = 123456;
  item.display_id = 77;
  item.long_range = 0;
  // Index 4 lands at 94 + 2 * 4 = 102, the last two bytes of the record, as F7 FF.
  item.required_stats[4] = -9;
  return item_record(item);
}

// Fields are packed without padding, so some words sit at odd offsets such as 73 and 87. Signed
// values are cast to the unsigned type of the same width, which keeps their bits.
Bytes item_record(const ItemRecordSpec& item) {
  Bytes r(104, 0);
  put16(r, 0, std::uint16_t(item.id));
  put_text(r, 2, 42, item.name);
  r[44] = item.type;
  r[45] = item.use_kind;
  r[46] = std::uint8_t(item.equip_position);
  r[47] = item.item_kind;
  put16(r, 48, std::uint16_t(item.effect_type));
  // Words from 50 up to the durability at 62, which leaves room for six.
  for (std::size_t i = 0; i < item.effect_value.size(); ++i) {
    put16(r, 50 + 2 * i, std::uint16_t(item.effect_value[i]));
  }
  put16(r, 62, item.max_durability);
  put16(r, 64, item.extra_word_a);
  put32(r, 66, item.price);
  put16(r, 70, item.weight);
  r[72] = std::uint8_t(item.extra_byte_a);
  put16(r, 73, std::uint16_t(item.required_level));
  r[75] = item.gender;
  put16(r, 76, std::uint16_t(item.extra_word_b));
  put16(r, 78, item.extra_word_c);
  put16(r, 80, item.appearance_class);
  r[82] = item.extra_byte_b;
  r[83] = item.skirt;
  r[84] = item.stackable;
  r[85] = item.extra_byte_c;
  r[86] = item.category;
  put16(r, 87, item.extra_word_d);
  r[89] = item.colour;
  put16(r, 90, std::uint16_t(item.display_id));
  r[92] = item.damage_mode;
  r[93] = item.long_range;
  // Words from 94 to the end of the record at 104, which leaves room for five.
  for (std::size_t i = 0; i < item.required_stats.size(); ++i) {
    put16(r, 94 + 2 * i, std::uint16_t(item.required_stats[i]));
  }
  return r;
}

// A 52-byte record. Besides the arguments it carries fixed values, two of them negative so that
// sign handling shows: -12 is stored as F4 FF. Bytes 42 to 49 stay zero.
Bytes spell_record(std::int16_t slot, const std::string& name, std::int32_t abs_source) {
  Bytes r(52, 0);
  put16(r, 0, std::uint16_t(slot));
  put_text(r, 2, 31, name);
  put16(r, 33, std::uint16_t(-12));
  put16(r, 35, 40);
  put32(r, 37, std::uint32_t(abs_source));
  r[41] = 2;
  put16(r, 50, std::uint16_t(-3));
  return r;
}

// The name fills bytes 2 to 43, and the two fixed bytes end the 46-byte record. 200 is above 127,
// so reading it as a signed byte would give -56.
Bytes skill_record(std::int16_t slot, const std::string& name) {
  Bytes r(46, 0);
  put16(r, 0, std::uint16_t(slot));
  put_text(r, 2, 42, name);
  r[44] = 1;
  r[45] = 200;
  return r;
}

// The name field runs from 4 to 24, directly up to the family byte at 25; a negative family keeps
// its bits.
Bytes npc_record(std::int16_t slot, std::uint16_t sprite, const std::string& name, std::int8_t family,
                 std::uint8_t kind) {
  Bytes r(27, 0);
  put16(r, 0, std::uint16_t(slot));
  put16(r, 2, sprite);
  put_text(r, 4, 21, name);
  r[25] = std::uint8_t(family);
  r[26] = kind;
  return r;
}

// Two text fields side by side, 11 and 31 bytes, make up the 42. A key of 11 or more characters
// runs straight into the name with no zero between them.
Bytes map_name_record(const std::string& key, const std::string& name) {
  Bytes r(42, 0);
  put_text(r, 0, 11, key);
  put_text(r, 11, 31, name);
  return r;
}

Bytes palette_record(std::uint8_t slot, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return Bytes{slot, r, g, b};
}

// Kind 0 uses 133-byte records and other kinds 100-byte ones. Two records of kind 0 give 13 + 2 *
// 133 = 279 bytes.
Bytes attribute_message(std::uint8_t kind, const std::vector<std::array<std::uint8_t, 3>>& records) {
  const std::size_t size = kind == 0 ? 133 : 100;
  Bytes out(13, 0);
  put32(out, 0, 0x0FA314EA);
  put16(out, 6, std::uint16_t(records.size()));
  out[12] = kind;
  for (const auto& rec : records) {
    Bytes r(size, 0);
    r[0] = rec[0];
    if (kind == 0) {
      // Each triple is first byte, last byte, then an inner byte. The inner one sits two before
      // the last here, at 130, but directly before it at 98 in the shorter record.
      r[132] = rec[1];
      r[130] = rec[2];
    } else {
      r[99] = rec[1];
      r[98] = rec[2];
    }
    out.insert(out.end(), r.begin(), r.end());
  }
  return out;
}

Bytes flags_message(std::uint32_t id, const std::array<bool, 8>& flags) {
  Bytes out(14, 0);
  put32(out, 0, id);
  // One byte per flag from 6 to 13, which ends the 14-byte message.
  for (int n = 0; n < 8; ++n) out[6 + n] = flags[n] ? 1 : 0;
  return out;
}

namespace {
void append16(Bytes& out, std::uint16_t v) {
  out.push_back(std::uint8_t(v));
  out.push_back(std::uint8_t(v >> 8));
}
void append32(Bytes& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(v >> (8 * i)));
}
// A two-byte length, then the characters without a terminator: "abc" becomes 03 00 61 62 63. The
// text must be shorter than 65536 bytes for the length to hold it.
void append_text(Bytes& out, const std::string& text) {
  append16(out, std::uint16_t(text.size()));
  out.insert(out.end(), text.begin(), text.end());
}
}  // namespace

// Unlike the fixed-width records above, this is a running stream where a reader finds each field
// by the lengths and counts before it. Formula and profile counts take four bytes, the bracket
// count of a profile two.
Bytes balance_payload(const std::vector<FormulaText>& formulas, const std::vector<ProfileSpec>& profiles,
                      std::uint8_t version) {
  Bytes out{version};
  append32(out, std::uint32_t(formulas.size()));
  for (const FormulaText& f : formulas) {
    append_text(out, f.name);
    append_text(out, f.expression);
    append_text(out, f.note);
  }
  append32(out, std::uint32_t(profiles.size()));
  for (const ProfileSpec& p : profiles) {
    append_text(out, p.name);
    append16(out, std::uint16_t(p.brackets.size()));
    for (const auto& b : p.brackets) {
      append32(out, std::uint32_t(b.from));
      append32(out, std::uint32_t(b.to));
      std::uint8_t rate[8];
      // The rate's eight bytes are copied as they lie in memory, so they follow the host's byte
      // order, while the integers around them are written low byte first on any host.
      std::memcpy(rate, &b.rate, 8);
      out.insert(out.end(), rate, rate + 8);
    }
  }
  return out;
}

Bytes balance_message(const Bytes& payload) {
  // The head is the id and two zero bytes; the payload starts at 6.
  Bytes out(6, 0);
  put32(out, 0, 0x0FA314E7);
  out.insert(out.end(), payload.begin(), payload.end());
  return out;
}

// Inventory, warehouse, then two blocks of 100 and 60 repeated bytes. Both lists empty give 7 + 2
// + 160 = 169 bytes; one record in each adds 109 + 104, making 382.
Bytes item_list_message(const std::vector<InventoryRecord>& inventory,
                        const std::vector<InventoryRecord>& warehouse, std::uint8_t spell_byte,
                        std::uint8_t skill_level) {
  Bytes out(7, 0);
  put32(out, 0, 0x0FA314DD);
  // The inventory count is a single byte, so it holds up to 255 records; the warehouse count below
  // has two.
  out[6] = std::uint8_t(inventory.size());
  for (const InventoryRecord& rec : inventory) {
    Bytes r(109, 0);
    r[0] = rec.slot;
    for (int i = 0; i < 8; ++i) r[43 + i] = std::uint8_t(rec.count >> (8 * i));
    put16(r, 51, rec.fisherman_mark);
    r[53] = rec.equipped ? 1 : 0;
    put16(r, 57, rec.durability);
    put16(r, 63, std::uint16_t(rec.slaying_family));
    put16(r, 66, std::uint16_t(rec.slaying_bonus));
    r[69] = rec.primary_type;
    r[70] = rec.primary_value;
    r[71] = rec.secondary_type;
    r[72] = rec.secondary_value;
    r[73] = rec.upgrade_level;
    put16(r, 93, std::uint16_t(rec.id));
    put16(r, 97, std::uint16_t(rec.bag_x));
    put16(r, 99, std::uint16_t(rec.bag_y));
    out.insert(out.end(), r.begin(), r.end());
  }
  Bytes w(2, 0);
  put16(w, 0, std::uint16_t(warehouse.size()));
  out.insert(out.end(), w.begin(), w.end());
  for (const InventoryRecord& rec : warehouse) {
    // Five bytes shorter than an inventory record. The item count stays at 43, but durability,
    // upgrade level and id each sit one byte earlier, at 56, 72 and 92. Other fields set in the
    // InventoryRecord, such as equipped or the bag position, are not written.
    Bytes r(104, 0);
    r[0] = rec.slot;
    for (int i = 0; i < 8; ++i) r[43 + i] = std::uint8_t(rec.count >> (8 * i));
    put16(r, 56, rec.durability);
    r[72] = rec.upgrade_level;
    put16(r, 92, std::uint16_t(rec.id));
    out.insert(out.end(), r.begin(), r.end());
  }
  // Every entry in a block gets the same value, so a reader that is off by some bytes within the
  // block still sees it.
  out.insert(out.end(), 100, spell_byte);
  out.insert(out.end(), 60, skill_level);
  return out;
}

}  // namespace qm::test
