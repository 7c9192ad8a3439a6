/*
 * Draws the emoji picker and the emote wheel from the geometry and state that the mouse handling
 * uses. Both functions check the text box first: the picker needs it active and the wheel needs it
 * inactive, so they do not appear together. Nothing here changes the screen's state; scroll,
 * category and open flag are only read. Every emoji goes through draw_emoji_frame, which scales a
 * sheet frame to the wanted size.
 */
#include "client/world/chat/emoji_panel_draw.h"

#include <algorithm>

#include "client/assets/sprite.h"
#include "client/assets/sprite_draw_params.h"
#include "client/core/game.h"
#include "client/render/backend.h"
#include "client/render/input.h"
#include "client/render/renderer.h"
#include "client/render/screen_layout.h"
#include "client/windows/chat/emoji_table.h"
#include "client/windows/chat/text_input_manager.h"
#include "client/world/chat/emoji_panel.h"
#include "client/world/screen/screen_on_game.h"

namespace {

using qm::shared::render::RgbaColor;

constexpr std::uint64_t kEmojiSheet = 90;
constexpr float kEmojiFrameSize = 72.0f;
constexpr int kKeyG = 71;
constexpr int kWheelSmall = 38;
constexpr int kWheelLarge = 52;
constexpr int kTabEmoji = 14;
constexpr int kGridEmoji = 30;
constexpr int kScrollBarWidth = 6;
constexpr int kScrollBarInset = 280;
constexpr int kMinThumb = 12;

}  // namespace

void draw_emoji_frame(qm::shared::sprite::ISprite* sheet, int frame, int x, int y, int size) {
  if (sheet == nullptr) return;
  qm::shared::sprite::SpriteDrawParams params;
  // The scale is relative to a 72-pixel frame, so 38 pixels gives about 0.53.
  params.scale = static_cast<float>(size) / kEmojiFrameSize;
  sheet->draw(x, y, frame, &params);
}

void draw_emoji_picker(Screen_OnGame& screen) {
  if (!text_input_manager::instance().active || screen.emoji_panel_open == 0 ||
      screen.emoji_button.width <= 0 || screen.owner() == nullptr) {
    return;
  }
  qm::shared::render::IRenderer* r = screen.owner()->renderer;
  // The game's own renderer comes first and the shared one is the fallback; with neither, nothing
  // is drawn.
  if (r == nullptr) r = qm::shared::render::get_renderer();
  if (r == nullptr) return;
  const qm::shared::render::ScreenLayout& layout = qm::shared::render::get_screen_layout();
  const EmojiPickerLayout l =
      emoji_picker_layout(screen.emoji_button.x, screen.emoji_button.y, screen.emoji_button.width,
                          layout.logical_width - 1, screen.emoji_category);
  qm::shared::sprite::ISprite* sheet = screen.owner()->sprites.get(kEmojiSheet);

  const RgbaColor panel{0, 0, 0, 225};
  const RgbaColor border{80, 60, 30, 235};
  r->fill_rect(l.x, l.y, l.width, l.height, &panel);
  r->draw_rect(l.x, l.y, l.width, l.height, &border, 1);

  const int tab_width = l.width / l.tab_count;
  const RgbaColor chosen{70, 52, 22, 235};
  for (int i = 0; i < l.tab_count; ++i) {
    const int tx = l.x + tab_width * i;
    if (i == screen.emoji_category) r->fill_rect(tx, l.y, tab_width, l.tab_height, &chosen);
    // Each tab shows its category's first emoji; a category without one keeps an empty tab.
    const int first = emoji_of_category(i, 0);
    if (first >= 0) {
      // Centres a 14-pixel icon in a 28-pixel tab: (28 - 22 + 8) / 2 = 7 on each side.
      draw_emoji_frame(sheet, first, tx + (tab_width - l.tab_height + 8) / 2, l.y + 4,
                       l.tab_height - 8);
    }
  }

  const int gx = l.x + l.margin;
  const int gy = l.y + l.tab_height + l.margin;
  const int visible = std::min(l.rows, kEmojiVisibleRows);
  // Besides hiding a needless bar, this keeps rows - visible above zero for the division below.
  if (l.rows > kEmojiVisibleRows) {
    const RgbaColor track{20, 16, 10, 220};
    const RgbaColor thumb_colour{200, 168, 55, 220};
    const int track_height = l.cell * visible;
    // The thumb takes the visible share of the track. With 10 rows the track is 170 and the thumb
    // 85; at scroll 5 the offset is 85 * 5 / 5 = 85, which puts it at the very bottom.
    const int thumb = std::max(kMinThumb, track_height * visible / l.rows);
    const int offset = (track_height - thumb) * screen.emoji_scroll / (l.rows - visible);
    r->fill_rect(l.x + kScrollBarInset, gy, kScrollBarWidth, track_height, &track);
    r->fill_rect(l.x + kScrollBarInset, gy + offset, kScrollBarWidth, thumb, &thumb_colour);
  }

  const int count = emoji_category_size(screen.emoji_category);
  for (int k = 0; k < count; ++k) {
    // Row on screen, not in the category: entry 27 at scroll 2 is in row 3 - 2 = 1. Rows scrolled
    // out on either side are skipped.
    const int row = k / l.columns - screen.emoji_scroll;
    if (row < 0 || row >= visible) continue;
    // The 2-pixel inset centres a 30-pixel emoji in its 34-pixel cell.
    draw_emoji_frame(sheet, emoji_of_category(screen.emoji_category, k),
                     gx + l.cell * (k % l.columns) + 2, gy + l.cell * row + 2, kGridEmoji);
  }
}

void draw_emote_wheel(Screen_OnGame& screen) {
  if (screen.owner() == nullptr || text_input_manager::instance().active) return;
  const qm::shared::render::IInput* input = qm::shared::render::get_input();
  // Same keys as in update_emote_wheel but without the mouse button, so the wheel is visible
  // before anything is clicked.
  if (input == nullptr || !input->is_ctrl_down() || !input->is_key_down(kKeyG)) return;
  qm::shared::sprite::ISprite* sheet = screen.owner()->sprites.get(kEmojiSheet);
  if (sheet == nullptr) return;
  const qm::shared::render::ScreenLayout& layout = qm::shared::render::get_screen_layout();
  const int cx = emote_wheel_centre_x(layout.logical_width);
  const int cy = emote_wheel_centre_y(layout.logical_height);
  for (const EmoteWheelSpot& spot : emote_wheel_spots()) {
    const int px = cx + spot.dx;
    const int py = cy + spot.dy;
    // Same inclusive box as the click test, so an enlarged emoji marks where a click counts.
    const bool hovered = std::abs(screen.mouse_x - px) <= kEmoteWheelHalfBox &&
                         std::abs(screen.mouse_y - py) <= kEmoteWheelHalfBox;
    const int size = hovered ? kWheelLarge : kWheelSmall;
    // Half the size is taken off both coordinates, so the emoji grows around its centre.
    draw_emoji_frame(sheet, spot.frame, px - size / 2, py - size / 2, size);
  }
}
