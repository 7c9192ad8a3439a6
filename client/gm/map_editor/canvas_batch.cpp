/*
 * Turns a canvas layer's draws into arrays the renderer can take in bulk, and decides how long
 * they may be reused. While a RecordInto lives, drawing helpers find its batch through
 * recording_batch() and add to it; finish() then splits the draws by kind and keeps their order as
 * runs, which send() replays. check_canvas_marks compares the stored key with the present state
 * and view and empties the three marker batches on a difference, so it has to run before they are
 * sent in a frame. The current batch and the sheet list are plain statics, so recording and
 * sending belong on one thread.
 */
#include "client/gm/map_editor/canvas_batch.h"

#include "client/gm/map_editor/canvas_layer_kit.h"
#include "client/gm/map_editor/canvas_view.h"
#include "client/gm/tester_menu/dialog_box_tester_menu.h"
#include "client/gm/tester_menu/tester_kit.h"
#include "client/render/backend.h"
#include "client/render/renderer.h"
#include "client/render/color_rules.h"
#include "client/render/text/font_table.h"
#include "client/render/text/text_renderer.h"
#include "client/world/render/monster_figure.h"
#include "client/world/render/npc_markers.h"

namespace map_editor {

namespace {

// Returns the pointer by reference so that RecordInto can swap it; null means nothing is being
// recorded and helpers draw straight away.
CanvasBatch*& active() {
  static CanvasBatch* batch = nullptr;
  return batch;
}

// Every digit and both signs the labels use.
constexpr const char* kLabelProbe = "#0123456789x->,";

// Compares exactly, floats included, so the smallest pan counts as a change. The && chain stops at
// the first difference, and the long lists stand at the end, where they are reached once the cheap
// numbers agree. A field added to CanvasMarksKey has to be compared here and copied in
// check_canvas_marks, or marks would go stale or be remade each frame.
bool key_holds(const CanvasMarksKey& k, const MapEditorState& s, const CanvasView& v,
               std::int32_t probe, bool has_game, std::uint64_t generation) {
  return k.canvas_x == v.canvas_x && k.canvas_y == v.canvas_y && k.side == v.side &&
         k.map_w == v.map_w && k.map_h == v.map_h && k.scale == v.scale && k.view == v.view &&
         k.view_left == v.view_left && k.view_top == v.view_top && k.section == s.section &&
         k.show_layers == s.show_layers && k.selected_spot == s.selected_spot &&
         k.label_probe == probe && k.font_generation == generation && k.has_game == has_game &&
         k.selected_teleport == s.selected_teleport && k.drag_mode == s.drag_mode &&
         k.drag_offset_x == s.drag_offset_x && k.drag_offset_y == s.drag_offset_y &&
         k.spot_edit == s.spot_edit && k.teleport_edit == s.teleport_edit &&
         k.teleport_filter == s.teleport_filter && k.drag_set == s.drag_set &&
         k.appearance_by_monster == s.appearance_by_monster && k.waypoints == s.waypoints &&
         k.spots == s.spots && k.teleports == s.teleports;
}

// The faces of a send's labels, each font looked up once.
class LabelFaces {
 public:
  // A null face is remembered like a found one, so a missing font is not looked up again. Once the
  // four slots are full, a fifth font still resolves correctly but is looked up on each call.
  qm::shared::text::ITextRenderer* face(std::int32_t font) {
    for (std::size_t i = 0; i < count_; ++i) {
      if (fonts_[i] == font) return faces_[i];
    }
    auto* found = qm::shared::text::resolve_truetype(font);
    if (count_ < fonts_.size()) {
      fonts_[count_] = font;
      faces_[count_] = found;
      ++count_;
    }
    return found;
  }

