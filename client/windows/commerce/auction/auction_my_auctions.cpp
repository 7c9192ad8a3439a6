// The My Auctions tab: the offers on the player's listings with their
// answers, the player's live listings with Modify and Cancel, and the last
// purchases with their rating.
#include "client/windows/commerce/auction/dialog_box_auction_house.h"

#include <algorithm>

#include "client/render/text/styled_text.h"
#include "client/ui/title_text.h"
#include "client/windows/chat/format_short.h"
#include "client/windows/commerce/auction/auction_drawing.h"
#include "client/windows/commerce/auction/auction_panel_draw.h"
#include "client/windows/commerce/auction/auction_texts.h"
#include "client/world/player/player_record.h"

namespace {

using namespace auction;

constexpr std::uint32_t kHeaderColour = 0xFF96D6F0;
constexpr std::uint32_t kMutedColour = 0xFF829098;
constexpr std::uint32_t kDimColour = 0xFF5E666C;
constexpr std::uint32_t kBodyColour = 0xFFC2D4DE;
constexpr std::uint32_t kPriceColour = 0xFF8CDEFF;
constexpr std::uint32_t kWaitingColour = 0xFF6E8CF0;
// The model may keep many more offers than this; the rest move up as the shown ones are answered
// or settled.
constexpr int kOfferRowsShown = 2;
constexpr int kPurchasesShown = 3;
constexpr int kNoteHeight = 28;

// The steps are one hour and six hours, with each limit belonging to the calmer side: 3599 seconds
// takes the first colour, 3600 the second.
std::uint32_t time_left_colour(std::int32_t seconds) {
  if (seconds < 3600) return 0xFF687CFF;
  if (seconds < 21600) return 0xFF70C0F0;
  return kMutedColour;
}

// A block's header with its count right-aligned and a separator under it.
void draw_block_header(int x, int y, int w, const char* title, const std::string& right) {
  draw_label(x, y, w, 16, to_upper_title(title), kHeaderColour, auction_font_size(), kFlagMiddle, kHeaderFont);
  if (!right.empty()) {
    draw_label(x, y, w, 16, right, kMutedColour, auction_small_font_size(), kFlagRight | kFlagMiddle, kBodyFont);
  }
  // The separator sits 18 pixels down, and callers start their rows at 24, so changing one means
  // checking the other.
  draw_separator(x, y + 18, w);
}

}  // namespace

