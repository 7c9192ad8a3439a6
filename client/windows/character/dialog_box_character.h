// The character window (id 1): the CHARACTER page with the paperdoll and the
// equipment slots, the MODS page, and nine other windows shown as its tabs.
// It is laid out at 360 x 493 and drawn scaled by the f5ScalePct setting;
// every mouse test uses the mouse mapped back through that scale.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "client/render/render_types.h"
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

// The FIRE TORCH panel above the torch slot, relative to the window.
struct TorchPanelLayout {
  qm::shared::render::IntRect panel;
  qm::shared::render::IntRect close;
  qm::shared::render::IntRect icon;
  qm::shared::render::IntRect text;
  qm::shared::render::IntRect time;
  qm::shared::render::IntRect bar;
  qm::shared::render::IntRect button;
  qm::shared::render::IntRect note;
};
// For a line height of font 0 (13 is used below 14).
TorchPanelLayout torch_panel_layout_for(int line_height);

// The frame-0 measures the mount preview is scaled from, one per direction.
struct MountPreviewFrame {
  bool present = false;
  int pivot_y = 0;
  int width = 0;
};
struct MountPreviewMeasures {
  std::array<MountPreviewFrame, 8> mount{};
  std::array<MountPreviewFrame, 8> rider{};
  std::array<float, 8> seat_y{};
  bool female = false;
};
// The rider and mount fit 140 px high and 168 px wide, within 0.6..1.8.
float mount_preview_scale(const MountPreviewMeasures& measures);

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

  // The fire torch worn in box 12: its panel, its flame and its clicks.
  TorchPanelLayout torch_panel_layout() const;
  void draw_torch_panel(int mx, int my);
  void draw_torch_glow(int ix, int iy, float scale);
  bool mouse_over_torch_panel() const;
  // True when the click was the panel's or the torch slot's.
  bool click_torch_panel();

  // The "Show Mount" box and the mount drawn in place of the paperdoll.
  bool show_mount_box_visible() const;
  LinkBox show_mount_box() const;
  void draw_show_mount_box(int mx, int my);
  int mount_preview_id() const;
  void draw_mount_preview(int px, int py, int mx, int my);
  // True when the click was the box's or a direction button's.
  bool click_mount_controls();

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
