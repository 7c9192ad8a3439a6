// What the command processor keeps on the game object between frames: the
// click held back while the player was not ready, and the pointer's target
// as the world pass last found it.
#pragma once

#include <cstdint>
#include <string>

// One click waiting to be replayed once the player is ready again.
struct HeldInput {
  std::uint8_t valid = 0;
  std::uint32_t stored_ms = 0;
  std::int16_t mouse_x = 0;
  std::int16_t mouse_y = 0;
  std::uint16_t tile_x = 0;
  std::uint16_t tile_y = 0;
  std::uint8_t left = 0;
  std::uint8_t right = 0;
  std::int16_t hover_tile_x = 0;
  std::int16_t hover_tile_y = 0;
  std::int16_t target_object_id = 0;
  std::string hover_name;
};

struct CommandInputState {
  HeldInput held_input;
  // Clicks are held back until then, after a position correction.
  std::uint32_t input_hold_until_ms = 0;
  // 1 only while a held click runs through the command processor.
  std::uint8_t replaying_input = 0;
  std::int16_t hover_tile_x = 0;
  std::int16_t hover_tile_y = 0;
  std::int16_t target_object_id = 0;
  std::string hover_name;
};
