// The auction house drawn by the program's own renderer (Xvfb): the selected
// listing's tile wears the light blue frame, and a 3.5 rating fills three
// and a half stars of the star picture in the game folder.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "client/core/game_queries.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/commerce/auction/auction_drawing.h"
#include "client/windows/commerce/auction/dialog_box_auction_house.h"
#include "client/windows/items/item.h"
#include "client/world/notify/notify_families.h"
#include "tests/client/windows/game_screen_gl_fixture.h"
#include "tests/support/message_builder.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr std::uint32_t kNotify = 0x0FA314D0;
constexpr int kSword = 20;

// Fixture that runs the real game in a temporary folder and feeds it server messages, so a test
// reads back pixels the renderer produced. A test opens the window, delivers a page, takes its
// shots and only then looks up hit areas, because drawing is what lays the tiles out.
class AuctionHouseGl : public qm::test::GameScreenGl {
 protected:
  // GoogleTest calls SetUp after the members are constructed, so start_game already runs with the
  // temporary folder as working directory.
  void SetUp() override {
    start_game();
    auto definition = std::make_unique<CItem>();
    definition->id = kSword;
    definition->name = "Long Sword";
    // The table takes ownership of the definition. Its key must equal the item id that
    // receive_page writes into each record.
    game.item_table[kSword] = std::move(definition);
  }
  void TearDown() override { stop_game(); }

  DialogBox_AuctionHouse& house() {
    return *dynamic_cast<DialogBox_AuctionHouse*>(get_dialog_manager()->get_dialog(DialogBox_AuctionHouse::kId));
  }
  // A page of three swords from Bruno, ids 1..3.
  void receive_page() {
    // The header holds the record count at 6, the total at 8 and the page number at 10.
    qm::test::MessageBuilder m(kNotify, auction::kNotifyListingPage);
    m.i16(6, 3).i16(8, 3).i16(10, 0);
    for (std::size_t i = 0; i < 3; ++i) {
      const std::size_t at = auction::kListingsFrom + i * auction::kListingRecordBytes;
      // Offsets count from the start of the record: listing id at 0, item id at 4, count at 48,
      // price at 69. Ids start at 1 because 0 means that nothing is selected.
      m.u32(at, static_cast<std::uint32_t>(i + 1)).i16(at + 4, kSword).i16(at + 48, 1).i32(at + 69, 100);
      m.text(at + 77, "Bruno", 11).i32(at + 99, 3600).u8(at + 104, 0).u8(at + 115, 0);
    }
    game.on_game_message(m.size(), m.data());
  }
  // The pointer refers into hit_areas and lasts until that vector next changes, so look a tile up
  // after the last shot.
  const auction::AuctionHitArea* tile(std::uint32_t id) {
    for (const auto& a : house().hit_areas) {
      if (a.code == auction::kActTile && a.argument == static_cast<std::int32_t>(id)) return &a;
    }
    return nullptr;
  }
  // Compares each channel separately, with the limit included, and ignores alpha. A wanted 0xE2
  // (226) with the default of 6 accepts 220 to 232.
  static bool near(const sf::Color& c, int r, int g, int b, int within = 6) {
    return std::abs(c.r - r) <= within && std::abs(c.g - g) <= within && std::abs(c.b - b) <= within;
  }
  // Channels are bytes, which a stream would print as characters, hence to_string.
  static std::string rgb(const sf::Color& c) {
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
  }

  qm::test::TempDir dir;
  // Must stay declared after dir: it is built from dir.path(), and being destroyed first it gives
  // up the folder before dir goes.
  qm::test::ScopedWorkingDir cwd{dir.path()};
};

TEST_F(AuctionHouseGl, TheSelectedTileWearsTheLightBlueFrame) {
  get_dialog_manager()->enable_dialog(DialogBox_AuctionHouse::kId, 0, 0, 0, nullptr);
  receive_page();
  ASSERT_EQ(house().model.selected_id, 1u);
  // The first frame lays the tiles out; the second is read back with the
  // mouse away from every tile.
  shot_of(house(), 0, 0);
  const sf::Image image = shot_of(house(), 0, 0);
  const auction::AuctionHitArea* chosen = tile(1);
  const auction::AuctionHitArea* other = tile(2);
  ASSERT_NE(chosen, nullptr);
  ASSERT_NE(other, nullptr);
  const sf::Color edge = pixel_at(image, chosen->x, chosen->y + 20);
  EXPECT_TRUE(near(edge, 0xE2, 0xB2, 0x56)) << rgb(edge);
  // The same spot on an unselected tile must not match, or a frame drawn round each tile would
  // pass as well.
  const sf::Color plain = pixel_at(image, other->x, other->y + 20);
  EXPECT_FALSE(near(plain, 0xE2, 0xB2, 0x56)) << rgb(plain);
  // The faint halo one pixel outside only the selected tile.
  const sf::Color halo = pixel_at(image, chosen->x - 1, chosen->y + 20);
  const sf::Color beside_other = pixel_at(image, other->x - 1, other->y + 20);
  EXPECT_GT(halo.r, beside_other.r + 20) << rgb(halo) << " against " << rgb(beside_other);
}

TEST_F(AuctionHouseGl, AThreeAndAHalfRatingFillsThreeAndAHalfStars) {
  sf::Image star;
  // A solid white picture has no shape or shade of its own, so the pixels read back show the fill
  // colour wherever a star is sampled.
  star.create(16, 16, sf::Color::White);
  std::filesystem::create_directories(dir.path() / "sprites/effects");
  ASSERT_TRUE(star.saveToFile((dir.path() / "sprites/effects/ah_star.png").string()));
  constexpr int kX = 100;
  constexpr int kY = 100;
  constexpr int kSize = 16;
  constexpr int kStep = kSize + 2;
  int width = 0;
  // The width comes back through the captured reference, since the drawing runs inside the
  // callback.
  const sf::Image image = shot_drawing(0, 0, [&] { width = auction::draw_rating_stars(kX, kY, 3.5f, kSize); });
  // Five stars and the four gaps between them, 80 + 8 = 88, with no gap after the last.
  EXPECT_EQ(width, 5 * kSize + 4 * 2);
  struct Spot {
    int star;
    int dx;
    bool filled;
  };
  // Stars count from 0. Star 3 starts at 100 + 3 * 18 = 154 and its filled half ends at 162, so dx
  // 3 (157) is filled and dx 12 (166) is not.
  const Spot spots[] = {{0, 8, true}, {2, 13, true}, {3, 3, true}, {3, 12, false}, {4, 3, false}};
  for (const Spot& s : spots) {
    const sf::Color c = pixel_at(image, kX + s.star * kStep + s.dx, kY + kSize / 2);
    if (s.filled) {
      EXPECT_TRUE(near(c, 0xF0, 0xC8, 0x3C, 10)) << "star " << s.star << " at " << s.dx << ": " << rgb(c);
    } else {
      EXPECT_TRUE(near(c, 0x4A, 0x4A, 0x4A, 10)) << "star " << s.star << " at " << s.dx << ": " << rgb(c);
    }
  }
}

}  // namespace
