// The auction house's drawing and formatting functions.
#include "client/windows/commerce/auction/auction_drawing.h"

namespace auction {

qm::shared::text::TextStyle make_text_style(std::uint32_t, int) { return {}; }
void draw_label(int, int, int, int, const std::string&, std::uint32_t, int, std::uint8_t, int) {}
int auction_font_size() { return 12; }
int auction_small_font_size() { return 10; }
std::string format_grouped_number(std::int64_t n) { return std::to_string(n); }
std::string format_compact_amount(std::int64_t n) { return std::to_string(n); }
std::string format_time_left(std::int64_t s) { return std::to_string(s); }
std::string fit_text_ellipsis(const std::string& text, int, int, int) { return text; }
std::string to_lower_ascii(std::string_view text) { return std::string(text); }
int measure_translated_text(int, const std::string&, int) { return 0; }
int draw_amount_with_icon(const CGame*, int, int, std::int64_t, std::int32_t, int, int, bool,
                          std::uint32_t) {
  return 0;
}
void draw_auction_box(int, int, int, int, int) {}
void draw_item_sprite_fit(const CGame&, std::int32_t, std::int32_t, int, int, int, float) {}
void draw_item_tile(const CGame&, const AuctionListing&, int, int, int, int, int) {}
int draw_rating_stars(int, int, float, int) { return 0; }
ItemNameText listing_display_name(const AuctionListing&) { return {}; }
std::uint32_t listing_name_colour(const ItemNameText&) { return 0xFFC2D4DEu; }

}  // namespace auction
