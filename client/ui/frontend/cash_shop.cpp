// The coin store overlay: opening, requests, per-frame input and animation,
// the clickable areas and their actions, the purchase and extraction steps.
#include "client/ui/frontend/cash_shop.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "client/assets/clock.h"
#include "client/base/logger.h"
#include "client/core/game.h"
#include "client/core/game_mode_manager.h"
#include "client/core/settings/config_manager.h"
#include "client/media/audio_manager.h"
#include "client/net/messages.h"
#include "client/render/input.h"
#include "client/render/backend.h"
#include "client/render/screen_layout.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/windows/options/ui_language.h"
#include "client/world/player/player_record.h"
#include "platform/process.h"

namespace fe = qm::client::frontend;

namespace qm::client::frontend {

// The order is significant: tab 0 shows everything, and tab n shows items whose category is n - 1.
const StoreCategory kStoreCategories[kStoreCategoryCount] = {
    {507, "All", "All Items"},       {67, "Weapons", "Weapons"}, {86, "Clothes", "Clothes"},
    {436, "Consumables", "Consumables"}, {320, "Pets", "Pets"},  {104, "Ticks", "Ticks"},
    {377, "Vips", "Vips"},
};

namespace {

StoreRequestSink& request_sink() {
  static StoreRequestSink sink;
  return sink;
}

StorePageOpener& page_opener() {
  static StorePageOpener opener;
  return opener;
}

}  // namespace

// Falls back to the very pointer passed in, which store_tr_format relies on to recognise
// untranslated text.
const char* store_tr(const char* english) {
  const char* translated = translate_ui_text(english);
  return translated != nullptr ? translated : english;
}

// For texts used as format strings. A translation whose conversions differ from the English would
// read the caller's arguments wrongly, so it is logged and dropped.
const char* store_tr_format(const char* english) {
  const char* translated = store_tr(english);
  if (translated == english || same_format_conversions(translated, english)) return translated;
  if (qm::logger::is_enabled(qm::logger::error)) {
    qm::logger::write(1, qm::logger::error,
                      std::string("[store] translation of \"") + english +
                          "\" has other conversions; the English text is used");
  }
  return english;
}

void store_play_sound(int sound_id) { AudioManager::instance().play_sound(2, sound_id, 5, 0); }

std::array<std::uint8_t, kStoreRequestSize> build_store_request(std::uint16_t command,
                                                                std::int16_t tile_x,
                                                                std::int16_t tile_y,
                                                                std::int32_t value1,
                                                                std::int32_t value2,
                                                                std::uint32_t client_time) {
  // Zero-filled first, so bytes that neither the header nor the two values write go out as 0.
  std::array<std::uint8_t, kStoreRequestSize> out{};
  make_common_command(out.data(), command, tile_x, tile_y, 0, client_time);
  // The values take four bytes each, at offsets 11 and 15. Negative numbers keep their bit
  // pattern, so -1 is sent as 0xFFFFFFFF.
  qm::shared::net::put_u32(out.data() + 11, static_cast<std::uint32_t>(value1));
  qm::shared::net::put_u32(out.data() + 15, static_cast<std::uint32_t>(value2));
  return out;
}

// A sink set here receives the requests instead of the game connection; an empty one restores
// normal sending.
void set_store_request_sink(StoreRequestSink sink) { request_sink() = std::move(sink); }
void set_store_page_opener(StorePageOpener opener) { page_opener() = std::move(opener); }

void open_cash_shop(CGame* game) {
  GameModeManager& modes = GameModeManager::instance();
  modes.clear_overlay();
  // set_overlay runs on_initialize on the fresh object.
  modes.set_overlay(std::make_unique<Overlay_CashShop>(game));
}

}  // namespace qm::client::frontend

namespace {

constexpr int kKeyBackspace = 8;
constexpr int kKeyEscape = 27;
constexpr int kKeyLeft = 37;
constexpr int kKeyRight = 39;
constexpr std::int32_t kAmountDigits = 11;
constexpr int kWheelStep = 64;

}  // namespace

Overlay_CashShop::~Overlay_CashShop() = default;

