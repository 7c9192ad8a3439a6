// Small helpers the chat window and many other windows share: the opacity
// guard, the sprite cache lookup, prefix fitting at the chat size, the
// sender-name test and the chat menus' drawing; the "{}" filler is in
// format_short.h.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "client/render/render_types.h"

namespace qm::shared::render {
class IRenderer;
}
namespace qm::shared::sprite {
class ISprite;
}

// Puts the interface opacity factor back to `saved` and returns it.
float restore_draw_alpha(float saved);

// Sets the opacity factor to the saved one times `opacity` for the scope and
// restores it on every way out.
class ScopedDrawAlpha {
 public:
  explicit ScopedDrawAlpha(float opacity);
  ~ScopedDrawAlpha();
  ScopedDrawAlpha(const ScopedDrawAlpha&) = delete;
  ScopedDrawAlpha& operator=(const ScopedDrawAlpha&) = delete;

 private:
  float saved_;
};

using SpriteCache = std::unordered_map<std::uint64_t, qm::shared::sprite::ISprite*>;
// Null when the key is absent; nothing is inserted.
qm::shared::sprite::ISprite* find_sprite_in_cache(const SpriteCache& cache, std::uint64_t key);

// Byte length of the longest prefix of `text` that fits `max_width` at the
// chat size of `font`; never splits a UTF-8 sequence.
int fit_text_prefix(int font, std::string_view text, int max_width);

// Index of the colon after the sender's name ("Ann: hi" gives 3); 0 when the
// text does not open with a name. Emoji codes such as ":smile:" are no colon.
int sender_name_length(std::string_view text);

// Draws a whole image file scaled to w x h, white, at 255 x opacity.
struct UiImage {
  const char* path = nullptr;
  std::int32_t width = 0;
  std::int32_t height = 0;
};
void draw_ui_image(qm::shared::render::IRenderer* renderer, const UiImage& image, int x, int y, int w, int h,
                   float opacity);
// The chat menus' box: a dark fill one pixel in and a teal outline.
void draw_menu_box(qm::shared::render::IRenderer* renderer, int x, int y, int w, int h);
// A menu line in the chat font (11 px, or 12 px in the default font), shadowed.
void draw_menu_text(int x, int y, std::string_view text, qm::shared::render::RgbaColor colour, float opacity);
