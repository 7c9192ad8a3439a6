/*
 * Turns a yes-or-no click into one small message to the server. on_enable puts the window at its
 * home position and drops any pending skill, on_draw paints the question through yes_no_prompt,
 * and on_click asks the same helper which button lies under the mouse, sends the answer and
 * closes.
 */
#include "client/windows/npc/dialog_box_resurrect.h"

#include "client/core/game.h"
#include "client/net/messages.h"
#include "client/windows/npc/server_prompt_texts.h"
#include "client/windows/npc/yes_no_prompt.h"
#include "client/world/screen/screen_on_game.h"

namespace {
constexpr std::int16_t kHomeX = 185;
constexpr std::int16_t kHomeY = 100;
}  // namespace

DialogBox_Resurrect::DialogBox_Resurrect(CGame* owner) : IDialogBox(kId, owner) {
  set_rect(kHomeX, kHomeY, yes_no_prompt::kWidth, yes_no_prompt::kHeight);
}

bool DialogBox_Resurrect::on_enable(int, std::int64_t, int, const char*) {
  if (enabled) return true;
  x = kHomeX;
  y = kHomeY;
  // A skill waiting for its target would otherwise fire after the revival.
  if (Screen_OnGame* screen = get_game_screen()) screen->skill_in_use = 0;
  return true;
}

void DialogBox_Resurrect::on_draw() {
  yes_no_prompt::draw(*this, true);
  yes_no_prompt::draw_line(*this, 50, 20, prompt_text::kResurrectOffer);
  yes_no_prompt::draw_line(*this, 80, 35, prompt_text::kResurrectQuestion);
}

bool DialogBox_Resurrect::on_click() {
  const yes_no_prompt::Answer answer = yes_no_prompt::answer_under_mouse(*this);
  if (answer == yes_no_prompt::Answer::none) return false;
  // The id fills the first four bytes; the last two stay zero as initialised.
  std::uint8_t message[kAnswerSize] = {};
  qm::shared::net::put_u32(message, answer == yes_no_prompt::Answer::yes ? kMsgAccept : kMsgRefuse);
  send_message(message, sizeof message, true);
  close();
  return true;
}
