#include "client/ui/hud/currency_icon.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "client/assets/sprite.h"
#include "client/assets/sprite_draw_params.h"
#include "client/core/game.h"
#include "client/core/settings/config_manager.h"
#include "client/render/backend.h"
#include "client/ui/hud/currency_words.h"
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

// Half away from zero, without the library call: every price on screen
// rounds a few of these each frame.
int round_half_away(double v) { return v >= 0.0 ? static_cast<int>(v + 0.5) : -static_cast<int>(-v + 0.5); }

int item_id_of(int type) {
  switch (type) {
    case currency::kGold: return kGoldItemId;
    case currency::kCoins: return kCoinsItemId;
    default: return 0;
  }
}

int draw_item_icon(const CurrencyItemIcon& icon, int x, int centre_y, int size, float opacity) {
  qm::shared::sprite::SpriteDrawParams params;
  params.alpha = opacity;
  params.scale = icon.scale;
  // Placed by its corner: the pack picture's own pivot is for the ground.
  params.ignore_pivot = true;
  icon.sprite->draw(x, centre_y - size / 2, icon.frame, &params);
  return icon.width + kIconGap;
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
  // A sliver that rounds to nothing takes no room either, as its width says.
  const int drawn = round_half_away(drawn_w);
  if (drawn <= 0) return 0;
  const qm::shared::render::RgbaColor white{
      255, 255, 255,
      static_cast<std::uint8_t>(std::clamp(opacity, 0.0f, 1.0f) * 255.0f + 0.5f)};
  qm::shared::render::get_renderer()->draw_image(
      path, static_cast<float>(x), static_cast<float>(centre_y) - static_cast<float>(size) * 0.5f, drawn_w,
      static_cast<float>(size), 0, 0, width, height, &white, false, false, nullptr, 0.0f, 0.0f);
  return drawn + kIconGap;
}

}  // namespace

int currency_icon_size(int font_size) {
  const int size = font_size > 0 ? font_size : ConfigManager::get().display.uiFontSize;
  // 14/12 of a positive size rounded half up, in integers: every price measured
  // asks for it.
  if (size > 0 && size < (1 << 27)) return std::min((7 * size + 3) / 6, kMostIconSize);
  return std::min(round_half_away(static_cast<double>(size) * 14.0 / 12.0), kMostIconSize);
}

int currency_icon_baseline(int y, int font_size) {
  const int size = font_size > 0 ? font_size : ConfigManager::get().display.uiFontSize;
  return y + round_half_away(static_cast<double>(size) * 0.54);
}

CurrencyItemIcon currency_item_icon(const CGame* game, int type, int size) {
  const int item_id = item_id_of(type);
  if (game == nullptr || item_id == 0) return {};
  const CItem* def = game->get_item_config(item_id);
  if (def == nullptr) return {};
  const ItemDraw draw = game->get_item_draw(def->display_id, 2, 0);
  if (draw.sprite == nullptr) return {};
  const qm::shared::sprite::FrameRect frame = draw.sprite->frame_rect(draw.frame);
  if (frame.width == 0 || frame.height == 0) return {};
  CurrencyItemIcon icon;
  icon.sprite = draw.sprite;
  icon.frame = draw.frame;
  // The scale and width follow from the three numbers alone; the last few
  // answers are kept, as every price on screen asks for the same ones and the
  // division chain costs more than the look-ups before it.
  struct Scaled {
    int frame_w = -1;
    int frame_h = -1;
    int size = -1;
    float scale = 0.0f;
    int width = 0;
  };
  static std::array<Scaled, 4> known;
  static std::size_t next = 0;
  for (const Scaled& k : known) {
    if (k.frame_w == frame.width && k.frame_h == frame.height && k.size == size) {
      icon.scale = k.scale;
      icon.width = k.width;
      return icon;
    }
  }
  icon.scale = static_cast<float>(size) / static_cast<float>(frame.height);
  icon.width = round_half_away(static_cast<double>(static_cast<float>(frame.width) * icon.scale));
  known[next] = {frame.width, frame.height, size, icon.scale, icon.width};
  next = (next + 1) % known.size();
  return icon;
}

int currency_icon_width(const CGame* game, int type, int size) {
  if (type == 0 || size < 1) return 0;
  if (item_id_of(type) != 0) {
    const CurrencyItemIcon icon = currency_item_icon(game, type, size);
    return icon.sprite != nullptr ? icon.width + kIconGap : 0;
  }
  std::int32_t width = 0;
  std::int32_t height = 0;
  float drawn_w = 0.0f;
  if (!image_icon_extent(currency_image(type), size, width, height, drawn_w)) return 0;
  const int drawn = round_half_away(drawn_w);
  return drawn > 0 ? drawn + kIconGap : 0;
}

int draw_currency_icon(const CGame* game, int type, int x, int centre_y, int size, float opacity) {
  if (type == 0 || size < 1 || qm::shared::render::get_renderer() == nullptr) return 0;
  // Icons keep their own colours under every theme.
  RecolorScope plain(false);
  if (item_id_of(type) != 0) {
    const CurrencyItemIcon icon = currency_item_icon(game, type, size);
    return icon.sprite != nullptr ? draw_item_icon(icon, x, centre_y, size, opacity) : 0;
  }
  const char* path = currency_image(type);
  return path == nullptr ? 0 : draw_image_icon(path, x, centre_y, size, opacity);
}

int draw_currency_icon_in_line(const CGame* game, int type, int x, int y, int font_size) {
  if (type == 0) return 0;
  return draw_currency_icon(game, type, x, currency_icon_baseline(y, font_size), currency_icon_size(font_size), 1.0f);
}

int draw_currency_icon_for_label(const CGame* game, const char* label, int x, int y, int font_size) {
  if (label == nullptr) return 0;
  return draw_currency_icon_in_line(game, currency_type_from_label(label, std::strlen(label)), x, y, font_size);
}
