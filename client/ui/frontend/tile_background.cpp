// The 2D backdrop: the tiles around the character drawn once per map and
// tile into a large canvas, plus a sixth-size copy that, scaled back up with
// smoothing, gives the out-of-focus look without a shader.
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <algorithm>
#include <filesystem>

#include "client/assets/install_layout.h"
#include "client/assets/sprite.h"
#include "client/assets/sprite_draw_params.h"
#include "client/core/game.h"
#include "client/ui/frontend/background_math.h"
#include "client/ui/frontend/map_preview.h"
#include "client/ui/frontend/select_background.h"
#include "client/world/map/map_data.h"

namespace qm::client::frontend {

namespace {

constexpr std::size_t kMaxMapPathChars = 159;

qm::shared::sprite::ISprite* tile_sprite(CGame& game, int id) {
  if (id < 0) return nullptr;
  qm::shared::sprite::ISprite* sprite = game.tile_sprites.get(static_cast<std::uint64_t>(id));
  if (sprite != nullptr && !sprite->is_loaded()) sprite->ensure_loaded();
  return sprite;
}

bool inside(const CMapData& map, int x, int y) {
  return x >= 0 && y >= 0 && x < map.map_size_x && y < map.map_size_y && x < kMapGridSize &&
         y < kMapGridSize;
}

bool make_canvas(std::unique_ptr<sf::RenderTexture>& canvas, int width, int height) {
  if (canvas) return true;
  auto made = std::make_unique<sf::RenderTexture>();
  if (!made->create(static_cast<unsigned>(width), static_cast<unsigned>(height))) return false;
  made->setSmooth(true);
  canvas = std::move(made);
  return true;
}

}  // namespace

void SelectBackground::build_tile_background(const BackgroundFrame& frame) {
  std::string map;
  int tile_x = 0;
  int tile_y = 0;
  chosen_background_map(frame, map, tile_x, tile_y);
  // A failed build is not repeated every frame: only a new map or tile retries.
  if ((background_ready || background_tried) && background_map == map &&
      background_tile_x == tile_x && background_tile_y == tile_y) {
    return;
  }
  if (frame.target == nullptr || frame.game == nullptr) return;
  background_ready = false;
  background_tried = true;
  background_map = map;
  background_tile_x = tile_x;
  background_tile_y = tile_y;

  const std::string key = lower_map_key(map);
  if (!is_safe_map_key(key)) return;
  const std::string path = "mapdata/" + key + ".amd";
  if (path.size() > kMaxMapPathChars) return;
  std::error_code error;
  if (!std::filesystem::is_regular_file(qm::shared::data::resolve_data_path(path), error)) return;

  CGame& game = *frame.game;
  if (!game.map_data) return;
  ++build_count;
  open_map_data_file(*game.map_data, path);
  const CMapData& data = *game.map_data;
  if (data.map_size_x < 1 || data.map_size_x > kMapGridSize || data.map_size_y < 1 ||
      data.map_size_y > kMapGridSize) {
    return;
  }

  const BackgroundGeometry g = background_geometry(frame.width, frame.height);
  if (!make_canvas(background_canvas, g.canvas_width, g.canvas_height) ||
      !make_canvas(background_blur_canvas, std::max(g.blur_width, 1), std::max(g.blur_height, 1))) {
    return;
  }
  int x0 = 0;
  int y0 = 0;
  background_first_tile(frame.width, frame.height, tile_x, tile_y, x0, y0);

  sf::RenderTexture& canvas = *background_canvas;
  canvas.clear(sf::Color::Black);
  for (int i = 0; i < g.rows; ++i) {
    for (int j = 0; j < g.columns; ++j) {
      const int x = x0 + j;
      const int y = y0 + i;
      if (!inside(data, x, y)) continue;
      const MapTile* tile = data.tile_at(x, y);
      if (tile == nullptr) continue;
      if (auto* sprite = tile_sprite(game, tile->tile_sprite)) {
        sprite->draw_to(canvas, 32 * j, 32 * i, tile->tile_frame, nullptr);
      }
    }
  }
  qm::shared::sprite::SpriteDrawParams shadow;
  shadow.shadow = true;
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < g.rows + 16; ++i) {
      for (int j = 0; j < g.columns + 16; ++j) {
        const int x = x0 - 8 + j;
        const int y = y0 - 8 + i;
        if (!inside(data, x, y)) continue;
        const MapTile* tile = data.tile_at(x, y);
        if (tile == nullptr || tile->object_sprite == 0) continue;
        const int px = -256 + 32 * j;
        const int py = -256 + 32 * i;
        const int id = tile->object_sprite;
        if (pass == 0) {
          if (id >= 100 && id <= 199) {
            if (auto* sprite = tile_sprite(game, id + 50)) {
              sprite->draw_to(canvas, px + 16, py + 16, tile->object_frame, &shadow);
            }
          } else if (id == 200 || id == 223) {
            if (auto* sprite = tile_sprite(game, id)) {
              sprite->draw_to(canvas, px, py, tile->object_frame, &shadow);
            }
          }
        } else if (auto* sprite = tile_sprite(game, id)) {
          sprite->draw_to(canvas, px, py, tile->object_frame, nullptr);
        }
      }
    }
  }
  canvas.display();

  sf::RenderTexture& blur = *background_blur_canvas;
  blur.clear(sf::Color::Black);
  sf::Sprite copy(canvas.getTexture());
  copy.setScale(1.0f / 6.0f, 1.0f / 6.0f);
  blur.draw(copy);
  blur.display();
  background_ready = true;
}

void draw_background_layer(sf::RenderTarget& target, const sf::Texture& texture, int width,
                           int height, double scale, double zoom, std::uint8_t brightness,
                           std::uint8_t alpha) {
  const BackgroundGeometry g = background_geometry(width, height);
  double x = 0.0;
  double y = 0.0;
  background_layer_origin(g, zoom, x, y);
  sf::Sprite layer(texture);
  layer.setPosition(static_cast<float>(x), static_cast<float>(y));
  layer.setScale(static_cast<float>(scale), static_cast<float>(scale));
  layer.setColor(sf::Color(brightness, brightness, brightness, alpha));
  target.draw(layer);
}

void SelectBackground::draw_tile_background(const BackgroundFrame& frame, double zoom,
                                            double sharp_alpha, double brightness) {
  if (frame.target == nullptr || !background_ready || !background_canvas ||
      !background_blur_canvas) {
    return;
  }
  const auto b = static_cast<std::uint8_t>(std::clamp(brightness, 0.0, 1.0) * 255.0);
  const auto a = static_cast<std::uint8_t>(std::clamp(sharp_alpha, 0.0, 1.0) * 255.0);
  const double ratio = static_cast<double>(background_canvas->getSize().x) /
                       std::max(1u, background_blur_canvas->getSize().x);
  draw_background_layer(*frame.target, background_blur_canvas->getTexture(), frame.width,
                        frame.height, ratio * zoom, zoom, b, 255);
  if (a > 0) {
    draw_background_layer(*frame.target, background_canvas->getTexture(), frame.width,
                          frame.height, zoom, zoom, b, a);
  }
}

}  // namespace qm::client::frontend
