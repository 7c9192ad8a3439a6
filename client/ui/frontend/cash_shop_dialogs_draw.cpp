// The coin store's secondary surfaces as drawn: the extract dialog, the
// purchase history, the coin effects after a purchase and the toast line.
#include <algorithm>
#include <cmath>
#include <ctime>
#include <string>
#include <vector>

#include "client/render/backend.h"
#include "client/render/renderer.h"
#include "client/ui/frontend/cash_shop.h"
#include "client/ui/frontend/cash_shop_kit.h"
#include "client/ui/skin/window_skin.h"
#include "client/ui/title_text.h"

using namespace qm::client::frontend;
using qm::shared::render::IRenderer;

namespace {

// Turns the overlay's state into pixels and click areas afresh on each call, working from the
// window corner X, Y and a millisecond clock. The two dialogs register their areas through add_hit
// from back to front, backdrop first and buttons last, while the coin effects and the toast
// register none. Drawing also writes state: the history dialog sets history_rows and pulls
// history_scroll into range, and the toast clears its own text once its time is up. Calls made
// straight on the renderer are guarded against a null one; the rest goes through the kit's store_
// helpers.
constexpr float kPi = 3.14159265358979f;
constexpr int kHistoryRows = 8;
// Rows are 32 pixels high on a 34-pixel pitch, so eight of them take 8 * 34 = 272 pixels and fit
// the 284-pixel list. Changing the row count, the pitch or the height means checking that sum
// again, since the rows are not clipped to the list.
constexpr int kHistoryRowPitch = 34;
constexpr int kHistoryListHeight = 284;

IRenderer* renderer() { return qm::shared::render::get_renderer(); }

// Leaves a 6-pixel border of the 510 x 470 window undimmed: 6 + 498 = 504 across and 36 + 428 =
// 464 down. The click areas the dialogs register as their backdrop are larger and reach the
// window's edges.
void draw_backdrop(int X, int Y, std::uint8_t alpha) {
  store_fill(static_cast<float>(X + 6), static_cast<float>(Y + 36), 498, 428, {0, 0, 0, alpha});
}

void draw_panel(int px, int py, int w, int h) {
  if (IRenderer* r = renderer()) {
    draw_window_body(r, static_cast<float>(px), static_cast<float>(py), static_cast<float>(w),
                     static_cast<float>(h), true);
  }
  // The gold strip goes on after the body because it lies inside the panel's top edge and would
  // otherwise be covered.
  store_fill(static_cast<float>(px + 14), static_cast<float>(py + 3), static_cast<float>(w - 28), 2,
             {226, 178, 86, 230});
}

}  // namespace

namespace qm::client::frontend {

// Formats a record's time in the machine's local time zone, and gives "-" whenever a step fails,
// so a bad value from the server still yields something to draw.
std::string store_history_date(std::int64_t seconds) {
  const std::time_t t = static_cast<std::time_t>(seconds);
  // The round trip catches a time_t narrower than 64 bits: a value that does not survive the cast
  // would show as a wrong but plausible date.
  if (static_cast<std::int64_t>(t) != seconds) return "-";
  std::tm local{};
  // localtime_r fills the caller's own buffer, and returns null when the year does not fit in a
  // tm.
  if (localtime_r(&t, &local) == nullptr) return "-";
  char text[40];
  const std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%d  %H:%M", &local);
  // strftime returns 0 when the text does not fit, and the buffer's contents are then unspecified,
  // so they must not be used. A four-digit year needs 17 characters, well inside the 40.
  if (n == 0) return "-";
  return std::string(text, n);
}

}  // namespace qm::client::frontend

