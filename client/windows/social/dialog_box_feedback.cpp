/*
 * Runs the feedback form: on_enable resets the fields and starts typing in the message box,
 * on_draw paints the form and keeps the live input in place, and on_click picks a category, a
 * field or a button. One shared text input serves both boxes, and active_field records which of
 * them holds it: 0 none, 1 the name, 2 the message. send checks the fields, sends the report and
 * sets sending, which blocks another send until on_report_result clears it. That answer comes in
 * through notify_report_result and either closes the window or shows an error.
 */
#include "client/windows/social/dialog_box_feedback.h"

#include "client/core/game.h"
#include "client/media/audio_manager.h"
#include "client/render/backend.h"
#include "client/render/screen_layout.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/skin/skin_controls.h"
#include "client/ui/skin/window_skin.h"
#include "client/windows/chat/text_input_manager.h"
#include "client/windows/npc/service_window_draw.h"
#include "client/windows/social/feedback_report.h"
#include "client/windows/social/feedback_texts.h"
#include "client/world/screen/screen_on_game.h"

namespace {

using qm::shared::render::IntRect;
using qm::shared::render::RgbaColor;

constexpr int kHeaderH = 30;
constexpr int kLabelSize = 11;
constexpr int kLeft = 14;
// The boxes run from 14 to 14 + 352 = 366, which leaves the same margin of 14 on the right of the
// 380 wide window.
constexpr int kBoxW = 352;
constexpr int kNameBoxY = 98;
constexpr int kNameBoxH = 22;
constexpr int kBoxBottom = 228;
// With the name row the message box starts at 144 instead of 98. Both forms end at kBoxBottom, so
// its height is 228 - 144 = 84 or 228 - 98 = 130.
constexpr int kMessageBoxYBelowName = 144;
// Must agree with the header's input positions: 98 + 6 = 104 is kInputY and 144 + 6 = 150 is
// kInputYBelowName. Otherwise the text would jump when a box gains or loses the typing.
constexpr int kTextInset = 6;
constexpr int kStatusY = 232;
constexpr int kCategories = 4;
constexpr int kSentSound = 24;
constexpr int kEffectSounds = 2;
constexpr int kSoundDistance = 5;
constexpr char kSentColour = 10;

constexpr RgbaColor kGrey{160, 160, 160, 255};
constexpr RgbaColor kRed{215, 60, 55, 255};
constexpr RgbaColor kGreen{58, 218, 88, 255};
constexpr RgbaColor kText{220, 220, 220, 255};
constexpr RgbaColor kPlaceholder{120, 120, 130, 255};
constexpr RgbaColor kBoxFill{10, 10, 14, 200};
constexpr RgbaColor kBoxEdge{90, 90, 100, 255};

}  // namespace

DialogBox_Feedback::DialogBox_Feedback(CGame* owner) : IDialogBox(kId, owner) {
  set_rect(0, 0, kWidth, kHeight);
}

// The guard makes a second call do nothing, so on_click can end typing before it closes the window
// and on_disable can still call this. It also leaves the shared input alone when this window holds
// no field.
void DialogBox_Feedback::end_typing() {
  if (active_field == 0) return;
  text_input_manager::end_input();
  active_field = 0;
}

bool DialogBox_Feedback::on_enable(int, std::int64_t, int, const char*) {
  const auto& screen = qm::shared::render::get_screen_layout();
  // The rectangle comes first because start_input below needs the new x and y. On an 800 by 600
  // layout the window lands at (800 - 380) / 2 = 210 and (600 - 290) / 2 = 155.
  set_rect(static_cast<std::int16_t>((screen.logical_width - kWidth) / 2),
           static_cast<std::int16_t>((screen.logical_height - kHeight) / 2), kWidth, kHeight);
  category = 0;
  active_field = 0;
  player_name.clear();
  message.clear();
  status_text.clear();
  status_kind = 0;
  sending = false;
  opened_ms = game != nullptr ? game->now_ms : 0;
  // Ends whatever typing was under way, since the input is shared, then binds it to the message
  // that was just cleared. Category 0 has no name row, so the plain kInputY is the right height
  // here.
  text_input_manager::end_input();
  text_input_manager::instance().start_input(x + kInputX, y + kInputY, kMessageMax, message);
  active_field = 2;
  return true;
}

