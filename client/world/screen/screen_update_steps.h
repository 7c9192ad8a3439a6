// Steps of the game screen's per-frame update that belong to other modules:
// the pending mount summon, the clicks that overlays, HUD pieces, the 3D view
// and the Oathmere menu keep from the world, and the per-frame steps of
// modules the client does not have yet, each under its own name.
#pragma once

#include <cstdint>
#include <functional>

class CGame;
class Screen_OnGame;
struct AutoMountSummon;

namespace update_steps {

// Asks `summon` for the pending mount at most once a second until its
// deadline has passed or a mount is out; then the request is dropped.
void step_pending_mount(AutoMountSummon& pending, std::uint32_t now, bool mounted,
                        const std::function<bool(int mount_id)>& summon);
// The same on the process-wide request and the client's mount state.
void summon_pending_mount(CGame* game, std::uint32_t now);

// What the input back-end reports of the two buttons this frame.
struct RawButtons {
  bool left_pressed = false;
  bool right_pressed = false;
  bool left_down = false;
  bool right_down = false;
};
RawButtons raw_buttons();

// A button taken by something above the world stays away from it until it
// has been let go, so a press never ends up half in the world.
struct ClickLatches {
  bool left = false;
  bool right = false;
};
// The update notice's latches, the 3D view's and the Oathmere menu's.
ClickLatches& notice_latches();
ClickLatches& view3d_latches();
ClickLatches& menu_latches();

// Buttons pressed this frame over the notice are latched; a latched button is
// cleared until it is up.
void withhold_notice_clicks(ClickLatches& latches, bool notice_takes_mouse, const RawButtons& raw,
                            std::uint8_t& left, std::uint8_t& right);
// While `holding`, every button of this frame is latched and cleared;
// otherwise a latched button is cleared until it is up.
void withhold_clicks_while(ClickLatches& latches, bool holding, const RawButtons& raw,
                           std::uint8_t& left, std::uint8_t& right);
// The Oathmere menu's rule: while `open`, a button held this frame is latched
// and cleared; a latched button is let go only once it is neither held this
// frame nor down, so a press that something above cleared still stays away
// from the world until the player releases it.
void withhold_menu_clicks(ClickLatches& latches, bool open, const RawButtons& raw,
                          std::uint8_t& left, std::uint8_t& right);
// Whether the Oathmere menu is open; the server opens it.
bool oathmere_menu_open(const CGame& game);

// True when the update notice overlay is up and lies under (x, y).
bool update_notice_takes_mouse(int x, int y);

// The flyovers over the map and the landmark object.
void map_flyovers(Screen_OnGame& screen);
void landmark_object(Screen_OnGame& screen);

// ---- the other modules' per-frame steps and mouse answers.
// The trap bar's per-frame step.
void trap_bar_step(CGame& game);
// The 3D view's camera drag and its wheel zoom with the mouse.
void map3d_camera_drag(CGame& game, int mouse_x, int mouse_y);
void map3d_wheel_zoom(CGame& game, int mouse_x, int mouse_y, int wheel);
// The chat lines', voice notes' and inventory's per-frame steps.
void chat_voice_inventory_step(CGame& game);
// The text input's caret.
void text_input_caret_step(std::int32_t now_ms);
// The effect manager's and the weather layer's per-frame steps.
void effects_step(CGame& game);
void weather_step(CGame& game);
// The moderation card and banner, the world pass's HUD widgets, the invasion,
// crusade and arena HUDs; true when one of them took the click at (x, y).
bool hud_piece_takes_click(CGame& game, int x, int y);
// Whether the 3D view takes the mouse.
bool map3d_input_mode(const CGame& game);
// Maps the mouse onto the 3D ground; unchanged while the 3D view is off.
void map3d_pick_ground(CGame& game, int& x, int& y);

}  // namespace update_steps
