/*
 * Draws the gravestones of a tile and the label of the stone under the mouse. The tile call draws
 * each living stone with its portrait and dust, and leaves the one under the mouse in the shared
 * hover record. The label call reads and clears that record, so it has to come after the tiles of
 * the same frame; it also removes expired markers from the list. Draw hooks, when set, take the
 * place of the sheet, the portrait and the quad output.
 */
#include "client/windows/graves/grave_markers.h"

#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/VertexArray.hpp>

#include <algorithm>
#include <cmath>
#include <string>

#include "client/assets/clock.h"
#include "client/assets/sfml_sprite.h"
#include "client/base/logger.h"
#include "client/base/static_reset.h"
#include "client/core/game.h"
#include "client/core/game_queries.h"
#include "client/effects/engine/effect_manager.h"
#include "client/render/backend.h"
#include "client/render/sfml_renderer.h"
#include "client/render/sprite_hooks.h"
#include "client/render/text/styled_text.h"
#include "client/render/view_projection.h"
#include "client/windows/graves/grave_portrait.h"
#include "client/map3d/view/camera_input.h"

namespace grave {
namespace {

namespace render = qm::shared::render;
using qm::shared::sprite::FrameRect;

constexpr float kPi = 3.14159265358979f;
// In radians, as std::sin and std::cos take them: 4 degrees here and 38 degrees for the pitch
// below.
constexpr float kTilt = 0.06981317f;
constexpr float kPitch = 0.6632251f;
constexpr float kFaceScale = 37.44f;
constexpr int kTile = 32;
constexpr char kRip[] = "R.I.P. ";

struct GraveState {
  GraveDrawHooks hooks;
};

GraveState& state() {
  static GraveState s;
  return s;
}

[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] { state() = {}; });

std::uint32_t now_ms() { return static_cast<std::uint32_t>(qm::shared::get_time_ms()); }

// Unsigned subtraction gives the right age even when the 32-bit clock wraps between the two times.
bool alive(const GraveMarker& m, std::uint32_t now) { return now - m.created_ms < m.lifetime_ms; }

// Puts the projection state back however the stone's drawing ends.
class AnchoredProjection {
 public:
  AnchoredProjection(float x, float y, bool occlusion) : saved_(render::save_sprite_draw_state()) {
    render::SpriteDrawState anchored = saved_;
    // Starting from default options keeps the caller's view settings out of the stone's drawing;
    // the rest of the saved state carries over.
    anchored.options = render::ViewOptions{};
    anchored.options.anchor_locked = true;
    anchored.options.anchor_x = x;
    anchored.options.anchor_y = y;
    anchored.options.terrain_lift = occlusion;
    render::restore_sprite_draw_state(anchored);
  }
  ~AnchoredProjection() { render::restore_sprite_draw_state(saved_); }
  // A copy would put the saved state back a second time, at the wrong moment.
  AnchoredProjection(const AnchoredProjection&) = delete;
  AnchoredProjection& operator=(const AnchoredProjection&) = delete;

