// The prompts and result cards that read the buttons outside the control kit,
// tapped as a person taps (press and release inside one frame) through the
// game's own window event handlers, then run by the mode manager's frames:
// each tap acts exactly once, and a drag still follows the held button.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/media/audio_manager.h"
#include "client/render/backend.h"
#include "client/render/input.h"
#include "client/ui/frontend/crusade_war_result.h"
#include "client/ui/frontend/name_change.h"
#include "client/ui/frontend/update_notices.h"
#include "client/ui/meteor_strike_result.h"
#include "tests/client/ui/frontend/overlay_fixture.h"

namespace {

constexpr int kLeft = 0;
constexpr int kRight = 1;

class OverlayTaps : public ::testing::Test {
 protected:
  OverlayTaps() {
    f.below("Screen_OnGame");
    AudioManager::instance().clear_sound_requests();
  }
  ~OverlayTaps() override {
    f.modes().clear_overlay();
    AudioManager::instance().clear_sound_requests();
  }

  // One frame of the program's loop: the input opens it, the window's events
  // reach the game's handlers, the mode manager updates the screens.
  void frame(const std::function<void()>& events = {}) {
    qm::shared::render::get_input()->begin_frame();
    if (events) events();
    f.now += 100;
    f.modes().update();
  }
  void tap(int button, int x, int y) {
    f.game.on_mouse_move(x, y);
    f.game.on_mouse_down(button, x, y);
    f.game.on_mouse_up(button, x, y);
  }
  static int clicks() {
    int count = 0;
    for (const auto& r : AudioManager::instance().sound_requests()) {
      if (r.category == 2 && r.sound_id == 14) ++count;
    }
    return count;
  }
  template <typename T>
  T* show(std::unique_ptr<T> overlay) {
    T* shown = overlay.get();
    f.modes().set_overlay(std::move(overlay));
    AudioManager::instance().clear_sound_requests();
    return shown;
  }

  qm::test::OverlayFixture f;
};

TEST_F(OverlayTaps, TapInsideOneFrameActsOnce) {
  const int gx = (800 - 380) / 2, gy = (600 - 200) / 2;  // guild name prompt
  const int nx = (800 - 330) / 2, ny = (600 - 176) / 2;  // name prompt
  const int px = (800 - 320) / 2, py = (600 - 150) / 2;  // presence prompt
  struct Case {
    const char* control;
    std::function<IGameScreen*()> open;
    int button, x, y;
    bool closes;
    int clicks;
    // What else the one action left on an overlay that stays open.
    std::function<bool(IGameScreen*)> acted;
  };
  const Case cases[] = {
      {"guild name CONFIRM",
       [&] {
         auto* o = show(std::make_unique<Overlay_GuildNameChange>(&f.game));
         for (char c : std::string("Iron")) o->on_char(static_cast<std::uint32_t>(c));
         return o;
       },
       kLeft, gx + 74 + 55, gy + 158 + 14, false, 1,
       [](IGameScreen* s) { return static_cast<Overlay_GuildNameChange*>(s)->waiting; }},
      {"guild name CANCEL", [&] { return show(std::make_unique<Overlay_GuildNameChange>(&f.game)); },
       kLeft, gx + 196 + 55, gy + 158 + 14, true, 1, {}},
      {"character name CANCEL", [&] { return show(std::make_unique<Overlay_NameChange>(&f.game)); },
       kLeft, nx + 171 + 55, ny + 134 + 14, true, 1, {}},
      {"presence YES", [&] { return show(std::make_unique<Overlay_AntiAfkChallenge>(&f.game)); },
       kLeft, px + 44 + 55, py + 104 + 15, true, 1, {}},
      {"crusade result Continue",
       [&] { return show(std::make_unique<Overlay_CrusadeWarResult>(&f.game)); }, kLeft,
       (800 - 330) / 2 + 105 + 60, (600 - 230) / 2 + 192 + 12, true, 1, {}},
      {"crusade result right button",
       [&] { return show(std::make_unique<Overlay_CrusadeWarResult>(&f.game)); }, kRight, 400, 300,
       true, 0, {}},
      {"meteor result Close",
       [&] {
         auto* o = show(std::make_unique<Overlay_MeteorStrikeResult>(&f.game));
         o->set_result("Keep", 0, 0, 0, 2, 5);
         return o;
       },
       kLeft, -1, -1, true, 1, {}},
      {"meteor result right button",
       [&] { return show(std::make_unique<Overlay_MeteorStrikeResult>(&f.game)); }, kRight, 400, 300,
       true, 0, {}},
  };

  std::string table = "control | same-frame tap -> closed, clicks\n";
  for (const Case& c : cases) {
    IGameScreen* shown = c.open();
    ASSERT_NE(shown, nullptr) << c.control;
    frame();
    int x = c.x, y = c.y;
    if (auto* meteor = dynamic_cast<Overlay_MeteorStrikeResult*>(shown); meteor != nullptr && x < 0) {
      x = meteor->window_x + 140 + 50;
      y = meteor->window_y + 222 + 12;
    }
    frame([&] { tap(c.button, x, y); });
    for (int i = 0; i < 3; ++i) frame();
    const bool closed = f.overlay() != shown;
    EXPECT_EQ(closed, c.closes) << c.control;
    EXPECT_EQ(clicks(), c.clicks) << c.control;
    if (c.acted && !closed) {
      EXPECT_TRUE(c.acted(shown)) << c.control;
    }
    table += std::string(c.control) + " x tap -> " + (closed ? "closed" : "open") + ", " +
             std::to_string(clicks()) + "\n";
    f.modes().clear_overlay();
    AudioManager::instance().clear_sound_requests();
  }
  std::printf("%s", table.c_str());
}

// The update notice's header: a tap starts no drag that outlives it and
// leaves the notice where it was; a held drag still carries it along.
TEST_F(OverlayTaps, NoticeHeaderTapMovesNothingAndADragStillMoves) {
  Overlay_UpdateAvailable* notice = show(std::make_unique<Overlay_UpdateAvailable>(&f.game));
  frame();
  const auto start = notice->window_rect();
  const int hx = start.x + 100, hy = start.y + 10;
  frame([&] {
    tap(kLeft, hx, hy);
    f.game.on_mouse_move(hx + 80, hy + 60);
  });
  frame();
  EXPECT_FALSE(notice->dragging);
  EXPECT_EQ(notice->window_rect().x, start.x);
  EXPECT_EQ(notice->window_rect().y, start.y);

  frame([&] { f.game.on_mouse_down(kLeft, hx, hy); });
  frame([&] { f.game.on_mouse_move(hx + 80, hy + 60); });
  EXPECT_TRUE(notice->dragging);
  frame([&] { f.game.on_mouse_up(kLeft, hx + 80, hy + 60); });
  EXPECT_FALSE(notice->dragging);
  EXPECT_EQ(notice->window_rect().x, start.x + 80);
  EXPECT_EQ(notice->window_rect().y, start.y + 60);
}

}  // namespace
