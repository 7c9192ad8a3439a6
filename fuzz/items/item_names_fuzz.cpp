// Arbitrary bytes as an item definition (id, name, position, type, effect),
// a server multiplier of each kind and the 56-byte attribute record (of any
// length), through every naming operation. Every text stays a text and
// every line keeps a known kind.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <span>
#include <string>

#include "client/windows/items/item.h"
#include "client/windows/items/item_text_builder.h"

namespace {

// The ids with rules of their own; other selectors give an id from the input.
constexpr std::int16_t kSpecialIds[] = {100, 616, 867, 5950, 5987, 5988, 6517, 6518,
                                        1196, 1340, 5971, 291, 1, 6999, 0, 7000};

// Hands out the input front to back. Once the bytes run out, numbers read as 0 and texts come back
// short, so even an empty input builds a whole item.
class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::uint8_t u8() { return at_ < size_ ? data_[at_++] : 0; }
  std::int16_t i16() {
    // The low byte is read in its own statement because the operands of | have no fixed order;
    // bytes 0x34, 0x12 must give 0x1234.
    const std::uint8_t lo = u8();
    return static_cast<std::int16_t>(lo | u8() << 8);
  }
  // Leaves the cursor where it is, unlike the other reads.
  std::span<const std::uint8_t> rest() const {
    return at_ < size_ ? std::span<const std::uint8_t>(data_ + at_, size_ - at_) : std::span<const std::uint8_t>();
  }
  std::string text(std::size_t n) {
    std::string out;
    for (std::size_t i = 0; i < n && at_ < size_; ++i) out += static_cast<char>(data_[at_++]);
    return out;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// A fixed time keeps a run repeatable: the same input meets the same clock.
std::int64_t server_now() { return 1000000; }

// Requires a non-empty text and known line kinds. A gauge line must have a non-zero maximum and
// any other line a zero one. Joining the lines makes their text be read as well.
void check(const ItemNameText& name) {
  if (name.text.empty()) __builtin_trap();
  for (const ItemTextSegment& line : name.lines) {
    if (line.kind > item_line_kind::kGauge) __builtin_trap();
    if (line.kind == item_line_kind::kGauge ? line.gauge_max == 0 : line.gauge_max != 0) __builtin_trap();
  }
  const std::string joined = name.to_string();
  (void)joined;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input in(data, size);
  // Indexes run from 0 to 6999. The tables are static to avoid building them for each input, so
  // they are emptied first; otherwise a finding could depend on an earlier input.
  static ItemTextBuilder::ItemTable table(7000);
  static ItemTextBuilder::PrimaryTable primary;
  static ItemTextBuilder::SecondaryTable secondary;
  for (auto& slot : table) slot.reset();
  primary = {};
  secondary = {};

  const std::uint8_t selector = in.u8();
  const std::int16_t raw_id = in.i16();
  // Selectors 0 to 15 pick from the list, so 4 gives 5987; from 16 up the raw id is used, negative
  // ones included. The raw id is read in both cases, which keeps later fields at the same offsets.
  const std::int16_t id = selector < std::size(kSpecialIds) ? kSpecialIds[selector] : raw_id;
  auto def = std::make_unique<CItem>();
  def->id = id;
  def->equip_position = in.u8();
  def->type = in.u8();
  def->effect_type = in.i16();
  for (auto& value : def->effect_value) value = in.i16();
  // The length byte is reduced to 0 to 63, so 65 asks for one byte.
  def->name = in.text(in.u8() % 64);
  const bool defined = id >= 1 && id <= 6999;
  // Ids such as 0, 7000 or a negative one get no entry, so naming also runs for items without a
  // definition.
  if (defined) table[static_cast<std::size_t>(id)] = std::move(def);

  // A multiplier record of each kind, as the server's attribute table sends.
  const std::uint8_t primary_type = in.u8();
  const std::uint8_t primary_value = in.u8();
  // A type beyond the table is skipped, since it would index outside it.
  if (primary_type < primary.size()) primary[primary_type][0] = primary_value;
  const std::uint8_t secondary_type = in.u8();
  const std::uint8_t secondary_value = in.u8();
  if (secondary_type < secondary.size()) secondary[secondary_type][0] = secondary_value;

  ItemTextBuilder& builder = ItemTextBuilder::instance();
  // The builder is a shared instance given the addresses of these tables, so they must outlive the
  // calls below.
  builder.set_item_table(&table);
  builder.set_multiplier_tables(&primary, &secondary);
  builder.set_server_clock(&server_now);

  const std::span<const std::uint8_t> record = in.rest();
  // The length is capped because first() may not ask for more than the span holds; a shorter
  // record goes through at its own length.
  const ItemAttributes attributes = ItemAttributes::from_record(record.first(std::min(record.size(), kItemRecordBytes)));
  check(builder.item_name_by_id(id));
  check(builder.describe_attributes(id, attributes));

  CItem instance;
  // The same id and attributes now go in as an item instance, to reach the naming path that starts
  // from one. The order of the words and bytes matters, and the fourth word has no source in the
  // record, so it is 0.
  instance.id = id;
  instance.count = attributes.count;
  instance.attribute_words = {static_cast<std::int16_t>(attributes.state),
                              static_cast<std::int16_t>(attributes.expiry_high),
                              static_cast<std::int16_t>(attributes.expiry_low),
                              0,
                              static_cast<std::int16_t>(attributes.special_a),
                              attributes.special_b,
                              attributes.damage_vs_bonus};
  instance.attribute_bytes = {attributes.progress_flag,   attributes.primary_type,
                              attributes.primary_value,   attributes.secondary_type,
                              attributes.secondary_value, attributes.upgrade_level};
  instance.epic = attributes.epic;
  instance.appearance_key = attributes.custom_id;
  check(builder.item_display_name(instance));

  if (format_short_number(nullptr, attributes.count).empty()) __builtin_trap();
  (void)slaying_target_plural(attributes.primary_type);
  (void)is_highlighted_item(raw_id);

  // Detaches the tables and clock, so nothing stays attached between inputs; the next run sets
  // them again before naming anything.
  builder.set_item_table(nullptr);
  builder.set_multiplier_tables(nullptr, nullptr);
  builder.set_server_clock(nullptr);
  return 0;
}
