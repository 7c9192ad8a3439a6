#include "client/windows/items/item_text_builder.h"

#include <algorithm>
#include <bitset>
#include <charconv>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <limits>
#include <string_view>

#include "client/core/chat_line_attachment.h"
#include "client/windows/items/custom_cape_cache.h"
#include "client/windows/items/duration_text.h"
#include "client/windows/items/item.h"
#include "client/windows/items/item_fields.h"
#include "client/windows/items/item_texts.h"

namespace {

namespace text = item_text;
using Kind = std::uint32_t;

constexpr std::int16_t kFirstItemId = 1;
constexpr std::int16_t kLastItemId = 6999;
constexpr std::int16_t kAncientTablet = 867;
constexpr std::int16_t kHeroCapeDye = 6517;
constexpr std::int16_t kHeroCapeConverter = 6518;
constexpr std::int16_t kDemonSlayer = 616;
constexpr std::uint8_t kDemonFamily = 1;
constexpr int kBuiltInDemonBonus = 200;
constexpr std::uint8_t kSlayingPotionSteps = 3;
constexpr std::uint16_t kSlayingTargets = 9;
constexpr std::uint8_t kFirstSlayingType = 50;
constexpr std::uint8_t kLastSlayingType = 58;
constexpr std::uint8_t kMaterialType = 3;
constexpr std::uint16_t kFragile = 3;
constexpr std::uint16_t kShielded = 4;
constexpr std::uint8_t kBackPosition = 12;
constexpr std::int16_t kManaSaveEffect = 13;
constexpr std::int16_t kSpellEffect = 14;
constexpr std::int16_t kManaSaveSpell = 2;
// Expiry lines show only the parts of the duration that are not 0.
constexpr bool kCompactDuration = true;

constexpr std::array<std::int16_t, 3> kPouches = {5950, 5987, 5988};

struct IdRange {
  std::int16_t first;
  std::int16_t last;
};
constexpr IdRange kHighlightedIds[] = {
    {291, 291},   {326, 326},   {380, 380},   {382, 382},   {610, 612},   {614, 614},
    {616, 616},   {618, 618},   {620, 622},   {630, 631},   {633, 633},   {636, 648},
    {734, 735},   {762, 762},   {845, 851},   {857, 866},   {915, 915},   {944, 945},
    {947, 949},   {1088, 1089}, {1096, 1097}, {1117, 1120}, {1125, 1125}, {1155, 1155},
    {1159, 1160}, {1170, 1170}, {1328, 1333}, {1506, 1509}, {1637, 1639}, {4960, 4962},
    {4964, 4967}, {4974, 4977}, {4979, 4981}, {4997, 4997}, {6020, 6025},
};

struct StatBonusItem {
  std::int16_t id;
  const char* label;
};
// In id order: ids outside the first and last are not searched.
constexpr StatBonusItem kStatBonusItems[] = {
    {1196, text::kStrengthBonus}, {1201, text::kStrengthBonus}, {1340, text::kMagicBonus},
    {1341, text::kMagicBonus},    {5971, text::kAgilityBonus},  {5972, text::kAgilityBonus},
};

using item_text::fill;

// The decimal digits of a number, kept on the stack: names are built for a
// whole inventory every frame, so no step makes a string of its own.
class Digits {
 public:
  explicit Digits(std::int64_t value)
      : size_(static_cast<std::size_t>(std::to_chars(data_, data_ + sizeof data_, value).ptr - data_)) {}
  std::string_view view() const { return {data_, size_}; }

 private:
  char data_[24];
  std::size_t size_;
};

// A constant text split once, at compile time, around its first "{}"; a
// text without one is all head. Filling it scans nothing at run time.
class Pattern {
 public:
  constexpr Pattern() = default;
  constexpr explicit Pattern(const char* text) {
    if (text == nullptr) return;
    const std::string_view all(text);
    const std::size_t at = all.find("{}");
    if (at == std::string_view::npos) {
      head_ = all;
      return;
    }
    head_ = all.substr(0, at);
    tail_ = all.substr(at + 2);
    slot_ = true;
  }

