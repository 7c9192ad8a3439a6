// The NPCs tab's Drops sub-tab: the selected type's drop table grouped by
// tier, items added from a search, cells typed in place and entries removed
// behind a second click. Every change is a request; the server's answer
// brings the whole table back, so nothing is changed locally.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <set>
#include <string>

#include "client/base/logger.h"
#include "client/gm/tester_menu/dialog_box_tester_menu.h"
#include "client/gm/tester_menu/npc_drop_messages.h"
#include "client/gm/tester_menu/npc_drop_texts.h"
#include "client/gm/tester_menu/tester_kit.h"
#include "client/gm/tester_menu/npc_texts.h"
#include "client/gm/tester_menu/tester_texts.h"
#include "client/render/text/font_table.h"
#include "client/render/text/styled_text.h"
#include "client/ui/title_text.h"
#include "client/windows/bounties/lower_copy.h"

using namespace tester_menu;

namespace {

// Shows one drop table and turns clicks and typing into drop requests. Requests leave through
// send_drop_op or fetch_drop_table, and apply_drop_table puts a successful reply into
// npc_drop_view, which draw_drops reads at the next draw. Rows, cells and remove marks are
// addressed by their index in view.entries. Because a reply may reorder that list, an open cell
// and an armed removal are found again by item and tier. One cell can be open at a time, and
// opening another commits it first.
constexpr int kTitleFont = -3;
constexpr int kBodyFont = -4;
constexpr std::uint8_t kLeft = 4;
constexpr std::uint8_t kCentred = 5;
constexpr std::uint8_t kRight = 6;

constexpr std::uint8_t kDoneLineColour = 1;
constexpr std::uint8_t kHintLineColour = 16;
constexpr std::uint8_t kFailedLineColour = 40;

constexpr int kSearchMaxLength = 24;
// Nine digits fit an i32. A cell that starts with a longer server value can still exceed this,
// which is why read_cell_value has its own limit.
constexpr int kCellMaxLength = 9;
constexpr char kDigits[] = "0123456789";
// A search shorter than this lists nothing: one letter matches most items.
constexpr std::size_t kSearchMinimum = 2;
constexpr int kMostResults = 8;
constexpr int kNewWeight = 100;

constexpr int kTierHeaderHeight = 18;
constexpr int kRowHeight = 20;
constexpr int kWheelStep = 60;
constexpr char kRemoveKeyPrefix[] = "drop";
constexpr char kReplyLog[] = "[gm] drop table reply too short: ";

constexpr std::uint32_t kSharedColour = rgba(255, 210, 122, 255);
constexpr std::uint32_t kArmedColour = rgba(255, 138, 120, 255);

// Leading digits; past the i32 range the largest value.
std::int32_t read_cell_value(const std::string& text) {
  // The 64-bit total is tested after each digit, so it cannot overflow itself. "12a3" gives 12, an
  // empty text gives 0, and "9999999999" gives INT32_MAX.
  std::int64_t v = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') break;
    v = v * 10 + (c - '0');
    if (v > INT32_MAX) return INT32_MAX;
  }
  return static_cast<std::int32_t>(v);
}

// Columns count from 1: weight, minimum, and the maximum for any other number.
std::int32_t cell_value(const DropEntry& e, int column) {
  if (column == 1) return e.weight;
  if (column == 2) return e.min_count;
  return e.max_count;
}

bool same_drop(const DropEntry& a, const DropEntry& b) {
  // Weight and counts are left out on purpose of the match: an entry whose numbers were changed is
  // still the same entry.
  return a.item_id == b.item_id && a.tier == b.tier;
}

// The position of an entry equal to `e` in item and tier, `hint` first.
int find_drop(const std::vector<DropEntry>& entries, const DropEntry& e, int hint) {
  const int n = static_cast<int>(entries.size());
  // Trying the hint first keeps the row when the list holds the same item twice in one tier; a
  // plain search would jump to the first. A hint of -1 skips this step.
  if (hint >= 0 && hint < n && same_drop(entries[static_cast<std::size_t>(hint)], e)) return hint;
  for (int k = 0; k < n; ++k) {
    if (same_drop(entries[static_cast<std::size_t>(k)], e)) return k;
  }
  return -1;
}

