// The Players tab's right side: the selected player's header, the detail
// tabs, and the inventory and warehouse grids that fill page by page from
// the server's details replies.
#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/core/static_data/static_data_state.h"
#include "client/gm/gm_reply_routing.h"
#include "client/gm/tester_menu/dialog_box_tester_menu.h"
#include "client/gm/tester_menu/tester_kit.h"
#include "client/gm/tester_menu/tester_map_names.h"
#include "client/gm/tester_menu/tester_texts.h"
#include "client/net/messages.h"
#include "client/render/backend.h"
#include "client/render/screen_layout.h"
#include "client/ui/skin/skin_controls.h"
#include "client/ui/title_text.h"
#include "client/windows/bounties/lower_copy.h"
#include "client/windows/items/item.h"
#include "client/windows/items/item_summary_lines.h"
#include "client/windows/items/item_text_builder.h"
#include "client/windows/items/item_tooltip.h"
#include "client/windows/options/format_thousands.h"
#include "common/message_reader.h"

using namespace tester_menu;

namespace {

// The name may fill bytes 6 to 15, which leaves byte 16 zero before the kind at 17. The index of
// the first wanted item takes 18 and 19, and the last two bytes stay zero.
constexpr std::uint16_t kDetailsRequest = 22;
constexpr std::size_t kRequestLength = 22;
constexpr std::size_t kRequestNameAt = 6;
constexpr std::size_t kRequestNameBytes = 10;
constexpr std::size_t kRequestKindAt = 17;
constexpr std::size_t kRequestIndexAt = 18;

// Item records of 22 bytes start right after this header. The player's figures between 26 and 70
// have no constants; their offsets stand in apply_player_details.
constexpr std::size_t kReplyHeaderLength = 70;
constexpr std::size_t kReplyOfflineAt = 6;
constexpr std::size_t kReplyKindAt = 7;
constexpr std::size_t kReplyFirstAt = 8;
constexpr std::size_t kReplyTotalAt = 10;
constexpr std::size_t kReplyCountAt = 12;
constexpr std::size_t kReplyNameAt = 14;
constexpr std::size_t kReplyNameWidth = 11;
constexpr std::size_t kReplySideAt = 25;
constexpr std::size_t kItemBytes = 22;

constexpr int kBodyFont = -4;
constexpr int kTitleFont = -3;
constexpr int kPanelLeft = 170;
constexpr int kCellPitch = kGridCellPitch;
constexpr int kCellSize = kGridCellSize;
constexpr int kGridWheelStep = 74;
constexpr int kTooltipMargin = 52;
constexpr std::uint8_t kShieldedState = 4;
constexpr std::uint8_t kOfflineLineColour = 40;

constexpr std::uint32_t kPanelRule = rgba(160, 130, 70, 64);
constexpr std::uint32_t kTabRule = rgba(160, 130, 70, 90);
constexpr std::uint32_t kTabActive = rgba(239, 230, 210, 255);
constexpr std::uint32_t kTabHovered = rgba(216, 208, 194, 255);
constexpr std::uint32_t kBanText = rgba(255, 138, 120, 255);
constexpr std::uint32_t kCellFill = rgba(8, 8, 10, 235);
constexpr std::uint32_t kCellEdge = rgba(84, 70, 46, 230);
constexpr std::uint32_t kCellHoverEdge = rgba(212, 166, 74, 255);
constexpr std::uint32_t kCellHoverInner = rgba(212, 166, 74, 90);
constexpr std::uint32_t kUpgradeText = rgba(255, 207, 112, 255);
constexpr std::uint32_t kCountText = rgba(159, 232, 154, 255);
constexpr std::uint32_t kShieldLight = rgba(214, 236, 255, 255);
constexpr std::uint32_t kShieldDark = rgba(43, 111, 176, 255);

// The order must match the kDetail numbers: the panel uses a label's position as the tab number
// when it is drawn, clicked and compared.
constexpr const char* kDetailLabels[] = {texts::kDetailPoints, texts::kDetailModeration,
                                         texts::kDetailInventory, texts::kDetailWarehouse,
                                         texts::kDetailPets};

// Sides other than 1 and 2 get the neutral grey here and the traveller name in side_name, so an
// unexpected value still draws.
std::uint32_t side_colour(std::int32_t side) {
  if (side == 1) return rgba(230, 96, 79, 255);
  if (side == 2) return rgba(120, 178, 255, 255);
  return rgba(200, 200, 200, 255);
}

const char* side_name(std::int32_t side) {
  if (side == 1) return texts::kSideVuzariv;
  if (side == 2) return texts::kSideZazuvi;
  return texts::kSideTraveller;
}

// Unpacks one 22-byte record at the given offset: id at 0, attribute bytes from 2, count at 8,
// gems from 12, then colour, dye, epic and flags at 18 to 21. The caller must have checked that
// the whole record lies within the message.
std::unique_ptr<CItem> read_item(const qm::common::MessageReader& reply, std::size_t at,
                                 std::uint8_t& flags) {
  auto item = std::make_unique<CItem>();
  item->id = reply.i16(at);
  for (std::size_t k = 0; k < item->attribute_bytes.size(); ++k) {
    item->attribute_bytes[k] = reply.u8(at + 2 + k);
  }
  item->count = reply.u32(at + 8);
  for (std::size_t k = 0; k < item->gem_id.size(); ++k)
    item->gem_id[k] = reply.u16(at + 12 + 2 * k);
  item->colour = reply.u8(at + 18);
  item->dye = reply.u8(at + 19);
  item->epic = reply.u8(at + 20);
  flags = reply.u8(at + 21);
  // Carries the shield from the flags byte onto the item itself, so that code given just the item
  // has it too.
  if ((flags & kItemShielded) != 0) item->attribute_words[0] = kShieldedState;
  return item;
}

// Slots holding a pet; none while the pets are not known.
int pets_held(const players_tab_state& players) {
  if (!players.pets_valid) return 0;
  int n = 0;
  // Types 1 to 12 count as a pet; 0, negative values and 13 upwards count as an empty slot.
  for (const PetSlot& pet : players.pets) n += pet.type >= 1 && pet.type <= 12 ? 1 : 0;
  return n;
}

}  // namespace

