// The shop drawn by the program's own renderer (Xvfb): the card under the
// mouse in the grid gets the gold border.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <cstdlib>
#include <memory>

#include "client/assets/clock.h"
#include "client/core/game_mode_manager.h"
#include "client/core/game_queries.h"
#include "client/core/settings/config_manager.h"
#include "client/render/backend.h"
#include "client/render/backend_internal.h"
#include "client/render/input.h"
#include "client/render/sfml_renderer.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/items/item.h"
#include "client/windows/items/shop_catalog.h"
#include "client/windows/npc/dialog_box_shop.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/client/game_fixture.h"
#include "tests/support/shop_messages.h"

namespace {

namespace render = qm::shared::render;

// Renders the shop with the real SFML renderer and reads single pixels back to check the highlight
// of the hovered card. SetUp brings up settings, window, game and the in-game screen in that
// order, and TearDown takes them down again. A test fills ShopCatalog, opens the dialog, and calls
// shot(), which places the mouse and draws one frame; at() then picks pixels out of the copied
// image.
class ShopGl : public ::testing::Test {
 protected:
  void SetUp() override {
    // Time stands still at 100000 unless a test changes the field. The lambda holds this, so
    // TearDown must remove it before the fixture dies.
    qm::shared::set_time_ms_source([this] { return now; });
    home.write_settings(R"({"window": {"width": 800, "height": 600},
      "display": {"fullscreen": false, "borderless": true, "captureMouse": false, "shopViewGrid": true}})");
    game.set_window(render::create_window());
    ASSERT_TRUE(game.initialize());
    ASSERT_TRUE(render::open_window());
    ASSERT_TRUE(game.on_start());
    renderer = render::sfml_renderer();
    ASSERT_NE(renderer, nullptr);
    qm::test::make_current(game, "Screen_OnGame", [](CGame* g) { return std::make_unique<Screen_OnGame>(g); });
    game.item_table.resize(7000);
  }
  void TearDown() override {
    ShopCatalog::instance().clear();
    GameModeManager::instance().reset();
    game.on_uninitialize();
    render::destroy_window();
    qm::shared::set_time_ms_source({});
  }
  DialogBox_Shop& shop() {
    return *dynamic_cast<DialogBox_Shop*>(get_dialog_manager()->get_dialog(DialogBox_Shop::kId));
  }
  sf::Image shot(int mx, int my) {
    render::IInput* input = render::get_input();
    input->begin_frame();
    input->feed_mouse_position(mx, my);
    renderer->begin_frame();
    const render::RgbaColor black{0, 0, 0, 255};
    renderer->fill_rect(0, 0, 800, 600, &black);
    shop().on_draw();
    // Batched sprites must be flushed before display(), which finishes the render texture; only
    // then does the copied image hold the whole frame.
    renderer->flush_sprites();
    renderer->back_buffer()->display();
    return renderer->back_buffer()->getTexture().copyToImage();
  }
  sf::Color at(const sf::Image& image, int x, int y) const {
    // The back buffer may be a whole multiple of the logical 800 pixels wide. At width 1600 the
    // scale is 2, and logical x 10 reads pixel 21, inside its block.
    const int scale = static_cast<int>(image.getSize().x) / 800;
    return image.getPixel(static_cast<unsigned>(x * scale + scale / 2), static_cast<unsigned>(y * scale + scale / 2));
  }

  std::int64_t now = 100000;
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  render::SFMLRenderer* renderer = nullptr;
};

TEST_F(ShopGl, HoveredCardHasTheGoldBorder) {
  auto sword = std::make_unique<CItem>();
  sword->id = 5;
  sword->name = "Long Sword";
  sword->price = 10;
  game.item_table[5] = std::move(sword);
  // The same item twice gives two cards that differ only in being hovered or not.
  const auto list = qm::test::shop_list_message({{5, 0}, {5, 0}});
  ShopCatalog::instance().set_list(list.data(), list.size());
  get_dialog_manager()->enable_dialog(DialogBox_Shop::kId, 1, 0, 0, "Keeper");
  ASSERT_TRUE(shop().grid_view);
  const int cx = shop().x + 39;
  const int cy = shop().y + 72;
  const sf::Image over = shot(cx + 30, cy + 30);
  // Drawing works out the hovered entry, so this holds only after shot(). It counts from 0.
  ASSERT_EQ(shop().hovered, 0);
  const sf::Color border = at(over, cx, cy + 30);
  EXPECT_EQ(border, sf::Color(160, 130, 45)) << int(border.r) << "," << int(border.g) << "," << int(border.b);
  // Cards repeat every 70 pixels, so this is the same left-edge point on the second card.
  const sf::Color other = at(over, cx + 70, cy + 30);
  EXPECT_NE(other, sf::Color(160, 130, 45)) << "the card beside it keeps its dim border";
}

}  // namespace
