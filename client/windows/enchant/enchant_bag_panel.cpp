// The enchanting window's material bag: the grid of one family's counts with
// its "+" column, the family tabs, "Deposit All", a cell's context menu and
// tooltip, and the material upgrade confirmation.
#include <algorithm>
#include <array>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "client/core/game.h"
#include "client/render/backend.h"
#include "client/render/rgba_word.h"
#include "client/render/color_rules.h"
#include "client/render/text/prepared_text.h"
#include "client/render/text/styled_text.h"
#include "client/render/screen_layout.h"
#include "client/ui/skin/skin_controls.h"
#include "client/windows/enchant/dialog_box_enchant.h"
#include "client/windows/enchant/enchant_drawing.h"
#include "client/windows/enchant/enchant_texts.h"
#include "client/windows/items/item_texts.h"
#include "client/world/player/player_record.h"

namespace {

namespace d = enchant_draw;
namespace t = enchant_text;
using item_text::fill;
using qm::shared::render::rgba;

// Added to the left edge of the family tabs while the slaying family is shown. Drawing and click
// handling both add it, so a tab is hit where it is drawn.
constexpr int kSlayingTabShift = 33;
constexpr int kTabLeft = 59;
constexpr int kTabStep = 128;
constexpr int kTabY = 33;
constexpr int kTabW = 124;
constexpr int kTabH = 23;
// The hot zone starts 3 pixels above the drawn tab (30 against 33) and ends at its bottom edge, 33
// + 23 = 56.
constexpr int kTabHotTop = 30;
constexpr int kTabHotBottom = 56;
constexpr int kTabFont = -1;
constexpr int kTabSize = 19;
constexpr std::uint32_t kFamilyColours[3] = {0xFFDC783Cu, 0xFF288CC8u, 0xFF4646BEu};

constexpr int kGridX = 4;
constexpr int kHeaderY = 68;
constexpr int kHeaderH = 18;
constexpr int kRowsY = 88;
constexpr int kRowH = 18;
constexpr int kNameX = 10;
constexpr int kCellsX = 104;
constexpr int kCellW = 22;
constexpr int kPlusW = 16;
// Grid width besides the count cells: the name column, kCellsX - kGridX = 100, plus the 16 of the
// "+" column. Change it together with those three constants.
constexpr int kGridExtra = 116;
constexpr std::uint32_t kGridFrame = 0xC81E3C50u;
// The grid's colours as the renderer takes them.
using Rgba = qm::shared::render::RgbaColor;
constexpr Rgba kHeaderFillColour = rgba(0xDC28231Eu);
constexpr Rgba kHeaderTextColour = rgba(0xFFDC783Cu);
constexpr Rgba kEvenRowColour = rgba(0x641E1C19u);
constexpr Rgba kCellHoverColour = rgba(0xA037463Cu);
constexpr Rgba kPlusHoverColour = rgba(0x24FFA858u);
constexpr Rgba kPlusHotColour = rgba(0xFFFFD87Eu);
constexpr Rgba kGridFrameColour = rgba(kGridFrame);
constexpr Rgba kRowLineColour = rgba(d::kRowLine);
constexpr Rgba kNameColour = rgba(d::kText);
// Indexed by count_step, so it needs one colour for each step from 0 to 4.
constexpr Rgba kCountColours[5] = {rgba(0xB43C3C3Cu), rgba(0xFFDC783Cu), rgba(0xFFF08C50u), rgba(0xFFFFA064u),
                                   rgba(0xFFFFB482u)};

constexpr int kHintY = 104;
constexpr int kDepositY = 138;
constexpr int kDepositX = 179;
constexpr int kSlayingDepositX = 212;
constexpr int kDepositW = 140;
constexpr int kDepositH = 22;

constexpr int kMenuHeader = 24;
constexpr int kMenuEntryTop = 25;
constexpr int kMenuEntryStep = 22;
constexpr int kMenuEntryW = 154;
constexpr int kMenuEntryH = 20;
// The clickable band is 110 pixels, exactly five steps of 22, so the 2 pixel gaps between the
// drawn entries also belong to an entry.
constexpr int kMenuEntriesTop = 24;
constexpr int kMenuEntriesBottom = 134;
constexpr int kMenuEntries = 5;
constexpr int kUpgradeModeEvery = 2;

constexpr int kTipW = 300;
constexpr int kTipH = 56;
constexpr std::uint32_t kTipFill = 0xFF0C0808u;
constexpr int kThousand = 1000;

// Steps at 1, 3, 6 and 11.
int count_step(int count) {
  // Each threshold passed adds one: 7 passes the first three and gives 3. Zero and negative counts
  // give 0, and the result never exceeds 4.
  return static_cast<int>(count > 0) + static_cast<int>(count > 2) + static_cast<int>(count > 5) +
         static_cast<int>(count > 10);
}

// The count as the grid shows it, "{}" or "{}k" from a thousand, in the
// colour of its step. 0..999 and 1k..32k are made once into one small table
// of both, as 306 counts are drawn a frame.
constexpr int kLabelledThousands = 32;
// 1032 entries: indexes 0..999 hold the plain numbers, 1000..1031 hold "1k" to "32k".
constexpr std::uint32_t kCountEntries = kThousand + kLabelledThousands;  // then 1k at kThousand
struct CountEntry {
  // The longest labels, such as "999" and "32k", take four bytes with the terminator. With the
  // step byte an entry fills 8 bytes.
  char text[7];
  std::uint8_t step;
};
using CountTable = std::array<CountEntry, kCountEntries>;
const CountTable& count_table() {
  // Built on the first call and constant afterwards, so pointers to its labels stay valid for the
  // rest of the run.
  static const CountTable table = [] {
    CountTable out{};
    for (int c = 0; c < kThousand; ++c) {
      std::snprintf(out[static_cast<std::size_t>(c)].text, sizeof out[0].text, "%d", c);
      out[static_cast<std::size_t>(c)].step = static_cast<std::uint8_t>(count_step(c));
    }
    for (int k = 1; k <= kLabelledThousands; ++k) {
      // 1k lands at index 1000, right after "999", and 32k at 1031, the last entry. shown_count
      // computes the same index and must change with it.
      CountEntry& entry = out[static_cast<std::size_t>(kThousand - 1 + k)];
      std::snprintf(entry.text, sizeof entry.text, "%dk", k);
      entry.step = static_cast<std::uint8_t>(count_step(k * kThousand));
    }
    return out;
  }();
  return table;
}
// Owns nothing: the text points into the table or into the caller's spare buffer, so it must be
// used before the next shown_count call that shares that buffer.
struct ShownCount {
  const char* text;
  const Rgba* colour;
};
ShownCount shown_count(const CountTable& table, int count, char (&spare)[16]) {
  // As unsigned, a negative count becomes huge and falls past the table without a test of its own:
  // -1 gives index 999 + 4294967.
  const auto u = static_cast<std::uint32_t>(count);
  // 999 stays 999; 1500 gives 999 + 1 = 1000, "1k"; 32999 gives 1031, "32k"; 33000 gives 1032, the
  // first index outside the table.
  const std::uint32_t at = u < kThousand ? u : kThousand - 1 + u / kThousand;
  if (at < kCountEntries) [[likely]] {
    const CountEntry& entry = table[at];
    return {entry.text, &kCountColours[entry.step]};
  }
  // Reached only by counts from 33000 up, shortened to thousands, and by negative ones, written in
  // full. The 16 bytes of spare hold any int with its sign.
  if (count >= kThousand) {
    std::snprintf(spare, sizeof spare, "%dk", count / kThousand);
  } else {
    std::snprintf(spare, sizeof spare, "%d", count);
  }
  return {spare, &kCountColours[count_step(count)]};
}

// The small plus of a row's "+" column, centred in its cell.
void draw_plus(qm::shared::render::IRenderer& renderer, int cx, int cy, const Rgba& colour) {
  // Takes the renderer by reference, so the caller tests it for null first.
  renderer.draw_line(cx - 3, cy, cx + 4, cy, &colour, false);
  renderer.draw_line(cx, cy - 3, cx, cy + 4, &colour, false);
}

}  // namespace