// Drops the request silently without a game or player, because the tile position comes from the
// player. Callers that wait for a reply have to check this themselves, as buy_selected does.
void Overlay_CashShop::send_request(std::uint16_t command, std::int32_t value1,
                                    std::int32_t value2) {
  if (game == nullptr || game->player == nullptr) return;
  const auto bytes = fe::build_store_request(command, game->player->tile_x, game->player->tile_y,
                                             value1, value2, now_ms());
  if (fe::request_sink()) {
    fe::request_sink()(bytes.data(), bytes.size());
    return;
  }
  game->send_message(bytes.data(), bytes.size());
}

// Callers return right after this without touching members, since the overlay may no longer exist.
void Overlay_CashShop::close_store() { GameModeManager::instance().clear_overlay(); }

void Overlay_CashShop::on_initialize() {
  const std::uint32_t now = now_ms();
  catalog_loaded = false;
  category_tab = 0;
  scroll = 0;
  scroll_shown = 0.0f;
  scroll_max = 0;
  purchase_pending = false;
  row_offset.fill(0);
  row_offset_shown.fill(0.0f);
  selected_item = -1;
  quantity = 1;
  history_open = false;
  history_loaded = false;
  history.clear();
  history_scroll = 0;
  toast_text.clear();
  toast_time = 0;
  shake_time = 0;
  particles.clear();
  hits.clear();
  hits_shown.clear();
  hover_kind = 0;
  dragging = false;
  extract_open = false;
  amount_focused = false;
  amount_digits.fill('\0');
  amount_length = 0;
  items.clear();
  offers.clear();
  offer_index = 0;
  previous_offer = 0;
  transition_start_ms = 0;
  offer_interval_ms = 5000;
  last_frame_ms = 0;
  last_advance_ms = now;

  balance = game != nullptr ? game->coin_balance : 0;
  // Starting at the real balance keeps the counter from running up from zero on opening.
  shown_balance = static_cast<float>(balance);

  // A negative coordinate means the window has no position yet. On a 1024 x 768 layout it is
  // placed at (257, 120); the minimum of 8 keeps the top edge visible on low screens.
  if (window_x < 0 || window_y < 0) {
    const auto& layout = qm::shared::render::get_screen_layout();
    window_x = (layout.logical_width - 510) / 2;
    window_y = std::max((layout.logical_height - 528) / 2, 8);
  }
  fe::store_play_sound(fe::kSoundClick);
  // Sent last, after the lists and flags have been reset, so the catalog request starts from an
  // empty store.
  send_request(fe::kStoreRequestCatalog, 0, 0);
}

// Returns positions in items, not item ids, so the result is stale once items changes.
std::vector<std::int32_t> Overlay_CashShop::items_in_category(int tab) const {
  std::vector<std::int32_t> out;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (tab == 0 || items[i].category == tab - 1) out.push_back(static_cast<std::int32_t>(i));
  }
  return out;
}

// Returns 0 for an empty field or a character that is not a digit, which confirm_extract refuses
// as too small.
std::int32_t Overlay_CashShop::parse_amount() const {
  if (amount_length <= 0) return 0;
  std::int64_t value = 0;
  for (std::int32_t i = 0; i < amount_length && i < static_cast<std::int32_t>(amount_digits.size());
       ++i) {
    const char c = amount_digits[static_cast<std::size_t>(i)];
    if (c < '0' || c > '9') return 0;
    value = value * 10 + (c - '0');
    // Capping after each digit keeps the 64-bit value small however long the input is: 99999999999
    // ends as 2147483647.
    if (value > 2147483647) value = 2147483647;
  }
  return static_cast<std::int32_t>(value);
}

std::int64_t Overlay_CashShop::selected_total() const {
  const StoreItem* item = selected_item > 0 ? find_item(selected_item) : nullptr;
  if (item == nullptr) return 0;
  // 64 bits: a server price near the int range must not wrap into an
  // affordable total.
  return static_cast<std::int64_t>(quantity) * item->price;
}

// Ids that are not in the catalog are ignored, so an offer for an unknown item opens nothing. The
// quantity restarts at 1 for each item opened.
void Overlay_CashShop::open_item(std::int32_t id) {
  if (id <= 0 || find_item(id) == nullptr) return;
  selected_item = id;
  quantity = 1;
  fe::store_play_sound(fe::kSoundClick);
}

