// What the Viderid's effect layers draw with: the fog and smoke images
// (decoded off the main thread), the silhouette outlines of
// "sprites/effects/viderid_base.json", three frames of the hero aura's
// atlas, the skull sheet and two additive blends. Each is built on first
// use and tried once per process; main thread only, except the decode job.
#pragma once

#include <cstdint>
#include <future>
#include <memory>

#include <SFML/Graphics/BlendMode.hpp>
#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Rect.hpp>

#include "client/effects/sprite_fx/viderid_outlines.h"

namespace sf {
class Texture;
}

namespace qm::client::viderid_fx {

inline constexpr char kFogImage[] = "sprites/effects/viderid_niebla.png";
inline constexpr char kSmokeImage[] = "sprites/effects/viderid_humo.png";
inline constexpr char kOutlineFile[] = "sprites/effects/viderid_base.json";
inline constexpr char kSkullSheet[] = "sprites/effects/viderid_skulls.png";
inline constexpr int kBossType = 81;

struct BaseImages {
  sf::Image fog;
  sf::Image smoke;
  bool ok = false;  // both decoded
};

struct BossBaseResources {
  BossBaseResources();
  ~BossBaseResources();
  std::unique_ptr<sf::Texture> fog;
  std::unique_ptr<sf::Texture> smoke;
  bool collected = false;  // the job's result was taken
  bool loaded = false;     // both textures made and the outline table not empty
  OutlineTable outlines;
};

struct BossAuraFrames {
  bool tried = false;
  const sf::Texture* atlas = nullptr;  // null when unavailable
  sf::FloatRect flame;  // atlas frame 0, 8 x 8 flame cells
  sf::FloatRect spark;  // atlas frame 3
  sf::FloatRect glow;   // atlas frame 5
};

// Starts the decode unless a job runs or its result waits; once the result
// was taken, nothing more.
void start_base_job();
std::future<BaseImages>& base_job_future();
// Never blocks; `loaded` stays false until the job is done and uploaded.
BossBaseResources& base_resources();
// find_outline over the loaded table.
const Polygon* find_outline(int action, int frame, int direction);
BossAuraFrames& aura_frames();
// Null until loaded; a failed load is not retried.
const sf::Texture* skull_texture();

// A 0..1 value as a byte: clamped, times 255, rounded half up.
std::uint8_t unit_byte(float v);
// Each channel as unit_byte.
sf::Color make_color_from_floats(float r, float g, float b, float a);
const sf::BlendMode& blend_additive();
const sf::BlendMode& blend_additive_keep_alpha();

}  // namespace qm::client::viderid_fx
