// The stable window's offers, clicks, purchase flow and drawing (the preview
// stage is in stable_preview.cpp). Gold and ownership are read from the bag
// every time, so a purchase shows as soon as its item arrives.
#include "client/windows/mounts/stable_window.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <string>

#include "client/assets/clock.h"
#include "client/assets/sprite.h"
#include "client/assets/sprite_draw_params.h"
#include "client/base/logger.h"
#include "client/core/game.h"
#include "client/media/audio_manager.h"
#include "client/net/messages.h"
#include "client/render/backend.h"
#include "client/render/input.h"
#include "client/render/renderer.h"
#include "client/render/screen_layout.h"
#include "client/render/text/styled_text.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/hud/currency_icon.h"
#include "client/ui/hud/currency_text.h"
#include "client/ui/skin/skin_controls.h"
#include "client/ui/skin/window_skin.h"
#include "client/windows/items/item.h"
#include "client/windows/mounts/mount_data.h"
#include "client/windows/mounts/mount_window.h"
#include "client/windows/mounts/stable_purchase.h"
#include "client/windows/options/format_thousands.h"
#include "common/message_reader.h"
#include "client/world/player/player_record.h"

namespace {

using qm::shared::render::RgbaColor;
using R = StableRarity;
using C = StableCategory;

// Indexed by tab number, and visible_rows compares that number with the category value, so the
// order here has to follow StableCategory; entry 0 is the unfiltered tab.
constexpr std::array<const char*, DialogBox_Stable::kTabCount> kTabLabels = {"All", "Horses", "Felines", "Exotic"};

// Texts the player sees.
constexpr char kTitle[] = "Stableman's Stables";
constexpr char kStableman[] = "Stableman";
// Shown by mount_name when a mount has no definition or its definition has an empty name.
constexpr char kMountFallback[] = "Mount";
constexpr char kOwned[] = "OWNED";
constexpr char kInYourStables[] = "In your stables";
constexpr char kInYourStablesButton[] = "IN YOUR STABLES";
constexpr char kPendingButton[] = "...";
constexpr char kBuyButton[] = "BUY";
constexpr char kPrice[] = "Price";
constexpr char kConfirmTitle[] = "Buy this mount?";
constexpr char kConfirmBuy[] = "Buy";
constexpr char kConfirmCancel[] = "Cancel";
constexpr char kJoined[] = "Joined your stables!";
constexpr char kDietHerbivore[] = "Diet: Herbivore";
constexpr char kDietCarnivore[] = "Diet: Carnivore";
constexpr char kDietAnything[] = "Diet: Eats anything";
constexpr char kSpeed[] = "Speed +15%";
constexpr char kCombat[] = "Animated combat";

constexpr RgbaColor kGoldText{232, 196, 110, 255};
constexpr RgbaColor kPaleText{232, 225, 210, 255};
constexpr RgbaColor kBrightGold{255, 226, 150, 255};
constexpr RgbaColor kDimText{150, 140, 120, 255};
constexpr RgbaColor kGreen{127, 224, 138, 255};
constexpr RgbaColor kErrorRed{235, 96, 84, 255};
constexpr RgbaColor kFrameBorder{140, 106, 50, 235};
constexpr RgbaColor kRule{80, 60, 30, 200};
constexpr RgbaColor kSeparator{80, 60, 28, 200};

// Inclusive range of item ids that mount_item_of scans for the item that belongs to a mount; an
// item outside it is never found.
constexpr int kFirstItem = 1;
constexpr int kLastItem = 6999;
constexpr int kStablemanSprite = 22828;
constexpr int kEffectSounds = 2;
constexpr int kClickSound = 14;
constexpr int kClickDistance = 5;
constexpr std::uint8_t kEventColour = 10;
constexpr int kNumberedFont = -1;
constexpr int kTextShadow = 5;
constexpr std::uint8_t kCentre = 5;
constexpr std::uint8_t kRightMiddle = 6;
constexpr std::uint8_t kLeftMiddle = 4;

// Layout, window-relative.
constexpr int kTabX = 340;
constexpr int kTabStep = 88;
constexpr int kTabY = 96;
constexpr int kTabW = 84;
constexpr int kTabH = 24;
constexpr int kGridX = 340;
constexpr int kGridY = 126;
constexpr int kGridW = 348;
constexpr int kGridH = 312;
constexpr int kCardStepX = 87;
constexpr int kCardStepY = 104;
constexpr int kCardW = 81;
constexpr int kCardH = 98;
struct IntRectLike {
  int x;
  int y;
  int w;
  int h;
};
// Button rectangles are relative to the stable window, not to the confirm box. Drawing and hit
// tests share them, so moving one here moves both the picture and the clickable area.
constexpr IntRectLike kBuy{498, 448, 190, 34};
constexpr IntRectLike kConfirmBuyRect{210, 272, 130, 30};
constexpr IntRectLike kConfirmCancelRect{360, 272, 130, 30};
constexpr int kConfirmX = 180;
constexpr int kConfirmY = 150;
constexpr int kConfirmW = 340;
constexpr int kConfirmH = 164;
constexpr int kConfirmHeader = 36;

qm::shared::render::IRenderer* renderer() { return qm::shared::render::get_renderer(); }

// Half-open test: the left and top edges count, the right and bottom ones don't. For kBuy, x runs
// from 498 to 687 and 688 is already outside, so rectangles that touch never both claim a pixel.
bool inside(int px, int py, int x, int y, int w, int h) { return px >= x && px < x + w && py >= y && py < y + h; }
bool inside(int px, int py, const IntRectLike& r) { return inside(px, py, r.x, r.y, r.w, r.h); }

// This and the next two helpers fetch the renderer on each call and draw nothing when there is
// none. Their coordinates are screen ones, so callers add the window's x and y first.
void fill(int x, int y, int w, int h, const RgbaColor& c) {
  if (auto* r = renderer()) r->fill_rect(x, y, w, h, &c);
}
void outline(int x, int y, int w, int h, const RgbaColor& c) {
  if (auto* r = renderer()) r->draw_rect(x, y, w, h, &c, 1);
}
void line(int x1, int y1, int x2, int y2, const RgbaColor& c) {
  if (auto* r = renderer()) r->draw_line(x1, y1, x2, y2, &c, false);
}

// Scales the colour's own alpha instead of replacing it, so an already translucent colour gets
// fainter still: alpha 235 at fraction 0.5 becomes 118. The fraction is clamped to 0..1, which
// keeps the result within a byte.
RgbaColor with_alpha(RgbaColor c, float fraction) {
  c.a = static_cast<std::uint8_t>(std::lround(std::clamp(fraction, 0.0f, 1.0f) * c.a));
  return c;
}

qm::shared::text::TextStyle style(const RgbaColor& colour, int size = 0, int effect = 0) {
  qm::shared::text::TextStyle s;
  s.color = colour;
  s.size = size;
  s.effect = effect;
  return s;
}

void text(int font, int x, int y, const std::string& t, const RgbaColor& colour, int size = 0, int effect = 0) {
  const auto s = style(colour, size, effect);
  qm::shared::text::draw_text(font, x, y, t.c_str(), &s);
}

void text_in(int x, int y, int w, int h, const std::string& t, const RgbaColor& colour, std::uint8_t flags,
             int size = 0, int effect = 0) {
  const auto s = style(colour, size, effect);
  qm::shared::text::draw_text_in_rect(0, x, y, w, h, t.c_str(), &s, flags);
}

// Only the low 32 bits of what measure_text returns are used as the width. The font is fixed at 0,
// so the result fits text drawn in that font and at the same size.
int width_of(const std::string& t, int size = 0) {
  return static_cast<int>(qm::shared::text::measure_text(0, t.c_str(), size, false) & 0xFFFFFFFFu);
}

// Cut to `limit` pixels with "..." when longer.
std::string ellipsized(const std::string& t, int limit) {
  if (width_of(t) <= limit) return t;
  std::string cut = t;
  while (!cut.empty() && width_of(cut + "...") > limit) {
    cut.pop_back();
    while (!cut.empty() && (static_cast<unsigned char>(cut.back()) & 0xC0) == 0x80) cut.pop_back();
  }
  return cut + "...";
}

// Counts characters, not bytes: UTF-8 continuation bytes have the form 10xxxxxx and are skipped,
// so a two-byte accented letter adds one.
std::size_t utf8_length(const std::string& t) {
  std::size_t n = 0;
  for (const char c : t) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  }
  return n;
}

