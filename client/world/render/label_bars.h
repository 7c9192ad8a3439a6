// The small bars of the world labels: the bevelled status bar shared by the
// health and pet bars, and the construction bar of kits.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "client/render/render_types.h"

namespace qm::shared::render {
class IRenderer;
}

struct LabelRect {
  int x = 0, y = 0, width = 0, height = 0;
  qm::shared::render::RgbaColor colour;
};

// Frame, background and, with a fill, highlight, body and shadow bands. The
// fill is held inside the bar: server percentages may run past 100.
std::vector<LabelRect> status_bar_rects(int x, int y, int width, int height, int fill_width,
                                        qm::shared::render::RgbaColor background,
                                        qm::shared::render::RgbaColor fill);
void draw_status_bar(qm::shared::render::IRenderer& renderer, int x, int y, int width, int height,
                     int fill_width, qm::shared::render::RgbaColor background,
                     qm::shared::render::RgbaColor fill);

struct KitBarColours {
  qm::shared::render::RgbaColor top, bottom;
};
// Gold for a neutral kit seen by a traveller, red for the other town's side,
// blue for one's own.
KitBarColours kit_bar_colours(bool player_is_citizen, bool player_is_vuzariv, int object_side);
// The colour of fill row 0..4, from top to bottom, with the upper rows lit.
qm::shared::render::RgbaColor kit_bar_row_colour(const KitBarColours& colours, int row);

struct KitBar {
  std::vector<LabelRect> rects;  // frame, well, then the fill rows
  std::string text;              // "N%"
  int text_x = 0, text_y = 0;
};
// progress < 0 (no health entry) counts as 0; above 100 as 100.
KitBar kit_progress_bar(int x, int y, int owner_type, int progress, const KitBarColours& colours);
void draw_kit_bar(qm::shared::render::IRenderer& renderer, const KitBar& bar);

// The pet label's two bars under its name and level, anchored at the name.
// Percentages outside 0..100 are held inside the bars.
std::vector<LabelRect> pet_bar_rects(int x, int y, int first_percent, int second_percent);
void draw_pet_bars(qm::shared::render::IRenderer& renderer, int x, int y, int first_percent,
                   int second_percent);
