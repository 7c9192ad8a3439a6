// The MEMBERS page: the member list in the server's order (or only those
// online), with rank, roles and map, the kick button for the leadership and
// the selected member's details. The selection is held by name, so a new
// list that moved or dropped the member never turns an action on another.
#include "client/windows/guild/guild_members_page.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "client/base/logger.h"
#include "client/core/game.h"
#include "client/core/settings/config_manager.h"
#include "client/render/backend.h"
#include "client/render/input.h"
#include "client/render/renderer.h"
#include "client/render/rgba_word.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/skin/skin_controls.h"
#include "client/windows/chat/format_short.h"
#include "client/windows/guild/dialog_box_guild_menu.h"
#include "client/windows/guild/guild_command.h"
#include "client/windows/guild/guild_menu_texts.h"
#include "client/windows/guild/guild_palette.h"
#include "client/windows/guild/guild_rank_name.h"
#include "client/windows/guild/guild_state.h"
#include "client/world/player/player_record.h"

namespace {

using qm::shared::render::RgbaColor;
using qm::shared::render::rgba;
namespace texts = guild_menu_text;

// Places from the window's corner; "from right" and "from bottom" count from
// its far edges.
constexpr int kFilterTop = 92;
constexpr int kFilterRectTop = 91;
constexpr int kFilterRectHeight = 14;
constexpr int kOnlineFromRight = 128;
// Starting at width - 128, this ends at width - 46, where the slash begins, so the two filter
// areas do not touch.
constexpr int kOnlineRectWidth = 82;
constexpr int kSlashFromRight = 46;
constexpr int kAllFromRight = 36;
constexpr int kAllRectFromRight = 38;
constexpr int kAllRectWidth = 32;
constexpr int kTitlesTop = 107;
constexpr int kSeparatorTop = 123;
constexpr int kListInset = 8;
constexpr int kNameLeft = 12;
constexpr int kRankLeft = 130;
constexpr int kStatusLeft = 250;
constexpr int kRowsTop = 125;
constexpr int kRowHeight = 18;
constexpr int kRowTextDrop = 2;
// The header above the rows and the kick button and details below them.
constexpr int kRowsReserve = 161;
constexpr int kKickFromRight = 118;
constexpr int kKickFromBottom = 30;
constexpr int kKickWidth = 110;
constexpr int kKickHeight = 22;
// The centred label's 15-pixel box in the 22-pixel button.
constexpr int kKickLabelDrop = 3;
constexpr int kDetailsLineFromBottom = 70;
constexpr int kDetailsFirstFromBottom = 66;
constexpr int kDetailsSecondFromBottom = 52;
constexpr int kDetailsLeft = 12;
constexpr int kDetailsRight = 150;

// Kept unsigned so that own_rank can be compared with them directly; a smaller number is a higher
// rank.
constexpr unsigned kLeader = 0;
constexpr unsigned kCaptain = 1;
constexpr unsigned kVeteran = 2;
constexpr unsigned kLastRank = 3;
// guild_rank_name takes the rank as guild chat kinds carry it.
constexpr int kRankCode = 11;

constexpr std::int64_t kSecondsPerMinute = 60;
constexpr std::int64_t kSecondsPerHour = 3600;
constexpr std::int64_t kSecondsPerDay = 86400;

constexpr RgbaColor kSelectedRow = rgba(0xE6234623);
constexpr RgbaColor kEvenRow = rgba(0xFF050505);
constexpr RgbaColor kCaptainColour = rgba(0xFFFFB478);
constexpr RgbaColor kRoleColour = rgba(0xFF37A8C8);
constexpr RgbaColor kKickDimFill = rgba(0xC8141414);
constexpr RgbaColor kKickDimText = rgba(0xFF548096);
constexpr RgbaColor kWarKills = rgba(0xFF5050DC);
constexpr std::array<RgbaColor, kLastRank + 1> kRankColours{guild_palette::kTitle, kCaptainColour,
                                                             guild_palette::kPositive, guild_palette::kDimText};

// The static holds the clock set through set_members_page_clock; while its functions are empty,
// unix_now and local_time ask the system instead.
MembersPageClock& page_clock() {
  static MembersPageClock clock;
  return clock;
}

std::int64_t unix_now() {
  const MembersPageClock& clock = page_clock();
  return clock.unix_now ? clock.unix_now() : static_cast<std::int64_t>(std::time(nullptr));
}

std::tm local_time(std::time_t seconds) {
  const MembersPageClock& clock = page_clock();
  if (clock.local_time) return clock.local_time(seconds);
  std::tm fields{};
  localtime_r(&seconds, &fields);
  return fields;
}

// The filled part of the list. A count the list cannot hold is cut to it and
// logged once, not every frame.
std::size_t listed_members(const GuildState& state) {
  // Remembers the last bad count that was logged. Zero can stand for none, as it is a valid count
  // and never reported; a good count sets it back to 0, so the same bad one is logged again if it
  // returns.
  static std::int32_t last_reported = 0;
  const std::int32_t listed = state.members_listed;
  const std::int32_t kept = std::clamp<std::int32_t>(listed, 0, static_cast<std::int32_t>(kGuildRosterSize));
  if (kept != listed && listed != last_reported) {
    qm::logger::write(0, qm::logger::error, format_fields(texts::kLogMembersCount, {listed, kept}));
  }
  last_reported = kept != listed ? listed : 0;
  return static_cast<std::size_t>(kept);
}

// The indices of the members the list shows, in the server's order.
std::vector<int> shown_members(const DialogBox_GuildMenu& window, const GuildState& state) {
  std::vector<int> shown;
  const std::size_t listed = listed_members(state);
  for (std::size_t i = 0; i < listed; ++i) {
    // Indices into state.members are kept, not positions on screen, because select_member and the
    // selection test in draw_rows work with them. Just online == 1 counts as online.
    if (!window.members_online_only || state.members[i].online == 1) shown.push_back(static_cast<int>(i));
  }
  return shown;
}

// A height of 521 gives (521 - 161) / 18 = 20 rows. A part row is dropped, and a window too short
// gives 0, which click_members_page treats as no list.
int rows_per_page(int height) { return std::max(0, (height - kRowsReserve) / kRowHeight); }

void clamp_scroll(DialogBox_GuildMenu& window, int shown, int rows) {
  // The inner max covers a list shorter than the page: 5 members on 20 rows would give an upper
  // bound of -15, and std::clamp needs low <= high.
  window.members_scroll = std::clamp(window.members_scroll, 0, std::max(0, shown - rows));
}

// The player's rank in CGame, read unsigned: without a guild (-1) it passes
// no "rank n or better" test.
unsigned own_rank(const DialogBox_GuildMenu& window) {
  // build_member_menu goes by the rank in GuildState; this page goes by CGame's for the kick
  // button, the map column and opening the menu.
  return window.game != nullptr ? static_cast<unsigned>(window.game->guild_rank) : static_cast<unsigned>(-1);
}

bool is_self(const DialogBox_GuildMenu& window, const GuildMember& member) {
  const CGame* game = window.game;
  if (game == nullptr) return false;
  const std::string& own = game->player != nullptr ? game->player->name : game->m_character_name;
  // An unset own name matches nobody; without the test it would equal a member whose name field is
  // blank.
  return !own.empty() && guild_field_text(member.name) == own;
}

// The Leader may kick anyone but a Leader, a Captain only Veterans and
// Members; nobody kicks themselves (leaving has its own request).
bool may_kick(const DialogBox_GuildMenu& window, const GuildMember& member) {
  // The rank rules alone would block this too while the list agrees with CGame's rank; this test
  // still holds when they differ.
  if (is_self(window, member)) return false;
  switch (own_rank(window)) {
    case kLeader: return member.rank != kLeader;
    case kCaptain: return member.rank > kCaptain;
    default: return false;
  }
}

struct RankLabel {
  std::string text;
  RgbaColor colour;
};

RankLabel rank_label(const GuildMember& member) {
  // Higher ranks stop here, since kRankColours is indexed by rank below and has entries for 0 to 3
  // and nothing else.
  if (member.rank > kLastRank) return {texts::kMemberNoRank, guild_palette::kText};
  // Raid master wins when a member holds both roles, so the label names one role at most.
  const char* role = member.raid_master != 0   ? texts::kMemberRaidmaster
                     : member.hunt_master != 0 ? texts::kMemberHuntmaster
                                               : nullptr;
  if (role == nullptr) {
    return {guild_rank_name(static_cast<std::uint8_t>(member.rank + kRankCode)), kRankColours[member.rank]};
  }
  return {format_fields(texts::kMemberRoleRank, {role, texts::kMemberShortRanks[member.rank]}), kRoleColour};
}

// Players of rank 3, and those without a guild, see just whether a member is online; ranks 0 to 2
// see the map, or the online text while the map is empty. draw_column_titles titles the column by
// the same rank test.
RankLabel status_label(const DialogBox_GuildMenu& window, const GuildMember& member) {
  if (member.online != 1) return {texts::kMemberOffline, guild_palette::kDimText};
  if (own_rank(window) > kVeteran) return {texts::kMemberOnline, guild_palette::kPositive};
  const std::string_view map = guild_field_text(member.map);
  return {map.empty() ? std::string(texts::kMemberOnline) : std::string(map), guild_palette::kText};
}

// A logout in the future (the clocks disagree) reads as just now.
std::string last_seen_text(std::int64_t seconds) {
  seconds = std::max<std::int64_t>(seconds, 0);
  // Whole units, rounded down: 5400 seconds is past the hour and reads as 1 hour, 59 seconds as 0
  // minutes, 172800 as 2 days.
  if (seconds < kSecondsPerHour) return format_fields(texts::kMemberMinutesAgo, {seconds / kSecondsPerMinute});
  if (seconds >= kSecondsPerDay) return format_fields(texts::kMemberDaysAgo, {seconds / kSecondsPerDay});
  return format_fields(texts::kMemberHoursAgo, {seconds / kSecondsPerHour});
}

void draw_filter_switch(DialogBox_GuildMenu& window, const GuildState& state, int x, int y, int width) {
  const std::size_t listed = listed_members(state);
  int online = 0;
  // Counts the whole list, not the shown part, so the number is the same under either filter.
  for (std::size_t i = 0; i < listed; ++i) online += state.members[i].online == 1 ? 1 : 0;
  const RgbaColor& online_colour = window.members_online_only ? guild_palette::kTitle : guild_palette::kDimText;
  const RgbaColor& all_colour = window.members_online_only ? guild_palette::kDimText : guild_palette::kTitle;
  draw_text_at(x + width - kOnlineFromRight, y + kFilterTop, format_fields(texts::kMembersOnline, {online}).c_str(),
               online_colour);
  draw_text_at(x + width - kSlashFromRight, y + kFilterTop, texts::kMembersFilterSlash, guild_palette::kDimText);
  draw_text_at(x + width - kAllFromRight, y + kFilterTop, texts::kMembersAll, all_colour);
  // Stored for click_members_page, which tests the areas of the last draw instead of working them
  // out again.
  window.online_filter_rect = {x + width - kOnlineFromRight, y + kFilterRectTop, kOnlineRectWidth, kFilterRectHeight,
                               true};
  window.all_filter_rect = {x + width - kAllRectFromRight, y + kFilterRectTop, kAllRectWidth, kFilterRectHeight, true};
}

void draw_column_titles(const DialogBox_GuildMenu& window, int x, int y, int width) {
  auto* renderer = qm::shared::render::get_renderer();
  draw_text_at(x + kListInset, y + kTitlesTop, texts::kMembersPlayer, guild_palette::kTitle);
  draw_text_at(x + kRankLeft, y + kTitlesTop, texts::kMembersRank, guild_palette::kTitle);
  draw_text_at(x + kStatusLeft, y + kTitlesTop,
               own_rank(window) <= kVeteran ? texts::kMembersMap : texts::kMembersStatus, guild_palette::kTitle);
  if (renderer != nullptr) {
    renderer->fill_rect(x + kListInset, y + kSeparatorTop, width - 2 * kListInset, 1, &guild_palette::kSeparator);
  }
}

void draw_rows(const DialogBox_GuildMenu& window, const GuildState& state, const std::vector<int>& shown, int rows,
               int x, int y, int width, int mx, int my) {
  auto* renderer = qm::shared::render::get_renderer();
  const int count = static_cast<int>(shown.size());
  for (int j = 0; j < rows && window.members_scroll + j < count; ++j) {
    const int index = shown[static_cast<std::size_t>(window.members_scroll + j)];
    const GuildMember& member = state.members[static_cast<std::size_t>(index)];
    const int top = y + kRowsTop + kRowHeight * j;
    const bool hovered = mx >= x + kListInset && mx < x + width - kListInset && my >= top && my < top + kRowHeight;
    // Selection wins over hover and hover over the stripes. The test uses the index in
    // state.members, so the green follows the member when scrolling, while the stripes go by
    // screen row and stay put.
    const RgbaColor& fill = index == window.selected_member ? kSelectedRow
                            : hovered                       ? guild_palette::kListRowHovered
                            : j % 2 == 0                    ? kEvenRow
                                                            : guild_palette::kListRow;
    if (renderer != nullptr) renderer->fill_rect(x + kListInset, top, width - 2 * kListInset, kRowHeight, &fill);
    const int text_top = top + kRowTextDrop;
    draw_text_at(x + kNameLeft, text_top, std::string(guild_field_text(member.name)).c_str(), guild_palette::kListName);
    const RankLabel rank = rank_label(member);
    draw_text_at(x + kRankLeft, text_top, rank.text.c_str(), rank.colour);
    const RankLabel status = status_label(window, member);
    draw_text_at(x + kStatusLeft, text_top, status.text.c_str(), status.colour);
  }
}

void draw_kick_button(DialogBox_GuildMenu& window, const GuildMember* selected, int x, int y, int width, int height,
                      int mx, int my) {
  // Cleared first, so the area stays empty in the two cases without a working button: a rank below
  // Captain, which sees no button, and no kickable selection, which sees a dim one.
  window.kick_rect = {};
  if (own_rank(window) > kCaptain) return;
  auto* renderer = qm::shared::render::get_renderer();
  const int left = x + width - kKickFromRight;
  const int top = y + height - kKickFromBottom;
  if (selected != nullptr && may_kick(window, *selected)) {
    window.kick_rect = {left, top, kKickWidth, kKickHeight, true};
    draw_skin_button(renderer, {left, top, kKickWidth, kKickHeight}, texts::kKickPlayer,
                     window.kick_rect.contains(mx, my), true, false);
    return;
  }
  if (renderer != nullptr) {
    renderer->fill_rect(left, top, kKickWidth, kKickHeight, &kKickDimFill);
    renderer->draw_rect(left, top, kKickWidth, kKickHeight, &guild_palette::kOutline, 1);
  }
  draw_text_centered(left, left + kKickWidth, top + kKickLabelDrop, texts::kKickPlayer, kKickDimText);
}

void draw_details(const GuildMember& member, int x, int y, int width, int height) {
  auto* renderer = qm::shared::render::get_renderer();
  if (renderer != nullptr) {
    renderer->fill_rect(x + kListInset, y + height - kDetailsLineFromBottom, width - 2 * kListInset, 1,
                        &guild_palette::kSeparator);
  }
  const int first = y + height - kDetailsFirstFromBottom;
  const int second = y + height - kDetailsSecondFromBottom;
  if (member.joined_at > 0) {
    const std::tm joined = local_time(static_cast<std::time_t>(member.joined_at));
    // The date and its final null have to fit in these 16 bytes; a longer result makes strftime
    // return 0, and the line is left out.
    std::array<char, 16> date{};
    if (std::strftime(date.data(), date.size(), texts::kMemberJoinedDate, &joined) > 0) {
      const std::string line = format_fields(texts::kMemberJoined, {date.data()});
      draw_text_at(x + kDetailsLeft, first, line.c_str(), guild_palette::kText);
    }
  }
  if (member.online != 1 && member.last_seen_at > 0) {
    const std::string ago = last_seen_text(unix_now() - member.last_seen_at);
    draw_text_at(x + kDetailsRight, first, format_fields(texts::kMemberLastSeen, {ago}).c_str(),
                 guild_palette::kDimText);
  }
  draw_text_at(x + kDetailsLeft, second, format_fields(texts::kMemberDonated, {member.donated}).c_str(),
               guild_palette::kTitle);
  // Kill counts travel as signed 16-bit numbers.
  draw_text_at(x + kDetailsRight, second,
               format_fields(texts::kMemberWarKills, {static_cast<std::int16_t>(member.war_kills)}).c_str(),
               kWarKills);
}

void save_filter(DialogBox_GuildMenu& window, bool online_only) {
  window.members_online_only = online_only;
  // The other filter shows a different set of members, so the old offset would land somewhere
  // unrelated; the view starts again at the top.
  window.members_scroll = 0;
  ConfigManager& config = ConfigManager::get();
  config.interface.guildMembersOnlineOnly = online_only;
  config.dirty = true;
  config.save();
}

void kick_selected(DialogBox_GuildMenu& window) {
  const GuildMember* member = window.selected_guild_member();
  // The list may have changed since the button was drawn.
  if (member == nullptr || !may_kick(window, *member)) return;
  GuildCommand kick(13);
  kick.text(6, guild_field_text(member->name), member->name.size() - 1);
  window.send_message(kick.data(), kick.size(), false);
  // Asks again right after the kick; the member stays in the list until the state itself changes.
  window.send_guild_request(23);
}

}  // namespace

