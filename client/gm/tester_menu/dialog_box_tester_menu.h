// Window 53, the game masters' tabbed tool window: drawn in immediate mode
// from the state below, every control registering its click region while it
// draws, so a click runs what the last frame showed under the pointer.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "client/gm/tester_menu/item_catalog.h"
#include "client/gm/tester_menu/item_selection.h"
#include "client/gm/tester_menu/players_state.h"
#include "client/gm/tester_menu/item_stats.h"
#include "client/gm/tester_menu/moderation_state.h"
#include "client/gm/tester_menu/npcs_state.h"
#include "client/gm/tester_menu/bots_state.h"
#include "client/gm/tester_menu/teleport_state.h"
#include "client/gm/tester_menu/tester_kit.h"
#include "client/ui/dialogs/dialog_box.h"

namespace map_editor {
struct MapEditorState;
}

namespace tester_menu {

// Interface pixels; containment is half-open everywhere in the kit.
struct rect {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t w = 0;
  std::int32_t h = 0;
  bool contains(std::int32_t px, std::int32_t py) const {
    return px >= x && px < x + w && py >= y && py < y + h;
  }
};

struct hit_region {
  rect area;
  std::function<void()> action;
  // Runs on the press instead of the release, for controls a held button
  // drags.
  bool on_press = false;
};

struct dropdown_state {
  bool open = false;
  rect anchor;
  std::vector<std::string> options;
  std::int32_t selected = -1;
  std::int32_t first_visible = 0;
  std::function<void(int)> on_select;
};

inline constexpr int kMapSlots = 100;
inline constexpr int kMapKeyBytes = 11;

// The Character tab's own state.
struct character_tab_state {
  bool level_dragging = false;
};

// One name of the Server tab's invitation list.
struct InvitedPlayer {
  std::string name;
  bool online = false;
};

// The Server tab's mirror of the server's login state and the game master's
// choices for the next close; times are on the common millisecond clock.
struct server_tab_state {
  bool server_state_known = false;
  std::int32_t login_state = 0;
  std::int32_t close_seconds_left = 0;
  std::int32_t online_count = 0;
  std::int32_t staying_count = 0;
  std::string server_reason;
  std::string server_text;
  std::vector<InvitedPlayer> invited_players;
  std::int64_t server_reply_ms = 0;
  std::int64_t server_request_ms = 0;
  std::int32_t close_option = 1;
  std::int32_t close_unit = 0;
  std::string close_custom_text = "45";
  std::string close_reason = "Maintenance";
  std::string broadcast_text;
  bool broadcast_edited = false;
  std::string invite_name;
  std::int32_t invite_scroll = 0;
};

struct close_countdown_option {
  const char* label;
  // -1: the custom value.
  std::int32_t seconds;
};
inline constexpr close_countdown_option close_countdown_options[] = {
    {"10 s", 10}, {"30 s", 30}, {"1 min", 60}, {"5 min", 300}, {"10 min", 600}, {"Custom", -1}};
inline constexpr const char* close_reasons[] = {"Maintenance", "Update", "Restart", "Event",
                                                "Other"};

// The text players are shown for a reason; empty for "Other" or any text
// that is not one of the reasons exactly.
std::string default_broadcast_text(std::string_view reason);
// "m:ss", negative seconds as 0.
std::string format_minutes_seconds(std::int32_t seconds);
// The countdown length the tab's choices give.
std::int32_t selected_close_seconds(const server_tab_state& state);
// Names compared with ASCII letters lowered, then byte by byte.
bool invited_name_less(const std::string& a, const std::string& b);

}  // namespace tester_menu

class DialogBox_TesterMenu : public IDialogBox {
 public:
  using rect = tester_menu::rect;
  using Action = std::function<void()>;

  static constexpr int kTabCount = 9;
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 446;
  static constexpr int kHeaderHeight = 26;
  static constexpr int kLevelFieldId = 6;
  static constexpr int kServerTab = 6;
  static constexpr int kInviteFieldId = 24;

  explicit DialogBox_TesterMenu(CGame* owner);
  ~DialogBox_TesterMenu() override;

  void on_draw() override;
  bool on_click() override;
  // The Map tab's canvas takes a right press for a pan; elsewhere it closes.
  bool on_right_click() override;
  int on_press() override;
  bool on_enable(int type, std::int64_t value1, int value2, const char* text) override;
  bool on_disable() override;
  bool contains(int px, int py) const override;

