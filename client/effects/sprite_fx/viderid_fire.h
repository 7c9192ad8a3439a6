// The Viderid's fire: eyes that flare and blaze in an attack, flames and
// sparks licking up from them, the jet from its mouth; with its fog layers
// and, at low health, the hero aura's red monster aura. The world pass calls
// the back hook before the boss's body and the front hook after it.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "client/effects/sprite_fx/viderid_fog.h"
#include "client/effects/sprite_fx/viderid_tables.h"

class CGame;
struct CEntityRenderState;

namespace sf {
class VertexArray;
template <typename T>
class Vector2;
using Vector2f = Vector2<float>;
}  // namespace sf

namespace qm::client::viderid_fx {

struct FlameParticle {
  float x = 0.0f, y = 0.0f;  // from the eye, or from the anchor (breath)
  float vx = 0.0f, vy = 0.0f;  // px/s
  float age = 0.0f, life = 0.0f;
  float size = 0.0f;
  float rotation = 0.0f;
  float phase = 0.0f;
  int cell = 0;  // 0..63
  int eye = 0;
};

inline constexpr std::size_t kFlameCap = 300;
inline constexpr std::size_t kSparkCap = 300;
inline constexpr std::size_t kBreathCap = 400;

struct VideridFireState {
  std::vector<FlameParticle> flames;
  std::vector<FlameParticle> sparks;
  std::vector<FlameParticle> breath;
  VideridFogLayers fog_layers;
  float flame_acc = 0.0f, spark_acc = 0.0f, breath_acc = 0.0f;
  bool low_health = false;
  int sprite = 0;
  int frame = 0;
  std::uint32_t last_update = 0;  // 0: never
  std::uint32_t last_seen = 0;
  EyePoints eyes;
  BreathPoint breath_point;
  float eye_intensity = 0.0f;
  int direction = 5;
  void update_flames(float dt);
};

std::unordered_map<std::uint16_t, VideridFireState>& fire_states();

// `body_sprite_base`: the sprite of direction 1 of the action drawn.
void draw_fire_back(CGame& game, const CEntityRenderState& object, int body_sprite_base, int x, int y,
                    int frame);
void draw_fire_front(CGame& game, const CEntityRenderState& object, int x, int y);
void append_breath(const VideridFireState& state, const BossAuraFrames& frames, sf::VertexArray& array,
                   float x, float y);
void append_glow(sf::VertexArray& array, const BossAuraFrames& frames, const sf::Vector2f& centre,
                 float size, float alpha, float r, float g, float b);
void draw_additive_atlas(CGame& game, const sf::VertexArray& array, int x, int y);
void advance_flame_particles(std::vector<FlameParticle>& list, float dt, bool drag);

// The eyes' glow at `now_ms`: a flare every two seconds, offset by the id, and
// the blaze of the attack (action 2 while attacking) by effect frame.
float eye_intensity_at(std::uint32_t now_ms, std::uint16_t object_id, int action, bool attacking,
                       int effect_frame);
// The action block a body sprite belongs to, 0..5.
int action_of_sprite(int body_sprite_base, int owner_type);
// The quads of each hook, without drawing: the back one holds the jet only
// when the boss faces away.
void build_fire_back(const VideridFireState& state, const BossAuraFrames& frames, sf::VertexArray& array,
                     int x, int y);
void build_fire_front(const VideridFireState& state, const BossAuraFrames& frames, double seconds,
                      sf::VertexArray& array, int x, int y);
// Whether the jet goes behind the body in that direction.
bool faces_away(int direction);

}  // namespace qm::client::viderid_fx
