/*
 * Collects bag slots into a fixed table of rows, draws them as a clickable list and packs them
 * into one message for the server. A drop adds a row and locks its slot, or hands a stack to the
 * amount prompt; clicking a row undoes both. Rows name slots, not items, so drawing and selling
 * first discard rows whose slot has since received a different item. Filled rows stay packed at
 * the top, and slot -1 marks a free one.
 */
#include "client/windows/npc/dialog_box_sell_list.h"

#include "client/core/game.h"
#include "client/net/messages.h"
#include "client/render/backend.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/skin/skin_controls.h"
#include "client/ui/skin/window_skin.h"
#include "client/windows/items/inventory_manager.h"
#include "client/windows/items/item.h"
#include "client/windows/items/item_text_builder.h"
#include "client/windows/items/item_texts.h"
#include "client/windows/npc/dialog_box_item_drop_amount.h"
#include "client/windows/npc/service_window_draw.h"
#include "client/windows/npc/service_window_texts.h"
#include "client/world/commands/mouse_cursor.h"
#include "client/world/player/player_record.h"

namespace {

using qm::shared::render::IntRect;
using qm::shared::render::RgbaColor;

constexpr int kHeaderH = 30;
constexpr int kGoldId = 90;
constexpr int kHeldItem = 2;
constexpr char kEventColour = 10;
constexpr std::uint8_t kEmptySlotByte = 255;
constexpr int kHoverLeft = 8;
constexpr int kHoverRight = 472;
constexpr int kLabelDx = 14;
constexpr int kLabelDy = 3;
constexpr int kHelpTop = 130;
constexpr int kHelpStep = 15;
constexpr int kHelpHeight = 14;
constexpr int kDropLineY = 270;
constexpr IntRect kSellButton{142, 314, 90, 24};
constexpr IntRect kCancelButton{248, 314, 90, 24};

constexpr RgbaColor kRowHover{35, 30, 20, 180};
constexpr RgbaColor kLabelHovered{220, 220, 230, 255};
constexpr RgbaColor kLabelEpic{238, 95, 182, 255};
constexpr RgbaColor kLabelHighlighted{100, 180, 240, 255};
constexpr RgbaColor kLabelPlain{200, 168, 55, 255};
constexpr RgbaColor kHelp{150, 150, 160, 255};

}  // namespace

DialogBox_SellList::DialogBox_SellList(CGame* owner) : IDialogBox(kId, owner) {
  set_rect(170, 70, kWidth, kHeight);
  clear_rows();
}

bool DialogBox_SellList::on_enable(int type, std::int64_t, int, const char*) {
  // An item dropped here opens the window again with type 0: the NPC stays.
  if (!enabled || type != 0) npc_code = static_cast<std::uint8_t>(type);
  return true;
}

bool DialogBox_SellList::on_disable() {
  InventoryManager& rules = InventoryManager::instance();
  for (Row& row : rows) {
    rules.unlock_slot(row.slot);
    row = Row{};
  }
  return true;
}

void DialogBox_SellList::clear_rows() { rows.fill(Row{}); }

int DialogBox_SellList::filled_rows() const {
  int n = 0;
  for (const Row& row : rows) n += row.slot != -1 ? 1 : 0;
  return n;
}

// Null stands for an empty slot, a slot out of range or no player, so callers can pass a stale
// slot number without checking it first.
const CItem* DialogBox_SellList::bag_item(int slot) const {
  if (game == nullptr || game->player == nullptr || slot < 0 || slot >= InventoryManager::kSlots) return nullptr;
  return game->player->inventory[static_cast<std::size_t>(slot)].get();
}

// Takes no lock: the caller locks the slot once this returns true. The instance id stored here is
// what drop_replaced_rows later compares; an empty slot stores 0.
bool DialogBox_SellList::add_row(int slot, int amount) {
  for (Row& row : rows) {
    if (row.slot != -1) continue;
    const CItem* item = bag_item(slot);
    row = Row{slot, amount, item != nullptr ? item->instance_id : 0};
    return true;
  }
  return false;
}

// One pass carries the gap down: each empty row takes the one below and leaves that one empty.
// Removing index 1 from slots 5, 7, 9 gives 5, 9, -1. The slot is not unlocked here, so callers
// must do that first, while the row still names it.
void DialogBox_SellList::remove_row(int index) {
  rows[static_cast<std::size_t>(index)].slot = -1;
  for (int k = 0; k + 1 < kRows; ++k) {
    Row& here = rows[static_cast<std::size_t>(k)];
    Row& next = rows[static_cast<std::size_t>(k + 1)];
    if (here.slot != -1) continue;
    here = next;
    next = Row{};
  }
}

