// The full-screen sandstorm layer over the world: a warm darkening, dust
// haze, two wind-driven streak layers, a dusty vignette and five drifting
// dust whirlwinds. It also steps the light focus each frame it is called.
#pragma once

#include <SFML/Graphics/Vertex.hpp>

#include <array>
#include <cstdint>
#include <vector>

namespace qm::shared::render {
class IRenderer;
}

struct WhirlwindPuff {
  float angle = 0.0f;
  float t = 0.0f;  // height fraction, 0..1
  float size = 1.0f;
};

struct WhirlwindDebris {
  float angle = 0.0f;
  float t = 0.0f;
  float size = 1.0f;
  bool dark = false;
};

inline constexpr int kWhirlwindCount = 5;
inline constexpr int kWhirlwindPuffs = 60;
inline constexpr int kWhirlwindDebris = 35;

struct Whirlwind {
  // World pixels of the base.
  float x = 0.0f;
  float y = 0.0f;
  float phase = 0.0f;
  float jitter = 0.0f;
  std::array<WhirlwindPuff, kWhirlwindPuffs> puffs{};
  std::array<WhirlwindDebris, kWhirlwindDebris> debris{};
};

inline constexpr std::uint32_t kStormSeed = 20261117;

struct SandstormOverlay {
  float intensity = 0.0f;
  // 0: no previous frame.
  std::uint32_t last_frame = 0;
  // Seconds, advanced only on frames that draw.
  float gust_clock = 0.0f;
  float next_gust = 3.0f;
  std::array<float, 2> scroll{};
  bool whirlwinds_initialised = false;
  bool textures_tried = false;
  bool textures_ok = false;
  std::array<Whirlwind, kWhirlwindCount> whirlwinds{};
  std::uint32_t random_state = kStormSeed;
};

SandstormOverlay& sandstorm_overlay();
// Back to the start-up state, textures dropped.
void reset_sandstorm_overlay();

// The overlay's own reproducible draw in [a, b).
float storm_random(float a, float b);

// The size of whirlwind i: the first is the largest.
float whirlwind_scale(int index, float jitter);
void spawn_whirlwind(int index, bool initial, int view_x, int view_y);

// The frame's time step in seconds (capped at 0.1, 0 on the first frame) and
// the intensity and light focus stepped toward their targets.
float step_sandstorm(bool sandstorm, int view_x, int view_y, std::uint32_t now);

// Gust pulse 0..1 at g seconds into a gust.
float gust_pulse(float g);
// Radians on screen of the world's wind direction.
float sandstorm_wind_angle();

// What one frame draws, in logical screen pixels, six vertices a quad.
struct SandstormPasses {
  std::vector<sf::Vertex> warm;      // multiply blended
  std::vector<sf::Vertex> haze;
  std::array<std::vector<sf::Vertex>, 2> streaks;
  std::vector<sf::Vertex> vignette;  // textured square
  std::vector<sf::Vertex> vignette_bands;
  std::vector<sf::Vertex> puffs;
  std::vector<sf::Vertex> debris;
};

struct SandstormFrame {
  float dt = 0.0f;
  float strength = 0.0f;  // s: gust and intensity together
  float wind_angle = 0.0f;
  bool night = false;
  int view_x = 0;
  int view_y = 0;
};

// Moves the streaks and the whirlwinds by one frame and builds its vertices.
void build_sandstorm_passes(const SandstormFrame& frame, SandstormPasses& out);

void draw_sandstorm_overlay(qm::shared::render::IRenderer* renderer, bool sandstorm, bool night,
                            int view_x, int view_y, std::uint32_t now);
