// The account book: the generator's accounts file read back, salted digests
// checked, accounts made in memory, and the start tile both servers share.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/asset_writer.h"
#include "tests/support/temp_dir.h"
#include "tools/dev_world/accounts.h"
#include "tools/dev_world/player_stats.h"
#include "tools/dev_world/world_generator.h"

namespace {

namespace fs = std::filesystem;
namespace dw = qm::dev_world;

// Checks the book that ties account names to salted password digests and to one character each,
// and the search for the tile those characters start on. The DevAccounts tests load a world from
// disk that is generated once and only read; a test that needs other account lines builds a small
// world in its own scratch folder. The creation tests fill a book in memory, and the start tile
// tests build their maps in memory too. One seed serves both the world and the single lines made
// with account_line.
constexpr std::uint32_t kSeed = 11;

// One generated world for the whole suite: writing it takes a while.
class DevAccounts : public ::testing::Test {
 protected:
  // GoogleTest calls this once before the suite's first test, so the tests share one folder and
  // must not write to it.
  static void SetUpTestSuite() {
    world_ = std::make_unique<qm::test::TempDir>();
    dw::generate_demo_world(world_->path(), kSeed);
  }
  // Releasing the folder here removes it while the program still runs, not during static
  // destruction.
  static void TearDownTestSuite() { world_.reset(); }
  static const fs::path& world() { return world_->path(); }

  // A folder with the generated map and an accounts file of `text`.
  fs::path world_with_accounts(const std::string& text) {
    // The map comes along because a loaded character is placed on the map's start tile.
    const fs::path folder = scratch_.path() / "world";
    fs::create_directories(folder / "mapdata");
    // copy_file does not create parent folders, hence the mapdata folder first. Overwriting lets a
    // test call this helper twice.
    fs::copy_file(world() / dw::kDemoMapPath, folder / dw::kDemoMapPath,
                  fs::copy_options::overwrite_existing);
    qm::test::write_text(folder / dw::kAccountsFile, text);
    return folder;
  }

  qm::test::TempDir scratch_;

