// The tutorial guide "Navi": the tutorial file, the step engine in step with
// the server, the docked bubble and its tab, the guide's voice lines. One
// process-wide state; everything runs on the main thread inside the frame.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "client/windows/tutorial/navi_state.h"

class CGame;

namespace qm::common {
class MessageReader;
}

namespace qm::client::navi {

NaviState& state();
// A stay in the world has ended: its progress, steps, timers, notes and the
// city guide go; the tutorial file, the bubble's dragged place and the keys
// each character has seen stay for the life of the client.
void forget_stay();

// ---- the tutorial file (tutorial_file.cpp) ---------------------------------
inline constexpr const char* kTutorialPath = "CONTENTS/tutorial.json";
// Reads the file on the first call only; a changed file counts after a restart.
void ensure_loaded();
int step_count();
int city_map_count();
NaviAdvance parse_advance(const std::string& text);
NaviGate parse_gate(const std::string& text);
void parse_focus(const std::string& text, NaviStep& step);
// A window's id by the name the file gives it; 0 (with a warning) for a name
// the guide does not know.
WindowId dialog_id_from_name(const std::string& name);

// ---- the step engine (step_engine.cpp) --------------------------------------
inline constexpr std::uint16_t kCmdProgress = 2772;
inline constexpr std::uint16_t kNotifyProgress = 3220;
// Fewer bytes than this are no progress notification.
inline constexpr std::size_t kProgressNotifySize = 16;

// Once a frame, after the windows and before `draw_overlay`.
void update(CGame& game);
bool is_running();
// A left or right press in logical screen coordinates, offered before the
// windows and the world; true when the guide took it.
bool on_click(CGame& game, int x, int y);
bool on_right_click(CGame& game, int x, int y);
void on_progress_notify(const qm::common::MessageReader& message);
void send_progress(CGame& game, int index, ProgressValue value);
bool gate_passes(const CGame& game, const NaviStep& step);
void advance_step(CGame& game);
void minimize(CGame& game);
void restore();
void on_step_entered(CGame& game);
std::uint32_t step_duration_ms();
int learned_spell_count(const CGame& game);
// The NPC type whose action menu is open, 0 while it is closed.
int npc_menu_owner_type(const CGame& game);
// Where a window of w x h goes so the bubble stays clear of it; false when the
// guide does not care.
bool place_below_bubble(CGame& game, int w, int h, int& x, int& y);
// The marks the guide map draws for the current step; returns their number.
int guide_map_marks(const CGame& game, GuideMapMark* out, int capacity);
// While true, clicks meant for the world do nothing.
bool blocks_world_clicks(CGame& game);

// ---- windows the guide opens and closes (window_ops.cpp) --------------------
bool dialog_is_shown(CGame& game, WindowId id);
void set_dialog_shown(CGame& game, WindowId id, bool show);
void close_tracked_dialog(CGame& game);
// The screen rectangle the step points at; false when none is on screen.
bool resolve_focus_rect(CGame& game, const NaviStep& step, NaviRect& out);

// ---- the bubble (bubble.cpp) ------------------------------------------------
inline constexpr int kPortraitSprite = 10994;
// After the windows and the guide's update; nothing without a renderer.
void draw_overlay(CGame& game);
BubbleLayout bubble_layout(CGame& game);
// The text the bubble shows; valid until the next call.
const char* bubble_text(CGame& game);
// The step at the current index clamped into the list; a default step when
// there is none.
const NaviStep& current_step();
void draw_bubble(CGame& game, const BubbleLayout& layout);
// scale <= 0 fits the portrait into the box; else its bottom centre sits at
// the box's.
void draw_portrait(CGame& game, int x, int y, float scale, int box_w, int box_h);
void draw_soft_bar(CGame& game, int x, int y, int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                   float alpha);
int triangle_wave(int amplitude, int period_ms);
// The minimised tab's label box.
NaviRect tab_label_rect(CGame& game);

// ---- voice lines (voice.cpp) --------------------------------------------------
// Plays the key's line in the interface language (English when missing) and
// returns its length in ms, 0 when none could start.
std::uint32_t play_voice(const std::string& key);
// While the bubble is open: starts the current step's line once, retrying.
void step_voice_tick(CGame& game);
// Tests stand in for the audio service: the path to a length in seconds.
using VoicePlayer = std::function<float(const std::string& path)>;
void set_voice_player_for_tests(VoicePlayer player);

}  // namespace qm::client::navi