void set_members_page_clock(MembersPageClock clock) { page_clock() = std::move(clock); }

void draw_members_page(DialogBox_GuildMenu& window, int x, int y, int width, int height, int mx, int my) {
  // Cleared ahead of the early return below, so with no guild state the click areas of an earlier
  // frame do not linger.
  window.online_filter_rect = {};
  window.all_filter_rect = {};
  window.kick_rect = {};
  const GuildState* state = window.guild_state();
  if (state == nullptr) return;
  const GuildMember* selected = window.selected_guild_member();

  draw_filter_switch(window, *state, x, y, width);
  draw_column_titles(window, x, y, width);

  const std::vector<int> shown = shown_members(window, *state);
  const int rows = rows_per_page(height);
  const qm::shared::render::IInput* input = qm::shared::render::get_input();
  const int wheel = input != nullptr ? input->get_wheel() : 0;
  // One row per frame whatever the size of the wheel step; a positive value scrolls towards the
  // top.
  if (wheel > 0) --window.members_scroll;
  if (wheel < 0) ++window.members_scroll;
  // Comes after the wheel and before drawing: it also pulls the offset back when the list has
  // shrunk or the window has grown since the last frame.
  clamp_scroll(window, static_cast<int>(shown.size()), rows);

  draw_rows(window, *state, shown, rows, x, y, width, mx, my);
  draw_kick_button(window, selected, x, y, width, height, mx, my);
  if (selected != nullptr) draw_details(*selected, x, y, width, height);
}

