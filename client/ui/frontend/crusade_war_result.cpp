#include "client/ui/frontend/crusade_war_result.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "client/assets/clock.h"
#include "client/core/game_mode_manager.h"
#include "client/media/audio_manager.h"
#include "client/render/backend.h"
#include "client/render/screen_layout.h"
#include "client/render/text/styled_text.h"
#include "client/ui/cc/draw_primitives.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/hud/currency_icon.h"
#include "client/ui/hud/hud_paint.h"
#include "client/ui/skin/skin_controls.h"
#include "client/ui/skin/window_skin.h"
#include "client/ui/title_text.h"
#include "client/ui/ui_theme.h"

using cc::Rgba;

namespace {

constexpr int kHeaderH = 34;
constexpr int kKeyEnter = 13;
constexpr int kKeyEscape = 27;

bool inside(int px, int py, int x, int y, int w, int h) {
  return px >= x && px < x + w && py >= y && py < y + h;
}

constexpr int kRulePieces = 24;
constexpr float kFadeInMs = 200.0f;
constexpr const char* kGlowImage = "sprites/effects/cmdr_glow.png";
constexpr int kGlowSourceSide = 128;
constexpr int kGlowSide = 180;
constexpr std::uint8_t kGlowAlpha = 56;
constexpr int kIconSize = 14;

void draw_fading_rule(int centre_x, int y, int length) {
  for (int i = 0; i < kRulePieces; ++i) {
    const int from = centre_x - length / 2 + length * i / kRulePieces;
    const int to = centre_x - length / 2 + length * (i + 1) / kRulePieces;
    const int alpha = Overlay_CrusadeWarResult::fading_rule_alpha(i);
    cc::fill(from, y, to - from, 1, Rgba{246, 220, 147, static_cast<std::uint8_t>(alpha)});
  }
}

}  // namespace

int Overlay_CrusadeWarResult::fading_rule_alpha(int piece) {
  const double t = 2.0 * (piece + 0.5) / kRulePieces - 1.0;
  return static_cast<int>(230.0 * (1.0 - std::fabs(t)));
}

Overlay_CrusadeWarResult::Outcome Overlay_CrusadeWarResult::outcome_of(std::uint8_t value) {
  if (value == 1) return {"Victory", "Your nation has prevailed in the war.", 240, 208, 137};
  if (value == 2) return {"Defeat", "Your nation has lost the war.", 214, 84, 70};
  return {"Draw", "The war ended in stalemate.", 200, 204, 214};
}

void Overlay_CrusadeWarResult::on_initialize() {
  const auto& layout = qm::shared::render::get_screen_layout();
  mouse_was_down = false;
  dragging = false;
  window_x = (layout.logical_width - kCrusadeResultW) / 2;
  window_y = (layout.logical_height - kCrusadeResultH) / 2;
  opened_ms = qm::shared::get_time_ms();
}

void Overlay_CrusadeWarResult::set_result(std::uint8_t outcome, int contribution, int exp,
                                          int construction, bool eligible) {
  result = outcome;
  war_contribution = contribution;
  exp_reward = exp;
  construction_points = construction;
  prize_eligible = eligible;
}

void Overlay_CrusadeWarResult::on_update() {
  const auto* input = qm::shared::render::get_input();
  const bool left = input != nullptr && input->is_mouse_down_this_frame(0);
  if (input != nullptr && input->is_mouse_down_this_frame(1)) {
    GameModeManager::instance().clear_overlay();
    return;
  }
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  const bool pressed = left && !mouse_was_down;
  mouse_was_down = left;
  if (!left) dragging = false;
  if (dragging) {
    const auto& layout = qm::shared::render::get_screen_layout();
    window_x = std::clamp(mx - drag_dx, 0, std::max(0, layout.logical_width - kCrusadeResultW));
    window_y = std::clamp(my - drag_dy, 0, std::max(0, layout.logical_height - kCrusadeResultH));
    return;
  }
  if (!pressed) return;
  const qm::shared::render::IntRect close =
      window_close_button_rect(static_cast<float>(kCrusadeResultW), static_cast<float>(kHeaderH));
  if (inside(mx, my, window_x + close.x, window_y + close.y, close.width, close.height) ||
      inside(mx, my, window_x + 105, window_y + 192, 120, 24)) {
    AudioManager::instance().play_sound(2, 14, 5, 0);
    GameModeManager::instance().clear_overlay();
    return;
  }
  if (inside(mx, my, window_x, window_y, kCrusadeResultW, kHeaderH)) {
    dragging = true;
    drag_dx = mx - window_x;
    drag_dy = my - window_y;
  }
}

