// A tooltip a window files while it draws comes out once, above every window
// of every layer, in the frame the game screen draws; it goes with the
// windows when the screen does.
#include "client/ui/dialogs/deferred_tooltip.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/core/game_queries.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/ui/hud/hud_overlays.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/client/game_fixture.h"

namespace {

// Notes its drawing, then does what the test asks of it.
class NotingWindow : public DialogBox_Placeholder {
 public:
  NotingWindow(int id, std::vector<std::string>* log, std::function<void()> then)
      : DialogBox_Placeholder(id, nullptr), log_(log), then_(std::move(then)) {}
  void on_draw() override {
    log_->push_back("window " + std::to_string(id));
    if (then_) then_();
  }

 private:
  std::vector<std::string>* log_;
  std::function<void()> then_;
};

class DeferredTooltip : public ::testing::Test {
 protected:
  void SetUp() override {
    qm::hud::clear_hud_overlays();
    qm::test::make_current(game, "Screen_OnGame", [](CGame* g) { return std::make_unique<Screen_OnGame>(g); });
    ASSERT_NE(get_dialog_manager(), nullptr);
  }
  void TearDown() override { qm::hud::clear_hud_overlays(); }

  void open(int id, std::function<void()> then = {}) {
    DialogManager* manager = get_dialog_manager();
    manager->register_dialog(std::make_unique<NotingWindow>(id, &log, std::move(then)));
    manager->enable_dialog(id, 0, 0, 0, nullptr);
  }
  std::function<void()> tooltip(const std::string& name) {
    return [this, name] { set_deferred_tooltip([this, name] { log.push_back("tooltip " + name); }); };
  }
  // The entries of one drawn frame.
  std::vector<std::string> frame() {
    log.clear();
    get_game_screen()->on_render();
    return log;
  }

  qm::test::SettingsHome home;
  qm::test::TestGame game;
  std::vector<std::string> log;
};

TEST_F(DeferredTooltip, DrawsAboveEveryLayerOncePerFrame) {
  // The chat box is a background window: drawn before the others.
  ASSERT_EQ(default_dialog_layer(dialog_id::kChatHistory), 0);
  ASSERT_EQ(default_dialog_layer(2), 2);
  bool hovered = true;
  open(dialog_id::kChatHistory, [&] {
    if (hovered) tooltip("chat")();
  });
  open(15);
  open(2);
  const std::vector<std::string> expected = {"window 10", "window 15", "window 2", "tooltip chat"};
  EXPECT_EQ(frame(), expected);
  EXPECT_EQ(frame(), expected) << "filed again, drawn again";
  hovered = false;
  EXPECT_EQ(frame(), (std::vector<std::string>{"window 10", "window 15", "window 2"})) << "one frame only";
}

TEST_F(DeferredTooltip, TheLastWindowToFileOneWins) {
  open(dialog_id::kChatHistory, tooltip("chat"));
  open(15, tooltip("bag"));
  EXPECT_EQ(frame(), (std::vector<std::string>{"window 10", "window 15", "tooltip bag"}));
}

TEST_F(DeferredTooltip, AFiledTooltipGoesWithTheWindowsOfItsScreen) {
  open(15, tooltip("bag"));
  // Drawn outside a frame of the screen: nothing has run the tooltip yet.
  get_dialog_manager()->draw_all();
  qm::test::make_current(game, "Screen_OnGame", [](CGame* g) { return std::make_unique<Screen_OnGame>(g); });
  EXPECT_EQ(frame(), std::vector<std::string>{}) << "the old window's tooltip over the next screen";
}

}  // namespace
