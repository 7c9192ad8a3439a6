// Shared by the HUD window tests: a game with a manager, a player and a
// recording piece sheet, the made-up clock and the command sink.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/core/settings/config_manager.h"
#include "client/media/audio_manager.h"
#include "client/render/backend.h"
#include "client/render/backend_internal.h"
#include "client/render/screen_layout.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/ui/hud/hud_command.h"
#include "client/ui/hud/hud_overlays.h"
#include "client/ui/hud/hud_services.h"
#include "client/windows/chat/event_message_log.h"
#include "client/world/keys/keyboard_movement.h"
#include "client/world/map/map_data.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/client/game_fixture.h"
#include "tests/support/recording_sprite.h"

namespace qm::test {

// Records the clipped draws the plain recording sheet ignores.
class ClipSprite : public RecordingSprite {
 public:
  using RecordingSprite::RecordingSprite;
  // Field order matches the braces in draw_clipped, so the size limits passed to the call end up
  // in width and height.
  struct Clip {
    int x, y, frame, width, height;
  };
  // Stores the call and forwards nothing, so clipped draws show up in clips and not among the base
  // sheet's recorded draws.
  void draw_clipped(int x, int y, int frame, int max_width, int max_height) override {
    clips.push_back({x, y, frame, max_width, max_height});
  }
  std::vector<Clip> clips;
};

// Stands in for the running game around a HUD window. The constructor points process-wide hooks
// (clock, command sink, screen layout, logs) at this object, and the destructor takes them back,
// so two fixtures must not be alive at once.
class HudFixture {
 public:
  HudFixture() : manager(&game, &player) {
    qm::shared::render::install_input_without_window();
    qm::shared::render::get_screen_layout() = qm::shared::render::ScreenLayout{};
    // The lambda reads now on each call, so a test moves time by writing to that member.
    qm::shared::set_time_ms_source([this] { return now; });
    // The bytes are copied, one entry per command, so a test can read them after the sender's
    // buffer is gone.
    qm::hud::set_hud_command_sink([this](const std::uint8_t* bytes, std::size_t length) {
      sent.emplace_back(bytes, bytes + length);
    });
    qm::hud::clear_hud_overlays();
    AudioManager::instance().clear_sound_requests();
    EventMessageLog::instance().clear();
    game.player = &player;
    player.tile_x = 0x0123;
    player.tile_y = 0x0456;
  }
  ~HudFixture() {
    // The input state outlives the fixture. Letting go of W here keeps a held key from reaching
    // the next test, and it must run while game and its map still exist.
    walk_by_keys(false);
    GameModeManager::instance().reset();
    // Members die in reverse order, so player goes before game; the pointer is cleared first so
    // that game is not left with a dangling one.
    game.player = nullptr;
    qm::hud::set_hud_command_sink(nullptr);
    qm::shared::set_time_ms_source(nullptr);
    qm::hud::clear_hud_overlays();
    qm::shared::render::get_screen_layout() = qm::shared::render::ScreenLayout{};
  }

  // The game screen's crusade flag, with the screen made current for it; the
  // windows keep reading this fixture's player.
  void set_crusade_running(bool on) {
    // The screen is built on the first call only; later calls just flip the flag.
    if (get_game_screen() == nullptr) {
      make_current(game, "Screen_OnGame", [](CGame* g) { return std::make_unique<Screen_OnGame>(g); });
      game.player = &player;
    }
    get_game_screen()->crusade_active = on ? 1 : 0;
  }

  // One keyboard step with W held (on) or no key held (off).
  void walk_by_keys(bool on) {
    config().display.wasdMove = true;
    if (game.map_data == nullptr) game.map_data = std::make_unique<CMapData>(&game);
    auto* input = qm::shared::render::get_input();
    input->begin_frame();
    if (on) {
      input->feed_key_down(87);
    } else {
      input->feed_key_up(87);
    }
    wasd_move_step(game, false);
  }

  static void mouse(int x, int y) { qm::shared::render::get_input()->feed_mouse_position(x, y); }
  static ConfigManager& config() { return ConfigManager::get(); }
  // Counts requests that match in all four fields, since the constructor emptied the list.
  static int click_sounds() {
    int count = 0;
    for (const auto& r : AudioManager::instance().sound_requests()) {
      if (r.category == 2 && r.sound_id == 14 && r.distance == 5 && r.pan == 0) ++count;
    }
    return count;
  }
  // Looks for the whole text, not a part of it, in both of the log's lists.
  static bool event_line(const std::string& text) {
    for (const auto* list : {&EventMessageLog::instance().first(), &EventMessageLog::instance().second()}) {
      for (const auto& line : *list) {
        if (line.text == text) return true;
      }
    }
    return false;
  }

  // Declared first, so the settings home is set up before game and outlives it.
  SettingsHome home;
  TestGame game;
  CPlayer player;
  DialogManager manager;
  std::int64_t now = 100'000;
  std::vector<std::vector<std::uint8_t>> sent;
};

}  // namespace qm::test
