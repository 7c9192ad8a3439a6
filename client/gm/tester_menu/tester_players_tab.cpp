// The Players tab's left column: the server's list of online players or
// banned accounts, filtered and searched here, its refresh while shown, and
// the selection that the details panel beside it follows.
#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "client/assets/clock.h"
#include "client/base/logger.h"
#include "client/core/game.h"
#include "client/gm/gm_reply_routing.h"
#include "client/gm/tester_menu/dialog_box_tester_menu.h"
#include "client/gm/tester_menu/tester_kit.h"
#include "client/gm/tester_menu/tester_map_names.h"
#include "client/gm/tester_menu/tester_texts.h"
#include "client/ui/title_text.h"
#include "client/windows/bounties/lower_copy.h"
#include "client/windows/options/ellipsize_text.h"
#include "common/message_reader.h"

using namespace tester_menu;

namespace {

constexpr std::uint16_t kListRequest = 20;
constexpr std::size_t kRequestLength = 10;
constexpr std::size_t kRequestModeAt = 6;

// Offsets in the reply: a 14-byte header, then entries of 84 bytes. The entry offsets below count
// from the start of an entry, so entry 2 has its level at 14 + 2 * 84 + 12 = 194. The 21-byte
// guild ends at 51 and the mute seconds start at 52, so the byte between is not read.
constexpr std::size_t kReplyHeader = 14;
constexpr std::size_t kReplyDeniedAt = 6;
constexpr std::size_t kReplyModeAt = 7;
constexpr std::size_t kReplyCountAt = 8;
constexpr std::size_t kEntryLength = 84;
constexpr std::size_t kNameAt = 0;
constexpr std::size_t kNameWidth = 11;
constexpr std::size_t kSideAt = 11;
constexpr std::size_t kLevelAt = 12;
constexpr std::size_t kMapAt = 14;
constexpr std::size_t kMapWidth = 11;
constexpr std::size_t kFlagsAt = 25;
constexpr std::size_t kXAt = 26;
constexpr std::size_t kYAt = 28;
constexpr std::size_t kGuildAt = 30;
constexpr std::size_t kGuildWidth = 21;
constexpr std::size_t kMuteAt = 52;
constexpr std::size_t kBanAt = 56;
constexpr std::size_t kAccountAt = 60;
constexpr std::size_t kAccountWidth = 21;

constexpr std::uint32_t kRefreshMs = 5000;
constexpr int kSearchMax = 10;
constexpr int kColumnWidth = 160;
constexpr int kFieldHeight = 17;
constexpr int kChipTop = 21;
constexpr int kChipHeight = 15;
constexpr int kChipGap = 3;
constexpr int kListTop = 41;
constexpr int kRowHeight = 27;
constexpr int kRowWidth = 155;
// Three rows of 27 pixels, so a wheel step keeps the rows aligned.
constexpr int kWheelStep = 81;
constexpr int kTagRightGap = 12;
constexpr int kGmTagFromRight = 30;

constexpr std::uint8_t kDeniedColour = 40;
constexpr std::uint32_t kVuzarivColour = rgba(230, 96, 79, 255);
constexpr std::uint32_t kZazuviColour = rgba(120, 178, 255, 255);
constexpr std::uint32_t kTravellerColour = rgba(200, 200, 200, 255);
constexpr std::uint32_t kMuteTagColour = rgba(255, 210, 122, 255);
constexpr std::uint32_t kBanTagColour = rgba(255, 138, 120, 255);

// The position in this array is the filter value: draw_players compares the index with
// player_filter and stores it there, so the order must match kFilterMuted and kFilterBanned.
constexpr const char* kFilterLabels[] = {texts::kFilterOnlineLabel, texts::kFilterMutedLabel,
                                         texts::kFilterBannedLabel};

void fill(const rect& r, std::uint32_t colour) { tester_menu::fill(r.x, r.y, r.w, r.h, colour); }

// Folds the ASCII letters alone and leaves other bytes as they are, whatever the locale.
char lower_ascii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c; }

// `needle` already lowered; no copy per row, so a long list filters cheaply.
bool contains_lowered(const std::string& haystack, const std::string& needle) {
  // The comparison lowers the haystack side only, so a capital left in the needle would match
  // nothing.
  return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end(),
                     [](char h, char n) { return lower_ascii(h) == n; }) != haystack.end();
}

