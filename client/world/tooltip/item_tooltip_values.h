// The numbers behind item tooltips: damage ranges, comparisons, attack time,
// sell prices, and the small text helpers the builder shares.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

class CGame;
class CItem;
class ItemTooltip;

// (min, max) = (count + bonus, count * faces + bonus), in 64 bits so no
// definition can overflow them.
std::pair<std::int64_t, std::int64_t> dice_range(std::int64_t count, std::int64_t faces,
                                                 std::int64_t bonus);
// "min-max", or one number when both are equal.
std::string format_range(std::int64_t min, std::int64_t max);
// "{:02}:{:02}" minutes and seconds; negative counts as 0.
std::string format_mm_ss(std::int64_t seconds);

// Skips blanks and '+' signs, then reads a decimal number; true when it read one.
bool parse_leading_number(std::string_view text, double& value);
// The interface translation of a text, or the text itself.
std::string translate_or_keep(const char* text);

// Sets the comparison text of the tooltip's last line.
void append_comparison(ItemTooltip& tooltip, double value, double other, bool percent,
                       bool numeric);

// Seconds per attack with this weapon for the local player.
double weapon_attack_time(const CGame& game, const CItem& definition, const CItem* instance);

struct SellPrice {
  std::uint8_t status = 0;  // 0 sellable, 1 cannot be sold, 2 worn out
  std::int64_t price = 0;
};

std::int64_t attribute_price_bonus(std::int64_t value, int multiplier, int level);
SellPrice compute_sell_price(const CItem& item, std::int64_t base_price, int max_durability,
                             int durability, bool no_town, std::int64_t count, float ratio,
                             float cap);

// The server sets both (thousandths in its message); the defaults are 0.1 and 10.
float sell_price_ratio();
float sell_price_cap();
void set_sell_price_rates(float ratio, float cap);
