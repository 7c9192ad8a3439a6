// The canvas' marker layers kept as the list of draws the frame that made
// them issued: while the spots, doors and view stay as they were, a frame
// sends the same list again instead of working each marker out anew.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/gm/map_editor/map_editor_state.h"

class DialogBox_TesterMenu;

namespace map_editor {

struct CanvasView;

struct CanvasDraw {
  enum class Kind : std::uint8_t { kFill, kLine, kRound, kLabel, kFigure };
  Kind kind = Kind::kFill;
  // Fill, rounded square (w = side, h = radius) and label positions.
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t w = 0;
  std::int32_t h = 0;
  // Line ends; a figure's centre and size in x0, y0, x1 (every canvas
  // figure stands facing the viewer).
  float x0 = 0.0f;
  float y0 = 0.0f;
  float x1 = 0.0f;
  float y1 = 0.0f;
  std::uint32_t colour = 0;
  std::int32_t appearance = 0;
  std::int32_t phase = 0;
  // A label's font, chosen for its text when it was kept.
  std::int32_t font = 0;
  std::string text;
};

// One layer's draws in their order; monster figures move with the clock, so
// each send works out their frame anew.
class CanvasBatch {
 public:
  CanvasBatch();
  ~CanvasBatch();
  CanvasBatch(CanvasBatch&&) noexcept;
  CanvasBatch& operator=(CanvasBatch&&) noexcept;

  bool made() const { return made_; }
  void clear();
  void add(CanvasDraw d) { draws_.push_back(std::move(d)); }
  // Keeps the draws added as runs of one kind, ready to send.
  void finish();
  // Figures keep their plans between sends while their frame stays.
  void send(DialogBox_TesterMenu& menu, std::uint32_t now_ms);

 private:
  struct Kept;
  std::vector<CanvasDraw> draws_;
  std::unique_ptr<Kept> kept_;
  bool made_ = false;
};

// While a batch is being made the canvas' drawing helpers add to it instead
// of drawing; none outside of that.
CanvasBatch* recording_batch();
class RecordInto {
 public:
  explicit RecordInto(CanvasBatch& batch);
  ~RecordInto();
  RecordInto(const RecordInto&) = delete;
  RecordInto& operator=(const RecordInto&) = delete;

 private:
  CanvasBatch* previous_;
};

// `draw` once into the batch while it is not made, then the batch sent; with
// no batch, `draw` straight.
template <typename Draw>
void through_batch(CanvasBatch* batch, DialogBox_TesterMenu& menu, std::uint32_t now_ms, Draw draw) {
  if (batch == nullptr) {
    draw();
    return;
  }
  if (!batch->made()) {
    RecordInto into(*batch);
    draw();
    batch->finish();
  }
  batch->send(menu, now_ms);
}

// Everything the marker layers are drawn from.
struct CanvasMarksKey {
  std::int32_t canvas_x = 0;
  std::int32_t canvas_y = 0;
  std::int32_t side = 0;
  std::int32_t map_w = 0;
  std::int32_t map_h = 0;
  float scale = 0.0f;
  float view = 0.0f;
  float view_left = 0.0f;
  float view_top = 0.0f;
  std::int32_t section = 0;
  std::array<bool, kLayerCount> show_layers{};
  std::int32_t selected_spot = 0;
  MapSpot spot_edit;
  std::vector<MapSpot> spots;
  std::vector<MapWaypoint> waypoints;
  std::array<std::int32_t, kMaxMonsters> appearance_by_monster{};
  bool has_game = false;
  // A label's width: a font change moves the labels.
  std::int32_t label_probe = 0;
  // Faces and translations: a label's font follows its translated text.
  std::uint64_t font_generation = 0;
  std::int32_t selected_teleport = 0;
  MapTeleport teleport_edit;
  std::vector<MapTeleport> teleports;
  std::string teleport_filter;
  std::int32_t drag_mode = 0;
  std::vector<std::int32_t> drag_set;
  std::int32_t drag_offset_x = 0;
  std::int32_t drag_offset_y = 0;
};

// The spot zones (step 7), the monsters and ids over them (step 10) and the
// doors (step 11).
struct CanvasMarks {
  CanvasMarksKey key;
  CanvasBatch zones;
  CanvasBatch monsters;
  CanvasBatch doors;
};

// Keeps the batches while their key holds and empties them when it does not.
void check_canvas_marks(CanvasMarks& marks, DialogBox_TesterMenu& menu, const MapEditorState& s,
                        const CanvasView& v);

}  // namespace map_editor