// The layout works from both ends. Purchases and the note are anchored to the bottom, offers run
// down from the top, and the live listings get whatever height is left between them.
void DialogBox_AuctionHouse::draw_my_auctions_tab(int x, int y, int w, int h) {
  const int size = auction_font_size();
  const int small = auction_small_font_size();
  // At least one row is reserved so the line for an empty list has room. No purchases take 30 + 24
  // = 54 pixels above the note, and three or more take 114.
  const int purchase_rows = std::max(1, std::min(static_cast<int>(model.purchases.size()), kPurchasesShown));
  const int purchases_top = y + h - kNoteHeight - (purchase_rows * 30 + 24);

  // Offers on the player's listings.
  draw_label(x, y, w, 16, to_upper_title(auction_text::kOffersOnYourItems), kHeaderColour, size, kFlagMiddle,
             kHeaderFont);
  // Without a player the name is empty, and is_player_name then matches no listing below.
  const std::string me = player() != nullptr ? player()->name : std::string();
  // The summary is drawn first because its width sets both the hit area and where the label to its
  // left must end.
  const int summary_w = draw_rating_summary(me, x + w, y + 8, kAlignRight, 9);
  add_hit_area(x + w - summary_w, y + 4, summary_w, 16, kActRatingStars, 0);
  if (is_hovered(kActRatingStars, 0)) {
    hovered_rating_name = me;
    // The anchor is the middle of the summary, not the mouse position, so it stays put while the
    // pointer moves over the stars.
    hovered_rating_x = x + w - summary_w / 2;
    hovered_rating_y = y + 8;
  }
  draw_label(x, y + 4, w - summary_w - 6, 16, auction_text::kYourRating, kMutedColour, small, kFlagRight | kFlagMiddle,
             kBodyFont);
  int next = y + 20;
  if (model.offers.empty()) {
    draw_label(x, next, w, 16, auction_text::kNoOffers, kDimColour, small, kFlagMiddle, kBodyFont);
    next += 20;
  }
  // Offers are held oldest first, so these are the two that have waited longest.
  const int offers_shown = std::min(static_cast<int>(model.offers.size()), kOfferRowsShown);
  for (int i = 0; i < offers_shown; ++i) {
    const AuctionOfferEntry& offer = model.offers[static_cast<std::size_t>(i)];
    const int ry = next;
    draw_auction_box(x, ry, w, 34, kBoxNormal);
    // The name is cut so that the amount after it starts at most w - 306 from the left. The first
    // button starts at w - 238, which leaves at least 68 pixels for the amount at any width.
    const std::string who = fit_text_ellipsis(format_fields(auction_text::kNameOffers, {offer.name}), w - 330, size,
                                              kBodyFont);
    draw_label(x + 8, ry + 2, w - 330, 16, who, kBodyColour, size, kFlagMiddle, kBodyFont);
    // The width is measured on the shortened text, so the amount follows what is really drawn.
    const int who_w = measure_translated_text(kBodyFont, who, size);
    draw_amount_with_icon(game, x + 8 + who_w + 16, ry + 10, offer.price, offer.currency, size, kAlignLeft, false,
                          kPriceColour);
    draw_label(x + 8, ry + 18, w - 266, 14,
               fit_text_ellipsis(format_fields(auction_text::kOfferFor, {offer.item_name}), w - 266, small, kBodyFont),
               kDimColour, small, kFlagMiddle, kBodyFont);
    // Each button carries the offer's id rather than its row, so the action still finds the right
    // offer if the rows shift.
    draw_action_button(x + w - 238, ry + 6, 70, 22, auction_text::kDecline, kActDeclineOffer, offer.offer_id, true,
                       false);
    draw_action_button(x + w - 162, ry + 6, 76, 22, auction_text::kCounterOfferButton, kActCounterOffer,
                       offer.offer_id, true, false);
    draw_action_button(x + w - 80, ry + 6, 76, 22, auction_text::kAccept, kActAcceptOffer, offer.offer_id, true,
                       true);
    // The box is 34 pixels high, so this step leaves a gap of 6.
    next += 40;
  }

  // The player's live listings.
  next += 4;
  // Fetched once before the rows, so each row needs only a binary search instead of a pass over
  // the offers.
  const std::vector<std::int32_t> offered = model.listings_with_offers();
  std::vector<AuctionListing> mine;
  for (const auto& record : model.records) {
    AuctionListing listing = auction_listing_from_record(record);
    // The listings come from the page the model holds. Those whose time has run out are left out
    // here, even before the server sends a new page.
    if (is_player_name(listing.seller) && model.seconds_left(record) > 0) mine.push_back(std::move(listing));
  }
  draw_block_header(x, next, w, auction_text::kYourAuctions,
                    format_fields(auction_text::kOnSale, {static_cast<int>(mine.size())}));
  next += 24;
  if (mine.empty()) {
    draw_label(x, next, w, 16, auction_text::kNothingOnSale, kMutedColour, small, kFlagMiddle, kBodyFont);
  }
  // A row is drawn only if its 36 pixels end at least 16 above the purchases. With purchases_top
  // at 300, the last row can start at 248.
  for (std::size_t i = 0; i < mine.size() && next + 36 <= purchases_top - 16; ++i, next += 40) {
    const AuctionListing& listing = mine[i];
    draw_item_tile(*game, listing, x + 4, next, 32, kBoxNormal, 26);
    const ItemNameText name = listing_display_name(listing);
    draw_label(x + 46, next, 2 * w / 5, 16, fit_text_ellipsis(name.text, 2 * w / 5, size, kBodyFont),
               listing_name_colour(name), size, kFlagMiddle, kBodyFont);
    const bool waiting =
        std::binary_search(offered.begin(), offered.end(), static_cast<std::int32_t>(listing.listing_id));
    if (waiting) {
      draw_label(x + 46, next + 17, 2 * w / 5, 14, auction_text::kOfferWaiting, kWaitingColour, small, kFlagMiddle,
                 kBodyFont);
    }
    // The multiplication comes first because integer division of 62 by 100 would give 0.
    draw_amount_with_icon(game, x + w * 62 / 100, next + 16, listing.price, listing.currency, size, kAlignRight,
                          false, kPriceColour);
    const auto* record = page_record(listing.listing_id);
    // The time left is worked out from the record, not the listing, so it is looked up again by
    // id; a missing record counts as 0 seconds.
    const std::int32_t left = record != nullptr ? model.seconds_left(*record) : 0;
    draw_label(x + w * 64 / 100, next + 8, w / 5, 16, format_time_left(left), time_left_colour(left), small,
               kFlagMiddle, kBodyFont);
    const auto id = static_cast<std::int32_t>(listing.listing_id);
    draw_action_button(x + w - 150, next + 6, 70, 22, auction_text::kModify, kActModify, id, true, false);
    draw_action_button(x + w - 74, next + 6, 70, 22, auction_text::kCancel, kActCancel, id, true, false);
    draw_separator(x, next + 38, w);
  }

  // The last purchases, the unrated ones first.
  const int to_rate = static_cast<int>(std::count_if(model.purchases.begin(), model.purchases.end(),
                                                     [](const AuctionListing& p) { return p.my_rating == 0; }));
  draw_block_header(x, purchases_top, w, auction_text::kYourPurchases,
                    format_fields(auction_text::kToRate, {to_rate}));
  int row = purchases_top + 24;
  if (model.purchases.empty()) {
    draw_label(x, row, w, 16, auction_text::kNothingBought, kDimColour, small, kFlagMiddle, kBodyFont);
  }
  // on_purchases has already put the unrated ones first, so the rows that fit go to those still
  // needing a rating.
  const int purchases_shown = std::min(static_cast<int>(model.purchases.size()), kPurchasesShown);
  // The step of 30 is the same row height used to work out purchases_top; they must change
  // together or the rows would run into the note.
  for (int i = 0; i < purchases_shown; ++i, row += 30) {
    const AuctionListing& purchase = model.purchases[static_cast<std::size_t>(i)];
    draw_item_tile(*game, purchase, x + 4, row, 24, kBoxNormal, 20);
    const ItemNameText name = listing_display_name(purchase);
    draw_label(x + 34, row - 2, 2 * w / 5, 14, fit_text_ellipsis(name.text, 2 * w / 5, small, kBodyFont),
               listing_name_colour(name), small, kFlagMiddle, kBodyFont);
    draw_label(x + 34, row + 12, 2 * w / 5, 12, format_fields(auction_text::kBoughtFrom, {purchase.seller}),
               kDimColour, small, kFlagMiddle, kBodyFont);
    draw_amount_with_icon(game, x + w * 64 / 100, row + 12, purchase.price, purchase.currency, small, kAlignRight,
                          false, kPriceColour);
    // A rating of 0 stands for not yet rated; any other value is drawn as stars in place of the
    // button.
    if (purchase.my_rating == 0) {
      // A sale from the player's own listing is never rated.
      if (!is_player_name(purchase.seller)) {
        draw_action_button(x + w - 110, row + 1, 110, 22, auction_text::kRateSellerButton, kActRateSeller,
                           static_cast<std::int32_t>(purchase.listing_id), true, true);
      }
    } else {
      draw_rating_stars(x + w - 62, row + 6, static_cast<float>(purchase.my_rating), 10);
      // The label is right-aligned to end 6 pixels before the stars, which start 62 pixels from
      // the right edge.
      draw_label(x, row + 4, w - 62 - 6, 14, auction_text::kYouRated, kMutedColour, small,
                 kFlagRight | kFlagMiddle, kBodyFont);
    }
  }

  const qm::shared::text::TextStyle note = make_text_style(kDimColour, small);
  // The note fills the strip of kNoteHeight that purchases_top left free at the bottom.
  qm::shared::text::draw_text_wrapped(kBodyFont, x, y + h - kNoteHeight, w, kNoteHeight,
                                      auction_text::kMyAuctionsNote, &note, kFlagCentre);
}
