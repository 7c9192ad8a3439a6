// The stable drawn by the program's own renderer (Xvfb): each card's top
// band in its rarity's colour, and the preview's lit backdrop.
#include <gtest/gtest.h>

#include "client/core/game_queries.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/mounts/stable_window.h"
#include "tests/client/windows/game_screen_gl_fixture.h"

namespace {

using qm::test::colour_near;

class StableGl : public qm::test::FreshGameScreenGl {
 protected:
  DialogBox_Stable& stable() {
    return *dynamic_cast<DialogBox_Stable*>(get_dialog_manager()->get_dialog(DialogBox_Stable::kId));
  }
  // The band's colour over the card's dark fill: 85 % of the rarity colour.
  static sf::Color band_of(StableRarity rarity) {
    const auto c = rarity_colour(rarity);
    const auto mix = [](int band, int under) { return static_cast<sf::Uint8>((band * 85 + under * 15) / 100); };
    return {mix(c.r, 22), mix(c.g, 17), mix(c.b, 11)};
  }
};

TEST_F(StableGl, CardsCarryTheirRarityBand) {
  get_dialog_manager()->enable_dialog(DialogBox_Stable::kId, 0, 0, 0, nullptr);
  struct Case {
    int tab;
    int card;
    StableRarity rarity;
  };
  // Exotic: two common, two rare, two legendary; Felines' fifth card is epic.
  const Case cases[] = {{3, 0, StableRarity::common},    {3, 3, StableRarity::rare},
                        {3, 4, StableRarity::legendary}, {3, 5, StableRarity::legendary},
                        {2, 4, StableRarity::epic},      {2, 0, StableRarity::rare}};
  for (const Case& c : cases) {
    stable().tab = c.tab;
    stable().first_row = 0;
    const sf::Image shot = shot_of(stable(), 0, 0);
    const int cx = stable().x + 340 + (c.card % 4) * 87 + 40;
    const int cy = stable().y + 126 + (c.card / 4) * 104 + 1;
    const sf::Color got = pixel_at(shot, cx, cy);
    EXPECT_TRUE(colour_near(got, band_of(c.rarity), 14))
        << "tab " << c.tab << " card " << c.card << ": " << int(got.r) << "," << int(got.g) << "," << int(got.b);
    // Below the band the card is dark again.
    const sf::Color below = pixel_at(shot, cx, cy + 4);
    EXPECT_LT(below.r + below.g + below.b, 120) << "tab " << c.tab << " card " << c.card;
  }
}

TEST_F(StableGl, PreviewShowsItsBackdrop) {
  get_dialog_manager()->enable_dialog(DialogBox_Stable::kId, 0, 0, 0, nullptr);
  const sf::Image shot = shot_of(stable(), 0, 0);
  // The platform's centre, below the mount's feet and clear of the ellipses.
  const auto& backdrop = stable_preview_background();
  const int i = 190;
  const int j = 158;
  const std::size_t at = (static_cast<std::size_t>(i) * kStableBackdropW + j) * 4;
  const sf::Color want{backdrop[at], backdrop[at + 1], backdrop[at + 2]};
  EXPECT_TRUE(colour_near(pixel_at(shot, stable().x + 12 + j, stable().y + 96 + i), want, 6));
}

}  // namespace
