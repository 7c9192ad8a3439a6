// The whispers window's face and hands: the partner column with its delete
// buttons, the conversation pane with the typing notice, the reply row, and
// sending a reply as a whisper through the game's chat submission.
#include "client/windows/chat/dialog_box_whispers.h"

#include <algorithm>
#include <string>

#include "client/core/game.h"
#include "client/render/backend.h"
#include "client/render/renderer.h"
#include "client/render/rgba_word.h"
#include "client/render/text/styled_text.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/skin/skin_controls.h"
#include "client/ui/skin/skin_state.h"
#include "client/windows/chat/chat_manager.h"
#include "client/windows/chat/side_window_draw.h"
#include "client/windows/chat/social_chat_texts.h"
#include "client/windows/chat/text_input_manager.h"
#include "client/world/chat/utf8_prefix.h"

namespace {

using qm::shared::render::rgba;
using qm::shared::render::RgbaColor;
namespace texts = social_chat_text;
using side_draw::fill;
using side_draw::kShadow;
using side_draw::outline;
using side_draw::text;

constexpr RgbaColor kSeparator = rgba(0xB4163041);
constexpr RgbaColor kColumnFill = rgba(0xC8080808);
constexpr RgbaColor kPaneFill = rgba(0xA0080808);
constexpr RgbaColor kStripFill = rgba(0xDC081419);
constexpr RgbaColor kTitle = rgba(0xFF37A8C8);
constexpr RgbaColor kSelectedRow = rgba(0xC8142D3C);
constexpr RgbaColor kSelectedName = rgba(0xFF5AD2F0);
constexpr RgbaColor kName = rgba(0xFFC8C8C8);
constexpr RgbaColor kHint = rgba(0xFF827878);
constexpr RgbaColor kIncoming = rgba(0xFF6EDC6E);
constexpr RgbaColor kOutgoing = rgba(0xFFFFFFFF);
constexpr RgbaColor kInputFill = rgba(0xF00F0F0F);
constexpr RgbaColor kInputOutline = rgba(0xC81E3C50);
constexpr RgbaColor kInputOutlineTyping = rgba(0xFF37A8C8);
constexpr RgbaColor kDeleteMark = rgba(0xE63232B4);
constexpr RgbaColor kNoticeFill = rgba(0xDC000000);
constexpr RgbaColor kNoticeText = rgba(0xFF50A0F0);

constexpr int kColumnWidth = 130;
constexpr int kBodyHeight = 196;
constexpr int kStripHeight = 18;
constexpr int kRowStep = 18;
// Offsets from the window's top: the header's 22 and the strip's 18 plus a gap of 4 give the first
// row at 44, and the header plus the 196 of the body give the list's end at 218.
constexpr int kFirstRowDy = 44;
constexpr int kListBottomDy = 218;
constexpr int kDeleteDx = 108;
constexpr int kDeleteSize = 14;
constexpr int kMessageStep = 16;
constexpr int kNoticeHeight = 15;
constexpr int kNoticeLimit = 63;
constexpr int kSmallSize = 11;

qm::shared::render::IRenderer* renderer() { return qm::shared::render::get_renderer(); }

// Narrows the int coordinates to the 16-bit fields of HitRect, so the casts sit in one place.
DialogBox_Whispers::HitRect hit(int x, int y, int w, int h) {
  return {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), static_cast<std::int16_t>(w),
          static_cast<std::int16_t>(h)};
}

}  // namespace

DialogBox_Whispers::DialogBox_Whispers(CGame* owner) : IDialogBox(kId, owner) {
  set_rect(180, 80, kWidth, kHeight);
  close_on_right_click = true;
}

// Holds only while the partner who is typing is the one selected, and ends at typing_until itself,
// since the comparison is strict. Without a game there is no clock to compare with and no notice.
bool DialogBox_Whispers::typing_notice_due() const {
  const ChatManager& chat = ChatManager::instance();
  return !chat.typing_name.empty() && game != nullptr && game->now_ms < chat.typing_until &&
         !selected_user.empty() && selected_user == chat.typing_name;
}

// The 22 is the space above the first row, strip included. That leaves 174 pixels, 10 whole rows
// of 16; the notice takes 15 more, and the remaining 159 hold 9.
int DialogBox_Whispers::visible_rows() const {
  return (kBodyHeight - 22 - (typing_notice_due() ? kNoticeHeight : 0)) / kMessageStep;
}

bool DialogBox_Whispers::typing_reply() const {
  return typing && text_input_manager::instance().is_bound_to(reply_text);
}

// Fills in a missing selection only; one already made is kept, and with no partners it stays
// empty.
void DialogBox_Whispers::select_first(const WhisperConversations& found) {
  if (selected_user.empty() && !found.partners.empty()) selected_user = found.partners.front();
}

