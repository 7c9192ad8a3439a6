#include "client/windows/npc/dialog_box_map.h"

#include <array>
#include <string>

#include "client/core/game.h"
#include "client/core/settings/config_manager.h"
#include "client/render/text/styled_text.h"
#include "client/world/map/map_data.h"
#include "client/world/player/player_record.h"

namespace {

constexpr std::array<AreaMapPicture, kAreaMapPictures> kPictures = {{
    {35, 0, 19, 20, 260, 260},
    {35, 1, 20, 18, 260, 260},
    {36, 0, 11, 31, 280, 253},
    {36, 1, 52, 42, 200, 200},
    {37, 0, 40, 40, 220, 220},
    {37, 1, 40, 40, 220, 220},
    {38, 0, 40, 40, 220, 220},
    {38, 1, 40, 40, 220, 220},
    {39, 0, 40, 32, 220, 220},
    {39, 1, 40, 38, 220, 220},
}};
// One map is 752 tiles high but its picture covers only the first 680 rows.
constexpr int kTallMapHeight = 752;
constexpr int kTallMapPictured = 680;
constexpr int kOpenSize = 290;
constexpr int kLabelFont = 6;
constexpr int kShadowEffect = 2;

}  // namespace

const AreaMapPicture* area_map_picture(int index) {
  if (index < 0 || index >= kAreaMapPictures) return nullptr;
  return &kPictures[static_cast<std::size_t>(index)];
}

std::optional<AreaMapPoint> area_map_marker(int index, int tile_x, int tile_y, int map_width, int map_height) {
  const AreaMapPicture* picture = area_map_picture(index);
  if (map_height == kTallMapHeight) map_height = kTallMapPictured;
  if (picture == nullptr || map_width <= 0 || map_height <= 0) return std::nullopt;
  const double dx = static_cast<double>(tile_x) * picture->scale_w / map_width;
  const double dy = static_cast<double>(tile_y) * picture->scale_h / map_height;
  return AreaMapPoint{picture->offset_x + static_cast<int>(dx), picture->offset_y + static_cast<int>(dy)};
}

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
  const int mx = x + marker->x;
  const int my = y + marker->y;
  draw_ui_sprite(kMarkerSprite, mx, my, kMarkerFrame, false, false);
  qm::shared::text::TextStyle style;
  style.color = {255, 255, 32, 255};
  style.effect = kShadowEffect;
  const std::string label = std::to_string(record->tile_x) + "," + std::to_string(record->tile_y);
  qm::shared::text::draw_text(kLabelFont, mx + 5, my + 4, label.c_str(), &style);
}
