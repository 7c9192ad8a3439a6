/*
 * Shows the outcome of a login step as a modal card with one OK button. on_initialize copies the
 * result pair from the game once, and that copy decides the rest: codes 'P' and 'S' are drawn as
 * player notices, the others as the card with text from login_result_text. OK and Escape both end
 * in proceed, which runs once and switches to the mode proceed_mode gives. The button lives in the
 * panel and is drawn after the card or notice, so it lies on top.
 */
#include "client/ui/frontend/login_result_overlay.h"

#include <cstdio>
#include <memory>

#include "client/core/game.h"
#include "client/gm/notices/notice_card.h"
#include "client/gm/notices/notice_text.h"
#include "client/media/audio_manager.h"
#include "client/render/backend.h"
#include "client/render/renderer.h"
#include "client/render/screen_layout.h"
#include "client/render/text/styled_text.h"
#include "client/ui/cc/button.h"
#include "client/ui/frontend/login_result.h"

namespace {

using qm::shared::render::RgbaColor;

constexpr int kOkId = 1;
constexpr int kCardWidth = 360;
constexpr int kCardHeight = 180;

// The text box spans the full card width at x, so callers pass the card's left edge and choose
// only the row.
void card_line(int x, int y, int height, const char* text, const RgbaColor& colour) {
  qm::shared::text::TextStyle style;
  style.color = colour;
  qm::shared::text::draw_text_in_rect(0, x, y, kCardWidth, height, text, &style, 1);
}

bool notice_code(char code) { return code == 'P' || code == 'S'; }

}  // namespace

// The button's click handler holds this overlay's pointer, so the children are destroyed before
// the overlay's own members go.
Overlay_LogResMsg::~Overlay_LogResMsg() { panel_.destroy_children(); }

void Overlay_LogResMsg::on_initialize() {
  if (game != nullptr) {
    const auto& code = game->login_result_code;
    next_mode_code_ = code[0];
    // The second character is read only when the first is not NUL; an empty pair gives an empty
    // message code too.
    result_code_ = code[0] != '\0' ? code[1] : '\0';
  }
  AudioManager::instance().stop_sound(2, 38);
  const auto& layout = qm::shared::render::get_screen_layout();
  panel_.set_rect(0, 0, layout.logical_width, layout.logical_height);
  panel_.set_focus_follows_mouse(false);
  panel_.set_submit_id(kOkId);

  // Relative to the card, 125 + 110 + 125 makes the width of 360, so the button is centred, and
  // 140 puts it inside the footer. On an 800 by 600 screen the card starts at 220, 210 and the
  // button at 345, 350.
  cc::rectangle r{(layout.logical_width - kCardWidth) / 2 + 125,
                  (layout.logical_height - kCardHeight) / 2 + 140, 110, 30};
  // Notices have their own layout, so the clickable area moves to where the notice has its button.
  // This needs result_code_, which is why the pair is read first.
  if (notice_code(result_code_)) {
    const gm_notices::NoticeRect b = gm_notices::notice_button_rect();
    r = cc::rectangle{b.x, b.y, b.w, b.h};
  }
  auto ok = std::make_unique<cc::button>(kOkId, r);
  ok->set_click_feedback([] { AudioManager::instance().play_sound(2, 14, 5, 0); });
  ok->set_on_click([this](int) { proceed(); });
  // True for the plain card. For notices the draw handler does nothing, but the control still
  // takes clicks and focus. The value is captured by copy, so it stays as it was when the button
  // was made.
  const bool draws_itself = !notice_code(result_code_);
  ok->set_on_draw([draws_itself](const cc::control& button) {
    if (!draws_itself) return;
    const cc::rectangle at = button.screen_rect();
    draw_result_ok_button(qm::shared::render::get_renderer(), at.x, at.y, at.w, at.h,
                          button.is_highlighted());
  });
  panel_.append_child(std::move(ok));
  panel_.set_focus_order({kOkId});
  panel_.set_focus(kOkId);
  feed_panel_input(panel_);
}

void Overlay_LogResMsg::on_update() {
  update_panel(panel_);
  if (panel_.escape_pressed()) proceed();
}

void Overlay_LogResMsg::proceed() {
  // The OK button and Escape can both call this; the flag lets only the first change the mode.
  if (proceeded_) return;
  proceeded_ = true;
  if (game == nullptr) return;
  // Leaving a 'P' notice clears the stored duration before the mode switch.
  if (result_code_ == 'P') game->ban_duration_s = 0;
  game->change_game_mode(qm::client::frontend::proceed_mode(next_mode_code_, result_code_));
}

PlayerNotice Overlay_LogResMsg::suspension_notice() const {
  PlayerNotice notice;
  notice.kind = 1;
  if (game == nullptr) return notice;
  // A permanent ban is passed as 0, so a timed one whose duration is 0 is passed as 1 to keep the
  // two apart; any other duration goes through unchanged.
  notice.duration_s = game->ban_permanent ? 0
                      : game->ban_duration_s == 0 ? 1
                                                  : game->ban_duration_s;
  notice.ends_at = game->ban_ends_at;
  // Zero duration is what marks a suspension, and it is tested on the game's own value, not on the
  // 1 that may have been put in the notice.
  notice.suspended = game->ban_duration_s == 0;
  notice.gm_name = std::string(game->ban_gm());
  // The first line of the ban text becomes the reason and the rest the detail.
  auto [reason, detail] = gm_notices::split_first_line(game->ban_text);
  notice.reason = std::move(reason);
  notice.detail = std::move(detail);
  return notice;
}

