// The mailbox's frame: body, header and close button, and the hand-off of
// drawing and clicks to the view of the current mode.
#include <algorithm>
#include <cstdio>

#include "client/assets/sprite.h"
#include "client/core/game.h"
#include "client/render/backend.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/skin/window_skin.h"
#include "client/windows/commerce/mail_texts.h"
#include "client/windows/commerce/mail_view_parts.h"
#include "client/windows/items/item.h"
#include "client/windows/npc/service_window_draw.h"

namespace mail_view {

void rule(int x, int y, int width) { service_draw::line(x, y, x + width, y, kRule); }

std::string short_date(const DialogBox_Mail& window, std::uint32_t seconds) {
  const std::tm t = window.local_time(static_cast<std::time_t>(seconds));
  char text[32];
  // std::tm counts months from 0 and years from 1900, so tm_mday 5, tm_mon 0 and tm_year 125 give
  // "05/01/2025". snprintf cuts the text at the buffer size.
  std::snprintf(text, sizeof text, mail_text::kShortDate, t.tm_mday, t.tm_mon + 1, t.tm_year + 1900);
  return text;
}

// Draws nothing for a negative display id or when no sprite is found, so callers need no check of
// their own.
void draw_item_picture(const CGame& game, const CItem& definition, std::uint8_t colour, int cx, int cy, int side) {
  if (definition.display_id < 0) return;
  const ItemDraw picture = game.get_item_draw(definition.display_id, 2, definition.gender == 2 ? 1 : 0);
  if (picture.sprite == nullptr) return;
  const auto frame = picture.sprite->frame_rect(picture.frame);
  // The 1 keeps the division below from dividing by zero when a frame has no size.
  const int longest = std::max({static_cast<int>(frame.width), static_cast<int>(frame.height), 1});
  // Capped at 1, so small pictures keep their size. A 64 x 32 frame with side 32 gets scale 0.5,
  // is drawn 32 x 16 and starts at (cx - 16, cy - 8).
  const float scale = std::min(static_cast<float>(side) / static_cast<float>(longest), 1.0f);
  qm::shared::sprite::SpriteDrawParams params = service_draw::palette_tinted(game, colour);
  params.scale = scale;
  // The position passed to draw is already the centred corner; the sprite's own pivot would shift
  // it again.
  params.ignore_pivot = true;
  const auto drawn_w = static_cast<int>(static_cast<float>(frame.width) * scale);
  const auto drawn_h = static_cast<int>(static_cast<float>(frame.height) * scale);
  picture.sprite->draw(cx - drawn_w / 2, cy - drawn_h / 2, picture.frame, &params);
}

}  // namespace mail_view

// The box shrinks by 13 for each started pair of attachments. Up to 16 it stays at the 150 cap, 17
// give 260 - 9 * 13 = 143, and from 33 on the floor of 40 holds.
int DialogBox_Mail::read_box_height(int count) {
  if (count == 0) return 150;
  return std::clamp(260 - ((count + 1) / 2) * 13, 40, 150);
}

int DialogBox_Mail::attachment_thumb_height(int count) {
  // Shrinks in inverse proportion to the count: 10 give 258, and from 129 on it stays at 20. The
  // inner max keeps a count of 0 from dividing by zero.
  return std::max(2580 / std::max(count, 1), 20);
}

// The body goes first, since the header and the view are painted over it. A mode other than
// compose or read shows the inbox, and on_click falls back the same way, so drawing and clicks
// stay matched.
void DialogBox_Mail::on_draw() {
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  auto* r = qm::shared::render::get_renderer();
  draw_window_body(r, x, y, kWidth, kHeight, true);
  const qm::shared::render::IntRect close_rect = window_close_button_rect(kWidth, kHeader);
  draw_window_header(r, x, y, kWidth, mail_text::kTitle, service_draw::hit(*this, close_rect, mx, my), kHeader, true,
                     nullptr);
  switch (mode) {
    case kCompose: draw_compose(mx, my); break;
    case kRead: draw_read(mx, my); break;
    default: draw_inbox(mx, my); break;
  }
}

bool DialogBox_Mail::on_click() {
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  // Tested before the view, so the close button wins over whatever the view has there. It uses the
  // same kHeader height as the drawn button.
  if (service_draw::close_button_clicked(*this, kHeader, mx, my)) return true;
  switch (mode) {
    case kCompose: return click_compose(mx, my);
    case kRead: return click_read(mx, my);
    default: return click_inbox(mx, my);
  }
}