// Draws the amount entry from amount_digits and amount_length, and takes the value from
// parse_amount, so the line below the field and the Extract button agree on the same number.
// Unlike the history dialog it registers no area for the panel itself, so the panel's empty parts
// belong to the backdrop.
void Overlay_CashShop::draw_extract_dialog(int X, int Y, std::uint32_t now) {
  const int px = X + 105;
  const int py = Y + 168;
  const float fx = static_cast<float>(px);
  const float fy = static_cast<float>(py);
  // A click anywhere but the field and the buttons takes the keyboard away.
  add_hit(kHitExtractBackdrop, -1, X, Y + 34, kStoreWindowWidth, 436);
  draw_backdrop(X, Y, 158);
  draw_panel(px, py, 300, 168);
  store_draw_text(kStoreFontTitle, 12, to_upper_title("EXTRACT COINS"), store_palette::kTitle,
                  fx + 150, fy + 20, 'c', false, true);
  store_draw_text(kStoreFontBody, 10, store_tr("Amount to convert into a Coin Pouch:"),
                  store_palette::kText, fx + 150, fy + 44, 'c', false, false);

  store_fill(fx + 30, fy + 56, 240, 26, {6, 8, 11, 230});
  if (IRenderer* r = renderer()) {
    const StoreColour outline =
        amount_focused ? store_palette::kGold : StoreColour{92, 78, 52, 230};
    r->draw_rect(px + 30, py + 56, 240, 26, &outline, 1);
  }
  add_hit(kHitAmountField, -1, px + 30, py + 56, 240, 26);
  store_draw_coin(fx + 45, fy + 69, 18, 1, 1);

  // The length is held to 0..13, one less than the 14-byte array, before it is used to read from
  // it. A negative length would otherwise turn into a huge size_t.
  const std::size_t typed = static_cast<std::size_t>(std::clamp<std::int32_t>(
      amount_length, 0, static_cast<std::int32_t>(amount_digits.size() - 1)));
  std::string digits(amount_digits.data(), typed);
  // Cuts the text at the first zero byte, so a length that runs past the typed digits does not put
  // zero bytes into the drawn string.
  digits.resize(std::find(digits.begin(), digits.end(), '\0') - digits.begin());
  // An empty field shows a dimmed "0" as a placeholder; the stored digits stay empty.
  const std::string shown = digits.empty() ? "0" : digits;
  store_draw_text(kStoreFontTitle, 13, shown,
                  digits.empty() ? store_palette::kDim : store_palette::kPrice, fx + 60, fy + 70,
                  'l', true, false);
  // The caret is on for 500 ms and off for the next 500: at now = 1200, 1200 / 500 = 2 is even and
  // it shows, at 1700 the quotient is 3 and it does not. It is placed by measuring the shown text,
  // so in an empty field it stands after the placeholder.
  if (amount_focused && (now / 500) % 2 == 0) {
    store_fill(fx + 62 + static_cast<float>(store_text_width(kStoreFontTitle, 13, shown, true)),
               fy + 62, 1, 14, store_palette::kText);
  }

  const std::int32_t amount = parse_amount();
  store_draw_text(kStoreFontSmall, 8,
                  store_printf(95, store_tr_format("Balance: %d Coins   /   Extracting: %d Coins"),
                               balance, amount),
                  store_palette::kMuted, fx + 150, fy + 98, 'c', false, false);

  draw_store_button(kHitExtractCancel, px + 18, py + 130, 110, 24, "Cancel", false, true, false);
  // Extract is enabled for amounts from 1 up to the whole balance. With a balance of 500, 500 is
  // accepted, while 0 and 501 grey the button.
  draw_store_button(kHitExtractConfirm, px + 152, py + 130, 130, 24, "Extract", true,
                    amount > 0 && amount <= balance, false);
}

