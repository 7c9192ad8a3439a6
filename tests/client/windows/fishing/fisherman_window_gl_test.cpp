// The Fisherman's pages drawn by the program's own renderer (Xvfb): the
// selected row's bar, the slot borders against what the bag holds and the
// upgrade page's connectors at their pixels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "client/core/game_queries.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/items/item.h"
#include "client/windows/fishing/fisherman_window.h"
#include "client/world/player/player_record.h"
#include "common/message_reader.h"
#include "tests/client/windows/game_screen_gl_fixture.h"

namespace {

using qm::test::colour_near;

// Both ids index the item table directly, so they must stay below the size SetUp gives it.
constexpr int kTrout = 6530;
constexpr int kCarp = 6533;

// Writes low byte first. The cast to unsigned comes before the shift so that a negative value is
// split by its bit pattern.
void put32(std::vector<std::uint8_t>& b, std::size_t at, std::int32_t v) {
  for (std::size_t i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i));
}

class FishermanGl : public qm::test::FreshGameScreenGl {
 protected:
  // The base class comes first because the item table and the player filled below belong to the
  // game it prepares. The notice comes last, once the names and the bag it refers to exist.
  void SetUp() override {
    FreshGameScreenGl::SetUp();
    game.item_table.resize(7000);
    for (const auto& [id, name] : {std::pair{kTrout, "Silver Trout"}, std::pair{kCarp, "Golden Carp"}}) {
      auto def = std::make_unique<CItem>();
      def->id = static_cast<std::int16_t>(id);
      def->name = name;
      def->stackable = 1;
      game.item_table[static_cast<std::size_t>(id)] = std::move(def);
    }
    auto held = std::make_unique<CItem>();
    held->id = kTrout;
    held->count = 1;
    game.player->inventory[3] = std::move(held);
    // Laid out by hand: goods from byte 26 in steps of 16, fish prices from 410, recipes from 666.
    // The length of 1370 covers every block, and whatever is not written stays zero.
    std::vector<std::uint8_t> m(1370, 0);
    put32(m, 0, 0x0FA314D0);
    // The sub code is split low byte first: 3213 is 0x0C8D, so 0x8D goes to byte 4 and 0x0C to
    // byte 5.
    m[4] = 3213 & 0xFF;
    m[5] = 3213 >> 8;
    put32(m, 6, 1000);
    m[22] = 2;  // two goods
    m[23] = 1;  // one fish price
    m[24] = 1;  // one recipe
    put32(m, 26, 1);
    put32(m, 30, kTrout);
    put32(m, 34, 10);
    put32(m, 42, 2);
    put32(m, 46, kCarp);
    put32(m, 50, 20);
    put32(m, 410, kTrout);
    put32(m, 414, 40);
    // The recipe's fields in order: id, result, first fish, second fish. Its materials stay zero,
    // so the page draws the long connectors straight to the result box. The fee is at +28 (694)
    // and the chance at +32 (698).
    put32(m, 666, 1);
    put32(m, 670, kCarp);
    put32(m, 674, kTrout);
    put32(m, 678, kTrout);  // two trout; the bag holds one
    put32(m, 694, 100);
    m[698] = 60;
    // Handed straight to the window's handler, so these tests don't depend on the dispatcher.
    window().on_fisherman_data(qm::common::MessageReader(m.data(), m.size()));
  }
  DialogBox_Fisherman& window() {
    return *dynamic_cast<DialogBox_Fisherman*>(get_dialog_manager()->get_dialog(DialogBox_Fisherman::kId));
  }
  void save(const sf::Image& shot, const char* name) {
    // Screenshots are written only when QM_SHOT_DIR names a folder; the checks work on the image
    // in memory either way.
    if (const char* folder = std::getenv("QM_SHOT_DIR")) shot.saveToFile(std::string(folder) + "/" + name);
  }
};

TEST_F(FishermanGl, TheSelectedGoodsRowCarriesItsBar) {
  window().set_page(FishermanPage::buy);
  const sf::Image shot = shot_of(window(), 0, 0);
  save(shot, "fisherman_buy.png");
  const int x = window().x;
  const int y = window().y;
  // Rows are 20 pixels apart from y 64, and 8 more lands inside the row. x + 12 is the list's left
  // edge, where the bar starts.
  EXPECT_TRUE(colour_near(pixel_at(shot, x + 12, y + 64 + 8), sf::Color(250, 250, 0), 20)) << "the first row is chosen";
  // The wider tolerance makes this check stricter: even a colour roughly like the bar's would fail
  // it.
  EXPECT_FALSE(colour_near(pixel_at(shot, x + 12, y + 84 + 8), sf::Color(250, 250, 0), 60)) << "the second is not";
}

TEST_F(FishermanGl, TheUpgradePageShowsShortFishAndItsConnectors) {
  window().set_page(FishermanPage::upgrade);
  const sf::Image shot = shot_of(window(), 0, 0);
  save(shot, "fisherman_upgrade.png");
  const int x = window().x;
  const int y = window().y;
  // The recipe names trout twice and the bag has one, so a fish slot takes the border for missing
  // fish. x 313 is that slot's left edge, where the 36-pixel connector from 277 ends.
  EXPECT_TRUE(colour_near(pixel_at(shot, x + 313, y + 80), sf::Color(122, 42, 42), 12)) << "one trout of two";
  EXPECT_TRUE(colour_near(pixel_at(shot, x + 277, y + 150), sf::Color(80, 40, 15), 12)) << "the left connector";
  // The lower line runs from x 277 to 342 at y 270, so 300 is well inside it.
  EXPECT_TRUE(colour_near(pixel_at(shot, x + 300, y + 270), sf::Color(80, 40, 15), 12)) << "to the result box";
}

TEST_F(FishermanGl, TheSellPageListsTheBagsFish) {
  window().set_page(FishermanPage::sell);
  // Sets the pick directly instead of clicking the row, so only the drawing is tested. Trout is
  // the one fish in the bag and therefore the first row.
  window().selected_fish = kTrout;
  const sf::Image shot = shot_of(window(), 0, 0);
  save(shot, "fisherman_sell.png");
  EXPECT_TRUE(colour_near(pixel_at(shot, window().x + 12, window().y + 64 + 8), sf::Color(250, 250, 0), 20));
}

}  // namespace