// Tries the filters, then the kick button, then the rows. Returns true once one of them is hit,
// even if kick_selected then sends nothing, and false when the click fell outside them.
bool click_members_page(DialogBox_GuildMenu& window, int x, int y, int width, int height, int mx, int my) {
  if (window.online_filter_rect.contains(mx, my) || window.all_filter_rect.contains(mx, my)) {
    save_filter(window, window.online_filter_rect.contains(mx, my));
    return true;
  }
  if (window.kick_rect.contains(mx, my)) {
    kick_selected(window);
    return true;
  }
  const GuildState* state = window.guild_state();
  const int rows = rows_per_page(height);
  // The top edge is checked here because division rounds towards zero: 5 pixels above the rows
  // would give -5 / 18 = 0 and pick the first row.
  if (state == nullptr || rows == 0 || mx < x + kListInset || mx >= x + width - kListInset || my < y + kRowsTop) {
    return false;
  }
  const std::vector<int> shown = shown_members(window, *state);
  const int j = (my - y - kRowsTop) / kRowHeight;
  // With y = 100, my = 270 and an offset of 5, j is 45 / 18 = 2 and the row is 7.
  const int row = window.members_scroll + j;
  // The j test turns away clicks below the last full row, where the details and the kick button
  // are, even when the list has more members.
  if (j >= rows || row < 0 || row >= static_cast<int>(shown.size())) return false;

  // Has to come before the menu is built, since build_member_menu works on the selected member.
  window.select_member(shown[static_cast<std::size_t>(row)]);
  // Any rank may select a row; the menu is for Leaders and Captains, and a click on the status
  // column just selects.
  if (own_rank(window) > kCaptain || mx >= x + kStatusLeft) return true;
  // The rank column opens the rank and role menu, the name column left of it the summon menu. Set
  // before build_member_menu, which reads it.
  window.menu_manage = mx >= x + kRankLeft;
  std::array<MemberMenuEntry, DialogBox_GuildMenu::kMaxMenuEntries> entries{};
  // Cancel is added every time, so fewer than 2 entries means nothing can be done for this member
  // and no menu opens.
  if (window.build_member_menu(entries) < 2) return true;
  window.mode = GuildMenuMode::MemberMenu;
  // Kept relative to the window, so the menu moves along with it; draw_member_menu and
  // click_member_menu add the corner back.
  window.menu_offset_x = mx - x;
  window.menu_offset_y = my - y;
  return true;
}
