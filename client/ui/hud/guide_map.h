// The small map in a corner of the game screen: the whole map or a zoomed
// piece around the player, with the shared map layers, travel by double
// click, recall picks, observer moves and party pings.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "client/ui/dialogs/dialog_box.h"
#include "client/ui/hud/guide_map_layers.h"

inline constexpr std::size_t kGuideMessageSize = 69;
using GuideMessage = std::array<std::uint8_t, kGuideMessageSize>;

// The teleport request (command 2678, sub-command 11) and the party ping
// (command 2611, sub-command 10).
GuideMessage build_guide_teleport(std::int16_t player_x, std::int16_t player_y, std::int32_t tile_x,
                                  std::int32_t tile_y, std::string_view map_key);
GuideMessage build_guide_ping(std::int16_t player_x, std::int16_t player_y, std::int32_t tile_x,
                              std::int32_t tile_y, std::int32_t kind);

bool is_big_map(std::string_view map_key, int map_index);

// The zoomed view's geometry as drawn: image size, per-tile factors and the
// view offset into the image.
struct ZoomedGeometry {
  int fw = 128;
  int fh = 128;
  float d = 1.0f;
  float c = 1.0f;
  int ox = 0;
  int oy = 0;
  int pivot_x = 0;
  int pivot_y = 0;
};
// Images narrower than the square start at offset 0.
ZoomedGeometry zoomed_geometry(int fw, int fh, int pivot_x, int pivot_y, int map_w, int map_h,
                               int player_x, int player_y);

class DialogBox_GuideMap : public IDialogBox {
 public:
  explicit DialogBox_GuideMap(CGame* game);

  void on_draw() override;
  bool on_click() override;
  void on_update() override;
  bool on_double_click() override;
  bool on_right_click() override;
  int on_press() override;
  bool on_item_drop() override { return false; }
  bool can_drag() const override { return true; }
  bool reserved_query() const override { return true; }

  bool screen_to_tile(std::int16_t sx, std::int16_t sy, int& tx, int& ty) const;
  // Where the map is drawn: the window corner clamped into the screen and
  // kept below the compact hotbar's unit frame.
  void origin(int& ox, int& oy) const;
  bool is_zoomed_view() const;
  bool is_big_map() const;
  void draw_full_map(std::int16_t x, std::int16_t y);
  void draw_scaled_full_map(std::int16_t x, std::int16_t y);
  void draw_zoomed_map(std::int16_t x, std::int16_t y);
  // The rotating minimap of a 3D map, with its markers and wheel zoom.
  void draw_minimap3d_view(int x, int y, int mouse_x, int mouse_y);

  std::int16_t view_w = 128;
  std::int16_t view_h = 128;
  bool press_consumed = false;

 protected:
  // Sends one 69-byte message.
  virtual void deliver(const GuideMessage& message);

 private:
  int map_w() const;
  int map_h() const;
  bool zoomed_for(int x, int y, ZoomedGeometry& out) const;
  bool pick_recall_point(int tx, int ty);
  qm::hud::GuideLayerContext layer_context(int x, int y, qm::hud::GuideView view) const;
  void draw_hover(int x, int y, int mouse_x, int mouse_y);
};