 private:
  static std::unique_ptr<qm::test::TempDir> world_;
};

std::unique_ptr<qm::test::TempDir> DevAccounts::world_;

TEST_F(DevAccounts, ChecksTheGeneratedPasswordsAgainstTheirSaltedDigests) {
  const dw::AccountBook book = dw::AccountBook::load(world());
  EXPECT_EQ(book.size(), 3u);
  struct Case {
    const char* account;
    const char* password;
    dw::AccountCheck expected;
  };
  // Account names and passwords are both compared with case: ALBA is no account at all, while alba
  // with a password in capitals is a wrong password.
  const Case cases[] = {
      {"alba", "alba-dev", dw::AccountCheck::ok},
      {"bram", "bram-dev", dw::AccountCheck::ok},
      {"cora", "cora-dev", dw::AccountCheck::ok},
      {"alba", "bram-dev", dw::AccountCheck::wrong_password},
      {"alba", "alba-de", dw::AccountCheck::wrong_password},
      {"alba", "alba-dev1", dw::AccountCheck::wrong_password},
      {"alba", "ALBA-DEV", dw::AccountCheck::wrong_password},
      {"alba", "", dw::AccountCheck::wrong_password},
      {"ALBA", "alba-dev", dw::AccountCheck::no_account},
      {"dora", "dora-dev", dw::AccountCheck::no_account},
      {"", "", dw::AccountCheck::no_account},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(book.check(c.account, c.password), c.expected) << c.account << " / " << c.password;
  }
}

TEST_F(DevAccounts, EachAccountOwnsOneCapitalisedCharacterOnTheMapsStartTile) {
  const dw::AccountBook book = dw::AccountBook::load(world());
  const dw::DemoMap map = dw::DemoMap::load(world());
  const dw::StartTile start = dw::demo_start_tile(map);
  ASSERT_TRUE(map.walkable(start.x, start.y));
  // The first element spells out std::pair so that the list's type can be deduced; the bare braces
  // after it convert to that type.
  for (const auto& [account, name] : {std::pair{"alba", "Alba"}, {"bram", "Bram"}, {"cora", "Cora"}}) {
    const dw::DemoCharacter* character = book.character_of(account);
    ASSERT_NE(character, nullptr) << account;
    EXPECT_EQ(character->name, name);
    EXPECT_EQ(character->map_key, dw::kDemoMapKey);
    EXPECT_EQ(character->tile_x, start.x);
    EXPECT_EQ(character->tile_y, start.y);
    EXPECT_EQ(character->gender, 1);
    EXPECT_EQ(character->level, dw::kDemoLevel);
  }
  EXPECT_EQ(book.character_of("dora"), nullptr);
  // The lookup goes by account name, so the character's name Alba finds nothing.
  EXPECT_EQ(book.character_of("Alba"), nullptr);
}

TEST_F(DevAccounts, SkipsLinesThatDoNotParseAndSaysWhichOnStderr) {
  const std::string good = dw::account_line("alba", "alba-dev", kSeed);
  const std::string other = dw::account_line("bram", "bram-dev", kSeed);
  // What follows the first colon is the digest. Reusing a well-formed one leaves most of the bad
  // lines below wrong in a single respect, so each tests its own rule.
  const std::string digest_of_other = other.substr(other.find(':') + 1);
  const std::string text = "no tab at all\n" +                                   // 1
                           good + "\r\n" +                                       // 2: kept
                           "\n" +                                                // 3: blank
                           "dora\tzz:" + digest_of_other + "\n" +                // 4: bad hex
                           "dora\t00112233:abcd\n" +                             // 5: short digest
                           "dora\t00112233" + digest_of_other + "\n" +           // 6: no colon
                           "\t00112233:" + digest_of_other + "\n" +              // 7: no name
                           "do-ra\t00112233:" + digest_of_other + "\n" +         // 8: bad name
                           "abcdefghijk\t00112233:" + digest_of_other + "\n" +   // 9: too long
                           "ALBA\t00112233:" + digest_of_other + "\n" +          // 10: repeated
                           other;                                                // 11: kept
  const fs::path folder = world_with_accounts(text);
  // The capture has to surround the load, since the skipped lines are reported while the file is
  // read.
  testing::internal::CaptureStderr();
  const dw::AccountBook book = dw::AccountBook::load(folder);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(book.size(), 2u);
  EXPECT_EQ(book.check("alba", "alba-dev"), dw::AccountCheck::ok);
  EXPECT_EQ(book.check("bram", "bram-dev"), dw::AccountCheck::ok);
  for (int line : {1, 4, 5, 6, 7, 8, 9, 10}) {
    EXPECT_NE(err.find("line " + std::to_string(line) + " skipped"), std::string::npos) << line;
  }
  for (int line : {2, 3, 11}) {
    EXPECT_EQ(err.find("line " + std::to_string(line) + " skipped"), std::string::npos) << line;
  }
  // The stderr lines name lines, never their digests.
  EXPECT_EQ(err.find(digest_of_other), std::string::npos);
}

TEST_F(DevAccounts, RefusesAWorldWithoutAnAccountsFile) {
  const fs::path folder = world_with_accounts("");
  // Writing the file and then removing it leaves the map in place, so the missing accounts file is
  // the only reason for the throw.
  fs::remove(folder / dw::kAccountsFile);
  EXPECT_THROW(dw::AccountBook::load(folder), std::runtime_error);
}

TEST(DevAccountCreation, AddsAccountsInMemoryWithUniqueNamesIgnoringCase) {
  // A book built from a tile needs no map; accounts added later start on that tile, as the checks
  // on dora show.
  dw::AccountBook book(dw::StartTile{5, 6});
  ASSERT_TRUE(book.add_line(dw::account_line("alba", "alba-dev", kSeed)));
  struct Case {
    const char* account;
    const char* password;
    dw::AccountAdd expected;
  };
  // The rows share one book, so their order matters: dora must be added before the rows that find
  // the name taken. Names and passwords may have ten characters; eleven are refused for either.
  const Case cases[] = {
      {"dora", "secret1", dw::AccountAdd::added},
      {"dora", "other", dw::AccountAdd::exists},
      {"DORA", "other", dw::AccountAdd::exists},
      {"Alba", "other", dw::AccountAdd::exists},
      {"", "secret1", dw::AccountAdd::invalid},
      {"ed", "", dw::AccountAdd::invalid},
      {"ed.x", "secret1", dw::AccountAdd::invalid},
      {"ed", "sec ret", dw::AccountAdd::invalid},
      {"ed", "secret!", dw::AccountAdd::invalid},
      {"abcdefghijk", "secret1", dw::AccountAdd::invalid},
      {"ed", "abcdefghijk", dw::AccountAdd::invalid},
      {"abcdefghij", "abcdefghij", dw::AccountAdd::added},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(book.add_account(c.account, c.password), c.expected) << c.account << " / " << c.password;
  }
  // One line loaded plus two rows added, dora and abcdefghij, makes three; the refused rows leave
  // nothing behind.
  EXPECT_EQ(book.size(), 3u);
  EXPECT_EQ(book.check("dora", "secret1"), dw::AccountCheck::ok);
  EXPECT_EQ(book.check("dora", "other"), dw::AccountCheck::wrong_password);
  // Adding ignores case but signing in does not, so DORA can be neither created nor used.
  EXPECT_EQ(book.check("DORA", "secret1"), dw::AccountCheck::no_account);
  const dw::DemoCharacter* dora = book.character_of("dora");
  ASSERT_NE(dora, nullptr);
  EXPECT_EQ(dora->name, "Dora");
  EXPECT_EQ(dora->tile_x, 5);
  EXPECT_EQ(dora->tile_y, 6);
  EXPECT_EQ(book.character_of("abcdefghij")->name, "Abcdefghij");
}

TEST(DevAccountCreation, StopsAtTheAccountLimit) {
  dw::AccountBook book;
  for (std::size_t i = 0; i < dw::AccountBook::kMaxAccounts; ++i) {
    // Short names stay within the ten-character limit, so the count is the only limit this loop
    // can reach.
    ASSERT_EQ(book.add_account("a" + std::to_string(i), "pw"), dw::AccountAdd::added);
  }
  // The name is valid and unused, which leaves the full book as the only ground for refusal.
  EXPECT_EQ(book.add_account("late", "pw"), dw::AccountAdd::full);
  EXPECT_EQ(book.size(), dw::AccountBook::kMaxAccounts);
}

TEST(DevStartTile, IsTheCentreOrTheNearestOpenTileToIt) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> blocked;
    dw::StartTile expected;
  };
  // Nine tiles, the centre (32, 32) of the 64 by 64 map and its eight neighbours.
  std::vector<std::pair<int, int>> ring;
  for (int y = 31; y <= 33; ++y) {
    for (int x = 31; x <= 33; ++x) ring.emplace_back(x, y);
  }
  std::vector<std::pair<int, int>> ring_but_corner = ring;
  std::erase(ring_but_corner, std::pair{33, 33});
  // Among equally near tiles the upper one wins, then the left. In the last case (33, 33) and (32,
  // 30) are both two steps away, but the diagonal is nearer in a straight line: its squared
  // distance is 1 + 1 = 2 against 4.
  const Case cases[] = {
      {"open centre", {}, {32, 32}},
      {"blocked centre: the upper neighbour first", {{32, 32}}, {32, 31}},
      {"upper taken: the left one", {{32, 32}, {32, 31}}, {31, 32}},
      {"three taken: the lower one", {{32, 32}, {32, 31}, {31, 32}, {33, 32}}, {32, 33}},
      {"closed square: straight up two", ring, {32, 30}},
      {"only a diagonal left nearby", ring_but_corner, {33, 33}},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh map, so blocked tiles do not carry over.
    dw::DemoMap map = dw::DemoMap::open_field(64, 64);
    for (const auto& [x, y] : c.blocked) map.set_blocked(x, y, true);
    EXPECT_EQ(dw::demo_start_tile(map), c.expected) << c.name;
  }
}

