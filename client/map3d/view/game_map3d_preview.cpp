// The 3D view outside the world and over it: the character screens'
// backdrop and its preview map (remembered in a file between runs), the
// rotate cursor while the camera is dragged, and the black fade that covers
// the world while its map is read.
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <string>

#include "client/assets/install_layout.h"
#include "client/core/game.h"
#include "client/core/settings/config_manager.h"
#include "client/map3d/map3d_view.h"
#include "client/map3d/scene/map_cache.h"
#include "client/map3d/view/camera.h"
#include "client/map3d/view/camera_input.h"
#include "client/map3d/view/driver_entries.h"
#include "client/map3d/view/game_target.h"
#include "client/map3d/view/map3d_texts.h"
#include "client/map3d/view/projection_hooks.h"
#include "client/map3d/view/switch_state.h"
#include "client/net/map_enter.h"
#include "client/render/renderer.h"
#include "client/render/screen_layout.h"
#include "client/render/view_projection.h"

namespace {

// Milliseconds of building one step_preview call allows load_map.
constexpr float kPreviewBudgetMs = 12.0f;
constexpr std::size_t kMaxLastMapBytes = 255;
constexpr unsigned kCursorWidth = 31;
constexpr unsigned kCursorHeight = 18;

// A left-right turning arrow over a dark outline: white where the arrow is.
sf::Image rotate_cursor_image() {
  // Each shape is plotted twice: first in dark grey, one pixel thicker, then in white on top, so
  // that the rim of the first pass stays as the outline. Swapping the passes would bury the white
  // arrow.
  sf::Image image;
  image.create(kCursorWidth, kCursorHeight, sf::Color::Transparent);
  const auto plot = [&image](int x, int y, sf::Color colour) {
    // setPixel does no bounds check of its own, so points off the image are dropped here.
    if (x >= 0 && y >= 0 && x < static_cast<int>(kCursorWidth) && y < static_cast<int>(kCursorHeight)) {
      image.setPixel(static_cast<unsigned>(x), static_cast<unsigned>(y), colour);
    }
  };
  // The shaft is a parabola with its top at column 15: x = 15 gives row 6, and the ends x = 4 and
  // x = 26 both give row 10 (6 + 5 · 0.84, rounded).
  const auto arc_row = [](int x) {
    const float t = (static_cast<float>(x) - 15.0f) / 12.0f;
    return static_cast<int>(std::lround(6.0f + 5.0f * t * t));
  };
  for (int pass = 0; pass < 2; ++pass) {
    const sf::Color colour = pass == 0 ? sf::Color(20, 20, 20, 230) : sf::Color::White;
    const int grow = pass == 0 ? 1 : 0;
    for (int x = 4; x <= 26; ++x) {
      for (int dy = -1 - grow; dy <= 1 + grow; ++dy) plot(x, arc_row(x) + dy, colour);
    }
    // Arrow heads at both ends, pointing outward and down.
    for (int i = 0; i <= 4 + grow; ++i) {
      // The tip, i = 0, is a single pixel at columns 2 and 28. Each step towards the middle adds a
      // row above and below, so the white head is 9 rows tall at i = 4.
      for (int j = -i; j <= i; ++j) {
        plot(2 + i, 13 + j - grow, colour);
        plot(28 - i, 13 + j - grow, colour);
      }
    }
  }
  return image;
}

// The drag cursor's texture, built at first use. `tried` is set before the attempt, so a failed
// upload is not repeated every frame; the texture then stays null.
struct rotate_cursor_t {
  bool tried = false;
  std::unique_ptr<sf::Texture> texture;
};

rotate_cursor_t& rotate_cursor() {
  static rotate_cursor_t cursor;
  return cursor;
}

// The name is kept because step_preview looks it up each frame to carry on the read that starts
// here.
void request_preview(map3d::switch_state_t& s, const std::string& name) {
  s.preview_name = name;
  map3d::request_map(name);
}

}  // namespace

// Draws the named map around a tile and returns true, or draws nothing and returns false while
// that map is not the current scene, is still being read, failed its GPU set-up or has no target
// with depth. The callback, if given, runs after the 3D passes and may place 2D sprites on the
// ground.
bool CGame::draw_map3d_preview(const std::string& name, int tile_x, int tile_y, float zoom,
                               const std::function<void()>& callback) {
  sf::RenderTarget* target = map3d_render_target();
  if (target == nullptr || map3d::state().name != name || map3d::is_being_loaded(name) || map3d::gl_failed()) {
    return false;
  }
  // The view counts as active just for this call; it is switched off again before returning, so
  // is_active() does not stay true after a preview.
  map3d::set_view_active(true);
  map3d::clear_projection_hooks();
  const qm::shared::render::ScreenLayout& layout = qm::shared::render::get_screen_layout();
  const int w = layout.logical_width;
  const int h = layout.logical_height;
  // The corner and the centre offset given to setup_camera add up to the tile's own pixel. With w
  // = 800 and tile_x = 100 the corner is (100 − 12) · 32 − 16 = 2800 and the offset 12 · 32 + 16 =
  // 400, together 3200 = 100 · 32. The integer divisions must stay the same in both places for
  // this to hold.
  const float view_x = static_cast<float>((tile_x - w / 64) * 32 - 16);
  const float view_y = static_cast<float>((tile_y - (h - 53) / 64) * 32 - 48);
  const sf::Vector2f size = target->getView().getSize();
  const map3d::view_state_t& view = map3d::view_state();
  map3d::setup_camera(view_x, view_y, static_cast<float>((w / 64) * 32 + 16), static_cast<float>(((h - 53) / 64) * 32 + 48),
                      view.yaw, size.x, size.y, map3d::scale(), view.pitch, zoom, 0.0f);
  const float now = map3d::clock();
  map3d::draw_scene_base(*target, now);
  map3d::render_frame(*target, now);
  if (callback) {
    // The hooks are in place for the callback alone, so later 2D drawing is flat again.
    map3d::install_projection_hooks();
    callback();
    map3d::clear_projection_hooks();
  }
  map3d::set_view_active(false);
  return true;
}

