// The character window drawn by the program's own renderer (Xvfb) at the 80 %
// scale: its frame ends at 288 x 394 from its corner, and a worn layer lands
// where the scaled paperdoll puts it.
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
#include "client/core/settings/config_manager.h"
#include "client/render/backend.h"
#include "client/render/backend_internal.h"
#include "client/render/input.h"
#include "client/render/sfml_renderer.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/character/dialog_box_character.h"
#include "client/windows/items/inventory_manager.h"
#include "client/windows/items/item.h"
#include "client/windows/items/item_sprite_metadata.h"
#include "client/windows/upgrade/dialog_box_upgrade_menu.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/client/windows/game_screen_gl_fixture.h"
#include "tests/support/asset_writer.h"
#include "tests/support/temp_dir.h"

namespace {

namespace render = qm::shared::render;

// Side of the square helm picture. Sampling 10 pixels in from its corner therefore hits the
// centre, away from edges that scaling may blend.
constexpr int kFrame = 20;
const sf::Color kHelm(40, 220, 90, 255);

class CharacterGl : public qm::test::GameScreenGl {
 protected:
  // The item table is sized first because the tests store definitions by id (140, 160) straight
  // into it. An entry of -1 in equip_slots means that nothing is worn there.
  void SetUp() override {
    start_game(R"(, "f5ScalePct": 80)");
    ConfigManager::get().display.f5ScalePct = 80;
    game.item_table.resize(7000);
    game.equip_slots.fill(-1);
  }
  // Both singletons outlive a single test, so they are emptied here, or the next test would start
  // with this one's inventory state and metadata.
  void TearDown() override {
    InventoryManager::instance().reset();
    ItemSpriteMetadata::instance().clear();
    stop_game();
  }

  // Builds the helm from nothing: a one-colour PNG, a one-frame archive around its bytes, the
  // metadata, the definition and a worn item in bag slot 2. It needs the renderer and player that
  // SetUp provides. A failed ASSERT in here returns from this helper only, not from the calling
  // test.
  void helm_sheet() {
    sf::Image image;
    image.create(kFrame, kFrame, kHelm);
    const auto png = dir.path() / "helm.png";
    ASSERT_TRUE(image.saveToFile(png.string()));
    std::ifstream in(png, std::ios::binary);
    qm::test::TestSprite s;
    s.image.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    s.rects = {{0, 0, kFrame, kFrame, 0, 0}};
    const auto archive = dir.path() / "items.pak";
    qm::test::write_bytes(archive, qm::test::make_plain_archive({s}));
    // Demo-style items have no worn sheets: the worn layer is the pack picture.
    for (const std::uint64_t atlas : {0u, 2u}) {
      game.item_sprites.set(atlas, new qm::shared::sprite::SFMLSprite(renderer, archive.string(), 0, false));
    }
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the load below reads it. Its id 1 matches the definitions' display_id, not their item id.
    std::ofstream(dir.path() / "meta.json") << R"([{"id": 1, "inventory_frame_index": 0}])";
    ASSERT_TRUE(ItemSpriteMetadata::load(ItemSpriteMetadata::instance(), (dir.path() / "meta.json").string()));
    auto definition = std::make_unique<CItem>();
    definition->id = 140;
    definition->name = "Helm";
    definition->display_id = 1;
    definition->equip_position = 1;
    game.item_table[140] = std::move(definition);
    auto item = std::make_unique<CItem>();
    item->id = 140;
    item->count = 1;
    game.player->inventory[2] = std::move(item);
    // Worn state is held in two places that must agree: the flag by bag slot (2) and the bag slot
    // by equipment entry (1, the definition's equip_position).
    game.equipped[2] = 1;
    game.equip_slots[1] = 2;
    game.player->appearance_type = 1;
  }

