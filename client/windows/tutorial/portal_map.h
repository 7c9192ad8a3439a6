// The guide's large map panel: the portal map of a step that teaches where
// the two city portals lead, and the pieces the city guide shares with it
// (panel frame and header, the map-name lookup, the anchored bubble with its
// pointer, text buttons).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "client/render/render_types.h"
#include "client/windows/tutorial/navi_state.h"

class CGame;

namespace qm::shared::render {
class IRenderer;
}

namespace qm::client::navi {

// A city portal on the map the player stands on; label and destination are
// shown translated.
struct PortalRow {
  int tile_x = 0;
  int tile_y = 0;
  const char* label = "";
  const char* destination = "";
};

// A step's big_map_portal indexes this table.
inline constexpr std::array<PortalRow, 2> kPortalRows{{
    {37, 110, "West portal", "Zazuvi"},
    {111, 111, "East portal", "Vuzariv"},
}};

// A panel framing a map square of side s in the middle of the screen.
struct MapPanelRect {
  std::int32_t panel_x = 0;
  std::int32_t panel_y = 0;
  std::int32_t panel_w = 0;
  std::int32_t panel_h = 0;
  std::int32_t map_x = 0;
  std::int32_t map_y = 0;
  std::int32_t caption_y = 0;
  std::int32_t caption_h = 0;
};

inline constexpr int kMapPanelHeaderHeight = 34;

// Where the anchored bubble went relative to its anchor.
enum class BubblePlacement : int { above = 0, below = 1, beside = 2 };

MapPanelRect map_panel_rect(int side);
// Draws the panel's header with its close button; returns the button's rectangle.
NaviRect draw_map_panel_header(qm::shared::render::IRenderer* renderer, int x, int y, int w, const std::string& title);
// The client's display name of the map, else the key with its first byte upper-cased.
std::string map_display_name(const CGame& game, const std::string& key);
// A skinned button with its label centred; hovered and pressed follow the mouse.
void draw_text_button(int mouse_x, int mouse_y, qm::shared::render::IRenderer* renderer, const NaviRect& rect,
                      const std::string& label);
// Triangles made of one-pixel rows narrowing from `top_w`, tip away from y.
void draw_pointer_down(qm::shared::render::IRenderer* renderer, int x, int y, int top_w, int rows,
                       qm::shared::render::RgbaColor colour);
void draw_pointer_up(qm::shared::render::IRenderer* renderer, int x, int y, int top_w, int rows,
                     qm::shared::render::RgbaColor colour);
// A 200-pixel bubble inside `area` beside the anchor (ax, ay) of radius r,
// pointing at it when above or below; writes its rectangles out.
BubblePlacement draw_anchored_bubble(CGame& game, const NaviRect& area, int ax, int ay, int r,
                                     const std::string& text, bool show_next, NaviRect& bubble, NaviRect& next,
                                     NaviRect& skip);
// The whole map with both portals, `portal` (0 or 1) highlighted and talked
// about; false when there is no map image, and the docked bubble shows instead.
bool draw_portal_map(CGame& game, int portal);

}  // namespace qm::client::navi
