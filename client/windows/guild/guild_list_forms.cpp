/*
 * Draws four list forms over the guild menu (join requests, join log, vault log, top donors) and
 * handles their clicks. The lists are read from the window's GuildState and count as empty while
 * it is null. The draw and click functions of a form work out the same rectangles separately, so a
 * button or row moved in one must move in the other. Opening a log or answering a request sends a
 * guild request for fresh data, while window.mode picks the form and the window's scroll and
 * selection fields carry its state from frame to frame.
 */
#include "client/windows/guild/guild_list_forms.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "client/core/game.h"
#include "client/ui/hud/currency_icon.h"
#include "client/ui/hud/currency_text.h"
#include "client/windows/guild/dialog_box_guild_menu.h"
#include "client/windows/guild/guild_command.h"
#include "client/windows/guild/guild_form_kit.h"
#include "client/windows/guild/guild_menu_texts.h"
#include "client/windows/guild/guild_palette.h"
#include "client/windows/guild/guild_state.h"

namespace t = guild_menu_text;
namespace palette = guild_palette;
using guild_form::hit;

namespace {

// Sent after an answer and on the way back from the join log, so the requests form asks again
// whenever its list may be stale.
constexpr std::uint16_t kListJoinRequests = 17;
constexpr std::uint16_t kAcceptRequest = 19;
constexpr std::uint16_t kRejectRequest = 21;
constexpr std::uint16_t kJoinLog = 49;
constexpr std::uint16_t kVaultLog = 54;
constexpr std::size_t kPlayerNameChars = 10;
constexpr int kRowHeight = 18;
constexpr int kRowsTop = 132;
constexpr int kRowLeft = 8;
constexpr int kRowWidth = 344;
constexpr int kButtonHeight = 22;
// The button row sits this far above the window's bottom.
constexpr int kButtonsUp = 34;
// At 18 pixels a row, 15 requests fill y + 132 to y + 402. Requests past the fifteenth are neither
// drawn nor clickable until earlier ones leave the list.
constexpr int kShownRequests = 15;
constexpr std::size_t kBankItemChars = 23;
constexpr int kBankRowWidth = 334;
constexpr int kBankBarDx = 344;
constexpr int kBankBarWidth = 6;
constexpr int kBankMinThumb = 12;
constexpr int kDonorsTop = 134;
constexpr qm::shared::render::RgbaColor kDepositColour = qm::shared::render::rgba(0xFF58D53A);
constexpr qm::shared::render::RgbaColor kWithdrawalColour = qm::shared::render::rgba(0xFF5050DC);
constexpr qm::shared::render::RgbaColor kGoldColour = qm::shared::render::rgba(0xFF78C8DC);
constexpr qm::shared::render::RgbaColor kEksColour = qm::shared::render::rgba(0xFF7878DC);
constexpr int kIconSize = 14;
// The members page's selected-row green.
constexpr qm::shared::render::RgbaColor kSelectedRequest = qm::shared::render::rgba(0xE6234623);

// A server count made safe to index with: 0..capacity.
template <std::size_t N, typename T>
int listed(std::int32_t count, const std::array<T, N>&) {
  // N comes from the array the caller passes, so the bound follows the array's own size. With 50
  // slots a count of 60 gives 50 and -1 gives 0.
  return std::clamp<std::int32_t>(count, 0, static_cast<std::int32_t>(N));
}

void title_and_separator(int x, int y, const char* title) {
  guild_form::centred(x, y + 92, title, palette::kTitle);
  guild_form::separator(x + kRowLeft, y + 110, kRowWidth);
}

void hover_row(int x, int row, int mx, int my) {
  if (hit(mx, my, x + kRowLeft, row, kRowWidth, kRowHeight)) {
    guild_form::fill(x + kRowLeft, row, kRowWidth, kRowHeight, palette::kListRowHovered);
  }
}

std::string text_of(std::string_view field) { return std::string(field); }

// Drawing, clicking and answering share this count, so a row index is bounded the same way in all
// three.
int shown_requests(const GuildState& state) {
  return std::min(kShownRequests, listed(state.join_request_count, state.join_requests));
}

// The row the player picked, held by name so that a new list never answers
// another player; the first row until one is picked or when it left the list.
int selected_request_row(const DialogBox_GuildMenu& window, const GuildState& state) {
  const int count = shown_requests(state);
  // -1 tells answer_selected_request that there is nobody to answer; in draw_join_requests it
  // matches no row.
  if (count == 0) return -1;
  for (int i = 0; i < count; ++i) {
    if (guild_field_text(state.join_requests[static_cast<std::size_t>(i)].name) == window.selected_join_request) return i;
  }
  return 0;
}

// Looks the row up again at click time instead of trusting an index, then sends the answer with
// that player's name and asks for the list anew. Without a state or any request nothing is sent.
void answer_selected_request(DialogBox_GuildMenu& window, std::uint16_t answer) {
  const GuildState* state = window.guild_state();
  if (state == nullptr) return;
  const int row = selected_request_row(window, *state);
  if (row < 0) return;
  GuildCommand request(answer);
  request.text(6, guild_field_text(state->join_requests[static_cast<std::size_t>(row)].name), kPlayerNameChars);
  window.send_message(request.data(), request.size(), false);
  window.send_guild_request(kListJoinRequests);
}

}  // namespace

