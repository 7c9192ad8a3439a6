/*
 * Gives screens shared help with centring sprites, feeding panels and drawing. Panels get input as
 * snapshots, and a flag kept between updates decides when a snapshot is only a new baseline.
 */
#include "client/core/game_screen.h"

#include "client/assets/clock.h"
#include "client/assets/sprite.h"
#include "client/core/game.h"
#include "client/render/screen_layout.h"
#include "client/ui/cc/panel.h"
#include "client/ui/cc/ui_input.h"

ScreenPoint IGameScreen::centre_ui_sprite(int sprite_id, int frame) const {
  int width = 0;
  int height = 0;
  const qm::shared::sprite::ISprite* sprite =
      game != nullptr && sprite_id >= 0 ? game->sprites.get(static_cast<std::uint64_t>(sprite_id)) : nullptr;
  if (sprite != nullptr && sprite->is_loaded() && frame >= 0 && frame < sprite->frame_count()) {
    const qm::shared::sprite::FrameRect rect = sprite->frame_rect(frame);
    width = rect.width;
    height = rect.height;
  }
  const auto& layout = qm::shared::render::get_screen_layout();
  // An 800-wide screen and a 200-wide frame give x = 300; with size zero the result is the
  // screen's midpoint.
  return ScreenPoint{(layout.logical_width - width) / 2, (layout.logical_height - height) / 2};
}

void IGameScreen::prime_panel_input(cc::panel& panel) { panel.reset_input(cc::snapshot_ui_input()); }

void IGameScreen::update_panel(cc::panel& panel) {
  const cc::UiInput snapshot = cc::snapshot_ui_input();
  // Resets while input is suppressed and once more when it returns. The flag starts true, so a
  // screen's first update resets too.
  if (snapshot.suppressed || was_suppressed != snapshot.suppressed) panel.reset_input(snapshot);
  was_suppressed = snapshot.suppressed;
  panel.update(snapshot, static_cast<std::uint32_t>(qm::shared::get_time_ms()));
}

void IGameScreen::draw_ui_sprite(int key, int x, int y, int frame, bool no_colour_key,
                                 int translucent) {
  // The key is narrowed to one byte below; without this check 256 would draw sprite 0.
  if (game == nullptr || key < 0 || key > 255) return;
  game->draw_ui_sprite(static_cast<std::uint8_t>(key), x, y, frame, no_colour_key, translucent);
}