// Checks the purchase, records what was ordered and sends it. The balance is not reduced here.
// While purchase_pending is set, a second purchase is refused and the detail view cannot be
// dismissed.
void Overlay_CashShop::buy_selected() {
  if (selected_item <= 0 || purchase_pending) return;
  const StoreItem* item = find_item(selected_item);
  if (item == nullptr) return;
  const std::int64_t total = static_cast<std::int64_t>(quantity) * item->price;
  if (balance < total) {
    // The minimum of 1 keeps the start time apart from 0, the value the field is reset to.
    shake_time = std::max<std::uint32_t>(now_ms(), 1);
    show_toast(fe::store_tr("Not enough Oathmere Coins"), true, 0);
    fe::store_play_sound(fe::kSoundRefused);
    return;
  }
  // The order is copied out of the item, so it keeps its name and total even if the catalog entry
  // changes later.
  pending_item = item->id;
  pending_quantity = quantity;
  // Affordable totals fit; only a negative server price can reach below.
  pending_total = static_cast<std::int32_t>(std::max<std::int64_t>(total, INT32_MIN));
  pending_name = item->name;
  if (game == nullptr || game->player == nullptr) return;  // nothing goes out, so nothing waits
  send_request(fe::kStoreRequestPurchase, item->id, std::max(quantity, 1));
  purchase_pending = true;
}

// Moves the banner and restarts its waiting time. The direction is passed separately because
// wrapping hides it: stepping right from the last offer lands on index 0.
void Overlay_CashShop::go_to_offer(std::int32_t index, std::int32_t direction, std::uint32_t now) {
  if (offers.empty()) return;
  const auto count = static_cast<std::int32_t>(offers.size());
  previous_offer = offer_index;
  slide_direction = direction;
  // Wraps both ways: with 5 offers, -1 becomes 4 and 5 becomes 0.
  offer_index = ((index % count) + count) % count;
  last_advance_ms = now;
  // A start of 0 means no slide is running, so a real start is at least 1. Transition 3 and a move
  // to the same offer switch without a slide.
  transition_start_ms =
      (offer_transition == 3 || offer_index == previous_offer) ? 0 : std::max<std::uint32_t>(now, 1);
}

void Overlay_CashShop::open_history() {
  history_open = true;
  // Cleared on each opening, as a new history request goes out every time.
  history_loaded = false;
  history_scroll = 0;
  send_request(fe::kStoreRequestHistory, 0, 0);
  fe::store_play_sound(fe::kSoundClick);
}

// Fills the field with the whole balance, so confirming at once extracts everything. A negative
// balance is shown as 0, which confirm_extract rejects.
void Overlay_CashShop::open_extract() {
  extract_open = true;
  amount_focused = true;
  amount_digits.fill('\0');
  const std::string digits = std::to_string(std::max(balance, 0));
  amount_length = static_cast<std::int32_t>(std::min<std::size_t>(digits.size(), kAmountDigits));
  std::copy_n(digits.begin(), amount_length, amount_digits.begin());
}

// Leaves the dialog open on a refused amount so that it can be corrected. The balance is compared
// here but not changed.
void Overlay_CashShop::confirm_extract() {
  const std::int32_t amount = parse_amount();
  if (amount < 1) {
    show_toast(fe::store_tr("Enter a valid amount"), true, 0);
    return;
  }
  if (amount > balance) {
    show_toast(fe::store_tr("Not enough Coins"), true, 0);
    return;
  }
  extract_open = false;
  amount_focused = false;
  send_request(fe::kStoreRequestExtract, amount, 0);
}

void Overlay_CashShop::open_store_page() {
  const std::string url = ConfigManager::get().login.storeUrl;
  const bool opened = fe::page_opener() ? fe::page_opener()(url) : platform::open_url(url);
  if (opened) {
    show_toast(fe::store_tr("Opening the store in your browser..."), false, 0);
  } else {
    // Saying it opens when nothing started would leave the player waiting.
    show_toast(fe::store_tr("The store page could not be opened."), true, 0);
  }
}

float Overlay_CashShop::toast_alpha(std::uint32_t now) const {
  if (toast_text.empty() || toast_time == 0) return 0.0f;
  const auto t = static_cast<std::int64_t>(now) - static_cast<std::int64_t>(toast_time);
  if (t > static_cast<std::int64_t>(fe::kToastMs)) return 0.0f;
  // The smaller of two ramps wins: 160 ms of fading in and 350 ms of fading out. At 80 ms the
  // toast is half visible, and again 175 ms before its end. A negative age clamps to 0.
  const float a = std::min(static_cast<float>(fe::kToastMs - t) / 350.0f,
                           static_cast<float>(t) / 160.0f);
  return std::clamp(a, 0.0f, 1.0f);
}

