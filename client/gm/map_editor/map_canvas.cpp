// The Map tab's canvas frame: where the view sits, the pointer's zoom, pans
// and hovered tile, the tile textures kept in step with the map, and the
// layers drawn bottom to top.
#include <algorithm>
#include <cmath>
#include <string>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/gm/map_editor/canvas_batch.h"
#include "client/gm/map_editor/canvas_geometry.h"
#include "client/gm/map_editor/canvas_layers.h"
#include "client/gm/map_editor/canvas_surface.h"
#include "client/gm/map_editor/canvas_view.h"
#include "client/gm/map_editor/map_editor_state.h"
#include "client/gm/map_editor/map_tools.h"
#include "client/gm/tester_menu/dialog_box_tester_menu.h"
#include "client/gm/tester_menu/tester_kit.h"
#include "client/render/backend.h"
#include "client/render/input.h"
#include "client/render/renderer.h"
#include "client/render/screen_layout.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/skin/skin_state.h"
#include "client/world/player/player_record.h"

namespace {

using map_editor::CanvasTexture;
using map_editor::CanvasView;
using map_editor::MapEditorState;
using map_editor::MapSize;
using tester_menu::rgba;

constexpr int kCanvasTop = 22;
// Covers the 22 pixels above the canvas and 22 below it, where the "Show" row takes a gap of 5 and
// chips of 15.
constexpr int kBelowCanvas = 44;
constexpr int kMaxSide = 300;
// The blocked textures follow edits the server made for others this often.
constexpr std::uint32_t kBlockedRebuildMs = 700;
// Below this many pixels per tile the lines would crowd the map. On a canvas of 300 pixels the
// grid appears once 50 tiles or fewer are visible.
constexpr float kGridMinScale = 6.0f;
constexpr int kRightButton = 1;
constexpr float kTilePixels = 32.0f;
constexpr int kChipHeight = 15;
constexpr int kChipGap = 3;

constexpr std::uint32_t kFrame = rgba(44, 47, 51, 255);
constexpr std::uint32_t kBackground = rgba(7, 8, 10, 255);
constexpr std::uint32_t kVeil = rgba(0, 0, 0, 46);
constexpr std::uint32_t kGridLine = rgba(255, 255, 255, 16);
constexpr std::uint32_t kOwnScreen = rgba(255, 255, 255, 140);
constexpr std::uint32_t kMarkerShadow = rgba(0, 0, 0, 220);
constexpr std::uint32_t kText = rgba(240, 232, 216, 255);
constexpr std::uint32_t kHint = rgba(125, 119, 108, 255);
constexpr std::uint32_t kLabel = rgba(143, 136, 124, 255);
constexpr std::uint32_t kUnblockPreview = rgba(139, 224, 107, 255);
constexpr std::uint32_t kRemovePreview = rgba(255, 140, 122, 255);
constexpr std::uint32_t kSafePreview = rgba(86, 170, 255, 255);
constexpr std::uint32_t kCoordText = rgba(221, 221, 221, 255);
constexpr std::uint32_t kCoordBox = rgba(0, 0, 0, 160);

// Tool values of the painting panels.
constexpr std::int32_t kUnblockAction = 1;
constexpr std::int32_t kRemoveSafeAction = 1;
constexpr std::int32_t kRectangleTool = 1;

constexpr const char* kLayerNames[map_editor::kLayerCount] = {"Spots",   "Monsters", "Teleports",
                                                              "Blocked", "Me",       "Safe"};

// Cut to 32 bits, so the value wraps after about 49.7 days. Unsigned subtraction of two readings
// still gives the right interval across the wrap.
std::uint32_t now_ms() { return static_cast<std::uint32_t>(qm::shared::get_time_ms()); }

// Matches the outline to what the tool will do: removing a block or a safe tile has its own
// colour. Sections that do not paint fall through to the text colour.
std::uint32_t preview_colour(const MapEditorState& s) {
  if (s.section == map_editor::kTilesSection) {
    return s.tile_action == kUnblockAction ? kUnblockPreview : kRemovePreview;
  }
  if (s.section == map_editor::kSafeZoneSection) {
    return s.safe_action == kRemoveSafeAction ? kRemovePreview : kSafePreview;
  }
  return kText;
}

// A grid of other dimensions would be stretched over the wrong tiles, so the sizes have to agree
// as well as the grid being current.
bool safe_grid_fits(const MapEditorState& s, MapSize size) {
  return map_editor::safe_grid_current(s) && s.map_width == size.w && s.map_height == size.h;
}

void fill_round(int x, int y, int side, int radius, std::uint32_t colour) {
  auto* r = qm::shared::render::get_renderer();
  if (r == nullptr) return;
  const auto c = tester_menu::unpack(colour);
  r->fill_round_rect(x, y, side, side, radius, &c);
}

// Tiles [t0, t1) of one axis as a pixel run.
struct PixelSpan {
  int at;
  int size;
};
// The start is floored, not cut, so a position left of zero such as -0.5 becomes -1 and does not
// jump inward. The size is rounded by itself: at scale 2.5 one tile is 3 pixels. At scale 0.3 it
// is 0, which is why outlines are later given at least 2.
PixelSpan span_x(const CanvasView& v, float t0, float tiles) {
  return {static_cast<int>(std::floor(v.tile_to_screen_x(t0))),
          static_cast<int>(std::lround(tiles * v.scale))};
}
PixelSpan span_y(const CanvasView& v, float t0, float tiles) {
  return {static_cast<int>(std::floor(v.tile_to_screen_y(t0))),
          static_cast<int>(std::lround(tiles * v.scale))};
}

// The textures follow the tiles a change touched; the periodic look over
// the whole map sends only the tiles that differ, so a still map costs a
// read of its flags and no upload.
void rebuild_textures(MapEditorState& s, const CMapData* map, MapSize size) {
  const std::uint32_t now = now_ms();
  const bool resized = s.textures_width != size.w || s.textures_height != size.h;
  const bool stale = now - s.textures_built_at > kBlockedRebuildMs;
  // Without a map nothing is cleared, so a pending change is still there when the map arrives.
  if (map != nullptr && (s.blocked_dirty || stale || resized)) {
    // Textures dropped with the renderer are made again from scratch.
    const bool lost = !map_editor::canvas_texture_has_size(CanvasTexture::kTileBase, size) ||
                      !map_editor::canvas_texture_has_size(CanvasTexture::kBlockedOverlay, size);
    // A lost texture forces the full rebuild just when the periodic look is due. Without the SFML
    // renderer the textures never exist, and testing `lost` alone would rebuild all pixels on each
    // dirty frame.
    if (resized || (stale && lost)) {
      map_editor::build_blocked_pixels(s, *map, size.w, size.h);
      map_editor::upload_canvas_texture(CanvasTexture::kTileBase, s.tile_base_pixels, size.w, size.h);
      map_editor::upload_canvas_texture(CanvasTexture::kBlockedOverlay, s.blocked_overlay_pixels,
                                        size.w, size.h);
    } else {
      // A flag without an area is a change not known tile by tile.
      map_editor::TileArea touched = s.blocked_area;
      if (stale || touched.empty()) touched.add_all();
      // The refresh returns the tiles whose pixels really changed, which may be fewer than those
      // touched. Both textures take the same area because one refresh fills both buffers.
      const map_editor::TileArea changed =
          map_editor::refresh_blocked_pixels(s, *map, size.w, size.h, touched);
      map_editor::update_canvas_texture(CanvasTexture::kTileBase, s.tile_base_pixels, size.w,
                                        size.h, changed);
      map_editor::update_canvas_texture(CanvasTexture::kBlockedOverlay, s.blocked_overlay_pixels,
                                        size.w, size.h, changed);
    }
    // The flag, the area and the time are reset together after both textures were handled; an area
    // left behind would narrow the next change to the wrong tiles.
    s.blocked_dirty = false;
    s.blocked_area.clear();
    s.textures_built_at = now;
    s.textures_width = size.w;
    s.textures_height = size.h;
  }
  // The dirty flag survives while the grid does not fit the map, so the overlay is brought up to
  // date once it does.
  if (s.safe_dirty && safe_grid_fits(s, size)) {
    map_editor::TileArea touched = s.safe_area;
    if (touched.empty()) touched.add_all();
    map_editor::TileArea changed = map_editor::refresh_safe_pixels(s, size.w, size.h, touched);
    // A texture dropped with the renderer takes the whole overlay again.
    if (!map_editor::canvas_texture_has_size(CanvasTexture::kSafeOverlay, size)) changed.add_all();
    map_editor::update_canvas_texture(CanvasTexture::kSafeOverlay, s.safe_overlay_pixels, size.w,
                                      size.h, changed);
    s.safe_dirty = false;
    s.safe_area.clear();
  }
}

}  // namespace