  void select_tab(int tab);
  // Enter while one of the window's fields is typed into.
  void submit_field();
  // The whole reply: id at 0, sub-command at 4.
  virtual void handle_gm_reply(const std::uint8_t* message, std::size_t length);
  virtual void handle_map_editor_reply(const std::uint8_t* message, std::size_t length);
  // Notification 2667 as the reader holds it: id at 0, sub-code at 4, payload from 6.
  virtual void on_map_list(const std::uint8_t* message, std::size_t length);

  // Tester command 2678; `text` is cut to 41 bytes.
  void send_tester_command(std::int32_t operation, std::int32_t first = 0,
                           std::int32_t second = 0, std::string_view text = {});
  void request_map_list();

  // The control kit.
  void add_hit(const rect& r, Action action);
  // A region whose action runs when the button goes down on it; the release
  // that ends that press runs nothing more.
  void add_press_hit(const rect& r, Action action);
  bool is_hovered(const rect& r) const;
  void push_clip(const rect& r);
  void pop_clip();
  bool is_inside_clip(int bx, int by, int bw, int bh) const;
  void begin_edit(int field_id, std::string& target, int max_length,
                  std::string_view allowed);
  void end_edit();
  bool is_editing() const;
  void show_line(const std::string& text, std::uint8_t colour_code);
  int text_width(const std::string& text, int size, int font) const;
  void draw_label(int lx, int ly, const std::string& text, std::uint32_t colour, int size,
                  int font);
  void draw_label_in_rect(const rect& r, const std::string& text, std::uint32_t colour, int size,
                          int font, std::uint8_t alignment);
  void section_title(int sx, int sy, int width, const char* title);
  void draw_pill(int px, int py, const std::string& text, std::uint32_t colour);
  void button(const rect& r, const char* label, Action action, bool enabled, int style);
  // The same button with its label's face made beforehand (button_face).
  void button(const rect& r, const tester_menu::LabelFace& face, Action action, bool enabled,
              int style);
  tester_menu::LabelFace button_face(const char* label, int width) const;
  int chip(int cx, int cy, const char* label, bool active, Action action, int height);
  int chip_width(const char* label) const;
  void draw_checkbox(int cx, int cy, bool checked);
  void field(const rect& r, int field_id, std::string& text, const char* placeholder,
             int max_length, std::string_view allowed);
  void note_field(const rect& r, int field_id, std::string& text, int max_length);
  void select_box(const rect& r, const std::string& current,
                  const std::vector<std::string>& options, int selected,
                  std::function<void(int)> on_select, bool enabled);
  void draw_dropdown();
  void draw_scrollbar(int sx, int sy, int height, int visible, int total, int first);
  void scroll_by_wheel(const rect& r, int& scroll, int content_height, int step);
  std::vector<std::pair<int, int>> wrap_text_lines(const std::string& text, int width) const;
  // The first line `note_field` shows for a caret line and a line room.
  static int first_shown_line(int caret_line, int visible);

  // The Character tab.
  void draw_character(const rect& content);
  void set_level();
  int max_level() const;

  // The Server tab.
  void draw_server(const rect& content);
  // Sub-command 37; the name, reason and text are cut to 20, 23 and 243 bytes.
  void send_server_request(std::uint8_t operation, std::int32_t value, std::string_view name);
  // Sub-command 38, the whole reply.
  void handle_server_reply(const std::uint8_t* message, std::size_t length);
  std::int32_t selected_close_seconds() const { return tester_menu::selected_close_seconds(server); }

