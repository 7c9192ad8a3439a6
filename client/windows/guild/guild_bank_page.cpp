// The BANK page: the vault as the last bank list left it. The page keeps only
// its selection and scroll; a withdraw asks for a fresh list at once.
#include "client/windows/guild/guild_bank_page.h"

#include <algorithm>
#include <ctime>
#include <string>

#include "client/core/game.h"
#include "client/render/backend.h"
#include "client/render/input.h"
#include "client/render/rgba_word.h"
#include "client/render/text/styled_text.h"
#include "client/windows/chat/format_short.h"
#include "client/windows/commerce/item_tooltip_forms.h"
#include "client/windows/guild/dialog_box_guild_menu.h"
#include "client/windows/guild/guild_command.h"
#include "client/windows/guild/guild_form_kit.h"
#include "client/windows/guild/guild_list_forms.h"
#include "client/windows/guild/guild_menu_texts.h"
#include "client/windows/guild/guild_palette.h"
#include "client/windows/guild/guild_state.h"
#include "client/windows/guild/guild_upgrade_table.h"
#include "client/windows/items/item_text_builder.h"
#include "client/windows/npc/service_window_draw.h"

namespace {

using qm::shared::render::RgbaColor;
using qm::shared::render::rgba;
namespace texts = guild_menu_text;

// Sub-type 33 is 10 bytes in the request table: the 6-byte header, the slot index at byte 6 and
// three bytes left at zero. Sub-type 29 is the bare header.
constexpr std::uint16_t kWithdraw = 33;
constexpr std::uint16_t kVaultList = 29;
constexpr int kColumns = 9;
constexpr int kRowsShown = 4;
constexpr int kSlot = 32;
constexpr int kPitch = 34;
constexpr int kGridTop = 112;
constexpr int kTrackHeight = 134;
constexpr int kLineStep = 14;
constexpr int kWithdrawalLimit = 5;
constexpr int kLeadershipRanks = 2;

constexpr RgbaColor kSelectedFill = rgba(0xFF2D502D);
constexpr RgbaColor kHoveredFill = rgba(0xFF193746);
constexpr RgbaColor kSlotFill = rgba(0xFF0E1214);
constexpr RgbaColor kIconFill = rgba(0xFF0C0808);
constexpr RgbaColor kPickText = rgba(0xFF463C3C);
constexpr RgbaColor kLimitReached = rgba(0xFF5050DC);
constexpr RgbaColor kAddedBy = rgba(0xFF50DC50);
constexpr RgbaColor kGaugeLabel = rgba(0xFF37A8C8);
constexpr RgbaColor kPipOn = rgba(0xFF72C279);
constexpr RgbaColor kPipOff = rgba(0xFF6A7A80);
constexpr RgbaColor kEpicName = rgba(0xFFB65FEE);
constexpr RgbaColor kHighlightedName = rgba(0xFF3BB9FF);

// Without a game object the rank reads as -1, which leads() rejects, so the page then behaves as
// for a member with no rights.
int own_rank(const DialogBox_GuildMenu& window) { return window.game != nullptr ? window.game->guild_rank : -1; }
// Lower numbers rank higher: 0, 1 and 2 lead, 3 and above do not. The lower bound keeps the -1 of
// an unknown rank out.
bool leads(const DialogBox_GuildMenu& window) { return own_rank(window) >= 0 && own_rank(window) <= kLeadershipRanks; }

// Rounds up so a partly filled last row still counts: 25 slots give 33 / 9 = 3 rows, 100 slots
// give 108 / 9 = 12.
int rows_of(int capacity) { return (capacity + kColumns - 1) / kColumns; }

// 314 covers nine slots (8 * 34 + 32 = 304) plus the scrollbar drawn at +308. The block is centred
// but keeps a margin of at least 8. Drawing and clicking both take the left edge from here, so the
// hit areas follow the picture.
int grid_left(int x, int width) { return x + std::max(8, (width - 314) / 2); }

// Gives the item under the selection, or null when nothing is selected, the index is out of range
// or the slot is empty. The slot is read afresh on each call, so a selection whose item has left
// the vault stops counting as chosen. The pointer refers into the state's own vault array and must
// not be kept beyond the current call.
const GuildVaultSlot* selected_item(const DialogBox_GuildMenu& window, const GuildState& state) {
  const int index = window.selected_vault_slot;
  if (index < 0 || index >= static_cast<int>(kGuildWarehouseSlots)) return nullptr;
  const GuildVaultSlot& slot = state.vault[static_cast<std::size_t>(index)];
  return slot.occupied != 0 ? &slot : nullptr;
}

// The measurement comes back packed in one number; the low 32 bits are the width.
int text_width(const std::string& text) {
  return static_cast<int>(qm::shared::text::measure_text(0, text.c_str(), 0, false) & 0xFFFFFFFFu);
}

void draw_sprite(const DialogBox_GuildMenu& window, const GuildVaultSlot& slot, int x, int y) {
  // Ids above 0x7FFF would turn negative in the 16-bit cast below, so such a slot gets no picture,
  // like one with id 0.
  if (window.game == nullptr || slot.display_id == 0 || slot.display_id > 0x7FFF) return;
  const ItemDraw picture = window.game->get_item_draw(static_cast<std::int16_t>(slot.display_id), 1, 0);
  if (picture.sprite == nullptr) return;
  const qm::shared::sprite::SpriteDrawParams params =
      slot.colour != 0 ? service_draw::palette_tinted(*window.game, slot.colour) : qm::shared::sprite::SpriteDrawParams{};
  picture.sprite->draw(x, y, picture.frame, &params);
}

// Unpacks the vault's raw words and attribute bytes into the form shared by the name builder and
// the tooltip builder. The order of the indices is the vault record's layout; changing one here
// mislabels the item in both.
ItemAttributes attributes_of(const GuildVaultSlot& slot) {
  ItemAttributes a;
  a.special_a = slot.instance_words[0];
  a.special_b = static_cast<std::int16_t>(slot.instance_words[1]);
  a.damage_vs_bonus = static_cast<std::int16_t>(slot.instance_words[2]);
  a.progress_flag = slot.attributes[0];
  a.primary_type = slot.attributes[1];
  a.primary_value = slot.attributes[2];
  a.secondary_type = slot.attributes[3];
  a.secondary_value = slot.attributes[4];
  a.upgrade_level = slot.attributes[5];
  return a;
}

// The vault array is not changed here: the item stays on the page until a new list arrives, which
// is why the list request follows the withdraw. Clearing the selection means that the next click
// on the slot selects it again instead of repeating the withdraw.
void withdraw(DialogBox_GuildMenu& window, int index) {
  GuildCommand command(kWithdraw);
  command.u8(6, static_cast<std::uint8_t>(index));
  window.send_message(command.data(), command.size(), false);
  window.selected_vault_slot = -1;
  window.send_guild_request(kVaultList);
}

// A graded line: its label, one pip per step of its maximum and the count.
void draw_gauge(const TooltipLine& line, int left, int top) {
  guild_form::text_at(left, top, line.left, kGaugeLabel);
  // Each pip is 8 wide with a gap of 2. After the loop `pip` stands where the next one would
  // begin, so the count follows the row: five pips put it 50 to the right of the first.
  int pip = left + text_width(line.left) + 4;
  for (int i = 0; i < line.pip_count; ++i, pip += 10) {
    guild_form::fill(pip, top + 5, 8, 4, i < line.pips_filled ? kPipOn : kPipOff);
  }
  guild_form::text_at(pip, top, format_fields(" ({}/{})", {line.pips_filled, line.pip_count}), guild_palette::kText);
}

// Everything is placed from the grid's top `gy`, not from the box, so the offsets here must move
// together with the box's top at gy + 146 in draw_bank_page. `top` walks down one line step per
// line drawn.
void draw_details(const DialogBox_GuildMenu& window, const GuildVaultSlot& slot, int x, int gy) {
  guild_form::fill(x + 14, gy + 152, 48, 48, kIconFill);
  guild_form::outline(x + 14, gy + 152, 48, 48, guild_palette::kOutline);
  draw_sprite(window, slot, x + 38, gy + 180);
  // The icon frame needs no game object, but the item lookups below do.
  if (window.game == nullptr) return;

  const ItemNameText name = ItemTextBuilder::instance().describe_attributes(static_cast<std::int16_t>(slot.item_id), attributes_of(slot));
  int top = gy + 152;
  // Without a definition the builder only knows "Unknown Item"; the bank's
  // own name says more.
  const bool defined = window.game->get_item_config(static_cast<std::int16_t>(slot.item_id)) != nullptr;
  const std::string title = name.text.empty() || !defined ? std::string(guild_field_text(slot.item_name)) : name.text;
  // Epic wins over highlighted when an item is both.
  const RgbaColor title_colour = name.epic ? kEpicName : name.highlighted ? kHighlightedName : guild_palette::kTitle;
  guild_form::text_at(x + 70, top, title, title_colour);
  const VaultTooltipItem item{static_cast<std::int16_t>(slot.item_id), slot.durability, slot.amount, attributes_of(slot)};
  for (const TooltipLine& line : build_vault_item_lines(*window.game, item, name).lines) {
    top += kLineStep;
    if (line.pip_count > 0) {
      // A graded line draws its own label and count, so the plain text below is skipped for it.
      draw_gauge(line, x + 70, top);
      continue;
    }
    guild_form::text_at(x + 70, top, line.left, guild_palette::kText);
    // The right part starts where the left part ends, which lets one line carry two colours.
    if (line.has_right) guild_form::text_at(x + 70 + text_width(line.left), top, line.right, guild_palette::kPositive);
  }
  const std::string_view added_by = guild_field_text(slot.added_by);
  // Without a depositor's name the date is left out too; with a name but no positive time, the
  // name stands alone.
  if (added_by.empty()) return;
  top += kLineStep;
  guild_form::text_at(x + 70, top, format_fields(texts::kVaultAddedBy, {added_by}), kAddedBy);
  if (slot.added_at <= 0) return;
  const std::time_t at = static_cast<std::time_t>(slot.added_at);
  std::tm local{};
  localtime_r(&at, &local);
  char when[32];
  std::strftime(when, sizeof when, texts::kVaultAddedAt, &local);
  guild_form::text_at(x + 70, top + kLineStep, when, guild_palette::kDimText);
}

}  // namespace