// Shows a window of eight records starting at history_scroll, with a scrollbar when there are
// more. Loading, empty and filled lists are told apart by history_loaded and the record count, and
// the frame, headings and total are drawn in all three cases.
void Overlay_CashShop::draw_history_dialog(int X, int Y) {
  const int px = X + 12;
  const int py = Y + 70;
  const float fx = static_cast<float>(px);
  const float fy = static_cast<float>(py);
  add_hit(kHitHistoryBackdrop, -1, X, Y + 34, kStoreWindowWidth, 436);
  draw_backdrop(X, Y, 150);
  draw_panel(px, py, 486, 388);
  add_hit(kHitHistoryPanel, -1, px, py, 486, 388);

  store_draw_text(kStoreFontTitle, 13, to_upper_title("Purchase History"), store_palette::kTitle,
                  fx + 16, fy + 20, 'l', false, true);
  store_draw_text(
      kStoreFontSmall, 8,
      store_printf(95, store_tr_format("Last %d purchases"), static_cast<int>(kMaxPurchaseRecords)),
      store_palette::kDim, fx + 470, fy + 21, 'r', false, false);
  const float heads_y = fy + 44;
  store_draw_text(kStoreFontSmall, 7, to_upper_title("Item"), store_palette::kMuted, fx + 16,
                  heads_y, 'l', true, false);
  store_draw_text(kStoreFontSmall, 7, to_upper_title("Date"), store_palette::kMuted, fx + 236,
                  heads_y, 'l', true, false);
  store_draw_text(kStoreFontSmall, 7, to_upper_title("Qty"), store_palette::kMuted, fx + 384,
                  heads_y, 'c', true, false);
  store_draw_text(kStoreFontSmall, 7, to_upper_title("Price"), store_palette::kMuted, fx + 470,
                  heads_y, 'r', true, false);
  store_fill(fx + 12, fy + 53, 462, 1, {92, 78, 52, 179});

  // Publishes the number of visible rows in the overlay's state, which starts out at 1 until this
  // dialog has been drawn.
  history_rows = kHistoryRows;
  add_hit(kHitHistoryList, -1, px, py + 58, 486, kHistoryListHeight);
  const int count = static_cast<int>(history.size());
  // Must come before the rows are read, because history_scroll becomes an index below. With 30
  // records the range is 0..22, so the last page is full; with eight or fewer it is 0.
  history_scroll = std::clamp(history_scroll, 0, std::max(count - kHistoryRows, 0));

  if (!history_loaded) {
    store_draw_text(kStoreFontBody, 10.5f, store_tr("Loading..."), store_palette::kMuted, fx + 243,
                    fy + 200, 'c', false, false);
  } else if (count == 0) {
    store_draw_coin(fx + 243, fy + 178, 36, 1, 0.25f);
    store_draw_text(kStoreFontBody, 10.5f, store_tr("No purchases yet"), store_palette::kMuted,
                    fx + 243, fy + 208, 'c', false, false);
  } else {
    // The second condition ends the loop early when fewer than eight records remain, so a short
    // list leaves the lower rows blank.
    for (int r = 0; r < kHistoryRows && history_scroll + r < count; ++r) {
      const PurchaseRecord& h = history[static_cast<std::size_t>(history_scroll + r)];
      const float ry = fy + 58 + static_cast<float>(kHistoryRowPitch * r);
      const float cy = ry + 16;
      if (r % 2 == 0) store_fill(fx + 12, ry, 462, 32, {255, 255, 255, 6});
      store_draw_card(fx + 16, ry + 2, 28, 28, false);
      draw_item_icon(h.icon, fx + 30, cy, 24, 1);
      store_draw_text(kStoreFontBody, 11, store_fit_text(kStoreFontBody, 10.5f, h.name, 174, false),
                      store_palette::kText, fx + 52, cy, 'l', false, false);
      store_draw_text(kStoreFontSmall, 9, store_history_date(h.time), store_palette::kMuted,
                      fx + 236, cy, 'l', false, false);
      store_draw_text(kStoreFontTitle, 10, store_printf(15, "x%d", static_cast<int>(h.quantity)),
                      store_palette::kText, fx + 384, cy, 'c', true, false);
      store_draw_price(fx + 470, cy, h.paid, 10, 'r', store_palette::kPrice, 13, false);
    }
  }

  if (count > kHistoryRows) {
    store_fill(fx + 478, fy + 58, 3, kHistoryListHeight, {150, 128, 84, 64});
    // The thumb's height is the visible share of the list: for 30 records, 8 * 284 / 30 is about
    // 75.7 pixels.
    const float th =
        static_cast<float>(kHistoryRows * kHistoryListHeight) / static_cast<float>(count);
    // Share is 0 at the top and 1 at the last page, and multiplies the free track rather than the
    // whole of it, so the thumb ends flush with the bottom. With 30 records and history_scroll at
    // 11 it is 11 / 22 = 0.5.
    const float share =
        static_cast<float>(history_scroll) / static_cast<float>(std::max(count - kHistoryRows, 1));
    const int thumb_y =
        store_round((static_cast<float>(kHistoryListHeight) - th) * share + fy + 58);
    store_fill(fx + 478, static_cast<float>(thumb_y), 3, static_cast<float>(store_round(th)),
               {226, 178, 86, 204});
  }

  store_fill(fx + 12, fy + 346, 462, 1, {92, 78, 52, 179});
  const std::string spent_label = store_tr("Total spent");
  store_draw_text(kStoreFontSmall, 9, spent_label, store_palette::kMuted, fx + 16, fy + 366, 'l',
                  false, false);
  // Summed in 64 bits because a few large 32-bit payments could overflow a 32-bit total. It covers
  // all the records held, including those scrolled out of view, but not purchases older than the
  // list.
  std::int64_t spent = 0;
  for (const PurchaseRecord& h : history) spent += h.paid;
  store_draw_price(
      fx + 22 + static_cast<float>(store_text_width(kStoreFontSmall, 9, spent_label, false)),
      fy + 366, spent, 11, 'l', store_palette::kPrice, 15, false);
  draw_store_button(kHitHistoryClose, px + 374, py + 354, 96, 24, "Close", false, true, false);
}