// Handles input and drawing in one pass, in an order that matters: the view is settled first, then
// the hovered tile, the running tool, the textures and finally the layers. Drawing earlier would
// show the state of the frame before. Hit areas and chips are added last, over the finished
// canvas.
void DialogBox_TesterMenu::draw_canvas(const rect& tab) {
  if (!map_state) return;
  MapEditorState& s = *map_state;

  // Geometry.
  const int side = std::max(0, std::min(tab.h - kBelowCanvas, kMaxSide));
  s.canvas_x = tab.x;
  s.canvas_y = tab.y + kCanvasTop;
  s.canvas_side = side;
  const CMapData* map = game != nullptr ? game->map_data.get() : nullptr;
  const MapSize size = map_editor::canvas_map_size(s, map);
  const CPlayer* me = player();
  // A negative centre means the view has not been placed yet. It starts on the middle of the
  // player's tile, and later frames keep whatever the user panned to.
  if (s.view_center_x < 0.0f && me != nullptr) {
    s.view_center_x = static_cast<float>(me->tile_x) + 0.5f;
    s.view_center_y = static_cast<float>(me->tile_y) + 0.5f;
  }
  CanvasView v = map_editor::make_canvas_view(s, s.canvas_x, s.canvas_y, side, size);
  map_editor::clamp_view(s, v);

  // Input.
  s.hovering = !popup_open && map_editor::pointer_on_canvas(v, mouse_x, mouse_y);
  if (s.hovering && wheel_delta != 0) {
    map_editor::wheel_step(s, v, mouse_x, mouse_y, wheel_delta);
    // Zeroed once used, so the same wheel movement does not act a second time.
    wheel_delta = 0;
  }
  // Panning does not ask for hovering, so it goes on when the pointer leaves the square. A missing
  // input object counts as a released right button and ends the pan.
  if (s.drag_mode == map_editor::kRightPan || s.drag_mode == map_editor::kLeftPan) {
    const auto* input = qm::shared::render::get_input();
    const bool held = s.drag_mode == map_editor::kRightPan
                          ? input != nullptr && input->is_mouse_down(kRightButton)
                          : ui_left_mouse_down();
    if (held) {
      map_editor::pan_view(s, v, mouse_x, mouse_y);
    } else {
      s.drag_mode = map_editor::kNoDrag;
    }
  }
  // Comes after the zoom and the pan, because both change which tile lies under the pointer. Off
  // the canvas the last hovered tile stays as it was.
  if (s.hovering) map_editor::update_hover_tile(s, v, mouse_x, mouse_y);
  // The tools step their drags with this frame's hovered tile.
  CMapData* player_map = game != nullptr ? game->map_data.get() : nullptr;
  switch (s.drag_mode) {
    case map_editor::kBrushStroke:
      map_editor::step_stroke(*this, s, player_map, ui_left_mouse_down());
      break;
    case map_editor::kRectangleDrag:
      map_editor::step_rectangle(*this, s, player_map, ui_left_mouse_down());
      break;
    case map_editor::kTeleportDrag:
      map_editor::step_teleport_drag(*this, s, ui_left_mouse_down());
      break;
    default: break;
  }

  // Placed after the tools, so tiles they mark as changed in this frame are already in the
  // textures drawn below.
  rebuild_textures(s, map, size);

  // 1. Frame and background.
  const rect canvas{s.canvas_x, s.canvas_y, side, side};
  // Drawn before the clip is set, since the frame lies one pixel outside the canvas and would be
  // cut away.
  tester_menu::fill(canvas.x - 1, canvas.y - 1, side + 2, side + 2, kFrame);
  push_clip(canvas);
  tester_menu::fill(canvas.x, canvas.y, side, side, kBackground);

  // 2. The map's picture, or the tile base. The client's tiles are the
  // player's map: another map's snapshot gets no walkability from them.
  const bool own_map = game != nullptr && map_editor::same_map_key(s.map_key, game->map_key);
  const bool own_tiles = game != nullptr && map_editor::editing_own_map(s, game->map_key);
  bool picture_drawn = false;
  if (s.loaded && own_map) {
    // The index comes from the running game, so the picture is asked for just when the edited map
    // is the one the player is on.
    const map_editor::MapImage picture = map_editor::minimap_image(*game, s.map_key, game->map_index);
    if (picture.texture != nullptr) {
      map_editor::draw_map_image(v, picture);
      picture_drawn = true;
    }
  }
  // The tile base stands in when no picture was drawn. Its size is checked again because an upload
  // may have failed or the renderer may be absent.
  if (!picture_drawn && own_tiles &&
      map_editor::canvas_texture_has_size(CanvasTexture::kTileBase, size)) {
    map_editor::draw_map_image(v, map_editor::canvas_texture_image(CanvasTexture::kTileBase));
  }

  // 3. Veil.
  map_editor::fill_clipped(v, canvas.x, canvas.y, side, side, kVeil);

  // 4. Blocked overlay, over a picture only: the tile base shows blocked tiles itself.
  const bool blocked_wanted = s.show_layers[map_editor::kBlockedLayer] ||
                              (s.section == map_editor::kTilesSection && s.show_blocked);
  if (picture_drawn && blocked_wanted &&
      map_editor::canvas_texture_has_size(CanvasTexture::kBlockedOverlay, size)) {
    map_editor::draw_map_image(v, map_editor::canvas_texture_image(CanvasTexture::kBlockedOverlay));
  }

  // 5. Safe overlay.
  const bool safe_wanted =
      s.show_layers[map_editor::kSafeLayer] || s.section == map_editor::kSafeZoneSection;
  if (safe_wanted && safe_grid_fits(s, size) &&
      map_editor::canvas_texture_has_size(CanvasTexture::kSafeOverlay, size)) {
    map_editor::draw_map_image(v, map_editor::canvas_texture_image(CanvasTexture::kSafeOverlay));
  }

  // 6. Grid.
  if (v.scale >= kGridMinScale) {
    // Starts at the first whole tile inside the view: a left edge of 10.3 puts the first line at
    // 11. Lines fall on tile borders, not on centres.
    for (float t = std::ceil(v.view_left); t < v.view_left + v.view; t += 1.0f) {
      map_editor::fill_clipped(v, static_cast<int>(v.tile_to_screen_x(t)), canvas.y, 1, side,
                               kGridLine);
    }
    for (float t = std::ceil(v.view_top); t < v.view_top + v.view; t += 1.0f) {
      map_editor::fill_clipped(v, canvas.x, static_cast<int>(v.tile_to_screen_y(t)), side, 1,
                               kGridLine);
    }
  }

  // The marks live in the state and so outlast the frame. They are checked against the current
  // state and view before the spot and teleport layers receive them.
  if (!s.canvas_marks) s.canvas_marks = std::make_shared<map_editor::CanvasMarks>();
  map_editor::check_canvas_marks(*s.canvas_marks, *this, s, v);

  // 7-10. Spots, waypoints, the polygon in progress, monsters and ids.
  if (s.show_layers[map_editor::kSpotsLayer] || s.section == map_editor::kSpotsSection) {
    map_editor::draw_spot_layers(*this, s, v, now_ms(), s.canvas_marks.get());
  }
  // 11. Teleports.
  if (s.show_layers[map_editor::kTeleportsLayer] || s.section == map_editor::kTeleportsSection) {
    map_editor::draw_teleport_layer(*this, s, v, s.canvas_marks.get());
  }

  // 12. The game master's own screen.
  if (s.show_layers[map_editor::kMeLayer] && own_map && me != nullptr) {
    const auto& layout = qm::shared::render::get_screen_layout();
    const float cx = static_cast<float>(me->tile_x) + 0.5f;
    const float cy = static_cast<float>(me->tile_y) + 0.5f;
    // The screen's size in tiles, centred on the player. A logical width of 800 gives 25 tiles, so
    // a player on tile 100 (centre 100.5) gets an outline from 88 to 113.
    const float tw = static_cast<float>(layout.logical_width) / kTilePixels;
    const float th = static_cast<float>(layout.logical_height) / kTilePixels;
    const PixelSpan sx = span_x(v, cx - tw * 0.5f, tw);
    const PixelSpan sy = span_y(v, cy - th * 0.5f, th);
    map_editor::outline_clipped(v, sx.at, sy.at, sx.size, sy.size, kOwnScreen);
    // The marker is 11 pixels wide with the player in the middle, hence the 5. The inner square of
    // 9 leaves a dark rim of one pixel, and near the edge the marker is dropped whole.
    const int mx = static_cast<int>(v.tile_to_screen_x(cx)) - 5;
    const int my = static_cast<int>(v.tile_to_screen_y(cy)) - 5;
    if (v.fits(mx, my, 11, 11)) {
      fill_round(mx, my, 11, 5, kMarkerShadow);
      fill_round(mx + 1, my + 1, 9, 4, tester_menu::accent());
    }
  }

  // 13. Rectangle preview.
  if (s.drag_mode == map_editor::kRectangleDrag) {
    // The drag may run in any direction, so the corners are sorted first. Both ends belong to the
    // rectangle: from tile 7 back to 4 it covers 4 to 7, and the + 1 makes that 4 tiles wide.
    const int x0 = std::min(s.rect_start_x, s.rect_end_x);
    const int x1 = std::max(s.rect_start_x, s.rect_end_x);
    const int y0 = std::min(s.rect_start_y, s.rect_end_y);
    const int y1 = std::max(s.rect_start_y, s.rect_end_y);
    const PixelSpan sx = span_x(v, static_cast<float>(x0), static_cast<float>(x1 - x0 + 1));
    const PixelSpan sy = span_y(v, static_cast<float>(y0), static_cast<float>(y1 - y0 + 1));
    const std::uint32_t colour = preview_colour(s);
    map_editor::fill_clipped(v, sx.at, sy.at, sx.size, sy.size, tester_menu::with_alpha(colour, 40));
    // The outline keeps at least 2 pixels, so a rectangle of one tile can still be seen when
    // zoomed far out.
    map_editor::outline_clipped(v, sx.at, sy.at, std::max(2, sx.size), std::max(2, sy.size), colour);
  }

  // 14. Brush cursor.
  const bool paints = (s.section == map_editor::kTilesSection && own_tiles) ||
                      (s.section == map_editor::kSafeZoneSection && safe_grid_fits(s, size));
  if (s.hovering && paints && s.drag_mode != map_editor::kRectangleDrag) {
    // The rectangle tool marks a single start tile. For a brush the halving drops the remainder:
    // at tile 10, size 3 covers 9 to 11 and size 2 covers 9 and 10, so an even brush leans to the
    // upper left.
    const int n = s.paint_tool == kRectangleTool ? 1 : std::max(1, s.brush_size);
    const float left = static_cast<float>(s.hover_tile_x - n / 2);
    const float top = static_cast<float>(s.hover_tile_y - n / 2);
    const PixelSpan sx = span_x(v, left, static_cast<float>(n));
    const PixelSpan sy = span_y(v, top, static_cast<float>(n));
    map_editor::outline_clipped(v, sx.at, sy.at, std::max(2, sx.size), std::max(2, sy.size),
                                preview_colour(s));
  }

  // 15. Coordinates of the hovered tile.
  if (s.hovering) {
    const std::string at = std::to_string(s.hover_tile_x) + ", " + std::to_string(s.hover_tile_y);
    const int box_w = text_width(at, 8, -4) + 8;
    // The box is placed from the right edge by its measured width, so it grows to the left as the
    // coordinates gain digits.
    const int box_x = canvas.x + side - 2 - box_w;
    const int box_y = canvas.y + side - 14;
    tester_menu::fill(box_x, box_y, box_w, 12, kCoordBox);
    draw_label(box_x + 4, box_y + 1, at, kCoordText, 8, -4);
  }

  // 16. Waiting for the snapshot.
  if (!s.loaded) {
    draw_label_in_rect(canvas, tester_menu::ui_text("Loading map..."), kHint, 9, -4, 5);
  }

  // 17.
  pop_clip();
  // The press itself acts (on_press), so a drag can start from it; the
  // click that follows only ends the press like any other.
  add_hit(canvas, [] {});

  // Zoom, right to left along the top edge.
  const int chip_y = canvas.y + 4;
  int cx = canvas.x + side - 4 - chip_width("+");
  // The callbacks run on a later click, when the state may already be gone, so they test it again
  // instead of capturing `s`.
  chip(cx, chip_y, "+", false, [this] { if (map_state) map_editor::zoom_in(*map_state); }, kChipHeight);
  const std::string zoom_label = "x" + std::to_string(s.zoom);
  cx -= 2 + chip_width(zoom_label.c_str());
  // Taken so a click on the caption does not start a pan under it.
  chip(cx, chip_y, zoom_label.c_str(), false, [] {}, kChipHeight);
  cx -= 2 + chip_width("-");
  chip(cx, chip_y, "-", false, [this] { if (map_state) map_editor::zoom_out(*map_state); }, kChipHeight);

  // The "Show" row under the canvas.
  const int row_y = canvas.y + side + 5;
  // The names are translated and measured before any chip is drawn, because the total width
  // decides whether the caption fits. Six chips have five gaps of 3, so 15 pixels are added to
  // their widths.
  std::string names[map_editor::kLayerCount];
  int total = 0;
  for (int i = 0; i < map_editor::kLayerCount; ++i) {
    names[i] = tester_menu::ui_text(kLayerNames[i]);
    total += chip_width(names[i].c_str()) + (i > 0 ? kChipGap : 0);
  }
  int x = canvas.x;
  const std::string show = tester_menu::ui_text("Show");
  const int show_w = text_width(show, 9, -4);
  // The 9 is the gap of 6 after the caption and 3 to spare. If that does not fit, the caption is
  // left out and the chips begin at the canvas' left edge.
  if (side >= total + show_w + 9) {
    draw_label(canvas.x, row_y + 2, show, kLabel, 9, -4);
    x += show_w + 6;
  }
  for (int i = 0; i < map_editor::kLayerCount; ++i) {
    // The value chip returns moves x along to the next chip. `i` is captured by value, so each
    // chip toggles its own layer after the loop has ended.
    x += chip(x, row_y, names[i].c_str(), s.show_layers[static_cast<std::size_t>(i)],
              [this, i] { if (map_state) map_editor::toggle_layer(*map_state, i); }, kChipHeight) +
         kChipGap;
  }
}

