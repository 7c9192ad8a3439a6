// The week's hall of fame as notification 3219 reaches it through the game's
// dispatcher: what is kept of the message, and the rows, colours and footer
// lines the page shows of it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "client/windows/events/hall_of_fame.h"
#include "client/windows/options/ui_language.h"
#include "tests/client/game_fixture.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/message_builder.h"

namespace {

using qm::test::MessageBuilder;

// The builder writes this id into the message and dispatch passes it on as well, so one constant
// serves both.
constexpr std::uint32_t kNotify = 0x0FA314D0;
// Value cells on the player's own row take this colour. The name takes it too, unless a marker has
// already coloured it.
constexpr std::uint32_t kOwn = 0xFFFFF0B4;
constexpr std::uint32_t kPlain = 0xFFC8C8C8;
constexpr std::uint32_t kGold = 0xFFC8A837;
constexpr std::uint32_t kGreen = 0xFF78DC5A;

// One board row as it goes on the wire, 23 bytes apart: the name in 11 bytes, then kills at +11,
// achievements at +15, points at +17 and the marker at +21. points_x10 holds ten times the points
// shown, so 1234 reads as 123 on the page.
struct Entry {
  std::string name;
  std::uint32_t kills;
  std::uint16_t achievements;
  std::int32_t points_x10;
  std::uint8_t marker;
};

// Builds a whole notice. The count is written as given and not taken from entries, so a test can
// announce more rows than it fills or more than the board can hold. Row i starts at 20 + 23 * i,
// which puts row 2 at byte 66.
MessageBuilder board(std::uint32_t seconds, std::uint8_t count, std::uint8_t rank, std::int32_t own_x10,
                     const std::vector<Entry>& entries) {
  MessageBuilder m(kNotify, 3219);
  m.u32(6, seconds).u8(10, count).u8(11, rank).i32(12, own_x10);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const std::size_t at = 20 + i * 23;
    m.text(at, entries[i].name, 11).u32(at + 11, entries[i].kills).u16(at + 15, entries[i].achievements);
    m.i32(at + 17, entries[i].points_x10).u8(at + 21, entries[i].marker);
  }
  // Ten rows end exactly here, 20 + 10 * 23 = 250, so a board with fewer entries still has full
  // length and its unused rows are zero.
  return m.length(250);
}

class HallOfFameRecord : public ::testing::Test {
 protected:
  // One test installs translations in a table that outlives the fixture, so it is emptied after
  // each test to keep the English texts the others compare with.
  ~HallOfFameRecord() override { replace_language_table({}); }
  bool dispatch(const MessageBuilder& m) { return game.notify_dispatch(kNotify, m.data(), m.size()); }

  // Members are built in this order and destroyed in reverse, so statics is in place before the
  // settings home and the game exist and outlasts both.
  qm::test::FreshStatics statics;
  qm::test::SettingsHome home;
  qm::test::TestGame game;
};

TEST_F(HallOfFameRecord, BeforeAnyNoticeThePageShowsRoomForThreeRowsAndNoOwnLine) {
  const HallOfFame& record = hall_of_fame();
  EXPECT_EQ(record.loaded, 0);
  EXPECT_EQ(hall_of_fame_rows(record), 0);
  // An empty board still reserves three rows: 3 * 18 + 104 = 158 pixels, although the row count is
  // 0.
  EXPECT_EQ(hall_of_fame_height(record), 3 * 18 + 104);
  EXPECT_EQ(hall_of_fame_closes_line(record), "Closes in 0d 0h");
  EXPECT_EQ(hall_of_fame_own_line(record), "");
}

TEST_F(HallOfFameRecord, KeepsTheBoardAndCapsTheCountAtTen) {
  std::vector<Entry> entries;
  for (int i = 0; i < 10; ++i) entries.push_back({"P" + std::to_string(i), 0, 0, 0, 0});
  entries[0] = {"Aldric", 412, 37, 98765, 1};
  entries[1] = {"Brenna", 7, 3, -15, 2};
  entries[2] = {"Hero", 90, 12, 1234, 0};
  // The time left is 86400 + 3600 + 61 seconds, so one day and one hour show and the rest is
  // dropped. The announced count of 12 is two more than the board has rows.
  ASSERT_TRUE(dispatch(board(90061, 12, 3, 1234, entries)));

  const HallOfFame& record = hall_of_fame();
  EXPECT_EQ(record.loaded, 1);
  // The kept bytes use the message's own offsets, so the count sits at 10 here too. The cap is
  // applied to the stored byte itself, which means every later reader sees 10 and not 12.
  EXPECT_EQ(record.bytes[10], 10) << "stored capped";
  EXPECT_EQ(hall_of_fame_rows(record), 10);
  EXPECT_EQ(hall_of_fame_height(record), 10 * 18 + 104);
  const HallOfFameEntry first = record.entry(0);
  EXPECT_EQ(first.name, "Aldric");
  EXPECT_EQ(first.enemy_kills, 412u);
  EXPECT_EQ(first.achievements, 37);
  EXPECT_EQ(first.points_x10, 98765);
  // -15 stands for -1.5 points. Integer division gives -1, where rounding down would give -2.
  EXPECT_EQ(record.entry(1).points_x10 / 10, -1) << "points are truncated toward zero";
  EXPECT_EQ(hall_of_fame_closes_line(record), "Closes in 1d 1h");
  EXPECT_EQ(hall_of_fame_own_line(record), "You are #3 with 123 pts");
}

