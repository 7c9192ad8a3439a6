// The game screen drawn by the program's own renderer (Xvfb) with the card
// kit's disc and glow pictures as plain white discs in the scratch data
// folder, so what shows is the drawing's own tints.
#pragma once

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <filesystem>

#include "client/assets/install_layout.h"
#include "client/base/static_reset.h"
#include "tests/client/windows/game_screen_gl_fixture.h"
#include "tests/support/temp_dir.h"

namespace qm::test {

// A white disc filling the size x size picture, transparent outside.
inline sf::Image white_disc(unsigned size) {
  sf::Image image;
  image.create(size, size, sf::Color::Transparent);
  const float c = static_cast<float>(size) / 2.0f;
  for (unsigned y = 0; y < size; ++y) {
    for (unsigned x = 0; x < size; ++x) {
      const float dx = static_cast<float>(x) + 0.5f - c;
      const float dy = static_cast<float>(y) + 0.5f - c;
      if (dx * dx + dy * dy <= c * c) image.setPixel(x, y, sf::Color::White);
    }
  }
  return image;
}

class CardPicturesGl : public GameScreenGl {
 protected:
  void SetUp() override {
    qm::shared::data::reset_packaged_layout_cache();
    start_game();
    folder = dir.path() / "sprites" / "effects";
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(white_disc(256).saveToFile((folder / "shop_disc.png").string()));
    ASSERT_TRUE(white_disc(226).saveToFile((folder / "hrui_banner_glow.png").string()));
  }
  void TearDown() override {
    stop_game();
    qm::shared::reset_process_statics();
    qm::shared::data::reset_packaged_layout_cache();
  }
  TempDir dir;
  ScopedWorkingDir cwd{dir.path()};
  std::filesystem::path folder;
};

}  // namespace qm::test
