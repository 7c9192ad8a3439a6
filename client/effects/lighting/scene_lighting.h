// The lighting of a finished frame: the sun by day and the night composite at
// night on outdoor maps, and the half-resolution darkness buffer in dungeons
// (and at night when the composite cannot run), then the halos. Both light
// lists are emptied on every path.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CGame;

struct DarknessProfile {
  std::int32_t darkness = 0;  // percent
  std::int32_t radius = 0;    // logical pixels
  std::int32_t inner = 0;     // percent
  std::int32_t red = 0;
  std::int32_t green = 0;
  std::int32_t blue = 0;
  std::int32_t gain = 0;  // percent
};
// Row 0: outdoor night without the composite; row 1: dungeons.
const std::array<DarknessProfile, 2>& darkness_profiles();

// Fills `buffer` (width × height RGBA8) with the darkness of `row` around the
// centre (buffer pixels).
void build_darkness_base(std::vector<std::uint8_t>& buffer, int width, int height,
                         const DarknessProfile& row, float centre_x, float centre_y);

struct WorldLight;
// `work` becomes the base with the frame's lights added and the exploration
// fade (0..1) whitening it.
void compose_darkness(const std::vector<std::uint8_t>& base, std::vector<std::uint8_t>& work,
                      int width, int height, const std::vector<WorldLight>& lights, float fade);

// The game screen's pass, after the world, the effects and the queued light
// batches.
void draw_scene_lighting(CGame* game);
// The character-selection screen's pass for the chosen character's map.
void draw_select_screen_lighting(CGame* game, const std::string& map_name);

// The base buffer's rebuilds so far (tests).
int darkness_base_builds();

// Tests: stand-ins for the two shader passes; empty members restore them.
struct ScenePasses {
  std::function<void(CGame*, float)> sun;
  std::function<bool(CGame*, float)> composite;
};
void set_scene_passes(ScenePasses passes);