void DialogBox_SellList::drop_replaced_rows() {
  // Runs from the last row up because remove_row pulls later rows into the gap; going down, the
  // row moved into place i would be skipped. A row whose slot is now empty is left alone.
  for (int i = kRows - 1; i >= 0; --i) {
    const Row& row = rows[static_cast<std::size_t>(i)];
    const CItem* item = row.slot != -1 ? bag_item(row.slot) : nullptr;
    if (item == nullptr || item->instance_id == row.instance) continue;
    // The lock was taken for the item that left; the newcomer is free.
    InventoryManager::instance().unlock_slot(row.slot);
    remove_row(i);
  }
}

void DialogBox_SellList::post(const std::string& text) { add_event_message(text.c_str(), kEventColour, true); }

bool DialogBox_SellList::on_item_drop() {
  if (game == nullptr || game->player == nullptr || mouse_cursor::selected_type() != kHeldItem) return false;
  const int s = mouse_cursor::selected_id();
  const CItem* item = bag_item(s);
  if (item == nullptr) return false;
  InventoryManager& rules = InventoryManager::instance();
  if (rules.check_slot_in_use(s)) return false;
  // Read as a signed byte, an action with its top bit set is negative, 0x80 being -128 for
  // example, and the drop is refused.
  if (static_cast<std::int8_t>(game->player->action) < 0) return false;
  for (const Row& row : rows) {
    if (row.slot == s) {
      post(service_text::kAlreadyListed);
      return false;
    }
  }
  const CItem* definition = game->get_item_config(item->id);
  if (item->id == kGoldId) {
    post(item_text::fill(service_text::kCannotSell, {definition != nullptr ? definition->name : item->name}));
    return false;
  }
  if (item->durability == 0) {
    post(item_text::fill(service_text::kCannotSellExhausted,
                         {ItemTextBuilder::instance().item_display_name(*item).text}));
    return false;
  }
  // Only a stack of two or more needs an amount. A single piece, or an item without a definition,
  // goes straight into the list below with amount 1.
  if (definition != nullptr && definition->stackable != 0 && item->count > 1) {
    if (auto* prompt = dynamic_cast<DialogBox_ItemDropAmount*>(get_dialog(DialogBox_ItemDropAmount::kId))) {
      prompt->target_x = game->player->tile_x + 1;
      prompt->target_y = game->player->tile_y + 1;
      prompt->target_type = kPromptTarget;
      prompt->target_id = s;
      prompt->target_name[0] = '\0';
    }
    // The count is capped at 2147483647 because a row keeps its amount in a signed 32-bit field.
    const auto count = static_cast<std::int64_t>(std::min<std::uint64_t>(item->count, 0x7FFFFFFF));
    enable_dialog(DialogBox_ItemDropAmount::kId, s, count, 0, nullptr);
    // Locked although no row names the slot yet, so the stack is held while the amount is being
    // asked for.
    rules.lock_slot(s);
    return true;
  }
  if (!add_row(s, 1)) {
    post(service_text::kSellLimit);
    return false;
  }
  // Locking comes after add_row has succeeded, so a drop refused by a full list leaves the item
  // free.
  rules.lock_slot(s);
  return true;
}

std::string DialogBox_SellList::label(const Row& row) const {
  const CItem* item = bag_item(row.slot);
  if (item == nullptr) return {};
  const ItemNameText name = ItemTextBuilder::instance().item_display_name(*item);
  std::string a;
  std::string b;
  // With two or more lines, b is the last line and both parts are shown; with one line b stays
  // empty and the one-part text is used. A row of several pieces shows the bare name.
  if (name.lines.size() >= 2) {
    a = name.to_string();
    b = name.lines.back().label + name.lines.back().value;
  } else if (name.lines.size() == 1) {
    a = name.to_string();
  }
  if (row.amount > 1 || (a.empty() && b.empty())) return name.text;
  if (!a.empty() && !b.empty()) return item_text::fill(service_text::kLabelTwoParts, {name.text, a, b});
  return item_text::fill(service_text::kLabelOnePart, {name.text, a, b});
}

// The vertical range is half open, so neighbouring rows never both match: row 2 covers y + 76 to y
// + 93, and y + 94 belongs to row 3.
bool DialogBox_SellList::row_hovered(int index, int mx, int my) const {
  const int top = y + kRowsTop + kRowHeight * index;
  return mx > x + kHoverLeft && mx < x + kHoverRight && my >= top && my < top + kRowHeight;
}