// Level 1 gives 25, level 3 gives 75, level 4 gives 100, and from 5 on the whole vault array is
// used. Level 0 or below gives 0, and the page then shows no slots. The result bounds every index
// the grid uses into the vault.
int guild_bank_capacity(int level) {
  if (level <= 0) return 0;
  return level < 5 ? level * 25 : static_cast<int>(kGuildWarehouseSlots);
}

void draw_bank_page(DialogBox_GuildMenu& window, int x, int y, int width, int height, int mx, int my) {
  const GuildState* state = window.guild_state();
  if (state == nullptr) return;
  const int capacity = guild_bank_capacity(state->upgrade_levels[guild_upgrade::kWarehouse]);
  const int rows = rows_of(capacity);
  // The count runs over the whole vault array, not just the slots within the capacity.
  const int occupied = static_cast<int>(std::count_if(state->vault.begin(), state->vault.end(),
                                                      [](const GuildVaultSlot& s) { return s.occupied != 0; }));

  guild_form::text_at(x + 8, y + 92, texts::kVaultTitle, guild_palette::kTitle);
  guild_form::text_at(x + width - 48, y + 92, format_fields(texts::kVaultCount, {occupied, capacity}), guild_palette::kDimText);
  guild_form::separator(x + 8, y + 108, width - 16);

  const qm::shared::render::IInput* input = qm::shared::render::get_input();
  const int wheel = input != nullptr ? input->get_wheel() : 0;
  // One row per frame in which the wheel moved, however far it turned, and wherever the pointer
  // is.
  if (wheel > 0) --window.vault_scroll_row;
  if (wheel < 0) ++window.vault_scroll_row;
  // The clamp runs each frame, so the scroll also comes back into range when the capacity shrinks.
  // With 100 slots there are 12 rows and the scroll ends at 8; with 25 slots there are 3 rows and
  // it stays at 0. click_bank_page relies on this value and does not clamp again.
  window.vault_scroll_row = std::clamp(window.vault_scroll_row, 0, std::max(0, rows - kRowsShown));

  const int gx = grid_left(x, width);
  const int gy = y + kGridTop;
  for (int i = 0; i < kColumns * kRowsShown; ++i) {
    const int index = window.vault_scroll_row * kColumns + i;
    // The last row may be short: 25 slots leave 7 in the third row. Indices only grow here, so the
    // first one past the capacity ends the grid.
    if (index >= capacity) break;
    const int sx = gx + kPitch * (i % kColumns);
    const int sy = gy + kPitch * (i / kColumns);
    const bool selected = index == window.selected_vault_slot;
    const bool hovered = guild_form::hit(mx, my, sx, sy, kSlot, kSlot);
    // Selection takes precedence over hovering, and an empty slot can be selected and highlighted
    // as well.
    guild_form::fill(sx, sy, kSlot, kSlot, selected ? kSelectedFill : hovered ? kHoveredFill : kSlotFill);
    guild_form::outline(sx, sy, kSlot, kSlot, selected ? guild_palette::kTitle : guild_palette::kOutline);
    const GuildVaultSlot& slot = state->vault[static_cast<std::size_t>(index)];
    if (slot.occupied == 0) continue;
    draw_sprite(window, slot, sx + 16, sy + 20);
    if (slot.amount > 1) {
      const std::string amount = format_short_number(window.game, static_cast<std::uint64_t>(slot.amount));
      // The amount sits 12 above the slot and overlaps the row above. That row is already drawn,
      // so the text stays on top.
      guild_form::text_at(sx + (kSlot - text_width(amount)) / 2, sy - 12, amount, guild_palette::kBrightText);
    }
  }
  if (rows > kRowsShown) {
    // The thumb's share of the track is the shown share of the rows: 12 rows give 134 * 4 / 12 =
    // 44. It then has 90 to travel, so scroll 4 of 8 places it 45 down. The surrounding test also
    // keeps the divisor rows - kRowsShown above zero.
    const int thumb = std::max(10, kTrackHeight * kRowsShown / rows);
    guild_form::fill(gx + 308, gy, 5, kTrackHeight, guild_palette::kListRow);
    guild_form::fill(gx + 309, gy + (kTrackHeight - thumb) * window.vault_scroll_row / (rows - kRowsShown), 3, thumb,
                     guild_palette::kTitle);
  }

  guild_form::separator(x + 8, gy + 140, width - 16);
  guild_form::separator(x + 8, gy + 141, width - 16);
  const int box_top = gy + 146;
  // Ends 38 above the window's bottom, 6 above the leadership's buttons.
  const int box_height = y + height - 38 - box_top;
  guild_form::fill(x + 8, box_top, width - 16, box_height, guild_palette::kListRow);
  guild_form::outline(x + 8, box_top, width - 16, box_height, guild_palette::kOutline);
  const GuildVaultSlot* chosen = selected_item(window, *state);
  if (chosen == nullptr) {
    guild_form::text_at(x + (width - text_width(texts::kVaultPick)) / 2, box_top + box_height / 2 - 7, texts::kVaultPick, kPickText);
  } else {
    draw_details(window, *chosen, x, gy);
  }

  if (!leads(window)) return;
  const int buttons_top = y + height - 32;
  // Shown under the same conditions that click_bank_page tests; the two rectangles must stay
  // equal.
  if (chosen != nullptr) guild_form::button(x + width / 2 - 80, buttons_top, 100, 22, texts::kVaultWithdraw, mx, my);
  guild_form::button(x + width / 2 + 30, buttons_top, 50, 22, texts::kVaultLog, mx, my);
  // The daily count appears for rank 2 alone, the lowest leading rank. Reaching the limit changes
  // the colour of the text and nothing else on this page.
  if (own_rank(window) == kLeadershipRanks) {
    const int done = state->withdrawals_today;
    guild_form::text_at(x + 8, y + height - 46, format_fields(texts::kVaultWithdrawals, {done, kWithdrawalLimit}),
                        done >= kWithdrawalLimit ? kLimitReached : guild_palette::kDimText);
  }
}

