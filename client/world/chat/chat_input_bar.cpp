/*
 * Lays out and draws the chat line with its emoji, microphone and play buttons. The geometry comes
 * first: either the chat window's input field, or a free centred bar sized by chat_bar_width. The
 * buttons are then placed from right to left, each from the one before it, and the text box gets
 * the room that remains. Their rectangles are stored on the screen object, where a zero width
 * marks a record or play button that is not shown. The text box is drawn last, because its width
 * depends on the leftmost button.
 */
#include "client/world/chat/chat_input_bar.h"

#include <algorithm>
#include <string>

#include "client/core/game.h"
#include "client/media/voice_notes.h"
#include "client/render/backend.h"
#include "client/render/renderer.h"
#include "client/render/screen_layout.h"
#include "client/render/text/styled_text.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/chat/dialog_box_chat_history.h"
#include "client/windows/chat/text_input_manager.h"
#include "client/world/chat/emoji_panel_draw.h"
#include "client/world/screen/screen_on_game.h"

namespace {

using qm::shared::render::RgbaColor;

constexpr std::uint64_t kEmojiSheet = 90;
constexpr int kBarHeight = 22;
constexpr int kBarAboveBottom = 89;
constexpr int kMinBarWidth = 250;
constexpr int kExtraWithVoice = 86;
constexpr int kExtraWithoutVoice = 64;
constexpr int kButtonGap = 6;
constexpr int kTextButtonGap = 4;
constexpr int kChatTextMargin = 50;
constexpr char kMicImage[] = "sprites/effects/chatui_mic.png";
constexpr int kMicSource = 64;

int line_height() {
  const int h = qm::shared::text::get_line_height(0, 0);
  return h > 0 ? h : qm::shared::text::kBitmapLineHeight;
}

// Without a renderer the text measures 0, so the layout can still be computed and the bar falls
// back to its smallest size.
int text_width(qm::shared::render::IRenderer* r, const std::string& text) {
  return r != nullptr ? r->default_text_width(text.c_str()) : 0;
}

}  // namespace

// The cap is applied last, so on a narrow screen it wins over the minimum. With text 300, label
// 40, voice on and a logical width of 1024, 426 is wanted and the cap is 716, giving 426; at a
// logical width of 300 the cap of 209 beats the minimum of 250.
int chat_bar_width(int text_width, int label_width, bool voice_notes, int logical_width) {
  const int wanted =
      text_width + label_width + (voice_notes ? kExtraWithVoice : kExtraWithoutVoice);
  const int cap = static_cast<int>(static_cast<float>(logical_width - 1) * 0.7f);
  return std::min(std::max(wanted, kMinBarWidth), cap);
}

