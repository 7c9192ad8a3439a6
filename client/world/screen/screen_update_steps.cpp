// The game screen's update steps that reach into other modules: the pending
// mount summon, the click latches, and the named steps of modules still to
// come.
#include "client/world/screen/screen_update_steps.h"

#include "client/base/static_reset.h"
#include "client/core/game.h"
#include "client/core/game_mode_manager.h"
#include "client/effects/engine/effect_manager.h"
#include "client/effects/weather/weather_fx.h"
#include "client/map3d/map3d.h"
#include "client/media/voice_notes.h"
#include "client/render/backend.h"
#include "client/render/input.h"
#include "client/ui/frontend/update_notices.h"
#include "client/ui/hud/hud_services.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/chat/chat_manager.h"
#include "client/map3d/view/camera_input.h"
#include "client/windows/mounts/mount_window.h"
#include "client/world/screen/auto_mount_summon.h"
#include "client/world/screen/screen_on_game.h"

namespace update_steps {
namespace {

// These steps run once per frame and mostly forward to the module that owns the work, skipping it
// when that module's object is absent. The mount step keeps its progress in a pending request that
// survives between frames. The click filters share a pattern: raw_buttons gives the physical
// state, a withhold function updates one pair of latches, and the left and right bytes are cleared
// in place so that later readers see no click. Each of the three latch pairs lives for the whole
// process and is cleared by the registered static reset.
bool pointer_over_window(int x, int y) {
  Screen_OnGame* screen = get_game_screen();
  const DialogManager* dialogs = screen != nullptr ? screen->dialogs() : nullptr;
  return dialogs != nullptr && dialogs->is_point_over_dialog(x, y);
}

constexpr std::uint32_t kMountRetryMs = 999;
constexpr int kMouseLeft = 0;
constexpr int kMouseRight = 1;

ClickLatches g_notice_latches;
ClickLatches g_view3d_latches;
ClickLatches g_menu_latches;

void reset_latches() {
  g_notice_latches = ClickLatches{};
  g_view3d_latches = ClickLatches{};
  g_menu_latches = ClickLatches{};
}
// The constant exists for its initializer, which registers the reset when the program's statics
// are set up.
[[maybe_unused]] const bool kLatchesReset = qm::shared::register_static_reset(reset_latches);

// A latched button is withheld for the frame and lets go once it is up.
void release_when_up(bool& latched, bool down, std::uint8_t& button) {
  if (!latched) return;
  // The button is cleared before the latch is let go, so the frame of the release is withheld too
  // and only the next one passes.
  button = 0;
  if (!down) latched = false;
}

}  // namespace

void step_pending_mount(AutoMountSummon& pending, std::uint32_t now, bool mounted,
                        const std::function<bool(int mount_id)>& summon) {
  if (pending.mount_id == 0) return;
  // The signed difference keeps working when the 32-bit clock wraps: now 0xFFFFFFF0 against
  // deadline 0x10 gives -32, which is not yet past. The deadline millisecond itself is still in
  // time.
  const bool past_deadline = static_cast<std::int32_t>(now - pending.deadline_ms) > 0;
  if (past_deadline || mounted) {
    pending.mount_id = 0;
    return;
  }
  // A last_attempt_ms of 0 means no attempt yet. After one at 5000, 5999 is still refused and 6000
  // goes through.
  if (pending.last_attempt_ms != 0 && now - pending.last_attempt_ms <= kMountRetryMs) return;
  // The time is noted whether or not the summon succeeds; its result is ignored, and the request
  // stays pending until the deadline or the mounted state ends it.
  pending.last_attempt_ms = now;
  if (summon) summon(pending.mount_id);
}

void summon_pending_mount(CGame* game, std::uint32_t now) {
  // Done once the server reports the mount summoned and ridden.
  const bool mounted = game != nullptr && game->mount_state.summoned && game->mount_state.riding;
  step_pending_mount(auto_mount_summon(), now, mounted, [game](int id) {
    return game != nullptr && summon_mount_by_type(*game, id);
  });
}

RawButtons raw_buttons() {
  RawButtons raw;
  const qm::shared::render::IInput* input = qm::shared::render::get_input();
  // Without an input back-end everything reads as up, which also makes release_when_up let go of
  // its latches.
  if (input == nullptr) return raw;
  raw.left_pressed = input->was_mouse_pressed(kMouseLeft);
  raw.right_pressed = input->was_mouse_pressed(kMouseRight);
  raw.left_down = input->is_mouse_down(kMouseLeft);
  raw.right_down = input->is_mouse_down(kMouseRight);
  return raw;
}

ClickLatches& notice_latches() { return g_notice_latches; }
ClickLatches& view3d_latches() { return g_view3d_latches; }
ClickLatches& menu_latches() { return g_menu_latches; }

void withhold_notice_clicks(ClickLatches& latches, bool notice_takes_mouse, const RawButtons& raw,
                            std::uint8_t& left, std::uint8_t& right) {
  // Only a press that starts over the notice latches. A button already held when the pointer moves
  // onto it is left alone, while one pressed on it stays withheld after the pointer leaves.
  if (notice_takes_mouse) {
    if (raw.left_pressed) latches.left = true;
    if (raw.right_pressed) latches.right = true;
  }
  release_when_up(latches.left, raw.left_down, left);
  release_when_up(latches.right, raw.right_down, right);
}

void withhold_clicks_while(ClickLatches& latches, bool holding, const RawButtons& raw,
                           std::uint8_t& left, std::uint8_t& right) {
  // Latches are only set here, never released, so a button let go during the hold stays latched
  // until the first call after it, which clears that button once more.
  if (holding) {
    if (left != 0) latches.left = true;
    if (right != 0) latches.right = true;
    left = 0;
    right = 0;
    return;
  }
  release_when_up(latches.left, raw.left_down, left);
  release_when_up(latches.right, raw.right_down, right);
}

void withhold_menu_clicks(ClickLatches& latches, bool open, const RawButtons& raw,
                          std::uint8_t& left, std::uint8_t& right) {
  const auto hold = [open](bool& latched, bool down, std::uint8_t& button) {
    // Release is tested before latching, and needs both signs. Press with the menu open: latched.
    // Menu closes with the button still down: still cleared. Button 0 and not down: let go.
    if (button == 0 && !down) latched = false;
    if (button != 0 && open) latched = true;
    if (latched) button = 0;
  };
  hold(latches.left, raw.left_down, left);
  hold(latches.right, raw.right_down, right);
}

bool oathmere_menu_open(const CGame& game) { return game.oathmere_menu_open != 0; }

bool update_notice_takes_mouse(int x, int y) {
  // The cast gives null both when no overlay is up and when another kind of overlay is.
  const auto* notice = dynamic_cast<const Overlay_UpdateAvailable*>(
      GameModeManager::instance().overlay());
  return notice != nullptr && notice->covers_point(x, y);
}

void map_flyovers(Screen_OnGame& screen) { screen.update_flyovers(); }
void landmark_object(Screen_OnGame& screen) { screen.update_landmark(); }

void trap_bar_step(CGame& game) { game.update_traps(); }
void map3d_camera_drag(CGame&, int mouse_x, int mouse_y) {
  const qm::shared::render::IInput* input = qm::shared::render::get_input();
  if (input == nullptr) return;
  map3d::update_camera_drag(mouse_x, mouse_y, input->is_mouse_down(2), input->is_ctrl_down(),
                            pointer_over_window(mouse_x, mouse_y));
}
void map3d_wheel_zoom(CGame&, int mouse_x, int mouse_y, int wheel) {
  qm::shared::render::IInput* input = qm::shared::render::get_input();
  // The zoom call stands first so that it runs even without an input back-end; the wheel is reset
  // only when that call returns true.
  if (map3d::update_map3d_wheel_zoom(wheel, pointer_over_window(mouse_x, mouse_y)) && input != nullptr) {
    input->reset_wheel();
  }
}
void chat_voice_inventory_step(CGame& game) {
  ChatManager::instance().flush_log(static_cast<std::uint32_t>(game.now_ms));
  VoiceNotes& notes = VoiceNotes::instance();
  // The update comes before the request is taken, so a request raised by it can be sent in the
  // same frame.
  notes.update();
  if (notes.take_auto_send_request()) game.send_voice_note();
}
void text_input_caret_step(std::int32_t) {}
void effects_step(CGame& game) {
  if (game.effects != nullptr) game.effects->update();
}
void weather_step(CGame& game) { WeatherFx::instance().update(static_cast<std::uint32_t>(game.now_ms)); }
bool hud_piece_takes_click(CGame&, int, int) { return false; }
bool map3d_input_mode(const CGame&) { return map3d::camera_dragging(); }
void map3d_pick_ground(CGame&, int& x, int& y) { map3d::pick_ground(x, y); }

}  // namespace update_steps
