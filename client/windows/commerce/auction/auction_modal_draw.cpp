// Draws the open modal form over the whole auction window: the dimming
// backdrop that fades in, the form box with its listing, the rows, stars or
// price field of its kind, and its two buttons.
#include "client/windows/commerce/auction/dialog_box_auction_house.h"

#include <algorithm>
#include <array>

#include "client/assets/clock.h"
#include "client/render/backend.h"
#include "client/render/renderer.h"
#include "client/render/rgba_word.h"
#include "client/render/text/styled_text.h"
#include "client/ui/hud/currency_icon.h"
#include "client/ui/skin/window_skin.h"
#include "client/ui/title_text.h"
#include "client/windows/chat/format_short.h"
#include "client/windows/commerce/auction/auction_amounts.h"
#include "client/windows/commerce/auction/auction_drawing.h"
#include "client/windows/commerce/auction/auction_panel_draw.h"
#include "client/windows/commerce/auction/auction_texts.h"

namespace {

using qm::shared::render::rgba;
using qm::shared::render::RgbaColor;

using auction::fill_box;
constexpr int kFont = auction::kBodyFont;
constexpr int kTitleFont = auction::kHeaderFont;
constexpr std::uint8_t kCentre = auction::kFlagCentre;
constexpr std::uint8_t kCentreMiddle = auction::kFlagCentre | auction::kFlagMiddle;
constexpr std::uint8_t kMiddle = auction::kFlagMiddle;

constexpr int kFormW = 300;
// Indexed by the modal kind, as is kModalTitles, so a new or moved kind needs its place in both
// tables.
constexpr std::array<int, 7> kFormHeights{0, 196, 216, 204, 168, 196, 200};
constexpr int kBackdropTop = 30;
constexpr int kBackdropW = 560;
constexpr int kBackdropH = 430;
constexpr int kBackdropAlpha = 150;
constexpr std::int64_t kFadeMs = 160;
constexpr int kContentTop = 92;
constexpr int kRowH = 16;
constexpr int kMargin = 18;
constexpr std::array<std::int32_t, 3> kDiscounts{5, 10, 20};
constexpr int kStarSize = 22;
constexpr int kGlowSize = 44;
constexpr int kStarPitch = 30;
constexpr int kStarsLeft = 75;
constexpr char kStarImage[] = "sprites/effects/ah_star.png";
constexpr char kGlowImage[] = "sprites/effects/ah_glow.png";

constexpr std::uint32_t kTitleColour = 0xFF96D6F0;
constexpr std::uint32_t kAccentColour = 0xE656B2E2;
constexpr std::uint32_t kDividerColour = 0xE6344E5C;
constexpr std::uint32_t kMutedColour = 0xFF829098;
constexpr std::uint32_t kDimColour = 0xFF5E666C;
constexpr std::uint32_t kPriceColour = 0xFF8CDEFF;
constexpr std::uint32_t kShortColour = 0xFF687CFF;
constexpr std::uint32_t kEnoughColour = 0xFF96E28C;
constexpr std::uint32_t kBodyColour = 0xFFC2D4DE;
constexpr std::uint32_t kStarLit = 0xFF5CCCFA;
constexpr std::uint32_t kStarGlow = 0x3C5CCCFA;
constexpr std::uint32_t kStarDark = 0xE61C2428;

// A kind beyond the table gets height 0 instead of reading past its end.
int form_height(std::uint8_t kind) { return kind < kFormHeights.size() ? kFormHeights[kind] : 0; }

// Scales the whole source picture into a square of the given size and tints it. A missing renderer
// or unknown picture size draws nothing.
void draw_image_tinted(const char* path, int x, int y, int size, std::uint32_t colour) {
  auto* renderer = qm::shared::render::get_renderer();
  std::int32_t sw = 0;
  std::int32_t sh = 0;
  if (renderer == nullptr || !renderer->get_image_size(path, &sw, &sh)) return;
  const RgbaColor c = rgba(colour);
  renderer->draw_image(path, static_cast<float>(x), static_cast<float>(y), static_cast<float>(size),
                       static_cast<float>(size), 0, 0, sw, sh, &c, false, false, nullptr, 0.0f, 0.0f);
}

// A label at the left and an amount with its icon ending 18 pixels from the
// form's right edge.
void draw_amount_row(const CGame* game, int fx, int y, const char* label, std::int64_t amount,
                     std::int32_t currency, std::uint32_t colour) {
  const int size = auction::auction_small_font_size();
  auction::draw_label(fx + kMargin, y, kFormW / 2, kRowH, label, kMutedColour, size, kMiddle, kFont);
  auction::draw_amount_with_icon(game, fx + kFormW - kMargin, y + kRowH / 2, amount, currency, size,
                                 auction::kAlignRight, false, colour);
}

}  // namespace

