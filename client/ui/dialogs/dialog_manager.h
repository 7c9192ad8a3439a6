// The in-game windows by id: which are open, where they sit, and how they are
// opened and closed.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class IDialogBox {
 public:
  virtual ~IDialogBox() = default;

  // Called by the manager when the window opens with these arguments.
  virtual void on_enable(int /*type*/, int /*first*/, int /*second*/, const char* /*text*/) {}
  virtual void on_disable() {}
  virtual void on_draw() {}
  // NPC windows close whenever the player changes map.
  virtual bool is_npc_window() const { return false; }

  std::int16_t x = 0;
  std::int16_t y = 0;
  std::int16_t width = 0;
  std::int16_t height = 0;
  bool enabled = false;
  int type = 0;
  int first_value = 0;
  int second_value = 0;
  std::string text;
};

// Window ids the world code opens by number.
namespace dialog_id {
inline constexpr int kGuideMap = 9;
inline constexpr int kCityHallMenu = 13;
inline constexpr int kText = 18;
inline constexpr int kNpcTalk = 21;
inline constexpr int kGameGuide = 35;
inline constexpr int kNews = 80;
}  // namespace dialog_id

class DialogManager {
 public:
  DialogManager();
  ~DialogManager();
  DialogManager(const DialogManager&) = delete;
  DialogManager& operator=(const DialogManager&) = delete;

  // Replaces the window registered under `id`.
  void add_dialog(int id, std::unique_ptr<IDialogBox> dialog);
  IDialogBox* get_dialog(int id) const;
  // Opens a registered window with its arguments; an unknown id does nothing.
  void enable_dialog(int id, int type, int first, int second, const char* text);
  void disable_dialog(int id);
  bool is_enabled(int id) const;
  void close_npc_windows();

  // Draws every open window, timing each; with the window profiler on, also
  // rebuilds and draws its report.
  void draw_all();
  // Adds one window's draw time of this frame to the profiler's tables.
  void add_window_draw_time(int id, std::uint64_t microseconds);
  void toggle_window_profiler();
  // Rebuilds the report lines once a second from the counters below.
  void update_profiler_report(std::uint64_t now_us);
  // The three costliest windows since the last call, in ms per frame; empties
  // the long-period table.
  std::string take_costliest_windows_text(std::uint32_t frames);
  // The run-time class name of the window under `id`; "?" when none.
  std::string window_class_name(int id) const;

  // Window profiler counters.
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
  std::map<int, std::unique_ptr<IDialogBox>> dialogs_;
};

// Registers the game's windows with a new manager; the window families add theirs here.
void install_game_windows(DialogManager& manager);