  // Draws the character window alone by calling its on_draw directly, so other enabled dialogs do
  // not paint over it. The black fill makes an untouched pixel sum to 0, which the tests read as
  // unlit. Sprites are flushed before display, or batched ones would be missing from the copied
  // picture.
  sf::Image shot() {
    render::IInput* input = render::get_input();
    input->begin_frame();
    input->feed_mouse_position(799, 599);
    renderer->begin_frame();
    const render::RgbaColor black{0, 0, 0, 255};
    renderer->fill_rect(0, 0, 800, 600, &black);
    get_dialog_manager()->get_dialog(DialogBox_Character::kId)->on_draw();
    renderer->flush_sprites();
    renderer->back_buffer()->display();
    return renderer->back_buffer()->getTexture().copyToImage();
  }
  // Takes coordinates on the 800 x 600 screen and finds the pixel in a target of any width. In a
  // 1600 pixel wide image x = 100 reads column 200. The width's factor serves for y too, so the
  // target must keep the 4:3 shape.
  sf::Color at(const sf::Image& image, float x, float y) const {
    const float scale = static_cast<float>(image.getSize().x) / 800.0f;
    return image.getPixel(static_cast<unsigned>(x * scale), static_cast<unsigned>(y * scale));
  }

  // Destroyed only after TearDown has run, so the archive and metadata files still exist while the
  // game is being stopped.
  qm::test::TempDir dir;
};

TEST_F(CharacterGl, AtEightyPercentTheWindowEndsAt288By394AndLayersFollow) {
  helm_sheet();
  get_dialog_manager()->enable_dialog(DialogBox_Character::kId, 0, 0, 0, nullptr);
  IDialogBox* sheet = get_dialog_manager()->get_dialog(DialogBox_Character::kId);
  const sf::Image image = shot();
  ASSERT_EQ(sheet->w, 288);
  ASSERT_EQ(sheet->h, 394);
  const float x = sheet->x;
  const float y = sheet->y;
  const auto lit = [&](float px, float py) {
    const sf::Color c = at(image, px, py);
    return c.r + c.g + c.b > 0;
  };
  // Without skin art the frame itself is not drawn; the tab row's rule
  // (x + 2 .. x + 358 at y + 57 unscaled) shows the scale: it ends at 286.
  EXPECT_TRUE(lit(x + 284, y + 0.8f * 57 + 0.4f));
  // The rule's right end is 0.8 * 358 = 286.4, so 284 is lit and 288 is not. Its height is 0.8 *
  // 57 = 45.6, and the added 0.4 samples at 46.
  EXPECT_FALSE(lit(x + 288, y + 0.8f * 57 + 0.4f));
  // The last bottom button (8 + 3 * 112 + 2 * 4 = 352 wide, down to 481)
  // ends at 281.6 x 384.8.
  EXPECT_TRUE(lit(x + 280, y + 380));
  EXPECT_FALSE(lit(x + 284, y + 380));
  EXPECT_TRUE(lit(x + 100, y + 383));
  EXPECT_FALSE(lit(x + 100, y + 387));
  // The helm layer sits at (102, 149) of the unscaled window.
  const sf::Color helm = at(image, x + 0.8f * (102 + 10), y + 0.8f * (149 + 10));
  // The sample point is 89.6, 127.2 from the window's corner, the scaled centre of the helm. A
  // difference of 2 per channel is allowed for rounding in the drawing.
  EXPECT_TRUE(std::abs(helm.r - kHelm.r) <= 2 && std::abs(helm.g - kHelm.g) <= 2 && std::abs(helm.b - kHelm.b) <= 2)
      << int(helm.r) << "," << int(helm.g) << "," << int(helm.b);
}

// The fill must end between 110 and 114 pixels from the bar's left edge, which is half of a full
// width between 220 and 228.
TEST_F(CharacterGl, TheUpgradeBarIsHalfFullHalfWayThroughTheAnimation) {
  helm_sheet();
  // The offsets 68 and 433 below are unscaled window pixels, so they hold only at scale 100.
  ConfigManager::get().display.f5ScalePct = 100;
  ConfigManager::get().interface.skipUpgradeDelay = false;
  DialogManager& dialogs = *get_dialog_manager();
  dialogs.enable_dialog(DialogBox_Character::kId, 0, 0, 0, nullptr);
  auto& sheet = *dynamic_cast<DialogBox_Character*>(dialogs.get_dialog(DialogBox_Character::kId));
  dialogs.enable_dialog(DialogBox_UpgradeMenu::kId, 0, 0, 0, nullptr);
  sheet.page = 2;
  auto& menu = *dynamic_cast<DialogBox_UpgradeMenu*>(dialogs.get_dialog(DialogBox_UpgradeMenu::kId));
  // Only the worn flag is cleared. The helm stays in bag slot 2, the slot that the menu is given
  // on the next line.
  game.equipped[2] = 0;
  menu.item_slot = 2;
  menu.state = DialogBox_UpgradeMenu::kUpgrading;
  menu.started_at = 50000;
  // The elapsed time is the game clock minus started_at, exactly half the animation here. Both
  // must be set before the picture is taken.
  game.game_time_ms = 50000 + DialogBox_UpgradeMenu::kAnimationMs / 2;
  const sf::Image image = shot();
  const float bar_x = sheet.x + 68;
  const float bar_y = sheet.y + 433 + 3;
  const auto bar = [&](float px) {
    const sf::Color c = at(image, px, bar_y);
    return std::abs(c.r - 255) <= 3 && std::abs(c.g - 207) <= 3 && std::abs(c.b - 112) <= 3;
  };
  EXPECT_TRUE(bar(bar_x + 2));
  EXPECT_TRUE(bar(bar_x + 110));
  EXPECT_FALSE(bar(bar_x + 114));
  EXPECT_FALSE(bar(bar_x + 200));
  ConfigManager::get().display.f5ScalePct = 80;
}

}  // namespace