// Cuts just before the first byte of character number `chars`, so a multi-byte character is never
// split. With fewer characters than asked for, the whole string comes back.
std::string utf8_prefix(const std::string& t, std::size_t chars) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < t.size(); ++i) {
    if ((static_cast<unsigned char>(t[i]) & 0xC0) != 0x80) {
      if (n == chars) return t.substr(0, i);
      ++n;
    }
  }
  return t;
}

std::string mount_name(int mount_id) {
  const MountDef* def = find_mount_def(mount_id);
  return def != nullptr && !def->name.empty() ? def->name : kMountFallback;
}

void click_sound() { AudioManager::instance().play_sound(kEffectSounds, kClickSound, kClickDistance, 0); }


int gold_icon_width(const CGame* game, int height) { return currency_icon_width(game, currency::kGold, height); }

// Stacks horizontal lines whose half width shrinks by one per row away from the centre: radius 3
// gives 0, 1, 2, 3, 2, 1, 0. The extra pixel on the right keeps the top and bottom rows from being
// lines of zero length.
void draw_diamond(int cx, int cy, int radius, const RgbaColor& c) {
  for (int dy = -radius; dy <= radius; ++dy) {
    const int half = radius - std::abs(dy);
    line(cx - half, cy + dy, cx + half + 1, cy + dy, c);
  }
}

}  // namespace

// Only the size matters here; on_enable works out the position each time the window opens.
DialogBox_Stable::DialogBox_Stable(CGame* game) : IDialogBox(kId, game) {
  set_rect(0, 0, kWidth, kHeight);
}

// The clamp keeps any selected_row within the table, provided stable_table() holds at least
// kStableOffers entries. Price, ownership, confirm box and purchase message all go through here,
// so they speak of the same mount.
const StableOffer& DialogBox_Stable::selected_offer() const {
  return stable_table()[static_cast<std::size_t>(std::clamp(selected_row, 0, static_cast<int>(kStableOffers) - 1))];
}

// The leading :: is required: without it the name would resolve to this method, which takes no
// argument, and not to the free function that reads the gold.
std::uint64_t DialogBox_Stable::player_gold() const {
  return game == nullptr ? 0 : ::player_gold(*game);
}

