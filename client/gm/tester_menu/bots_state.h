// The Bots tab's state: the server's bots as the last reply listed them, the
// settings of the next group to create, and the list view's filters.
#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace tester_menu {

inline constexpr int kBotsTab = 8;
inline constexpr int kBotMapFieldId = 32;
inline constexpr int kBotSearchFieldId = 36;
inline constexpr int kRemoveMapFieldId = 37;
// Cell (class r, town t) is field 430 + 2r + t.
inline constexpr int kBotCountFieldId = 430;
inline constexpr int kBotItemSearchFieldId = 440;
inline constexpr std::uint16_t kBotsRequest = 44;
inline constexpr std::uint16_t kBotsReply = 45;
inline constexpr std::uint32_t kBotsPollMs = 3000;
inline constexpr int kMostBotItems = 5;
inline constexpr int kMostBotsCreated = 200;
// The settings page's window; the list uses the usual 640 x 446.
inline constexpr int kBotsSettingsWidth = 480;
inline constexpr int kBotsSettingsHeight = 518;
// "Equip the marked": the target that names the marked bots, and the step
// that sends them their equipment.
inline constexpr char kEquipMarkedTarget[] = "sel";
inline constexpr std::int32_t kEquipStepSend = 2;
inline constexpr std::uint8_t kEquipRefusedColour = 40;

struct BotEntry {
  std::string name;
  std::string name_lower;
  std::string map;
  std::string activity;
  std::string personality;
  // 1 Warrior, 2 Mage, 3 Archer, 4 Battle Mage.
  std::int32_t bot_class = 0;
  // 1 Vuzariv, 2 Zazuvi, 3 no city.
  std::int32_t town = 0;
  std::int32_t level = 0;
  std::int32_t x = 0;
  std::int32_t y = 0;
  bool dead = false;
};

struct BotItemPick {
  std::int16_t item_id = 0;
  // 0..15.
  std::uint8_t plus = 0;
};

struct bots_tab_state {
  // The server's side, replaced by every reply.
  bool bots_state_known = false;
  bool bots_enabled = false;
  std::int32_t bots_in_game = 0;
  std::int32_t bot_aggression_default = 70;
  std::int32_t bot_server_flags = 0;
  // Sorted by name_lower.
  std::vector<BotEntry> bots;
  std::set<std::string> marked_bots;
  std::uint32_t bots_request_ms = 0;
  // 0 the settings page, 1 the list.
  std::int32_t bots_view = 0;

  // The settings page.
  std::array<std::string, 8> bot_counts{"5", "5", "0", "0", "0", "0", "0", "0"};
  std::int32_t bot_afk_mode = 0;
  std::int32_t bot_role = 3;
  std::int32_t bot_equipment = 0;
  std::vector<BotItemPick> bot_items;
  std::int32_t bot_item_plus = 0;
  std::string bot_item_search;
  // -1 the server's default, 0 no drop, 1 drop.
  std::int32_t bot_drop_choice = -1;
  std::int32_t bot_aggression = 50;
  bool bot_aggression_dragging = false;
  bool bot_settings_initialised = false;
  std::string bot_map_key;
  std::string bot_map_text;
  std::string remove_map_key;
  std::string remove_map_text;

  // The list view.
  std::string bot_search;
  std::int32_t bot_town_filter = -1;
  std::int32_t bot_class_filter = 0;
  std::int32_t bot_list_scroll = 0;
  // What "Equip the marked" records for the equip step (send_bots_equip):
  // whose bots ("sel", the marked ones) and the step, 2 to send, 0 done.
  std::string equip_target;
  std::int32_t equip_step = 0;
};

// Key to the text shown; any other key unchanged.
std::string bot_activity_name(std::string_view key);
std::string bot_personality_name(std::string_view key);

}  // namespace tester_menu
