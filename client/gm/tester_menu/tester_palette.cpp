// Item colours as the game's palette indices: the button that shows one and
// the popup grid of every colour the server defined.
#include <algorithm>
#include <string>

#include "client/core/game.h"
#include "client/gm/tester_menu/dialog_box_tester_menu.h"
#include "client/gm/tester_menu/item_stats.h"
#include "client/gm/tester_menu/tester_kit.h"
#include "client/gm/tester_menu/tester_texts.h"
#include "client/render/backend.h"
#include "client/render/screen_layout.h"
#include "client/render/text/font_table.h"

using namespace tester_menu;

namespace {

// Lets a button edit an integer elsewhere through a shared popup. The button draws the current
// value and, when clicked, stores the address of that integer and its own position in stat_editor;
// draw_palette places the grid from that position, writes the chosen number through the address
// and closes. The integer must therefore stay at the same address for as long as the popup can be
// clicked.
constexpr std::uint32_t kHoverOutline = rgba(93, 90, 82, 255);
constexpr std::uint32_t kSwatchFrame = rgba(0, 0, 0, 200);
constexpr std::uint32_t kCellFrame = rgba(0, 0, 0, 220);
constexpr std::uint32_t kPanelFill = rgba(16, 18, 22, 248);
constexpr std::uint32_t kNoColourMark = rgba(255, 138, 120, 255);
constexpr int kPerRow = 16;
constexpr int kCellPitch = 18;
constexpr int kCellSize = 16;

// An index outside 0 to 255, or no game, gives opaque black instead of reading past the palette.
std::uint32_t palette_colour(const CGame* game, std::int32_t index) {
  if (game == nullptr || index < 0 || index > 255) return rgba(0, 0, 0, 255);
  const auto& entry = game->palette[static_cast<std::size_t>(index)];
  return rgba(entry[0], entry[1], entry[2], 255);
}

}  // namespace

void DialogBox_TesterMenu::color_button(const rect& r, std::int32_t& colour) {
  // Compares addresses, not values, so two buttons that hold the same colour number do not both
  // look open.
  const bool open_here = palette_open && stat_editor.palette_target == &colour;
  fill(r.x, r.y, r.w, r.h, kFieldBackground);
  outline(r.x, r.y, r.w, r.h, open_here ? accent() : (is_hovered(r) ? kHoverOutline : kFieldOutline),
          1);
  // Only 1 to 255 count as a colour here; 0 and anything out of range show the default text.
  if (colour < 1 || colour > 255) {
    draw_label_in_rect({r.x + 4, r.y, r.w - 6, r.h}, ui_text(texts::kDefaultColour), kMutedText,
                       9, 0, 4);
  } else {
    fill(r.x + 3, r.y + 3, 14, r.h - 6, palette_colour(game, colour));
    outline(r.x + 3, r.y + 3, 14, r.h - 6, kSwatchFrame, 1);
    draw_label_in_rect({r.x + 20, r.y, r.w - 22, r.h}, std::to_string(colour), kBrightText, 9, 0, 4);
  }
  // A plain pointer is captured because the click comes after this call has returned; it must
  // still point to a living field then.
  std::int32_t* target = &colour;
  add_hit(r, [this, r, target] {
    palette_open = true;
    stat_editor.palette_anchor_x = r.x;
    stat_editor.palette_anchor_y = r.y;
    stat_editor.palette_anchor_w = r.w;
    stat_editor.palette_anchor_h = r.h;
    stat_editor.palette_target = target;
  });
}

void DialogBox_TesterMenu::draw_palette() {
  // Nothing to set: a palette left open without its button closes.
  if (stat_editor.palette_target == nullptr) {
    palette_open = false;
    return;
  }
  // Set after the early return and cleared on the last line, so the flag cannot stay on once the
  // popup is drawn.
  drawing_popup = true;
  const auto& screen = qm::shared::render::get_screen_layout();
  const std::vector<std::int32_t> colours =
      palette_colours(game != nullptr ? game->palette_set : std::array<std::uint8_t, 256>{});
  const palette_box panel =
      palette_panel(stat_editor.palette_anchor_x, stat_editor.palette_anchor_y,
                    stat_editor.palette_anchor_h, colours.size(), screen.logical_width,
                    screen.logical_height);
  // Covers the screen and is added before the cells, so a click beside them closes the palette and
  // leaves the value as it was.
  add_hit({0, 0, screen.logical_width, screen.logical_height}, [this] { palette_open = false; });
  fill(panel.x, panel.y, panel.w, panel.h, kPanelFill);
  outline(panel.x, panel.y, panel.w, panel.h, accent(), 1);

  auto* ren = qm::shared::render::get_renderer();
  const std::int32_t current = *stat_editor.palette_target;
  // Starts at -1 because 0 is a real choice, the default colour, with a caption of its own.
  int hovered_colour = -1;
  for (std::size_t j = 0; j < colours.size(); ++j) {
    const std::int32_t colour = colours[j];
    // Cell 17 lies in column 1 of row 1, at panel.x + 24 and panel.y + 38. The first 20 pixels of
    // height hold the caption.
    const rect cell{panel.x + static_cast<int>(j % kPerRow) * kCellPitch + 6,
                    panel.y + static_cast<int>(j / kPerRow) * kCellPitch + 20, kCellSize, kCellSize};
    const bool hovered = is_hovered(cell);
    if (hovered) hovered_colour = colour;
    if (colour > 0) {
      fill(cell.x, cell.y, cell.w, cell.h, palette_colour(game, colour));
    } else {
      fill(cell.x, cell.y, cell.w, cell.h, kFieldBackground);
      if (ren != nullptr) {
        const auto mark = unpack(kNoColourMark);
        ren->draw_line(cell.x + 2, cell.y + 13, cell.x + 13, cell.y + 2, &mark, false);
      }
    }
    // The current colour keeps its highlight even under the mouse, so the hover outline cannot
    // hide which one is set.
    if (colour == current) {
      outline(cell.x, cell.y, cell.w, cell.h, kHighlight, 2);
    } else if (hovered) {
      outline(cell.x, cell.y, cell.w, cell.h, kBrightText, 2);
    } else {
      outline(cell.x, cell.y, cell.w, cell.h, kCellFrame, 1);
    }
    std::int32_t* target = stat_editor.palette_target;
    add_hit(cell, [this, target, colour] {
      *target = colour;
      palette_open = false;
    });
  }
  const std::string caption =
      hovered_colour > 0    ? format_text(texts::kColourNumber, {std::to_string(hovered_colour)})
      : hovered_colour == 0 ? ui_text(texts::kDefaultColourHint)
                            : ui_text(texts::kPickAColour);
  draw_label_in_rect({panel.x + 6, panel.y + 2, 286, 14}, caption, kListText, 9, 0, 4);
  drawing_popup = false;
}