  std::size_t size(std::string_view arg) const { return slot_ ? head_.size() + arg.size() + tail_.size() : head_.size(); }
  void append_to(std::string& out, std::string_view arg) const {
    out.append(head_);
    if (!slot_) return;
    out.append(arg);
    out.append(tail_);
  }
  // Written over `out` with one allocation at most.
  void assign_to(std::string& out, std::string_view arg = {}) const {
    if (!slot_) {
      out.assign(head_);
      return;
    }
    out.clear();
    out.reserve(size(arg));
    append_to(out, arg);
  }
  void assign_number(std::string& out, std::int64_t value) const { assign_to(out, Digits(value).view()); }

 private:
  std::string_view head_;
  std::string_view tail_;
  bool slot_ = false;
};

constexpr Pattern kPlus{text::kPlus};
constexpr Pattern kPercent{text::kPercent};
constexpr Pattern kPlusPercent{text::kPlusPercent};
constexpr Pattern kSlayingSuffix{text::kSlayingSuffix};
constexpr Pattern kDamageVs{text::kDamageVs};

// An attribute table row with its texts split.
struct AttributeRow {
  std::string_view prefix;
  Pattern label;
  Pattern value;
  bool has_label = false;
  bool has_value = false;
  Kind kind = item_line_kind::kPlain;
};

template <std::size_t N>
constexpr std::array<AttributeRow, N> split_rows(const std::array<text::AttributeText, N>& table) {
  std::array<AttributeRow, N> rows{};
  for (std::size_t i = 0; i < N; ++i) {
    const text::AttributeText& t = table[i];
    rows[i].prefix = t.prefix != nullptr ? std::string_view(t.prefix) : std::string_view();
    rows[i].label = Pattern(t.label);
    rows[i].value = Pattern(t.value);
    rows[i].has_label = t.label != nullptr;
    rows[i].has_value = t.value != nullptr;
    rows[i].kind = t.kind;
  }
  return rows;
}

constexpr auto kPrimaryRows = split_rows(text::kPrimaryAttributes);
constexpr auto kSecondaryRows = split_rows(text::kSecondaryAttributes);

bool is_pouch(std::int16_t id) { return std::find(kPouches.begin(), kPouches.end(), id) != kPouches.end(); }

// Most items carry a few lines; one allocation holds them.
constexpr std::size_t kUsualLines = 4;

// A new line at the end, its texts filled in place by the caller.
ItemTextSegment& new_line(ItemNameText& out, Kind kind = item_line_kind::kPlain) {
  if (out.lines.empty()) out.lines.reserve(kUsualLines);
  ItemTextSegment& line = out.lines.emplace_back();
  line.kind = kind;
  return line;
}

void add_line(ItemNameText& out, std::string_view label, std::string_view value = {},
              Kind kind = item_line_kind::kPlain) {
  ItemTextSegment& line = new_line(out, kind);
  line.label.assign(label);
  line.value.assign(value);
}

void add_number_line(ItemNameText& out, std::string_view label, const Pattern& value, std::int64_t number) {
  ItemTextSegment& line = new_line(out);
  line.label.assign(label);
  value.assign_number(line.value, number);
}

void add_gauge(ItemNameText& out, std::uint8_t current, std::uint8_t maximum) {
  ItemTextSegment& line = new_line(out, item_line_kind::kGauge);
  line.label.assign(text::kSlayingPotion);
  line.gauge_current = current;
  line.gauge_max = maximum;
}

// "Damage vs <plural>" with "+<bonus>".
void add_damage_vs(ItemNameText& out, std::string_view plural, std::int64_t bonus) {
  ItemTextSegment& line = new_line(out);
  kDamageVs.assign_to(line.label, plural);
  kPlus.assign_number(line.value, bonus);
}

// The number after a name's '+': blanks, an optional sign and at least one
// digit. A number beyond 32 bits is not taken, so nothing a name holds can
// overflow the sum with the level.
bool read_name_number(std::string_view s, std::int64_t& out) {
  std::size_t i = 0;
  while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i])) != 0) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  const std::size_t digits_from = i;
  std::int64_t value = 0;
  constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
    value = value * 10 + (s[i] - '0');
    if (value > kLimit) return false;
    ++i;
  }
  if (i == digits_from) return false;
  if (!negative && value == kLimit) return false;
  out = negative ? -value : value;
  return true;
}

