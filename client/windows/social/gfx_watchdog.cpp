/*
 * Counts game frames over a minute and opens the graphics hint when the average is too low. Each
 * tick passes through a restart check, a one-minute warm-up and then the measured minute, with the
 * progress kept in one shared FrameWatch. Time and focus come from replaceable functions, or from
 * the steady clock and the game window when those are empty.
 */
#include "client/windows/social/gfx_watchdog.h"

#include <chrono>
#include <string>

#include "client/base/logger.h"
#include "client/core/game.h"
#include "client/core/settings/config_manager.h"
#include "client/render/backend.h"
#include "client/render/window.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/social/dialog_box_gfx_hint.h"
#include "client/windows/social/gfx_hint_texts.h"
#include "client/world/screen/screen_on_game.h"

namespace {

constexpr std::uint32_t kMaxFrameGapMs = 2000;
constexpr std::uint32_t kMinuteMs = 60000;
constexpr int kSlowFps = 40;
constexpr int kMainChannel = 0;

struct FrameWatch {
  std::uint32_t last_tick = 0;
  std::uint32_t warmup_start = 0;
  std::uint32_t measure_start = 0;
  std::int32_t frame_count = 0;
  std::int32_t last_fps = 0;
  bool origin_set = false;
  std::uint64_t origin = 0;
};

FrameWatch& state() {
  static FrameWatch s;
  return s;
}

std::function<std::uint64_t()>& clock_source() {
  static std::function<std::uint64_t()> f;
  return f;
}
std::function<bool()>& focus_source() {
  static std::function<bool()> f;
  return f;
}

std::uint64_t steady_ms() {
  if (clock_source()) return clock_source()();
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::steady_clock::now().time_since_epoch())
                                        .count());
}

// Milliseconds since the first read, as the watchdog's u32 arithmetic wants.
std::uint32_t watchdog_now() {
  FrameWatch& s = state();
  const std::uint64_t now = steady_ms();
  if (!s.origin_set) {
    s.origin_set = true;
    s.origin = now;
  }
  // Subtracting the origin first keeps the value small: an origin of 5,000,000 and a reading of
  // 5,060,000 give 60,000.
  return static_cast<std::uint32_t>(now - s.origin);
}

bool window_focused() {
  if (focus_source()) return focus_source()();
  const qm::shared::render::IWindow* window = qm::shared::render::get_window();
  return window != nullptr && window->has_focus();
}

DialogManager* game_windows() {
  Screen_OnGame* screen = get_game_screen();
  return screen != nullptr ? screen->dialogs() : nullptr;
}

}  // namespace

int gfx_last_fps() { return state().last_fps; }

int gfx_offered_preset() {
  const ConfigManager& config = ConfigManager::get();
  const int current = config.get_graphics_preset();
  // Custom settings get the best preset that lowers none of them.
  if (current < 0) return config.highest_graphics_preset_within();
  // Preset 0 gives -1, which makes the tick return before it measures anything.
  return current - 1;
}

void gfx_watchdog_tick() {
  const ConfigManager& config = ConfigManager::get();
  if (config.display.gfxHintDone) return;
  if (gfx_offered_preset() < 0) return;
  FrameWatch& s = state();
  const std::uint32_t c = watchdog_now();
  // The first frame and a gap of over two seconds both restart warm-up and measurement. The
  // unsigned difference stays right when the 32-bit clock wraps.
  if (s.last_tick == 0 || c - s.last_tick > kMaxFrameGapMs) {
    s.warmup_start = c;
    s.measure_start = c;
    s.frame_count = 0;
  }
  s.last_tick = c;

  DialogManager* windows = game_windows();
  if (window_focused()) {
    if (windows != nullptr && windows->is_enabled(DialogBox_GfxHint::kId)) return;
    // During warm-up frames fall through to the reset at the bottom, so the measured minute opens
    // at the last warm-up frame and a first result takes about two minutes.
    if (c - s.warmup_start >= kMinuteMs) {
      ++s.frame_count;
      if (c - s.measure_start < kMinuteMs) return;
      // The divisor is at least 60000 here. The division truncates: 2100 frames in 60010 ms give
      // 34.
      s.last_fps = static_cast<std::int32_t>(static_cast<std::uint64_t>(s.frame_count) * 1000 / (c - s.measure_start));
      s.measure_start = c;
      s.frame_count = 0;
      if (s.last_fps >= kSlowFps) return;
      if (qm::logger::is_enabled(qm::logger::log)) {
        qm::logger::write(kMainChannel, qm::logger::log,
                          std::string(gfx_hint_text::kLogSlow) + std::to_string(s.last_fps) +
                              gfx_hint_text::kLogFpsPreset + std::to_string(config.get_graphics_preset()) +
                              gfx_hint_text::kLogOffer + std::to_string(gfx_offered_preset()));
      }
      if (windows != nullptr) windows->enable_dialog(DialogBox_GfxHint::kId, 0, 0, 0, nullptr);
      return;
    }
  }
  // Reached during warm-up or without focus. The partial minute is dropped, but losing focus does
  // not repeat the warm-up while frames keep coming.
  s.frame_count = 0;
  s.measure_start = c;
}

void set_gfx_watchdog_sources(std::function<std::uint64_t()> steady, std::function<bool()> focused) {
  clock_source() = std::move(steady);
  focus_source() = std::move(focused);
}

// The replaced clock and focus functions live outside FrameWatch, so they survive this.
void reset_gfx_watchdog() { state() = FrameWatch{}; }
