// The warm light fixtures of the world (lamp posts, wall lamps, lamp and fire
// models): found near the view each frame, projected and queued in four
// per-frame lists for the fixture drawing, and lit into the world light list
// while the map is dark.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CGame;

struct LightFixtureEntry {
  float x = 0.0f;  // logical screen pixels
  float y = 0.0f;
  float scale = 1.0f;  // screen pixels per world unit at the fixture
  float depth = -1.0f;  // 0..1, or −1 for no depth test
  float flicker = 1.0f;
  std::uint32_t hash = 0;
};

struct WallLampEntry {
  float x = 0.0f;
  float y = 0.0f;
  float scale = 1.0f;
  float depth = 0.0f;
  float facing = 0.0f;  // (0, 1]
  float flicker = 0.0f;  // about −1..1
  std::int32_t lamp = 0;  // row number of the wall lamp table
};

struct FlameEntry {
  float x = 0.0f;
  // Before the view's vertical stretch, about the fire's screen y.
  float y = 0.0f;
  float depth = 0.0f;  // view depth
  float brightness = 1.0f;
  std::int32_t index = 0;
};

struct FireModelKind {
  const char* model;
  float offset[3];  // model space, the second coordinate up
  float flame_height;
  int flames;
  float ring_radius;
  int sparks;
  int embers;
  float smoke;
  float glow;
  float light_radius;
  float frames_per_second;
  float extra_radius;
};

struct FireModelEntry {
  const FireModelKind* kind = nullptr;
  float x = 0.0f;
  float y = 0.0f;
  float scale = 1.0f;
  float depth = 0.0f;
  float phase = 0.0f;  // seconds, 0..10
  std::int32_t flame_count = 1;  // 1..7
  std::array<FlameEntry, 7> flames{};
};

struct WallLampRow {
  int row;
  const char* map;
  float x, y;  // world pixels
  float z;  // lamp height
  float z2;  // lower point
  float dx, dy;  // unit facing on the ground
};

struct LampModelKind {
  const char* model;
  int point_count;
  float points[2][3];  // model space
};

const std::vector<WallLampRow>& wall_lamp_rows();
const std::array<FireModelKind, 8>& fire_model_kinds();
const std::array<LampModelKind, 2>& lamp_model_kinds();
// Lamp post lamps, world pixels from the post's base.
const std::array<std::array<int, 2>, 3>& lamp_post_offsets();

// The lists of the current frame; main thread only.
const std::vector<LightFixtureEntry>& lamp_post_batch();
const std::vector<WallLampEntry>& wall_lamp_batch();
const std::vector<LightFixtureEntry>& lamp_model_batch();
const std::vector<FireModelEntry>& fire_model_batch();
// The fire level the last collection ran with.
float batch_fire_level();

// Once per frame, before the lighting pass.
void queue_light_batches(const CGame& game);
void queue_select_light_batches(const std::string& map_name, bool lights_on);
void collect_light_fixtures(const std::string& map_name, bool lights_on, float fire_level);
// `transform` is column-major with the translation in the last column.
void queue_fire_model(const FireModelKind& kind, const float (&transform)[16], bool lights_on,
                      float focus_x, float focus_y, float intensity);
// (x, y) is the post's point as the world object pass draws it.
void queue_lamp_post(const CGame& game, std::int32_t x, std::int32_t y, std::uint32_t tile_x,
                     std::uint32_t tile_y);
void clear_light_batches();

// 0..1: follows the night with a 1.5 s glide, snaps on a new map.
float fire_fade_level(const CGame& game);
// is_current_map_dark, asked at most once per client millisecond.
bool is_map_dark_cached(const CGame& game);
void push_fire_light(float x, float y, float radius, float strength, float softness,
                     float vertical_scale);
float flicker_wave(float t, float rate, float seed);
float seconds_of_day();
float seconds_of_hour();
