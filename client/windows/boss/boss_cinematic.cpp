// The boss cut-scene: the first-sight and temple triggers, the timeline and
// its voices, the camera pan and the wrapped subtitles. The overlay itself is drawn in boss_cinematic_overlay.cpp.
#include "client/windows/boss/boss_cinematic.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "client/assets/clock.h"
#include "client/base/logger.h"
#include "client/core/game.h"
#include "client/core/game_queries.h"
#include "client/core/settings/config_manager.h"
#include "client/effects/sprite_fx/temple_scene.h"
#include "client/media/audio_manager.h"
#include "client/render/renderer.h"
#include "client/render/screen_layout.h"
#include "client/render/text/font_table.h"
#include "client/render/text/styled_text.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/chat/format_short.h"
#include "client/ui/frontend/login_look/front_end_text.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/screen_on_game.h"
#include "client/world/view/camera_placement.h"

namespace {

constexpr std::int16_t kSerpentQueenType = 121;
// A boss counts as new again after this long off screen.
constexpr std::uint32_t kSeenCooldownMs = 1'200'000;
// The temple scene's boss appears this long after the scene starts.
constexpr float kTempleBossMs = 11'569.0f;
constexpr std::uint32_t kTempleLeadMs = 1'500;
constexpr int kTempleReachX = 20;
constexpr int kTempleReachY = 16;
constexpr int kTilePixels = 32;
constexpr float kDefaultOffsetX = -96.0f;
constexpr float kDefaultOffsetY = -64.0f;
constexpr int kRequestedFont = -3;
constexpr int kSubtitleSize = 15;
constexpr int kSubtitleWidth = 432;
constexpr float kTypingPerSecond = 26.0f;
// A voice line this short or shorter is a failed start, not speech.
constexpr float kShortestVoiceSeconds = 0.2f;
constexpr char kTempleBanner[] = "The final boss of the Serpent Temple has appeared!";
// Indexed by the display language setting, so the order must match its values.
constexpr const char* kLanguageCodes[] = {"en", "es", "ko", "pl", "zh", "ms"};
constexpr char kEnglish[] = "en";

// The boss the bar shows and whether the world pass has drawn it.
struct TrackedBoss {
  std::int16_t id = 0;
  bool seen = false;
  std::int32_t tile_x = 0;
  std::int32_t tile_y = 0;
};

struct Globals {
  BossCinematicState state;
  std::unordered_map<std::uint16_t, std::uint32_t> seen;
  TrackedBoss tracked;
  bool temple_handled = false;
  // Holds the start time of the last temple scene handled, which serves as the scene's identity.
  std::int32_t temple_last_id = 0;
  // With the time below, stops the scene's boss from getting a second cut-scene when it appears on
  // the bar.
  bool temple_started = false;
  std::uint32_t temple_start_ms = 0;
  // This and the measurer are empty unless a test installs them; empty means the real audio and
  // font code is used.
  std::function<float(const std::string&)> voice_player;
  std::function<int(int, int, const std::string&)> measurer;
};

Globals& globals() {
  static Globals g;
  return g;
}

std::uint32_t clock_ms() { return static_cast<std::uint32_t>(qm::shared::get_time_ms()); }

std::string translated(const char* text) {
  const char* out = qm::shared::text::translate_text(text);
  return out != nullptr ? std::string(out) : std::string(text);
}

void erase_first_field(std::string& text) {
  const std::size_t at = text.find("{}");
  if (at != std::string::npos) text.erase(at, 2);
}

// Bytes of the UTF-8 character starting at `i`; a broken sequence counts
// byte by byte and never runs past the end.
std::size_t utf8_length(const std::string& text, std::size_t i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  std::size_t n = 1;
  if (lead >= 0xF0) n = 4;
  else if (lead >= 0xE0) n = 3;
  else if (lead >= 0xC0) n = 2;
  return std::min(n, text.size() - i);
}

// Counts every byte that is not a continuation byte, so a two-byte letter counts once.
float utf8_characters(const std::string& text) {
  std::size_t count = 0;
  for (const char c : text) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  }
  return static_cast<float>(count);
}