  // The item catalogue: built once the item definitions are present.
  void build_item_catalog();
  const tester_menu::catalog_item* find_catalog_item(int id) const;
  // Palette colours; an instance's own colours replace them.
  void draw_item_icon(int item_id, int ix, int iy, int size, const CItem* instance, int colour1,
                      int colour2);
  // The item stat editor.
  static constexpr int kStatFieldId = 18;
  tester_menu::stat_option_lists stat_options_for(int category) const;
  // Sub-command 27, once for the window's life.
  void request_stat_limits();
  void stat_value(const rect& r, std::int32_t& level, const tester_menu::stat_option* option);
  std::string stats_summary(int category, const tester_menu::stats& s) const;
  void copy_stats_to_type(std::vector<tester_menu::selected_item>& selection, int index,
                          int category, const std::function<int(std::int16_t)>& category_of);
  // The y below the editor; "Copy to all" runs `copy_to_all`, shown only
  // editing one item (not per type, index 0 or more).
  int draw_stat_editor(int sx, int sy, int width, int category, tester_menu::stats& target,
                       bool per_type, int index, Action copy_to_all);
  void color_button(const rect& r, std::int32_t& colour);
  void draw_palette();
  // The picked items, their stats and the create button, shared by the item tabs.
  void draw_selection(const rect& r);
  // Its own record one by one, its category's per type; all zero for an item
  // that takes no stats.
  tester_menu::stats stats_of(const tester_menu::selected_item& item) const;
  // One creation message per picked item, then the selection is emptied.
  void create_selected_items();

  // The Sets tab.
  static constexpr int kSetSearchFieldId = 2;
  void draw_sets(const rect& content);
  // The pieces that suit the chosen gender and are not selected yet.
  void add_set_to_selection(const tester_menu::item_set& set);

  // The Create Items tab.
  static constexpr int kItemSearchFieldId = 1;
  void draw_items(const rect& r);
  // Filters again only when the search, category or slot changed.
  void refilter_items();
  // A position in `items.filtered_items`; Shift adds the range from the last
  // clicked row.
  void click_item_row(int position);

  // The Players tab's list column.
  static constexpr int kPlayerSearchFieldId = 7;
  void draw_players(const rect& r);
  // Sub-command 20, for the filter's mode.
  void request_player_list();
  // Reply 21, the whole message.
  void apply_player_list(const std::uint8_t* message, std::size_t length);
  void select_player(const std::string& key);
  const tester_menu::PlayerListEntry* find_selected_entry() const;

  // The Players tab's details panel and item grids.
  // Sub-command 22 for the selected player; nothing without one.
  void request_player_details(int kind, int first_index);
  // Sub-command 23, the whole reply.
  void apply_player_details(const std::uint8_t* message, std::size_t length);
  void draw_details_panel(const rect& r);
  // `grid` is tester_menu::kGridInventory or kGridWarehouse.
  void draw_item_grid(const rect& r, int grid);
  void draw_grid_tooltip(const CItem& item);

  // Player actions, their results and the shield popup.
  // Sub-command 24 for `players.selected_player` (cut to 10 bytes); the texts
  // are cut to 20, 23 and 243 bytes.
  void send_player_action(std::uint8_t action, std::int32_t value, std::string_view text1,
                          std::string_view text2, std::string_view text3);
  // Sub-command 25, the whole reply.
  void apply_action_result(const std::uint8_t* message, std::size_t length);
  // Lines at size 8 within `max_width`; a word wider than that stays alone.
  std::vector<std::string> wrap_text_by_width(const std::string& text, int max_width) const;
  // `grid_area` is the scroll area of the grid `players.shield_target` names.
  void draw_shield_popup(const rect& grid_area);

  // The Players tab's Points, Moderation and Pets detail tabs.
  void draw_points(const rect& r);
  struct sanction_drawn {
    int y = 0;
    std::int32_t seconds = 0;
  };
  // One form from `sy` down; gives the y below it and the form's duration.
  sanction_drawn draw_sanction_form(int kind, int sx, int width, int sy);
  void draw_moderation(const rect& r);
  // Sub-command 40 for the selected player (cut to 10 bytes); nothing
  // without one. Operation 0 query, 1 give `type`, 2 release `slot`.
  void request_pets(int operation, int type, int slot);
  // Sub-command 41, the whole reply.
  void apply_pets(const std::uint8_t* message, std::size_t length);
  void draw_pets(const rect& r);

  // The NPCs tab's list (left panel) and its shell.
  void draw_npcs(const rect& r);
  // Sub-command 29.
  void request_npc_types();
  // Sends 31, then 35 operation 0 when the type has a table, then 42 operation 0.
  void select_npc_type(std::int32_t type_id);
  // Replies 30, 32, 34, 36 and 43, whole, whichever tab is shown.
  void handle_npc_reply(const std::uint8_t* message, std::size_t length);
  tester_menu::NpcTypeEntry* find_npc_type(std::int32_t type_id);
  // Nothing below sprite type 10 or for a box leaving the clip.
  void draw_npc_icon(std::int32_t sprite_type, const rect& box);
  // Reply 30.
  void apply_npc_types(const std::uint8_t* message, std::size_t length);