namespace {

// 300 of 600 durability fills half of 156 pixels, columns 0 to 77. The outline hides column 0, and
// column 155 was not filled anyway, so 77 fill-coloured pixels are left to count.
TEST_F(CharacterGl, ATorchWithHalfItsBurnLeftFills78Of156BarPixels) {
  helm_sheet();
  ConfigManager::get().display.f5ScalePct = 100;
  auto torch_definition = std::make_unique<CItem>();
  torch_definition->id = 160;
  torch_definition->name = "Fire Torch";
  torch_definition->display_id = 1;
  torch_definition->equip_position = 15;
  torch_definition->max_durability = 600;
  game.item_table[160] = std::move(torch_definition);
  auto torch = std::make_unique<CItem>();
  torch->id = 160;
  torch->count = 1;
  torch->durability = 300;
  game.player->inventory[6] = std::move(torch);
  game.equipped[6] = 1;
  // Entry 15 is the torch's equip_position and 6 its bag slot, set together with the flag above
  // just as for the helm.
  game.equip_slots[15] = 6;
  DialogManager& dialogs = *get_dialog_manager();
  dialogs.enable_dialog(DialogBox_Character::kId, 0, 0, 0, nullptr);
  auto& sheet = *dynamic_cast<DialogBox_Character*>(dialogs.get_dialog(DialogBox_Character::kId));
  // The panel has to be open before the shot, since the bar is looked for inside it.
  sheet.torch_panel_open = true;
  const sf::Image image = shot();
  const TorchPanelLayout l = sheet.torch_panel_layout();
  const float bar_x = sheet.x + l.bar.x;
  const float bar_y = sheet.y + l.bar.y + 2;
  int filled = 0;
  // Walks one pixel row across the whole bar. The half pixel added to each coordinate aims at
  // pixel centres, so a small rounding error cannot move the sample to a neighbouring column.
  for (int i = 0; i < l.bar.width; ++i) {
    const sf::Color c = at(image, bar_x + i + 0.5f, bar_y + 0.5f);
    if (std::abs(c.r - 255) <= 3 && std::abs(c.g - 150) <= 3 && std::abs(c.b - 40) <= 3) ++filled;
  }
  // The outline covers the bar's first and last columns.
  EXPECT_EQ(filled, 78 - 1);
  ConfigManager::get().display.f5ScalePct = 80;
}

}  // namespace
