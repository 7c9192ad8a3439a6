// Art tests read the whole demo world as `make run` writes it: generated
// once per suite, its pictures read back as the client reads them.
#pragma once

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <filesystem>
#include <memory>

#include "client/assets/sprite_archive.h"
#include "tests/support/temp_dir.h"
#include "tools/dev_world/world_generator.h"

namespace qm::test {

class GeneratedWorldTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder() = std::make_unique<TempDir>();
    qm::dev_world::generate_demo_world(folder()->path(), 5);
  }
  static void TearDownTestSuite() { folder().reset(); }
  void TearDown() override { qm::shared::sprite::forget_open_archive_contents(); }

  static std::filesystem::path world() { return folder()->path(); }
  static sf::Image picture(const std::filesystem::path& relative) {
    sf::Image image;
    EXPECT_TRUE(image.loadFromFile((world() / relative).string())) << relative;
    return image;
  }

 private:
  static std::unique_ptr<TempDir>& folder() {
    static std::unique_ptr<TempDir> dir;
    return dir;
  }
};

}  // namespace qm::test