// Only the low 32 bits of the measured value are used as the width.
int measure_width(int font, int size, const std::string& text) {
  if (globals().measurer) return globals().measurer(font, size, text);
  return static_cast<int>(
      static_cast<std::uint32_t>(qm::shared::text::measure_text(font, text.c_str(), size, false) &
                                 0xFFFFFFFFu));
}

float play_voice_file(const std::string& path) {
  if (globals().voice_player) return globals().voice_player(path);
  return AudioManager::instance().play_voice_line(path.c_str());
}

// With a test player installed no real line was started, so the audio manager is left alone.
void stop_voice() {
  if (globals().voice_player) return;
  AudioManager::instance().stop_voice_line();
}

const char* language_code() {
  const int language = ConfigManager::get().display.language;
  constexpr int count = static_cast<int>(sizeof kLanguageCodes / sizeof kLanguageCodes[0]);
  return language >= 0 && language < count ? kLanguageCodes[language] : kEnglish;
}

// A key of dragon, code es and part 2 would give sounds/voice/boss_dragon_es_2.mp3.
std::string voice_path(const char* key, const char* code, const char* part) {
  return std::string("sounds/voice/boss_") + key + "_" + code + "_" + part + ".mp3";
}

bool death_screen_open() {
  const DialogManager* dialogs = get_dialog_manager();
  return dialogs != nullptr && dialogs->is_enabled(dialog_id::kDeathScreen);
}

bool invasion_on_this_map(const CGame& game) {
  const Screen_OnGame* screen = get_game_screen();
  if (screen == nullptr) return false;
  const EventNoticeState& s = screen->event_notices;
  return s.invasion_active != 0 && equals_ignore_case(s.invasion_map_key, game.map_key);
}

const BossCinematicDef* row_of_type(std::int16_t type) {
  for (const BossCinematicDef& row : boss_cinematic_defs()) {
    if (row.type == type) return &row;
  }
  return nullptr;
}

void prune_seen(std::uint32_t now) {
  auto& seen = globals().seen;
  for (auto it = seen.begin(); it != seen.end();) {
    // erase returns the next entry, so the loop goes on from a valid iterator.
    if (now - it->second > kSeenCooldownMs) it = seen.erase(it);
    else ++it;
  }
}

// The signed pixel distance from the player: a boss three tiles to the left gives -96.
float offset_to(const CPlayer& player, std::int32_t tile, bool vertical) {
  return static_cast<float>((tile - (vertical ? player.y : player.x)) * kTilePixels);
}

// Clears only the active flag. The applied pan stays in the state, so finish_boss_cinematic_world
// can still take it off the camera.
void end_cinematic(bool stop_line) {
  BossCinematicState& s = globals().state;
  if (stop_line && s.voice_step > 0) stop_voice();
  s.active = false;
}

}  // namespace

BossCinematicState& boss_cinematic_state() { return globals().state; }

const std::unordered_map<std::uint16_t, std::uint32_t>& boss_seen_times() {
  return globals().seen;
}

bool boss_cinematic_active() { return globals().state.active; }

void skip_boss_cinematic() { end_cinematic(true); }

void note_boss_position(std::uint16_t object_id, std::int32_t tile_x, std::int32_t tile_y) {
  Globals& g = globals();
  // While a boss stays on screen its twenty minutes start again every frame.
  // A stamp already past them is left alone: the world pass reports a boss
  // before the bar asks about it, and refreshing it here would keep a boss
  // that comes back from ever counting as new again.
  const std::uint32_t now = clock_ms();
  const auto it = g.seen.find(object_id);
  if (it != g.seen.end() && now - it->second <= kSeenCooldownMs) it->second = now;
  BossCinematicState& s = g.state;
  // Ids are stored signed here but arrive unsigned: object 40000 is held as -25536, and the cast
  // makes the two match.
  if (s.active && s.bound_id != 0 && static_cast<std::uint16_t>(s.bound_id) == object_id) {
    s.target_valid = true;
    s.target_x = tile_x;
    s.target_y = tile_y;
  }
  // Only an id that check_boss_encounter already tracks is marked as seen.
  if (static_cast<std::uint16_t>(g.tracked.id) == object_id) {
    g.tracked.seen = true;
    g.tracked.tile_x = tile_x;
    g.tracked.tile_y = tile_y;
  }
}

