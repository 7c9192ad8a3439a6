/*
 * Keeps two short lists of timed notices and draws them over the game, the upper one near the top
 * of the screen and the lower one above the HUD and chat. A push picks a list, moves its lines up
 * one place and stamps the new one with the clock. Nothing removes a line when its time is up;
 * each draw skips those that are empty or too old. Drawing first measures the lines on show, moves
 * each list clear of what else is on the screen, and then draws text, item icons and bell marks at
 * the resulting offsets.
 */
#include "client/windows/chat/event_message_log.h"

#include <algorithm>
#include <cstring>

#include "client/assets/clock.h"
#include "client/assets/sprite.h"
#include "client/assets/sprite_draw_params.h"
#include "client/core/game.h"
#include "client/core/settings/config_manager.h"
#include "client/render/backend.h"
#include "client/render/renderer.h"
#include "client/render/screen_layout.h"
#include "client/render/text/styled_text.h"
#include "client/ui/clear_placement.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/ui/hud/button_bar.h"
#include "client/ui/hud/hud_top.h"
#include "client/windows/chat/chat_manager.h"
#include "client/windows/chat/dialog_box_chat_history.h"
#include "client/windows/crusade/crusade_hud_state.h"
#include "client/windows/items/item.h"
#include "client/windows/open_window_rects.h"
#include "client/windows/options/emoji_text.h"
#include "client/world/screen/screen_on_game.h"

