// Option lists from the built-in kinds, the static data's attribute table and
// the server's game-master limits; the stats encoding the creation message
// and the item creator share.
#include "client/gm/tester_menu/item_stats.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "client/core/game_records.h"
#include "client/gm/gm_reply_routing.h"
#include "client/net/messages.h"

namespace tester_menu {
namespace {

using qm::shared::net::get_u16;
using qm::shared::net::put_u16;
using qm::shared::net::put_u32;

// Defaults for one kind: fallback_max holds when neither the attribute table nor the server gives
// a maximum, base_min when the server gives no minimum.
struct option_row {
  std::int32_t kind;
  const char* name;
  std::int32_t fallback_max;
  std::int32_t base_min;
};

// Row order matters beyond display: apply_max_stats picks the first row when no kind is chosen.
constexpr option_row kWeaponPrimary[] = {
    {1, "Critical", 9, 3},    {2, "Poisoning", 13, 1}, {3, "Righteous", 13, 1},
    {5, "Agile", 13, 1},      {6, "Light", 13, 1},     {7, "Sharp", 13, 1},
    {8, "Strong", 13, 1},     {9, "Ancient", 13, 1},   {13, "CrushChance", 28, 2},
    {20, "Vampiric", 10, 1}};
// Secondary kinds are numbered apart from primary ones: 2 is HitProb here but Poisoning above. A
// kind therefore means something only together with its list.
constexpr option_row kWeaponSecondary[] = {{2, "HitProb", 13, 1},
                                           {10, "ConsecAtk", 13, 1},
                                           {11, "ExpBonus", 13, 1},
                                           {12, "GoldBonus", 13, 1},
                                           {25, "CrushDamage", 41, 3}};
// A number can also change its name between categories: primary 11 is ManaConvert here, while the
// weapon list has no 11. Limits are still looked up by number alone, so categories sharing a kind
// share its slot.
constexpr option_row kArmorPrimary[] = {
    {8, "Strong", 13, 1}, {6, "Light", 13, 1}, {11, "ManaConvert", 13, 1}, {12, "CritChance", 13, 1}};
constexpr option_row kArmorSecondary[] = {
    {3, "DefRatio", 13, 1},     {1, "PoisonRes", 13, 1},     {5, "SPRecov", 13, 3},
    {4, "HPRecov", 13, 3},      {6, "MPRecov", 13, 3},       {7, "MagicRes", 13, 1},
    {8, "PhysAbsorb", 13, 1},   {9, "MagicAbsorb", 13, 1},   {13, "AirAbsorb", 13, 1},
    {14, "EarthAbsorb", 13, 1}, {15, "FireAbsorb", 13, 1},   {16, "WaterAbsorb", 13, 1},
    {17, "HolyAbsorb", 13, 1},  {18, "UnholyAbsorb", 13, 1}};
constexpr option_row kWandPrimary[] = {
    {10, "Special", 13, 1}, {7, "Sharp", 13, 1},     {9, "Ancient", 13, 1},
    {14, "EarthDmg", 24, 1}, {15, "AirDmg", 24, 1},  {16, "FireDmg", 24, 1},
    {17, "WaterDmg", 24, 1}, {18, "HolyDmg", 24, 1}, {19, "UnholyDmg", 24, 1}};
constexpr option_row kWandSecondary[] = {{2, "HitProb", 13, 1},
                                         {10, "ConsecAtk", 13, 1},
                                         {11, "ExpBonus", 13, 1},
                                         {12, "GoldBonus", 13, 1}};
// The kind is the position in this list counted from 1, so reordering the names would change what
// each one encodes.
constexpr const char* kSlayingNames[] = {"SlimeSlay", "DemonSlay", "DragonSlay",
                                         "OrcSlay",   "GolemSlay", "PlantSlay",
                                         "GiantSlay", "UndeadSlay", "MysticSlay"};
constexpr std::int32_t kSlayingStep = 100;
constexpr std::int32_t kSlayingMax = 10;
// The value shares a 32-bit word with the kind and owns the low 16 bits; anything larger would
// spill into the kind.
constexpr std::int32_t kSlayingValueLimit = 65535;

constexpr std::size_t kStatusAt = 6;
constexpr std::size_t kMaxAt = 10;
// Maxima fill bytes 10 to 125, minima 126 to 241 and the one-byte steps 242 to 299, which makes
// the 300 bytes the assertion checks.
constexpr std::size_t kMinAt = kMaxAt + 2 * kStatSlots;
constexpr std::size_t kStepAt = kMinAt + 2 * kStatSlots;
static_assert(kStepAt + kStatSlots == kStatLimitsReplyLength);

constexpr char kSeparator[] = " \xC2\xB7 ";

// The table's two bytes for a kind: step, then maximum.
std::array<std::uint8_t, 2> table_entry(const AttributeParams* table, bool secondary,
                                        std::int32_t kind) {
  // Zeros mean "not given" to build_options, so a missing table and a kind past its end both lead
  // to the built-in defaults.
  if (table == nullptr || kind < 0) return {0, 0};
  if (secondary) {
    return kind < static_cast<std::int32_t>(table->secondary.size()) ? table->secondary[kind]
                                                                      : std::array<std::uint8_t, 2>{};
  }
  return kind < static_cast<std::int32_t>(table->primary.size()) ? table->primary[kind]
                                                                  : std::array<std::uint8_t, 2>{};
}

// Settles each row's range from three sources, the later ones winning: the built-in row, the
// attribute table, then the server's limits. Options come out in row order.
template <std::size_t N>
std::vector<stat_option> build_options(const option_row (&rows)[N], bool secondary,
                                       const AttributeParams* table,
                                       const stat_editor_state& limits) {
  std::vector<stat_option> out;
  out.reserve(N);
  for (const option_row& row : rows) {
    const auto entry = table_entry(table, secondary, row.kind);
    std::int32_t step = entry[0] != 0 ? entry[0] : 1;
    std::int32_t max = entry[1] != 0 ? entry[1] : row.fallback_max;
    std::int32_t min = row.base_min;
    // Secondary kind 25 lands in slot 57, the last of the 58; a higher secondary kind would fail
    // the bound below and keep its table values.
    const int slot = (secondary ? kSecondarySlotBase : 0) + row.kind;
    // A maximum of 0 means the server sets no limit for the slot, and its minimum and step are
    // then ignored too.
    if (limits.stat_limits_received && slot < kStatSlots && limits.stat_max_override[slot] != 0) {
      max = limits.stat_max_override[slot];
      if (limits.stat_step_override[slot] != 0) step = limits.stat_step_override[slot];
      min = limits.stat_min_override[slot] != 0 ? limits.stat_min_override[slot] : row.base_min;
    }
    // The word holds 8 bits of level; a server limit past them would wrap.
    max = std::min(max, kMaxStatLevel);
    // The minimum is lowered to the maximum when it exceeds it, so a base minimum of 3 under a
    // server maximum of 2 gives the range 2 to 2.
    out.push_back({row.kind, row.name, step, std::min(max, min), max});
  }
  return out;
}

// Takes neither the table nor the server's limits: every kind has levels 1 to 10 in steps of 100.
std::vector<stat_option> slaying_options() {
  std::vector<stat_option> out;
  std::int32_t kind = 1;
  for (const char* name : kSlayingNames) out.push_back({kind++, name, kSlayingStep, 1, kSlayingMax});
  return out;
}

// Adds nothing for a level of 0 or a kind the list lacks, so the separator appears only between
// parts that are shown.
void add_part(std::string& out, const std::vector<stat_option>& options, std::int32_t kind,
              std::int32_t value) {
  const stat_option* option = find_stat_option(options, kind);
  if (option == nullptr || value <= 0) return;
  if (!out.empty()) out += kSeparator;
  out += option->name;
  out += ' ';
  // Shows the stored level times its step, so level 7 with step 3 reads 21. The product is 64-bit
  // so that large values do not overflow.
  out += std::to_string(static_cast<std::int64_t>(value) * std::max(option->step, 1));
}

}  // namespace

// Bytes other than the message id and the sub-command stay zero from the initialiser.
std::array<std::uint8_t, kStatLimitsRequestLength> stat_limits_request() {
  std::array<std::uint8_t, kStatLimitsRequestLength> out{};
  put_u32(out.data(), gm_message::kRequestId);
  put_u16(out.data() + gm_message::kSubCommandAt, kStatLimitsRequest);
  return out;
}

bool read_stat_limits(const std::uint8_t* message, std::size_t length, stat_editor_state& state) {
  // All checks come before the first write, so a rejected reply leaves earlier limits in place.
  if (message == nullptr || length < kStatLimitsReplyLength || message[kStatusAt] != 0) return false;
  for (int slot = 0; slot < kStatSlots; ++slot) {
    state.stat_max_override[slot] = get_u16(message + kMaxAt + 2 * slot);
    state.stat_min_override[slot] = get_u16(message + kMinAt + 2 * slot);
    state.stat_step_override[slot] = message[kStepAt + slot];
  }
  // build_options ignores the override arrays until this is set.
  state.stat_limits_received = true;
  return true;
}

stat_option_lists stat_options_for(int category, const AttributeParams* table,
                                   const stat_editor_state& limits) {
  stat_option_lists lists;
  switch (category) {
    case kWeapons:
      lists.primary = build_options(kWeaponPrimary, false, table, limits);
      lists.secondary = build_options(kWeaponSecondary, true, table, limits);
      lists.slaying = slaying_options();
      break;
    // Armour gets no slaying list, so its summary omits slaying and apply_max_stats leaves a
    // slaying value as it was.
    case kArmor:
      lists.primary = build_options(kArmorPrimary, false, table, limits);
      lists.secondary = build_options(kArmorSecondary, true, table, limits);
      break;
    case kWands:
      lists.primary = build_options(kWandPrimary, false, table, limits);
      lists.secondary = build_options(kWandSecondary, true, table, limits);
      lists.slaying = slaying_options();
      break;
    default: break;
  }
  return lists;
}

// The pointer refers into the caller's vector and is valid until that vector is changed or
// destroyed.
const stat_option* find_stat_option(const std::vector<stat_option>& options, std::int32_t kind) {
  for (const stat_option& option : options) {
    if (option.id == kind) return &option;
  }
  return nullptr;
}

std::int32_t typed_level(std::string_view text, const stat_option& option) {
  std::int64_t value = 0;
  // Parses without a terminator and stops at the first non-digit, so "12abc" reads as 12. Empty
  // text, a leading space or a number too large for 64 bits sets the error and yields 0.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  (void)end;
  if (error != std::errc() || value <= 0) return 0;
  const std::int64_t step = option.step < 2 ? 1 : option.step;
  // Rounds up to a whole level: 20 typed with step 7 gives 26 / 7 = 3, which is then displayed as
  // 21.
  const std::int64_t level = (value + step - 1) / step;
  // Keeps the top within 1 to 255, and the minimum is lowered to it below, because std::clamp
  // needs ordered bounds.
  const std::int64_t top = std::clamp<std::int64_t>(option.max, 1, kMaxStatLevel);
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(level, std::min<std::int64_t>(option.min, top), top));
}

