// The bag's frame: body, title row buttons, the items in drawing order with
// their lock and hover looks, the settings menu, the hovered item's tooltip,
// and the chat links a middle click makes.
#include <algorithm>
#include <cstdio>
#include <string>

#include "client/assets/sprite.h"
#include "client/assets/sprite_draw_params.h"
#include "client/base/logger.h"
#include "client/core/game.h"
#include "client/render/backend.h"
#include "client/render/input.h"
#include "client/render/screen_layout.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/skin/skin_controls.h"
#include "client/windows/chat/text_input_manager.h"
#include "client/windows/items/bag/dialog_box_inventory.h"
#include "client/windows/items/bag/bag_texts.h"
#include "client/windows/items/custom_dye.h"
#include "client/windows/items/inventory_manager.h"
#include "client/windows/items/item.h"
#include "client/windows/items/item_text_builder.h"
#include "client/windows/social/drop_log.h"
#include "client/world/commands/mouse_cursor.h"
#include "client/world/player/player_record.h"
#include "client/world/tooltip/item_tooltip_builder.h"

namespace {

using qm::shared::render::RgbaColor;

constexpr RgbaColor kBody{0, 0, 0, 180};
constexpr RgbaColor kEdge{80, 60, 30, 200};
constexpr RgbaColor kMarkerText{100, 180, 255, 200};
constexpr RgbaColor kEdgeHighlight{80, 130, 230, 180};
constexpr RgbaColor kButtonHover{55, 55, 75, 240};
constexpr RgbaColor kButton{30, 30, 40, 220};
constexpr RgbaColor kGrey{160, 160, 160, 255};
constexpr RgbaColor kDropsLogged{200, 168, 55, 255};
constexpr RgbaColor kSlotCount{0, 200, 17, 255};
constexpr RgbaColor kMenuRowHover{40, 40, 40, 200};
constexpr RgbaColor kMenuText{200, 200, 200, 255};
constexpr int kMarkerSprite = 73;
constexpr int kMarkerFirstFrame = 9;
constexpr int kMenuW = 140;
constexpr int kMenuRowH = 22;
constexpr int kMenuRows = 4;
constexpr float kLockedTinted = 0.7f;
constexpr float kLocked = 0.25f;
constexpr float kHoverOverlay = 0.6f;
constexpr int kMiddleButton = 2;
constexpr int kChatMaxChars = 77;
constexpr int kMaxLinks = 5;
constexpr char kLinkLimitColour = 4;
constexpr std::size_t kLinkNameMax = 79;
// The hovered item's tooltip hangs this far below the mouse, as the held
// item's does; where it would leave the screen at the bottom it goes above.
constexpr int kTooltipDrop = 25;
constexpr int kTooltipLift = 5;

// The mask keeps the index within 256 entries: 0x105 reads entry 5.
void palette_tint(const CGame& game, int index, std::int16_t& r, std::int16_t& g, std::int16_t& b) {
  const auto& entry = game.palette[static_cast<std::size_t>(index & 0xFF)];
  r = entry[0];
  g = entry[1];
  b = entry[2];
}

// Both edges count as inside, so a 16 pixel button answers on 17 columns and rows.
bool inside(int mx, int my, int left, int top, int w, int h) {
  return mx >= left && mx <= left + w && my >= top && my <= top + h;
}

// Links already in the line: each '[' with a ']' somewhere after it.
int link_count(const std::string& text) {
  // In "[a][b" the last ']' is at index 2, so just the '[' at 0 is counted and the answer is 1. A
  // text without ']' has no links.
  const std::size_t last_close = text.rfind(']');
  if (last_close == std::string::npos) return 0;
  return static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(last_close), '['));
}

void log_warning(const std::string& line) {
  if (qm::logger::is_enabled(qm::logger::warn)) qm::logger::write(1, qm::logger::warn, line);
}

}  // namespace