// Short enough for a grid cell. The division drops the rest instead of rounding: 1999 gives 1K,
// 999999 gives 999K and 2500000 gives 2M.
std::string tester_menu::format_count_short(std::int64_t n) {
  if (n < 1000) return std::to_string(n);
  if (n < 1000000) return std::to_string(n / 1000) + "K";
  return std::to_string(n / 1000000) + "M";
}

// Asks for one page of a grid, starting at first_index. Index 0 starts the grid afresh;
// apply_player_details asks for the pages after it. Without a selection nothing is sent.
void DialogBox_TesterMenu::request_player_details(int kind, int first_index) {
  if (players.selected_player.empty()) return;
  std::array<std::uint8_t, kRequestLength> m{};
  // Writes the id lowest byte first.
  for (int i = 0; i < 4; ++i)
    m[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(gm_message::kRequestId >> (8 * i));
  qm::shared::net::put_u16(m.data() + 4, kDetailsRequest);
  const std::string& name = players.selected_player;
  // At most ten bytes of the name are copied, so a longer one cannot reach the kind byte.
  std::memcpy(m.data() + kRequestNameAt, name.data(), std::min(name.size(), kRequestNameBytes));
  m[kRequestKindAt] = static_cast<std::uint8_t>(kind);
  qm::shared::net::put_u16(m.data() + kRequestIndexAt, static_cast<std::uint16_t>(first_index));
  send_message(m.data(), m.size(), true);
}

// Each page carries the full header, so the player's figures are renewed even when its items are
// not taken. Items are added in order, and an accepted page that leaves the grid unfinished asks
// for the next one, so one request for index 0 loads the whole grid.
void DialogBox_TesterMenu::apply_player_details(const std::uint8_t* message, std::size_t length) {
  if (message == nullptr || length < kReplyHeaderLength) return;
  const qm::common::MessageReader reply(message, length);
  const std::string name = reply.text(kReplyNameAt, kReplyNameWidth);
  // A late page for a player no longer selected would otherwise mix that player's items into the
  // current grid.
  if (to_lower_copy(name) != to_lower_copy(players.selected_player)) return;

  PlayerDetails& d = players.details;
  const int first = reply.u16(kReplyFirstAt);
  if (reply.u8(kReplyOfflineAt) != 0) {
    // The line appears when details were on show or a first page was asked for. Offline answers to
    // later pages, arriving once received is already false, stay silent.
    if (d.received || first == 0) {
      show_line(format_text(ui_text(texts::kPlayerNotOnline), {players.selected_player}),
                kOfflineLineColour);
    }
    d.received = false;
    return;
  }

  d.received = true;
  d.display_name = name;
  d.side = reply.u8(kReplySideAt);
  d.level = reply.i32(26);
  d.enemy_kills = reply.i32(30);
  d.majestic_points = reply.i32(34);
  d.war_contribution = reply.i32(38);
  d.reputation = reply.i32(42);
  d.coins = reply.i32(46);
  d.gold = reply.i64(50);
  d.mute_seconds = reply.i32(58);
  d.inventory_total = reply.i32(62);
  d.warehouse_total = reply.i32(66);
  // Local time of this header, from which the age of its running values, such as the mute seconds,
  // can be worked out.
  d.received_ms = qm::shared::get_time_ms();

  // Kind 0 is the inventory; any other value is taken as the warehouse.
  const int kind = reply.u8(kReplyKindAt) == 0 ? kGridInventory : kGridWarehouse;
  auto& items = kind == kGridInventory ? players.inventory_items : players.warehouse_items;
  auto& flags = kind == kGridInventory ? players.inventory_flags : players.warehouse_flags;
  const int slots = kind == kGridInventory ? kInventorySlots : kWarehouseSlots;
  // Both lists are emptied together because entry i of the flags belongs to entry i of the items.
  if (first == 0) {
    items.clear();
    flags.clear();
  }
  // A page is only taken where the grid ends, so a repeated or skipped page
  // never piles up or leaves a hole.
  const int held = static_cast<int>(items.size());
  // With 40 items held, a page starting at 40 is added, while one starting at 20 or 80 is dropped
  // and asks for nothing further.
  if (first != held) return;
  const int total = reply.u16(kReplyTotalAt);
  // Counts complete records only: 76 bytes after the header hold three, and the ten bytes left
  // over are ignored. The cap is applied before the cast to int.
  const int whole = static_cast<int>(std::min<std::size_t>(
      (length - kReplyHeaderLength) / kItemBytes, static_cast<std::size_t>(kWarehouseSlots)));
  // Never below zero, even if the server now reports a smaller total than is already held.
  const int room = std::max(0, std::min(total, slots) - held);
  // The smallest limit wins: with ten records in the message, a stated count of 12 and room for 7,
  // seven are read. A wrong count therefore cannot read past the message or overfill the grid.
  const int n = std::min({whole, static_cast<int>(reply.u16(kReplyCountAt)), room});
  for (int k = 0; k < n; ++k) {
    std::uint8_t flag = 0;
    items.push_back(
        read_item(reply, kReplyHeaderLength + kItemBytes * static_cast<std::size_t>(k), flag));
    flags.push_back(flag);
  }
  // An empty page would ask for itself again for ever.
  if (n > 0 && first + n < std::min(total, slots)) request_player_details(kind, first + n);
}

// Draws the right side from the top down: title and pills, the tab row, then the chosen tab's
// content. It works with the list entry, the details reply or both, since either can be there
// without the other.
void DialogBox_TesterMenu::draw_details_panel(const rect& r) {
  fill(r.x + 164, r.y, 1, r.h, kPanelRule);
  const rect P{r.x + kPanelLeft, r.y, r.w - kPanelLeft, r.h};
  PlayerDetails& d = players.details;
  const PlayerListEntry* e = find_selected_entry();
  // An entry in the list or received details will do; with neither there is nothing to show beyond
  // the prompt.
  if (players.selected_player.empty() || (e == nullptr && !d.received)) {
    draw_label(P.x, P.y + 4, ui_text(texts::kPickAPlayer), kMutedText, 10, kBodyFont);
    return;
  }
  // The banned list changes the whole panel: other pills, a single tab, and no wait for details.
  const bool banned = players.player_filter == kFilterBanned;
  const std::int32_t side = e != nullptr ? e->side : d.side;

  std::string title = players.selected_player;
  // A banned entry may have no character name, and then its account stands in.
  if (banned && e != nullptr) title = e->name.empty() ? e->account : e->name;
  const std::string shown_title = to_upper_title(title.c_str());
  draw_label(P.x, P.y, shown_title, side_colour(side), 12, kTitleFont);
  int cursor = P.x + text_width(shown_title, 12, kTitleFont) + 8;
  // Each pill moves the cursor on by its text width plus 14, so the order of the calls is the
  // order on screen.
  const auto pill = [&](const std::string& text, std::uint32_t colour) {
    draw_pill(cursor, P.y + 1, text, colour);
    cursor += text_width(text, 8, 0) + 14;
  };
  if (banned && e != nullptr) {
    pill(ui_text(texts::kAccount) + " " + e->account, kListText);
    // A negative number of seconds marks a ban without end.
    pill(e->ban_seconds < 0
             ? ui_text(texts::kBannedPermanent)
             : format_text(ui_text(texts::kBannedLeft), {format_duration_short(e->ban_seconds)}),
         kBanText);
  } else {
    // The details' level wins once received; until then the list's level fills in.
    const std::int32_t level = d.received ? d.level : e != nullptr ? e->level : 0;
    pill(texts::kLevelPill + std::to_string(level), kListText);
    pill(ui_text(side_name(side)), kListText);
    if (e != nullptr) {
      if (!e->guild.empty()) pill(e->guild, kListText);
      const std::string where =
          map_display_name(e->map_key) +
          " (" + std::to_string(e->x) + "," + std::to_string(e->y) + ")";
      draw_label_in_rect({P.x, P.y, P.w, 14}, where, kMutedText, 8, 0, 6);
    }
  }

  const int T = P.y + 20;
  // The counts in brackets are the server's totals, not the number of items loaded so far.
  const std::array<std::string, 5> labels = {
      ui_text(kDetailLabels[0]), ui_text(kDetailLabels[1]),
      ui_text(kDetailLabels[2]) + " (" + std::to_string(d.inventory_total) + ")",
      ui_text(kDetailLabels[3]) + " (" + std::to_string(d.warehouse_total) + ")",
      ui_text(kDetailLabels[4]) + " (" + std::to_string(pets_held(players)) + "/3)"};
  // Overrides the tab for display only. detail_tab keeps its value, so leaving the banned list
  // brings the former tab back unless the moderation tab was clicked meanwhile.
  const int active = banned ? kDetailModeration : players.detail_tab;
  int tx = P.x;
  // Stays at -1 until the active tab has been laid out, and the arrow is skipped if that never
  // happens.
  int arrow_x = -1;
  for (int k = 0; k < static_cast<int>(labels.size()); ++k) {
    if (banned && k != kDetailModeration) continue;
    const std::string shown = to_upper_title(labels[static_cast<std::size_t>(k)].c_str());
    const int tw = text_width(shown, 9, kTitleFont);
    // The label gets 18 extra pixels and tabs stand 2 apart: a label 60 wide makes a tab of 78,
    // and the next one starts 80 further on.
    const rect tab{tx, T, tw + 18, 18};
    const bool hovered = is_hovered(tab);
    if (k == active) arrow_x = tab.x + tab.w / 2;
    if (k == active || hovered) {
      draw_tab_glow(qm::shared::render::get_renderer(), static_cast<float>(tab.x + tab.w / 2.0),
                    static_cast<float>(tw), static_cast<float>(T), 18.0f, k != active);
    }
    draw_label_in_rect(tab, shown,
                       k == active ? kTabActive
                       : hovered   ? kTabHovered
                                   : kDimLabel,
                       9, kTitleFont, 5);
    // Scroll position, armed button and shield target are shared between tabs, so they must be
    // reset here; otherwise the warehouse would open at the inventory's scroll position.
    add_hit(tab, [this, k] {
      players.detail_tab = k;
      players.grid_scroll = 0;
      armed_key.clear();
      players.shield_target.clear();
      // Pets are not part of the details reply, so opening their tab fetches them with operation
      // 0.
      if (k == kDetailPets) request_pets(0, 0, 0);
    });
    tx += tab.w + 2;
  }
  fill(P.x, T + 19, P.w, 1, kTabRule);
  if (arrow_x >= 0) {
    draw_tab_arrow(qm::shared::render::get_renderer(), static_cast<float>(arrow_x),
                   static_cast<float>(T), 18.0f);
  }

  // The content takes what is left under the tab row: a panel 300 high leaves 300 - 20 - 26 = 254.
  const rect C{P.x, T + 26, P.w, P.y + P.h - T - 26};
  // Comes before the check for received details, so moderation of a banned player is drawn without
  // them.
  if (banned) {
    draw_moderation(C);
    return;
  }
  if (!d.received) {
    draw_label(C.x, C.y + 4, ui_text(texts::kWaitingForServer), kMutedText, 10, kBodyFont);
    return;
  }
  switch (players.detail_tab) {
    case kDetailPoints: draw_points(C); break;
    case kDetailModeration: draw_moderation(C); break;
    case kDetailInventory: draw_item_grid(C, kGridInventory); break;
    case kDetailWarehouse: draw_item_grid(C, kGridWarehouse); break;
    case kDetailPets: draw_pets(C); break;
    default: break;
  }
}

// Draws the items loaded so far, so a grid still filling is already usable. Cells come first,
// inside the clip; the popup or tooltip follows after the clip is lifted, so that it lies on top
// and is not cut off.
void DialogBox_TesterMenu::draw_item_grid(const rect& r, int grid) {
  const bool inventory = grid == kGridInventory;
  const auto& items = inventory ? players.inventory_items : players.warehouse_items;
  const auto& flags = inventory ? players.inventory_flags : players.warehouse_flags;
  const int total = inventory ? players.details.inventory_total : players.details.warehouse_total;
  const int held = static_cast<int>(items.size());

  std::string counter = std::to_string(held) + " / " + std::to_string(total);
  if (held < total) counter += texts::kPagesArriving;
  draw_label(r.x, r.y, counter, kListText, 9, 0);
  draw_label_in_rect({r.x, r.y, r.w, 12}, ui_text(texts::kGridHint), kMutedText, 8, kBodyFont, 6);

  const rect G{r.x, r.y + 16, r.w, r.h - 16};
  const int columns = grid_columns(r.w);
  // Rounds up to whole rows: 25 items in 10 columns give (25 + 9) / 10 = 3 rows.
  const int content = (held + columns - 1) / columns * kCellPitch;
  // Runs before the cells are placed, so they and the hover test already use the new scroll
  // position.
  scroll_by_wheel(G, players.grid_scroll, content, kGridWheelStep);
  push_clip(G);
  int hovered_index = -1;
  // Starts at or just before the first row still partly in view, which spares a long warehouse the
  // rows above it.
  const int first_row = std::max(0, (players.grid_scroll - kCellSize) / kCellPitch);
  for (int i = first_row * columns; i < held; ++i) {
    const rect cell{G.x + (i % columns) * kCellPitch,
                    G.y + (i / columns) * kCellPitch - players.grid_scroll, kCellSize, kCellSize};
    // Cells run row by row, so once one lies below the area all later ones do too.
    if (cell.y >= G.y + G.h) break;
    if (cell.y + cell.h <= G.y || !is_inside_clip(cell.x, cell.y, cell.w, cell.h)) continue;
    const CItem& item = *items[static_cast<std::size_t>(i)];
    const bool hovered = is_hovered(cell);
    if (hovered) hovered_index = i;
    fill(cell.x, cell.y, cell.w, cell.h, kCellFill);
    outline(cell.x, cell.y, cell.w, cell.h, hovered ? kCellHoverEdge : kCellEdge);
    if (hovered) outline(cell.x + 1, cell.y + 1, cell.w - 2, cell.h - 2, kCellHoverInner);
    if (item.attribute_bytes[1] != 0 || item.attribute_bytes[3] != 0) {
      outline(cell.x + 1, cell.y + 1, cell.w - 2, cell.h - 2, with_alpha(accent(), 120));
    }
    draw_item_icon(item.id, cell.x + 4, cell.y + 4, 26, &item, 0, 0);
    if (item.attribute_bytes[5] != 0) {
      draw_label(cell.x + 2, cell.y + 1, "+" + std::to_string(item.attribute_bytes[5]),
                 kUpgradeText, 8, 0);
    }
    // Single items get no number. The cap keeps the largest label at 2000M.
    if (item.count > 1) {
      draw_label_in_rect({cell.x, cell.y + 21, 32, 12},
                         format_count_short(static_cast<std::int64_t>(
                             std::min<std::uint64_t>(item.count, 2000000000))),
                         kCountText, 8, 0, 6);
    }
    if (i < static_cast<int>(flags.size()) &&
        (flags[static_cast<std::size_t>(i)] & kItemShielded) != 0) {
      const int right = cell.x + kCellSize;
      // Draws the shield badge line by line: the rows are 10 wide down to k = 5, then lose a pixel
      // on each side, so k = 7 is 6 wide and k = 9 is the 2-wide tip. At k = 10 the width reaches
      // zero and the row is skipped. The dark inside stops at k = 8, which leaves a light rim.
      for (int k = 0; k <= 10; ++k) {
        const int inset = std::max(0, k - 5);
        const int width = 2 * (5 - inset);
        if (width <= 0) continue;
        fill(right - 11 + inset, cell.y + 1 + k, width, 1, kShieldLight);
        if (k >= 1 && k <= 8 && width > 2)
          fill(right - 11 + inset + 1, cell.y + 1 + k, width - 2, 1, kShieldDark);
      }
      fill(right - 6, cell.y + 3, 1, 6, kShieldLight);
    }
    const bool targeted = players.shield_target.grid == grid && players.shield_target.index == i;
    if (targeted) outline(cell.x, cell.y, cell.w, cell.h, kHighlight);
    // A second click on the same cell drops the target; a click on another cell moves it there.
    // Grid and index are captured by value for use after the loop.
    add_hit(cell, [this, grid, i] {
      shield_target_state& t = players.shield_target;
      if (t.grid == grid && t.index == i) {
        t.clear();
      } else {
        t.grid = grid;
        t.index = i;
      }
    });
  }
  pop_clip();
  draw_scrollbar(G.x + G.w - 3, G.y, G.h, G.h, content, players.grid_scroll);
  if (held == 0)
    draw_label(G.x + 4, G.y + 4, ui_text(texts::kNothingHere), kMutedText, 9, kBodyFont);

  const shield_target_state& t = players.shield_target;
  // The index is checked against what is held now, because a reload empties the grid and refills
  // it page by page. The popup takes precedence over the tooltip.
  if (t.grid == grid && t.index >= 0 && t.index < held) {
    draw_shield_popup(G);
  } else if (hovered_index >= 0 && !popup_open) {
    draw_grid_tooltip(*items[static_cast<std::size_t>(hovered_index)]);
  }
}

// Builds the tooltip from the item as the server reported it. Items without a definition get none,
// since the required level comes from there.
void DialogBox_TesterMenu::draw_grid_tooltip(const CItem& item) {
  if (game == nullptr || game->get_item_config(item.id) == nullptr) return;
  const CItem* definition = game->get_item_config(item.id);
  const ItemNameText name = ItemTextBuilder::instance().item_display_name(item);
  ItemTooltip tip;
  tip.add_line(name.text, item_summary::title_colour(name, true));
  // A label with a value becomes a pair, a label alone a plain line; a value without a label is
  // left out.
  for (const ItemTextSegment& s : name.lines) {
    if (!s.label.empty() && !s.value.empty()) {
      tip.add_pair_line(s.label, item_summary::kPlain, s.value, item_summary::kBonus);
    } else if (!s.label.empty()) {
      tip.add_line(s.label, item_summary::kPlain);
    }
  }
  if (definition->required_level > 0) {
    tip.add_line(
        format_text(ui_text(texts::kRequiredLevel), {std::to_string(definition->required_level)}),
        item_summary::kPlain);
  }
  if (item.count > 1) {
    tip.add_line(ui_text(texts::kCountLabel) + " " + format_thousands(item.count),
                 item_summary::kPlain);
  }
  // The size must be known before placing. Measuring and drawing take the same margin, the room
  // for the icon: 12 to its left and 40 for the icon itself.
  const auto [width, height] = tip.measure(kTooltipMargin);
  const int screen_width = qm::shared::render::get_screen_layout().logical_width;
  int x = mouse_x + 16;
  // Flips to the left of the pointer at the screen edge: with a screen 1024 wide, the pointer at
  // 950 and a width of 200, 966 + 200 is too far, so x becomes 742.
  if (x + width > screen_width) x = mouse_x - width - 8;
  int y = mouse_y - height - 8;
  // Without room above, the tooltip goes below: with the pointer at 50 and a height of 120, y
  // would be -78 and becomes 66.
  if (y < 0) y = mouse_y + 16;
  tip.draw(x, y, qm::shared::render::get_renderer(), kTooltipMargin);
  // Drawn after the tooltip so that its background does not cover the icon. Subtracting half of 40
  // centres it vertically.
  draw_item_icon(item.id, x + 12, y + height / 2 - 20, 40, &item, 0, 0);
}
