// The patch notes window drawn by the program's own renderer (Xvfb): the
// newest version's row carries the green "New" badge, also when the notes
// open by themselves on a slow machine's settings.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <vector>

#include "client/assets/install_layout.h"
#include "client/core/settings/config_manager.h"
#include "client/render/frame_limiter.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/social/dialog_box_patch_notes.h"
#include "client/windows/social/patch_notes.h"
#include "tests/client/windows/game_screen_gl_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

class PatchNotesGl : public qm::test::GameScreenGl {
 protected:
  void SetUp() override {
    start_game();
    // The list is read once; read it from a folder of our own.
    std::filesystem::create_directories(folder.path() / "CONTENTS");
    std::ofstream(folder.path() / "CONTENTS" / "patch_notes.json")
        << R"({"patches": [{"ver": "2.0", "date": "2026-12-18", "sections": [{"title": "New", "items":
                             ["**Patch notes** open by themselves", "a **bold** part", "next to a **firm**glue"]}]},
                          {"ver": "1.0", "date": "2026-11-30", "sections": []}]})";
    qm::test::ScopedWorkingDir cwd(folder.path());
    qm::shared::data::reset_packaged_layout_cache();
    patch_notes_forget();
    ASSERT_EQ(patch_notes_list().size(), 2u);
    qm::shared::data::reset_packaged_layout_cache();
  }
  void TearDown() override {
    patch_notes_forget();
    stop_game();
  }
  DialogBox_PatchNotes& notes() {
    return *dynamic_cast<DialogBox_PatchNotes*>(get_game_screen()->dialogs()->get_dialog(DialogBox_PatchNotes::kId));
  }

  // The blank runs between the first and the last inked column of a band of
  // rows of the screen, left to right, in screen pixels (the window may show
  // the 800 x 600 screen larger).
  static std::vector<int> blank_runs(const sf::Image& image, int left, int right, int top, int bottom) {
    const int scale = std::max(1, static_cast<int>(image.getSize().x) / 800);
    std::vector<int> runs;
    int run = -1;  // none before the first ink
    for (int x = left * scale; x < right * scale; ++x) {
      bool ink = false;
      for (int y = top * scale; y < bottom * scale && !ink; ++y) {
        ink = image.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y)).r > 110;
      }
      if (ink) {
        if (run > 0) runs.push_back(run / scale);
        run = 0;
      } else if (run >= 0) {
        ++run;
      }
    }
    return runs;
  }

  qm::test::TempDir folder;
};

TEST_F(PatchNotesGl, TheNewestRowCarriesTheGreenNewBadge) {
  patch_notes_toggle(game);
  ASSERT_TRUE(get_game_screen()->dialogs()->is_enabled(DialogBox_PatchNotes::kId));
  const sf::Image image = shot_of(notes(), 0, 0);
  // Near the badge's right end, clear of its centred text.
  const int row_top = notes().y + 56;
  const sf::Color badge = pixel_at(image, notes().x + 155, row_top + 6);
  EXPECT_EQ(badge.r, 72);
  EXPECT_EQ(badge.g, 186);
  EXPECT_EQ(badge.b, 110);
  // The second row has none.
  const sf::Color plain = pixel_at(image, notes().x + 155, row_top + 40 + 6);
  EXPECT_NE(plain.g, 186);
}

// The program's own face and renderer: at the body size letters stand one to
// three pixels apart and a space leaves four or more, also where the style
// changes; a glued word touches its bold part.
TEST_F(PatchNotesGl, TheSpaceAtAChangeOfStyleIsDrawn) {
  patch_notes_toggle(game);
  ASSERT_TRUE(get_game_screen()->dialogs()->is_enabled(DialogBox_PatchNotes::kId));
  const sf::Image image = shot_of(notes(), 0, 0);
  struct Case {
    std::size_t line;  // after title, subtitle and heading
    std::size_t spaces;
  };
  for (const Case& c : {Case{3, 4}, Case{4, 2}, Case{5, 3}}) {
    ASSERT_LT(c.line, notes().lines.size());
    const PatchLine& line = notes().lines[c.line];
    ASSERT_FALSE(line.segments.empty());
    SCOPED_TRACE(line.segments.front().text + " ...");
    const int top = line.y + notes().y + 38 + 14;
    const std::vector<int> gaps = blank_runs(image, notes().x + 186 + 14, notes().x + 600, top, top + 16);
    const auto spaces = std::count_if(gaps.begin(), gaps.end(), [](int gap) { return gap >= 4; });
    EXPECT_EQ(static_cast<std::size_t>(spaces), c.spaces);
  }
}

}  // namespace