// Gives the picture and the screen point, which is the window's corner plus the item's own place
// plus the bag's origin. False for a bad or empty slot, a missing definition or a missing sprite;
// px and py are then left as they were. It does not ask whether the item is worn or attached to
// mail.
bool DialogBox_Inventory::item_picture(int slot, ItemDraw& picture, int& px, int& py) const {
  if (game == nullptr || game->player == nullptr || slot < 0 || slot >= kSlots) return false;
  const CItem* item = game->player->inventory[static_cast<std::size_t>(slot)].get();
  const CItem* definition = item == nullptr ? nullptr : game->get_item_config(item->id);
  if (definition == nullptr) return false;
  picture = game->get_item_draw(definition->display_id, 2, definition->gender == 2 ? 1 : 0);
  if (picture.sprite == nullptr) return false;
  px = x + item->x + bag::kOriginX;
  py = y + item->y + bag::kOriginY;
  return true;
}

void DialogBox_Inventory::warn_missing_sprite(const CItem& definition) {
  // Only a negative display_id is reported, and ids outside 1 to 6999 are passed over because the
  // flags have no place for them.
  if (definition.display_id >= 0 || definition.id <= 0 || definition.id >= static_cast<int>(warned_ids_.size())) {
    return;
  }
  // Drawing calls this every frame; the flag per item id keeps the log to one line for each id in
  // this window's lifetime.
  bool& warned = warned_ids_[static_cast<std::size_t>(definition.id)];
  if (warned) return;
  warned = true;
  log_warning(format_missing_sprite_warning(definition.name, definition.id, definition.display_id));
}

void DialogBox_Inventory::draw_item(int slot) {
  // The slot must be valid and filled, as the item is used without a test. on_draw checks both
  // before calling.
  const CItem* item = game->player->inventory[static_cast<std::size_t>(slot)].get();
  const CItem* definition = game->get_item_config(item->id);
  if (definition == nullptr) return;
  // Must come before item_picture, which answers false for an item without a sprite and so skips
  // the block below.
  warn_missing_sprite(*definition);
  ItemDraw picture;
  int px = 0, py = 0;
  if (item_picture(slot, picture, px, py)) {
    const bool locked = InventoryManager::instance().is_slot_locked(slot);
    // For effects 32 and 34 the colour comes from the definition's first effect value, so the
    // item's own colour is ignored.
    const int colour = definition->effect_type == 32 || definition->effect_type == 34
                           ? definition->effect_value[0]
                           : item->colour;
    const int dye = item->dye;
    qm::shared::sprite::SpriteDrawParams params;
    // With both values set, the colour becomes the tint and the dye a second palette entry blended
    // as a gradient. apply_custom_dye follows the palette lookup, so whatever it sets is not
    // overwritten by it.
    if (colour != 0 && dye != 0) {
      params.tint = true;
      palette_tint(*game, colour, params.tint_r, params.tint_g, params.tint_b);
      params.dye = true;
      params.gradient_dye = true;
      palette_tint(*game, dye, params.dye2_r, params.dye2_g, params.dye2_b);
      apply_custom_dye(params, dye);
      if (locked) params.alpha = kLockedTinted;
    } else if (colour != 0 || dye != 0) {
      params.tint = true;
      palette_tint(*game, colour != 0 ? colour : dye, params.tint_r, params.tint_g, params.tint_b);
      if (locked) params.alpha = kLockedTinted;
    } else if (locked) {
      params.alpha = kLocked;
    }
    picture.sprite->draw(px, py, picture.frame, &params);
    // The hover look is a second, partly transparent draw over the first with the same tint. A
    // locked item is left out, so it does not light up under the mouse.
    if (slot == hovered_slot && !locked) {
      params.alpha = kHoverOverlay;
      picture.sprite->draw(px, py, picture.frame, &params);
    }
  }
  // Outside the picture test, so the count is asked for even when the item has no sprite.
  draw_stack_count(game, x + item->x + bag::kOriginX + 7, y + item->y + bag::kOriginY + 7, item, slot);
}