void apply_max_stats(stats& s, const stat_option_lists& lists) {
  if (lists.primary.empty()) return;
  // Kinds are filled in before the maxima are looked up, so a kind chosen here gets its maximum as
  // well.
  if (s.primary_kind == 0) s.primary_kind = lists.primary.front().id;
  if (s.secondary_kind == 0 && !lists.secondary.empty()) s.secondary_kind = lists.secondary.front().id;
  if (const stat_option* o = find_stat_option(lists.primary, s.primary_kind)) s.primary_value = o->max;
  if (const stat_option* o = find_stat_option(lists.secondary, s.secondary_kind)) {
    s.secondary_value = o->max;
  }
  // No slaying kind is picked by default; kind 0 matches no option, so an item without slaying
  // stays without it.
  if (const stat_option* o = find_stat_option(lists.slaying, s.slaying_kind)) s.slaying_value = o->max;
  s.upgrade = kMaxUpgrade;
}

std::string stats_summary(int category, const stats& s, const stat_option_lists& lists,
                          std::string_view no_stats) {
  if (category < kWeapons || category > kWands) return {};
  std::string out;
  add_part(out, lists.primary, s.primary_kind, s.primary_value);
  add_part(out, lists.secondary, s.secondary_kind, s.secondary_value);
  add_part(out, lists.slaying, s.slaying_kind, s.slaying_value);
  if (s.upgrade > 0) {
    if (!out.empty()) out += kSeparator;
    out += "+" + std::to_string(s.upgrade);
  }
  if (s.colour1 > 0) {
    if (!out.empty()) out += kSeparator;
    out += "Color " + std::to_string(s.colour1);
    if (s.colour2 >= 1) out += "/" + std::to_string(s.colour2);
  }
  if (out.empty()) out = no_stats;
  return out;
}

