/*
 * Shows another player's trade request with a countdown and sends back the answer.
 * on_trade_request stores the requester and the opening time, from which seconds_left and
 * on_update both work. A click on either button goes through reply, which sends the message and
 * closes the window; on_update closes it without a message when time runs out.
 */
#include "client/windows/players/trade_request.h"

#include <string>

#include "client/assets/clock.h"
#include "client/net/messages.h"
#include "client/render/backend.h"
#include "client/render/screen_layout.h"
#include "client/render/text/styled_text.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/skin/window_skin.h"
#include "client/windows/npc/service_window_draw.h"
#include "client/world/player/player_record.h"

namespace {

using qm::shared::render::IntRect;

constexpr int kWidth = 260;
constexpr int kHeight = 96;
// Used for both drawing and hit testing, so a moved button stays clickable where it is seen. The
// two are 20 px apart.
constexpr IntRect kAccept{30, 62, 90, 19};
constexpr IntRect kDecline{140, 62, 90, 19};
constexpr std::uint8_t kCentred = 1;

// Cut to 32 bits; unsigned subtraction still gives the right elapsed time when the counter wraps,
// so 0xFFFFFFF0 to 0x10 counts as 32 ms.
std::uint32_t now_ms() { return static_cast<std::uint32_t>(qm::shared::get_time_ms()); }

void line(int x, int y, const std::string& text, qm::shared::render::RgbaColor colour) {
  qm::shared::text::TextStyle style;
  style.color = colour;
  qm::shared::text::draw_text_in_rect(0, x, y, 240, 15, text.c_str(), &style, kCentred);
}

}  // namespace

DialogBox_TradeRequest::DialogBox_TradeRequest(CGame* owner) : IDialogBox(kId, owner) {
  set_rect(270, 210, kWidth, kHeight);
}

void DialogBox_TradeRequest::on_trade_request(std::int32_t requester, const std::string& name) {
  requester_id = requester;
  requester_name = name;
  opened_ms = now_ms();
  enable_dialog(kId, 0, requester, 0, nullptr);
  const qm::shared::render::ScreenLayout& screen = qm::shared::render::get_screen_layout();
  // Set after enabling so this position is the one that stands. An 800 by 600 screen gives x = 539
  // / 2 = 269 and y = 299 - 136 = 163.
  x = static_cast<std::int16_t>((screen.logical_width - 261) / 2);
  y = static_cast<std::int16_t>((screen.logical_height - 1) / 2 - 136);
}

std::uint32_t DialogBox_TradeRequest::seconds_left() const {
  const std::uint32_t gone = (now_ms() - opened_ms) / 1000;
  // The test comes before the subtraction because unsigned values would wrap below zero. At 29999
  // ms one second is left; at 30000 it is 0.
  return gone >= kAnswerMs / 1000 ? 0 : kAnswerMs / 1000 - gone;
}

void DialogBox_TradeRequest::reply(bool accept) {
  const CPlayer* me = player();
  std::uint8_t message[qm::shared::net::kCommonCommandSize] = {};
  make_common_command(message, kAnswerCommand, me != nullptr ? me->tile_x : 0, me != nullptr ? me->tile_y : 0, 0);
  // The requester's id takes the four bytes from offset 11, so the answer, 1 or 0, follows at 15.
  qm::shared::net::put_u32(message + 11, static_cast<std::uint32_t>(requester_id));
  qm::shared::net::put_u32(message + 15, accept ? 1u : 0u);
  send_message(message, sizeof message, true);
  close();
}

void DialogBox_TradeRequest::on_update() {
  // The comparison is strict, so at exactly 30000 ms the window is still open and shows 0s.
  if (now_ms() - opened_ms > kAnswerMs) close();
}

void DialogBox_TradeRequest::on_draw() {
  auto* renderer = qm::shared::render::get_renderer();
  if (renderer == nullptr) return;
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  draw_window_body(renderer, x, y, kWidth, kHeight, true);
  line(x + 10, y + 14, requester_name + " wants to trade with you.", {240, 240, 240, 255});
  line(x + 10, y + 32, "Open the Exchange? (" + std::to_string(seconds_left()) + "s)", {140, 143, 156, 255});
  service_draw::button(*this, kAccept, "Accept", mx, my);
  service_draw::button(*this, kDecline, "Decline", mx, my);
}

bool DialogBox_TradeRequest::on_click() {
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  if (service_draw::hit(*this, kAccept, mx, my)) {
    reply(true);
    return true;
  }
  if (service_draw::hit(*this, kDecline, mx, my)) {
    reply(false);
    return true;
  }
  return false;
}
