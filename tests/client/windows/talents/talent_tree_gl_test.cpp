// The talent tree on the program's own renderer (Xvfb), with a generated
// sheet 101 whose ring frames are white: a learned node's ring takes the
// talent's colour, an unlearned one the dim ring colour, and the pinned
// card's black frame lies where its placement rule puts it.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "client/assets/sfml_sprite.h"
#include "client/base/static_reset.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/talents/dialog_box_talent_tree.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/client/windows/game_screen_gl_fixture.h"
#include "tests/support/asset_writer.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int kCell = 48;
constexpr int kRingLit = 109;
constexpr int kRingDim = 108;

bool near(const sf::Color& got, const sf::Color& want, int tolerance = 10) {
  return qm::test::colour_near(got, want, tolerance);
}

class TalentTreeGl : public qm::test::FreshGameScreenGl {
 protected:

  // Frames 108 and 109 share one white ring 8 pixels wide; every other frame
  // is empty.
  void write_tree_sheet() {
    sf::Image image;
    image.create(kCell, kCell, sf::Color::Transparent);
    qm::test::paint_white_ring(image, 0, kCell, 8.0f);
    const auto png = dir.path() / "tree.png";
    ASSERT_TRUE(image.saveToFile(png.string()));
    std::ifstream in(png, std::ios::binary);
    qm::test::TestSprite s;
    s.image.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    for (int f = 0; f < 158; ++f) {
      const bool ring = f == kRingLit || f == kRingDim;
      s.rects.push_back({0, 0, static_cast<std::uint16_t>(ring ? kCell : 1), static_cast<std::uint16_t>(ring ? kCell : 1), 0, 0});
    }
    const auto path = dir.path() / "tree.pak";
    qm::test::write_bytes(path, qm::test::make_plain_archive({s}));
    game.sprites.set(DialogBox_TalentTree::kSheet, new qm::shared::sprite::SFMLSprite(renderer, path.string(), 0, false));
  }

  qm::test::TempDir dir;
};

TEST_F(TalentTreeGl, LearnedRingInTheTalentColourUnlearnedDimAndTheCardWhereItBelongs) {
  write_tree_sheet();
  TalentState& st = game.talent_tree;
  st.received = 1;
  st.chosen_mask = 1u << 2;
  st.levels[2] = 1;
  DialogManager* windows = get_game_screen()->dialogs();
  windows->enable_dialog(DialogBox_TalentTree::kId, 0, 0, 0, nullptr);
  auto& tree = *dynamic_cast<DialogBox_TalentTree*>(windows->get_dialog(DialogBox_TalentTree::kId));
  TalentTreeView& v = tree.view();
  v.zoom = 1.0f;
  // Level I of Axe about 120 pixels into the viewport from the left.
  const TreePoint one = talent_node_point(2, 1);
  v.pan_x = 120 - one.x;
  v.pan_y = (tree.h - 72) / 2.0f - talent_node_point(2, 2).y;
  tree.pin({2, 4});
  const sf::Image image = shot_of(tree, 0, 0);

  const int x1 = static_cast<int>(tree.screen_x(one.x));
  const int y1 = static_cast<int>(tree.screen_y(one.y));
  // Radius 19 at zoom 1: the ring's band sits 1 to 4 pixels inside it.
  EXPECT_TRUE(near(pixel_at(image, x1, y1 + 19 - 2), sf::Color(0xFF, 0x9A, 0x3D), 24)) << "learned: Axe's colour";
  const TreePoint three = talent_node_point(2, 3);
  const int x3 = static_cast<int>(tree.screen_x(three.x));
  const int y3 = static_cast<int>(tree.screen_y(three.y));
  EXPECT_TRUE(near(pixel_at(image, x3 - 16 + 2, y3), sf::Color(0x5A, 0x46, 0x30), 24)) << "not learned: dim";

  // The card 44 pixels right of the pinned node, 60 above it (within the
  // viewport's limits).
  const TreePoint four = talent_node_point(2, 4);
  const auto& card = tree.card_rect();
  ASSERT_GT(card[2], 0);
  EXPECT_EQ(card[0], static_cast<int>(tree.screen_x(four.x) + 44));
  const int vy = tree.y + 66;
  const int y4 = static_cast<int>(tree.screen_y(four.y));
  const int want_top = std::max(std::min(y4 - 60, vy + tree.h - card[3] - 78), vy + 34);
  EXPECT_EQ(card[1], want_top);
  EXPECT_TRUE(near(pixel_at(image, card[0], card[1] + 6), sf::Color::Black, 6)) << "the card's frame";
  EXPECT_FALSE(near(pixel_at(image, card[0] + 2, card[1] + 6), sf::Color::Black, 6)) << "its gradient inside";
}

}  // namespace
