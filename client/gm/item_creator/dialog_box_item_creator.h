// Window 54: creates one item by name. The search page asks the server for
// the items whose names hold the typed text as it changes; a chosen result
// opens the configure page, whose stats, upgrade and count go into one
// creation message.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "client/ui/dialogs/dialog_box.h"

// One search result as the server sends it (46 bytes).
struct creator_result {
  std::int16_t item_id = 0;
  // The item's effect kind, which picks the configure page's stat category.
  std::int16_t item_type = 0;
  std::string name;
};

// One choosable stat kind; kind 0 is "None". `step` multiplies the level
// for display.
struct creator_stat_option {
  std::uint32_t kind = 0;
  const char* name = "";
  std::int32_t step = 0;
  std::int32_t max_level = 13;
  std::int32_t min_level = 1;
};

class DialogBox_ItemCreator : public IDialogBox {
 public:
  static constexpr int kId = 54;
  // Notification 2666 with its 50 results.
  static constexpr std::size_t kResultsLength = 2308;
  static constexpr int kMaxResults = 50;
  static constexpr std::size_t kResultLength = 46;
  static constexpr int kShownRows = 12;
  static constexpr int kWidth = 258;
  static constexpr int kHeight = 380;
  static constexpr int kSearchChars = 20;
  // Common command 2679 (search) and 2680 (creation).
  static constexpr std::uint16_t kSearchCommand = 2679;
  // Where the window opens: this far left of the screen's right edge and
  // above the bottom HUD's reserve.
  static constexpr int kOpenFromRight = 536;
  static constexpr int kOpenAboveHud = 349;

  explicit DialogBox_ItemCreator(CGame* game);
  ~DialogBox_ItemCreator() override;

  void on_draw() override;
  bool on_click() override;
  bool on_enable(int type, std::int64_t value1, int value2, const char* text) override;
  bool on_disable() override;

  // The notification as received: id at 0, sub-code at 4, count at 6, the
  // 50 entries from 8; a short one is read only as far as it goes.
  virtual void set_search_results(const std::uint8_t* message, std::size_t length);

  // ---- The search page ----
  void draw_search_page(int mouse_x, int mouse_y, int wheel_delta);
  bool click_search_page(int mouse_x, int mouse_y);
  // Starts the search box at (x + 70, y + 35) bound to `search_text` and
  // remembers where.
  void start_search_input();

  // ---- The configure page ----
  void build_creator_options(int item_type);
  // Every choice back to "None" at level 1, upgrade 0, count 1, no list open.
  void reset_creator_choices();
  void draw_configure_page(int x, int y, int width, int mouse_x, int mouse_y, int wheel_delta);
  void draw_option_box(int x, int y, int width, const std::string& text, bool open, bool hovered);
  bool click_configure_page(int mouse_x, int mouse_y);
  std::string creator_preview_name() const;
  // Common command 2680 for the chosen result; nothing without one.
  void create_item();
  bool has_selection() const { return selected_result >= 0 && selected_result < result_count; }

  // Effect sound 14 of every handled click.
  static void play_click_sound();

  // 0 the search page ("Create Item"), 1 the configure page ("Configure Item").
  std::int32_t page = 0;
  std::string search_text;
  std::string sent_search_text;
  bool search_sent = false;
  std::int32_t result_count = 0;
  std::array<creator_result, kMaxResults> results{};
  std::int32_t selected_result = -1;
  std::int32_t result_scroll = 0;
  std::int16_t input_x = 0;
  std::int16_t input_y = 0;

  std::int32_t primary_index = 0;
  std::int32_t primary_level = 1;
  std::int32_t secondary_index = 0;
  std::int32_t secondary_level = 1;
  std::int32_t slaying_index = 0;
  std::int32_t slaying_level = 1;
  std::int32_t upgrade = 0;
  std::int32_t create_count = 1;
  // 0 none, 1 weapon, 2 armor, 3 magic weapon.
  std::int32_t item_category = 0;
  std::vector<creator_stat_option> primary_options;
  std::vector<creator_stat_option> secondary_options;
  std::vector<creator_stat_option> slaying_options;
  // -1 none; 0 primary kind, 1 its level, 2 secondary kind, 3 its level,
  // 4 slaying kind, 5 its level, 6 upgrade, 7 count.
  std::int32_t open_list = -1;
  std::int32_t list_scroll = 0;
};
