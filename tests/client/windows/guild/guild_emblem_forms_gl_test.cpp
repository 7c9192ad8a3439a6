// The guild window's emblem forms drawn by the program's own renderer
// (Xvfb): the picked emblem's cell carries the highlighted outline, the
// other cells do not, and the emblem is drawn inside its cell; a custom
// logo gets a texture and shows in its picker cell, and once uploaded it is
// the guild's mark.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "client/assets/sfml_sprite.h"
#include "client/core/game_queries.h"
#include "client/core/settings/config_manager.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/character/dialog_box_character.h"
#include "client/windows/guild/dialog_box_guild_menu.h"
#include "client/windows/guild/guild_custom_logo.h"
#include "client/windows/guild/guild_emblem.h"
#include "client/windows/guild/guild_palette.h"
#include "client/windows/guild/guild_state.h"
#include "client/windows/items/item.h"
#include "tests/client/windows/game_screen_gl_fixture.h"
#include "tests/support/asset_writer.h"
#include "tests/support/temp_dir.h"

namespace {

// The guild icon sheet's number (the loading stages' header clashes with the
// sprite header included here).
constexpr std::uint64_t kIconSheet = 18500;
constexpr int kFrames = 12;
const sf::Color kEmblem(30, 200, 60);

class GuildCreateFormGl : public qm::test::GameScreenGl {
 protected:
  void SetUp() override {
    start_game();
    saved_scale = ConfigManager::get().display.f5ScalePct;
    ConfigManager::get().display.f5ScalePct = 100;
    // The character window draws once the item table has entries.
    game.item_table.resize(7000);
    auto gold = std::make_unique<CItem>();
    gold->id = 90;
    gold->name = "Gold";
    game.item_table[90] = std::move(gold);
  }
  void TearDown() override {
    ConfigManager::get().display.f5ScalePct = saved_scale;
    stop_game();
  }

  // Twelve 16 x 16 emblems of one colour.
  void icon_sheet() {
    sf::Image image;
    image.create(16 * kFrames, 16, kEmblem);
    const auto png = dir.path() / "icons.png";
    ASSERT_TRUE(image.saveToFile(png.string()));
    std::ifstream in(png, std::ios::binary);
    qm::test::TestSprite sheet;
    sheet.image.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    for (int f = 0; f < kFrames; ++f) sheet.rects.push_back({static_cast<std::uint16_t>(16 * f), 0, 16, 16, 0, 0});
    const auto archive = dir.path() / "guildicon.pak";
    qm::test::write_bytes(archive, qm::test::make_plain_archive({sheet}));
    game.sprites.set(kIconSheet, new qm::shared::sprite::SFMLSprite(renderer, archive.string(), 0, false));
  }

  // A 38 x 30 picture of one colour in the game folder's logo folder, and the
  // guild window opened for a Leader.
  DialogBox_GuildMenu& window_with_logo(const sf::Color& colour) {
    std::filesystem::create_directories(dir.path() / "custom_logo");
    sf::Image picture;
    picture.create(38, 30, colour);
    EXPECT_TRUE(picture.saveToFile((dir.path() / "custom_logo" / "mine.png").string()));
    DialogManager& dialogs = *get_dialog_manager();
    dialogs.enable_dialog(DialogBox_GuildMenu::kId, 1, 0, 0, nullptr);
    game.guild_rank = 0;
    return *dynamic_cast<DialogBox_GuildMenu*>(dialogs.get_dialog(DialogBox_GuildMenu::kId));
  }
  static bool same(const sf::Color& a, const sf::Color& b) {
    return std::abs(a.r - b.r) <= 3 && std::abs(a.g - b.g) <= 3 && std::abs(a.b - b.b) <= 3;
  }

  static bool near(const sf::Color& c, const qm::shared::render::RgbaColor& want) {
    return std::abs(c.r - want.r) <= 3 && std::abs(c.g - want.g) <= 3 && std::abs(c.b - want.b) <= 3;
  }