// Returns true when the click was used. The first click on a slot selects it; a second one
// withdraws the item if the player leads and the slot is occupied, and otherwise clears the
// selection. The grid is walked with the same positions and the same scroll as in drawing.
bool click_bank_page(DialogBox_GuildMenu& window, int x, int y, int width, int height, int mx, int my) {
  const GuildState* state = window.guild_state();
  if (state == nullptr) return false;
  const int capacity = guild_bank_capacity(state->upgrade_levels[guild_upgrade::kWarehouse]);
  const int gx = grid_left(x, width);
  const int gy = y + kGridTop;
  for (int i = 0; i < kColumns * kRowsShown; ++i) {
    const int index = window.vault_scroll_row * kColumns + i;
    if (index >= capacity) break;
    // A click in the 2-wide gap between slots matches none of them and goes on to the buttons.
    if (!guild_form::hit(mx, my, gx + kPitch * (i % kColumns), gy + kPitch * (i / kColumns), kSlot, kSlot)) continue;
    if (index != window.selected_vault_slot) {
      window.selected_vault_slot = index;
    } else if (leads(window) && state->vault[static_cast<std::size_t>(index)].occupied != 0) {
      withdraw(window, index);
    } else {
      window.selected_vault_slot = -1;
    }
    return true;
  }
  const int buttons_top = y + height - 32;
  // selected_item also guarantees that the index passed to withdraw is in range and its slot
  // occupied.
  if (leads(window) && selected_item(window, *state) != nullptr &&
      guild_form::hit(mx, my, x + width / 2 - 80, buttons_top, 100, 22)) {
    withdraw(window, window.selected_vault_slot);
    return true;
  }
  if (!leads(window)) return false;
  if (guild_form::hit(mx, my, x + width / 2 + 30, buttons_top, 50, 22)) {
    open_bank_log(window);
    return true;
  }
  return false;
}