namespace {

using qm::shared::render::RgbaColor;

constexpr int kUpper = 0;
constexpr int kLower = 1;
constexpr int kLeft = 10;
constexpr int kUpperTop = 10;
constexpr int kLineStep = 15;
constexpr int kLowerAboveHud = 110;
constexpr int kAboveChat = 94;
constexpr int kChatRowPadding = 4;
constexpr int kChatFrameExtra = 49;
// The chat window's top line counts only while it was drawn this recently.
constexpr std::uint32_t kChatTopFreshMs = 200;
constexpr int kIconBox = 15;
// An x position on the same scale as kLeft, not a gap: text beside an icon starts 29 - 10 = 19
// pixels right of the list's left edge, which leaves 4 after the 15-pixel icon.
constexpr int kTextBesideIcon = 29;
constexpr int kTextEffect = 3;
// As a line's first byte this asks for the bell mark. It is never drawn itself: both measuring and
// drawing start at the byte after it.
constexpr char kBellByte = 2;
// The bell mark drawn after a line's text: its gap and width.
constexpr int kBellWidth = 5 + 8;
constexpr int kSkillLineBelowCentre = 45;
constexpr RgbaColor kSkillLineColour{232, 232, 232, 255};
constexpr const char* kSkillInUseText = "You are using a skill...";

struct CodeColour {
  int from;
  int to;
  RgbaColor colour;
};
// Both ends of a range count, and no two ranges overlap, so their order does not matter. Codes in
// the gaps, such as 0 or 6 to 9, get kOtherColour.
constexpr CodeColour kColours[] = {
    {1, 1, {130, 255, 130, 255}},   {2, 2, {255, 130, 130, 255}},   {21, 21, {255, 130, 130, 255}},
    {3, 3, {80, 115, 230, 255}},    {4, 4, {250, 222, 70, 255}},    {5, 5, {40, 145, 255, 255}},
    {10, 10, {150, 255, 150, 255}}, {16, 16, {150, 255, 150, 255}}, {11, 15, {95, 210, 95, 255}},
    {20, 20, {150, 210, 255, 255}}, {30, 30, {238, 95, 182, 255}},  {31, 31, {108, 208, 108, 255}},
    {32, 32, {220, 220, 220, 255}}, {40, 40, {235, 70, 70, 255}},   {41, 41, {90, 150, 255, 255}},
    {42, 42, {90, 220, 110, 255}},  {43, 43, {214, 214, 222, 255}}, {44, 44, {91, 141, 214, 255}},
    {45, 45, {169, 91, 214, 255}},  {46, 46, {214, 139, 42, 255}},  {47, 47, {255, 255, 100, 255}},
    {48, 48, {190, 130, 255, 255}},
};
constexpr RgbaColor kOtherColour{232, 232, 232, 255};

std::int32_t clock_now() { return static_cast<std::int32_t>(qm::shared::get_time_ms()); }

bool shown(const EventLine& line, std::uint32_t now) {
  // The age is an unsigned difference, so it stays right when the 32-bit clock wraps: a line
  // stamped 0xFFFFFF00 and seen at 0x100 is 512 ms old. The signed time_ms must be cast back
  // before subtracting.
  return !line.text.empty() && now - static_cast<std::uint32_t>(line.time_ms) < EventMessageLog::kShownMs;
}

qm::shared::text::TextStyle line_style(int colour_code) {
  qm::shared::text::TextStyle style;
  style.color = event_message_colour(colour_code);
  style.opacity = 1.0f;
  style.effect = kTextEffect;
  return style;
}

int text_width(const char* text) {
  // Only the low 32 bits of the measured value are the width, so the rest is masked off before the
  // cast.
  return static_cast<int>(qm::shared::text::measure_text(0, text, 0, false) & 0xFFFFFFFFu);
}

// How far right a line's drawing reaches from where its text starts.
int line_width(const EventLine& line) {
  // A bell line is measured without its marker byte and with the 13 pixels of gap and bell: text
  // 100 wide reaches 113. This has to match what draw_line draws, or the list's box comes out the
  // wrong size.
  if (line.text[0] == kBellByte) return text_width(line.text.c_str() + 1) + kBellWidth;
  return text_width(line.text.c_str());
}

using clear_placement::Rect;

// What else stands on the screen that a list keeps clear of: the open
// windows but `skipped`, the crusade's war bar as it was last drawn and the
// compact HUD's unit frame.
std::vector<Rect> things_on_screen(Screen_OnGame* on_game, std::initializer_list<int> skipped) {
  std::vector<Rect> out;
  if (DialogManager* windows = on_game != nullptr ? on_game->dialogs() : nullptr) {
    out = open_window_rects(*windows, skipped);
  }
  const CrusadeHudRect& bar = crusade_hud_state().bar_rect;
  // A bar without width or height is not on the screen and must not count as an obstacle.
  if (bar.w > 0 && bar.h > 0) out.push_back({bar.x, bar.y, bar.w, bar.h});
  int ux = 0;
  int uy = 0;
  int uw = 0;
  int uh = 0;
  if (qm::hud::unit_frame_rect(ux, uy, uw, uh)) out.push_back({ux, uy, uw, uh});
  return out;
}

}  // namespace

RgbaColor event_message_colour(int colour_code) {
  for (const CodeColour& c : kColours) {
    if (colour_code >= c.from && colour_code <= c.to) return c.colour;
  }
  return kOtherColour;
}

void EventLineList::scroll() {
  // Each line takes the next one's place, so the first drops out and the last slot is blanked for
  // the newcomer. The copying runs from the front; the other way round, the last line would spread
  // over all the slots.
  for (int i = 0; i + 1 < kLines; ++i) lines[static_cast<std::size_t>(i)] = std::move(lines[static_cast<std::size_t>(i + 1)]);
  lines.back() = EventLine{};
}

EventMessageLog& EventMessageLog::instance() {
  static EventMessageLog log;
  return log;
}

bool EventMessageLog::goes_to_second(std::uint8_t colour_code) {
  return colour_code == 10 || (colour_code >= 30 && colour_code <= 32) || (colour_code >= 40 && colour_code <= 48);
}

// Takes kUpper or kLower and a text that is not null; push and push_item_notice check for null
// before calling. Scrolling comes first, since the new line overwrites the newest slot.
void EventMessageLog::add(int list, const char* text, std::uint8_t colour_code, std::int32_t item_id) {
  List& target = lists_[static_cast<std::size_t>(list)];
  target.scroll();
  target.newest() = EventLine{clock_now(), colour_code, text, item_id};
}