// A mount counts as owned when mount_item_slot finds a slot for its item; slot 0 is a valid hit,
// hence >= 0. Without a game nothing is owned.
bool DialogBox_Stable::owns_mount(int mount_id) const {
  return game != nullptr && mount_item_slot(*game, mount_id) >= 0;
}

// Finds the item that stands for a mount and remembers it, since the details panel asks on every
// frame. A cache entry of 0 means not searched yet, -1 searched without success, and a positive
// number is the item id. Callers get 0 for both failure cases and for ids outside the cache.
int DialogBox_Stable::mount_item_of(int mount_id) {
  if (mount_id < 1 || mount_id >= static_cast<int>(item_cache.size()) || game == nullptr) return 0;
  int& cached = item_cache[static_cast<std::size_t>(mount_id)];
  if (cached == 0) {
    // Marked as a miss before the search, so a mount without an item costs one scan of the whole
    // id range and not one per frame.
    cached = -1;
    for (int id = kFirstItem; id <= kLastItem; ++id) {
      if (is_mount_item_of(*game, id, mount_id)) {
        cached = id;
        break;
      }
    }
  }
  return cached > 0 ? cached : 0;
}

// Returns table rows in table order. A position in this list is a card number and its value is a
// table row; the two agree only while nothing is filtered out, so convert before touching
// selected_row.
std::vector<int> DialogBox_Stable::visible_rows() const {
  std::vector<int> rows;
  for (std::size_t i = 0; i < stable_table().size(); ++i) {
    if (tab == 0 || static_cast<int>(stable_table()[i].category) == tab) rows.push_back(static_cast<int>(i));
  }
  return rows;
}

// Rounds up so that a partly filled last row counts. With 4 columns, 9 cards give (9 + 3) / 4 = 3
// rows, and no cards give 0.
int DialogBox_Stable::grid_rows() const {
  const int cards = static_cast<int>(visible_rows().size());
  return (cards + kGridColumns - 1) / kGridColumns;
}

// Returns a card number, that is a position in visible_rows(), or -1. Cards are 81 by 98 pixels on
// a step of 87 by 104, so the 6-pixel gaps between them hit nothing. Rows scrolled out of view are
// never tested.
int DialogBox_Stable::card_at(int wx, int wy) const {
  const int cards = static_cast<int>(visible_rows().size());
  const int first = first_row * kGridColumns;
  for (int k = first; k < cards && k < first + kGridColumns * kGridRowsShown; ++k) {
    const int cx = kGridX + (k % kGridColumns) * kCardStepX;
    const int cy = kGridY + (k / kGridColumns - first_row) * kCardStepY;
    if (inside(wx, wy, cx, cy, kCardW, kCardH)) return k;
  }
  return -1;
}

// The amounts are unsigned, so the comparison comes before the subtraction; otherwise having more
// gold than the price would wrap to a huge number. A price of 5000 with 3200 gold leaves 1800 to
// find.
std::string DialogBox_Stable::shortfall_text() const {
  const std::uint64_t price = selected_offer().price;
  const std::uint64_t gold = player_gold();
  return "You need " + format_thousands(gold >= price ? 0 : price - gold) + " more gold";
}

std::string DialogBox_Stable::gold_left_text() const {
  const std::uint64_t price = selected_offer().price;
  const std::uint64_t gold = player_gold();
  return "Gold left: " + format_thousands(gold >= price ? gold - price : 0);
}

// A server refusal takes precedence for kErrorMs; after that the text falls back to the gold
// shortfall, or to nothing if the mount is owned or affordable. The refusal expires by time alone,
// so error_text may still be filled when it is no longer shown.
std::string DialogBox_Stable::price_message() const {
  const std::int64_t now = qm::shared::get_time_ms();
  if (!error_text.empty() && now - error_ms < kErrorMs) return error_text;
  const StableOffer& offer = selected_offer();
  if (!owns_mount(offer.mount_id) && player_gold() < offer.price) return shortfall_text();
  return {};
}

// Runs at each opening and clears everything left from the last one, including an open confirm
// box, a pending purchase, a running banner and old particles, so none of it carries over.
bool DialogBox_Stable::on_enable(int, std::int64_t, int, const char*) {
  const auto& screen = qm::shared::render::get_screen_layout();
  const int sw = screen.logical_width;
  const int sh = screen.logical_height;
  x = static_cast<std::int16_t>(std::max(0, (sw - (kWidth + 1)) / 2));
  const int half = (sh - (kHeight + 1)) / 2;
  // Sits 10 pixels above the middle, but never above the top edge: a half of 30 gives 20, while 10
  // or less, even negative on a low screen, gives 0.
  y = static_cast<std::int16_t>(half < 11 ? 0 : half - 10);
  w = kWidth;
  h = kHeight;
  const std::int64_t now = qm::shared::get_time_ms();
  last_update_ms = now;
  last_turn_ms = now;
  greeting_start_ms = now;
  dragging = false;
  drag_accumulator = 0;
  confirm_open = false;
  purchase_pending = false;
  // For the shake, reveal and banner times, 0 means not running; the code that uses the shake and
  // banner times tests for it before working out an age.
  shake_start_ms = 0;
  reveal_start_ms = 0;
  banner_start_ms = 0;
  banner_mount = 0;
  error_text.clear();
  error_ms = 0;
  // The clock serves as a cheap random pick among the three greetings; dividing by 7 changes the
  // choice every 7 ms.
  greeting_index = static_cast<int>((now / 7) % 3);
  particles.clear();
  tab = 0;
  first_row = 0;
  selected_row = 0;
  // Preselects the first mount the player doesn't own yet. When all are owned, the selection stays
  // on row 0.
  for (std::size_t i = 0; i < stable_table().size(); ++i) {
    if (!owns_mount(stable_table()[i].mount_id)) {
      selected_row = static_cast<int>(i);
      break;
    }
  }
  click_sound();
  return true;
}