bool DialogBox_Feedback::on_disable() {
  end_typing();
  return true;
}

// Restarts the input on the message, so the height is worked out from the current category. A
// caller that changes the category must do so before calling this.
void DialogBox_Feedback::focus_message() {
  text_input_manager::end_input();
  text_input_manager::instance().start_input(x + kInputX, y + (reports_player() ? kInputYBelowName : kInputY),
                                             kMessageMax, message);
  active_field = 2;
}

void DialogBox_Feedback::on_draw() {
  auto* renderer = qm::shared::render::get_renderer();
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  const bool named = reports_player();
  text_input_manager& input = text_input_manager::instance();
  // The input keeps its own screen position, so it is set again in each frame to follow the window
  // and the category. The is_bound_to test avoids moving an input that is now bound to another
  // string.
  if (active_field == 1 && input.is_bound_to(player_name)) input.set_position(x + kInputX, y + kInputY);
  if (active_field == 2 && input.is_bound_to(message)) {
    input.set_position(x + kInputX, y + (named ? kInputYBelowName : kInputY));
  }

  draw_window_body(renderer, x, y, kWidth, kHeight, true);
  draw_window_header(renderer, x, y, kWidth, feedback_text::kTitle,
                     service_draw::hit(*this, window_close_button_rect(kWidth, kHeaderH), mx, my), kHeaderH, true,
                     nullptr);
  service_draw::text(x + kLeft, y + 36, feedback_text::kCategory, kGrey, kLabelSize);
  for (int i = 0; i < kCategories; ++i) {
    const IntRect r{x + kCategoryX + kCategoryPitch * i, y + kCategoryY, kCategoryW, kCategoryH};
    // Half-open test: the right and bottom edges are outside. Buttons are 86 wide at a pitch of
    // 88, so a gap of 2 between them belongs to neither.
    const bool over = mx >= r.x && mx < r.x + r.width && my >= r.y && my < r.y + r.height;
    draw_skin_button(renderer, r, feedback_text::kCategories[i], over, true, i == category);
  }

  if (named) {
    service_draw::text(x + kLeft, y + 82, feedback_text::kPlayerLabel, kGrey, kLabelSize);
    service_draw::fill(x + kLeft, y + kNameBoxY, kBoxW, kNameBoxH, kBoxFill);
    service_draw::frame(x + kLeft, y + kNameBoxY, kBoxW, kNameBoxH, kBoxEdge);
    // The window draws the stored name, or a placeholder, only while the live input is not bound
    // to it. The message box below follows the same rule.
    if (!input.is_bound_to(player_name)) {
      const bool empty = player_name.empty();
      service_draw::text(x + kInputX, y + kInputY, empty ? feedback_text::kNamePlaceholder : player_name,
                         empty ? kPlaceholder : kText);
    }
  }
  const int box_y = named ? kMessageBoxYBelowName : kNameBoxY;
  service_draw::text(x + kLeft, y + (named ? 128 : 82), feedback_text::kMessageLabel, kGrey, kLabelSize);
  service_draw::fill(x + kLeft, y + box_y, kBoxW, kBoxBottom - box_y, kBoxFill);
  service_draw::frame(x + kLeft, y + box_y, kBoxW, kBoxBottom - box_y, kBoxEdge);
  if (!input.is_bound_to(message)) {
    const bool empty = message.empty();
    service_draw::text(x + kLeft + kTextInset, y + box_y + kTextInset,
                       empty ? feedback_text::kMessagePlaceholder : message, empty ? kPlaceholder : kText);
  }
  if (!status_text.empty()) {
    // Kind 1 is red, 2 is green and the rest grey, so the sending line with kind 0 shows in grey.
    service_draw::text(x + kLeft, y + kStatusY, status_text,
                       status_kind == 1 ? kRed : status_kind == 2 ? kGreen : kGrey);
  }
  // Drawn as disabled while a report waits for its answer; on_click makes the same test before it
  // calls send.
  service_draw::button(*this, {kSendX, kButtonY, kButtonW, kButtonH}, feedback_text::kSend, mx, my, !sending);
  service_draw::button(*this, {kCancelX, kButtonY, kButtonW, kButtonH}, feedback_text::kCancel, mx, my);
}

