// The talent banners at the top of the screen and the equipped class
// talent's HUD box with its tooltip.
#pragma once

class CGame;

struct TalentHudRect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
};

struct TalentHudPoint {
  int x = 0;
  int y = 0;
};

// Once a frame in the world; clears the notice once it has run.
void draw_talent_notice(CGame* game);
// `alpha` 0..1; an empty rectangle when no class talent is equipped.
TalentHudRect draw_talent_icon(CGame* game, int x, int y, int width, int height, float alpha);
TalentHudPoint draw_talent_tooltip(CGame* game, int mouse_x, int mouse_y);
