// The guide's NPC menu help as a player meets it: notes for the open menu's
// kind one after another, remembered per character in the seen-keys file of
// the game folder, and that file read back safely whatever it holds.
#include "client/windows/tutorial/menu_help.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "client/assets/install_layout.h"
#include "client/core/settings/config_manager.h"
#include "client/windows/npc/dialog_box_npc_action_query.h"
#include "client/windows/tutorial/navi.h"
#include "tests/client/windows/npc/npc_window_fixture.h"
#include "tests/support/net_log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

namespace navi = qm::client::navi;
using Keys = std::set<std::string>;

// Fixture for the help notes. The working directory is a temporary game folder with an empty save
// folder, and the guide state is global, so it is reset on the way in and on the way out to keep
// one test's notes from reaching the next. Tests add help entries by hand, open an NPC menu of
// some kind, move the clock through `now` and call tick() for each frame they want.
class MenuHelp : public qm::test::NpcWindowFixture {
 protected:
  MenuHelp() {
    std::filesystem::create_directories(folder.path() / "save");
    // By the time this body runs, in_folder has already switched the working directory, so a
    // layout looked up after this reset is resolved against the temporary folder.
    qm::shared::data::reset_packaged_layout_cache();
    navi::state() = navi::NaviState{};
    navi::state().loaded = true;
    // A voice length of zero leaves each note at its minimum of 3000 ms, which the timings below
    // count on.
    navi::set_voice_player_for_tests([](const std::string&) { return 0.0f; });
  }
  ~MenuHelp() override {
    navi::set_voice_player_for_tests({});
    navi::state() = navi::NaviState{};
    qm::shared::data::reset_packaged_layout_cache();
  }

