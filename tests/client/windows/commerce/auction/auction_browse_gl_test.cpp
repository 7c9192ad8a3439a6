// The auction house's Browse tab drawn by the program's own renderer (Xvfb):
// the selected listing's tile wears the blue frame, the others their dark one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "client/core/game_queries.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/commerce/auction/auction_browse_view.h"
#include "client/windows/commerce/auction/dialog_box_auction_house.h"
#include "client/windows/items/item.h"
#include "client/world/notify/notify_families.h"
#include "tests/client/windows/game_screen_gl_fixture.h"
#include "tests/support/message_builder.h"

namespace {

// Feeds a three-listing page to a running game, selects the middle listing and reads the colour of
// each tile's edge from a real rendering. SetUp defines the items first, opens the window,
// delivers the page through the game's message entry and only then sets the selection. The test
// takes its picture and afterwards looks up the tiles in the hit areas which that drawing left
// behind.
class AuctionBrowseGl : public qm::test::GameScreenGl {
 protected:
  void SetUp() override {
    start_game();
    for (const int id : {20, 21, 22}) {
      auto definition = std::make_unique<CItem>();
      definition->id = static_cast<std::int16_t>(id);
      definition->name = "Long Sword " + std::to_string(id);
      definition->equip_position = 8;
      game.item_table[static_cast<std::size_t>(id)] = std::move(definition);
    }
    get_dialog_manager()->enable_dialog(DialogBox_AuctionHouse::kId, 0, 0, 0, nullptr);
    qm::test::MessageBuilder m(0x0FA314D0, auction::kNotifyListingPage);
    m.i16(6, 3).i16(8, 3).i16(10, 0);
    for (int i = 0; i < 3; ++i) {
      const std::size_t at = auction::kListingsFrom + static_cast<std::size_t>(i) * auction::kListingRecordBytes;
      m.u32(at, static_cast<std::uint32_t>(1 + i)).i16(at + 4, static_cast<std::int16_t>(20 + i)).i16(at + 48, 1);
      m.i32(at + 69, 250).text(at + 77, "bruno", 11).i32(at + 99, 7200).u8(at + 104, 0);
    }
    m.length(auction::kListingsFrom + 3 * auction::kListingRecordBytes);
    game.on_game_message(m.size(), m.data());
    // Record i carries listing id 1 + i, so id 2 is the middle tile, with an unselected one before
    // and after it.
    house().model.selected_id = 2;
  }
  void TearDown() override { stop_game(); }
  DialogBox_AuctionHouse& house() {
    return *dynamic_cast<DialogBox_AuctionHouse*>(get_dialog_manager()->get_dialog(DialogBox_AuctionHouse::kId));
  }
  // Allows 2 steps of difference per channel, so small rounding in the rendering does not fail the
  // comparison.
  static bool near(const sf::Color& c, int r, int g, int b) {
    return std::abs(c.r - r) <= 2 && std::abs(c.g - g) <= 2 && std::abs(c.b - b) <= 2;
  }
};

TEST_F(AuctionBrowseGl, TheSelectedTileWearsTheBlueFrame) {
  // The first shot registers the tiles; the second is read.
  shot_of(house(), 0, 0);
  const sf::Image image = shot_of(house(), 0, 0);
  int checked = 0;
  for (const auto& a : house().hit_areas) {
    if (a.code != auction::kActTile) continue;
    // Samples the tile's leftmost pixel column, where its frame runs.
    const sf::Color edge = pixel_at(image, a.x, a.y + auction::kTileWidth / 2);
    const bool blue = near(edge, 0xE2, 0xB2, 0x56);
    EXPECT_EQ(blue, a.argument == 2) << "tile " << a.argument << ": " << int(edge.r) << "," << int(edge.g) << ","
                                     << int(edge.b);
    ++checked;
  }
  // Without this count the loop would also pass when no tile was registered at all.
  EXPECT_EQ(checked, 3);
}

}  // namespace