// Covers the rows from the name column through the "+" column, without the level header. The right
// and bottom edges are exclusive: with 10 columns x runs from 4 to 339 inside the bag.
bool DialogBox_Enchant::over_bag_grid(int mx, int my) const {
  const Box b = bag_box();
  return mx >= b.x + kGridX && mx < b.x + kGridExtra + 4 + kCellW * bag_columns() && my >= b.y + kRowsY &&
         my < b.y + kRowsY + kRowH * bag_rows();
}

// Shared by the menu's drawing and its click handling, so an entry shown dim is also refused when
// clicked.
bool DialogBox_Enchant::cell_can_upgrade(int kind, int level) const {
  return enchant::can_upgrade(bag_tab, level, material_count(bag_tab, kind, level));
}

void DialogBox_Enchant::draw_bag_panel(int mx, int my) {
  const Box b = bag_box();
  d::window_frame(b.x, b.y, b.w, b.h, t::kBagTitle, kHeaderHeight, mx, my);
  auto* renderer = qm::shared::render::get_renderer();
  const int a = b.x + (bag_tab == enchant::kSlayingFamily ? kSlayingTabShift : 0);
  for (int i = 0; i < enchant::kFamilies; ++i) {
    const int tx = a + kTabLeft + kTabStep * i;
    const bool hot = mx >= tx && mx < tx + kTabW && my >= b.y + kTabHotTop && my < b.y + kTabHotBottom;
    if (i == bag_tab || hot) {
      // Drawn before the label so that the text lies over the glow. The last argument is true for
      // a tab that is only hovered and false for the selected one.
      draw_tab_glow(renderer, static_cast<float>(tx + kTabW / 2),
                    static_cast<float>(d::text_width(t::kFamilyTabs[i], kTabSize, kTabFont)),
                    static_cast<float>(b.y + kTabY), kTabH, i != bag_tab);
    }
    const std::uint32_t colour = i == bag_tab ? kFamilyColours[i] : hot ? d::kText : d::kDim;
    d::text_in(tx, b.y + kTabY, kTabW, kTabH, t::kFamilyTabs[i], colour, d::kCentreBoth, kTabSize, kTabFont);
  }
  // 121 is kTabLeft + kTabW / 2 = 59 + 62, the middle of the first tab, so the arrow is centred on
  // the selected one.
  draw_tab_arrow(renderer, static_cast<float>(a + 121 + kTabStep * bag_tab), static_cast<float>(b.y + kTabY), kTabH);
  draw_bag_grid(b.x, b.y, mx, my);
  const int rows = bag_rows();
  // Everything below the grid is offset by the row count: the hint starts 16 pixels under the last
  // row, as kRowsY is 88 and kHintY 104, and the deposit button 50 under it.
  d::text_in(b.x + 10, b.y + rows * kRowH + kHintY, b.w - 20, 14, t::kDepositHint, d::kText, d::kCentre);
  d::text_in(b.x + 10, b.y + rows * kRowH + kHintY + 16, b.w - 20, 14, t::kDepositWarning, d::kDim, d::kCentre);
  const int deposit_x = b.x + (bag_tab == enchant::kSlayingFamily ? kSlayingDepositX : kDepositX);
  d::button(deposit_x, b.y + rows * kRowH + kDepositY, kDepositW, kDepositH, t::kDepositAll, mx, my);
}

