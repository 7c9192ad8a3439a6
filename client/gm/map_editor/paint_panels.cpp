// The Tiles and Safe Zone panels of the Map tab: the painting tool choices,
// Undo, and what this session painted and still has to send.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

#include "client/core/game.h"
#include "client/gm/map_editor/map_editor_state.h"
#include "client/gm/map_editor/map_editor_texts.h"
#include "client/gm/map_editor/map_tools.h"
#include "client/gm/tester_menu/dialog_box_tester_menu.h"
#include "client/gm/map_editor/panel_style.h"
#include "client/gm/tester_menu/tester_kit.h"

namespace map_editor {
namespace {

using namespace panel_style;

using tester_menu::format_text;
using tester_menu::rgba;
using tester_menu::ui_text;

constexpr int kChipHeight = 16;
constexpr int kChipGap = 2;
constexpr int kChipsFrom = 62;
constexpr std::uint32_t kSending = rgba(255, 210, 122, 255);
constexpr std::uint32_t kHint = rgba(125, 119, 108, 255);

// One row of the tool panel: its label, then chips setting `target`.
void chip_row(DialogBox_TesterMenu& menu, int x, int y, const char* label,
              std::initializer_list<std::pair<const char*, std::int32_t>> chips,
              std::int32_t& target) {
  // The label sits 3 px below the row's top and the chips 1 px below it. Chips start at a fixed x,
  // so rows with labels of different lengths still line up.
  menu.draw_label(x, y + 3, ui_text(label), kLabel, 9, kBodyFont);
  int cx = x + kChipsFrom;
  // The chip's callback keeps this address rather than the value, so `target` must outlive the
  // callback. The callers here pass fields of MapEditorState, never a local.
  std::int32_t* bound = &target;
  for (const auto& [name, value] : chips) {
    const std::int32_t v = value;
    // What chip() returns is used as the chip's width, so chips follow one another with a 2 px
    // gap. The chip whose value equals `target` is shown as chosen.
    cx += menu.chip(cx, y + 1, ui_text(name).c_str(), target == v, [bound, v] { *bound = v; },
                    kChipHeight) +
          kChipGap;
  }
}

// "This session": the counters of the layer's log and its queue.
void session_counts(DialogBox_TesterMenu& menu, const PaintLayer& layer, int left, int& y,
                    int width, const char* split) {
  menu.section_title(left, y, width, ui_text("This session").c_str());
  y += 16;
  // Changes trimmed from the undo log live on in the dropped_ counters, so the totals don't shrink
  // when old strokes leave. With 300 dropped (200 of them made) and 50 logged (20 made), this
  // shows 350 changed, split 220 and 130. An undone stroke leaves the log and so does lower the
  // totals.
  const std::size_t changed = layer.dropped_changes + layer.change_log.size();
  const std::size_t made = layer.dropped_made + static_cast<std::size_t>(std::count_if(
      layer.change_log.begin(), layer.change_log.end(),
      [](const PaintChange& c) { return c.new_value == 1; }));
  menu.draw_label(left, y, format_text("Changed now: {}", {std::to_string(changed)}), kText, 9,
                  kBodyFont);
  // `split` needs two placeholders: the first takes changes to 1, the second the rest.
  menu.draw_label(left, y + 13,
                  format_text(split, {std::to_string(made), std::to_string(changed - made)}), kDim,
                  8, kBodyFont);
  if (!layer.pending.empty()) {
    menu.draw_label(left, y + 25, format_text("Sending {}...", {std::to_string(layer.pending.size())}),
                    kSending, 8, kBodyFont);
  }
  // The step is the same with or without the sending line, so what is drawn below doesn't jump
  // when the queue empties.
  y += 42;
}

// Null without a game; undo_stroke then leaves the blocked layer alone.
CMapData* client_map(DialogBox_TesterMenu& menu) {
  return menu.game != nullptr ? menu.game->map_data.get() : nullptr;
}

// The Undo button of the open section's layer.
void undo_button(DialogBox_TesterMenu& menu, MapEditorState& s, int left, int y) {
  // The callback holds pointers and asks for the map when it runs, so it works on the map of that
  // moment and not on one remembered from drawing. Both objects must outlive it.
  MapEditorState* st = &s;
  DialogBox_TesterMenu* m = &menu;
  menu.button({left, y, 70, 18}, ui_text("Undo").c_str(),
              [m, st] { undo_stroke(*m, *st, client_map(*m)); },
              !open_layer(s).stroke_marks.empty(), kPlainButton);
}

}  // namespace

// Draws the rows and moves `y` 88 px down, to where the caller puts its buttons. The chip values
// are the ones paint_tools.cpp compares with: actions 0, 1, 2 and tool 1 for the rectangle. Each
// layer has its own action, while tool and size are shared by both.
void draw_tool_panel(DialogBox_TesterMenu& menu, MapEditorState& s, int left, int& y,
                     const char* make, const char* remove, const char* toggle, bool safe_layer) {
  chip_row(menu, left, y, "Action", {{make, 0}, {remove, 1}, {toggle, 2}},
           safe_layer ? s.safe_action : s.tile_action);
  y += 20;
  chip_row(menu, left, y, "Tool", {{"Brush", 0}, {"Rectangle", 1}}, s.paint_tool);
  y += 20;
  // Sizes are odd because stamp_brush reaches size / 2 tiles to each side of the centre: 3 reaches
  // 1 and 5 reaches 2. A size of 4 would paint the same square as 5.
  chip_row(menu, left, y, "Size", {{"1x1", 1}, {"3x3", 3}, {"5x5", 5}}, s.brush_size);
  y += 22;
  menu.draw_label(left, y, ui_text("Left click or drag on the map paints."), kHint, 8, kBodyFont);
  menu.draw_label(left, y + 11, ui_text("Right drag moves the map, the wheel zooms."), kHint, 8,
                  kBodyFont);
  y += 26;
}

void draw_tiles_panel(DialogBox_TesterMenu& menu, MapEditorState& s, int left, int top, int width) {
  menu.section_title(left, top, width, ui_text("Paint tiles").c_str());
  int y = top + 16;
  // The client's tiles are the player's map: another map's snapshot offers
  // no tools, only what is still on its way for the own map.
  if (menu.game == nullptr || !editing_own_map(s, menu.game->map_key)) {
    menu.draw_label(left, top + 20, ui_text(texts::kOwnMapOnly), kDim, 8, kBodyFont);
    y = top + 40;
    // The queue may still hold tiles painted before the view changed, so the counts are drawn
    // without the tools.
    session_counts(menu, s.blocked_layer, left, y, width, "{} blocked \xC2\xB7 {} freed");
    return;
  }
  draw_tool_panel(menu, s, left, y, "Block", "Unblock", "Toggle", false);
  undo_button(menu, s, left, y);
  MapEditorState* st = &s;
  menu.button({left + 74, y, 110, 18}, ui_text("Show blocked").c_str(),
              [st] { st->show_blocked = !st->show_blocked; }, true,
              s.show_blocked ? kLitButton : kPlainButton);
  y += 28;
  session_counts(menu, s.blocked_layer, left, y, width, "{} blocked \xC2\xB7 {} freed");
  menu.draw_label(left, y, ui_text("Players on the map see it at once; the server saves it."), kDim,
                  8, kBodyFont);
}

void draw_safe_zone_panel(DialogBox_TesterMenu& menu, MapEditorState& s, int left, int top,
                          int width) {
  menu.section_title(left, top, width, ui_text("Paint safe zone").c_str());
  // Safe zone strokes read and write s.safe_grid and not the client's tiles, so this panel waits
  // for a current grid instead of asking whether the map is the player's own.
  if (!safe_grid_current(s)) {
    menu.draw_label(left, top + 20, ui_text("Loading safe zone..."), kDim, 8, kBodyFont);
    return;
  }
  int y = top + 16;
  draw_tool_panel(menu, s, left, y, "Make safe", "Remove safe", "Toggle", true);
  undo_button(menu, s, left, y);
  y += 28;
  session_counts(menu, s.safe_layer, left, y, width, "{} made safe \xC2\xB7 {} removed");
  menu.draw_label(left, y, ui_text("Nobody can attack inside the blue area; the server saves it."),
                  kDim, 8, kBodyFont);
}

}  // namespace map_editor
