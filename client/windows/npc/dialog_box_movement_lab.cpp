/*
 * Paints a small panel of setting rows and steps a row's setting when its value box is clicked.
 * The settings object holds the state and the window keeps none, so drawing and clicking both read
 * it afresh and the next draw shows what a click stored. row_y and the box constants give both
 * sides the same rectangles. Two rows can also clear prediction state in the game, because
 * leftovers of the old setting would be misapplied under the new one.
 */
#include "client/windows/npc/dialog_box_movement_lab.h"

#include <cstring>

#include "client/core/game.h"
#include "client/core/settings/config_manager.h"
#include "client/media/audio_manager.h"
#include "client/render/backend.h"
#include "client/render/text/styled_text.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/windows/npc/server_prompt_texts.h"

namespace {

using qm::shared::render::RgbaColor;

constexpr int kWidth = 300;
constexpr int kHeight = 178;
constexpr int kSmoothHalfLifeMs = 70;
constexpr int kSmoothClampPx = 80;
constexpr int kSmoothestHalfLifeMs = 90;
constexpr int kSmoothestClampPx = 96;
constexpr RgbaColor kBack{0, 0, 0, 200};
constexpr RgbaColor kEdge{80, 60, 30, 200};
constexpr RgbaColor kTitleBar{15, 15, 15, 255};
constexpr RgbaColor kTitle{200, 168, 55, 255};
constexpr RgbaColor kLabel{190, 190, 190, 255};
constexpr RgbaColor kBox{28, 28, 28, 200};
constexpr RgbaColor kHover{214, 153, 44, 255};
constexpr RgbaColor kValue{220, 220, 220, 255};
constexpr RgbaColor kHint{140, 140, 140, 255};
constexpr const char* kLabels[DialogBox_MovementLab::kRows] = {
    prompt_text::kRejectRecovery, prompt_text::kAntiRubberBand, prompt_text::kHoldClicks, prompt_text::kAutoStop};

// Counts from the window's top, not the screen's: rows 0 to 3 start at 40, 66, 92 and 118.
// is_mouse_in takes the value as it is, while drawing adds y first.
int row_y(int row) { return DialogBox_MovementLab::kFirstRowY + DialogBox_MovementLab::kRowStep * row; }

const char* on_off(bool on) { return on ? prompt_text::kOn : prompt_text::kOff; }

// The row numbers must stay in step with kLabels and the switch in on_click. A row added without
// its own case would show the wallPreblock value through default.
const char* shown_value(int row) {
  const auto& lab = ConfigManager::get().movementLab;
  switch (row) {
    case 0: return reject_recovery_label(lab.rejectRecoveryMode, lab.errHalfLifeMs);
    case 1: return on_off(lab.staleSuppress);
    case 2: return on_off(lab.inputHoldReplay);
    default: return on_off(lab.wallPreblock);
  }
}

}  // namespace

DialogBox_MovementLab::DialogBox_MovementLab(CGame* owner) : IDialogBox(kId, owner) {
  set_rect(250, 211, kWidth, kHeight);
}

void DialogBox_MovementLab::on_draw() {
  auto* renderer = qm::shared::render::get_renderer();
  if (renderer == nullptr) return;
  renderer->fill_rect(x, y, kWidth, kHeight, &kBack);
  renderer->draw_rect(x, y, kWidth, kHeight, &kEdge, 1);
  renderer->fill_rect(x + 1, y + 1, kWidth - 2, 28, &kTitleBar);
  qm::shared::text::TextStyle title;
  title.color = kTitle;
  title.size = 12;
  qm::shared::text::draw_text_in_rect(-1, x + 1, y + 1, kWidth - 2, 28, prompt_text::kMovementTitle, &title, 5);
  for (int row = 0; row < kRows; ++row) {
    const int ry = y + row_y(row);
    draw_text_at(x + 14, ry + 3, kLabels[row], kLabel);
    const bool hovered = is_mouse_in(kBoxX, row_y(row), kBoxW, kBoxH);
    renderer->fill_rect(x + kBoxX, ry, kBoxW, kBoxH, &kBox);
    renderer->draw_rect(x + kBoxX, ry, kBoxW, kBoxH, hovered ? &kHover : &kEdge, 1);
    draw_text_centered(x + kBoxX, x + kBoxX + kBoxW, ry + 3, shown_value(row), hovered ? kHover : kValue);
  }
  draw_text_at(x + 14, y + 154, prompt_text::kMovementHint, kHint);
}

bool DialogBox_MovementLab::on_click() {
  int row = 0;
  while (row < kRows && !is_mouse_in(kBoxX, row_y(row), kBoxW, kBoxH)) ++row;
  // The scan stops at the first box under the mouse; reaching kRows means the click fell beside
  // all boxes and is left unhandled.
  if (row == kRows) return false;
  ConfigManager& settings = ConfigManager::get();
  const auto& lab = settings.movementLab;
  switch (row) {
    case 0: {
      // The label shown picks the next step, not the raw numbers: off goes to 70 ms and 80 px,
      // smooth goes to 90 ms and 96 px, and any other label goes to off. A half-life set elsewhere
      // therefore still joins the cycle.
      const char* shown = reject_recovery_label(lab.rejectRecoveryMode, lab.errHalfLifeMs);
      if (std::strcmp(shown, prompt_text::kRecoveryOff) == 0) {
        settings.set_reject_recovery_mode(kRejectRecoveryMode);
        settings.set_err_half_life_ms(kSmoothHalfLifeMs);
        settings.set_err_clamp_px(kSmoothClampPx);
      } else if (std::strcmp(shown, prompt_text::kRecoverySmooth) == 0) {
        settings.set_reject_recovery_mode(kRejectRecoveryMode);
        settings.set_err_half_life_ms(kSmoothestHalfLifeMs);
        settings.set_err_clamp_px(kSmoothestClampPx);
      } else {
        // Only the mode changes here. The stored half-life and clamp stay as they are, and the
        // step out of off overwrites both.
        settings.set_reject_recovery_mode(0);
        // Without recovery nothing decays an offset left behind.
        if (game != nullptr) {
          game->camera.error_x = 0.0f;
          game->camera.error_y = 0.0f;
        }
      }
      break;
    }
    case 1:
      settings.set_stale_suppress(!lab.staleSuppress);
      // Moves predicted under the old rule would be judged by the new one.
      if (game != nullptr) game->pending_moves.clear();
      break;
    case 2:
      settings.set_input_hold_replay(!lab.inputHoldReplay);
      break;
    default:
      settings.set_wall_preblock(!lab.wallPreblock);
      break;
  }
  AudioManager::instance().play_sound(2, 14, 5, 0);
  return true;
}
