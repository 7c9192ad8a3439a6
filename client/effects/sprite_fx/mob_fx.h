// What the lava and ice monster looks share with their smoke: the two smoke
// slots and the puff texture. The looks themselves fill the texture and call
// the smoke every frame.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace sf {
class RenderStates;
class Texture;
}  // namespace sf

struct MobSmokeSlot;

inline constexpr int kMobPuffSide = 64;

struct MobSmokeTexture {
  MobSmokeTexture();
  ~MobSmokeTexture();
  // The generated puff; always made, the glows draw with it.
  std::unique_ptr<sf::Texture> generated;
  bool generated_ready = false;
  // A strip of square frames from sprites/effects/smoke_puff.png.
  std::unique_ptr<sf::Texture> strip;
  bool strip_loaded = false;
  int frame_side = 0;
  int frame_count = 0;
};

namespace MobFx {
// Slot 0 lava, 1 ice (anything else reads as 1), made on first use.
MobSmokeSlot& slot(int i);
// The puff texture record; empty until load_smoke_texture fills it.
MobSmokeTexture& smoke_texture();
// Makes the generated puff and reads the strip when it is there (needs a GL
// context; once per process).
void load_smoke_texture();
}  // namespace MobFx

// A white puff, side x side RGBA, its alpha falling off softly from the middle.
std::vector<std::uint8_t> make_puff_pixels(int side);

// The states that place a mob-effect sprite at a screen position and height.
// Plain states for now: the flat view is the only one the smoke draws in.
sf::RenderStates mob_fx_projection(float screen_x, float screen_y, float height);