bool Overlay_CrusadeWarResult::on_key_down(int key) {
  if (key != kKeyEscape && key != kKeyEnter) return false;
  GameModeManager::instance().clear_overlay();
  return true;
}

float Overlay_CrusadeWarResult::fade_in(std::int64_t now_ms) const {
  const float t = static_cast<float>(now_ms - opened_ms) / kFadeInMs;
  return std::clamp(t, 0.0f, 1.0f);
}

void Overlay_CrusadeWarResult::on_render() {
  const UiOpacityScope fading(fade_in(qm::shared::get_time_ms()));
  auto* renderer = qm::shared::render::get_renderer();
  const int x0 = window_x;
  const int y0 = window_y;
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  const qm::shared::render::IntRect close =
      window_close_button_rect(static_cast<float>(kCrusadeResultW), static_cast<float>(kHeaderH));
  const bool close_hovered =
      inside(mx, my, x0 + close.x, y0 + close.y, close.width, close.height);
  if (renderer != nullptr) {
    draw_window_body(renderer, x0, y0, kCrusadeResultW, kCrusadeResultH, true);
    draw_window_header(renderer, x0, y0, kCrusadeResultW, "Crusade War Ended", close_hovered,
                       kHeaderH, true, nullptr);
  }
  const Outcome o = outcome_of(result);
  const Rgba colour{o.r, o.g, o.b, 255};
  const Rgba body{217, 209, 194, 255};
  if (renderer != nullptr) {
    // The glow rises behind the word but stays below the header band.
    const RecolorScope own_colours(false);
    renderer->push_scissor(x0 + 10, y0 + 24, 310, 80);
    const qm::shared::render::RgbaColor tint{o.r, o.g, o.b, kGlowAlpha};
    renderer->draw_image(kGlowImage, static_cast<float>(x0 + 75), static_cast<float>(y0 - 26),
                         static_cast<float>(kGlowSide), static_cast<float>(kGlowSide), 0, 0,
                         kGlowSourceSide, kGlowSourceSide, &tint, false, false, nullptr, 0.0f,
                         0.0f);
    renderer->pop_scissor();
  }
  const std::string word = to_upper_title(o.word);
  cc::text_in(-3, x0, y0 + 50, kCrusadeResultW, 28, word.c_str(), colour, 24, 1 | 4, 3);
  const int word_w =
      static_cast<int>(qm::shared::text::measure_text(-3, word.c_str(), 24, false) & 0xFFFFFFFFu);
  draw_fading_rule(x0 + 165, y0 + 46, word_w + 60);
  draw_fading_rule(x0 + 165, y0 + 81, word_w + 60);
  cc::text_in(-4, x0, y0 + 87, kCrusadeResultW, 16, o.message, body, 12, 1 | 4, 3);
  cc::fill(x0 + 22, y0 + 107, 286, 1, Rgba{212, 166, 74, 77});
  const Rgba gold{227, 191, 108, 255};
  struct Row {
    const char* label;
    std::string value;
    Rgba colour;
  };
  const Row rows[] = {
      {"War Contribution", "+" + std::to_string(war_contribution), gold},
      {"EXP Reward", "+" + std::to_string(exp_reward), gold},
      {"Construction Pts", "+" + std::to_string(construction_points), gold},
      {"Prize Eligible", prize_eligible ? "YES" : "NO",
       prize_eligible ? Rgba{159, 224, 138, 255} : Rgba{141, 135, 125, 255}},
  };
  for (int i = 0; i < 4; ++i) {
    const int y = y0 + 107 + 19 * i;
    int label_x = x0 + 30;
    if (i == 0) {
      label_x += draw_currency_icon(game, currency::kContribution, x0 + 28, y + 8, kIconSize, 1.0f);
    }
    cc::text_in(-4, label_x, y, x0 + 300 - label_x, 16, rows[i].label, body, 12, 4, 3);
    cc::text_in(-4, x0 + 180, y, 120, 16, rows[i].value.c_str(), rows[i].colour, 12, 2 | 4, 3);
    cc::fill(x0 + 22, y + 17, 286, 1, Rgba{212, 166, 74, 31});
  }
  const bool hovered = inside(mx, my, x0 + 105, y0 + 192, 120, 24);
  const auto* input = qm::shared::render::get_input();
  const bool held = hovered && input != nullptr && input->is_mouse_down_this_frame(0);
  Rgba label = body;
  if (renderer != nullptr) {
    label = draw_skin_button_bg(renderer, x0 + 105, y0 + 192, 120, 24, hovered, held, true, false);
  }
  if (hovered) label = Rgba{244, 220, 158, 255};
  cc::text_in(-4, x0 + 105, y0 + 192, 120, 24, "Continue", label, 12, 1 | 4);
}
