// Window 115: the round menu over another player on the city hall map: see
// their card, whisper to them, ask them to trade, or close.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "client/ui/dialogs/dialog_box.h"

namespace mouse_cursor {
struct HoverTarget;
}

// True for a name that may follow "/to " as it is: not empty, no space or
// control byte, not starting with "/" or "!".
bool is_whisperable_name(const std::string& name);
// Whisper: the name joins the recent whisper names, becomes the next chat
// line's target when it is safe to, and the chat line starts empty.
void start_whisper_to(CGame* game, const std::string& name);
// Command 2767 asking the server to start a trade with the player.
void send_trade_ask(IDialogBox& from, std::uint16_t target_id);

struct PlayerMenuLayout {
  int bar_x = 0;
  int bar_y = 0;
  int bar_width = 0;
  struct Entry {
    float centre_x = 0;
    float centre_y = 0;
    int label_x = 0;
    int label_width = 0;
  };
  std::array<Entry, 4> entries{};
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

class DialogBox_PlayerMenu : public IDialogBox {
 public:
  static constexpr int kId = 115;
  static constexpr int kBarHeight = 20;
  static constexpr std::uint16_t kTradeCommand = 2767;
  enum Entry { kInfo = 0, kWhisper = 1, kTrade = 2, kCancel = 3, kNameBar = 4 };

  // Width of a text in a font size; the drawing's own measure by default,
  // a fixed one in tests.
  using Measure = std::function<int(const std::string& text, int size)>;

  explicit DialogBox_PlayerMenu(CGame* owner);

  // Opens window 115 for the hovered player near its screen position; false
  // when there is no window 115 or the record names nobody.
  static bool open_for(const mouse_cursor::HoverTarget& target);

  bool on_enable(int type, std::int64_t value1, int value2, const char* text) override;
  void on_draw() override;
  bool on_click() override;
  bool contains(int px, int py) const override;
  bool can_drag() const override { return false; }

  PlayerMenuLayout layout(float ax, float ay) const;
  // Moves the anchor so the menu keeps 4 px off the screen's edges and 6 px
  // above the HUD reserve, then sets the window's rectangle to its bounds.
  void place();
  // -1 nothing, 0..3 an entry, 4 the name bar.
  int hit_test(int mx, int my) const;
  // Runs the entry's action after closing the menu.
  void choose(int entry);

  Measure measure;
  std::uint16_t target_id = 0;
  std::string target_name;
  std::uint16_t body = 0;
  std::array<std::uint8_t, 68> appearance{};
  std::array<std::uint8_t, 70> tags{};
  float anchor_x = 0;
  float anchor_y = 0;
};
