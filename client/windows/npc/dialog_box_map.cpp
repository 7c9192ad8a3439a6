/*
 * Draws an area's picture and, where the player can be placed on it, a marker with the tile's
 * coordinates. on_enable only stores its two values; on_draw looks up the rest each time, so the
 * marker follows the player without another opening. A missing picture draws nothing, while a
 * missing player, map or marker position leaves the bare picture.
 */
#include "client/windows/npc/dialog_box_map.h"

#include <string>

#include "client/core/game.h"
#include "client/core/settings/config_manager.h"
#include "client/render/text/styled_text.h"
#include "client/world/map/map_data.h"
#include "client/world/player/player_record.h"

namespace {

constexpr int kOpenSize = 290;
constexpr int kLabelFont = 6;
constexpr int kShadowEffect = 2;

}  // namespace

DialogBox_Map::DialogBox_Map(CGame* owner) : IDialogBox(kId, owner) { set_rect(496, 88, 270, 346); }

bool DialogBox_Map::on_enable(int, std::int64_t value1, int value2, const char*) {
  show_flag = static_cast<std::int32_t>(value1);
  map_index = value2;
  w = kOpenSize;
  h = kOpenSize;
  return true;
}

void DialogBox_Map::on_draw() {
  if (show_flag != 1 || game == nullptr) return;
  const AreaMapPicture* picture = area_map_picture(map_index);
  if (picture == nullptr) return;
  draw_ui_sprite(picture->sprite, x, y, picture->frame, false, ConfigManager::get().display.dialogTransparency);
  const CPlayer* record = player();
  if (record == nullptr || game->map_data == nullptr) return;
  const auto marker =
      area_map_marker(map_index, record->tile_x, record->tile_y, game->map_data->map_size_x, game->map_data->map_size_y);
  if (!marker) return;
  // Marker positions count from the window's corner: with the window at 496, 88, a marker at 100,
  // 120 is drawn at 596, 208 and its label at 601, 212.
  const int mx = x + marker->x;
  const int my = y + marker->y;
  draw_ui_sprite(kMarkerSprite, mx, my, kMarkerFrame, false, false);
  qm::shared::text::TextStyle style;
  style.color = {255, 255, 32, 255};
  style.effect = kShadowEffect;
  const std::string label = std::to_string(record->tile_x) + "," + std::to_string(record->tile_y);
  qm::shared::text::draw_text(kLabelFont, mx + 5, my + 4, label.c_str(), &style);
}