// Prefers the mount's own sound and falls back to its first idle sound; a mount with neither, or
// without a definition, stays silent.
void DialogBox_Stable::play_mount_sound(int mount_id, int distance) const {
  const MountDef* def = find_mount_def(mount_id);
  if (def == nullptr) return;
  if (!def->mount_sound.empty()) {
    AudioManager::instance().play_named_sound(def->mount_sound, distance, 0);
  } else if (!def->idle_sounds.empty()) {
    AudioManager::instance().play_named_sound(def->idle_sounds.front(), distance, 0);
  }
}

// Takes a table row, not a card number, and indexes the table without a check, so the caller must
// pass a valid one. Clearing error_text drops a refusal that was about the previously selected
// mount.
void DialogBox_Stable::select_row(int row) {
  selected_row = row;
  reveal_start_ms = 0;
  error_text.clear();
  const MountDef* def = find_mount_def(stable_table()[static_cast<std::size_t>(row)].mount_id);
  if (def != nullptr && !def->idle_sounds.empty()) {
    AudioManager::instance().play_named_sound(def->idle_sounds.front(), 2, 0);
  }
  click_sound();
}

// Sends only the request: gold and ownership change when the server acts on it. The mount is the
// one selected at this moment, so the selection must not move between the confirm box and this
// call.
void DialogBox_Stable::send_purchase() {
  std::array<std::uint8_t, qm::shared::net::kCommonCommandSize> message{};
  const CPlayer* own = player();
  make_common_command(message.data(), kCmdBuyMount, own != nullptr ? own->tile_x : std::int16_t{0},
                      own != nullptr ? own->tile_y : std::int16_t{0}, 0);
  // The mount id goes in as 32 bits starting at byte 11, after make_common_command has filled in
  // the common part of the buffer.
  qm::shared::net::put_u32(message.data() + 11, selected_offer().mount_id);
  send_message(message.data(), message.size(), false);
  // Blocks the buy button until an answer arrives or on_update gives up waiting, so a second click
  // can't send the same purchase twice in the meantime.
  purchase_pending = true;
  purchase_sent_ms = qm::shared::get_time_ms();
}

// Returns true wherever the click lands, which makes the box modal: a click beside it does nothing
// and doesn't reach the cards, tabs or preview underneath.
bool DialogBox_Stable::click_confirm(int wx, int wy) {
  // window_close_button_rect answers relative to the box it is asked about, hence the added
  // kConfirmX and kConfirmY; the two button rectangles below are already window-relative.
  const auto close_rect = window_close_button_rect(kConfirmW, kConfirmHeader);
  if (inside(wx, wy, close_rect.x + kConfirmX, close_rect.y + kConfirmY, close_rect.width, close_rect.height)) {
    confirm_open = false;
    click_sound();
  } else if (inside(wx, wy, kConfirmBuyRect)) {
    confirm_open = false;
    send_purchase();
  } else if (inside(wx, wy, kConfirmCancelRect)) {
    confirm_open = false;
  }
  return true;
}

// The order sets the priority: the window's close button works even over the confirm box, the
// confirm box then takes all other clicks, and only without it do preview buttons, tabs, cards and
// the buy button get their turn.
bool DialogBox_Stable::on_click() {
  const int wx = scaled_mouse_x() - x;
  const int wy = scaled_mouse_y() - y;
  const auto close_rect = window_close_button_rect(kWidth, kHeaderHeight);
  if (inside(wx, wy, close_rect.x, close_rect.y, close_rect.width, close_rect.height)) {
    close();
    return true;
  }
  if (confirm_open) return click_confirm(wx, wy);
  const int button = preview_button_at(wx, wy);
  if (button >= 0) {
    click_preview_button(button);
    return true;
  }
  for (int i = 0; i < kTabCount; ++i) {
    if (inside(wx, wy, kTabX + kTabStep * i, kTabY, kTabW, kTabH)) {
      tab = i;
      // The new tab may have fewer rows than the old one, so a kept scroll position could point
      // past its last card. The selected mount stays as it was, even if the tab doesn't show it.
      first_row = 0;
      click_sound();
      return true;
    }
  }
  const int card = card_at(wx, wy);
  if (card >= 0) {
    // Translates the card number into a table row. Clicking the card that is already selected is
    // swallowed without a sound and without restarting anything.
    const int row = visible_rows()[static_cast<std::size_t>(card)];
    if (row != selected_row) select_row(row);
    return true;
  }
  // Buying takes two steps: an affordable mount opens the confirm box, and only its Buy button
  // sends the request. An owned mount does nothing, and a lack of gold starts the button's shake.
  if (inside(wx, wy, kBuy) && !purchase_pending) {
    const StableOffer& offer = selected_offer();
    if (owns_mount(offer.mount_id)) return true;
    if (player_gold() >= offer.price) {
      confirm_open = true;
      click_sound();
    } else {
      shake_start_ms = qm::shared::get_time_ms();
    }
  }
  return true;
}