// Uses input_field as draw_reply_row last set it. Before the first draw that rectangle is all
// zeros, and on_draw moves the box to its place afterwards.
void DialogBox_Whispers::start_reply_input() {
  text_input_manager::instance().start_input(input_field.x + 4, input_field.y + 4, kReplyLimit, reply_text);
  typing = true;
}

// Only this window's box is ended: another field may have taken the one
// text box since.
void DialogBox_Whispers::end_reply_input() {
  if (typing_reply()) text_input_manager::end_input();
  typing = false;
}

void DialogBox_Whispers::on_draw() {
  // Another field may have taken the text box since the last draw. Dropping the flag first lets
  // draw_reply_row show the hint and the plain outline again.
  if (typing && !typing_reply()) typing = false;
  if (selected_user.empty()) select_first(collect_conversations());
  // Collected again after the selection, because the messages belong to the selected partner: the
  // result gathered while nobody was selected has the partners but no conversation to show.
  const WhisperConversations found = collect_conversations();
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();

  set_rect(x, y, kWidth, kHeight);
  side_draw::window_frame(*this, texts::kWhispersTitle, kWidth, kHeight, kHeaderHeight);
  draw_partner_column(found, mx, my);
  draw_conversation(found);
  draw_reply_row(mx, my);
  // Has to follow draw_reply_row, which recomputes input_field from the window's current position;
  // done earlier, the box would trail a moved window by one draw.
  if (typing) text_input_manager::instance().set_position(input_field.x + 4, input_field.y + 4);
}

void DialogBox_Whispers::draw_partner_column(const WhisperConversations& found, int mx, int my) {
  const int top = y + kHeaderHeight;
  fill(x + 1, top, kColumnWidth - 1, kBodyHeight, kColumnFill);
  fill(x + kColumnWidth, top, 1, kBodyHeight, kSeparator);
  fill(x + 1, top, kColumnWidth - 1, kStripHeight, kStripFill);
  text(x + 8, y + 25, texts::kUsers, kTitle, kShadow);
  fill(x + 1, top + kStripHeight, kColumnWidth - 1, 1, kSeparator);

  // Both hit lists are rebuilt on every draw, so on_click tests exactly the rows last drawn and
  // takes names from them, not indexes into a list that may have changed.
  user_hits.clear();
  delete_hits.clear();
  for (std::size_t i = 0; i < found.partners.size(); ++i) {
    const int ty = y + kFirstRowDy + kRowStep * static_cast<int>(i);
    // A row needs 16 pixels above the list's end. The ninth starts at 44 + 8 * 18 = 188 and ends
    // at 204, while a tenth would reach 222, past 218. Partners after the ninth get neither a row
    // nor hit rectangles.
    if (ty + 16 > y + kListBottomDy) break;
    const std::string& name = found.partners[i];
    const bool selected = name == selected_user;
    if (selected) fill(x + 2, ty - 2, kColumnWidth - 4, kRowStep, kSelectedRow);
    text(x + 8, ty, name, selected ? kSelectedName : kName, kShadow);
    const int dx = x + kDeleteDx;
    const bool hovered = mx >= dx && mx < dx + kDeleteSize && my >= ty && my < ty + kDeleteSize;
    draw_skin_button_bg(renderer(), dx, ty, kDeleteSize, kDeleteSize, hovered, hovered && ui_left_mouse_down(), true,
                        false);
    side_draw::text_centred(dx, ty, kDeleteSize, kDeleteSize, texts::kDeleteMark, kDeleteMark, kSmallSize);
    // The name's area ends at x + 104 and the delete button starts at x + 108, so no click falls
    // in both.
    user_hits.push_back({hit(x + 2, ty - 2, 102, kRowStep), name});
    delete_hits.push_back({hit(dx, ty, kDeleteSize, kDeleteSize), name});
  }
  if (found.partners.empty()) text(x + 8, y + 46, texts::kNoWhispers, kHint);
}

void DialogBox_Whispers::draw_conversation(const WhisperConversations& found) {
  const int px = x + kColumnWidth;
  const int py = y + kHeaderHeight;
  const int pane_w = kWidth - kColumnWidth - 1;
  fill(px, py, pane_w, kBodyHeight, kPaneFill);
  fill(px, py, pane_w, kStripHeight, kStripFill);
  const std::string title =
      texts::kPaneTitle + (selected_user.empty() ? std::string(texts::kNoSelection) : selected_user);
  text(px + 8, py + 3, title, kTitle, kShadow);
  fill(px, py + kStripHeight, pane_w, 1, kSeparator);

  const std::vector<WhisperRow> rows = wrap_whisper_rows(found.messages, selected_user, [](std::string_view rest) {
    // The view is copied into a string because fit_text takes a C string and a string_view need
    // not end in a zero byte.
    return qm::shared::text::fit_text(0, std::string(rest).c_str(), kWrapWidth, 0);
  });
  const std::size_t shown = static_cast<std::size_t>(visible_rows());
  // The pane shows the newest rows and has no scroll: with 14 rows and room for 10, drawing starts
  // at index 4. With fewer rows than fit it starts at 0 and the rest of the pane stays blank.
  const std::size_t first = rows.size() > shown ? rows.size() - shown : 0;
  for (std::size_t i = first; i < rows.size(); ++i) {
    const int ry = py + 22 + kMessageStep * static_cast<int>(i - first);
    text(px + 8, ry, rows[i].text, rows[i].outgoing ? kOutgoing : kIncoming, kShadow);
  }

  // The notice starts 181 below the pane's top. The ninth row starts at 150 and the tenth would
  // start at 166 and run into it, which is why visible_rows() gives up one row while the notice is
  // due.
  if (!typing_notice_due()) return;
  fill(px, py + 181, pane_w, 14, kNoticeFill);
  fill(px, py + 181, pane_w, 1, kSeparator);
  // Cut to at most 63 bytes without splitting a UTF-8 character.
  const std::string notice(utf8_prefix(ChatManager::instance().typing_name + texts::kIsTyping, kNoticeLimit));
  text(px + 6, py + 182, notice, kNoticeText, 0, kSmallSize);
}