// Besides drawing, it records what the mouse is over in hover_kind, hover_level and
// hover_plus_kind, which draw_cell_tooltip relies on for its cell. It sets them only on a hit and
// never clears them here.
void DialogBox_Enchant::draw_bag_grid(int bx, int by, int mx, int my) {
  const int rows = bag_rows();
  const int columns = bag_columns();
  const int grid_w = kCellW * columns + kGridExtra;
  const int plus_x = bx + kCellsX + kCellW * columns;
  const int grid_bottom = by + kRowsY + kRowH * rows;
  // 306 counts, 17 names and some 70 lines a frame: the font and the
  // renderer are looked up once, and every colour is made at compile time.
  auto* renderer = qm::shared::render::get_renderer();
  const auto font = qm::shared::text::prepare_font(0);
  const CountTable& table = count_table();
  // The face takes the counts directly while no colour hook is set; the
  // labels are never empty.
  qm::shared::text::ITextRenderer* const direct =
      qm::shared::render::color_hook == nullptr ? font.face : nullptr;
  // One buffer serves every cell: each label is drawn before the next shown_count call can
  // overwrite it.
  char spare[16];
  if (renderer != nullptr) renderer->fill_rect(bx + kGridX, by + kHeaderY, grid_w, kHeaderH, &kHeaderFillColour);
  qm::shared::text::draw_prepared_text_in_rect(font, bx + 78, by + 70, 24, 14, t::kLevelHeader, kHeaderTextColour,
                                               d::kTextSize, d::kRight);
  // Levels are counted from 0 in the code and from 1 on screen, hence j + 1. Only the label of
  // shown_count is used; its colour gives way to the header's.
  for (int j = 0; j < columns; ++j) {
    qm::shared::text::draw_prepared_text_in_rect(font, bx + kCellsX + kCellW * j, by + 70, kCellW, 14,
                                                 shown_count(table, j + 1, spare).text, kHeaderTextColour, d::kTextSize,
                                                 d::kCentre);
  }
  qm::shared::text::draw_prepared_text_in_rect(font, plus_x, by + 70, kPlusW, 14, t::kPlus, kHeaderTextColour,
                                               d::kTextSize, d::kCentre);
  for (int r = 0; r < rows; ++r) {
    const int top = by + kRowsY + kRowH * r;
    if (renderer != nullptr) {
      if (r % 2 == 0) renderer->fill_rect(bx + kGridX, top, grid_w, kRowH, &kEvenRowColour);
      renderer->draw_line(bx + kGridX, top, bx + kGridX + grid_w, top, &kRowLineColour, false);
    }
    qm::shared::text::draw_prepared_text_in_rect(font, bx + kNameX, top + 3, 88, 14, enchant::kind_name(bag_tab, r),
                                                 kNameColour, d::kTextSize, d::kLeft);
    // The row is fetched once instead of calling material_count for each cell. Without a game or
    // player the span is empty and the whole row shows zeros.
    const std::span<const std::int32_t> counts =
        game != nullptr && game->player != nullptr ? enchant::material_row(*game->player, bag_tab, r)
                                                   : std::span<const std::int32_t>{};
    // The one cell of the row under the mouse, found once for the row.
    const int hovered = d::over(mx, my, bx + kCellsX, top, kCellW * columns, kRowH) ? (mx - bx - kCellsX) / kCellW : -1;
    // The highlight is filled before the counts are drawn, so it lies beneath the digits. A mouse
    // 50 pixels right of the first cell gives 50 / 22 = 2, which the player sees as level 3.
    if (hovered >= 0) {
      if (renderer != nullptr) {
        renderer->fill_rect(bx + kCellsX + kCellW * hovered, top, kCellW, kRowH, &kCellHoverColour);
      }
      hover_kind = r;
      hover_level = hovered;
    }
    // Digits are not translated: the short way past the hook, one call a
    // cell with nothing else between the calls. Cells past the row's
    // counts show 0.
    const int counted = std::min(columns, static_cast<int>(counts.size()));
    if (direct != nullptr) {
      int cx = bx + kCellsX;
      for (int j = 0; j < counted; ++j, cx += kCellW) {
        const ShownCount shown = shown_count(table, counts[static_cast<std::size_t>(j)], spare);
        direct->draw_in_rect(cx, top + 3, kCellW, 14, shown.text, shown.colour, d::kCentre, d::kTextSize, false);
      }
      // Goes on from the cx the first loop left, so the two loops together fill every column once.
      for (int j = counted; j < columns; ++j, cx += kCellW) {
        direct->draw_in_rect(cx, top + 3, kCellW, 14, table[0].text, &kCountColours[0], d::kCentre, d::kTextSize,
                             false);
      }
    } else {
      // With a colour hook set, or no face, the counts take the prepared text path like the other
      // labels, and missing cells pass through shown_count as 0.
      for (int j = 0; j < columns; ++j) {
        const ShownCount shown = shown_count(table, j < counted ? counts[static_cast<std::size_t>(j)] : 0, spare);
        qm::shared::text::draw_prepared_text_in_rect(font, bx + kCellsX + kCellW * j, top + 3, kCellW, 14, shown.text,
                                                     *shown.colour, d::kTextSize, d::kCentre);
      }
    }
    const bool plus_hot = d::over(mx, my, plus_x, top, kPlusW, kRowH);
    if (plus_hot) {
      // Inset by one pixel on each side of the 16 by 18 cell, which leaves the grid lines around
      // it visible.
      if (renderer != nullptr) renderer->fill_rect(plus_x + 1, top + 1, 14, 16, &kPlusHoverColour);
      hover_plus_kind = r;
    }
    if (renderer != nullptr) {
      draw_plus(*renderer, plus_x + kPlusW / 2, top + kRowH / 2, plus_hot ? kPlusHotColour : kHeaderTextColour);
    }
  }
  // Only lines remain from here on. They come after all rows so that the stripes and hover fills
  // cannot cover them.
  if (renderer == nullptr) return;
  // The lines left of every cell and of the "+" column, one per column over all rows.
  for (int j = 0; j <= columns; ++j) {
    const int cx = bx + kCellsX + kCellW * j;
    renderer->draw_line(cx, by + kRowsY, cx, grid_bottom, &kRowLineColour, false);
  }
  renderer->draw_rect(bx + kGridX, by + kRowsY, grid_w, kRowH * rows, &kGridFrameColour, 1);
}

