/*
 * Computes the emoji picker and emote wheel geometry and handles the mouse on both.
 * update_chat_bar_buttons serves the voice note buttons, the emoji button and then the open panel,
 * while update_emote_wheel works only when no text box is active. Both read the screen's mouse
 * fields and set left_button to 0 once a click is used, so code that reads the field later does
 * not act on it again. The layout functions hold no state, which lets drawing call them with the
 * same inputs and get the same rectangles.
 */
#include "client/world/chat/emoji_panel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "client/core/game.h"
#include "client/media/voice_notes.h"
#include "client/render/backend.h"
#include "client/render/input.h"
#include "client/render/screen_layout.h"
#include "client/windows/chat/emoji_table.h"
#include "client/windows/chat/text_input_manager.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/screen_on_game.h"

namespace {

constexpr int kPanelWidth = 288;
constexpr int kPanelEdge = 4;
constexpr int kWheelRadius = 92;
constexpr int kWheelLift = 16;
// Wheel units per row, negative so that positive wheel movement scrolls up: 120 moves two rows
// towards the top, and less than 60 moves none.
constexpr int kWheelNotchUnits = -60;
constexpr int kKeyG = 71;
constexpr int kMouseLeft = 0;
constexpr int kMouseRight = 1;
constexpr std::int32_t kEmoteGapMs = 1500;
// Limit for the whole line in characters, not bytes; see characters().
constexpr int kChatLineChars = 77;
constexpr std::uint8_t kNoticeColour = 10;
constexpr std::uint8_t kWalking = 1;
constexpr std::uint8_t kRunning = 2;

// The order is the position on the wheel, starting at the top and going clockwise.
constexpr std::array<std::string_view, kEmoteWheelSpots> kWheelCodes = {
    "thumbsup", "red_heart", "joy", "cry", "rage", "scream", "pray", "sunglasses", "poo"};

bool inside(int x, int y, int rx, int ry, int rw, int rh) {
  return x >= rx && x < rx + rw && y >= ry && y < ry + rh;
}

bool inside(int x, int y, const ScreenRect& r) {
  // A rectangle without width counts as not shown and is never hit.
  return r.width > 0 && inside(x, y, r.x, r.y, r.width, r.height);
}

int frame_of(std::string_view code) {
  const EmojiEntry* table = emoji_table();
  for (int i = 0; i < kEmojiCount; ++i) {
    if (table[i].shortcode == code) return i;
  }
  // An unknown shortcode falls back to the first frame, so a misspelt entry in kWheelCodes shows
  // the wrong picture instead of failing.
  return 0;
}

// Counts UTF-8 characters by skipping continuation bytes, so a two-byte letter counts once.
int characters(const std::string& text) {
  int n = 0;
  for (char c : text) {
    if ((static_cast<unsigned char>(c) & 0xC0u) != 0x80u) ++n;
  }
  return n;
}

bool pressed(int button) {
  const qm::shared::render::IInput* input = qm::shared::render::get_input();
  return input != nullptr && input->was_mouse_pressed(button);
}

}  // namespace

EmojiPickerLayout emoji_picker_layout(int button_x, int button_y, int button_width, int right,
                                      int category) {
  EmojiPickerLayout l;
  const int n = emoji_category_size(category);
  // Rounds up to rows of eight and keeps one row for an empty category: 45 emoji need 6 rows.
  l.rows = std::max(1, (n + 7) / 8);
  l.x = button_x + button_width - kPanelWidth;
  if (l.x < kPanelEdge) l.x = kPanelEdge;
  // Applied after the left limit, so on a very narrow screen the right edge wins.
  if (right - kPanelEdge < l.x + kPanelWidth) l.x = right - kPanelWidth - kPanelEdge;
  // The 32 is the tab strip of 22 plus a margin of 5 above and below the grid. Six rows show as
  // five, giving 5 * 34 + 32 = 202.
  l.height = std::min(l.rows, kEmojiVisibleRows) * l.cell + 32;
  l.y = button_y - l.height - kPanelEdge;
  return l;
}