TEST(DevStartTile, FallsBackToTheCentreOnAMapWithoutOpenTiles) {
  dw::DemoMap map = dw::DemoMap::open_field(3, 3);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 3; ++x) map.set_blocked(x, y, true);
  }
  // The centre is 3 / 2 = 1 on both axes. It is returned although blocked, so a caller cannot take
  // a start tile as walkable on every map.
  EXPECT_EQ(dw::demo_start_tile(map), (dw::StartTile{1, 1}));
}

TEST(DevStartTile, IsWalkableOnTheGeneratedMapOfEverySeed) {
  int seeds_with_blocked_centre = 0;
  for (std::uint32_t seed = 0; seed < 400; ++seed) {
    dw::DemoMap map = dw::DemoMap::open_field(dw::kDemoMapSize, dw::kDemoMapSize);
    for (int y = 0; y < dw::kDemoMapSize; ++y) {
      // Asking the generator's tile rule directly gives each seed's map without writing 400 worlds
      // to disk.
      for (int x = 0; x < dw::kDemoMapSize; ++x) map.set_blocked(x, y, dw::demo_tile_blocked(x, y, seed));
    }
    const dw::StartTile start = dw::demo_start_tile(map);
    ASSERT_TRUE(map.walkable(start.x, start.y)) << seed;
    const int centre = dw::kDemoMapSize / 2;
    if (dw::demo_tile_blocked(centre, centre, seed)) {
      ++seeds_with_blocked_centre;
      // The distance is counted in steps along the axes, so a diagonal neighbour counts as two and
      // still passes.
      EXPECT_LE(std::abs(start.x - centre) + std::abs(start.y - centre), 2) << seed;
    } else {
      EXPECT_EQ(start, (dw::StartTile{centre, centre})) << seed;
    }
  }
  // Some seeds block the centre, so the nearest-tile path is exercised too.
  EXPECT_GT(seeds_with_blocked_centre, 0);
}

}  // namespace