void DialogBox_Feedback::click_category(int index) {
  const int old = category;
  category = index;
  service_draw::click_sound();
  // Typing follows the message box when the name row appears or goes.
  const bool name_row_left = old == 2 && index != 2;
  // Leaving category 2 hides the name box, so typing in the name moves to the message. In the
  // other cases a message being typed is focused again at its new height, while typing in the name
  // goes on undisturbed. If the message was active when the name row goes, on_draw moves the input
  // instead.
  if (active_field == (name_row_left ? 1 : 2)) focus_message();
}

// A failed check only sets a red status line and leaves sending false, so the player can fill the
// field and press Send again. The name is required in category 2 alone.
void DialogBox_Feedback::send() {
  if (message.empty()) {
    status_text = feedback_text::kNeedMessage;
    status_kind = 1;
    return;
  }
  if (reports_player() && player_name.empty()) {
    status_text = feedback_text::kNeedName;
    status_kind = 1;
    return;
  }
  const FeedbackReport report = build_feedback_report(category, player_name, message);
  send_message(report.data(), report.size(), true);
  // Stays set until the server answers or the window is opened anew, which keeps repeated clicks
  // from sending the report twice.
  sending = true;
  status_text = feedback_text::kSending;
  status_kind = 0;
  service_draw::click_sound();
}

bool DialogBox_Feedback::on_click() {
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  const bool named = reports_player();
  // hit takes rectangles relative to the window, unlike the category rectangles in on_draw, which
  // already include x and y.
  if (service_draw::hit(*this, window_close_button_rect(kWidth, kHeaderH), mx, my) ||
      service_draw::hit(*this, {kCancelX, kButtonY, kButtonW, kButtonH}, mx, my)) {
    service_draw::click_sound();
    end_typing();
    close();
    return true;
  }
  for (int i = 0; i < kCategories; ++i) {
    if (service_draw::hit(*this, {kCategoryX + kCategoryPitch * i, kCategoryY, kCategoryW, kCategoryH}, mx, my)) {
      click_category(i);
      return true;
    }
  }
  // Tested only while the name row shows; without it this area is part of the message box, which
  // is checked next.
  if (named && service_draw::hit(*this, {kLeft, kNameBoxY, kBoxW, kNameBoxH}, mx, my)) {
    text_input_manager::end_input();
    text_input_manager::instance().start_input(x + kInputX, y + kInputY, kNameMax, player_name);
    active_field = 1;
    return true;
  }
  const int box_y = named ? kMessageBoxYBelowName : kNameBoxY;
  if (service_draw::hit(*this, {kLeft, box_y, kBoxW, kBoxBottom - box_y}, mx, my)) {
    focus_message();
    return true;
  }
  if (service_draw::hit(*this, {kSendX, kButtonY, kButtonW, kButtonH}, mx, my)) {
    // The click counts as handled even when it sends nothing, so it is not passed on while a
    // report is pending.
    if (!sending) send();
    return true;
  }
  return false;
}

void DialogBox_Feedback::on_report_result(const std::uint8_t* bytes, std::size_t length) {
  // Cleared before the result is read, so a refused report can be sent again. The category and
  // both texts are kept in that case.
  sending = false;
  const ReportResult result = read_report_result(bytes, length);
  if (result.result == 0) {
    AudioManager::instance().play_sound(kEffectSounds, kSentSound, kSoundDistance, 0);
    add_event_message(feedback_text::kSent, kSentColour, true);
    end_typing();
    close();
    return;
  }
  status_text = report_result_text(result);
  status_kind = 1;
}

void notify_report_result(CGame&, const std::uint8_t* bytes, std::size_t length) {
  Screen_OnGame* screen = get_game_screen();
  DialogManager* windows = screen != nullptr ? screen->dialogs() : nullptr;
  if (windows == nullptr) return;
  // The cast gives null when the manager has no such window or another type under this id, and the
  // answer is then dropped.
  if (auto* window = dynamic_cast<DialogBox_Feedback*>(windows->get_dialog(DialogBox_Feedback::kId))) {
    window->on_report_result(bytes, length);
  }
}