// Returns false only for a click outside the bag. Inside, every click is consumed, even on an
// empty spot, so it does not pass on to whatever is handled next.
bool DialogBox_Enchant::click_bag(int mx, int my) {
  const Box b = bag_box();
  if (!b.has(mx, my)) return false;
  if (d::over_close(b.x, b.y, b.w, kHeaderHeight, mx, my)) {
    sound(kClickSound);
    hide_bag();
    return true;
  }
  const int a = b.x + (bag_tab == enchant::kSlayingFamily ? kSlayingTabShift : 0);
  for (int i = 0; i < enchant::kFamilies; ++i) {
    const int tx = a + kTabLeft + kTabStep * i;
    if (mx >= tx && mx < tx + kTabW && my >= b.y + kTabHotTop && my < b.y + kTabHotBottom) {
      // An open menu or upgrade box keeps only a kind and a level and takes its family from
      // bag_tab. Left open across a switch, it would act on another family's material, so both
      // close here.
      bag_tab = i;
      menu_open = 0;
      upgrade_open = 0;
      upgrade_all = 0;
      upgrade_every = 0;
      sound(kClickSound);
      return true;
    }
  }
  const int rows = bag_rows();
  const int deposit_x = b.x + (bag_tab == enchant::kSlayingFamily ? kSlayingDepositX : kDepositX);
  if (d::over(mx, my, deposit_x, b.y + rows * kRowH + kDepositY, kDepositW, kDepositH)) {
    send_command(kDepositCommand, 0, 0, 0);
    sound(kPlaceSound);
    return true;
  }
  const int columns = bag_columns();
  // The test is needed because integer division rounds toward zero: a click 5 pixels above the
  // rows would give -5 / 18 = 0 and count as the first row.
  const int row = my >= b.y + kRowsY ? (my - (b.y + kRowsY)) / kRowH : -1;
  if (row < 0 || row >= rows) return true;
  const int plus_x = b.x + kCellsX + kCellW * columns;
  if (mx >= plus_x && mx < plus_x + kPlusW) {
    // The "+" asks for an upgrade of the whole kind, so no cell is involved and the level is just
    // set to 0. Nothing is sent until the player confirms.
    upgrade_open = 1;
    upgrade_every = 1;
    upgrade_all = 0;
    upgrade_kind = row;
    upgrade_level = 0;
    sound(kClickSound);
    return true;
  }
  if (mx < b.x + kCellsX || mx >= plus_x) return true;
  // The checks above keep mx within the cells, so the level is at least 0 and below the column
  // count.
  const int level = (mx - (b.x + kCellsX)) / kCellW;
  // An empty cell opens no menu, but the click still counts as handled.
  if (material_count(bag_tab, row, level) < 1) return true;
  menu_open = 1;
  menu_kind = row;
  menu_level = level;
  menu_x = mx;
  menu_y = my;
  sound(kClickSound);
  return true;
}

