// The offer window: the offer or counter offer the server reported, the
// counter price being typed, and the answers sent back as command 2951.
#include "client/windows/commerce/auction/dialog_box_auction_offer.h"

#include <array>

#include "client/media/audio_manager.h"
#include "client/render/backend.h"
#include "client/render/renderer.h"
#include "client/render/rgba_word.h"
#include "client/render/text/styled_text.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/hud/currency_text.h"
#include "client/ui/skin/skin_controls.h"
#include "client/ui/skin/window_skin.h"
#include "client/windows/chat/format_short.h"
#include "client/windows/chat/text_input_manager.h"
#include "client/windows/commerce/auction/auction_amounts.h"
#include "client/windows/commerce/auction/auction_house.h"
#include "client/windows/commerce/auction/auction_records.h"
#include "client/windows/commerce/auction/auction_texts.h"

namespace {

using qm::shared::render::rgba;

// Holds one offer at a time: on_offer_message overwrites the fields and sets the mode, and the
// mode decides both what on_draw paints and which button row on_click tests. Drawing also changes
// state, because the offer layout starts the text input whose content read_typed_amount reads. An
// answer goes out in a fixed order: the typed amount is read while the box is still bound, the
// answer is sent, typing ends and the window closes.
constexpr int kFont = 0;
constexpr std::int32_t kAnswerAccept = 1;
constexpr std::int32_t kAnswerDecline = 2;
constexpr std::int32_t kAnswerCounter = 3;
constexpr int kClickSoundCategory = 2;
constexpr int kClickSound = 14;
constexpr int kClickSoundDistance = 5;
// Ten digits can spell 9999999999, more than 32 bits hold, so the bound has to come from
// auction::read_amount before read_typed_amount narrows the value.
constexpr unsigned char kCounterDigits = 10;
constexpr char kDigits[] = "0123456789";

// The answer buttons' click bands, from the window's corner, edges included.
struct Band {
  int left;
  int right;
  std::int32_t answer;
};
struct ButtonRow {
  int top;
  int bottom;
  std::array<Band, 3> bands;
  std::size_t count;
};
// These bands must follow the buttons drawn in on_draw. Accept is drawn at x + 16, 85 wide, so its
// last column is 16 + 85 - 1 = 100; the height of 24 from 128 ends at 151 in the same way. Moving
// a button means changing both places.
constexpr ButtonRow kOfferRow{
    128, 151, {{{16, 100, kAnswerAccept}, {117, 201, kAnswerCounter}, {218, 302, kAnswerDecline}}}, 3};
// Only two bands are in use. The third is zero-filled and stays out of the search because count is
// 2.
constexpr ButtonRow kCounterRow{112, 135, {{{25, 144, kAnswerAccept}, {175, 294, kAnswerDecline}, {}}}, 2};

// The answer of the band under (rx, ry), 0 for none.
std::int32_t answer_at(const ButtonRow& row, int rx, int ry) {
  if (ry < row.top || ry > row.bottom) return 0;
  // The gaps between buttons belong to no band: in the offer row, rx 101 to 116 falls through to
  // 0.
  for (std::size_t i = 0; i < row.count; ++i) {
    if (rx >= row.bands[i].left && rx <= row.bands[i].right) return row.bands[i].answer;
  }
  return 0;
}

const char* offer_currency_name(std::int32_t code) {
  // The code comes from the message, so anything outside 0 to 4 takes the first name instead of
  // reading past the table.
  return code >= 0 && code < 5 ? auction_text::kOfferCurrencyNames[code] : auction_text::kOfferCurrencyNames[0];
}

void draw_centred(const CGame* game, int centre_x, int y, const std::string& text, std::uint32_t colour,
                  bool with_currency) {
  // The text box is 320 wide around centre_x, the full width of the window, so with centre_x at
  // the window's middle it starts at the left edge.
  qm::shared::text::TextStyle style;
  style.color = rgba(colour);
  if (with_currency) {
    draw_currency_text_centered(game, kFont, centre_x - 160, y, 320, text.c_str(), style);
  } else {
    qm::shared::text::draw_text_in_rect(kFont, centre_x - 160, y, 320, 16, text.c_str(), &style, 1);
  }
}

}  // namespace

