// The tutorial guide's records: what the tutorial file holds (steps, NPC menu
// help, city guides) and the one process-wide state the guide runs on. Plain
// data only: every part of the guide reads these, and so do its tests.
#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace qm::client::navi {

// What ends a step.
enum class NaviAdvance : std::int32_t {
  next = 0,
  moved = 1,
  map_change = 2,
  dialog = 3,
  class_chosen = 4,
  magic_learned = 5,
  server_dk_set = 6,
  server_dk_item = 7,
};

// When a step may show.
enum class NaviGate : std::int32_t {
  open = 0,
  levelup = 1,
  max_level = 2,
  in_map = 3,
  level = 4,
  dialog_open = 5,
};

// The value sent with the progress command.
enum class ProgressValue : std::int32_t {
  entered = 0,
  skipped = 1,
  completed = 2,
  dk_set_reached = 3,
  dk_item_reached = 4,
};

// Window ids are the dialog framework's; 0 is no window.
using WindowId = int;
// The command hall menu: the window a step waits for when it names none.
inline constexpr WindowId kDefaultStepDialog = 51;

struct NaviStep {
  std::string id;
  std::string text;
  std::int32_t focus_button = -1;  // 0..5 a HUD menu button, -2 the combat toggle, -1 none
  bool focus_ascension = false;
  NaviAdvance advance = NaviAdvance::next;
  WindowId dialog = kDefaultStepDialog;
  WindowId opens = 0;
  NaviGate gate = NaviGate::open;
  std::vector<std::string> gate_map;
  std::int32_t gate_level = 0;
  std::int32_t dialog_owner = 0;
  bool show_points = false;
  std::int32_t big_map_portal = -1;
  std::int16_t walk_to = 0;
  bool demo_camera = false;
  std::string demo_key;
  WindowId demo_open = 0;
  std::string demo_label;
};

struct MenuHelpEntry {
  std::string id;
  std::string text;
  std::int32_t owner = 0;  // the NPC type whose action menu it explains, at least 1
  std::int32_t row = -1;   // the menu row to spotlight, -1 none
};

struct DoorPoint {
  std::int32_t first = 0;
  std::int32_t second = 0;
};

struct CityZone {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t w = 1;
  std::int32_t h = 1;
  std::int32_t npc = -1;
  std::string name;
};

struct CitySpot {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::string dest;
};

struct CityChapter {
  std::string id;
  std::string kind;
  std::string text;
  std::vector<CityZone> zones;
  std::vector<CitySpot> spots;
};

struct CityMap {
  std::string id;
  std::string map;
  std::string from;
  std::vector<DoorPoint> doors;
  std::vector<CityChapter> chapters;
};

// A screen rectangle; width 0 means absent.
struct NaviRect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  bool contains(int px, int py) const { return w > 0 && px >= x && px < x + w && py >= y && py < y + h; }
};

// The docked bubble's geometry for the current text; every rectangle of a
// hidden part is all zeros.
struct BubbleLayout {
  int x = 0, y = 0, w = 0, h = 0;
  int next_x = 0, next_y = 0, next_w = 0, next_h = 0;
  int skip_x = 0, skip_y = 0, skip_w = 0, skip_h = 0;
  int text_x = 0, text_y = 0, text_w = 0, text_h = 0;
  int portrait_x = 0, portrait_y = 0;
  int title_x = 0, title_y = 0;
  int counter_right = 0, counter_y = 0;

  NaviRect bubble() const { return {x, y, w, h}; }
  NaviRect next() const { return {next_x, next_y, next_w, next_h}; }
  NaviRect skip() const { return {skip_x, skip_y, skip_w, skip_h}; }
};

// A mark the guide map draws at a tile, with its label.
struct GuideMapMark {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::string label;
};

