// No 3D map is drawn yet: the view stays off unless a test sets it, the
// ground is flat, there are no models and batches have nowhere to go.
#include "client/map3d/view/switch_state.h"
#include "client/map3d/world_turn_view.h"

#include <utility>

#include "client/base/static_reset.h"

WorldTurnView& world_turn_view() {
  static WorldTurnView view;
  return view;
}

bool& world_turn_view_forced() {
  static bool forced = false;
  return forced;
}

bool world_turn_view_in_use() {
  return world_turn_view().on && (map3d::is_active() || world_turn_view_forced());
}

namespace {


map3d::BatchSink& batch_sink() {
  static map3d::BatchSink sink;
  return sink;
}

[[maybe_unused]] const bool kViewReset = qm::shared::register_static_reset([] {
  world_turn_view() = WorldTurnView{};
  world_turn_view_forced() = false;
  batch_sink() = nullptr;
});

}  // namespace

bool project_to_screen(const WorldTurnView& view, float x, float y, float height,
                       float& screen_x, float& screen_y, float& depth) {
  const float p[3] = {x - view.eye_x, y - view.eye_y, height - view.eye_height};
  auto dot = [&p](const float (&v)[3]) { return p[0] * v[0] + p[1] * v[1] + p[2] * v[2]; };
  depth = dot(view.forward);
  if (!(depth >= 16.0f)) {
    screen_x = -100000.0f;
    screen_y = -100000.0f;
    return false;
  }
  screen_x = dot(view.right) * view.f / depth + view.cx;
  const float y0 = view.cy - dot(view.up) * view.f / depth;
  screen_y = (y0 - view.pivot_row) * view.stretch + view.pivot_row;
  return true;
}

namespace map3d {


float ground_height(float x, float y) {
  const WorldTurnView& view = world_turn_view();
  return view.ground_height_at ? view.ground_height_at(x, y) : 0.0f;
}

float ground_value(float x, float y) {
  const WorldTurnView& view = world_turn_view();
  return view.ground_value_at ? view.ground_value_at(x, y) : 0.0f;
}

bool on_raised_surface(float x, float y) {
  const WorldTurnView& view = world_turn_view();
  return view.raised_surface_at ? view.raised_surface_at(x, y) : false;
}


void submit_batch(std::uint8_t kind, const void* texture,
                  const std::vector<BatchVertex>& vertices) {
  if (batch_sink()) batch_sink()(kind, texture, vertices);
}

void set_batch_sink(BatchSink sink) { batch_sink() = std::move(sink); }

}  // namespace map3d