 private:
  std::array<std::int32_t, 4> fonts_{};
  std::array<qm::shared::text::ITextRenderer*, 4> faces_{};
  std::size_t count_ = 0;
};

// A send's monster sheets, each kind looked up once for all its figures.
const NpcBodySheet& body_sheet(std::vector<std::pair<std::int32_t, NpcBodySheet>>& sheets,
                               const CGame& game, std::int32_t appearance) {
  // A linear search is enough for the few kinds on a map. The reference it returns points into the
  // vector, and a later emplace_back may move the elements, so use it before the next lookup.
  for (const auto& [kind, sheet] : sheets) {
    if (kind == appearance) return sheet;
  }
  sheets.emplace_back(appearance, find_npc_body_sheet(game, appearance));
  return sheets.back().second;
}

}  // namespace

CanvasBatch* recording_batch() { return active(); }

// The old pointer is saved before the new one is set, so a recording nested in another hands back
// to the outer batch when it ends, also when the drawing throws.
RecordInto::RecordInto(CanvasBatch& batch) : previous_(active()) { active() = &batch; }
RecordInto::~RecordInto() { active() = previous_; }

// The draws as the renderer takes them, colours unpacked: a send walks
// runs of one kind over small arrays.
struct CanvasBatch::Kept {
  // A stretch of neighbouring draws of one kind: `first` and `count` index that kind's own array,
  // not the whole list of draws.
  struct Run {
    CanvasDraw::Kind kind = CanvasDraw::Kind::kFill;
    std::uint32_t first = 0;
    std::uint32_t count = 0;
  };
  struct Label {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t font = 0;
    // Both forms of the colour are kept because send() needs the packed one for draw_label and the
    // unpacked one for a face.
    std::uint32_t colour = 0;
    qm::shared::render::RgbaColor unpacked{};
    std::string text;
  };
  struct Figure {
    float x = 0.0f;
    float y = 0.0f;
    float size = 0.0f;
    std::int32_t appearance = 0;
    std::int32_t phase = 0;
    // Its plan while the animation frame stays.
    KeptMonsterFigure kept;
  };
  std::vector<Run> runs;
  std::vector<qm::shared::render::RectFill> fills;
  std::vector<qm::shared::render::LineDraw> lines;
  std::vector<qm::shared::render::RoundRectFill> rounds;
  std::vector<Label> labels;
  std::vector<Figure> figures;

  // The index the next draw of this kind will get, which is why keep() asks for it before pushing
  // the draw.
  std::uint32_t size_of(CanvasDraw::Kind kind) const {
    switch (kind) {
      case CanvasDraw::Kind::kFill: return static_cast<std::uint32_t>(fills.size());
      case CanvasDraw::Kind::kLine: return static_cast<std::uint32_t>(lines.size());
      case CanvasDraw::Kind::kRound: return static_cast<std::uint32_t>(rounds.size());
      case CanvasDraw::Kind::kLabel: return static_cast<std::uint32_t>(labels.size());
      case CanvasDraw::Kind::kFigure: return static_cast<std::uint32_t>(figures.size());
    }
    return 0;
  }

