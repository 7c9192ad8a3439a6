// The map editor's command file as the game master's client relays it: the
// line format and its checks, which lines are new, at most 30 a poll, the
// game-master warning, and the event line each batch shows, all through the
// frame driver's poll with a test clock, a data folder of the test's own and
// the scripted server receiving what the player's chat sends.
#include "client/map3d/edit/tile_commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "client/assets/install_layout.h"
#include "client/map3d/view/driver_entries.h"
#include "client/windows/chat/chat_command_texts.h"
#include "client/windows/items/travel_manager.h"
#include "tests/client/world/chat/chat_test_support.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Tries the line parser directly, then the whole path: a test appends to the command file,
// poll_later moves this clock and calls the frame driver, and received and events show what
// reached the server and the event log. The relay remembers how far it has read and the last
// sequence it sent, so SetUp gives it a fresh state. Its first poll takes whatever the file holds
// as old, which is why many tests poll once before they append.
float g_now = 0.0f;
float test_clock() { return g_now; }

// Limits are tried on both sides: a name of 31 characters passes and one of 32 fails, 2147483647
// fits 32 bits and 2147483648 does not, and the sequence is held to 64 signed bits. The third and
// fourth numbers of a "safe" line must be above 0, and a closing flag must be 0 or 1.
TEST(TileCommandLine, EachLineAndTheCommandItSends) {
  const std::string name31(31, 'a');
  const std::string name32(32, 'a');
  struct Case {
    std::string line;
    std::optional<map3d::tile_command_t> command;
  };
  const std::vector<Case> cases = {
      {"1 huntzone3d 10 12 0", map3d::tile_command_t{1, "/settile huntzone3d 10 12 0"}},
      {"2 safe town_1 -3 4 5 6 1", map3d::tile_command_t{2, "/setsafe town_1 -3 4 5 6 1"}},
      {"3 tp a-b 1 2 c 3 4", map3d::tile_command_t{3, "/setteleport a-b 1 2 c 3 4"}},
      {"4 deltp A9 5 6", map3d::tile_command_t{4, "/delteleport A9 5 6"}},
      {"-9223372036854775808 m 2147483647 -2147483648 1",
       map3d::tile_command_t{INT64_MIN, "/settile m 2147483647 -2147483648 1"}},
      // Numbers go back as the values they parsed to; tabs, CR and extra words pass.
      {"\t5\tm  007\t-0 1 and more\r", map3d::tile_command_t{5, "/settile m 7 0 1"}},
      {"6 " + name31 + " 1 2 0", map3d::tile_command_t{6, "/settile " + name31 + " 1 2 0"}},
      {"6 " + name32 + " 1 2 0", std::nullopt},
      {"6 safe " + name32 + " 1 2 3 4 0", std::nullopt},
      {"7 map.x 1 2 0", std::nullopt},
      {"7 safe my town 1 2 3 4 0", std::nullopt},
      {"7 tp a 1 2 b.c 3 4", std::nullopt},
      // A "safe" line that fails is skipped, never read as a tile line of map "safe".
      {"8 safe 1 2 1", std::nullopt},
      {"8 safe m 1 2 0 4 1", std::nullopt},
      {"8 safe m 1 2 3 4 2", std::nullopt},
      {"8 safe m 1 2 3 -4 1", std::nullopt},
      {"8 tp a 1 2 b 3", std::nullopt},
      {"8 deltp a 1", std::nullopt},
      {"9 m 1 2 2", std::nullopt},
      {"9 m 1 2 -1", std::nullopt},
      {"9 m 1 2", std::nullopt},
      {"9 m +1 2 0", std::nullopt},
      {"9 m 1x 2 0", std::nullopt},
      {"9 m 2147483648 2 0", std::nullopt},
      {"9223372036854775808 m 1 2 0", std::nullopt},
      {"x m 1 2 0", std::nullopt},
      {"1.5 m 1 2 0", std::nullopt},
      {"9 m nan 2 0", std::nullopt},
      {"9 m inf 2 0", std::nullopt},
      {"9", std::nullopt},
      {"", std::nullopt},
      {"9 Safe m 1 2 3 4 1", std::nullopt},  // keywords are exact: "Safe" is a map, "m" no number
  };
  for (const Case& c : cases) EXPECT_EQ(map3d::parse_tile_command_line(c.line), c.command) << c.line;
}

