/*
 * Computes and formats the numbers the tooltip shows: ranges, times, comparisons, weapon speed and
 * sell prices. Most functions depend only on their arguments. The exception is the pair of sell
 * rates kept here, which set_sell_price_rates replaces and a registered reset returns to the
 * defaults. compute_sell_price doesn't read that pair itself; the caller fetches both through the
 * getters and passes them in. append_comparison writes to the tooltip's last line, so the line it
 * belongs to must be added first.
 */
#include "client/world/tooltip/item_tooltip_values.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cstdio>

#include "client/base/static_reset.h"
#include "client/core/game.h"
#include "client/windows/items/item.h"
#include "client/windows/items/item_tooltip.h"
#include "client/windows/options/tr.h"
#include "client/world/player/player_record.h"

namespace {

constexpr float kDefaultRatio = 0.1f;
constexpr float kDefaultCap = 10.0f;
float g_ratio = kDefaultRatio;
float g_cap = kDefaultCap;

void reset_rates() {
  g_ratio = kDefaultRatio;
  g_cap = kDefaultCap;
}
// Exists for its initialiser, which registers the reset at static initialisation; the value itself
// isn't read.
[[maybe_unused]] const bool kReset = qm::shared::register_static_reset(&reset_rates);

std::string printf_text(const char* format, double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

constexpr std::int64_t kPriceCeiling = 1000000;

// A sellable item is worth at least 1, even if rounding or halving brought it to 0.
std::int64_t clamp_price(std::int64_t v) { return std::clamp<std::int64_t>(v, 1, kPriceCeiling); }

// Both ends of each range are included.
bool never_sold(int id) {
  return id == 90 || (id >= 965 && id <= 978) || (id >= 1108 && id <= 1111) || id == 4998;
}

bool priced_one(int id) {
  static constexpr int kIds[] = {706, 707, 708, 710, 711, 712, 713, 715, 724,
                                 725, 726, 728, 729, 730, 731, 733, 913, 914};
  return std::find(std::begin(kIds), std::end(kIds), id) != std::end(kIds);
}

// Types without a case, 4 among them, use a factor of 1 and so still earn a bonus. In
// secondary_multiplier an unknown type gives 0, which cancels the bonus.
int primary_multiplier(int type) {
  switch (type) {
    case 1: return 4;
    case 2: return 6;
    case 3: return 15;
    case 5: return 3;
    case 6: return 2;
    case 7: return 5;
    case 8: return 2;
    case 9: return 20;
    default: return 1;
  }
}

int secondary_multiplier(int type) {
  if (type == 1) return 2;
  if (type >= 2 && type <= 7) return 4;
  if (type >= 8 && type <= 11) return 6;
  if (type == 12) return 2;
  return 0;
}

}  // namespace

std::pair<std::int64_t, std::int64_t> dice_range(std::int64_t count, std::int64_t faces,
                                                 std::int64_t bonus) {
  return {count + bonus, count * faces + bonus};
}

std::string format_range(std::int64_t min, std::int64_t max) {
  if (min == max) return std::to_string(min);
  return std::to_string(min) + "-" + std::to_string(max);
}

// Minutes don't roll over into hours: 3725 seconds gives "62:05". Negative input shows as "00:00".
std::string format_mm_ss(std::int64_t seconds) {
  seconds = std::max<std::int64_t>(0, seconds);
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%02lld:%02lld", static_cast<long long>(seconds / 60),
                static_cast<long long>(seconds % 60));
  return buffer;
}

// On failure value is left unchanged, so callers must check the result first.
bool parse_leading_number(std::string_view text, double& value) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '+')) ++i;
  // Only the decimal form is taken, so "inf", "nan" and hex never count.
  const std::size_t start = i;
  // Returns how many digits were read. The sum over both sides of the point lets ".5" and "5."
  // pass but rejects a lone ".".
  auto digits = [&] {
    const std::size_t from = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    return i - from;
  };
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  std::size_t mantissa = digits();
  if (i < text.size() && text[i] == '.') {
    ++i;
    mantissa += digits();
  }
  if (mantissa == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    // An "e" without digits after it isn't an exponent, so the position goes back to it: "3em"
    // reads as 3.
    const std::size_t mark = i++;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    if (digits() == 0) i = mark;
  }
  // strtod needs a terminated string, which a string_view doesn't guarantee, so the checked part
  // is copied.
  const std::string number(text.substr(start, i - start));
  value = std::strtod(number.c_str(), nullptr);
  return true;
}

std::string translate_or_keep(const char* text) {
  const char* out = tr(text);
  return out != nullptr ? std::string(out) : std::string(text);
}

