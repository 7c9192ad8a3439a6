// A game screen on an 800 x 600 layout with a fake clock, the window-less
// input, a renderer that keeps every box and a text back-end that keeps every
// text, for the event strip and the event boards.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "client/assets/clock.h"
#include "client/core/game_mode_manager.h"
#include "client/render/backend.h"
#include "client/render/backend_internal.h"
#include "client/render/input.h"
#include "client/render/screen_layout.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/client/game_fixture.h"
#include "tests/client/world/hud/hud_recorders.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/recording_text.h"

namespace qm::test {

class EventHudFixture : public ::testing::Test {
 protected:
  EventHudFixture() {
    qm::shared::set_time_ms_source([this]() -> std::int64_t { return now; });
    qm::shared::render::get_screen_layout() = qm::shared::render::ScreenLayout{};
    qm::shared::render::install_input_without_window();
    input()->set_active(true);
    game.renderer = &boxes;
    make_current(game, "Screen_OnGame", [this](CGame* owner) {
      auto made = std::make_unique<Screen_OnGame>(owner);
      screen = made.get();
      return made;
    });
  }
  ~EventHudFixture() override {
    GameModeManager::instance().reset();
    game.renderer = nullptr;
    game.player = nullptr;
    qm::shared::render::destroy_window();
    qm::shared::set_time_ms_source({});
  }

  qm::shared::render::IInput* input() { return qm::shared::render::get_input(); }
  void clear() {
    boxes.boxes.clear();
    text.clear();
  }

  FreshStatics statics;
  std::int64_t now = 1'000'000;
  SettingsHome home;
  TestGame game;
  BoxRecorder boxes;
  RecordingText text;
  Screen_OnGame* screen = nullptr;
};

}  // namespace qm::test
