// The Serpent Temple boss scene as the rest of the client sees it: whether it
// runs on the current map, where, since when, and how far its drawing reaches.
#pragma once

#include <cstdint>
#include <functional>

class CGame;

struct TempleSceneStatus {
  std::int32_t tile_x = 0;
  std::int32_t tile_y = 0;
  // The scene's start time: a new value is a new scene.
  std::int32_t scene_id = 0;
  std::uint32_t elapsed_ms = 0;
  // Extents of the scene's drawing around its tile, in pixels.
  std::int32_t half_width = 0;
  std::int32_t top = 0;
  std::int32_t bottom = 0;
};

class TempleScene {
 public:
  // True while the scene runs on the current map; fills `out` then.
  static bool status(CGame& game, TempleSceneStatus& out);
  // Tests stand a scene in; an empty function restores the real answer.
  static void set_status_for_tests(std::function<bool(TempleSceneStatus&)> source);
};
