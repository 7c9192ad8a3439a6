// The war challenge window: the challenger, the countdown from the opening,
// and the accept or decline request. The challenge itself stays pending
// until the server's answer to the request clears it.
#include "client/windows/guild/dialog_box_guild_war_challenge.h"

#include <cstdio>
#include <string>

#include "client/assets/clock.h"
#include "client/render/backend.h"
#include "client/render/rgba_word.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/skin/window_skin.h"
#include "client/windows/guild/current_guild_state.h"
#include "client/windows/guild/guild_command.h"
#include "client/windows/guild/guild_form_kit.h"
#include "client/windows/guild/guild_menu_texts.h"
#include "client/windows/guild/guild_state.h"
#include "client/windows/npc/service_window_draw.h"

namespace {

using qm::shared::render::IntRect;
using qm::shared::render::rgba;
namespace texts = guild_menu_text;

constexpr std::int16_t kHomeX = 250;
constexpr std::int16_t kHomeY = 180;
constexpr std::size_t kNameAt = 6;
constexpr std::size_t kGuildChars = 20;
constexpr int kLabelX = 10;
constexpr int kValueX = 100;
constexpr int kGuildY = 34;
constexpr int kDeclaredY = 52;
constexpr int kExpiresY = 70;
constexpr IntRect kAcceptButton{22, 102, 90, 24};
constexpr IntRect kDeclineButton{128, 102, 90, 24};
// From this many seconds left the countdown turns red.
constexpr std::uint32_t kUrgentSeconds = 10;

constexpr qm::shared::render::RgbaColor kLabel = rgba(0xFFA0A0A0);
constexpr qm::shared::render::RgbaColor kValue = rgba(0xFFFFFFFF);
constexpr qm::shared::render::RgbaColor kCountdown = rgba(0xFF37A8C8);
constexpr qm::shared::render::RgbaColor kCountdownUrgent = rgba(0xFF3232DC);

// Cut to 32 bits, the clock wraps after about 49 days. Unsigned subtraction still gives the right
// span across the wrap: from 0xFFFFFF00 to 0x00000100 is 512 ms.
std::uint32_t now_ms() { return static_cast<std::uint32_t>(qm::shared::get_time_ms()); }

}  // namespace

DialogBox_GuildWarChallenge::DialogBox_GuildWarChallenge(CGame* owner) : IDialogBox(kId, owner) {
  set_rect(kHomeX, kHomeY, kWidth, kHeight);
}

bool DialogBox_GuildWarChallenge::on_enable(int, std::int64_t, int, const char*) {
  // Each opening starts the full answer time anew; the moment the war was declared plays no part
  // in the countdown.
  opened_ms = now_ms();
  return true;
}

void DialogBox_GuildWarChallenge::answer_war_challenge(std::uint16_t sub_type) {
  const GuildState* state = current_guild_state();
  if (state == nullptr) return;
  GuildCommand request(sub_type);
  // The guild is read from the state when the answer is sent, not remembered from the opening.
  // Accepting and declining share this layout and differ only in the sub type.
  request.text(kNameAt, guild_field_text(state->war_challenge.guild), kGuildChars);
  send_message(request.data(), request.size(), false);
}

void DialogBox_GuildWarChallenge::on_draw() {
  const GuildState* state = current_guild_state();
  if (state == nullptr) return;
  // Checked before the countdown, so a challenge that is already settled closes the window without
  // a late decline being sent for it.
  if (state->war_challenge.pending == 0) {
    close();
    return;
  }
  // Whole seconds, rounded down: 999 ms still count as 0, so the full time stays on display for
  // the first second.
  const std::uint32_t elapsed = (now_ms() - opened_ms) / 1000;
  // Letting the time run out counts as declining. The test runs only as part of drawing, and the
  // window closes right after sending so that the next frame does not decline again.
  if (elapsed >= kAnswerSeconds) {
    answer_war_challenge(kDecline);
    close();
    return;
  }
  auto* renderer = qm::shared::render::get_renderer();
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  draw_window_body(renderer, x, y, kWidth, kHeight, true);
  draw_window_header(renderer, x, y, kWidth, texts::kChallengeTitle,
                     service_draw::hit(*this, window_close_button_rect(kWidth, kHeaderHeight), mx, my), kHeaderHeight,
                     true, nullptr);
  guild_form::text_at(x + kLabelX, y + kGuildY, texts::kEnemyGuild, kLabel);
  guild_form::text_at(x + kValueX, y + kGuildY, std::string(guild_field_text(state->war_challenge.guild)), kValue);
  guild_form::text_at(x + kLabelX, y + kDeclaredY, texts::kDeclaredBy, kLabel);
  guild_form::text_at(x + kValueX, y + kDeclaredY, std::string(guild_field_text(state->war_challenge.declared_by)),
                      kValue);
  // The timeout above has returned once elapsed reaches the limit, so this unsigned difference is
  // at least 1 and cannot wrap around.
  const std::uint32_t left = kAnswerSeconds - elapsed;
  char seconds[16];
  std::snprintf(seconds, sizeof seconds, texts::kSecondsLeft, static_cast<int>(left));
  guild_form::text_at(x + kLabelX, y + kExpiresY, texts::kExpiresIn, kLabel);
  // The limit itself is already urgent: 11 seconds left use the normal colour, 10 the urgent one.
  guild_form::text_at(x + kValueX, y + kExpiresY, seconds, left > kUrgentSeconds ? kCountdown : kCountdownUrgent);
  service_draw::button(*this, kAcceptButton, texts::kAcceptWar, mx, my);
  service_draw::button(*this, kDeclineButton, texts::kDeclineWar, mx, my);
}

bool DialogBox_GuildWarChallenge::on_click() {
  if (current_guild_state() == nullptr) return false;
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  std::uint16_t answer = 0;
  // Closing the window by its header button is an answer too, the same as Decline, so the
  // challenger gets a reply either way.
  if (service_draw::hit(*this, window_close_button_rect(kWidth, kHeaderHeight), mx, my) ||
      service_draw::hit(*this, kDeclineButton, mx, my)) {
    answer = kDecline;
  } else if (service_draw::hit(*this, kAcceptButton, mx, my)) {
    answer = kAccept;
  } else {
    // A click anywhere else sends nothing, leaves the window open and is passed on as not handled.
    return false;
  }
  answer_war_challenge(answer);
  close();
  return true;
}
