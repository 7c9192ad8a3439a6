// A game on a map with teleport areas and labels put straight into the area
// lists, a settable clock, and a canvas that records what the overlay draws.
#pragma once

#include <gtest/gtest.h>

#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/VertexArray.hpp>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "client/assets/clock.h"
#include "client/map3d/map3d_view.h"
#include "client/render/screen_layout.h"
#include "client/render/view_projection.h"
#include "client/world/map/map_data.h"
#include "client/world/player/player_record.h"
#include "client/world/teleport/teleport_areas.h"
#include "client/world/teleport/teleport_labels.h"
#include "tests/client/game_fixture.h"
#include "tests/support/fresh_statics.h"

namespace qm::test {

namespace tl = qm::client::teleport_labels;

// Lets a test run the teleport overlay without a GL context and read back what it drew. Tests fill
// the shared area and label lists through the helpers, move the clock and pass the canvas to the
// overlay. The canvas copies sprite or vertex data into a plain record during the draw call, so it
// stays readable afterwards. View state, screen layout and lists live outside the fixture, so
// setup resets them. The window must be set before areas are added, because cell indexes use its
// width.
struct CanvasDraw {
  bool anchored = false;
  bool sprite = false;
  const sf::Texture* texture = nullptr;
  sf::BlendMode blend;
  float anchor_x = 0.0f;
  float anchor_y = 0.0f;
  // Sprites.
  sf::Vector2f position;
  sf::Vector2f scale;
  sf::Vector2f origin;
  sf::IntRect rect;
  sf::Color colour;
  // Vertex arrays.
  std::vector<sf::Vertex> vertices;
};

class RecordingCanvas final : public tl::OverlayCanvas {
 public:
  // Index 0 gives the ground glow and any other index the standing one, with no range check. With
  // textures_ok off the result is null, which lets a test act out missing images.
  const sf::Texture* glow(int index) override {
    if (!textures_ok) return nullptr;
    return index == 0 ? ground_glow : standing_glow;
  }
  const sf::Texture* sparkle() override { return textures_ok ? sparkles : nullptr; }
  // The text is noted before the font check, so a test can tell a plate that was asked for and
  // refused from one never asked for. On refusal width and height keep the caller's values.
  const sf::Texture* plate(const std::string& text, unsigned& width, unsigned& height) override {
    plate_texts.push_back(text);
    if (!has_font) return nullptr;
    width = plate_width;
    height = plate_height;
    return plate_image;
  }
  void draw(const sf::Drawable& drawable, const sf::RenderStates& states) override {
    record(drawable, states.blendMode, states.texture, false, 0.0f, 0.0f);
  }
  void draw_anchored(const sf::Drawable& drawable, float x, float y,
                     const sf::Texture* texture) override {
    record(drawable, tl::glow_blend, texture, true, x, y);
  }

  std::vector<CanvasDraw> draws;
  std::vector<std::string> plate_texts;
  // The HD draw state at each draw.
  std::vector<qm::shared::render::SpriteDrawState> states_seen;
  bool has_font = true;
  bool textures_ok = true;
  unsigned plate_width = 240;
  unsigned plate_height = 84;
  // Thrown from the n-th draw (1-based) when set.
  int throw_at = 0;
  // Told apart by address only and never read: a real texture needs a GL
  // context.
  const sf::Texture* const ground_glow = stand_in(0);
  const sf::Texture* const standing_glow = stand_in(1);
  const sf::Texture* const sparkles = stand_in(2);
  const sf::Texture* const plate_image = stand_in(3);

 private:
  // Each pointer is the address of its own byte, so the four compare unequal. The array is
  // declared after the pointers, which works because their initialisers take its address and read
  // no content.
  const sf::Texture* stand_in(int i) const {
    return reinterpret_cast<const sf::Texture*>(&stand_in_bytes_[i]);
  }
  alignas(8) unsigned char stand_in_bytes_[4] = {};