class TileCommands : public qm::test::ChatNetTest {
 protected:
  // The working directory is already data_, since members are built before SetUp runs. The layout
  // cache is dropped so that a folder found by an earlier test does not serve this one, and
  // TearDown drops it again for the next.
  void SetUp() override {
    ChatNetTest::SetUp();
    fs::create_directories(data_.path() / "mapdata");
    qm::shared::data::reset_packaged_layout_cache();
    map3d::tile_command_relay() = map3d::tile_command_relay_t{};
    map3d::set_tile_command_clock(test_clock);
    g_now = 100.0f;
    // The settings are shared by the whole process, so they are kept here and put back in
    // TearDown.
    saved_ = ConfigManager::get().gm;
    ConfigManager::get().gm.tileCommandFile = true;
    player.is_game_master = 1;
  }
  void TearDown() override {
    map3d::tile_command_relay() = map3d::tile_command_relay_t{};
    map3d::set_tile_command_clock(nullptr);
    ConfigManager::get().gm = saved_;
    // Also cleared here, so the flag does not outlive a test that ends before clearing it.
    TravelManager::instance().travel_in_progress = false;
    ChatNetTest::TearDown();
    qm::shared::data::reset_packaged_layout_cache();
  }

  fs::path file() const { return data_.path() / map3d::kTileCommandFile; }
  // Binary mode keeps a line end at one byte on Windows too. The stream is a temporary that closes
  // at the end of the statement, so the text is in the file before the next poll.
  void append(const std::string& text) { std::ofstream(file(), std::ios::binary | std::ios::app) << text; }
  void rewrite(const std::string& text) { std::ofstream(file(), std::ios::binary | std::ios::trunc) << text; }
  static std::string tile_lines(int first, int count) {
    std::string out;
    for (int seq = first; seq < first + count; ++seq) out += std::to_string(seq) + " m " + std::to_string(seq) + " 2 1\n";
    return out;
  }
  // The frame driver's call, half a second after the last.
  void poll_later(float seconds = map3d::kTileCommandPollSeconds) {
    g_now += seconds;
    game.update_map3d();
  }
  // What the server received since the last call.
  std::vector<std::string> received() {
    // The server's list is emptied after reading, so a second call reports new texts alone.
    std::vector<std::string> out = sent_texts();
    server.clear_received();
    return out;
  }
  static int events(const std::string& text) {
    int n = 0;
    for (const auto* list : {&EventMessageLog::instance().first(), &EventMessageLog::instance().second()}) {
      for (const EventLine& line : *list) n += line.text == text ? 1 : 0;
    }
    return n;
  }

  qm::test::TempDir data_;
  qm::test::ScopedWorkingDir in_data_{data_.path()};
  ConfigManager::GmSection saved_;
};

TEST_F(TileCommands, LinesPresentAtTheFirstReadNeverGoAndLaterOnesDo) {
  append(tile_lines(1, 3));
  poll_later();
  // The second poll shows that the old lines are dropped, not just delayed.
  poll_later();
  EXPECT_TRUE(received().empty()) << "written before the client ran, even in game-master mode";
  append("4 huntzone3d 10 12 0\n");
  poll_later();
  EXPECT_EQ(received(), std::vector<std::string>{"/settile huntzone3d 10 12 0"});
  EXPECT_EQ(events("Sent 1 map commands from the editor"), 1);
}

TEST_F(TileCommands, TheFourCommandTextsReachTheServerInFileOrder) {
  poll_later();
  append("1 safe town 1 2 3 4 1\n2 tp town 1 2 dungeon 3 4\n3 deltp town 1 2\n4 town 5 6 1\n");
  poll_later();
  EXPECT_EQ(received(), (std::vector<std::string>{"/setsafe town 1 2 3 4 1", "/setteleport town 1 2 dungeon 3 4",
                                                   "/delteleport town 1 2", "/settile town 5 6 1"}));
}

TEST_F(TileCommands, AFileAbsentAtTheFirstPollCountsAsEmpty) {
  poll_later();
  // A last sequence that started at 0 would drop this line, as a line must be above it to go.
  append("0 m 1 1 1\n");
  poll_later();
  EXPECT_EQ(received(), std::vector<std::string>{"/settile m 1 1 1"}) << "sequence 0 is new";
}

TEST_F(TileCommands, FortyFiveNewLinesGoAsThirtyThenFifteenHalfASecondApart) {
  append(tile_lines(1, 2));
  poll_later();
  append(tile_lines(3, 45));
  poll_later();
  EXPECT_EQ(received().size(), 30u);
  EXPECT_EQ(events("Sent 30 map commands from the editor"), 1);
  // Two steps of 0.25 add up to exactly 0.5 in a float, so the second step is due without a
  // rounding margin.
  poll_later(0.25f);
  EXPECT_TRUE(received().empty()) << "no poll before half a second";
  poll_later(0.25f);
  const std::vector<std::string> rest = received();
  ASSERT_EQ(rest.size(), 15u);
  EXPECT_EQ(rest.front(), "/settile m 33 2 1");
  EXPECT_EQ(rest.back(), "/settile m 47 2 1");
  EXPECT_EQ(events("Sent 15 map commands from the editor"), 1);
  poll_later();
  EXPECT_TRUE(received().empty());
}

