// The base of every in-game window: its rectangle, its open flag and the
// services that reach the game, the manager and the mouse.
#pragma once

#include <cstddef>
#include <cstdint>

class CGame;
class CPlayer;
class DialogManager;

class IDialogBox {
 public:
  IDialogBox(int id, CGame* game);
  virtual ~IDialogBox() = default;
  IDialogBox(const IDialogBox&) = delete;
  IDialogBox& operator=(const IDialogBox&) = delete;

  virtual void on_draw() = 0;
  // Left button released over the window.
  virtual bool on_click() = 0;
  virtual void on_update() {}
  virtual bool on_double_click() { return false; }
  // False lets the manager close the window (see close_on_right_click).
  virtual bool on_right_click() { return false; }
  // -1 the window captured the press, 0 not handled (a drag may start),
  // anything else handled.
  virtual int on_press() { return 0; }
  virtual bool on_item_drop() { return false; }
  // False refuses the opening; the arguments are the window's own opening
  // parameters.
  virtual bool on_enable(int type, std::int64_t value1, int value2, const char* text);
  // False keeps the window open.
  virtual bool on_disable() { return true; }
  // Inclusive on all four edges, unlike is_mouse_in.
  virtual bool contains(int px, int py) const;
  virtual bool can_drag() const { return true; }
  virtual bool reserved_query() const { return true; }

  void set_rect(std::int16_t left, std::int16_t top, std::int16_t width, std::int16_t height);
  // The scaled mouse inside (dx, dy, width, height) from the window's corner,
  // right and bottom edges excluded.
  bool is_mouse_in(std::int32_t dx, std::int32_t dy, std::int32_t width,
                   std::int32_t height) const;
  void close();
  void enable_dialog(int other_id, int type, std::int64_t value1, int value2, const char* text);
  void disable_dialog(int other_id);
  IDialogBox* get_dialog(int other_id) const;
  CPlayer* player() const;
  void add_event_message(const char* text, char colour_code, bool allow_repeat);
  bool send_message(const void* buffer, std::size_t length, bool flag);
  void draw_ui_sprite(std::uint8_t sprite_slot, int px, int py, int frame, bool no_colour_key,
                      bool translucent);

  std::int16_t x = 0;
  std::int16_t y = 0;
  std::int16_t w = 0;
  std::int16_t h = 0;
  bool press_captured = false;
  bool close_on_right_click = true;
  CGame* game = nullptr;
  int id = 0;
  DialogManager* manager = nullptr;
  bool enabled = false;
};

// Second interface of the windows whose right-click closing depends on their
// own mode (sell-or-repair, exchange).
class IDialogMode {
 public:
  virtual ~IDialogMode() = default;
  virtual int mode() const = 0;
};

// Stands in for an id whose window class has not landed yet: draws nothing,
// takes clicks like any window.
class DialogBox_Placeholder : public IDialogBox {
 public:
  using IDialogBox::IDialogBox;
  void on_draw() override {}
  bool on_click() override { return false; }
};
