// A screenshot through the real renderer lands as a PNG exactly where the
// free-name test looked, in the packaged layout too.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <filesystem>
#include <memory>

#include "client/assets/install_layout.h"
#include "client/core/screenshot.h"
#include "client/render/sfml_renderer.h"
#include "client/windows/chat/event_message_log.h"
#include "tests/client/game_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using qm::shared::render::RgbaColor;

TEST(ScreenshotGl, PackagedLayoutWritesOnePngIntoMediaSaveScreenshots) {
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  qm::test::TempDir folder;
  qm::test::ScopedWorkingDir cwd(folder.path());
  for (const char* dir : {"graphics", "media", "system"}) fs::create_directories(folder.path() / dir);
  // The layout answer is cached, so it is dropped after the three folders exist and the working
  // directory points at them; an earlier answer would send the file to the wrong place.
  qm::shared::data::reset_packaged_layout_cache();
  qm::client::set_screenshot_clock([] {
    std::tm t{};
    // std::tm counts years from 1900 and months from 0, so 125 and 2 mean March 2025, the 20250303
    // in the file name.
    t.tm_year = 125;
    t.tm_mon = 2;
    t.tm_mday = 3;
    t.tm_hour = 14;
    t.tm_min = 5;
    t.tm_sec = 9;
    return t;
  });
  EventMessageLog::instance().clear();

  auto renderer = std::make_unique<qm::shared::render::SFMLRenderer>();
  ASSERT_TRUE(renderer->create_render_textures());
  renderer->begin_frame();
  const RgbaColor red{255, 0, 0, 255};
  // The square covers pixels 0 to 9 both ways, so the pixel read back at 5, 5 lies well inside it.
  renderer->fill_rect(0, 0, 10, 10, &red);
  game.renderer = renderer.get();
  game.map_name_overrides["testmap"] = "Vuzariv";
  game.map_key = "testmap";

  game.take_screenshot();

  const fs::path shot =
      folder.path() / "media/save/Screenshots/qmshot20250303_140509_Vuzariv000.png";
  sf::Image saved;
  ASSERT_TRUE(saved.loadFromFile(shot.string()));
  EXPECT_EQ(saved.getSize(), sf::Vector2u(800, 600));
  EXPECT_EQ(saved.getPixel(5, 5), sf::Color::Red);
  std::size_t files = 0;
  // Counts regular files in the whole tree, so a second copy under a plain "save" folder would
  // show up as well.
  for (const auto& e : fs::recursive_directory_iterator(folder.path())) files += e.is_regular_file();
  EXPECT_EQ(files, 1u);
  bool said_saved = false;
  for (const EventLine& line : EventMessageLog::instance().second()) {
    said_saved |= line.text ==
                  "Screenshot saved to media/save/Screenshots/qmshot20250303_140509_Vuzariv000.png.";
  }
  EXPECT_TRUE(said_saved);

  // The game holds a bare pointer, and the renderer, declared later, is destroyed first. The
  // clock, log and layout cache outlive the test and are reset for the next one.
  game.renderer = nullptr;
  qm::client::set_screenshot_clock(nullptr);
  EventMessageLog::instance().clear();
  qm::shared::data::reset_packaged_layout_cache();
}

TEST(ScreenshotGl, RendererWritesThePathItIsGivenWithoutMappingItAgain) {
  qm::test::TempDir folder;
  qm::test::ScopedWorkingDir cwd(folder.path());
  for (const char* dir : {"graphics", "media", "system"}) fs::create_directories(folder.path() / dir);
  // The target folder exists beforehand, while the packaged layout is in force too. A renderer
  // that mapped the path again would therefore aim at media/save, which the last check rules out.
  fs::create_directories(folder.path() / "save");
  qm::shared::data::reset_packaged_layout_cache();

  qm::shared::render::SFMLRenderer renderer;
  ASSERT_TRUE(renderer.create_render_textures());
  renderer.begin_frame();
  ASSERT_TRUE(renderer.save_screenshot("save/direct.png"));
  EXPECT_TRUE(fs::is_regular_file(folder.path() / "save/direct.png"));
  EXPECT_FALSE(fs::exists(folder.path() / "media/save/direct.png"));
  qm::shared::data::reset_packaged_layout_cache();
}

}  // namespace
