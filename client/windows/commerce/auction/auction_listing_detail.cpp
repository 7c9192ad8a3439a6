// The Browse tab's detail panel: the selected listing's picture, name, facts,
// seller with rating, time left, price and its two buttons.
#include <algorithm>
#include <string>

#include "client/core/game.h"
#include "client/render/backend.h"
#include "client/render/renderer.h"
#include "client/render/rgba_word.h"
#include "client/windows/chat/format_short.h"
#include "client/windows/commerce/auction/auction_browse_view.h"
#include "client/windows/commerce/auction/auction_drawing.h"
#include "client/windows/commerce/auction/auction_texts.h"
#include "client/windows/commerce/auction/dialog_box_auction_house.h"
#include "client/windows/items/gem_table.h"
#include "client/windows/items/item.h"
#include "client/world/notify/party_notices.h"

namespace auction {
namespace {

constexpr int kNameFont = -3;

// The top byte of these colours is the opacity, the byte draw_glow replaces. 0x73 is 115 of 255,
// so the panel lets about half of the background through.
constexpr std::uint32_t kPanelFill = 0x730A0705u;
constexpr std::uint32_t kPanelFrame = 0x73344E5Cu;
constexpr std::uint32_t kSeparator = 0x73344E5Cu;
constexpr std::uint32_t kLabel = 0xFF829098u;
constexpr std::uint32_t kValue = 0xFFC2D4DEu;
constexpr std::uint32_t kAttribute = 0xFFFFC482u;
constexpr std::uint32_t kGemColour = 0xFF8CE278u;
constexpr std::uint32_t kOwnSeller = 0xFF96D6F0u;
constexpr std::uint32_t kEndingSoon = 0xFF687CFFu;
constexpr std::uint32_t kEndingToday = 0xFF70C0F0u;
constexpr std::uint32_t kEndingLater = 0xFF829098u;
constexpr std::uint32_t kPriceColour = 0xFF8CDEFFu;
constexpr std::int32_t kSixHours = 21600;

constexpr char kGlowPicture[] = "sprites/effects/ah_glow.png";
constexpr int kGlowSize = 148;
// Centres the glow on the item tile: the glow's middle is at 148 / 2 - 27 = 47 below the panel's
// top, and the tile's at 10 + 74 / 2 = 47. Changing a size or offset here means adjusting the
// others.
constexpr int kGlowAbove = 27;
constexpr std::uint32_t kGlowAlpha = 56;
constexpr int kTileSize = 74;
constexpr int kTileSprite = 60;
constexpr int kTileTop = 10;
constexpr int kNameTop = 90;
constexpr int kNameMargin = 14;
constexpr int kSide = 8;
constexpr int kLabelRoom = 74;
constexpr int kGemNameRoom = 84;
constexpr int kGemSprite = 12;
constexpr int kGemNameLeft = 22;
// Height kept free at the panel's bottom. The offsets in draw_listing_detail use 67 pixels plus
// two text rows, so the block fits while a row is at most 19 high: 67 + 38 = 105.
constexpr int kLowerBlock = 106;
constexpr int kRatingRight = 10;
constexpr int kRatingSize = 9;
constexpr int kRatingHitHeight = 14;
constexpr int kButtonHeight = 22;
constexpr int kButtonLeft = 10;
constexpr int kButtonGap = 6;

// The facts between the name and the lower block; rows stop where they
// would run into it.
class DetailRows {
 public:
  // The bottom is the y where the lower block begins, not the bottom of the panel.
  DetailRows(int x, int y, int w, int bottom) : x_(x), y_(y), w_(w), bottom_(bottom) {}

  // A row must fit whole. With a height of 15 and a bottom of 300, a row at 285 is drawn and one
  // at 286 is not.
  bool room() const { return y_ + height() <= bottom_; }
  // Static because the lower block spaces its own lines by the same height without using a rows
  // object.
  static int height() { return auction_small_font_size() + 5; }

