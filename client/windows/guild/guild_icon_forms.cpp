/*
 * Draws the two emblem pickers and handles their clicks, both over one shared grid of 24-pixel
 * cells. Each call rebuilds the grid's geometry from the window's corner and height, so drawing
 * and clicking agree without storing positions. The scroll rows live on the window: drawing moves
 * them by the wheel and clamps them, and a click turns a shown cell into an index with the value
 * the last draw left. A chosen preset is sent to the server, a chosen logo is handed to the
 * upload, and both close the picker.
 */
#include "client/windows/guild/guild_icon_forms.h"

#include <algorithm>

#include "client/assets/sprite.h"
#include "client/assets/sprite_draw_params.h"
#include "client/core/game.h"
#include "client/core/loading/stages_interface.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/windows/guild/dialog_box_guild_menu.h"
#include "client/windows/guild/guild_command.h"
#include "client/windows/guild/guild_custom_logo.h"
#include "client/windows/guild/guild_form_kit.h"
#include "client/windows/guild/guild_menu_texts.h"
#include "client/windows/guild/guild_palette.h"
#include "client/windows/guild/guild_state.h"

namespace t = guild_menu_text;
namespace palette = guild_palette;
using guild_form::hit;

namespace {

constexpr std::uint16_t kSetIcon = 56;
constexpr int kGridDx = 45;
constexpr int kIconGridDy = 122;
constexpr int kLogoGridDy = 134;
constexpr int kCell = 24;
constexpr int kPitch = 26;
constexpr int kColumns = 10;
constexpr int kGridWidth = 272;
constexpr int kWheelBottomUp = 40;
constexpr int kTrackDx = 307;
constexpr int kTrackWidth = 8;
constexpr int kThumbWidth = 6;
constexpr int kMinThumb = 16;
// The strip that takes clicks reaches two pixels past the 8-pixel bar on either side, which makes
// the narrow bar easier to hit.
constexpr int kStripDx = 305;
constexpr int kStripWidth = 12;
constexpr int kCancelDx = 140;
constexpr int kCancelWidth = 80;
constexpr int kButtonHeight = 22;
constexpr int kButtonsUp = 34;
// Icon 255 is a custom logo, so presets stop at 254.
constexpr int kMaxPresetIcon = 254;
constexpr qm::shared::render::RgbaColor kHintGrey = qm::shared::render::rgba(0xFF969696);

// The grid's geometry for one picker.
struct Grid {
  int left = 0;
  int top = 0;
  int shown_rows = 0;
  int total_rows = 0;
  // The gap of 2 under the last row is left out: ten rows give 10 * 26 - 2 = 258 pixels.
  int track() const { return shown_rows * kPitch - 2; }
  // The thumb is to the track as the shown rows are to all rows, but at least 16 pixels. With 10
  // of 26 rows shown it is 258 * 10 / 26 = 99. The inner max avoids dividing by zero for an empty
  // grid.
  int thumb() const { return std::max(kMinThumb, track() * shown_rows / std::max(1, total_rows)); }
};

int icon_frames(const DialogBox_GuildMenu& window) {
  const qm::shared::sprite::ISprite* sheet =
      window.game != nullptr ? window.game->sprites.get(static_cast<std::uint64_t>(qm::loading::kGuildIconKey)) : nullptr;
  // A missing sheet counts as no frames, which leaves just the "no icon" cell to choose.
  return sheet != nullptr ? sheet->frame_count() : 0;
}

// Cells 0..frames: 0 means no icon.
int icon_cells(const DialogBox_GuildMenu& window) { return std::min(icon_frames(window), kMaxPresetIcon) + 1; }

Grid icon_grid(const DialogBox_GuildMenu& window, int x, int y, int height) {
  // The 162 is the 122 above the grid plus 40 kept free below it. There is one cell more than
  // frames, so adding 10 before dividing rounds the rows up: 25 frames make 26 cells and 35 / 10 =
  // 3 rows.
  return {x + kGridDx, y + kIconGridDy, (height - 162) / kPitch, (icon_frames(window) + 10) / kColumns};
}

Grid logo_grid(const DialogBox_GuildMenu& window, int x, int y, int height) {
  const int count = static_cast<int>(window.custom_logos.size());
  // Here cells and logos are equal in number, so the rounding adds 9: 21 logos give 30 / 10 = 3
  // rows, and none give 0. The 174 is 134 above plus 40 below.
  return {x + kGridDx, y + kLogoGridDy, (height - 174) / kPitch, (count + kColumns - 1) / kColumns};
}

int cell_left(const Grid& grid, int column) { return grid.left + kPitch * column; }
int cell_top(const Grid& grid, int row) { return grid.top + kPitch * row; }

// The wheel over the grid, then the scroll kept in range.
void scroll_grid(int& scroll, const Grid& grid, int y, int height, int mx, int my) {
  // The width of 272 runs past the ten columns to the right edge of the scrollbar strip, so the
  // wheel works over the bar too.
  if (hit(mx, my, grid.left, grid.top, kGridWidth, y + height - kWheelBottomUp - grid.top)) {
    scroll += guild_form::wheel_step();
  }
  // Clamped even when the wheel is still, since the list or the window's height may have changed
  // since the last frame.
  scroll = guild_form::clamp_scroll(scroll, grid.total_rows, grid.shown_rows);
}

// The shown cells below `count`, each on its background (lighter under the
// mouse), handed to `draw` with its index and corner.
template <typename Draw>
void each_shown_cell(const Grid& grid, int scroll, int count, int mx, int my, Draw draw) {
  for (int r = 0; r < grid.shown_rows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      const int index = (scroll + r) * kColumns + c;
      // Indices only rise, so the first one past the end finishes the whole grid, not just this
      // row.
      if (index >= count) return;
      const int left = cell_left(grid, c);
      const int top = cell_top(grid, r);
      guild_form::fill(left, top, kCell, kCell,
                       hit(mx, my, left, top, kCell, kCell) ? palette::kListRowHovered : palette::kListRow);
      draw(index, left, top);
    }
  }
}

