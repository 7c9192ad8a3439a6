/*
 * Draws the achievements tab inside the character window and turns clicks on it into a category
 * change or a worn title. Server notices update the book, and drawing and hit testing both rebuild
 * the filtered list from it through visible_entries, so what is clicked matches what is drawn as
 * long as category, scroll and the list stay the same. Wearing a title updates the book at once
 * and sends the choice to the server. The free functions at the end look the window up through the
 * dialog manager, so other code can read the worn title without holding the window.
 */
#include "client/windows/titles/dialog_box_achievements.h"

#include <algorithm>
#include <array>
#include <string>

#include "client/assets/sprite.h"
#include "client/assets/sprite_draw_params.h"
#include "client/media/audio_manager.h"
#include "client/core/game.h"
#include "client/core/game_queries.h"
#include "client/core/settings/config_manager.h"
#include "client/net/messages.h"
#include "client/render/backend.h"
#include "client/render/input.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/hud/currency_text.h"
#include "client/windows/chat/chat_manager.h"
#include "client/windows/profile/profile_card.h"
#include "client/windows/npc/service_window_draw.h"
#include "client/windows/options/format_thousands.h"
#include "client/windows/options/ui_language.h"
#include "client/windows/titles/worn_title.h"
#include "client/windows/upgrade/window_drawing.h"

namespace {

using qm::shared::render::RgbaColor;

constexpr int kButtonTop = 84;
constexpr int kButtonW = 57;
constexpr int kButtonH = 19;
// Rows are 42 high at a step of 46, which leaves 4 pixels between them that hit nothing. Eight
// rows span 7 * 46 + 42 = 364 pixels, the length of the scroll track.
constexpr int kRowTop = 110;
constexpr int kRowStep = 46;
constexpr int kRowW = 336;
constexpr int kRowH = 42;
constexpr int kHitW = 336;  // x+8 .. x+344
constexpr int kIconSheet = 93;
constexpr int kLargeIconSheet = 50;
constexpr int kProfileCardWindow = 116;
constexpr int kCharacterWindow = 1;

const char* const kCategoryLabels[DialogBox_Achievements::kCategories] = {"COMBAT", "PVP",    "EVENTS",
                                                                          "PROGRESS", "CRAFTS", "SOCIAL"};

constexpr RgbaColor kGold{0xD4, 0xA6, 0x4A, 0xFF};
constexpr RgbaColor kBright{0xF0, 0xEC, 0xE2, 0xFF};
constexpr RgbaColor kMuted{0xAC, 0xB2, 0xBA, 0xFF};
constexpr RgbaColor kHint{0x8C, 0x86, 0x78, 0xFF};
constexpr RgbaColor kGreen{0x3A, 0xD5, 0x58, 0xFF};
constexpr RgbaColor kBar{0xF0, 0xD6, 0x7A, 0xFF};
constexpr RgbaColor kBarBack{0x1E, 0x1E, 0x1E, 0xE6};
constexpr RgbaColor kBarEdge{0x54, 0x46, 0x34, 0x96};
constexpr RgbaColor kWornFill{0x22, 0x1D, 0x16, 0xF5};
constexpr RgbaColor kHoverFill{0x1D, 0x18, 0x10, 0xF5};
constexpr RgbaColor kDoneFill{0x16, 0x13, 0x0E, 0xF0};
constexpr RgbaColor kRowFill{0x0D, 0x0C, 0x0B, 0xEB};
constexpr RgbaColor kIconFill{0x08, 0x08, 0x0A, 0xEB};
constexpr RgbaColor kTrack{0x1E, 0x1C, 0x18, 0xDC};
constexpr RgbaColor kThumb{0x96, 0x74, 0x38, 0xFF};

int header_size() { return std::clamp(ConfigManager::get().display.uiFontSize - 4, 8, 26); }
// The right and bottom edges are excluded, so a point on the border of two adjoining buttons
// belongs to one of them.
bool in(int mx, int my, int x, int y, int w, int h) { return mx >= x && mx < x + w && my >= y && my < y + h; }
void click_sound() { AudioManager::instance().play_sound(2, 14, 5, 0); }

RgbaColor argb(std::uint32_t c, std::uint8_t alpha) {
  return {static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8), static_cast<std::uint8_t>(c), alpha};
}

// Drops bytes from the end until the text and its dots fit. The dots themselves are never cut, so
// a width too small for them still yields "...".
std::string fitted(const std::string& text, int width, int size = 0) {
  if (service_draw::text_width(text, size) <= width) return text;
  std::string cut = text;
  while (!cut.empty() && service_draw::text_width(cut + "...", size) > width) cut.pop_back();
  return cut + "...";
}

