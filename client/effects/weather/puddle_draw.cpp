// The puddle layer's frame and its drawing: squashed quads on a flat map, grids
// draped over the ground on a 3D map, all from one atlas texture.
#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/VertexArray.hpp>
#include <algorithm>
#include <memory>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/effects/weather/puddle_layer.h"
#include "client/render/renderer.h"
#include "client/render/sfml_renderer.h"

namespace {

// The batch kind the 3D world queue draws puddles with.
constexpr std::uint8_t kPuddleBatchKind = 7;
constexpr std::uint32_t kRebuildAfterMs = 49;
// A puddle on a flat map is seen at a slant.
constexpr float kSquash = 0.55f;
// Lifts the grid off the ground so the terrain does not cover it.
constexpr float kGroundLift = 1.0f;
constexpr int kGridPoints = 4;

float cell_origin_x(int n) {
  return static_cast<float>(kPuddleCellSize * (n % kPuddleCellsPerRow));
}
float cell_origin_y(int n) {
  return static_cast<float>(kPuddleCellSize * (n / kPuddleCellsPerRow));
}

// Hands freshly painted pixels to the texture, creating it on first use; a
// failed creation is tried again after the next rebuild.
bool sync_atlas(PuddleLayer& layer) {
  if (layer.atlas_pending) {
    layer.atlas_pending = false;
    if (!layer.atlas_ok) {
      auto texture = std::make_unique<sf::Texture>();
      if (texture->create(kPuddleAtlasSize, kPuddleAtlasSize)) {
        texture->setSmooth(false);
        layer.atlas = std::move(texture);
        layer.atlas_ok = true;
      }
    }
    if (layer.atlas_ok) layer.atlas->update(layer.atlas_pixels.data());
  }
  return layer.atlas_ok;
}

sf::RenderTarget* current_target(const CGame& game) {
  if (game.renderer == nullptr) return nullptr;
  qm::shared::render::SFMLRenderer* impl = game.renderer->get_impl();
  return impl != nullptr ? impl->current_target() : nullptr;
}

}  // namespace

void build_puddle_quads(const std::vector<PuddleDrawItem>& items, float view_x, float view_y,
                        sf::VertexArray& out) {
  out.setPrimitiveType(sf::Triangles);
  out.clear();
  const std::size_t count = std::min<std::size_t>(items.size(), kPuddleMaxDrawn);
  for (std::size_t n = 0; n < count; ++n) {
    const PuddleDrawItem& item = items[n];
    const float s = item.half_size;
    const float left = item.x - s - view_x;
    const float right = item.x + s - view_x;
    const float top = item.y - kSquash * s - view_y;
    const float bottom = item.y + kSquash * s - view_y;
    const float ox = cell_origin_x(static_cast<int>(n));
    const float oy = cell_origin_y(static_cast<int>(n));
    const auto c = static_cast<float>(item.mask_size);
    const sf::Vertex tl({left, top}, sf::Color::White, {ox, oy});
    const sf::Vertex tr({right, top}, sf::Color::White, {ox + c, oy});
    const sf::Vertex br({right, bottom}, sf::Color::White, {ox + c, oy + c});
    const sf::Vertex bl({left, bottom}, sf::Color::White, {ox, oy + c});
    for (const sf::Vertex& v : {tl, tr, br, tl, br, bl}) out.append(v);
  }
}

void build_puddle_grids(const std::vector<PuddleDrawItem>& items, const sf::Texture* atlas,
                        map3d::world_batch& batch) {
  batch.kind = kPuddleBatchKind;
  batch.texture = atlas;
  batch.content_id = map3d::next_content_id();
  std::vector<map3d::world_vertex>& out = batch.vertices;
  out.clear();
  const std::size_t count = std::min<std::size_t>(items.size(), kPuddleMaxDrawn);
  constexpr float kSteps = kGridPoints - 1;
  for (std::size_t n = 0; n < count; ++n) {
    const PuddleDrawItem& item = items[n];
    const float s = item.half_size;
    const float ox = cell_origin_x(static_cast<int>(n));
    const float oy = cell_origin_y(static_cast<int>(n));
    const auto c = static_cast<float>(item.mask_size);
    map3d::world_vertex grid[kGridPoints][kGridPoints];  // [row j][column k]
    for (int j = 0; j < kGridPoints; ++j) {
      for (int k = 0; k < kGridPoints; ++k) {
        map3d::world_vertex& v = grid[j][k];
        v.x = item.x + (2.0f * static_cast<float>(k) / kSteps - 1.0f) * s;
        v.y = item.y + (2.0f * static_cast<float>(j) / kSteps - 1.0f) * s;
        v.z = map3d::ground_height(v.x, v.y) + kGroundLift;
        v.u = (ox + c * static_cast<float>(k) / kSteps) / kPuddleAtlasSize;
        v.v = (oy + c * static_cast<float>(j) / kSteps) / kPuddleAtlasSize;
      }
    }
    for (int j = 0; j + 1 < kGridPoints; ++j) {
      for (int k = 0; k + 1 < kGridPoints; ++k) {
        for (const map3d::world_vertex& v : {grid[j][k], grid[j][k + 1], grid[j + 1][k + 1],
                                            grid[j][k], grid[j + 1][k + 1], grid[j + 1][k]}) {
          out.push_back(v);
        }
      }
    }
  }
}

void draw_puddle_layer(CGame* game) {
  if (game == nullptr) return;
  PuddleLayer& layer = puddle_layer();
  const auto now = static_cast<std::uint32_t>(qm::shared::get_time_ms());
  update_puddle_layer(*game, now);
  // The kept grids stand for the draw list only while every frame hands
  // them over; any other frame lets the next one build them anew.
  const bool grids_kept = layer.grids_kept;
  layer.grids_kept = false;
  if (layer.level <= 0.0f || layer.puddles.empty()) {
    layer.draw_list.clear();
    return;
  }
  const bool draw_3d = puddle_3d_mode() && world_turn_view().on;
  bool rebuilt = false;
  if (layer.last_rebuild_ms == 0 || now - layer.last_rebuild_ms > kRebuildAfterMs) {
    layer.last_rebuild_ms = now;
    collect_visible_puddles(*game, draw_3d);
    rebuilt = true;
  }
  if (layer.draw_list.empty()) return;

  if (draw_3d) {
    if (!sync_atlas(layer)) return;
    // Between rebuilds the same grids go again under the same id.
    if (rebuilt || !grids_kept || layer.grids.texture != layer.atlas.get()) {
      build_puddle_grids(layer.draw_list, layer.atlas.get(), layer.grids);
    }
    map3d::submit_batch(layer.grids);
    layer.grids_kept = true;
    return;
  }
  sf::RenderTarget* target = current_target(*game);
  if (target == nullptr || !sync_atlas(layer)) return;
  static sf::VertexArray quads(sf::Triangles);
  build_puddle_quads(layer.draw_list, static_cast<float>(game->camera.x),
                     static_cast<float>(game->camera.y), quads);
  sf::RenderStates states(sf::BlendAlpha);
  states.texture = layer.atlas.get();
  target->draw(quads, states);
}
