/*
 * Draws three guild forms and turns clicks on them into actions: a donation, a war declaration and
 * the message of the day. Each draw function has a click partner that repeats its offsets from the
 * same x and y, so moving a control means changing both. The typed text, the currency, the list
 * scroll and the city choice live in the window, and the buttons only call its submit_form or
 * close_form. Opening the war form or changing its city asks for the guild list, and drawing shows
 * whatever list the guild state holds at that moment.
 */
#include "client/windows/guild/guild_input_forms.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/core/game_queries.h"
#include "client/render/text/styled_text.h"
#include "client/ui/hud/currency_text.h"
#include "client/windows/chat/text_input_manager.h"
#include "client/windows/guild/dialog_box_guild_menu.h"
#include "client/windows/guild/guild_form_kit.h"
#include "client/windows/guild/guild_menu_texts.h"
#include "client/windows/guild/guild_palette.h"
#include "client/windows/guild/guild_state.h"
#include "client/windows/items/item.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/screen_on_game.h"

namespace t = guild_menu_text;
namespace palette = guild_palette;
using guild_form::hit;

namespace {

constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 22;
constexpr int kLeftDx = 90;
constexpr int kRightDx = 190;
constexpr int kCurrencies = 4;
constexpr int kEnemyNameChars = 20;
constexpr std::int16_t kGoldItem = 90;
// The declare-war list.
constexpr int kListTop = 208;
constexpr int kRowHeight = 18;
constexpr int kListLeft = 8;
constexpr int kListWidth = 344;
constexpr int kCityDx = 286;
constexpr int kCityDy = 192;
constexpr int kCityWidth = 66;
constexpr int kCityHeight = 14;
constexpr int kCities = 3;
// The bar covers 348 to 352, the last pixels inside the rows, which end at 8 + 344 = 352.
constexpr int kWarBarDx = 348;
constexpr int kWarBarWidth = 4;
constexpr int kWarMinThumb = 10;
constexpr qm::shared::render::RgbaColor kFirstCityColour = qm::shared::render::rgba(0xFFDCA050);
constexpr qm::shared::render::RgbaColor kSecondCityColour = qm::shared::render::rgba(0xFF3C78DC);
constexpr qm::shared::render::RgbaColor kOtherCityColour = qm::shared::render::rgba(0xFFB4B4B4);

// Keeps the low 32 bits of the millisecond clock, which wrap after about 49.7 days, so two stamps
// compare only by unsigned difference.
std::uint32_t shared_now() { return static_cast<std::uint32_t>(qm::shared::get_time_ms()); }


void draw_buttons(int x, int top, const char* left, int mx, int my) {
  guild_form::button(x + kLeftDx, top, kButtonWidth, kButtonHeight, left, mx, my);
  guild_form::button(x + kRightDx, top, kButtonWidth, kButtonHeight, t::kCancel, mx, my);
}

// The left button submits as Enter does; the right one closes the form.
void click_buttons(DialogBox_GuildMenu& window, int x, int top, int mx, int my) {
  if (hit(mx, my, x + kLeftDx, top, kButtonWidth, kButtonHeight)) {
    window.submit_form();
  } else if (hit(mx, my, x + kRightDx, top, kButtonWidth, kButtonHeight)) {
    window.close_form();
  }
}

// Picks the balance by donate_currency: 0 sums the gold stacks, 1 reads the game screen, 2 the
// contribution, and any other value the enemy kills. A missing player or screen counts as 0.
std::int64_t held_amount(const DialogBox_GuildMenu& window) {
  const CPlayer* own = window.player();
  switch (window.donate_currency) {
    case 0: {
      std::int64_t gold = 0;
      if (own == nullptr) return 0;
      // Empty inventory slots are null and skipped; the 64-bit sum keeps several large stacks from
      // overflowing.
      for (const auto& item : own->inventory) {
        if (item != nullptr && item->id == kGoldItem) gold += static_cast<std::int64_t>(item->count);
      }
      return gold;
    }
    case 1: {
      const Screen_OnGame* screen = get_game_screen();
      return screen != nullptr ? screen->majestic_points : 0;
    }
    case 2: return own != nullptr ? own->contribution : 0;
    default: return own != nullptr ? own->enemy_kills : 0;
  }
}

// The guild list less the player's own guild, as indexes into it.
std::vector<int> war_candidates(const DialogBox_GuildMenu& window) {
  std::vector<int> out;
  const GuildState* state = window.guild_state();
  if (state == nullptr) return out;
  const std::string_view own = guild_field_text(state->name);
  // The count is held to the array's capacity, since it bounds the indexes used below.
  const int count = std::clamp<int>(state->guild_list_count, 0, static_cast<int>(kGuildSearchResults));
  for (int i = 0; i < count; ++i) {
    // With no own name nothing is left out. The comparison is exact, including case.
    if (own.empty() || guild_field_text(state->guild_list[static_cast<std::size_t>(i)].name) != own) out.push_back(i);
  }
  return out;
}

// 216 is the list top at 208 plus 8 pixels of bottom margin. A height of 420 gives 204 / 18 = 11
// rows; a very short window still gets one.
int war_rows(int height) { return std::max(1, (height - 216) / kRowHeight); }

// Only the first three letters count, in any case; a shorter or empty city falls to the last
// colour. The unsigned char cast is needed because tolower is undefined for negative values.
qm::shared::render::RgbaColor city_colour(std::string_view city) {
  std::string start(city.substr(0, 3));
  for (char& c : start) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (start == "vuz") return kFirstCityColour;
  if (start == "zaz") return kSecondCityColour;
  return kOtherCityColour;
}

void ask_guild_list(DialogBox_GuildMenu& window) {
  window.last_guild_list_request_ms = shared_now();
  window.request_guild_list("");
}

}  // namespace