void draw_chat_input_bar(Screen_OnGame& screen) {
  text_input_manager& box = text_input_manager::instance();
  if (!box.active || screen.owner() == nullptr) return;
  CGame& game = *screen.owner();
  // A box bound to some other input draws itself where it already is, with no bar and no buttons.
  if (!box.is_bound_to(game.chat_input)) {
    box.draw();
    return;
  }
  qm::shared::render::IRenderer* r = game.renderer;
  // The shared renderer can be null as well, so the drawing calls below test r again while the
  // rectangles are computed regardless.
  if (r == nullptr) r = qm::shared::render::get_renderer();
  const qm::shared::render::ScreenLayout& layout = qm::shared::render::get_screen_layout();
  VoiceNotes& notes = VoiceNotes::instance();
  const bool voice = notes.codec_available();

  const std::string text = box.get_text();
  const text_input_manager::Label shown_label = box.label();
  const std::string& label = shown_label.text;
  // Hidden leading bytes take no room in the bar. The clamp matters because substr throws when the
  // start lies beyond the end of the text.
  const std::string shown = text.substr(std::min(text.size(), static_cast<std::size_t>(shown_label.hidden)));
  const int label_width = label.empty() ? 0 : text_width(r, label) + 6;
  int width = chat_bar_width(text_width(r, shown), label_width, voice, layout.logical_width);
  // A 250 px bar on a 1024 px wide screen starts at x = 386.
  int x = (layout.logical_width - width - 1) / 2;
  int y = layout.logical_height - kBarAboveBottom;
  int height = kBarHeight;

  // The chat window hosts the line in its input field once it is open and
  // draws the channel badge itself; without it the free bar is drawn.
  DialogManager* dialogs = screen.dialogs();
  // Typing opens the chat window. Its state is asked again below, since the free bar is still
  // needed if the window did not open.
  if (dialogs != nullptr && !dialogs->is_enabled(dialog_id::kChatHistory)) {
    dialogs->enable_dialog(dialog_id::kChatHistory, 0, 0, 0, nullptr);
  }
  const DialogBox_ChatHistory* window =
      dialogs != nullptr && dialogs->is_enabled(dialog_id::kChatHistory) ? chat_history_window(dialogs) : nullptr;
  // A field without width counts as no window, which keeps the free bar's geometry.
  const bool in_window = window != nullptr && window->input_field.w > 0;
  if (in_window) {
    x = window->input_field.x;
    y = window->input_field.y;
    width = window->input_field.w;
    height = window->input_field.h;
  }
  // The free bar keeps 30 px at its right end for the arrow drawn below; the window's field has no
  // arrow, so the buttons go up to its edge.
  const int right = in_window ? x + width - 1 : x + width - 30;

  if (r != nullptr && !in_window) {
    const RgbaColor fill{0, 0, 0, 200};
    const RgbaColor outline{80, 60, 30, 200};
    const RgbaColor symbol{200, 168, 55, 230};
    r->fill_rect(x, y, width, height, &fill);
    r->draw_rect(x, y, width, height, &outline, 1);
    const int rx = x + width;
    const int m = y + height / 2;
    // Three lines form an arrow pointing left, its tip 22 px from the bar's right end.
    r->draw_line(rx - 22, m, rx - 10, m, &symbol, false);
    r->draw_line(rx - 22, m, rx - 18, m - 4, &symbol, false);
    r->draw_line(rx - 22, m, rx - 18, m + 4, &symbol, false);
  }

  // The buttons are squares 6 px smaller than the bar is high: 16 px for the 22 px bar. With x =
  // 386 and width 250, right is 606 and the emoji button starts at 590.
  const int s = height - 6;
  screen.emoji_button = ScreenRect{right - s, y + 3, s, s};
  // The backing goes down before the icon and reaches 2 px beyond it on each side, marking the
  // panel as open.
  if (r != nullptr && screen.emoji_panel_open != 0) {
    const RgbaColor behind{70, 52, 22, 200};
    r->fill_rect(screen.emoji_button.x - 2, y + 1, height - 2, height - 2, &behind);
  }
  draw_emoji_frame(game.sprites.get(kEmojiSheet), 0, screen.emoji_button.x, screen.emoji_button.y,
                   s);

  if (voice) {
    screen.record_button = ScreenRect{screen.emoji_button.x - s - kButtonGap, y + 1, s, s};
    const bool recording = notes.recording();
    const RgbaColor tint = recording ? RgbaColor{110, 235, 120, 255} : RgbaColor{255, 255, 255, 235};
    if (r != nullptr) {
      r->draw_image(kMicImage, static_cast<float>(screen.record_button.x),
                    static_cast<float>(screen.record_button.y), static_cast<float>(s),
                    static_cast<float>(s), 0, 0, kMicSource, kMicSource, &tint, false, false,
                    nullptr, 0.0f, 0.0f);
      if (recording) {
        const RgbaColor counter{120, 230, 130, 255};
        const std::string seconds = std::to_string(notes.recording_seconds()) + "\"";
        r->draw_default_text(screen.record_button.x - 20, y + 3, seconds.c_str(), &counter);
      }
    }
  } else {
    // The old x stays in the rectangle, so the width has to be tested before the position is used,
    // as the leftmost search below does.
    screen.record_button.width = 0;
  }

  // The play button is placed from the record button, whose rectangle is only set in this pass
  // when voice is available.
  if (voice && notes.unplayed_count() > 0) {
    screen.play_button =
        ScreenRect{screen.record_button.x - s - kButtonGap, screen.record_button.y, s, s};
    if (r != nullptr) {
      const RgbaColor green{120, 220, 120, 240};
      const int c = screen.play_button.x + 6;
      const int m = screen.play_button.y + s / 2;
      r->fill_rect(c - 4, m - 3, 4, 6, &green);
      r->draw_line(c, m - 3, c + 3, m - 6, &green, false);
      r->draw_line(c, m + 3, c + 3, m + 6, &green, false);
      r->draw_line(c + 3, m - 6, c + 3, m + 6, &green, false);
      r->draw_line(c + 6, m - 3, c + 6, m + 3, &green, false);
      const std::string count = std::to_string(notes.unplayed_count());
      r->draw_default_text(c - 16, screen.play_button.y + 2, count.c_str(), &green);
    }
  } else {
    screen.play_button.width = 0;
  }

  const int box_x = in_window ? x : x + 10;
  box.set_position(box_x, y + (height - line_height()) / 2);
  // The box's right edge sits so that the text, kept the chat line's 50 px
  // inside it, stops just short of the leftmost button.
  int leftmost = screen.emoji_button.x;
  if (screen.record_button.width > 0) leftmost = std::min(leftmost, screen.record_button.x);
  if (screen.play_button.width > 0) leftmost = std::min(leftmost, screen.play_button.x);
  // Continuing the 386 px example, box_x is 396, the record button is at 568 and the play button
  // at 546. The width becomes 546 - 4 + 50 - 396 = 196, so the text ends at 396 + 196 - 50 = 542,
  // 4 px before the play button.
  box.set_width(leftmost - kTextButtonGap + kChatTextMargin - box_x);
  // Inside the window its channel bar names the channel; the line then
  // keeps only the buttons' room clear.
  box.badge_shown = in_window;
  box.badge_reserve = in_window ? kChatTextMargin : 0;
  box.draw();
}
