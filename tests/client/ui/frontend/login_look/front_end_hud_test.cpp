// The front-end pieces the loading screen draws with: font choice, the music
// slider's rectangle and drag, and the login background picture.
#include <SFML/Graphics/Image.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "client/assets/install_layout.h"
#include "client/media/audio_manager.h"
#include "client/render/backend.h"
#include "client/render/backend_internal.h"
#include "client/render/screen_layout.h"
#include "client/render/text/font_table.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/frontend/login_look/front_end_text.h"
#include "client/ui/frontend/login_look/login_background.h"
#include "client/ui/frontend/login_look/music_slider.h"
#include "tests/client/core/settings/settings_test_home.h"
#include "tests/client/windows/fake_chat_font.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// A single byte above 0xE2 anywhere in the text switches the whole text to font 0. In UTF-8 such a
// byte can only lead a character, because continuation bytes stay within 0x80 to 0xBF, so accented
// Latin (lead byte 0xC3) and the dash (lead byte 0xE2) keep the requested font.
TEST(FontForText, FallsBackToTheDefaultFontAboveByteE2) {
  const struct {
    const char* text;
    int font;
  } cases[] = {
      {"Loading Data", -3},
      {"\xC3\x89t\xC3\xA9", -3},        // two-byte Latin stays
      {"\xE2\x80\x94 dash", -3},        // 0xE2 itself stays
      {"\xE3\x81\x82", 0},              // Japanese
      {"abc \xEA\xB0\x80", 0},          // Korean at the end
      {"", -3},
  };
  for (const auto& c : cases) EXPECT_EQ(font_for_text(-3, c.text), c.font) << c.text;
  // A null text gives back the requested font. Asking for -4 here also shows that the answer
  // follows the argument and is not fixed at -3.
  EXPECT_EQ(font_for_text(-4, nullptr), -4);
}

// Replaces font, input and volume with known values. All three live in process-wide state, so
// TearDown has to undo them for the tests that follow.
class MusicSlider : public ::testing::Test {
 protected:
  void SetUp() override {
    qm::shared::text::set_text_renderer(2, &font);  // font -3
    qm::shared::render::install_input_without_window();
    AudioManager::instance().set_menu_music_volume(40);
  }
  void TearDown() override {
    // The text renderer table was given a pointer to the font member, so the entry is cleared
    // before the fixture is destroyed.
    qm::shared::text::set_text_renderer(2, nullptr);
    qm::shared::render::destroy_window();
    AudioManager::instance().set_menu_music_volume(100);
  }

  // Dragging saves the settings, and this home is where the settings file appears.
  qm::test::SettingsTestHome home;
  // Every byte is 7 pixels wide, which gives 4 * 7 = 28 for "100%" and 5 * 7 = 35 for "MUSIC".
  qm::test::FakeChatFont font{7};
};

TEST_F(MusicSlider, RectangleFollowsTheMeasuredTexts) {
  // "100%" is 28 wide, "MUSIC" 35: x1 = 800 - 106 - 28 = 666, x0 = 666 - 35 - 8 = 623.
  const cc::rectangle rect = music_slider_rect();
  // The clickable area is wider than what it surrounds: it starts 4 pixels left of the label (623
  // - 4) and its width of 173 ends it at 792, 2 pixels past right_x.
  EXPECT_EQ(rect.x, 619);
  EXPECT_EQ(rect.y, 570);
  EXPECT_EQ(rect.w, 790 - 623 + 6);
  EXPECT_EQ(rect.h, 30);
  const MusicSliderLayout layout = music_slider_layout();
  EXPECT_EQ(layout.track_x, 666);
  EXPECT_EQ(layout.label_x, 623);
  EXPECT_EQ(layout.right_x, 790);
}

TEST_F(MusicSlider, DragSetsTheClampedVolumeWhileHeld) {
  // The track starts at x = 600, so 644 is 44 pixels into it and gives 50. Positions beyond either
  // end are clamped to 0 or 100, and without the button held the volume stays at the 40 set before
  // each case.
  const struct {
    const char* name;
    int mouse_x;
    bool held;
    int volume;
  } cases[] = {
      {"left of the bar", 500, true, 0},
      {"right of the bar", 900, true, 100},
      {"middle", 644, true, 50},
      {"one step in", 601, true, 1},
      {"not held", 644, false, 40},
  };
  for (const auto& c : cases) {
    // The drag writes both the audio manager and the configuration, so both go back to 40.
    // Otherwise the "not held" case would see the value of the case before it.
    AudioManager::instance().set_menu_music_volume(40);
    ConfigManager::get().audio.menuMusicVolume = 40;
    qm::shared::render::get_input()->feed_mouse_position(c.mouse_x, 580);
    drag_menu_music_slider(600, kMusicTrackLength, c.held);
    EXPECT_EQ(AudioManager::instance().get_menu_music_volume(), c.volume) << c.name;
    EXPECT_EQ(ConfigManager::get().audio.menuMusicVolume, c.volume) << c.name;
  }
}