// Widens to 64 bits before negating, because the lowest 32-bit value has no positive counterpart
// in 32 bits.
std::string grouped(std::int32_t v) {
  return v < 0 ? "-" + format_thousands(static_cast<std::uint64_t>(-static_cast<std::int64_t>(v)))
               : format_thousands(static_cast<std::uint64_t>(v));
}

// Sends the id to wear, or 0 to wear none. No sound is played here; on_double_click does that
// after the call.
void wear_sound_and_send(DialogBox_Achievements& window, std::uint16_t value) {
  std::uint8_t message[qm::shared::net::kCommonCommandSize] = {};
  make_common_command(message, DialogBox_Achievements::kWearCommand, 0, 0, 0);
  const std::uint32_t wide = value;
  // The value goes into bytes 11 to 14, lowest byte first: 300 becomes 2C 01 00 00.
  for (int i = 0; i < 4; ++i) message[11 + i] = static_cast<std::uint8_t>(wide >> (8 * i));
  window.send_message(message, sizeof message, true);
}

}  // namespace

DialogBox_Achievements::DialogBox_Achievements(CGame* owner) : HostedTabWindow(kId, owner, "Achievements", true) {
  set_rect(0, 0, kWidth, kHeight);
  close_on_right_click = false;
}

bool DialogBox_Achievements::on_enable(int, std::int64_t, int, const char*) {
  // Enabling an open window keeps its scroll position. A fresh opening starts at the top but keeps
  // the category chosen last.
  if (enabled) return true;
  scroll = 0;
  open_character_tab(game, id);
  return true;
}

void DialogBox_Achievements::on_achievement_unlocked(const std::uint8_t* record) {
  const std::string line = book.on_unlocked(record);
  ChatManager::instance().add_wrapped_line(line);
}

// The pointer leads into the book's own string, so it must not be kept across a change of the
// list; worn_achievement_title copies it straight away.
const char* DialogBox_Achievements::title_name(std::uint16_t id) const {
  const Achievement* a = book.find(id);
  return a != nullptr ? a->name.c_str() : nullptr;
}

std::uint32_t DialogBox_Achievements::title_color(std::uint16_t id) const {
  const Achievement* a = book.find(id);
  return a != nullptr && a->points >= 50 ? 0xFFFFC450u : 0xFFFFFFFFu;
}

// The pointers refer to elements of book.list and go stale when the list is changed, so callers
// fetch them anew instead of storing them. With A done, B open, C done and D open in one category,
// the result is B, D, A, C.
std::vector<const Achievement*> DialogBox_Achievements::visible_entries() const {
  std::vector<const Achievement*> out;
  for (int done = 0; done < 2; ++done) {
    for (const Achievement& a : book.list) {
      if (a.category == category && a.completed == done) out.push_back(&a);
    }
  }
  return out;
}

// Maps a point to an entry by the same row geometry and scroll as draw_row: with scroll 3, the
// third row on screen is entry 5. Returns null in the gaps and below the last entry.
const Achievement* DialogBox_Achievements::row_at(int mx, int my) const {
  const auto entries = visible_entries();
  for (int k = 0; k < kShownRows; ++k) {
    const int index = scroll + k;
    if (index < 0 || index >= static_cast<int>(entries.size())) break;
    if (in(mx, my, x + 8, y + kRowTop + kRowStep * k, kHitW, kRowH)) return entries[static_cast<std::size_t>(index)];
  }
  return nullptr;
}

bool DialogBox_Achievements::click_in_host() {
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  for (int i = 0; i < kCategories; ++i) {
    if (!in(mx, my, x + 8 + kButtonW * i, y + kButtonTop, kButtonW, kButtonH)) continue;
    // A click on the category already shown is still reported as handled, but keeps the scroll
    // position and makes no sound.
    if (category != i) {
      category = i;
      scroll = 0;
      click_sound();
    }
    return true;
  }
  return false;
}

bool DialogBox_Achievements::on_double_click() {
  const Achievement* e = row_at(scaled_mouse_x(), scaled_mouse_y());
  if (e == nullptr || e->completed == 0) return false;
  // Double-clicking the worn entry takes it off, which is expressed as id 0.
  const std::uint16_t value = e->id == book.equipped_id ? 0 : e->id;
  wear_sound_and_send(*this, value);
  // Set without waiting for an answer, so the row shows the new state on the next frame; an
  // equipped notice goes to the same book.
  book.equipped_id = value;
  // Putting on an achievement also takes off the kill title; removing one leaves the kill title
  // alone.
  if (value != 0 && game != nullptr) take_off_kill_title(*game);
  click_sound();
  return true;
}

