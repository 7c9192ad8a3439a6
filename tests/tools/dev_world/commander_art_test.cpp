// The crusade role windows' pictures, the constructor's structure cards, the
// guide map's crusade markers and the NPC windows' button icons as the
// generator writes them: each at the size its window reads from it, the
// tinted ones light enough to take a tint, and the unit sheet with every
// picture inside the part of its cell the troops page shows.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>

#include "client/windows/crusade/crusade_build_placement.h"
#include "tests/support/temp_dir.h"
#include "tools/dev_world/art_board_icons.h"
#include "tools/dev_world/art_commander.h"
#include "tools/dev_world/art_crusade_structures.h"
#include "tools/dev_world/world_generator.h"

namespace {

namespace fs = std::filesystem;
namespace gen = qm::dev_world;

// All tests in the suite share one generated world, made once by SetUpTestSuite and removed after
// the last test. The tests only read pictures out of it, so their order does not matter; a test
// that wrote into the folder would change what the others see.
class CommanderArt : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new qm::test::TempDir;
    gen::generate_demo_world(folder_->path(), 5);
  }
  static void TearDownTestSuite() {
    delete folder_;
    folder_ = nullptr;
  }
  // EXPECT is used because gtest's ASSERT macros need a function returning void. After a failed
  // load the caller therefore still gets an image, an empty one, and goes on.
  static sf::Image load(const std::string& name) {
    sf::Image image;
    EXPECT_TRUE(image.loadFromFile((folder_->path() / "sprites/effects" / name).string())) << name;
    return image;
  }
  // Counts the pixels in the rectangle whose alpha is not 0, so half-transparent ones count too.
  // The rectangle is cut at the image's edges, and a part lying outside adds nothing.
  static int opaque(const sf::Image& image, unsigned x0, unsigned y0, unsigned w, unsigned h) {
    int n = 0;
    for (unsigned y = y0; y < y0 + h && y < image.getSize().y; ++y) {
      for (unsigned x = x0; x < x0 + w && x < image.getSize().x; ++x) n += image.getPixel(x, y).a != 0 ? 1 : 0;
    }
    return n;
  }

 private:
  static qm::test::TempDir* folder_;
};

qm::test::TempDir* CommanderArt::folder_ = nullptr;

TEST_F(CommanderArt, EveryPictureHasTheSizeItsWindowReads) {
  // The two sheets' sizes must stay the products that the later tests build from the generator's
  // constants: 1800 is kUnitCell * kUnitPictures, 1200 by 900 is kStructureCell times
  // kStructureCards and kStructureRows. A changed cell or count has to be changed here as well.
  const struct {
    const char* name;
    unsigned width;
    unsigned height;
    bool tinted;  // drawn through a colour, so its shape must be light
  } pictures[] = {
      {"cmdr_tab_map.png", 128, 128, true},
      {"cmdr_tab_teleport.png", 128, 128, true},
      {"cmdr_tab_troops.png", 128, 128, true},
      {"cmdr_tab_works.png", 128, 128, true},
      {"cmdr_glow.png", 128, 128, true},
      {"cmdr_ellipse.png", 128, 32, true},
      {"cmdr_help.png", 96, 96, false},
      {"cmdr_coin.png", 96, 96, false},
      {"cmdr_you.png", 96, 96, false},
      {"cmdr_mana_stone.png", 64, 96, false},
      {"crusade_map_2ndmiddle.png", 250, 250, false},
      {"cmdr_units.png", 1800, 600, false},
      {"cnst_structures.png", 1200, 900, false},
      {"mm_crusade_40.png", 32, 32, false},
      {"mm_crusade_41.png", 32, 32, false},
      {"mm_crusade_42.png", 32, 32, false},
  };
  for (const auto& p : pictures) {
    SCOPED_TRACE(p.name);
    const sf::Image image = load(p.name);
    EXPECT_EQ(image.getSize().x, p.width);
    EXPECT_EQ(image.getSize().y, p.height);
    EXPECT_GT(opaque(image, 0, 0, p.width, p.height), 0) << "not blank";
    if (!p.tinted) continue;
    int dark = 0;
    for (unsigned y = 0; y < p.height; ++y) {
      for (unsigned x = 0; x < p.width; ++x) {
        const sf::Color c = image.getPixel(x, y);
        // One low channel is enough to count as dark: (255, 255, 180) fails although it looks
        // bright, because a blue tint would come out weakened there. Fully transparent pixels are
        // passed over, since their colour is not drawn.
        if (c.a != 0 && (c.r < 200 || c.g < 200 || c.b < 200)) ++dark;
      }
    }
    EXPECT_EQ(dark, 0) << "a tint multiplies: dark pixels would stay dark";
  }
}