  // Label and value share one line, left and right aligned. The label is shortened to leave 74
  // pixels for the value; the value is drawn as it is, so a long one can reach into the label. A
  // refused row leaves y_ alone, so the rows after it are refused too.
  void add(const std::string& label, const std::string& value, std::uint32_t label_colour,
           std::uint32_t value_colour) {
    if (!room()) return;
    const int size = auction_small_font_size();
    draw_label(x_ + kSide, y_, w_ - kLabelRoom, height(),
               fit_text_ellipsis(label, w_ - kLabelRoom, size, kBrowseFont), label_colour, size,
               kBrowseLeftMiddle, kBrowseFont);
    draw_label(x_ + kSide, y_, w_ - 2 * kSide, height(), value, value_colour, size, kBrowseRightMiddle,
               kBrowseFont);
    y_ += height();
  }

  void add_gem(const CGame& game, std::int32_t gem_id, int level) {
    if (!room()) return;
    const int size = auction_small_font_size();
    draw_item_sprite_fit(game, gem_id, 0, x_ + kSide + kGemSprite / 2, y_ + height() / 2,
                         kGemSprite, 1.0f);
    // A gem missing from the table still takes a row, with the general gem name and no bonus, so
    // the buyer sees that the socket is filled.
    const GemInfo* gem = find_gem_info(gem_id);
    const std::string name = gem != nullptr ? gem->short_name : auction_text::kGem;
    draw_label(x_ + kGemNameLeft, y_, w_ - kGemNameRoom, height(),
               fit_text_ellipsis(name, w_ - kGemNameRoom, size, kBrowseFont), kGemColour, size,
               kBrowseLeftMiddle, kBrowseFont);
    if (gem != nullptr) {
      // The bonus grows with the level: level 3 at 4 per level shows 12, followed by a percent
      // sign if the gem's bonus is a percentage. The product is taken in 64 bits.
      const std::string bonus = format_fields(
          auction_text::kGemBonus,
          {static_cast<long long>(level) * gem->per_level, gem->percent ? "%" : ""});
      draw_label(x_ + kSide, y_, w_ - 2 * kSide, height(), bonus, kGemColour, size, kBrowseRightMiddle,
                 kBrowseFont);
    }
    y_ += height();
  }