 private:
  render::SpriteDrawState saved_;
};

// The stone sheet as the drawing needs it: frames and texture.
struct StoneSheet {
  const std::vector<FrameRect>* frames = nullptr;
  const sf::Texture* texture = nullptr;
  qm::shared::sprite::SFMLSprite* sprite = nullptr;
};

// Fills in the sheet, or returns false when it cannot be drawn yet. Four frames is the least that
// works, one for each weathering stage of a single facing.
bool stone_sheet(CGame& game, StoneSheet& out) {
  GraveDrawHooks& hooks = state().hooks;
  // With a frames hook the sprite stays null, which is why draw_marker tests it before touching
  // it.
  if (hooks.stone_frames) {
    out.frames = hooks.stone_frames();
    out.texture = hooks.stone_texture;
    return out.frames != nullptr && out.frames->size() >= 4;
  }
  if (render::get_renderer() == nullptr) return false;
  auto* sheet = dynamic_cast<qm::shared::sprite::SFMLSprite*>(game.sprites.get(kStoneSprite));
  if (sheet == nullptr || sheet->frame_count() < 4) return false;
  if (!sheet->is_loaded()) {
    request_sprite_load(0, game.sprites, kStoneSprite);
    // If the request has not loaded the sheet by now, this draw is given up and the next one tries
    // again.
    if (!sheet->is_loaded()) return false;
  }
  sheet->set_filter_mode(0);
  out.sprite = sheet;
  out.frames = &sheet->rects();
  out.texture = sheet->texture();
  return out.texture != nullptr && out.frames->size() >= 4;
}

void emit(const GraveQuad& quad) {
  if (state().hooks.quad) {
    state().hooks.quad(quad);
    return;
  }
  draw_textured_quad(quad);
}

bool portrait_for(CGame& game, const GraveMarker& marker, int stage, const sf::Texture*& out) {
  GraveDrawHooks& hooks = state().hooks;
  out = nullptr;
  // Here the texture stays null and the hook only answers whether there is a portrait.
  if (hooks.stone_frames) return hooks.portrait && hooks.portrait(marker, stage);
  out = grave_portrait_texture(game, marker, stage);
  return out != nullptr;
}

// The mouse in the anchor's flat frame, undoing the 3D view's placement.
sf::Vector2f unprojected_mouse(float cx, float base_y, int mouse_x, int mouse_y) {
  const sf::Vector2f mouse(static_cast<float>(mouse_x), static_cast<float>(mouse_y));
  render::ViewProjection p;
  if (!render::project_world_point(cx, base_y, p) || !p.valid) return mouse;
  // Inverts x' = a*x + b*y + c and y' = d*x + e*y + f. With a and e at 2, b and d at 0, c 100 and
  // f 50, a mouse at (120, 60) becomes (10, 5). A determinant near zero has no usable inverse, so
  // the mouse is returned as it came.
  const float det = p.a * p.e - p.b * p.d;
  if (std::fabs(det) < 0.000001f) return mouse;
  const float x = mouse.x - p.c;
  const float y = mouse.y - p.f;
  return {(p.e * x - p.b * y) / det, (-p.d * x + p.a * y) / det};
}

void draw_marker(CGame& game, GraveMarker& m, const StoneSheet& sheet, int screen_x, int screen_y,
                 int mouse_x, int mouse_y, std::uint32_t now) {
  const std::uint32_t elapsed = now - m.created_ms;
  // Cannot wrap below zero, because the caller has already passed over stones whose lifetime is
  // used up.
  const std::uint32_t left = m.lifetime_ms - elapsed;
  const float fade = std::clamp(static_cast<float>(left) / static_cast<float>(kFadeMs), 0.0f, 1.0f);
  const int stage = grave_stage(elapsed, m.lifetime_ms);
  float rise = 1.0f;
  if (m.rise_start_ms != 0) {
    const std::uint32_t t = now - m.rise_start_ms;
    const float x = std::clamp(static_cast<float>(t) / static_cast<float>(kRiseMs), 0.0f, 1.0f);
    // Rises fast and then slows: halfway, at 225 ms, the stone already stands at 0.875 of its
    // height.
    rise = 1.0f - (1.0f - x) * (1.0f - x) * (1.0f - x);
    if (t >= kRiseMs) m.rise_start_ms = 0;
  }
  float bump = 1.0f;
  if (m.bump_start_ms != 0) {
    const std::uint32_t t = now - m.bump_start_ms;
    if (t < kBumpMs) {
      // Half a sine wave, so the stone swells to 1.08 at 125 ms and is back at its own size at
      // 250.
      bump = 1.0f + 0.08f * std::sin(static_cast<float>(t) / static_cast<float>(kBumpMs) * kPi);
    } else {
      m.bump_start_ms = 0;
    }
  }
  // A fading stone also sinks, by up to 4 units: with 2500 ms left the fade is 0.5 and the base
  // lies 8 below screen_y instead of 6.
  const float base_y = static_cast<float>(screen_y) + 6.0f + (1.0f - fade) * 4.0f;
  const float cx = static_cast<float>(screen_x);
  auto* renderer = render::get_renderer();
  const float grey = renderer != nullptr && renderer->get_sprite_quality() == 2 ? 0.7f : 1.0f;
  const auto g = static_cast<std::uint8_t>(grey * 255.0f);
  const sf::Color colour(g, g, g, static_cast<std::uint8_t>(fade * 255.0f));

  const int frame_count = static_cast<int>(sheet.frames->size());
  const int facing = grave_facing(frame_count, map3d::camera_yaw_degrees());
  const float angle = grave_face_angle_degrees(frame_count, facing) * kPi / 180.0f;
  // The sheet holds four stages for each facing in turn, so stage 2 of facing 3 is frame 14.
  const int frame = stage + 4 * facing;
  if (frame < frame_count) {
    const FrameRect& r = (*sheet.frames)[static_cast<std::size_t>(frame)];
    GraveQuad quad;
    quad.texture = sheet.texture;
    const float l = cx + r.pivot_x * bump;
    const float rt = cx + (r.pivot_x + r.width) * bump;
    // The rise scales only the distance from base_y, so the stone grows out of its ground line,
    // while the bump scales width and height alike.
    const float top = base_y + r.pivot_y * rise * bump;
    const float bottom = base_y + (r.pivot_y + r.height) * rise * bump;
    // Top left, top right, bottom left, bottom right: the order draw_textured_quad gives its
    // texture corners. Another order would twist the picture.
    quad.corners = {sf::Vector2f(l, top), sf::Vector2f(rt, top), sf::Vector2f(l, bottom),
                    sf::Vector2f(rt, bottom)};
    quad.source = sf::FloatRect(r.x, r.y, r.width, r.height);
    quad.colour = colour;
    quad.anchor_x = cx;
    quad.anchor_y = base_y;
    quad.frame = frame;
    emit(quad);
    if (sheet.sprite != nullptr) sheet.sprite->touch();
  }

  if (grave_face_visible(angle)) {
    const sf::Texture* face = nullptr;
    if (portrait_for(game, m, stage, face)) {
      GraveQuad quad;
      quad.texture = face;
      quad.portrait = true;
      // Points on the stone's face with y pointing up, listed in the same corner order as the
      // stone's own quad.
      const float local[4][2] = {{-0.26f, 0.34f}, {0.26f, 0.34f}, {-0.26f, -0.34f}, {0.26f, -0.34f}};
      for (int i = 0; i < 4; ++i) {
        quad.corners[static_cast<std::size_t>(i)] =
            grave_face_point(local[i][0], local[i][1], angle, cx, base_y, rise, bump);
      }
      quad.source = sf::FloatRect(0, 0, kPortraitWidth, kPortraitHeight);
      quad.colour = colour;
      quad.anchor_x = cx;
      quad.anchor_y = base_y;
      emit(quad);
    }
  }

  // The puff stays owed until the stone is really drawn and effects exist; clearing the flag then
  // keeps it from repeating on every frame.
  if (m.puff_pending != 0 && game.effects != nullptr) {
    static constexpr int kPuffs[5][2] = {{-9, 4}, {8, 5}, {-3, 9}, {5, 1}, {0, 7}};
    for (const auto& p : kPuffs) {
      game.effects->add_effect(kDustEffect, m.tile_x * kTile + p[0], m.tile_y * kTile + p[1] + 6, 0,
                               0, 0, 0, 0);
    }
    m.puff_pending = 0;
  }

  const sf::Vector2f mouse = unprojected_mouse(cx, base_y, mouse_x, mouse_y);
  // The test box is 27 wide and 36 high around the anchor. A stone in its last 5000 ms is left
  // out, so the fade stored here is 1. Where boxes overlap, the stone drawn last wins.
  if (left >= kFadeMs && mouse.x >= cx - 13.5f && mouse.x <= cx + 13.5f &&
      mouse.y >= base_y - 32.0f && mouse.y <= base_y + 4.0f) {
    grave_hover() = {m.id, cx, base_y, fade};
  }
}

void draw_label_text(int x, int y, const char* text, render::RgbaColor colour) {
  qm::shared::text::TextStyle style;
  style.color = colour;
  style.opacity = 1.0f;
  style.effect = 3;
  qm::shared::text::draw_text(0, x, y, text, &style);
}

}  // namespace