DialogBox_AuctionOffer::DialogBox_AuctionOffer(CGame* owner) : IDialogBox(kId, owner) {
  set_rect(kLeft, kTop, kWidth, kHeight);
  close_on_right_click = false;
}

// The shared input manager outlives this window and may still be bound to counter_text, so the
// binding is released before the string is destroyed.
DialogBox_AuctionOffer::~DialogBox_AuctionOffer() { text_input_manager::release_if_bound(counter_text); }

void DialogBox_AuctionOffer::on_offer_message(const qm::common::MessageReader& message) {
  const auction::OfferNotice notice = auction::read_offer(message);
  offer_id = notice.offer.offer_id;
  listing_id = notice.offer.listing_id;
  price = notice.offer.price;
  currency = notice.offer.currency;
  name = notice.offer.name;
  item_name = notice.offer.item_name;
  // The fields above are replaced for any kind, but only kinds 1 and 2 change the mode. Kind 1
  // also starts the counter price at the price offered, so the seller edits that figure instead of
  // an empty box.
  if (notice.kind == 1) {
    mode = kOfferMode;
    counter_text = auction::amount_text(price);
    // A box already open shows the new offer's price too.
    text_input_manager& box = text_input_manager::instance();
    if (typing && box.is_bound_to(counter_text)) box.set_text(counter_text);
  } else if (notice.kind == 2) {
    mode = kCounterMode;
  }
}

std::int32_t DialogBox_AuctionOffer::read_typed_amount() const {
  const text_input_manager& box = text_input_manager::instance();
  // While typing, the newest text is in the input box; counter_text is used once the box is closed
  // or bound to something else.
  const std::string text = typing && box.is_bound_to(counter_text) ? box.get_text() : counter_text;
  return static_cast<std::int32_t>(auction::read_amount(text));
}

void DialogBox_AuctionOffer::end_typing() {
  // end_input acts on the shared manager, so the flag keeps a window that has started no input
  // from ending one. It also makes a second call do nothing, which lets on_click and on_disable
  // both call this.
  if (!typing) return;
  text_input_manager::end_input();
  typing = false;
}

bool DialogBox_AuctionOffer::on_disable() {
  end_typing();
  return true;
}

void DialogBox_AuctionOffer::answer(std::int32_t kind, std::int32_t counter_price) {
  if (game != nullptr) auction_house_model(*game).send_answer(offer_id, kind, counter_price);
}

void DialogBox_AuctionOffer::draw_button(int bx, int by, int bw, const char* label, bool primary) {
  // bx and by are screen positions, while the hover test works from the window's corner. This only
  // paints; clicks are matched against the bands.
  const bool hovered = is_mouse_in(bx - x, by - y, bw, 24);
  draw_skin_button(qm::shared::render::get_renderer(), {bx, by, bw, 24}, label, hovered, true, primary);
}