void DialogBox_Inventory::draw_menu(int mx, int my) {
  auto* renderer = qm::shared::render::get_renderer();
  // For a bag at x 540 and 225 wide the menu runs from 621 to 761, leaving 4 pixels to the
  // window's right edge at 765.
  const int left = x + w - 144;
  // The menu is 88 high. Under a title at the top it hangs down; with the title at the bottom it
  // starts 90 above it and so ends 2 pixels short of the title row.
  const int top = menu_top();
  renderer->fill_rect(left, top, kMenuW, kMenuRowH * kMenuRows, &kBody);
  renderer->draw_rect(left, top, kMenuW, kMenuRowH * kMenuRows, &kEdge, 1);
  // Must stay in the order of bag_text::kMenuRows. Row 0 is an action rather than a switch: its
  // false is a filler, and no checkbox is drawn for it.
  const bool switches[kMenuRows] = {false, resize_enabled, title_at_bottom, lock_window};
  for (int row = 0; row < kMenuRows; ++row) {
    const int row_top = top + row * kMenuRowH;
    // The lower edge is excluded, unlike in inside(), so the line between two rows belongs to one
    // of them and two rows never light up together.
    const bool hovered = mx >= left && mx <= left + kMenuW && my >= row_top && my < row_top + kMenuRowH;
    if (hovered) renderer->fill_rect(x + w - 143, row_top, 138, kMenuRowH, &kMenuRowHover);
    draw_text_centered(x + w - 124, x + w - 8, row_top + 5, bag_text::kMenuRows[row], kMenuText);
    if (row > 0) draw_skin_checkbox(renderer, x + w - 140, row_top + 6, 12, switches[row], hovered, false);
  }
}

// The tooltip of the item under the mouse, kept on the screen. Not while the
// cursor holds something (the held item shows its own), for a worn item
// (not drawn here), or where another window covers the bag.
void DialogBox_Inventory::draw_hover_tooltip(int mx, int my) {
  if (hovered_slot < 0 || hovered_slot >= kSlots || resizing) return;
  if (mouse_cursor::selected_type() != 0) return;
  // Relies on the range test above, since the slot is used as an index here.
  if (game->equipped[static_cast<std::size_t>(hovered_slot)] != 0) return;
  if (manager != nullptr && manager->is_covered_by_other(kId, mx, my)) return;
  const CItem* item = game->player->inventory[static_cast<std::size_t>(hovered_slot)].get();
  if (item == nullptr) return;
  const ItemTooltip tip = build_item_tooltip(*game, *item);
  const auto [tw, th] = tip.measure(0);
  const auto& screen = qm::shared::render::get_screen_layout();
  // On a screen 800 wide a tooltip of 200 starts at 599 at the latest, so its right edge stays in
  // view.
  int tx = std::min(mx, screen.logical_width - 1 - tw);
  int ty = my + kTooltipDrop;
  // With a screen height of 600, the mouse at 580 and a tooltip 100 high, the place below would be
  // 605 and end at 705. It goes to 475 instead.
  if (ty + th > screen.logical_height - 1) ty = my - kTooltipLift - th;
  // A tooltip larger than the screen, or one lifted past the top, is held at 0 so that its
  // beginning stays readable.
  tip.draw(std::max(tx, 0), std::max(ty, 0), qm::shared::render::get_renderer());
}

