// The talent altar on the program's own renderer (Xvfb), with a generated
// talent sheet: the selected node's ring takes the talent's colour at its
// slot, the others keep their own tints.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "client/assets/sfml_sprite.h"
#include "client/base/static_reset.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/talents/dialog_box_talent_altar.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/client/windows/game_screen_gl_fixture.h"
#include "tests/support/asset_writer.h"
#include "tests/support/temp_dir.h"

namespace {

// Draws the altar with real pixels and reads colours back at computed places on the node rings.
// The sheet has to be written and set before the window is opened and drawn. It is white where the
// ring is, so the colour read from the picture is the tint the altar drew with. The talent state
// is filled in first as well, since opening picks the selected talent from it.
constexpr int kRing = 58;

bool near(const sf::Color& got, const sf::Color& want, int tolerance = 8) {
  return qm::test::colour_near(got, want, tolerance);
}

class TalentAltarGl : public qm::test::FreshGameScreenGl {
 protected:

  // Frame 149 a white ring 3 pixels wide; every other frame clear.
  void write_talent_sheet() {
    sf::Image image;
    // Two cells side by side: the left stays clear for the other frames, the right takes the ring.
    image.create(2 * kRing, kRing, sf::Color::Transparent);
    qm::test::paint_white_ring(image, kRing, kRing, 3.0f);
    const auto png = dir.path() / "talents.png";
    ASSERT_TRUE(image.saveToFile(png.string()));
    // Read back from the saved file because the archive takes the encoded PNG bytes, not the
    // pixels.
    std::ifstream in(png, std::ios::binary);
    qm::test::TestSprite s;
    s.image.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // All 161 frames need a rectangle; 149 points at x = 58 and the rest at the clear cell at 0.
    for (int f = 0; f < 161; ++f) {
      s.rects.push_back({static_cast<std::uint16_t>(f == 149 ? kRing : 0), 0, kRing, kRing, 0, 0});
    }
    const auto path = dir.path() / "talents.pak";
    qm::test::write_bytes(path, qm::test::make_plain_archive({s}));
    game.sprites.set(DialogBox_TalentAltar::kSheet,
                     new qm::shared::sprite::SFMLSprite(renderer, path.string(), 0, false));
  }

  qm::test::TempDir dir;
};

TEST_F(TalentAltarGl, SelectedNodeRingTakesTheTalentsColourAtItsSlot) {
  write_talent_sheet();
  game.class_talent.class_id = 1;
  // Talent 2 is owned and talent 1 is not, yet talent 1 is selected because nothing is equipped.
  game.class_talent.levels[2] = 1;
  DialogManager* windows = get_game_screen()->dialogs();
  windows->enable_dialog(DialogBox_TalentAltar::kId, 0, 0, 0, nullptr);
  auto& altar = *dynamic_cast<DialogBox_TalentAltar*>(windows->get_dialog(DialogBox_TalentAltar::kId));
  ASSERT_EQ(altar.selected_talent(), 1);
  const sf::Image image = shot_of(altar, 0, 0);
  // Slot 0 at the top of the circle (194, 180) at radius 94; slot 1 at 30°.
  const int top_x = altar.x + 194;
  const int top_y = altar.y + 180 - 94;
  const sf::Color berserker(0xFF, 0x4B, 0x4B);
  // The cell is 58 wide, so the ring's outer radius is 29 and its band runs from 26 to 29. A point
  // 27 from the middle lies on it, one 40 away lies outside.
  EXPECT_TRUE(near(pixel_at(image, top_x, top_y - 27), berserker));
  EXPECT_TRUE(near(pixel_at(image, top_x - 27, top_y), berserker));
  EXPECT_FALSE(near(pixel_at(image, top_x, top_y - 40), berserker)) << "only the ring is tinted";
  // The three slots stand 120° apart, from -90° at the top to 30° here, with y growing downwards.
  const int slot1_x = altar.x + 194 + 81;  // 94 cos 30°
  const int slot1_y = altar.y + 180 + 47;  // 94 sin 30°
  EXPECT_TRUE(near(pixel_at(image, slot1_x, slot1_y - 27), sf::Color(0x4E, 0x46, 0x36), 24))
      << "owned and not selected: the panel border tint";
  EXPECT_FALSE(near(pixel_at(image, slot1_x, slot1_y - 27), berserker));
}

}  // namespace
