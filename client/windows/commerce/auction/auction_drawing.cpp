// The auction house's drawing and formatting functions: the look every tab
// shares (boxes, tiles, stars, amounts) and the number and time texts.
#include "client/windows/commerce/auction/auction_drawing.h"

#include <algorithm>
#include <cmath>

#include "client/assets/clock.h"
#include "client/assets/sprite.h"
#include "client/assets/sprite_draw_params.h"
#include "client/core/game.h"
#include "client/core/game_queries.h"
#include "client/core/settings/config_manager.h"
#include "client/render/backend.h"
#include "client/render/rgba_word.h"
#include "client/render/text/font_table.h"
#include "client/ui/hud/currency_icon.h"
#include "client/ui/text_fit.h"
#include "client/windows/chat/format_short.h"
#include "client/windows/commerce/auction/auction_texts.h"
#include "client/windows/items/item.h"

namespace auction {
namespace {

using qm::shared::render::rgba;

constexpr int kAmountFont = -3;
constexpr std::uint8_t kMiddleLeft = 4;
constexpr char kGlowImage[] = "sprites/effects/ah_glow.png";
constexpr char kStarImage[] = "sprites/effects/ah_star.png";

constexpr std::uint32_t kBoxFill = 0xDC0D0A08u;
constexpr std::uint32_t kEmptySlotFill = 0xE6090706u;
constexpr std::uint32_t kBoxHighlight = 0x08FFFFFFu;
constexpr std::uint32_t kSelectedFrame = 0xFF56B2E2u;
// The same colour as kSelectedFrame with a lower alpha, so the two must be changed together.
constexpr std::uint32_t kSelectedHalo = 0x4656B2E2u;
constexpr std::uint32_t kHoveredFrame = 0xFF5A88A0u;
constexpr std::uint32_t kPlainFrame = 0xE6344E5Cu;
constexpr std::uint32_t kUpgradeColour = 0xFF96E2FFu;
constexpr std::uint32_t kCountColour = 0xFFC2D4DEu;
constexpr std::uint32_t kEpicName = 0xFFB65FEEu;
constexpr std::uint32_t kHighlightName = 0xFF3BB9FFu;
constexpr std::uint32_t kPlainName = 0xFFC2D4DEu;
// Star tints: a dim socket and the gold fill over it.
constexpr std::uint32_t kStarEmpty = 0xFF4A4A4Au;
constexpr std::uint32_t kStarFilled = 0xFF3CC8F0u;
// Glow alpha: a slow pulse around 82 %, stronger for epic items.
constexpr float kGlowPulse = 0.18f;
// With the pulse of 0.18 the factor runs from 0.64 to 1.00, so an epic item's glow alpha moves
// between 96 and 150 and a highlighted one's between about 67 and 105.
constexpr float kGlowBase = 0.82f;
// Divides the time inside a sine, so a full pulse takes 2 pi times this, about 3.3 seconds.
constexpr float kGlowPeriodMs = 520.0f;
constexpr float kEpicGlowAlpha = 150.0f;
constexpr float kHighlightGlowAlpha = 105.0f;
constexpr std::uint8_t kInnerFrameAlpha = 120;
// Limits enlargement only; large sprites may shrink as far as the room demands.
constexpr float kMostSpriteScale = 2.0f;

// Replaces the alpha byte of the colour. The clamp matters because a plain cast would wrap 260 to
// 4 and make a strong glow almost vanish.
qm::shared::render::RgbaColor with_alpha(std::uint32_t colour, int alpha) {
  qm::shared::render::RgbaColor c = rgba(colour);
  c.a = static_cast<std::uint8_t>(std::clamp(alpha, 0, 255));
  return c;
}

int text_width(int font, const char* text, int size) {
  // Only the low 32 bits of the measured result are the width, so the rest is masked off before
  // narrowing.
  return static_cast<int>(qm::shared::text::measure_text(font, text, size, false) & 0xFFFFFFFFu);
}

int ui_font_size() { return ConfigManager::get().display.uiFontSize; }

}  // namespace

qm::shared::text::TextStyle make_text_style(std::uint32_t colour, int size) {
  qm::shared::text::TextStyle style;
  style.color = rgba(colour);
  style.opacity = 1.0f;
  style.effect = 0;
  // Negative sizes are passed on as 0, the same as no size given.
  style.size = size > 0 ? size : 0;
  style.bold = 0;
  style.additive = 0;
  return style;
}

void draw_label(int x, int y, int w, int h, const std::string& text, std::uint32_t colour, int size,
                std::uint8_t align, int font) {
  const qm::shared::text::TextStyle style = make_text_style(colour, size);
  qm::shared::text::draw_text_in_rect(font, x, y, w, h, text.c_str(), &style, align);
}

// Both sizes follow the player's setting: 16 gives 14 here and 12 for the small one. The limits
// keep very small or large settings usable in the fixed tiles and rows.
int auction_font_size() { return std::clamp(ui_font_size() - 2, 9, 28); }
int auction_small_font_size() { return std::clamp(ui_font_size() - 4, 8, 26); }

// The same grouping as every other amount of the game.
std::string format_grouped_number(std::int64_t n) { return format_number_grouped_signed(n); }

std::string format_compact_amount(std::int64_t n) {
  // Negative amounts also leave here, so the rounding below sees only positive numbers, where
  // adding half the unit rounds to nearest.
  if (n < 10'000) return format_grouped_number(n);
  // 12,499 becomes 12 thousands and 12,500 becomes 13.
  if (n < 1'000'000) return format_fields(auction_text::kThousands, {static_cast<long long>((n + 500) / 1000)});
  // Rounded on its own, so 1,949,999 gives 19 tenths and 1 million: "1.9M".
  const long long tenths = (n + 50'000) / 100'000;
  // Adding the same 50,000 as for the tenths makes both carry together: 1,950,000 gives 20 tenths
  // and 2 millions, hence no fraction. The difference therefore stays between 0 and 9.
  const long long millions = (n + 50'000) / 1'000'000;
  const std::string fraction =
      tenths == 10 * millions ? std::string() : format_fields(auction_text::kTenths, {tenths - 10 * millions});
  return format_fields(auction_text::kMillions, {millions, fraction});
}

// Seconds appear only below one hour: 3,725 gives 1 hour and 2 minutes, 3,599 gives 59 minutes and
// 59 seconds. An expired, negative time reads as zero.
std::string format_time_left(std::int64_t seconds) {
  const long long s = std::max<std::int64_t>(seconds, 0);
  const long long hours = s / 3600;
  const long long minutes = (s - 3600 * hours) / 60;
  if (hours >= 1) return format_fields(auction_text::kHoursLeft, {hours, minutes});
  return format_fields(auction_text::kMinutesLeft, {minutes, s % 60});
}

// The translation is looked up for the whole text and then cut, since the width that counts is
// that of the translated words. Without a translation the text itself is used.
std::string fit_text_ellipsis(const std::string& text, int width, int size, int font) {
  const char* translated = qm::shared::text::translate_text(text.c_str());
  const std::string shown = translated != nullptr ? translated : text;
  // A name too wide for any room still shows its first character.
  return cut_to_width_with_ellipsis(shown, width, 1,
                                    [&](const std::string& t) { return text_width(font, t.c_str(), size); });
}

// Changes only the bytes A to Z, whatever the locale, so bytes of multi-byte characters pass
// through untouched and the length stays the same.
std::string to_lower_ascii(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

int measure_translated_text(int font, const std::string& text, int size) {
  const char* translated = qm::shared::text::translate_text(text.c_str());
  return text_width(font, translated != nullptr ? translated : text.c_str(), size);
}

// x is the left edge, the centre or the right edge, depending on align, and y is the vertical
// middle of both icon and text. The returned width covers icon and text, so a caller can place
// something next to them.
int draw_amount_with_icon(const CGame* game, int x, int y, std::int64_t amount,
                          std::int32_t currency, int size, int align, bool compact,
                          std::uint32_t colour) {
  const std::string text = compact ? format_compact_amount(amount) : format_grouped_number(amount);
  const int icon_type = currency_info(currency).icon_type;
  const int icon_size = currency_icon_size(size);
  const int icon_w = currency_icon_width(game, icon_type, icon_size);
  const int text_w = measure_translated_text(kAmountFont, text, size);
  const int total = icon_w + text_w;
  int left = x;
  if (align == kAlignCentre) left = x - total / 2;
  // With a 14 pixel icon and 40 pixels of text, right alignment at x 200 starts at 146. An align
  // value that is neither centre nor right keeps x as the left edge.
  if (align == kAlignRight) left = x - total;
  draw_currency_icon(game, icon_type, left, y, icon_size, 1.0f);
  const int line = qm::shared::text::get_line_height(kAmountFont, size);
  // The rectangle reaches one line height above and below y, so centring in it puts the text on y.
  // The 2 extra pixels of width are slack and not part of the returned total.
  draw_label(left + icon_w, y - line, text_w + 2, 2 * line, text, colour, size, kMiddleLeft, kAmountFont);
  return total;
}

// Any look other than selected or hovered gets the plain frame; the empty look differs only in its
// fill.
void draw_auction_box(int x, int y, int w, int h, int look) {
  auto* r = qm::shared::render::get_renderer();
  if (r == nullptr || w <= 0 || h <= 0) return;
  const auto fill = rgba(look == kBoxEmpty ? kEmptySlotFill : kBoxFill);
  r->fill_rect(x, y, w, h, &fill);
  const auto highlight = rgba(kBoxHighlight);
  // Lightens the top third inside the frame, at least one pixel: a box 30 high gets 10.
  r->fill_rect(x + 1, y + 1, w - 2, std::max(1, h / 3), &highlight);
  const std::uint32_t frame_colour =
      look == kBoxSelected ? kSelectedFrame : look == kBoxHovered ? kHoveredFrame : kPlainFrame;
  const auto frame = rgba(frame_colour);
  r->draw_rect(x, y, w, h, &frame, 1);
  if (look == kBoxSelected) {
    const auto halo = rgba(kSelectedHalo);
    // The halo lies one pixel outside the given rectangle, so neighbouring boxes need a gap or
    // they cover it.
    r->draw_rect(x - 1, y - 1, w + 2, h + 2, &halo, 1);
  }
}

// Centres the item's picture on cx, cy inside a square of the given size. An unknown id, a
// definition without a picture or an empty frame draws nothing, and the caller is not told.
void draw_item_sprite_fit(const CGame& game, std::int32_t item_id, std::int32_t colour, int cx,
                          int cy, int size, float alpha) {
  if (item_id <= 0 || item_id > INT16_MAX) return;
  const CItem* definition = game.get_item_config(item_id);
  if (definition == nullptr || definition->display_id < 0) return;
  const ItemDraw picture = game.get_item_draw(definition->display_id, 2, definition->gender == 2 ? 1 : 0);
  if (picture.sprite == nullptr) return;
  const auto frame = picture.sprite->frame_rect(picture.frame);
  if (frame.width <= 0 || frame.height <= 0) return;
  // The tighter side decides: a 64 by 32 frame in 40 pixels scales by 0.625 to 40 by 20. A 10 by
  // 10 frame would need 4 but stops at 2, giving 20 by 20.
  const float scale = std::min({static_cast<float>(size) / static_cast<float>(frame.width),
                                static_cast<float>(size) / static_cast<float>(frame.height), kMostSpriteScale});
  const bool effect_tint = definition->effect_type == 32 || definition->effect_type == 34;
  // For these two effect types the definition's first effect value replaces the listing's colour
  // as the palette index.
  const int tint = effect_tint ? definition->effect_value[0] : colour;
  qm::shared::sprite::SpriteDrawParams params;
  // Index 0 means no tint, and an index past the palette also leaves the sprite in its own colours
  // instead of reading out of bounds.
  if (tint > 0 && tint < static_cast<int>(game.palette.size())) {
    const auto& entry = game.palette[static_cast<std::size_t>(tint)];
    params.tint = true;
    params.tint_r = entry[0];
    params.tint_g = entry[1];
    params.tint_b = entry[2];
  }
  params.alpha = alpha;
  params.scale = scale;
  // The position below is worked out from the scaled frame size alone, so the sprite's pivot must
  // not shift it again.
  params.ignore_pivot = true;
  const auto drawn_w = static_cast<int>(static_cast<float>(frame.width) * scale);
  const auto drawn_h = static_cast<int>(static_cast<float>(frame.height) * scale);
  picture.sprite->draw(cx - drawn_w / 2, cy - drawn_h / 2, picture.frame, &params);
}

// Drawn from back to front: box, glow, sprite, then the numbers. Moving the glow after the sprite
// would tint the item, and moving the labels earlier would let the sprite cover them.
void draw_item_tile(const CGame& game, const AuctionListing& listing, int x, int y, int size,
                    int look, int sprite_size) {
  draw_auction_box(x, y, size, size, look);
  auto* r = qm::shared::render::get_renderer();
  const ItemNameText name = listing_display_name(listing);
  if (r != nullptr && (name.highlighted || name.epic)) {
    const std::uint32_t colour = listing_name_colour(name);
    const auto t = static_cast<float>(qm::shared::get_time_ms());
    // The item id shifts the phase, so different items side by side do not pulse in step, while
    // equal items do.
    const float pulse = std::sin(static_cast<float>(listing.item_id) + t / kGlowPeriodMs) * kGlowPulse + kGlowBase;
    const float strength = name.epic ? kEpicGlowAlpha : kHighlightGlowAlpha;
    const auto glow = with_alpha(colour, static_cast<int>(pulse * strength));
    std::int32_t iw = 0;
    std::int32_t ih = 0;
    // A glow picture that cannot be measured is skipped, but the inner frame below still marks the
    // item.
    if (r->get_image_size(kGlowImage, &iw, &ih) && iw > 0 && ih > 0) {
      r->draw_image(kGlowImage, static_cast<float>(x + 2), static_cast<float>(y + 2), static_cast<float>(size - 4),
                    static_cast<float>(size - 4), 0, 0, iw, ih, &glow, false, false, nullptr, 0.0f, 0.0f);
    }
    // Hovered and selected tiles have a coloured frame already, so the inner one is left to the
    // normal look.
    if (look == kBoxNormal) {
      const auto inner = with_alpha(colour, kInnerFrameAlpha);
      r->draw_rect(x + 1, y + 1, size - 2, size - 2, &inner, 1);
    }
  }
  draw_item_sprite_fit(game, listing.item_id, listing.colour, x + size / 2, y + size / 2, sprite_size, 1.0f);
  const int small = auction_small_font_size();
  if (listing.upgrade_level > 0) {
    draw_label(x + 3, y + 2, size - 6, small + 4, "+" + std::to_string(listing.upgrade_level), kUpgradeColour,
               small, kAlignLeft, kAmountFont);
  }
  // A single item shows no number. The count sits bottom right and the upgrade level top left, so
  // both fit on one tile.
  if (listing.count > 1) {
    draw_label(x + 3, y + size - small - 6, size - 6, small + 4, "x" + format_grouped_number(listing.count),
               kCountColour, small, kAlignRight, kAmountFont);
  }
}

// fill may lie outside 0 to 1; the clamp makes it an empty or a full star, which draw_rating_stars
// relies on.
void draw_star(int x, int y, int size, float fill) {
  auto* r = qm::shared::render::get_renderer();
  if (r == nullptr || size <= 0) return;
  const float part = std::clamp(fill, 0.0f, 1.0f);
  const auto fill_w = static_cast<int>(std::lround(part * static_cast<float>(size)));
  const auto empty = rgba(kStarEmpty);
  const auto filled = rgba(kStarFilled);
  std::int32_t iw = 0;
  std::int32_t ih = 0;
  if (!r->get_image_size(kStarImage, &iw, &ih) || iw <= 0 || ih <= 0) {
    // Without the picture the star is a plain square, so the rating still reads.
    r->fill_rect(x, y, size, size, &empty);
    if (fill_w > 0) r->fill_rect(x, y, fill_w, size, &filled);
    return;
  }
  const auto fx = static_cast<float>(x);
  const auto fy = static_cast<float>(y);
  const auto side = static_cast<float>(size);
  r->draw_image(kStarImage, fx, fy, side, side, 0, 0, iw, ih, &empty, false, false, nullptr, 0.0f, 0.0f);
  if (fill_w > 0) {
    // The source is cut by the same share as the target, so the gold star is cropped and not
    // squeezed: half of a 12 pixel star draws 6 pixels from 32 columns of a 64 wide picture.
    const auto source_w = static_cast<std::int32_t>(std::lround(part * static_cast<float>(iw)));
    r->draw_image(kStarImage, fx, fy, static_cast<float>(fill_w), side, 0, 0, source_w, ih, &filled, false,
                  false, nullptr, 0.0f, 0.0f);
  }
}

int draw_rating_stars(int x, int y, float value, int size) {
  // Star i receives value - i. A rating of 3.5 gives 3.5, 2.5, 1.5, 0.5 and -0.5, which are three
  // full stars, a half and an empty one. At size 12 the gap is 2 and the returned width 68.
  const int gap = std::max(1, size / 6);
  for (int i = 0; i < 5; ++i) draw_star(x + i * (size + gap), y, size, value - static_cast<float>(i));
  return 5 * size + 4 * gap;
}

ItemNameText listing_display_name(const AuctionListing& listing) {
  // An id the table cannot hold names no definition: the builder's unknown item.
  const bool known = listing.item_id > 0 && listing.item_id <= INT16_MAX;
  // Repacks the listing's wider numbers into the narrow attribute fields, so the name text comes
  // from the shared item builder.
  ItemAttributes attributes;
  attributes.special_a = static_cast<std::uint16_t>(listing.attribute_word5);
  attributes.special_b = static_cast<std::int16_t>(listing.attribute_word6);
  attributes.damage_vs_bonus = static_cast<std::int16_t>(listing.attribute_word7);
  attributes.primary_type = static_cast<std::uint8_t>(listing.enchant1_kind);
  attributes.primary_value = static_cast<std::uint8_t>(listing.enchant1_value);
  attributes.secondary_type = static_cast<std::uint8_t>(listing.enchant2_kind);
  attributes.secondary_value = static_cast<std::uint8_t>(listing.enchant2_value);
  // The level is clamped before the cast: 300 reads as 255 and not as the 44 its low byte would
  // give.
  attributes.upgrade_level = static_cast<std::uint8_t>(std::clamp(listing.upgrade_level, 0, 255));
  attributes.epic = listing.epic ? 1 : 0;
  return ItemTextBuilder::instance().describe_attributes(known ? static_cast<std::int16_t>(listing.item_id) : std::int16_t{0},
                                                     attributes);
}

std::uint32_t listing_name_colour(const ItemNameText& name) {
  // Epic is tested first, so an item that is both epic and highlighted takes the epic colour, in
  // line with the glow strength chosen in draw_item_tile.
  if (name.epic) return kEpicName;
  if (name.highlighted) return kHighlightName;
  return kPlainName;
}

}  // namespace auction