void open_declare_war_form(DialogBox_GuildMenu& window) {
  window.mode = GuildMenuMode::DeclareWar;
  window.war_list_scroll = 0;
  window.war_list_city = 0;
  window.text.clear();
  // The text is cleared first because it is handed over as the field's content. The 44 and 139 are
  // where draw_declare_war_form puts the typed text.
  text_input_manager::instance().start_input(window.x + 44, window.y + 139, kEnemyNameChars, window.text);
  ask_guild_list(window);
}

void draw_donate_form(DialogBox_GuildMenu& window, int x, int y, int, int, int mx, int my) {
  // Clamped because it indexes the currency names.
  const int currency = std::clamp(window.donate_currency, 0, kCurrencies - 1);
  char line[64];
  std::snprintf(line, sizeof line, t::kDonateTitle, t::kCurrencyNames[currency]);
  qm::shared::text::TextStyle style;
  style.color = palette::kTitle;
  style.effect = 3;
  draw_currency_text_centered(window.game, 0, x, y + 118, guild_form::kWindowWidth, line, style);
  // A negative balance is raised to 0 before the unsigned cast, which would turn -1 into a
  // twenty-digit number.
  const std::string held = format_number_grouped(static_cast<std::uint64_t>(std::max<std::int64_t>(0, held_amount(window))));
  std::snprintf(line, sizeof line, t::kDonateHave, held.c_str());
  guild_form::centred(x, y + 140, line, palette::kDimText);
  guild_form::centred(x, y + 162, t::kDonateEnter, palette::kText);
  guild_form::input_box(x + 60, y + 182, 240, 20);
  guild_form::field_text(window.text, x + 64, y + 185);
  draw_buttons(x, y + 212, t::kDonate, mx, my);
}

void click_donate_form(DialogBox_GuildMenu& window, int x, int y, int mx, int my) {
  click_buttons(window, x, y + 212, mx, my);
}

