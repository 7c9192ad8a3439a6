// The area map (22): the picture of the current area with a marker on the
// player's tile and the tile's coordinates. The server opens it; it takes no
// clicks.
#pragma once

#include <cstdint>
#include <optional>

#include "client/ui/dialogs/dialog_box.h"

struct AreaMapPicture {
  std::uint8_t sprite = 0;
  int frame = 0;
  int offset_x = 0;
  int offset_y = 0;
  int scale_w = 0;
  int scale_h = 0;
};

struct AreaMapPoint {
  int x = 0;
  int y = 0;
};

inline constexpr int kAreaMapPictures = 10;
// The picture of a map index; none outside 0..9.
const AreaMapPicture* area_map_picture(int index);
// The marker's place from the window's corner; none for an unknown picture
// or a map without a size, which has no place to scale the tile into.
std::optional<AreaMapPoint> area_map_marker(int index, int tile_x, int tile_y, int map_width, int map_height);

class DialogBox_Map : public IDialogBox {
 public:
  static constexpr int kId = 22;
  static constexpr std::uint8_t kMarkerSprite = 63;
  static constexpr int kMarkerFrame = 43;
  explicit DialogBox_Map(CGame* owner);

  // The first value is the show flag, the second the map index.
  bool on_enable(int type, std::int64_t value1, int value2, const char* text) override;
  void on_draw() override;
  bool on_click() override { return false; }

  std::int32_t show_flag = 0;
  std::int32_t map_index = 0;
};
