/*
 * Gathers the ground tiles around the view into one batch per sprite sheet, then turns a batch
 * into quads and hands them to the render target in a single draw.
 * Screen_OnGame::draw_ground_tiles drives this: it collects the batches from the map, finds the
 * current SFML target and draws them. A batch goes to the terrain shader of its sheet first and
 * falls back to plain alpha blending when no shader took it. Crusade and travel markers come last,
 * so they lie on top of the ground.
 */
#include "client/world/render/ground_tiles.h"

#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/VertexArray.hpp>
#include <algorithm>
#include <array>
#include <unordered_map>

#include "client/assets/sfml_sprite.h"
#include "client/core/game.h"
#include "client/effects/shaders/terrain_shaders.h"
#include "client/render/backend.h"
#include "client/render/screen_layout.h"
#include "client/render/sfml_renderer.h"
#include "client/render/view_projection.h"
#include "client/world/map/map_data.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/screen_on_game.h"
#include "client/windows/items/travel_manager.h"

namespace {

using qm::shared::sprite::ISprite;
using qm::shared::sprite::SFMLSprite;

constexpr int kTile = 32;
constexpr int kLavaSheet = 313;
constexpr int kWaterMaskSheet = 19;
constexpr std::array<int, 6> kWaterSheets{19, 20, 21, 22, 531, 532};
constexpr std::array<int, 2> kIceSheets{446, 461};
constexpr std::array<int, 2> kCanalSheets{366, 367};
constexpr std::uint8_t kInterfaceSheet = 72;
constexpr int kPlayerMarkFrame = 41;
constexpr int kTravelMarkFrame = 42;

template <std::size_t N>
bool listed(const std::array<int, N>& sheets, int sheet) {
  return std::find(sheets.begin(), sheets.end(), sheet) != sheets.end();
}

// The texture of a sheet for batching: loaded, unsmoothed, marked as used.
const sf::Texture* batch_texture(ISprite* sprite) {
  // The cast gives null for a null sprite as well as for one of another sprite class, so callers
  // must be ready for a null texture.
  auto* sheet = dynamic_cast<SFMLSprite*>(sprite);
  if (sheet == nullptr) return nullptr;
  if (!sheet->is_loaded()) sheet->ensure_loaded();
  sheet->touch();
  return sheet->texture_for_batch();
}

// Returns true when a terrain shader has drawn the vertices. False tells draw_ground_batches to
// draw them itself, so a shader that fails costs the effect and not the ground. The sheet lists
// share no number, so at most one of the four branches applies to a batch.
bool shader_drew(const GroundBatch& batch, const SpriteTable& tile_sprites,
                 sf::RenderTarget& target, const sf::VertexArray& vertices,
                 const sf::Texture* texture, float view_x, float view_y) {
  TerrainShaders& shaders = TerrainShaders::get();
  if (batch.sheet == kLavaSheet) {
    if (shaders.lava(target, vertices, texture, view_x, view_y)) return true;
  }
  if (listed(kWaterSheets, batch.sheet)) {
    // The water shader needs the mask sheet as a second texture. Without that sheet the batch
    // falls through to the plain draw.
    if (ISprite* mask = tile_sprites.get(kWaterMaskSheet); mask != nullptr) {
      if (shaders.water(target, vertices, texture, view_x, view_y, batch_texture(mask))) {
        return true;
      }
    }
  }
  if (listed(kIceSheets, batch.sheet)) {
    if (shaders.ice(target, vertices, texture, view_x, view_y)) return true;
  }
  if (listed(kCanalSheets, batch.sheet)) {
    if (shaders.canal(target, vertices, texture, view_x, view_y)) return true;
  }
  return false;
}

void draw_crusade_markers(CGame& game, int view_x, int view_y) {
  // An x of -1 means that no site is set. The same mark is used for the travel target below.
  if (game.player != nullptr && game.player->crusade_site_x != -1) {
    game.draw_ui_sprite(kInterfaceSheet, kTile * game.player->crusade_site_x - view_x,
                        kTile * game.player->crusade_site_y - view_y, kPlayerMarkFrame, true, 0);
  }
  const TravelManager& travel = TravelManager::instance();
  if (travel.target_x != -1) {
    game.draw_ui_sprite(kInterfaceSheet, kTile * travel.target_x - view_x,
                        kTile * travel.target_y - view_y, kTravelMarkFrame, true, 0);
  }
}

}  // namespace