// One attribute line of the table, its number in the label's "{}" when the
// line has no value of its own.
void add_attribute_line(ItemNameText& out, const AttributeRow& row, std::int64_t number) {
  if (!row.has_label) return;
  ItemTextSegment& line = new_line(out, row.kind);
  if (!row.has_value) {
    row.label.assign_number(line.label, number);
  } else {
    row.label.assign_to(line.label);
    row.value.assign_number(line.value, number);
  }
}

bool is_slaying_type(std::uint8_t type) { return type >= kFirstSlayingType && type <= kLastSlayingType; }

// Slaying family 0..8 of an item, -1 when it slays nothing.
int slaying_family(const ItemAttributes& a) {
  if (a.special_a >= 1 && a.special_a <= kSlayingTargets) return a.special_a - 1;
  if (is_slaying_type(a.primary_type)) return a.primary_type - kFirstSlayingType;
  return -1;
}

std::uint16_t u16_at(std::span<const std::uint8_t> r, std::size_t at) {
  if (at + 2 > r.size()) return 0;
  return static_cast<std::uint16_t>(r[at] | r[at + 1] << 8);
}

std::uint8_t u8_at(std::span<const std::uint8_t> r, std::size_t at) { return at < r.size() ? r[at] : 0; }

std::uint64_t u64_at(std::span<const std::uint8_t> r, std::size_t at) {
  if (at + 8 > r.size()) return 0;
  std::uint64_t v = 0;
  for (std::size_t i = 8; i-- > 0;) v = v << 8 | r[at + i];
  return v;
}

// Where the ground record keeps each field.
namespace record_at {
constexpr std::size_t kCount = 0;
constexpr std::size_t kWords = 8;  // attribute words 1..7, then durability
constexpr std::size_t kBytes = 26;  // attribute bytes 1..6
constexpr std::size_t kEpic = 41;
constexpr std::size_t kAppearanceKey = 43;
}  // namespace record_at

bool is_fragile(const ItemAttributes& a) { return a.state == kFragile && a.expiry() != 0; }

// Enough for a full inventory, a shop and the ground around; four ways per
// set, so items that meet in one set do not push each other out.
constexpr std::size_t kMemoSets = 128;
constexpr std::size_t kMemoWays = 4;

// The set of a description's memo, from the fields that tell an
// inventory's items apart.
std::size_t memo_set(std::int16_t id, const ItemAttributes& a) {
  const std::uint64_t kinds = std::uint64_t{static_cast<std::uint16_t>(id)} | std::uint64_t{a.primary_type} << 16 |
                              std::uint64_t{a.primary_value} << 24 | std::uint64_t{a.secondary_type} << 32 |
                              std::uint64_t{a.secondary_value} << 40 | std::uint64_t{a.upgrade_level} << 48 |
                              std::uint64_t{a.epic} << 56;
  const std::uint64_t words = std::uint64_t{a.special_a} | std::uint64_t{static_cast<std::uint16_t>(a.special_b)} << 16 |
                              std::uint64_t{a.state} << 32 | std::uint64_t{a.expiry_low} << 48;
  std::uint64_t h = (kinds ^ (words << 29 | words >> 35) ^ a.custom_id) * 0x9E3779B97F4A7C15ull;
  h = (h ^ h >> 32) * 0xC2B2AE3D27D4EB4Full;
  return static_cast<std::size_t>(h >> 40) % kMemoSets;
}

// What a description reads besides the attributes: its definition's fields
// and what the multiplier tables, the server clock and the cape cache say.
struct DescriptionInputs {
  std::string_view name;
  std::int8_t position = 0;
  std::uint8_t category = 0;
  int primary_multiplier = 1;
  int secondary_multiplier = 1;
  std::int64_t seconds_left = 0;  // fragile items only
  bool custom = false;
};

}  // namespace

std::string ItemNameText::to_string() const {
  if (lines.empty()) return {};
  if (lines.size() == 1) return lines.front().label + lines.front().value;
  std::string out;
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) out += lines[i].label + lines[i].value;
  return out;
}

ItemAttributes ItemAttributes::of(const CItem& item) {
  const auto& words = item.attribute_words;
  const auto& bytes = item.attribute_bytes;
  ItemAttributes a;
  a.count = item.count;
  a.state = static_cast<std::uint16_t>(words[0]);
  a.expiry_high = static_cast<std::uint16_t>(words[1]);
  a.expiry_low = static_cast<std::uint16_t>(words[2]);
  a.special_a = static_cast<std::uint16_t>(words[4]);
  a.special_b = words[5];
  a.damage_vs_bonus = words[6];
  a.progress_flag = bytes[0];
  a.primary_type = bytes[1];
  a.primary_value = bytes[2];
  a.secondary_type = bytes[3];
  a.secondary_value = bytes[4];
  a.upgrade_level = bytes[5];
  a.epic = item.epic;
  a.custom_id = item.appearance_key;
  return a;
}