// Starts a drag only in the 316 by 206 area at (12, 96), and not while the confirm box is open.
// last_drag_x keeps the mouse's own x, not the window-relative one, and the accumulator starts at
// zero so an earlier drag leaves no remainder.
int DialogBox_Stable::on_press() {
  if (confirm_open) return 0;
  const int wx = scaled_mouse_x() - x;
  const int wy = scaled_mouse_y() - y;
  if (!inside(wx, wy, 12, 96, 316, 206)) return 0;
  dragging = true;
  last_drag_x = scaled_mouse_x();
  drag_accumulator = 0;
  return -1;
}

void DialogBox_Stable::on_update() {
  const std::int64_t now = qm::shared::get_time_ms();
  update_preview(now);
  // If no readable answer comes within kPendingMs, the button becomes usable again; otherwise a
  // lost reply would leave it stuck on "..." until the window is reopened.
  if (purchase_pending && now - purchase_sent_ms > kPendingMs) purchase_pending = false;
  auto* input = qm::shared::render::get_input();
  if (input == nullptr || confirm_open) return;
  const int wx = scaled_mouse_x() - x;
  const int wy = scaled_mouse_y() - y;
  if (!inside(wx, wy, kGridX, kGridY, kGridW, kGridH)) return;
  // The wheel is read only with the mouse over the grid and reset only once it has been used, so
  // movement elsewhere is left untouched. A negative value scrolls down one row, a positive one
  // up.
  const int wheel = input->get_wheel();
  if (wheel == 0) return;
  // The last valid scroll position leaves the bottom row in view: 5 rows with 3 shown stop at 2.
  // The max keeps it at 0 when everything fits, as clamp needs its lower bound not to exceed the
  // upper.
  const int last = std::max(grid_rows() - kGridRowsShown, 0);
  first_row = std::clamp(first_row + (wheel <= 0 ? 1 : -1), 0, last);
  input->reset_wheel();
}

// Handles both outcomes of a purchase. A refusal leaves the selection alone and shows its text in
// the window and as an event message; a success starts the reveal, the banner, the particles and
// the mount's sound together.
void DialogBox_Stable::on_purchase_result(const qm::common::MessageReader& message) {
  const std::optional<StablePurchaseResult> answer = read_stable_purchase_result(message);
  // Returning before purchase_pending is cleared means a malformed answer doesn't settle the
  // purchase; the time limit in on_update does that.
  if (!answer) {
    if (qm::logger::is_enabled(qm::logger::error)) {
      qm::logger::write(1, qm::logger::error,
                        "[mount] respuesta de compra de " + std::to_string(message.length()) + " bytes ignorada");
    }
    return;
  }
  purchase_pending = false;
  const int mount = answer->mount_id;
  const std::int64_t now = qm::shared::get_time_ms();
  // The text doubles as the success test: a null pointer means bought, and the code below the
  // block runs.
  if (const char* refusal = stable_refusal_text(answer->result)) {
    error_text = refusal;
    error_ms = now;
    add_event_message(error_text.c_str(), static_cast<char>(kEventColour), true);
    return;
  }
  // Selects the mount that the answer names, since the player may have picked another card while
  // waiting. A mount that isn't in the table leaves the selection as it is.
  const int row = stable_row_of(mount);
  if (row >= 0) selected_row = row;
  reveal_start_ms = now;
  banner_start_ms = now;
  banner_mount = mount;
  burst_particles(mount, 170, 270, kBurstCount, 100);
  play_mount_sound(mount, 0);
}

// ---- drawing -------------------------------------------------------------------

void DialogBox_Stable::on_draw() {
  auto* r = renderer();
  if (r == nullptr) return;
  draw_window_body(r, x, y, kWidth, kHeight, true);
  draw_header_area();
  draw_preview(x, y);
  draw_details();
  draw_grid();
  draw_price_area();
  draw_joined_banner();
  if (confirm_open) draw_confirm();
}