void set_grave_draw_hooks(GraveDrawHooks hooks) { state().hooks = std::move(hooks); }

float grave_face_angle_degrees(int frame_count, int facing) {
  // Must count facings as grave_facing does, or the portrait would turn away from its stone. With
  // 8 facings, facing 2 lies at -97 degrees.
  const int d = frame_count / 4 >= 2 ? frame_count / 4 : 1;
  return -7.0f - 360.0f / static_cast<float>(d) * static_cast<float>(facing);
}

// Leans the point back by the tilt, turns it by a around the upright axis and views it from the
// pitch, with no perspective. At a = 0 an x of 0.26 lands about 9.7 right of cx. Only the vertical
// result takes the rise, matching the stone's quad.
sf::Vector2f grave_face_point(float x, float y, float a, float cx, float base_y, float rise,
                              float bump) {
  const float yp = y + 0.55f;
  const float g = std::cos(kTilt) * 0.065f - std::sin(kTilt) * yp;
  const float sx = (std::sin(a) * g + std::cos(a) * x) * kFaceScale * bump + cx;
  const float sy = -(std::cos(kPitch) * (std::cos(kTilt) * yp + std::sin(kTilt) * 0.065f) -
                     std::sin(kPitch) * (std::cos(a) * g - std::sin(a) * x)) *
                       kFaceScale * rise * bump +
                   base_y;
  return {sx, sy};
}