// The colour code alone picks the list. A repeat is dropped only if it equals that list's newest
// line, whatever that line's age or colour, and the line already there keeps its old time.
void EventMessageLog::push(const char* text, std::uint8_t colour_code, bool allow_repeat) {
  if (text == nullptr) return;
  const int list = goes_to_second(colour_code) ? kLower : kUpper;
  // Compared with the list the line goes to, so a repeated lower notice is
  // caught and a lower notice never vanishes for an unrelated upper one.
  if (!allow_repeat && lists_[static_cast<std::size_t>(list)].newest().text == text) return;
  add(list, text, colour_code, 0);
}

// Goes to the lower list whatever its colour and skips the repeat check, so two equal notices in a
// row give two lines. The item id is kept for the icon.
void EventMessageLog::push_item_notice(const char* text, std::uint8_t colour_code, std::int32_t item_id) {
  if (text == nullptr) return;
  add(kLower, text, colour_code, item_id);
}

// Stays in the upper list even for codes that push would send to the lower one, such as 10 or 40,
// and repeats are let through.
void EventMessageLog::push_upper(const std::string& text, std::uint8_t colour_code) {
  add(kUpper, text.c_str(), colour_code, 0);
}

void EventMessageLog::replace_text(const std::string& from, const std::string& to) {
  // Unused slots hold empty texts, so an empty `from` would match them all and fill them with
  // `to`.
  if (from.empty()) return;
  for (List& list : lists_) {
    for (EventLine& line : list.lines) {
      // Only a whole, exact match is replaced. Time, colour and item stay, so the changed line
      // disappears when the old one would have.
      if (line.text == from) line.text = to;
    }
  }
}

void EventMessageLog::clear() { lists_ = {}; }

// Finds the lower list's top in steps: from the screen's height alone, then from the HUD's drawn
// top, and then higher if the chat window needs the room. Each missing piece, such as the game
// screen or an open chat window, ends the search with the value found so far.
int EventMessageLog::lower_base_y(std::uint32_t now) const {
  const auto& screen = qm::shared::render::get_screen_layout();
  const int reserve = screen.bottom_hud_reserve;
  int base = screen.logical_height - reserve - kLowerAboveHud;
  Screen_OnGame* on_game = get_game_screen();
  DialogManager* windows = on_game != nullptr ? on_game->dialogs() : nullptr;
  if (windows == nullptr) return base;
  // The list stands as far above the bar's drawn top as above the reserve line.
  base = qm::hud::drawn_hud_top(windows) - kLowerAboveHud;
  if (!windows->is_enabled(DialogBox_ChatHistory::kId)) return base;
  const DialogBox_ChatHistory* chat = chat_history_window(windows);
  if (chat == nullptr) return base;
  // Stays at -1 while the chat gives no usable top, and the list then keeps its place above the
  // HUD.
  int top = -1;
  if (chat->is_input_active()) {
    const int rows = chat_rows_for_size(ChatManager::instance().size);
    // With the input open the top is worked out from the settings. For 8 rows and a 14-pixel font
    // the chat takes 8 * (14 + 4) + 49 = 193 pixels above the reserve.
    top = screen.logical_height - reserve - rows * (ConfigManager::get().display.chatFontPx + kChatRowPadding) -
          kChatFrameExtra;
  } else {
    // Subtracting in 64 bits and clamping at 0 makes a chat draw stamped slightly later than `now`
    // count as fresh; in unsigned arithmetic it would look extremely old.
    const std::int64_t age = std::max<std::int64_t>(0, static_cast<std::int64_t>(now) - chat->now_ms);
    if (age <= kChatTopFreshMs) top = chat->top_line_y;
  }
  // The smaller y wins, so the chat can push the list up but never down into the HUD.
  if (top >= 0) base = std::min(top - kAboveChat, base);
  return base;
}