// Records a clickable area for the frame being drawn. With a clip, just the visible part is kept,
// so a card scrolled half out of view cannot be clicked where it is not seen.
void Overlay_CashShop::add_hit(std::uint8_t kind, std::int32_t value, std::int32_t x,
                               std::int32_t y, std::int32_t w, std::int32_t h,
                               const StoreClip* clip) {
  if (hits_suppressed) return;
  if (clip != nullptr) {
    const std::int32_t x0 = std::max(x, clip->x);
    const std::int32_t y0 = std::max(y, clip->y);
    const std::int32_t x1 = std::min(x + w, clip->x + clip->w);
    const std::int32_t y1 = std::min(y + h, clip->y + clip->h);
    x = x0;
    y = y0;
    w = x1 - x0;
    h = y1 - y0;
  }
  // An area wholly outside its clip ends up with a zero or negative size and is dropped here.
  if (w <= 0 || h <= 0) return;
  hits.push_back(HitArea{kind, value, x, y, w, h});
}

void Overlay_CashShop::update_animations(std::uint32_t now) {
  // The first frame gets a step of 0 instead of the whole clock value. Unsigned subtraction also
  // stays right when the millisecond clock wraps.
  const std::uint32_t dt = last_frame_ms == 0 ? 0 : now - last_frame_ms;
  last_frame_ms = now;
  const double steps = static_cast<double>(dt) / 16.67;

  // Covers 12% of the remaining gap per 16.67 ms. The power makes this independent of frame rate:
  // one 33.34 ms frame covers 1 - 0.88 * 0.88 = 22.56%, the same as two short ones.
  shown_balance += static_cast<float>((balance - shown_balance) * (1.0 - std::pow(0.88, steps)));
  // The approach never quite arrives by itself, so a small enough gap is closed outright. The
  // scroll values below do the same with their own limits.
  if (std::fabs(static_cast<float>(balance) - shown_balance) < 0.5f) {
    shown_balance = static_cast<float>(balance);
  }
  const float k = static_cast<float>(1.0 - std::pow(0.8, steps));
  scroll_shown += (static_cast<float>(scroll) - scroll_shown) * k;
  if (std::fabs(static_cast<float>(scroll) - scroll_shown) < 0.3f) {
    scroll_shown = static_cast<float>(scroll);
  }
  for (std::size_t i = 0; i < row_offset.size(); ++i) {
    const auto target = static_cast<float>(row_offset[i]);
    row_offset_shown[i] += (target - row_offset_shown[i]) * k;
    if (std::fabs(target - row_offset_shown[i]) < 0.002f) row_offset_shown[i] = target;
  }

  // Has to precede the automatic advance, which waits until no slide is running.
  if (transition_start_ms != 0 && now - transition_start_ms > 449) transition_start_ms = 0;

  if (offers.size() > 1 && offer_interval_ms > 0) {
    // The range test relies on the banner hit kinds having consecutive values between these two.
    const bool held = (hover_kind >= fe::kHitBanner && hover_kind <= fe::kHitBannerRight) ||
                      selected_item >= 0 || history_open || extract_open;
    if (held) {
      // Moving the start along with the clock pauses the countdown instead of restarting it: after
      // 3000 of 5000 ms, 2000 are still left when the hold ends.
      last_advance_ms += dt;
    } else if (transition_start_ms == 0 &&
               static_cast<std::int64_t>(now - last_advance_ms) >= offer_interval_ms) {
      go_to_offer(offer_index + 1, +1, now);
    }
  }

  particles.erase(std::remove_if(particles.begin(), particles.end(),
                                 [now](const CoinParticle& p) {
                                   // A particle whose start lies in the future has a negative age
                                   // and is kept until its turn comes.
                                   const auto age = static_cast<std::int64_t>(now) - p.start;
                                   return age >= 0 && age > p.duration;
                                 }),
                  particles.end());
}

