// The weapon aura's pictures read for real: smoothed textures from the data
// folder, none for missing or broken files, and read only once.
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "client/base/static_reset.h"
#include "client/world/render/weapon_aura.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Writes a white picture 4 pixels high and makes the folders above it. A failed assertion in here
// returns from this helper but does not stop the calling test.
void write_picture(const fs::path& path, unsigned width) {
  fs::create_directories(path.parent_path());
  sf::Image picture;
  picture.create(width, 4, sf::Color::White);
  ASSERT_TRUE(picture.saveToFile(path.string()));
}

TEST(AuraPictures, SmoothedTexturesOfDecodableFilesOnly) {
  qm::test::TempDir folder;
  // The loader gets relative paths, so the temporary folder must be the working directory. Being
  // declared after the folder, this object is destroyed first and leaves the directory before the
  // folder object goes.
  qm::test::ScopedWorkingDir in_folder(folder.path());
  write_picture(folder.path() / "sprites" / "good.png", 6);
  // The temporary stream closes at the end of this statement, so the file is complete before it is
  // loaded.
  std::ofstream(folder.path() / "sprites" / "bad.png", std::ios::binary) << "not a picture";
  const struct {
    const char* path;
    bool loaded;
  } cases[] = {{"sprites/good.png", true}, {"sprites/bad.png", false},
               {"sprites/none.png", false}, {"", false}};
  for (const auto& c : cases) {
    const auto texture = load_texture_file(c.path);
    EXPECT_EQ(texture != nullptr, c.loaded) << c.path;
    if (texture == nullptr) continue;
    EXPECT_TRUE(texture->isSmooth());
    EXPECT_EQ(texture->getSize().x, 6u);
  }
}

TEST(AuraPictures, ReadOnceOnTheFirstAura) {
  // Textures are kept in process statics, so an earlier test's load must be forgotten first.
  qm::shared::reset_process_statics();
  qm::test::TempDir folder;
  qm::test::ScopedWorkingDir in_folder(folder.path());
  load_aura_textures();
  EXPECT_FALSE(aura_glow_loaded());
  // Arriving later changes nothing for this run.
  write_picture(folder.path() / "sprites" / "ascension" / "aura_glow.png", 8);
  load_aura_textures();
  EXPECT_FALSE(aura_glow_loaded());

  // Resetting the statics acts as a new run, and now the file that arrived late is read.
  qm::shared::reset_process_statics();
  load_aura_textures();
  EXPECT_TRUE(aura_glow_loaded());
  fs::remove(folder.path() / "sprites" / "ascension" / "aura_glow.png");
  load_aura_textures();
  EXPECT_TRUE(aura_glow_loaded()) << "kept until exit";
  // Leaves no loaded texture behind for later tests.
  qm::shared::reset_process_statics();
}

}  // namespace
