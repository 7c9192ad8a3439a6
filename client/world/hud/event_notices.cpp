/*
 * Decodes the server's event notices from byte records with fixed offsets into the state that the
 * screen's panels show. A handler checks the length before it reads, fills the state, and reaches
 * the clock, sound and chat through the host. Bounties, weekly winners and invasions share one set
 * of news fields, so each handler also resets the flags that tell these notices apart. Invasion
 * messages first go through invasion_copy, which gives on_invasion_state a buffer of fixed size.
 */
#include "client/world/hud/event_notices.h"

#include <algorithm>
#include <cstring>

#include "client/base/logger.h"
#include "client/windows/guild/guild_panel_state.h"
#include "client/windows/options/format_thousands.h"

std::array<std::uint8_t, kNewsDrawingSize> empty_news_drawing() {
  std::array<std::uint8_t, kNewsDrawingSize> block{};
  // The eight 16-bit equipment words from byte 28 on, each followed by its
  // companion word; -1 there says "no equipment colour", as on an empty map cell.
  for (std::size_t i = 0; i < 8; ++i) {
    // Two 0xFF bytes read as -1 in a 16-bit word. The pairs run from bytes 30 and 31 to bytes 58
    // and 59.
    block[28 + 4 * i + 2] = 0xFF;
    block[28 + 4 * i + 3] = 0xFF;
  }
  return block;
}