ItemAttributes ItemAttributes::from_record(std::span<const std::uint8_t> r) {
  const auto word = [&](int n) { return u16_at(r, record_at::kWords + 2 * static_cast<std::size_t>(n - 1)); };
  const auto byte = [&](int n) { return u8_at(r, record_at::kBytes + static_cast<std::size_t>(n - 1)); };
  ItemAttributes a;
  a.count = u64_at(r, record_at::kCount);
  a.state = word(1);
  a.expiry_high = word(2);
  a.expiry_low = word(3);
  a.special_a = word(5);
  a.special_b = static_cast<std::int16_t>(word(6));
  a.damage_vs_bonus = static_cast<std::int16_t>(word(7));
  a.progress_flag = byte(1);
  a.primary_type = byte(2);
  a.primary_value = byte(3);
  a.secondary_type = byte(4);
  a.secondary_value = byte(5);
  a.upgrade_level = byte(6);
  a.epic = u8_at(r, record_at::kEpic);
  a.custom_id = u64_at(r, record_at::kAppearanceKey);
  return a;
}

// Notices name words 5, 6 and 7 as attributes 1 to 3 and carry words 1..4
// as their state words; the epic mark is the fourth extra byte.
ItemAttributes ItemAttributes::from_fields(const ItemFields& f) {
  ItemAttributes a;
  a.count = f.count;
  a.state = static_cast<std::uint16_t>(f.state_words[0]);
  a.expiry_high = static_cast<std::uint16_t>(f.state_words[1]);
  a.expiry_low = static_cast<std::uint16_t>(f.state_words[2]);
  a.special_a = static_cast<std::uint16_t>(f.attribute1);
  a.special_b = f.attribute2;
  a.damage_vs_bonus = f.attribute3;
  a.progress_flag = f.stat_bytes[0];
  a.primary_type = f.stat_bytes[1];
  a.primary_value = f.stat_bytes[2];
  a.secondary_type = f.stat_bytes[3];
  a.secondary_value = f.stat_bytes[4];
  a.upgrade_level = f.stat_bytes[5];
  a.epic = f.extra_bytes[3];
  a.custom_id = f.custom_image_id;
  return a;
}

ItemAttributes ItemAttributes::from_attachment(const ChatLineAttachment& link) {
  ItemAttributes a;
  a.count = link.count;
  a.state = static_cast<std::uint16_t>(link.attribute_words[0]);
  a.expiry_high = static_cast<std::uint16_t>(link.attribute_words[1]);
  a.expiry_low = static_cast<std::uint16_t>(link.attribute_words[2]);
  a.special_a = static_cast<std::uint16_t>(link.attribute_words[4]);
  a.special_b = link.attribute_words[5];
  a.damage_vs_bonus = link.attribute_words[6];
  a.progress_flag = link.attribute_bytes[0];
  a.primary_type = link.attribute_bytes[1];
  a.primary_value = link.attribute_bytes[2];
  a.secondary_type = link.attribute_bytes[3];
  a.secondary_value = link.attribute_bytes[4];
  a.upgrade_level = link.attribute_bytes[5];
  a.epic = link.epic;
  return a;
}

ItemTextBuilder& ItemTextBuilder::instance() {
  static ItemTextBuilder builder;
  return builder;
}

int ItemTextBuilder::primary_multiplier(int type) const {
  if (primary_ == nullptr || type < 0 || static_cast<std::size_t>(type) >= primary_->size()) return 1;
  const std::uint8_t m = (*primary_)[static_cast<std::size_t>(type)][0];
  return m == 0 ? 1 : m;
}

int ItemTextBuilder::secondary_multiplier(int type) const {
  if (secondary_ == nullptr || type < 0 || static_cast<std::size_t>(type) >= secondary_->size()) return 1;
  const std::uint8_t m = (*secondary_)[static_cast<std::size_t>(type)][0];
  return m == 0 ? 1 : m;
}

