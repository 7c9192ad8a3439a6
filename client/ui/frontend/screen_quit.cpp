/*
 * Runs the client's closing sequence: it drops the game connection, rolls the credits over a video
 * or still sprites, then closes the window. on_initialize takes the start time, and on_update and
 * on_render both work from the time elapsed since then, so the roll, the fade and the end stay in
 * step without counters. on_update calls finish when the roll is over or skipped; the flag set
 * there stops later updates from closing again. on_render paints in a fixed order, because each
 * layer covers the one before.
 */
#include "client/ui/frontend/screen_quit.h"

#include <algorithm>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/render/backend.h"
#include "client/render/renderer.h"
#include "client/render/screen_layout.h"
#include "client/render/text/styled_text.h"
#include "client/ui/frontend/credits.h"
#include "client/ui/frontend/front_end_video.h"

namespace {

using qm::shared::render::RgbaColor;
namespace fe = qm::client::frontend;

constexpr char kExitVideo[] = "sprites/login/intermediate_exitgame.mp4";
constexpr int kStillSprite = 55;
constexpr int kKeyEscape = 27;
constexpr int kKeyEnter = 13;

// Must give the same height that draw_credits advances by, since the sum of these decides where
// the roll ends.
int line_height(const std::string& line) {
  return fe::classify_credit_line(line).heading ? fe::kHeadingLineHeight : fe::kPlainLineHeight;
}

// Lines fade in over the bottom 18 % of the screen and out over the top 18 %.
double edge_alpha(int y, int h) {
  // With h = 600 the band is 108 pixels: y = 54 and y = 546 both give 0.5. Positions beyond either
  // edge give 0 instead of a negative alpha.
  const double band = 0.18 * h;
  if (y < band) return std::max(0.0, y / band);
  if (y > h - band) return std::max(0.0, (h - y) / band);
  return 1.0;
}

}  // namespace

Screen_Quit::~Screen_Quit() {
  video_.close();
  credit_lines_.clear();
}

void Screen_Quit::on_initialize() {
  started_ms_ = qm::shared::get_time_ms();
  // The connection goes when this screen opens, not when the window closes.
  if (game != nullptr) game->m_game_socket.reset();
  video_ok_ = video_.open(kExitVideo);
  credit_lines_ = fe::load_credits();
  if (credit_lines_.empty()) credit_lines_ = fe::default_credits();
}

void Screen_Quit::on_update() {
  if (finished_) return;
  const std::int64_t elapsed = qm::shared::get_time_ms() - started_ms_;
  bool skip = false;
  // Presses in the first three seconds are ignored, so the key or click that led here cannot end
  // the screen at once.
  if (elapsed >= kSkippableMs) {
    if (const qm::shared::render::IInput* input = qm::shared::render::get_input()) {
      skip = input->was_key_pressed(kKeyEscape) || input->was_key_pressed(kKeyEnter) ||
             input->was_mouse_pressed(0);
    }
  }
  if (elapsed >= kRollMs || skip) finish();
}

void Screen_Quit::finish() {
  finished_ = true;
  if (game != nullptr) game->change_game_mode(254);
  qm::shared::render::close_window();
}

void Screen_Quit::on_render() {
  const std::int64_t elapsed = qm::shared::get_time_ms() - started_ms_;
  const auto& screen = qm::shared::render::get_screen_layout();
  draw_background(elapsed);
  qm::shared::render::IRenderer* renderer = qm::shared::render::get_renderer();
  if (renderer != nullptr) {
    const RgbaColor dark{0, 0, 0, 90};
    renderer->fill_rect(0, 0, screen.logical_width, screen.logical_height, &dark);
  }
  draw_credits(elapsed);
  if (renderer != nullptr && elapsed < kFadeInMs) {
    // At 200 ms 0.75 is left, an alpha of 191. A negative elapsed time counts as 0, which keeps
    // the alpha within a byte. Painted after the credits, so they come out of the black too.
    const double left = 1.0 - static_cast<double>(std::max<std::int64_t>(elapsed, 0)) / kFadeInMs;
    const RgbaColor black{0, 0, 0, static_cast<std::uint8_t>(left * 255.0)};
    renderer->fill_rect(0, 0, screen.logical_width, screen.logical_height, &black);
  }
  if (game != nullptr) game->draw_version_status();
}

void Screen_Quit::draw_background(std::int64_t elapsed) {
  if (video_ok_) {
    // Clamped before the unsigned cast, where a negative time would become a huge one.
    fe::draw_background_video(video_, static_cast<std::uint32_t>(std::max<std::int64_t>(elapsed, 0)),
                              true);
    return;
  }
  draw_ui_sprite(kStillSprite, 0, 0, 0, false, 0);
  draw_ui_sprite(kStillSprite, 335, 183, 1, false, 0);
}

void Screen_Quit::draw_credits(std::int64_t elapsed) const {
  const auto& screen = qm::shared::render::get_screen_layout();
  const int w = screen.logical_width;
  const int h = screen.logical_height;
  int total = 0;
  for (const std::string& line : credit_lines_) total += line_height(line);
  const double progress = std::min(1.0, static_cast<double>(std::max<std::int64_t>(elapsed, 0)) / kRollMs);
  // The first line starts at the bottom edge and the block ends just above the top. With h = 600
  // and total = 1400, half the time gives y = -400 and the end gives -1400. Longer credits roll
  // faster, not longer.
  double y = h - progress * (h + total);
  for (const std::string& line : credit_lines_) {
    const fe::CreditLine shown = fe::classify_credit_line(line);
    const int height = shown.heading ? fe::kHeadingLineHeight : fe::kPlainLineHeight;
    const int top = static_cast<int>(y);
    // Advanced before the skip test, so blank and off-screen lines still take up their height.
    y += height;
    if (shown.text.empty() || top <= -height || top >= h + height) continue;
    qm::shared::text::TextStyle style;
    style.effect = 5;
    style.size = shown.heading ? 22 : 15;
    style.color = shown.heading ? RgbaColor{245, 215, 110, 255} : RgbaColor{230, 226, 215, 255};
    style.color.a = static_cast<std::uint8_t>(255.0 * edge_alpha(top, h));
    // The draw call takes a C string, so the text is copied into a terminated one.
    const std::string text(shown.text);
    qm::shared::text::draw_text_in_rect(0, 0, top, w, shown.heading ? 26 : 19, text.c_str(), &style, 1);
  }
}
