/*
 * Chooses and draws the lighting of a frame by the darkness kind of the map. Kind 1 blends a sun
 * pass with the night composite by the eased night level, and falls back to a multiplied darkness
 * buffer when the composite cannot draw at night. Kind 2 uses the darkness buffer alone. That
 * buffer is a cached base, onto which the lights, the reveal and the torch are worked in a second
 * copy. Both entry points empty the light lists as they leave, so lights have to be queued anew
 * for each frame.
 */
#include "client/effects/lighting/scene_lighting.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "client/assets/clock.h"
#include "client/base/static_reset.h"
#include "client/core/game.h"
#include "client/core/settings/config_manager.h"
#include "client/effects/fixtures/light_batches.h"
#include "client/effects/fixtures/light_fixture_draw.h"
#include "client/effects/lighting/map_darkness.h"
#include "client/effects/lighting/map_exploration.h"
#include "client/effects/lighting/night_composite.h"
#include "client/effects/lighting/sun_pass.h"
#include "client/effects/weather/weather_fx.h"
#include "client/effects/lighting/world_lights.h"
#include "client/effects/world_fx/fire_torch.h"
#include "client/map3d/view/switch_state.h"
#include "client/map3d/world_turn_view.h"
#include "client/render/renderer.h"
#include "client/render/screen_layout.h"

namespace {

constexpr int kNight = 2;
constexpr int kMultiply = 2;
constexpr int kAdditive = 1;

// Replacements for the sun pass and the composite. An unset one means the built-in pass runs, and
// a static reset brings both back to that.
ScenePasses& passes() {
  static ScenePasses p;
  return p;
}

void run_sun_pass(CGame* game, float amount) {
  if (passes().sun) {
    passes().sun(game, amount);
  } else {
    draw_sun_pass(game, amount);
  }
}

bool run_night_composite(CGame* game, float amount) {
  return passes().composite ? passes().composite(game, amount) : draw_night_composite(game, amount);
}

// base is kept between frames together with the kind, size and centre it was built for, while work
// is overwritten whenever something has to be added to it.
struct DarknessBuffers {
  std::vector<std::uint8_t> base;
  std::vector<std::uint8_t> work;
  bool built = false;
  int kind = -1;
  int width = 0;
  int height = 0;
  float centre_x = 0.0f;
  float centre_y = 0.0f;
  int builds = 0;
};

DarknessBuffers& buffers() {
  static DarknessBuffers b;
  return b;
}
[[maybe_unused]] const bool kBuffersReset = qm::shared::register_static_reset([] {
  buffers() = DarknessBuffers{};
  passes() = ScenePasses{};
});

// Empties both light lists whichever way the pass ends.
struct ClearLightsOnExit {
  ~ClearLightsOnExit() { clear_light_lists(); }
};

// The player's light in buffer pixels: the screen centre, or where the 3D
// view shows the focus.
void light_centre(int layout_width, int layout_height, int width, int height, float& cx,
                  float& cy) {
  cx = static_cast<float>(width) / 2.0f;
  cy = static_cast<float>(height) / 2.0f;
  const WorldTurnView& view = world_turn_view();
  // Without an active turned view the centre set above stands, as it does when the projection
  // below fails or is not finite.
  if (!map3d::is_active() || !view.on || !(view.view_width > 0.0f) || !(view.view_height > 0.0f)) {
    return;
  }
  const float px = view.origin_x + view.focus_x;
  const float py = view.origin_y + view.focus_y + map3d::para_height(view.origin_x + view.focus_x,
                                                                        view.origin_y + view.focus_y);
  float sx = 0.0f;
  float sy = 0.0f;
  float depth = 0.0f;
  if (!project_to_screen(view, px, py, map3d::ground_height(px, py), sx, sy, depth)) return;
  // Scales from view to layout size and halves for the buffer: with both 800 wide, a focus at 400
  // lands on buffer pixel 200.
  const float x = static_cast<float>(layout_width) * sx / view.view_width * 0.5f;
  const float y = static_cast<float>(layout_height) * sy / view.view_height * 0.5f;
  if (std::isfinite(x) && std::isfinite(y)) {
    cx = x;
    cy = y;
  }
}

void darkness_buffer_path(CGame* game, int kind) {
  const qm::shared::render::ScreenLayout& layout = qm::shared::render::get_screen_layout();
  const int width = layout.logical_width / 2;
  const int height = layout.logical_height / 2;
  if (width < 1 || height < 1 || layout.logical_width < 1 || layout.logical_height < 1) return;
  float cx = 0.0f;
  float cy = 0.0f;
  light_centre(layout.logical_width, layout.logical_height, width, height, cx, cy);

  DarknessBuffers& b = buffers();
  // Building visits each pixel, so movement of up to one pixel is tolerated. The comparison is
  // with the centre of the last build, not of the last frame, so a slow drift adds up and still
  // triggers a rebuild.
  if (!b.built || b.kind != kind || b.width != width || b.height != height ||
      std::fabs(b.centre_x - cx) > 1.0f || std::fabs(b.centre_y - cy) > 1.0f) {
    build_darkness_base(b.base, width, height, darkness_profiles()[kind == 2 ? 1 : 0], cx, cy);
    b.built = true;
    b.kind = kind;
    b.width = width;
    b.height = height;
    b.centre_x = cx;
    b.centre_y = cy;
    ++b.builds;
  }

  const auto now = static_cast<std::uint32_t>(qm::shared::get_time_ms());
  const float t = kind == 2 ? std::clamp(MapExploration::reveal_progress(), 0.0f, 1.0f) : 0.0f;
  const bool lit = kind == 2 && fire_torch_light_visible(now);
  const std::uint8_t* result = b.base.data();
  // With nothing to add, the cached base is drawn as it is and the copy is saved.
  if (!world_lights().empty() || t > 0.0f || lit) {
    compose_darkness(b.base, b.work, width, height, world_lights(), t);
    if (lit) {
      // Has to follow compose_darkness, which starts by overwriting work with the base. The centre
      // is doubled to turn buffer pixels into logical ones.
      fire_torch_reveal(b.work.data(), b.work.size(), width, height, layout.logical_width,
                        layout.logical_height, 2.0f * cx, 2.0f * cy, now);
    }
    result = b.work.data();
  }
  game->renderer->draw_pixels(0, 0, layout.logical_width, layout.logical_height, result, width,
                              height, kMultiply);
  // Halos and the torch ring are drawn after the multiply so that it does not darken them. The
  // halos fade out as the reveal lifts the darkness.
  draw_light_halos(1.0f - t);
  if (kind == 2) {
    if (const std::uint8_t* ring = fire_torch_ring_glow(width, height, layout.logical_width,
                                                        layout.logical_height, 2.0f * cx,
                                                        2.0f * cy, now)) {
      game->renderer->draw_pixels(0, 0, layout.logical_width, layout.logical_height, ring, width,
                                  height, kAdditive);
    }
  }
}

}  // namespace