// Runs on every frame that has a boss on the bar. A boss new to the bar is only tracked on its
// first call; the world pass then reports its position, and a later call can start the cut-scene
// with a known target. The early returns for health, view restriction, invasion and death screen
// leave no stamp, so the encounter is tried again on the next frame.
void CGame::check_boss_encounter(std::int16_t object_id, std::int16_t type, std::int16_t npc_id,
                                 float hp_fraction) {
  Globals& g = globals();
  const std::uint32_t now = clock_ms();
  if (object_id != g.tracked.id) {
    g.tracked.id = object_id;
    g.tracked.seen = false;
  }
  BossCinematicState& s = g.state;
  if (s.active) {
    // The temple cut-scene waits for its boss to appear on the bar.
    if (s.bound_id == 0 && s.preroll > 0.0f && s.row != nullptr && type == s.row->type) {
      // Once bound, note_boss_position steers the camera target to the real boss. The stamp keeps
      // the same boss from starting another cut-scene when this one ends.
      s.bound_id = object_id;
      s.speaker_name = get_npc_name(npc_id);
      g.seen[static_cast<std::uint16_t>(object_id)] = now;
    }
    return;
  }
  // Written as a negation so that a health value that is not a number is turned away too, like a
  // dead boss.
  if (!(hp_fraction > 0.0f) || player == nullptr || !g.tracked.seen || check_view_restriction()) {
    return;
  }
  const auto key = static_cast<std::uint16_t>(object_id);
  const auto it = g.seen.find(key);
  if (it != g.seen.end()) {
    if (now - it->second <= kSeenCooldownMs) return;
    g.seen.erase(it);
  }
  const BossCinematicDef* row = row_of_type(type);
  if (row == nullptr) return;
  // The temple scene has already introduced this boss, so it is only stamped as seen.
  if (type == kSerpentQueenType && g.temple_started && now - g.temple_start_ms <= kSeenCooldownMs) {
    g.seen[key] = now;
    return;
  }
  if (invasion_on_this_map(*this) || death_screen_open()) return;
  // Old entries are dropped whenever a new one is added, which keeps the map from growing through
  // a long session.
  prune_seen(now);
  g.seen[key] = now;
  start_boss_cinematic(*this, *row, object_id, get_npc_name(npc_id));
}

// Starts the cut-scene ahead of the boss while the temple scene is still running. Every refusal
// comes before temple_handled is set, so a player who walks into reach later can still trigger it,
// as long as enough of the scene remains.
void CGame::check_temple_scene_cinematic() {
  Globals& g = globals();
  TempleSceneBounds scene;
  if (!TempleScene::running_bounds(*this, &scene)) return;
  // The flag is needed beside the id, because the initial 0 could also be a real start time.
  if (g.temple_handled && scene.start_ms == g.temple_last_id) return;
  if (player == nullptr || check_view_restriction()) return;
  // At least 1.5 s must be left before the boss appears: 10069 ms elapsed is accepted, 10070 is
  // not.
  if (static_cast<float>(scene.elapsed_ms) + static_cast<float>(kTempleLeadMs) > kTempleBossMs) {
    return;
  }
  if (std::abs(player->x - scene.x) > kTempleReachX || std::abs(player->y - scene.y) > kTempleReachY) {
    return;
  }
  if (death_screen_open() || invasion_on_this_map(*this)) return;
  const BossCinematicDef* row = row_of_type(kSerpentQueenType);
  if (row == nullptr) return;
  g.temple_handled = true;
  g.temple_last_id = scene.start_ms;
  g.temple_started = true;
  g.temple_start_ms = clock_ms();
  // The start replaces the whole state, so everything below must be set after it. Object id 0
  // leaves the boss unbound until check_boss_encounter sees it on the bar.
  start_boss_cinematic(*this, *row, 0, row->display_name);

  BossCinematicState& s = g.state;
  // With 1569 ms elapsed the lead-in lasts 10 s. The dialogue timeline starts counting when it is
  // over.
  s.preroll = (kTempleBossMs - static_cast<float>(scene.elapsed_ms)) / 1000.0f;
  s.target_valid = true;
  s.target_x = scene.x;
  s.target_y = scene.y;
  s.offset_x = offset_to(*player, scene.x, false);
  s.offset_y = offset_to(*player, scene.y, true);
  // Centres the view on the scene's height: 200 pixels above the anchor and 40 below it move the
  // aim up by 80.
  s.preroll_offset_y = (scene.above - scene.below) / 2.0f;
  s.offset_y -= s.preroll_offset_y;
  const auto& layout = qm::shared::render::get_screen_layout();
  const auto w = static_cast<float>(layout.logical_width);
  const auto h = static_cast<float>(layout.logical_height);
  // The zoom that still fits the scene with 40 pixels of margin. For a height of 600 and the
  // extents 200 and 40, zh is 242 / 160 = 1.51. The smaller of the two ratios counts, held between
  // 1 and 1.25, and the lower bounds of 1 avoid a division by zero.
  const float zh = (h / 2.0f - h * 58.0f / 600.0f) /
                   std::max(1.0f, (scene.above + 40.0f + scene.below + 40.0f) / 2.0f);
  const float zw = (w / 2.0f) / std::max(1.0f, scene.half_width + 40.0f);
  s.preroll_zoom = std::clamp(std::min(zh, zw), 1.0f, 1.25f);
  s.banner = translated(kTempleBanner);
  s.banner_font = font_for_text(kRequestedFont, s.banner.c_str());
}

