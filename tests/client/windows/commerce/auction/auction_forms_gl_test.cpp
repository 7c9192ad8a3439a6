// The auction house's rating form drawn by the program's own renderer (Xvfb):
// the window behind the form is dimmed, and the chosen stars are lit in the
// star colour while the others stay dark.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <filesystem>

#include "client/assets/install_layout.h"
#include "client/core/game_queries.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/commerce/auction/dialog_box_auction_house.h"
#include "tests/client/windows/game_screen_gl_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

class AuctionFormsGl : public qm::test::GameScreenGl {
 protected:
  void SetUp() override {
    qm::shared::data::reset_packaged_layout_cache();
    sf::Image star;
    star.create(22, 22, sf::Color::White);
    std::filesystem::create_directories(dir.path() / "sprites/effects");
    ASSERT_TRUE(star.saveToFile((dir.path() / "sprites/effects/ah_star.png").string()));
    start_game();
    get_dialog_manager()->enable_dialog(DialogBox_AuctionHouse::kId, 0, 0, 0, nullptr);
  }
  void TearDown() override {
    house().close_modal();
    stop_game();
    qm::shared::data::reset_packaged_layout_cache();
  }
  long light(const sf::Image& image, int dx, int dy, int w, int h) const {
    long sum = 0;
    for (int y = house().y + dy; y < house().y + dy + h; ++y) {
      for (int x = house().x + dx; x < house().x + dx + w; ++x) {
        const sf::Color c = pixel_at(image, x, y);
        sum += c.r + c.g + c.b;
      }
    }
    return sum;
  }
  DialogBox_AuctionHouse& house() const {
    return *dynamic_cast<DialogBox_AuctionHouse*>(get_dialog_manager()->get_dialog(DialogBox_AuctionHouse::kId));
  }

  qm::test::TempDir dir;
  qm::test::ScopedWorkingDir cwd{dir.path()};
};

TEST_F(AuctionFormsGl, TheRatingFormDimsTheWindowAndLightsTheChosenStars) {
  const sf::Image plain = shot_of(house(), 0, 0);
  auction::AuctionListing purchase;
  purchase.listing_id = 11;
  purchase.price = 300;
  purchase.seller = "Bruno";
  house().open_modal(auction::kRateSeller, purchase);
  house().modal.listing.my_rating = 3;
  now += 1000;
  const sf::Image rating = shot_of(house(), 0, 0);

  // Left of the form, inside the backdrop.
  const long before = light(plain, 20, 80, 90, 300);
  ASSERT_GT(before, 0);
  EXPECT_LT(light(rating, 20, 80, 90, 300), before * 3 / 4);

  // The form is 196 high, centred in the 430 below the header; the stars
  // stand 112 below its top, 30 apart from 75 in.
  const int form_x = house().x + 130;
  const int star_y = house().y + 30 + (430 - 196) / 2 + 112 + 11;
  const sf::Color lit = pixel_at(rating, form_x + 75 + 2 * 30 + 11, star_y);
  EXPECT_GT(lit.r, 200);
  EXPECT_GT(lit.g, 160);
  EXPECT_LT(lit.b, 140);
  const sf::Color dark = pixel_at(rating, form_x + 75 + 3 * 30 + 11, star_y);
  EXPECT_LT(dark.r + dark.g + dark.b, 200);
}

}  // namespace