namespace event_notices {
namespace {

constexpr std::size_t kNameField = 11;
constexpr std::size_t kGuildNameField = 21;
constexpr std::size_t kTitleField = 24;
constexpr std::size_t kDrawingSize = kNewsDrawingSize;
constexpr char kBossPrefix[] = "Boss: ";
// Leaves out the terminating zero; it must change together with the prefix, because
// on_invasion_state compares and cuts by this length.
constexpr std::size_t kBossPrefixLength = 6;

// Builds the value byte by byte, so neither alignment nor the machine's byte order matters: 34 12
// (hex) gives 0x1234. The final cast restores the sign, so four FF bytes read as std::int32_t give
// -1.
template <typename T>
T read_le(const std::uint8_t* p) {
  std::uint64_t v = 0;
  for (std::size_t i = 0; i < sizeof(T); ++i) v |= std::uint64_t(p[i]) << (8 * i);
  return static_cast<T>(v);
}

// A payload too short for its handler is dropped whole, with one line.
bool long_enough(const char* what, std::size_t length, std::size_t needed) {
  // Only a minimum: longer payloads pass, and their extra bytes are ignored.
  if (length >= needed) return true;
  if (qm::logger::is_enabled(qm::logger::error)) {
    qm::logger::write(1, qm::logger::error,
                      std::string("[notify] ") + what + " of " + std::to_string(length) +
                          " bytes ignored (needs " + std::to_string(needed) + ")");
  }
  return false;
}

// Restarts the panel's time and reopens it if it was closed. Handlers call this only after their
// checks, so a rejected notice leaves the current panel as it was.
void raise_panel(EventNoticeState& s, EventNoticeHost& host) {
  s.news_shown_ms = host.now_ms();
  s.news_closed = 0;
}

// Reads kDrawingSize bytes from `block` unchecked; the callers test the payload length first.
void copy_drawing(EventNoticeState& s, const std::uint8_t* block) {
  std::copy(block, block + kDrawingSize, s.news_drawing.begin());
}

}  // namespace

// A field filled to its full width needs no terminating zero: without one, all `width` bytes
// become the text.
std::string field_text(const std::uint8_t* field, std::size_t width) {
  const auto* end = static_cast<const std::uint8_t*>(std::memchr(field, 0, width));
  return std::string(reinterpret_cast<const char*>(field),
                     end != nullptr ? static_cast<std::size_t>(end - field) : width);
}

// On failure `out` is left untouched. The names take bytes 6 to 16 and 17 to 27.
bool read_timed_notice(const std::uint8_t* bytes, std::size_t length, TimedNoticeFields& out) {
  if (bytes == nullptr || !long_enough("kill notice", length, kTimedNoticeSize)) return false;
  out.first = field_text(bytes + 6, kNameField);
  out.second = field_text(bytes + 17, kNameField);
  out.item_id = static_cast<std::int16_t>(read_le<std::uint16_t>(bytes + 28));
  out.colour_index = bytes[30];
  return true;
}

// Drops the oldest records first, so the feed stays in order of arrival and never grows past
// kTimedNoticesMax.
void add_timed_notice(std::vector<ScreenTimedNotice>& feed, std::string_view first,
                      std::string_view second, std::int16_t item_id, std::uint8_t colour_index,
                      std::uint32_t time_ms) {
  while (feed.size() >= kTimedNoticesMax) feed.erase(feed.begin());
  ScreenTimedNotice record;
  // Keeps at most 11 bytes, which leaves the twelfth for the terminating zero.
  const auto put = [](char(&field)[12], std::string_view text) {
    const std::size_t n = std::min<std::size_t>(text.size(), kNameField);
    std::memcpy(field, text.data(), n);
    field[n] = '\0';
  };
  // Cuts the name at an embedded zero. When there is none, find returns npos and the minimum falls
  // back to the full size.
  put(record.first, first.substr(0, std::min(first.find('\0'), first.size())));
  put(record.second, second.substr(0, std::min(second.find('\0'), second.size())));
  record.item_id = item_id;
  record.colour_index = colour_index;
  record.time_ms = time_ms;
  feed.push_back(record);
}

void on_bounty_placed(EventNoticeState& s, EventNoticeHost& host, const std::uint8_t* bytes,
                      std::size_t length) {
  if (bytes == nullptr || !long_enough("bounty notice", length, kBountyPlacedSize)) return;
  const std::string name = field_text(bytes + 6, kNameField);
  // Returns before the first write, so a notice without a name does not disturb the panel on show.
  if (name.empty()) return;
  s.news_name = name;
  s.news_side = bytes[17];
  s.news_look = bytes[18];
  s.news_gold = read_le<std::uint64_t>(bytes + 21);
  copy_drawing(s, bytes + 29);
  raise_panel(s, host);
  // The panel may still hold a claimed bounty, a ladder result or an invasion, so their marks and
  // the hunter are cleared.
  s.news_claimed = 0;
  s.news_is_ladder = 0;
  s.news_is_invasion = 0;
  s.news_hunter.clear();
  s.news_hunter_side = 0;
  host.play_notice_sound();
  host.post_chat_line("A bounty has been placed on the head of " + name + " (" +
                      format_thousands(s.news_gold) + " Gold).");
}

void on_bounty_claimed(EventNoticeState& s, EventNoticeHost& host, const std::uint8_t* bytes,
                       std::size_t length) {
  if (bytes == nullptr || !long_enough("claimed bounty", length, kBountyClaimedSize)) return;
  const std::string name = field_text(bytes + 6, kNameField);
  const std::string hunter = field_text(bytes + 17, kNameField);
  // A claim needs both names, as the panel and the chat line use the two together.
  if (name.empty() || hunter.empty()) return;
  s.news_name = name;
  s.news_side = bytes[28];
  s.news_hunter_side = bytes[29];
  s.news_look = bytes[30];
  s.news_gold = read_le<std::uint64_t>(bytes + 32);
  copy_drawing(s, bytes + 40);
  s.news_claimed = 1;
  s.news_is_ladder = 0;
  s.news_is_invasion = 0;
  s.news_hunter = hunter;
  raise_panel(s, host);
  host.play_notice_sound();
  host.post_chat_line(hunter + " hunted down " + name + " and claimed the bounty (" +
                      format_thousands(s.news_gold) + " Gold).");
}

void on_weekly_ladder(GuildPanelState& guild, EventNoticeHost& host, const std::uint8_t* bytes,
                      std::size_t length) {
  if (bytes == nullptr || !long_enough("weekly ladder", length, kWeeklyLadderSize)) return;
  std::copy(bytes, bytes + kWeeklyLadderSize, guild.ladder.begin());
  // Every text of the record ends inside its field, whatever the server sent.
  guild.ladder[30] = 0;
  guild.ladder[75] = 0;
  // Ends the text at offset 20 of each 34-byte row: byte 96 for row 0, byte 402 for row 9.
  for (std::size_t row = 0; row < 10; ++row) guild.ladder[76 + row * 34 + 20] = 0;
  guild.ladder_received = 1;
  // Keeps the low 32 bits of the clock, which wrap after about 49.7 days of milliseconds.
  guild.ladder_received_ms = static_cast<std::uint32_t>(host.now_ms());
}

void on_weekly_winners(EventNoticeState& s, EventNoticeHost& host, const std::uint8_t* bytes,
                       std::size_t length) {
  if (bytes == nullptr || !long_enough("weekly winners", length, kWeeklyWinnersSize)) return;
  const std::string name = field_text(bytes + 6, kGuildNameField);
  const std::string title = field_text(bytes + 40, kTitleField);
  // Stored before the winner check, so a notice without winners can still change the title. An
  // empty title keeps the earlier one, which the panel below then uses.
  if (!title.empty()) host.weekly_title() = title;
  if (bytes[28] == 0 || name.empty()) return;
  s.news_name = name;
  s.news_side = bytes[27];
  s.news_look = 0;
  s.news_gold = 0;
  s.news_claimed = 0;
  s.news_hunter.clear();
  s.news_is_ladder = 1;
  s.news_is_invasion = 0;
  s.news_mark = bytes[64];
  s.news_title = host.weekly_title();
  // Bytes 10, 5 and 7 give "+10% EXP, +5% Drop for 7 days".
  s.news_bonus = "+" + std::to_string(bytes[29]) + "% EXP, +" + std::to_string(bytes[30]) +
                 "% Drop for " + std::to_string(bytes[31]) + " days";
  raise_panel(s, host);
  host.play_notice_sound();
  host.post_chat_line(name + " are the " + s.news_title + " of the week (" + s.news_bonus + ").");
}

// Zero-fills first, so fields beyond the end of a short payload read as 0, and cuts a long payload
// to the buffer. At least 7 bytes are needed, because byte 6 says whether the invasion runs.
bool invasion_copy(const std::uint8_t* bytes, std::size_t length,
                   std::uint8_t (&copy)[kInvasionCopySize]) {
  std::memset(copy, 0, sizeof copy);
  if (bytes == nullptr || length <= 6) return false;
  std::memcpy(copy, bytes, std::min(length, kInvasionCopySize));
  return true;
}

void on_invasion_state(EventNoticeState& s, EventNoticeHost& host,
                       const std::uint8_t (&m)[kInvasionCopySize]) {
  // Must be read before the next line overwrites the flag; it later tells the start of an invasion
  // from an update.
  const bool was_active = s.invasion_active != 0;
  s.invasion_active = m[6] != 0 ? 1 : 0;
  // The end of an invasion stops the timer and returns before any other field is read, so the
  // wave, map and boss keep their last values.
  if (m[6] == 0) {
    s.invasion_seconds_left = -1;
    s.invasion_groups.clear();
    return;
  }
  s.invasion_wave = m[9];
  s.invasion_wave_count = m[10];
  s.invasion_vuzariv_percent = m[12];
  s.invasion_zazuvi_percent = m[13];
  s.invasion_monsters_left = read_le<std::uint16_t>(m + 14);
  s.invasion_top_side = m[20];
  s.invasion_seconds_left = read_le<std::int32_t>(m + 22);
  s.invasion_map_key = field_text(m + 26, 11);
  s.invasion_map_name = field_text(m + 37, 31);
  s.invasion_boss_text = field_text(m + 68, 48);
  s.invasion_top_player = field_text(m + 116, 11);
  s.invasion_rank = read_le<std::uint16_t>(m + 127);
  s.invasion_wave_total = read_le<std::uint16_t>(m + 185);
  s.invasion_boss_face = m[187];
  // Stamped together with invasion_seconds_left, which counts from this moment.
  s.invasion_received_ms = host.now_ms();

  s.invasion_groups.clear();
  // The cap keeps the reads inside the record: the sixth group ends at byte 184, just before the
  // wave total at 185.
  const std::size_t groups = std::min<std::size_t>(m[135], kInvasionGroupsMax);
  for (std::size_t i = 0; i < groups; ++i) {
    const std::uint8_t* g = m + 137 + i * 8;
    InvasionGroupRecord group;
    group.kind = g[0];
    group.flags = g[1];
    for (std::size_t v = 0; v < 3; ++v) group.values[v] = read_le<std::uint16_t>(g + 2 + v * 2);
    s.invasion_groups.push_back(group);
  }
  s.invasion_wave_groups.clear();
  // Eight groups of 6 bytes from 189 end at byte 236, so the buffer must hold at least 237 bytes.
  const std::size_t wave_groups = std::min<std::size_t>(m[188], kInvasionWaveGroupsMax);
  for (std::size_t i = 0; i < wave_groups; ++i) {
    const std::uint8_t* g = m + 189 + i * 6;
    InvasionWaveGroup group;
    group.kind = g[0];
    group.flags = g[1];
    for (std::size_t v = 0; v < 2; ++v) group.values[v] = read_le<std::uint16_t>(g + 2 + v * 2);
    s.invasion_wave_groups.push_back(group);
  }

  // Only the first message of a new invasion hides the previous scoreboard; later updates leave it
  // alone.
  if (!was_active) s.scoreboard_shown = 0;
  if (m[8] != 0) host.show_invasion_banner();
  // Byte 7 asks for the news panel. Without it the message only refreshes the invasion data, with
  // no sound and no reopened panel.
  if (m[7] == 0) return;

  s.news_name = !s.invasion_map_name.empty() ? s.invasion_map_name : s.invasion_map_key;
  s.news_side = 0;
  s.news_look = 0;
  s.news_gold = 0;
  s.news_claimed = 0;
  s.news_hunter.clear();
  s.news_is_ladder = 0;
  s.news_mark = 0;
  s.news_bonus.clear();
  s.news_is_invasion = 1;
  s.news_wave = s.invasion_wave;
  s.news_wave_count = s.invasion_wave_count;
  const std::string& boss = s.invasion_boss_text;
  // "Boss: Orc, Troll" becomes "Orc, Troll"; a text without the prefix is taken whole.
  s.news_title =
      boss.compare(0, kBossPrefixLength, kBossPrefix) == 0 ? boss.substr(kBossPrefixLength) : boss;
  s.news_boss_types.clear();
  // A view into news_title, which must not change while the loop runs.
  std::string_view rest = s.news_title;
  // Splits at each ", ": "Orc, Troll" gives "Orc", then "Troll", where no separator is left and
  // the loop ends after the lookup. Names with a negative type are skipped, so the list can be
  // shorter than the title suggests.
  while (true) {
    const std::size_t cut = rest.find(", ");
    const std::string_view piece = rest.substr(0, cut);
    const int type = host.npc_type_named(piece);
    if (type >= 0) s.news_boss_types.push_back(static_cast<std::int16_t>(type));
    if (cut == std::string_view::npos) break;
    rest.remove_prefix(cut + 2);
  }
  raise_panel(s, host);
  host.play_notice_sound();
}

void on_event_scoreboard(EventNoticeState& s, EventNoticeHost& host, const std::uint8_t* bytes,
                         std::size_t length) {
  if (bytes == nullptr || !long_enough("event scoreboard", length, kScoreboardHeadSize)) return;
  // Byte 7 can be read only because the head was checked first. The cap comes before the second
  // check, so a count of 200 asks for just 10 rows of data.
  const std::size_t rows = std::min<std::size_t>(bytes[7], kScoreboardRowsMax);
  if (!long_enough("event scoreboard", length, kScoreboardHeadSize + rows * kScoreboardRowSize)) {
    return;
  }
  // Writing starts only after both length checks, so a truncated message leaves the old scoreboard
  // whole.
  s.scoreboard_repelled = bytes[6] != 0 ? 1 : 0;
  s.scoreboard_vuzariv_percent = bytes[8];
  s.scoreboard_zazuvi_percent = bytes[9];
  s.scoreboard_contribution = read_le<std::uint16_t>(bytes + 10);
  s.scoreboard_place = field_text(bytes + 14, 31);
  s.scoreboard_boss_slayer = field_text(bytes + 45, 11);
  s.scoreboard_rows.clear();
  for (std::size_t i = 0; i < rows; ++i) {
    const std::uint8_t* r = bytes + kScoreboardHeadSize + i * kScoreboardRowSize;
    ScoreboardRow row;
    row.name = field_text(r, 11);
    row.side = r[11];
    row.damage = read_le<std::int32_t>(r + 12);
    row.kills = read_le<std::uint16_t>(r + 16);
    row.contribution = read_le<std::uint16_t>(r + 18);
    s.scoreboard_rows.push_back(std::move(row));
  }
  s.scoreboard_shown = 1;
  s.scoreboard_shown_ms = host.now_ms();
  // Also makes the next active invasion message count as a new start, which hides this scoreboard
  // again.
  s.invasion_active = 0;
  s.invasion_groups.clear();
}

}  // namespace event_notices