bool name_less(const PlayerListEntry& a, const PlayerListEntry& b) {
  // Compares as unsigned bytes, so characters above 127 sort after the ASCII letters on platforms
  // where char is signed too.
  return std::lexicographical_compare(
      a.name.begin(), a.name.end(), b.name.begin(), b.name.end(), [](char x, char y) {
        return static_cast<unsigned char>(lower_ascii(x)) < static_cast<unsigned char>(lower_ascii(y));
      });
}

std::uint32_t side_colour(std::int32_t side) {
  if (side == 1) return kVuzarivColour;
  if (side == 2) return kZazuviColour;
  return kTravellerColour;
}

// The rows to show, filtered again only when the list, the filter or the
// search changed since the last frame.
const std::vector<std::int32_t>& shown_rows(players_tab_state& s) {
  // The address and size alone would miss a reply that refills the same buffer with as many
  // entries; the revision, raised by apply_player_list, catches that case.
  players_tab_state::shown_rows_key& key = s.shown_key;
  if (key.made && key.list == s.player_list.data() && key.size == s.player_list.size() &&
      key.revision == s.list_revision && key.filter == s.player_filter &&
      key.search == s.player_search) {
    return s.shown_rows;
  }
  const std::string search = to_lower_copy(s.player_search);
  s.shown_rows.clear();
  for (std::size_t i = 0; i < s.player_list.size(); ++i) {
    const PlayerListEntry& e = s.player_list[i];
    // Online and Banned drop nothing here, since the server's reply already holds the right
    // accounts for them.
    if (s.player_filter == kFilterMuted && (e.flags & kPlayerMuted) == 0) continue;
    // The search matches anywhere in the name or the account, so an entry can be shown for an
    // account name that its row does not display.
    if (!search.empty() && !contains_lowered(e.name, search) &&
        !contains_lowered(e.account, search)) {
      continue;
    }
    // An index into player_list, valid until the list is next replaced or cleared; both change the
    // key, so the next call rebuilds the rows before they are used.
    s.shown_rows.push_back(static_cast<std::int32_t>(i));
  }
  key = {true, s.player_list.data(), s.player_list.size(), s.list_revision, s.player_filter,
         s.player_search};
  return s.shown_rows;
}

}  // namespace

namespace tester_menu {

// Negative seconds mean no end. The limits are exclusive: 86400 gives "24.0 h" and 90000 gives
// "1.0 d", while 3600 gives "60 min". Minutes round up, so 61 seconds read "2 min" and just 0
// reads "0 min".
std::string format_duration_short(std::int32_t seconds) {
  char out[32];
  if (seconds < 0) return texts::kPermanent;
  if (seconds > 86400) {
    std::snprintf(out, sizeof(out), "%.1f d", seconds / 86400.0);
  } else if (seconds > 3600) {
    std::snprintf(out, sizeof(out), "%.1f h", seconds / 3600.0);
  } else {
    // Widened: the largest seconds would overflow by the rounding up.
    std::snprintf(out, sizeof(out), "%d min", static_cast<int>((std::int64_t{seconds} + 59) / 60));
  }
  return out;
}

}  // namespace tester_menu

// Builds the 10-byte request: the message id in four bytes and the request number in two, both
// lowest byte first, then the mode byte, with the rest left zero. The mode comes from
// player_filter, so a caller that changes the filter must do so before calling this.
void DialogBox_TesterMenu::request_player_list() {
  std::array<std::uint8_t, kRequestLength> m{};
  for (int i = 0; i < 4; ++i) m[i] = static_cast<std::uint8_t>(gm_message::kRequestId >> (8 * i));
  m[4] = static_cast<std::uint8_t>(kListRequest & 0xFF);
  m[5] = static_cast<std::uint8_t>(kListRequest >> 8);
  m[kRequestModeAt] = players.player_filter == kFilterBanned ? 1 : 0;
  send_message(m.data(), m.size(), true);
  // Stamped at sending and not at the reply, so a slow or absent answer does not make draw_players
  // send again on the next frame.
  players.last_list_request_ms = qm::shared::get_time_ms();
}

