// A game, a mode manager, a test clock, a window-less input and a font that
// records what it is asked to draw, for the front-end overlay tests.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/assets/clock.h"
#include "client/core/game_mode_manager.h"
#include "client/render/backend.h"
#include "client/render/backend_internal.h"
#include "client/render/text/font_table.h"
#include "tests/client/game_fixture.h"
#include "tests/client/ui/skin/skin_recorder.h"

namespace qm::test {

// Stands for a screen below the overlays; only its name is read.
class NamedScreen : public IGameScreen {
 public:
  // Keeps the pointer and does not copy the text, so the name must outlive the screen, as a string
  // literal does.
  NamedScreen(CGame* owner, const char* name) : IGameScreen(owner), name_(name) {}
  void on_initialize() override {}
  void on_update() override {}
  void on_render() override {}
  const char* get_name() const override { return name_; }

 private:
  const char* name_;
};

// Installs process-wide services for one test, so two of these must not be alive at once. The
// members exist before the constructor's body runs and outlast the destructor's, which keeps the
// game and font valid for as long as they are installed.
class OverlayFixture {
 public:
  OverlayFixture() {
    // The lambda holds this, so the fixture must stay where it was built. It reads now at each
    // call, and a test moves time by changing that field.
    qm::shared::set_time_ms_source([this]() -> std::int64_t { return now; });
    qm::shared::render::install_input_without_window();
    qm::shared::render::get_input()->set_active(true);
    // Has to be read before the next line replaces it; the destructor puts it back.
    previous_font_ = qm::shared::text::get_default_text_renderer();
    qm::shared::text::set_default_text_renderer(&font);
    GameModeManager::instance().initialize(&game);
  }
  ~OverlayFixture() {
    qm::shared::text::set_default_text_renderer(previous_font_);
    qm::shared::render::destroy_window();
    // Drops the lambda, which would otherwise read a destroyed fixture.
    qm::shared::set_time_ms_source({});
  }

  GameModeManager& modes() { return GameModeManager::instance(); }
  IGameScreen* overlay() { return modes().overlay(); }
  std::string overlay_name() { return overlay() == nullptr ? "" : overlay()->get_name(); }
  std::string screen_name() {
    return modes().current_screen() == nullptr ? "" : modes().current_screen()->get_name();
  }
  void below(const char* name) {
    // The maker passes on the bare pointer, so a literal is expected here too.
    make_current(game, name, [name](CGame* owner) {
      return std::make_unique<NamedScreen>(owner, name);
    });
  }
  // Runs a requested screen switch to its end.
  void finish_transition() {
    // Settled means nothing pending and phase 0. The limit of 8 steps ends the loop even if a
    // switch never settles.
    for (int i = 0; i < 8 && (modes().has_pending_screen() || modes().get_phase() != 0); ++i) {
      modes().update_transition(10.0f);
    }
  }
  // One overlay update, with Escape pressed in that frame or not.
  void update_overlay(bool escape = false) {
    qm::shared::render::IInput* input = qm::shared::render::get_input();
    input->begin_frame();
    if (escape) input->feed_key_down(27);
    if (IGameScreen* shown = overlay()) shown->on_update();
    // Released after the update, so a later call with Escape is a new press and not a held key.
    if (escape) input->feed_key_up(27);
  }
  std::vector<std::string> texts() const {
    std::vector<std::string> out;
    for (const TextDraw& d : font.drawn) out.push_back(d.text);
    return out;
  }
  const TextDraw* text(const std::string& t) const {
    // The first exact match wins. The pointer leads into font.drawn and ends with the next change
    // to that list.
    for (const TextDraw& d : font.drawn) {
      if (d.text == t) return &d;
    }
    return nullptr;
  }
  void give_sockets() {
    // Both sockets are built on this context, so it comes first, and one that already exists is
    // kept.
    if (game.m_io_context == nullptr) {
      game.m_io_context = std::make_unique<qm::shared::net::NetIoContext>();
    }
    game.m_login_socket =
        std::make_unique<qm::shared::net::ASIOSocket>(game.m_io_context->context(), 300);
    game.m_game_socket =
        std::make_unique<qm::shared::net::ASIOSocket>(game.m_io_context->context(), 300);
  }

  // Milliseconds, as the installed clock reports them.
  std::int64_t now = 100000;
  SettingsHome home;
  TestGame game;
  SizedFont font;

 private:
  qm::shared::text::ITextRenderer* previous_font_ = nullptr;
};

}  // namespace qm::test
