/*
 * Asks a yes/no question about one bag slot and sends the drop command on yes. on_enable stores
 * the slot, on_click answers the buttons, flips the switch or starts a drag, and on_disable
 * releases the slot's lock. A drag begun by a click is carried on by on_draw, which moves the
 * window each frame until the left button is up. Drawing and clicking share the same rectangles,
 * so what is painted and what reacts stay together.
 */
#include "client/windows/items/bag/dialog_box_item_drop.h"

#include <algorithm>
#include <string>

#include "client/core/game.h"
#include "client/net/messages.h"
#include "client/render/backend.h"
#include "client/render/input.h"
#include "client/render/screen_layout.h"
#include "client/render/text/styled_text.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/windows/items/inventory_manager.h"
#include "client/windows/items/item.h"
#include "client/windows/items/item_text_builder.h"
#include "client/world/player/player_record.h"

namespace {

using qm::shared::render::IntRect;
using qm::shared::render::RgbaColor;

constexpr std::uint16_t kCommandDrop = 2561;
constexpr std::size_t kLongCommandBytes = 69;
constexpr int kButtonsTop = 80;
constexpr int kButtonW = 88;
constexpr int kButtonH = 22;
constexpr int kYesX = 75;
constexpr int kNoX = 177;
constexpr int kSwitchY = 112;
constexpr int kSwitchH = 12;
constexpr int kTextLeft = 80;
constexpr int kTextRight = 326;
constexpr char kQuestion[] = "Are you sure to drop away this item?";
constexpr char kSwitchOn[] = "No asking for a same item. ON";
constexpr char kSwitchOff[] = "No asking for a same item. OFF";

// The colours are written 0xAABBGGRR.
constexpr RgbaColor colour(std::uint32_t v) {
  // Each cast keeps the low byte of the shifted value: 0xFF37A8C8 gives red 0xC8, green 0xA8, blue
  // 0x37 and alpha 0xFF.
  return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v >> 16),
          static_cast<std::uint8_t>(v >> 24)};
}
constexpr RgbaColor kBack = colour(0xC8000000);
constexpr RgbaColor kEdge = colour(0xC81E3C50);
constexpr RgbaColor kBox = colour(0xDC141414);
constexpr RgbaColor kButtonHover = colour(0xF0373737);
constexpr RgbaColor kLabelHover = colour(0xFF82C8DC);
constexpr RgbaColor kLabel = colour(0xFFD0C6BE);
constexpr RgbaColor kQuestionColour = colour(0xFFBAB2AC);
constexpr RgbaColor kSwitchHover = colour(0xFF8CD7EB);
constexpr RgbaColor kSwitchOnColour = colour(0xFF37A8C8);
constexpr RgbaColor kSwitchOffColour = colour(0xFF827878);

// The first flag that is set decides, so a custom item that is also epic takes the custom colour.
RgbaColor name_colour(const ItemNameText& name) {
  if (name.custom) return colour(0xFFD26E96);
  if (name.epic) return colour(0xFFB65FEE);
  if (name.highlighted) return colour(0xFF3BB9FF);
  return colour(0xFF37A8C8);
}

// The right and bottom edges lie outside: a button 88 wide at 75 answers for 75 to 162. The drag
// strip, which ends at 80, therefore never shares a row with the buttons that start there.
bool inside(int mx, int my, int x, int y, int w, int h) { return mx >= x && mx < x + w && my >= y && my < y + h; }

}  // namespace

DialogBox_ItemDrop::DialogBox_ItemDrop(CGame* owner) : IDialogBox(kId, owner) { set_rect(0, 0, kWidth, kHeight); }

void DialogBox_ItemDrop::centre() {
  const auto& screen = qm::shared::render::get_screen_layout();
  // On a 1024 by 768 screen the window lands at 342, 319. The size stored below lets on_draw
  // notice a change of screen.
  set_rect(static_cast<std::int16_t>((screen.logical_width - kWidth) / 2),
           static_cast<std::int16_t>((screen.logical_height - kHeight) / 2), kWidth, kHeight);
  last_screen_w = screen.logical_width;
  last_screen_h = screen.logical_height;
}

bool DialogBox_ItemDrop::on_enable(int type, std::int64_t, int, const char*) {
  // Runs before the test for an open window, so a second request moves a dragged window back to
  // the middle even though its slot stays.
  centre();
  // on_disable unlocks whatever slot is held here. Taking a new one while open would leave the
  // first slot locked.
  if (!enabled) slot = static_cast<std::int16_t>(type);
  return true;
}

bool DialogBox_ItemDrop::on_disable() {
  InventoryManager::instance().unlock_slot(slot);
  // Without this a window closed in mid-drag would open again still following the mouse.
  dragging = false;
  return true;
}

const char* DialogBox_ItemDrop::switch_text() const {
  return game != nullptr && game->drop_confirm_skip ? kSwitchOn : kSwitchOff;
}

IntRect DialogBox_ItemDrop::switch_rect() const {
  const std::uint64_t size = qm::shared::text::measure_text(0, switch_text(), 0, false);
  // The width is in the low 32 bits of the measured value. It is measured afresh because the ON
  // and OFF texts differ in length, which shifts the centred line.
  const int w = static_cast<int>(size & 0xFFFFFFFFu);
  return {x + (kWidth - w) / 2, y + kSwitchY, w, kSwitchH};
}