void DialogBox_Enchant::draw_context_menu(int mx, int my) {
  const Box m = menu_box();
  const std::string title = fill(t::kMenuTitle, {enchant::kind_name(bag_tab, menu_kind), std::to_string(menu_level + 1)});
  d::window_frame(m.x, m.y, m.w, m.h, title.c_str(), kMenuHeader, mx, my);
  const int count = material_count(bag_tab, menu_kind, menu_level);
  const bool upgradable = cell_can_upgrade(menu_kind, menu_level);
  for (int i = 0; i < kMenuEntries; ++i) {
    const int ey = m.y + kMenuEntryTop + kMenuEntryStep * i;
    // The first two entries withdraw and need at least one piece, the next two upgrade and need
    // enough for it, and the last is always enabled. The count is read each frame, so entries dim
    // if the material goes while the menu is open.
    const bool enabled = i <= 1 ? count > 0 : i <= 3 ? upgradable : true;
    const bool hot = enabled && d::over(mx, my, m.x + 3, ey, kMenuEntryW, kMenuEntryH);
    if (hot) d::fill(m.x + 3, ey, kMenuEntryW, kMenuEntryH, d::kRowHover);
    if (i > 0) d::line(m.x + 3, ey - 1, m.x + 3 + kMenuEntryW, ey - 1, d::kRowLine);
    const std::uint32_t colour = !enabled ? d::kDim : hot ? d::kGreen : d::kText;
    d::text_in(m.x + 3, ey, kMenuEntryW, kMenuEntryH, t::kMenuEntries[i], colour, d::kCentreBoth);
  }
}

