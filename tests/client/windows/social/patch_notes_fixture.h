// The game screen with a content folder of its own: each case writes the
// release notes file it needs and starts from a process's fresh notes state.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "client/windows/social/dialog_box_patch_notes.h"
#include "client/windows/social/patch_notes.h"
#include "tests/client/core/settings/settings_test_home.h"
#include "tests/client/windows/items/bag/bag_window_fixture.h"

namespace qm::test {

class PatchNotesFixture : public BagWindowFixture {
 protected:
  PatchNotesFixture() {
    patch_notes_forget();
    dialogs().disable_dialog(DialogBox_Inventory::kId);
    ConfigManager::get().display.patchNotesSeen.clear();
  }
  ~PatchNotesFixture() override { patch_notes_forget(); }

  void write_notes(const std::string& text) {
    std::filesystem::create_directories(folder.path() / "CONTENTS");
    std::ofstream(folder.path() / "CONTENTS" / "patch_notes.json", std::ios::binary) << text;
  }
  // Patches with one section of one entry each, newest first.
  static std::string patches(const std::vector<std::string>& versions, const std::string& entry = "Fixed things") {
    std::string json = R"({"patches": [)";
    for (std::size_t i = 0; i < versions.size(); ++i) {
      json += std::string(i > 0 ? "," : "") + R"({"ver": ")" + versions[i] + R"(", "date": "2026-0)" +
              std::to_string(i % 9 + 1) + R"(-01", "title": "T", "sections": [{"title": "Fixes", "items": [")" + entry +
              R"("]}]})";
    }
    return json + "]}";
  }
  bool notes_open() { return dialogs().is_enabled(DialogBox_PatchNotes::kId); }
  DialogBox_PatchNotes& notes() {
    return *dynamic_cast<DialogBox_PatchNotes*>(dialogs().get_dialog(DialogBox_PatchNotes::kId));
  }

  // Saves go here, never to the real settings.
  SettingsTestHome home;
};

}  // namespace qm::test
