// The wanted board's floating plate in the middle land: its upper-cased title
// over a soft halo and a bobbing icon, brighter while the mouse is on the
// board. The board is the map's landmark, so its place comes from the
// landmark's locator.
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/map3d/map3d_view.h"
#include "client/render/renderer.h"
#include "client/render/screen_layout.h"
#include "client/render/text/styled_text.h"
#include "client/render/view_projection.h"
#include "client/ui/title_text.h"
#include "client/ui/ui_theme.h"
#include "client/ui/frontend/login_look/front_end_text.h"
#include "client/world/view/flyovers.h"
#include "client/world/hud/hud_draw.h"
#include "client/world/render/label_text.h"
#include "client/world/screen/screen_on_game.h"
#include "client/world/screen/screen_update_rules.h"

namespace {

constexpr char kTitle[] = "Wanted Board";
constexpr char kHaloImage[] = "sprites/effects/npcplate_halo.png";
constexpr char kIconImage[] = "sprites/effects/npcplate_icons.png";
// Fifteen icons side by side, counted from 0, so column 14 is the last one.
constexpr int kIconColumns = 15;
constexpr int kIconColumn = 14;
constexpr int kPlateFont = -3;
constexpr int kTitleSize = 12;
constexpr qm::shared::render::RgbaColor kHalo{0, 0, 0, 191};
constexpr qm::shared::render::RgbaColor kTitleHovered{250, 246, 237, 255};
constexpr qm::shared::render::RgbaColor kTitleColour{242, 232, 210, 255};

}  // namespace

// Settles the plate's place and its two flags, which the drawing then reads, so it has to run
// before the drawing in a frame. The flags are cleared first: each early return leaves the plate
// hidden, even though the old coordinates remain.
void Screen_OnGame::update_wanted_board_plate() {
  wanted_plate_shown = 0;
  wanted_plate_hovered = 0;
  const CGame* g = owner();
  if (g == nullptr || !flyover::is_landmark_map(g->map_key.c_str())) return;

  const qm::shared::render::ViewProjectionState& view =
      qm::shared::render::view_projection_state();
  bool hovered = false;
  bool on_screen = false;
  if (view.view_active) {
    // In the 3D view the plate follows the board's box; a map without the
    // box leaves it off screen.
    std::array<map3d::box_corner, 8> corners{};
    flyover::ScreenBox box;
    // The order matters: the first call fills the corners that the second projects to the screen.
    if (!flyover::landmark_box(corners) ||
        !flyover::landmark_screen_box(corners, view, box)) {
      return;
    }
    const qm::shared::render::ScreenLayout& layout = qm::shared::render::get_screen_layout();
    const flyover::LandmarkLook look =
        flyover::landmark_look(box, mouse_x, mouse_y, layout.logical_width, layout.logical_height);
    wanted_plate_x = look.label_x;
    wanted_plate_y = look.label_y;
    hovered = look.hovered;
    on_screen = look.label_visible;
  } else {
    // Without the 3D view the board is found by tile: the mouse pixel is turned into a map tile
    // through the current view offsets.
    const int tile_x = tile_under_pixel(mouse_x, view_origin_x, view_tile_x, view_pixel_x);
    const int tile_y = tile_under_pixel(mouse_y, view_origin_y, view_tile_y, view_pixel_y);
    hovered = flyover::is_landmark_tile(tile_x, tile_y);
    // A fixed map position minus the camera gives the screen position, so the plate scrolls with
    // the map.
    wanted_plate_x = flyover::kLandmarkLabelX - g->camera.x;
    wanted_plate_y = flyover::kLandmarkLabelY - g->camera.y;
  }
  // A dialog over the board takes the hover away. In the 3D view the plate only loses its
  // highlight; in the flat view it disappears, because there the hover also decides whether it
  // shows.
  if (hovered && dialogs() != nullptr && dialogs()->is_point_over_dialog(mouse_x, mouse_y)) {
    hovered = false;
  }
  wanted_plate_hovered = hovered ? 1 : 0;
  // The flat view shows the plate only while the board is pointed at.
  wanted_plate_shown = (view.view_active ? on_screen : hovered) ? 1 : 0;
}

void Screen_OnGame::draw_wanted_board_plate() {
  if (wanted_plate_shown == 0) return;
  qm::shared::render::IRenderer* renderer = label_text::renderer_of(owner());
  if (renderer == nullptr) return;
  const RecolorScope recolor(true);

  const std::string title = to_upper_title(kTitle);
  const int font = font_for_text(kPlateFont, title.c_str());
  // The low 32 bits of the measurement serve as the title's width in the layout below.
  const int c = static_cast<int>(
      qm::shared::text::measure_text(font, title.c_str(), kTitleSize, false) & 0xFFFFFFFFu);
  const int ax = wanted_plate_x;
  const int ay = wanted_plate_y;
  // Left edge of the title box, 4 pixels wider than the text on each side: a title 100 wide gets a
  // box of 108 starting at ax - 54.
  const int d = ax - (c + 8) / 2;
  const bool hovered = wanted_plate_hovered != 0;

  // Centred on the title box in both directions. For a title 100 wide it starts at ax - 58 and is
  // 116 wide; vertically it runs from ay - 20.8 to ay + 4.8, whose middle, ay - 8, is also that of
  // the 16-pixel text box.
  renderer->draw_image(kHaloImage, static_cast<float>((c + 8) / 2 + d - (c / 2 + 8)),
                       static_cast<float>(ay) - 20.8f, static_cast<float>(c + 16), 25.6f, 0, 0,
                       128, 128, &kHalo, false, false, nullptr, 0.0f, 0.0f);

  qm::shared::text::TextStyle style;
  style.color = hovered ? kTitleHovered : kTitleColour;
  style.effect = 5;
  style.size = kTitleSize;
  // Drawn twice a pixel apart for a bold look.
  for (int dx = 0; dx <= 1; ++dx) {
    qm::shared::text::draw_text_in_rect(font, d + dx, ay - 16, c + 8, 16, title.c_str(), &style,
                                        hud_draw::kCentreBoth);
  }

  std::int32_t sheet_width = 0;
  std::int32_t sheet_height = 0;
  // The title is already drawn by now, so an unreadable sheet costs only the icon. A width of at
  // least 15 keeps the cell width from dividing down to 0.
  if (!renderer->get_image_size(kIconImage, &sheet_width, &sheet_height) || sheet_width <= 14) {
    return;
  }
  const int cell_width = sheet_width / kIconColumns;
  const int cell_height = sheet_height / 2;
  // Kept in double because a large millisecond count would lose its small steps in a float. The
  // bob moves 1.2 pixels either way, and a full cycle takes 2 * pi * 650, about 4084 ms.
  const double now = static_cast<double>(qm::shared::get_time_ms());
  const auto bob = static_cast<float>(1.2 * std::sin(now / 650.0));
  // Half of the 52-pixel width to the left centres the icon on the plate. On a sheet 1500 wide a
  // cell is 100 and the source starts at 1400; the upper row is the normal icon, the lower the
  // hovered one.
  renderer->draw_image(kIconImage, static_cast<float>(ax - 26),
                       static_cast<float>(ay) - 63.65f + bob, 52.0f, 64.0f,
                       kIconColumn * cell_width, hovered ? cell_height : 0, cell_width,
                       cell_height, nullptr, false, false, nullptr, 0.0f, 0.0f);
}
