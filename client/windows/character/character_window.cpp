// The character window's shell: its frame and two rows of tabs, the page
// switching and the hosting of other windows as tabs, the window scale, and
// where every input goes.
#include <algorithm>
#include <array>
#include <cmath>

#include "client/core/game.h"
#include "client/core/settings/config_manager.h"
#include "client/media/audio_manager.h"
#include "client/render/backend.h"
#include "client/render/input.h"
#include "client/render/text/styled_text.h"
#include "client/core/game_queries.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/skin/skin_controls.h"
#include "client/ui/skin/window_skin.h"
#include "client/windows/character/dialog_box_character.h"
#include "client/windows/character/f5_hosted.h"
#include "client/windows/profile/profile_card.h"

namespace {

using qm::shared::render::RgbaColor;

// Columns are the page, the label, the button type, the window id and whether the inventory opens
// with it. Pages 2 to 10 follow CHARACTER (0) and MODS (1). The types must match those in
// kBottomButtons, since on_click finds the row by type.
constexpr std::array<HostedTab, kHostedTabs> kTabs{{{2, "UPGRADE", 4, 34, true},
                                                    {3, "PETS", 5, 55, false},
                                                    {4, "QUESTS", 3, 62, false},
                                                    {5, "PARTY", 7, 32, false},
                                                    {6, "LEVEL SET.", 8, 12, false},
                                                    {7, "TITLES", 1, 82, false},
                                                    {8, "ACHIEVEMENTS", 10, 113, false},
                                                    {9, "ALCHEMY", 9, 78, false},
                                                    {10, "GUILD", 6, 7, false}}};

struct BottomButton {
  const char* label;
  int type;
};
// Drawn in reading order, four to a row. The first nine types lead to a row of kTabs; 11, 12 and
// 13 have none there and are handled one by one in on_click.
constexpr std::array<BottomButton, 12> kBottomButtons{{{"QUESTS", 3},
                                                       {"UPGRADE", 4},
                                                       {"PETS", 5},
                                                       {"GUILD", 6},
                                                       {"PARTY", 7},
                                                       {"LEVEL SET.", 8},
                                                       {"ALCHEMY", 9},
                                                       {"TITLES", 1},
                                                       {"ACHIEVEMENTS", 10},
                                                       {"TALENT TREE", 11},
                                                       {"STATISTICS", 12},
                                                       {"NPC TITLES", 13}}};

constexpr char kTitle[] = "CHARACTER STATS";
constexpr int kHeaderHeight = 34;
constexpr int kTabFont = -3;
constexpr int kTypeCharacter = 0;
constexpr int kTypeMods = 2;
constexpr int kTypeTalentTree = 11;
constexpr int kTypeStatistics = 12;
constexpr int kInventoryWindow = 2;
constexpr int kStatisticsWindow = 124;
constexpr int kTypeNpcTitles = 13;
constexpr int kNpcTitlesWindow = 57;
constexpr int kEffectSounds = 2;
constexpr int kClickSound = 14;
constexpr RgbaColor kSelectedTab{240, 232, 214, 255};
constexpr RgbaColor kHoveredTab{230, 214, 176, 255};
constexpr RgbaColor kTab{168, 164, 156, 255};
constexpr RgbaColor kSeparator{84, 70, 52, 217};
constexpr std::uint8_t kCentred = 5;

int tab_font_size() { return std::clamp(ConfigManager::get().display.uiFontSize - 2, 9, 28); }

void click_sound() { AudioManager::instance().play_sound(kEffectSounds, kClickSound, 5, 0); }

void draw_label(int x, int y, int w, int h, const char* text, const RgbaColor& colour, int size) {
  qm::shared::text::TextStyle style;
  style.color = colour;
  style.size = size;
  qm::shared::text::draw_text_in_rect(kTabFont, x, y, w, h, text, &style, kCentred);
}

// dynamic_cast gives null for a null window as well as for one that does not implement f5_hosted,
// so callers need one test for both.
f5_hosted* hosted_interface(IDialogBox* window) { return dynamic_cast<f5_hosted*>(window); }

}  // namespace