TEST_F(TileCommands, ASequenceNotAboveTheLastSentNeverGoes) {
  append("10 m 1 1 1\n");
  poll_later();
  // The first read took 10 as the last sequence, so 9 and 10 are not above it. The first 11 raises
  // it, which drops the second 11 within the same batch.
  append("9 m 2 2 1\n10 m 3 3 1\n11 m 4 4 1\n11 m 5 5 1\n12 m 6 6 1\n");
  poll_later();
  EXPECT_EQ(received(), (std::vector<std::string>{"/settile m 4 4 1", "/settile m 6 6 1"}));
  poll_later();
  EXPECT_TRUE(received().empty());
}

TEST_F(TileCommands, WithoutGameMasterModeTheWarningShowsAtMostEveryTenSeconds) {
  player.is_game_master = 0;
  poll_later();
  append(tile_lines(1, 2));
  poll_later();
  EXPECT_EQ(events(chat_command_text::kGmOnly), 1);
  // 30 polls of 0.5 s make 15 s and still no second warning, because the ten seconds run from the
  // last poll that found lines waiting, not from the last warning.
  for (int i = 0; i < 30; ++i) poll_later();  // 15 s of polls that find them pending
  EXPECT_EQ(events(chat_command_text::kGmOnly), 1) << "each poll moves the warning time on";
  EXPECT_TRUE(received().empty());
  // With the half second poll_later adds, the gap is 11 s.
  g_now += 10.5f;
  poll_later();
  EXPECT_EQ(events(chat_command_text::kGmOnly), 2) << "after a pause of more than ten seconds";

  // Held back, not lost: sent at the first poll in game-master mode.
  player.is_game_master = 1;
  poll_later();
  EXPECT_EQ(received(), (std::vector<std::string>{"/settile m 1 2 1", "/settile m 2 2 1"}));
  EXPECT_EQ(events("Sent 2 map commands from the editor"), 1);
}

TEST_F(TileCommands, WithTheSettingOffTheFileIsNotEvenRead) {
  ConfigManager::get().gm.tileCommandFile = false;
  poll_later();
  append(tile_lines(1, 3));
  poll_later();
  EXPECT_TRUE(received().empty());
  // Turned on later, what the file held by then is old.
  ConfigManager::get().gm.tileCommandFile = true;
  poll_later();
  poll_later();
  EXPECT_TRUE(received().empty());
  append(tile_lines(4, 1));
  poll_later();
  EXPECT_EQ(received(), std::vector<std::string>{"/settile m 4 2 1"});
}

TEST_F(TileCommands, AFileThatShrankIsReadFromItsStart) {
  append(tile_lines(100, 3));
  poll_later();
  append(tile_lines(103, 1));
  poll_later();
  EXPECT_EQ(received().size(), 1u);
  // The file falls from four lines of 14 bytes, 56 in all, to 20 bytes. Besides the read position,
  // the last sequence of 103 has to be forgotten, or 1 and 2 would count as sent.
  rewrite("1 m 7 7 0\n2 m 8 8 0\n");  // a new file with the editor's numbering started again
  poll_later();
  EXPECT_EQ(received(), (std::vector<std::string>{"/settile m 7 7 0", "/settile m 8 8 0"}));
  fs::remove(file());
  // This poll meets no file and starts over, so sequence 1 can go once more.
  poll_later();
  append("1 m 9 9 0\n");  // deleted and written anew
  poll_later();
  EXPECT_EQ(received(), std::vector<std::string>{"/settile m 9 9 0"});
}

TEST_F(TileCommands, ALineStillBeingWrittenGoesOnceWhole) {
  poll_later();
  // Without a line end the text has to wait. Taken now, it would be a line without its flag and be
  // lost, and the rest would later be read as a line of its own.
  append("7 m 1 2");
  poll_later();
  EXPECT_TRUE(received().empty());
  append("1 0\n");
  poll_later();
  EXPECT_EQ(received(), std::vector<std::string>{"/settile m 1 21 0"});
}

TEST_F(TileCommands, AFailedSendIsTriedAgainAtTheNextPoll) {
  poll_later();
  append(tile_lines(1, 2));
  // A blocked send must not move the last sequence on, or both lines would be lost. A batch that
  // sent nothing also shows no event line.
  TravelManager::instance().travel_in_progress = true;  // chat is blocked
  poll_later();
  EXPECT_TRUE(received().empty());
  EXPECT_EQ(events("Sent 0 map commands from the editor"), 0);
  TravelManager::instance().travel_in_progress = false;
  poll_later();
  EXPECT_EQ(received(), (std::vector<std::string>{"/settile m 1 2 1", "/settile m 2 2 1"}));
}

TEST_F(TileCommands, ALineLongerThanAReadIsSkippedAndTheNextGoes) {
  poll_later();
  append("5 m 1 1 " + std::string(map3d::kTileCommandReadMax + 10, '1') + "\n6 m 3 3 0\n");
  poll_later();
  poll_later();
  poll_later();
  EXPECT_EQ(received(), std::vector<std::string>{"/settile m 3 3 0"});
}

}  // namespace