  void record(const sf::Drawable& drawable, const sf::BlendMode& blend, const sf::Texture* texture,
              bool anchored, float x, float y) {
    // Saved before the throw, so a failing draw still leaves its state here. With throw_at 3 the
    // third call leaves three states but two draws; the count then stays at two, so later calls
    // throw too.
    states_seen.push_back(qm::shared::render::save_sprite_draw_state());
    if (throw_at > 0 && static_cast<int>(draws.size()) + 1 == throw_at) {
      throw std::runtime_error("draw failed");
    }
    CanvasDraw d;
    d.anchored = anchored;
    d.blend = blend;
    d.texture = texture;
    d.anchor_x = x;
    d.anchor_y = y;
    if (const auto* s = dynamic_cast<const sf::Sprite*>(&drawable)) {
      d.sprite = true;
      // A sprite carries its own texture, which replaces the one passed in.
      d.texture = s->getTexture();
      d.position = s->getPosition();
      d.scale = s->getScale();
      d.origin = s->getOrigin();
      d.rect = s->getTextureRect();
      d.colour = s->getColor();
    } else if (const auto* v = dynamic_cast<const sf::VertexArray*>(&drawable)) {
      for (std::size_t i = 0; i < v->getVertexCount(); ++i) d.vertices.push_back((*v)[i]);
    }
    draws.push_back(std::move(d));
  }
};

class TeleportOverlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qm::shared::set_time_ms_source([this]() -> std::int64_t { return now_ms; });
    qm::shared::render::view_projection_state() = qm::shared::render::ViewProjectionState{};
    qm::shared::render::get_screen_layout() = qm::shared::render::ScreenLayout{};
    game.map_data = std::make_unique<CMapData>(&game);
    game.player = &player;
    game.map_key = "harbour";
    clear_lists();
  }
  void TearDown() override {
    clear_lists();
    // The player is declared after the game and so is destroyed first; clearing the pointer keeps
    // the game from holding a dead one.
    game.player = nullptr;
    // The callback captures this fixture's address and must not outlive it.
    qm::shared::set_time_ms_source(nullptr);
    qm::shared::render::view_projection_state() = qm::shared::render::ViewProjectionState{};
  }

  static void clear_lists() {
    tl::area_window() = tl::AreaWindow{};
    tl::areas().clear();
    tl::labels().clear();
  }

  static void set_window(int origin_x, int origin_y, int width, int height) {
    tl::AreaWindow& w = tl::area_window();
    w.origin_x = origin_x;
    w.origin_y = origin_y;
    w.width = width;
    w.height = height;
    // Resets the cells but not cell_list, so indexes added earlier under another width would
    // remain.
    w.cells.assign(static_cast<std::size_t>(width * height), -1);
  }

  // One area record over the given local cells.
  static tl::TeleportArea add_area(const std::vector<std::pair<int, int>>& cells,
                                   bool covered = false) {
    tl::AreaWindow& w = tl::area_window();
    tl::TeleportArea a;
    // The minimum starts at the window's size so that a cell inside lowers it; with no cells it
    // stays there and cell_count is 0.
    a.min_x = w.width;
    a.min_y = w.height;
    // Areas share one cell_list, each owning a run that starts here. In a window 10 wide, cells
    // (2, 1) and (3, 1) append 12 and 13 and give a count of 2.
    a.first_cell = static_cast<std::int32_t>(w.cell_list.size());
    for (const auto& [x, y] : cells) {
      w.cell_list.push_back(x + y * w.width);
      a.min_x = std::min(a.min_x, x);
      a.min_y = std::min(a.min_y, y);
      a.max_x = std::max(a.max_x, x);
      a.max_y = std::max(a.max_y, y);
    }
    a.cell_count = static_cast<std::int32_t>(cells.size());
    a.covered = covered ? 1 : 0;
    tl::areas().push_back(a);
    return a;
  }

  static void add_label(float x, float y, float dx, float dy, std::int32_t key,
                        const std::string& text) {
    tl::TeleportLabel l;
    l.x = x;
    l.y = y;
    l.dir_x = dx;
    l.dir_y = dy;
    l.fade_key = key;
    l.text = text;
    tl::labels().push_back(l);
  }

  // The 3D view on, the eye above the ground looking north-to-south along +y.
  static void look_along_y(float eye_x, float eye_y, float eye_z) {
    auto& s = qm::shared::render::view_projection_state();
    s.view_active = true;
    s.drawing_in_view = true;
    s.suspension_count = 0;
    s.eye_x = eye_x;
    s.eye_y = eye_y;
    s.eye_z = eye_z;
    s.right = {1.0f, 0.0f, 0.0f};
    s.forward = {0.0f, 1.0f, 0.0f};
    s.up = {0.0f, 0.0f, 1.0f};
  }

  // Frames `step_ms` apart, each running the overlay over the lists as set.
  void run_frames(int count, std::int64_t step_ms) {
    for (int i = 0; i < count; ++i) {
      // Time moves before the draw, so the first frame is already one step on. Draws pile up in
      // the canvas across frames.
      now_ms += step_ms;
      tl::draw_found_areas(game, canvas);
    }
  }

  std::vector<CanvasDraw> draws_where(bool anchored, bool sprite) const {
    std::vector<CanvasDraw> out;
    for (const CanvasDraw& d : canvas.draws) {
      if (d.anchored == anchored && d.sprite == sprite) out.push_back(d);
    }
    return out;
  }

  // Declared first, so it is built before and destroyed after the members below.
  FreshStatics statics;
  SettingsHome home;
  TestGame game;
  CPlayer player;
  RecordingCanvas canvas;
  std::int64_t now_ms = 100000;
};

}  // namespace qm::test