// Uses the hover state that draw_canvas stored, so it answers to the tile shown in the last frame.
// The open section picks the tool. In the Spots and Teleports sections a press that hits nothing
// turns into a pan with the left button.
void DialogBox_TesterMenu::canvas_press() {
  if (!map_state) return;
  MapEditorState& s = *map_state;
  if (!s.hovering || !s.loaded) return;
  switch (s.section) {
    case map_editor::kSpotsSection:
      if (!map_editor::spot_press(*this, s)) {
        map_editor::start_pan(s, map_editor::kLeftPan, scaled_mouse_x(), scaled_mouse_y());
      }
      break;
    case map_editor::kTilesSection:
      // The client's tiles are the player's map; another map's are not here.
      if (game != nullptr && map_editor::editing_own_map(s, game->map_key)) {
        map_editor::begin_stroke(s);
      }
      break;
    case map_editor::kTeleportsSection: {
      const auto* input = qm::shared::render::get_input();
      if (!map_editor::teleport_press(*this, s, input != nullptr && input->is_ctrl_down())) {
        map_editor::start_pan(s, map_editor::kLeftPan, scaled_mouse_x(), scaled_mouse_y());
      }
      break;
    }
    // This section has no canvas tool, so the left button pans straight away.
    case map_editor::kAccessSection:
      map_editor::start_pan(s, map_editor::kLeftPan, scaled_mouse_x(), scaled_mouse_y());
      break;
    case map_editor::kSafeZoneSection:
      if (map_editor::safe_grid_current(s)) map_editor::begin_stroke(s);
      break;
    default: break;
  }
}

// Tests the pointer against the square stored by the last draw_canvas, not against the hover flag.
// True means the press belongs to the canvas, even when it starts nothing.
bool DialogBox_TesterMenu::canvas_right_press() {
  if (current_tab != map_editor::kMapTab || !map_state) return false;
  MapEditorState& s = *map_state;
  if (s.canvas_side <= 0) return false;
  const int px = scaled_mouse_x();
  const int py = scaled_mouse_y();
  // The right and lower edges are exclusive: a canvas at 10 with a side of 300 takes pixels 10 to
  // 309.
  if (px < s.canvas_x || px >= s.canvas_x + s.canvas_side || py < s.canvas_y ||
      py >= s.canvas_y + s.canvas_side) {
    return false;
  }
  // A right press may take over from a left pan, but a stroke, a rectangle or a teleport drag goes
  // on undisturbed, since replacing its mode would keep it from seeing the button's release.
  if (s.drag_mode == map_editor::kNoDrag || s.drag_mode == map_editor::kLeftPan) {
    map_editor::start_pan(s, map_editor::kRightPan, px, py);
  }
  return true;
}
