// The in-game windows by id: which are open, in which layer and order they
// are drawn and hit, how they are opened and closed, and where the mouse goes.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "client/ui/dialogs/dialog_box.h"
#include "client/ui/dialogs/entry_windows.h"

class CGame;
class CPlayer;

// Window ids the game code opens by number.
namespace dialog_id {
inline constexpr int kCharacter = 1;
inline constexpr int kGuideMap = 9;
inline constexpr int kChatHistory = 10;
inline constexpr int kCityHallMenu = 13;
inline constexpr int kText = 18;
inline constexpr int kNpcTalk = 21;
inline constexpr int kSellOrRepair = 23;
inline constexpr int kExchange = 27;
inline constexpr int kHudPanel = 29;
inline constexpr int kGameGuide = 35;
inline constexpr int kStatusOverlay = 49;
inline constexpr int kNews = 80;
inline constexpr int kWarningMsg = 6;
inline constexpr int kLevelUpSetting = 12;
inline constexpr int kTesterMenu = 53;
inline constexpr int kItemDrops = 76;
inline constexpr int kItemDropNotify = 81;
inline constexpr int kDeathScreen = 111;
inline constexpr int kTalentTree = 119;
inline constexpr int kPatchNotes = 126;
inline constexpr int kFirst = 1;
inline constexpr int kLast = 126;
}  // namespace dialog_id

inline constexpr int kDialogLayers = 3;

class DialogManager {
 public:
  DialogManager(CGame* game, CPlayer* player_record);
  ~DialogManager();
  DialogManager(const DialogManager&) = delete;
  DialogManager& operator=(const DialogManager&) = delete;

  // Builds every window of the id table (placeholders where no class has
  // landed) and fills the layer table. Once per manager.
  void create_all();
  // Takes the window under its own id, replacing (destroying) any earlier one.
  void register_dialog(std::unique_ptr<IDialogBox> dialog);
  IDialogBox* get_dialog(int id) const;
  bool is_enabled(int id) const;
  int layer_of(int id) const;

  void enable_dialog(int id, int type, std::int64_t value1, int value2, const char* text);
  void disable_dialog(int id);
  void toggle(int id, int type, std::int64_t value1, int value2, const char* text);
  void bring_to_front(int id);
  // The frontmost open window of layer 1; 0 when none.
  int get_top_dialog_id() const;
  bool is_point_over_dialog(int x, int y) const;
  // An open window in front of `id` contains the point.
  bool is_covered_by_other(int id, int x, int y) const;
  bool any_modal_open() const;
  void close_npc_windows();
  void close_work_windows();
  void close_crusade_role_dialogs();
  // Closes everything without asking, then opens the status overlay, the HUD
  // panel and the chat history.
  void reset();
  void update_all();
  void draw_all();

  // The mouse, read through the window-scale mapping.
  bool dispatch_click();
  bool dispatch_double_click();
  int dispatch_press();
  bool dispatch_right_click(std::uint32_t now_ms);
  bool dispatch_item_drop();

  // The window's own mode through its IDialogMode interface; 0 without one.
  static int mode_of(const IDialogBox& dialog);
  // Open windows front to back (layer 2, 1, 0; each from the end of its list).
  template <typename Visit>
  bool any_front_to_back(Visit visit) const;
  IDialogBox* window_under(int x, int y) const;
  const std::vector<std::uint8_t>& draw_order(int layer) const { return draw_order_[layer]; }

  // Window profiler.
  void add_window_draw_time(int id, std::uint64_t microseconds);
  void toggle_window_profiler();
  // Rebuilds the report lines once a second from the counters below.
  void update_profiler_report(std::uint64_t now_us);
  // The three costliest windows since the last call, in ms per frame; empties
  // the long-period table.
  std::string take_costliest_windows_text(std::uint32_t frames);
  // The run-time class name of the window under `id`; "?" when none.
  std::string window_class_name(int id) const;

  CGame* game = nullptr;
  CPlayer* player_record = nullptr;
  // The windows the game opens by itself at entry, one at a time; they live
  // and go with these windows.
  EntryWindows entry_windows;
  std::uint32_t last_right_click_ms = 0;
  // The warehouse keeper a stack is handed to, and the stack's inventory slot.
  int dropped_item_slot = -1;
  // The NPC the player is dealing with, as the world click stored it.
  std::int32_t npc_kind = 0;
  std::int16_t npc_tile_x = 0;
  std::int16_t npc_tile_y = 0;
  std::int32_t npc_id = 0;

  bool profiler_on = false;
  std::uint64_t profiler_last_frame_us = 0;
  std::uint64_t profiler_frame_interval_sum_us = 0;
  std::uint32_t profiler_frame_count = 0;
  std::uint64_t profiler_window_start_us = 0;
  std::uint64_t profiler_windows_draw_us = 0;
  std::uint64_t profiler_recolor_baseline = 0;
  std::map<int, std::uint64_t> profiler_report_table;
  std::map<int, std::uint64_t> long_period_table;
  std::vector<std::string> profiler_report_lines;
  std::uint32_t profiler_report_counter = 0;

 private:
  void remove_from_draw_order(int id);
  void draw_profiler_box() const;

  std::unordered_map<int, std::unique_ptr<IDialogBox>> windows_;
  std::array<std::vector<std::uint8_t>, kDialogLayers> draw_order_;
  std::unordered_map<int, int> layer_by_id_;
};

// Builds the window of `id` with the game pointer; null when no class has
// landed for it yet. Each window family adds its ids to the table behind it.
std::unique_ptr<IDialogBox> make_game_window(int id, CGame* game);
// The layer an id belongs to (0 background, 1 normal, 2 top).
int default_dialog_layer(int id);
// Ids that have a window at all.
bool dialog_id_in_use(int id);

// The names the window framework's callers use for the profiler's report.
inline void refresh_performance_overlay(DialogManager& manager, std::uint64_t now_us) {
  manager.update_profiler_report(now_us);
}
inline std::string report_window_costs(DialogManager& manager, std::uint32_t frames) {
  return manager.take_costliest_windows_text(frames);
}

template <typename Visit>
bool DialogManager::any_front_to_back(Visit visit) const {
  for (int layer = kDialogLayers - 1; layer >= 0; --layer) {
    const auto& order = draw_order_[layer];
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
      IDialogBox* dialog = get_dialog(*it);
      if (dialog == nullptr || !dialog->enabled) continue;
      if (visit(*dialog)) return true;
    }
  }
  return false;
}
