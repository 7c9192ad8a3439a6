/*
 * Turns the window's simple drawing requests into calls on the renderer, the text functions and
 * the skin controls. Colours arrive as packed words and are converted here, just before each call.
 * The hit tests for buttons and the close button work from the same rectangles as the drawing, so
 * what lights up under the mouse is what a click handler finds with the same numbers. Names and
 * their colours come from ItemTextBuilder, asked anew on each call, and nothing is kept between
 * calls.
 */
#include "client/windows/enchant/enchant_drawing.h"

#include <algorithm>

#include "client/assets/sprite.h"
#include "client/assets/sprite_draw_params.h"
#include "client/core/game.h"
#include "client/render/backend.h"
#include "client/render/renderer.h"
#include "client/render/rgba_word.h"
#include "client/render/text/prepared_text.h"
#include "client/render/text/styled_text.h"
#include "client/ui/skin/skin_controls.h"
#include "client/ui/skin/window_skin.h"
#include "client/windows/items/item.h"
#include "client/windows/items/item_text_builder.h"
#include "client/windows/options/ellipsize_text.h"

namespace enchant_draw {

namespace {

using qm::shared::render::RgbaColor;
using qm::shared::render::rgba;

// Sets only colour and size; the style's other fields keep their defaults.
qm::shared::text::TextStyle style_of(std::uint32_t colour, int size) {
  qm::shared::text::TextStyle style;
  style.color = rgba(colour);
  style.size = size;
  return style;
}

}  // namespace

void text(int x, int y, const char* line, std::uint32_t colour, int size, int font) {
  if (line == nullptr || *line == '\0') return;
  const auto style = style_of(colour, size);
  qm::shared::text::draw_text(font, x, y, line, &style);
}

// The plain style of draw_text_in_rect, without its style copy and effect
// lookup: a bag frame draws dozens of these.
void text_in(int x, int y, int w, int h, const char* line, std::uint32_t colour, std::uint8_t flags, int size,
             int font) {
  if (line == nullptr || *line == '\0') return;
  qm::shared::text::draw_prepared_text_in_rect(qm::shared::text::prepare_font(font), x, y, w, h, line, rgba(colour),
                                               size, flags);
}

// Pass the same size and font as for the drawing, or the width will not fit the text.
int text_width(const char* line, int size, int font) {
  return static_cast<int>(static_cast<std::uint32_t>(qm::shared::text::measure_text(font, line, size, false)));
}

// The top byte of the colour is its alpha, so a word such as 0xC80C0A0A lets the background show
// through. Without a renderer nothing is drawn.
void fill(int x, int y, int w, int h, std::uint32_t colour) {
  if (auto* r = qm::shared::render::get_renderer()) {
    const RgbaColor c = rgba(colour);
    r->fill_rect(x, y, w, h, &c);
  }
}

void frame(int x, int y, int w, int h, std::uint32_t colour) {
  if (auto* r = qm::shared::render::get_renderer()) {
    const RgbaColor c = rgba(colour);
    r->draw_rect(x, y, w, h, &c, 1);
  }
}

void line(int x1, int y1, int x2, int y2, std::uint32_t colour) {
  if (auto* r = qm::shared::render::get_renderer()) {
    const RgbaColor c = rgba(colour);
    r->draw_line(x1, y1, x2, y2, &c, false);
  }
}

// Works out the hover itself, but reports no click: the caller must test the same rectangle in its
// click handler and check there whether the action is allowed.
void button(int x, int y, int w, int h, const std::string& label, int mx, int my, bool enabled, bool active) {
  draw_skin_button(qm::shared::render::get_renderer(), {x, y, w, h}, label.c_str(), over(mx, my, x, y, w, h), enabled,
                   active);
}

bool over_close(int x, int y, int w, int header, int mx, int my) {
  // The rectangle is relative to the window's corner, hence the added x and y below.
  const qm::shared::render::IntRect close = window_close_button_rect(static_cast<float>(w), static_cast<float>(header));
  return over(mx, my, x + close.x, y + close.y, close.width, close.height);
}

void window_frame(int x, int y, int w, int h, const char* title, int header, int mx, int my) {
  auto* r = qm::shared::render::get_renderer();
  // The body goes first, since the title bar is drawn over its top.
  draw_window_body(r, static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h), true);
  draw_window_header(r, static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), title,
                     over_close(x, y, w, header, mx, my), static_cast<float>(header), true, nullptr);
}

void item_picture(const CGame& game, const CItem& item, int cx, int cy, int side) {
  const CItem* definition = game.get_item_config(item.id);
  if (definition == nullptr) return;
  // Gender 2 picks variant 1; all other values pick 0.
  const ItemDraw picture = game.get_item_draw(definition->display_id, 2, definition->gender == 2 ? 1 : 0);
  if (picture.sprite == nullptr) return;
  const auto rect = picture.sprite->frame_rect(picture.frame);
  // An empty frame would make the scale below divide by zero.
  if (rect.width <= 0 || rect.height <= 0) return;
  // The 1.0 stops small pictures from being enlarged. A frame of 200 by 50 with a side of 100
  // gives min(1, 0.5, 2) = 0.5 and is drawn 100 by 25.
  const float scale = std::min({1.0f, static_cast<float>(side) / static_cast<float>(rect.width),
                                static_cast<float>(side) / static_cast<float>(rect.height)});
  qm::shared::sprite::SpriteDrawParams params;
  params.scale = scale;
  // The position passed to draw is the picture's top left corner worked out from its size, so the
  // sprite's own pivot must not shift it.
  params.ignore_pivot = true;
  // Colour 0 means untinted; other values index the game's palette.
  if (item.colour != 0) {
    const auto& entry = game.palette[item.colour];
    params.tint = true;
    params.tint_r = entry[0];
    params.tint_g = entry[1];
    params.tint_b = entry[2];
  }
  const int w = static_cast<int>(static_cast<float>(rect.width) * scale);
  const int h = static_cast<int>(static_cast<float>(rect.height) * scale);
  // With 100 by 25 centred on (142, 230) the corner is (92, 218), as the halves round down.
  picture.sprite->draw(cx - w / 2, cy - h / 2, picture.frame, &params);
}

std::uint32_t name_colour(const CItem& item, std::uint32_t plain) {
  const ItemNameText name = ItemTextBuilder::instance().item_display_name(item);
  if (name.epic) return kEpic;
  return name.highlighted ? kHighlighted : plain;
}

// Measures in font 0 at kTextSize, the defaults of text and text_in. Drawn larger, the result
// could exceed the width.
std::string shown_name(const CItem& item, int width) {
  return ellipsize_text(ItemTextBuilder::instance().item_display_name(item).text, 0, kTextSize, width);
}

}  // namespace enchant_draw
