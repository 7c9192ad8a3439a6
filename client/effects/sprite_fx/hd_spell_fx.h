// The high-definition spell effects' passes around the effect drawing.
#pragma once

class CGame;

class HdSpellFx {
 public:
  // The upper layer, right after the effects are drawn.
  static void draw_upper_pass(CGame* game);
  // The per-frame step and the ground layer, at the end of the ground pass.
  static void draw_ground_pass(CGame* game);
};
