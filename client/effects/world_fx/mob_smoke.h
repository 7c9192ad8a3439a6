// Smoke puffs that rise and fade above lava and ice monsters, with small
// glows at their feet: two particle states (0 lava, 1 ice), each with its own
// generator, stepped by the game clock. The mob effects decide which
// monsters smoke and call in every frame.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

namespace sf {
class RenderTarget;
}

struct MobSmokeParticle {
  float x = 0.0f;
  float y = 0.0f;
  float vx = 0.0f;
  float vy = 0.0f;
  float size = 0.0f;
  float angle = 0.0f;
  float spin = 0.0f;
  float age = 0.0f;
  float life = 0.0f;
  float spawn_y = 0.0f;
};
static_assert(sizeof(MobSmokeParticle) == 40);

inline constexpr std::size_t kMobSmokeCap = 420;
inline constexpr std::size_t kMobGlowCap = 320;
inline constexpr std::uint32_t kMobSmokeSeed = 20261005;
// A long frame moves the puffs no further than this.
inline constexpr float kMobSmokeMaxStep = 0.05f;

struct MobSmokeSlot {
  std::vector<MobSmokeParticle> smoke;
  std::vector<MobSmokeParticle> glows;
  std::uint32_t last_ms = 0;  // 0: not stepped yet
  float step = 0.0f;
  float smoke_credit = 0.0f;
  float glow_credit = 0.0f;
  std::mt19937 rng{kMobSmokeSeed};

  // mob_smoke_tick on this slot.
  void advance(std::uint32_t now_ms);
};

struct MobSmokeProfile {
  float smoke_rate;
  float alpha;
  float rise;
  float life;
  float tint_time;
  float size_min;
  float size_max;
  std::uint32_t tint_start;
  std::uint32_t tint_end;
  float glow_rate;
  float glow_life;
  std::uint32_t glow_outer;
  std::uint32_t glow_inner;
};

inline constexpr MobSmokeProfile kLavaSmoke{18.0f,  0.8f,     16.0f,    2.0f,     0.22f,    0.3f,    0.62f,
                                            0xB03D06, 0x484038, 6.534f, 1.2f, 0xFF7A14, 0xFFD978};
inline constexpr MobSmokeProfile kIceSmoke{18.36f, 0.57f,    9.0f,     2.0f,    0.3f,     0.3f,    0.62f,
                                           0xBFE6FF, 0xFFFFFF, 1.331f, 0.6f, 0xAEE0F7, 0xEAFAFF};

// Empty lists, the generator at its seed, room for the caps.
void mob_smoke_slot_init(MobSmokeSlot& slot);
// Moves and ages every particle by dt seconds and drops the finished ones.
void mob_smoke_advance(MobSmokeSlot& slot, float dt);
// Turns the game clock into a step (at most kMobSmokeMaxStep) and advances.
void mob_smoke_tick(MobSmokeSlot& slot, std::uint32_t now_ms);
// Emits from a monster whose feet are at (x, y) and whose sprite is w x h;
// a full list keeps the rest of its credit.
void mob_smoke_emit(MobSmokeSlot& slot, const MobSmokeProfile& profile, float x, float y, float w, float h,
                    std::uint32_t now_ms);

// One sprite of the smoke or glow drawing, in screen pixels.
struct MobSmokeSprite {
  bool from_strip = false;  // else the generated puff
  int src_x = 0, src_y = 0, src_w = 0, src_h = 0;
  float origin_x = 0.0f, origin_y = 0.0f;
  float x = 0.0f, y = 0.0f;
  float scale_x = 1.0f, scale_y = 1.0f;
  float rotation_degrees = 0.0f;
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  float height = 0.0f;  // above the ground, for the 3D placement
};

// What the puff texture offers the drawing: the generated puff's side, and
// the strip's frame side and count when it loaded.
struct MobPuffShape {
  bool generated_ready = false;
  int generated_side = 0;
  bool strip_loaded = false;
  int frame_side = 0;
  int frame_count = 0;
};

// The sprites a smoke draw would issue, after ticking with now.
void mob_smoke_sprites(MobSmokeSlot& slot, const MobSmokeProfile& profile, const MobPuffShape& puff, float view_x,
                       float view_y, std::uint32_t now_ms, std::vector<MobSmokeSprite>& out);
void mob_glow_sprites(MobSmokeSlot& slot, const MobSmokeProfile& profile, const MobPuffShape& puff, float view_x,
                      float view_y, std::uint32_t now_ms, std::vector<MobSmokeSprite>& out);

// Draws with the puff texture the mob effects hold.
void mob_smoke_draw(MobSmokeSlot& slot, const MobSmokeProfile& profile, sf::RenderTarget& target, float view_x,
                    float view_y, std::uint32_t now_ms);
void mob_glow_draw(MobSmokeSlot& slot, const MobSmokeProfile& profile, sf::RenderTarget& target, float view_x,
                   float view_y, std::uint32_t now_ms);

// Empties both slots; entering a map calls it.
void mob_smoke_reset_all();
