/*
 * Draws each visible label's translated name as a textured strip standing above the ground, turned
 * so that it reads from left to right. For each label the pass asks for its fade and texture,
 * samples the terrain, projects three probe points to choose the text direction, then builds the
 * slices and draws them. Projection reads shared view state, so the label origin has to be set to
 * the camera before the first point is projected and put back after the last. A label that fails a
 * step is skipped without affecting the others.
 */
#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/VertexArray.hpp>
#include <algorithm>
#include <cmath>

#include "client/core/game.h"
#include "client/render/text/font_table.h"
#include "client/render/view_projection.h"
#include "client/render/world_labels.h"
#include "client/world/teleport/teleport_areas.h"
#include "client/world/teleport/teleport_labels.h"

namespace qm::client::teleport_labels {

namespace render = qm::shared::render;

namespace {

// Height of the plate's vertical middle above the ground, since build_plate spreads the corners
// half a plate up and half down from it.
constexpr float kLift = 95.0f;
constexpr float kProbe = 20.0f;
// With the camera-right probe 20 pixels long on screen, the label's own probe must reach 8 or the
// plate turns to the camera.
constexpr float kTurnRatio = 0.4f;
// World units per texture pixel: a texture 200 pixels wide makes a plate 70 units long.
constexpr float kUnitsPerPixel = 0.35f;
// Texture coordinates run linearly inside a 2D triangle, so under perspective one large quad would
// bend the text; narrow slices keep the error small.
constexpr int kSlices = 6;

// The flat projection of the plate points is relative to the camera while
// the plates draw; the earlier origin comes back afterwards.
class PlateOrigin {
 public:
  PlateOrigin(float x, float y) {
    render::ViewProjectionState& s = render::view_projection_state();
    saved_x_ = s.label_view_origin_x;
    saved_y_ = s.label_view_origin_y;
    s.label_view_origin_x = x;
    s.label_view_origin_y = y;
  }
  // Runs on every way out of the drawing function, so later users of the shared state see their
  // own origin again.
  ~PlateOrigin() {
    render::ViewProjectionState& s = render::view_projection_state();
    s.label_view_origin_x = saved_x_;
    s.label_view_origin_y = saved_y_;
  }
  // A copy would restore the origin a second time, possibly over a newer value.
  PlateOrigin(const PlateOrigin&) = delete;
  PlateOrigin& operator=(const PlateOrigin&) = delete;