std::string percentage_text(std::int32_t weight, std::int64_t sum) {
  // Entries without weight never drop, whatever sign the server gave them.
  const double p = sum < 1 || weight < 1 ? 0.0 : static_cast<double>(weight) * 100.0 / sum;
  char buffer[32];
  // Small shares get a second decimal so they do not shrink to zero: weight 1 of 400 shows 0.25%,
  // 100 of 300 shows 33.3%.
  std::snprintf(buffer, sizeof buffer, p < 1.0 ? "%.2f%%" : "%.1f%%", p);
  return buffer;
}

// Whole characters only: a cut never leaves half of one.
void cut_to_bytes(std::string& text, int count) {
  // Steps back while the first byte to be cut off is a UTF-8 continuation byte. For a plain letter
  // followed by a two-byte one, a count of 2 falls inside the second and becomes 1. At full length
  // there is no such byte, so nothing is read past the end.
  std::size_t n =
      static_cast<std::size_t>(std::clamp<int>(count, 0, static_cast<int>(text.size())));
  while (n > 0 && n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  text.resize(n);
}

}  // namespace

// Empties the view alone; the scroll position, the open cell and the armed entry live beside it
// and are kept.
void DialogBox_TesterMenu::reset_drop_view() { npcs.npc_drop_view = {}; }

void DialogBox_TesterMenu::send_drop_op(int operation, const DropEntry& entry) {
  const auto m = drop_table_request(npcs.npc_drop_view.table_id, npcs.selected_npc_type,
                                    operation, entry);
  send_message(m.data(), m.size(), true);
}

// Takes the table id as an argument, unlike send_drop_op, which uses the one in the view.
// kFetchEntry fills the entry part of the shared request format.
void DialogBox_TesterMenu::fetch_drop_table(std::int32_t table_id) {
  const auto m = drop_table_request(table_id, npcs.selected_npc_type, kDropFetch, kFetchEntry);
  send_message(m.data(), m.size(), true);
}

void DialogBox_TesterMenu::commit_drop_cell() {
  const int row = npcs.drop_edit_row;
  const int column = npcs.drop_edit_column;
  // The cell is closed before any check, so the early returns below also end the edit, and a
  // second commit finds nothing to send.
  npcs.drop_edit_row = -1;
  if (edit_field_id == kDropCellFieldId) end_edit();
  const auto& entries = npcs.npc_drop_view.entries;
  if (row < 0 || row >= static_cast<int>(entries.size()) || npcs.drop_cell_text.empty()) return;
  DropEntry e = entries[static_cast<std::size_t>(row)];
  const std::int32_t v = read_cell_value(npcs.drop_cell_text);
  // Opening a cell and leaving it as it was costs no request.
  if (v == cell_value(e, column)) return;
  if (column == 1) {
    e.weight = v;
  } else if (column == 2) {
    e.min_count = v;
  } else {
    e.max_count = v;
  }
  // The bound just typed wins and pulls the other along: for 1 to 3, a minimum of 5 sends 5 to 5;
  // for 4 to 6, a maximum of 2 sends 2 to 2.
  if (e.max_count < e.min_count) {
    if (column == 2) {
      e.max_count = e.min_count;
    } else {
      e.min_count = e.max_count;
    }
  }
  send_drop_op(kDropChange, e);
}

void DialogBox_TesterMenu::start_drop_cell(int row, int column) {
  // Must come before the row, column and text are set, since the cell still open uses the same
  // three members.
  commit_drop_cell();
  const auto& entries = npcs.npc_drop_view.entries;
  if (row < 0 || row >= static_cast<int>(entries.size())) return;
  npcs.drop_edit_row = row;
  npcs.drop_edit_column = column;
  npcs.drop_cell_text = std::to_string(cell_value(entries[static_cast<std::size_t>(row)], column));
  begin_edit(kDropCellFieldId, npcs.drop_cell_text, kCellMaxLength, kDigits);
}

