// The mist and ground glows of the icebound map's monsters: their particle
// slots, the puff texture, the states that place a particle in the 3D view
// and the entry points the world pass calls. The particles themselves live in
// the smoke core (client/effects/world_fx/mob_smoke.h); everything here that
// spawns, steps or draws forwards to it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace sf {
class RenderStates;
class RenderTarget;
class Texture;
}  // namespace sf

struct MobSmokeSlot;
struct MobSmokeProfile;

namespace MobFx {

using Slot = MobSmokeSlot;
using Config = MobSmokeProfile;

inline constexpr int kPuffSide = 64;

// Slot 0 is the lava look's (no map uses it), 1 the ice look's; anything but
// 0 reads as 1. Both are made on first use.
Slot& slot(int i);

struct PuffTexture {
  PuffTexture();
  ~PuffTexture();
  PuffTexture(const PuffTexture&) = delete;
  PuffTexture& operator=(const PuffTexture&) = delete;

  bool built = false;  // the build ran (or a test stood in for it)
  // The generated puff; the glows draw only with it.
  std::unique_ptr<sf::Texture> generated;
  bool generated_ok = false;
  // A horizontal strip of square frames, when the data folder has one.
  std::unique_ptr<sf::Texture> sheet;
  bool sheet_ok = false;
  int frame_size = 0;
  int frame_count = 0;
};

// Builds the record on its first call (needs a GL context), then answers it.
PuffTexture& puff_texture();
// For tests without GL: the record counts as built with a generated puff
// (ready true) or without one, and holds no textures.
void set_puff_ready_for_test(bool ready);

// The generated puff as kPuffSide x kPuffSide RGBA: white, a noisy soft
// alpha falling off from the middle.
std::vector<std::uint8_t> puff_alpha_pixels();

// Alpha blending; in the 3D view, the map that puts the screen point (x, y)
// where it stands height pixels above its ground point.
sf::RenderStates particle_states(float x, float y, float height);

// The core's operations under the names the mob looks use.
void spawn(Slot& slot, const Config& config, float world_x, float world_y, float frame_w, float frame_h,
           std::uint32_t now_ms);
void step(Slot& slot, float dt);
void draw_puffs(Slot& slot, const Config& config, sf::RenderTarget& target, float camera_x, float camera_y,
                std::uint32_t now_ms);
void draw_glows(Slot& slot, const Config& config, sf::RenderTarget& target, float camera_x, float camera_y,
                std::uint32_t now_ms);
// Empties both slots; entering a map calls it.
void reset_all();

// What the world pass calls on the icebound map.
void draw_ice_puffs(sf::RenderTarget& target, float camera_x, float camera_y, std::uint32_t now_ms);
void draw_ice_glows(sf::RenderTarget& target, float camera_x, float camera_y, std::uint32_t now_ms);
void spawn_ice(float world_x, float world_y, float frame_w, float frame_h, std::uint32_t now_ms);

}  // namespace MobFx
