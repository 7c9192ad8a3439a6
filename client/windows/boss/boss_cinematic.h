// The boss cut-scene: one global record that the game screen's hooks drive
// every frame (camera offset before the world pass, world capture after it,
// the overlay last, ESC), fed by the boss bar and the world pass.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class CGame;

struct BossCinematicDef {
  std::int16_t type = 0;
  const char* key = "";
  const char* display_name = "";
  const char* portrait_path = "";
  const char* roar_path = "";
  std::uint8_t accent_r = 0;
  std::uint8_t accent_g = 0;
  std::uint8_t accent_b = 0;
  std::int32_t portrait_x = 0;
  std::int32_t portrait_y = 0;
  std::int32_t portrait_size = 0;
  std::int32_t focus_height = 0;
  const char* title = "";
  const char* first_line = "";
  const char* second_line = "";
  const char* reply = "";
  // nullptr in every row but one.
  const char* female_reply = nullptr;
};

inline constexpr std::size_t kBossCinematicRows = 10;
// Searched in this order.
const std::array<BossCinematicDef, kBossCinematicRows>& boss_cinematic_defs();

struct BossCinematicState {
  bool active = false;
  const BossCinematicDef* row = nullptr;
  std::int16_t bound_id = 0;
  std::uint32_t start_ms = 0;
  std::uint32_t last_frame_ms = 0;
  std::string speaker_name;
  std::string title;
  std::string map_name;
  std::string player_name;
  std::vector<std::string> first_lines;
  std::vector<std::string> second_lines;
  std::vector<std::string> reply_lines;
  int subtitle_font = 0;
  int title_font = 0;
  // Phase times in seconds since the start (after the pre-roll).
  float intro_end = 0.7f;
  float first_start = 0.95f;
  float first_end = 0.0f;    // T1
  float reply_start = 0.0f;  // T1 + 0.15
  float reply_end = 0.0f;    // T2
  float second_start = 0.0f; // T3
  float second_end = 0.0f;   // T4
  float end = 0.0f;          // T5
  // Typing seconds: characters / 26.
  float first_chars = 0.0f;
  float reply_chars = 0.0f;
  float second_chars = 0.0f;
  // Voice lengths in seconds, 0 = no voice.
  float first_voice = 0.0f;
  float reply_voice = 0.0f;
  float second_voice = 0.0f;
  int voice_step = 0;  // 0 none, 1 first line, 2 reply, 3 second line
  bool female = false;
  bool sound_at_start = false;
  bool target_valid = false;
  std::int32_t target_x = 0;
  std::int32_t target_y = 0;
  float offset_x = 0.0f;
  float offset_y = 0.0f;
  std::int32_t applied_x = 0;
  std::int32_t applied_y = 0;
  bool roar_played = false;
  float preroll = 0.0f;
  float preroll_zoom = 1.0f;
  float preroll_offset_y = 0.0f;
  std::string banner;
  int banner_font = 0;
};

// The one record; read by the overlay, written by the hooks.
BossCinematicState& boss_cinematic_state();

bool boss_cinematic_active();
// ESC: stops the voice line once one has started, then ends the cut-scene.
void skip_boss_cinematic();
// Per object drawn whose type is a boss type.
void note_boss_position(std::uint16_t object_id, std::int32_t tile_x, std::int32_t tile_y);
void start_boss_cinematic(CGame& game, const BossCinematicDef& row, std::int16_t object_id,
                          const std::string& name);
// Empty key: the first row; else a key compared ignoring ASCII case. False
// when no row has it.
bool start_boss_cinematic_by_key(CGame& game, std::string_view key);

// Helpers the overlay shares.
float linear_step(float t, float a, float b);
float ease_in_out_cubic(float x);
// 1: the camera looks at the boss, 0: at the player.
float boss_cinematic_focus_weight(float t);
void update_boss_cinematic_timeline();
std::vector<std::string> wrap_cinematic_text(int font, int size, const std::string& text,
                                             int max_width);
std::string translate_with_name(const char* text, const std::string& name);
bool equals_ignore_case(std::string_view a, std::string_view b);
// part: "1", "reply_m", "reply_f" or "2". Seconds of the line played, 0 when
// none (or one too short to be speech) could be played.
float play_boss_voice_line(const BossCinematicDef& row, const char* part);

// Object id → last time seen on screen (ms); entries are dropped after 20
// minutes.
const std::unordered_map<std::uint16_t, std::uint32_t>& boss_seen_times();

// Test seams: a voice player (path → seconds), a text measurer (width in
// pixels) and a full reset of the cut-scene's globals. Empty functions
// restore the real audio and font.
void set_boss_voice_player_for_tests(std::function<float(const std::string& path)> player);
void set_cinematic_text_measurer_for_tests(
    std::function<int(int font, int size, const std::string& text)> measurer);
void reset_boss_cinematics_for_tests();

// The overlay (boss_cinematic_overlay.cpp), drawn from draw_boss_cinematic
// after the end check, the voice steps and the roar.
void draw_boss_cinematic_overlay(CGame& game, const BossCinematicState& state);
// The typewriter subtitles: `characters` shown across the lines, each line
// break counting as one.
void draw_typed_lines(const std::vector<std::string>& lines, float characters, int x, int y,
                      int width, float alpha, int font);