bool grave_face_visible(float a) {
  // Measures how far the face turns towards the viewer: about 0.83 at angle 0 and -0.74 at half a
  // turn. The 0.1 limit also drops a face seen almost edge-on.
  return std::cos(a) * std::cos(kPitch) * std::cos(kTilt) + std::sin(kPitch) * std::sin(kTilt) > 0.1f;
}

void draw_grave_markers_at_tile(CGame& game, int tile_x, int tile_y, int screen_x, int screen_y,
                                int mouse_x, int mouse_y) {
  std::vector<GraveMarker>& list = grave_markers();
  const std::uint32_t now = now_ms();
  for (GraveMarker& m : list) {
    // Expired stones are only passed over; erasing them here would upset the loop over the same
    // list.
    if (m.tile_x != tile_x || m.tile_y != tile_y || !alive(m, now)) continue;
    // Made anew for each stone, so the early return below also puts the projection state back.
    const AnchoredProjection anchored(static_cast<float>(screen_x), static_cast<float>(screen_y), true);
    StoneSheet sheet;
    // Without the stone nothing more of this tile shows this frame.
    if (!stone_sheet(game, sheet)) return;
    draw_marker(game, m, sheet, screen_x, screen_y, mouse_x, mouse_y, now);
  }
}

void draw_grave_hover_label(CGame&) {
  std::vector<GraveMarker>& list = grave_markers();
  const std::uint32_t now = now_ms();
  list.erase(std::remove_if(list.begin(), list.end(), [now](const GraveMarker& m) { return !alive(m, now); }),
             list.end());
  // Copied and cleared before any return, so a hover lasts one frame unless a stone sets it again.
  const GraveHover hover = grave_hover();
  grave_hover() = {};
  if (hover.id == 0) return;
  const auto found = std::find_if(list.begin(), list.end(), [&](const GraveMarker& m) { return m.id == hover.id; });
  // The hovered stone may have expired since it was drawn, and the erase above has then removed
  // it.
  if (found == list.end()) return;
  const AnchoredProjection anchored(hover.anchor_x, hover.anchor_y, false);
  const int w1 = qm::shared::text::measure_advance(0, kRip, 0, false);
  const int w2 = qm::shared::text::measure_advance(0, found->name, 0, false);
  // Centres both texts as one line: widths of 40 and 60 start it 50 left of the anchor, and the
  // name follows 40 further on.
  const float x0 = hover.anchor_x - static_cast<float>(w1 + w2) / 2.0f;
  const int line_y = static_cast<int>(hover.anchor_y - 32.0f) - 18;
  const auto alpha = static_cast<std::uint8_t>(hover.fade * 255.0f);
  draw_label_text(static_cast<int>(x0), line_y, kRip, {200, 200, 200, alpha});
  render::RgbaColor name_colour{255, 255, 255, alpha};
  if (found->kind == 1) name_colour = {255, 70, 60, alpha};
  if (found->kind == 2) name_colour = {110, 160, 255, alpha};
  draw_label_text(static_cast<int>(x0) + w1, line_y, found->name, name_colour);
  if (found->count > 1) {
    const std::string count = "x" + std::to_string(found->count);
    draw_label_text(static_cast<int>(hover.anchor_x) + 13, static_cast<int>(hover.anchor_y - 32.0f) + 3,
                    count.c_str(), {232, 196, 112, alpha});
  }
}

void draw_textured_quad(const GraveQuad& quad) {
  auto* renderer = dynamic_cast<render::SFMLRenderer*>(render::get_renderer());
  if (renderer == nullptr || quad.texture == nullptr) return;
  sf::RenderTarget* target = renderer->current_target();
  if (target == nullptr) return;
  // In a strip the four corners make two triangles that share the edge between the second and
  // third.
  sf::VertexArray strip(sf::TriangleStrip, 4);
  const sf::FloatRect& s = quad.source;
  const sf::Vector2f uv[4] = {{s.left, s.top}, {s.left + s.width, s.top}, {s.left, s.top + s.height},
                              {s.left + s.width, s.top + s.height}};
  for (std::size_t i = 0; i < 4; ++i) {
    strip[i].position = quad.corners[i];
    strip[i].texCoords = uv[i];
    strip[i].color = quad.colour;
  }
  sf::RenderStates states;
  states.texture = quad.texture;
  render::draw_vertex_array_hd(*renderer, *target, strip, states, quad.anchor_x, quad.anchor_y);
}

}  // namespace grave