TEST_F(CommanderArt, EachUnitFitsItsShownPartAndRowOneIsItsGreyCopy) {
  const sf::Image sheet = load("cmdr_units.png");
  ASSERT_EQ(sheet.getSize().x, static_cast<unsigned>(gen::kUnitCell * gen::kUnitPictures));
  // The part of each cell the page shows, measured from the cell's top left corner and listed in
  // the sheet's picture order. The second picture, for example, must keep within 152 by 296.
  const struct {
    unsigned width;
    unsigned height;
  } shown[gen::kUnitPictures] = {{270, 300}, {152, 296}, {300, 218}, {300, 281}, {121, 300}, {143, 300}};
  const unsigned cell = gen::kUnitCell;
  for (unsigned p = 0; p < gen::kUnitPictures; ++p) {
    SCOPED_TRACE(p);
    const unsigned left = p * cell;
    const int inside = opaque(sheet, left, 0, shown[p].width, shown[p].height);
    EXPECT_GT(inside, static_cast<int>(shown[p].width * shown[p].height / 10)) << "a picture fills its part";
    // The cell contains the shown part, so equal counts mean that no opaque pixel lies to the
    // right of it or below it.
    EXPECT_EQ(opaque(sheet, left, 0, cell, cell), inside) << "nothing the page would cut off";
    int coloured = 0;
    for (unsigned y = 0; y < cell; ++y) {
      for (unsigned x = left; x < left + cell; ++x) {
        const sf::Color top = sheet.getPixel(x, y);
        const sf::Color grey = sheet.getPixel(x, y + cell);
        // Stops at the first difference instead of reporting one failure for each pixel of the
        // cell.
        ASSERT_EQ(top.a, grey.a) << x << "," << y;
        if (grey.a == 0) continue;
        ASSERT_TRUE(grey.r == grey.g && grey.g == grey.b) << x << "," << y;
        // The bound is the brightest channel, so any weighting of the three passes: (90, 60, 30)
        // may turn into a grey of up to 90.
        EXPECT_LE(grey.r, std::max({top.r, top.g, top.b})) << "greyed down, never brighter";
        // The conditional binds looser than the ||, so this adds 1 for each pixel whose three
        // channels are not all equal.
        coloured += top.r != top.g || top.g != top.b ? 1 : 0;
      }
    }
    EXPECT_GT(coloured, 0) << "row 0 keeps its colours";
  }
}

TEST_F(CommanderArt, EachStructureCardFitsTheWidthTheGhostCutsInEveryRow) {
  const sf::Image sheet = load("cnst_structures.png");
  const unsigned cell = gen::kStructureCell;
  ASSERT_EQ(sheet.getSize().x, cell * gen::kStructureCards);
  ASSERT_EQ(sheet.getSize().y, cell * gen::kStructureRows);
  for (unsigned card = 0; card < gen::kStructureCards; ++card) {
    // Taken from the client's own table, so its variants must stand in the same order as the
    // sheet's cards.
    const auto width = static_cast<unsigned>(kCrusadeBuildVariants[card].picture_width);
    for (unsigned row = 0; row < gen::kStructureRows; ++row) {
      SCOPED_TRACE(std::to_string(card) + " row " + std::to_string(row));
      const unsigned left = card * cell;
      const unsigned top = row * cell;
      const int inside = opaque(sheet, left, top, width, cell);
      EXPECT_GT(inside, static_cast<int>(width * cell / 4)) << "a structure to see";
      EXPECT_EQ(opaque(sheet, left, top, cell, cell), inside) << "nothing past the shown width";
    }
    // The banner: the cities' colours apart, the greyed row grey.
    const sf::Color vuzariv = sheet.getPixel(card * cell + width / 2, 60);
    const sf::Color zazuvi = sheet.getPixel(card * cell + width / 2, cell + 60);
    const sf::Color greyed = sheet.getPixel(card * cell + width / 2, 2 * cell + 60);
    EXPECT_GT(vuzariv.r, vuzariv.b);
    EXPECT_GT(zazuvi.b, zazuvi.r);
    EXPECT_TRUE(std::abs(greyed.r - greyed.b) < 10 && std::abs(greyed.r - greyed.g) < 10);
  }
}

TEST_F(CommanderArt, TheBoardsButtonIconsAreDistinctSquares) {
  std::set<std::string> seen;
  for (const char* name : gen::kBoardIconNames) {
    SCOPED_TRACE(name);
    const sf::Image icon = load(std::string("npci_") + name + ".png");
    ASSERT_EQ(icon.getSize().x, static_cast<unsigned>(gen::kBoardIconSide));
    ASSERT_EQ(icon.getSize().y, static_cast<unsigned>(gen::kBoardIconSide));
    // More than 409 of the 4096 pixels must be drawn, and at least one must stay clear.
    EXPECT_GT(opaque(icon, 0, 0, 64, 64), 64 * 64 / 10) << "a shape to see at 16 pixels";
    EXPECT_LT(opaque(icon, 0, 0, 64, 64), 64 * 64) << "on a clear ground";
    // The raw RGBA bytes, 4 a pixel, serve as the set's key. Only an exact copy of an earlier icon
    // is caught; one differing pixel makes it distinct.
    const std::string pixels(reinterpret_cast<const char*>(icon.getPixelsPtr()), 64 * 64 * 4);
    EXPECT_TRUE(seen.insert(pixels).second) << "drawn apart from the others";
  }
}

}  // namespace
