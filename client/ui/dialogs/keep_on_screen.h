// Where a box that follows a point (a tooltip beside the mouse, a speech
// bubble over a talker) is drawn so that all of it stays on the screen.
#pragma once

struct ScreenSpot {
  int x = 0;
  int y = 0;
};

// (x, y) moved left and up just far enough for a `width` x `height` box to
// end one pixel inside the logical screen's right and bottom edges, but
// never past its left and top edges: a box larger than the screen keeps its
// top-left corner on it.
ScreenSpot keep_on_screen(int x, int y, int width, int height);
