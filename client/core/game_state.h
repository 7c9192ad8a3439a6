// What the game object holds for the application core: bookkeeping, tables
// and connection, map and text state. Other subsystems add their own blocks.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "client/core/game_records.h"
#include "client/core/item_name_index.h"

class CCharInfo;
class CItem;
class CMapData;
class CPlayer;
class EffectManager;
class IGameScreen;

// One row of the Last Blood kill table; the server sends at most 20.
struct LastBloodScore {
  std::string name;
  std::uint32_t kills = 0;
};
inline constexpr std::size_t kLastBloodScoresMax = 20;

namespace qm::shared::render {
class IRenderer;
}

struct CoreGameState {
  CoreGameState();
  ~CoreGameState();
  CoreGameState(const CoreGameState&) = delete;
  CoreGameState& operator=(const CoreGameState&) = delete;

  // Frame, camera and prediction bookkeeping.
  std::uint8_t observer_by_command = 0;
  std::uint32_t last_chat_send_ms = 0;
  Camera camera;
  // 1 only while the motion-reject reply places the local player again.
  std::uint8_t applying_reject = 0;
  // The correction offset is kept by the camera; these names reach it.
  float& slide_x = camera.error_x;
  float& slide_y = camera.error_y;
  std::uint32_t& slide_time = camera.error_ms;
  std::deque<PredictedStep> pending_moves;
  std::deque<PredictedStep>& predicted_steps = pending_moves;
  std::uint32_t resync_calls = 0;
  std::uint32_t resync_checks = 0;
  std::uint32_t resync_mismatches = 0;
  std::uint32_t resync_requests = 0;
  std::uint32_t resync_last_ms = 0;
  std::int32_t resync_sequence = 1;
  IGameScreen* current_screen = nullptr;
  std::int16_t repair_count = 0;
  std::int32_t repair_total = 0;
  std::array<RepairEntry, 50> repair_list{};
  std::uint32_t last_watchdog_ms = 0;

  // The hotbar's magic shortcut and its five slots, with the values kept on
  // either side of the slots.
  std::int16_t magic_shortcut = -1;
  std::int16_t slot_shortcut_before = 0;
  std::array<std::int16_t, 5> slot_shortcuts{-1, -1, -1, -1, -1};
  std::int16_t slot_shortcut_after = -1;
  // The six item hotkeys (F1, F2, F3, F10, F11, F12) over the slots above:
  // entry 0 is the value before the slots, entries 1..5 the slots.
  struct ItemHotkeys {
    std::int16_t& first;
    std::array<std::int16_t, 5>& rest;
    std::int16_t& operator[](std::size_t i) { return i == 0 ? first : rest[i - 1]; }
    static constexpr std::size_t size() { return 6; }
  };
  ItemHotkeys item_hotkeys{slot_shortcut_before, slot_shortcuts};
  // Character preview on the character screens.
  std::int32_t preview_direction = 0;
  std::int32_t preview_animation_step = 0;

  // Drawing resources.
  qm::shared::render::IRenderer* renderer = nullptr;

  // Player, login and connection. The account, password, character name,
  // disconnect reason and pending login request live with the network
  // session (NetSessionState), which sends them.
  // The game screen owns the record; null outside the world.
  CPlayer* player = nullptr;
  std::uint8_t has_account_name = 0;
  std::int32_t login_attempts = 0;
  std::int32_t last_socket_value = 0;
  std::int32_t selected_character_value = 0;
  std::string new_character_name;
  std::array<std::uint8_t, 11> new_character_choices{0, 0, 0, 0, 0, 10, 10, 10, 10, 10, 10};
  std::unique_ptr<CMapData> map_data;
  std::unique_ptr<EffectManager> effects;

  // Static-data tables and message texts.
  std::array<std::unique_ptr<CMagic>, 100> magic_table;
  std::array<std::unique_ptr<CSkill>, 60> skill_table;
  std::array<std::unique_ptr<CCharInfo>, 4> character_list;
  std::array<std::unique_ptr<CMsg>, 300> game_messages;
  std::vector<std::unique_ptr<CItem>> item_table;  // 7000 entries; 0 never used
  // Marked stale by whatever writes the table.
  ItemNameIndex item_name_index;
  std::array<std::array<std::uint8_t, 4>, 256> palette{};
  std::array<std::uint8_t, 256> palette_set{};
  std::uint8_t palette_loaded = 0;
  std::array<TimedEvent, 8> timed_events{};
  AttributeParams attribute_params = AttributeParams::built_in();
  std::array<NpcType, 200> npc_types{};

  // Connection, map and text state.
  std::uint32_t now_ms = 0;
  std::uint32_t start_ms = 0;
  std::uint8_t cursor_hidden = 0;
  // Set when the world data arrived; cleared by every mode but the world's.
  std::uint8_t in_world = 0;
  std::uint8_t cursor_seen = 0;
  std::array<std::uint8_t, 50> inventory_equipped{};
  std::array<std::int16_t, 16> equipped_slot_by_position{};
  // The item rules' names for the two tables above and the frame clock.
  std::array<std::uint8_t, 50>& equipped = inventory_equipped;
  std::array<std::int16_t, 16>& equip_slots = equipped_slot_by_position;
  std::uint32_t& game_time_ms = now_ms;
  // Set by the drop confirmation's switch: known items drop without asking.
  bool drop_confirm_skip = false;
  std::uint8_t items_reloaded = 0;
  std::uint8_t forced_logout = 0;
  std::int32_t login_port = 0;
  std::int32_t game_port = 0;
  std::string location_key;
  std::string map_key;
  std::string map_display_name;
  std::unordered_map<std::string, std::string> map_name_overrides;
  std::int8_t map_index = 0;
  // Set by the Last Blood event's notice: "fightzone7" shows as "Last Blood".
  std::uint8_t last_blood_event = 0;
  // Its kill table in the server's order, written with the flag.
  std::vector<LastBloodScore> last_blood_scores;
  char enter_map[24] = {};
  char spectate_map[24] = {};
  char server_override[32] = {};
  std::int32_t idle_ref_x = -99999;
  std::int32_t idle_ref_y = -99999;
  std::uint32_t idle_ref_ms = 0;
  std::uint8_t idle_notice_sent = 0;
  std::string server_address;
  std::string chat_input;
  std::string chat_input_prefix;
  std::string pending_whisper_target;
  std::string whisper_target;
  std::uint8_t suppress_whisper_notice = 0;
  std::deque<std::string> chat_history;
  std::string world_name;
  std::int16_t server_config_stat_max = 0;
  std::int32_t server_config_level_limit = 180;
  std::int32_t server_config_bank_size = 200;
  std::int32_t server_config_base_stat = 10;
  std::int32_t server_config_points_a = 4;
  std::int32_t server_config_points_b = 10;
  std::string weekly_guild_name;
  std::string weekly_title;
  std::unordered_map<std::string, std::string> name_aliases;
  std::uint8_t command_state = 0;
  std::int16_t pending_action_x = -1;
  std::int16_t pending_action_y = -1;
  std::array<std::int16_t, 2> pending_action_aux{-1, -1};
  std::uint32_t pending_action_ms = 0;
  std::int16_t pending_target_x = -1;
  std::int16_t pending_target_y = -1;
  std::uint16_t pending_target_id = 0;
  std::uint32_t pending_target_ms = 0;
};