const HostedTab* hosted_tab_of_page(int page) {
  for (const HostedTab& tab : kTabs) {
    if (tab.page == page) return &tab;
  }
  return nullptr;
}

const HostedTab* hosted_tab_of_button(int button_type) {
  for (const HostedTab& tab : kTabs) {
    if (tab.button_type == button_type) return &tab;
  }
  return nullptr;
}

const HostedTab* hosted_tab_of_window(int window_id) {
  const HostedTab* found = nullptr;
  for (const HostedTab& tab : kTabs) {
    if (tab.window_id == window_id) found = &tab;
  }
  return found;
}

// Turns the character window to the tab of a hosted window, opening it first if need be. It does
// not enable the hosted window itself: DialogBox_LevelUpSetting, for one, calls this from its own
// on_enable. An id without a tab, or a missing dialog manager or character window, leaves
// everything as it was.
void open_character_tab(CGame*, int window_id) {
  const HostedTab* tab = hosted_tab_of_window(window_id);
  DialogManager* dialogs = get_dialog_manager();
  if (tab == nullptr || dialogs == nullptr) return;
  auto* host = dynamic_cast<DialogBox_Character*>(dialogs->get_dialog(DialogBox_Character::kId));
  if (host == nullptr) return;
  const bool was_closed = !dialogs->is_enabled(DialogBox_Character::kId);
  if (was_closed) {
    dialogs->enable_dialog(DialogBox_Character::kId, 0, 0, 0, nullptr);
  } else if (host->page == tab->page) {
    // Already on this tab. select_hosted relies on this: it sets the page before enabling the
    // window, whose on_enable may call back here.
    return;
  } else {
    // Must come before the page changes, since it finds the window to close through the current
    // page.
    host->close_hosted_window();
  }
  host->opened_for_hosted = was_closed;
  // Set after the enable, because on_enable puts a closed window back on the CHARACTER page.
  host->page = tab->page;
  if (tab->opens_inventory) dialogs->enable_dialog(kInventoryWindow, 0, 0, 0, nullptr);
}

DialogBox_Character::DialogBox_Character(CGame* owner) : IDialogBox(kId, owner) { set_rect(16, 24, kWidth, kHeight); }

// Sets only the window's outer size; the contents are still laid out at 360 x 493 and scaled by
// WindowScaleScope. A scale of 1.25 gives 450 x 616, from 616.25 rounded.
void DialogBox_Character::apply_window_scale() {
  const float s = WindowScaleScope::scale_from_setting(ConfigManager::get().display.f5ScalePct);
  w = static_cast<std::int16_t>(std::lround(s * kWidth));
  h = static_cast<std::int16_t>(std::lround(s * kHeight));
}

bool DialogBox_Character::on_enable(int, std::int64_t, int, const char*) {
  apply_window_scale();
  // Only a fresh opening starts on the CHARACTER page; enabling a window that is already open
  // keeps its tab.
  if (!enabled) page = kCharacterPage;
  return true;
}

bool DialogBox_Character::on_disable() {
  close_hosted_window();
  torch_panel_open = false;
  return true;
}

// Null on the CHARACTER and MODS pages, and also on a hosted page whose window has been disabled;
// on_draw uses that second case to notice that the window has closed.
IDialogBox* DialogBox_Character::hosted_window() const {
  const HostedTab* tab = hosted_tab_of_page(page);
  if (tab == nullptr || manager == nullptr || !manager->is_enabled(tab->window_id)) return nullptr;
  return manager->get_dialog(tab->window_id);
}

// Leaves page as it is, so a caller that stays open must set the new page at once, or the next
// on_draw falls back to CHARACTER.
void DialogBox_Character::close_hosted_window() {
  const HostedTab* tab = hosted_tab_of_page(page);
  if (tab != nullptr && hosted_window() != nullptr) disable_dialog(tab->window_id);
}