bool DialogBox_Enchant::click_context_menu(int mx, int my) {
  const Box m = menu_box();
  // Any click closes the menu, also one beside it or on a disabled entry. menu_kind and menu_level
  // keep their values, since the code below still reads them.
  menu_open = 0;
  if (d::over_close(m.x, m.y, m.w, kMenuHeader, mx, my)) {
    sound(kClickSound);
    return true;
  }
  if (!d::over(mx, my, m.x, m.y + kMenuEntriesTop, m.w, kMenuEntriesBottom - kMenuEntriesTop)) return true;
  // A click 70 pixels below the menu's top gives (70 - 24) / 22 = 2, the third entry.
  const int entry = (my - (m.y + kMenuEntriesTop)) / kMenuEntryStep;
  // Counted again at the click, because the material may have changed since the menu was opened.
  const int count = material_count(bag_tab, menu_kind, menu_level);
  if (entry <= 1) {
    if (count < 1) return true;
    // The third value packs the entry above the low 8 bits and the zero-based level in them: entry
    // 1 at level index 4 sends 256 + 4 = 260. Nothing is taken from the bag here; the request only
    // asks for it.
    send_command(kWithdrawCommand, bag_tab, menu_kind, 256 * entry + menu_level);
    sound(kPlaceSound);
  } else if (entry <= 3) {
    if (!cell_can_upgrade(menu_kind, menu_level)) return true;
    upgrade_open = 1;
    // Entry 2 upgrades everything in the cell, entry 3 a single piece. This only fills in the
    // confirmation; click_upgrade_confirm sends the request.
    upgrade_all = entry == 2 ? 1 : 0;
    upgrade_every = 0;
    upgrade_kind = menu_kind;
    upgrade_level = menu_level;
    sound(kClickSound);
  } else {
    // The last entry does nothing more, as the menu is already closed.
    sound(kClickSound);
  }
  return true;
}

void DialogBox_Enchant::draw_upgrade_confirm(int mx, int my) {
  const Box b = upgrade_confirm_box();
  d::window_frame(b.x, b.y, b.w, b.h, t::kUpgradeTitle, kHeaderHeight, mx, my);
  const char* name = enchant::kind_name(bag_tab, upgrade_kind);
  // The whole-kind form names no cost, since each level has its own; the other form shows the cost
  // for the one chosen level.
  if (upgrade_every != 0) {
    d::text_in(b.x + 12, b.y + 38, 256, 14, fill(t::kUpgradeEvery, {name, enchant::family_word(bag_tab)}), d::kText,
               d::kLeft);
    d::text_in(b.x + 12, b.y + 58, 256, 14, t::kEachLevelFeeds, d::kGreen, d::kLeft);
  } else {
    d::text_in(b.x + 12, b.y + 38, 256, 14, upgrade_all != 0 ? t::kUpgradeAllHere : t::kUpgradeOneHere, d::kText,
               d::kLeft);
    d::text_in(b.x + 12, b.y + 58, 256, 14,
               fill(t::kUpgradeCosts, {std::to_string(enchant::upgrade_cost(bag_tab, upgrade_level)),
                                       std::to_string(upgrade_level + 1), name}),
               d::kGreen, d::kLeft);
  }
  // Both button rectangles are repeated as numbers in click_upgrade_confirm and must be changed
  // there too. They sit evenly in the 280 width: 40 + 90 + 20 + 90 + 40.
  d::button(b.x + 40, b.y + 94, 90, 24, t::kYes, mx, my);
  d::button(b.x + 150, b.y + 94, 90, 24, t::kNo, mx, my);
}