// Times are the shared millisecond clock cut to 32 bits; an elapsed time is
// the unsigned 32-bit difference, so the wrap-around does no harm.
struct NaviState {
  // Content, read once from the tutorial file.
  bool loaded = false;
  std::vector<NaviStep> steps;
  std::vector<MenuHelpEntry> menu_helps;
  std::vector<CityMap> city_maps;

  // Progress as the server keeps it.
  bool progress_known = false;
  bool finished = true;
  std::int32_t current_index = 0;
  std::int32_t reward_gold = 0;
  bool guides_after_finish = false;
  bool dk_set = false;
  bool dk_item = false;

  // The current step's run.
  std::int32_t entered_index = -1;
  std::int32_t reported_index = -1;
  std::uint32_t step_start_ms = 0;
  std::uint32_t voice_ms = 0;
  std::int32_t entry_spells = -1;
  std::int32_t entry_x = -1;
  std::int32_t entry_y = -1;
  std::string entry_map;
  float entry_yaw = 0.0f;

  // The bubble folded into its tab.
  bool minimized = false;
  std::int32_t minimized_index = -1;
  std::string minimized_map;
  std::uint32_t minimized_ms = 0;
  bool gate_ok_at_minimize = false;

  // The window a step opened to demonstrate it.
  WindowId demo_window_id = 0;
  bool demo_window_opened = false;

  // Dragging the bubble; the offset stays for the life of the client.
  bool dragging = false;
  bool mouse_was_down = false;
  int grab_dx = 0;
  int grab_dy = 0;
  int drag_dx = 0;
  int drag_dy = 0;

  // The step's voice line and its retries.
  std::int32_t voice_done_index = -1;
  std::int32_t voice_try_index = -1;
  std::int32_t voice_attempts = 0;
  std::uint32_t voice_last_try_ms = 0;

  // A note in the bubble in place of a step (NPC menu help or a reminder);
  // an empty text is none.
  std::string note_text;
  std::string note_key;
  std::uint32_t note_shown_ms = 0;
  std::string menu_help_id;
  std::int32_t menu_help_row = -1;

  // The city guide running, -1 none.
  std::int32_t city_map_index = -1;
  std::int32_t city_chapter_index = -1;

  // What the portal map drew this frame, for the clicks.
  NaviRect portal_map;
  NaviRect portal_bubble;
  NaviRect portal_next;
  NaviRect portal_skip;
  NaviRect portal_close;

  // The NPC type last written to the log.
  std::int32_t last_logged_npc_type = 0;
  // Keys already shown to the character `seen_owner` (menu help and city
  // guide ids share the set); loaded once per character.
  std::set<std::string> seen_keys;
  std::string seen_owner;
  bool seen_loaded = false;

  // The walk-to trail's target tile (-1, -1 none), the NPC type it was
  // searched for (0 never searched) and when.
  std::int32_t walk_target_x = -1;
  std::int32_t walk_target_y = -1;
  std::int16_t walk_search_type = 0;
  std::uint32_t walk_search_ms = 0;

  // The city guide's timers, the guide map window it hid, the map the tick
  // saw last (its old value is the map the player came from) and what the
  // city guide view drew this frame, for the clicks.
  std::uint32_t guide_start_ms = 0;
  std::uint32_t chapter_start_ms = 0;
  std::uint32_t chapter_voice_ms = 0;
  bool guide_map_was_open = false;
  std::string last_map_seen;
  NaviRect city_window;
  NaviRect city_bubble;
  NaviRect city_next;
  NaviRect city_skip;
  NaviRect city_close;

  // Idle reminders after the tutorial: the hit points and hurt time that
  // hold them back, the quiet windows and the last reminder shown.
  std::int32_t last_hp = -1;
  std::uint32_t last_hurt_ms = 0;
  std::uint32_t idle_since_ms = 0;
  std::string reminder_last_map;
  std::uint32_t map_change_ms = 0;
  std::uint32_t last_reminder_ms = 0;
  std::string last_reminder_text;
  std::uint32_t last_same_ms = 0;
};

}  // namespace qm::client::navi