// darkness_buffer_path takes the second row for kind 2 and the first for any other kind.
const std::array<DarknessProfile, 2>& darkness_profiles() {
  static const std::array<DarknessProfile, 2> rows{{
      {70, 340, 56, 58, 74, 58, 112},
      {95, 300, 13, 30, 30, 38, 100},
  }};
  return rows;
}

int darkness_base_builds() { return buffers().builds; }

void set_scene_passes(ScenePasses p) { passes() = std::move(p); }

// Draws the lights into a copy of the base and then moves each colour toward white by fade,
// leaving alpha alone. At fade 0.5 k is 127, so 55 becomes 55 + 200 * 127 / 255 = 154; at 1 every
// colour is 255 and the multiply has no effect.
void compose_darkness(const std::vector<std::uint8_t>& base, std::vector<std::uint8_t>& work,
                      int width, int height, const std::vector<WorldLight>& lights, float fade) {
  work = base;
  if (work.size() < static_cast<std::size_t>(std::max(width, 0)) * std::max(height, 0) * 4) return;
  for (const WorldLight& light : lights) splat_light(work.data(), width, height, light);
  if (!(fade > 0.0f)) return;
  const int k = static_cast<int>(std::min(fade, 1.0f) * 255.0f);
  for (std::size_t i = 0; i < work.size(); i += 4) {
    for (std::size_t c = 0; c < 3; ++c) {
      const int p = work[i + c];
      work[i + c] = static_cast<std::uint8_t>(p + (255 - p) * k / 255);
    }
  }
}

