/*
 * Puts the yes/no question of a trade in two stages: asking, which takes clicks, and waiting,
 * which only shows a line. Both answers go to the trade window when they can: Yes through its
 * press_ready, No through its press_cancel. This code sends a cancel message itself only when that
 * window is missing or not open, so one cancel never leaves twice.
 */
#include "client/windows/npc/dialog_box_confirm_exchange.h"

#include "client/core/game.h"
#include "client/media/audio_manager.h"
#include "client/net/messages.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/npc/server_prompt_texts.h"
#include "client/windows/npc/yes_no_prompt.h"
#include "client/windows/commerce/dialog_box_exchange.h"
#include "client/world/player/player_record.h"

namespace {
constexpr int kAreaMapWindow = 22;
constexpr int kSoundEffect = 2;
constexpr int kClickSound = 14;
constexpr int kClickDistance = 5;

void click_sound() { AudioManager::instance().play_sound(kSoundEffect, kClickSound, kClickDistance, 0); }
}  // namespace

DialogBox_ConfirmExchange::DialogBox_ConfirmExchange(CGame* owner) : IDialogBox(kId, owner) {
  set_rect(285, 200, yes_no_prompt::kWidth, yes_no_prompt::kHeight);
}

bool DialogBox_ConfirmExchange::on_enable(int, std::int64_t, int, const char*) {
  // A repeated opening while the window is up keeps its stage, so a player who is already waiting
  // is not shown the buttons again.
  if (!enabled) stage = kAsking;
  return true;
}

void DialogBox_ConfirmExchange::on_draw() {
  yes_no_prompt::draw(*this, stage == kAsking);
  // Drawn twice a pixel apart, for a bolder line.
  if (stage == kAsking) {
    yes_no_prompt::draw_line(*this, 35, 30, prompt_text::kExchangeQuestion);
    yes_no_prompt::draw_line(*this, 36, 30, prompt_text::kExchangeQuestion);
  } else {
    yes_no_prompt::draw_line(*this, 45, 36, prompt_text::kExchangeWaiting);
    yes_no_prompt::draw_line(*this, 46, 36, prompt_text::kExchangeWaiting);
  }
}

bool DialogBox_ConfirmExchange::on_click() {
  // While waiting, clicks are reported as not handled, so Yes cannot be given a second time.
  if (stage != kAsking) return false;
  switch (yes_no_prompt::answer_under_mouse(*this)) {
    case yes_no_prompt::Answer::yes:
      confirm();
      return true;
    case yes_no_prompt::Answer::no:
      cancel();
      return true;
    case yes_no_prompt::Answer::none:
      break;
  }
  return false;
}

void DialogBox_ConfirmExchange::confirm() {
  auto* exchange = dynamic_cast<DialogBox_Exchange*>(get_dialog(DialogBox_Exchange::kId));
  // Nothing to confirm until both sides have put something in.
  if (exchange == nullptr || !exchange->both_sides_offer()) return;
  // The trade window's own readiness, so the server meets one form of 2592.
  exchange->press_ready();
  // The stage follows the trade window's own flag and not the click: if press_ready left own_ready
  // unset, the question stays and can be answered again.
  if (exchange->own_ready) stage = kWaiting;
}

void DialogBox_ConfirmExchange::cancel() {
  close();
  // The open trade window cancels once itself (and closes the map with it).
  auto* exchange = dynamic_cast<DialogBox_Exchange*>(get_dialog(DialogBox_Exchange::kId));
  if (exchange != nullptr && exchange->enabled) {
    exchange->press_cancel();
    return;
  }
  // Reached only without an open trade window, so the map is closed and the server told from here.
  disable_dialog(kAreaMapWindow);
  const CPlayer* record = player();
  if (record != nullptr) {
    std::uint8_t message[qm::shared::net::kCommonCommandSize] = {};
    make_common_command(message, kCommandCancel, record->tile_x, record->tile_y, 0);
    send_message(message, sizeof message, true);
  }
  click_sound();
}