void DialogBox_Whispers::draw_reply_row(int mx, int my) {
  const int px = x + kColumnWidth;
  const int top = y + kListBottomDy;
  fill(px, top, kWidth - kColumnWidth, 1, kSeparator);
  // The rectangle is stored first and then used for both drawing and hover, and on_click tests the
  // same one, so the three cannot drift apart.
  send_button = hit(px + 196, y + 220, 50, 18);
  draw_skin_button(renderer(), {send_button.x, send_button.y, send_button.w, send_button.h}, texts::kSend,
                   send_button.contains(mx, my), true, false);
  input_field = hit(px + 4, y + 220, 188, 18);
  fill(input_field.x, input_field.y, input_field.w, input_field.h, kInputFill);
  outline(input_field.x, input_field.y, input_field.w, input_field.h, typing ? kInputOutlineTyping : kInputOutline);
  // While typing, the text box occupies this field, so the hint is drawn only when it is closed.
  if (typing) return;
  const std::string hint = selected_user.empty() ? std::string(texts::kSelectToReply)
                                                 : texts::kReplyTo + selected_user + texts::kReplyEllipsis;
  text(px + 10, y + 223, hint, kHint);
}

bool DialogBox_Whispers::on_click() {
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  if (side_draw::on_close_button(*this, kWidth, kHeaderHeight)) {
    close();
    return true;
  }
  for (const NameHit& target : delete_hits) {
    if (!target.rect.contains(mx, my)) continue;
    const std::string name = target.name;
    ChatManager& chat = ChatManager::instance();
    chat.remove_conversation(name);
    chat.remove_whisper_partner(name);
    // Clearing the selection lets the next draw pick the first partner left. Deleting any other
    // partner keeps the selection and an open reply.
    if (name == selected_user) {
      // A reply begun for this partner must not go to the next one.
      end_reply_input();
      selected_user.clear();
    }
    return true;
  }
  for (const NameHit& target : user_hits) {
    if (!target.rect.contains(mx, my)) continue;
    // A click on the partner already selected changes nothing, so a reply being typed to them
    // stays open.
    if (target.name != selected_user) {
      selected_user = target.name;
      end_reply_input();
    }
    return true;
  }
  if (input_field.contains(mx, my)) {
    // Opening the field starts from an empty text. A click into a field that is already open skips
    // this, so what has been typed is kept, and with nobody selected no box opens.
    if (!selected_user.empty() && !typing_reply()) {
      reply_text.clear();
      start_reply_input();
    }
    return true;
  }
  if (send_button.contains(mx, my)) {
    send();
    return true;
  }
  return false;
}

void DialogBox_Whispers::send() {
  if (selected_user.empty() || game == nullptr) return;
  // The open box's own text is used while it is bound here; otherwise reply_text is what is left
  // to send. A line of nothing but blanks is dropped and the box stays as it is.
  const std::string line = side_draw::trimmed(typing_reply() ? text_input_manager::instance().get_text() : reply_text);
  if (line.empty()) return;
  // The target is set before the line is submitted, since submit_chat_line is handed the text
  // alone and gets no partner's name.
  game->pending_whisper_target = selected_user;
  game->submit_chat_line(line.c_str());
  // The box is closed, the text emptied and the box opened again, in that order, so the new input
  // starts on an empty reply_text and the next reply needs no click.
  end_reply_input();
  reply_text.clear();
  start_reply_input();
}

// Opening drops any half-typed reply but keeps the partner selected before, since on_disable does
// not clear selected_user. Only an empty selection is filled from the current conversations.
bool DialogBox_Whispers::on_enable(int, std::int64_t, int, const char*) {
  end_reply_input();
  reply_text.clear();
  if (selected_user.empty()) select_first(collect_conversations());
  return true;
}

bool DialogBox_Whispers::on_disable() {
  end_reply_input();
  return true;
}
