// A game with a recording renderer, an effect manager and helpers to put
// effects straight into slots, for the procedural effect drawing tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "client/effects/engine/effect_manager.h"
#include "client/world/map/map_data.h"
#include "tests/client/game_fixture.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/recording_backend.h"
#include "tests/support/recording_sprite.h"

namespace qm::test {

class ProceduralFixture : public ::testing::Test {
 protected:
  ProceduralFixture() { game.renderer = &renderer; }
  ~ProceduralFixture() override { game.renderer = nullptr; }

  CEffect& put(int slot, int type) {
    auto& owned = manager.slots[static_cast<std::size_t>(slot)];
    owned = std::make_unique<CEffect>();
    owned->type = static_cast<std::int16_t>(type);
    owned->frame = 0;
    return *owned;
  }

  // Map data whose object window covers tiles 60..140 on both axes.
  CMapData& make_map() {
    game.map_data = std::make_unique<CMapData>(&game);
    game.map_data->set_pivot(60, 60);
    return *game.map_data;
  }

  // Puts object `id` on a tile and records the tile for the id.
  void place_object(int id, int tile_x, int tile_y) {
    CMapData& map = *game.map_data;
    map.cell_at(tile_x, tile_y)->object_id = static_cast<std::uint16_t>(id);
    map.x_by_id[static_cast<std::size_t>(id)] = tile_x;
    map.y_by_id[static_cast<std::size_t>(id)] = tile_y;
  }

  RecordingSprite& add_sprite(SpriteTable& table, int index, int frames = 16) {
    auto* sprite = new RecordingSprite(frames);
    table.set(static_cast<std::uint64_t>(index), sprite);
    return *sprite;
  }

  FreshStatics statics;
  SettingsHome home;
  TestGame game;
  RecordingRenderer renderer{std::make_shared<CallRecord>()};
  EffectManager manager{&game};
};

}  // namespace qm::test
