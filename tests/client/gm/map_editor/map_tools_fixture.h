// The Map tab open on the player's own map with its snapshot in, the canvas
// zoomed in so a tile is several pixels wide, and the game master's pointer
// driven tile by tile through the game's own input handling.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/assets/clock.h"
#include "client/gm/map_editor/canvas_geometry.h"
#include "client/gm/map_editor/canvas_view.h"
#include "client/gm/map_editor/map_editor_state.h"
#include "client/gm/map_editor/map_messages.h"
#include "client/world/map/map_data.h"
#include "tests/client/gm/tester_menu/tester_menu_fixture.h"

namespace qm::test {

// The map editor's requests of sub-command `sub` among `sent`; for 57 only
// operation `op`.
inline std::vector<Bytes> map_editor_requests(const std::vector<Bytes>& sent, std::uint16_t sub,
                                              int op = -1) {
  std::vector<Bytes> out;
  for (const Bytes& m : sent) {
    if (m.size() >= 7 && u32_at(m, 0) == 0x1E000001 && u16_at(m, 4) == sub &&
        (op < 0 || m[6] == op)) {
      out.push_back(m);
    }
  }
  return out;
}

class MapToolsTest : public TesterMenuFixture {
 protected:
  static constexpr std::uint32_t kRequestId = 0x1E000001;
  // The canvas of the fixture's window at its largest side.
  static constexpr int kCanvasX = 92;
  static constexpr int kCanvasY = 136;
  static constexpr int kSide = 300;
  static constexpr int kCtrlKey = 17;

  MapToolsTest() {
    qm::shared::set_time_ms_source([this]() -> std::int64_t { return now; });
    if (!game.map_data) game.map_data = std::make_unique<CMapData>(&game);
    game.map_data->map_size_x = 100;
    game.map_data->map_size_y = 100;
    game.map_key = "huntzone1";
    tester().select_tab(map_editor::kMapTab);
    frame();
  }
  ~MapToolsTest() override { qm::shared::set_time_ms_source({}); }

  map_editor::MapEditorState& state() { return *tester().map_state; }

  // The snapshot of `key` (the player's map by default) as loaded, the view
  // at zoom 8 (24 px a tile on a 100-tile map, 6 px on 400) centred on (cx, cy).
  void load(int w = 100, int h = 100, const std::string& key = "huntzone1", float cx = 50.0f,
            float cy = 50.0f) {
    state().loaded = true;
    state().map_key = key;
    state().map_width = w;
    state().map_height = h;
    state().zoom = 8;
    state().view_center_x = cx;
    state().view_center_y = cy;
    frame();
  }

  map_editor::CanvasView view() {
    map_editor::MapEditorState& s = state();
    map_editor::CanvasView v = map_editor::make_canvas_view(
        s, kCanvasX, kCanvasY, kSide, map_editor::canvas_map_size(s, game.map_data.get()));
    map_editor::clamp_view(s, v);
    return v;
  }
  // The pixel at the centre of a tile.
  int px(int tile_x) { return static_cast<int>(view().tile_to_screen_x(tile_x + 0.5f)); }
  int py(int tile_y) { return static_cast<int>(view().tile_to_screen_y(tile_y + 0.5f)); }

  // The left button pressed on a tile (a frame drawn there first), held
  // while the pointer moves on, and let go; each step draws a frame after.
  void press_tile(int tx, int ty) {
    frame(px(tx), py(ty));
    hand(px(tx), py(ty), true);
  }
  void drag_to_tile(int tx, int ty) {
    hand(px(tx), py(ty), true);
    frame(px(tx), py(ty));
  }
  void release_tile(int tx, int ty) {
    hand(px(tx), py(ty), false);
    frame(px(tx), py(ty));
  }
  void tap_tile(int tx, int ty) { tap(px(tx), py(ty)); }
  void hold_ctrl(bool held) {
    if (held) {
      input()->feed_key_down(kCtrlKey);
    } else {
      input()->feed_key_up(kCtrlKey);
    }
  }

  bool blocked(int x, int y) const {
    return game.map_data->tiles[static_cast<std::size_t>(x) * map_editor::kGridSide +
                                static_cast<std::size_t>(y)]
               .walkable == 0;
  }
  void set_blocked(int x, int y, bool b) {
    game.map_data->tiles[static_cast<std::size_t>(x) * map_editor::kGridSide +
                         static_cast<std::size_t>(y)]
        .walkable = b ? 0 : 1;
  }

  static std::vector<Bytes> requests(const std::vector<Bytes>& sent, std::uint16_t sub,
                                     int op = -1) {
    return map_editor_requests(sent, sub, op);
  }

  // A control of the panel, found by its drawn text, tapped where it is.
  void tap_label(const std::string& label) {
    text.clear();
    frame();
    const RecordedText* t = text.last(label);
    if (t == nullptr) {
      ADD_FAILURE() << "no " << label;
      return;
    }
    tap(t->w > 0 ? t->x + t->w / 2 : t->x + 2, t->h > 0 ? t->y + t->h / 2 : t->y + 2);
  }

  std::int64_t now = 100000;
};

}  // namespace qm::test