// From the low end the attribute word holds custom in bit 0, the secondary level in 1 to 8 and
// kind in 9 to 13, the primary level in 14 to 21 and kind in 22 to 26, and the upgrade in 27 to
// 30. Primary kind 7 at level 2 with upgrade 1 gives 29360128 + 32768 + 134217728 = 163610624.
encoded_stats encode_stats(const stats& s) {
  encoded_stats e;
  std::uint32_t word = s.custom ? 1u : 0u;
  // A kind without a level, or a level without a kind, leaves both fields zero.
  if (s.secondary_kind > 0 && s.secondary_value > 0) {
    word |= (static_cast<std::uint32_t>(s.secondary_value) & 0xFFu) << 1;
    word |= (static_cast<std::uint32_t>(s.secondary_kind) & 0x1Fu) << 9;
  }
  if (s.primary_kind > 0 && s.primary_value > 0) {
    word |= (static_cast<std::uint32_t>(s.primary_value) & 0xFFu) << 14;
    word |= (static_cast<std::uint32_t>(s.primary_kind) & 0x1Fu) << 22;
  }
  // Four bits hold exactly up to kMaxUpgrade; 16 would be encoded as 0.
  word |= (static_cast<std::uint32_t>(s.upgrade) & 0xFu) << 27;
  e.attribute_word = word;
  if (s.slaying_kind > 0 && s.slaying_value > 0) {
    // Multiplied in 64 bits so that the cap sees the true product rather than an overflowed one.
    const std::int64_t value =
        std::min<std::int64_t>(static_cast<std::int64_t>(s.slaying_value) * kSlayingStep,
                               kSlayingValueLimit);
    // The kind is stored counting from 0: kind 3 at level 2 gives 2 in the high half and 200 in
    // the low half, 131272 in all.
    e.slaying_word = ((static_cast<std::uint32_t>(s.slaying_kind - 1) & 0xFFFFu) << 16) |
                     static_cast<std::uint32_t>(value);
  }
  if (s.colour1 > 0 || s.colour2 > 0) {
    // Both numbers are written when either is set, so colour 2 alone gives "c=0,5". The longest
    // pair of 32-bit values takes 25 characters, which fits the field with its terminator.
    std::snprintf(e.colour_text.data(), e.colour_text.size(), "c=%d,%d", s.colour1, s.colour2);
  }
  return e;
}