// The offsets are in the unscaled layout and are compared with the scaled mouse, which on_draw and
// on_click read with a WindowScaleScope open. The left and top edges count as inside, the right
// and bottom ones do not, so touching boxes share no pixel.
bool DialogBox_Character::mouse_in(int dx, int dy, int width, int height) const {
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  return mx >= x + dx && mx < x + dx + width && my >= y + dy && my < y + dy + height;
}

// Draws the top row and starts the list of hit boxes anew. It has to run before
// draw_bottom_buttons, which appends to the same list. on_click tests against the boxes of the
// last frame drawn, so on pages without the bottom buttons these cannot be clicked.
void DialogBox_Character::draw_page_tabs(int mx, int my) {
  auto* renderer = qm::shared::render::get_renderer();
  buttons.clear();
  const int size = tab_font_size();
  const HostedTab* hosted = hosted_tab_of_page(page);
  const int n = hosted != nullptr ? 3 : 2;
  // Two tabs are 172 wide; with a hosted page open a third appears and each is 114 wide, at
  // offsets 8, 122 and 236.
  const int tab_w = 344 / n;
  const int selected = std::min(page, 2);
  for (int i = 0; i < n; ++i) {
    const char* label = i == 0 ? "CHARACTER" : i == 1 ? "MODS" : hosted->label;
    const int type = i == 0 ? kTypeCharacter : i == 1 ? kTypeMods : hosted->button_type;
    const int left = 8 + i * tab_w;
    const bool hovered = mx >= x + left && mx < x + left + tab_w && my >= y + 36 && my < y + 56;
    const bool is_selected = i == selected;
    const std::uint64_t measured = qm::shared::text::measure_text(kTabFont, label, size, false);
    const float label_w = static_cast<float>(measured & 0xFFFFFFFFu);
    if (is_selected || hovered) {
      draw_tab_glow(renderer, static_cast<float>(x + left) + tab_w / 2.0f, label_w, static_cast<float>(y + 36), 20.0f,
                    !is_selected);
    }
    draw_label(x + left, y + 36, tab_w, 20, label, is_selected ? kSelectedTab : hovered ? kHoveredTab : kTab, size);
    buttons.push_back({left, 36, tab_w, 20, type});
  }
  renderer->fill_rect(x + 2, y + 57, 356, 1, &kSeparator);
  // The arrow sits at the middle of the selected tab: on page 7 the index is held to 2, giving 8 +
  // 228 + 57 = 293.
  draw_tab_arrow(renderer, static_cast<float>(x + 8 + tab_w * std::min(n - 1, page) + tab_w / 2),
                 static_cast<float>(y + 36), 20.0f);
}

void DialogBox_Character::draw_bottom_buttons(int mx, int my) {
  auto* renderer = qm::shared::render::get_renderer();
  const auto* input = qm::shared::render::get_input();
  const bool pressed = input != nullptr && input->is_mouse_down(0);
  // One size for all twelve labels: the largest at which each fits its button.
  int size = tab_font_size();
  // The width that lets k buttons with 4-pixel gaps fill the 344 pixels of the row: four are 83
  // wide (4 x 83 + 3 x 4 = 344), three would be 112.
  const auto width_of_row = [](int k) { return ((87 - k) * 4) / k; };
  const auto fits = [&](int at_size) {
    std::size_t index = 0;
    for (int row = 0; row < 3; ++row) {
      const int k = std::min<int>(4, static_cast<int>(kBottomButtons.size() - index));
      for (int i = 0; i < k; ++i, ++index) {
        const auto m = qm::shared::text::measure_text(kTabFont, kBottomButtons[index].label, at_size, false);
        if (static_cast<int>(m & 0xFFFFFFFFu) > width_of_row(k) - 8) return false;
      }
    }
    return true;
  };
  while (size > 7 && !fits(size)) --size;
  std::size_t index = 0;
  for (const int row_y : {410, 435, 460}) {
    const int k = std::min<int>(4, static_cast<int>(kBottomButtons.size() - index));
    const int bw = width_of_row(k);
    int left = 8;
    for (int i = 0; i < k; ++i, ++index) {
      const bool hovered = mx >= x + left && mx < x + left + bw && my >= y + row_y && my < y + row_y + 21;
      const RgbaColor label = draw_skin_button_bg(renderer, x + left, y + row_y, bw, 21, hovered, hovered && pressed,
                                                  true, false);
      draw_label(x + left, y + row_y, bw, 21, kBottomButtons[index].label, label, size);
      buttons.push_back({left, row_y, bw, 21, kBottomButtons[index].type});
      left += bw + 4;
    }
  }
}