const std::array<EmoteWheelSpot, kEmoteWheelSpots>& emote_wheel_spots() {
  // Built once on first use; the shortcodes are views of string literals, so they stay valid.
  static const std::array<EmoteWheelSpot, kEmoteWheelSpots> spots = [] {
    std::array<EmoteWheelSpot, kEmoteWheelSpots> out{};
    constexpr float kPi = 3.14159265358979f;
    for (int i = 0; i < kEmoteWheelSpots; ++i) {
      // Spots are 40 degrees apart. Spot 0 is at -90 degrees, which gives dx 0 and dy -92; screen
      // y grows downwards, so rising angles run clockwise.
      const float a = static_cast<float>(i) * 2.0f * kPi / 9.0f - kPi / 2.0f;
      auto& spot = out[static_cast<std::size_t>(i)];
      spot.dx = static_cast<int>(static_cast<float>(kWheelRadius) * std::cos(a));
      spot.dy = static_cast<int>(static_cast<float>(kWheelRadius) * std::sin(a));
      spot.shortcode = kWheelCodes[static_cast<std::size_t>(i)];
      spot.frame = frame_of(spot.shortcode);
    }
    return out;
  }();
  return spots;
}

int emote_wheel_centre_x(int width) { return (width - 1) / 2; }
int emote_wheel_centre_y(int height) { return height / 2 - kWheelLift; }

void Screen_OnGame::update_chat_bar_buttons() {
  text_input_manager& box = text_input_manager::instance();
  // Closing the chat box closes the panel too, so it does not reappear when the box is opened
  // again.
  if (!box.active) {
    emoji_panel_open = 0;
    return;
  }
  if (emoji_button.width < 1 || game == nullptr) return;
  const int mx = mouse_x;
  const int my = mouse_y;
  // Needs both the held state and this frame's press, so holding the button does not toggle things
  // repeatedly.
  const bool left_pressed = left_button != 0 && pressed(kMouseLeft);
  if (left_pressed) {
    VoiceNotes& notes = VoiceNotes::instance();
    if (inside(mx, my, play_button)) {
      left_button = 0;
      if (!notes.play_oldest_unplayed()) {
        game->add_event_message("Could not play that voice note.", kNoticeColour, true);
      }
      return;
    }
    if (inside(mx, my, record_button)) {
      left_button = 0;
      // One button does both jobs: the first click starts recording and the next sends. Samples
      // left from a recording that has already stopped are sent as well.
      if (notes.recording() || notes.has_recorded_samples()) {
        game->send_voice_note();
      } else if (!notes.start_recording()) {
        game->add_event_message("Could not open the microphone.", kNoticeColour, true);
      }
      return;
    }
    if (inside(mx, my, emoji_button)) {
      emoji_panel_open = emoji_panel_open != 0 ? 0 : 1;
      left_button = 0;
      return;
    }
  }
  if (emoji_panel_open == 0) return;

  const qm::shared::render::ScreenLayout& screen = qm::shared::render::get_screen_layout();
  const EmojiPickerLayout l = emoji_picker_layout(emoji_button.x, emoji_button.y,
                                                  emoji_button.width, screen.logical_width - 1,
                                                  emoji_category);
  const bool in_panel = inside(mx, my, l.x, l.y, l.width, l.height);
  const bool on_button = inside(mx, my, emoji_button);
  // A right click closes the panel only on the panel or its button; elsewhere it is left for other
  // code.
  if (right_button != 0 && pressed(kMouseRight)) {
    if (in_panel || on_button) {
      emoji_panel_open = 0;
      right_button = 0;
    }
    return;
  }
  if (in_panel && mouse_wheel != 0) {
    const int visible = std::min(l.rows, kEmojiVisibleRows);
    // With 8 rows and 5 visible the scroll stays within 0 to 3.
    emoji_scroll = std::clamp(emoji_scroll + mouse_wheel / kWheelNotchUnits, 0, l.rows - visible);
    mouse_wheel = 0;
    // Both the screen's copy and the input's own wheel value are cleared, so the same movement is
    // not used twice.
    if (qm::shared::render::IInput* input = qm::shared::render::get_input()) input->reset_wheel();
  }
  if (left_pressed && inside(mx, my, l.x, l.y, l.width, l.tab_height)) {
    // Tabs are 288 / 10 = 28 pixels wide, leaving 8 over; a click at offset 285 computes tab 10
    // and is clamped to 9.
    const int tab = l.tab_count * ((my - l.y) / l.tab_height) + (mx - l.x) / (l.width / l.tab_count);
    emoji_category = std::clamp(tab, 0, l.tab_count - 1);
    // The new category may have fewer rows than the old scroll position.
    emoji_scroll = 0;
    left_button = 0;
    return;
  }
  const int grid_x = l.x + l.margin;
  const int grid_y = l.y + l.tab_height + l.margin;
  const int visible = std::min(l.rows, kEmojiVisibleRows);
  if (left_pressed && in_panel && mx >= grid_x && my >= grid_y &&
      (mx - grid_x) / l.cell < l.columns && (my - grid_y) / l.cell < visible) {
    // Visible row 1, column 3 with a scroll of 2 is entry (1 + 2) * 8 + 3 = 27.
    const int k = ((my - grid_y) / l.cell + emoji_scroll) * l.columns + (mx - grid_x) / l.cell;
    const int entry = emoji_of_category(emoji_category, k);
    // A cell beyond the category's last emoji adds nothing, yet the click is still used up.
    if (entry >= 0) {
      const std::string text =
          box.get_text() + ":" + std::string(emoji_table()[entry].shortcode) + ":";
      if (characters(text) <= kChatLineChars) box.set_text(text);
    }
    left_button = 0;
    return;
  }
  if (left_button == 0) return;
  const bool walking = game->player != nullptr &&
                       (game->player->action == kWalking || game->player->action == kRunning);
  // With the panel open, a held button stays set only off the panel and button while the player
  // walks or runs, so steering can continue.
  if (in_panel || on_button || !walking) left_button = 0;
}