const CItem* ItemTextBuilder::definition(std::int16_t id) const {
  if (item_table_ == nullptr || id < kFirstItemId || id > kLastItemId) return nullptr;
  const auto index = static_cast<std::size_t>(id);
  if (index >= item_table_->size()) return nullptr;
  return (*item_table_)[index].get();
}

ItemNameText ItemTextBuilder::item_name_by_id(std::int16_t id) const {
  ItemNameText out;
  const CItem* def = definition(id);
  if (def == nullptr || def->name.empty()) {
    out.text = text::kUnknownItem;
    return out;
  }
  out.text = def->name;
  out.highlighted = is_highlighted_item(id);
  return out;
}

namespace {

// The description of a named definition's item with these attributes.
ItemNameText describe(std::int16_t id, const ItemAttributes& a, const DescriptionInputs& in) {
  ItemNameText out;

  // Items whose texts are fixed.
  if (id == kAncientTablet) {
    const std::size_t power = a.special_b >= 1 && a.special_b <= 4 ? static_cast<std::size_t>(a.special_b) : 0;
    const text::TabletPower& row = text::kTabletPowers[power];
    out.text = fill(text::kTabletName, {row.word});
    add_line(out, row.first);
    if (row.second != nullptr) add_line(out, row.second);
    out.highlighted = true;
    return out;
  }
  if (is_pouch(id)) {
    out.text = fill(text::kNameWithCount, {in.name, Digits(static_cast<std::int16_t>(a.special_a)).view()});
    out.highlighted = true;
    return out;
  }
  if (id == kHeroCapeDye || id == kHeroCapeConverter) {
    out.text = in.name;
    if (id == kHeroCapeDye) {
      add_line(out, text::kHeroDyeFirst);
      add_line(out, text::kHeroDyeSecond);
    } else {
      add_line(out, text::kHeroCapeConverter);
    }
    out.highlighted = true;
    return out;
  }

  out.highlighted = is_highlighted_item(id);
  if (a.epic != 0) {
    out.highlighted = true;
    out.epic = true;
  }
  out.primary_type = a.primary_type;
  out.primary_value = a.primary_value;

  // The name is [Fragile ][Epic ][prefix]name[ of <family> Slaying], with an
  // upgrade folded into a "+N" the name carries (which drops what follows
  // it) or appended as "+L", and " (Custom)" last. Its pieces are found
  // first so the text is written once, into one exact allocation.
  const bool fragile = is_fragile(a);
  const bool custom = in.custom;
  const int family = slaying_family(a);
  const bool slaying_type = is_slaying_type(a.primary_type);
  const AttributeRow* primary_row =
      a.primary_type != 0 && a.primary_type < kPrimaryRows.size() ? &kPrimaryRows[a.primary_type] : nullptr;
  const std::string_view prefix = primary_row != nullptr && !slaying_type ? primary_row->prefix : "";
  std::string_view name = in.name;
  std::int64_t level = a.upgrade_level;
  bool folded = false;
  if (a.upgrade_level != 0) {
    // Prefixes and the suffix hold no '+' and the suffix starts with a blank
    // and a letter, so the name alone decides the fold.
    const std::size_t plus = name.find('+');
    std::int64_t carried = 0;
    if (plus != std::string_view::npos && read_name_number(name.substr(plus + 1), carried)) {
      name = name.substr(0, plus);
      level += carried;
      folded = true;
    }
  }
  const bool has_suffix = family >= 0 && !folded;
  const std::string_view family_word =
      has_suffix ? text::kSlayingFamilies[static_cast<std::size_t>(family)].singular : "";
  const Digits upgrade(level);
  const std::string_view fragile_prefix = fragile ? text::kFragilePrefix : "";
  const std::string_view epic_prefix = a.epic != 0 ? text::kEpicPrefix : "";
  const std::string_view custom_suffix = custom ? text::kCustomSuffix : "";
  out.text.reserve(fragile_prefix.size() + epic_prefix.size() + prefix.size() + name.size() +
                   (has_suffix ? kSlayingSuffix.size(family_word) : 0) +
                   (a.upgrade_level != 0 ? kPlus.size(upgrade.view()) : 0) + custom_suffix.size());
  out.text.append(fragile_prefix);
  out.text.append(epic_prefix);
  out.text.append(prefix);
  out.text.append(name);
  if (has_suffix) kSlayingSuffix.append_to(out.text, family_word);
  if (a.upgrade_level != 0) kPlus.append_to(out.text, upgrade.view());
  out.text.append(custom_suffix);
  out.custom = custom;

  if (a.progress_flag != 0) {
    out.highlighted = true;
    // The record's type byte (offset 44) is kept as `category`.
    add_number_line(out, in.category == kMaterialType ? text::kPurity : text::kCompletion, kPercent,
                    a.special_b);
  }
  if (family >= 0) out.highlighted = true;
  if (a.primary_type != 0 || a.secondary_type != 0) {
    out.highlighted = true;
    if (primary_row != nullptr && !slaying_type) {
      add_attribute_line(out, *primary_row, std::int64_t{a.primary_value} * in.primary_multiplier);
    }
    if (a.secondary_type != 0 && a.secondary_type < kSecondaryRows.size()) {
      add_attribute_line(out, kSecondaryRows[a.secondary_type],
                         std::int64_t{a.secondary_value} * in.secondary_multiplier);
    }
  }

  if (family >= 0) {
    if (a.special_b > 0) add_gauge(out, static_cast<std::uint8_t>(a.special_b & 0xFF), kSlayingPotionSteps);
    if (a.damage_vs_bonus > 0) {
      add_damage_vs(out, text::kSlayingFamilies[static_cast<std::size_t>(family)].plural, a.damage_vs_bonus);
    }
  } else if (id == kDemonSlayer) {
    if (a.special_b > 0) add_gauge(out, static_cast<std::uint8_t>(a.special_b & 0xFF), kSlayingPotionSteps);
    add_damage_vs(out, text::kSlayingFamilies[kDemonFamily].plural,
                  std::int64_t{a.damage_vs_bonus} + kBuiltInDemonBonus);
    out.highlighted = true;
  }

  if (a.upgrade_level != 0) {
    const auto position = static_cast<std::uint8_t>(in.position);
    Kind kind = item_line_kind::kPlain;
    if (position == 8 || position == 9) {
      kind = item_line_kind::kDamageBonus;
    } else if ((position >= 1 && position <= 5) || position == 7 || position == 13) {
      kind = item_line_kind::kDefenceBonus;
    }
    if (kind != item_line_kind::kPlain) kPlus.assign_number(new_line(out, kind).label, a.upgrade_level);
  }

  if (id >= kStatBonusItems[0].id && id <= kStatBonusItems[std::size(kStatBonusItems) - 1].id) {
    for (const StatBonusItem& bonus : kStatBonusItems) {
      if (bonus.id == id) add_line(out, bonus.label, text::kPlusTwenty);
    }
  }

  if (fragile) {
    ItemTextSegment& line = new_line(out);
    line.label.assign(text::kDisappearsIn);
    line.value = format_duration_dhm(in.seconds_left, kCompactDuration);
  }

  if (a.state == kShielded) add_line(out, text::kShielded);
  return out;
}

}  // namespace

