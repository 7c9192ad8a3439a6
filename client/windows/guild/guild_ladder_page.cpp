// The LADDER page: the weekly ladder record as the server last sent it, its
// remaining times counted down from when it arrived.
#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/render/rgba_word.h"
#include "client/render/text/styled_text.h"
#include "client/windows/chat/format_short.h"
#include "client/windows/guild/dialog_box_guild_menu.h"
#include "client/windows/guild/guild_drawing.h"
#include "client/windows/guild/guild_emblem.h"
#include "client/windows/guild/guild_form_kit.h"
#include "client/windows/guild/guild_menu_texts.h"
#include "client/windows/guild/guild_palette.h"
#include "client/windows/guild/guild_state.h"
#include "client/windows/guild/guild_war_pages.h"
#include "common/message_reader.h"

namespace {

using qm::shared::render::RgbaColor;
using qm::shared::render::rgba;
namespace texts = guild_menu_text;

// Offsets in the ladder notification.
constexpr std::size_t kCloseSecondsAt = 6;
// The name fills 21 bytes, 10 to 30, with the city byte right behind it at 31.
constexpr std::size_t kCrownNameAt = 10;
constexpr std::size_t kCrownCityAt = 31;
constexpr std::size_t kCrownExpAt = 32;
constexpr std::size_t kCrownDropAt = 33;
constexpr std::size_t kCrownSecondsAt = 34;
constexpr std::size_t kEntryCountAt = 40;
constexpr std::size_t kOwnPlaceAt = 41;
constexpr std::size_t kOwnPointsAt = 42;
constexpr std::size_t kWinPointsAt = 46;
constexpr std::size_t kLossPointsAt = 48;
constexpr std::size_t kKillPointsAt = 50;
// The title's 24 bytes end at 76, where the entries start.
constexpr std::size_t kTitleAt = 52;
constexpr std::size_t kTitleBytes = 24;
constexpr std::size_t kEntriesAt = 76;
// One entry is a 21-byte name, a city byte at 21, two 16-bit counts at 22 and 24, the 32-bit kills
// at 26 and the 32-bit points at 30, which makes 34.
constexpr std::size_t kEntryBytes = 34;
constexpr std::size_t kNameBytes = 21;
// Ten entries of 34 bytes from 76 end at 416. One emblem byte per entry follows, up to 425, and
// then the crown holder's at 426.
constexpr std::size_t kEntryEmblemsAt = 416;
constexpr std::size_t kCrownEmblemAt = 426;
// Also the number of entries the message has room for, so raising it alone would read emblem bytes
// as an entry.
constexpr int kRowsShown = 10;

constexpr RgbaColor kGrey = rgba(0xFF787878);
constexpr RgbaColor kPanelFill = guild_palette::kListRow;
constexpr RgbaColor kOwnRowFill = guild_palette::kListRowHovered;
constexpr RgbaColor kSilver = rgba(0xFFBEB4B4);
constexpr RgbaColor kBronze = rgba(0xFF3C78B4);
constexpr RgbaColor kCityOne = rgba(0xFF3C50E0);
constexpr RgbaColor kCityTwo = rgba(0xFFFFB478);

// Cities 1 and 2 have their own colours; any other value is drawn as plain text.
RgbaColor city_colour(std::uint8_t city) {
  switch (city) {
    case 1: return kCityOne;
    case 2: return kCityTwo;
    default: return guild_palette::kText;
  }
}

RgbaColor place_colour(int place) {
  switch (place) {
    case 1: return guild_palette::kTitle;
    case 2: return kSilver;
    case 3: return kBronze;
    default: return kGrey;
  }
}

// The sizes are compared first because std::equal takes no end for b and would read past a shorter
// one.
bool same_ignoring_case(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char p, char q) {
           return std::tolower(static_cast<unsigned char>(p)) == std::tolower(static_cast<unsigned char>(q));
         });
}

