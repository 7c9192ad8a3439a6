// The bag in the running game screen: a recording renderer, one recording
// item sheet whose frames are 20 x 20 and fully opaque, and a few carried
// items placed in the bag. Pointer input goes through the game's own input
// handling, one frame per call.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "client/assets/install_layout.h"
#include "client/render/backend.h"
#include "client/render/input.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/items/bag/dialog_box_inventory.h"
#include "client/windows/items/inventory_manager.h"
#include "client/windows/items/item.h"
#include "client/windows/items/item_sprite_metadata.h"
#include "client/world/commands/mouse_cursor.h"
#include "tests/client/world/notify/item_notice_fixture.h"
#include "tests/support/recording_backend.h"
#include "tests/support/recording_sprite.h"
#include "tests/support/temp_dir.h"
#include "tests/support/player_hand.h"

namespace qm::test {

inline constexpr int kBagFrame = 20;

class BagWindowFixture : public ItemNoticeFixture {
 protected:
  BagWindowFixture() : cwd(folder.path()) {
    qm::shared::data::reset_packaged_layout_cache();
    game.renderer = qm::shared::render::get_renderer();
    pack = new RecordingSprite(64, kBagFrame, kBagFrame);
    for (int f = 0; f < 64; ++f) pack->set_opacity_mask(f, std::vector<bool>(kBagFrame * kBagFrame, true));
    game.item_sprites.set(2, pack);
    std::string json = "[";
    for (int d = 1; d < 40; ++d) {
      json += std::string(d > 1 ? "," : "") + "{\"id\": " + std::to_string(d) +
              ", \"inventory_frame_index\": " + std::to_string(d) + "}";
    }
    std::ofstream(folder.path() / "meta.json") << json << "]";
    ItemSpriteMetadata::load(ItemSpriteMetadata::instance(), (folder.path() / "meta.json").string());
    game.item_order.fill(-1);
    mouse_cursor::clear_selection();
    mouse_cursor::set_press_state(0);
    dialogs().enable_dialog(DialogBox_Inventory::kId, 0, 0, 0, nullptr);
  }
  ~BagWindowFixture() override {
    mouse_cursor::clear_selection();
    mouse_cursor::set_press_state(0);
    ItemSpriteMetadata::instance().clear();
    InventoryManager::instance().reset();
    game.renderer = nullptr;
    qm::shared::data::reset_packaged_layout_cache();
  }

  DialogManager& dialogs() { return *on_game->dialogs(); }
  DialogBox_Inventory& bag() {
    return *dynamic_cast<DialogBox_Inventory*>(dialogs().get_dialog(DialogBox_Inventory::kId));
  }
  RecordingRenderer& recorded() { return *static_cast<RecordingRenderer*>(qm::shared::render::get_renderer()); }

  // A definition drawn with frame `display` of the sheet.
  CItem& define(int id, const std::string& name, int display, int position = 0) {
    CItem& d = define_item(id, name);
    d.display_id = static_cast<std::int16_t>(display);
    d.equip_position = static_cast<std::uint8_t>(position);
    return d;
  }
  // A carried item at (bx, by) from the bag origin, put on top of the order.
  CItem& carry(int slot, int id, int bx, int by, std::uint64_t count = 1) {
    CItem& item = give_item(slot, id, count);
    item.x = static_cast<std::int16_t>(bx);
    item.y = static_cast<std::int16_t>(by);
    for (auto& entry : game.item_order) {
      if (entry == -1) {
        entry = static_cast<std::int8_t>(slot);
        break;
      }
    }
    return item;
  }
  // Where on the screen the point (dx, dy) of the item's frame lies.
  int item_x(const CItem& item, int dx = 10) const { return bag_x() + item.x + 32 + dx; }
  int item_y(const CItem& item, int dy = 10) const { return bag_y() + item.y + 44 + dy; }
  int bag_x() const { return const_cast<BagWindowFixture*>(this)->bag().x; }
  int bag_y() const { return const_cast<BagWindowFixture*>(this)->bag().y; }

  // One frame of pointer input as the player's hand gives it.
  void hand(int x, int y, bool left) {
    hand_step(game, x, y, left);
    dialogs().update_all();
  }
  void drag(int from_x, int from_y, int to_x, int to_y) {
    hand(from_x, from_y, true);
    hand(to_x, to_y, true);
    hand(to_x, to_y, false);
  }
  // A press and release in one place.
  void tap(int x, int y) {
    hand(x, y, true);
    hand(x, y, false);
  }
  // A frame of the bag with the mouse at (x, y); the sheet's draws of it.
  std::vector<RecordingSprite::Draw> draw_at(int x, int y) {
    input()->begin_frame();
    input()->feed_mouse_position(x, y);
    pack->clear();
    bag().on_draw();
    return pack->draws();
  }

  static bool same(const qm::shared::render::RgbaColor& a, const qm::shared::render::RgbaColor& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
  }
  // The recorded fills and outlines in exactly this colour.
  std::vector<RecordingRenderer::ShapeCall> shapes_of(qm::shared::render::RgbaColor colour) {
    std::vector<RecordingRenderer::ShapeCall> out;
    for (const auto& s : recorded().shapes) {
      if (same(s.color, colour)) out.push_back(s);
    }
    return out;
  }

  TempDir folder;
  ScopedWorkingDir cwd;
  RecordingRendererScope renderer_scope{std::make_shared<CallRecord>()};
  RecordingSprite* pack = nullptr;
};

}  // namespace qm::test
