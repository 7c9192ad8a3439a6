// The card a muted, banned or suspended player sees, and the closed server's:
// drawn afresh from its record every frame, over the game screen or by the
// log-result overlay.
#include "client/gm/notices/notice_card.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "client/gm/notices/notice_text.h"
#include "client/render/renderer.h"
#include "client/render/screen_layout.h"
#include "client/render/text/styled_text.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/frontend/player_notice.h"
#include "client/ui/skin/skin_controls.h"
#include "client/ui/skin/skin_state.h"
#include "client/ui/skin/window_skin.h"
#include "client/ui/ui_theme.h"

namespace gm_notices {
namespace {

using qm::shared::render::RgbaColor;

constexpr int kCardWidth = 460;
constexpr int kCardHeight = 232;
constexpr int kCardRaise = 20;
constexpr int kHeaderHeight = 26;
// Measured from the centred place of the card before it is raised. 188 centres the 84 pixel button
// in 460; with the raise of 20 its top is 198 below the card's drawn top, leaving 10 pixels under
// it.
constexpr int kButtonX = 188;
constexpr int kButtonY = 178;
constexpr int kButtonWidth = 84;
constexpr int kButtonHeight = 24;

// These match the kinds that the moderation replies store in the notice.
constexpr std::uint8_t kKindMute = 2;
constexpr std::uint8_t kKindClosed = 4;
constexpr int kTitleFont = -3;
constexpr int kBodyFont = -4;
// Detail lines start 155 pixels into the card, so the widest ends at 443 of 460.
constexpr int kDetailWidth = 288;
// The detail stops above this line, the footer never goes below the next.
constexpr int kDetailBottom = 172;
constexpr int kFooterLowest = 176;
constexpr std::int64_t kDaySeconds = 86400;
constexpr const char* kLogoPath = "sprites/effects/gm_logo.png";

constexpr RgbaColor kWhite{255, 255, 255, 255};
constexpr RgbaColor kGold{199, 167, 90, 255};
constexpr RgbaColor kGrey{154, 147, 135, 255};
constexpr RgbaColor kSeparator{160, 130, 70, 77};
constexpr RgbaColor kMuteLine{255, 179, 107, 255};
constexpr RgbaColor kBanLine{255, 154, 138, 255};
constexpr RgbaColor kLabel{207, 200, 187, 255};
constexpr RgbaColor kReasonValue{241, 217, 142, 255};
constexpr RgbaColor kAccentBar{199, 167, 90, 140};
constexpr RgbaColor kDetailText{230, 220, 203, 255};

constexpr std::uint8_t kCentreHorizontally = 1;
constexpr std::uint8_t kCentreBoth = 5;

qm::shared::text::TextStyle style_of(const RgbaColor& colour, int size, bool bold = false) {
  qm::shared::text::TextStyle style;
  style.color = colour;
  style.size = size;
  style.bold = bold ? 1 : 0;
  return style;
}

void text_at(int font, int x, int y, const std::string& text, const RgbaColor& colour, int size,
             bool bold = false) {
  if (text.empty()) return;
  const auto style = style_of(colour, size, bold);
  qm::shared::text::draw_text(font, x, y, text.c_str(), &style);
}

void text_in_box(int font, int x, int y, int w, int h, const std::string& text,
                 const RgbaColor& colour, int size, std::uint8_t flags) {
  if (text.empty()) return;
  const auto style = style_of(colour, size);
  qm::shared::text::draw_text_in_rect(font, x, y, w, h, text.c_str(), &style, flags);
}


// A ban has no test of its own: whatever is neither a closed server nor a mute takes the last
// title.
const char* title_of(std::uint8_t kind) {
  if (kind == kKindClosed) return "Server Closed";
  if (kind == kKindMute) return "Chat Muted";
  return "Account Suspended";
}

// The order of the tests decides the text: a suspension is recognised before its duration is
// looked at, so a timed one does not read as a ban. A plain ban of 7200 seconds reads "You have
// been banned for 2 hours" before translation.
std::string main_line(const PlayerNotice& notice) {
  if (notice.kind == kKindClosed) return translated_string("The server is closed right now");
  if (notice.kind == kKindMute) {
    return fill_placeholder("You have been muted for {}", format_duration_words(notice.duration_s));
  }
  if (notice.suspended) return translated_string("Your account is suspended");
  if (notice.duration_s > 0) {
    return fill_placeholder("You have been banned for {}", format_duration_words(notice.duration_s));
  }
  return translated_string("You have been banned permanently");
}

// Worked out from the clock at each call, so the text counts down as the card is redrawn. 93784
// seconds left give "1d 02h 03m", 3725 give "1h 02m 05s", and a passed end stays at "0h 00m 00s".
std::string time_left(std::int64_t ends_at) {
  const long long left = std::max<long long>(0, ends_at - wall_clock_seconds());
  char buffer[48];
  if (left >= kDaySeconds) {
    std::snprintf(buffer, sizeof buffer, "%lldd %02lldh %02lldm", left / kDaySeconds,
                  left / 3600 % 24, left / 60 % 60);
  } else {
    std::snprintf(buffer, sizeof buffer, "%lldh %02lldm %02llds", left / 3600, left / 60 % 60,
                  left % 60);
  }
  return buffer;
}

std::string footer(const PlayerNotice& notice) {
  if (notice.kind == kKindClosed) {
    return translated_string("Only invited players can enter. Try again later.");
  }
  if (notice.kind == kKindMute) {
    // The date is added from a full day upwards; a shorter mute shows the hour and minute alone.
    return translated_string("You can talk again at:") + " " +
           format_local_clock(notice.ends_at, notice.duration_s >= kDaySeconds);
  }
  const std::string ends = translated_string("Ends:") + " ";
  // Only a suspension shows the running time left; a plain ban shows its end, or that it has none.
  if (!notice.suspended) {
    if (notice.duration_s > 0) return ends + format_local_clock(notice.ends_at, true);
    return ends + translated_string("never");
  }
  const std::string left = translated_string("Time left:") + " ";
  if (notice.duration_s <= 0) return left + translated_string("never");
  // The escaped bytes are a middle dot in UTF-8. Both are below 0xE3, so the dot does not make
  // pick_notice_font change the font of the footer.
  return left + time_left(notice.ends_at) + "   \xC2\xB7   " + ends +
         format_local_clock(notice.ends_at, true);
}

// Without a renderer the rectangle is simply skipped, so the callers need no test of their own.
void fill(qm::shared::render::IRenderer* renderer, int x, int y, int w, int h,
          const RgbaColor& colour) {
  if (renderer != nullptr) renderer->fill_rect(x, y, w, h, &colour);
}

void draw_left_column(qm::shared::render::IRenderer* renderer, int cx, int cy,
                      const PlayerNotice& notice) {
  // Art of our own set, as on the map card: no colour theme may recolour it.
  const RecolorScope own_colours(false);
  if (renderer != nullptr) {
    // 108 by 66 is 360 by 220 scaled by 0.3, which keeps the logo's proportions.
    renderer->draw_image(kLogoPath, static_cast<float>(cx + 18), static_cast<float>(cy + 66), 108.0f,
                         66.0f, 0, 0, 360, 220, &kWhite, false, false, nullptr, 0.0f, 0.0f);
  }
  text_in_box(kTitleFont, cx + 10, cy + 134, 124, 14, "GAME MASTER", kGold, 9, kCentreHorizontally);
  // The name is the player-facing one from the reply, so its font is chosen from its own
  // characters, unlike the fixed title above it.
  text_in_box(pick_notice_font(notice.gm_name, kBodyFont), cx + 10, cy + 147, 124, 14,
              notice.gm_name, kGrey, 10, kCentreHorizontally);
}

// Returns the running y below what it drew.
int draw_reason(int x, int y, const PlayerNotice& notice) {
  // Without a reason y is handed back unchanged, and the detail moves up into the row.
  if (notice.reason.empty()) return y;
  const std::string label = translated_string("Reason:") + " ";
  const int label_font = pick_notice_font(label, kBodyFont);
  text_at(label_font, x, y, label, kLabel, 10);
  const std::string value = translated_string(notice.reason.c_str());
  // The value begins where the label's measured width ends. Both are translated and may need
  // different fonts, so the label must be measured in the font it was drawn with.
  text_at(pick_notice_font(value, kBodyFont), x + notice_text_width(label_font, label, 10), y, value,
          kReasonValue, 10, true);
  return y + 17;
}

// Draws as many wrapped lines as fit above the detail's bottom and returns the y for the footer.
// Lines beyond that are dropped without a mark.
int draw_detail(qm::shared::render::IRenderer* renderer, int x, int y, int cy,
                const PlayerNotice& notice) {
  if (notice.detail.empty()) return y;
  const std::string text = translated_string(notice.detail.c_str());
  const int font = pick_notice_font(text, kBodyFont);
  const int step = std::max(1, qm::shared::text::get_line_height(font, 10) + 1);
  const std::vector<std::string> lines = wrap_paragraphs(font, text, kDetailWidth, 10);
  // With a reason above, y is 74 below the card's top; at a step of 14 that leaves (172 - 74) / 14
  // = 7 lines. One line is allowed even when the room comes out as 0.
  const int room = std::max(1, (cy + kDetailBottom - y) / step);
  const int n = std::min(room, static_cast<int>(lines.size()));
  if (n <= 0) return y;
  fill(renderer, x, y + 1, 2, n * step - 1, kAccentBar);
  for (int i = 0; i < n; ++i) {
    text_at(font, x + 7, y + i * step, lines[static_cast<std::size_t>(i)], kDetailText, 10);
  }
  return y + n * step + 4;
}

// Gives the button its look only; dismissing the mute card is done in mute_notice_click, which
// tests the same rectangle.
void draw_ok_button(qm::shared::render::IRenderer* renderer) {
  const NoticeRect b = notice_button_rect();
  const bool hovered = mouse_in_rect(b.x, b.y, b.w, b.h);
  const bool pressed = hovered && ui_left_mouse_down();
  const RgbaColor label = draw_skin_button_bg(renderer, b.x, b.y, b.w, b.h, hovered, pressed, true,
                                              false);
  text_in_box(kTitleFont, b.x, b.y, b.w, b.h, "OK", label, 11, kCentreBoth);
}

}  // namespace

// On a 1024 by 768 logical screen the card's corner is at (282, 248). Drawing and click tests both
// come here, so they follow a change of layout together.
NoticeRect notice_card_rect() {
  const auto& layout = qm::shared::render::get_screen_layout();
  return {(layout.logical_width - kCardWidth) / 2,
          (layout.logical_height - kCardHeight) / 2 - kCardRaise, kCardWidth, kCardHeight};
}

// Uses the card's centre without the raise, which is already counted in the button's offset: (470,
// 446) on a 1024 by 768 screen. Moving the card by its raise alone leaves the button where it is.
NoticeRect notice_button_rect() {
  const auto& layout = qm::shared::render::get_screen_layout();
  return {(layout.logical_width - kCardWidth) / 2 + kButtonX,
          (layout.logical_height - kCardHeight) / 2 + kButtonY, kButtonWidth, kButtonHeight};
}

// Paints from back to front, so the order of the calls matters: the backdrop and window body would
// cover whatever was drawn before them. In the right column y runs through reason and detail to
// the footer, and a part without text takes no space.
void draw_player_notice(qm::shared::render::IRenderer* renderer, const PlayerNotice& notice,
                        bool with_backdrop) {
  const auto& layout = qm::shared::render::get_screen_layout();
  const NoticeRect card = notice_card_rect();
  const int cx = card.x;
  const int cy = card.y;
  if (with_backdrop) {
    // A mute dims the screen by about a quarter, the other kinds by more than half.
    const std::uint8_t alpha = notice.kind == kKindMute ? 64 : 140;
    fill(renderer, 0, 0, layout.logical_width, layout.logical_height, RgbaColor{0, 0, 0, alpha});
  }
  draw_window_body(renderer, static_cast<float>(cx), static_cast<float>(cy), kCardWidth,
                   kCardHeight, true);
  draw_window_header(renderer, static_cast<float>(cx), static_cast<float>(cy), kCardWidth,
                     title_of(notice.kind), false, kHeaderHeight, false, nullptr);
  draw_left_column(renderer, cx, cy, notice);
  fill(renderer, cx + 136, cy + 32, 1, 158, kSeparator);

  const int x = cx + 148;
  const std::string headline = main_line(notice);
  text_at(pick_notice_font(headline, kTitleFont), x, cy + 36, headline,
          notice.kind == kKindMute ? kMuteLine : kBanLine, 12);
  int y = cy + 57;
  y = draw_reason(x, y, notice);
  y = draw_detail(renderer, x, y, cy, notice);
  const std::string foot = footer(notice);
  // The footer follows the text up to y 57 when there is neither reason nor detail, and stops at
  // 176 under a long detail, 22 pixels above the button's top.
  text_at(pick_notice_font(foot, kBodyFont), x, std::min(y, cy + kFooterLowest), foot, kGrey, 9);
  draw_ok_button(renderer);
}

}  // namespace gm_notices
