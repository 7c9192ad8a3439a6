#include <gtest/gtest.h>

#include "client/core/settings/config_manager.h"
#include "client/media/audio_manager.h"
#include "client/ui/cc/button.h"
#include "client/ui/front_end_screens.h"
#include "tests/client/ui/frontend/front_end_driver.h"

namespace {

using qm::test::FrontEndDriver;

class MainMenu : public ::testing::Test {
 protected:
  void TearDown() override { AudioManager::instance().set_menu_music_volume(100); }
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
    for (int i = 0; i < c.downs; ++i) driver.press(FrontEndDriver::kDown);
    driver.press(FrontEndDriver::kEnter);
    driver.finish_transition();
    EXPECT_EQ(driver.current_name(), c.next) << c.name;
  }
}

TEST_F(MainMenu, ButtonsSitCentredAroundTheMiddle) {
  Screen_MainMenu* menu = driver.open<Screen_MainMenu>("Screen_MainMenu");
  ASSERT_NE(menu, nullptr);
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
  AudioManager::instance().set_menu_music_volume(35);
  Screen_MainMenu* menu = driver.open<Screen_MainMenu>("Screen_MainMenu");
  ASSERT_NE(menu, nullptr);
  AudioManager::instance().clear_sound_requests();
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

}  // namespace
