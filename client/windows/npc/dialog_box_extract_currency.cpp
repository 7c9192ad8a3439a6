/*
 * Asks how much of one of two balances to extract and sends that as a request. Opening picks the
 * kind and fills the game's shared input text with the whole balance; typing edits that text, and
 * confirm reads it back, limits it to the balance and sends it. The balance is fetched anew
 * through available() when opening, drawing and confirming, so the limit is the one in force at
 * that moment. Closing ends the text input in on_disable.
 */
#include "client/windows/npc/dialog_box_extract_currency.h"

#include <algorithm>
#include <array>
#include <string>

#include "client/core/game.h"
#include "client/core/game_queries.h"
#include "client/net/messages.h"
#include "client/render/backend.h"
#include "client/render/text/styled_text.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/hud/currency_icon.h"
#include "client/ui/skin/window_skin.h"
#include "client/ui/title_text.h"
#include "client/windows/chat/text_input_manager.h"
#include "client/windows/items/item_texts.h"
#include "client/windows/npc/amount_prompt.h"
#include "client/windows/npc/service_window_draw.h"
#include "client/windows/npc/service_window_texts.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/screen_on_game.h"

namespace {

using qm::shared::render::IntRect;
using qm::shared::render::RgbaColor;

constexpr int kHeaderH = 34;
constexpr int kInputDx = 60;
constexpr int kInputDy = 63;
constexpr int kFieldDy = 60;
constexpr IntRect kExtractButton{65, 84, 88, 22};
constexpr IntRect kCancelButton{167, 84, 88, 22};
constexpr RgbaColor kLabel{172, 178, 186, 255};
constexpr RgbaColor kValue{200, 168, 55, 255};
constexpr int kIconGap = 4;

// The width is the low 32 bits of what measure_text returns; the rest is masked off before the
// cast.
int title_width(const std::string& text, int size) {
  return static_cast<int>(qm::shared::text::measure_text(kSkinFont, text.c_str(), size, false) & 0xFFFFFFFFu);
}

}  // namespace

DialogBox_ExtractCurrency::DialogBox_ExtractCurrency(CGame* owner) : IDialogBox(kId, owner) {
  set_rect(0, 0, kWidth, kHeight);
}

// A missing player record or game screen gives 0, which confirm treats as nothing to send.
std::int32_t DialogBox_ExtractCurrency::available() const {
  if (kind == kContribution) return game != nullptr && game->player != nullptr ? game->player->contribution : 0;
  const Screen_OnGame* screen = get_game_screen();
  return screen != nullptr ? screen->majestic_points : 0;
}

bool DialogBox_ExtractCurrency::on_enable(int type, std::int64_t, int, const char*) {
  // An item dropped here opens the window again: the kind and text stay.
  if (enabled) return true;
  // Comes before start_typing, which is given a position worked out from x and y.
  amount_prompt::centre(*this, kWidth, kHeight);
  kind = type == 1 ? kContribution : kMajestic;
  text_input_manager::end_input();
  if (game != nullptr) {
    // Starting from the full balance means that confirming without typing extracts everything.
    game->input_text() = std::to_string(available());
    amount_prompt::start_typing(*game, x + kInputDx, y + kInputDy);
  }
  return true;
}

bool DialogBox_ExtractCurrency::on_disable() {
  text_input_manager::end_input();
  return true;
}

void DialogBox_ExtractCurrency::on_draw() {
  if (game == nullptr) return;
  // Keeps the position and sets the fixed size again on each draw.
  set_rect(x, y, kWidth, kHeight);
  auto* renderer = qm::shared::render::get_renderer();
  draw_window_body(renderer, x, y, kWidth, kHeight, true);
  const IntRect close_box = window_close_button_rect(kWidth, kHeaderH);
  const std::string title = item_text::fill(
      service_text::kExtractTitle, {kind == kContribution ? service_text::kContribution : service_text::kMajestic});
  draw_window_header(renderer, x, y, kWidth, title.c_str(),
                     mouse_in_rect(x + close_box.x, y + close_box.y, close_box.width, close_box.height), kHeaderH,
                     true, nullptr);
  // The currency's icon stands just before the centred title.
  const std::string shown = to_upper_title(title.c_str());
  // Measured on the upper-cased title at the size picked for it, since the icon is placed from the
  // title's left edge. A title 200 wide with a 16 pixel icon starts at x + 60, so the icon goes to
  // x + 60 - 16 - 4 = x + 40.
  const int title_w = title_width(shown, window_title_size(shown, kWidth));
  const int icon_size = window_title_size(shown, kWidth);
  draw_currency_icon(game, kind == kContribution ? currency::kContribution : currency::kMajestic,
                     x + (kWidth - title_w) / 2 - icon_size - kIconGap, y + kHeaderH / 2, icon_size, 1.0f);

  // The clamp must come before the unsigned cast: a balance of -1 would otherwise show as a number
  // of twenty digits.
  const std::string amount = format_number_grouped(static_cast<std::uint64_t>(std::max(0, available())));
  const int label_w = service_draw::text_width(service_text::kAvailable);
  const int line_w = label_w + service_draw::text_width(amount);
  const int left = x + 14 + std::max(0, (kWidth - 28 - line_w) / 2);
  draw_text_at(left, y + 38, service_text::kAvailable, kLabel);
  draw_text_at(left + label_w, y + 38, amount.c_str(), kValue);

  const bool on_top = manager != nullptr && manager->get_top_dialog_id() == kId;
  amount_prompt::draw_input_field(*game, x + kInputDx, y + kFieldDy, on_top);
  amount_prompt::draw_button(*this, kExtractButton, service_text::kExtract);
  amount_prompt::draw_button(*this, kCancelButton, service_text::kCancel);
}

bool DialogBox_ExtractCurrency::on_click() {
  const IntRect close_box = window_close_button_rect(kWidth, kHeaderH);
  if (amount_prompt::hovered(*this, close_box)) {
    service_draw::click_sound();
    text_input_manager::end_input();
    close();
    return true;
  }
  if (amount_prompt::hovered(*this, kExtractButton)) {
    confirm();
    return true;
  }
  if (amount_prompt::hovered(*this, kCancelButton)) {
    text_input_manager::end_input();
    close();
    return true;
  }
  return false;
}

// With no player or a balance of 0 or less nothing is sent, but the window still closes.
void DialogBox_ExtractCurrency::confirm() {
  const std::int32_t balance = available();
  if (game != nullptr && game->player != nullptr && balance > 0) {
    // The balance is above 0 here, so the two clamps leave an amount from 1 to the balance: with
    // 500 available, 0 becomes 1 and 900 becomes 500.
    const std::int32_t typed = std::max(1, amount_prompt::read_typed_amount(game->input_text()));
    const std::int32_t amount = std::min(balance, typed);
    // Built by hand: the server expects this command without the client time.
    std::array<std::uint8_t, qm::shared::net::kCommonCommandSize> message{};
    make_common_command(message.data(), kExtractCommand, game->player->tile_x, game->player->tile_y, 0, 0);
    // Two 32-bit fields side by side, the kind at byte 11 and the amount at byte 15, written after
    // the common part has been filled in.
    qm::shared::net::put_u32(message.data() + 11, static_cast<std::uint32_t>(kind));
    qm::shared::net::put_u32(message.data() + 15, static_cast<std::uint32_t>(amount));
    send_message(message.data(), message.size(), false);
    service_draw::click_sound();
  }
  text_input_manager::end_input();
  close();
}
