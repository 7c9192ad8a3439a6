// What the game screen holds for one stay in the world, shared by its windows,
// notification handlers and the render pass.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// One ambient creature crossing the screen.
struct FlyoverSlot {
  std::uint8_t active = 0;
  // Screen pixels and pixels per second.
  float x = 0.0f;
  float y = 0.0f;
  float vx = 0.0f;
  float vy = 0.0f;
  float scale = 2.5f;
  float param = 0.4f;
  std::int16_t creature_type = 73;
  std::int32_t direction = 4;
  std::int32_t frame = 0;
  std::uint32_t next_ms = 0;
  std::uint32_t last_ms = 0;
  std::int32_t min_interval_ms = 35000;
  std::int32_t max_interval_ms = 50000;
  // 0 a large creature, 1 a flock.
  std::int32_t kind = 0;
  std::uint8_t preloaded = 0;
};

struct ScreenEventMark {
  std::uint16_t kind = 0;
  std::int32_t value = 0;
};

struct ScreenMapMarker {
  std::int32_t x = 0;
  std::int32_t y = 0;
  char name[11]{};
  std::uint8_t active = 0;
};

struct ScreenRect {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
};

// One line of the notice feed (32 bytes).
struct ScreenTimedNotice {
  char first[12]{};
  char second[12]{};
  // Below 1: no item icon.
  std::int16_t item_id = 0;
  // Row of the item colour palette; 0 none.
  std::uint8_t colour_index = 0;
  std::uint32_t time_ms = 0;
};

struct ScreenTooltipLine {
  std::string text;
  std::int32_t colour = 0;
};

struct ScreenScoreRecord {
  std::string name;
  std::int32_t value = 0;
};

inline constexpr int kScreenTextLineLists = 3;
inline constexpr int kScreenTextLinesPerList = 300;
inline constexpr int kScreenEventMarks = 300;
inline constexpr int kScreenMapMarkers = 200;

// Landmark, flyovers, timed events and the banner states of notifications.
struct ScreenEventState {
  std::uint8_t landmark_hovered = 0;
  std::uint8_t landmark_label_visible = 0;
  std::int32_t landmark_label_x = 0;
  std::int32_t landmark_label_y = 0;
  // How long the centre banner of a timed event stays.
  float event_banner_seconds = 6.0f;
  std::array<FlyoverSlot, 2> flyovers{};
  std::uint8_t flyovers_initialised = 0;

  std::uint8_t happy_hour_active = 0;
  std::uint64_t happy_hour_end_ms = 0;
  std::int32_t happy_hour_id = 0;
  std::uint8_t drop_boost_active = 0;
  std::uint64_t drop_boost_end_ms = 0;
  std::int32_t drop_boost_id = 0;
  std::uint8_t crusade_active = 0;
  // When the role windows last asked for the battlefield map's data.
  std::uint32_t crusade_map_refresh_ms = 0;

  // The boss-event announcement.
  std::uint8_t boss_event_active = 0;
  std::uint64_t boss_event_start_ms = 0;
  std::string boss_event_text;
  std::uint8_t boss_event_shown = 0;
  std::uint64_t boss_event_end_ms = 0;
  std::string boss_event_map;
  std::int16_t boss_event_values[3]{};
  std::uint64_t boss_event_ms = 0;
  std::string boss_event_name;

  std::vector<ScreenTooltipLine> tooltip_lines;

  // The news panel with its portrait.
  std::string news_text;
  std::uint8_t news_open = 0;
  std::uint8_t news_closed = 1;
  std::int32_t news_counter = 0;
  std::int32_t news_ms = 0;
  std::array<std::pair<std::int32_t, std::int32_t>, 8> news_appearance{{
      {0, -1}, {0, -1}, {0, -1}, {0, -1}, {0, -1}, {0, -1}, {0, -1}, {0, -1}}};
  std::uint8_t news_portrait_shown = 1;
  std::string news_title;
  std::string news_name;
  std::uint8_t news_flags = 0;
  std::vector<std::int16_t> news_boss_types;
  std::int32_t news_panel_x = 0;
  std::int32_t news_panel_width = 0;
  std::int32_t news_close_x = 0;
  std::int32_t news_close_y = 0;

  // Invasion and event scoreboard.
  std::uint8_t invasion_active = 0;
  std::int32_t invasion_value = 0;
  std::int32_t invasion_target = -1;
  std::string invasion_texts[4];
  std::vector<std::int16_t> invasion_types;
  std::vector<std::int32_t> invasion_counts;
  std::vector<ScreenScoreRecord> event_scores;

