#include "client/ui/hud/currency_icon.h"

#include <algorithm>
#include <cmath>

#include "client/assets/sprite.h"
#include "client/assets/sprite_draw_params.h"
#include "client/core/game.h"
#include "client/core/settings/config_manager.h"
#include "client/render/backend.h"
#include "client/ui/ui_theme.h"
#include "client/windows/items/item.h"

namespace {

constexpr int kIconGap = 3;
constexpr int kGoldItemId = 90;
constexpr int kCoinsItemId = 5950;

const char* currency_image(int type) {
  switch (type) {
    case currency::kMajestic: return "sprites/effects/cur_majestic.png";
    case currency::kEnemyKills: return "sprites/effects/cur_ek.png";
    case currency::kContribution: return "sprites/effects/cur_contribution.png";
    default: return nullptr;
  }
}

constexpr int kMostIconSize = 17;

int item_id_of(int type) {
  switch (type) {
    case currency::kGold: return kGoldItemId;
    case currency::kCoins: return kCoinsItemId;
    default: return 0;
  }
}

// The item picture of a currency with a non-empty frame, or no sprite.
ItemDraw item_icon(const CGame* game, int item_id) {
  if (game == nullptr) return {};
  const CItem* def = game->get_item_config(item_id);
  if (def == nullptr) return {};
  const ItemDraw draw = game->get_item_draw(def->display_id, 2, 0);
  if (draw.sprite == nullptr) return {};
  const qm::shared::sprite::FrameRect frame = draw.sprite->frame_rect(draw.frame);
  if (frame.width == 0 || frame.height == 0) return {};
  return draw;
}

float item_icon_scale(const ItemDraw& draw, int size) {
  return static_cast<float>(size) / static_cast<float>(draw.sprite->frame_rect(draw.frame).height);
}

int item_icon_width(const ItemDraw& draw, int size) {
  const float scaled = static_cast<float>(draw.sprite->frame_rect(draw.frame).width) * item_icon_scale(draw, size);
  return static_cast<int>(std::lround(scaled)) + kIconGap;
}

int draw_item_icon(const CGame* game, int item_id, int x, int centre_y, int size, float opacity) {
  const ItemDraw draw = item_icon(game, item_id);
  if (draw.sprite == nullptr) return 0;
  qm::shared::sprite::SpriteDrawParams params;
  params.alpha = opacity;
  params.scale = item_icon_scale(draw, size);
  // Placed by its corner: the pack picture's own pivot is for the ground.
  params.ignore_pivot = true;
  draw.sprite->draw(x, centre_y - size / 2, draw.frame, &params);
  return item_icon_width(draw, size);
}

// The picture's pixel size, and its width drawn `size` high; false when it
// cannot be read.
bool image_icon_extent(const char* path, int size, std::int32_t& width, std::int32_t& height, float& drawn_w) {
  auto* renderer = qm::shared::render::get_renderer();
  if (path == nullptr || renderer == nullptr || !renderer->get_image_size(path, &width, &height) || height <= 0) {
    return false;
  }
  drawn_w = static_cast<float>(size) * static_cast<float>(width) / static_cast<float>(height);
  return true;
}

int draw_image_icon(const char* path, int x, int centre_y, int size, float opacity) {
  std::int32_t width = 0;
  std::int32_t height = 0;
  float drawn_w = 0.0f;
  if (!image_icon_extent(path, size, width, height, drawn_w)) return 0;
  const qm::shared::render::RgbaColor white{
      255, 255, 255,
      static_cast<std::uint8_t>(std::clamp(opacity, 0.0f, 1.0f) * 255.0f + 0.5f)};
  qm::shared::render::get_renderer()->draw_image(
      path, static_cast<float>(x), static_cast<float>(centre_y) - static_cast<float>(size) * 0.5f, drawn_w,
      static_cast<float>(size), 0, 0, width, height, &white, false, false, nullptr, 0.0f, 0.0f);
  return static_cast<int>(std::lround(drawn_w)) + kIconGap;
}

}  // namespace

int currency_icon_size(int font_size) {
  const int size = font_size > 0 ? font_size : ConfigManager::get().display.uiFontSize;
  return std::min(static_cast<int>(std::lround(static_cast<double>(size) * 14.0 / 12.0)), kMostIconSize);
}

int currency_icon_width(const CGame* game, int type, int size) {
  if (size < 1) return 0;
  if (const int item_id = item_id_of(type); item_id != 0) {
    const ItemDraw draw = item_icon(game, item_id);
    return draw.sprite != nullptr ? item_icon_width(draw, size) : 0;
  }
  std::int32_t width = 0;
  std::int32_t height = 0;
  float drawn_w = 0.0f;
  if (!image_icon_extent(currency_image(type), size, width, height, drawn_w)) return 0;
  return static_cast<int>(std::lround(drawn_w)) + kIconGap;
}

int draw_currency_icon(const CGame* game, int type, int x, int centre_y, int size, float opacity) {
  if (size < 1 || qm::shared::render::get_renderer() == nullptr) return 0;
  // Icons keep their own colours under every theme.
  RecolorScope plain(false);
  if (const int item_id = item_id_of(type); item_id != 0) {
    return draw_item_icon(game, item_id, x, centre_y, size, opacity);
  }
  const char* path = currency_image(type);
  return path == nullptr ? 0 : draw_image_icon(path, x, centre_y, size, opacity);
}