  std::filesystem::path seen_file() const { return folder.path() / "save" / "navi_menu_seen.txt"; }
  // The stream is a temporary, closed at the end of the statement, so the bytes are on disk before
  // the next line of a test reads them. Each call replaces the whole file.
  void write_seen(const std::string& bytes) const { std::ofstream(seen_file(), std::ios::binary) << bytes; }
  // A missing file also gives an empty string, so comparing with "" means "no line was stored",
  // not "the file exists".
  std::string seen_text() const {
    std::ifstream in(seen_file(), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // Entries are kept in the order of these calls. `owner` is the kind of NPC menu the entry
  // belongs to, and an empty text becomes "About " plus the id.
  void add_help(const std::string& id, int owner, int row, const std::string& text = "") {
    navi::state().menu_helps.push_back({id, text.empty() ? "About " + id : text, owner, row});
  }
  void open_menu(int npc_type) { DialogBox_NpcActionQuery::open_with(0, 0, 0, npc_type, 0, 0, 0, "Npc"); }
  void close_menu() { dialogs().disable_dialog(DialogBox_NpcActionQuery::kId); }
  void tick() { navi::menu_help_tick(game); }
  // Frames of `step` ms for `ms`, noting every help id as it starts.
  std::vector<std::pair<std::int64_t, std::string>> run_for(std::int64_t ms, std::int64_t step = 50) {
    std::vector<std::pair<std::int64_t, std::string>> starts;
    // Starting from the id already on screen keeps a note begun before the call out of the result.
    std::string shown = navi::state().menu_help_id;
    const std::int64_t begin = now;
    // The first frame falls on the current time and the last on `ms` itself when `step` divides
    // it: 10000 by 50 gives 201 frames. `now` stays at the last frame afterwards.
    for (std::int64_t t = 0; t <= ms; t += step) {
      now = begin + t;
      tick();
      if (navi::state().menu_help_id != shown) {
        shown = navi::state().menu_help_id;
        // A change to an empty id is remembered but not reported, so the same id starting again
        // after a pause would be listed twice.
        if (!shown.empty()) starts.emplace_back(t, shown);
      }
    }
    return starts;
  }
  // Imitates a new run of the client: the keys held in memory and the note on screen are lost,
  // while the help entries, the open menu and the file on disk stay. The entries are copied out
  // first because the assignment destroys them.
  void restart_client() {
    auto helps = navi::state().menu_helps;
    navi::state() = navi::NaviState{};
    navi::state().loaded = true;
    navi::state().menu_helps = std::move(helps);
  }

  // The folder is declared before the directory switch. Members are destroyed in reverse, so the
  // old working directory is restored before the temporary folder goes away.
  qm::test::TempDir folder;
  qm::test::ScopedWorkingDir in_folder{folder.path()};
};

TEST_F(MenuHelp, ReadsOnlyTheCharactersOwnLines) {
  game.player->name = "Ana";
  write_seen(
      "Anabel|k\n"         // the name only starts with the player's
      "An|short\n"         // the player's name only starts with it
      "ana|case\n"         // bytes compared as they are
      "Ana|crlf\r\n"       // written on another system
      "Ana|two_cr\r\r\n"   //
      "Ana|\n"             // nothing after the bar
      "no bar at all\n"    //
      "|nameless\n"        //
      "Ana|with|bar\n"     // the name ends at the first bar
      "Bob|other\n"        //
      "Ana|last");         // no line end at the end of the file
  // Each line is split at its first bar, the name must match byte for byte, and carriage returns
  // at the line's end are dropped however many there are. "Ana|with|bar" therefore gives the key
  // "with|bar", and "Ana|" gives none.
  navi::load_seen_keys(game);
  EXPECT_EQ(navi::state().seen_keys, (Keys{"crlf", "two_cr", "with|bar", "last"}));
  EXPECT_EQ(navi::state().seen_owner, "Ana");
}

TEST_F(MenuHelp, MissingOrEmptyFileGivesNoKeys) {
  for (const bool present : {false, true}) {
    SCOPED_TRACE(present ? "empty file" : "no file");
    // Without a fresh state the second pass would find the player's keys already loaded and never
    // look at the empty file.
    navi::state() = navi::NaviState{};
    if (present) write_seen("");
    navi::load_seen_keys(game);
    EXPECT_TRUE(navi::state().seen_keys.empty());
    // Having no file counts as a finished load, not as a failure to be tried again.
    EXPECT_TRUE(navi::state().seen_loaded);
  }
}

TEST_F(MenuHelp, AnotherCharacterRebuildsTheSet) {
  write_seen("Ana|a1\nBob|b1\nAna|a2\n");
  game.player->name = "Ana";
  navi::load_seen_keys(game);
  EXPECT_EQ(navi::state().seen_keys, (Keys{"a1", "a2"}));

  // The same character again does not read the file again.
  write_seen("Ana|changed\n");
  // The file now says "changed", yet the old keys remain: while the owner's name is unchanged, the
  // set in memory wins over the disk.
  navi::load_seen_keys(game);
  EXPECT_EQ(navi::state().seen_keys, (Keys{"a1", "a2"}));

  // Puts Bob's line back, which the write above removed, before the change of name forces a new
  // read.
  write_seen("Ana|a1\nBob|b1\nAna|a2\n");
  game.player->name = "Bob";
  navi::load_seen_keys(game);
  EXPECT_EQ(navi::state().seen_keys, Keys{"b1"});
  EXPECT_EQ(navi::state().seen_owner, "Bob");

  // No player record: the last character's keys stay.
  CPlayer* const kept = game.player;
  // The pointer is put back before the checks, so a failed expectation cannot leave the fixture
  // without its player.
  game.player = nullptr;
  navi::load_seen_keys(game);
  game.player = kept;
  EXPECT_EQ(navi::state().seen_owner, "Bob");
  EXPECT_EQ(navi::state().seen_keys, Keys{"b1"});
}

TEST_F(MenuHelp, AppendsOneLinePerKeyForTheOwner) {
  write_seen("Bob|b1\n");
  game.player->name = "Ana";
  navi::load_seen_keys(game);
  navi::append_seen_key("menu_shop_buy");
  // An empty key is skipped, since "Ana|" would be read back as no key at all.
  navi::append_seen_key("");
  navi::append_seen_key("menu_shop_sell");
  // Bob's line is still first: new keys are added at the end and nothing already stored is
  // rewritten.
  EXPECT_EQ(seen_text(), "Bob|b1\nAna|menu_shop_buy\nAna|menu_shop_sell\n");

  // Nothing is written before a character's keys are loaded.
  navi::state() = navi::NaviState{};
  navi::append_seen_key("orphan");
  EXPECT_EQ(seen_text(), "Bob|b1\nAna|menu_shop_buy\nAna|menu_shop_sell\n");
}

// The file has no escaping, so a separator inside a name or key would change its meaning. Name
// "An|a" with key "key" would read back as name "An" with key "a|key", and key "one\ntwo" would
// break into two lines. A bar in a key is refused here too, although the reader accepts one.
TEST_F(MenuHelp, RefusesLinesThatCouldNotBeReadBack) {
  struct Case {
    const char* what;
    std::string owner;
    std::string key;
  };
  const Case cases[] = {
      {"key with a line feed", "Ana", "one\ntwo"},
      {"key ending in a carriage return", "Ana", "key\r"},
      {"key with a bar", "Ana", "a|b"},
      {"name with a bar", "An|a", "key"},
      {"name with a line feed", "An\na", "key"},
      {"name with a carriage return", "Ana\r", "key"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write_seen("");
    // The owner is set directly rather than through a load, which lets names that the file format
    // cannot hold reach the append.
    navi::state().seen_owner = c.owner;
    navi::append_seen_key(c.key);
    EXPECT_EQ(seen_text(), "");
  }
}

TEST_F(MenuHelp, SeenFileOfAnyBytesIsReadSafely) {
  game.player->name = "Ana";
  // Twice the limit, so this one line cannot fit in what is read, wherever it starts.
  const std::string big_line(navi::kSeenFileMaxBytes * 2, 'x');
  struct Case {
    const char* what;
    std::string bytes;
    Keys keys;
  };
  std::string cut = "Ana|first\n";
  // The first line takes 10 bytes. The filler brings the total to the limit minus 6, and its line
  // feed to the limit minus 5, which leaves room for exactly "Ana|a" of the next line.
  cut += std::string(navi::kSeenFileMaxBytes - cut.size() - 6, 'y') + "\n";
  cut += "Ana|abcdefgh\n";  // runs past the limit: its head "a" is no key
  // The case with arbitrary bytes passes its length, because a plain C string would end at the
  // zero byte inside it. Keys after an overlong line are lost, while those before it are kept.
  const Case cases[] = {
      {"no bar in any line", "just text\nmore text\n\n\n", {}},
      {"bytes of every value", std::string("Ana|\x01\x02\xff\0z\n\0|\xfe\n", 14), {std::string("\x01\x02\xff\0z", 5)}},
      {"a line longer than the limit", "Ana|before\n" + big_line + "\nAna|after\n", {"before"}},
      {"a key longer than the limit", "Ana|" + big_line, {}},
      {"a line cut at the limit", cut, {"first"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The name is the same in all cases, so only a cleared state makes the next file be read.
    navi::state() = navi::NaviState{};
    write_seen(c.bytes);
    navi::load_seen_keys(game);
    EXPECT_EQ(navi::state().seen_keys, c.keys);
  }
}

TEST_F(MenuHelp, NoteStaysThreeSecondsOrTheVoiceAndAQuarter) {
  // The duration is the larger of 3000 and the voice plus 250. A voice of 2750 ms lands exactly on
  // 3000, and one millisecond more is the first to lengthen the note.
  const std::pair<std::uint32_t, std::uint32_t> cases[] = {
      {0, 3000}, {2750, 3000}, {2751, 3001}, {4000, 4250}, {12000, 12250}};
  for (const auto& [voice, shown] : cases) {
    navi::state().voice_ms = voice;
    EXPECT_EQ(navi::note_duration_ms(), shown) << voice;
  }
}

TEST_F(MenuHelp, EntriesOfTheOpenKindFollowEachOtherInFileOrder) {
  add_help("shop_buy", 7, 0, "Buy here.");
  // Belongs to kind 9 and sits between two entries of kind 7, so it must be passed over without
  // ending the sequence.
  add_help("guard_talk", 9, 0);
  add_help("shop_sell", 7, 1, "Sell here.");
  add_help("shop_rest", 7, 2, "Rest here.");
  open_menu(7);

  // Each note is in the file from the frame it starts.
  now += 1;
  tick();
  const std::int64_t first_shown = now;
  EXPECT_EQ(navi::state().menu_help_id, "shop_buy");
  EXPECT_EQ(navi::state().menu_help_row, 0);
  EXPECT_EQ(navi::state().note_text, "Buy here.");
  // Reminders carry a key with their text; an empty one marks this note as menu help.
  EXPECT_TRUE(navi::state().note_key.empty());
  // The note times are 32 bits wide while the test clock has 64, hence the casts.
  EXPECT_EQ(navi::state().note_shown_ms, static_cast<std::uint32_t>(first_shown));
  EXPECT_EQ(navi::state().step_start_ms, static_cast<std::uint32_t>(first_shown));
  EXPECT_EQ(seen_text(), "Hero|shop_buy\n");

  // Time zero of this run is the frame in which the first note appeared, so the starts are
  // measured from it.
  const auto starts = run_for(10000);
  // A note ends once 3000 ms have passed, and its successor starts in that same frame, with no
  // empty frame between them.
  const std::vector<std::pair<std::int64_t, std::string>> expected = {{3000, "shop_sell"}, {6000, "shop_rest"}};
  EXPECT_EQ(starts, expected);
  EXPECT_EQ(seen_text(), "Hero|shop_buy\nHero|shop_sell\nHero|shop_rest\n");
  // The last note ran out at 9000 ms and nothing followed.
  EXPECT_TRUE(navi::state().menu_help_id.empty());
  EXPECT_EQ(navi::state().menu_help_row, -1);
  EXPECT_TRUE(navi::state().note_text.empty());
}

TEST_F(MenuHelp, ClosingTheMenuKeepsTheRestForNextTime) {
  add_help("shop_buy", 7, 0);
  add_help("shop_sell", 7, 1);
  open_menu(7);
  tick();
  EXPECT_EQ(navi::state().menu_help_id, "shop_buy");

  // Closes the menu 2000 ms before the note would have run out. It still counts as seen, because
  // its key was stored when it appeared, so the next opening goes on with shop_sell.
  now += 1000;
  close_menu();
  tick();
  EXPECT_TRUE(navi::state().menu_help_id.empty());
  EXPECT_EQ(navi::state().menu_help_row, -1);
  EXPECT_TRUE(navi::state().note_text.empty());

  now += 20000;
  tick();
  open_menu(7);
  now += 16;
  tick();
  EXPECT_EQ(navi::state().menu_help_id, "shop_sell");
  EXPECT_EQ(navi::state().menu_help_row, 1);

  // Everything explained: the menu opens without a note.
  close_menu();
  // A frame with the menu closed comes between the two openings; without it the guide would never
  // notice that the menu had gone.
  tick();
  open_menu(7);
  run_for(5000);
  EXPECT_TRUE(navi::state().note_text.empty());
  EXPECT_EQ(seen_text(), "Hero|shop_buy\nHero|shop_sell\n");
}

TEST_F(MenuHelp, ShownOncePerCharacterAcrossRestarts) {
  add_help("shop_buy", 7, 0);
  open_menu(7);
  tick();
  EXPECT_EQ(navi::state().menu_help_id, "shop_buy");

  restart_client();
  // The menu is still open and the memory is empty, so only the line in the file can hold the note
  // back.
  tick();
  EXPECT_TRUE(navi::state().menu_help_id.empty());

  // Another character on the same computer has not seen it.
  game.player->name = "Heroine";
  // The new name makes the keys load again, and Hero's line does not match Heroine although her
  // name begins with his.
  tick();
  EXPECT_EQ(navi::state().menu_help_id, "shop_buy");
  EXPECT_EQ(seen_text(), "Hero|shop_buy\nHeroine|shop_buy\n");
}

TEST_F(MenuHelp, UnwritableFolderKeepsTheKeyForThisRunOnly) {
  std::filesystem::remove_all(folder.path() / "save");
  add_help("shop_buy", 7, 0);
  open_menu(7);
  tick();
  EXPECT_EQ(navi::state().menu_help_id, "shop_buy");
  // Storing the key must not create the folder as a side effect.
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "save"));

  close_menu();
  tick();
  open_menu(7);
  tick();
  EXPECT_TRUE(navi::state().menu_help_id.empty());
  // The key enters the set in memory even though the write failed; otherwise the note would return
  // at each opening of the menu.
  EXPECT_EQ(navi::state().seen_keys, Keys{"shop_buy"});

  restart_client();
  tick();
  EXPECT_EQ(navi::state().menu_help_id, "shop_buy");
}

TEST_F(MenuHelp, KeyThatCannotBeStoredStillShowsOnce) {
  // A carriage return is refused in the middle of a key too, not just at its end.
  add_help("bad\rid", 7, 0);
  open_menu(7);
  tick();
  EXPECT_EQ(navi::state().menu_help_id, "bad\rid");
  EXPECT_EQ(seen_text(), "");
  // 4000 ms takes the note past its 3000. It must not start again, which shows that the key is
  // remembered in memory without a line on disk.
  run_for(4000);
  EXPECT_TRUE(navi::state().menu_help_id.empty());
  EXPECT_TRUE(navi::state().note_text.empty());
}

TEST_F(MenuHelp, RunsWheneverTheGuideIsOnAndOpen) {
  struct Case {
    const char* what;
    bool progress_known;
    bool finished;
    bool minimized;
    bool navi_enabled;
    bool shows;
  };
  // Neither the server's progress nor the tutorial's end matters to menu help. Just the folded
  // bubble and the switched off guide stop it, and then no key is stored, so the note is still to
  // come.
  const Case cases[] = {
      {"before the first progress from the server", false, true, false, true, true},
      {"after the tutorial ended", true, true, false, true, true},
      {"during the tutorial", true, false, false, true, true},
      {"bubble folded into its tab", true, true, true, true, false},
      {"guide switched off", true, true, false, false, false},
  };
  add_help("shop_buy", 7, 0);
  open_menu(7);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restart_client();
    // The restart clears the keys in memory and this clears those on disk. With either left over,
    // a later case would find shop_buy already seen.
    write_seen("");
    navi::state().progress_known = c.progress_known;
    navi::state().finished = c.finished;
    navi::state().minimized = c.minimized;
    // This switch lives in the settings, not in the guide state, so restart_client() does not
    // touch it and the test has to turn it back on at the end.
    ConfigManager::get().display.navi_enabled = c.navi_enabled;
    tick();
    EXPECT_EQ(navi::state().menu_help_id, c.shows ? "shop_buy" : "");
    EXPECT_EQ(seen_text(), c.shows ? "Hero|shop_buy\n" : "");
  }
  ConfigManager::get().display.navi_enabled = true;
}

TEST_F(MenuHelp, WaitsForAReminderToGo) {
  add_help("shop_buy", 7, 0);
  navi::state().note_text = "You have points to spend.";
  navi::state().note_key = "rem_points";
  open_menu(7);
  // The reminder is neither replaced nor timed out by these frames, and the waiting help is not
  // marked as seen.
  run_for(2000);
  EXPECT_TRUE(navi::state().menu_help_id.empty());
  EXPECT_EQ(navi::state().note_text, "You have points to spend.");
  EXPECT_EQ(seen_text(), "");

  navi::state().note_text.clear();
  navi::state().note_key.clear();
  now += 16;
  tick();
  EXPECT_EQ(navi::state().menu_help_id, "shop_buy");
}

TEST_F(MenuHelp, TextClearedEarlyStillHoldsTheNextNoteBack) {
  add_help("shop_buy", 7, 0);
  add_help("shop_sell", 7, 1);
  open_menu(7);
  tick();
  const std::int64_t shown = now;
  // A right click on the bubble takes the text away.
  navi::state().note_text.clear();
  // One millisecond before the end, the id still holds its place although the text is gone. The
  // time since the note appeared decides, not whether anything is visible.
  now = shown + 2999;
  tick();
  EXPECT_EQ(navi::state().menu_help_id, "shop_buy");
  EXPECT_TRUE(navi::state().note_text.empty());
  now = shown + 3000;
  tick();
  EXPECT_EQ(navi::state().menu_help_id, "shop_sell");
}

TEST_F(MenuHelp, LogsEachNewKindOfMenuOnce) {
  // Must exist before the first menu opens, or the line for kind 7 would be missed.
  qm::test::LogCapture log;
  add_help("shop_buy", 7, 0);
  add_help("guard_talk", 9, 0);
  add_help("shop_sell", 7, 1);
  add_help("shop_rest", 7, 2);
  // The escapes are the UTF-8 bytes of a long dash; the space after them keeps the following digit
  // out of the last escape. The 3 counts the entries of kind 7, leaving out the one of kind 9.
  const std::string seven = "[Navi] menu de NPC abierto: tipo 7 \xE2\x80\x94 3 ayuda(s) para el";
  const std::string twelve = "[Navi] menu de NPC abierto: tipo 12 \xE2\x80\x94 0 ayuda(s) para el";

  open_menu(7);
  run_for(1000);
  close_menu();
  tick();
  open_menu(7);
  tick();
  // Covers both the 21 frames of one opening and a second opening of the same kind.
  EXPECT_EQ(log.count(seven), 1u);

  close_menu();
  tick();
  // A kind without any help is still logged, with a count of 0.
  open_menu(12);
  tick();
  EXPECT_EQ(log.count(twelve), 1u);
  EXPECT_TRUE(navi::state().menu_help_id.empty());
}

}  // namespace