// Returns the x after the text.
int text_run(int left, int top, const std::string& text, const RgbaColor& colour) {
  guild_form::text_at(left, top, text, colour);
  // The low 32 bits of the measurement serve as the width, so a run at 36 that measures 50 returns
  // 86.
  return left + static_cast<int>(qm::shared::text::measure_text(0, text.c_str(), 0, false) & 0xFFFFFFFFu);
}

// A base, a band and three points, the middle one taller, built from filled rectangles. The
// offsets count from the page's corner, and the crown is centred on x + 22 like the emblem it
// stands in for.
void draw_small_crown(int x, int y) {
  constexpr struct { int dx, dy, w, h; } kPieces[] = {{16, 126, 12, 3}, {16, 124, 12, 2}, {16, 122, 2, 2}, {21, 120, 2, 4}, {26, 122, 2, 2}};
  for (const auto& p : kPieces) guild_form::fill(x + p.dx, y + p.dy, p.w, p.h, guild_palette::kTitle);
}

}  // namespace

// Draws nothing without a guild state, and only a loading line until a first record has arrived.
// After that the page is read afresh from the stored bytes on each draw.
void draw_ladder_page(DialogBox_GuildMenu& window, int x, int y, int width) {
  const GuildState* state = window.guild_state();
  if (state == nullptr) return;
  if (state->ladder_received == 0) {
    guild_form::centred(x, y + 128, texts::kLadderLoading, guild_palette::kDimText);
    return;
  }
  const qm::common::MessageReader r(state->ladder.data(), state->ladder.size());
  const auto now = static_cast<std::uint32_t>(qm::shared::get_time_ms());
  // The 32-bit unsigned difference stays right when the clock wraps: a record received at
  // 4294967000 and drawn at 704 is 1000 ms old, so elapsed is 1 second.
  const std::int64_t elapsed = static_cast<std::uint32_t>(now - state->ladder_received_ms) / 1000;
  const auto left_of = [&](std::size_t at) {
    // The subtraction is done in 64 bits and stops at 0, so 90 seconds sent 100 seconds ago show
    // as 0 and not as a huge unsigned number.
    return static_cast<std::uint32_t>(std::max<std::int64_t>(0, r.i32(at) - elapsed));
  };

  guild_form::text_at(x + 10, y + 97, texts::kLadderTitle, guild_palette::kTitle);
  draw_text_right_aligned(x + width - 10, y + 97, format_fields(texts::kLadderEndsIn, {format_duration(left_of(kCloseSecondsAt))}), kGrey);

  guild_form::fill(x + 8, y + 114, width - 16, 36, kPanelFill);
  guild_form::outline(x + 8, y + 114, width - 16, 36, guild_palette::kOutline);
  // The fallback is settled here because the title is used with or without a holder, and again in
  // the page's last line.
  std::string title = r.text(kTitleAt, kTitleBytes);
  if (title.empty()) title = texts::kDefaultCrownTitle;
  const std::string crown = r.text(kCrownNameAt, kNameBytes);
  // An empty holder name means that nobody wears the crown.
  if (!crown.empty()) {
    // A result of 0 from the emblem call brings in the small crown, so the spot is not left bare.
    if (draw_guild_emblem(window.game, crown, r.u8(kCrownEmblemAt), x + 22, y + 132, 22, 20) == 0) draw_small_crown(x, y);
    // The line is drawn in two runs so that the name can take its city's colour.
    const int after = text_run(x + 36, y + 119, format_fields(texts::kCrownHolder, {title}), guild_palette::kText);
    guild_form::text_at(after, y + 119, crown, city_colour(r.u8(kCrownCityAt)));
    guild_form::text_at(x + 36, y + 134,
                        format_fields(texts::kCrownBonus, {r.u8(kCrownExpAt), r.u8(kCrownDropAt), format_duration(left_of(kCrownSecondsAt))}),
                        guild_palette::kTitle);
  } else {
    guild_form::text_at(x + 18, y + 119, format_fields(texts::kNoCrown, {title}), guild_palette::kText);
    guild_form::text_at(x + 18, y + 134, texts::kNoCrownHint, kGrey);
  }

  guild_form::text_at(x + 14, y + 160, texts::kLadderPlace, kGrey);
  guild_form::text_at(x + 56, y + 160, texts::kLadderGuild, kGrey);
  guild_form::text_at(x + 190, y + 160, texts::kLadderWinLoss, kGrey);
  guild_form::text_at(x + 236, y + 160, texts::kLadderKills, kGrey);
  draw_text_right_aligned(x + width - 16, y + 160, texts::kLadderPoints, kGrey);

  // The cap keeps a larger count from running past the entry table.
  const int count = std::min<int>(r.u8(kEntryCountAt), kRowsShown);
  if (count == 0) guild_form::centred(x, y + 218, texts::kLadderEmpty, guild_palette::kDimText);
  // The own name comes from the game, not from the guild state, and stays empty when there is no
  // game.
  const std::string own = window.game != nullptr ? std::string(guild_field_text(window.game->guild_name)) : std::string();
  for (int k = 0; k < count; ++k) {
    // The third row, k = 2, starts at 76 + 2 * 34 = 144.
    const std::size_t at = kEntriesAt + static_cast<std::size_t>(k) * kEntryBytes;
    // Rows are 18 apart but filled 17 high, which leaves a one-pixel gap. Ten of them end at y +
    // 358, just above the separator at 364.
    const int row = y + 178 + 18 * k;
    // Reads 20 of the name's 21 bytes, leaving out the last one.
    const std::string name = r.text(at, kNameBytes - 1);
    // Without the check for an empty own name, a player with no guild would match an entry with a
    // blank name.
    const bool ours = !own.empty() && same_ignoring_case(name, own);
    guild_form::fill(x + 8, row, width - 16, 17, ours ? kOwnRowFill : kPanelFill);
    if (ours) guild_form::outline(x + 8, row, width - 16, 17, guild_palette::kOutline);
    guild_form::text_at(x + 14, row + 2, std::to_string(k + 1), place_colour(k + 1));
    // The emblem byte is not in the entry but in the table behind the entries, at the same index:
    // 416 + 2 = 418 for the third row.
    draw_guild_emblem(window.game, name, r.u8(kEntryEmblemsAt + static_cast<std::size_t>(k)), x + 42, row + 8, 20, 15);
    guild_form::text_at(x + 56, row + 2, name, city_colour(r.u8(at + 21)));
    guild_form::text_at(x + 190, row + 2, format_fields(texts::kLadderRecord, {r.u16(at + 22), r.u16(at + 24)}), guild_palette::kText);
    guild_form::text_at(x + 236, row + 2, std::to_string(r.u32(at + 26)), guild_palette::kText);
    draw_text_right_aligned(x + width - 16, row + 2, format_tenths(r.i32(at + 30)), guild_palette::kTitle);
  }

  guild_form::separator(x + 8, y + 364, width - 16);
  guild_form::text_at(x + 10, y + 370,
                      format_fields(texts::kLadderRules, {format_tenths(r.i16(kWinPointsAt)), format_tenths(r.i16(kLossPointsAt)),
                                                          format_tenths(r.i16(kKillPointsAt))}),
                      kGrey);
  // The own place has its own field, with 0 for no place, so a guild ranked below the ten rows
  // still sees its standing here.
  const std::uint8_t place = r.u8(kOwnPlaceAt);
  if (place != 0) {
    const int after = text_run(x + 10, y + 386, texts::kOwnGuild, guild_palette::kText);
    guild_form::text_at(after, y + 386, format_fields(texts::kOwnPlace, {place, ordinal_suffix(place), format_tenths(r.i32(kOwnPointsAt))}),
                        guild_palette::kTitle);
  } else {
    guild_form::text_at(x + 10, y + 386, texts::kOwnNoPoints, guild_palette::kText);
  }
  guild_form::text_at(x + 10, y + 402, format_fields(texts::kTopAtClose, {title}), kGrey);
}