// Replaces any running cut-scene with a new one. The state keeps a pointer to the row, so the row
// must outlive the cut-scene.
void start_boss_cinematic(CGame& game, const BossCinematicDef& row, std::int16_t object_id,
                          const std::string& name) {
  Globals& g = globals();
  BossCinematicState& s = g.state;
  const std::uint32_t now = clock_ms();
  s = BossCinematicState{};
  s.active = true;
  s.row = &row;
  s.bound_id = object_id;
  s.start_ms = now;
  s.last_frame_ms = now;
  s.speaker_name = name;
  s.map_name = game.map_key;
  const CPlayer* player = game.player;
  s.player_name = player != nullptr ? player->name : std::string();
  s.female =
      player != nullptr && player->appearance_type >= 4 && player->appearance_type <= 6;

  const std::string first = translate_with_name(row.first_line, s.player_name);
  const std::string second = translate_with_name(row.second_line, s.player_name);
  std::string reply;
  bool female_reply = false;
  if (s.female && row.female_reply != nullptr) {
    // The female reply is a key alone: only a real translation of it counts.
    const char* out = qm::shared::text::translate_text(row.female_reply);
    // A result equal to the key means there is no translation, and the common reply is used. The
    // comparison is by content, not by pointer.
    if (out != nullptr && std::string_view(out) != row.female_reply) {
      reply = out;
      female_reply = true;
    }
  }
  if (!female_reply) {
    reply = translated(row.reply);
    // The reply carries no name, so its placeholder is removed instead of filled.
    erase_first_field(reply);
  }
  s.title = translated(row.title);

  // The font is chosen from all three lines joined, so the whole dialogue shares one.
  s.subtitle_font = font_for_text(kRequestedFont, (first + second + reply).c_str());
  s.title_font = font_for_text(kRequestedFont, s.title.c_str());
  s.first_lines = wrap_cinematic_text(s.subtitle_font, kSubtitleSize, first, kSubtitleWidth);
  s.second_lines = wrap_cinematic_text(s.subtitle_font, kSubtitleSize, second, kSubtitleWidth);
  s.reply_lines = wrap_cinematic_text(s.subtitle_font, kSubtitleSize, reply, kSubtitleWidth);
  // Despite their names these hold seconds of typing, not counts: 52 characters give 2.0.
  s.first_chars = utf8_characters(first) / kTypingPerSecond;
  s.second_chars = utf8_characters(second) / kTypingPerSecond;
  s.reply_chars = utf8_characters(reply) / kTypingPerSecond;
  s.sound_at_start = AudioManager::instance().sound_enabled();
  s.intro_end = 0.7f;
  s.first_start = 0.95f;
  // No voice length is known yet, so this first timeline rests on the typing times alone. It is
  // worked out again as each voice starts.
  update_boss_cinematic_timeline();

  // A boss the world pass has already placed gives the camera its target from the first frame.
  if (object_id != 0 && object_id == g.tracked.id && g.tracked.seen) {
    s.target_valid = true;
    s.target_x = g.tracked.tile_x;
    s.target_y = g.tracked.tile_y;
  }
  if (s.target_valid && player != nullptr) {
    s.offset_x = offset_to(*player, s.target_x, false);
    s.offset_y = offset_to(*player, s.target_y, true);
  } else {
    s.offset_x = kDefaultOffsetX;
    s.offset_y = kDefaultOffsetY;
  }
}