// Replaces the whole list from one reply. A message that is too short, denied or of the wrong mode
// leaves the present list as it was.
void DialogBox_TesterMenu::apply_player_list(const std::uint8_t* message, std::size_t length) {
  if (message == nullptr || length < kReplyHeader) return;
  const qm::common::MessageReader reply(message, length);
  if (reply.u8(kReplyDeniedAt) != 0) {
    show_line(texts::kPlayersTabGmsOnly, kDeniedColour);
    return;
  }
  // A reply asked for before the last switch to or from Banned.
  const bool banned_reply = reply.u8(kReplyModeAt) != 0;
  // Without this, online players could land in the Banned view, where rows are keyed by account.
  // The switch has already sent its own request, so nothing is lost by dropping the old answer.
  if (banned_reply != (players.player_filter == kFilterBanned)) return;

  // Whole entries only: a message of 14 + 2 * 84 + 10 bytes holds two, and the last 10 bytes are
  // ignored.
  const std::size_t present = (length - kReplyHeader) / kEntryLength;
  const std::size_t announced = reply.u16(kReplyCountAt);
  if (announced > present) {
    qm::logger::write(0, qm::logger::warn,
                      "gm: player list announces " + std::to_string(announced) + " entries, holds " +
                          std::to_string(present));
  }
  // The smaller number keeps each read inside the message when the header announces more entries
  // than arrived, and honours the header when extra bytes follow.
  const std::size_t count = std::min(announced, present);
  // Read once, so that all entries of a reply carry the same arrival time for their mute and ban
  // seconds.
  const std::int64_t received = qm::shared::get_time_ms();
  std::vector<PlayerListEntry>& list = players.player_list;
  list.clear();
  list.reserve(count);
  for (std::size_t k = 0; k < count; ++k) {
    const std::size_t at = kReplyHeader + k * kEntryLength;
    PlayerListEntry e;
    e.name = reply.text(at + kNameAt, kNameWidth);
    e.side = reply.u8(at + kSideAt);
    e.level = reply.i16(at + kLevelAt);
    e.map_key = reply.text(at + kMapAt, kMapWidth);
    e.flags = reply.u8(at + kFlagsAt);
    e.x = reply.i16(at + kXAt);
    e.y = reply.i16(at + kYAt);
    e.guild = reply.text(at + kGuildAt, kGuildWidth);
    e.mute_seconds = reply.i32(at + kMuteAt);
    e.ban_seconds = reply.i32(at + kBanAt);
    e.account = reply.text(at + kAccountAt, kAccountWidth);
    e.received_ms = received;
    list.push_back(std::move(e));
  }
  // Stable, so entries whose names compare equal, such as several without a name, keep the
  // server's order and do not swap places at each refresh.
  std::stable_sort(list.begin(), list.end(), name_less);
  ++players.list_revision;
}

// Looks through the whole list, not the shown rows, so a search that hides the selected player
// does not drop the selection. The pointer goes into player_list and must not be kept past the
// next reply or filter switch. Null means that the current list has no such entry.
const PlayerListEntry* DialogBox_TesterMenu::find_selected_entry() const {
  const bool by_account = players.player_filter == kFilterBanned;
  for (const PlayerListEntry& e : players.player_list) {
    if (e.name == players.selected_player) return &e;
    if (by_account && e.account == players.selected_player) return &e;
  }
  return nullptr;
}

// The key is an account in the Banned view and a character name elsewhere, as draw_players passes
// it. Clearing armed_key stops the talents button from showing its confirmation question with the
// newly selected name.
void DialogBox_TesterMenu::select_player(const std::string& key) {
  end_edit();
  armed_key.clear();
  players.selected_player = key;
  players.clear_selection_data();
  // A banned account has nobody online to read.
  if (players.player_filter == kFilterBanned) return;
  request_player_details(kGridInventory, 0);
  request_player_details(kGridWarehouse, 0);
  request_pets(0, 0, 0);
}

