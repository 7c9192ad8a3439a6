// The envelope in the bottom-right corner while mails are unread. It blinks
// (600 ms lit of every 1000) and stays at least 5 s once started, so a mail
// read at once still gets noticed.
#include <algorithm>
#include <cstdio>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/render/screen_layout.h"
#include "client/render/text/styled_text.h"
#include "client/ui/clear_placement.h"
#include "client/ui/dialogs/dialog_box_item_drop_notify.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/windows/commerce/dialog_box_mail.h"
#include "client/world/hud/hud_draw.h"
#include "client/world/render/label_text.h"
#include "client/world/screen/screen_on_game.h"

namespace {

constexpr int kMailWindow = DialogBox_Mail::kId;
constexpr std::uint32_t kBlinkPeriodMs = 1000;
constexpr std::uint32_t kLitMs = 600;
// Counted from the start of the blink, not from the moment the last mail was read.
constexpr std::uint32_t kShortestMs = 5000;
constexpr int kMostShown = 9;
constexpr hud_draw::Colour kEnvelope{180, 180, 180, 255};
constexpr hud_draw::Colour kWhite{255, 255, 255, 255};
constexpr hud_draw::Colour kCountColour{255, 215, 0, 255};
constexpr int kCountSize = 12;

// Counted afresh from the inbox on each draw, so the badge needs no counter to be kept in step
// when a mail is read or removed.
int unread_mails(const DialogBox_Mail& mail) {
  return static_cast<int>(std::count_if(mail.inbox.begin(), mail.inbox.end(),
                                        [](const mail::MailSummary& entry) { return entry.read == 0; }));
}

// The cast gives null both for a missing window and for one of another type, so callers have one
// test to make.
const DialogBox_Mail* mailbox(Screen_OnGame& screen) {
  DialogManager* dialogs = screen.dialogs();
  if (dialogs == nullptr) return nullptr;
  return dynamic_cast<const DialogBox_Mail*>(dialogs->get_dialog(kMailWindow));
}

}  // namespace

void Screen_OnGame::draw_mail_unread_badge() {
  const DialogBox_Mail* mail = mailbox(*this);
  if (mail == nullptr) return;
  // Cut to 32 bits to match the stored start time. The unsigned differences below stay right even
  // when the clock value wraps between start and now.
  const auto now = static_cast<std::uint32_t>(qm::shared::get_time_ms());
  const int unread = unread_mails(*mail);
  // Zero stands for a badge that is off. The start is taken once and not moved by further mails,
  // so a new arrival does not disturb the blink rhythm.
  if (unread > 0 && mail_blink_start_ms == 0) mail_blink_start_ms = now;
  // With a start at 10000 and the last mail read at 11000, the badge stays until the first draw
  // after 15000. With mails still unread it runs on without a limit.
  if (unread == 0 && (mail_blink_start_ms == 0 || now - mail_blink_start_ms > kShortestMs)) {
    mail_blink_start_ms = 0;
    mail_badge_area = ScreenRect{};
    return;
  }

  const auto& layout = qm::shared::render::get_screen_layout();
  char count[8] = "";
  // Twelve unread mails show as x9. With none left during the minimum time the text stays empty
  // and only the envelope is drawn.
  if (unread >= 1) std::snprintf(count, sizeof count, "x%d", std::min(unread, kMostShown));
  // The width is taken from the low 32 bits of the result, hence the mask before narrowing to int.
  const int count_w = count[0] != '\0' ? static_cast<int>(qm::shared::text::measure_text(0, count, kCountSize, false) &
                                                          0xFFFFFFFFu)
                                       : 0;
  int x = layout.logical_width - 71;
  int y = layout.logical_height - 31;
  // The text begins 23 pixels in, so a 14-pixel count makes the area 37 wide. Without a count the
  // envelope's 24 remain. This full area, not just the envelope, is what has to stay clear of the
  // notice.
  clear_placement::Rect area{x, y, std::max(24, 23 + count_w), 17};
  // A drop notice that was up before the badge started keeps its place: the
  // badge moves beside it instead.
  if (DialogManager* windows = dialogs(); windows != nullptr && windows->is_enabled(dialog_id::kItemDropNotify)) {
    const auto* notice = dynamic_cast<const DialogBox_ItemDropNotify*>(windows->get_dialog(dialog_id::kItemDropNotify));
    if (notice != nullptr && notice->opened_ms < mail_blink_start_ms) {
      const clear_placement::Rect moved = clear_placement::place_clear(
          area, {{notice->x, notice->y, notice->w, notice->h}}, {0, 0, layout.logical_width, layout.logical_height});
      // Shift the drawing origin by the same amount as the area, so envelope, count and click box
      // move together.
      x += moved.x - area.x;
      y += moved.y - area.y;
      area = moved;
    }
  }
  // The click box covers the envelope alone, while the area also takes in the count. Both are set
  // before the blink test below, so they are current in the dark phase as well.
  mail_badge_rect = ScreenRect{x, y, 24, 17};
  mail_badge_area = ScreenRect{area.x, area.y, area.width, area.height};
  // At 2300 ms the remainder is 300 and the badge is lit; at 2700 ms it is 700 and nothing is
  // drawn. The first moment has remainder 0, so a new badge starts lit.
  if ((now - mail_blink_start_ms) % kBlinkPeriodMs > kLitMs) return;

  qm::shared::render::IRenderer* renderer = label_text::renderer_of(owner());
  hud_draw::fill(renderer, x + 1, y + 1, 19, 12, kEnvelope);
  hud_draw::border(renderer, x, y, 21, 14, kWhite);
  // The two strokes run from the upper corners and meet at (x + 10, y + 6), forming the flap.
  hud_draw::line(renderer, x, y, x + 10, y + 6, kWhite);
  hud_draw::line(renderer, x + 20, y, x + 10, y + 6, kWhite);
  if (count[0] != '\0') hud_draw::text(x + 23, y + 1, count, hud_draw::Look{kCountColour, 3, kCountSize});
}

// The click counts in the dark blink phase too: the badge is still there.
bool Screen_OnGame::click_mail_badge() {
  // The start time is what tells whether the badge is on: the draw clears it when the badge ends
  // but leaves mail_badge_rect at its last place.
  if (mail_blink_start_ms == 0 || mail_badge_rect.width <= 0) return false;
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  const ScreenRect& r = mail_badge_rect;
  // Right and bottom edges are exclusive, so a box at x 100 with width 24 takes 100 to 123.
  if (mx < r.x || mx >= r.x + r.width || my < r.y || my >= r.y + r.height) return false;
  DialogManager* dialogs = this->dialogs();
  if (dialogs == nullptr) return false;
  dialogs->enable_dialog(kMailWindow, 0, 0, 0, nullptr);
  return true;
}