// An empty key picks the first row. Keys match without regard to case, and an unknown one returns
// false and starts nothing.
bool start_boss_cinematic_by_key(CGame& game, std::string_view key) {
  const auto& rows = boss_cinematic_defs();
  const BossCinematicDef* row = key.empty() ? &rows.front() : nullptr;
  for (std::size_t i = 0; row == nullptr && i < rows.size(); ++i) {
    if (equals_ignore_case(rows[i].key, key)) row = &rows[i];
  }
  if (row == nullptr) return false;
  start_boss_cinematic(game, *row, 0, row->display_name);
  return true;
}

// An empty or reversed range turns into a jump at b instead of dividing by zero.
float linear_step(float t, float a, float b) {
  if (a >= b) return t >= b ? 1.0f : 0.0f;
  return std::clamp((t - a) / (b - a), 0.0f, 1.0f);
}

// Slow at both ends: 0.25 gives 0.0625, 0.5 gives 0.5 and 0.75 gives 0.9375.
float ease_in_out_cubic(float x) {
  if (x < 0.5f) return 4.0f * x * x * x;
  const float f = 2.0f - 2.0f * x;
  return 1.0f - f * f * f / 2.0f;
}

// Lays out first line, reply and second line in seconds after the lead-in, each part starting from
// the end of the one before. Without voices and with typing times of 2, 1 and 2 s, the first line
// ends at 3.95, the reply runs from 4.10 to 6.10, the second line from 6.22 to 9.22, and the whole
// ends at 9.92.
void update_boss_cinematic_timeline() {
  BossCinematicState& s = globals().state;
  // A line lasts as long as the slower of voice and typing: a voice of 3 s over 2 s of typing
  // gives 3.35 s.
  const float d1 = s.first_voice > 0.0f ? std::max(s.first_voice, s.first_chars) + 0.35f
                                        : s.first_chars + 1.0f;
  s.first_end = 0.95f + d1;
  s.reply_start = s.first_end + 0.15f;
  const float dr = s.reply_voice > 0.0f ? std::max(s.reply_voice, s.reply_chars) + 0.35f
                                        : s.reply_chars + 1.0f;
  // The minimum of one second matters for a very short voice: 0.3 s would otherwise give only
  // 0.65.
  s.reply_end = s.first_end + 0.15f + std::max(dr, 1.0f);
  // The roar plays at reply_end, so with voices on the second line waits 1.5 s before speaking
  // over it.
  const float gap = s.first_voice > 0.0f && s.sound_at_start ? 1.5f : 0.12f;
  s.second_start = s.reply_end + gap;
  const float d2 = s.second_voice > 0.0f ? std::max(s.second_voice, s.second_chars) + 0.35f
                                         : s.second_chars + 1.0f;
  s.second_end = s.second_start + d2;
  s.end = s.second_end + 0.7f;
}

// The share of the pan towards the boss: 1 looks at the boss, 0 at the player. It moves in during
// the first line, drops to 0 for the player's reply, returns for the second line and eases out at
// the end. After a lead-in the camera is already on the boss, so the weight starts at 1.
float boss_cinematic_focus_weight(float t) {
  const BossCinematicState& s = globals().state;
  if (t < s.first_end) {
    return s.preroll > 0.0f ? 1.0f : ease_in_out_cubic(linear_step(t, 0.0f, 0.7f));
  }
  if (t < s.reply_end) return 0.0f;
  if (t < s.second_end) return 1.0f;
  return 1.0f - ease_in_out_cubic(linear_step(t, s.second_end, s.end));
}