 private:
  int x_;
  int y_;
  int w_;
  int bottom_;
};

// The glow is decoration: without a renderer or a usable picture size it is skipped and the rest
// of the panel is drawn as usual.
void draw_glow(int x, int y, std::uint32_t name_colour) {
  auto* r = qm::shared::render::get_renderer();
  if (r == nullptr) return;
  std::int32_t iw = 0;
  std::int32_t ih = 0;
  if (!r->get_image_size(kGlowPicture, &iw, &ih) || iw <= 0 || ih <= 0) return;
  // Keeps the name's colour but swaps its opacity for 56 (0x38), so 0xFF8CDEFF becomes 0x388CDEFF.
  const auto colour = qm::shared::render::rgba((name_colour & 0x00FFFFFFu) | (kGlowAlpha << 24));
  r->draw_image(kGlowPicture, static_cast<float>(x), static_cast<float>(y), kGlowSize, kGlowSize,
                0, 0, iw, ih, &colour, false, false, nullptr, 0.0f, 0.0f);
}

// One or two centred lines: a long name breaks at its last space that keeps
// the first line within the width. Returns the height drawn.
int draw_wrapped_name(const std::string& text, int x, int y, int w, std::uint32_t colour) {
  const int size = auction_font_size();
  // The text is centred, so the margin of 14 leaves 7 pixels free on each side.
  const int room = w - kNameMargin;
  std::string first = text;
  std::string second;
  if (measure_translated_text(kNameFont, text, size) > room) {
    // Tries the last space first and steps back until the part before it fits, which puts as many
    // words as possible on the first line. The check for a space above 0 keeps space - 1 from
    // wrapping round and stops a leading space from giving an empty first line.
    std::size_t space = text.rfind(' ');
    while (space != std::string::npos && space > 0 &&
           measure_translated_text(kNameFont, text.substr(0, space), size) > room) {
      space = text.rfind(' ', space - 1);
    }
    if (space != std::string::npos && space > 0) {
      first = text.substr(0, space);
      // The rest is cut with an ellipsis instead of wrapping again, so a name takes at most two
      // lines.
      second = fit_text_ellipsis(text.substr(space + 1), room, size, kNameFont);
    } else {
      // No usable space, as in one very long word: the whole name is cut to a single line.
      first = fit_text_ellipsis(text, room, size, kNameFont);
    }
  } else {
    first = fit_text_ellipsis(text, room, size, kNameFont);
  }
  // Line height follows the font: size 12 gives 15, so the caller gets back 15 or 30 and places
  // the separator and the facts below that.
  const int line = size + 3;
  draw_label(x, y, w, line, first, colour, size, kBrowseCentreMiddle, kNameFont);
  if (second.empty()) return line;
  draw_label(x, y + line, w, line, second, colour, size, kBrowseCentreMiddle, kNameFont);
  return 2 * line;
}

// The order of the rows is also their priority, since DetailRows drops what no longer fits: on a
// crowded panel the requirements at the end go first.
void draw_facts(DetailRows& rows, const CGame& game, const AuctionListing& listing,
                const ItemNameText& name) {
  const CItem* d = game.get_item_config(listing.item_id);
  if (listing.count > 1) {
    rows.add(auction_text::kQuantity,
             format_fields(auction_text::kQuantityValue, {format_grouped_number(listing.count)}),
             kLabel, kValue);
  }
  if (d != nullptr && d->equip_position >= 1 && d->equip_position <= 13) {
    const std::int64_t now = listing.durability > 0 ? listing.durability : d->max_durability;
    rows.add(auction_text::kEndurance,
             format_fields(auction_text::kEnduranceValue,
                           {format_grouped_number(now), format_grouped_number(d->max_durability)}),
             kLabel, kValue);
  }
  // Takes the plain attribute lines and leaves out other kinds. A line with just a label or just a
  // value is kept; one with neither would use up a row for nothing.
  for (const ItemTextSegment& line : name.lines) {
    if (line.kind != item_line_kind::kPlain || (line.label.empty() && line.value.empty())) continue;
    rows.add(line.label, line.value, kAttribute, kAttribute);
  }
  for (std::size_t i = 0; i < listing.gem_ids.size(); ++i) {
    // Zero or a negative id is an empty socket and gets no row.
    if (listing.gem_ids[i] <= 0) continue;
    rows.add_gem(game, listing.gem_ids[i], listing.gem_levels[i]);
  }
  // Quantity, attributes and gems come from the listing and are shown even without an item
  // definition; the requirements below need one.
  if (d == nullptr) return;
  if (d->required_level > 0) {
    rows.add(auction_text::kLevel, std::to_string(d->required_level), kLabel, kValue);
  }
  if (d->required_stats[0] > 0) {
    rows.add(auction_text::kRequiredStr, std::to_string(d->required_stats[0]), kLabel, kValue);
  }
}

// The shortest limit is tested first. Both limits are exclusive: 21599 seconds is not yet later,
// and exactly 21600 is.
std::uint32_t time_colour(std::int32_t seconds) {
  if (seconds < kEndingSoonSeconds) return kEndingSoon;
  if (seconds < kSixHours) return kEndingToday;
  return kEndingLater;
}

}  // namespace

// The panel is laid out from both ends: picture and name from the top, the seller block from the
// bottom, and the facts in what is left between them. The selection is looked up by id on each
// draw, so no pointer to a record is kept from one draw to the next.
void draw_listing_detail(DialogBox_AuctionHouse& window, int x, int y, int w, int h) {
  fill_box(x, y, w, h, kPanelFill);
  frame_box(x, y, w, h, kPanelFrame);
  const AuctionListingRecord* record =
      find_listing_record(window.model.records, window.model.selected_id);
  // Reached when nothing is selected and also when the selected id is no longer among the model's
  // records.
  if (record == nullptr) {
    draw_label(x, y, w, h, auction_text::kPickAnItem, kLabel, auction_font_size(), kBrowseCentreMiddle,
               kBrowseFont);
    return;
  }
  const CGame& game = *window.game;
  const AuctionListing listing = auction_listing_from_record(*record);
  const ItemNameText name = listing_display_name(listing);
  const std::uint32_t name_colour = listing_name_colour(name);
  // Drawn before the tile so that it lies behind it. It starts above the panel's top edge.
  if (name.highlighted || name.epic) draw_glow(x + (w - kGlowSize) / 2, y - kGlowAbove, name_colour);
  draw_item_tile(game, listing, x + (w - kTileSize) / 2, y + kTileTop, kTileSize, kBoxNormal,
                 kTileSprite);
  const int name_bottom = y + kNameTop + draw_wrapped_name(name.text, x, y + kNameTop, w, name_colour);

  // Measured from the bottom, so a two-line name shortens the room for facts and leaves the
  // buttons where they are.
  const int t = y + h - kLowerBlock;
  fill_box(x + kSide, name_bottom + 3, w - 2 * kSide, 1, kSeparator);
  DetailRows rows(x, name_bottom + 6, w, t);
  draw_facts(rows, game, listing, name);

  // The lower block: seller, rating, time left, price and the buttons.
  const int r = DetailRows::height();
  const int size = auction_small_font_size();
  // An empty seller name is never taken as the player's own. The result picks the name's colour
  // and, below, which pair of buttons appears.
  const bool own = !listing.seller.empty() && is_own_name(game, listing.seller);
  fill_box(x + kSide, t, w - 2 * kSide, 1, kSeparator);
  draw_label(x + kSide, t + 4, w - 2 * kSide, r, auction_text::kSeller, kLabel, size, kBrowseLeftMiddle,
             kBrowseFont);
  draw_label(x + kSide, t + 4, w - 2 * kSide, r, listing.seller, own ? kOwnSeller : kValue, size,
             kBrowseRightMiddle, kBrowseFont);

  const int u = t + 4 + r + 2;
  const int rating_right = x + w - kRatingRight;
  // The stars are right aligned and their width is known only once drawn, so the hover area is
  // worked out backwards from it: a right edge of 540 and a width of 60 give a left edge of 480.
  const int rating_width =
      window.draw_rating_summary(listing.seller, rating_right, u + 5 - kRatingSize / 2, kAlignRight,
                                 kRatingSize);
  const int rating_left = rating_right - rating_width;
  window.add_hit_area(rating_left, u - 2, rating_width, kRatingHitHeight, kActRatingStars, 0);
  // Nothing is popped up here. The seller and an anchor point, centred over the stars and just
  // above them, are left in the window's fields.
  if (window.is_hovered(kActRatingStars, 0)) {
    window.hovered_rating_name = listing.seller;
    window.hovered_rating_x = rating_left + rating_width / 2;
    window.hovered_rating_y = u - 2;
  }

  const std::int32_t left = window.model.seconds_left(*record);
  draw_label(x + kSide, u + 15, w - 2 * kSide, r, auction_text::kEndsIn, kLabel, size, kBrowseLeftMiddle,
             kBrowseFont);
  draw_label(x + kSide, u + 15, w - 2 * kSide, r, format_time_left(left), time_colour(left), size,
             kBrowseRightMiddle, kBrowseFont);

  const int v = u + 15 + r + 6;
  draw_amount_with_icon(&game, x + w / 2, v + 6, listing.price, listing.currency,
                        auction_font_size() + 3, kAlignCentre, false, kPriceColour);

  // 26 is the left margin of 10, the gap of 6 and a right margin of 10. A panel 150 wide gives two
  // buttons of 62, the second from 78 to 140.
  const int bw = (w - 26) / 2;
  const int bx = x + kButtonLeft;
  // The buttons carry the listing's id as their argument, not its position in the records, which
  // may change before the click is handled.
  const auto id = static_cast<std::int32_t>(listing.listing_id);
  // One's own listing can be modified or cancelled; another seller's can be bought or bid on. Both
  // pairs use the same two places.
  if (own) {
    window.draw_action_button(bx, v + 18, bw, kButtonHeight, auction_text::kModify, kActModify, id,
                              true, false);
    window.draw_action_button(bx + bw + kButtonGap, v + 18, bw, kButtonHeight,
                              auction_text::kCancel, kActCancel, id, true, false);
  } else {
    window.draw_action_button(bx, v + 18, bw, kButtonHeight, auction_text::kOffer, kActOffer, id,
                              true, false);
    window.draw_action_button(bx + bw + kButtonGap, v + 18, bw, kButtonHeight, auction_text::kBuy,
                              kActBuy, id, true, true);
  }
}

}  // namespace auction
