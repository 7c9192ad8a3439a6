// The bag drawn by the program's own renderer (Xvfb): a locked item shows at
// a quarter of its strength over the bag, and the item under the mouse is
// drawn again over itself so a half-transparent picture shows brighter.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>

#include "client/assets/clock.h"
#include "client/assets/sfml_sprite.h"
#include "client/core/game_mode_manager.h"
#include "client/core/game_queries.h"
#include "client/render/backend.h"
#include "client/render/backend_internal.h"
#include "client/render/input.h"
#include "client/render/sfml_renderer.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/items/bag/dialog_box_inventory.h"
#include "client/windows/items/inventory_manager.h"
#include "client/windows/items/item.h"
#include "client/windows/items/item_sprite_metadata.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/client/windows/game_screen_gl_fixture.h"
#include "tests/support/asset_writer.h"
#include "tests/support/temp_dir.h"

namespace {

namespace render = qm::shared::render;

constexpr int kFrame = 20;
// The bag's body is black at 180/255 over a black screen: pure black.
const sf::Color kPicture(240, 120, 40, 255);

class BagGl : public qm::test::GameScreenGl {
 protected:
  void SetUp() override {
    start_game();
    game.item_table.resize(7000);
    game.item_order.fill(-1);
  }
  void TearDown() override {
    InventoryManager::instance().reset();
    ItemSpriteMetadata::instance().clear();
    stop_game();
  }

  // Frame 0 opaque, frame 1 the same colour at half strength.
  void item_sheet() {
    sf::Image image;
    image.create(2 * kFrame, kFrame, kPicture);
    for (unsigned y = 0; y < kFrame; ++y) {
      for (unsigned x = kFrame; x < 2 * kFrame; ++x) image.setPixel(x, y, sf::Color(240, 120, 40, 128));
    }
    const auto png = dir.path() / "items.png";
    ASSERT_TRUE(image.saveToFile(png.string()));
    std::ifstream in(png, std::ios::binary);
    qm::test::TestSprite s;
    s.image.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    s.rects = {{0, 0, kFrame, kFrame, 0, 0}, {kFrame, 0, kFrame, kFrame, 0, 0}};
    const auto archive = dir.path() / "items.pak";
    qm::test::write_bytes(archive, qm::test::make_plain_archive({s}));
    game.item_sprites.set(2, new qm::shared::sprite::SFMLSprite(renderer, archive.string(), 0, false));
    std::ofstream(dir.path() / "meta.json")
        << R"([{"id": 1, "inventory_frame_index": 0}, {"id": 2, "inventory_frame_index": 1}])";
    ASSERT_TRUE(ItemSpriteMetadata::load(ItemSpriteMetadata::instance(), (dir.path() / "meta.json").string()));
  }
  void carry(int slot, int id, int display, int bx, int by) {
    auto definition = std::make_unique<CItem>();
    definition->id = static_cast<std::int16_t>(id);
    definition->name = "Thing";
    definition->display_id = static_cast<std::int16_t>(display);
    game.item_table[static_cast<std::size_t>(id)] = std::move(definition);
    auto item = std::make_unique<CItem>();
    item->id = static_cast<std::int16_t>(id);
    item->x = static_cast<std::int16_t>(bx);
    item->y = static_cast<std::int16_t>(by);
    game.player->inventory[static_cast<std::size_t>(slot)] = std::move(item);
    for (auto& entry : game.item_order) {
      if (entry == -1) {
        entry = static_cast<std::int8_t>(slot);
        break;
      }
    }
  }
  DialogBox_Inventory& bag() { return *inventory_window(); }

  // The bag alone, drawn with the mouse at (mx, my), read back at the
  // logical size (the centre of each logical pixel).
  sf::Image shot(int mx, int my) { return shot_of(bag(), mx, my); }
  sf::Color at(const sf::Image& image, int x, int y) const { return pixel_at(image, x, y); }
  static bool near(const sf::Color& c, int r, int g, int b) {
    return std::abs(c.r - r) <= 3 && std::abs(c.g - g) <= 3 && std::abs(c.b - b) <= 3;
  }

  qm::test::TempDir dir;
};

TEST_F(BagGl, LockedItemsShowAtAQuarterAndTheHoveredOneIsHighlighted) {
  item_sheet();
  carry(0, 100, 1, 10, 10);
  carry(1, 101, 1, 60, 10);
  carry(2, 102, 2, 110, 10);
  get_dialog_manager()->enable_dialog(DialogBox_Inventory::kId, 0, 0, 0, nullptr);
  InventoryManager::instance().lock_slot(1);
  const int ox = bag().x + 32;
  const int oy = bag().y + 44;

  const sf::Image away = shot(0, 0);
  const sf::Color plain = at(away, ox + 10 + 5, oy + 10 + 5);
  EXPECT_TRUE(near(plain, 240, 120, 40)) << int(plain.r) << "," << int(plain.g) << "," << int(plain.b);
  const sf::Color locked = at(away, ox + 60 + 5, oy + 10 + 5);
  EXPECT_TRUE(near(locked, 240 / 4, 120 / 4, 40 / 4)) << int(locked.r) << "," << int(locked.g) << "," << int(locked.b);
  const sf::Color half = at(away, ox + 110 + 5, oy + 10 + 5);
  EXPECT_TRUE(near(half, 120, 60, 20)) << int(half.r) << "," << int(half.g) << "," << int(half.b);

  // Hovering the half-transparent item draws it again at 0.6 over itself.
  const sf::Image over = shot(ox + 110 + 5, oy + 10 + 5);
  EXPECT_EQ(bag().hovered_slot, 2);
  const sf::Color lit = at(over, ox + 110 + 5, oy + 10 + 5);
  EXPECT_GT(lit.r, half.r + 20) << int(lit.r);
  // A locked item under the mouse is not highlighted.
  const sf::Image over_locked = shot(ox + 60 + 5, oy + 10 + 5);
  EXPECT_EQ(bag().hovered_slot, 1);
  EXPECT_TRUE(near(at(over_locked, ox + 60 + 5, oy + 10 + 5), 240 / 4, 120 / 4, 40 / 4));
}

}  // namespace
