// Display names and attribute texts of items, built from the game's item
// definitions and attribute multiplier tables (which it reads, never owns),
// and the stack counts drawn over item icons.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

class CGame;
class CItem;
struct ItemFields;
struct ChatLineAttachment;

// Where an attribute line belongs in a tooltip.
namespace item_line_kind {
inline constexpr std::uint32_t kPlain = 0;
inline constexpr std::uint32_t kDamageBonus = 1;   // joined after the damage line
inline constexpr std::uint32_t kDefenceBonus = 2;  // joined after the defence line
inline constexpr std::uint32_t kBonusGroup = 3;    // collected by the tooltip, never made here
inline constexpr std::uint32_t kDurabilityBonus = 4;
inline constexpr std::uint32_t kGauge = 5;  // label, then pips and "(current/max)"
}  // namespace item_line_kind

// One attribute line of an item.
struct ItemTextSegment {
  std::string label;
  std::string value;
  std::uint32_t kind = item_line_kind::kPlain;
  std::uint8_t gauge_current = 0;
  std::uint8_t gauge_max = 0;
};

// An item's described name, its attribute lines and the marks by which
// callers colour the name (custom before epic before highlighted).
struct ItemNameText {
  std::string text;
  std::vector<ItemTextSegment> lines;
  bool highlighted = false;
  bool epic = false;
  bool custom = false;
  std::uint8_t primary_type = 0;
  std::uint8_t primary_value = 0;

  // One line: its label and value. More: every line but the last, label and
  // value, run together (callers that show all lines take the last one on
  // its own). None: empty. The name is never part of it.
  std::string to_string() const;
};

// The ground item record: the instance's attributes as the server sends them
// with an item on the ground, in the item record's field order.
inline constexpr std::size_t kItemRecordBytes = 56;

// The per-instance attributes the names read. Built from an item instance,
// a ground record or a notice's item fields; the item record's own field
// names (attribute words 1..7, attribute bytes 1..6) are noted per field.
struct ItemAttributes {
  std::uint64_t count = 0;
  std::uint16_t state = 0;        // word 1: 3 fragile (expiring), 4 shielded
  std::uint16_t expiry_high = 0;  // word 2
  std::uint16_t expiry_low = 0;   // word 3; expiry in server seconds, 0 none
  std::uint16_t special_a = 0;    // word 5: pouch contents; 1..9 slaying family + 1
  std::int16_t special_b = 0;     // word 6: tablet power, purity, slaying potion level
  std::int16_t damage_vs_bonus = 0;  // word 7
  std::uint8_t progress_flag = 0;    // byte 1: show purity or completion
  std::uint8_t primary_type = 0;     // byte 2: 1..20 attribute, 50..58 slaying family
  std::uint8_t primary_value = 0;    // byte 3
  std::uint8_t secondary_type = 0;   // byte 4
  std::uint8_t secondary_value = 0;  // byte 5
  std::uint8_t upgrade_level = 0;    // byte 6
  std::uint8_t epic = 0;
  std::uint64_t custom_id = 0;  // the appearance key of a custom cape

  static ItemAttributes of(const CItem& item);
  // Fields past the end of a short record stay 0.
  static ItemAttributes from_record(std::span<const std::uint8_t> record);
  static ItemAttributes from_fields(const ItemFields& fields);
  // The instance fields a chat line keeps for a linked item.
  static ItemAttributes from_attachment(const ChatLineAttachment& link);

  std::uint32_t expiry() const { return std::uint32_t{expiry_high} << 16 | expiry_low; }
  bool operator==(const ItemAttributes&) const = default;
};

class ItemTextBuilder {
 public:
  using ItemTable = std::vector<std::unique_ptr<CItem>>;
  // Two bytes per attribute type; the first is the multiplier.
  using PrimaryTable = std::array<std::array<std::uint8_t, 2>, 32>;
  using SecondaryTable = std::array<std::array<std::uint8_t, 2>, 26>;
  using ServerClock = std::int64_t (*)();

  static ItemTextBuilder& instance();
  // The tables' owner is going away: the builder stops reading those of them
  // it holds. An owner torn down at exit may outlive the builder; then
  // nothing is done.
  static void forget_tables(const ItemTable* items, const PrimaryTable* primary);

  void set_item_table(const ItemTable* table) { item_table_ = table; }
  void set_multiplier_tables(const PrimaryTable* primary, const SecondaryTable* secondary) {
    primary_ = primary;
    secondary_ = secondary;
  }
  // The server clock in seconds that expiry countdowns count down to; none
  // counts from 0.
  void set_server_clock(ServerClock clock) { server_clock_ = clock; }

  const ItemTable* item_table() const { return item_table_; }
  const PrimaryTable* primary_table() const { return primary_; }
  const SecondaryTable* secondary_table() const { return secondary_; }
  ServerClock server_clock() const { return server_clock_; }

  // 1 for a missing table, a type past its end and a zero byte.
  int primary_multiplier(int type) const;
  int secondary_multiplier(int type) const;

  // The definition's name, marked when the id is a highlighted one;
  // "Unknown Item" without a named definition. Never any lines.
  ItemNameText item_name_by_id(std::int16_t id) const;
  // The name, lines and marks of an item with these attributes, as kept by
  // the builder and handed out again while its inputs stay the same (main
  // thread only). The reference always names a live description, but may
  // show another item's once later descriptions have been made: keep a copy
  // to hold it past them.
  const ItemNameText& describe_attributes(std::int16_t id, const ItemAttributes& attributes) const;
  // An instance's name: the pouch rule, then its attributes, then the
  // definition's mana-saving line.
  ItemNameText item_display_name(const CItem& item) const;

 private:
  struct Memo;

  ItemTextBuilder();
  ~ItemTextBuilder();
  const CItem* definition(std::int16_t id) const;

  // The builder while it exists: instance() would hand out a destroyed one.
  static inline ItemTextBuilder* live_ = nullptr;

  const ItemTable* item_table_ = nullptr;
  const PrimaryTable* primary_ = nullptr;
  const SecondaryTable* secondary_ = nullptr;
  ServerClock server_clock_ = nullptr;
  mutable std::unique_ptr<Memo[]> memo_;
  mutable std::uint64_t memo_clock_ = 0;
};

bool is_highlighted_item(std::int16_t id);
// The plural of slaying family 0..8; empty for any other index.
std::string slaying_target_plural(std::uint8_t index);

// Below 1000 the digits (grouped by thousands with a game object); below a
// million "<n>K", else "<n>M", with two decimals unless the quotient is whole.
std::string format_short_number(const CGame* game, std::uint64_t count);

// The stack count over an icon in the default font with a black shadow:
// white for gold, else green; nothing without a game, when `show` is false or
// for a count of 1 or less.
void draw_count_label(const CGame* game, int x, int y, std::uint64_t count, bool show, bool white);
// An item's own count, for stackable definitions.
void draw_item_count(const CGame* game, int x, int y, const CItem* item);
// The inventory's label of the stack around inventory slot `slot_index`:
// items of one id lying within 10 px of each other share one label, drawn
// by the lowest slot among them.
void draw_stack_count(const CGame* game, int x, int y, const CItem* item, int slot_index);
// The summed counts of the player's inventory items of this id; 0 without a
// player or for an id of 0 or below.
std::uint64_t count_item_in_inventory(const CGame* game, std::int16_t id);
