// A frozen character: its layers drawn into a shared canvas and laid on the
// scene through the freeze shader, ice particles around it and frost on the
// ground under it. Every drawing declines when shaders or the canvas are
// missing, and the world pass then draws the classic frozen look.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class CGame;
struct CEntityRenderState;
namespace sf {
class Shader;
class Texture;
struct BlendMode;
}  // namespace sf
namespace qm::shared::render {
class SFMLRenderer;
}

namespace freeze_fx {

// 0 glint, 1 snowflake, 2 breath puff, 3 flash, 4 ice shard, 5 frost step.
struct particle_t {
  std::uint8_t kind = 0;
  float x = 0.0f;  // world pixels
  float y = 0.0f;
  float vx = 0.0f;  // pixels per second
  float vy = 0.0f;
  float age_ms = 0.0f;
  float life_ms = 0.0f;
  float rotation = 0.0f;  // radians
  float spin = 0.0f;      // radians per second
  float scale = 0.0f;
  float alpha = 0.0f;
  float ground_y = 0.0f;  // where a shard bounces
  float phase = 0.0f;     // a snowflake's sway
  std::int32_t frame = 0;
};

struct state_t {
  std::uint32_t start_ms = 0;
  std::uint32_t thaw_ms = 1;  // 0 while frozen; a new entry thawed long ago
  std::uint32_t last_seen_ms = 0;
  std::uint32_t last_step_ms = 0;  // 0: never stepped
  std::uint32_t body_frame = 0;
  float x = 0.0f;  // world pixels of the feet
  float y = 0.0f;
  std::int32_t direction = 1;
  std::uint8_t moving = 0;
  std::uint8_t running = 0;
  std::uint8_t mounted = 0;
  std::int32_t rider_offset = 0;
  std::uint32_t overlay_frame = 0;
  float glint_acc = 0.0f;
  float snow_acc = 0.0f;
  float breath_acc = 0.0f;
  float step_acc = 0.0f;
  std::int32_t step_side = 1;
  std::vector<particle_t> particles;
};

struct fade_t {
  float k = 0.0f;  // strength
  float g = 0.0f;  // growth of the frost
  float w = 0.0f;  // ground glow
  bool frozen = false;
};

struct resources_t;

// Keyed by the 16-bit object id.
std::unordered_map<std::uint16_t, state_t>& registry();
// Advanced once per frame by tick; a field equal to it was set this frame.
std::uint32_t& frame_counter();
// The particle generator's state (0x2545F491 at start) and one draw in
// [0, 1).
std::uint32_t& random_state();
float draw_random();

// Where the canvas, which the shared 200 x 180 canvas of the character
// effects uses, puts the feet.
constexpr float kCanvasWidth = 200.0f;
constexpr float kCanvasHeight = 180.0f;
constexpr float kFeetX = 100.0f;
constexpr float kFeetY = 145.0f;

// Only the body and composite draws create entries.
state_t* touch(CGame& game, const CEntityRenderState& state, int x, int y, std::uint32_t now);
fade_t fade(const state_t& state, std::uint32_t now);
// Null when shaders or the canvas are missing (then for the rest of the run)
// or there is no renderer.
resources_t* resources(qm::shared::render::SFMLRenderer* renderer);
void apply_preset(resources_t& res, bool mounted_look);
const sf::BlendMode& premultiplied_blend();
const sf::BlendMode& additive_blend();
// For tests: the next resources() call fails as a missing shader would.
void force_unavailable_for_tests(bool unavailable);

using DrawLayers = std::function<void(int x, int y, const CEntityRenderState& state)>;
using DrawExtraLayer = std::function<void()>;
bool draw_body(CGame& game, const CEntityRenderState& state, int x, int y, bool suppress,
               const DrawLayers& draw_layers, const DrawExtraLayer& extra_layer);
// The shader for a rider composite (size and anchor in texels), or null.
sf::Shader* composite_shader(CGame& game, const CEntityRenderState& state, int x, int y,
                             float width, float height, float anchor_x, float anchor_y,
                             int scale);
bool rider_frozen(CGame& game, const CEntityRenderState& state);
bool drawn_this_frame(std::uint16_t object_id);

// Raised while a frozen rider is composed: the sprite layers then leave
// their per-sprite frozen tint off.
void mount_compose_flag_push(std::uint8_t& saved, bool set);
void mount_compose_flag_restore(std::uint8_t saved);
bool mount_compose_flag();

// Particles and ground frost.
void spawn_burst(state_t& state);
void spawn_shatter(state_t& state);
void update(state_t& state, std::uint32_t now);
void draw_overlay(CGame& game, std::uint16_t object_id, int x, int y);
void tick(CGame& game);
void draw_ground_decal(CGame& game, bool in_3d, const sf::Texture& texture, float x, float y,
                       float rx, float ry, float alpha);

}  // namespace freeze_fx