// Draws the particles that are under way at `now`. Finished ones are skipped but stay in the
// vector, so this pass does not shorten it.
void Overlay_CashShop::draw_coin_particles(std::uint32_t now) {
  for (const CoinParticle& p : particles) {
    // Subtracting as unsigned and then reading the result as signed keeps ages right when the
    // 32-bit clock wraps. It also makes a start time in the future negative, so particles can be
    // queued with staggered starts and stay hidden until their turn.
    const std::int32_t age = static_cast<std::int32_t>(now - static_cast<std::uint32_t>(p.start));
    // The duration test also protects the division on the next line from zero.
    if (age < 0 || p.duration <= 0) continue;
    const float t = static_cast<float>(age) / static_cast<float>(p.duration);
    if (t > 1.0f) continue;
    if (p.kind == 0) {
      // Smoothstep easing: the coin starts and lands slowly. At t = 0.25, f = 0.0625 * 2.5, about
      // 0.16; at t = 0.5 it is 0.5.
      const float f = t * t * (3 - 2 * t);
      const float g = 1 - f;
      const float control_x = (p.from_x + p.to_x) / 2 + p.spread;
      // Control point of a quadratic curve. Y grows downwards, so taking the smaller end and
      // subtracting 60 bends the path upwards; with both ends at y = 100 the control is at 40 and
      // the coin peaks at 70. The spread moves the control sideways so that coins can take
      // different paths.
      const float control_y = std::min(p.from_y, p.to_y) - 60;
      const float x = g * g * p.from_x + 2 * g * f * control_x + f * f * p.to_x;
      const float y = g * g * p.from_y + 2 * g * f * control_y + f * f * p.to_y;
      // Full opacity until 85 percent of the flight, then a linear fade to 0 at the end: t = 0.925
      // gives 0.5.
      const float fade = t <= 0.85f ? 1.0f : 1.0f - (t - 0.85f) / 0.15f;
      store_draw_glow(x, y, 12, {255, 210, 110, 255}, 0.5f * fade);
      store_draw_coin(x, y, 15 - 4 * f, 1, fade);
    } else {
      // Cubic ease-out, so the burst shoots outwards and then slows: at t = 0.5, e is 0.875 and
      // the sparks are 8 + 30 * 0.875 = 34.25 pixels out.
      const float e = 1 - (1 - t) * (1 - t) * (1 - t);
      store_draw_glow(p.from_x, p.from_y, 30 + 20 * e, {255, 210, 110, 255}, 0.45f * (1 - t));
      const StoreColour spark{255, 232, 160, static_cast<std::uint8_t>(store_round(255 * (1 - t)))};
      for (int i = 0; i < 12; ++i) {
        // Twelve sparks at steps of 30 degrees close the circle; the extra 0.2 radians turns the
        // ring off the axes.
        const float angle = static_cast<float>(i) * kPi / 6 + 0.2f;
        const float distance = 8 + 30 * e;
        store_draw_disc(p.from_x + std::cos(angle) * distance,
                        p.from_y + std::sin(angle) * distance, 0.5f + 1.8f * (1 - t), spark);
      }
    }
  }
}

// Draws the toast centred near the window's bottom and retires it when it has run out.
void Overlay_CashShop::draw_toast(int X, int Y, std::uint32_t now) {
  if (toast_text.empty() || toast_time == 0) return;
  // The unsigned difference stays correct across a clock wrap. Clearing the text here is what ends
  // the toast, and later calls then leave at the first test.
  if (now - toast_time > kToastMs) {
    toast_text.clear();
    return;
  }
  const float a = toast_alpha(now);
  StoreAlphaScope fade(a);
  const bool with_coins = !toast_is_error && toast_coins > 0;
  // 26 is 13 pixels of padding on both sides of the text, and 50 more makes room for the coin and
  // the amount, which are placed from the right edge.
  const int w =
      store_text_width(kStoreFontBody, 10, toast_text, false) + 26 + (with_coins ? 50 : 0);
  const int x = X + 255 - w / 2;
  // The toast rises 8 pixels while fading in and sinks again while fading out: the offset is 8 at
  // opacity 0 and 0 at full opacity.
  const int y = Y + 434 + store_round((1 - a) * 8);
  if (IRenderer* r = renderer()) {
    // This colour goes straight to the renderer, so the fade is multiplied in by hand; the edge
    // gets its own through store_faded.
    const StoreColour body{8, 10, 12,
                           static_cast<std::uint8_t>(std::clamp(242.0f * a, 0.0f, 255.0f))};
    r->fill_round_rect(x, y, w, 22, 11, &body);
    const StoreColour edge = store_faded(toast_is_error ? StoreColour{232, 96, 72, 242}
                                                        : StoreColour{96, 206, 126, 230});
    r->draw_round_rect(x, y, w, 22, 11, &edge, 1);
  }
  store_draw_text(
      kStoreFontBody, 10, toast_text,
      toast_is_error ? StoreColour{255, 196, 184, 255} : StoreColour{224, 242, 224, 255},
      static_cast<float>(x + 13), static_cast<float>(y) + 11.5f, 'l', false, false);
  if (with_coins) {
    store_draw_coin(static_cast<float>(x + w - 44), static_cast<float>(y + 11), 14, 1, 1);
    store_draw_text(kStoreFontTitle, 10, "-" + store_format_number(toast_coins),
                    store_palette::kPrice, static_cast<float>(x + w - 35),
                    static_cast<float>(y + 12), 'l', true, false);
  }
}
