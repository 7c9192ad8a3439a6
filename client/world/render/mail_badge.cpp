// The envelope in the bottom-right corner while mails are unread. It blinks
// (600 ms lit of every 1000) and stays at least 5 s once started, so a mail
// read at once still gets noticed.
#include <algorithm>
#include <cstdio>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/render/screen_layout.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/windows/commerce/dialog_box_mail.h"
#include "client/world/hud/hud_draw.h"
#include "client/world/render/label_text.h"
#include "client/world/screen/screen_on_game.h"

namespace {

constexpr int kMailWindow = DialogBox_Mail::kId;
constexpr std::uint32_t kBlinkPeriodMs = 1000;
constexpr std::uint32_t kLitMs = 600;
constexpr std::uint32_t kShortestMs = 5000;
constexpr int kMostShown = 9;
constexpr hud_draw::Colour kEnvelope{180, 180, 180, 255};
constexpr hud_draw::Colour kWhite{255, 255, 255, 255};
constexpr hud_draw::Colour kCountColour{255, 215, 0, 255};

int unread_mails(const DialogBox_Mail& mail) {
  return static_cast<int>(std::count_if(mail.inbox.begin(), mail.inbox.end(),
                                        [](const mail::MailSummary& entry) { return entry.read == 0; }));
}

const DialogBox_Mail* mailbox(Screen_OnGame& screen) {
  DialogManager* dialogs = screen.dialogs();
  if (dialogs == nullptr) return nullptr;
  return dynamic_cast<const DialogBox_Mail*>(dialogs->get_dialog(kMailWindow));
}

}  // namespace

void Screen_OnGame::draw_mail_unread_badge() {
  const DialogBox_Mail* mail = mailbox(*this);
  if (mail == nullptr) return;
  const auto now = static_cast<std::uint32_t>(qm::shared::get_time_ms());
  const int unread = unread_mails(*mail);
  if (unread > 0 && mail_blink_start_ms == 0) mail_blink_start_ms = now;
  if (unread == 0 && (mail_blink_start_ms == 0 || now - mail_blink_start_ms > kShortestMs)) {
    mail_blink_start_ms = 0;
    return;
  }
  if ((now - mail_blink_start_ms) % kBlinkPeriodMs > kLitMs) return;

  const auto& layout = qm::shared::render::get_screen_layout();
  const int w = layout.logical_width;
  const int h = layout.logical_height;
  mail_badge_rect = ScreenRect{w - 71, h - 31, 24, 17};
  qm::shared::render::IRenderer* renderer = label_text::renderer_of(owner());
  hud_draw::fill(renderer, w - 70, h - 30, 19, 12, kEnvelope);
  hud_draw::border(renderer, w - 71, h - 31, 21, 14, kWhite);
  hud_draw::line(renderer, w - 71, h - 31, w - 61, h - 25, kWhite);
  hud_draw::line(renderer, w - 51, h - 31, w - 61, h - 25, kWhite);
  if (unread >= 1) {
    char count[8];
    std::snprintf(count, sizeof count, "x%d", std::min(unread, kMostShown));
    hud_draw::text(w - 48, h - 30, count, hud_draw::Look{kCountColour, 3, 12});
  }
}

// The click counts in the dark blink phase too: the badge is still there.
bool Screen_OnGame::click_mail_badge() {
  if (mail_blink_start_ms == 0 || mail_badge_rect.width <= 0) return false;
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  const ScreenRect& r = mail_badge_rect;
  if (mx < r.x || mx >= r.x + r.width || my < r.y || my >= r.y + r.height) return false;
  DialogManager* dialogs = this->dialogs();
  if (dialogs == nullptr) return false;
  dialogs->enable_dialog(kMailWindow, 0, 0, 0, nullptr);
  return true;
}