float play_boss_voice_line(const BossCinematicDef& row, const char* part) {
  const char* code = language_code();
  // Built whole: a cut path would name some other file.
  std::string path = voice_path(row.key, code, part);
  float seconds = play_voice_file(path);
  // Falls back to the English recording when the line in the chosen language did not start.
  if (!(seconds > kShortestVoiceSeconds) && std::string_view(code) != kEnglish) {
    path = voice_path(row.key, kEnglish, part);
    seconds = play_voice_file(path);
  }
  if (qm::logger::is_enabled(qm::logger::log)) {
    qm::logger::write(0, qm::logger::log,
                      format_fields("[BossCine] voz {} {:.1f} s", {path, seconds}));
  }
  // A failed start is reported as 0, which the timeline reads as no voice.
  return seconds > kShortestVoiceSeconds ? seconds : 0.0f;
}

// Gives the pan to add to this frame's camera and records it as applied, so
// finish_boss_cinematic_world can subtract the same amount.
bool CGame::boss_cinematic_camera_offset(std::int32_t& dx, std::int32_t& dy) {
  dx = 0;
  dy = 0;
  BossCinematicState& s = globals().state;
  // Checked before the active test, so a temple cut-scene that starts here pans in the same frame.
  if (!s.active) check_temple_scene_cinematic();
  if (!s.active || player == nullptr) return false;
  const std::uint32_t now = clock_ms();
  const float dt = std::min(static_cast<float>(now - s.last_frame_ms) / 1000.0f, 0.1f);
  s.last_frame_ms = now;

  float target_x = kDefaultOffsetX;
  float target_y = kDefaultOffsetY;
  if (s.target_valid) {
    target_x = offset_to(*player, s.target_x, false);
    target_y = offset_to(*player, s.target_y, true);
  }
  const float l = static_cast<float>(now - s.start_ms) / 1000.0f;
  const float d = l - s.preroll;
  if (d < 0.0f) {
    // The raised aim of the lead-in is let go over its last 0.9 s: full at -0.9, half at -0.45 and
    // none at 0, where the dialogue begins.
    target_y -= (1.0f - ease_in_out_cubic(linear_step(d, -0.9f, 0.0f))) * s.preroll_offset_y;
  }
  // Each frame covers part of the remaining way: 30 percent for a frame of 50 ms, and never more
  // than all of it, so the pan cannot overshoot.
  const float k = std::min(6.0f * dt, 1.0f);
  s.offset_x += (target_x - s.offset_x) * k;
  s.offset_y += (target_y - s.offset_y) * k;
  // The lead-in eases in from the real start of the cut-scene. Once it is over, the weight
  // continues at 1, so the view does not jump at the change.
  const float r =
      d < 0.0f ? ease_in_out_cubic(linear_step(l, 0.0f, 0.7f)) : boss_cinematic_focus_weight(d);
  s.applied_x = static_cast<std::int32_t>(std::lround(s.offset_x * r));
  s.applied_y = static_cast<std::int32_t>(std::lround(s.offset_y * r));
  dx = s.applied_x;
  dy = s.applied_y;
  return dx != 0 || dy != 0;
}

void CGame::finish_boss_cinematic_world() {
  BossCinematicState& s = globals().state;
  if (s.applied_x != 0 || s.applied_y != 0) {
    // Taken back so the HUD and the next frame see the camera unpanned.
    camera.set_position(camera.x - s.applied_x, camera.y - s.applied_y);
    if (Screen_OnGame* screen = get_game_screen()) {
      qm::client::store_view_offsets(
          *screen, qm::client::view_offsets_of(camera.x, camera.y, screen->view_origin_x,
                                               screen->view_origin_y));
    }
    // Zeroing them keeps a second call from taking the same pan off twice.
    s.applied_x = 0;
    s.applied_y = 0;
  }
  if (s.active && renderer != nullptr) renderer->capture_scene();
}