void Screen_OnGame::update_emote_wheel() {
  if (game == nullptr || text_input_manager::instance().active) return;
  const qm::shared::render::IInput* input = qm::shared::render::get_input();
  if (input == nullptr || !input->is_ctrl_down() || !input->is_key_down(kKeyG) || left_button == 0) {
    return;
  }
  const qm::shared::render::ScreenLayout& screen = qm::shared::render::get_screen_layout();
  const int cx = emote_wheel_centre_x(screen.logical_width);
  const int cy = emote_wheel_centre_y(screen.logical_height);
  for (const EmoteWheelSpot& spot : emote_wheel_spots()) {
    // The first spot in wheel order whose box holds the cursor takes it; a box reaches 27 pixels
    // each way from its centre.
    if (std::abs(mouse_x - (cx + spot.dx)) > kEmoteWheelHalfBox ||
        std::abs(mouse_y - (cy + spot.dy)) > kEmoteWheelHalfBox) {
      continue;
    }
    // Cleared on hover as well as on click, so holding the button over a spot does not reach later
    // code, even during the wait between emotes.
    left_button = 0;
    const auto now = static_cast<std::int32_t>(game->now_ms);
    if (input->was_mouse_pressed(kMouseLeft) && now >= emote_ready_ms) {
      const std::string line = std::string(1, '\x02') + ":" + std::string(spot.shortcode) + ":";
      // Goes through the same path as typed text, so a pending whisper target applies to the emote
      // too.
      game->submit_chat_line(line.c_str());
      emote_ready_ms = now + kEmoteGapMs;
    }
    return;
  }
}