 private:
  float saved_x_ = 0.0f;
  float saved_y_ = 0.0f;
};

float length(float x, float y) { return std::sqrt(x * x + y * y); }

struct Point {
  float x = 0.0f;
  float y = 0.0f;
};

bool project(float x, float y, float height, Point& out) {
  return project_point(x, y, height, out.x, out.y);
}

// Fills the six slices of a plate; false when any corner does not project.
bool build_plate(sf::VertexArray& vertices, const TeleportLabel& label, float dir_x, float dir_y,
                 float base, float along, float upward, unsigned width, unsigned height,
                 std::uint8_t alpha) {
  // The caller reuses one array for all labels, so the previous plate's vertices must go first.
  // After a false return the array may hold only some slices and must not be drawn.
  vertices.clear();
  const sf::Color colour(255, 255, 255, alpha);
  const float uv[4][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
  for (int i = 0; i < kSlices; ++i) {
    // Slice 2 covers u from 2/6 to 3/6, and its right edge is the left edge of slice 3, so no gap
    // shows.
    const float u0 = static_cast<float>(i) / kSlices;
    const float u1 = static_cast<float>(i + 1) / kSlices;
    sf::Vertex corners[4];
    for (int k = 0; k < 4; ++k) {
      const float u = uv[k][0] == 0.0f ? u0 : u1;
      const float v = uv[k][1];
      Point p;
      // Offsets are centred on the label: with a unit direction and along = 70, u = 0 lies 35
      // units before it and u = 1 lies 35 after. v = 0, the top of the texture, gets the greatest
      // height.
      if (!project(label.x + (u - 0.5f) * dir_x * along, label.y + (u - 0.5f) * dir_y * along,
                   base + (0.5f - v) * upward, p)) {
        return false;
      }
      // SFML takes these texture coordinates in pixels, hence the scaling by the texture size.
      corners[k] = sf::Vertex({p.x, p.y}, colour,
                              {u * static_cast<float>(width), v * static_cast<float>(height)});
    }
    // Two triangles share the diagonal from corner 0 to corner 2, giving 36 vertices for a whole
    // plate.
    for (const int k : {0, 1, 2, 0, 2, 3}) vertices.append(corners[k]);
  }
  return true;
}

}  // namespace

void draw_name_plates(CGame& game, OverlayCanvas& canvas) {
  const std::vector<TeleportLabel>& list = labels();
  if (list.empty()) return;
  const auto camera_x = static_cast<float>(game.camera.x);
  const auto camera_y = static_cast<float>(game.camera.y);
  // Must stay alive for the whole loop, because both the probes and the plate corners are
  // projected relative to it.
  const PlateOrigin origin(camera_x, camera_y);
  const render::ViewProjectionState& view = render::view_projection_state();
  const bool in3d = render::hd_sprites_enabled();
  static sf::VertexArray vertices(sf::Triangles);

  for (std::size_t i = 0; i < list.size(); ++i) {
    const TeleportLabel label = list[i];
    LabelBox box;
    box.x = label.x - camera_x;
    box.y = label.y - camera_y;
    box.w = 60.0f;
    box.h = 30.0f;
    box.extent = 64.0f;
    box.fade_key = label.fade_key;
    if (!box_visible(box)) continue;
    // Touched only after the visibility test, so this pass does not touch the fade of a label out
    // of view.
    const float o = fade(label.fade_key, true);
    // Written as a negation so that a NaN fade is skipped as well.
    if (!(o > 0.0f)) continue;

    unsigned width = 0;
    unsigned height = 0;
    const char* shown = qm::shared::text::translate_text(label.text.c_str());
    const sf::Texture* texture = canvas.plate(shown ? shown : label.text, width, height);
    if (texture == nullptr) continue;

    float ground = 0.0f;
    if (in3d && view.terrain_height) {
      // The height lookup uses the view's own origin: a label at 1100 with the camera at 1000 and
      // a view origin of 50 is looked up at 150.
      ground = view.terrain_height(label.x - camera_x + view.world_origin_x,
                                   label.y - camera_y + view.world_origin_y);
    }
    const float base = ground + kLift;
    // The flat view has no turned camera, so its right direction is simply the x axis.
    const float cam_x = in3d ? view.right.x : 1.0f;
    const float cam_y = in3d ? view.right.y : 0.0f;

    Point p0;
    Point p1;
    Point p2;
    if (!project(label.x, label.y, base, p0) ||
        !project(label.x + kProbe * label.dir_x, label.y + kProbe * label.dir_y, base, p1) ||
        !project(label.x + kProbe * cam_x, label.y + kProbe * cam_y, base, p2)) {
      continue;
    }

    float dir_x = label.dir_x;
    float dir_y = label.dir_y;
    const float probe_span = length(p2.x - p0.x, p2.y - p0.y);
    if (probe_span > 0.0f && length(p1.x - p0.x, p1.y - p0.y) < kTurnRatio * probe_span) {
      // The text would read into the screen: it faces the camera instead.
      const float c = length(cam_x, cam_y);
      // Scaled to length 1, as the plate's width depends on it; a right vector with almost no
      // ground part falls back to the x axis.
      dir_x = c > 0.0001f ? cam_x / c : 1.0f;
      dir_y = c > 0.0001f ? cam_y / c : 0.0f;
    } else if (p0.x > p1.x) {
      // Never right to left.
      dir_x = -dir_x;
      // Both components flip together, so the plate stays on the same line and only its reading
      // direction changes.
      dir_y = -dir_y;
    }

    // Clamped first because converting an out-of-range float to a byte is undefined; 0.5 becomes
    // 127.
    const auto alpha = static_cast<std::uint8_t>(std::clamp(o, 0.0f, 1.0f) * 255.0f);
    if (!build_plate(vertices, label, dir_x, dir_y, base,
                     static_cast<float>(width) * kUnitsPerPixel,
                     static_cast<float>(height) * kUnitsPerPixel, width, height, alpha)) {
      continue;
    }
    canvas.draw(vertices, sf::RenderStates(sf::BlendAlpha, sf::Transform::Identity, texture,
                                           nullptr));
  }
}

const sf::Texture* plate_texture(const std::string& text) {
  return render::get_world_label_texture(text.c_str());
}

// Gives null until the glow texture is loaded, so callers test the pointer and need not ask about
// loading.
const sf::Texture* sparkle_texture() {
  const sf::Texture& texture = render::get_glow_texture();
  return render::glow_texture_loaded() ? &texture : nullptr;
}

bool project_point(float world_x, float world_y, float height, float& out_x, float& out_y) {
  return render::project_label_point(world_x, world_y, height, out_x, out_y);
}

}  // namespace qm::client::teleport_labels