void DialogBox_Stable::draw_header_area() {
  auto* r = renderer();
  const int mx = scaled_mouse_x() - x;
  const int my = scaled_mouse_y() - y;
  const auto close_rect = window_close_button_rect(kWidth, kHeaderHeight);
  const bool close_hovered = !confirm_open && inside(mx, my, close_rect.x, close_rect.y, close_rect.width,
                                                     close_rect.height);
  draw_window_header(r, x, y, kWidth, kTitle, close_hovered, kHeaderHeight, true, nullptr);

  fill(x + 12, y + 38, 46, 46, {8, 7, 5, 255});
  if (game != nullptr) {
    if (auto* sprite = game->sprites.get(kStablemanSprite); sprite != nullptr && sprite->frame_count() > 0) {
      const auto frame = sprite->frame_rect(0);
      constexpr float kScale = 1.45f;
      // The scaled width centres the figure in the 46-pixel frame: a frame 40 wide draws 58 wide
      // and starts 6 pixels left of the box. The scissor cuts that overhang, and its pop must
      // match the push or later drawing would be clipped as well.
      const int drawn = static_cast<int>(static_cast<float>(frame.width) * kScale);
      r->push_scissor(x + 13, y + 39, 44, 44);
      qm::shared::sprite::SpriteDrawParams params;
      params.scale = kScale;
      params.ignore_pivot = true;
      sprite->draw(x + 12 + (46 - drawn) / 2, y + 39, 0, &params);
      r->pop_scissor();
    }
  }
  outline(x + 12, y + 38, 46, 46, kFrameBorder);
  text(kNumberedFont, x + 68, y + 37, kStableman, kGoldText, 16, kTextShadow);

  const std::int64_t now = qm::shared::get_time_ms();
  const std::string greeting = kStableGreetings[static_cast<std::size_t>(std::clamp(greeting_index, 0, 2))];
  const std::size_t total = utf8_length(greeting);
  // Types the greeting at one character per 22 ms, so 10 are visible after 220 ms. The clamp
  // covers a clock behind the start time as well as the end of the text.
  const auto typed = static_cast<std::size_t>(std::clamp<std::int64_t>((now - greeting_start_ms) / 22, 0,
                                                                       static_cast<std::int64_t>(total)));
  std::string shown = utf8_prefix(greeting, typed);
  // The cursor blinks every 250 ms and disappears once the whole greeting is out.
  if (typed < total && (now / 250) % 2 == 0) shown += "_";
  const auto greeting_style = style(kPaleText);
  qm::shared::text::draw_text_wrapped(0, x + 68, y + 58, 398, 30, shown.c_str(), &greeting_style, 0);

  fill(x + 512, y + 46, 176, 30, {10, 8, 5, 240});
  outline(x + 512, y + 46, 176, 30, kFrameBorder);
  const int icon = draw_currency_icon(game, currency::kGold, x + 520, y + 61, 14, 1.0f);
  // Room for the icon is its width plus 12, or a fixed 26 when no icon was drawn. Taking the same
  // amount off the text width keeps the right edge at 680, 8 pixels inside the box.
  const int iw = icon > 0 ? gold_icon_width(game, 14) + 12 : 26;
  text_in(x + 512 + iw, y + 46, 168 - iw, 30, format_thousands(player_gold()), kBrightGold, kRightMiddle, 15,
          kTextShadow);
  line(x + 6, y + 90, x + 694, y + 90, kSeparator);
}

// cx and cy are window-relative and passed by reference: each call leaves them where the next chip
// goes, so chips flow in call order.
void DialogBox_Stable::add_chip(int& cx, int& cy, const char* label, const RgbaColor& colour) {
  auto* r = renderer();
  const int cw = width_of(label) + 12;
  // Wraps when the chip would end beyond 328: a chip 140 wide at cx 200 would reach 340, so it
  // moves to x 14, 20 pixels lower.
  if (x + 328 < x + cx + cw) {
    cx = 14;
    cy += 20;
  }
  const RgbaColor chip_fill{30, 24, 16, 240};
  const RgbaColor chip_edge{90, 72, 44, 220};
  r->fill_round_rect(x + cx, y + cy, cw, 17, 8, &chip_fill);
  r->draw_round_rect(x + cx, y + cy, cw, 17, 8, &chip_edge, 1);
  text_in(x + cx, y + cy, cw, 17, label, colour, kCentre);
  cx += cw + 5;
}

void DialogBox_Stable::draw_details() {
  const StableOffer& offer = selected_offer();
  const RgbaColor rc = rarity_colour(offer.rarity);
  text(kNumberedFont, x + 14, y + 338, mount_name(offer.mount_id), kGoldText, 19, kTextShadow);
  const std::string label = rarity_label(offer.rarity);
  const int pill_w = width_of(label) + 12;
  fill(x + 14, y + 362, pill_w, 16, with_alpha(rc, 0.18f));
  outline(x + 14, y + 362, pill_w, 16, rc);
  text_in(x + 14, y + 362, pill_w, 16, label, rc, kCentre);
  if (const int item = mount_item_of(offer.mount_id); item > 0 && game != nullptr) {
    if (const CItem* def = game->get_item_config(item)) text(0, x + 14 + pill_w + 8, y + 363, def->name, kDimText);
  }
  int cx = 14;
  int cy = 384;
  const MountDiet diet = mount_diet(offer.mount_id);
  add_chip(cx, cy, diet == MountDiet::herbivore ? kDietHerbivore : diet == MountDiet::carnivore ? kDietCarnivore : kDietAnything, kPaleText);
  add_chip(cx, cy, kSpeed, kPaleText);
  add_chip(cx, cy, kCombat, kPaleText);
  // An empty trait adds no chip. The first character is read directly, so stable_special_trait
  // must return a string and not null.
  if (const char* trait = stable_special_trait(offer.mount_id); trait[0] != '\0') {
    add_chip(cx, cy, trait, kBrightGold);
  }
}