void DialogBox_Inventory::link_item_under_mouse(int mx, int my) {
  const auto& order = game->item_order;
  // Goes from the last entry back, because the last one is drawn on top; the first hit is the item
  // the player sees there.
  for (int entry = kSlots - 1; entry >= 0; --entry) {
    // The cast turns a negative entry such as -1 into 255, which the range test below then skips.
    const int slot = static_cast<std::uint8_t>(order[static_cast<std::size_t>(entry)]);
    ItemDraw picture;
    int px = 0, py = 0;
    if (slot >= kSlots || !item_picture(slot, picture, px, py)) continue;
    if (!bag::ring_hit(*picture.sprite, px, py, picture.frame, mx, my)) continue;
    // No null tests are needed: item_picture answered true, which it does just for a filled slot
    // with a definition.
    const CItem* definition = game->get_item_config(game->player->inventory[static_cast<std::size_t>(slot)]->id);
    const std::string link = "[" + definition->name.substr(0, kLinkNameMax) + "]";
    text_input_manager& box = text_input_manager::instance();
    // A chat line already being typed is kept and added to. Otherwise the buffer is emptied first,
    // so that old text does not come back with the link.
    if (!box.is_bound_to(game->chat_input)) {
      game->chat_input.clear();
      const auto& screen = qm::shared::render::get_screen_layout();
      box.start_input(10, screen.logical_height - screen.bottom_hud_reserve - 16, kChatMaxChars, game->chat_input);
      box.chat_mode = true;
    }
    std::string text = box.get_text();
    // Counted before the new link is added: with four links a fifth still fits, with five the line
    // stays unchanged and the notice is posted.
    if (link_count(text) >= kMaxLinks) {
      add_event_message(bag_text::kLinkLimit, kLinkLimitColour, true);
      return;
    }
    if (!text.empty() && text.back() != ' ') text.push_back(' ');
    box.set_text(text + link);
    return;
  }
}

