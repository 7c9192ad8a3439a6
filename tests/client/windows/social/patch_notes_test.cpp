// The shipped release notes: which files give which list, what the log says
// about a bad one, the unseen check against the settings, and the one
// automatic opening after entering the game.
#include "client/windows/social/patch_notes.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "client/core/settings/config_manager.h"
#include "tests/client/windows/social/patch_notes_fixture.h"
#include "tests/support/net_log_capture.h"

namespace {

// Feeds JSON texts to the patch notes code and checks the resulting list, the log lines, the
// unseen check and when the window opens. The list is read on first use and kept, an empty one
// included, until patch_notes_forget drops it, so a test that needs a second file must forget the
// first. The version already seen lives in the display settings of ConfigManager, which the unseen
// check reads and opening the window writes. The autoshow tests set the game clock by hand and run
// one render per frame.
class PatchNotesFile : public qm::test::PatchNotesFixture {
 protected:
  std::vector<std::string> versions() {
    std::vector<std::string> out;
    for (const PatchEntry& p : patch_notes_list()) out.push_back(p.ver);
    return out;
  }
};

TEST_F(PatchNotesFile, ReadsPatchesSectionsAndEntriesInFileOrder) {
  // The gaps are deliberate: an unknown key, a section without a title and a patch without date or
  // title. None of them is an error; an absent text reads as an empty string.
  write_notes(R"({"patches": [
    {"ver": "1.2", "date": "2026-12-01", "title": "Winter", "extra": 5,
     "sections": [{"title": "New", "items": ["A", "**B** c"]}, {"items": []}]},
    {"ver": "1.1", "sections": []}]})");
  const PatchNotes& list = patch_notes_list();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].date, "2026-12-01");
  EXPECT_EQ(list[0].title, "Winter");
  ASSERT_EQ(list[0].sections.size(), 2u);
  EXPECT_EQ(list[0].sections[0].items, (std::vector<std::string>{"A", "**B** c"}));
  EXPECT_EQ(list[0].sections[1].title, "");
  EXPECT_EQ(list[1].date, "");
  EXPECT_TRUE(list[1].sections.empty());
}

TEST_F(PatchNotesFile, PatchWithoutVersionIsLeftOutSoTheNextIsNewest) {
  // An empty version and an absent one both drop just their own patch. A version of the wrong type
  // is different: it empties the whole list, as the next test shows.
  write_notes(R"({"patches": [{"ver": "", "sections": []}, {"sections": []}, {"ver": "0.9", "sections": []}]})");
  EXPECT_EQ(versions(), (std::vector<std::string>{"0.9"}));
}

TEST_F(PatchNotesFile, AnyShapeErrorEmptiesTheWholeListWithOneErrorLine) {
  struct Case {
    const char* name;
    std::string text;
  };
  // Stands before the broken part in several cases, which shows that patches already read are
  // thrown away too.
  const std::string good = R"({"ver": "2", "sections": []})";
  const std::vector<Case> cases = {
      {"missing sections", R"({"patches": [)" + good + R"(, {"ver": "1"}]})"},
      {"missing items", R"({"patches": [)" + good + R"(, {"ver": "1", "sections": [{"title": "x"}]}]})"},
      {"missing patches", R"({"other": []})"},
      {"number as version", R"({"patches": [)" + good + R"(, {"ver": 3, "sections": []}]})"},
      {"number as entry", R"({"patches": [{"ver": "1", "sections": [{"items": [4]}]}]})"},
      {"patch not an object", R"({"patches": [)" + good + R"(, "x"]})"},
      {"section not an object", R"({"patches": [{"ver": "1", "sections": [[]]}]})"},
      {"root not an object", R"([1, 2])"},
      {"comment", "// notes\n" + std::string(R"({"patches": [)") + good + "]}"},
      {"cut short", R"({"patches": [)" + good},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this the loop would go on testing the empty list kept from the case before.
    patch_notes_forget();
    qm::test::LogCapture log;
    write_notes(c.text);
    EXPECT_TRUE(patch_notes_list().empty());
    // The second call must answer from the kept empty list; reading the file again would log a
    // second line and break the counts below.
    EXPECT_TRUE(patch_notes_list().empty());
    EXPECT_EQ(log.count("[PatchNotes] 'CONTENTS/patch_notes.json' esta roto: "), 1u);
    EXPECT_EQ(log.count("ERROR"), 1u) << log.text();
  }
}

