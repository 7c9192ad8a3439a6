// The game started in a real window (Xvfb) as the program starts it, for GL
// cases that draw through its renderer and read the frame back; the game
// folder is a temporary one, where a case may put a map's minimap picture.
#pragma once

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>

#include <filesystem>
#include <string>

#include "client/assets/install_layout.h"
#include "client/render/backend.h"
#include "client/render/backend_internal.h"
#include "client/render/screen_layout.h"
#include "client/render/sfml_renderer.h"
#include "tests/client/game_fixture.h"
#include "tests/support/temp_dir.h"

namespace qm::test {

class StartedGameGl : public ::testing::Test {
 protected:
  void start_game() {
    namespace render = qm::shared::render;
    home.write_settings(R"({"window": {"width": 800, "height": 600},
      "display": {"fullscreen": false, "borderless": true, "captureMouse": false}})");
    game.set_window(render::create_window());
    ASSERT_TRUE(game.initialize());
    ASSERT_TRUE(render::open_window());
    ASSERT_TRUE(game.on_start());
    renderer = render::sfml_renderer();
    ASSERT_NE(renderer, nullptr);
  }
  void stop_game() {
    game.on_uninitialize();
    qm::shared::render::destroy_window();
    qm::shared::render::set_screen_layout(800, 600);
    qm::shared::data::reset_packaged_layout_cache();
  }
  // The picture the minimap shows for `map_key`, as the install carries it.
  void write_map_picture(const std::string& map_key, const sf::Image& image) {
    std::filesystem::create_directories(folder.path() / "mapdata");
    ASSERT_TRUE(image.saveToFile((folder.path() / "mapdata" / (map_key + ".mm.jpg")).string()));
  }
  sf::Image read_back() {
    renderer->flush_sprites();
    renderer->back_buffer()->display();
    return renderer->back_buffer()->getTexture().copyToImage();
  }

  SettingsHome home;
  TempDir folder;
  ScopedWorkingDir in_folder{folder.path()};
  TestGame game;
  qm::shared::render::SFMLRenderer* renderer = nullptr;
};

}  // namespace qm::test