// Marker 1 gives gold and 2 gives green, while an unknown marker such as 7 leaves the name plain.
// Markers touch only the name; the values change colour only on the row of the player's own rank.
TEST_F(HallOfFameRecord, MarkersColourNamesAndTheOwnRankLightsItsRow) {
  ASSERT_TRUE(dispatch(board(0, 4, 3, 50, {{"A", 0, 0, 0, 1}, {"B", 0, 0, 0, 2}, {"Me", 0, 0, 50, 0},
                                           {"D", 0, 0, 0, 7}})));
  const HallOfFame& record = hall_of_fame();
  const struct {
    // Ranks count from 1, whereas entry() counts from 0: rank 3 is the row named "Me" at index 2.
    int rank;
    std::uint32_t name;
    std::uint32_t values;
  } cases[] = {{1, kGold, kPlain}, {2, kGreen, kPlain}, {3, kOwn, kOwn}, {4, kPlain, kPlain}};
  for (const auto& c : cases) {
    EXPECT_EQ(hall_of_fame_name_colour(record, c.rank), c.name) << c.rank;
    EXPECT_EQ(hall_of_fame_value_colour(record, c.rank), c.values) << c.rank;
  }
}

// When both rules apply to one row, the marker wins for the name and the own-row colour still
// applies to the values.
TEST_F(HallOfFameRecord, AMarkedOwnRowKeepsItsMarkerColour) {
  ASSERT_TRUE(dispatch(board(0, 1, 1, 10, {{"Me", 0, 0, 10, 1}})));
  EXPECT_EQ(hall_of_fame_name_colour(hall_of_fame(), 1), kGold);
  EXPECT_EQ(hall_of_fame_value_colour(hall_of_fame(), 1), kOwn);
}

// Rank 0 means the player has no place on the board, which selects the other sentence. The points
// are cut the same way, 4567 to 456.
TEST_F(HallOfFameRecord, OutsideTheTopTenTheOwnLineSaysSo) {
  ASSERT_TRUE(dispatch(board(3 * 86400 + 7200, 0, 0, 4567, {})));
  EXPECT_EQ(hall_of_fame_rows(hall_of_fame()), 0);
  EXPECT_EQ(hall_of_fame_closes_line(hall_of_fame()), "Closes in 3d 2h");
  EXPECT_EQ(hall_of_fame_own_line(hall_of_fame()), "You have 456 pts \u2014 not in the top 10 yet");
}

TEST_F(HallOfFameRecord, AShortNoticeReadsItsMissingBytesAsZero) {
  ASSERT_TRUE(dispatch(board(0, 0, 0, 0, {}).length(250)));  // a full board first
  MessageBuilder shorter(kNotify, 3219);
  // Ending at byte 33 leaves the first name whole (20 to 30) but cuts its kill count, which needs
  // 31 to 34. The second row would start at 43, so it is announced by the count yet has no bytes
  // at all.
  shorter.u32(6, 7200).u8(10, 2).u8(11, 2).text(20, "Cut", 11).length(33);
  ASSERT_TRUE(dispatch(shorter));
  const HallOfFame& record = hall_of_fame();
  EXPECT_EQ(record.loaded, 1);
  EXPECT_EQ(hall_of_fame_rows(record), 2);
  EXPECT_EQ(record.entry(0).name, "Cut");
  EXPECT_EQ(record.entry(0).enemy_kills, 0u);
  EXPECT_EQ(record.entry(1).name, "");
  EXPECT_EQ(hall_of_fame_own_line(record), "You are #2 with 0 pts");

  MessageBuilder bare(kNotify, 3219);
  // Only the id and the sub code remain. The two rows and the two hours of the notice before must
  // not linger, so both the count and the time have to read as zero.
  ASSERT_TRUE(dispatch(bare.length(6)));
  EXPECT_EQ(hall_of_fame_rows(hall_of_fame()), 0);
  EXPECT_EQ(hall_of_fame_closes_line(hall_of_fame()), "Closes in 0d 0h");
}

TEST_F(HallOfFameRecord, AFullNameFieldEndsAtItsEleventhByte) {
  // Eleven characters fill bytes 20 to 30 and leave no room for a terminator. The X lands on byte
  // 31, the first of the kill count, so a reader that looked for a zero byte past the field would
  // return "ElevenCharsX".
  ASSERT_TRUE(dispatch(board(0, 1, 0, 0, {{"ElevenChars", 0, 0, 0, 0}}).u8(31, 'X')));
  EXPECT_EQ(hall_of_fame().entry(0).name, "ElevenChars");
}

TEST_F(HallOfFameRecord, TranslationsWithOtherFieldsFallBackToEnglish) {
  // The first translation keeps the two unsigned fields of its key and is used. The second has a
  // string field where a number is passed and lacks the points, so formatting with it would read
  // the arguments wrongly; the English text must be used instead.
  replace_language_table({{"Closes in %ud %uh", "Cierra en %ud %uh"}, {"You are #%u with %d pts", "Eres #%s"}});
  ASSERT_TRUE(dispatch(board(90061, 1, 1, 20, {{"Me", 0, 0, 20, 0}})));
  EXPECT_EQ(hall_of_fame_closes_line(hall_of_fame()), "Cierra en 1d 1h");
  EXPECT_EQ(hall_of_fame_own_line(hall_of_fame()), "You are #1 with 2 pts");
}

}  // namespace
