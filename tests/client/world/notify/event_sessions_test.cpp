// The event sessions file: what a file of any length gives, and writing it.
#include "client/world/notify/event_sessions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "client/world/screen/screen_on_game.h"
#include "tests/client/world/notify/event_notice_fixture.h"

namespace {

using qm::test::ScratchFolder;

// Checks the sessions file's reader and writer against raw bytes in a scratch working folder. The
// file holds two little-endian signed 32-bit values, happy hour first and drop boost second. Tests
// plant or fetch bytes through the scratch folder's helpers, so the layout is checked apart from
// the code that reads and writes it.
class EventSessionsFile : public ::testing::Test, protected ScratchFolder {};

TEST_F(EventSessionsFile, MissingFileGivesNothing) {
  EXPECT_FALSE(read_event_sessions().has_value());
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "save")) << "reading creates nothing";
}

// A file that exists gives a value even when empty: missing bytes count as zero and bytes past the
// eighth are ignored. With 5 bytes, the lone 0x05 is the low byte of the second value, so
// drop_boost is 5.
TEST_F(EventSessionsFile, FileOfAnyLengthFillsWhatItHolds) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    std::int32_t happy_hour;
    std::int32_t drop_boost;
  };
  const std::vector<Case> cases = {
      {"0 bytes", {}, 0, 0},
      {"5 bytes", {0x09, 0x00, 0x00, 0x00, 0x05}, 9, 5},
      {"8 bytes", {0x09, 0x00, 0x00, 0x00, 0xFE, 0xFF, 0xFF, 0xFF}, 9, -2},
      {"12 bytes", {1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0}, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write_sessions_file(c.bytes);
    const std::optional<EventSessions> read = read_event_sessions();
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->happy_hour, c.happy_hour);
    EXPECT_EQ(read->drop_boost, c.drop_boost);
  }
}

TEST_F(EventSessionsFile, WriteCreatesTheFolderAndReplacesTheWholeFile) {
  write_event_sessions(-7, 0x01020304);
  EXPECT_EQ(sessions_file(),
            (std::vector<std::uint8_t>{0xF9, 0xFF, 0xFF, 0xFF, 0x04, 0x03, 0x02, 0x01}));

  // Twelve bytes are planted so that a write which only replaced the first eight would leave four
  // stale ones and fail the comparison.
  write_sessions_file({1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
  write_event_sessions(2, 3);
  EXPECT_EQ(sessions_file(), (std::vector<std::uint8_t>{2, 0, 0, 0, 3, 0, 0, 0}));
  const std::optional<EventSessions> read = read_event_sessions();
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->happy_hour, 2);
  EXPECT_EQ(read->drop_boost, 3);
}

TEST_F(EventSessionsFile, WriteWithoutASaveFolderIsSkipped) {
  // A plain file where the folder should be: neither folder nor file can be made.
  { std::ofstream blocker(folder.path() / "save"); }
  write_event_sessions(4, 5);
  EXPECT_TRUE(std::filesystem::is_regular_file(folder.path() / "save"));
  EXPECT_FALSE(read_event_sessions().has_value());
}

}  // namespace
