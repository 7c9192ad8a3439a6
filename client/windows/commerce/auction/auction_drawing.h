// The auction house's small drawing and formatting functions: boxes, item
// tiles, amounts with their currency icon, stars, labels and the number and
// time formats. Colours are 0xAABBGGRR, as the renderer takes them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "client/render/text/styled_text.h"
#include "client/windows/commerce/auction/auction_records.h"
#include "client/windows/items/item_text_builder.h"

class CGame;

namespace auction {

enum BoxLook : int { kBoxNormal = 0, kBoxHovered = 1, kBoxSelected = 2, kBoxEmpty = 3 };
enum TextAlign : int { kAlignLeft = 0, kAlignCentre = 1, kAlignRight = 2 };

// Used by other windows too.
qm::shared::text::TextStyle make_text_style(std::uint32_t colour, int size);
// `align` is the text rectangle's alignment flags.
void draw_label(int x, int y, int w, int h, const std::string& text, std::uint32_t colour, int size,
                std::uint8_t align, int font);
int auction_font_size();
int auction_small_font_size();

std::string format_grouped_number(std::int64_t n);
std::string format_compact_amount(std::int64_t n);
std::string format_time_left(std::int64_t seconds);
std::string fit_text_ellipsis(const std::string& text, int width, int size, int font);
std::string to_lower_ascii(std::string_view text);
int measure_translated_text(int font, const std::string& text, int size);

// Returns the width of icon and text together.
int draw_amount_with_icon(const CGame* game, int x, int y, std::int64_t amount,
                          std::int32_t currency, int size, int align, bool compact,
                          std::uint32_t colour);
void draw_auction_box(int x, int y, int w, int h, int look);
void draw_item_sprite_fit(const CGame& game, std::int32_t item_id, std::int32_t colour, int cx,
                          int cy, int size, float alpha);
void draw_item_tile(const CGame& game, const AuctionListing& listing, int x, int y, int size,
                    int look, int sprite_size);
// Returns the width of the five stars.
int draw_rating_stars(int x, int y, float value, int size);

// The listing's described name and attribute lines (count, durability,
// colour and gems left out), and the colour its marks give the name.
ItemNameText listing_display_name(const AuctionListing& listing);
std::uint32_t listing_name_colour(const ItemNameText& name);

// One star of the size with its left `fill` share (0..1) filled.
void draw_star(int x, int y, int size, float fill);

}  // namespace auction
