/*
 * Drives the main menu with keys and clicks and checks which screen a button leads to, where the
 * buttons sit, how the music toggle behaves and what the light bands draw. The menu acts on shared
 * objects, so volume, track and sounds are read from AudioManager and the saved volume from
 * ConfigManager. The light band test installs a renderer that records its calls as text, then
 * reads strip sizes and opacity out of that text. The last test works on AudioManager alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "client/core/settings/config_manager.h"
#include "client/media/audio_manager.h"
#include "client/ui/cc/button.h"
#include "client/ui/front_end_screens.h"
#include "tests/client/ui/frontend/front_end_driver.h"
#include "tests/support/recording_backend.h"

namespace {

using qm::test::FrontEndDriver;

class MainMenu : public ::testing::Test {
 protected:
  // Volume and renderer belong to the whole process and would leak into later tests, so they are
  // reset whether or not a test changed them. This runs before the driver is destroyed.
  void TearDown() override {
    AudioManager::instance().set_menu_music_volume(100);
    qm::shared::render::destroy_renderer();
    qm::shared::render::install_renderer_maker(nullptr);
  }
  FrontEndDriver driver;
};

TEST_F(MainMenu, KeysReachTheScreenTheFocusedButtonNames) {
  const struct {
    const char* name;
    int downs;
    const char* next;
  } cases[] = {
      {"Enter at once logs in", 0, "Screen_Login"},
      {"one down makes an account", 1, "Screen_CreateAccount"},
      {"two down leaves", 2, "Screen_Quit"},
  };
  for (const auto& c : cases) {
    driver.open<Screen_MainMenu>("Screen_MainMenu");
    // The focus starts on the first button, so the number of presses picks the button: none for
    // login, one for a new account, two to quit.
    for (int i = 0; i < c.downs; ++i) driver.press(FrontEndDriver::kDown);
    driver.press(FrontEndDriver::kEnter);
    driver.finish_transition();
    EXPECT_EQ(driver.current_name(), c.next) << c.name;
  }
}

TEST_F(MainMenu, ButtonsSitCentredAroundTheMiddle) {
  Screen_MainMenu* menu = driver.open<Screen_MainMenu>("Screen_MainMenu");
  ASSERT_NE(menu, nullptr);
  // 288 + 224 + 288 makes 800, so the three main buttons are centred on that width. They follow
  // one another without a gap, 28 apart, and the middle one runs from 286 to 314, centred on 300.
  const struct {
    int id;
    cc::rectangle r;
  } cases[] = {{1, {288, 258, 224, 28}},
               {2, {288, 286, 224, 28}},
               {3, {288, 314, 224, 28}},
               {4, {724, 580, 70, 14}}};
  for (const auto& c : cases) {
    const cc::control* control = menu->root().find_control(c.id);
    ASSERT_NE(control, nullptr) << c.id;
    EXPECT_EQ(control->screen_rect(), c.r) << c.id;
  }
  EXPECT_EQ(menu->root().focused_id(), 1);
  EXPECT_FALSE(menu->video_ready()) << "no video: the still picture shows";
  EXPECT_EQ(AudioManager::instance().music_track(), AudioManager::kMenuMusicTrack);
}

TEST_F(MainMenu, MusicToggleSilencesThenGoesToFullVolume) {
  // Neither silent nor full, so the second click can show that the earlier volume is forgotten:
  // 35, then 0, then 100.
  AudioManager::instance().set_menu_music_volume(35);
  Screen_MainMenu* menu = driver.open<Screen_MainMenu>("Screen_MainMenu");
  ASSERT_NE(menu, nullptr);
  // Cleared after the menu has opened, so the two requests counted below are those of the two
  // clicks.
  AudioManager::instance().clear_sound_requests();
  // This point lies inside button 4, whose rectangle starts at 724,580 and measures 70 by 14.
  driver.click_at(730, 585);
  EXPECT_EQ(AudioManager::instance().get_menu_music_volume(), 0);
  EXPECT_EQ(ConfigManager::get().audio.menuMusicVolume, 0);
  driver.click_at(730, 585);
  EXPECT_EQ(AudioManager::instance().get_menu_music_volume(), 100) << "not back to 35";
  EXPECT_EQ(ConfigManager::get().audio.menuMusicVolume, 100);
  ASSERT_EQ(AudioManager::instance().sound_requests().size(), 2u);
  const SoundRequest& click = AudioManager::instance().sound_requests().front();
  EXPECT_EQ(click.category, 2);
  EXPECT_EQ(click.sound_id, 14);
  EXPECT_EQ(click.distance, 5);
  EXPECT_EQ(click.pan, 0);
  EXPECT_EQ(driver.current_name(), "Screen_MainMenu");
}

// The bands at the start of the pulse (intensity about 0.55): mid-height
// strips at 12 and 7, the top strip of the wide band at 1 and the narrow
// band's top strip truncated to nothing.
TEST_F(MainMenu, LightBandsSlantAndFadeTowardsTheEdges) {
  auto record = std::make_shared<qm::test::CallRecord>();
  // The maker has to be installed before create_renderer is called. The record is shared, so the
  // test can read it while the renderer goes on writing to it.
  qm::shared::render::install_renderer_maker(
      [record] { return std::make_unique<qm::test::RecordingRenderer>(record); });
  ASSERT_TRUE(qm::shared::render::create_renderer(0));
  Screen_MainMenu* menu = driver.open<Screen_MainMenu>("Screen_MainMenu");
  ASSERT_NE(menu, nullptr);
  // Drops the calls made while the renderer was created and the menu opened, leaving one render to
  // count.
  record->clear();
  menu->on_render();
  int strips_a = 0;
  int strips_b = 0;
  int brightest = 0;
  for (const std::string& name : record->names()) {
    if (name.rfind("renderer.fill_rect ", 0) != 0) continue;
    // The prefix is 19 characters long, so what remains looks like "245,300 144x2 a12": position,
    // size and opacity.
    const std::string rest = name.substr(19);
    // The two bands are told apart by strip width, 144 for the wide one and 80 for the narrow one;
    // strips of both are 2 high.
    if (rest.find(" 144x2 ") != std::string::npos) ++strips_a;
    if (rest.find(" 80x2 ") != std::string::npos) ++strips_b;
    // The opacity follows the last " a", so "144x2 a12" gives 12. Rectangles that are not 2 high,
    // or that show no opacity, are passed over.
    const std::size_t at = rest.rfind(" a");
    if (rest.find("x2 ") != std::string::npos && at != std::string::npos) {
      brightest = std::max(brightest, std::stoi(rest.substr(at + 2)));
    }
  }
  const auto has = [&](const std::string& call) {
    return record->find(call) != nullptr;
  };
  // Both bands slant alike: from the top down to 300 the wide one moves from 80 to 245 and the
  // narrow one from 240 to 405, 165 each.
  EXPECT_TRUE(has("renderer.fill_rect 245,300 144x2 a12"));
  EXPECT_TRUE(has("renderer.fill_rect 405,300 80x2 a7"));
  EXPECT_TRUE(has("renderer.fill_rect 80,0 144x2 a1"));
  EXPECT_FALSE(has("renderer.fill_rect 240,0 80x2"));
  EXPECT_LE(brightest, 22);
  // Strips truncated to nothing are not drawn, so the dimmer band, at 7 against 12 in mid-height,
  // leaves fewer of them.
  EXPECT_GT(strips_a, strips_b) << "the narrow band fades out sooner";
}

}  // namespace

namespace {

TEST(MenuMusic, StopMusicEndsTheMenuTrack) {
  AudioManager& audio = AudioManager::instance();
  // The track is started directly, without opening the menu, so only the two kinds of stop are
  // tested.
  audio.play_menu_music();
  EXPECT_EQ(audio.music_track(), AudioManager::kMenuMusicTrack);
  audio.stop_sound(2, 38);
  EXPECT_EQ(audio.music_track(), AudioManager::kMenuMusicTrack) << "a sound stop leaves the music";
  audio.stop_music();
  EXPECT_EQ(audio.music_track(), "");
}

}  // namespace
