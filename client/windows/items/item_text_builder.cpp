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
constexpr StatBonusItem kStatBonusItems[] = {
    {1196, text::kStrengthBonus}, {1201, text::kStrengthBonus}, {1340, text::kMagicBonus},
    {1341, text::kMagicBonus},    {5971, text::kAgilityBonus},  {5972, text::kAgilityBonus},
};

using item_text::fill;

std::string fill_number(std::string_view pattern, std::int64_t value) {
  char digits[24];
  const auto end = std::to_chars(std::begin(digits), std::end(digits), value).ptr;
  return fill(pattern, {std::string_view(digits, static_cast<std::size_t>(end - digits))});
}

bool is_pouch(std::int16_t id) { return std::find(kPouches.begin(), kPouches.end(), id) != kPouches.end(); }

// Most items carry a few lines; one allocation holds them.
constexpr std::size_t kUsualLines = 4;

void add_line(ItemNameText& out, std::string label, std::string value = {},
              Kind kind = item_line_kind::kPlain) {
  if (out.lines.empty()) out.lines.reserve(kUsualLines);
  out.lines.push_back({std::move(label), std::move(value), kind, 0, 0});
}

void add_gauge(ItemNameText& out, std::uint8_t current, std::uint8_t maximum) {
  if (out.lines.empty()) out.lines.reserve(kUsualLines);
  out.lines.push_back({text::kSlayingPotion, {}, item_line_kind::kGauge, current, maximum});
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

// A name that already carries "+N" shows the sum; any other name gets "+L".
void fold_upgrade(std::string& name, int level) {
  const std::size_t plus = name.find('+');
  std::int64_t carried = 0;
  if (plus != std::string::npos && plus + 1 < name.size() &&
      read_name_number(std::string_view(name).substr(plus + 1), carried)) {
    name.resize(plus);
    name += fill_number(text::kPlus, level + carried);
    return;
  }
  name += fill_number(text::kPlus, level);
}

// One attribute line of the table, its number in the label's "{}" when the
// line has no value of its own.
void add_attribute_line(ItemNameText& out, const text::AttributeText& row, std::int64_t number) {
  if (row.label == nullptr) return;
  if (row.value == nullptr) {
    add_line(out, fill_number(row.label, number), {}, row.kind);
  } else {
    add_line(out, row.label, fill_number(row.value, number), row.kind);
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

}  // namespace

std::string ItemNameText::to_string() const {
  if (lines.empty()) return {};
  if (lines.size() == 1) return lines.front().label + lines.front().value;
  std::string out;
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) out += lines[i].label + lines[i].value;
  return out;
}

ItemAttributes ItemAttributes::of(const CItem& item) {
  const auto words = item.attribute_words();
  const auto bytes = item.attribute_bytes();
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
  a.epic = item.epic();
  a.custom_id = item.appearance_key();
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

ItemNameText ItemTextBuilder::describe_attributes(std::int16_t id, const ItemAttributes& a) const {
  ItemNameText out;
  const CItem* def = definition(id);
  if (def == nullptr || def->name.empty()) {
    out.text = text::kUnknownItem;
    return out;
  }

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
    out.text = fill(text::kNameWithCount, {def->name, std::to_string(static_cast<std::int16_t>(a.special_a))});
    out.highlighted = true;
    return out;
  }
  if (id == kHeroCapeDye || id == kHeroCapeConverter) {
    out.text = def->name;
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

  // Room for the prefixes, the slaying suffix and the level at once.
  constexpr std::size_t kNameGrowth = 48;
  if (a.primary_type != 0 || a.special_a != 0 || a.upgrade_level != 0 || a.epic != 0 || a.state == kFragile) {
    out.text.reserve(def->name.size() + kNameGrowth);
  }
  out.text = def->name;
  if (a.progress_flag != 0) {
    out.highlighted = true;
    // The record's type byte (offset 44) is kept as `category`.
    add_line(out, def->category == kMaterialType ? text::kPurity : text::kCompletion,
             fill_number(text::kPercent, a.special_b));
  }
  out.primary_type = a.primary_type;
  out.primary_value = a.primary_value;

  const int family = slaying_family(a);
  std::string suffix;
  if (family >= 0) {
    suffix = fill(text::kSlayingSuffix, {text::kSlayingFamilies[static_cast<std::size_t>(family)].singular});
    out.highlighted = true;
  }

  if (a.primary_type != 0 || a.secondary_type != 0) {
    out.highlighted = true;
    if (a.primary_type != 0) {
      const bool slaying_type = is_slaying_type(a.primary_type);
      const text::AttributeText* row =
          a.primary_type < text::kPrimaryAttributes.size() ? &text::kPrimaryAttributes[a.primary_type] : nullptr;
      if (!slaying_type && row != nullptr && row->prefix != nullptr) out.text.insert(0, row->prefix);
      out.text += suffix;
      if (!slaying_type && row != nullptr) {
        add_attribute_line(out, *row, std::int64_t{a.primary_value} * primary_multiplier(a.primary_type));
      }
    }
    if (a.secondary_type != 0 && a.secondary_type < text::kSecondaryAttributes.size()) {
      add_attribute_line(out, text::kSecondaryAttributes[a.secondary_type],
                         std::int64_t{a.secondary_value} * secondary_multiplier(a.secondary_type));
    }
  }

  if (family >= 0) {
    if (a.primary_type == 0) out.text += suffix;
    if (a.special_b > 0) add_gauge(out, static_cast<std::uint8_t>(a.special_b & 0xFF), kSlayingPotionSteps);
    if (a.damage_vs_bonus > 0) {
      add_line(out, fill(text::kDamageVs, {text::kSlayingFamilies[static_cast<std::size_t>(family)].plural}),
               fill_number(text::kPlus, a.damage_vs_bonus));
    }
  } else if (id == kDemonSlayer) {
    if (a.special_b > 0) add_gauge(out, static_cast<std::uint8_t>(a.special_b & 0xFF), kSlayingPotionSteps);
    add_line(out, fill(text::kDamageVs, {text::kSlayingFamilies[kDemonFamily].plural}),
             fill_number(text::kPlus, std::int64_t{a.damage_vs_bonus} + kBuiltInDemonBonus));
    out.highlighted = true;
  }

  if (a.upgrade_level != 0) {
    fold_upgrade(out.text, a.upgrade_level);
    const auto position = static_cast<std::uint8_t>(def->equip_position);
    const std::string label = fill_number(text::kPlus, a.upgrade_level);
    if (position == 8 || position == 9) {
      add_line(out, label, {}, item_line_kind::kDamageBonus);
    } else if ((position >= 1 && position <= 5) || position == 7 || position == 13) {
      add_line(out, label, {}, item_line_kind::kDefenceBonus);
    }
  }

  for (const StatBonusItem& bonus : kStatBonusItems) {
    if (bonus.id == id) add_line(out, bonus.label, text::kPlusTwenty);
  }

  if (a.epic != 0) out.text.insert(0, text::kEpicPrefix);

  if (a.state == kFragile && a.expiry() != 0) {
    out.text.insert(0, text::kFragilePrefix);
    const std::int64_t now = server_clock_ != nullptr ? server_clock_() : 0;
    const std::int64_t left = std::max<std::int64_t>(0, std::int64_t{a.expiry()} - now);
    add_line(out, text::kDisappearsIn, format_duration_dhm(left, kCompactDuration));
  }

  // A custom cape is marked once the cape cache holds its picture.
  if (static_cast<std::uint8_t>(def->equip_position) == kBackPosition && a.custom_id != 0 &&
      custom_cape_cache::contains(a.custom_id)) {
    out.text += text::kCustomSuffix;
    out.custom = true;
  }

  if (a.state == kShielded) add_line(out, text::kShielded);
  return out;
}

ItemNameText ItemTextBuilder::item_display_name(const CItem& item) const {
  const CItem* def = definition(item.id);
  if (is_pouch(item.id)) {
    // The item record keeps a pouch's contents in attribute word 5.
    ItemNameText out;
    const std::string name = def != nullptr && !def->name.empty() ? def->name : std::string(text::kPouch);
    const auto contents = static_cast<std::int16_t>(item.attribute_words()[4]);
    out.text = fill(text::kNameWithCount, {name, std::to_string(contents)});
    out.highlighted = true;
    return out;
  }
  ItemNameText out = describe_attributes(item.id, ItemAttributes::of(item));
  if (def == nullptr) return out;
  std::int16_t saving = 0;
  if (def->effect_type == kManaSaveEffect) {
    saving = def->effect_values[3];
  } else if (def->effect_type == kSpellEffect && def->effect_values[0] == kManaSaveSpell) {
    saving = def->effect_values[1];
  }
  if (saving > 0) {
    out.highlighted = true;
    add_line(out, text::kManaSave, fill_number(text::kPlusPercent, saving));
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