// With numeric set, differences are rounded to one decimal and higher is better. Without it they
// are seconds with two decimals, and lower is better.
void append_comparison(ItemTooltip& tooltip, double value, double other, bool percent,
                       bool numeric) {
  const double step = numeric ? 10.0 : 100.0;
  const double diff = std::round((value - other) * step) / step;
  // A difference that rounds to zero gets no note.
  if (std::fabs(diff) < 0.5 / step) return;
  std::string text;
  if (numeric) {
    // Whole differences drop the decimal: "+2", but "+2.5".
    const bool whole = std::fabs(diff - std::round(diff)) < 1e-9;
    text = printf_text(whole ? "%+.0f" : "%+.1f", diff);
  } else {
    text = printf_text("%+.2f s", diff);
  }
  if (percent) text += "%";
  tooltip.set_last_line_note(text, numeric ? diff > 0 : diff < 0);
}

double weapon_attack_time(const CGame& game, const CItem& definition, const CItem* instance) {
  std::int64_t s = 0;
  // The strength bonus is the worn 1108 accessory's, first of the bonus list.
  if (game.player != nullptr) s = std::int64_t{game.player->strength} + game.accessory_bonuses[0];
  if (instance != nullptr && instance->attribute_bytes[1] == 5) s += instance->attribute_bytes[2];
  // Each full 13 points of strength take one step off the delay, down to 0. With extra_byte_a 8
  // and strength 40 that is 8 - 3 = 5 steps, so 5 * 96 + 624 = 1104 ms, or 1.104 s. The floor
  // makes 0.624 s the fastest time.
  const std::int64_t c = std::max<std::int64_t>(0, definition.extra_byte_a - s / 13);
  return static_cast<double>(c * 96 + 624) / 1000.0;
}

// Returns the scaled value plus the level's percentage: value 100, multiplier 4 and level 3 give
// 400 + 30% = 520. Levels outside 0 to 13 add no percentage, which also keeps the index inside the
// table.
std::int64_t attribute_price_bonus(std::int64_t value, int multiplier, int level) {
  static constexpr int kPercent[] = {0, 10, 20, 30, 35, 40, 50, 100, 200, 300, 400, 500, 700, 900};
  const double p = level >= 0 && level <= 13 ? kPercent[level] : 0;
  const double v = static_cast<double>(value) * multiplier;
  return static_cast<std::int64_t>(p / 100.0 * v + v);
}

SellPrice compute_sell_price(const CItem& item, std::int64_t base_price, int max_durability,
                             int durability, bool no_town, std::int64_t count, float ratio,
                             float cap) {
  SellPrice out;
  if (never_sold(item.id) || item.attribute_words[0] == 3 || item.attribute_words[0] == 4) {
    out.status = 1;
    return out;
  }
  const std::int64_t base = base_price == 0 ? 1 : base_price;
  std::int64_t price = 0;
  if (item.name.find("GoldPocket") != std::string::npos) {
    // Takes neither the ratio nor the town halving nor the upper price limit.
    price = std::max<std::int64_t>(1, base * count);
  } else if (max_durability <= 0) {
    // The unit price is cut to a whole number before the count is applied: base 25 at ratio 0.1
    // gives 2 each, so ten sell for 20, not 25.
    std::int64_t v = static_cast<std::int64_t>(static_cast<double>(base) * ratio) * count;
    if (no_town) v /= 2;
    price = clamp_price(v);
  } else if (durability <= 0) {
    out.status = 2;
    return out;
  } else {
    // Scales the price by remaining durability: 50 of 100 with base 1000 and ratio 0.1 gives 50.
    const double share = static_cast<double>(durability) / max_durability * ratio * base;
    const std::int64_t v = static_cast<std::int64_t>(share) * count;
    const std::int64_t o =
        item.attribute_bytes[1] != 0
            ? attribute_price_bonus(v, primary_multiplier(item.attribute_bytes[1]), item.attribute_bytes[2])
            : 0;
    const std::int64_t r =
        item.attribute_bytes[3] != 0
            ? attribute_price_bonus(v, secondary_multiplier(item.attribute_bytes[3]),
                                    item.attribute_bytes[4])
            : 0;
    // Each attribute bonus counts for about two thirds: with v = 50 and o = 260, 260 - 86 adds
    // 174, for a total of 224.
    const std::int64_t t = v + o - o / 3 + r - r / 3;
    // The cap is a multiple of the price without bonuses, so v = 50 and cap 10 allow 500. A cap of
    // zero or less turns the limit off.
    const std::int64_t u = cap > 0 ? static_cast<std::int64_t>(static_cast<double>(v) * cap) : t;
    std::int64_t e = std::min(t, u);
    if (no_town) e /= 2;
    price = clamp_price(e);
  }
  // Comes last so that it overrides whatever was computed above; refused items have already
  // returned.
  if (priced_one(item.id)) price = 1;
  out.price = price;
  return out;
}

float sell_price_ratio() { return g_ratio; }
float sell_price_cap() { return g_cap; }
// Stores both rates as given; they apply from the next price that is computed with the getters.
void set_sell_price_rates(float ratio, float cap) {
  g_ratio = ratio;
  g_cap = cap;
}
