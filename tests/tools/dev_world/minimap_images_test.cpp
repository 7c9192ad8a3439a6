// The development world's minimap pictures read back the way the client
// reads them: the last-seen panel's map size and the 3D minimap's cache.
#include <gtest/gtest.h>

#include <filesystem>

#include "client/assets/install_layout.h"
#include "client/ui/frontend/map_preview.h"
#include "client/windows/minimap/minimap3d/minimap_images.h"
#include "tests/support/temp_dir.h"
#include "tools/dev_world/art_map3d.h"
#include "tools/dev_world/art_minimap_images.h"
#include "tools/dev_world/world_generator.h"

namespace {

namespace gen = qm::dev_world;

// Writes the pictures to a temporary folder and reads them back by map key alone, checking that
// each is square and sized by its map's tile count.
TEST(DevWorldMinimapImages, EveryMapPictureDecodesAtTenPixelsATile) {
  qm::test::TempDir folder;
  gen::write_minimap_images(folder.path(), 7);
  // The readers below are given no folder, so the generated one becomes the working directory.
  // Declared after the TempDir, this is destroyed first, and the directory is left before the
  // folder is deleted.
  qm::test::ScopedWorkingDir in_folder{folder.path()};
  // The layout cache outlives a test, so it is reset once the directory has changed; a layout
  // remembered from elsewhere would otherwise be used.
  qm::shared::data::reset_packaged_layout_cache();
  struct Case {
    const char* key;
    int tiles;
  };
  const Case cases[] = {{gen::kDemoMapKey, gen::kDemoMapSize},
                        {gen::kDemo3dMapKey, gen::kDemoMapSize},
                        {gen::kChasmMapKey, gen::kChasmMapSize},
                        {gen::kFrostMapKey, gen::kFrostMapSize}};
  for (const Case& c : cases) {
    qm::client::frontend::RgbaImage image;
    ASSERT_TRUE(qm::client::frontend::read_map_image(c.key, image)) << c.key;
    EXPECT_EQ(image.width, c.tiles * gen::kMinimapPixelsPerTile) << c.key;
    EXPECT_EQ(image.height, image.width) << c.key;
    // The 3D minimap looks the file up by its own route, so a picture the panel can decode might
    // still be missing here.
    EXPECT_NE(qm::client::minimap3d::minimap_file_time(c.key), qm::client::minimap3d::kNoFileTime);
  }
  EXPECT_EQ(qm::client::frontend::map_image_path(gen::kDemoMapKey), gen::kDemoMinimapImagePath);
  for (const char* name : {"minimap_btn_plus.png", "minimap_btn_notes.png", "minimap_btn_base.png",
                           "minimap_weather_dia.png", "minimap_weather_polvo.png"}) {
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "sprites" / "interface" / name)) << name;
  }
  // Forgets the layout found in the temporary folder, which is about to disappear, before later
  // tests ask for one.
  qm::shared::data::reset_packaged_layout_cache();
}

}  // namespace