  // The selected type's detail (right panel) and its field edits.
  void clear_npc_detail();
  // Sub-command 31.
  void request_npc_detail(std::int32_t type_id);
  // Reply 32.
  void apply_npc_detail(const std::uint8_t* message, std::size_t length);
  // Reply 34.
  void apply_npc_field_answer(const std::uint8_t* message, std::size_t length);
  void apply_npc_changes();
  void revert_npc_changes();
  // The list's star: any known field whose text differs from its value.
  bool npc_has_changes() const;
  // The header's count and "Apply live": changed fields of the three groups.
  int npc_change_count() const;
  // The panel right of the list; `tab` is the whole tab's rectangle.
  void draw_npc_detail(const rect& tab);
  void draw_npc_field_group(const rect& r, int group);

  // The Drops sub-tab.
  void reset_drop_view();
  // Sub-command 35 with the view's table id, the selected type and `entry`.
  void send_drop_op(int operation, const tester_menu::DropEntry& entry);
  // Sub-command 35 operation 0 for `table_id`.
  void fetch_drop_table(std::int32_t table_id);
  // Sends the typed cell's change, if any, and ends its typing.
  void commit_drop_cell();
  // Column 1 weight, 2 minimum, 3 maximum.
  void start_drop_cell(int row, int column);
  void remove_drop_clicked(int index, const std::string& key);
  // Reply 36.
  void apply_drop_table(const std::uint8_t* message, std::size_t length);
  void draw_drops(const rect& r);

  // The Magic sub-tab.
  void reset_spell_view();
  // Sub-command 42 for the selected type; the value clamped to 0..255.
  void send_npc_spell_op(int operation, int value);
  // Refused past kMaxNpcSpells.
  void add_npc_spell(int spell_id);
  void remove_spell_clicked(int spell_id, const std::string& key);
  // Reply 43.
  void apply_npc_spells(const std::uint8_t* message, std::size_t length);
  void draw_npc_magic(const rect& r);

  // The Teleport tab.
  void draw_teleport(const rect& content);
  // Tester command 11 at the typed tile when both are above 0, else 9; the
  // map goes to the front of the recent ones.
  void teleport_to_map(const std::string& key);
  // The bytes of slot `slot` up to its first NUL, or all 11.
  std::string map_key_at(int slot) const;
  // The game's display name for the key when it has one, else the key.
  std::string map_display_name(const std::string& key) const;
  // The favourite and recent maps in their file: read once, as the window's
  // construction ends; rewritten whole after each change.
  void load_tester_menu_file();
  void save_tester_menu_file();
  void toggle_favorite(const std::string& key);

  // The Bots tab: its frame, requests (44) and reply (45).
  void draw_bots(const rect& content);
  void send_bots_request(int operation);
  void send_bots_switch();
  // Operation 3 with the settings page's choices.
  void send_bots_create(const std::string& map_key);
  // Operation 5 (remove: "all", "map:" + key or a name) or 6 (one bot).
  void send_bots_target(int operation, const std::string& target);
  // The equip step "Equip the marked" leads to: operation 4 with the
  // settings page's equipment and items, once for each bot of the target.
  void send_bots_equip();
  void handle_bots_reply(const std::uint8_t* message, std::size_t length);

  // The Bots tab's settings page and its map name combos.
  void draw_bots_config(const rect& r);
  std::int32_t count_bots_on_map(const std::string& key) const;
  void draw_row_label(int lx, int ly, const char* text);
  void map_combo(const rect& r, int field_id, std::string& text, std::string& key, Action change);
  // Drawn after the rest of the page, so the list lies over it.
  void map_combo_suggestions(const rect& r, int field_id, std::string& text, std::string& key,
                             Action change);
  // Keys whose key or display name starts with the text, then those that
  // contain it, each in the list's order; every key for an empty text.
  std::vector<std::string> map_suggestions(const std::string& typed) const;
  std::string resolve_map(const std::string& text, const std::string& key) const;
  // resolve_map, and the pair set to the map it gives.
  std::string commit_map(std::string& text, std::string& key);
  // Enter in field 32 or 37.
  void accept_first_suggestion(int field_id);

