// The duty chooser sends the picked duty to the server, which answers with
// the crusade-mode notice; the war-start notice leads a citizen without a
// duty on to the chooser.
#include "client/windows/crusade/dialog_box_crusade_job.h"

#include <array>
#include <cstring>

#include "client/core/game.h"
#include "client/media/audio_manager.h"
#include "client/net/messages.h"
#include "client/render/renderer.h"
#include "client/render/screen_layout.h"
#include "client/render/text/styled_text.h"
#include "client/ui/clear_placement.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/ui/skin/skin_controls.h"
#include "client/ui/skin/window_skin.h"
#include "client/windows/arena/arena_kit.h"
#include "client/windows/crusade/crusade_hud.h"
#include "client/windows/crusade/crusade_hud_state.h"
#include "client/windows/crusade/crusade_role_texts.h"
#include "client/windows/open_window_rects.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/screen_on_game.h"

namespace {

namespace text = qm::shared::text;
using qm::shared::render::IntRect;

// The picked duty travels as four bytes at offsets 11 to 14, and the buffer starts zeroed, so a
// byte nobody writes goes out as 0.
constexpr std::uint16_t kChooseDutyCommand = 2641;
constexpr std::size_t kCommandSize = 27;
constexpr int kHelpText = 813;
constexpr int kHeader = 32;
constexpr int kChooserW = 520;
constexpr int kChooserH = 340;
constexpr int kNoticeW = 280;
constexpr int kNoticeH = 180;
// The margin a moved window keeps from the screen's side, as the text
// window keeps on the left.
constexpr int kSideMargin = 20;
// Card and button positions count from the window's corner: drawing adds x and y, while
// is_mouse_in takes them as they stand.
constexpr int kCardTop = 80;
constexpr int kCardW = 150;
constexpr int kCardH = 170;
constexpr IntRect kHelpButton{446, 306, 60, 20};
constexpr IntRect kOkButton{104, 150, 72, 20};
constexpr std::uint8_t kCentre = 5;

constexpr std::uint32_t kLineColour = 0xFFC8C8C8;
constexpr std::uint32_t kGold = 0xFFC8A837;
constexpr std::uint32_t kCardHoverFill = 0xC8282314;
constexpr std::uint32_t kCardHoverBorder = 0xFFA0822D;
constexpr std::uint32_t kCardFill = 0xA00A0A0F;
constexpr std::uint32_t kCardBorder = 0x96322D16;


// One card of the chooser. The offset runs from the window's left edge, and role is the number
// sent to the server. A role must not be 0, because role_under_mouse returns 0 for no card.
struct DutyCard {
  int offset;
  const char* icon;
  const char* title;
  std::array<const char*, 3> lines;
  std::int32_t role;
};

// The cards leave gaps of 14 (21 + 150 = 171, next at 185) and end at 499, which keeps 21 free on
// both sides of the 520 wide window. A card's place says nothing about its role: from left to
// right they are 1, 3, 2.
constexpr std::array<DutyCard, 3> kCards = {{
    {21, "#", "SOLDIER", {"Fight on the front,", "earn EK and War", "Contribution."}, 1},
    {185, "*", "CONSTRUCTOR", {"Build ESGs and", "mana collectors", "with const. points."}, 3},
    {349, "+", "COMMANDER", {"Set teleport/spots,", "summon units, lead", "the war strategy."}, 2},
}};

void play_click() { AudioManager::instance().play_sound(2, 14, 5, 0); }

void centred(int x, int y, int w, int h, const char* line, std::uint32_t argb, int effect, int size) {
  const text::TextStyle style = argb_text_style(argb, effect, size);
  text::draw_text_in_rect(0, x, y, w, h, line, &style, kCentre);
}

}  // namespace

DialogBox_CrusadeJob::DialogBox_CrusadeJob(CGame* owner) : IDialogBox(kId, owner) {
  set_rect(520, 65, kChooserW, kChooserH);
}