  qm::test::TempDir dir;
  int saved_scale = 88;
};

TEST_F(GuildCreateFormGl, ThePickedEmblemIsOutlinedInTheHighlightColour) {
  icon_sheet();
  DialogManager& dialogs = *get_dialog_manager();
  dialogs.enable_dialog(DialogBox_GuildMenu::kId, 1, 0, 0, nullptr);
  auto& menu = *dynamic_cast<DialogBox_GuildMenu*>(dialogs.get_dialog(DialogBox_GuildMenu::kId));
  IDialogBox& sheet = *dialogs.get_dialog(DialogBox_Character::kId);
  ASSERT_TRUE(sheet.enabled);
  // One frame places the guild window where its host is.
  shot_of(sheet, 799, 599);
  menu.mode = GuildMenuMode::CreateGuild;
  menu.create_step = 1;
  menu.create_emblem = 3;
  const sf::Image image = shot_of(sheet, 799, 599);
  const int left = menu.x + 20 + 26;
  const int top = menu.y + 58 + 82;
  const auto cell_x = [&](int column) { return left + 26 * column; };
  for (const int edge_y : {top, top + 12, top + 23}) {
    EXPECT_TRUE(near(pixel_at(image, cell_x(3), edge_y), guild_palette::kTitle)) << "left edge at " << edge_y;
    EXPECT_FALSE(near(pixel_at(image, cell_x(2), edge_y), guild_palette::kTitle)) << "cell 2 at " << edge_y;
    EXPECT_FALSE(near(pixel_at(image, cell_x(4), edge_y), guild_palette::kTitle)) << "cell 4 at " << edge_y;
  }
  EXPECT_TRUE(near(pixel_at(image, cell_x(3) + 12, top), guild_palette::kTitle)) << "top edge";
  EXPECT_TRUE(near(pixel_at(image, cell_x(3) + 12, top + 23), guild_palette::kTitle)) << "bottom edge";
  EXPECT_TRUE(near(pixel_at(image, cell_x(3) + 23, top + 12), guild_palette::kTitle)) << "right edge";
  // The emblem sits at (cell + 2, cell + 4).
  const sf::Color inside = pixel_at(image, cell_x(3) + 8, top + 10);
  EXPECT_TRUE(std::abs(inside.r - kEmblem.r) <= 3 && std::abs(inside.g - kEmblem.g) <= 3)
      << int(inside.r) << "," << int(inside.g) << "," << int(inside.b);
}

TEST_F(GuildCreateFormGl, ACustomLogoShowsInItsPickerCell) {
  const sf::Color kLogo(220, 60, 200);
  qm::test::ScopedWorkingDir cwd(dir.path());
  DialogBox_GuildMenu& menu = window_with_logo(kLogo);
  IDialogBox& sheet = *get_dialog_manager()->get_dialog(DialogBox_Character::kId);
  shot_of(sheet, 799, 599);
  menu.mode = GuildMenuMode::SelectCustomLogo;
  menu.custom_logos_loaded = false;
  const sf::Image image = shot_of(sheet, 799, 599);
  ASSERT_EQ(menu.custom_logos.size(), 1u);
  EXPECT_NE(menu.custom_logos[0].texture, nullptr);
  // The 19 x 15 logo at (cell + 2, cell + 4) of the first cell.
  const int left = menu.x + 45 + 2;
  const int top = menu.y + 134 + 4;
  const auto is_logo = [&](int px, int py) { return same(pixel_at(image, px, py), kLogo); };
  EXPECT_TRUE(is_logo(left, top));
  EXPECT_TRUE(is_logo(left + 18, top + 14));
  EXPECT_FALSE(is_logo(left + 19, top + 7));
  EXPECT_FALSE(is_logo(left + 7, top + 15));
}

// The upload makes the logo the guild's mark at once: every emblem of the
// guild then shows it, 19 x 15 at scale 1 and never enlarged.
TEST_F(GuildCreateFormGl, AnUploadedLogoBecomesTheGuildsMark) {
  const sf::Color kLogo(40, 200, 220);
  qm::test::ScopedWorkingDir cwd(dir.path());
  DialogBox_GuildMenu& menu = window_with_logo(kLogo);
  GuildState* state = menu.guild_state();
  ASSERT_NE(state, nullptr);
  set_guild_text(state->name, "Tealwatch");
  load_custom_logos(menu);
  ASSERT_EQ(menu.custom_logos.size(), 1u);
  upload_custom_logo(menu, 0);
  EXPECT_EQ(state->icon, kGuildCustomMark);
  int drawn = 0;
  const sf::Image image = shot_drawing(799, 599, [&] {
    drawn = draw_guild_emblem(&game, "Tealwatch", kGuildCustomMark, 400, 300, 60, 60);
  });
  EXPECT_EQ(drawn, 19);
  int covered = 0;
  for (int py = 280; py < 320; ++py) {
    for (int px = 370; px < 430; ++px) covered += same(pixel_at(image, px, py), kLogo) ? 1 : 0;
  }
  EXPECT_EQ(covered, 19 * 15);
}

}  // namespace
