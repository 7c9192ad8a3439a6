// The statistics window's boss cards on the program's own renderer (Xvfb):
// a monster picture wider than its card is scaled down to the card's picture
// box and centred in it.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "client/assets/sfml_sprite.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/titles/dialog_box_statistics.h"
#include "client/windows/titles/statistics_store.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/client/windows/game_screen_gl_fixture.h"
#include "tests/support/asset_writer.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int kBossType = 70;
constexpr int kPictureW = 138;
constexpr int kPictureH = 54;

class StatisticsGl : public qm::test::FreshGameScreenGl {
 protected:
  void SetUp() override {
    FreshGameScreenGl::SetUp();
    statistics_store() = StatisticsStore{};
  }
  void TearDown() override {
    statistics_store() = StatisticsStore{};
    FreshGameScreenGl::TearDown();
  }

  // Frame 0 a white block twice as wide as the card's picture box allows.
  void write_monster_sheet() {
    sf::Image image;
    image.create(kPictureW, kPictureH, sf::Color::White);
    const auto png = dir.path() / "boss.png";
    ASSERT_TRUE(image.saveToFile(png.string()));
    std::ifstream in(png, std::ios::binary);
    qm::test::TestSprite s;
    s.image.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    s.rects.push_back({0, 0, kPictureW, kPictureH, 0, 0});
    const auto path = dir.path() / "boss.pak";
    qm::test::write_bytes(path, qm::test::make_plain_archive({s}));
    game.sprites.set(16444 + 56 * kBossType, new qm::shared::sprite::SFMLSprite(renderer, path.string(), 0, false));
  }

  qm::test::TempDir dir;
};

TEST_F(StatisticsGl, ABossPictureIsScaledIntoItsCardAndCentred) {
  write_monster_sheet();
  StatisticsStore& store = statistics_store();
  store.loaded = 1;
  store.page = StatisticsStore::kBosses;
  store.boss_kills = {{kBossType, 2, 3}};
  auto* window = dynamic_cast<DialogBox_Statistics*>(get_game_screen()->dialogs()->get_dialog(DialogBox_Statistics::kId));
  ASSERT_NE(window, nullptr);
  const sf::Image image = shot_of(*window, 0, 0);

  int left = 800, right = -1, top = 600, bottom = -1;
  for (int y = window->y; y < window->y + 200; ++y) {
    for (int x = window->x; x < window->x + 120; ++x) {
      const sf::Color c = pixel_at(image, x, y);
      if (c.r < 250 || c.g < 250 || c.b < 250) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  ASSERT_GE(right, 0) << "no picture drawn";
  // Card at (x + 12, y + 88); half scale gives 69 x 27, centred in the
  // card's width and in its top 54 px, 4 px down.
  EXPECT_NEAR(right - left + 1, 69, 1);
  EXPECT_NEAR(bottom - top + 1, 27, 1);
  EXPECT_NEAR(left, window->x + 12 + 4, 1);
  EXPECT_NEAR(top, window->y + 88 + 4 + 13, 1);
}

}  // namespace
