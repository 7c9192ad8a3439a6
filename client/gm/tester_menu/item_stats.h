// The stats a game master gives an item to create: the kinds each item
// category offers within the server's limits, the one-line summary, and the
// one encoding of a record into the creation message's words and text, and
// where the colour palette popup goes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "client/gm/tester_menu/item_category.h"

struct AttributeParams;

namespace tester_menu {


struct stats {
  std::int32_t primary_kind = 0;
  std::int32_t primary_value = 0;
  std::int32_t secondary_kind = 0;
  std::int32_t secondary_value = 0;
  std::int32_t slaying_kind = 0;
  std::int32_t slaying_value = 0;
  std::int32_t upgrade = 0;
  bool custom = false;
  std::int32_t colour1 = 0;
  std::int32_t colour2 = 0;
  bool operator==(const stats&) const = default;
};

// One choosable kind; `step` multiplies the stored level for display.
struct stat_option {
  std::int32_t id = 0;
  const char* name = "";
  std::int32_t step = 1;
  std::int32_t min = 1;
  std::int32_t max = 1;
};

struct stat_option_lists {
  std::vector<stat_option> primary;
  std::vector<stat_option> secondary;
  std::vector<stat_option> slaying;
};

// Primary kind k has limit slot k, secondary kind k slot 32 + k.
inline constexpr int kStatSlots = 58;
inline constexpr int kSecondarySlotBase = 32;
// The attribute word keeps a level in 8 bits.
inline constexpr std::int32_t kMaxStatLevel = 255;
inline constexpr std::int32_t kMaxUpgrade = 15;

// What the server allows per slot (reply 28) and the level being typed.
struct stat_editor_state {
  bool stat_limits_requested = false;
  bool stat_limits_received = false;
  std::array<std::uint16_t, kStatSlots> stat_max_override{};
  std::array<std::uint16_t, kStatSlots> stat_min_override{};
  std::array<std::uint8_t, kStatSlots> stat_step_override{};
  std::string stat_text;
  // Only compared, never read through: the record it named may be gone.
  const std::int32_t* stat_text_target = nullptr;
  // The colour button that opened the palette and the value it sets.
  std::int32_t palette_anchor_x = 0;
  std::int32_t palette_anchor_y = 0;
  std::int32_t palette_anchor_w = 0;
  std::int32_t palette_anchor_h = 0;
  std::int32_t* palette_target = nullptr;
};

// The palette popup lists 0 first, then every defined index from 1 up.
std::vector<std::int32_t> palette_colours(const std::array<std::uint8_t, 256>& defined);

struct palette_box {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t w = 0;
  std::int32_t h = 0;
};
// Below the anchor, or above it when it would pass the screen's bottom; moved
// left to stay 4 pixels inside the right edge.
palette_box palette_panel(std::int32_t anchor_x, std::int32_t anchor_y, std::int32_t anchor_h,
                          std::size_t colours, std::int32_t screen_w, std::int32_t screen_h);

inline constexpr std::uint16_t kStatLimitsRequest = 27;
inline constexpr std::uint16_t kStatLimitsReply = 28;
inline constexpr std::size_t kStatLimitsRequestLength = 10;
inline constexpr std::size_t kStatLimitsReplyLength = 300;

std::array<std::uint8_t, kStatLimitsRequestLength> stat_limits_request();
// False, changing nothing, for a short reply or one with a status.
bool read_stat_limits(const std::uint8_t* message, std::size_t length, stat_editor_state& state);

// Categories 0 to 2; any other gives three empty lists. Without a table the
// fallback maxima and step 1 hold.
stat_option_lists stat_options_for(int category, const AttributeParams* table,
                                   const stat_editor_state& limits);
const stat_option* find_stat_option(const std::vector<stat_option>& options, std::int32_t kind);

// The level a typed display value stores: 0 for nothing or 0, else the value
// over the step rounded up, within the option's range.
std::int32_t typed_level(std::string_view text, const stat_option& option);

// "Max": the first kinds where none is chosen, every chosen kind at its
// maximum and the upgrade at 15; nothing without primary options.
void apply_max_stats(stats& s, const stat_option_lists& lists);

// Parts joined by " \xC2\xB7 ", `no_stats` when none; empty outside 0 to 2.
std::string stats_summary(int category, const stats& s, const stat_option_lists& lists,
                          std::string_view no_stats);

// The 42-byte text field of the creation message.
inline constexpr std::size_t kColourTextBytes = 42;

struct encoded_stats {
  std::uint32_t attribute_word = 0;
  std::uint32_t slaying_word = 0;
  std::array<char, kColourTextBytes> colour_text{};
};

encoded_stats encode_stats(const stats& s);

// The one item creation message (common command 2680 in the long form):
// the player's tile, the item, its stats encoded as above and the quantity.
inline constexpr std::uint16_t kCreateItemCommand = 2680;
inline constexpr std::size_t kCreationMessageLength = 69;
std::array<std::uint8_t, kCreationMessageLength> item_creation_message(std::int16_t tile_x, std::int16_t tile_y,
                                                                       std::int16_t item_id, const stats& s,
                                                                       std::int32_t quantity);

// One item of the creation selection with its own stats.
struct selected_item {
  std::int16_t id = 0;
  ::tester_menu::stats stats;
};

// Every selected item of the category (as `category_of` gives it, negative
// for an item the catalogue lacks) takes the stats of the item at `index`;
// false for an index outside the selection.
bool copy_stats_to_type(std::vector<selected_item>& selection, int index, int category,
                        const std::function<int(std::int16_t)>& category_of);

}  // namespace tester_menu