void DialogBox_ItemDrop::on_draw() {
  if (game == nullptr || !game->ensure_config_table(0)) return;
  const auto& screen = qm::shared::render::get_screen_layout();
  // A changed screen size discards the dragged position, since the old one could now lie outside
  // the screen.
  if (screen.logical_width != last_screen_w || screen.logical_height != last_screen_h) centre();
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  if (dragging) {
    const auto* input = qm::shared::render::get_input();
    // The button is polled here rather than waiting for a release event, so a release outside the
    // window ends the drag as well.
    if (input != nullptr && input->is_mouse_down(0)) {
      // On a screen smaller than the window the difference is negative, and std::clamp needs an
      // upper bound not below its lower one. A width of 320 gives -20, raised to 0.
      const int right = std::max(0, screen.logical_width - kWidth);
      const int bottom = std::max(0, screen.logical_height - kHeight);
      // The grab offset keeps the same point under the mouse: grabbed at 130 with x at 100 the
      // offset is 30, so a mouse at 180 puts x at 150.
      x = static_cast<std::int16_t>(std::clamp(mx - drag_dx, 0, right));
      y = static_cast<std::int16_t>(std::clamp(my - drag_dy, 0, bottom));
    } else {
      dragging = false;
    }
  }
  auto* renderer = qm::shared::render::get_renderer();
  if (renderer == nullptr) return;
  renderer->fill_rect(x, y, kWidth, kHeight, &kBack);
  renderer->draw_rect(x, y, kWidth, kHeight, &kEdge, 1);
  renderer->fill_rect(x + 14, y + 15, 48, 48, &kBox);
  renderer->draw_rect(x + 14, y + 15, 48, 48, &kEdge, 1);

  // The slot is looked up every frame, as the item may leave it while the question is open. Then
  // just the name is missing; the question and buttons remain.
  const CItem* item = game->player == nullptr || slot < 0 || slot >= InventoryManager::kSlots
                          ? nullptr
                          : game->player->inventory[static_cast<std::size_t>(slot)].get();
  if (item != nullptr) {
    const ItemNameText name = ItemTextBuilder::instance().item_display_name(*item);
    draw_text_centered(x + kTextLeft, x + kTextRight, y + 22, name.text.c_str(), name_colour(name));
  }
  draw_text_centered(x + kTextLeft, x + kTextRight, y + 42, kQuestion, kQuestionColour);

  for (const auto& [left, label] : {std::pair{kYesX, "Yes"}, std::pair{kNoX, "No"}}) {
    const bool hovered = inside(mx, my, x + left, y + kButtonsTop, kButtonW, kButtonH);
    renderer->fill_rect(x + left, y + kButtonsTop, kButtonW, kButtonH, hovered ? &kButtonHover : &kBox);
    renderer->draw_rect(x + left, y + kButtonsTop, kButtonW, kButtonH, &kEdge, 1);
    draw_text_centered(x + left, x + left + kButtonW, y + 85, label, hovered ? kLabelHover : kLabel);
  }
  const IntRect line = switch_rect();
  const bool on = game->drop_confirm_skip;
  const bool hovered = inside(mx, my, line.x, line.y, line.width, line.height);
  draw_text_at(line.x, line.y, switch_text(), hovered ? kSwitchHover : (on ? kSwitchOnColour : kSwitchOffColour));
}

bool DialogBox_ItemDrop::on_click() {
  if (game == nullptr || game->player == nullptr) return false;
  CPlayer& player = *game->player;
  // Reads the low byte of the action as signed, so values from 128 up count as negative and the
  // click is not taken.
  if (static_cast<std::int8_t>(player.action) < 0) return false;
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  if (inside(mx, my, x, y, kWidth, kButtonsTop)) {
    dragging = true;
    drag_dx = static_cast<std::int16_t>(mx - x);
    drag_dy = static_cast<std::int16_t>(my - y);
    return true;
  }
  if (inside(mx, my, x + kYesX, y + kButtonsTop, kButtonW, kButtonH)) {
    // Looked up again at the moment of the answer. If the slot is empty or has no definition by
    // now, nothing is sent, yet the window still closes and frees the slot.
    const CItem* item = slot >= 0 && slot < InventoryManager::kSlots
                            ? player.inventory[static_cast<std::size_t>(slot)].get()
                            : nullptr;
    const CItem* definition = item == nullptr ? nullptr : game->get_item_config(item->id);
    if (definition != nullptr) {
      std::uint8_t message[kLongCommandBytes] = {};
      make_long_common_command(message, kCommandDrop, player.tile_x, player.tile_y, 0, slot, 1, 0,
                               definition->name, 0);
      send_message(message, sizeof message, true);
    }
    close();
    return true;
  }
  if (inside(mx, my, x + kNoX, y + kButtonsTop, kButtonW, kButtonH)) {
    close();
    return true;
  }
  const IntRect line = switch_rect();
  if (inside(mx, my, line.x, line.y, line.width, line.height)) {
    // Flips the flag and leaves the window open, so the present question still has to be answered.
    game->drop_confirm_skip = !game->drop_confirm_skip;
    return true;
  }
  return false;
}
