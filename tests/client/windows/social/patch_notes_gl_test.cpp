// The patch notes window drawn by the program's own renderer (Xvfb): the
// newest version's row carries the green "New" badge.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <filesystem>
#include <fstream>

#include "client/assets/install_layout.h"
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
        << R"({"patches": [{"ver": "2.0", "date": "2026-12-18", "sections": []},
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

}  // namespace
