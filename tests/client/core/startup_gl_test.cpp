// Start-up and shut-down against a real window under Xvfb: what the settings,
// the hand-over file and the lifecycle leave behind, step by step.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "client/assets/sprite_factory.h"
#include "client/core/settings/config_manager.h"
#include "client/media/audio_manager.h"
#include "client/render/backend.h"
#include "client/render/backend_internal.h"
#include "client/render/screen_layout.h"
#include "client/render/sfml_renderer.h"
#include "client/render/sfml_window.h"
#include "client/render/text/font_table.h"
#include "tests/client/game_fixture.h"
#include "tests/support/recording_sprite.h"

namespace {

namespace render = qm::shared::render;

// One run through the whole lifecycle, in the order it needs: settings files, game, window,
// initialize, open_window, on_start, on_uninitialize. Each block checks what the step before it
// left, so steps cannot be moved on their own.
TEST(StartupGl, SettingsHandOverAndLifecycleLeaveTheirState) {
  qm::test::SettingsHome home;
  qm::test::TempDir game_folder;
  // The working directory is the game folder because the hand-over file, cache, logs and save
  // folders are all looked up there. Being declared after game_folder, cwd is also destroyed
  // before it.
  qm::test::ScopedWorkingDir cwd(game_folder.path());
  home.write_settings(R"({
    "window": {"width": 1024, "height": 768},
    "display": {"fullscreen": false, "borderless": false, "captureMouse": false,
                "fpsLimit": 90, "fpsAuto": true, "backgroundFpsThrottle": true,
                "fullscreenStretch": false},
    "audio": {"masterVolume": 40},
    "shortcuts": {"magic": 7, "slots": [3, -1, 12, -1, -1]}
  })");
  // This file contradicts settings.json on purpose: borderless and mouse lock are false there and
  // on here. The window checks after initialize expect both on, so the hand-over has to win.
  qm::test::SettingsTestHome::write(game_folder.path() / "settings.ini",
                                    "[display]\nmode=borderless\n[performance]\nlock_mouse=1\n");

  qm::test::TestGame game;
  // These values are checked before initialize, so settings.json must be written before the game
  // is constructed.
  EXPECT_EQ(game.magic_shortcut, 7);
  EXPECT_EQ(game.slot_shortcuts[2], 12);
  EXPECT_EQ(AudioManager::instance().get_master_volume(), 40);

  game.set_window(render::create_window());
  ASSERT_TRUE(game.initialize());
  // The hand-over was applied once and removed.
  EXPECT_FALSE(std::filesystem::exists(game_folder.path() / "settings.ini"));
  render::SFMLWindow* window = render::sfml_window();
  EXPECT_EQ(window->title(), "Quellmark Oathmere - Version 1.0");
  EXPECT_EQ(window->get_width(), 1024u);
  EXPECT_EQ(window->get_height(), 768u);
  EXPECT_TRUE(window->is_borderless());
  EXPECT_FALSE(window->is_fullscreen());
  EXPECT_TRUE(window->mouse_lock());
  // The offsets centre an 800x600 area in the 1024x768 window: (1024 - 800) / 2 = 112 and (768 -
  // 600) / 2 = 84.
  EXPECT_EQ(render::get_screen_layout().offset_x, 112);
  EXPECT_EQ(render::get_screen_layout().offset_y, 84);
  EXPECT_EQ(game.login_port, 2500);
  EXPECT_EQ(game.world_name, "WS1");
  EXPECT_NE(game.map_data, nullptr);
  EXPECT_TRUE(GameModeManager::instance().has_pending_screen());
  EXPECT_TRUE(std::filesystem::is_directory(game_folder.path() / "cache"));
  const std::string log = qm::test::SettingsTestHome::read(game_folder.path() / "logs" / "client.log");
  // fpsAuto is on, yet with a monitor rate of 0 Hz the limit stays at the configured 90.
  EXPECT_NE(log.find("[LOG] [config] FPS limit: 90 (monitor 0 Hz)"), std::string::npos) << log;

  ASSERT_TRUE(render::open_window());
  ASSERT_TRUE(game.on_start());
  // Fatal on failure, because the renderer is dereferenced below.
  ASSERT_NE(game.renderer, nullptr);
  EXPECT_EQ(render::sfml_renderer()->get_frame_limit(), 90);
  EXPECT_EQ(window->get_fps_limit(), 90);
  EXPECT_EQ(window->get_background_fps_limit(), 5);
  EXPECT_FALSE(window->is_stretch());
  EXPECT_FALSE(game.renderer->is_stretch());
  EXPECT_NE(game.sprite_factory, nullptr);
  EXPECT_EQ(qm::shared::sprite::get_sprite_factory(), game.sprite_factory.get());
  EXPECT_NE(qm::shared::text::get_default_text_renderer(), nullptr);
  EXPECT_TRUE(std::filesystem::is_directory(game_folder.path() / "save" / "Screenshots"));

  // Shut-down writes back what changed in game and releases the back end.
  AudioManager::instance().set_master_volume(25);
  game.magic_shortcut = 9;
  // Both tables get an entry first, so that the size of 0 after shut-down shows they were emptied
  // and not merely never filled.
  for (SpriteTable* table : {&game.item_sprites, &game.equipment_sprites}) {
    table->set(1, new qm::test::RecordingSprite);
  }
  game.on_uninitialize();
  EXPECT_EQ(game.item_sprites.size(), 0u);
  EXPECT_EQ(game.equipment_sprites.size(), 0u);
  EXPECT_EQ(game.renderer, nullptr);
  EXPECT_EQ(render::get_renderer(), nullptr);
  EXPECT_EQ(qm::shared::sprite::get_sprite_factory(), nullptr);
  EXPECT_EQ(game.sprite_factory, nullptr);
  EXPECT_EQ(GameModeManager::instance().get_mode(), 254);
  EXPECT_FALSE(game.is_running());
  const auto saved = home.saved();
  EXPECT_EQ(saved["audio"]["masterVolume"], 25);
  EXPECT_EQ(saved["shortcuts"]["magic"], 9);
  // settings.json began with false here; the true came from settings.ini and has to outlive that
  // deleted file.
  EXPECT_TRUE(saved["display"]["borderless"].get<bool>());
  render::destroy_window();
  // The audio manager is shared by the whole process, so the 25 set above would otherwise carry
  // over into later tests.
  AudioManager::instance().set_master_volume(100);
}

}  // namespace
