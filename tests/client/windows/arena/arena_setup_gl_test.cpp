// The arena window's set-up pane drawn by the program's own renderer (Xvfb):
// the chosen arena's picture behind the pane, darkened under the side
// panels, and the selected card's accent bar.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <cstdlib>
#include <filesystem>

#include "client/base/static_reset.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/arena/dialog_box_pvp_arena.h"
#include "tests/client/windows/game_screen_gl_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

class ArenaSetupGl : public qm::test::FreshGameScreenGl {
 protected:
  qm::test::TempDir dir;
};

TEST_F(ArenaSetupGl, ThePreviewShowsBehindTheDarkenedPanelsAndTheSelectedCardIsMarked) {
  const sf::Color kGrass(40, 200, 90);
  sf::Image picture;
  picture.create(320, 240, kGrass);
  std::filesystem::create_directories(dir.path() / "sprites" / "interface");
  for (const char* name : {"arena_map_9.png", "arena_map_5.png", "arena_map_4.png"}) {
    ASSERT_TRUE(picture.saveToFile((dir.path() / "sprites" / "interface" / name).string()));
  }
  qm::test::ScopedWorkingDir cwd(dir.path());

  DialogManager& windows = *get_game_screen()->dialogs();
  windows.enable_dialog(DialogBox_PvpArena::kId, 0, 0, 0, nullptr);
  auto& arena = *dynamic_cast<DialogBox_PvpArena*>(windows.get_dialog(DialogBox_PvpArena::kId));
  arena.on_update();
  ASSERT_EQ(arena.state(), ArenaWindowState::Setup);

  const sf::Image image = shot_of(arena, 0, 0);
  const sf::Color open = pixel_at(image, arena.x + 280, arena.y + 200);
  EXPECT_GT(open.g, 120) << "the picture between the panels";
  EXPECT_GT(open.g, open.r + 60);
  const sf::Color left = pixel_at(image, arena.x + 60, arena.y + 300);
  EXPECT_LT(left.g, open.g / 3) << "the left panel darkens the picture";
  const sf::Color right = pixel_at(image, arena.x + 500, arena.y + 385);
  EXPECT_LT(right.g, open.g / 3) << "so does the right one";
  // The third card is selected at first: its bar is the accent.
  const sf::Color bar = pixel_at(image, arena.x + 14, arena.y + 186 + 27);
  EXPECT_LT(std::abs(bar.r - 0x1E) + std::abs(bar.g - 0xC2) + std::abs(bar.b - 0xFF), 90)
      << int(bar.r) << "," << int(bar.g) << "," << int(bar.b);
}

}  // namespace