// Lines without an item carry id 0, which fails the first test. Measuring and drawing both ask
// this method, so the room reserved and the icon drawn agree.
bool EventMessageLog::has_item_icon(std::int32_t item_id) const {
  return item_id > 0 && game_ != nullptr && game_->get_item_config(item_id) != nullptr;
}

clear_placement::Rect EventMessageLog::list_box(int list, int top, std::uint32_t now, int line_height) const {
  Rect box{};
  for (int i = 0; i < kLinesPerList; ++i) {
    const EventLine& line = lists_[static_cast<std::size_t>(list)][static_cast<std::size_t>(i)];
    if (!shown(line, now)) continue;
    const int x = list == kLower && has_item_icon(line.item_id) ? kTextBesideIcon : kLeft;
    // A line keeps its row even when the ones above it are hidden: if only the line at index 3
    // shows, the box starts 45 pixels below the top. With an icon, the 19 pixels to the text count
    // in the width.
    const Rect drawn{kLeft, top + kLineStep * i, x - kLeft + line_width(line), std::max(line_height, kLineStep)};
    box = clear_placement::united(box, drawn);
  }
  return box;
}

// Gives each list a horizontal shift from kLeft and a final top. The lower list is placed first
// because the upper one must also keep clear of where it ended up.
EventMessageLog::Placement EventMessageLog::place_lists(std::uint32_t now, int line_height) const {
  const auto& screen = qm::shared::render::get_screen_layout();
  const Rect area{0, 0, screen.logical_width, screen.logical_height - screen.bottom_hud_reserve};
  Screen_OnGame* on_game = get_game_screen();
  Placement placed;
  placed.lower_top = lower_base_y(now);
  // Lines that arrive over a window, the war bar or the unit frame move
  // beside them, keeping their rows: the lines come and go within seconds,
  // what they would cover is what the player is working with. The lower list
  // sits over the chat box's frame and above the HUD bar by its own rule, so
  // those two do not count for it.
  const Rect lower_wanted = list_box(kLower, placed.lower_top, now, line_height);
  const Rect lower = clear_placement::place_clear(
      lower_wanted,
      things_on_screen(on_game, {DialogBox_ChatHistory::kId, dialog_id::kHudPanel, qm::hud::kButtonBarWindowId}),
      area, clear_placement::kBeside);
  placed.lower_dx = lower.x - lower_wanted.x;
  placed.lower_top += lower.y - lower_wanted.y;
  std::vector<Rect> upper_obstacles = things_on_screen(on_game, {});
  // Uses the lower list's box after its move, so the upper list avoids the place where those lines
  // are really drawn.
  upper_obstacles.push_back(lower);
  const Rect upper_wanted = list_box(kUpper, kUpperTop, now, line_height);
  const Rect upper = clear_placement::place_clear(upper_wanted, upper_obstacles, area, clear_placement::kBeside);
  placed.upper_dx = upper.x - upper_wanted.x;
  placed.upper_top = kUpperTop + upper.y - upper_wanted.y;
  return placed;
}

bool EventMessageLog::draw_item_icon(std::int32_t item_id, int x, int y) const {
  if (!has_item_icon(item_id)) return false;
  const CItem* definition = game_->get_item_config(item_id);
  const ItemDraw picture = game_->get_item_draw(definition->display_id, 2, 0);
  if (picture.sprite != nullptr) {
    const auto frame = picture.sprite->frame_rect(picture.frame);
    float scale = 1.0f;
    if (frame.width > 0 && frame.height > 0) {
      // The smaller ratio makes the whole frame fit the 15-pixel box. A 30 by 60 frame gets
      // min(0.5, 0.25) = 0.25 and is drawn 7.5 by 15, set in by 3 pixels on the left. Smaller
      // frames are enlarged the same way.
      scale = std::min(static_cast<float>(kIconBox) / static_cast<float>(frame.width),
                       static_cast<float>(kIconBox) / static_cast<float>(frame.height));
    }
    qm::shared::sprite::SpriteDrawParams params;
    params.scale = scale;
    params.ignore_pivot = true;
    const int dx = static_cast<int>((kIconBox - static_cast<float>(frame.width) * scale) * 0.5f);
    const int dy = static_cast<int>((kIconBox - static_cast<float>(frame.height) * scale) * 0.5f);
    picture.sprite->draw(x + dx, y + dy, picture.frame, &params);
  }
  // The text makes room for the icon whenever the item is known.
  return true;
}