// Mode and scroll change at once, before any reply, so the form first shows whatever log the state
// already holds.
void open_bank_log(DialogBox_GuildMenu& window) {
  window.mode = GuildMenuMode::BankLog;
  window.bank_log_scroll = 0;
  window.send_guild_request(kVaultLog);
}

// Picks the format by size: 1500000 goes through kDonorMillions as 1.5, 1500 through
// kDonorThousands as 1.5, and 999 is printed whole. A negative amount also takes the plain branch,
// being below 1000.
std::string donor_amount_text(std::int32_t value) {
  char text[24];
  if (value >= 1000000) {
    std::snprintf(text, sizeof text, t::kDonorMillions, value / 1000000.0);
  } else if (value < 1000) {
    std::snprintf(text, sizeof text, "%d", value);
  } else {
    std::snprintf(text, sizeof text, t::kDonorThousands, value / 1000.0);
  }
  return text;
}

void draw_join_requests(DialogBox_GuildMenu& window, int x, int y, int, int height, int mx, int my) {
  title_and_separator(x, y, t::kJoinRequestsTitle);
  guild_form::text_at(x + 8, y + 114, t::kHeaderPlayer, palette::kTitle);
  guild_form::text_at(x + 120, y + 114, t::kHeaderLevel, palette::kTitle);
  guild_form::text_at(x + 160, y + 114, t::kHeaderRequested, palette::kTitle);
  if (const GuildState* state = window.guild_state()) {
    const int count = shown_requests(*state);
    const int selected = selected_request_row(window, *state);
    for (int i = 0; i < count; ++i) {
      const GuildJoinRequest& request = state->join_requests[static_cast<std::size_t>(i)];
      const int row = y + kRowsTop + i * kRowHeight;
      if (i == selected) guild_form::fill(x + kRowLeft, row, kRowWidth, kRowHeight, kSelectedRequest);
      hover_row(x, row, mx, my);
      guild_form::text_at(x + 12, row + 2, text_of(guild_field_text(request.name)), palette::kListName);
      guild_form::text_at(x + 120, row + 2, std::to_string(request.level), palette::kText);
      guild_form::text_at(x + 160, row + 2, text_of(guild_field_text(request.requested)), palette::kDimText);
    }
  }
  // Counted from the bottom edge, so the buttons move with the window's height while the rows stay
  // fixed to its top. click_join_requests repeats these offsets and widths.
  const int top = y + height - kButtonsUp;
  guild_form::button(x + 8, top, 70, kButtonHeight, t::kAccept, mx, my);
  guild_form::button(x + 88, top, 70, kButtonHeight, t::kReject, mx, my);
  guild_form::button(x + 168, top, 50, kButtonHeight, t::kLog, mx, my);
  guild_form::button(x + 292, top, 60, kButtonHeight, t::kBack, mx, my);
}

void click_join_requests(DialogBox_GuildMenu& window, int x, int y, int height, int mx, int my) {
  const int top = y + height - kButtonsUp;
  if (const GuildState* state = window.guild_state()) {
    const int count = shown_requests(*state);
    for (int i = 0; i < count; ++i) {
      // Rows are tested before the buttons and end the click, so where a row reaches down to the
      // button line the row wins.
      if (!hit(mx, my, x + kRowLeft, y + kRowsTop + i * kRowHeight, kRowWidth, kRowHeight)) continue;
      window.selected_join_request = std::string(guild_field_text(state->join_requests[static_cast<std::size_t>(i)].name));
      return;
    }
  }
  if (hit(mx, my, x + 8, top, 70, kButtonHeight)) {
    answer_selected_request(window, kAcceptRequest);
  } else if (hit(mx, my, x + 88, top, 70, kButtonHeight)) {
    answer_selected_request(window, kRejectRequest);
  } else if (hit(mx, my, x + 168, top, 50, kButtonHeight)) {
    window.join_log_scroll = 0;
    window.send_guild_request(kJoinLog);
    window.mode = GuildMenuMode::JoinLog;
  } else if (hit(mx, my, x + 292, top, 60, kButtonHeight)) {
    window.close_form();
  }
}