// Draws the column from top to bottom and starts the refresh, so requests stop when the tab is no
// longer drawn. The wheel is applied before the rows are placed, so they use the new offset in the
// same frame.
void DialogBox_TesterMenu::draw_players(const rect& r) {
  players_tab_state& s = players;
  // Unsigned, so a clock that wrapped past the stored time still refreshes.
  const auto since = static_cast<std::uint32_t>(qm::shared::get_time_ms()) -
                     static_cast<std::uint32_t>(s.last_list_request_ms);
  // A stored time of 4294967040 and a clock now at 256 give 512, not a huge or negative age.
  if (since > kRefreshMs) request_player_list();

  field({r.x, r.y, kColumnWidth, kFieldHeight}, kPlayerSearchFieldId, s.player_search,
        texts::kSearchPlayer, kSearchMax, {});

  int cx = r.x;
  for (int i = 0; i < static_cast<int>(std::size(kFilterLabels)); ++i) {
    // chip returns the width it used, which places the next chip 3 pixels further right.
    cx += chip(cx, r.y + kChipTop, kFilterLabels[i], i == s.player_filter,
               [this, i] {
                 players_tab_state& p = players;
                 if (i == p.player_filter) return;
                 const bool was_banned = p.player_filter == kFilterBanned;
                 // Set before request_player_list below, which reads it to choose the mode byte.
                 p.player_filter = i;
                 p.player_list_scroll = 0;
                 // Crossing to or from Banned empties the list and the selection, because rows and
                 // keys mean something else there. Between Online and Muted both stay, and the
                 // same entries are filtered again.
                 if (was_banned != (i == kFilterBanned)) {
                   p.player_list.clear();
                   p.selected_player.clear();
                   request_player_list();
                 }
               },
               kChipHeight) +
          kChipGap;
  }

  const bool banned = s.player_filter == kFilterBanned;
  const std::vector<std::int32_t>& shown = shown_rows(s);

  const rect list{r.x, r.y + kListTop, kColumnWidth, r.h - kListTop};
  const int content = kRowHeight * static_cast<int>(shown.size());
  scroll_by_wheel(list, s.player_list_scroll, content, kWheelStep);
  fill(list, kListFill);
  push_clip(list);
  // Only the rows in view are drawn and take clicks, so a long list costs
  // what a short one does.
  const int first = std::max(s.player_list_scroll / kRowHeight, 0);
  for (int i = first; i < static_cast<int>(shown.size()); ++i) {
    const rect row{list.x, list.y + kRowHeight * i - s.player_list_scroll, kRowWidth, kRowHeight};
    if (row.y >= list.y + list.h) break;
    if (row.y + row.h <= list.y) continue;
    const PlayerListEntry& e =
        s.player_list[static_cast<std::size_t>(shown[static_cast<std::size_t>(i)])];
    // Must be a key that find_selected_entry accepts under the same filter, or the details panel
    // would find nobody.
    const std::string& key = banned ? e.account : e.name;
    if (key == s.selected_player) {
      fill(row, kPickedRow);
    } else if (is_hovered(row)) {
      fill(row, kRowHover);
    }
    fill({row.x, row.y + kRowHeight - 1, row.w, 1}, kRowRule);
    // A banned account may come without a character name; its account then serves as the title.
    const std::string& title = e.name.empty() ? e.account : e.name;
    draw_label(row.x + 4, row.y + 2, to_upper_title(title.c_str()), side_colour(e.side), 9, -3);

    const std::string second =
        banned ? ui_text(texts::kAccount) + " " + e.account
               : format_text(texts::kRowLevel,
                             {std::to_string(e.level), map_display_name(e.map_key)});
    draw_label_in_rect({row.x + 4, row.y + 14, row.w - 8, 12},
                       ellipsize_text(second, 0, 8, row.w - 8), kMutedText, 8, 0, 4);

    const int right = row.x + row.w - kTagRightGap;
    if (e.mute_seconds > 0) {
      const std::string tag = format_text(texts::kMuteTag, {format_duration_short(e.mute_seconds)});
      draw_pill(right - text_width(tag, 8, 0), row.y + 2, tag, kMuteTagColour);
    }
    // The flag decides here, not the seconds, so a ban with negative seconds still gets its tag,
    // with the permanent text.
    if ((e.flags & kPlayerBanned) != 0) {
      const std::string tag = format_text(texts::kBanTag, {format_duration_short(e.ban_seconds)});
      draw_pill(right - text_width(tag, 8, 0), row.y + 2, tag, kBanTagColour);
    }
    if ((e.flags & kPlayerGameMaster) != 0) {
      draw_pill(row.x + row.w - kGmTagFromRight, row.y + 2, texts::kGmTag, kHighlight);
    }
    // The lambda holds its own copy of the key, so it does not depend on an entry that a new reply
    // may have replaced. A click on the row already selected sends no new requests.
    add_hit(row, [this, key] {
      if (key != players.selected_player) select_player(key);
    });
  }
  pop_clip();
  draw_scrollbar(list.x + list.w - 3, list.y, list.h, list.h, content, s.player_list_scroll);
  if (shown.empty()) {
    draw_label(list.x + 6, list.y + 6, ui_text(texts::kNobodyHere), kMutedText, 9, -4);
  }

  draw_details_panel(r);
}
