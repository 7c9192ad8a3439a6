// The detail poster: portrait, titles, chips, stars, progress and reward
// rows, and the two buttons the window's click answers.
#include "client/windows/bounties/wanted_detail.h"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderTarget.hpp>

#include <array>
#include <cmath>
#include <string>

#include "client/assets/sprite.h"
#include "client/assets/sprite_draw_params.h"
#include "client/core/game.h"
#include "client/render/backend.h"
#include "client/render/renderer.h"
#include "client/render/text/font_table.h"
#include "client/render/text/styled_text.h"
#include "client/windows/arena/arena_kit.h"
#include "client/windows/bounties/wanted_entry.h"
#include "client/windows/bounties/wanted_list_texts.h"
#include "client/windows/bounties/wanted_poster.h"
#include "client/windows/bounties/wanted_poster_kit.h"
#include "client/ui/frontend/login_look/front_end_text.h"
#include "client/windows/options/format_thousands.h"

namespace {

// Paints the detail view of one outlaw in a single pass, keeping no state between frames. After
// the shadow, panel and portrait, a running height called line walks down the right column through
// name, chips, stars, progress bar and rows, so changing one step moves what follows it. The two
// buttons sit at fixed offsets and only show hover here; the wanted list window tests the clicks
// against its own copy of their rectangles.
constexpr int kTitleFont = -3;
constexpr int kBodyFont = -4;
constexpr float kColumnW = 231.0f;
constexpr std::uint64_t kEmblemSprite = 96;
constexpr float kEmblemScale = 0.9f;

constexpr std::uint32_t kShadowTop = 0x78000000;
constexpr std::uint32_t kShadowBottom = 0xA0000000;
constexpr std::uint32_t kPanelTop = 0xFFE2CFA6;
constexpr std::uint32_t kPanelBottom = 0xFFC6AB78;
constexpr std::uint32_t kPanelFrame = 0xFF4B3418;
constexpr std::uint32_t kRed = 0xFF6B1D12;
constexpr std::uint32_t kDark = 0xFF2A1D10;
constexpr std::uint32_t kInk = 0xFF4A3420;
constexpr std::uint32_t kChipFill = 0x32FFFFFF;
constexpr std::uint32_t kChipFrame = 0xFF8A6C40;
constexpr std::uint32_t kStarOn = 0xFF8C1D12;
constexpr std::uint32_t kStarOff = 0x408C1D12;
constexpr std::uint32_t kHairline = 0x406E5028;
constexpr std::uint32_t kBarBack = 0x2E503719;
constexpr std::uint32_t kBarFill = 0xFF962D1A;
constexpr std::uint32_t kAddHover = 0xFF962818;
constexpr std::uint32_t kAdd = 0xFF7A1C10;
constexpr std::uint32_t kBackHover = 0xFF623E20;
constexpr std::uint32_t kBack = 0xFF4B2F17;
constexpr std::uint32_t kButtonFrame = 0xFF2B1A0B;
constexpr std::uint32_t kButtonText = 0xFFF3E2BD;

// Each cast keeps the low eight bits after the shift, so 0xFF6B1D12 becomes red 107, green 29,
// blue 18 and alpha 255.
sf::Color sf_colour(std::uint32_t argb) {
  return sf::Color(static_cast<sf::Uint8>(argb >> 16), static_cast<sf::Uint8>(argb >> 8),
                   static_cast<sf::Uint8>(argb), static_cast<sf::Uint8>(argb >> 24));
}

// SFML draws a positive outline outside the shape, so the shape shrinks by the thickness on each
// side to keep the frame within w by h: the 446 by 327 panel with a frame of 2 becomes a 442 by
// 323 shape. A fill of 0 is fully transparent and leaves just the frame.
void box(sf::RenderTarget& target, float x, float y, float w, float h, std::uint32_t fill, std::uint32_t frame,
         float thickness) {
  sf::RectangleShape shape({w - 2.0f * thickness, h - 2.0f * thickness});
  shape.setPosition(x + thickness, y + thickness);
  shape.setFillColor(sf_colour(fill));
  shape.setOutlineColor(sf_colour(frame));
  shape.setOutlineThickness(thickness);
  target.draw(shape);
}

void text(int font, float x, float y, const std::string& line, std::uint32_t colour, int size, bool bold) {
  auto style = argb_text_style(colour, 0, size);
  style.bold = bold ? 1 : 0;
  qm::shared::text::draw_text(font_for_text(font, line.c_str()), static_cast<int>(std::lround(x)),
                              static_cast<int>(std::lround(y)), line.c_str(), &style);
}

void text_in(int font, float x, float y, float w, float h, const std::string& line, std::uint32_t colour, int size,
             bool bold, std::uint8_t flags) {
  auto style = argb_text_style(colour, 0, size);
  style.bold = bold ? 1 : 0;
  qm::shared::text::draw_text_in_rect(font_for_text(font, line.c_str()), static_cast<int>(std::lround(x)),
                                      static_cast<int>(std::lround(y)), static_cast<int>(std::lround(w)),
                                      static_cast<int>(std::lround(h)), line.c_str(), &style, flags);
}

int text_width(int font, const std::string& line, int size) {
  return static_cast<int>(qm::shared::text::measure_text(font_for_text(font, line.c_str()), line.c_str(), size, false) &
                          0xFFFFFFFFu);
}

// Translation comes first, so the capitals apply to the text that is shown. Only a to z change;
// the bytes of other UTF-8 letters stay as they are.
std::string upper(const char* word) {
  std::string out = qm::shared::text::translate_text(word);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

bool inside(int mx, int my, float x, float y, float w, float h) {
  const auto fx = static_cast<float>(mx);
  const auto fy = static_cast<float>(my);
  return fx >= x && fx < x + w && fy >= y && fy < y + h;
}

void button(sf::RenderTarget& target, float x, float y, float w, const char* label, std::uint32_t fill) {
  box(target, x, y, w, 24.0f, fill, kButtonFrame, 1.0f);
  text_in(kTitleFont, x, y, w, 24.0f, upper(label), kButtonText, 11, true, 1 | 4);
}

}  // namespace

// The hairline sits 19 pixels below the row's top, which fits the 23 pixel step between rows in
// the detail view. Both texts are drawn before the renderer check, so without a renderer that
// check leaves out just the hairline.
void draw_label_value_row(int x, int y, const char* label, const char* value) {
  text(kBodyFont, static_cast<float>(x), static_cast<float>(y), qm::shared::text::translate_text(label), kDark, 13,
       false);
  text_in(kBodyFont, static_cast<float>(x), static_cast<float>(y), kColumnW, 16.0f, value, kRed, 13, false, 2);
  auto* renderer = qm::shared::render::get_renderer();
  if (renderer == nullptr) return;
  const auto line = rgba_of_argb(kHairline);
  renderer->fill_rect(x, y + 19, static_cast<int>(kColumnW), 1, &line);
}

void draw_wanted_detail(CGame& game, const WantedEntry& entry, int x, int y, int mouse_x, int mouse_y) {
  float scale = 1.0f;
  sf::RenderTarget* target = render_target_scale(game, scale);
  if (target == nullptr) return;
  const auto fx = static_cast<float>(x);
  const auto fy = static_cast<float>(y);
  const sf::Transform none;
  // The shadow has the panel's own size, moved 2 right and 6 down, and must come first so that
  // only its right and bottom edges show.
  fill_vertical_gradient(target, fx + 39.0f, fy + 90.0f, 446.0f, 327.0f, kShadowTop, kShadowBottom, none);
  fill_vertical_gradient(target, fx + 37.0f, fy + 84.0f, 446.0f, 327.0f, kPanelTop, kPanelBottom, none);
  box(*target, fx + 37.0f, fy + 84.0f, 446.0f, 327.0f, 0, kPanelFrame, 2.0f);

  draw_wanted_portrait(game, kWantedDetailSlot, entry, fx + 51.0f, fy + 98.0f, 169.0f, 299.0f, 0.0f, 0.0f, 0.0f);
  // The target is fetched again after the portrait, so the rest does not rely on a pointer taken
  // before other code drew.
  target = get_current_target(game);
  if (target == nullptr) return;

  // The column runs from 236 to 236 + 231 = 467, which is also the right edge of the Back button
  // at 383 + 84.
  const float cx = fx + 236.0f;
  float line = fy + 96.0f;
  text(kTitleFont, cx, line, upper(wanted_texts::kWanted) + wanted_texts::kDot + upper(wanted_texts::kDeadOrAlive), kRed,
       10, true);

  line += 16.0f;
  float name_x = cx;
  // Towns 1 and 2 use emblem frames 0 and 1. The name moves 28 pixels right for them even when the
  // sprite or frame is missing, so the layout does not depend on loading; for other towns it
  // starts at the column's edge.
  if (entry.town == 1 || entry.town == 2) {
    qm::shared::sprite::ISprite* emblems = game.sprites.get(kEmblemSprite);
    if (emblems != nullptr && entry.town - 1 < emblems->frame_count()) {
      qm::shared::sprite::SpriteDrawParams params;
      params.scale = kEmblemScale;
      emblems->draw(static_cast<int>(std::lround(cx)), static_cast<int>(std::lround(line + 2.0f)), entry.town - 1,
                    &params);
    }
    name_x += 28.0f;
  }
  text(kTitleFont, name_x, line + 3.0f, std::string(entry_name(entry)), wanted_town_colour(entry.town), 20, true);

  line += 34.0f;
  const std::string chips[3] = {translated_pair(wanted_texts::kLevelShort, std::to_string(entry.level)),
                                qm::shared::text::translate_text(wanted_class_name(entry.character_class)),
                                qm::shared::text::translate_text(wanted_town_name(entry.town))};
  float chip_x = cx;
  for (const std::string& chip : chips) {
    // The 12 extra pixels are padding around the text: a 40 pixel text makes a 52 pixel chip, and
    // the next one starts 56 further on.
    const auto w = static_cast<float>(text_width(kBodyFont, chip, 11) + 12);
    box(*target, chip_x, line, w, 16.0f, kChipFill, kChipFrame, 1.0f);
    text_in(kBodyFont, chip_x, line, w, 16.0f, chip, kInk, 11, false, 1 | 4);
    chip_x += w + 4.0f;
  }

  line += 26.0f;
  text(kBodyFont, cx, line, qm::shared::text::translate_text(wanted_texts::kWantedLevel), kDark, 13, false);
  std::array<WantedStar, kWantedMaxLevel> stars;
  for (int i = 0; i < kWantedMaxLevel; ++i) {
    // Stars are placed back from the right: index 4 lands at cx + 227 and index 0 at cx + 175. The
    // 4 is the last index of five stars, so it must follow kWantedMaxLevel. A wanted level of 3
    // lights indices 0 to 2, and one above the maximum lights them all.
    stars[static_cast<std::size_t>(i)] = {cx + 227.0f - 13.0f * static_cast<float>(4 - i), line + 8.0f, 6.0f,
                                          i < entry.wanted_level ? kStarOn : kStarOff};
  }
  draw_stars(target, stars.data(), stars.size());
  fill_vertical_gradient(target, cx, line + 19.0f, kColumnW, 1.0f, kHairline, kHairline, none);

  line += 25.0f;
  text(kBodyFont, cx, line,
       std::string(qm::shared::text::translate_text(wanted_texts::kToNextLevel)) + wanted_texts::kDot +
           wanted_progress_text(entry),
       kInk, 12, false);

  line += 16.0f;
  // Equal top and bottom colours make the gradient a plain fill. The order matters: the filled
  // part covers the back, and the frame goes on last so the fill cannot hide it.
  fill_vertical_gradient(target, cx, line, kColumnW, 8.0f, kBarBack, kBarBack, none);
  const float filled = wanted_progress_fill(entry, kColumnW);
  fill_vertical_gradient(target, cx, line, filled, 8.0f, kBarFill, kBarFill, none);
  box(*target, cx, line, kColumnW, 8.0f, 0, kChipFrame, 1.0f);

  line += 18.0f;
  const int row_x = static_cast<int>(std::lround(cx));
  // The temporary strings built for these rows live until the call's full expression ends, so
  // their c_str() pointers hold while the row is drawn.
  draw_label_value_row(row_x, static_cast<int>(std::lround(line)), wanted_texts::kGold,
                       format_thousands(entry.gold).c_str());
  draw_label_value_row(row_x, static_cast<int>(std::lround(line + 23.0f)), wanted_texts::kEnemyKills,
                       ("+" + std::to_string(entry.ek_bonus)).c_str());
  draw_label_value_row(row_x, static_cast<int>(std::lround(line + 46.0f)), wanted_texts::kBountyItem,
                       entry.item_flag != 0 ? wanted_texts::kYes : wanted_texts::kNo);

  // The hover test repeats the drawn rectangle, including the height of 24 that button fixes, so
  // the two must change together.
  button(*target, fx + 243.0f, fy + 375.0f, 132.0f, wanted_texts::kAddBounty,
         inside(mouse_x, mouse_y, fx + 243.0f, fy + 375.0f, 132.0f, 24.0f) ? kAddHover : kAdd);
  button(*target, fx + 383.0f, fy + 375.0f, 84.0f, wanted_texts::kBack,
         inside(mouse_x, mouse_y, fx + 383.0f, fy + 375.0f, 84.0f, 24.0f) ? kBackHover : kBack);
}