void DialogBox_AuctionOffer::on_draw() {
  auto* renderer = qm::shared::render::get_renderer();
  const auto close = window_close_button_rect(kWidth, kHeaderHeight);
  draw_window_body(renderer, x, y, kWidth, kHeight, true);
  draw_window_header(renderer, x, y, kWidth,
                     mode == kCounterMode ? auction_text::kCounterOfferTitle : auction_text::kOfferReceived,
                     is_mouse_in(close.x, close.y, close.width, close.height), kHeaderHeight, true, nullptr);
  const int centre = x + kWidth / 2;
  const std::string money = format_fields(auction_text::kPriceAndCurrency, {price, offer_currency_name(currency)});
  // The counter layout returns before the input code below, so no price box is started in this
  // mode.
  if (mode == kCounterMode) {
    draw_centred(game, centre, y + 36, format_fields(auction_text::kAdjustedPriceTo, {name}), 0xFFC8C8C8, false);
    draw_centred(game, centre, y + 54, money, 0xFF37A8C8, true);
    draw_centred(game, centre, y + 72, format_fields(auction_text::kOfferItem, {item_name}), 0xFF646464, false);
    draw_button(x + 25, y + 112, 120, auction_text::kOfferAccept, true);
    draw_button(x + 175, y + 112, 120, auction_text::kOfferDecline, false);
    return;
  }
  draw_centred(game, centre, y + 36,
               format_fields(auction_text::kNameOffersPrice, {name, price, offer_currency_name(currency)}),
               0xFFC8C8C8, true);
  draw_centred(game, centre, y + 54, format_fields(auction_text::kOfferItem, {item_name}), 0xFF646464, false);
  qm::shared::text::TextStyle label;
  label.color = rgba(0xFF646464);
  qm::shared::text::draw_text(kFont, x + 20, y + 80, auction_text::kCounterPrice, &label);
  if (renderer != nullptr) {
    const auto fill = rgba(0xFF050505);
    const auto frame = rgba(0xFF3C3C3C);
    renderer->fill_rect(x + 20, y + 96, 280, 20, &fill);
    renderer->draw_rect(x + 20, y + 96, 280, 20, &frame, 1);
  }
  text_input_manager& box = text_input_manager::instance();
  // Input starts on the first frame of the offer layout, and again if the active box has gone
  // while typing is still set. After that only the position is refreshed, and a box bound to
  // another string is left where it is.
  if (!typing || box.active_box == nullptr) {
    box.start_input(x + 24, y + 99, kCounterDigits, counter_text, false, kDigits);
    typing = true;
  } else if (box.is_bound_to(counter_text)) {
    box.set_position(x + 24, y + 99);
  }
  draw_button(x + 16, y + 128, 85, auction_text::kOfferAccept, true);
  draw_button(x + 117, y + 128, 85, auction_text::kOfferCounter, false);
  draw_button(x + 218, y + 128, 85, auction_text::kOfferDecline, false);
}

bool DialogBox_AuctionOffer::on_click() {
  const int rx = scaled_mouse_x() - x;
  const int ry = scaled_mouse_y() - y;
  // A click outside returns false. Inside, every path returns true, including clicks that hit no
  // button.
  if (rx < 0 || rx >= kWidth || ry < 0 || ry >= kHeight) return false;
  const auto close_rect = window_close_button_rect(kWidth, kHeaderHeight);
  if (rx >= close_rect.x && rx < close_rect.x + close_rect.width && ry >= close_rect.y &&
      ry < close_rect.y + close_rect.height) {
    AudioManager::instance().play_sound(kClickSoundCategory, kClickSound, kClickSoundDistance, 0);
    if (mode == kOfferMode || mode == kCounterMode) {
      // Closing an offer unanswered declines it.
      answer(kAnswerDecline, 0);
      end_typing();
    }
    close();
    return true;
  }
  // The same point can mean different things in the two modes: (150, 140) is the counter button of
  // an offer, but lies below the counter row, which ends at 135, and gives 0.
  const std::int32_t chosen = mode == kOfferMode     ? answer_at(kOfferRow, rx, ry)
                              : mode == kCounterMode ? answer_at(kCounterRow, rx, ry)
                                                     : 0;
  if (chosen == 0) return true;
  std::int32_t amount = 0;
  if (chosen == kAnswerCounter) {
    amount = read_typed_amount();
    // Like the house's own forms, a counter without a price keeps the window.
    if (amount <= 0) return true;
  }
  // The amount is still 0 for accept and decline; only a counter carries a price.
  answer(chosen, amount);
  end_typing();
  disable_dialog(kId);
  return true;
}