// The code says which action a click stands for and the currency is its argument. Hover test and
// hit area must use the same pair for the highlight to follow the mouse.
void DialogBox_AuctionHouse::draw_currency_choice(int bx, int by, int bw, int bh,
                                                  std::int32_t currency, bool chosen,
                                                  std::uint8_t code) {
  const bool hovered = is_hovered(code, currency);
  auction::draw_auction_box(bx, by, bw, bh,
                            chosen ? auction::kBoxSelected : hovered ? auction::kBoxHovered : auction::kBoxNormal);
  const auction::CurrencyInfo& info = auction::currency_info(currency);
  // A currency without a short label is shown by its full name.
  const std::string label = info.short_label != nullptr ? info.short_label : info.name;
  const int size = auction::auction_small_font_size();
  const int icon = size + 2;
  const int text_w = auction::measure_translated_text(kFont, label, size);
  // Centres icon, a gap of 3 and text as one group: with an icon of 12 and text 30 wide, the group
  // is 45 and starts 20 pixels into a box of 85.
  const int left = bx + (bw - (icon + 3 + text_w)) / 2;
  const int drawn = draw_currency_icon(game, info.icon_type, left, by + bh / 2, icon, 1.0f);
  const std::uint32_t colour = chosen ? 0xFFAADEF6 : hovered ? 0xFFC2D4DE : kMutedColour;
  // The label starts after the width the icon call reports, not after the icon size asked for.
  auction::draw_label(left + drawn, by, bw, bh, label, colour, size, kMiddle, kFont);
  add_hit_area(bx, by, bw, bh, code, currency);
}