// The order matters: the middle click and the character's settings are handled first, items are
// then fitted to the size just read, and the hovered slot is found before any item is drawn. The
// tooltip or menu comes last so that it lies over the items.
void DialogBox_Inventory::on_draw() {
  if (game == nullptr || game->player == nullptr || !game->ensure_config_table(0)) return;
  auto* renderer = qm::shared::render::get_renderer();
  if (renderer == nullptr) return;
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  const auto* input = qm::shared::render::get_input();
  if (input != nullptr && input->was_mouse_pressed(kMiddleButton) && contains(mx, my)) link_item_under_mouse(mx, my);
  // The owner's name is noted so that the settings are read once per change and not every frame.
  // While the name is empty, the present settings stay.
  if (!game->m_character_name.empty() && game->m_character_name != layout_owner) {
    layout_owner = game->m_character_name;
    // The saved places belong to the previous character's items. Kept, they could move the new
    // character's items when fit_items runs.
    for (auto& axes : saved_positions) axes = {};
    read_layout();
  }
  fit_items();

  const int t = title_top();
  renderer->fill_rect(x, y, w, h, &kBody);
  renderer->draw_rect(x, y, w, h, &kEdge, 1);
  const int line_y = title_at_bottom ? y + h - 25 : y + 25;
  renderer->draw_line(x + 2, line_y, x + w - 3, line_y, &kEdge, false);

  if (position_mode) {
    if (auto* marker = game->sprites.get(kMarkerSprite)) {
      // Three frames, 9 to 11, change every 150 ms: at 400 ms the marker shows frame 11 and at 450
      // ms it is back at 9.
      marker->draw(x + marker_x + bag::kOriginX, y + marker_y + bag::kOriginY,
                   static_cast<int>((game->game_time_ms / 150) % 3) + kMarkerFirstFrame, nullptr);
    }
    draw_text_at(x + 4, y + h - 14, bag_text::kPositionHelp, kMarkerText);
  }

  if (resize_enabled) {
    int edges = resize_edges;
    // While resizing, the grabbed edges stay lit even if the mouse runs off them. Otherwise they
    // are looked up afresh, with a margin of 2 pixels outside the frame.
    if (!resizing) edges = inside(mx, my, x - 2, y - 2, w + 3, h + 3) ? bag::edges_under(x, y, w, h, mx, my) : 0;
    // The edges are bits: 1 left, 2 right, 4 top, 8 bottom. A corner sets two of them, so 5 lights
    // the top and the left.
    if (edges & 1) renderer->draw_line(x, y, x, y + h, &kEdgeHighlight, false);
    if (edges & 2) renderer->draw_line(x + w - 1, y, x + w - 1, y + h, &kEdgeHighlight, false);
    if (edges & 4) renderer->draw_line(x, y, x + w, y, &kEdgeHighlight, false);
    if (edges & 8) renderer->draw_line(x, y + h - 1, x + w, y + h - 1, &kEdgeHighlight, false);
  }

  const bool on_settings = inside(mx, my, x + w - 20, y + t, 16, 16);
  renderer->fill_rect(x + w - 20, y + t, 16, 16, on_settings ? &kButtonHover : &kButton);
  renderer->draw_rect(x + w - 20, y + t, 16, 16, &kEdge, 1);
  for (const int dy : {4, 8, 12}) renderer->draw_line(x + w - 17, y + t + dy, x + w - 7, y + t + dy, &kGrey, false);

  const bool on_drops = inside(mx, my, x + w - 88, y + t, 64, 16);
  renderer->fill_rect(x + w - 88, y + t, 64, 16, on_drops ? &kButtonHover : &kButton);
  renderer->draw_rect(x + w - 88, y + t, 64, 16, &kEdge, 1);
  const std::size_t drops = drop_log_entries().size();
  const std::string drops_label = drops == 0 ? std::string(bag_text::kDrops) : bag_text::drops_with_count(drops);
  draw_text_centered(x + w - 88, x + w - 24, y + t + 1, drops_label.c_str(), drops == 0 ? kGrey : kDropsLogged);

  int occupied = 0;
  // Every filled slot counts, also worn items and mail attachments that are not drawn in the bag.
  for (const auto& item : game->player->inventory) occupied += item != nullptr ? 1 : 0;
  const std::string count = bag_text::slot_count(occupied, kSlots);
  // The count is centred in the space left of the drops button. In a narrow bag, where x + w - 92
  // would fall below x + 30, the latter keeps the span from turning inside out.
  draw_text_centered(x + 4, std::max(x + w - 92, x + 30), title_at_bottom ? y + h - 18 : y + 8, count.c_str(),
                     kSlotCount);

  const InventoryManager& rules = InventoryManager::instance();
  const auto& order = game->item_order;
  // Reset every frame and set again before the items are drawn, as draw_item compares its slot
  // with it.
  hovered_slot = -1;
  for (int entry = kSlots - 1; entry >= 0 && hovered_slot < 0; --entry) {
    const int slot = static_cast<std::uint8_t>(order[static_cast<std::size_t>(entry)]);
    ItemDraw picture;
    int px = 0, py = 0;
    // An item attached to mail is not drawn, so it must not catch the mouse in place of one lying
    // under it.
    if (slot >= kSlots || rules.is_mail_attachment(slot) || !item_picture(slot, picture, px, py)) continue;
    if (picture.sprite->hit_test(px, py, picture.frame, mx, my)) hovered_slot = slot;
  }
  const bool dragging_item = mouse_cursor::selected_type() == 2;
  // Runs forward, the opposite of the hit search, so later entries cover earlier ones.
  for (int entry = 0; entry < kSlots; ++entry) {
    const int slot = static_cast<std::uint8_t>(order[static_cast<std::size_t>(entry)]);
    if (slot >= kSlots || game->player->inventory[static_cast<std::size_t>(slot)] == nullptr) continue;
    if (rules.is_mail_attachment(slot) || game->equipped[static_cast<std::size_t>(slot)] != 0) continue;
    // The item held by the cursor is left out here, so it does not appear in its old place during
    // the drag.
    if (dragging_item && mouse_cursor::selected_id() == slot) continue;
    draw_item(slot);
  }

  // An open menu takes the place of the tooltip, which would otherwise cover its rows. Choosing an
  // item position suppresses the tooltip too.
  if (menu_open) {
    draw_menu(mx, my);
  } else if (!position_mode) {
    draw_hover_tooltip(mx, my);
  }
}
