// The tester menu's file of favourite and recent maps: the text read and
// written, where the window finds it, and what a failed or refused save
// leaves behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "client/gm/tester_menu/tester_menu_file.h"
#include "tests/client/gm/tester_menu/teleport_tab_fixture.h"
#include "tests/support/write_faults.h"

namespace qm::test {
namespace {

namespace fs = std::filesystem;
using Keys = std::vector<std::string>;
using Favorites = std::set<std::string>;

// The set sorts the favourites and drops repeats, while the vector keeps the recent maps in file
// order, repeats included.
struct Parsed {
  Favorites favorites;
  Keys recent;
};
// The state starts empty, so the result comes from the text alone and not from any defaults.
Parsed parse(const std::string& text) {
  tester_menu::teleport_tab_state state;
  tester_menu::parse_tester_menu_text(text, state);
  return {state.favorite_maps, state.recent_maps};
}

// A line counts only when it begins with the exact lower-case prefix, and its key may have at most
// eleven bytes and no control byte, tab and DEL among them. Recent maps stop at six, but reading
// goes on, so the favourite after the seventh recent line is still taken. Repeated recent lines
// are kept as they stand.
TEST(TesterMenuText, LinesAreReadByTheirExactPrefixes) {
  struct Case {
    const char* name;
    std::string text;
    Favorites favorites;
    Keys recent;
  };
  const Case cases[] = {
      {"plain", "fav=zazuvi\nfav=middleland\nrecent=huntzone1\nrecent=vuzariv\n",
       {"middleland", "zazuvi"}, {"huntzone1", "vuzariv"}},
      {"CR LF", "fav=zazuvi\r\nfav=middleland\r\nrecent=huntzone1\r\nrecent=vuzariv\r\n",
       {"middleland", "zazuvi"}, {"huntzone1", "vuzariv"}},
      {"no last line end", "fav=zazuvi\nrecent=vuzariv", {"zazuvi"}, {"vuzariv"}},
      {"eight recent lines",
       "recent=r1\nrecent=r2\nrecent=r3\nrecent=r4\nrecent=r5\nrecent=r6\nrecent=r7\nrecent=r8\n",
       {}, {"r1", "r2", "r3", "r4", "r5", "r6"}},
      {"a favourite after the sixth recent", "recent=r1\nrecent=r2\nrecent=r3\nrecent=r4\n"
       "recent=r5\nrecent=r6\nrecent=r7\nfav=late\n", {"late"}, {"r1", "r2", "r3", "r4", "r5", "r6"}},
      {"duplicates", "fav=a\nfav=a\nrecent=b\nrecent=b\n", {"a"}, {"b", "b"}},
      {"capitals and strays", "FAV=zazuvi\nRecent=b\n fav=c\nfav\nrecent\n# fav=d\n\n", {}, {}},
      {"bare prefixes", "fav=\nrecent=\n", {""}, {""}},
      // Only one CR is dropped; the key is otherwise taken as it stands.
      {"kept bytes", "fav= spaced \nfav=tab\tkey\r\r\nfav=\xC3\xA9t\xC3\xA9\n",
       {" spaced ", "\xC3\xA9t\xC3\xA9"}, {}},
      {"control bytes", "fav=a\x01z\nrecent=b\x1F\nfav=c\x7F\nrecent=ok\n", {}, {"ok"}},
      {"eleven and twelve bytes", "fav=abcdefghijk\nfav=abcdefghijkl\nrecent=abcdefghijkl\n",
       {"abcdefghijk"}, {}},
      {"empty", "", {}, {}},
  };
  for (const Case& c : cases) {
    const Parsed p = parse(c.text);
    EXPECT_EQ(p.favorites, c.favorites) << c.name;
    EXPECT_EQ(p.recent, c.recent) << c.name;
  }
}

// Byte order puts "Zeta" before "middleland", since capitals sort below small letters, and the
// empty key first, as a bare "fav=". Recent maps are written in the order held, repeats included.
TEST(TesterMenuText, FavouritesInByteOrderThenRecentNewestFirst) {
  tester_menu::teleport_tab_state state;
  state.favorite_maps = {"zazuvi", "Zeta", "", "middleland"};
  state.recent_maps = {"new", "old", "new"};
  EXPECT_EQ(tester_menu::tester_menu_text(state),
            "fav=\nfav=Zeta\nfav=middleland\nfav=zazuvi\nrecent=new\nrecent=old\nrecent=new\n");
  // What was written reads back the same.
  const Parsed back = parse(tester_menu::tester_menu_text(state));
  // The round trip holds for the empty key and the doubled "new" too, because the reader neither
  // rejects the one nor merges the other.
  EXPECT_EQ(back.favorites, state.favorite_maps);
  EXPECT_EQ(back.recent, state.recent_maps);

  // A key that could break the file is left out of it.
  state.favorite_maps = {std::string("x\ny"), "abcdefghijkl", "ok"};
  // A CR at a key's end would be taken for part of the line ending on reading, and "r" would come
  // back instead.
  state.recent_maps = {std::string("r\r")};
  EXPECT_EQ(tester_menu::tester_menu_text(state), "fav=ok\n");
}

// All earlier copies are removed before the key goes to the front, so "b" in b, a, b, c leaves b,
// a, c. The list is then held to six: adding "7" to a full list pushes "6" off the end.
TEST(TesterMenuText, ARecentMapGoesToTheFrontOnceWhateverItsCopies) {
  Keys recent = {"b", "a", "b", "c"};
  tester_menu::remember_recent_map(recent, "b");
  EXPECT_EQ(recent, (Keys{"b", "a", "c"}));
  recent = {"1", "2", "3", "4", "5", "6"};
  tester_menu::remember_recent_map(recent, "7");
  EXPECT_EQ(recent, (Keys{"7", "1", "2", "3", "4", "5"}));
}

using TesterMenuFileTest = TeleportTabFixture;

// The three defaults live in memory from the start, and drawing alone must not create the file.
// The first teleport writes the whole state, so the defaults reach the file together with the new
// recent map.
TEST_F(TesterMenuFileTest, AMissingFileGivesTheDefaultsWrittenOnlyByTheFirstTeleport) {
  EXPECT_EQ(teleport().favorite_maps, (Favorites{"middleland", "vuzariv", "zazuvi"}));
  EXPECT_TRUE(teleport().recent_maps.empty());
  map_list({"huntzone1"});
  frame();
  frame();
  EXPECT_FALSE(fs::exists(file()));

  // The list holds one map, so cell 0 is "huntzone1".
  const auto [cx, cy] = cell_at(0);
  tap(cx, cy);
  EXPECT_EQ(file_text(file()), "fav=middleland\nfav=vuzariv\nfav=zazuvi\nrecent=huntzone1\n");
}

TEST_F(TesterMenuFileTest, AnExistingFileIsReadAsItStandsAndAnEmptyOneGivesNoDefaults) {
  struct Case {
    std::string text;
    Favorites favorites;
    Keys recent;
  };
  const Case cases[] = {
      {"", {}, {}},
      {"fav=huntzone1\r\nrecent=zazuvi\r\n", {"huntzone1"}, {"zazuvi"}},
      {"recent=a\n", {}, {"a"}},
  };
  for (const Case& c : cases) {
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is loaded.
    std::ofstream(file(), std::ios::binary) << c.text;
    // Loading adds to the sets already held, so the previous case's keys have to be cleared first.
    teleport().favorite_maps.clear();
    teleport().recent_maps.clear();
    tester().load_tester_menu_file();
    EXPECT_EQ(teleport().favorite_maps, c.favorites) << c.text;
    EXPECT_EQ(teleport().recent_maps, c.recent) << c.text;
  }
  // Loading adds to what the window holds; the defaults come only without a file.
  fs::remove(file());
  // A favourite is already held when the file is found missing, and the defaults are then not
  // mixed in with it.
  teleport().favorite_maps = {"mine"};
  tester().load_tester_menu_file();
  EXPECT_EQ(teleport().favorite_maps, Favorites{"mine"});
}

TEST_F(TesterMenuFileTest, AnOverlongFileIsReadOnlyAsFarAsItsHead) {
  // A favourite at the head, then filler past the limit, then one beyond it.
  std::string text = "fav=first\n";
  // The filler matches neither prefix, so it adds bytes without adding keys.
  const std::string filler = "# a line the reader passes over\n";
  while (text.size() < tester_menu::kMostTesterMenuFileBytes) text += filler;
  // The loop ends once the text has reached the limit, so this line starts at or past it and must
  // never be seen.
  text += "fav=beyond\n";
  std::ofstream(file(), std::ios::binary) << text;
  teleport().favorite_maps.clear();
  teleport().recent_maps.clear();
  tester().load_tester_menu_file();
  EXPECT_EQ(teleport().favorite_maps, Favorites{"first"});
}

// The star's change is kept in memory whichever way the write fails, and the file on disk keeps
// its old bytes instead of being cut short or emptied.
TEST_F(TesterMenuFileTest, AFailedSaveKeepsTheOldFileAndTheChangeInMemory) {
  map_list({"huntzone1"});
  std::ofstream(file(), std::ios::binary) << "fav=older\n";
  for (const WriteFault fault : write_faults()) {
    SCOPED_TRACE(fault_name(fault));
    // Each pass taps the same star, which adds the map on one pass and takes it off on the next,
    // so the expected state is the opposite of the one read here.
    const bool was = teleport().favorite_maps.count("huntzone1") != 0;
    {
      // The fault lasts for this inner block alone, so the checks after it read the folder
      // normally.
      ScopedWriteFault failing(fault, dir.path());
      const auto [sx, sy] = star_at(0);
      tap(sx, sy);
    }
    EXPECT_EQ(teleport().favorite_maps.count("huntzone1") != 0, !was);
    EXPECT_EQ(file_text(file()), "fav=older\n");
  }
}

TEST_F(TesterMenuFileTest, ThePackagedLayoutKeepsTheFileInItsSaveFolder) {
  for (const char* folder : {"graphics", "media", "system"}) fs::create_directory(dir.path() / folder);
  // The layout found earlier is cached. Without this reset, the three folders just made would go
  // unnoticed and the old place would still be used.
  qm::shared::data::reset_packaged_layout_cache();
  map_list({"huntzone1"});
  const auto [cx, cy] = cell_at(0);

  // Without the save folder the write fails quietly; the teleport still counts.
  const auto sent = tester_commands(sent_by(1, [&] { tap(cx, cy); }));
  // The command goes out and the recent map is remembered although nothing could be saved.
  EXPECT_EQ(sent.size(), 1u);
  EXPECT_EQ(teleport().recent_maps, Keys{"huntzone1"});
  EXPECT_FALSE(fs::exists(file()));
  // A save does not create the missing folder on its own.
  EXPECT_FALSE(fs::exists(dir.path() / "media/save"));

  fs::create_directories(dir.path() / "media/save");
  // The same map is tapped again, so it stays a single recent entry, and this time the write finds
  // its folder.
  tap(cx, cy);
  const fs::path saved = dir.path() / "media/save" / tester_menu::kTesterMenuFile;
  EXPECT_EQ(file_text(saved), "fav=middleland\nfav=vuzariv\nfav=zazuvi\nrecent=huntzone1\n");
  EXPECT_FALSE(fs::exists(file()));

  // And it is read back from there.
  teleport().favorite_maps.clear();
  // Both lists are emptied so that what is checked next can only have come from the saved file.
  teleport().recent_maps.clear();
  tester().load_tester_menu_file();
  EXPECT_EQ(teleport().favorite_maps, (Favorites{"middleland", "vuzariv", "zazuvi"}));
  EXPECT_EQ(teleport().recent_maps, Keys{"huntzone1"});
}

}  // namespace
}  // namespace qm::test