void draw_join_log(DialogBox_GuildMenu& window, int x, int y, int, int height, int mx, int my) {
  title_and_separator(x, y, t::kJoinLogTitle);
  guild_form::text_at(x + 8, y + 114, t::kHeaderPlayer, palette::kTitle);
  guild_form::text_at(x + 100, y + 114, t::kHeaderAcceptedBy, palette::kTitle);
  guild_form::text_at(x + 200, y + 114, t::kHeaderDate, palette::kTitle);
  if (const GuildState* state = window.guild_state()) {
    const int count = listed(state->join_log_count, state->join_log);
    const int first = std::clamp(window.join_log_scroll, 0, count);
    // A height of 508 leaves (508 - 148) / 18 = 20 rows, fewer when the list ends sooner. A window
    // shorter than 148 gives zero or less and the loop does not run.
    const int rows = std::min((height - 148) / kRowHeight, count - first);
    for (int i = 0; i < rows; ++i) {
      const GuildJoinLogEntry& entry = state->join_log[static_cast<std::size_t>(first + i)];
      const int row = y + kRowsTop + i * kRowHeight;
      hover_row(x, row, mx, my);
      guild_form::text_at(x + 12, row + 2, text_of(guild_field_text(entry.player)), palette::kListName);
      guild_form::text_at(x + 100, row + 2, text_of(guild_field_text(entry.accepted_by)), palette::kText);
      guild_form::text_at(x + 200, row + 2, text_of(guild_field_text(entry.date)), palette::kDimText);
    }
  }
  guild_form::button(x + 292, y + height - kButtonsUp, 60, kButtonHeight, t::kBack, mx, my);
}

void click_join_log(DialogBox_GuildMenu& window, int x, int y, int height, int mx, int my) {
  if (!hit(mx, my, x + 292, y + height - kButtonsUp, 60, kButtonHeight)) return;
  // Back leads to the requests form instead of closing, and asks for its list again because
  // requests may have come or gone meanwhile.
  window.mode = GuildMenuMode::JoinRequests;
  window.send_guild_request(kListJoinRequests);
}

// Handles its own wheel while drawing: the offset is moved and fitted first, so the rows and the
// scrollbar below use the same value in this frame.
void draw_bank_log(DialogBox_GuildMenu& window, int x, int y, int, int height, int mx, int my) {
  title_and_separator(x, y, t::kBankLogTitle);
  guild_form::text_at(x + 8, y + 114, t::kHeaderPlayer, palette::kTitle);
  guild_form::text_at(x + 90, y + 114, t::kHeaderAction, palette::kTitle);
  guild_form::text_at(x + 145, y + 114, t::kHeaderItem, palette::kTitle);
  // At least one row, even in a window too short for any, keeps the page size passed to
  // clamp_scroll and the scrollbar above zero.
  const int rows = std::max(1, (height - 148) / kRowHeight);
  const GuildState* state = window.guild_state();
  // A null state counts as an empty log, and the index test in the loop then skips each row before
  // state is read.
  const int count = state != nullptr ? listed(state->bank_log_count, state->bank_log) : 0;
  if (hit(mx, my, x + kRowLeft, y + kRowsTop, kBankRowWidth, rows * kRowHeight)) {
    window.bank_log_scroll += guild_form::wheel_step();
  }
  // Refitted on every draw, not just after a wheel step, since the log's length and the window's
  // height can change between frames.
  window.bank_log_scroll = guild_form::clamp_scroll(window.bank_log_scroll, count, rows);
  for (int i = 0; i < rows; ++i) {
    const int row = y + kRowsTop + i * kRowHeight;
    guild_form::fill(x + kRowLeft, row, kBankRowWidth, kRowHeight, i % 2 == 0 ? palette::kListRow : palette::kInputFill);
    const int index = window.bank_log_scroll + i;
    if (index >= count) continue;
    const GuildBankLogEntry& entry = state->bank_log[static_cast<std::size_t>(index)];
    guild_form::text_at(x + 10, row + 2, text_of(guild_field_text(entry.player)), palette::kListName);
    const bool deposit = entry.withdrawal == 0;
    guild_form::text_at(x + 90, row + 2, deposit ? t::kDeposited : t::kWithdrawn,
                        deposit ? kDepositColour : kWithdrawalColour);
    guild_form::text_at(x + 105, row + 2, text_of(guild_field_text(entry.item).substr(0, kBankItemChars)), palette::kText);
    // Entries without a positive time keep the rest of their row and just show no time. The stamp
    // is Unix seconds turned into the machine's local time.
    if (entry.time > 0) {
      const std::time_t seconds = static_cast<std::time_t>(entry.time);
      std::tm local{};
      char when[32] = {};
      // strftime returns 0 when the text does not fit, and the buffer's contents are then
      // unspecified, so the text is drawn only on a positive length.
      if (localtime_r(&seconds, &local) != nullptr && std::strftime(when, sizeof when, t::kBankLogTime, &local) > 0) {
        guild_form::text_at(x + 272, row + 2, when, palette::kDimText);
      }
    }
  }
  if (count > rows) {
    const int track = rows * kRowHeight;
    // The thumb takes the visible share of the track: 20 rows of 80 entries give 360 * 20 / 80 =
    // 90 pixels. A very long log would shrink it to almost nothing, so 12 is the floor. The offset
    // runs from 0 to count - rows, here 60.
    guild_form::scrollbar(x + kBankBarDx, y + kRowsTop, kBankBarWidth, track, std::max(kBankMinThumb, track * rows / count),
                          window.bank_log_scroll, count - rows, palette::kTitle);
  }
  guild_form::button(x + 150, y + height - kButtonsUp, 60, kButtonHeight, t::kClose, mx, my);
}

