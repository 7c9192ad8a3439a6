// Taps on the hotbar as the window delivers them: press and release inside one
// frame through the game's own event handlers, then the game's frames at ten a
// second; each tap acts exactly once.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "client/media/audio_manager.h"
#include "client/render/backend.h"
#include "client/render/input.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/ui/hud/button_bar.h"
#include "client/ui/hud/button_bar_host.h"
#include "client/ui/hud/hotbar_layout.h"
#include "client/windows/items/spell_caster.h"
#include "tests/client/ui/hud/bar_in_game_fixture.h"

namespace {

constexpr int kFrameMs = 100;
constexpr int kCharacterWindow = 1;
constexpr int kInventoryWindow = 2;

class BarTaps : public qm::test::BarInGameFixture {
 protected:
  void SetUp() override {
    BarInGameFixture::SetUp();
    AudioManager::instance().clear_sound_requests();
  }
  void TearDown() override {
    AudioManager::instance().clear_sound_requests();
    BarInGameFixture::TearDown();
  }

  // One frame of the program's loop: the input opens the frame, the window's
  // events reach the game's handlers, then the game runs the frame.
  void frame(const std::function<void()>& events = {}) {
    qm::shared::render::get_input()->begin_frame();
    if (events) events();
    now += kFrameMs;
    game.on_run();
  }
  // A person's tap: press and release back to back at one point.
  void tap(int x, int y) {
    game.on_mouse_move(x, y);
    game.on_mouse_down(0, x, y);
    game.on_mouse_up(0, x, y);
  }

  // The centre of bar button `index` as the bar's own hit test finds it.
  bool button_centre(int index, int& cx, int& cy) {
    const qm::hud::ButtonBarHost& host = qm::hud::button_bar_host();
    const qm::hud::BarPlacement place = qm::hud::place_bar(host);
    int n = 0, sx = 0, sy = 0;
    for (int y = 400; y < 600; ++y) {
      for (int x = 0; x < 800; ++x) {
        const qm::hud::BarHit hit = qm::hud::bar_hit_test(host, place, static_cast<float>(x), static_cast<float>(y));
        if (hit.kind == qm::hud::kBarButton && hit.index == index) {
          ++n;
          sx += x;
          sy += y;
        }
      }
    }
    if (n == 0) return false;
    cx = sx / n;
    cy = sy / n;
    return true;
  }

  static int click_sounds() {
    int count = 0;
    for (const auto& r : AudioManager::instance().sound_requests()) {
      if (r.category == 2 && r.sound_id == 14) ++count;
    }
    return count;
  }
};

// What one run of frames did: slot uses (a use stamps the slot's flash with
// its frame's time), window flips and clicks heard.
struct Effects {
  int slot_uses = 0;
  int window_flips = 0;
  bool window_open = false;
  int clicks = 0;
  int requested_spell = -1;
};

TEST_F(BarTaps, TapInsideOneFrameActsOnce) {
  int char_x = 0, char_y = 0, inv_x = 0, inv_y = 0;
  render();
  ASSERT_TRUE(button_centre(0, char_x, char_y));
  ASSERT_TRUE(button_centre(1, inv_x, inv_y));
  const int slot = 3;
  const int sx = slot_x(slot);
  const int sy = kSlotY;

  struct Case {
    const char* control;
    const char* tap;
    int spell;   // put in the slot; 0 for a window button
    int window;  // watched window; 0 for a slot
    std::vector<std::function<void()>> frames;
    Effects expected;
  };
  const std::function<void()> none;
  const Case cases[] = {
      {"spell slot", "tap", 21, 0, {[&] { tap(sx, sy); }, none, none, none}, {1, 0, false, 0, 21}},
      {"spell slot", "tap, pointer off the bar in the same frame", 22, 0,
       {[&] { tap(sx, sy); game.on_mouse_move(100, 300); }, none, none, none}, {1, 0, false, 0, 22}},
      {"spell slot", "taps in two frames running", 23, 0,
       {[&] { tap(sx, sy); }, [&] { tap(sx, sy); }, none, none, none, none}, {2, 0, false, 0, 23}},
      {"Character button", "tap", 0, kCharacterWindow, {[&] { tap(char_x, char_y); }, none, none},
       {0, 1, true, 1, -1}},
      {"Inventory button", "tap, pointer off the bar in the same frame", 0, kInventoryWindow,
       {[&] { tap(inv_x, inv_y); game.on_mouse_move(600, 100); }, none, none}, {0, 1, true, 1, -1}},
      {"Character button", "taps in two frames running", 0, kCharacterWindow,
       {[&] { tap(char_x, char_y); }, [&] { tap(char_x, char_y); }, none, none, none, none},
       {0, 2, false, 2, -1}},
  };

  std::string table = "control | tap | effect (uses, window flips, clicks)\n";
  DialogManager& windows = *get_game_screen()->dialogs();
  for (const Case& c : cases) {
    for (int id : {kCharacterWindow, kInventoryWindow}) windows.disable_dialog(id);
    qm::hud::clear_hotbar_slot(slot);
    if (c.spell != 0) qm::hud::set_hotbar_spell(slot, c.spell);
    mouse_cursor::clear_selection();
    mouse_cursor::set_press_state(0);
    mouse_cursor::forget_last_click();
    frame();
    now += 1000;  // no double click with the case before
    AudioManager::instance().clear_sound_requests();

    Effects got;
    std::uint32_t flash = qm::hud::hotbar_layout_record().flash_ms[static_cast<std::size_t>(slot)];
    bool open = c.window != 0 && windows.is_enabled(c.window);
    for (const auto& events : c.frames) {
      frame(events);
      const std::uint32_t f = qm::hud::hotbar_layout_record().flash_ms[static_cast<std::size_t>(slot)];
      if (f != flash) ++got.slot_uses;
      flash = f;
      const bool o = c.window != 0 && windows.is_enabled(c.window);
      if (o != open) ++got.window_flips;
      open = o;
    }
    got.window_open = open;
    got.clicks = click_sounds();
    if (c.spell != 0) got.requested_spell = SpellCaster::instance().last_requested_spell();
    const std::string label = std::string(c.control) + " x " + c.tap;
    EXPECT_EQ(got.slot_uses, c.expected.slot_uses) << label;
    EXPECT_EQ(got.window_flips, c.expected.window_flips) << label;
    EXPECT_EQ(got.window_open, c.expected.window_open) << label;
    EXPECT_EQ(got.clicks, c.expected.clicks) << label;
    EXPECT_EQ(got.requested_spell, c.expected.requested_spell) << label;
    table += label + " -> " + std::to_string(got.slot_uses) + ", " + std::to_string(got.window_flips) +
             ", " + std::to_string(got.clicks) + "\n";
  }
  std::printf("%s", table.c_str());
}

}  // namespace
