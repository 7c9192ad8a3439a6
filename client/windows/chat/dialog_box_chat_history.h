// The chat box in the lower left of the game screen (window 10): the lines
// of the active chat tab, the tab strip, the options and tab menus, the
// search row, the channel bar and the scroll controls. Idle it only shows
// the lines that stay visible and fade; active it draws its frame and takes
// the mouse.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "client/core/chat_line_attachment.h"
#include "client/ui/dialogs/dialog_box.h"

class CMsg;

class DialogBox_ChatHistory : public IDialogBox {
 public:
  static constexpr int kId = 10;

  struct HitRect {
    std::int16_t x = 0;
    std::int16_t y = 0;
    std::int16_t w = 0;
    std::int16_t h = 0;
    std::int32_t id = 0;
    // Half-open on both axes.
    bool contains(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
  };
  struct NameHit {
    HitRect rect;
    std::string name;
  };
  struct ItemHit {
    HitRect rect;
    std::int32_t item_id = 0;
    ChatLineAttachment attachment;
  };
  struct VoiceHit {
    HitRect rect;
    std::int32_t note_id = 0;
  };
  // The text before translation, copied: the line itself may be replaced
  // before the tooltip of the next frame reads it.
  struct OriginalHit {
    HitRect rect;
    std::string original_text;
    std::uint8_t original_language = 0;
  };

  explicit DialogBox_ChatHistory(CGame* game);
  ~DialogBox_ChatHistory() override;

  void on_draw() override;
  bool on_click() override;
  bool on_right_click() override;
  int on_press() override;
  bool on_enable(int type, std::int64_t value1, int value2, const char* text) override;
  bool on_disable() override;
  bool contains(int px, int py) const override;
  bool can_drag() const override { return false; }
  bool reserved_query() const override { return false; }

  // What the game screen's keys ask of the window.
  void toggle_search();
  void close_search();
  bool name_under_mouse(std::string& out) const;
  bool whisper_name_under_mouse();
  bool is_input_active() const;
  // Esc: both menus close and, with no input running, the window folds;
  // true when it was expanded (the key is then used up).
  bool on_escape();

  void layout();
  // Expanded, searching, a menu open or the chat line open.
  bool active() const;
  // The lines of the active tab from the line area's origin.
  void draw_lines(int x0, int y0, bool active);
  void draw_search_row(int x, int y);
  // The tooltips drawn above every window.
  void draw_item_link_tooltip(int mx, int my) const;
  void draw_original_tooltip(int mx, int my) const;
  void draw_hotkey_help(int mx, int my) const;

  std::int16_t scroll = 0;
  std::int32_t top_line_y = -1;
  std::uint32_t now_ms = 0;
  std::int32_t line_height = 16;
  std::int32_t visible_rows = 8;
  std::int32_t match_count = 0;
  std::int32_t search_row_height = 0;
  HitRect lines_rect;
  std::vector<HitRect> tab_hits;
  HitRect options_button;
  HitRect scroll_up_button;
  HitRect scroll_down_button;
  HitRect scroll_end_button;
  HitRect scroll_track;
  HitRect channel_button;
  HitRect hotkeys_icon;
  HitRect input_field;
  bool options_menu_open = false;
  bool tab_menu_open = false;
  std::vector<HitRect> menu_rows;
  bool hovered = false;
  bool expanded = false;
  bool search_open = false;
  std::string search_text;
  std::vector<NameHit> name_hits;
  std::vector<ItemHit> item_hits;
  std::vector<VoiceHit> voice_hits;
  std::vector<OriginalHit> original_hits;

 private:
  void draw_frame(float a);
  void draw_tab_strip(float a);
  void draw_options_menu();
  void draw_tab_menu();
  void draw_channel_bar(float a);
  void draw_scroll_controls(float a);
  void draw_typing_notice(bool active);
  void draw_voice_row(const CMsg& line, int tx, int ry, int right_edge, std::uint32_t colour);
  void close_menus();
  bool chat_line_open() const;
  void drop_search();
};

class DialogManager;
// The chat window the manager holds, or null.
DialogBox_ChatHistory* chat_history_window(DialogManager* windows);

// The item whose definition has exactly the bracketed name at the start of
// `text` ("[Name]", the name 1..69 bytes), or -1; `length` gets the token's
// length.
int parse_item_link(const CGame& game, std::string_view text, int& length);
