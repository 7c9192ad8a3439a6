// Card frames, styles and their unlocks.
#include "client/windows/mounts/profile_card.h"

using namespace profile_card;

// The drawing, confirmation and unlock calls have empty bodies, so they change no state and send
// nothing. Both click handlers that return a value answer false, the layout comes back
// value-initialised, and the two text calls return an empty string whatever ids they are given.
void DialogBox_ProfileCard::draw_frame_picker(const CardEditorLayout&) {}
void DialogBox_ProfileCard::draw_style_row(const CardEditorLayout&) {}
StyleRowLayout DialogBox_ProfileCard::style_row_layout(const CardEditorLayout&) const { return {}; }
void DialogBox_ProfileCard::draw_picker_tooltip() {}
std::string DialogBox_ProfileCard::unlock_status_text(int, int) const { return {}; }
void DialogBox_ProfileCard::draw_unlock_confirmation(const CardEditorLayout&) {}
bool DialogBox_ProfileCard::on_frame_click(const CardEditorLayout&) { return false; }
bool DialogBox_ProfileCard::on_style_click(const CardEditorLayout&) { return false; }
void DialogBox_ProfileCard::on_confirmation_click(const CardEditorLayout&) {}
void DialogBox_ProfileCard::send_unlock(int, int) {}
std::string card_reward_text(const DialogBox_ProfileCard&, std::int32_t) { return {}; }
