#include "client/core/game_screen.h"

#include "client/assets/sprite.h"
#include "client/core/game.h"
#include "client/render/screen_layout.h"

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
  return ScreenPoint{(layout.logical_width - width) / 2, (layout.logical_height - height) / 2};
}