  std::uint8_t deposit_event_active = 0;
  std::array<std::int16_t, 12> deposit_values{};
  std::uint8_t deposit_altars_done = 0;
  std::string deposit_notice;
  std::int32_t deposit_notice_ms = 0;
};

// Pointing, skills, item use, text pages, logout, quests and the many values
// that notification handlers leave for windows to show.
struct ScreenStayState {
  // Two toggles nothing reads.
  std::uint8_t hud_toggle_a = 1;
  std::uint8_t hud_toggle_b = 0;
  std::uint8_t team_table_shown = 1;
  std::uint8_t team_table_shift_seen = 0;
  std::uint8_t kill_table_shown = 1;
  std::uint8_t kill_table_shift_seen = 0;

  std::uint8_t pointing_mode = 0;
  std::int32_t pointing_since_ms = 0;
  // 100..199 a spell (number + 100), 200 a party invitation.
  std::int32_t pointing_action = -1;
  std::uint8_t using_skill = 0;
  std::uint8_t item_use_pending = 0;
  // The clock (get_time_ms) of the last item use that waits for its answer.
  std::uint32_t item_use_time = 0;
  std::uint8_t slate_active = 0;
  std::int32_t skill_state = -1;
  std::int32_t illusion_active = 0;
  // The owner type other players take while the illusion is on.
  std::uint8_t illusion_owner_type = 0;
  std::uint8_t object_lookup_flag = 0;
  // 0..200..0 over 4000 ms.
  std::int32_t pulse = 0;
  std::uint8_t crusade_war_joined = 0;
  std::int32_t entered_ms = 0;

  // The pages of the text window.
  std::array<std::vector<std::string>, kScreenTextLineLists> text_lines{};

  std::int32_t logout_countdown = -1;
  std::uint32_t logout_tick_ms = 0;
  std::int32_t logout_key_ms = 0;

  std::int32_t quest_count = 0;
  std::int32_t selected_quest = -1;

  std::uint8_t spectator_mode = 0;
  // Frame time at which the server last switched the observer mode on.
  std::uint32_t observer_since_ms = 0;
  std::uint8_t spectator_shift_pending = 0;
  std::int32_t event_value = 0;
  std::uint8_t key_state = 0;
  std::array<ScreenEventMark, kScreenEventMarks> event_marks{};
  std::int32_t crusade_build_value = 0;

  std::uint8_t top_notice_seconds = 0;
  std::uint32_t top_notice_ms = 0;
  std::string top_notice_text;

  std::vector<std::int32_t> world_pass_values;
  std::int32_t world_pass_a = 0;
  std::int32_t world_pass_b = 0;

  std::array<std::int32_t, 2> marker_tile{-1, -1};
  std::array<std::int32_t, 4> derozuraz_counters{-1, -1, -1, -1};
  std::uint8_t map_music_flag = 0;
  // 0 out of a party, 1 after forming one, 2 after joining one.
  std::int32_t party_status = 0;
  std::int32_t party_member_count = 0;
  std::int32_t majestic_points = 0;
  // The upgrade notice's first total after entering the world is where the
  // count stands, not a gain.
  bool majestic_points_known = false;
  std::array<ScreenMapMarker, kScreenMapMarkers> map_markers{};
  std::int32_t map_marker_count = 0;
  std::uint8_t party_pings_enabled = 1;
  std::int32_t swallow_chars_until_ms = 0;
  // The ping kind the minimap sends: 1 attack, 2 on my way, 0 fall back.
  std::uint8_t party_ping_mode = 1;
  // Pings written so far; the next goes to this count modulo the ring size.
  std::int32_t trap_count = 0;
  std::array<std::uint8_t, 60> trap_notice{};
};

// What one frame captured and the timers the chat bar and render pass keep.
struct ScreenFrameState {
  std::int16_t mouse_x = 0;
  std::int16_t mouse_y = 0;
  std::int16_t mouse_wheel = 0;
  std::uint8_t left_button = 0;
  std::uint8_t right_button = 0;
  std::int32_t now_ms = 0;
  std::int16_t view_tile_x = 0;
  std::int16_t view_pixel_x = 0;
  std::int16_t view_tile_y = 0;
  std::int16_t view_pixel_y = 0;
  std::int16_t view_origin_x = 0;
  std::int16_t view_origin_y = 0;
  std::int32_t last_chat_ms = 0;
  std::int32_t render_value = 0;
  // Short notices that expire after 5000 ms.
  std::vector<ScreenTimedNotice> timed_notices;

  std::uint8_t emoji_panel_open = 0;
  std::int32_t emoji_category = 0;
  std::int32_t emoji_scroll = 0;
  ScreenRect record_button;
  ScreenRect play_button;
  ScreenRect emoji_button;
  std::int32_t emote_ready_ms = 0;
};