void DialogBox_TesterMenu::remove_drop_clicked(int index, const std::string& key) {
  const auto& entries = npcs.npc_drop_view.entries;
  // Keys are made from the row index, so this compares positions; the entry to remove comes from
  // drop_remove_armed. If that entry has left the table, both keys are cleared and a removal again
  // takes two clicks.
  if (key == previous_key) {
    // The entry armed by the first click, not whatever now sits at its
    // index: the table may have changed in between.
    if (find_drop(entries, npcs.drop_remove_armed, -1) >= 0) {
      send_drop_op(kDropRemove, npcs.drop_remove_armed);
    } else {
      armed_key.clear();
      previous_key.clear();
    }
    return;
  }
  if (index < 0 || index >= static_cast<int>(entries.size())) return;
  // A copy, because a reply can replace the whole entries vector before the second click.
  npcs.drop_remove_armed = entries[static_cast<std::size_t>(index)];
  armed_key = key;
  show_line(drop_texts::kClickXAgainDrop, kHintLineColour);
}

void DialogBox_TesterMenu::apply_drop_table(const std::uint8_t* message, std::size_t length) {
  const auto reply = read_drop_table_reply(message, length);
  if (!reply) {
    qm::logger::write(0, qm::logger::error, kReplyLog + std::to_string(message ? length : 0));
    return;
  }
  // Shown before the status test below, so the text of a failed request, or of one for a type no
  // longer selected, still reaches the game master.
  if (reply->show_message && !reply->message.empty()) {
    show_line(ui_text(reply->message.c_str()),
              reply->status == kReplyOk ? kDoneLineColour : kFailedLineColour);
  }
  if (reply->status != kReplyOk || reply->npc_type != npcs.selected_npc_type) return;

  NpcDropView& view = npcs.npc_drop_view;
  std::optional<DropEntry> typed;
  // The entry under the open cell is copied before the vector is replaced; afterwards the row
  // index may point at something else.
  if (npcs.drop_edit_row >= 0 && npcs.drop_edit_row < static_cast<int>(view.entries.size())) {
    typed = view.entries[static_cast<std::size_t>(npcs.drop_edit_row)];
  }
  view.loaded = true;
  view.table_id = reply->table_id;
  view.npc_type = reply->npc_type;
  view.shared_by = reply->shared_by;
  view.name = reply->name;
  view.entries = reply->entries;
  // Keeps the list row on the same table. Otherwise the next detail reply would find a different
  // id there, reset this view and fetch it again.
  if (NpcTypeEntry* entry = find_npc_type(reply->npc_type)) entry->drop_table = reply->table_id;

  if (npcs.drop_edit_row >= 0) {
    // A cell being typed follows its entry; when the entry is gone its
    // typing ends and nothing is sent.
    const int now = typed ? find_drop(view.entries, *typed, npcs.drop_edit_row) : -1;
    if (now >= 0) {
      npcs.drop_edit_row = now;
    } else {
      npcs.drop_edit_row = -1;
      if (edit_field_id == kDropCellFieldId) end_edit();
    }
  }
}