void Overlay_LogResMsg::on_render() {
  qm::shared::render::IRenderer* renderer = qm::shared::render::get_renderer();
  if (result_code_ == 'P') {
    gm_notices::draw_player_notice(renderer, suspension_notice(), true);
  } else if (result_code_ == 'S') {
    if (game != nullptr) gm_notices::draw_player_notice(renderer, game->server_closed_notice, true);
  } else {
    draw_result_card(renderer);
  }
  panel_.draw();
}

void Overlay_LogResMsg::draw_result_card(qm::shared::render::IRenderer* renderer) const {
  const auto& layout = qm::shared::render::get_screen_layout();
  const int x = (layout.logical_width - kCardWidth) / 2;
  const int y = (layout.logical_height - kCardHeight) / 2;
  // Without a renderer the shapes are skipped, but the text calls below still run, as they do not
  // use this pointer.
  if (renderer != nullptr) {
    const RgbaColor shade{0, 0, 0, 130};
    renderer->fill_rect(0, 0, layout.logical_width, layout.logical_height, &shade);
    // Five outlines, each a pixel further in and fainter than the last: from 370 by 190 at alpha
    // 28 and radius 13 to 362 by 182 at alpha 12 and radius 9, one pixel outside the card's own
    // edge of radius 8.
    for (int k = 0; k < 5; ++k) {
      const RgbaColor glow{80, 60, 30, static_cast<std::uint8_t>(28 - 4 * k)};
      renderer->draw_round_rect(x - 5 + k, y - 5 + k, 370 - 2 * k, 190 - 2 * k, 13 - k, &glow, 1);
    }
    const RgbaColor body{0, 0, 0, 200};
    renderer->fill_round_rect(x, y, kCardWidth, kCardHeight, 8, &body);
    const RgbaColor header{35, 35, 40, 230};
    renderer->fill_rect(x + 1, y + 1, 358, 35, &header);
    const RgbaColor footer{15, 15, 18, 220};
    // The footer starts at row 130 and its 49 rows stop at 179, one short of the card's height, so
    // the border stays visible. The width of 358 leaves a pixel on each side in the same way.
    renderer->fill_rect(x + 1, y + 130, 358, 49, &footer);
    const RgbaColor edge{80, 60, 30, 220};
    renderer->draw_round_rect(x, y, kCardWidth, kCardHeight, 8, &edge, 1);
    const RgbaColor sheen{255, 255, 255, 30};
    renderer->draw_line(x + 1, y + 1, x + 358, y + 1, &sheen, false);
    renderer->draw_line(x, y + 36, x + 359, y + 36, &edge, false);
    renderer->draw_line(x, y + 130, x + 359, y + 130, &edge, false);
  }
  // A year of 0 means no date is known. The test also covers a null game, so the date fields below
  // can be read without checking again.
  const bool has_date = game != nullptr && game->block_until_year != 0;
  const auto text = qm::client::frontend::login_result_text(result_code_, has_date);
  const RgbaColor title_colour = qm::client::frontend::is_error_code(result_code_)
                                     ? RgbaColor{220, 90, 90, 255}
                                     : RgbaColor{200, 168, 55, 255};
  if (text.title != nullptr) card_line(x, y + 14, 14, text.title, title_colour);
  if (renderer != nullptr) {
    const RgbaColor separator{60, 45, 22, 180};
    renderer->fill_rect(x + 120, y + 30, 120, 1, &separator);
  }
  const RgbaColor body_text{230, 230, 230, 255};
  // Body rows are 16 pixels apart, at 54, 70 and 86 below the card's top. A null line takes no
  // row, and next ends on the first free one.
  int next = y + 54;
  for (const char* line : {text.line1, text.line2, text.line3}) {
    if (line == nullptr) continue;
    card_line(x, next, 12, line, body_text);
    next = next == y + 54 ? y + 70 : next + 16;
  }
  // With a date, code 'H' has two body lines, so the date lands on row 86, well above the footer
  // at 130.
  if (result_code_ == 'H' && has_date) {
    char date[80];
    std::snprintf(date, sizeof date, "Block date: Until %dY %dM %dD", game->block_until_year,
                  game->block_until_month, game->block_until_day);
    card_line(x, next, 12, date, body_text);
  }
}

void draw_result_ok_button(qm::shared::render::IRenderer* renderer, int x, int y, int w, int h,
                           bool active) {
  if (renderer != nullptr) {
    // The active look swaps the scheme: gold fill with dark text, against dark fill with gold text
    // when idle.
    const RgbaColor fill = active ? RgbaColor{200, 168, 55, 220} : RgbaColor{60, 50, 25, 180};
    renderer->fill_round_rect(x, y, w, h, 5, &fill);
    const RgbaColor edge{80, 60, 30, 220};
    renderer->draw_round_rect(x, y, w, h, 5, &edge, 2);
    const RgbaColor sheen{255, 255, 255, 30};
    renderer->draw_line(x + 3, y + 1, x + w - 4, y + 1, &sheen, false);
  }
  qm::shared::text::TextStyle style;
  style.color = active ? RgbaColor{20, 20, 24, 255} : RgbaColor{200, 168, 55, 255};
  // Centres the 12-pixel text row in the button: at a height of 30 it starts 9 pixels down.
  qm::shared::text::draw_text_in_rect(0, x, y + (h - 12) / 2, w, 12, "OK", &style, 1);
}
