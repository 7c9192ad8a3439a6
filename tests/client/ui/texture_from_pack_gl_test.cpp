// Packed textures and the loading bar drawn for real: pictures read through
// the data-file readers, and the bar's pixels on a render texture.
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "client/effects/engine/texture_from_pack.h"
#include "client/ui/loading_banner.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Loads pictures by relative path from a temporary working folder. A missing file and an
// undecodable one must both report failure and leave a new texture at width 0, while a real 5 by 3
// picture loads. Each case uses its own texture, so no size carries over. The broken file is
// written through a temporary stream that closes at the end of its statement, so its bytes are on
// disk before loading.
TEST(TextureFromPack, LoadsDecodablePicturesOnly) {
  qm::test::TempDir folder;
  qm::test::ScopedWorkingDir in_folder(folder.path());
  fs::create_directories(folder.path() / "sprites");
  std::ofstream(folder.path() / "sprites" / "bad.png", std::ios::binary) << "not a picture";
  sf::Image picture;
  picture.create(5, 3, sf::Color::Green);
  ASSERT_TRUE(picture.saveToFile((folder.path() / "sprites" / "good.png").string()));

  const struct {
    const char* path;
    bool loaded;
    unsigned width;
  } cases[] = {{"sprites/none.png", false, 0}, {"sprites/bad.png", false, 0},
               {"sprites/good.png", true, 5}};
  for (const auto& c : cases) {
    sf::Texture texture;
    EXPECT_EQ(load_texture_from_pack(texture, c.path), c.loaded) << c.path;
    EXPECT_EQ(texture.getSize().x, c.width) << c.path;
  }
}

TEST(LoadingBarPixels, ShortBarShowsTrackFillAndHead) {
  // The target is narrower than the 364-pixel bar, so only the bar's left part is captured.
  sf::RenderTexture target;
  ASSERT_TRUE(target.create(100, 20));
  target.clear(sf::Color::Black);
  // 0.0075 of 364 pixels: a 2.7-pixel fill and the head around x = 12.7.
  draw_loading_progress_bar(target, 10.0f, 8.0f, 364.0f, 4.0f, 0.0075, 0.0);
  // Finishes the drawing; the texture must not be read back before this.
  target.display();
  const sf::Image shot = target.getTexture().copyToImage();
  // Row 10 is the middle of the bar, which spans 8 to 12. Brightness is checked against loose
  // limits, not exact colours.
  const sf::Color head = shot.getPixel(12, 10);
  EXPECT_GT(head.b, 150) << "the bright head";
  const sf::Color track = shot.getPixel(60, 10);
  EXPECT_LT(track.b, 40) << "the dark track past the fill";
  // Row 2 lies above the bar, so it must keep the clear colour exactly.
  const sf::Color outside = shot.getPixel(60, 2);
  EXPECT_EQ(outside, sf::Color::Black);
}

}  // namespace