void DialogBox_TesterMenu::draw_drops(const rect& r) {
  const int x = r.x;
  const int y = r.y;
  const int w = r.w;
  const NpcDropView& view = npcs.npc_drop_view;
  if (!view.loaded) {
    draw_label(x, y + 4, ui_text(texts::kWaitingForServer), kMutedText, 10, kBodyFont);
    return;
  }
  // The search and the item names below read the catalog, so it is built before both.
  build_item_catalog();

  if (view.table_id < 1) {
    draw_label(x, y, ui_text(drop_texts::kNoDropTable), kMutedText, 9, kBodyFont);
  } else {
    const std::string name = view.name.empty() ? ui_text(drop_texts::kTable) : view.name;
    draw_label(x, y, name + " (" + std::to_string(view.table_id) + ")", kHighlight, 9, kTitleFont);
    if (view.shared_by > 1) {
      draw_label_in_rect({x, y, w, 12},
                         format_text(drop_texts::kSharedBy, {std::to_string(view.shared_by)}),
                         kSharedColour, 8, kBodyFont, kRight);
    }
  }

  draw_label_in_rect({x, y + 16, 30, 17}, to_upper_title(drop_texts::kAdd), kDimLabel, 8,
                     kTitleFont, kLeft);
  field({x + 30, y + 16, 160, 17}, kDropSearchFieldId, npcs.drop_search, drop_texts::kSearchItem,
        kSearchMaxLength, {});
  draw_label_in_rect({x + 198, y + 16, 46, 17}, ui_text(drop_texts::kToTier), kDimLabel, 8,
                     kBodyFont, kLeft);
  // The options count from 0 and tiers from 1, hence the shift in both directions.
  select_box({x + 244, y + 16, 44, 17}, std::to_string(npcs.drop_add_tier), {"1", "2"},
             npcs.drop_add_tier - 1, [this](int i) { npcs.drop_add_tier = i + 1; }, true);

  int top = y + 37;
  const std::string search = to_lower_copy(npcs.drop_search);
  if (search.size() >= kSearchMinimum) {
    int cx = x;
    int shown = 0;
    for (const catalog_item& item : catalog.item_catalog) {
      if (item.lower_name.find(search) == std::string::npos) continue;
      const int width = chip_width(item.name.c_str());
      // Each result is a 15 wide icon with its chip 16 further right, so both must fit. The step
      // of width + 19 adds a gap of 3: a 60 wide chip puts the next icon 79 on. The first match
      // that does not fit ends the row, as does the eighth one shown.
      if (x + w < cx + width + 16) break;
      const std::int32_t id = item.id;
      chip(cx + 16, y + 37, item.name.c_str(), false,
           [this, id] {
             // Starts with weight 100 and a count of exactly 1. Clearing the search then takes the
             // result row away.
             send_drop_op(kDropAdd, {id, npcs.drop_add_tier, kNewWeight, 1, 1});
             npcs.drop_search.clear();
           },
           15);
      draw_item_icon(id, cx, y + 37, 15, nullptr, 0, 0);
      cx += width + 19;
      if (++shown == kMostResults) break;
    }
    if (shown == 0) {
      draw_label(x, y + 39, ui_text(drop_texts::kNoItemWithThatName), kMutedText, 8, kBodyFont);
    }
    top = y + 56;
  }

  // The height is taken from the panel's bottom edge, so the result row shortens the list instead
  // of pushing it out.
  const rect list{x, top, w, y + r.h - top};
  // A set gives each tier once, in rising order, including numbers the tier box does not offer.
  std::set<std::int32_t> tiers;
  for (const DropEntry& e : view.entries) tiers.insert(e.tier);
  // Must match the steps of cy below, or the scroll range is off. Two tiers with five entries make
  // 36 + 100 = 136.
  const int content = kTierHeaderHeight * static_cast<int>(tiers.size()) +
                      kRowHeight * static_cast<int>(view.entries.size());
  scroll_by_wheel(list, npcs.drop_list_scroll, content, kWheelStep);
  fill(list.x, list.y, list.w, list.h, kListFill);
  push_clip(list);
  const int right = x + w;
  const int percent_x = right - 214;
  struct cell_column {
    int x;
    int w;
  };
  // Weight, minimum and maximum. The 4 between the last two holds the dash, and the maximum ends
  // at right - 24, where the remove mark begins.
  const cell_column columns[3] = {{right - 160, 58}, {right - 96, 34}, {right - 58, 34}};
  int cy = list.y - npcs.drop_list_scroll;
  const auto visible = [&](int ry, int height) {
    return ry + height >= list.y && ry <= list.y + list.h;
  };

  for (const std::int32_t tier : tiers) {
    // Shares are within a tier and the sum must be complete before the first row is drawn. Weights
    // 100, 300 and -5 count as three entries with a sum of 400 and show 25.0%, 75.0% and 0.00%.
    std::int64_t sum = 0;
    int count = 0;
    for (const DropEntry& e : view.entries) {
      if (e.tier != tier) continue;
      ++count;
      if (e.weight >= 1) sum += e.weight;
    }
    if (visible(cy, kTierHeaderHeight)) {
      const std::string title = npc_texts::kTierTag + std::to_string(tier);
      section_title(x + 4, cy + 4, w - 12, title.c_str());
      draw_label_in_rect({x, cy + 1, w - 10, 14},
                         format_text(drop_texts::kTierSummary,
                                     {std::to_string(count), format_signed_thousands(sum)}),
                         kMutedText, 8, 0, kRight);
    }
    cy += kTierHeaderHeight;
    // Goes through the whole list for each tier so that k stays the index in view.entries, which
    // the click callbacks need; a position within the tier would edit or remove another entry.
    for (std::size_t k = 0; k < view.entries.size(); ++k) {
      const DropEntry& e = view.entries[k];
      if (e.tier != tier) continue;
      const int j = static_cast<int>(k);
      const rect row{x, cy, w - 6, kRowHeight};
      cy += kRowHeight;
      // cy has already moved on, so skipping a hidden row does not disturb the ones below.
      if (!visible(row.y, kRowHeight)) continue;
      if (is_hovered(row)) fill(row.x, row.y, row.w, row.h, kRowHover);
      draw_item_icon(e.item_id, x + 4, row.y + 2, 16, nullptr, 0, 0);

      const catalog_item* item = find_catalog_item(e.item_id);
      const std::string raw =
          item != nullptr ? item->name
                          : format_text(drop_texts::kUnknownItem, {std::to_string(e.item_id)});
      const char* translated = qm::shared::text::translate_text(raw.c_str());
      std::string name = translated != nullptr ? translated : raw;
      const int room = percent_x - x - 30;
      // The ellipsis width is taken off before fitting, so the shortened name and its dots
      // together stay clear of the percentage.
      if (text_width(name, 9, 0) > room) {
        cut_to_bytes(name, qm::shared::text::fit_text(
                               0, name.c_str(), room - text_width(drop_texts::kEllipsis, 9, 0), 9));
        name += drop_texts::kEllipsis;
      }
      draw_label_in_rect({x + 24, row.y, percent_x - x - 28, kRowHeight}, name, kListText, 9, 0,
                         kLeft);
      draw_label_in_rect({percent_x, row.y, 50, kRowHeight}, percentage_text(e.weight, sum),
                         kHighlight, 8, 0, kRight);

      for (int i = 0; i < 3; ++i) {
        const rect c{columns[i].x, row.y + 2, columns[i].w, 16};
        // The open cell is drawn as an input box and gets no click area of its own, so clicking
        // into it does not commit and reopen it.
        if (npcs.drop_edit_row == j && npcs.drop_edit_column == i + 1) {
          field(c, kDropCellFieldId, npcs.drop_cell_text, nullptr, kCellMaxLength, kDigits);
          continue;
        }
        fill(c.x, c.y, c.w, c.h, kFieldBackground);
        outline(c.x, c.y, c.w, c.h, is_hovered(c) ? accent() : kFieldOutline);
        const std::int32_t v = cell_value(e, i + 1);
        // The thousands format is for display; start_drop_cell fills the box with plain digits,
        // which is what read_cell_value can read.
        const std::string shown = i == 0 ? format_signed_thousands(v) : std::to_string(v);
        draw_label_in_rect({c.x + 2, c.y, c.w - 5, 16}, shown, kBrightText, 8, 0, kRight);
        add_hit(c, [this, j, i] { start_drop_cell(j, i + 1); });
      }
      draw_label_in_rect({right - 62, row.y, 4, kRowHeight}, drop_texts::kCountDash, kMutedText, 8,
                         0, kCentred);

      const std::string key = kRemoveKeyPrefix + std::to_string(j);
      const rect remove{x + w - 24, row.y + 3, 14, 14};
      std::uint32_t colour = is_hovered(remove) ? kBrightText : kDimLabel;
      // Only the armed key confirms at the next click: the spent one no longer looks armed.
      if (key == armed_key) colour = kArmedColour;
      draw_label_in_rect(remove, drop_texts::kRemoveMark, colour, 9, 0, kCentred);
      add_hit(remove, [this, j, key] { remove_drop_clicked(j, key); });
    }
  }
  pop_clip();
  draw_scrollbar(x + w - 3, list.y, list.h, list.h, content, npcs.drop_list_scroll);

  // Both headings sit 12 above the list, outside its clip area, and so come after pop_clip. The 72
  // wide heading spans the minimum, the dash and the maximum: 34 + 4 + 34.
  if (view.entries.empty()) {
    draw_label(list.x + 6, list.y + 6, ui_text(drop_texts::kNoDropsYet), kMutedText, 9, kBodyFont);
  } else {
    draw_label_in_rect({right - 160, list.y - 12, 58, 11}, ui_text(drop_texts::kWeightHeader),
                       kDimLabel, 8, 0, kRight);
    draw_label_in_rect({right - 96, list.y - 12, 72, 11}, ui_text(drop_texts::kMinMaxHeader),
                       kDimLabel, 8, 0, kCentred);
  }
}