void draw_grid_bar(const Grid& grid, int x, int scroll) {
  // Besides hiding a useless bar, this keeps the divisor below above zero.
  if (grid.total_rows <= grid.shown_rows) return;
  const int left = x + kTrackDx;
  guild_form::fill(left, grid.top, kTrackWidth, grid.track(), palette::kInputFill);
  guild_form::outline(left, grid.top, kTrackWidth, grid.track(), palette::kOutline);
  const int travel = grid.track() - grid.thumb();
  // With a track of 258, a thumb of 99 and 16 hidden rows, scroll 8 puts the thumb 159 * 8 / 16 =
  // 79 pixels down.
  const int offset = travel * scroll / (grid.total_rows - grid.shown_rows);
  guild_form::fill(left + 1, grid.top + offset, kThumbWidth, grid.thumb(), palette::kTitle);
}

// The cell under the mouse as (row, column) among the shown rows; false
// off the grid.
bool cell_at(const Grid& grid, int mx, int my, int& row, int& column) {
  // The results double as loop counters, so they mean something only when true is returned. The
  // two-pixel gaps between cells match nothing.
  for (row = 0; row < grid.shown_rows; ++row) {
    for (column = 0; column < kColumns; ++column) {
      if (hit(mx, my, cell_left(grid, column), cell_top(grid, row), kCell, kCell)) return true;
    }
  }
  return false;
}

void draw_cancel(int x, int y, int height, int mx, int my) {
  guild_form::button(x + kCancelDx, y + height - kButtonsUp, kCancelWidth, kButtonHeight, t::kCancel, mx, my);
}

// Has to test the same rectangle that draw_cancel draws.
bool cancel_hit(int x, int y, int height, int mx, int my) {
  return hit(mx, my, x + kCancelDx, y + height - kButtonsUp, kCancelWidth, kButtonHeight);
}

}  // namespace

void draw_icon_picker(DialogBox_GuildMenu& window, int x, int y, int, int height, int mx, int my) {
  guild_form::centred(x, y + 96, t::kIconTitle, palette::kTitle);
  guild_form::separator(x + 8, y + 116, 344);
  const Grid grid = icon_grid(window, x, y, height);
  // Must come before the cells are drawn, so that they and the bar use the clamped row.
  scroll_grid(window.icon_scroll, grid, y, height, mx, my);
  qm::shared::sprite::ISprite* sheet =
      window.game != nullptr ? window.game->sprites.get(static_cast<std::uint64_t>(qm::loading::kGuildIconKey)) : nullptr;
  const GuildState* state = window.guild_state();
  const int cells = icon_cells(window);
  each_shown_cell(grid, window.icon_scroll, cells, mx, my, [&](int index, int left, int top) {
    if (index == 0) {
      draw_text_centered(left, left + kCell, top + 5, t::kNoIcon, palette::kDimText);
    } else if (sheet != nullptr) {
      const qm::shared::sprite::SpriteDrawParams params;
      // Cell 0 stands for no icon, so cell n shows frame n - 1.
      sheet->draw(left + 2, top + 4, index - 1, &params);
    }
    if (state != nullptr && index == state->icon) guild_form::outline(left, top, kCell, kCell, palette::kTitle);
  });
  draw_grid_bar(grid, x, window.icon_scroll);
  draw_cancel(x, y, height, mx, my);
}

