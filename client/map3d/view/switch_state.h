// Whether the map the player is on is drawn in 3D: the switch's state, the
// flags the HUD, minimap and effects read, and the clocks of the driver.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CGame;

namespace sf {
class RenderTarget;
}

namespace map3d {

struct tile_undo_t {
  std::uint16_t x = 0;
  std::uint16_t y = 0;
  std::uint16_t object_sprite = 0;
  std::uint16_t object_frame = 0;
};

struct switch_state_t {
  bool on = false;
  bool loading = false;
  bool gpu_failure_logged = false;
  float load_started = 0.0f;
  float fade = 0.0f;
  CGame* game = nullptr;
  std::int32_t applied_revision = 0;
  std::string map_name;
  std::string last_written_name;
  std::string preview_name;
  float next_prefetch_time = 0.0f;
  std::vector<tile_undo_t> tile_undo;
};
switch_state_t& switch_state();

// Seconds since the first call, from the steady clock.
float clock();
// The driver's two frame clocks (the fade's, and the view's and object
// fades'): seconds since their previous call, at most 0.1.
float fade_clock_dt();
float frame_clock_dt();

bool is_on();
bool is_loading();
// The 3D view is drawn this frame.
bool is_active();
// The current scene failed its GPU set-up.
bool gl_failed();
// A scene is current.
bool has_map();

// Outside the world, every frame: a preview map being read is built on the
// card 12 ms a frame. `target` is the renderer's target with a depth buffer.
void step_preview(sf::RenderTarget* target);
// After the world pass: the black overlay of a fade, placement words cleared.
void draw_fade();

}  // namespace map3d