// Besides drawing, this applies the mouse wheel to war_list_scroll, so the scroll that
// click_declare_war_form reads is the one last drawn.
void draw_declare_war_form(DialogBox_GuildMenu& window, int x, int y, int, int height, int mx, int my) {
  guild_form::centred(x, y + 98, t::kWarTitle, palette::kWarningTitle);
  guild_form::centred(x, y + 118, t::kWarEnter, palette::kText);
  guild_form::input_box(x + 40, y + 136, 280, 20);
  guild_form::field_text(window.text, x + 44, y + 139);
  draw_buttons(x, y + 162, t::kDeclare, mx, my);
  guild_form::text_at(x + 8, y + 193, t::kWarGuildHeader, palette::kTitle);
  const int city = std::clamp(window.war_list_city, 0, kCities - 1);
  guild_form::button(x + kCityDx, y + kCityDy, kCityWidth, kCityHeight, t::kWarCities[city], mx, my);
  guild_form::separator(x + kListLeft, y + 206, kListWidth);

  const GuildState* state = window.guild_state();
  const std::vector<int> shown = war_candidates(window);
  const int n = static_cast<int>(shown.size());
  const int rows = war_rows(height);
  if (hit(mx, my, x + kListLeft, y + kListTop, kListWidth, rows * kRowHeight)) {
    window.war_list_scroll += guild_form::wheel_step();
  }
  // Runs on every draw, not just after a wheel step, because a new reply can leave fewer guilds
  // than the old scroll position allowed for.
  window.war_list_scroll = guild_form::clamp_scroll(window.war_list_scroll, n, rows);
  for (int r = 0; r < rows && window.war_list_scroll + r < n; ++r) {
    const int row = y + kListTop + r * kRowHeight;
    const bool hovered = hit(mx, my, x + kListLeft, row, kListWidth, kRowHeight);
    // Stripes follow the screen row, not the guild, so they stay put while the list scrolls.
    if (hovered || r % 2 == 1) {
      guild_form::fill(x + kListLeft, row, kListWidth, kRowHeight, hovered ? palette::kListRowHovered : palette::kListRow);
    }
    // The state needs no null check here: without it war_candidates returns nothing and the loop
    // never runs.
    const GuildListEntry& entry = state->guild_list[static_cast<std::size_t>(shown[static_cast<std::size_t>(window.war_list_scroll + r)])];
    guild_form::text_at(x + 12, row + 2, std::string(guild_field_text(entry.name)), hovered ? palette::kBrightText : palette::kText);
    const std::string_view entry_city = guild_field_text(entry.city);
    guild_form::text_at(x + 290, row + 2, std::string(entry_city), city_colour(entry_city));
  }
  if (n > rows) {
    const int track = rows * kRowHeight;
    // The thumb takes the visible share of the track: 11 rows of 30 guilds give 198 * 11 / 30 = 72
    // pixels. Long lists stop at the minimum so it can still be seen.
    const int thumb = std::max(kWarMinThumb, track * rows / n);
    guild_form::scrollbar(x + kWarBarDx, y + kListTop, kWarBarWidth, track, thumb, window.war_list_scroll, n - rows,
                          palette::kTitle);
  }
}

void click_declare_war_form(DialogBox_GuildMenu& window, int x, int y, int height, int mx, int my) {
  // The whole band of the buttons is consumed, so a click between or beside them does nothing.
  if (my >= y + 162 && my < y + 162 + kButtonHeight) {
    click_buttons(window, x, y + 162, mx, my);
    return;
  }
  if (hit(mx, my, x + kCityDx, y + kCityDy, kCityWidth, kCityHeight)) {
    // Steps 0, 1, 2 and back to 0; the clamp first brings a stray value into range.
    window.war_list_city = (std::clamp(window.war_list_city, 0, kCities - 1) + 1) % kCities;
    window.war_list_scroll = 0;
    ask_guild_list(window);
    return;
  }
  const std::vector<int> shown = war_candidates(window);
  const int rows = war_rows(height);
  // Clicks above the list must go before the division, which rounds towards zero: one pixel above
  // would give -1 / 18 = 0 and pick the first row.
  if (mx < x + kListLeft || mx >= x + kListLeft + kListWidth || my < y + kListTop) return;
  const int r = (my - y - kListTop) / kRowHeight;
  const int index = window.war_list_scroll + r;
  // Rejects the margin under the last drawn row, even when more guilds follow. With a scroll of 5,
  // a click at y + 250 gives row 42 / 18 = 2 and index 7.
  if (r >= rows || index < 0 || index >= static_cast<int>(shown.size())) return;
  const GuildState* state = window.guild_state();
  // Picking a guild only fills in the name; the declaration still needs a submit. The window's
  // text and the input manager's are set together so they agree.
  window.text = std::string(guild_field_text(state->guild_list[static_cast<std::size_t>(shown[static_cast<std::size_t>(index)])].name));
  text_input_manager::instance().set_text(window.text);
}

void draw_motd_form(DialogBox_GuildMenu& window, int x, int y, int, int, int mx, int my) {
  guild_form::centred(x, y + 118, t::kMotdTitle, palette::kTitle);
  guild_form::centred(x, y + 142, t::kMotdPrompt, palette::kText);
  guild_form::input_box(x + 20, y + 162, 320, 20);
  guild_form::field_text(window.text, x + 24, y + 165);
  draw_buttons(x, y + 192, t::kSave, mx, my);
}

void click_motd_form(DialogBox_GuildMenu& window, int x, int y, int mx, int my) {
  click_buttons(window, x, y + 192, mx, my);
}