void DialogBox_Character::on_draw() {
  if (game == nullptr || !game->ensure_config_table(0)) return;
  // Repeated each frame so that a changed scale setting takes effect while the window is open.
  apply_window_scale();
  WindowScaleScope scope(x, y);
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  // The hosted window has closed since the page was chosen, as LEVEL SET. does on OK. If this
  // window was opened just for it, it closes as well; otherwise it shows the CHARACTER page again.
  if (hosted_tab_of_page(page) != nullptr && hosted_window() == nullptr) {
    page = kCharacterPage;
    if (opened_for_hosted) {
      close();
      return;
    }
  }
  auto* renderer = qm::shared::render::get_renderer();
  if (renderer == nullptr) return;
  const auto close_box = window_close_button_rect(kWidth, kHeaderHeight);
  const bool close_hovered = mouse_in(close_box.x, close_box.y, close_box.width, close_box.height);
  draw_window_body(renderer, x, y, kWidth, kHeight, true);
  draw_window_header(renderer, x, y, kWidth, kTitle, close_hovered, kHeaderHeight, true, nullptr);
  draw_page_tabs(mx, my);
  if (page == kModsPage) {
    draw_mods_page();
    return;
  }
  if (IDialogBox* hosted = hosted_window()) {
    if (f5_hosted* contents = hosted_interface(hosted)) {
      // The contents place everything by their own x and y, so these follow the host each frame
      // and the two move as one.
      hosted->x = x;
      hosted->y = y;
      contents->draw_in_host();
      return;
    }
  }
  if (hosted_tab_of_page(page) != nullptr) return;
  draw_character_page(mx, my);
}

// Later drawing covers earlier drawing, so the torch panel comes after the slots and buttons, and
// the tooltips come last. With the mouse over the panel no tooltip shows for what lies beneath it.
void DialogBox_Character::draw_character_page(int mx, int my) {
  auto* renderer = qm::shared::render::get_renderer();
  renderer->fill_rect(x + 8, y + 80, 344, 1, &kSeparator);
  renderer->fill_rect(x + 204, y + 84, 1, 256, &kSeparator);
  renderer->fill_rect(x + 8, y + 340, 344, 1, &kSeparator);
  draw_profile_header(mx, my);
  const EquipmentMap map = build_equipment_map();
  if (mount_preview_id() != 0) {
    draw_mount_preview(x, y, mx, my);
  } else {
    draw_paperdoll(x, y, map);
  }
  draw_equipment_slots(x, y, map);
  draw_stat_rows(mx, my);
  draw_show_mount_box(mx, my);
  draw_vitals_and_attributes(mx, my);
  draw_bottom_buttons(mx, my);
  draw_torch_panel(mx, my);
  if (mouse_over_torch_panel()) return;
  const int slot = item_under_mouse(map);
  if (slot >= 0) {
    draw_item_tooltip(slot, mx, my);
  } else {
    draw_stat_tooltip(hovered_stat_key, mx, my);
  }
}