// The login screen's visuals may be drawn scaled: the drag follows the mouse
// as the scaled slider sees it.
TEST_F(MusicSlider, DragReadsTheMouseThroughTheWindowScale) {
  AudioManager::instance().set_menu_music_volume(40);
  qm::shared::render::get_input()->feed_mouse_position(700, 580);
  WindowScaleState& scale = window_scale_state();
  // The window scale is shared state. It is put back before the ASSERT below, which leaves the
  // test at once when it fails.
  const WindowScaleState saved = scale;
  scale = WindowScaleState{true, 400.0f, 300.0f, 0.8f};
  drag_menu_music_slider(600, kMusicTrackLength, true);
  const int mapped = scale_mouse_coordinate(700, 400.0f, 0.8f);
  scale = saved;
  ASSERT_NE(mapped, 700) << "the scale moves the mouse";
  EXPECT_EQ(AudioManager::instance().get_menu_music_volume(),
            std::clamp((mapped - 600) * 100 / kMusicTrackLength, 0, 100));
}

TEST_F(MusicSlider, HoldingStillWritesNoSettings) {
  // The first drag moves the volume from 40 to 50 and so creates the settings file. Deleting the
  // file then makes a second write visible, since the file would come back.
  qm::shared::render::get_input()->feed_mouse_position(644, 580);
  drag_menu_music_slider(600, kMusicTrackLength, true);
  ASSERT_TRUE(fs::exists(home.settings_file()));
  fs::remove(home.settings_file());
  drag_menu_music_slider(600, kMusicTrackLength, true);
  EXPECT_FALSE(fs::exists(home.settings_file())) << "the same value is not saved again";
}

// The background and the packaged layout are both cached, so they are reset before and after each
// test. The members are built before SetUp, so the temporary folder is already the working
// directory when the caches are emptied.
class LoginBackground : public ::testing::Test {
 protected:
  void SetUp() override {
    qm::shared::data::reset_packaged_layout_cache();
    reset_login_background();
  }
  void TearDown() override {
    reset_login_background();
    qm::shared::data::reset_packaged_layout_cache();
  }
  qm::test::SettingsTestHome home;
  qm::test::TempDir folder;
  // Must stay below folder: it is initialised from folder's path, and reverse destruction ends it
  // before the folder goes.
  qm::test::ScopedWorkingDir in_folder{folder.path()};
};

TEST_F(LoginBackground, ReadyOnlyForADecodablePicture) {
  // A missing or empty file is quietly not ready, while a file with a PNG signature and no usable
  // picture behind it is also reported in the log.
  const struct {
    const char* name;
    const char* bytes;  // null: no file; "png": a real picture
    bool ready;
    bool logged;
  } cases[] = {
      {"missing", nullptr, false, false},
      {"damaged", "\x89PNG\r\n\x1a\n-cut-short", false, true},
      {"empty", "", false, false},
      {"picture", "png", true, false},
  };
  for (const auto& c : cases) {
    // The answer is remembered between calls, so without this reset each case would repeat the
    // first one's result.
    reset_login_background();
    fs::remove_all(folder.path() / "sprites");
    const fs::path path = folder.path() / kLoginBackgroundPath;
    if (c.bytes != nullptr && std::string(c.bytes) == "png") {
      fs::create_directories(path.parent_path());
      sf::Image picture;
      picture.create(4, 3, sf::Color::Red);
      ASSERT_TRUE(picture.saveToFile(path.string()));
    } else if (c.bytes != nullptr) {
      qm::test::SettingsTestHome::write(path, c.bytes);
    }
    home.capture_log();
    // Only text added after this offset counts, so a message from an earlier case cannot satisfy
    // the search.
    const std::size_t log_before = home.log_text().size();
    EXPECT_EQ(login_background_ready(), c.ready) << c.name;
    EXPECT_EQ(login_background_ready(), c.ready) << c.name << ": kept";
    EXPECT_EQ(home.log_text().find("[login] imagen ilegible: ", log_before) !=
                  std::string::npos,
              c.logged)
        << c.name;
    qm::logger::shutdown();
  }
}

TEST_F(LoginBackground, NothingToDrawWithoutARenderer) {
  // With no renderer the background reports that it drew nothing. The two calls after it return
  // nothing to check and pass by coming back normally.
  EXPECT_FALSE(draw_login_background());
  draw_login_bottom_bar();
  draw_version_banner(true);
}

TEST(MenuMusic, PlaysTheMenuTrackEvenWithMusicOff) {
  AudioManager& audio = AudioManager::instance();
  audio.set_music_enabled(false);
  // Another track is requested first, so the check below depends on play_menu_music replacing the
  // request while music is off.
  audio.play_music_track("dungeon");
  audio.play_menu_music();
  EXPECT_EQ(audio.music_track(), AudioManager::kMenuMusicTrack);
  audio.set_music_enabled(true);
}

}  // namespace