TEST_F(PatchNotesFile, MissingFileIsLoggedOnceAndNotReadAgain) {
  qm::test::LogCapture log;
  EXPECT_TRUE(patch_notes_list().empty());
  // The file turns up after the failed read. The empty result stays, and the unseen check neither
  // reads the file nor logs again.
  write_notes(patches({"1.0"}));
  EXPECT_TRUE(patch_notes_list().empty());
  EXPECT_FALSE(patch_notes_has_unseen());
  EXPECT_EQ(log.count("[PatchNotes] no encuentro 'CONTENTS/patch_notes.json': viaja como asset (publicarlo con el exe)"),
            1u);
}

TEST_F(PatchNotesFile, UnseenComparesTheNewestVersionExactly) {
  write_notes(patches({"1.2b", "1.1"}));
  struct Case {
    const char* seen;
    bool unseen;
  };
  // "1.1" is in the list but is not its newest, and "1.2B" differs in letter case only; both count
  // as unseen.
  for (const Case& c : {Case{"", true}, Case{"1.1", true}, Case{"1.2B", true}, Case{"1.2b", false}}) {
    ConfigManager::get().display.patchNotesSeen = c.seen;
    EXPECT_EQ(patch_notes_has_unseen(), c.unseen) << c.seen;
  }
}

TEST_F(PatchNotesFile, OpeningTheWindowStoresTheNewestVersionAndSaves) {
  write_notes(patches({"3.0", "2.0"}));
  ConfigManager::get().display.patchNotesSeen = "2.0";
  patch_notes_toggle(game);
  ASSERT_TRUE(notes_open());
  EXPECT_EQ(ConfigManager::get().display.patchNotesSeen, "3.0");
  EXPECT_FALSE(patch_notes_has_unseen());
  // Compares the settings as saved, since the check on ConfigManager would pass without any save.
  const auto saved = home.saved();
  EXPECT_EQ(saved["display"]["patchNotesSeen"], "3.0");
  patch_notes_toggle(game);
  EXPECT_FALSE(notes_open());
}

class PatchNotesAutoshow : public qm::test::PatchNotesFixture {
 protected:
  void frame_at(std::uint32_t ms) {
    game.now_ms = ms;
    on_game->on_render();
  }
};

TEST_F(PatchNotesAutoshow, OpensOnceTwoAndAHalfSecondsAfterTheFirstFrame) {
  write_notes(patches({"5.0"}));
  // This first frame starts the delay: 12499 is 2499 ms later and still too early, 12500 is
  // exactly 2500.
  frame_at(10000);
  frame_at(12499);
  EXPECT_FALSE(notes_open());
  frame_at(12500);
  EXPECT_TRUE(notes_open());
  // Closed by the player, then a new login: never again in this process.
  dialogs().disable_dialog(DialogBox_PatchNotes::kId);
  // Makes "5.0" unseen again, so the seen version can't be what keeps the window closed.
  ConfigManager::get().display.patchNotesSeen = "4.0";
  dialogs().reset();
  for (std::uint32_t ms = 20000; ms < 40000; ms += 500) frame_at(ms);
  EXPECT_FALSE(notes_open());
}

TEST_F(PatchNotesAutoshow, StaysClosedWhenTheNewestWasSeenOrThereAreNoNotes) {
  struct Case {
    const char* name;
    std::string file;
    const char* seen;
  };
  for (const Case& c : {Case{"seen", patches({"5.0"}), "5.0"}, Case{"no file", "", ""},
                        Case{"broken", R"({"patches": [{"ver": "5.0"}]})", ""}}) {
    SCOPED_TRACE(c.name);
    patch_notes_forget();
    // The file of the case before would otherwise still be there for "no file".
    std::filesystem::remove_all(folder.path() / "CONTENTS");
    if (!c.file.empty()) write_notes(c.file);
    ConfigManager::get().display.patchNotesSeen = c.seen;
    frame_at(0);
    // Past the 2500 ms delay, so only the seen version or the empty list holds the window back.
    frame_at(3000);
    EXPECT_FALSE(notes_open());
  }
}

}  // namespace
