/*
 * Shows a centred notice with a headline made from a number of seconds, a body text and one
 * button. Opening passes nothing in: take_notice stores the seconds and the text, and on_draw
 * reads them each time, so a notice arriving while the window is open shows at the next draw.
 * on_draw calls place before it paints, and on_click tests the button against the rectangle left
 * by that call.
 */
#include "client/windows/npc/dialog_box_noticement.h"

#include "client/assets/sprite.h"
#include "client/core/game.h"
#include "client/media/audio_manager.h"
#include "client/render/backend.h"
#include "client/render/rgba_word.h"
#include "client/render/screen_layout.h"
#include "client/render/text/styled_text.h"
#include "client/ui/skin/skin_controls.h"
#include "client/ui/skin/window_skin.h"
#include "client/windows/npc/server_prompt_rules.h"
#include "client/windows/npc/server_prompt_texts.h"

namespace {

using qm::shared::render::rgba;

constexpr std::uint8_t kFrameSheet = 63;
constexpr int kFrame = 2;
constexpr int kHeadlineFont = 1;
constexpr int kHeadlineEffect = 1;
constexpr int kMargin = 18;
constexpr int kHeadlineY = 31;
constexpr int kHeadlineH = 15;
constexpr int kBodyY = 52;
constexpr int kBodyBottom = 92;
constexpr int kOkX = 210;
constexpr int kOkY = 128;
constexpr int kOkW = 75;
constexpr int kOkH = 19;
constexpr int kClickSound = 14;
constexpr int kSoundEffect = 2;

}  // namespace

DialogBox_Noticement::DialogBox_Noticement(CGame* owner) : IDialogBox(kNoticementWindowId, owner) {
  set_rect(0, 0, kDefaultWidth, kDefaultHeight);
}

bool DialogBox_Noticement::on_enable(int, std::int64_t, int, const char*) { return true; }

void DialogBox_Noticement::take_notice(std::uint16_t seconds, const std::string& text) {
  notice_seconds = seconds;
  if (!text.empty()) notice_text = text;
}

void DialogBox_Noticement::place() {
  int width = kDefaultWidth;
  int height = kDefaultHeight;
  // Frame 2 exists only when the sheet counts at least three frames. Without the game, the sheet
  // or the frame, the default 315 x 171 stays.
  qm::shared::sprite::ISprite* sheet = game != nullptr ? game->sprites.get(kFrameSheet) : nullptr;
  if (sheet != nullptr && sheet->frame_count() > kFrame) {
    const auto frame = sheet->frame_rect(kFrame);
    // A sheet without that frame's picture would make the window vanish.
    if (frame.width > 0 && frame.height > 0) {
      width = frame.width;
      height = frame.height;
    }
  }
  // Integer division drops the half pixel: on a logical screen of 800 x 600 the default size lands
  // at 242, 214.
  const auto& screen = qm::shared::render::get_screen_layout();
  set_rect(static_cast<std::int16_t>((screen.logical_width - width) / 2),
           static_cast<std::int16_t>((screen.logical_height - height) / 2), static_cast<std::int16_t>(width),
           static_cast<std::int16_t>(height));
}

void DialogBox_Noticement::on_draw() {
  // Runs on every draw, so a changed screen size is picked up, and before the button is painted,
  // because is_mouse_in needs the new corner.
  place();
  auto* renderer = qm::shared::render::get_renderer();
  if (renderer == nullptr) return;
  draw_window_body(renderer, x, y, w, h, true);
  qm::shared::text::TextStyle headline;
  headline.color = rgba(0xFF3C50E0);
  headline.effect = kHeadlineEffect;
  const std::string title = shutdown_headline(notice_seconds);
  qm::shared::text::draw_text_in_rect(kHeadlineFont, x + kMargin, y + kHeadlineY, w - 2 * kMargin, kHeadlineH,
                                      title.c_str(), &headline, 5);
  qm::shared::text::TextStyle body;
  body.color = rgba(0xFFE2DEDC);
  // The built-in advice shows only until a notice with text has come, as take_notice never empties
  // the text.
  const char* shown = notice_text.empty() ? prompt_text::kShutdownAdvice : notice_text.c_str();
  qm::shared::text::draw_text_wrapped(0, x + kMargin, y + kBodyY, w - 2 * kMargin, h - kBodyBottom, shown, &body, 0);
  draw_skin_button(renderer, {x + kOkX, y + kOkY, kOkW, kOkH}, prompt_text::kOk, is_mouse_in(kOkX, kOkY, kOkW, kOkH),
                   true, false);
}

bool DialogBox_Noticement::on_click() {
  if (!is_mouse_in(kOkX, kOkY, kOkW, kOkH)) return false;
  AudioManager::instance().play_sound(kSoundEffect, kClickSound, 5, 0);
  close();
  return true;
}