void EventMessageLog::draw_line(const EventLine& line, int x, int y, int line_height) const {
  const qm::shared::text::TextStyle style = line_style(line.colour_code);
  // Lines without the marker byte go through the emoji drawing. Bell lines use plain text, because
  // the mark is placed by text_width of the same plain string.
  if (line.text[0] != kBellByte) {
    qm::options::draw_text_with_emoji(0, x, y, line.text, style, nullptr, line_height + 2);
    return;
  }
  const char* rest = line.text.c_str() + 1;
  qm::shared::text::draw_text(0, x, y, rest, &style);
  qm::shared::render::IRenderer* renderer = qm::shared::render::get_renderer();
  if (renderer == nullptr) return;
  const int bx = x + text_width(rest) + 5;
  // The mark's base line, 8 below the line's top. The body rises 6 above it and the stem and foot
  // go 3 below, so the bell spans about y + 2 to y + 11. Five strokes make the sides, rim, stem
  // and foot.
  const int by = y + 8;
  renderer->fill_rect(bx + 2, by - 6, 4, 6, &style.color);
  const int segments[][4] = {
      {bx, by - 2, bx, by},         {bx + 7, by - 2, bx + 7, by}, {bx, by, bx + 7, by},
      {bx + 3, by, bx + 3, by + 3}, {bx + 1, by + 3, bx + 6, by + 3},
  };
  for (const auto& s : segments) renderer->draw_line(s[0], s[1], s[2], s[3], &style.color, false);
}

void EventMessageLog::draw(std::uint32_t now) const {
  const auto& screen = qm::shared::render::get_screen_layout();
  const int line_height = qm::shared::text::get_line_height(0, 0);
  // Placed once, before anything is drawn, so all lines of a list share one shift within the
  // frame.
  const Placement placed = place_lists(now, line_height);
  qm::shared::render::IRenderer* renderer = qm::shared::render::get_renderer();
  // Begin and end depend on the same renderer check, so a return added between them would leave
  // the batch open.
  if (renderer != nullptr) renderer->text_batch_begin();

  for (int i = 0; i < kLinesPerList; ++i) {
    const EventLine& line = lists_[kUpper][static_cast<std::size_t>(i)];
    if (shown(line, now)) draw_line(line, kLeft + placed.upper_dx, placed.upper_top + kLineStep * i, line_height);
  }
  for (int i = 0; i < kLinesPerList; ++i) {
    const EventLine& line = lists_[kLower][static_cast<std::size_t>(i)];
    if (!shown(line, now)) continue;
    const int y = placed.lower_top + kLineStep * i;
    const int left = kLeft + placed.lower_dx;
    // The text moves right only if the item is known; otherwise it starts at the list's edge, as
    // list_box measured it.
    const int x = draw_item_icon(line.item_id, left, y) ? left + kTextBesideIcon - kLeft : left;
    draw_line(line, x, y, line_height);
  }

  Screen_OnGame* on_game = get_game_screen();
  // This line is separate from both lists: it has no time stamp and shows for as long as
  // skill_in_use is not 0.
  if (on_game != nullptr && on_game->skill_in_use != 0) {
    qm::shared::text::TextStyle style;
    style.color = kSkillLineColour;
    style.effect = kTextEffect;
    const int x = (screen.logical_width - text_width(kSkillInUseText)) / 2;
    qm::shared::text::draw_text(0, x, screen.logical_height / 2 + kSkillLineBelowCentre, kSkillInUseText, &style);
  }

  if (renderer != nullptr) renderer->text_batch_end();
}
