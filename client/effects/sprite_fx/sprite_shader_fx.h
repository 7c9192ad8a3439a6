// What the server-driven sprite shader effects offer a monster's body: a
// replacement sprite and frame, draws before and after the body, and a draw
// over it. Until those effects exist nothing is replaced or drawn.
#pragma once

#include <cstdint>

struct CEntityRenderState;

class SpriteShaderFx {
 public:
  // Replaces the body sprite and frame; false (both unchanged) when no
  // effect applies.
  static bool override_sprite(const CEntityRenderState& state, int& sprite, int& frame);
  static void pre_draw(const CEntityRenderState& state, int x, int y);
  static void post_draw(const CEntityRenderState& state, int x, int y);
  // Draws over the body; true when it drew.
  static bool draw(const CEntityRenderState& state, int x, int y, int sprite, int frame);
  // Starts the object's highlight unless one younger than 9000 ms runs.
  static void trigger(std::uint16_t object_id);
  // True when the object's highlight was drawn in the current frame.
  static bool drawn_this_frame(std::uint16_t object_id);
  // Starts a new frame of the highlights: nothing counts as drawn in it yet.
  static void begin_frame();
  // Records that the object's highlight was drawn in the current frame.
  static void mark_drawn(std::uint16_t object_id);
};