// Refuses a missing, dead or citizenless player. A window that is already open keeps its face and
// place and still reports success, so going from the notice to the chooser needs a close first,
// the order click_notice keeps.
bool DialogBox_CrusadeJob::on_enable(int type, std::int64_t value1, int, const char*) {
  const CPlayer* p = player();
  if (p == nullptr || p->hp < 1 || p->citizen == 0) return false;
  if (enabled) return true;
  face = static_cast<std::uint8_t>(type);
  opened_value = static_cast<std::int32_t>(value1);
  const auto& screen = qm::shared::render::get_screen_layout();
  // The two faces differ in size, so the rectangle is worked out again at opening. On an 800 by
  // 600 logical screen the notice gets top (600 - 180) / 2 = 210 and a centred left of (800 - 280)
  // / 2 = 260.
  const int width = face == kNotice ? kNoticeW : kChooserW;
  const int height = face == kNotice ? kNoticeH : kChooserH;
  const int top = (screen.logical_height - height) / 2;
  // The war's page opens with this window and stands at the left; what was
  // open first keeps its place, so this one moves to the free side of the
  // screen (the text window's margin from the right edge), or, with no side
  // free, stays centred in front.
  std::vector<clear_placement::Rect> open;
  if (manager != nullptr) open = open_window_rects(*manager, {kId, dialog_id::kChatHistory});
  // The war bar is no dialog, so its area is added by hand, and only while a crusade runs and the
  // bar has a real size.
  if (const Screen_OnGame* on_game = get_game_screen(); on_game != nullptr && on_game->crusade_active != 0) {
    const CrusadeHudRect bar = CrusadeHud::bar_area(crusade_hud_state());
    if (bar.w > 0 && bar.h > 0) open.push_back({bar.x, bar.y, bar.w, bar.h});
  }
  const clear_placement::Rect area{0, 0, screen.logical_width, screen.logical_height - screen.bottom_hud_reserve};
  int left = (screen.logical_width - width) / 2;
  // The order is centre, right, left, and the first clear spot wins. For the notice on a screen
  // 800 wide that means 260, 500, 20. If none is clear, left still holds the centred value.
  for (const int candidate : {left, screen.logical_width - width - kSideMargin, kSideMargin}) {
    if (clear_placement::clear({candidate, top, width, height}, open, area)) {
      left = candidate;
      break;
    }
  }
  set_rect(static_cast<std::int16_t>(left), static_cast<std::int16_t>(top), static_cast<std::int16_t>(width),
           static_cast<std::int16_t>(height));
  return true;
}

bool DialogBox_CrusadeJob::on_close_button(int header_height) const {
  const IntRect close = window_close_button_rect(w, static_cast<float>(header_height));
  return is_mouse_in(close.x, close.y, close.width, close.height);
}

// Gives the role of the card under the mouse, or 0 in the gaps and outside the cards. Drawing and
// clicking both ask here, so the highlighted card is the one a click picks.
std::int32_t DialogBox_CrusadeJob::role_under_mouse() const {
  for (const DutyCard& card : kCards) {
    if (is_mouse_in(card.offset, kCardTop, kCardW, kCardH)) return card.role;
  }
  return 0;
}

void DialogBox_CrusadeJob::on_draw() {
  // A face that is neither of the two draws nothing, and on_click turns it down as well.
  if (face != kChooser && face != kNotice) return;
  auto* r = game != nullptr ? game->renderer : nullptr;
  if (r == nullptr) return;
  draw_window_body(r, x, y, w, h, true);
  draw_window_header(r, x, y, w, face == kChooser ? crusade_text::kChooserTitle : crusade_text::kNoticeTitle, on_close_button(kHeader),
                     kHeader, true, nullptr);
  if (face == kChooser) {
    draw_chooser();
  } else {
    draw_notice();
  }
}