void DialogBox_Stable::draw_grid() {
  auto* r = renderer();
  const int mx = scaled_mouse_x() - x;
  const int my = scaled_mouse_y() - y;
  const std::int64_t now = qm::shared::get_time_ms();
  for (int i = 0; i < kTabCount; ++i) {
    const int tx = kTabX + kTabStep * i;
    const bool hovered = !confirm_open && inside(mx, my, tx, kTabY, kTabW, kTabH);
    const char* label = kTabLabels[static_cast<std::size_t>(i)];
    if (i == tab || hovered) {
      draw_tab_glow(r, static_cast<float>(x + tx + kTabW / 2), static_cast<float>(width_of(label)),
                    static_cast<float>(y + kTabY), kTabH, i != tab);
    }
    text_in(x + tx, y + kTabY, kTabW, kTabH, label, i == tab ? RgbaColor{255, 243, 214, 255} : kPaleText, kCentre);
  }
  // 382 is the middle of the first tab, 340 plus half of its 84 pixels; each further tab adds one
  // step.
  draw_tab_arrow(r, static_cast<float>(x + 382 + kTabStep * tab), static_cast<float>(y + kTabY), 24.0f);

  const std::vector<int> rows = visible_rows();
  const int hovered_card = confirm_open ? -1 : card_at(mx, my);
  const int first = first_row * kGridColumns;
  // Swings between 0.7 and 1.0 once every 1.4 seconds and drives the glow around the selected
  // card.
  const float pulse = 0.7f + 0.3f * (0.5f + 0.5f * std::sin(2.0f * std::numbers::pi_v<float> *
                                                           static_cast<float>(now % 1400) / 1400.0f));
  for (int k = first; k < static_cast<int>(rows.size()) && k < first + kGridColumns * kGridRowsShown; ++k) {
    const int row = rows[static_cast<std::size_t>(k)];
    const StableOffer& offer = stable_table()[static_cast<std::size_t>(row)];
    const RgbaColor rc = rarity_colour(offer.rarity);
    const bool hovered = k == hovered_card;
    const bool selected = row == selected_row;
    const bool owned = owns_mount(offer.mount_id);
    const int cx = x + kGridX + (k % kGridColumns) * kCardStepX;
    const int cy = y + kGridY + (k / kGridColumns - first_row) * kCardStepY - (hovered ? 2 : 0);
    if (selected) {
      // Three outlines, each a pixel further out and fainter: at full pulse their alphas are 76,
      // 38 and 25.
      for (int n = 1; n <= 3; ++n) {
        const RgbaColor glow{232, 196, 110,
                             static_cast<std::uint8_t>(std::clamp(255.0f * 0.3f / n * pulse, 0.0f, 255.0f))};
        outline(cx - n, cy - n, kCardW + 2 * n, kCardH + 2 * n, glow);
      }
    }
    fill(cx, cy, kCardW, kCardH, hovered ? RgbaColor{34, 26, 15, 250} : RgbaColor{22, 17, 11, 245});
    fill(cx, cy, kCardW, 3, with_alpha(rc, 0.85f));
    outline(cx, cy, kCardW, kCardH, selected ? kGoldText : with_alpha(rc, hovered ? 0.8f : 0.45f));
    fill(cx + 7, cy + 6, 66, 56, {8, 8, 8, 255});
    if (game != nullptr) draw_mount_portrait(*game, offer.mount_id, 0, cx + 7, cy + 6, owned ? 0.75f : 1.0f, 66.0f / 106.0f);
    outline(cx + 7, cy + 6, 66, 56, {60, 48, 30, 220});
    draw_diamond(cx + 6, cy + 9, 3, rc);
    if (owned) {
      // The tag is anchored on the right at cx + 72, one pixel inside the portrait, and grows to
      // the left with its text.
      const int bw = width_of(kOwned) + 8;
      fill(cx + 72 - bw, cy + 7, bw, 14, {20, 60, 24, 230});
      text_in(cx + 72 - bw, cy + 7, bw, 14, kOwned, kGreen, kCentre);
    }
    text_in(cx, cy + 64, kCardW, 14, ellipsized(mount_name(offer.mount_id), 75), selected ? kBrightGold : kPaleText,
            kCentre);
    if (owned) {
      text_in(cx, cy + 80, kCardW, 14, kInYourStables, kGreen, kCentre);
    } else {
      const std::string price = format_thousands(offer.price);
      const int icon_w = gold_icon_width(game, 11);
      // Icon and price are centred as one group, so the icon's share is added before halving the
      // free space. A price 40 wide with an 11-pixel icon takes 54 of 81 and starts 13 pixels in;
      // without an icon a small diamond takes 10 pixels.
      const int lead = icon_w > 0 ? icon_w + 3 : 10;
      const int start = cx + (kCardW - (lead + width_of(price))) / 2;
      if (icon_w > 0) {
        draw_currency_icon(game, currency::kGold, start, cy + 87, 11, 1.0f);
      } else {
        draw_diamond(start + 3, cy + 87, 3, {255, 200, 70, 255});
      }
      text(0, start + lead, cy + 80, price, kGoldText);
    }
  }
  const int grid_rows_now = grid_rows();
  if (grid_rows_now > kGridRowsShown) {
    fill(x + 684, y + 126, 3, 306, {40, 32, 20, 200});
    // 918 is three times the 306-pixel track, so the thumb's length is the share that three
    // visible rows have of the total, and at least 20. Five rows give 183.
    const int thumb = std::max(20, 918 / grid_rows_now);
    // Multiplies before dividing to keep integer precision. At the last scroll position the whole
    // free length is added, so the thumb ends exactly at the track's bottom.
    const int top = 126 + (306 - thumb) * first_row / std::max(grid_rows_now - kGridRowsShown, 1);
    fill(x + 684, y + top, 3, thumb, kGoldText);
  }
}