// Fills the buffer with the dark tint and a round light at the centre. Brightness is full up to
// core, falls to 0.75 at inner and to 0 at the radius. The two slopes meet at 0.75, so no ring
// shows.
void build_darkness_base(std::vector<std::uint8_t>& buffer, int width, int height,
                         const DarknessProfile& row, float centre_x, float centre_y) {
  if (width < 1 || height < 1) {
    buffer.clear();
    return;
  }
  buffer.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 255);
  const float dark = static_cast<float>(row.darkness) / 100.0f;
  // The profile radius is in logical pixels and the buffer has half of them. The lower bound keeps
  // the division by radius valid.
  const float radius = std::max(static_cast<float>(row.radius) * 0.5f, 0.1f);
  // The cap of 0.95 leaves room for the outer slope. A profile value of 50 gives inner = 0.45 and
  // core = 0.1575.
  const float inner =
      std::min(std::max(static_cast<float>(row.inner) / 100.0f * 0.9f, 0.0f), 0.95f);
  const float gain = static_cast<float>(row.gain) / 100.0f;
  const float colour[3] = {static_cast<float>(row.red), static_cast<float>(row.green),
                           static_cast<float>(row.blue)};
  float base[3];
  // Mixes the tint with white by darkness: a black tint at darkness 50 gives 0.5 * 255 = 127.5
  // before gain.
  for (int c = 0; c < 3; ++c) base[c] = (colour[c] / 255.0f * dark * 0.9f + (1.0f - dark)) * 255.0f;
  const float core = 0.35f * inner;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const float dx = static_cast<float>(x) + 0.5f - centre_x;
      const float dy = static_cast<float>(y) + 0.5f - centre_y;
      const float d = std::sqrt(dx * dx + dy * dy) / radius;
      float light = 0.0f;
      if (d >= 1.0f || !std::isfinite(d)) {
        light = 0.0f;
      } else if (d <= core) {
        light = 1.0f;
      } else if (d <= inner) {
        light = 1.0f - (d - core) / std::max(inner - core, 0.0001f) * 0.25f;
      } else {
        light = (1.0f - (d - inner) / std::max(1.0f - inner, 0.0001f)) * 0.75f;
      }
      std::uint8_t* p = buffer.data() + (static_cast<std::size_t>(y) * width + x) * 4;
      for (int c = 0; c < 3; ++c) {
        p[c] = static_cast<std::uint8_t>(std::min((light * 255.0f + base[c]) * gain, 255.0f));
      }
      p[3] = 255;
    }
  }
}

void draw_scene_lighting(CGame* game) {
  // Declared before the first check so that the lists are emptied on every return, even without a
  // game or renderer.
  ClearLightsOnExit clear;
  if (game == nullptr || game->renderer == nullptr) return;
  const std::string& name = game->map_key;
  const int kind = map_darkness_kind(name);
  const bool night = WeatherFx::instance().day_phase() == kNight;
  // Called for every kind, with target 0 unless it is night on a kind 1 map, and before the night
  // level is read below.
  approach_night_level(name, kind == 1 && night ? 1.0f : 0.0f);
  if (kind == 1) {
    // The sun gives way as night comes: at a night share of 0.25 it runs at 75 % of its amount.
    // The weather graphics setting switches off only this pass here, not the night.
    const float sun = sun_amount() * (1.0f - smoothstep());
    if (sun > 0.0f && ConfigManager::get().display.gfxWeather) run_sun_pass(game, sun);
    if (!night && night_level() <= 0.0f) return;
    const float n = smoothstep();
    if (n <= 0.0f) return;
    if (run_night_composite(game, n)) {
      draw_light_halos(n);
      return;
    }
    // The buffer has no strength setting for twilight, so the fallback is used only while it is
    // night and not while the level eases back to day.
    if (!night) return;
    darkness_buffer_path(game, kind);
    return;
  }
  if (kind != 2 || !darkness_active(2)) return;
  darkness_buffer_path(game, kind);
}

void draw_select_screen_lighting(CGame* game, const std::string& map_name) {
  ClearLightsOnExit clear;
  if (game == nullptr || game->renderer == nullptr || map_darkness_kind(map_name) != 1) return;
  approach_night_level(map_name, light_level() < 2 ? 0.0f : 1.0f);
  // The selection scene is always seen through the turned view.
  struct ForcedView {
    // Member initialisers run before the constructor body, so this saves the old value before it
    // is overwritten. The destructor puts it back on leaving the function.
    bool was_on = world_turn_view().on;
    ForcedView() {
      world_turn_view().on = true;
      world_turn_view_forced() = true;
    }
    ~ForcedView() {
      world_turn_view().on = was_on;
      world_turn_view_forced() = false;
    }
  } forced;
  queue_select_light_batches(map_name, light_level() > 1);
  const float n = smoothstep();
  const float sun = sun_amount() * (1.0f - n);
  if (sun > 0.0f) run_sun_pass(game, sun);
  // The result is not used: there is no buffer fallback here, so without the composite the scene
  // stays undarkened.
  if (n > 0.0f) run_night_composite(game, n);
  // Comes after both passes, so the queued batches are drawn on top of the shaded scene.
  draw_pending_light_batches(game);
}
