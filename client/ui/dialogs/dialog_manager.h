// The in-game windows by id: which are open, where they sit, and how they are
// opened and closed.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

class IDialogBox {
 public:
  virtual ~IDialogBox() = default;

  // Called by the manager when the window opens with these arguments.
  virtual void on_enable(int /*type*/, int /*first*/, int /*second*/, const char* /*text*/) {}
  virtual void on_disable() {}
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

 private:
  std::map<int, std::unique_ptr<IDialogBox>> dialogs_;
};

// Registers the game's windows with a new manager; the window families add theirs here.
void install_game_windows(DialogManager& manager);
