// The look the crusade role windows share: the tab strip under the header,
// the help overlay and its button, the action button, the foot lines and the
// picture cards. Positions are relative to the window's corner.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace qm::shared::render {
class IRenderer;
}

struct RoleTab {
  const char* label;
  const char* icon;
  const char* help;
};

struct RoleRect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
};

struct RoleCardPicture {
  const char* path = nullptr;
  int source_x = 0;
  int source_y = 0;
  int source_w = 0;
  int source_h = 0;
};

inline constexpr int kRoleMaxTabs = 4;
inline constexpr RoleRect kRoleMapRect{15, 70, 302, 302};
inline constexpr RoleRect kRoleHelpButton{239, 382, 78, 24};
inline constexpr RoleRect kRoleActionButton{15, 382, 150, 24};
// The tab row, relative to the window's top.
inline constexpr int kRoleTabRowTop = 38;
inline constexpr int kRoleTabRowHeight = 24;

struct RoleTabLayout {
  int count = 0;
  std::array<int, kRoleMaxTabs> tab_x{};
  std::array<int, kRoleMaxTabs> tab_w{};
  // The text's width + 17: the icon, its gap and the text.
  std::array<int, kRoleMaxTabs> label_w{};
  int font_size = 11;
  std::array<std::string, kRoleMaxTabs> labels;
};

// The width of a shown label at a size in the tab font; the default measures
// with the text functions.
using RoleTextMeasure = std::function<int(const std::string& label, int size)>;

RoleTabLayout layout_role_tabs(const RoleTab* tabs, int count, const RoleTextMeasure& measure = {});
// The tab under the mouse, -1 for none.
int hit_role_tab(int window_x, int window_y, const RoleTabLayout& layout);
int hit_role_tab_at(int window_x, int window_y, const RoleTabLayout& layout, int mouse_x, int mouse_y);
void draw_role_tab_strip(qm::shared::render::IRenderer* renderer, int x, int y, const RoleTab* tabs,
                         const RoleTabLayout& layout, int selected);

void draw_role_help_panel(qm::shared::render::IRenderer* renderer, int x, int y, const RoleTab* tabs,
                          int count);
void draw_role_help_button(qm::shared::render::IRenderer* renderer, int x, int y, bool open);
void draw_role_action_button(qm::shared::render::IRenderer* renderer, int x, int y, const RoleRect& r,
                             const char* icon, const char* label, bool enabled);
void draw_role_status_line(qm::shared::render::IRenderer* renderer, int x, int y, const char* text,
                           std::uint32_t argb);
void draw_role_hint_line(qm::shared::render::IRenderer* renderer, int x, int y, const char* text);
// Glow mode 0 none, 1 the city's colour, 2 gold.
void draw_role_card(qm::shared::render::IRenderer* renderer, int x, int y, int width, int height,
                    int picture_height, const RoleCardPicture& picture, int scale_percent, int glow_mode,
                    bool from_vuzariv, bool hovered, bool enabled);
void draw_role_card_label(qm::shared::render::IRenderer* renderer, int x, int y, int width,
                          const char* text, std::uint32_t argb);

// A region of an image file scaled into the box, its colour passed through
// the theme's recolouring; nothing without a renderer.
void draw_image_tinted(const char* path, float x, float y, float width, float height, int source_x,
                       int source_y, int source_w, int source_h, std::uint32_t argb);
// Right and bottom edges excluded.
bool mouse_in_window_rect(int window_x, int window_y, const RoleRect& r);