namespace {

// The frame limiter's clock, moved by the test: every loop step is a frame.
class SteppedFrameClock : public qm::shared::render::FrameClock {
 public:
  time_point now() override { return t; }
  void sleep_until(time_point when) override { t = std::max(t, when); }
  void yield() override {}
  time_point t{};
};

// The game as the program starts it, with the settings of a slow machine's
// player: the bar HUD, the lowest 3D preset and ten frames a second. Frames
// run through the game's own loop step.
class PatchNotesStartGl : public qm::test::GameScreenGl {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(folder.path() / "CONTENTS");
    std::ofstream(folder.path() / "CONTENTS" / "patch_notes.json")
        << R"({"patches": [{"ver": "2.0", "date": "2026-12-18", "sections": []},
                          {"ver": "1.0", "date": "2026-11-30", "sections": []}]})";
    qm::shared::data::reset_packaged_layout_cache();
    patch_notes_forget();
    start_game(R"(, "hudStyle": 2, "gfxResolution": 0, "gfxShadows": 0, "gfxGrass": false,
                  "gfxWeather": false, "vsync": false, "fpsLimit": 10, "fpsAuto": false)");
    renderer->set_frame_clock(&clock);
  }
  void TearDown() override {
    renderer->set_frame_clock(nullptr);
    patch_notes_forget();
    stop_game();
    qm::shared::data::reset_packaged_layout_cache();
  }
  void run_frames(int count) {
    for (int i = 0; i < count; ++i) {
      now += 100;
      clock.t += std::chrono::milliseconds(100);
      game.on_run();
    }
  }
  // What the player sees: the game window's pixels after the frame.
  sf::Image on_screen() {
    sf::RenderWindow& window = *renderer->window_target();
    sf::Texture texture;
    EXPECT_TRUE(texture.create(window.getSize().x, window.getSize().y));
    texture.update(window);
    return texture.copyToImage();
  }
  DialogBox_PatchNotes& notes() {
    return *dynamic_cast<DialogBox_PatchNotes*>(get_game_screen()->dialogs()->get_dialog(DialogBox_PatchNotes::kId));
  }

  qm::test::TempDir folder;
  qm::test::ScopedWorkingDir cwd{folder.path()};
  SteppedFrameClock clock;
};

TEST_F(PatchNotesStartGl, NotesThatOpenByThemselvesShowOnEveryFrameAtTenFramesASecond) {
  ASSERT_EQ(ConfigManager::get().get_graphics_preset(), 0);
  ASSERT_EQ(renderer->get_frame_limit(), 10);
  run_frames(20);
  ASSERT_FALSE(get_game_screen()->dialogs()->is_enabled(DialogBox_PatchNotes::kId)) << "2 s after the first frame";
  run_frames(10);
  ASSERT_TRUE(get_game_screen()->dialogs()->is_enabled(DialogBox_PatchNotes::kId));
  EXPECT_EQ(std::make_pair(int{notes().x}, int{notes().y}), std::make_pair(90, 36));
  EXPECT_EQ(home.saved()["display"]["patchNotesSeen"], "2.0");
  // Each frame since they opened shows them: the newest row's badge, plainly
  // green under the screen's colour grading.
  for (int frame = 0; frame < 3; ++frame) {
    const sf::Image image = on_screen();
    const sf::Color badge = pixel_at(image, notes().x + 155, notes().y + 56 + 6);
    EXPECT_TRUE(badge.g > badge.r + 60 && badge.g > badge.b + 40)
        << "frame " << frame << ": " << int{badge.r} << "," << int{badge.g} << "," << int{badge.b};
    run_frames(1);
  }
}

}  // namespace
