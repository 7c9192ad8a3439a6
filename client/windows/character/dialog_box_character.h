// The character window (id 1): the CHARACTER page with the paperdoll and the
// equipment slots, the MODS page, and nine other windows shown as its tabs.
// It is laid out at 360 x 493 and drawn scaled by the f5ScalePct setting;
// every mouse test uses the mouse mapped back through that scale.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "client/ui/dialogs/dialog_box.h"
#include "client/windows/character/equipment_map.h"

struct HostedTab {
  int page = 0;
  const char* label = "";
  int button_type = 0;
  int window_id = 0;
  bool opens_inventory = false;
};
inline constexpr int kHostedTabs = 9;
// The tab of a page 2..10, or null.
const HostedTab* hosted_tab_of_page(int page);
const HostedTab* hosted_tab_of_button(int button_type);
const HostedTab* hosted_tab_of_window(int window_id);
// The MODS page's height with this many non-zero slaying values.
int mods_content_height(int slaying_values);
// A MODS value with its sign, "+0" for nothing.
std::string mods_value_text(int value, bool percent);

class DialogBox_Character : public IDialogBox {
 public:
  static constexpr int kId = 1;
  static constexpr int kWidth = 360;
  static constexpr int kHeight = 493;
  static constexpr int kCharacterPage = 0;
  static constexpr int kModsPage = 1;
  explicit DialogBox_Character(CGame* game);

  void on_draw() override;
  bool on_click() override;
  bool on_double_click() override;
  int on_press() override;
  bool on_item_drop() override;
  bool on_enable(int type, std::int64_t value1, int value2, const char* text) override;
  bool on_disable() override;

  void close_hosted_window();
  IDialogBox* hosted_window() const;
  void apply_window_scale();

  // The equipment (the paperdoll and slots of the CHARACTER page).
  EquipmentMap build_equipment_map() const { return equipment::build_map(*game); }
  int slot_under_mouse() const;
  static int slot_item_index(int box, const EquipmentMap& map);
  int paperdoll_hit_test(const EquipmentMap& map) const;
  int item_under_mouse(const EquipmentMap& map) const;
  void draw_paperdoll(int px, int py, const EquipmentMap& map);
  void draw_equipment_slots(int px, int py, const EquipmentMap& map);
  struct IconPlace {
    int x = 0;
    int y = 0;
    float scale = 0.0f;
  };
  IconPlace draw_item_icon(int slot, int px, int py, int size);
  void draw_item_tooltip(int slot, int mouse_x, int mouse_y);
  void draw_mods_page();
  // The statistics beside the paperdoll.
  void draw_profile_header(int mx, int my);
  void draw_stat_rows(int mx, int my);
  void draw_vitals_and_attributes(int mx, int my);
  void draw_stat_tooltip(const char* key, int mouse_x, int mouse_y);
  // The "(Edit Profile)" link's rectangle, relative to the window.
  struct LinkBox {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
  };
  LinkBox edit_profile_box() const;

  struct TabButtonHit {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    int type = 0;
  };

  int page = kCharacterPage;
  bool opened_for_hosted = false;
  std::int32_t mods_scroll = 0;
  std::int32_t stats_scroll = 0;
  std::int32_t stats_scroll_max = 0;
  const char* hovered_stat_key = nullptr;
  std::vector<TabButtonHit> buttons;
  bool torch_panel_open = false;

 private:
  void draw_page_tabs(int mx, int my);
  void draw_bottom_buttons(int mx, int my);
  void draw_character_page(int mx, int my);
  void select_hosted(const HostedTab& tab);
  bool mouse_in(int dx, int dy, int w, int h) const;
  bool double_click_equipment();
  int press_equipment();
  bool team_event_locks(int position) const;
};