// Draws back to front, and the drawing order doubles as click priority: on_update searches the
// areas from last to first, so dialogs win over the items beneath them.
void Overlay_CashShop::on_render() {
  const std::uint32_t now = now_ms();
  update_animations(now);
  hits.clear();
  fe::store_set_draw_alpha(1.0f);
  const int X = window_x;
  const int Y = window_y;
  draw_frame_and_header(X, Y);
  draw_balance_pill(X, Y, now);
  draw_header_buttons(X, Y);
  draw_offers_banner(X, Y, now);
  draw_category_tabs(X, Y);
  draw_item_area(X, Y, now);
  if (selected_item >= 0) draw_detail_view(X, Y, now);
  if (history_open) draw_history_dialog(X, Y);
  if (extract_open) draw_extract_dialog(X, Y, now);
  draw_coin_particles(now);
  draw_toast(X, Y, now);
  // Publishes the finished list. Input works on the areas of the last complete frame, and the old
  // list is cleared at the next draw.
  hits.swap(hits_shown);
}

void Overlay_CashShop::handle_action(std::uint8_t kind, std::int32_t value) {
  const std::uint32_t now = now_ms();
  switch (kind) {
    case fe::kHitClose:
      close_store();
      return;
    case fe::kHitHistory:
      open_history();
      return;
    case fe::kHitBuyCoins:
      open_store_page();
      return;
    case fe::kHitExtract:
      open_extract();
      return;
    case fe::kHitCategoryTab:
    case fe::kHitSeeAll:
      // Choosing the current tab again keeps its scroll position.
      if (value != category_tab) {
        category_tab = std::clamp(value, 0, fe::kStoreCategoryCount - 1);
        scroll = 0;
        // The shown position jumps too; otherwise the new list would glide up from the old tab's
        // offset.
        scroll_shown = 0.0f;
        fe::store_play_sound(fe::kSoundClick);
      }
      return;
    case fe::kHitItemCard:
      open_item(value);
      return;
    case fe::kHitRowLeft:
    case fe::kHitRowRight: {
      // Tab 0 has no row of its own, so valid rows start at 1.
      if (value < 1 || value >= fe::kStoreCategoryCount) return;
      const auto count = static_cast<std::int32_t>(items_in_category(value).size());
      // One card stays in view as a landmark. With 10 items and 4 visible, the right arrow moves
      // the offset 0, 3, 6 and then stays at 6.
      const std::int32_t step = row_visible - 1;
      std::int32_t& offset = row_offset[static_cast<std::size_t>(value)];
      offset += kind == fe::kHitRowLeft ? -step : step;
      offset = std::clamp(offset, 0, std::max(count - row_visible, 0));
      return;
    }
    case fe::kHitBanner:
    case fe::kHitClaim:
      if (!offers.empty() && offer_index >= 0 &&
          offer_index < static_cast<std::int32_t>(offers.size())) {
        open_item(offers[static_cast<std::size_t>(offer_index)].item_id);
      }
      return;
    case fe::kHitBannerDot:
      if (value != offer_index) go_to_offer(value, value > offer_index ? 1 : -1, now);
      return;
    case fe::kHitBannerLeft:
      go_to_offer(offer_index - 1, -1, now);
      return;
    case fe::kHitBannerRight:
      go_to_offer(offer_index + 1, +1, now);
      return;
    case fe::kHitDetailBackdrop:
    case fe::kHitDetailCancel:
      // The detail view stays open until the pending purchase is settled.
      if (!purchase_pending) selected_item = -1;
      return;
    case fe::kHitQuantityMinus:
      quantity = std::max(quantity - 1, 1);
      return;
    case fe::kHitQuantityPlus:
      quantity = std::min(quantity + 1, fe::kMaxQuantity);
      return;
    case fe::kHitBuyNow:
      buy_selected();
      return;
    case fe::kHitHistoryBackdrop:
    case fe::kHitHistoryClose:
      history_open = false;
      return;
    case fe::kHitExtractBackdrop:
      // Clicking beside the extract dialog takes the focus from the field but does not close the
      // dialog.
      amount_focused = false;
      return;
    case fe::kHitAmountField:
      amount_focused = true;
      return;
    case fe::kHitExtractConfirm:
      confirm_extract();
      return;
    case fe::kHitExtractCancel:
      extract_open = false;
      amount_focused = false;
      return;
    default:
      return;
  }
}