void DialogBox_Achievements::draw_icon(int px, int py, std::uint16_t icon, bool dimmed, float opacity) const {
  if (game == nullptr) return;
  // Icon 999 is frame 999 of the small sheet, while 1005 is frame 5 of the large one. A frame past
  // the end of its sheet draws nothing.
  const bool large = icon >= 1000;
  qm::shared::sprite::ISprite* sheet = game->sprites.get(large ? kLargeIconSheet : kIconSheet);
  const int frame = large ? icon - 1000 : icon;
  if (sheet == nullptr || frame >= sheet->frame_count()) return;
  qm::shared::sprite::SpriteDrawParams params;
  params.alpha = (dimmed ? 0.45f : 1.0f) * opacity;
  sheet->draw(px, py, frame, &params);
}

void DialogBox_Achievements::draw_in_host() {
  auto* renderer = qm::shared::render::get_renderer();
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  service_draw::text(x + 10, y + 64, "Points", kGold);
  service_draw::text(x + 10 + service_draw::text_width("Points") + 16, y + 64, grouped(book.total_points), kBright);
  // Counts the whole list, not just the category on view.
  const int all = static_cast<int>(book.list.size());
  const int done = static_cast<int>(
      std::count_if(book.list.begin(), book.list.end(), [](const Achievement& a) { return a.completed != 0; }));
  const std::string summary = std::to_string(done) + " / " + std::to_string(all) + " completed";
  window_drawing::draw_text_right_in_box(x + 8, y + 65, 342, summary.c_str(), kMuted, header_size());
  window_drawing::draw_progress_bar(renderer, x + 118, y + 70, 120, 5,
                                    all == 0 ? 0.0f : static_cast<float>(done) / static_cast<float>(all), kBar);
  window_drawing::draw_tab_strip(renderer, x, y, kCategoryLabels, kCategories, category, mx, my, kButtonTop, false);

  const auto entries = visible_entries();
  const int count = static_cast<int>(entries.size());
  const int last = std::max(0, count - kShownRows);
  auto* input = qm::shared::render::get_input();
  DialogManager* dialogs = get_dialog_manager();
  // The tab is hosted, so the wheel counts when either the character window or this window is on
  // top.
  const int top_id = dialogs != nullptr ? dialogs->get_top_dialog_id() : 0;
  if (input != nullptr && input->get_wheel() != 0 && in(mx, my, x + 8, y + 110, 344, 368) &&
      (top_id == kCharacterWindow || top_id == kId)) {
    // The division truncates and flips the sign: a reading of 120 moves two rows up, and one below
    // 60 moves none.
    scroll += input->get_wheel() / -60;
    input->reset_wheel();
  }
  // Runs on each draw because a category or list change can leave scroll past the end. It must
  // come before row_at and the row loop, which both index by scroll.
  scroll = std::clamp(scroll, 0, last);

  if (book.list.empty()) service_draw::text_in_rect(x + 8, y + 210, 344, 16, "Loading achievements...", kMuted);
  const Achievement* hovered = row_at(mx, my);
  for (int k = 0; k < kShownRows && scroll + k < count; ++k) {
    const Achievement* e = entries[static_cast<std::size_t>(scroll + k)];
    // row_at builds its own vector, yet comparing pointers works because both vectors point into
    // book.list.
    draw_row(*e, k, e == hovered);
  }
  if (count > kShownRows) {
    service_draw::fill(x + 349, y + 110, 3, 364, kTrack);
    // 2912 is 364 * 8, so the thumb takes the visible share of the track: 16 entries give 182
    // pixels. The minimum of 16 keeps it visible in long lists.
    const int height = std::max(16, 2912 / count);
    // The thumb travels over what it leaves free of the track. With 16 entries and scroll 4 of 8,
    // it sits 182 * 4 / 8 = 91 pixels down.
    const int top = y + 110 + (364 - height) * scroll / std::max(1, count - kShownRows);
    service_draw::fill(x + 349, top, 3, height, kThumb);
  }
}

