// The "Last Seen" panel: while a picture loads the area stays empty, so that
// quick switching between characters never flashes "No map preview".
#include "client/ui/frontend/last_seen_panel.h"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <algorithm>
#include <cstdio>

#include "client/assets/sprite.h"
#include "client/assets/sprite_draw_params.h"
#include "client/core/game.h"
#include "client/core/map_names.h"
#include "client/render/backend.h"
#include "client/render/renderer.h"
#include "client/render/text/styled_text.h"
#include "client/ui/frontend/map_preview.h"
#include "client/ui/frontend/position_marker.h"

namespace qm::client::frontend {

namespace {
constexpr int kAreaWidth = 170;
constexpr int kAreaHeight = 130;
constexpr int kAreaTop = 376;
constexpr char kNoPreviewText[] = "No map preview";
constexpr char kNoMapCaption[] = "---";
constexpr std::uint8_t kCentred = 1 | 4;
}  // namespace

// The smaller ratio wins, so the shape is kept and small pictures grow. A 340 x 130 picture at x0
// 19 gets scale 0.5, size 170 x 65 and position (25, 408), the half pixel being dropped by the
// integer division. A size below 1 returns the all-zero default.
FittedPicture fit_last_seen_picture(int w, int h, int x0) {
  FittedPicture f;
  if (w < 1 || h < 1) return f;
  f.scale = std::min(static_cast<float>(kAreaHeight) / static_cast<float>(h),
                     static_cast<float>(kAreaWidth) / static_cast<float>(w));
  f.width = static_cast<int>(static_cast<float>(w) * f.scale);
  f.height = static_cast<int>(static_cast<float>(h) * f.scale);
  f.x = x0 + 6 + (kAreaWidth - f.width) / 2;
  f.y = kAreaTop + (kAreaHeight - f.height) / 2;
  return f;
}

// Index 34 is frame 34 of sprite 420, index 36 is frame 1 of sprite 455, and index 40 has its own
// sprite 461, where frame 1 is taken if the sprite has one.
ThumbnailChoice last_seen_thumbnail(int map_index, int frame_count) {
  if (map_index < 35) return {420, map_index};
  if (map_index < 38) return {455, map_index - 35};
  return {last_seen_thumbnail_sprite(map_index), frame_count > 1 ? 1 : 0};
}

std::string map_shown_name(const std::string& map_key) {
  // The buffer starts zeroed, so a lookup that writes nothing leaves an empty name and the key is
  // returned.
  char name[kMapDisplayNameMax + 12] = {};
  get_builtin_map_display_name(map_key.c_str(), name);
  return name[0] != '\0' ? std::string(name) : map_key;
}

std::string last_seen_caption(const std::string& map_name, const std::string& display_name,
                              int tile_x, int tile_y) {
  if (map_name.empty()) return kNoMapCaption;
  const std::string& shown = display_name.empty() ? map_name : display_name;
  return shown + " (" + std::to_string(tile_x) + ", " + std::to_string(tile_y) + ")";
}

void draw_last_seen(CGame& game, const LastSeenCharacter& character, float alpha, int slide,
                    const SectionPanelDraw& panel) {
  if (alpha <= 0.01f) return;
  const float a = std::min(alpha, 1.0f);
  // Every x below derives from x0, so the slide moves frame, picture, marker and caption left
  // together.
  const int x0 = 19 - slide;
  if (panel) panel(x0, 356, 182, 168, a);

  auto* renderer = qm::shared::render::get_renderer();
  sf::RenderTarget* target = renderer != nullptr ? renderer->get_back_buffer() : nullptr;

  std::string display;
  // 255 counts as no thumbnail, since only indexes below 128 have one. An empty map name keeps it,
  // and the cast below turns a result of -1 into it as well.
  int index = 255;
  if (!character.map_name.empty()) {
    char name[kMapDisplayNameMax + 12] = {};
    index = static_cast<std::uint8_t>(get_builtin_map_display_name(character.map_name.c_str(), name));
    display = name;
  }

  // Set once the picture area needs nothing more, either drawn or still loading. Without a render
  // target the preview is not even requested and the thumbnail branch decides.
  bool done = false;
  if (target != nullptr && !character.map_name.empty()) {
    int width_tiles = 0;
    int height_tiles = 0;
    bool pending = false;
    const sf::Texture* picture =
        get_map_preview(character.map_name, width_tiles, height_tiles, pending);
    if (picture != nullptr) {
      const FittedPicture f = fit_last_seen_picture(static_cast<int>(picture->getSize().x),
                                                    static_cast<int>(picture->getSize().y), x0);
      sf::Sprite sprite(*picture);
      sprite.setPosition(static_cast<float>(f.x), static_cast<float>(f.y));
      sprite.setScale(f.scale, f.scale);
      sprite.setColor(sf::Color(255, 255, 255, static_cast<sf::Uint8>(a * 255.0f)));
      target->draw(sprite);
      int map_w = 0;
      int map_h = 0;
      // The marker needs the map's size in tiles; when it can't be read, the size that came with
      // the preview is used.
      if (!read_map_size(character.map_name.c_str(), map_w, map_h)) {
        map_w = width_tiles;
        map_h = height_tiles;
      }
      // The renderer is not null here, because target came from it.
      draw_position_marker(*renderer, f.x, f.y, f.width, f.height, map_w, map_h,
                           character.tile_x, character.tile_y, a);
      done = true;
    } else if (pending) {
      done = true;
    }
  }

  if (!done && index >= 128) {
    qm::shared::text::TextStyle style;
    style.color = {100, 100, 100, static_cast<std::uint8_t>(a * 255.0f)};
    style.size = 10;
    qm::shared::text::draw_text_in_rect(0, x0 + 6, 434, 170, 14, kNoPreviewText, &style, kCentred);
  } else if (!done) {
    int frame_count = 0;
    // Indexes below 38 take their frame from the index itself, so the count may stay 0 for them.
    if (index >= 38) {
      if (auto* s = game.sprites.get(static_cast<std::uint64_t>(last_seen_thumbnail_sprite(index)))) {
        frame_count = s->frame_count();
      }
    }
    const ThumbnailChoice choice = last_seen_thumbnail(index, frame_count);
    if (auto* sprite = game.sprites.get(static_cast<std::uint64_t>(choice.sprite))) {
      const auto rect = sprite->frame_rect(choice.frame);
      // A frame without a size is taken as 128 x 128, which fits as 130 x 130 at x0 + 26.
      const int w = rect.width > 0 ? rect.width : 128;
      const int h = rect.height > 0 ? rect.height : 128;
      const FittedPicture f = fit_last_seen_picture(w, h, x0);
      qm::shared::sprite::SpriteDrawParams params;
      params.alpha = a;
      params.scale = f.scale;
      sprite->draw(f.x, f.y, choice.frame, &params);
      int map_w = 0;
      int map_h = 0;
      // No preview size exists on this path, so an unreadable map size means no marker.
      if (renderer != nullptr && read_map_size(character.map_name.c_str(), map_w, map_h)) {
        draw_position_marker(*renderer, f.x, f.y, f.width, f.height, map_w, map_h,
                             character.tile_x, character.tile_y, a);
      }
    }
  }

  qm::shared::text::TextStyle caption;
  caption.color = {200, 200, 200, static_cast<std::uint8_t>(a * 255.0f)};
  caption.size = 10;
  // The caption is drawn in all cases, also while the picture loads, and reads --- when there is
  // no map.
  const std::string text =
      last_seen_caption(character.map_name, display, character.tile_x, character.tile_y);
  qm::shared::text::draw_text_in_rect(0, x0, 509, 182, 14, text.c_str(), &caption, kCentred);
}

}  // namespace qm::client::frontend
