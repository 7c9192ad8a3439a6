// A poisoned character: its layers drawn into a canvas and laid on the scene
// through a pulsing green tint, with bubbles rising around it. Owner type 105
// is poisonous by nature: always tinted, a permanent cloud, a spit on attack.
// Every draw declines when shaders or the canvas are missing, and the world
// pass then draws the classic poison overlay.
#pragma once

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

class CGame;
struct CEntityRenderState;
namespace sf {
class Shader;
struct BlendMode;
}  // namespace sf
namespace qm::shared::render {
class SFMLRenderer;
}
namespace qm::shared::sprite {
class ISprite;
}

namespace poison_fx {

struct bubble_t {
  float x = 0.0f;  // world pixels when absolute, else from the draw position
  float y = 0.0f;
  float vx = 0.0f;  // pixels per second
  float vy = 0.0f;
  float age_ms = 0.0f;
  float life_ms = 0.0f;
  float scale = 0.0f;
  float rotation = 0.0f;  // radians
  std::uint8_t behind = 0;
  std::uint8_t absolute = 0;
};

struct state_t {
  std::uint32_t start_ms = 0;
  std::uint32_t end_ms = 1;  // 0 while poisoned; a new entry ended long ago
  std::uint32_t last_seen_ms = 0;
  std::uint32_t last_step_ms = 0;  // 0: never stepped
  std::uint32_t body_frame = 0;
  std::uint32_t overlay_frame = 0;
  std::uint32_t last_moved_ms = 0;
  float x = 0.0f;  // world pixels of the feet
  float y = 0.0f;
  std::uint8_t mounted = 0;
  std::uint8_t aura = 0;  // owner type 105's permanent cloud
  std::int32_t attack_frame = -1;
  std::int32_t rider_offset = 0;
  float still_acc = 0.0f;
  float moving_acc = 0.0f;
  std::vector<bubble_t> bubbles;
};

struct resources_t;

// How a bubble cloud is shaped for one entry.
struct spawn_context_t {
  float spread = 1.0f;
  float height = 1.0f;
  float size = 1.0f;
  state_t* state = nullptr;
};

constexpr int kPoisonousType = 105;

std::unordered_map<std::uint16_t, state_t>& registry();
// Advanced once per frame by tick; a field equal to it was set this frame.
std::uint32_t& frame_counter();
// The bubble generator's state (0x6C8E9CF5 at start) and one draw in [0, 1).
std::uint32_t& random_state();
float draw_random();

// Creates an entry only when poisoned (or forced).
state_t* touch(CGame& game, const CEntityRenderState& state, int x, int y, std::uint32_t now,
               bool force);
float fade(const state_t& state, std::uint32_t now);
float pulse(float strength, std::uint32_t now);
// Null when shaders or the canvas are missing (then for the rest of the run)
// or there is no renderer.
resources_t* resources(qm::shared::render::SFMLRenderer* renderer);
void apply_tint(resources_t& res, float strength, std::uint32_t now);
const sf::BlendMode& premultiplied_blend();
// For tests: while on, resources() fails as a missing shader would.
void force_unavailable_for_tests(bool unavailable);

void update(state_t& state, std::uint32_t now);
void spawn_bubble(const spawn_context_t& context, bool absolute);
void spawn_spit(state_t& state, int direction);
void draw_bubbles(CGame& game, const state_t& state, int x, int y, bool behind);

using DrawLayers = std::function<void(int x, int y, const CEntityRenderState& state)>;
using DrawExtraLayer = std::function<void()>;
bool draw_body(CGame& game, const CEntityRenderState& state, int x, int y, bool suppress,
               const DrawLayers& draw_layers, const DrawExtraLayer& extra_layer);
void draw_front_bubbles(CGame& game, std::uint16_t object_id, int x, int y);
void draw_back_bubbles(CGame& game, std::uint16_t object_id, int x, int y);
// The tint for a rider composite, or null.
sf::Shader* composite_shader(CGame& game, const CEntityRenderState& state, int x, int y);
bool rider_poisoned(CGame& game, const CEntityRenderState& state);
bool drawn_this_frame(std::uint16_t object_id);
void tick();

// Owner type 105.
bool draw_tinted_sprite(CGame& game, int owner_type, qm::shared::sprite::ISprite& sprite, int x,
                        int y, int frame);
void draw_aura_back(CGame& game, const CEntityRenderState& state, int x, int y);
void draw_aura_front(CGame& game, const CEntityRenderState& state, int x, int y);

}  // namespace poison_fx
