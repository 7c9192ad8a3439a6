/*
 * Opens the statistics window beside the character window, keeps its figures fresh and turns
 * clicks into page changes. Opening puts the shared store back on the general page and sends a
 * request, whose time then drives the repeats in on_update. The chosen page lives in
 * statistics_store() and not in the window, so opening and clicking both write it there.
 */
#include "client/windows/titles/dialog_box_statistics.h"

#include <algorithm>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/media/audio_manager.h"
#include "client/net/messages.h"
#include "client/render/renderer.h"
#include "client/render/screen_layout.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/skin/window_skin.h"
#include "client/windows/titles/statistics_store.h"
#include "client/world/player/player_record.h"

namespace {

constexpr int kCharacterWindow = 1;
constexpr int kHeaderHeight = 34;
constexpr int kGap = 6;
constexpr int kTabTop = 36;
constexpr int kTabBottom = 55;
constexpr int kTabLeft = 8;
constexpr int kTabRight = 349;
constexpr int kTabWidth = 114;

int screen_width(const CGame* game) {
  if (game != nullptr && game->renderer != nullptr) return game->renderer->get_width();
  return qm::shared::render::get_screen_layout().logical_width;
}
int screen_height(const CGame* game) {
  if (game != nullptr && game->renderer != nullptr) return game->renderer->get_height();
  return qm::shared::render::get_screen_layout().logical_height;
}

}  // namespace

DialogBox_Statistics::DialogBox_Statistics(CGame* owner) : IDialogBox(kId, owner) {
  set_rect(382, 24, kWidth, kHeight);
}

bool DialogBox_Statistics::on_enable(int, std::int64_t, int, const char*) {
  const IDialogBox* character = get_dialog(kCharacterWindow);
  if (character != nullptr && character->enabled) {
    const int sw = screen_width(game);
    const int sh = screen_height(game);
    int left = character->x + character->w + kGap;
    // Right of the character window is tried first, then its left, then the screen edge. With that
    // window at x 500 and 360 wide on a 1024 px screen, left is 866 with 158 px remaining, so this
    // one goes to 134; at x 300 neither side has room and it goes to 0.
    if (sw - left < kWidth) left = character->x < kWidth + kGap + 1 ? 0 : character->x - kWidth - kGap;
    x = static_cast<std::int16_t>(std::clamp(left, 0, std::max(0, sw - kWidth)));
    y = static_cast<std::int16_t>(std::clamp<int>(character->y, 0, std::max(0, sh - kHeight)));
  }
  statistics_store().page = StatisticsStore::kGeneral;
  request_statistics();
  return true;
}

void DialogBox_Statistics::request_statistics() {
  const CPlayer* me = player();
  // Leaving before request_time is set lets the next update past the wait try again, without a new
  // ten second delay.
  if (me == nullptr) return;
  std::uint8_t message[qm::shared::net::kCommonCommandSize] = {};
  make_common_command(message, kRequestCommand, me->x, me->y, 0);
  send_message(message, sizeof message, false);
  request_time = static_cast<std::int32_t>(qm::shared::get_time_ms());
}

void DialogBox_Statistics::on_update() {
  // The request time is 32 bits wide: measured modulo 2^32 the wait stays
  // right when the clock passes 2^31 ms (about 25 days of play).
  const auto now = static_cast<std::uint32_t>(qm::shared::get_time_ms());
  const auto waited = static_cast<std::int32_t>(now - static_cast<std::uint32_t>(request_time));
  if (waited > kRefreshAfterMs) request_statistics();
}

bool DialogBox_Statistics::on_click() {
  const int rx = scaled_mouse_x() - x;
  const int ry = scaled_mouse_y() - y;
  const auto close_rect = window_close_button_rect(kWidth, kHeaderHeight);
  if (rx >= close_rect.x && rx < close_rect.x + close_rect.width && ry >= close_rect.y &&
      ry < close_rect.y + close_rect.height) {
    close();
    return true;
  }
  if (ry < kTabTop || ry > kTabBottom || rx < kTabLeft || rx > kTabRight) return false;
  // Tabs are 114 px wide from x 8, so rx 121 is page 0 and rx 122 is page 1.
  const int page = std::min((rx - kTabLeft) / kTabWidth, StatisticsStore::kEvents);
  StatisticsStore& store = statistics_store();
  if (store.page != page) {
    store.page = page;
    AudioManager::instance().play_sound(2, 14, 5, 0);
  }
  // A click on the page already shown is consumed too, without a sound.
  return true;
}
