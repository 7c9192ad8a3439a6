// Opening an open talk window keeps its text, scroll and mode, so a quest
// handler can open it and then write its own lines. Markers stay visible.
#include "client/windows/npc/dialog_box_npc_talk.h"

#include <algorithm>

#include "client/core/contents_files.h"
#include "client/media/audio_manager.h"
#include "client/render/backend.h"
#include "client/render/input.h"
#include "client/render/renderer.h"
#include "client/render/text/styled_text.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/skin/skin_controls.h"
#include "client/ui/skin/window_skin.h"
#include "client/windows/npc/npc_commands.h"
#include "client/windows/npc/npc_talk_texts.h"
#include "client/core/game.h"
#include "client/world/screen/screen_on_game.h"

namespace {

using qm::shared::render::IntRect;
using qm::shared::render::RgbaColor;

constexpr int kBitmapFont = 1;
constexpr int kBarSprite = 61;
constexpr int kBarFrame = 3;
// The bar maps pointer height to scroll position over 274 pixels, starting 40 below the window's
// top. kBarRect is 281 tall, so the last few pixels fall past the end of that span and rely on the
// clamp in on_draw.
constexpr int kDragTop = 40;
constexpr int kDragSpan = 274;

constexpr RgbaColor kText{220, 222, 226, 255};
constexpr RgbaColor kNextHover{212, 166, 74, 255};

}  // namespace

DialogBox_NpcTalk::DialogBox_NpcTalk(CGame* owner) : IDialogBox(kId, owner) {
  set_rect(497, 57, kWidth, kHeight);
}

bool DialogBox_NpcTalk::on_enable(int type, std::int64_t value1, int, const char*) {
  if (enabled) return true;
  mode = static_cast<std::uint8_t>(type);
  scroll = 0;
  // The opener passes a number 20 below the text's own: 480 opens text 500, the one on_disable
  // reports.
  text_number = static_cast<std::int32_t>(value1 + kTextOffset);
  // Lines that handlers add (a quest's prize) go right after the text; -1
  // when the text is missing, so they are left out.
  current_line = load_npc_talk_text(text_number);
  return true;
}

bool DialogBox_NpcTalk::on_disable() {
  // Depends on text_number still being the one set at opening; closing any other text sends
  // nothing from here.
  if (text_number == kReportedText) send_npc_command(*this, kCmdClosed, 0);
  return true;
}

bool DialogBox_NpcTalk::mouse_in(const IntRect& r) const { return is_mouse_in(r.x, r.y, r.width, r.height); }

void DialogBox_NpcTalk::close_talk() {
  disable_dialog(kId);
  AudioManager::instance().play_sound(2, 14, 5, 0);
}

bool DialogBox_NpcTalk::on_click() {
  // The accept command goes out before the window is disabled, so it precedes whatever on_disable
  // sends.
  if (mode == 1 && mouse_in(kAcceptRect)) {
    send_npc_command(*this, kCmdAccept, 0);
    close_talk();
    return true;
  }
  // In mode 1 kCloseRect is the Decline button, which closes without sending an answer from here.
  // Modes above 2 draw no control and take no click.
  if (mode <= 2 && (mouse_in(kCloseRect) || (mode == 2 && mouse_in(kNextRect)))) {
    close_talk();
    return true;
  }
  return false;
}

// A press on the bar only gives a different result here; the scrolling itself happens in on_draw,
// which polls the mouse while the button is down.
int DialogBox_NpcTalk::on_press() { return mouse_in(kBarRect) ? -1 : 0; }

// Counts the filled entries, not the highest filled index. The two agree while lines are stored
// from index 0 without gaps, which the scroll range in on_draw relies on. Without a game screen
// the count is 0 and no bar appears.
int DialogBox_NpcTalk::line_count() const {
  const Screen_OnGame* screen = get_game_screen();
  if (screen == nullptr) return 0;
  return static_cast<int>(std::count_if(screen->npc_talk_lines.begin(), screen->npc_talk_lines.end(),
                                        [](const auto& line) { return line != nullptr; }));
}

void DialogBox_NpcTalk::on_draw() {
  qm::shared::render::IRenderer* renderer = qm::shared::render::get_renderer();
  if (renderer == nullptr) return;
  draw_window_body(renderer, x, y, kWidth, kHeight, true);
  switch (mode) {
    case 0:
      draw_skin_button(renderer, {x + kCloseRect.x, y + kCloseRect.y, kCloseRect.width, kCloseRect.height},
                       npc_talk_text::kOk, mouse_in(kCloseRect), true, false);
      break;
    case 1:
      draw_skin_button(renderer, {x + kAcceptRect.x, y + kAcceptRect.y, kAcceptRect.width, kAcceptRect.height},
                       npc_talk_text::kAccept, mouse_in(kAcceptRect), true, false);
      draw_skin_button(renderer, {x + kCloseRect.x, y + kCloseRect.y, kCloseRect.width, kCloseRect.height},
                       npc_talk_text::kDecline, mouse_in(kCloseRect), true, false);
      break;
    case 2: {
      qm::shared::text::TextStyle style;
      style.color = mouse_in(kNextRect) ? kNextHover : kText;
      qm::shared::text::draw_text_in_rect(kBitmapFont, x + kNextRect.x, y + kNextRect.y, kNextRect.width,
                                          kNextRect.height, npc_talk_text::kNext, &style, 4);
      break;
    }
    default:
      break;
  }

  const Screen_OnGame* screen = get_game_screen();
  if (screen != nullptr) {
    qm::shared::text::TextStyle style;
    style.color = kText;
    // Row k shows entry scroll + k, so scroll 5 shows entries 5 to 21. An empty entry leaves its
    // row blank instead of pulling later lines up.
    for (int k = 0; k < kRows; ++k) {
      const int n = scroll + k;
      if (n < 0 || n >= static_cast<int>(screen->npc_talk_lines.size())) continue;
      const auto& line = screen->npc_talk_lines[static_cast<std::size_t>(n)];
      if (line == nullptr) continue;
      qm::shared::text::draw_text_in_rect(0, x, y + kRowsTop + kRowHeight * k, kWidth, kRowHeight,
                                          line->text.c_str(), &style, 5);
    }
  }

  const int count = line_count();
  qm::shared::render::IInput* input = qm::shared::render::get_input();
  const bool held = input != nullptr && input->is_mouse_down(0);
  if (count > kRows) {
    draw_ui_sprite(kBarSprite, x, y, kBarFrame, false, false);
    // A window covered by another must not scroll when the button is held over the place where its
    // bar would be.
    const bool on_top = manager != nullptr && manager->get_top_dialog_id() == kId;
    if (held && on_top && mouse_in(kBarRect)) {
      const int at = (scaled_mouse_y() - (y + kDragTop)) * (count - kRows) / kDragSpan;
      scroll = static_cast<std::int16_t>(std::clamp(at, 0, count - kRows));
    }
  }
  if (!held || count <= kRows) press_captured = false;
}