  // The Bots tab's list view.
  void draw_bots_list(const rect& r);
  std::vector<const tester_menu::BotEntry*> shown_bots() const;
  void mark_shown();

  // The Map tab (client/gm/map_editor): made on its first frame.
  void draw_map_tab(const rect& r);
  // Sub-command 50 for `requested_map`.
  void request_map_data(bool want_monsters);
  void select_section(int id);
  // Up to four batches from the front of one layer's queue.
  void send_paint_batches(bool safe_layer);
  // The map view left of the section panels, with its zoom and layer chips.
  void draw_canvas(const rect& tab);
  void canvas_press();
  // True when the press is on the canvas of the open Map tab.
  bool canvas_right_press();
  std::unique_ptr<map_editor::MapEditorState> map_state;

  // The notice of `preview_mode` as the player will see it, over everything;
  // the next click only closes it.
  void draw_preview();

  // Shell state shared by the tabs.
  std::vector<tester_menu::hit_region> hit_regions;
  rect clip_rect;
  rect overflow_rect;
  std::int32_t mouse_x = 0;
  std::int32_t mouse_y = 0;
  std::int32_t wheel_delta = 0;
  bool popup_open = false;
  bool drawing_popup = false;
  std::string* edit_target = nullptr;
  std::int32_t edit_field_id = 0;
  tester_menu::dropdown_state dropdown;
  bool palette_open = false;
  std::int32_t preview_mode = 0;
  std::int32_t current_tab = 0;
  std::string armed_key;
  std::string previous_key;
  // A press region acted on the press now held; its release is spent.
  bool press_acted = false;
  std::int32_t level_value = 1;
  std::array<std::array<char, tester_menu::kMapKeyBytes>, tester_menu::kMapSlots> map_names{};
  std::int32_t map_count = 0;
  bool map_list_requested = false;

  tester_menu::character_tab_state character;
  tester_menu::server_tab_state server;
  tester_menu::item_catalog_state catalog;
  tester_menu::stat_editor_state stat_editor;
  tester_menu::selection_state picked;
  tester_menu::items_tab_state items;
  tester_menu::sets_tab_state sets;
  tester_menu::players_tab_state players;
  tester_menu::npcs_tab_state npcs;
  tester_menu::teleport_tab_state teleport;
  tester_menu::bots_tab_state bots;
  tester_menu::SanctionForm ban_form = tester_menu::initial_sanction_form(tester_menu::kBanKind);
  tester_menu::SanctionForm mute_form = tester_menu::initial_sanction_form(tester_menu::kMuteKind);

 private:
  void draw_tabs(int wx, int wy);
  // The last-registered region under the pointer, or null.
  const tester_menu::hit_region* region_under_pointer() const;
  // What a click on a region does: the click-again keys move on, the click
  // sounds, the edit ends, then the region's action.
  void run_region(const tester_menu::hit_region& region);
  void close_dropdown();
  // What opening the window or selecting a tab asks the server for.
  void refresh_tab(int tab);
  void add_invitation();
  void pick_close_reason(const std::string& reason);
  // 9, then 8, then 7 however wide.
  int button_label_size(const std::string& shown, int width) const;
  // The renderer's clip before push_clip, put back by pop_clip.
  rect renderer_clip_;
};

// One string for the whole run, as the level field keeps it.
std::string& tester_level_text();

namespace tester_menu {
// Fonts -3 and -4 lack the far characters; a text holding any is drawn in font 0.
int font_for_text(int font, const char* text);
// "{}" marks replaced left to right; inserted text is never searched again.
std::string format_text(std::string_view format, const std::vector<std::string>& arguments);
// Rows a drop-down first shows for its selected index.
int dropdown_first_row(int selected);
// The slider's level under a pointer x.
int level_at(int pointer_x, int track_x, int track_width, int max_level);
// A count as a grid cell shows it: 999, 1K, 2M (whole thousands or millions).
std::string format_count_short(std::int64_t n);
// Digits grouped by three with commas, "-" before a negative number.
std::string format_signed_thousands(std::int64_t n);
// Remaining time for a list tag: "perm." when negative.
std::string format_duration_short(std::int32_t seconds);
}  // namespace tester_menu
