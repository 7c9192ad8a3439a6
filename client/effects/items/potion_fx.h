// The burst around the local player when a potion is confirmed drunk: a
// rising ring band from a small animated mesh and a fountain of sparks, in
// the potion's colour. Simulated on a fixed step so the frame rate does not
// change what is emitted.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

class CGame;

namespace sf {
class Texture;
}

namespace potion_fx {

inline constexpr int kMaxParticles = 15;
inline constexpr float kBurstSeconds = 0.7865980f;
inline constexpr float kStep = 1.0f / 120.0f;
inline constexpr std::uint32_t kConfirmWindowMs = 4000;

// At most four (time, value) keys.
struct KeyCurve {
  int count = 0;
  std::array<float, 8> keys{};
};
float evaluate_key_curve(const KeyCurve& curve, float a, float default_value);

struct Particle {
  float x = 0, y = 0, z = 0;
  float vx = 0, vy = 0, vz = 0;
  float lifetime = 0, remaining = 0;
  float size_a = 0, size_b = 0;
};

struct MeshLayer {
  float start = 0;
  float frame_time = 0;
  float r = 1, g = 1, b = 1;
  float alpha_scale = 1;
  KeyCurve alpha;
};

struct Variant {
  const char* name = "";
  std::array<MeshLayer, 2> layers{};
  KeyCurve red, green, blue;  // over the particle's age fraction
  int particle_texture = 1;
};
const Variant& variant(int index);

// Emitter curves over the emission time and the particle's age.
struct Emitter {
  float centre_x = 0, centre_y = 0, centre_z = 105.6352f;
  float radius = 15;
  bool fixed_radius = true;
  KeyCurve rate, lifetime, speed, vx, vy, vz, size_a, size_b;
  KeyCurve width, height, alpha;
  float emit_until = 0.4f;
};
const Emitter& emitter();

struct State {
  bool active = false;
  int variant = 0;
  std::uint32_t start_ms = 0;
  float simulated = 0;
  float remainder = 0;
  int emitted = 0;
  int live = 0;
  std::uint32_t random = 1;
  std::array<Particle, kMaxParticles> particles{};
};
State& state();

// Minimal standard generator: one step, the value in [0, 1).
float next_random(std::uint32_t& seed);

struct Textures {
  bool loaded = false;
  bool ok = false;
  std::array<std::unique_ptr<sf::Texture>, 3> textures;
  Textures();
  ~Textures();
};

std::uint8_t unit_to_byte(float v);

}  // namespace potion_fx

class PotionFx {
 public:
  // The server confirmed the slot's item as consumed.
  static void on_consumed(int slot);
  // The server refused the use.
  static void cancel(int slot);
  static void draw(CGame& game);
  static potion_fx::Textures& textures();

  static void start(int variant, std::uint32_t now_ms);
  // Emission at simulated time t.
  static void emit(float t);
  // Steps the simulation up to `elapsed` seconds; false once the burst is over.
  static bool advance(float elapsed);
};