// Uses game->renderer without a test of its own; on_draw has checked both pointers before it calls
// this or draw_notice.
void DialogBox_CrusadeJob::draw_chooser() {
  auto* r = game->renderer;
  centred(x, y + 44, kChooserW, 16, crusade_text::kPickLine, kLineColour, 0, 12);
  centred(x, y + 62, kChooserW, 16, crusade_text::kKeepLine, kLineColour, 0, 12);
  hovered_role = role_under_mouse();
  for (const DutyCard& card : kCards) {
    const int cx = x + card.offset;
    const int cy = y + kCardTop;
    // With no card under the mouse hovered_role is 0, which matches none of the roles 1 to 3, so
    // all cards get the plain colours.
    const bool hovered = hovered_role == card.role;
    const auto fill = rgba_of_argb(hovered ? kCardHoverFill : kCardFill);
    const auto border = rgba_of_argb(hovered ? kCardHoverBorder : kCardBorder);
    r->fill_rect(cx, cy, kCardW, kCardH, &fill);
    r->draw_rect(cx, cy, kCardW, kCardH, &border, 1);
    centred(cx, cy + 14, kCardW, 30, card.icon, kGold, 3, 22);
    centred(cx, cy + 50, kCardW, 16, card.title, kGold, 3, 13);
    for (std::size_t i = 0; i < card.lines.size(); ++i) {
      // The three lines start at 80, 100 and 120 below the card's top, so the last ends at 134 of
      // 170. The width of 138 is the card's 150 less 6 on either side.
      centred(cx + 6, cy + 80 + 20 * static_cast<int>(i), 138, 14, card.lines[i], kLineColour, 0, 11);
    }
  }
  const IntRect help{x + kHelpButton.x, y + kHelpButton.y, kHelpButton.width, kHelpButton.height};
  draw_skin_button(r, help, crusade_text::kHelp, is_mouse_in(kHelpButton.x, kHelpButton.y, kHelpButton.width, kHelpButton.height),
                   true, false);
}

void DialogBox_CrusadeJob::draw_notice() {
  centred(x, y + 50, kNoticeW, 14, crusade_text::kNoticeLines[0], kLineColour, 0, 11);
  centred(x, y + 68, kNoticeW, 14, crusade_text::kNoticeLines[1], kLineColour, 0, 11);
  centred(x, y + 86, kNoticeW, 14, crusade_text::kNoticeLines[2], kGold, 3, 11);
  const IntRect ok{x + kOkButton.x, y + kOkButton.y, kOkButton.width, kOkButton.height};
  draw_skin_button(game->renderer, ok, crusade_text::kOk,
                   is_mouse_in(kOkButton.x, kOkButton.y, kOkButton.width, kOkButton.height), true, false);
}

bool DialogBox_CrusadeJob::on_click() {
  if (face == kNotice) return click_notice();
  if (face == kChooser) return click_chooser();
  return false;
}

// A click beside both OK and the close button is not taken and leaves the notice open.
bool DialogBox_CrusadeJob::click_notice() {
  const bool on_ok = is_mouse_in(kOkButton.x, kOkButton.y, kOkButton.width, kOkButton.height);
  if (!on_ok && !on_close_button(kHeader)) return false;
  // Closing comes before the chooser is asked for, since on_enable returns early while this same
  // window is enabled and would leave the notice's face and size.
  close();
  play_click();
  // The war's OK is where a citizen without a duty goes on to pick one; the
  // close button only dismisses the notice.
  const CPlayer* p = player();
  if (on_ok && p != nullptr && p->citizen != 0 && p->crusade_role == 0) enable_dialog(kId, kChooser, 0, 0, nullptr);
  return true;
}

// The close button is tested first, then the cards, then help. Without a player or citizenship, a
// click anywhere shuts the window, and the later steps can read p without another test.
bool DialogBox_CrusadeJob::click_chooser() {
  const CPlayer* p = player();
  if (on_close_button(kHeader) || p == nullptr || p->citizen == 0) {
    close();
    play_click();
    return true;
  }
  // The window closes as soon as the message is handed over and does not wait for an answer. No
  // role is stored here either, so the player's record is unchanged by the click itself.
  if (const std::int32_t role = role_under_mouse(); role != 0) {
    std::array<std::uint8_t, kCommandSize> message{};
    make_common_command(message.data(), kChooseDutyCommand, p->tile_x, p->tile_y, 0);
    std::memcpy(message.data() + 11, &role, sizeof role);
    if (game != nullptr) game->send_message(message.data(), message.size());
    close();
    play_click();
    return true;
  }
  if (is_mouse_in(kHelpButton.x, kHelpButton.y, kHelpButton.width, kHelpButton.height)) {
    // The text window may be showing another page, so it is shut before it is opened on the help
    // text. The chooser itself stays open.
    disable_dialog(dialog_id::kText);
    enable_dialog(dialog_id::kText, kHelpText, 0, 0, nullptr);
    play_click();
    return true;
  }
  return false;
}