void Overlay_CashShop::on_update() {
  qm::shared::render::IInput* input = qm::shared::render::get_input();
  if (input == nullptr) return;
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();

  hover_kind = 0;
  hover_value = -1;
  for (auto it = hits_shown.rbegin(); it != hits_shown.rend(); ++it) {
    // These areas cover whole lists; letting them match would make empty list space count as a
    // clickable target.
    if (it->kind == fe::kHitItemArea || it->kind == fe::kHitHistoryList) continue;
    if (mx >= it->x && mx < it->x + it->w && my >= it->y && my < it->y + it->h) {
      hover_kind = it->kind;
      hover_value = it->value;
      break;
    }
  }
  const bool inside = mx >= window_x && mx < window_x + fe::kStoreWindowWidth && my >= window_y &&
                      my < window_y + fe::kStoreWindowHeight;

  if (dragging) {
    if (input->is_mouse_down(0)) {
      const auto& layout = qm::shared::render::get_screen_layout();
      // At least 30 pixels of the 510 used for centring stay reachable on either side, and 34 at
      // the bottom. The inner maximum keeps the upper bound from falling below the lower one,
      // which std::clamp does not allow.
      window_x = std::clamp(mx - grab_dx, -480, std::max(layout.logical_width - 30, -480));
      window_y = std::clamp(my - grab_dy, 0, std::max(layout.logical_height - 34, 0));
    } else {
      dragging = false;
    }
  }

  const bool modal = selected_item >= 0 || history_open || extract_open;
  if (input->was_mouse_pressed(0)) {
    if (hover_kind != 0) {
      // Noted before the action runs, because closing may destroy the overlay and its members must
      // not be read afterwards.
      const bool closing = hover_kind == fe::kHitClose;
      handle_action(hover_kind, hover_value);
      if (closing) return;
    } else if (inside && !modal) {
      // A press on a part without a target starts a drag. The grab offset keeps the window from
      // jumping to the pointer.
      dragging = true;
      grab_dx = mx - window_x;
      grab_dy = my - window_y;
    }
  }

  // The second button steps back one layer at a time: extract dialog, history, item detail, and
  // finally the store itself.
  if (input->was_mouse_pressed(1) && inside) {
    if (extract_open) {
      extract_open = false;
      amount_focused = false;
    } else if (history_open) {
      history_open = false;
    } else if (selected_item < 0) {
      close_store();
      return;
    } else if (!purchase_pending) {
      selected_item = -1;
    }
  }

  const int wheel = input->get_wheel();
  if (wheel != 0 && inside) {
    const int step = wheel > 0 ? -1 : 1;  // turning up moves toward the top
    if (history_open) {
      const auto lines = static_cast<std::int32_t>(history.size());
      // Scrolls by line and stops with the last page full: 20 lines with 8 rows end at 12. Fewer
      // lines than rows pin it to 0.
      history_scroll = std::clamp(history_scroll + step, 0, std::max(lines - history_rows, 0));
    } else if (selected_item < 0 && !extract_open) {
      scroll = std::clamp(scroll + step * kWheelStep, 0, std::max(scroll_max, 0));
    }
    // Also reached when a dialog ignored the wheel, so the turn is used up instead of being
    // applied later.
    input->reset_wheel();
  }
}

// Keys go to the topmost layer. The extract dialog swallows every key, so typing cannot move the
// banner, while history and item detail take just Escape and report the others as unhandled.
bool Overlay_CashShop::on_key_down(int key) {
  if (extract_open) {
    if (key == kKeyEscape) {
      extract_open = false;
      amount_focused = false;
    } else if (key == kKeyBackspace && amount_focused && amount_length > 0) {
      amount_digits[static_cast<std::size_t>(--amount_length)] = '\0';
    }
    return true;
  }
  if (history_open) {
    if (key != kKeyEscape) return false;
    history_open = false;
    return true;
  }
  if (selected_item >= 0) {
    if (key != kKeyEscape) return false;
    // Escape counts as handled even when a pending purchase keeps the view open.
    if (!purchase_pending) selected_item = -1;
    return true;
  }
  switch (key) {
    case kKeyEscape:
      close_store();
      return true;
    case kKeyLeft:
      go_to_offer(offer_index - 1, -1, now_ms());
      return true;
    case kKeyRight:
      go_to_offer(offer_index + 1, +1, now_ms());
      return true;
    default:
      return false;
  }
}

// While the amount field has focus, all characters are consumed, including those it does not
// accept. Otherwise they are left to others.
bool Overlay_CashShop::on_char(std::uint32_t code) {
  if (!extract_open || !amount_focused) return false;
  // The code is compared at full width before it is narrowed, so a large character code cannot be
  // mistaken for a digit.
  if (code >= '0' && code <= '9' && amount_length < kAmountDigits) {
    amount_digits[static_cast<std::size_t>(amount_length++)] = static_cast<char>(code);
  }
  return true;
}