void click_bank_log(DialogBox_GuildMenu& window, int x, int y, int height, int mx, int my) {
  // The typed input of the page below, if any, goes on.
  if (hit(mx, my, x + 150, y + height - kButtonsUp, 60, kButtonHeight)) window.mode = GuildMenuMode::None;
}

void draw_top_donors(DialogBox_GuildMenu& window, int x, int y, int, int height, int mx, int my) {
  guild_form::centred(x, y + 94, t::kDonorsTitle, palette::kTitle);
  guild_form::text_at(x + 8, y + 114, t::kHeaderPlayer, palette::kTitle);
  draw_currency_text_colored(window.game, x + 110, y + 114, t::kDonorsGold, palette::kTitle);
  draw_currency_text_colored(window.game, x + 165, y + 114, t::kDonorsMajestics, palette::kTitle);
  const int icon = draw_currency_icon(window.game, currency::kContribution, x + 210, y + 114 + kIconSize / 2, kIconSize, 1.0f);
  guild_form::text_at(x + 210 + icon, y + 114, t::kDonorsContribution, palette::kTitle);
  draw_currency_text_colored(window.game, x + 262, y + 114, t::kDonorsEks, palette::kTitle);
  guild_form::separator(x + kRowLeft, y + 129, kRowWidth);
  const GuildState* state = window.guild_state();
  const int count = state != nullptr ? listed(state->top_donor_count, state->top_donors) : 0;
  if (count == 0) guild_form::text_at(x + 8, y + kDonorsTop, t::kNoDonors, palette::kDimText);
  // This form has no scrolling: donors beyond the rows that fit are not shown.
  const int rows = std::min(count, (height - 132) / kRowHeight);
  for (int i = 0; i < rows; ++i) {
    const GuildDonor& donor = state->top_donors[static_cast<std::size_t>(i)];
    const int row = y + kDonorsTop + i * kRowHeight;
    if (i % 2 == 1) guild_form::fill(x + kRowLeft, row, kRowWidth, kRowHeight, palette::kListRow);
    guild_form::text_at(x + 10, row + 2, text_of(guild_field_text(donor.name)), palette::kListName);
    guild_form::text_at(x + 110, row + 2, donor_amount_text(donor.gold), kGoldColour);
    guild_form::text_at(x + 165, row + 2, donor_amount_text(donor.majestics), palette::kText);
    guild_form::text_at(x + 210, row + 2, donor_amount_text(donor.contribution), palette::kText);
    guild_form::text_at(x + 262, row + 2, donor_amount_text(donor.eks), kEksColour);
  }
  guild_form::button(x + 8, y + height - 30, 80, kButtonHeight, t::kBack, mx, my);
}

void click_top_donors(DialogBox_GuildMenu& window, int x, int y, int height, int mx, int my) {
  if (hit(mx, my, x + 8, y + height - 30, 80, kButtonHeight)) window.mode = GuildMenuMode::None;
}