void DialogBox_Stable::draw_price_area() {
  auto* r = renderer();
  const StableOffer& offer = selected_offer();
  const bool owned = owns_mount(offer.mount_id);
  const std::int64_t now = qm::shared::get_time_ms();
  line(x + 6, y + 442, x + 694, y + 442, kSeparator);
  text(0, x + 16, y + 448, kPrice, kDimText);
  if (owned) {
    text(0, x + 16, y + 463, kInYourStables, kGreen, 17);
  } else {
    const int drawn = draw_currency_icon(game, currency::kGold, x + 16, y + 473, 16, 1.0f);
    const int lead = drawn > 0 ? gold_icon_width(game, 16) + 20 : 34;
    text(0, x + 16 + lead, y + 463, format_thousands(offer.price), kBrightGold, 19, kTextShadow);
  }
  const std::string message = price_message();
  if (!message.empty()) text_in(x + 200, y + 448, 288, 40, message, kErrorRed, kRightMiddle);

  int bx = x + kBuy.x;
  const std::int64_t age = now - shake_start_ms;
  if (shake_start_ms != 0 && age >= 0 && age < kShakeMs) {
    const float a = static_cast<float>(age);
    // A sine of up to 5 pixels that fades linearly to nothing at kShakeMs, with one swing back and
    // forth in about 188 ms. Only the drawing moves; hover and clicks keep using kBuy.
    bx += static_cast<int>(std::sin(a / 30.0f) * 5.0f * (1.0f - a / static_cast<float>(kShakeMs)));
  }
  const char* label = owned ? kInYourStablesButton : purchase_pending ? kPendingButton : kBuyButton;
  const bool enabled = !owned && !purchase_pending;
  const bool hovered = enabled && !confirm_open && inside(scaled_mouse_x() - x, scaled_mouse_y() - y, kBuy);
  draw_skin_button(r, {bx, y + kBuy.y, kBuy.w, kBuy.h}, label, hovered, enabled, false);
}

void DialogBox_Stable::draw_joined_banner() {
  // A start time of 0 means no banner, and the banner switches itself off here once its time is up
  // or the clock lies before its start.
  if (banner_start_ms == 0) return;
  const std::int64_t age = qm::shared::get_time_ms() - banner_start_ms;
  if (age >= kBannerMs || age < 0) {
    banner_start_ms = 0;
    return;
  }
  // d is the opacity: it rises over the first 200 ms and holds at 1 until 2200 ms. It also sets
  // the slide, so at 100 ms d is 0.5 and the banner sits 5 pixels above its resting place.
  const float d = age < 200 ? static_cast<float>(age) / 200.0f
                            : age <= 2200 ? 1.0f : static_cast<float>(kBannerMs - age) / 400.0f;
  const int o = static_cast<int>((1.0f - d) * 10.0f);
  fill(x + 40, y + 104 - o, 260, 44, {16, 34, 18, static_cast<std::uint8_t>(240.0f * d)});
  outline(x + 40, y + 104 - o, 260, 44, with_alpha(kGreen, d));
  if (game != nullptr) draw_mount_portrait(*game, banner_mount, 1, x + 44, y + 108 - o, d, 1.0f);
  text(0, x + 88, y + 110 - o, kJoined, with_alpha(kGreen, d));
  text(0, x + 88, y + 127 - o, mount_name(banner_mount), with_alpha(kBrightGold, d));
}

// Uses the same rectangles as click_confirm, so what lights up under the mouse is what a click
// would hit. The dark layer goes first to dim the window behind the box.
void DialogBox_Stable::draw_confirm() {
  auto* r = renderer();
  const int mx = scaled_mouse_x() - x;
  const int my = scaled_mouse_y() - y;
  const StableOffer& offer = selected_offer();
  fill(x + 1, y + 1, 698, 488, {0, 0, 0, 170});
  draw_window_body(r, x + kConfirmX, y + kConfirmY, kConfirmW, kConfirmH, true);
  const auto close_rect = window_close_button_rect(kConfirmW, kConfirmHeader);
  const bool close_hovered = inside(mx, my, close_rect.x + kConfirmX, close_rect.y + kConfirmY, close_rect.width,
                                    close_rect.height);
  draw_window_header(r, x + kConfirmX, y + kConfirmY, kConfirmW, kConfirmTitle, close_hovered, kConfirmHeader, true,
                     nullptr);
  fill(x + 200, y + 192, 38, 38, {8, 8, 8, 255});
  if (game != nullptr) draw_mount_portrait(*game, offer.mount_id, 1, x + 201, y + 193, 1.0f, 1.0f);
  outline(x + 200, y + 192, 38, 38, rarity_colour(offer.rarity));
  text(0, x + 250, y + 192, mount_name(offer.mount_id), kBrightGold, 15);
  const int drawn = draw_currency_icon(game, currency::kGold, x + 251, y + 218, 12, 1.0f);
  // The price starts 3 pixels after the icon, which is drawn at 251; without an icon it starts at
  // a fixed 264.
  const int px = drawn > 0 ? 254 + gold_icon_width(game, 12) : 264;
  text(0, x + px, y + 211, format_thousands(offer.price), kGoldText);
  draw_currency_text_colored(game, x + 250, y + 234, gold_left_text().c_str(), kDimText);
  draw_skin_button(r, {x + kConfirmBuyRect.x, y + kConfirmBuyRect.y, kConfirmBuyRect.w, kConfirmBuyRect.h},
                   kConfirmBuy, inside(mx, my, kConfirmBuyRect), true, true);
  draw_skin_button(r,
                   {x + kConfirmCancelRect.x, y + kConfirmCancelRect.y, kConfirmCancelRect.w, kConfirmCancelRect.h},
                   kConfirmCancel, inside(mx, my, kConfirmCancelRect), true, false);
}
