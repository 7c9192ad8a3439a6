// Process-wide, main thread only.
#include "client/ui/skin/skin_state.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <unordered_map>

#include "client/render/backend.h"

namespace {

struct Fade {
  bool on;
  float since;
};

float (*g_time_source)() = nullptr;

// Keyed by position: toggles are drawn again each frame at the same place.
std::unordered_map<std::uint64_t, Fade>& fades() {
  static std::unordered_map<std::uint64_t, Fade> map;
  return map;
}

// Once the map holds more than this, the next lookup drops every entry, and toggles in mid-fade
// jump to their final state.
constexpr std::size_t kMaxFades = 512;
constexpr float kFadeSeconds = 0.1f;

}  // namespace

float ui_time_seconds() {
  if (g_time_source != nullptr) return g_time_source();
  static const auto epoch = std::chrono::steady_clock::now();
  return std::chrono::duration<float>(std::chrono::steady_clock::now() - epoch).count();
}

void set_ui_time_source(float (*source)()) { g_time_source = source; }

float ui_toggle_fade(int x, int y, bool on) {
  const float t = ui_time_seconds();
  auto& map = fades();
  // Positions of closed windows would otherwise pile up.
  if (map.size() > kMaxFades) map.clear();
  // Going through uint32 keeps a negative y from sign-extending over the half that holds x.
  const std::uint64_t key =
      static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32 | static_cast<std::uint32_t>(y);
  auto it = map.find(key);
  if (it == map.end()) {
    // Backdated by more than kFadeSeconds, so the fade already counts as finished on the next
    // frame.
    map.emplace(key, Fade{on, t - 1.0f});
    return on ? 1.0f : 0.0f;
  }
  Fade& fade = it->second;
  // A flip restarts the full fade from the opposite end, even in mid-fade. 0.05 s after switching
  // on the result is 0.5; switching off then starts again from 1.
  if (fade.on != on) fade = Fade{on, t};
  const float p = std::clamp((t - fade.since) / kFadeSeconds, 0.0f, 1.0f);
  return on ? p : 1.0f - p;
}

void reset_ui_toggle_fades() { fades().clear(); }

bool ui_left_mouse_down() {
  const qm::shared::render::IInput* input = qm::shared::render::get_input();
  return input != nullptr && input->is_mouse_down_this_frame(0);
}