// Who carries an item describes it again every frame: a description is
// kept with everything it was made from and handed out again while all of
// it still holds.
struct ItemTextBuilder::Memo {
  bool filled = false;
  std::uint64_t used = 0;  // the builder's memo clock at its last use
  std::int16_t id = 0;
  ItemAttributes attributes;
  std::string name;
  DescriptionInputs inputs;  // its name points into `name`
  ItemNameText text;

  bool holds(std::int16_t item_id, const ItemAttributes& a, const DescriptionInputs& in) const {
    return filled && id == item_id && attributes == a && inputs.position == in.position &&
           inputs.category == in.category && inputs.primary_multiplier == in.primary_multiplier &&
           inputs.secondary_multiplier == in.secondary_multiplier && inputs.seconds_left == in.seconds_left &&
           inputs.custom == in.custom && name == in.name;
  }
};

ItemTextBuilder::ItemTextBuilder() { live_ = this; }
ItemTextBuilder::~ItemTextBuilder() { live_ = nullptr; }

void ItemTextBuilder::forget_tables(const ItemTable* items, const PrimaryTable* primary) {
  ItemTextBuilder* b = live_;
  if (b == nullptr) return;
  if (b->item_table_ == items) b->item_table_ = nullptr;
  if (b->primary_ == primary) {
    b->primary_ = nullptr;
    b->secondary_ = nullptr;
  }
}

