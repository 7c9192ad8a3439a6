// The Serpent Temple boss scene: serpent heads around a point of the map that
// glow, throw and burst while layers play over the point, with a sound at
// each moment of its timeline and a banner when the boss arrives. The server
// steers it (notification 3239); it is drawn on the map it arrived on, after
// the monster effects. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <SFML/Graphics/Texture.hpp>

#include "client/effects/sprite_fx/monster_fx_files.h"
#include "client/effects/sprite_fx/monster_fx_playback.h"
#include "client/effects/sprite_fx/temple_scene_file.h"

class CGame;

// Where a running scene is and how far its heads reach around the centre.
struct TempleSceneBounds {
  std::int32_t x = 0;  // centre tile
  std::int32_t y = 0;
  // The scene's start on the client clock: a new value is a new run.
  std::int32_t start_ms = 0;
  std::int32_t elapsed_ms = 0;
  float half_width = 0.0f;  // pixels
  float above = 0.0f;
  float below = 0.0f;
};

class TempleScene {
 public:
  inline static constexpr char kScenePath[] = "sprites/effects/m2_serpent_scene.json";
  inline static constexpr std::int32_t kRunningMs = 15369;
  inline static constexpr std::int32_t kHeadsFadeMs = 700;
  inline static constexpr std::int32_t kLateSoundMs = 1500;
  inline static constexpr std::int32_t kResyncMs = 2000;
  inline static constexpr std::int32_t kCullMargin = 900;

  struct Scene {
    bool loaded = false;
    bool ok = false;  // pages and heads are both there
    float scale = 1.0f;
    std::vector<std::unique_ptr<sf::Texture>> pages;  // null only under a test page maker
    std::vector<temple_scene::Head> heads;
    std::vector<temple_scene::Layer> layers;
    temple_scene::Timeline timeline;
  };

  struct State {
    bool active = false;  // a notification has arrived
    std::string map_name;
    std::uint8_t mode = 0;  // 0 waiting, 1 running, 2 hidden
    std::int32_t start_ms = 0;
    std::int32_t centre_x = 0;  // tile
    std::int32_t centre_y = 0;
    bool banner_done = false;
    // Bit 0 glow, 1 ray, 2 boom, 3 regen, 4 heads break, 5 boss spawn.
    std::uint8_t sounds_played = 0;
  };

  // One slice as it is drawn.
  struct DrawnSlice {
    monster_fx::DrawnSlice slice;
    bool additive = false;
    std::uint8_t alpha = 255;
    bool hidden = false;  // depth-tested against the 3D map
  };

  // Where the slices go: the game's renderer unless a test puts in its own.
  class Surface {
   public:
    virtual ~Surface() = default;
    virtual bool ready() = 0;
    virtual std::pair<int, int> logical_size() = 0;
    virtual void draw(const DrawnSlice& slice) = 0;
  };

  // The scene file, read on the first call; a failure is not retried.
  static const Scene& load();
  static void on_notify(CGame& game, const std::uint8_t* message, std::size_t length);
  static void draw(CGame* game);
  // True while the scene runs on the current map, for less than 15369 ms.
  static bool running_bounds(const CGame& game, TempleSceneBounds* out);

  static const State& state();
  // Tests: forget the scene and its state, read the scene from `file` next.
  static void reset_for_tests(const std::filesystem::path& file = {});
  static void set_surface_for_tests(Surface* surface);

 private:
  static void load_from(Scene& scene, const std::filesystem::path& file);
};