void click_icon_picker(DialogBox_GuildMenu& window, int x, int y, int height, int mx, int my) {
  const Grid grid = icon_grid(window, x, y, height);
  int row = 0;
  int column = 0;
  if (cell_at(grid, mx, my, row, column)) {
    const int index = (window.icon_scroll + row) * kColumns + column;
    // An empty place in the last row swallows the click and leaves the picker open.
    if (index >= icon_cells(window)) return;
    GuildCommand choice(kSetIcon);
    choice.u8(6, static_cast<std::uint8_t>(index));
    window.send_message(choice.data(), choice.size(), false);
    // The icon itself changes when the server agrees (its reply 57).
    if (GuildState* state = window.guild_state()) {
      state->last_icon_choice = static_cast<std::uint8_t>(index);
      state->icon_choice_pending = 1;
    }
    window.mode = GuildMenuMode::None;
    return;
  }
  if (grid.total_rows > grid.shown_rows && hit(mx, my, x + kStripDx, grid.top, kStripWidth, grid.track())) {
    const int thumb = grid.thumb();
    // The distance the thumb can travel, never below 1 because the next division uses it.
    const int free = thumb >= grid.track() - 1 ? 1 : grid.track() - thumb;
    const int max = grid.total_rows - grid.shown_rows;
    // Centres the thumb on the mouse and rounds to the nearest row. With track 258, thumb 99 and
    // 16 hidden rows, a click 129 pixels down gives (80 * 16 + 79) / 159 = 8. Clicks near either
    // end fall outside the range and are clamped.
    window.icon_scroll = std::clamp(((my - thumb / 2 - grid.top) * max + free / 2) / free, 0, max);
    return;
  }
  if (cancel_hit(x, y, height, mx, my)) window.mode = GuildMenuMode::None;
}

void draw_custom_logo_picker(DialogBox_GuildMenu& window, int x, int y, int, int height, int mx, int my) {
  // Loading waits until the picker is first drawn or clicked; the info page clears the flag each
  // time it opens this picker, so the list is then loaded anew.
  if (!window.custom_logos_loaded) load_custom_logos(window);
  guild_form::centred(x, y + 96, t::kLogoTitle, palette::kTitle);
  guild_form::centred(x, y + 112, t::kLogoHint, kHintGrey);
  guild_form::separator(x + 8, y + 128, 344);
  const int count = static_cast<int>(window.custom_logos.size());
  if (count == 0) {
    guild_form::centred(x, y + 174, t::kLogoNone, kHintGrey);
    guild_form::centred(x, y + 190, t::kLogoNoneHint, kHintGrey);
  } else {
    const Grid grid = logo_grid(window, x, y, height);
    scroll_grid(window.custom_logo_scroll, grid, y, height, mx, my);
    each_shown_cell(grid, window.custom_logo_scroll, count, mx, my, [&](int index, int left, int top) {
      draw_custom_logo(window.custom_logos[static_cast<std::size_t>(index)], left + 2, top + 4);
    });
    draw_grid_bar(grid, x, window.custom_logo_scroll);
  }
  draw_cancel(x, y, height, mx, my);
}

void click_custom_logo_picker(DialogBox_GuildMenu& window, int x, int y, int height, int mx, int my) {
  if (!window.custom_logos_loaded) load_custom_logos(window);
  const Grid grid = logo_grid(window, x, y, height);
  int row = 0;
  int column = 0;
  if (cell_at(grid, mx, my, row, column)) {
    const int index = (window.custom_logo_scroll + row) * kColumns + column;
    // The grid offers cells for its full height even when few or no logos exist, so this test is
    // what keeps the index inside the list.
    if (index < static_cast<int>(window.custom_logos.size())) {
      upload_custom_logo(window, index);
      window.mode = GuildMenuMode::None;
    }
    return;
  }
  if (cancel_hit(x, y, height, mx, my)) window.mode = GuildMenuMode::None;
}
