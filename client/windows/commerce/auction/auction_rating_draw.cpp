// A seller's rating as the auction house shows it: stars with the score and
// count in one line, and the breakdown box of the five star counts.
#include "client/windows/commerce/auction/dialog_box_auction_house.h"

#include <algorithm>
#include <cmath>

#include "client/windows/chat/format_short.h"
#include "client/windows/commerce/auction/auction_browse_view.h"
#include "client/windows/commerce/auction/auction_drawing.h"
#include "client/windows/commerce/auction/auction_texts.h"
#include "client/world/notify/party_notices.h"

namespace {

using namespace auction;

// Turns a seller's five star counts into pixels, either as one line or as a box. Both drawing
// methods ask the model for the rating by name and keep nothing between calls. draw_rating_summary
// picks one of three texts by the number of ratings, lays out stars and text as one block and
// returns its width. draw_rating_tooltip places a box near an anchor, lets draw_rating_summary
// fill the right of the title line, then draws one bar per star count, scaled to the largest.
constexpr int kFont = -3;
constexpr int kLeastRatings = 3;
constexpr int kStarsToText = 4;
constexpr std::uint32_t kGoodScore = 0xFF78D6FAu;
constexpr std::uint32_t kFairScore = 0xFFC2D4DEu;
constexpr std::uint32_t kPoorScore = 0xFF687CFFu;
constexpr std::uint32_t kNewSeller = 0xFFE6BE96u;

constexpr int kBoxW = 176;
constexpr int kBoxH = 99;
constexpr int kLeftMargin = 4;
constexpr int kLeftMost = 380;
constexpr int kAbove = 105;
constexpr int kBelow = 18;
constexpr int kHeaderRoom = 30;
constexpr int kPadding = 8;
constexpr int kTitleH = 16;
constexpr int kSummaryStars = 8;
constexpr int kRowsTop = 27;
constexpr int kRowStep = 13;
constexpr int kRowStar = 9;
constexpr int kBarX = 30;
constexpr int kBarW = 104;
constexpr int kBarH = 6;
constexpr std::uint32_t kBoxFill = 0xF50D0A08u;
constexpr std::uint32_t kBoxFrame = 0xFF5A88A0u;
constexpr std::uint32_t kTitle = 0xFF96D6F0u;
constexpr std::uint32_t kRowText = 0xFFC2D4DEu;
constexpr std::uint32_t kBarTrack = 0x38548096u;
constexpr std::uint32_t kBarFill = 0xFF3CC8F0u;

int total_of(const SellerRating& rating) {
  int n = 0;
  for (const std::uint16_t count : rating.stars) n += count;
  return n;
}

}  // namespace

// With kAlignRight, sx is the block's right edge, otherwise its left; sy is the top of the stars.
// The returned width covers stars, gap and text.
int DialogBox_AuctionHouse::draw_rating_summary(const std::string& name, int sx, int sy, int align, int size) {
  const SellerRating rating = model.seller_rating(name);
  const int n = total_of(rating);
  const int text_size = auction_small_font_size();
  std::string text;
  std::uint32_t colour = kNewSeller;
  float stars = -1.0f;
  if (n >= kLeastRatings) {
    const float score = model.seller_score(name);
    // Stars go in half steps, while text and colour use the unrounded score: 4.3 doubles to 8.6,
    // rounds to 9 and draws 4.5 stars. With fewer than kLeastRatings, stars stays at -1, which
    // later means no stars and no room for them.
    stars = std::round(score * 2.0f) / 2.0f;
    text = format_fields(auction_text::kRatingScore, {static_cast<double>(score), n});
    colour = score >= 4.0f ? kGoodScore : score >= 3.0f ? kFairScore : kPoorScore;
  } else if (n > 0) {
    text = format_fields(auction_text::kNewSellerCount, {n});
  } else {
    text = auction_text::kNewSeller;
  }
  const int gap = std::max(1, size / 6);
  const int stars_w = stars >= 0.0f ? 5 * size + 4 * gap + kStarsToText : 0;
  const int text_w = measure_translated_text(kFont, text, text_size);
  const int total = stars_w + text_w;
  const int left = align == kAlignRight ? sx - total : sx;
  if (stars >= 0.0f) draw_rating_stars(left, sy, stars, size);
  // The label is two text heights tall and centred on the middle of the stars, so both line up at
  // any size.
  draw_label(left + stars_w, sy + size / 2 - text_size, text_w + 2, 2 * text_size, text, colour, text_size,
             kBrowseLeftMiddle, kFont);
  return total;
}

void DialogBox_AuctionHouse::draw_rating_tooltip(const std::string& name, int ax, int ay) {
  // x and y are the window's own position here; the box is centred on ax, then held between two
  // offsets from the window's left edge.
  const int bx = std::clamp(ax - kBoxW / 2, x + kLeftMargin, x + kLeftMost);
  int by = ay - kAbove;
  // kAbove leaves 6 pixels between the 99 pixel box and the anchor. Too close to the header, the
  // box goes below the anchor instead.
  if (by < y + kHeaderRoom) by = ay + kBelow;
  fill_box(bx, by, kBoxW, kBoxH, kBoxFill);
  frame_box(bx, by, kBoxW, kBoxH, kBoxFrame);
  const int size = auction_small_font_size();
  const bool own = game != nullptr && !name.empty() && is_own_name(*game, name);
  const std::string title = own ? std::string(auction_text::kYourRating) : name;
  draw_label(bx + kPadding, by + 4, kBoxW / 2, kTitleH, fit_text_ellipsis(title, kBoxW / 2, size, kFont), kTitle,
             size, kBrowseLeftMiddle, kFont);
  draw_rating_summary(name, bx + kBoxW - kPadding, by + 4 + (kTitleH - kSummaryStars) / 2, kAlignRight,
                      kSummaryStars);

  const SellerRating rating = model.seller_rating(name);
  // At least 1, because the bars divide by it and an unrated seller has only zeros. With a largest
  // count of 12, a count of 3 gives 3 * 104 / 12 = 26 pixels.
  const int largest = std::max<int>(1, *std::max_element(rating.stars.begin(), rating.stars.end()));
  for (int row = 0; row < 5; ++row) {
    const int count = rating.stars[static_cast<std::size_t>(row)];
    const int ry = by + kRowsTop + row * kRowStep;
    // The counts run from 5 stars down to 1, so row 0 is labelled 5.
    draw_label(bx + kPadding, ry, 10, kRowStep, std::to_string(5 - row), kRowText, size, kBrowseLeftMiddle, kFont);
    draw_star(bx + kPadding + 10, ry + (kRowStep - kRowStar) / 2, kRowStar, 1.0f);
    const int bar_x = bx + kBarX;
    const int bar_y = ry + (kRowStep - kBarH) / 2;
    fill_box(bar_x, bar_y, kBarW, kBarH, kBarTrack);
    fill_box(bar_x, bar_y, count * kBarW / largest, kBarH, kBarFill);
    draw_label(bar_x + kBarW + 4, ry, kBoxW - kBarX - kBarW - 4 - kPadding, kRowStep, std::to_string(count), kRowText,
               size, kBrowseRightMiddle, kFont);
  }
}