// The order matters: the old window is found through the old page, and the new page must stand
// before the window is enabled, so that an open_character_tab call from its on_enable finds
// nothing to do. Clearing opened_for_hosted makes a later closing of the tab fall back to the
// CHARACTER page instead of closing the whole window.
void DialogBox_Character::select_hosted(const HostedTab& tab) {
  close_hosted_window();
  page = tab.page;
  opened_for_hosted = false;
  enable_dialog(tab.window_id, 0, 0, 0, nullptr);
  if (tab.opens_inventory) enable_dialog(kInventoryWindow, 0, 0, 0, nullptr);
}

// Tries the areas in turn, and the first that takes the click ends it: the close box, the torch
// panel, the tabs and buttons, then the page's own contents. False means that nothing took the
// click.
bool DialogBox_Character::on_click() {
  WindowScaleScope scope(x, y);
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  const auto close_box = window_close_button_rect(kWidth, kHeaderHeight);
  if (mouse_in(close_box.x, close_box.y, close_box.width, close_box.height)) {
    close();
    click_sound();
    return true;
  }
  if (page == kCharacterPage && click_torch_panel()) return true;
  for (const TabButtonHit& b : buttons) {
    if (mx < x + b.x || mx >= x + b.x + b.w || my < y + b.y || my >= y + b.y + b.h) continue;
    if (const HostedTab* tab = hosted_tab_of_button(b.type)) {
      if (page == tab->page) return true;
      select_hosted(*tab);
      click_sound();
      return true;
    }
    if (b.type == kTypeCharacter || b.type == kTypeMods) {
      const int wanted = b.type == kTypeCharacter ? kCharacterPage : kModsPage;
      if (page == wanted) return true;
      close_hosted_window();
      page = wanted;
      mods_scroll = 0;
      click_sound();
      return true;
    }
    if (b.type == kTypeTalentTree) {
      game->request_talent_tree();
      close();
      click_sound();
      return true;
    }
    if (b.type == kTypeStatistics) {
      enable_dialog(kStatisticsWindow, 0, 0, 0, nullptr);
      click_sound();
      return true;
    }
    if (b.type == kTypeNpcTitles) {
      // The NPC titles window takes this window's place; its own tab brings it back.
      enable_dialog(kNpcTitlesWindow, 0, 0, 0, nullptr);
      if (IDialogBox* npc_titles = get_dialog(kNpcTitlesWindow)) {
        npc_titles->x = x;
        npc_titles->y = y;
      }
      close();
      click_sound();
      return true;
    }
    return true;
  }
  if (hosted_tab_of_page(page) != nullptr) {
    IDialogBox* hosted = hosted_window();
    f5_hosted* contents = hosted_interface(hosted);
    if (contents == nullptr) return false;
    // click_in_host tests the mouse against the hosted window's own x and y, so they are brought
    // into line first, in case the host has moved since the last frame.
    hosted->x = x;
    hosted->y = y;
    return contents->click_in_host();
  }
  if (page == kCharacterPage) {
    if (click_mount_controls()) return true;
    const LinkBox link = edit_profile_box();
    if (mouse_in(link.x, link.y, link.w, link.h)) {
      DialogBox_ProfileCard::open_own_editor();
      close();
      click_sound();
      return true;
    }
  }
  return false;
}

bool DialogBox_Character::on_double_click() {
  WindowScaleScope scope(x, y);
  if (hosted_tab_of_page(page) != nullptr) {
    IDialogBox* hosted = hosted_window();
    if (hosted == nullptr) return false;
    hosted->x = x;
    hosted->y = y;
    return hosted->on_double_click();
  }
  if (page == kCharacterPage) return !mouse_over_torch_panel() && double_click_equipment();
  return false;
}

int DialogBox_Character::on_press() {
  WindowScaleScope scope(x, y);
  // Presses reach the equipment on the CHARACTER page alone, and not through the torch panel; the
  // other pages answer 0.
  return page == kCharacterPage && !mouse_over_torch_panel() ? press_equipment() : 0;
}
