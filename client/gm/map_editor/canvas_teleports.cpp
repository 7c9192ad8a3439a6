// The canvas' teleport layer: one marker per door tile, the ghosts a door
// leaves behind while it is dragged, and where the selected one leads.
#include <algorithm>
#include <cstdint>
#include <string>

#include "client/gm/map_editor/canvas_batch.h"
#include "client/gm/map_editor/canvas_layer_kit.h"
#include "client/gm/map_editor/canvas_layers.h"
#include "client/gm/map_editor/canvas_view.h"
#include "client/gm/map_editor/map_sections.h"
#include "client/gm/tester_menu/dialog_box_tester_menu.h"
#include "client/gm/tester_menu/tester_kit.h"

namespace map_editor {

namespace {

using tester_menu::rgba;
using tester_menu::with_alpha;

constexpr std::uint32_t kDoorLight = rgba(255, 243, 196, 255);
constexpr std::uint32_t kMarkerShadow = rgba(0, 0, 0, 200);
constexpr std::uint32_t kGhostAlpha = 70;
// The radius grows with the zoom between the two limits: a scale of 6 pixels per tile gives 2.7, a
// scale of 3 is lifted to 2, and a scale of 10 is held at 4.
constexpr float kRadiusShare = 0.45f;
constexpr float kMinRadius = 2.0f;
constexpr float kMaxRadius = 4.0f;
constexpr float kSelectedGrowth = 1.6f;

// The door's tile centre, in whole pixels.
struct Centre {
  int x = 0;
  int y = 0;
};

// Half a tile is added to reach the middle. The coordinates are 64-bit because a dragged door
// passes its tile plus an offset, a sum that could overflow 32 bits.
Centre door_centre(const CanvasView& v, std::int64_t x, std::int64_t y) {
  return {pixel(v.tile_to_screen_x(static_cast<float>(x) + 0.5f)),
          pixel(v.tile_to_screen_y(static_cast<float>(y) + 0.5f))};
}

// The shadow is one pixel larger on all sides: r = 2 gives a square of 7 under one of 5. The test
// covers the shadow's box, so a marker that would cross the canvas edge is left out whole.
void draw_marker(const CanvasView& v, Centre c, int r, bool light) {
  if (!v.fits(c.x - r - 1, c.y - r - 1, 2 * r + 3, 2 * r + 3)) return;
  round_square(v, c.x - r - 1, c.y - r - 1, 2 * r + 3, r + 1, kMarkerShadow);
  round_square(v, c.x - r, c.y - r, 2 * r + 1, r, light ? kDoorLight : kDoorColour);
}

// "-> map x,y" right of the marker, or left of it where the right would
// leave the canvas.
void draw_destination(DialogBox_TesterMenu& menu, const CanvasView& v, const MapTeleport& t,
                      Centre c, int r) {
  const std::string text = "-> " + t.dest_map + " " + std::to_string(t.dest_x) + "," +
                           std::to_string(t.dest_y);
  const int w = label_width(menu, text);
  int x = c.x + r + 4;
  // The text would start r + 4 from the centre; the extra 2 leave a small margin before the canvas
  // edge.
  if (c.x + r + 6 + w > v.canvas_x + v.side) x = c.x - w - r - 6;
  canvas_label(menu, v, x, c.y - 6, text, kDoorLight, true);
}

// `id` is the snapshot's: the form's copy may carry another until it is saved.
void draw_teleport(DialogBox_TesterMenu& menu, const MapEditorState& s, const CanvasView& v,
                   const MapTeleport& t, std::int32_t id, bool selected) {
  const float radius = std::clamp(v.scale * kRadiusShare, kMinRadius, kMaxRadius);
  // The growth is applied after the clamp and the fraction is cut off, so a selected marker has a
  // radius from 3 (2 * 1.6 = 3.2) to 6 (4 * 1.6 = 6.4).
  const int r = static_cast<int>(radius * (selected ? kSelectedGrowth : 1.0f));
  const bool offset = s.drag_offset_x != 0 || s.drag_offset_y != 0;
  const bool dragged =
      s.drag_mode == kTeleportDrag && offset &&
      std::find(s.drag_set.begin(), s.drag_set.end(), id) != s.drag_set.end();
  Centre c = door_centre(v, t.x, t.y);
  if (dragged) {
    // The snapshot keeps the old tile until the drag is released, so the ghost marks where the
    // door still stands. From here on the centre is the dragged one, and the marker and
    // destination text follow the pointer.
    round_square(v, c.x - r, c.y - r, 2 * r + 1, r, with_alpha(kDoorColour, kGhostAlpha));
    c = door_centre(v, std::int64_t{t.x} + s.drag_offset_x, std::int64_t{t.y} + s.drag_offset_y);
  }
  draw_marker(v, c, r, selected || dragged);
  if (selected) draw_destination(menu, v, t, c, r);
}

void draw_doors(DialogBox_TesterMenu& menu, const MapEditorState& s, const CanvasView& v) {
  const bool open = s.section == kTeleportsSection;
  const auto visit = [&](const MapTeleport& t, std::int32_t id, bool edited) {
    const bool selected = open && edited;
    // The destination filter works while the Teleports section is open and spares the selected
    // door, which would otherwise vanish while being edited.
    if (open && !selected && !s.teleport_filter.empty() && s.teleport_filter != t.dest_map) return;
    draw_teleport(menu, s, v, t, id, selected);
  };
  for (const MapTeleport& t : s.teleports) {
    // Negative selections are not saved doors: -1 means none and -2 a new one.
    const bool edited = s.selected_teleport >= 0 && t.id == s.selected_teleport;
    // The form's copy is drawn in place of the stored door, so a tile picked but not yet saved
    // shows at once.
    visit(edited ? s.teleport_edit : t, t.id, edited);
  }
  // A new door, not saved yet.
  if (s.selected_teleport == -2) visit(s.teleport_edit, -2, true);
}

}  // namespace

void draw_teleport_layer(DialogBox_TesterMenu& menu, const MapEditorState& s,
                         const CanvasView& v, CanvasMarks* marks) {
  const bool open = s.section == kTeleportsSection;
  // An open Teleports section shows the doors even when their layer is switched off.
  if (!s.show_layers[kTeleportsLayer] && !open) return;
  through_batch(marks != nullptr ? &marks->doors : nullptr, menu, 0, [&] { draw_doors(menu, s, v); });
}

}  // namespace map_editor