// Drives the cut-scene once per frame: it ends the scene when its time is up or the player, map or
// screen no longer fits, starts voices and roar as they fall due, then draws the overlay.
void CGame::draw_boss_cinematic() {
  BossCinematicState& s = globals().state;
  if (!s.active || renderer == nullptr || s.row == nullptr) return;
  const float m = static_cast<float>(clock_ms() - s.start_ms) / 1000.0f;
  const float o = m - s.preroll;
  if (o >= s.end || player == nullptr || map_key != s.map_name || death_screen_open()) {
    // A scene that ran its full length lets the voice finish; one that is cut short stops it.
    end_cinematic(o < s.end);
    return;
  }
  if (s.voice_step == 0 && o >= s.first_start) {
    s.voice_step = 1;
    s.first_voice = play_boss_voice_line(*s.row, "1");
    // The real voice length moves all later times, so the reply below is tested against the
    // corrected start.
    update_boss_cinematic_timeline();
  }
  if (s.voice_step == 1 && o >= s.reply_start) {
    s.voice_step = 2;
    // The recording follows the player's appearance alone, even when the text fell back to the
    // common reply.
    s.reply_voice = play_boss_voice_line(*s.row, s.female ? "reply_f" : "reply_m");
    update_boss_cinematic_timeline();
  }
  if (s.voice_step == 2 && o >= s.second_start) {
    s.voice_step = 3;
    s.second_voice = play_boss_voice_line(*s.row, "2");
    update_boss_cinematic_timeline();
  }
  if (!s.roar_played && o >= s.reply_end) {
    s.roar_played = true;
    AudioManager::instance().play_sound_file_checked(s.row->roar_path);
  }
  draw_boss_cinematic_overlay(*this, s);
}

// Adds one character at a time and breaks when the measured width exceeds the limit. If every
// character were one unit wide and the limit five, "one two" would overflow at the w: "one" is
// stored and the next line goes on as "tw".
std::vector<std::string> wrap_cinematic_text(int font, int size, const std::string& text,
                                             int max_width) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t space = std::string::npos;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t n = utf8_length(text, i);
    const std::string character = text.substr(i, n);
    i += n;
    const std::string tentative = line + character;
    // A line takes its first character even if that alone is too wide, so the loop cannot produce
    // empty lines here.
    if (!line.empty() && measure_width(font, size, tentative) > max_width) {
      if (character == " ") {
        // The space that overflows is the break itself: splitting at an
        // earlier one instead would leave short or empty lines.
        lines.push_back(line);
        line.clear();
        space = std::string::npos;
        continue;
      }
      if (space != std::string::npos) {
        // A space at the very start of the line would leave an empty line, so nothing is stored
        // for it.
        if (space > 0) lines.push_back(line.substr(0, space));
        line = line.substr(space + 1) + character;
      } else {
        // Text without a space, as in Chinese, breaks directly before the character that no longer
        // fits.
        lines.push_back(line);
        line = character;
      }
      space = std::string::npos;
    } else {
      line = tentative;
    }
    // The byte index of the latest space in the current line, which is where the next overflow
    // will split it.
    if (character == " ") space = line.size() - 1;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

std::string translate_with_name(const char* text, const std::string& name) {
  std::string out = translated(text);
  if (out.size() >= 2) {
    // A plain replacement: the name is never read as a format.
    const std::size_t at = out.find("{}");
    if (at != std::string::npos) out.replace(at, 2, name);
  }
  return out;
}

bool equals_ignore_case(std::string_view a, std::string_view b) {
  // ASCII only, whatever the locale: keys and map names are plain bytes.
  const auto lower = [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  };
  // Given both ends, std::equal returns false for different lengths instead of reading past the
  // shorter text.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [&](char x, char y) { return lower(x) == lower(y); });
}

void set_boss_voice_player_for_tests(std::function<float(const std::string& path)> player) {
  globals().voice_player = std::move(player);
}

void set_cinematic_text_measurer_for_tests(
    std::function<int(int font, int size, const std::string& text)> measurer) {
  globals().measurer = std::move(measurer);
}

// Clears the state and the stamps but leaves an installed voice player and measurer in place.
void reset_boss_cinematics_for_tests() {
  Globals& g = globals();
  g.state = BossCinematicState{};
  g.seen.clear();
  g.tracked = TrackedBoss{};
  g.temple_handled = false;
  g.temple_last_id = 0;
  g.temple_started = false;
  g.temple_start_ms = 0;
}