  void keep(CanvasDraw& d) {
    if (runs.empty() || runs.back().kind != d.kind) runs.push_back({d.kind, size_of(d.kind), 0});
    ++runs.back().count;
    const auto c = tester_menu::unpack(d.colour);
    switch (d.kind) {
      case CanvasDraw::Kind::kFill: fills.push_back({d.x, d.y, d.w, d.h, c}); break;
      case CanvasDraw::Kind::kLine: lines.push_back({d.x0, d.y0, d.x1, d.y1, c}); break;
      // The side goes in twice because the shape is square; d.h carries the corner radius here,
      // not a height.
      case CanvasDraw::Kind::kRound: rounds.push_back({d.x, d.y, d.w, d.w, d.h, c}); break;
      case CanvasDraw::Kind::kLabel:
        labels.push_back({d.x, d.y, d.font, d.colour, c, std::move(d.text)});
        break;
      case CanvasDraw::Kind::kFigure:
        figures.push_back({d.x0, d.y0, d.x1, d.appearance, d.phase, {}});
        break;
    }
  }
};

// Defaulted here and not in the header, since destroying or replacing the unique_ptr needs the
// full definition of Kept.
CanvasBatch::CanvasBatch() = default;
CanvasBatch::~CanvasBatch() = default;
CanvasBatch::CanvasBatch(CanvasBatch&&) noexcept = default;
CanvasBatch& CanvasBatch::operator=(CanvasBatch&&) noexcept = default;

void CanvasBatch::clear() {
  draws_.clear();
  // Drops the figures' kept plans along with the draws.
  kept_.reset();
  made_ = false;
}

void CanvasBatch::finish() {
  kept_ = std::make_unique<Kept>();
  for (CanvasDraw& d : draws_) kept_->keep(d);
  draws_.clear();
  // Set even when no draw was added, so an empty layer counts as made and through_batch does not
  // record it again each frame.
  made_ = true;
}

void CanvasBatch::send(DialogBox_TesterMenu& menu, std::uint32_t now_ms) {
  // Nothing is kept before finish() or after clear(), and then there is nothing to send.
  if (!kept_) return;
  Kept& k = *kept_;
  auto* r = qm::shared::render::get_renderer();
  // Static so that its storage is reused between sends; cleared first so that no send draws from
  // sheets an earlier one looked up.
  static std::vector<std::pair<std::int32_t, NpcBodySheet>> sheets;
  sheets.clear();
  LabelFaces faces;
  for (const Kept::Run& run : k.runs) {
    const std::uint32_t end = run.first + run.count;
    switch (run.kind) {
      // Each run goes as one call, the way the renderer draws it.
      case CanvasDraw::Kind::kFill:
        // Without a renderer the shapes are skipped, yet the loop goes on to the label and figure
        // runs.
        if (r != nullptr) r->fill_rects(k.fills.data() + run.first, run.count);
        break;
      case CanvasDraw::Kind::kLine:
        if (r != nullptr) r->draw_lines_f(k.lines.data() + run.first, run.count);
        break;
      case CanvasDraw::Kind::kRound:
        if (r != nullptr) r->fill_round_rects(k.rounds.data() + run.first, run.count);
        break;
      case CanvasDraw::Kind::kLabel:
        for (std::uint32_t i = run.first; i < end; ++i) {
          const Kept::Label& d = k.labels[i];
          // Straight to the face as draw_text draws a plain label; a colour
          // hook or a bitmap font takes the long way.
          auto* face = faces.face(d.font);
          if (face == nullptr || qm::shared::render::color_hook != nullptr) {
            menu.draw_label(d.x, d.y, d.text, d.colour, kLabelSize, kLabelFont);
          } else if (!d.text.empty()) {
            face->draw(d.x, d.y, d.text.c_str(), &d.unpacked, kLabelSize, false);
          }
        }
        break;
      case CanvasDraw::Kind::kFigure:
        // Leaves the switch, not the loop: without a game the figures are skipped and later runs
        // are still sent.
        if (menu.game == nullptr) break;
        for (std::uint32_t i = run.first; i < end; ++i) {
          // Taken by non-const reference because f.kept has to last from one send to the next.
          Kept::Figure& f = k.figures[i];
          if (f.appearance <= 0) continue;
          draw_kept_monster_figure(*menu.game, body_sheet(sheets, *menu.game, f.appearance),
                                   f.kept, f.x, f.y, f.size, now_ms, f.phase);
        }
        break;
    }
  }
}

void check_canvas_marks(CanvasMarks& marks, DialogBox_TesterMenu& menu, const MapEditorState& s,
                        const CanvasView& v) {
  // Measured on each call, since a change of font shows up here as a different width even if state
  // and view stayed the same.
  const std::int32_t probe = label_width(menu, kLabelProbe);
  const bool has_game = menu.game != nullptr;
  const std::uint64_t generation = qm::shared::text::font_generation();
  if (key_holds(marks.key, s, v, probe, has_game, generation)) return;
  CanvasMarksKey& k = marks.key;
  k.canvas_x = v.canvas_x;
  k.canvas_y = v.canvas_y;
  k.side = v.side;
  k.map_w = v.map_w;
  k.map_h = v.map_h;
  k.scale = v.scale;
  k.view = v.view;
  k.view_left = v.view_left;
  k.view_top = v.view_top;
  k.section = s.section;
  k.show_layers = s.show_layers;
  k.selected_spot = s.selected_spot;
  k.spot_edit = s.spot_edit;
  k.spots = s.spots;
  k.waypoints = s.waypoints;
  k.appearance_by_monster = s.appearance_by_monster;
  k.has_game = has_game;
  k.label_probe = probe;
  k.font_generation = generation;
  k.selected_teleport = s.selected_teleport;
  k.teleport_edit = s.teleport_edit;
  k.teleports = s.teleports;
  k.teleport_filter = s.teleport_filter;
  k.drag_mode = s.drag_mode;
  k.drag_set = s.drag_set;
  k.drag_offset_x = s.drag_offset_x;
  k.drag_offset_y = s.drag_offset_y;
  // Any difference empties all three layers, even if it touches one of them. With made() now
  // false, through_batch records each again the next time it is drawn.
  marks.zones.clear();
  marks.monsters.clear();
  marks.doors.clear();
}

}  // namespace map_editor