std::array<std::uint8_t, kCreationMessageLength> item_creation_message(std::int16_t tile_x, std::int16_t tile_y,
                                                                       std::int16_t item_id, const stats& s,
                                                                       std::int32_t quantity) {
  static_assert(kCreationMessageLength == qm::shared::net::kLongCommandSize);
  const encoded_stats e = encode_stats(s);
  // The view points into e, which therefore has to live until the message is built; strnlen stops
  // at the field's end.
  const std::string_view colour_text(e.colour_text.data(), strnlen(e.colour_text.data(), e.colour_text.size()));
  std::array<std::uint8_t, kCreationMessageLength> message{};
  make_long_common_command(message.data(), kCreateItemCommand, tile_x, tile_y, 0, item_id,
                           static_cast<std::int32_t>(e.attribute_word), quantity, colour_text,
                           static_cast<std::int32_t>(e.slaying_word));
  return message;
}

std::vector<std::int32_t> palette_colours(const std::array<std::uint8_t, 256>& defined) {
  // Index 0 is listed whatever its own entry in the table says; the loop starts at 1 so it is not
  // repeated.
  std::vector<std::int32_t> out{0};
  for (std::int32_t i = 1; i < 256; ++i) {
    if (defined[static_cast<std::size_t>(i)] != 0) out.push_back(i);
  }
  return out;
}

palette_box palette_panel(std::int32_t anchor_x, std::int32_t anchor_y, std::int32_t anchor_h,
                          std::size_t colours, std::int32_t screen_w, std::int32_t screen_h) {
  constexpr std::int32_t kWidth = 298;
  constexpr std::int32_t kPerRow = 16;
  constexpr std::int32_t kCell = 18;
  palette_box box;
  box.w = kWidth;
  // Rounds up to whole rows: 40 colours need 3 rows, giving a height of 3 * 18 + 24 = 78.
  const auto rows = static_cast<std::int32_t>((colours + kPerRow - 1) / kPerRow);
  box.h = rows * kCell + 24;
  box.x = std::min(anchor_x, screen_w - (kWidth + 4));
  box.y = anchor_y + anchor_h + 2;
  // With that height, an anchor at 500 that is 20 high on a 600 pixel screen would put the box at
  // 522 to 600, past 596, so it moves up to 420.
  if (box.y + box.h > screen_h - 4) box.y = anchor_y - box.h - 2;
  return box;
}

bool copy_stats_to_type(std::vector<selected_item>& selection, int index, int category,
                        const std::function<int(std::int16_t)>& category_of) {
  if (index < 0 || index >= static_cast<int>(selection.size())) return false;
  // Copied before the loop, which normally assigns to the source item as well.
  const stats source = selection[static_cast<std::size_t>(index)].stats;
  for (selected_item& item : selection) {
    if (category_of && category_of(item.id) == category) item.stats = source;
  }
  // Reports a valid index, not a change: an empty category_of or a category with no selected items
  // copies nothing and still returns true.
  return true;
}

}  // namespace tester_menu