// Everything goes from back to front: backdrop, form box, then the controls on it. The hit areas
// are added in the same order, since they overlap. The parts common to all forms come first, the
// switch fills the middle and sets the button labels, and the buttons are drawn last from those
// settings.
void DialogBox_AuctionHouse::draw_modal() {
  if (modal.kind == auction::kNoModal) return;
  const int wx = x;
  const int wy = y;
  const int size = auction::auction_font_size();
  const int small = auction::auction_small_font_size();

  // The backdrop takes its place at once, even while the shade is still fading in.
  add_hit_area(wx, wy + kBackdropTop, kBackdropW, kBackdropH, auction::kActModalBackdrop, 0);
  // Clamped so that a clock reading earlier than opened_ms counts as just opened and not as a
  // negative opacity.
  const std::int64_t since = std::max<std::int64_t>(0, qm::shared::get_time_ms() - modal.opened_ms);
  // Rises in a straight line and then holds: 80 ms gives 150 * 80 / 160 = 75, and from 160 ms on
  // it stays at 150. Multiplying before dividing keeps the integer steps fine.
  const std::int64_t shade = kBackdropAlpha * std::min(since, kFadeMs) / kFadeMs;
  // The shade goes into the opacity byte over black: 75 becomes 0x4B000000.
  fill_box(wx + 6, wy + 32, 548, 422, static_cast<std::uint32_t>(shade) << 24);

  // The form is centred in the backdrop. A height of 196 puts it (430 - 196) / 2 = 117 below the
  // backdrop's top, and the width of 300 puts it 130 from the left.
  const int fh = form_height(modal.kind);
  const int fx = wx + (kBackdropW - kFormW) / 2;
  const int fy = wy + kBackdropTop + (kBackdropH - fh) / 2;
  draw_window_body(qm::shared::render::get_renderer(), static_cast<float>(fx), static_cast<float>(fy),
                   kFormW, static_cast<float>(fh), true);
  fill_box(fx + 8, fy + 3, kFormW - 16, 1, kAccentColour);
  add_hit_area(fx, fy, kFormW, fh, auction::kActModalBox, 0);

  auction::draw_label(fx, fy + 8, kFormW, 18, to_upper_title(auction_text::kModalTitles[modal.kind]),
                      kTitleColour, size + 1, kCentre, kTitleFont);
  fill_box(fx + 12, fy + 28, kFormW - 24, 1, kDividerColour);

  const auction::AuctionListing& listing = modal.listing;
  auction::draw_item_tile(*game, listing, fx + 18, fy + 38, 42, auction::kBoxNormal, 34);
  const ItemNameText name = auction::listing_display_name(listing);
  auction::draw_label(fx + 70, fy + 40, 210, 16, auction::fit_text_ellipsis(name.text, 210, size, kFont),
                      auction::listing_name_colour(name), size, kMiddle, kFont);
  std::string about;
  const bool own = is_player_name(listing.seller);
  // A counter offer names the other party and the price they offered. The rating form names the
  // seller bought from, and the rest show whose auction it is.
  if (modal.kind == auction::kCounterOffer) {
    about = format_fields(auction_text::kToCounterParty,
                          {modal.name, auction::format_grouped_number(modal.offered_price)});
  } else if (modal.kind == auction::kRateSeller) {
    about = format_fields(auction_text::kBoughtFrom, {listing.seller});
  } else {
    about = own ? std::string(auction_text::kYourAuction)
                : format_fields(auction_text::kSellerIs, {listing.seller});
  }
  auction::draw_label(fx + 70, fy + 58, 210, 14, about, kMutedColour, small, kMiddle, kFont);
  // The seller's rating is shown where the player is about to commit money to someone else, so not
  // on one's own listing.
  if (!own && (modal.kind == auction::kConfirmPurchase || modal.kind == auction::kMakeOffer)) {
    draw_rating_summary(listing.seller, fx + 70, fy + 80, auction::kAlignLeft, 8);
  }

  const int top = fy + kContentTop;
  const char* cancel_label = auction_text::kCancel;
  const char* confirm_label = auction_text::kConfirm;
  // The rule for the forms with a price field: the typed text must read as at least 1. The
  // purchase, rating and cancel forms have no such field and replace it in their cases.
  bool confirm_enabled = auction::read_amount(modal.price_text) >= 1;
  switch (modal.kind) {
    case auction::kConfirmPurchase: {
      draw_amount_row(game, fx, top, auction_text::kPriceRow, listing.price, listing.currency, kPriceColour);
      const std::int64_t balance = model.currency_balance(listing.currency);
      const bool enough = purchase_affordable();
      int next = top + kRowH;
      // A negative balance means the amount is not known, so both balance rows are left out and
      // the note moves up into their place.
      if (balance >= 0) {
        draw_amount_row(game, fx, next, auction_text::kYouHave, balance, listing.currency, kPriceColour);
        draw_amount_row(game, fx, next + kRowH, auction_text::kAfterBuying,
                        std::max<std::int64_t>(0, balance - listing.price), listing.currency,
                        enough ? kEnoughColour : kShortColour);
        next += 2 * kRowH;
      }
      const std::string note =
          enough ? std::string(auction_text::kSentToMailBox)
                 : format_fields(auction_text::kNotEnough, {auction::auction_currency_name(listing.currency)});
      auction::draw_label(fx, next + 4, kFormW, 14, note, enough ? kDimColour : kShortColour, small,
                          kCentreMiddle, kFont);
      confirm_label = auction_text::kBuy;
      // The same result colours the remainder, picks the note and enables Buy, so the three cannot
      // disagree.
      confirm_enabled = enough;
      break;
    }
    case auction::kRateSeller: {
      auction::draw_label(fx, top, kFormW, 14, format_fields(auction_text::kHowWasBuying, {listing.seller}),
                          kBodyColour, small, kCentreMiddle, kFont);
      const int star_y = top + 20;
      // A star under the mouse previews its rating over the chosen one: with 2 chosen and the
      // fourth hovered, four light up. hovered_argument holds the star number because the hit
      // areas below are added with i.
      const int shown = hovered_code == auction::kActModalStar ? hovered_argument : listing.my_rating;
      for (int i = 1; i <= 5; ++i) {
        const int sx = fx + kStarsLeft + kStarPitch * (i - 1);
        if (i <= shown) {
          // Drawn before the star to lie behind it, and moved up and left by (44 - 22) / 2 = 11 to
          // share its centre.
          draw_image_tinted(kGlowImage, sx - (kGlowSize - kStarSize) / 2, star_y - (kGlowSize - kStarSize) / 2,
                            kGlowSize, kStarGlow);
        }
        draw_image_tinted(kStarImage, sx, star_y, kStarSize, i <= shown ? kStarLit : kStarDark);
        add_hit_area(sx, star_y, kStarSize, kStarSize, auction::kActModalStar, i);
      }
      // Keeps the index within the labels for 0 to 5, where 0 is the entry shown before a star is
      // picked.
      const int label = std::clamp(shown, 0, 5);
      auction::draw_label(fx, star_y + 28, kFormW, 14, auction_text::kRatingLabels[label],
                          label > 0 ? kTitleColour : kDimColour, small, kCentreMiddle, kFont);
      cancel_label = auction_text::kLater;
      confirm_label = auction_text::kSendRating;
      // Depends on the chosen rating, not the hovered one, so a preview alone does not enable
      // sending.
      confirm_enabled = listing.my_rating > 0;
      break;
    }
    case auction::kCancelAuction: {
      const qm::shared::text::TextStyle style = auction::make_text_style(kBodyColour, small);
      qm::shared::text::draw_text_wrapped(kFont, fx + kMargin, top, kFormW - 2 * kMargin, 40,
                                          auction_text::kCancelQuestion, &style, kCentre);
      // On this form the left button, which closes it, keeps the auction, and the confirm button
      // cancels it. The labels spell that out because a plain Cancel could be read either way.
      cancel_label = auction_text::kKeepIt;
      confirm_label = auction_text::kCancelAuction;
      // There is nothing to fill in, so the price check set above must not decide here.
      confirm_enabled = true;
      break;
    }
    // Shared by the offer, counter offer and price change forms, which differ in the rows round
    // one price field.
    default: {
      int field_y = top;
      if (modal.kind == auction::kMakeOffer) {
        draw_amount_row(game, fx, top, auction_text::kAskingPrice, listing.price, listing.currency, kPriceColour);
        // The asking price takes the first row, so the field and what hangs below it move down by
        // 20.
        field_y += kRowH + 4;
      }
      // A price change may also switch the currency, so its field follows the choice being made;
      // offers stay in the listing's currency.
      const std::int32_t field_currency =
          modal.kind == auction::kChangePrice ? listing.chosen_currency : listing.currency;
      draw_text_field(auction::kModalPriceField, modal.price_text, fx + kMargin, field_y,
                      kFormW - 2 * kMargin, 24, "", field_currency);
      const int row_y = field_y + 30;
      if (modal.kind == auction::kChangePrice) {
        // The step of 89 is a button of 85 and a gap of 4. Three of them take 263 of the 264
        // pixels between the form's margins, so a fourth would run past the edge.
        for (std::size_t i = 0; i < auction::kSellerCurrencies.size(); ++i) {
          const std::int32_t code = auction::kSellerCurrencies[i];
          draw_currency_choice(fx + kMargin + 89 * static_cast<int>(i), row_y, 85, 20, code,
                               code == listing.chosen_currency, auction::kActModalCurrency);
        }
      } else {
        // The button's argument is the discount itself, not its position in the table, so the
        // table can be changed without touching the argument's meaning.
        for (std::size_t i = 0; i < kDiscounts.size(); ++i) {
          const std::string label = format_fields(auction_text::kDiscount, {kDiscounts[i]});
          draw_action_button(fx + kMargin + 89 * static_cast<int>(i), row_y, 85, 18, label.c_str(),
                             auction::kActModalDiscount, kDiscounts[i], true, false);
        }
      }
      const char* note = modal.kind == auction::kMakeOffer     ? auction_text::kOfferNote
                         : modal.kind == auction::kCounterOffer ? auction_text::kCounterNote
                                                                : auction_text::kChangePriceNote;
      auction::draw_label(fx, row_y + 24, kFormW, 14, note, kDimColour, small, kCentreMiddle, kFont);
      confirm_label = modal.kind == auction::kMakeOffer     ? auction_text::kSendOffer
                      : modal.kind == auction::kCounterOffer ? auction_text::kSendCounter
                                                             : auction_text::kConfirm;
      break;
    }
  }
  // Tied to the form's bottom, not to the content, so a form that gains a row needs a larger entry
  // in kFormHeights to keep it off the buttons.
  const int buttons_y = fy + fh - 32;
  draw_action_button(fx + kMargin, buttons_y, 100, 22, cancel_label, auction::kActModalCancel, 0, true, false);
  // The left button covers 18 to 118 and this one 142 to 282, which leaves the same margin of 18
  // on both sides of the form. Unlike the left one it can be disabled.
  draw_action_button(fx + 142, buttons_y, 140, 22, confirm_label, auction::kActModalConfirm, 0,
                     confirm_enabled, true);
}