void DialogBox_Achievements::draw_row(const Achievement& e, int k, bool hovered) {
  const int t = y + kRowTop + kRowStep * k;
  const bool done = e.completed != 0;
  const bool worn = done && e.id == book.equipped_id;
  if (worn) {
    service_draw::fill(x + 8, t, kRowW, kRowH, kWornFill);
    service_draw::fill(x + 8, t, 3, kRowH, kGreen);
  } else {
    service_draw::fill(x + 8, t, kRowW, kRowH, hovered ? kHoverFill : done ? kDoneFill : kRowFill);
  }
  service_draw::fill(x + 12, t + 4, 34, 34, kIconFill);
  draw_icon(x + 29, t + 21, e.icon, !done);
  const std::uint32_t edge = achievement_points_colour(e.points);
  service_draw::frame(x + 12, t + 4, 34, 34, argb(edge, 0xFF));
  service_draw::frame(x + 13, t + 5, 32, 32, argb(edge, 0x6E));

  const std::string points = std::to_string(e.points) + " pts";
  window_drawing::draw_text_right_in_box(x + 54, t + 2, 284, points.c_str(), kGold, 0);
  const std::string name = translate_ui_text(e.name.c_str());
  // The name gets what the points leave of the 284-pixel line, less a gap of 8.
  service_draw::text(x + 54, t + 2, fitted(name, 276 - service_draw::text_width(points)), done ? kGold : kBright);

  // Goals below 2 get neither counter nor bar, which also keeps a zero goal out of the division
  // further down.
  const bool counted = !done && e.goal >= 2;
  std::string status;
  RgbaColor status_colour = kHint;
  if (done) {
    status = worn ? "Equipped" : "Completed";
    status_colour = kGreen;
  } else if (counted) {
    status = grouped(std::min(e.progress, e.goal)) + " / " + grouped(e.goal);
  }
  if (!status.empty()) {
    window_drawing::draw_text_right_in_box(x + 54, t + 17, 284, status.c_str(), status_colour, header_size());
  }
  // The status is settled first because its width decides how much room the description has.
  service_draw::text(x + 54, t + 16, fitted(e.description, 276 - service_draw::text_width(status, header_size())),
                     kMuted);
  if (counted) {
    // Progress beyond the goal is capped at a full bar; 3 of 8 fills 45 pixels. The 120.0 makes
    // this floating point, so large progress values cannot overflow the product.
    const int filled = static_cast<int>(120.0 * std::min(e.progress, e.goal) / e.goal);
    service_draw::fill(x + 54, t + 35, 120, 3, kBarBack);
    if (filled > 0) service_draw::fill(x + 54, t + 35, filled, 3, kBar);
    service_draw::frame(x + 54, t + 35, 120, 3, kBarEdge);
  }

  // A finished entry shows its double-click prompt while hovered, and an unfinished one shows its
  // reward.
  std::string hint = done ? (hovered ? (worn ? "Double-click: remove" : "Double-click: equip") : "")
                          : achievement_reward_text(e.reward_kind, e.reward_amount);
  DialogManager* dialogs = get_dialog_manager();
  if (dialogs != nullptr && dialogs->get_dialog(kProfileCardWindow) != nullptr) {
    const std::string unlock = DialogBox_ProfileCard::achievement_unlock_text(e.id);
    if (!unlock.empty()) hint = hint.empty() ? "+ " + unlock : hint + " + " + unlock;
  }
  if (hint.empty()) return;
  // With a progress bar, the hint has to stay right of it: the bar ends at x + 174, which leaves
  // the hint 138 pixels instead of 264.
  const int left = counted ? x + 180 : x + 54;
  const int size = header_size();
  const RgbaColor colour = done && hovered ? kHint : kGreen;
  draw_currency_text_right(game, 0, x + 338, t + 29, fitted(hint, (x + 338) - left - 20, size).c_str(),
                           service_draw::style(colour, size));
}

namespace {

// The cast yields null when the dialog under this id is of another type, so callers have a single
// null check to make.
DialogBox_Achievements* achievements_window() {
  DialogManager* dialogs = get_dialog_manager();
  return dialogs != nullptr ? dynamic_cast<DialogBox_Achievements*>(dialogs->get_dialog(DialogBox_Achievements::kId))
                            : nullptr;
}

}  // namespace

std::uint16_t worn_achievement_id() {
  const DialogBox_Achievements* window = achievements_window();
  return window != nullptr ? window->book.equipped_id : 0;
}

// On false, name and argb_out are left as they were. An entry with an empty name counts as not
// found.
bool worn_achievement_title(std::uint16_t id, std::string& name, std::uint32_t& argb_out) {
  const DialogBox_Achievements* window = achievements_window();
  if (window == nullptr) return false;
  const char* text = window->title_name(id);
  if (text == nullptr || *text == '\0') return false;
  name = text;
  argb_out = window->title_color(id);
  return true;
}
