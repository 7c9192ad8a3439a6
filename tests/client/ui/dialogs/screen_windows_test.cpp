// The game screen's window manager: built anew on initialise with the
// starting windows open, updated before and drawn after the world.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/core/game.h"
#include "client/core/game_queries.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/client/game_fixture.h"

namespace {

// Runs the game screen's window manager through a real Screen_OnGame on a test game. One test
// initialises the screen twice and looks at the manager after each pass; the other registers a
// window that writes its update and draw calls to a shared log, renders once and compares the
// order. The log belongs to the test and the window holds a bare pointer to it, so it must outlive
// the last update or draw.
class LoggingWindow : public DialogBox_Placeholder {
 public:
  LoggingWindow(int id, std::vector<std::string>* log) : DialogBox_Placeholder(id, nullptr), log_(log) {}
  void on_update() override { log_->push_back("update"); }
  void on_draw() override { log_->push_back("draw"); }

 private:
  std::vector<std::string>* log_;
};

TEST(ScreenWindows, InitialiseBuildsTheManagerWithTheStartingWindows) {
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  qm::test::make_current(game, "Screen_OnGame",
                         [](CGame* g) { return std::make_unique<Screen_OnGame>(g); });
  DialogManager* first = get_dialog_manager();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->game, &game);
  for (int id : {49, 29, 10}) EXPECT_TRUE(first->is_enabled(id)) << id;
  EXPECT_EQ(first->get_top_dialog_id(), 0);
  EXPECT_NE(first->get_dialog(dialog_id::kNews), nullptr);

  // Initialising again builds a new manager, so the first pointer is not read past this call; the
  // manager is fetched afresh instead.
  get_game_screen()->on_initialize();
  DialogManager* second = get_dialog_manager();
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(second->is_enabled(dialog_id::kHudPanel));
}

TEST(ScreenWindows, RenderUpdatesWindowsBeforeDrawingThem) {
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  qm::test::make_current(game, "Screen_OnGame",
                         [](CGame* g) { return std::make_unique<Screen_OnGame>(g); });
  std::vector<std::string> log;
  DialogManager* manager = get_dialog_manager();
  ASSERT_NE(manager, nullptr);
  manager->register_dialog(std::make_unique<LoggingWindow>(15, &log));
  manager->enable_dialog(15, 0, 0, 0, nullptr);
  get_game_screen()->on_render();
  // One render gives exactly one update and one draw, so a repeated call fails here just as a
  // swapped order does.
  EXPECT_EQ(log, (std::vector<std::string>{"update", "draw"}));
}

}  // namespace