// Returns true for every click, so while it handles the input nothing beneath the box reacts. The
// close button counts as No.
bool DialogBox_Enchant::click_upgrade_confirm(int mx, int my) {
  const Box b = upgrade_confirm_box();
  const bool yes = d::over(mx, my, b.x + 40, b.y + 94, 90, 24);
  const bool no = d::over(mx, my, b.x + 150, b.y + 94, 90, 24) || d::over_close(b.x, b.y, b.w, kHeaderHeight, mx, my);
  if (!yes && !no) return true;
  if (yes) {
    // upgrade_every wins over upgrade_all: 2 stands for the whole kind, 1 for all of one cell, 0
    // for a single upgrade.
    const int mode = upgrade_every != 0 ? kUpgradeModeEvery : upgrade_all != 0 ? 1 : 0;
    const int level = upgrade_every != 0 ? 0 : upgrade_level;
    // Packed like the withdraw request: all of level index 3 sends 256 + 3 = 259, and the whole
    // kind sends 512, its level being 0.
    send_command(kUpgradeCommand, bag_tab, upgrade_kind, 256 * mode + level);
    sound(kPlaceSound);
  } else {
    sound(kClickSound);
  }
  // The kind and level may stay behind, because both places that open this box set them anew.
  upgrade_open = 0;
  upgrade_all = 0;
  upgrade_every = 0;
  return true;
}

// Needs hover_kind and hover_level to name a real cell, as draw_bag_grid sets them.
void DialogBox_Enchant::draw_cell_tooltip(int mx, int my) {
  const auto& screen = qm::shared::render::get_screen_layout();
  int tx = mx + 16;
  int ty = my - 64;
  // 316 is the 16 pixel offset plus kTipW. On a screen 1024 wide, a mouse at 800 would reach 1116,
  // so the tooltip moves left to 724.
  if (mx + 316 > screen.logical_width) tx = screen.logical_width - kTipW;
  // Normally the box ends 8 pixels above the mouse (64 - 56). Too near the top it flips to 20
  // pixels below it: at my = 40, -24 becomes 60.
  if (ty < 0) ty += 84;
  d::fill(tx, ty, kTipW, kTipH, kTipFill);
  d::frame(tx, ty, kTipW, kTipH, kGridFrame);
  const int count = material_count(bag_tab, hover_kind, hover_level);
  const char* name = enchant::kind_name(bag_tab, hover_kind);
  const int shown_level = hover_level + 1;
  // The highlight colour needs both a level within the shard levels and one that reaches the
  // kind's highlight level.
  const bool epic = shown_level <= enchant::kShardLevels && shown_level >= enchant::highlight_level(bag_tab, hover_kind);
  d::text_in(tx + 6, ty + 5, 288, 14, fill(t::kCellCount, {name, std::to_string(shown_level), std::to_string(count)}),
             epic ? d::kEpic : d::kText, d::kLeft);
  const int cap = enchant::enchant_stat_cap(bag_tab, hover_kind);
  const enchant::LevelRange range = enchant::enchant_level_range(bag_tab, hover_kind, hover_level);
  // Both ends are held to the stat's cap. With a cap of 8, a range of 5 to 9 reads as 5 to 8,
  // while one starting at 8 or above leaves nothing to raise and shows the cap text instead.
  const int low = std::min(range.low, cap);
  const std::string raises = low < cap ? fill(t::kRaises, {name, std::to_string(low), std::to_string(std::min(range.high, cap))})
                                       : fill(t::kCaps, {name, std::to_string(cap)});
  d::text_in(tx + 6, ty + 21, 288, 14, raises, d::kBlue, d::kLeft);
  // A cost of 0 or less marks the last level. Otherwise hover_level + 2 is the next level as
  // shown: index 3 is level 4 on screen and makes one of level 5.
  const int cost = enchant::upgrade_cost(bag_tab, hover_level);
  d::text_in(tx + 6, ty + 37, 288, 14,
             cost > 0 ? fill(t::kMakesOne, {std::to_string(cost), std::to_string(hover_level + 2)})
                      : std::string(t::kMaximumLevel),
             d::kGreen, d::kLeft);
}
