// The arena window's match-found pane drawn by the program's own renderer
// (Xvfb): the found arena's preview picture and the countdown bar in the
// accent colour.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "client/base/static_reset.h"
#include "client/net/messages.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/arena/arena_state.h"
#include "client/windows/arena/dialog_box_pvp_arena.h"
#include "tests/client/windows/game_screen_gl_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

// Sends a found match through the game's message dispatcher, updates the window that this opens,
// and samples single pixels of the rendered picture. Colours are compared with a tolerance, as
// scaling and blending may shift them slightly. The preview file is written to a scratch folder
// that becomes the working directory before the window is opened.
bool near(const sf::Color& got, const sf::Color& want, int tolerance = 8) {
  return qm::test::colour_near(got, want, tolerance);
}

class ArenaWindowGl : public qm::test::FreshGameScreenGl {
 protected:
  // As a fixture member it outlives the ScopedWorkingDir in the test body, so the working
  // directory is given back before the folder object is destroyed.
  qm::test::TempDir dir;
};

TEST_F(ArenaWindowGl, TheMatchFoundPaneShowsTheArenasPictureAndTheTimeLeft) {
  const sf::Color kIslet(40, 160, 90);
  sf::Image picture;
  picture.create(320, 240, kIslet);
  std::filesystem::create_directories(dir.path() / "sprites" / "interface");
  ASSERT_TRUE(picture.saveToFile((dir.path() / "sprites" / "interface" / "arena_map_5.png").string()));
  qm::test::ScopedWorkingDir cwd(dir.path());

  ArenaQueueRecord queue;
  queue.message_id = kArenaNotifyId;
  queue.sub_code = kArenaQueueStateCode;
  queue.queue_state = kArenaQueueMatchFound;
  queue.arena = 2;
  queue.rounds_to_win = 3;
  queue.accept_seconds = 5;
  queue.player_count = 2;
  std::strcpy(queue.names[0], "Hero");
  std::strcpy(queue.names[1], "Brakka");
  std::vector<std::uint8_t> bytes(kArenaQueueRecordSize);
  write_arena_queue(queue, bytes.data());
  game.notify_dispatch(qm::shared::net::kMsgNotify, bytes.data(), bytes.size());
  DialogManager& windows = *get_game_screen()->dialogs();
  ASSERT_TRUE(windows.is_enabled(DialogBox_PvpArena::kId));
  auto& arena = *dynamic_cast<DialogBox_PvpArena*>(windows.get_dialog(DialogBox_PvpArena::kId));
  // The window takes over the arena state in its update, so the pane is known only after this
  // call.
  arena.on_update();
  ASSERT_EQ(arena.state(), ArenaWindowState::MatchFound);

  const sf::Image image = shot_of(arena, 0, 0);
  const sf::Color middle = pixel_at(image, arena.x + 14 + 46, arena.y + 44 + 28);
  EXPECT_TRUE(near(middle, kIslet)) << int(middle.r) << "," << int(middle.g) << "," << int(middle.b);
  const sf::Color edge = pixel_at(image, arena.x + 14 + 46, arena.y + 44 + 1);
  EXPECT_LT(edge.g, middle.g) << "the shaded edge";
  // Five seconds of a ten-second bar: the accent ends half way along.
  const sf::Color accent(0x1E, 0xC2, 0xFF);
  // The bar is 292 wide from x 14, so half of it is 146: offset 100 lies in the filled part and
  // offset 200 beyond it.
  EXPECT_TRUE(near(pixel_at(image, arena.x + 14 + 100, arena.y + 114), accent, 20));
  EXPECT_FALSE(near(pixel_at(image, arena.x + 14 + 200, arena.y + 114), accent, 20));
}

}  // namespace