void DialogBox_SellList::on_draw() {
  if (game == nullptr || !game->ensure_config_table(0)) return;
  // Must come before the rows are drawn, or a row would show the name of the item that took over
  // its slot.
  drop_replaced_rows();
  set_rect(x, y, kWidth, kHeight);
  auto* renderer = qm::shared::render::get_renderer();
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  draw_window_body(renderer, x, y, kWidth, kHeight, true);
  const IntRect close_box = window_close_button_rect(kWidth, kHeaderH);
  draw_window_header(renderer, x, y, kWidth, service_text::kSellTitle,
                     service_draw::hit(*this, close_box, mx, my), kHeaderH, true, nullptr);

  for (int i = 0; i < kRows; ++i) {
    const Row& row = rows[static_cast<std::size_t>(i)];
    const CItem* item = row.slot != -1 ? bag_item(row.slot) : nullptr;
    if (item == nullptr) continue;
    const int top = y + kRowsTop + kRowHeight * i;
    const bool hovered = row_hovered(i, mx, my);
    if (hovered) service_draw::fill(x + 4, top, 472, kRowHeight, kRowHover);
    const ItemNameText name = ItemTextBuilder::instance().item_display_name(*item);
    // The first match wins: hovering hides the epic colour, and epic hides the highlighted one.
    const RgbaColor colour = hovered ? kLabelHovered
                             : name.epic       ? kLabelEpic
                             : name.highlighted ? kLabelHighlighted
                                                : kLabelPlain;
    service_draw::text(x + kLabelDx, top + kLabelDy, label(row), colour);
  }

  const bool any = filled_rows() > 0;
  if (!any) {
    int line_y = y + kHelpTop;
    for (const char* help : service_text::kSellHelp) {
      service_draw::text_in_rect(x, line_y, kWidth, kHelpHeight, help, kHelp);
      line_y += kHelpStep;
    }
    service_draw::text_in_rect(x, y + kDropLineY, kWidth, kHelpHeight, service_text::kDropToSell, kLabelPlain);
  }
  service_draw::button(*this, kSellButton, service_text::kSell, mx, my, any, false);
  service_draw::button(*this, kCancelButton, service_text::kCancel, mx, my, true, false);
}

// Bytes 0 to 3 hold the message id, then twelve records of five bytes start at 6, each a slot byte
// and a 32-bit amount. Row 2 has its slot at 16 and its amount at 17 to 20. The last record ends
// at 65, so the NPC code sits at 66; the bytes not written stay zero.
std::array<std::uint8_t, DialogBox_SellList::kSellBytes> DialogBox_SellList::sell_message() const {
  std::array<std::uint8_t, kSellBytes> out{};
  qm::shared::net::put_u32(out.data(), kSellMessage);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Row& row = rows[i];
    out[6 + 5 * i] = row.slot == -1 ? kEmptySlotByte : static_cast<std::uint8_t>(row.slot);
    qm::shared::net::put_u32(out.data() + 7 + 5 * i, static_cast<std::uint32_t>(row.amount));
  }
  out[66] = npc_code;
  return out;
}

bool DialogBox_SellList::on_click() {
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  if (service_draw::close_button_clicked(*this, kHeaderH, mx, my)) return true;
  for (int i = 0; i < kRows; ++i) {
    const Row& row = rows[static_cast<std::size_t>(i)];
    if (row.slot == -1 || !row_hovered(i, mx, my)) continue;
    // The slot has been emptied meanwhile: the click is used up but the row stays.
    if (bag_item(row.slot) == nullptr) return true;
    // Unlock before remove_row: row refers into the table, and the removal overwrites it.
    InventoryManager::instance().unlock_slot(row.slot);
    service_draw::click_sound();
    remove_row(i);
    return true;
  }
  if (filled_rows() > 0 && service_draw::hit(*this, kSellButton, mx, my)) {
    // The bag can change between the last draw and this click, so the check is repeated before
    // packing. The message must also be built before the window closes, since on_disable resets
    // the rows.
    drop_replaced_rows();
    const auto message = sell_message();
    send_message(message.data(), message.size(), true);
    service_draw::click_sound();
    close();
    return true;
  }
  if (service_draw::hit(*this, kCancelButton, mx, my)) {
    service_draw::click_sound();
    close();
    return true;
  }
  return false;
}
