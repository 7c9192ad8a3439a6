// Characters of the development world: a figure with head, body and legs that
// faces each of the client's eight directions (1 north, then clockwise), the
// hair and belt sheets the client lays over a body, and small pets. Every
// drawing stands on a foot point, which the archives' pivots put where the
// client anchors a character: the middle of its tile.
#pragma once

#include "tools/dev_world/art_canvas.h"

namespace qm::dev_world {

// One cell of a character sheet and its foot point inside the cell.
inline constexpr int kFigureCellWidth = 32;
inline constexpr int kFigureCellHeight = 60;
inline constexpr int kFigureFootX = 16;
inline constexpr int kFigureFootY = 57;
// Standing, left foot forward, right foot forward.
inline constexpr int kFigurePoses = 3;

// Boxes relative to the foot point (right and bottom exclusive) that every
// direction fills: the head's skin shows inside the first (at least its nape
// from behind), the tunic fills the middle of the second.
struct FigureBox {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};
inline constexpr FigureBox kFigureHead{-6, -49, 7, -35};
inline constexpr FigureBox kFigureTorso{-4, -31, 5, -19};

struct FigureLook {
  Rgb8 tunic;
  Rgb8 skin;
  bool skirt = false;  // the female models
  bool horns = false;  // creatures
};

// Directions outside 1..8 draw the south-facing figure.
void draw_figure(Canvas& canvas, int foot_x, int foot_y, const FigureLook& look, int direction,
                 int pose);
// Hair in a light colour the client tints; `style` picks one of a few cuts.
void draw_hair(Canvas& canvas, int foot_x, int foot_y, int direction, int style, bool long_hair, Rgb8 hair);
// A dark belt, its buckle (seen from the front) in `buckle`.
void draw_belt(Canvas& canvas, int foot_x, int foot_y, int direction, Rgb8 buckle);
// A small four-legged animal.
void draw_pet(Canvas& canvas, int foot_x, int foot_y, Rgb8 base, int direction, int pose);

}  // namespace qm::dev_world