void CGame::set_map3d_preview(const std::string& name) {
  map3d::switch_state_t& s = map3d::switch_state();
  // Asking again for the preview already chosen is a no-op, so this may be called every frame.
  if (name.empty() || name == s.preview_name || map3d_render_target() == nullptr) return;
  request_preview(s, name);
}

void CGame::load_last_map3d_preview() {
  sf::RenderTarget* target = map3d_render_target();
  if (target == nullptr) return;
  // Done before the file is looked at, so the warm-up happens even when no map is remembered.
  map3d::warm_up(*target);
  std::ifstream in(qm::shared::data::resolve_data_path(std::string(map3d::kLastMapFile)), std::ios::binary);
  std::string name;
  if (!in || !std::getline(in, name)) return;
  // The file is opened in binary mode, where a line ended by CR LF keeps its CR.
  if (!name.empty() && name.back() == '\r') name.pop_back();
  // The file is ours, but any text may be in it: only a plain map key of a
  // sensible length names a map.
  if (name.size() > kMaxLastMapBytes || !qm::shared::net::is_plain_map_key(name)) return;
  map3d::switch_state_t& s = map3d::switch_state();
  if (name == s.preview_name || map3d_render_target() == nullptr) return;
  request_preview(s, name);
}

// Returns true when the rotate cursor was drawn, and false when no drag is going on or there is no
// target or texture.
bool CGame::draw_rotate_cursor(int x, int y) {
  if (!map3d::camera_dragging()) return false;
  sf::RenderTarget* target = map3d::current_target_of(*this);
  if (target == nullptr) return false;
  rotate_cursor_t& cursor = rotate_cursor();
  if (!cursor.tried) {
    cursor.tried = true;
    auto texture = std::make_unique<sf::Texture>();
    if (texture->loadFromImage(rotate_cursor_image())) cursor.texture = std::move(texture);
  }
  if (!cursor.texture) return false;
  sf::Sprite sprite(*cursor.texture);
  // Integer halves put the origin at pixel (15, 9), the arc's middle column, so scaling keeps that
  // point under the mouse position.
  sprite.setOrigin(static_cast<float>(kCursorWidth / 2), static_cast<float>(kCursorHeight / 2));
  const float scale = static_cast<float>(ConfigManager::get().display.cursorScalePct) / 100.0f;
  sprite.setScale(scale, scale);
  sprite.setPosition(static_cast<float>(x), static_cast<float>(y));
  target->draw(sprite);
  return true;
}

namespace map3d {

// Carries the chosen preview's read one step further. Once is_being_loaded turns false it does no
// more than the warm-up.
void step_preview(sf::RenderTarget* target) {
  switch_state_t& s = switch_state();
  if (s.preview_name.empty() || target == nullptr) return;
  warm_up(*target);
  if (!is_being_loaded(s.preview_name)) return;
  // A preview's shadow map is built for yaw 0.
  const float yaw = camera().yaw;
  set_camera_yaw(0.0f);
  load_map(s.preview_name, target, kPreviewBudgetMs);
  // The yaw saved above is put back, so the step leaves the user's turn of the view as it was.
  set_camera_yaw(yaw);
}

void draw_fade() {
  // Cleared ahead of the early return: what is drawn after the world must be flat whether or not a
  // fade is running.
  qm::shared::render::view_projection_state().drawing_in_view = false;
  qm::shared::render::view_projection_state().options = qm::shared::render::ViewOptions{};
  switch_state_t& s = switch_state();
  if (s.fade <= 0.0f || s.game == nullptr || s.game->renderer == nullptr) return;
  const float v = std::clamp(s.fade, 0.0f, 1.0f);
  // A smoothstep curve, which starts and ends gently: v = 1 gives 255, v = 0.5 gives 128 and v =
  // 0.25 gives 40.
  const auto alpha = static_cast<std::uint8_t>(std::lround((3.0f - 2.0f * v) * v * v * 255.0f));
  const qm::shared::render::ScreenLayout& layout = qm::shared::render::get_screen_layout();
  const qm::shared::render::RgbaColor black{0, 0, 0, alpha};
  s.game->renderer->fill_rect(0, 0, layout.logical_width, layout.logical_height, &black);
}

}  // namespace map3d