const ItemNameText& ItemTextBuilder::describe_attributes(std::int16_t id, const ItemAttributes& a) const {
  const CItem* def = definition(id);
  if (def == nullptr || def->name.empty()) {
    static const ItemNameText unknown = [] {
      ItemNameText out;
      out.text = text::kUnknownItem;
      return out;
    }();
    return unknown;
  }
  DescriptionInputs in;
  in.name = def->name;
  in.position = def->equip_position;
  in.category = def->type;
  in.primary_multiplier = primary_multiplier(a.primary_type);
  in.secondary_multiplier = secondary_multiplier(a.secondary_type);
  if (is_fragile(a)) {
    const std::int64_t now = server_clock_ != nullptr ? server_clock_() : 0;
    in.seconds_left = std::max<std::int64_t>(0, std::int64_t{a.expiry()} - now);
  }
  in.custom = static_cast<std::uint8_t>(def->equip_position) == kBackPosition && a.custom_id != 0 &&
              custom_cape_cache::contains(a.custom_id);

  if (memo_ == nullptr) memo_ = std::make_unique<Memo[]>(kMemoSets * kMemoWays);
  Memo* set = &memo_[memo_set(id, a) * kMemoWays];
  for (std::size_t way = 0; way < kMemoWays; ++way) {
    if (set[way].holds(id, a, in)) {
      set[way].used = ++memo_clock_;
      return set[way].text;
    }
  }
  // The way used longest ago makes room.
  Memo& memo = *std::min_element(set, set + kMemoWays,
                                 [](const Memo& x, const Memo& y) { return x.used < y.used; });
  memo.text = describe(id, a, in);
  memo.id = id;
  memo.attributes = a;
  memo.name = in.name;
  memo.inputs = in;
  memo.inputs.name = memo.name;
  memo.filled = true;
  memo.used = ++memo_clock_;
  return memo.text;
}

ItemNameText ItemTextBuilder::item_display_name(const CItem& item) const {
  const CItem* def = definition(item.id);
  if (is_pouch(item.id)) {
    // The item record keeps a pouch's contents in attribute word 5.
    ItemNameText out;
    const std::string name = def != nullptr && !def->name.empty() ? def->name : std::string(text::kPouch);
    const auto contents = item.attribute_words[4];
    out.text = fill(text::kNameWithCount, {name, std::to_string(contents)});
    out.highlighted = true;
    return out;
  }
  ItemNameText out = describe_attributes(item.id, ItemAttributes::of(item));
  if (def == nullptr) return out;
  std::int16_t saving = 0;
  if (def->effect_type == kManaSaveEffect) {
    saving = def->effect_value[3];
  } else if (def->effect_type == kSpellEffect && def->effect_value[0] == kManaSaveSpell) {
    saving = def->effect_value[1];
  }
  if (saving > 0) {
    out.highlighted = true;
    add_number_line(out, text::kManaSave, kPlusPercent, saving);
  }
  return out;
}

bool is_highlighted_item(std::int16_t id) {
  // Every name asks, so the ranges are spread over one bit per id once.
  static const std::bitset<kLastItemId + 1> marked = [] {
    std::bitset<kLastItemId + 1> bits;
    for (const IdRange& r : kHighlightedIds) {
      for (int i = r.first; i <= r.last; ++i) bits.set(static_cast<std::size_t>(i));
    }
    return bits;
  }();
  return id >= 0 && id <= kLastItemId && marked.test(static_cast<std::size_t>(id));
}

std::string slaying_target_plural(std::uint8_t index) {
  return index < text::kSlayingFamilies.size() ? text::kSlayingFamilies[index].plural : "";
}

std::string format_short_number(const CGame* /*game*/, std::uint64_t count) {
  // Below 1000 grouping by thousands adds nothing, so the game's grouped
  // form and the plain digits are one text.
  if (count < 1000) return std::to_string(count);
  const bool millions = count >= 1000000;
  const double v = static_cast<double>(count) / (millions ? 1e6 : 1e3);
  const char unit = millions ? 'M' : 'K';
  char buffer[24];
  if (std::floor(v) == v) {
    std::snprintf(buffer, sizeof buffer, "%lld%c", static_cast<long long>(v), unit);
  } else {
    std::snprintf(buffer, sizeof buffer, "%.2f%c", v, unit);
  }
  return buffer;
}
