// The Serpent Temple scene file ("sprites/effects/m2_serpent_scene.json"):
// the serpent heads and their poses, the timed layers over the scene's
// centre and the moments of its timeline. Pure readers over the JSON text;
// frames have the monster effect files' form. Loading pages is elsewhere.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/effects/sprite_fx/monster_fx_records.h"

namespace temple_scene {

struct Pose {
  std::int32_t ms = 125;
  bool loop = false;
  monster_fx::FrameList frames;
};

struct Head {
  float x = 0.0f;  // from the scene centre, in pixels, not scaled
  float y = 0.0f;
  Pose stand;
  Pose glow;
  Pose throwing;
  Pose blow;
};

struct Layer {
  std::int32_t t0_ms = 0;
  std::int32_t loop_until_ms = -1;  // negative: played once
  std::int32_t ms = 66;
  monster_fx::FrameList frames;
};

// Milliseconds after the scene's start.
struct Timeline {
  std::int32_t throw_ms = 2000;
  std::int32_t boss_spawn_ms = 9869;
  std::int32_t heads_break_ms = 9869;
  std::int32_t banner_ms = 5500;
  std::int32_t glow_ms = 0;
  std::int32_t ray_ms = 2027;
  std::int32_t boom_ms = 2504;
  std::int32_t regen_ms = 7477;
};

struct ParsedScene {
  float scale = 1.0f;
  // Entries that are not strings stay empty: a missing page.
  std::vector<std::optional<std::string>> pages;
  std::vector<Head> heads;
  std::vector<Layer> layers;
  Timeline timeline;
};

// Nullopt when the text is not a JSON object or a key holds a value of the
// wrong type; `error` then says why.
std::optional<ParsedScene> parse_scene(std::string_view text, std::string* error = nullptr);

}  // namespace temple_scene