std::vector<GroundBatch> collect_ground_batches(const CMapData& map, const SpriteTable& tile_sprites,
                                                int view_column, int pixel_x, int view_row,
                                                int pixel_y, int screen_width, int screen_height) {
  std::vector<GroundBatch> batches;
  std::unordered_map<int, std::size_t> by_sheet;
  // The view's top left corner in map pixels: column 10 with a remainder of 5 gives 325.
  const int view_x = view_column * kTile + pixel_x;
  const int view_y = view_row * kTile + pixel_y;
  // The division drops a partly visible tile and the quads start half a tile early, so extra
  // columns are needed. A width of 800 gives 28, and the inclusive loop from view_column - 1 then
  // visits 29 columns, which reach past the right edge at any remainder up to 31.
  const int columns = screen_width / kTile + 3;
  const int rows = screen_height / kTile + 3;
  for (int r = view_row - 1; r <= view_row - 1 + rows; ++r) {
    for (int c = view_column - 1; c <= view_column - 1 + columns; ++c) {
      const MapTile* tile = map.tile_at(c, r);
      if (tile == nullptr || tile->tile_sprite < 0) continue;
      ISprite* sprite = tile_sprites.get(static_cast<std::uint64_t>(tile->tile_sprite));
      if (sprite == nullptr) continue;
      // The map stores an index into the vector and not a pointer, because push_back may move the
      // batches. A new sheet gets the current size, which is the place its batch takes just below;
      // a known sheet keeps its index.
      auto [it, made] = by_sheet.try_emplace(tile->tile_sprite, batches.size());
      if (made) {
        if (!sprite->is_loaded()) sprite->ensure_loaded();
        batches.push_back({tile->tile_sprite, sprite, {}});
      }
      batches[it->second].tiles.push_back(
          {kTile * c - view_x - kTile / 2, kTile * r - view_y - kTile / 2, tile->tile_frame});
    }
  }
  return batches;
}

int draw_ground_batches(const std::vector<GroundBatch>& batches, const SpriteTable& tile_sprites,
                        sf::RenderTarget& target, float view_x, float view_y) {
  int drawn = 0;
  sf::VertexArray vertices(sf::Triangles);
  for (const GroundBatch& batch : batches) {
    auto* sheet = dynamic_cast<SFMLSprite*>(batch.sprite);
    if (sheet == nullptr) continue;
    const sf::Texture* texture = batch_texture(sheet);
    // One vertex array serves all batches, so the quads of the previous sheet must go before new
    // ones are appended with another texture.
    vertices.clear();
    for (const GroundTile& tile : batch.tiles) {
      sheet->append_frame_quad(vertices, static_cast<float>(tile.x), static_cast<float>(tile.y),
                               tile.frame);
    }
    // A batch that produced no quads is neither drawn nor counted.
    if (vertices.getVertexCount() == 0) continue;
    ++drawn;
    if (shader_drew(batch, tile_sprites, target, vertices, texture, view_x, view_y)) continue;
    sf::RenderStates states(sf::BlendAlpha);
    states.texture = texture;
    target.draw(vertices, states);
  }
  return drawn;
}

void Screen_OnGame::draw_ground_tiles(int view_column, int pixel_x, int view_row, int pixel_y) {
  CGame* game = owner();
  if (game == nullptr) return;
  const int view_x = view_column * kTile + pixel_x;
  const int view_y = view_row * kTile + pixel_y;
  // With the 3D map view on, its own terrain pass draws the ground.
  if (!qm::shared::render::view_projection_state().view_active && game->map_data != nullptr) {
    const auto& layout = qm::shared::render::get_screen_layout();
    const std::vector<GroundBatch> batches =
        collect_ground_batches(*game->map_data, game->tile_sprites, view_column, pixel_x, view_row,
                               pixel_y, layout.logical_width, layout.logical_height);
    qm::shared::render::IRenderer* renderer = qm::shared::render::get_renderer();
    qm::shared::render::SFMLRenderer* impl = renderer != nullptr ? renderer->get_impl() : nullptr;
    // Without a renderer or a current target the ground is skipped for this frame, but the markers
    // below are still drawn.
    if (sf::RenderTarget* target = impl != nullptr ? impl->current_target() : nullptr) {
      draw_ground_batches(batches, game->tile_sprites, *target, static_cast<float>(view_x),
                          static_cast<float>(view_y));
    }
  }
  // This stands outside the 3D check, so the markers also appear when the flat ground is not
  // drawn.
  if (crusade_active != 0) draw_crusade_markers(*game, view_x, view_y);
}
