/*
 * Finds a guild's emblem by its icon code, either as a frame of the icon sheet or as a mark in the
 * cache, and fits it into the caller's box. Both ways first yield a size, share the same scaling
 * and centring, and part again for the draw, where a null sheet means the cached mark.
 */
#include "client/windows/guild/guild_emblem.h"

#include <algorithm>

#include "client/assets/sprite.h"
#include "client/assets/sprite_draw_params.h"
#include "client/core/game.h"
#include "client/core/loading/stages_interface.h"
#include "client/render/backend.h"
#include "client/world/notify/guild_mark_cache.h"

int draw_guild_emblem(CGame* game, const std::string& guild_name, int icon, int centre_x, int centre_y,
                      int box_w, int box_h) {
  if (icon <= 0 || icon > kGuildCustomMark) return 0;
  qm::shared::sprite::ISprite* sheet = nullptr;
  int width = 0;
  int height = 0;
  GuildMarkCache& marks = GuildMarkCache::instance();
  if (icon == kGuildCustomMark) {
    if (!marks.has(guild_name)) {
      marks.request(guild_name, game);
      return 0;
    }
    // The defaults are set first so that they stand where get_info has no size to give.
    width = kGuildMarkDefaultWidth;
    height = kGuildMarkDefaultHeight;
    marks.get_info(guild_name, width, height);
  } else {
    if (game == nullptr) return 0;
    sheet = game->sprites.get(static_cast<std::uint64_t>(qm::loading::kGuildIconKey));
    // Code 5 is frame 4; a code past the sheet's last frame draws nothing.
    if (sheet == nullptr || icon - 1 >= sheet->frame_count()) return 0;
    const qm::shared::sprite::FrameRect frame = sheet->frame_rect(icon - 1);
    width = frame.width;
    height = frame.height;
  }
  if (width <= 0 || height <= 0) return 0;
  // A 40 x 20 frame in a 20 x 20 box gets min(1, 0.5, 1) = 0.5 and is drawn 20 x 10, starting 10
  // left of and 5 above the centre.
  const float scale = std::min({1.0f, static_cast<float>(box_w) / static_cast<float>(width),
                                static_cast<float>(box_h) / static_cast<float>(height)});
  // An empty box fits nothing; a scale of 0 would draw at full size.
  if (scale <= 0.0f) return 0;
  const int drawn_w = static_cast<int>(static_cast<float>(width) * scale);
  const int drawn_h = static_cast<int>(static_cast<float>(height) * scale);
  const int left = centre_x - drawn_w / 2;
  const int top = centre_y - drawn_h / 2;
  if (sheet != nullptr) {
    qm::shared::sprite::SpriteDrawParams params;
    params.scale = scale;
    sheet->draw(left, top, icon - 1, &params);
  } else {
    marks.draw(qm::shared::render::get_renderer(), guild_name, left, top, scale);
  }
  return drawn_w;
}
