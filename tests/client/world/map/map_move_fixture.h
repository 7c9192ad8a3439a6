// A map with its window at (kPivotX, kPivotY), a game object with a local
// player record, a scripted clock, the object requests recorded and the
// logs captured.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/assets/clock.h"
#include "client/world/map/map_data.h"
#include "client/world/map/map_game_links.h"
#include "client/world/player/player_record.h"
#include "tests/client/game_fixture.h"
#include "tests/support/net_log_capture.h"

namespace qm::test {

inline constexpr int kPivotX = 100;
inline constexpr int kPivotY = 200;
inline constexpr std::uint16_t kMotion = 30000;

using Drawing = std::array<std::uint8_t, kMapDrawingBytes>;
using Appearance = std::array<std::uint8_t, kMapAppearanceBytes>;

// A drawing block wearing `item` in the first equipment word (0: none).
inline Drawing drawing_with(std::uint16_t item, std::uint8_t status = 0, std::uint8_t mount = 0) {
  Drawing d{};
  d[7] = status;
  d[26] = mount;
  d[28] = static_cast<std::uint8_t>(item & 0xFF);
  d[29] = static_cast<std::uint8_t>(item >> 8);
  return d;
}

inline std::uint16_t first_equipment(const Drawing& d) {
  return static_cast<std::uint16_t>(d[28] | (d[29] << 8));
}

class MapMoveTest : public ::testing::Test {
 protected:
  MapMoveTest() {
    qm::shared::set_time_ms_source([this]() -> std::int64_t { return now; });
    qm::client::map_links::set_object_request_sink(
        [this](std::uint16_t id) { requests.push_back(id); });
    map = std::make_unique<CMapData>(&game);
    map->set_pivot(kPivotX, kPivotY);
    map->frame_ms = static_cast<std::uint32_t>(now);
  }
  ~MapMoveTest() override {
    game.player = nullptr;
    qm::client::map_links::set_object_request_sink({});
    qm::shared::set_time_ms_source({});
  }

  void at(std::int64_t ms) {
    now = ms;
    map->frame_ms = static_cast<std::uint32_t>(ms);
  }

  void enter_local_player(std::uint16_t id, int x, int y, const Drawing& drawing = Drawing{}) {
    player.object_id = id;
    player.tile_x = static_cast<std::int16_t>(x);
    player.tile_y = static_cast<std::int16_t>(y);
    player.appearance = drawing;
    game.player = &player;
  }

  // The server describing an object at a tile (action 0, keep_running).
  bool describe(std::uint16_t id, int x, int y, std::uint16_t type = 10,
                const Drawing& drawing = Drawing{}, const std::string& name = "obj",
                std::int16_t action = 0, const Appearance& appearance = Appearance{}) {
    return map->update_object(id, x, y, type, 3, drawing.data(), appearance.data(), name, action, 0,
                              0, 0, 0, 0, -1, 0, true);
  }

  // A motion event of the server (the id raised by 30000).
  bool motion(std::uint16_t id, std::int16_t action, std::uint8_t direction, int x = -1,
              int y = -1, std::uint16_t type = 10) {
    return map->update_object(static_cast<std::uint16_t>(id + kMotion), x, y, type, direction,
                              nullptr, nullptr, "", action, 0, 0, 0, 0, 0, -1, 0, false);
  }

  // The server saying the object is gone.
  bool remove(std::uint16_t id) {
    return map->update_object(id, -1, -1, 10, 0, nullptr, nullptr, "", 0, 0, 0, 0, 0, 0, -1, 0,
                              false);
  }

  MapCell& cell(int x, int y) { return *map->cell_at(x, y); }

  // Every tile whose living object has `id`, as "x,y".
  std::vector<std::string> living(std::uint16_t id) const {
    std::vector<std::string> out;
    for (int dx = 0; dx < kObjectWindowSize; ++dx) {
      for (int dy = 0; dy < kObjectWindowSize; ++dy) {
        const MapCell& c = *map->cell_at_offset(dx, dy);
        if (c.object_type != 0 && c.object_id == id)
          out.push_back(std::to_string(kPivotX + dx) + "," + std::to_string(kPivotY + dy));
      }
    }
    return out;
  }

  SettingsHome home;
  LogCapture log;
  TestGame game;
  CPlayer player;
  std::unique_ptr<CMapData> map;
  std::vector<std::uint16_t> requests;
  std::int64_t now = 100000;
};

}  // namespace qm::test
