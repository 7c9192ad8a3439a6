/*
 * Draws the player's quest chain as a vertical list of steps, coloured by whether each is done,
 * current or still ahead. The state is read from the game screen on each draw and is not changed
 * here, so the window keeps no copy that could go stale. Clicks are used only for the close button
 * in the header.
 */
#include "client/windows/quests/dialog_box_quest_chain.h"

#include <algorithm>
#include <string>

#include "client/core/game.h"
#include "client/render/backend.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/skin/window_skin.h"
#include "client/windows/npc/service_window_draw.h"
#include "client/windows/quests/quest_marks.h"
#include "client/windows/quests/quest_window_texts.h"
#include "client/world/screen/screen_on_game.h"

namespace {

using qm::shared::render::RgbaColor;
namespace t = quest_window_text;

constexpr int kHeaderH = 26;
constexpr int kFirstRow = 45;
constexpr int kRowStep = 50;
constexpr RgbaColor kDone{0x3A, 0xDA, 0x58, 0xFF};
constexpr RgbaColor kCurrent{0xC8, 0xA8, 0x37, 0xFF};
constexpr RgbaColor kFutureBox{0x3C, 0x3C, 0x3C, 0xFF};
constexpr RgbaColor kGrey{0x64, 0x64, 0x64, 0xFF};
constexpr RgbaColor kConnector{0x3C, 0x32, 0x19, 0xC8};
constexpr RgbaColor kBoxEdge{0x50, 0x3C, 0x1E, 0xC8};

}  // namespace

DialogBox_QuestChain::DialogBox_QuestChain(CGame* owner) : IDialogBox(kId, owner) {
  set_rect(150, 80, kWidth, kHeight);
  close_on_right_click = true;
}

void DialogBox_QuestChain::on_draw() {
  const Screen_OnGame* screen = get_game_screen();
  if (screen == nullptr) return;
  const QuestChainState& chain = screen->quest_chain_state;
  auto* renderer = qm::shared::render::get_renderer();
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  const std::string title =
      chain.chain_name.empty() ? std::string(t::kChainTitle) : std::string(t::kChainTitle) + ": " + chain.chain_name;
  draw_window_body(renderer, x, y, kWidth, kHeight, true);
  draw_window_header(renderer, x, y, kWidth, title.c_str(),
                     service_draw::hit(*this, window_close_button_rect(kWidth, kHeaderH), mx, my),
                     kHeaderH, true, nullptr);
  // With no steps there is nothing to list, so the notice replaces the rows.
  if (chain.step_count == 0) {
    service_draw::text_in_rect(x, y + 80, kWidth, 14, t::kNoChain, kGrey);
    return;
  }
  // A chain longer than kShownSteps is cut off at the end, and its later steps are not drawn.
  const int shown = std::min(chain.step_count, kShownSteps);
  for (int i = 0; i < shown; ++i) {
    const int r = y + kFirstRow + kRowStep * i;
    // current_step counts from 0 while the labels count from 1. With current_step 2, Steps 1 and 2
    // are done and Step 3 is in progress. Once current_step reaches step_count, no row is current
    // and all are done.
    const bool done = i < chain.current_step;
    const bool current = i == chain.current_step;
    // Tested against the full chain and not the rows shown, so a cut-off list ends in a line
    // leading on. It runs from 2 below this box to the top of the next, 50 down.
    if (i < chain.step_count - 1) service_draw::line(x + 40, r + 14, x + 40, r + 50, kConnector);
    service_draw::fill(x + 34, r, 12, 12, done ? kDone : current ? kCurrent : kFutureBox);
    service_draw::frame(x + 34, r, 12, 12, kBoxEdge);
    service_draw::text(x + 55, r, "Step " + std::to_string(i + 1), done ? kDone : current ? kCurrent : kGrey);
    if (done) {
      quest_marks::draw_tick(x + 280, r, kDone);
    } else if (current) {
      service_draw::text(x + 55, r + 14, t::kInProgress, kCurrent);
    } else {
      service_draw::text(x + 280, r, t::kUnknownStep, kGrey);
    }
  }
}

bool DialogBox_QuestChain::on_click() {
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  if (!service_draw::hit(*this, window_close_button_rect(kWidth, kHeaderH), mx, my)) return false;
  close();
  return true;
}
