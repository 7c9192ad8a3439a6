/*
 * Checks the game's small queries and helpers: directions, item families, text formatting, the
 * text command, player state, sprites, the cursor, snow tiles and the meteor-strike result. Many
 * of the tests walk a table of cases, putting inputs into a TestGame, calling one function and
 * comparing what it returned or what a recording sprite, renderer or scripted server took down.
 * The fixtures replace the clock, the input and the current screen, which live outside the game
 * object, so they set them up before a test and put them back afterwards. A test that lends the
 * game a raw pointer to a local or fixture object must clear it before the game could use it
 * again. Sprite sheets are created with new and handed to a table, and the raw pointer is kept
 * only to look at the recordings or compare addresses.
 */
#include "client/core/game_queries.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "client/assets/clock.h"
#include "client/assets/null_sprite.h"
#include "client/effects/weather/weather_fx.h"
#include "client/map3d/view/camera_input.h"
#include "client/media/audio_manager.h"
#include "client/net/messages.h"
#include "client/render/backend.h"
#include "client/render/backend_internal.h"
#include "client/render/input.h"
#include "client/ui/meteor_strike_result.h"
#include "client/windows/items/item.h"
#include "client/world/commands/mouse_cursor.h"
#include "client/world/player/player_record.h"
#include "tests/client/game_fixture.h"
#include "tests/support/net_scripted_server.h"
#include "tests/support/recording_backend.h"
#include "tests/support/recording_sprite.h"

namespace {

using qm::test::Bytes;
using qm::test::RecordingSprite;

// ---------------------------------------------------------------------------
// Geometry and appearance

TEST(DirectionTo, FollowsTheSectorRules) {
  // Directions run clockwise from 1, with y growing downwards: 1 is up, 3 right, 5 down, 7 left,
  // the even numbers are the diagonals, and 0 means both points are the same.
  struct Case {
    std::int16_t x1, y1, x2, y2;
    int expected;
  };
  // The vertical band starts where the y difference is three times the x difference, the
  // horizontal one where x is four times y. So (+1, -3) gives 1 but (+1, -2) gives 2, and (+4, -1)
  // gives 3 but (+3, -1) gives 2. In the far cases the differences must be taken in a type wider
  // than the coordinates: from -32768 to 32767 is +65535, which cut to 16 bits would be -1 and
  // turn direction 3 into 7.
  const Case cases[] = {
      {10, 10, 10, 10, 0},
      // The three worked examples: steep, flat and diagonal.
      {10, 10, 11, 13, 5},
      {10, 10, 14, 11, 3},
      {10, 10, 13, 11, 4},
      // One point in each of the eight sectors.
      {10, 10, 10, 5, 1},
      {10, 10, 12, 7, 2},
      {10, 10, 15, 10, 3},
      {10, 10, 12, 12, 4},
      {10, 10, 10, 15, 5},
      {10, 10, 8, 12, 6},
      {10, 10, 5, 10, 7},
      {10, 10, 8, 8, 8},
      // The band edges: 3 for the vertical band, 4 for the horizontal one.
      {10, 10, 11, 7, 1},
      {10, 10, 9, 13, 5},
      {10, 10, 11, 8, 2},
      {10, 10, 14, 9, 3},
      {10, 10, 13, 9, 2},
      {10, 10, 6, 11, 7},
      {10, 10, 7, 11, 6},
      {10, 10, 7, 9, 8},
      // Far apart: differences past the 16-bit range.
      {-32768, 0, 32767, 0, 3},
      {32767, -32768, -32768, 32767, 6},
      {0, 32767, 1, -32768, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(get_direction_to(c.x1, c.y1, c.x2, c.y2), c.expected)
        << "(" << c.x1 << "," << c.y1 << ") -> (" << c.x2 << "," << c.y2 << ")";
  }
}

// The rows sit on both sides of each place where the answer changes, so a widened range shows at
// once. The families aren't solid blocks: 402 is 0 between 401 and 403, and 1600 is 0 between 1599
// and 1601. Zero, negative ids and the largest 16-bit id belong to no family and give 0.
TEST(HeroItemClass, NamesTheFamilyOfEachListedItem) {
  struct Case {
    std::int16_t id;
    int expected;
  };
  const Case cases[] = {
      {0, 0},     {-1, 0},    {-400, 0},  {399, 0},   {400, 1},   {401, 2},   {402, 0},
      {403, 1},   {404, 1},   {405, 2},   {406, 2},   {407, 1},   {408, 1},   {409, 2},
      {410, 2},   {411, 1},   {412, 1},   {413, 2},   {414, 2},   {415, 1},   {416, 1},
      {417, 2},   {418, 2},   {419, 1},   {420, 1},   {421, 2},   {422, 2},   {423, 1},
      {424, 1},   {425, 2},   {426, 2},   {427, 1},   {428, 2},   {429, 0},   {833, 0},
      {834, 1},   {835, 1},   {836, 0},   {853, 0},   {854, 2},   {855, 2},   {856, 0},
      {964, 0},   {965, 3},   {970, 3},   {978, 3},   {979, 2},   {982, 2},   {983, 1},
      {986, 1},   {987, 0},   {1597, 0},  {1598, 3},  {1599, 3},  {1600, 0},  {1601, 3},
      {1602, 3},  {1603, 0},  {6026, 0},  {6027, 2},  {6028, 2},  {6029, 1},  {6030, 1},
      {6031, 0},  {32767, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(hero_item_class(c.id), c.expected) << c.id;
}

// Builds an appearance block in which just the four worn pieces are meaningful; the set-level
// tests get their non-null input from here.
std::array<std::uint8_t, kAppearanceBlockSize> appearance_with(std::int16_t head, std::int16_t body,
                                                             std::int16_t arms,
                                                             std::int16_t leggings) {
  std::array<std::uint8_t, kAppearanceBlockSize> block{};
  // Everything around the four pieces is filled so that a wrong offset shows.
  for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<std::uint8_t>(0xA0 + i);
  const std::int16_t pieces[] = {head, body, arms, leggings};
  for (std::size_t k = 0; k < 4; ++k) {
    // The pieces go to offsets 28, 32, 36 and 40, two bytes each, so two filler bytes follow each
    // piece. A read at offset 30 would find 0xBE and 0xBF, a negative id in either byte order, and
    // the expected set level would be lost.
    qm::shared::net::put_u16(block.data() + 28 + 4 * k, static_cast<std::uint16_t>(pieces[k]));
  }
  return block;
}

// The body piece alone decides the tier, while head, arms and leggings need only belong to the
// same family. Each row is first tried as a full set and then with one piece spoiled at a time.
TEST(HeroSetLevel, LeadingPieceGivesFamilyAndTier) {
  // A piece of each family to complete a set with.
  const std::int16_t piece_of_family[] = {0, 400, 401, 965};
  struct Row {
    std::int16_t leading;
    int family;
    int expected;
  };
  // Tiers don't rise with the ids: 413 gives 3 while 415 gives 2, so the level can't be worked out
  // from the number and has to be listed.
  const Row rows[] = {
      {411, 1, 1},  {412, 1, 1},  {413, 2, 3},   {414, 2, 3},   {415, 1, 2},   {416, 1, 2},
      {417, 2, 4},  {418, 2, 4},  {834, 1, 7},   {835, 1, 7},   {970, 3, 5},   {971, 3, 5},
      {972, 3, 6},  {973, 3, 6},  {1598, 3, 9},  {1599, 3, 9},  {6027, 2, 8},  {6028, 2, 8},
  };
  for (const Row& row : rows) {
    // Entry 0 of the list is a filler that lets the family number serve as the index; the rows use
    // families 1 to 3.
    const std::int16_t p = piece_of_family[row.family];
    const auto block = appearance_with(p, row.leading, p, p);
    // The stranger has to be a real item of another family: family 1 gets 401 from family 2, and
    // the other two get 400 from family 1.
    EXPECT_EQ(get_hero_set_level(block.data()), row.expected) << row.leading;
    // Any one of the three other pieces from another family breaks the set.
    const std::int16_t stranger = piece_of_family[row.family == 1 ? 2 : 1];
    EXPECT_EQ(get_hero_set_level(appearance_with(stranger, row.leading, p, p).data()), 0)
        << row.leading;
    EXPECT_EQ(get_hero_set_level(appearance_with(p, row.leading, stranger, p).data()), 0)
        << row.leading;
    EXPECT_EQ(get_hero_set_level(appearance_with(p, row.leading, p, stranger).data()), 0)
        << row.leading;
    // An empty leggings slot breaks the set just as a piece of another family does.
    EXPECT_EQ(get_hero_set_level(appearance_with(p, row.leading, p, 0).data()), 0) << row.leading;
  }
}

// The first two rows differ in the arms alone, 1601 against 400, and the result falls from 9 to 0.
// The third swaps head and body of the first: all four pieces are still class 3, but 965 in the
// body slot leads no set.
TEST(HeroSetLevel, OtherBlocksGiveNoSet) {
  struct Case {
    const char* what;
    std::array<std::int16_t, 4> pieces;  // head, body, arms, leggings
    int expected;
  };
  const Case cases[] = {
      {"full class-3 set led by 1598", {965, 1598, 1601, 978}, 9},
      {"one class-1 piece among them", {965, 1598, 400, 978}, 0},
      {"body not a leading piece", {1598, 965, 1601, 978}, 0},
      {"nothing worn", {0, 0, 0, 0}, 0},
      {"leading piece alone", {0, 411, 0, 0}, 0},
      {"set pieces but a plain body", {400, 402, 400, 400}, 0},
  };
  for (const Case& c : cases) {
    const auto block = appearance_with(c.pieces[0], c.pieces[1], c.pieces[2], c.pieces[3]);
    EXPECT_EQ(get_hero_set_level(block.data()), c.expected) << c.what;
  }
  // A null block is an allowed argument and means no set. It is checked apart because the table
  // can only describe real blocks.
  EXPECT_EQ(get_hero_set_level(nullptr), 0);
}

// ---------------------------------------------------------------------------
// Text helpers

TEST(FormatNumberGrouped, PutsACommaBeforeEachGroupOfThree) {
  // The edges are lengths that are a multiple of three: 999 and 999,999 must not get a comma in
  // front, while one more digit must bring one in. The largest 64-bit value has 20 digits and
  // needs 6 commas, so the result takes 26 characters, which a buffer sized for the digits alone
  // couldn't hold.
  struct Case {
    std::uint64_t value;
    const char* expected;
  };
  const Case cases[] = {
      {0, "0"},
      {7, "7"},
      {999, "999"},
      {1000, "1,000"},
      {12345, "12,345"},
      {100000, "100,000"},
      {999999, "999,999"},
      {1000000, "1,000,000"},
      {std::numeric_limits<std::uint64_t>::max(), "18,446,744,073,709,551,615"},
  };
  for (const Case& c : cases) EXPECT_EQ(format_number_grouped(c.value), c.expected) << c.value;
}

// Only space, tab, carriage return and line feed count as blanks. A leading vertical tab stays, so
// the standard isspace would be too wide here, and a zero byte is an ordinary character. That row
// gives its length, because a plain literal would end at the zero.
TEST(TrimWhitespace, DropsBlanksAtBothEndsOnly) {
  struct Case {
    std::string text;
    std::string expected;
  };
  const Case cases[] = {
      {"", ""},
      {" ", ""},
      {" \t\r\n", ""},
      {"abc", "abc"},
      {"  abc  ", "abc"},
      {"\tabc\r\n", "abc"},
      {"a b", "a b"},
      {" a \t b ", "a \t b"},
      {"\vabc", "\vabc"},
      {std::string("\0a", 2), std::string("\0a", 2)},
      {"x\n", "x"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(trim_whitespace(c.text), c.expected) << "[" << c.text << "]";
    // The view form must agree with the copying form for each text. Its result may point into
    // c.text, which lives in the table for the whole loop.
    EXPECT_EQ(trim_whitespace_view(c.text), c.expected) << "[" << c.text << "]";
  }
}

// ---------------------------------------------------------------------------
// The text command

Bytes text_command_bytes(std::uint16_t command, std::int16_t x, std::int16_t y,
                         const std::string& text) {
  // Copied into Bytes so that the message can be compared directly with what the scripted server
  // received.
  const auto bytes = make_text_command(command, x, y, text);
  return Bytes(bytes.begin(), bytes.end());
}

// Pins the layout on the wire. After four leading bytes come the command, x and y as little-endian
// 16-bit values: 2933 is 0x0B75 and travels as 75 0B, -2 as FE FF, 300 as 2C 01. Then follow one
// zero byte and the text from offset 11.
TEST(TextCommand, ExactBytes) {
  // Starting from all zeros makes the comparison cover the tail as well: whatever follows the text
  // has to be zero up to the full size.
  Bytes expected(kTextCommandSize, 0);
  const std::uint8_t head[] = {0xDC, 0x14, 0xA3, 0x0F, 0x75, 0x0B, 0xFE, 0xFF, 0x2C, 0x01, 0x00};
  std::copy(std::begin(head), std::end(head), expected.begin());
  const std::string name = "arena_1";
  std::copy(name.begin(), name.end(), expected.begin() + 11);
  EXPECT_EQ(text_command_bytes(2933, -2, 300, name), expected);
}

// The message has a fixed size, and a longer text is cut rather than refused: 42 characters arrive
// as 41. An embedded zero ends the text early, so "ab", zero, "cd" carries only "ab".
TEST(TextCommand, CarriesAtMost41Characters) {
  struct Case {
    std::string text;
    std::string carried;
  };
  const std::string long_text(50, 'q');
  const Case cases[] = {
      {std::string(40, 'a'), std::string(40, 'a')},
      {std::string(41, 'b'), std::string(41, 'b')},
      {std::string(42, 'c'), std::string(41, 'c')},
      {long_text, std::string(41, 'q')},
      {std::string("ab\0cd", 5), "ab"},
  };
  for (const Case& c : cases) {
    const Bytes bytes = text_command_bytes(2934, 1, 2, c.text);
    // The size is asserted first because the lines below step through the bytes by offset and
    // would run past the end of a shorter message.
    ASSERT_EQ(bytes.size(), kTextCommandSize);
    EXPECT_EQ(std::string(bytes.begin() + 11, bytes.begin() + 11 + c.carried.size()), c.carried);
    // For the text with the embedded zero this loop starts at byte 13, so it also proves that the
    // "cd" behind the zero isn't copied along.
    for (std::size_t i = 11 + c.carried.size(); i < bytes.size(); ++i) {
      EXPECT_EQ(bytes[i], 0) << "byte " << i << " for a text of " << c.text.size();
    }
  }
}

// The text is taken by reference and emptied even when it couldn't be sent, so a caller can't use
// a non-empty text as a sign of failure and has to copy it first if it is still needed.
TEST(TextCommand, WithoutAGameSocketNothingIsSentAndTheTextIsEmptied) {
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  std::string text = "fightzone1";
  send_text_command(game, 2933, text);
  EXPECT_TRUE(text.empty());
  std::string empty;
  send_text_command(game, 2933, empty);
  EXPECT_TRUE(empty.empty());
}

// Gives each test a game that is really connected to a scripted server on the same machine, with
// the server's list of received messages empty.
class TextCommandOnline : public ::testing::Test {
 protected:
  void SetUp() override {
    game.m_game_server_address = "127.0.0.1";
    game.m_game_server_port = server.port();
    game.connect_game_socket();
    // Connecting leads to one message of its own. It has to arrive before the list is cleared, or
    // it would turn up later and be counted as a text command. If it never comes, the fatal
    // assertion in SetUp keeps the test body from running.
    ASSERT_TRUE(pump_until([&] { return server.received().size() == 1; }));
    server.clear_received();
  }

  // Drives both ends of the connection by turns until the condition holds. The limit of 2000
  // rounds makes a message that never arrives end in false instead of a hang.
  template <typename Done>
  bool pump_until(Done done) {
    for (int i = 0; i < 2000; ++i) {
      if (done()) return true;
      game.poll_game_socket();
      server.pump(1);
    }
    // Asked once more because the last round may have been the one that fulfilled it.
    return done();
  }

  // Members are destroyed in reverse order, so the game goes first, then the server it is
  // connected to, and the settings home last.
  qm::test::SettingsHome home;
  qm::test::NetScriptedServer server;
  qm::test::TestGame game;
};

// Covers the whole path: the tile comes from the player record, the text is cut as in the byte
// tests, and one call puts one message on the wire. The 45 characters exceed the limit on purpose;
// the reference message is built from the same uncut name.
TEST_F(TextCommandOnline, SendsTheMessageWithThePlayersTileOnce) {
  CPlayer player;
  player.tile_x = 57;
  player.tile_y = -3;
  game.player = &player;
  const std::string name(45, 'm');
  std::string text = name;
  send_text_command(game, 2933, text);
  EXPECT_TRUE(text.empty());
  // An empty text sends nothing.
  send_text_command(game, 2934, text);
  ASSERT_TRUE(pump_until([&] { return !server.received().empty(); }));
  // The first message ends the wait above, so a second one might still be on its way. These extra
  // rounds give it time to show up before the count is taken.
  for (int i = 0; i < 20; ++i) server.pump(1);
  ASSERT_EQ(server.received().size(), 1u);
  EXPECT_EQ(server.received()[0], text_command_bytes(2933, 57, -3, name));
  // The record is a local of this test and dies before the fixture's game does, so the game must
  // not keep pointing at it.
  game.player = nullptr;
}

// ---------------------------------------------------------------------------
// Player state queries

class PlayerQueries : public ::testing::Test {
 protected:
  // The clock reads the fixture's now at each call, so a test moves time simply by assigning to
  // it.
  void SetUp() override { qm::shared::set_time_ms_source([this] { return now; }); }
  // The clock source captured this fixture and is held outside it, so it must be removed before
  // the fixture goes. The player pointer is cleared because the record is declared after the game
  // and is therefore destroyed before it.
  void TearDown() override {
    game.player = nullptr;
    qm::shared::set_time_ms_source(nullptr);
  }

  qm::test::SettingsHome home;
  qm::test::TestGame game;
  CPlayer player;
  std::int64_t now = 0;
};

// Age is measured as an unsigned 32-bit difference and must stay below 10000 ms. In the wrap case
// the clock's low half is 0x100, and 0x100 - 0xFFFFF000 gives 0x1100, or 4352 ms, which is still
// fresh. A time stored 4000 ms ahead becomes a huge age by the same arithmetic and is refused.
TEST_F(PlayerQueries, PendingTargetHoldsForTenSecondsInStatesThreeAndSeven) {
  struct Case {
    const char* what;
    std::uint8_t state;
    std::int16_t x, y;
    std::uint32_t stored_ms;
    std::int64_t now;
    bool returned;
  };
  const Case cases[] = {
      {"moving, fresh", 3, 12, 34, 1000, 1000, true},
      {"targeting, 9999 ms old", 7, 12, 34, 1000, 10999, true},
      {"10000 ms old", 3, 12, 34, 1000, 11000, false},
      {"idle state", 0, 12, 34, 1000, 1000, false},
      {"other state", 4, 12, 34, 1000, 1000, false},
      {"no x", 3, -1, 34, 1000, 1000, false},
      {"no y", 7, 12, -5, 1000, 1000, false},
      {"tile 0 counts", 3, 0, 0, 1000, 1000, true},
      {"across the clock's wrap", 3, 12, 34, 0xFFFFF000u, 0x100000100LL, true},
      {"stored in the future", 3, 12, 34, 5000, 1000, false},
  };
  for (const Case& c : cases) {
    game.command_state = c.state;
    game.pending_target_x = c.x;
    game.pending_target_y = c.y;
    game.pending_target_id = 4321;
    game.pending_target_ms = c.stored_ms;
    now = c.now;
    // The value 99 is neither a case's target nor the refusal result, so it shows whether the
    // outputs were written. A refusal has to write them too, as -1, -1 and 0.
    std::int16_t x = 99;
    std::int16_t y = 99;
    std::uint16_t id = 99;
    game.get_pending_target(x, y, id);
    if (c.returned) {
      EXPECT_EQ(x, c.x) << c.what;
      EXPECT_EQ(y, c.y) << c.what;
      EXPECT_EQ(id, 4321) << c.what;
    } else {
      EXPECT_EQ(x, -1) << c.what;
      EXPECT_EQ(y, -1) << c.what;
      EXPECT_EQ(id, 0) << c.what;
    }
  }
}

// State 7 counts for the pending target above but not here: only state 3 stores the position.
// Storing also takes the current time and sets both aux values to -1.
TEST_F(PlayerQueries, RememberPlayerPositionOnlyWhileMovingWithARecord) {
  struct Case {
    const char* what;
    std::uint8_t state;
    bool has_player;
    bool stored;
  };
  const Case cases[] = {
      {"moving", 3, true, true},
      {"targeting", 7, true, false},
      {"idle", 0, true, false},
      {"no record", 3, false, false},
  };
  for (const Case& c : cases) {
    // Each field gets its own start value, so a refusal that still changed one of them is noticed.
    game.pending_action_x = 1;
    game.pending_action_y = 2;
    game.pending_action_aux = {3, 4};
    game.pending_action_ms = 5;
    game.command_state = c.state;
    player.tile_x = 140;
    player.tile_y = -7;
    game.player = c.has_player ? &player : nullptr;
    now = 777;
    game.remember_player_position();
    if (c.stored) {
      EXPECT_EQ(game.pending_action_x, 140) << c.what;
      EXPECT_EQ(game.pending_action_y, -7) << c.what;
      EXPECT_EQ(game.pending_action_aux, (std::array<std::int16_t, 2>{-1, -1})) << c.what;
      EXPECT_EQ(game.pending_action_ms, 777u) << c.what;
    } else {
      EXPECT_EQ(game.pending_action_x, 1) << c.what;
      EXPECT_EQ(game.pending_action_y, 2) << c.what;
      EXPECT_EQ(game.pending_action_aux, (std::array<std::int16_t, 2>{3, 4})) << c.what;
      EXPECT_EQ(game.pending_action_ms, 5u) << c.what;
    }
  }
}

// Four things must hold together: a player record, state 3, motion 1 or 2, and the left button
// down. Each refused row breaks just one of them.
TEST_F(PlayerQueries, HoldingTheMoveButton) {
  qm::shared::render::install_input_without_window();
  qm::shared::render::IInput* input = qm::shared::render::get_input();
  ASSERT_NE(input, nullptr);
  struct Case {
    const char* what;
    bool has_player;
    std::uint8_t state;
    std::uint8_t motion;
    bool left_down;
    bool expected;
  };
  const Case cases[] = {
      {"walking with the button held", true, 3, 1, true, true},
      {"running with the button held", true, 3, 2, true, true},
      {"button up", true, 3, 1, false, false},
      {"standing", true, 3, 0, true, false},
      {"other motion", true, 3, 3, true, false},
      {"targeting", true, 7, 1, true, false},
      {"no record", false, 3, 1, true, false},
  };
  for (const Case& c : cases) {
    game.player = c.has_player ? &player : nullptr;
    game.command_state = c.state;
    player.motion_byte = c.motion;
    // The button state lives in the input object and carries over from row to row, so each row
    // sets it explicitly, up as well as down.
    if (c.left_down) {
      input->feed_mouse_down(0);
    } else {
      input->feed_mouse_up(0);
    }
    EXPECT_EQ(game.is_holding_move_button(), c.expected) << c.what;
  }
  // The button is released before the input is torn down, so no pressed state is left behind.
  input->feed_mouse_up(0);
  qm::shared::render::destroy_window();
}

// A worn item in position 7 or 9 occupies the hands whatever its kind. For position 8 the first
// worn one in slot order decides: a wand, kind 7, leaves the hands free even if a sword follows.
// That wand doesn't end the search for a shield, though: wand then shield is still true.
TEST_F(PlayerQueries, HandsOccupiedByWhatIsWornInTheHands) {
  struct Definition {
    std::int16_t id;
    std::int8_t position;
    std::uint8_t weapon_kind;
  };
  const Definition definitions[] = {
      {10, 7, 0},   // shield, left hand
      {11, 9, 1},   // two-hand sword
      {12, 8, 1},   // one-hand sword
      {13, 8, 7},   // wand
      {14, 2, 0},   // body armour
      {15, 9, 7},   // two-hand staff
  };
  for (const Definition& d : definitions) {
    auto item = std::make_unique<CItem>();
    item->id = d.id;
    item->equip_position = d.position;
    item->item_kind = d.weapon_kind;
    // The id is the index into the table, which takes over ownership. Inventory items below carry
    // nothing but an id, so position and kind have to come from here.
    game.item_table[static_cast<std::size_t>(d.id)] = std::move(item);
  }

  struct Carried {
    std::int16_t id;
    bool worn;
  };
  struct Case {
    const char* what;
    std::vector<Carried> carried;  // inventory slots 0, 1, ...
    bool expected;
  };
  // The last rows guard the table lookup. An id may have no definition, be 0, lie beyond the table
  // or be negative, and all of these count as nothing in the hands. The row with -12 uses the
  // sword's number, so dropping the sign would give true.
  const Case cases[] = {
      {"nothing carried", {}, false},
      {"body armour only", {{14, true}}, false},
      {"shield worn", {{10, true}}, true},
      {"shield carried, not worn", {{10, false}}, false},
      {"two-hand sword", {{11, true}}, true},
      {"two-hand staff counts as busy", {{15, true}}, true},
      {"sword", {{12, true}}, true},
      {"wand leaves the hands free", {{13, true}}, false},
      {"wand first decides", {{13, true}, {12, true}}, false},
      {"sword first decides", {{12, true}, {13, true}}, true},
      {"a shield beside a wand", {{13, true}, {10, true}}, true},
      {"worn id without a definition", {{20, true}}, false},
      {"worn id 0", {{0, true}}, false},
      {"worn id out of range", {{7000, true}}, false},
      {"negative id", {{-12, true}}, false},
      {"unworn sword, worn wand", {{12, false}, {13, true}}, false},
  };
  game.player = &player;
  for (const Case& c : cases) {
    // Rows differ in length, so both the slots and the worn flags are emptied first; otherwise the
    // second item of an earlier row would still be carried.
    for (auto& slot : player.inventory) slot.reset();
    game.inventory_equipped.fill(0);
    for (std::size_t slot = 0; slot < c.carried.size(); ++slot) {
      auto item = std::make_unique<CItem>();
      item->id = c.carried[slot].id;
      player.inventory[slot] = std::move(item);
      game.inventory_equipped[slot] = c.carried[slot].worn ? 1 : 0;
    }
    EXPECT_EQ(game.hands_occupied(), c.expected) << c.what;
  }
  // A worn flag on an empty slot is no item at all.
  for (auto& slot : player.inventory) slot.reset();
  game.inventory_equipped.fill(1);
  EXPECT_FALSE(game.hands_occupied());
  // Outside the world nothing is carried.
  player.inventory[0] = std::make_unique<CItem>();
  // Item 12 is the sword, and all worn flags are still 1 from the step above. With a record this
  // would be true, so the false below comes from the null player alone.
  player.inventory[0]->id = 12;
  game.player = nullptr;
  EXPECT_FALSE(game.hands_occupied());
}

// The observer mode sits on the world screen and the by-command flag on the game, so the query has
// to combine both with the player record. Being an observer isn't enough: without the command flag
// there is no restriction.
TEST_F(PlayerQueries, ViewRestrictionNeedsObserverByCommandAndARecord) {
  struct Case {
    const char* what;
    bool in_world;
    std::uint8_t observer_mode;
    std::uint8_t by_command;
    bool has_player;
    bool expected;
  };
  const Case cases[] = {
      {"observer by command", true, 1, 1, true, true},
      {"observer by other means", true, 1, 0, true, false},
      {"not observing", true, 0, 1, true, false},
      {"no record", true, 1, 1, false, false},
      {"outside the world", false, 1, 1, true, false},
  };
  for (const Case& c : cases) {
    // Starts each row with no screen left from the row before, which the row outside the world
    // depends on.
    GameModeManager::instance().reset();
    Screen_OnGame* screen = nullptr;
    if (c.in_world) {
      qm::test::make_current(game, "Screen_OnGame", [&screen](CGame* g) {
        auto made = std::make_unique<Screen_OnGame>(g);
        // Ownership passes on with the return, so this raw pointer is only borrowed and is good
        // only while that screen lives.
        screen = made.get();
        return made;
      });
      ASSERT_NE(screen, nullptr);
      screen->observer_mode = c.observer_mode;
    }
    game.observer_by_command = c.by_command;
    game.player = c.has_player ? &player : nullptr;
    EXPECT_EQ(game.check_view_restriction(), c.expected) << c.what;
  }
}

// ---------------------------------------------------------------------------
// Sprite requests and interface sprites

TEST(RequestSpriteLoad, AsksAnExistingSheetWithThePriority) {
  SpriteTable table;
  auto* sheet = new RecordingSprite();
  table.set(5, sheet);
  table.set(6, nullptr);
  // The priority ends up as a yes or no: 0 asks with false, 1 and 200 both with true. The calls
  // for numbers 6, 7 and -5 must do nothing, so exactly three requests are recorded.
  request_sprite_load(0, table, 5);
  request_sprite_load(1, table, 5);
  request_sprite_load(200, table, 5);
  request_sprite_load(1, table, 6);   // a null entry
  request_sprite_load(1, table, 7);   // no entry
  request_sprite_load(1, table, -5);  // never a number
  EXPECT_EQ(sheet->async_loads(), (std::vector<bool>{false, true, true}));
}

// The first flag wins: it turns the colour key off and keeps full opacity even if translucent is
// 1. Without it, translucent 1 draws at a quarter opacity, and only that value does; 2 is drawn
// opaque.
TEST(DrawUiSprite, ChoosesTheParametersByTheFlags) {
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  auto* sheet = new RecordingSprite();
  game.sprites.set(42, sheet);
  struct Case {
    bool first;
    int translucent;
    float alpha;
    bool color_key;
  };
  const Case cases[] = {
      {false, 0, 1.0f, true}, {false, 1, 0.25f, true}, {false, 2, 1.0f, true},
      {true, 0, 1.0f, false}, {true, 1, 1.0f, false},
  };
  for (const Case& c : cases) {
    sheet->clear();
    game.draw_ui_sprite(42, 100, 200, 3, c.first, c.translucent);
    ASSERT_EQ(sheet->draws().size(), 1u);
    const RecordingSprite::Draw& d = sheet->draws()[0];
    EXPECT_EQ(d.x, 100);
    EXPECT_EQ(d.y, 200);
    EXPECT_EQ(d.frame, 3);
    ASSERT_TRUE(d.had_params);
    EXPECT_FLOAT_EQ(d.params.alpha, c.alpha) << c.first << " " << c.translucent;
    EXPECT_EQ(d.params.color_key, c.color_key) << c.first << " " << c.translucent;
    EXPECT_FLOAT_EQ(d.params.scale, 1.0f);
    EXPECT_FALSE(d.params.tint);
  }
  sheet->clear();
  // A number holding a null sheet and a number with no entry at all are both skipped quietly.
  game.sprites.set(43, nullptr);
  game.draw_ui_sprite(43, 0, 0, 0, false, 0);
  game.draw_ui_sprite(44, 0, 0, 0, false, 0);
  EXPECT_TRUE(sheet->draws().empty());
}

// ---------------------------------------------------------------------------
// The mouse cursor

// Records the pixels the observer's cross is made of.
class PixelRenderer : public qm::test::RecordingRenderer {
 public:
  struct Pixel {
    int x;
    int y;
    qm::shared::render::RgbaColor color;
  };
  PixelRenderer() : RecordingRenderer(std::make_shared<qm::test::CallRecord>()) {}
  void put_pixel(std::int32_t x, std::int32_t y,
                 const qm::shared::render::RgbaColor* color) override {
    // A call without a colour is still recorded, with a default colour, so the number of pixels
    // stays right.
    pixels.push_back({x, y, color != nullptr ? *color : qm::shared::render::RgbaColor{}});
  }
  // Lets a test decide whether the game sees an active frame. It starts as false, which stands for
  // a skipped one.
  bool is_frame_active() const override { return frame_active; }
  std::vector<Pixel> pixels;
  bool frame_active = false;
};

class Cursor : public ::testing::Test {
 protected:
  void SetUp() override {
    qm::shared::render::install_input_without_window();
    input = qm::shared::render::get_input();
    ASSERT_NE(input, nullptr);
    // The cursor event and the dragging flag aren't members of the game, so they are cleared
    // before each test as well as after it.
    mouse_cursor::set_event(0);
    map3d::set_camera_dragging(false);
    sheet = new RecordingSprite(16, 32, 32);
    // The cursor is drawn from sheet 0 of the table; the raw pointer stays in the fixture for
    // reading its recorded draws.
    game.sprites.set(0, sheet);
    game.renderer = &pixels;
  }
  void TearDown() override {
    // The renderer is a fixture member declared after the game, so it is destroyed first and the
    // game must let go of it here.
    game.renderer = nullptr;
    game.player = nullptr;
    mouse_cursor::set_event(0);
    map3d::set_camera_dragging(false);
    qm::shared::render::destroy_window();
  }

  // One frame's cursor with the mouse at (x, y) in `mode`.
  void frame_at(std::uint8_t mode, int x, int y) {
    // Goes straight to draw_cursor, without the render step and its check for an active frame.
    GameModeManager::instance().set_mode(mode);
    input->feed_mouse_position(x, y);
    game.draw_cursor();
  }

  // Makes the world screen current and returns a borrowed pointer to it, for tests that set the
  // observer mode on it.
  Screen_OnGame* enter_world() {
    Screen_OnGame* screen = nullptr;
    qm::test::make_current(game, "Screen_OnGame", [&screen](CGame* g) {
      auto made = std::make_unique<Screen_OnGame>(g);
      screen = made.get();
      return made;
    });
    return screen;
  }

  qm::test::SettingsHome home;
  qm::test::TestGame game;
  PixelRenderer pixels;
  qm::shared::render::IInput* input = nullptr;
  RecordingSprite* sheet = nullptr;
};

// The position (0, 0) counts as "no mouse yet" until one coordinate differs from zero. The frame
// at (0, 7) already draws, so two draws are recorded in all: that one and the later one in the
// corner.
TEST_F(Cursor, HiddenAtTheCornerUntilTheMouseFirstMoves) {
  frame_at(1, 0, 0);
  frame_at(1, 0, 0);
  EXPECT_TRUE(sheet->draws().empty());
  EXPECT_EQ(game.cursor_seen, 0);
  frame_at(1, 0, 7);
  EXPECT_EQ(game.cursor_seen, 1);
  // Once seen, the corner is an ordinary place.
  frame_at(1, 0, 0);
  ASSERT_EQ(sheet->draws().size(), 2u);
  EXPECT_EQ(sheet->draws()[0].y, 7);
  EXPECT_EQ(sheet->draws()[1].x, 0);
  EXPECT_EQ(sheet->draws()[1].y, 0);
}

// Tried in a waiting mode and in the world, since each picks its cursor by a different route.
TEST_F(Cursor, HiddenFlagDrawsNothing) {
  game.cursor_hidden = 1;
  frame_at(1, 40, 50);
  frame_at(4, 40, 50);
  EXPECT_TRUE(sheet->draws().empty());
  EXPECT_TRUE(pixels.pixels.empty());
}

TEST_F(Cursor, FrameByMode) {
  // Event 5 differs from both the hourglass, 8, and the arrow, 0, so a mode that wrongly follows
  // the mouse state can't pass by chance.
  mouse_cursor::set_event(5);
  struct Case {
    std::uint8_t mode;
    int frame;
  };
  // Waiting modes show the hourglass; the world shows the mouse state's
  // cursor; everything else the plain arrow.
  const Case cases[] = {{1, 8}, {3, 8}, {12, 8}, {4, 5}, {0, 0}, {2, 0},
                        {5, 0}, {8, 0}, {10, 0}, {11, 0}, {255, 0}};
  for (const Case& c : cases) {
    sheet->clear();
    frame_at(c.mode, 123, 45);
    ASSERT_EQ(sheet->draws().size(), 1u) << int(c.mode);
    const RecordingSprite::Draw& d = sheet->draws()[0];
    EXPECT_EQ(d.frame, c.frame) << int(c.mode);
    EXPECT_EQ(d.x, 123) << int(c.mode);
    EXPECT_EQ(d.y, 45) << int(c.mode);
    ASSERT_TRUE(d.had_params);
    EXPECT_FLOAT_EQ(d.scale(), 1.0f);
  }
}

// Codes 8 and 12 stand just outside the centred range and keep the mouse position as their corner.
// For 9 to 11 the size after scaling counts: 300 - 24 gives 276 and 200 - 24 gives 176, where the
// unscaled half of 16 would give 284 and 184.
TEST_F(Cursor, FramesNineToElevenAreCentredAtTheScale) {
  ConfigManager::get().display.cursorScalePct = 150;
  struct Case {
    std::uint8_t code;
    int x, y;
  };
  // 32 x 32 at 150 %: half of 48 is 24.
  const Case cases[] = {{8, 300, 200}, {9, 276, 176}, {10, 276, 176}, {11, 276, 176}, {12, 300, 200},
                        {0, 300, 200}};
  for (const Case& c : cases) {
    sheet->clear();
    mouse_cursor::set_event(c.code);
    frame_at(4, 300, 200);
    ASSERT_EQ(sheet->draws().size(), 1u) << int(c.code);
    EXPECT_EQ(sheet->draws()[0].frame, c.code);
    EXPECT_EQ(sheet->draws()[0].x, c.x) << int(c.code);
    EXPECT_EQ(sheet->draws()[0].y, c.y) << int(c.code);
    EXPECT_FLOAT_EQ(sheet->draws()[0].scale(), 1.5f);
  }
}

TEST_F(Cursor, CentringCutsTheCornerToAnInteger) {
  ConfigManager::get().display.cursorScalePct = 100;
  // Odd sizes give halves: 83.5 and 89.5 must become 83 and 89. Rounding to the nearest would give
  // 84 and 90.
  sheet->set_frame_size(33, 21);
  mouse_cursor::set_event(10);
  frame_at(4, 100, 100);
  ASSERT_EQ(sheet->draws().size(), 1u);
  // 100 - 16.5 and 100 - 10.5, cut.
  EXPECT_EQ(sheet->draws()[0].x, 83);
  EXPECT_EQ(sheet->draws()[0].y, 89);
}

// The cross replaces the cursor sheet entirely, even with a cursor event set. The pixels are
// expected in a fixed order: centre, right, left, below, above.
TEST_F(Cursor, ObserverSeesFiveWhitePixels) {
  Screen_OnGame* screen = enter_world();
  ASSERT_NE(screen, nullptr);
  screen->observer_mode = 1;
  mouse_cursor::set_event(10);
  frame_at(4, 200, 150);
  EXPECT_TRUE(sheet->draws().empty());
  ASSERT_EQ(pixels.pixels.size(), 5u);
  const int expected[5][2] = {{200, 150}, {201, 150}, {199, 150}, {200, 151}, {200, 149}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(pixels.pixels[i].x, expected[i][0]);
    EXPECT_EQ(pixels.pixels[i].y, expected[i][1]);
    const auto& c = pixels.pixels[i].color;
    EXPECT_EQ(c.r, 255);
    EXPECT_EQ(c.g, 255);
    EXPECT_EQ(c.b, 255);
    EXPECT_EQ(c.a, 255);
  }

  // Observing by chat command with a record: the ordinary cursor comes back.
  pixels.pixels.clear();
  CPlayer player;
  game.player = &player;
  // Observer mode, the command flag and a record are now all present, the same conditions under
  // which check_view_restriction answers true.
  game.observer_by_command = 1;
  frame_at(4, 200, 150);
  EXPECT_TRUE(pixels.pixels.empty());
  ASSERT_EQ(sheet->draws().size(), 1u);
  EXPECT_EQ(sheet->draws()[0].frame, 10);
}

// The rotate cursor takes the regular one's place only where it can be
// drawn: without a 3D render target the regular cursor stays.
TEST_F(Cursor, ADragWithoutA3dTargetKeepsTheRegularCursor) {
  // The draws aren't cleared between the two frames, so the counts 1 and 2 mean one regular cursor
  // in the world and one in a waiting mode.
  enter_world();
  map3d::set_camera_dragging(true);
  frame_at(4, 200, 150);
  EXPECT_EQ(sheet->draws().size(), 1u);
  frame_at(1, 200, 150);
  EXPECT_EQ(sheet->draws().size(), 2u);
}

TEST_F(Cursor, MissingSheetDrawsNothing) {
  game.sprites.set(0, nullptr);
  frame_at(1, 10, 10);
  frame_at(4, 10, 10);
  EXPECT_TRUE(pixels.pixels.empty());
}

TEST_F(Cursor, DrawnByTheRenderStepOnlyWhenTheFrameIsDrawn) {
  // This call leaves mode 1 and a mouse position behind for render to use, which is why frame 8 is
  // expected at the end. Its own draw is cleared before the real check.
  frame_at(1, 10, 10);
  sheet->clear();
  // A frame the limiter skips draws no cursor.
  game.render();
  EXPECT_TRUE(sheet->draws().empty());
  pixels.frame_active = true;
  game.render();
  ASSERT_EQ(sheet->draws().size(), 1u);
  EXPECT_EQ(sheet->draws()[0].frame, 8);
}

// ---------------------------------------------------------------------------
// Snow tiles

class SnowTiles : public ::testing::Test {
 protected:
  // The snow flag belongs to a shared instance that outlives the fixture, so it is reset on both
  // sides of a test.
  void SetUp() override { WeatherFx::instance().snow_tiles = 0; }
  void TearDown() override { WeatherFx::instance().snow_tiles = 0; }

  // Summer sheets take numbers 406 to 421 and winter sheets the same numbers plus 10000, so number
  // 406 + i and number 10406 + i form a pair.
  void fill_both_sets() {
    for (int i = 0; i < 16; ++i) {
      summer[i] = new RecordingSprite();
      winter[i] = new RecordingSprite();
      game.tile_sprites.set(406 + i, summer[i]);
      game.tile_sprites.set(10406 + i, winter[i]);
    }
  }

  qm::test::SettingsHome home;
  qm::test::TestGame game;
  std::array<RecordingSprite*, 16> summer{};
  std::array<RecordingSprite*, 16> winter{};
};

TEST_F(SnowTiles, ToggledTwicePutsTheFirstSetBack) {
  fill_both_sets();
  auto* other = new RecordingSprite();
  // Number 422 is the first one past the range and must stay where it is, which catches a loop
  // that runs one step too far.
  game.tile_sprites.set(422, other);

  WeatherFx::instance().snow_tiles = 1;
  game.apply_snow_tiles();
  EXPECT_EQ(game.snow_tiles_active, 1);
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(game.tile_sprites.get(406 + i), winter[i]) << i;
    EXPECT_EQ(game.tile_sprites.get(10406 + i), summer[i]) << i;
  }
  // Nothing more while the flag stays.
  game.apply_snow_tiles();
  EXPECT_EQ(game.tile_sprites.get(406), winter[0]);

  WeatherFx::instance().snow_tiles = 0;
  game.apply_snow_tiles();
  EXPECT_EQ(game.snow_tiles_active, 0);
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(game.tile_sprites.get(406 + i), summer[i]) << i;
    EXPECT_EQ(game.tile_sprites.get(10406 + i), winter[i]) << i;
  }
  EXPECT_EQ(game.tile_sprites.get(422), other);
  // Two sets of 16 plus the sheet at 422 make 33: no entry was lost or added.
  EXPECT_EQ(game.tile_sprites.size(), 33u);
}

// Here a number has no partner on the other side. Its sheet must move across and its old number
// must vanish, not remain as a null entry, or the way back would leave extra entries behind.
TEST_F(SnowTiles, ALoneEntryMovesAndComesBack) {
  auto* only_summer = new RecordingSprite();
  auto* only_winter = new RecordingSprite();
  game.tile_sprites.set(406, only_summer);
  game.tile_sprites.set(10407, only_winter);

  WeatherFx::instance().snow_tiles = 1;
  game.apply_snow_tiles();
  EXPECT_FALSE(game.tile_sprites.contains(406));
  EXPECT_EQ(game.tile_sprites.get(10406), only_summer);
  EXPECT_EQ(game.tile_sprites.get(407), only_winter);
  EXPECT_FALSE(game.tile_sprites.contains(10407));
  EXPECT_EQ(game.tile_sprites.size(), 2u);

  WeatherFx::instance().snow_tiles = 0;
  game.apply_snow_tiles();
  EXPECT_EQ(game.tile_sprites.get(406), only_summer);
  EXPECT_EQ(game.tile_sprites.get(10407), only_winter);
  EXPECT_FALSE(game.tile_sprites.contains(10406));
  EXPECT_FALSE(game.tile_sprites.contains(407));
}

// Going from 1 to 2 is a change of the flag but not of the set. If the raw values were compared,
// the second call would exchange the sheets again and show summer.
TEST_F(SnowTiles, AnyNonZeroFlagMeansTheSnowSet) {
  fill_both_sets();
  WeatherFx::instance().snow_tiles = 1;
  game.apply_snow_tiles();
  WeatherFx::instance().snow_tiles = 2;
  game.apply_snow_tiles();
  EXPECT_EQ(game.tile_sprites.get(406), winter[0]);
  EXPECT_EQ(game.snow_tiles_active, 1);
}

TEST_F(SnowTiles, EachFrameUpdateAppliesTheFlag) {
  fill_both_sets();
  WeatherFx::instance().snow_tiles = 1;
  // Goes through the game's ordinary update instead of calling apply_snow_tiles. Number 421 is the
  // last of the range, so the whole set must have been covered.
  game.update();
  EXPECT_EQ(game.tile_sprites.get(421), winter[15]);
}

// The table tells a null entry from no entry, and a swap has to respect that: swapping with a null
// entry leaves a null entry behind, while swapping with an unused number makes the old number
// disappear.
TEST(SpriteTableSwap, ExchangesMovesAndKeepsEverySheet) {
  SpriteTable table;
  auto* a = new RecordingSprite();
  auto* b = new RecordingSprite();
  table.set(1, a);
  table.set(2, b);
  table.set(3, nullptr);
  table.swap_entries(1, 2);
  EXPECT_EQ(table.get(1), b);
  EXPECT_EQ(table.get(2), a);
  // A null entry is an entry: it changes places too.
  table.swap_entries(2, 3);
  EXPECT_EQ(table.get(3), a);
  EXPECT_TRUE(table.contains(2));
  EXPECT_EQ(table.get(2), nullptr);
  table.swap_entries(3, 9);
  EXPECT_FALSE(table.contains(3));
  EXPECT_EQ(table.get(9), a);
  // Swapping a number with itself must not lose the sheet, which a move followed by an erase of
  // the source would do.
  table.swap_entries(9, 9);
  EXPECT_EQ(table.get(9), a);
  // Swapping two unused numbers must not create entries. The three left at the end are 1, 2 and 9,
  // with 2 holding null.
  table.swap_entries(50, 51);
  EXPECT_FALSE(table.contains(50));
  EXPECT_FALSE(table.contains(51));
  EXPECT_EQ(table.size(), 3u);
}

TEST(SpriteTableLookup, NearAndFarNumbersAnswerAlikeThroughSetEraseSwapAndClear) {
  SpriteTable table;
  auto* a = new RecordingSprite();
  auto* b = new RecordingSprite();
  auto* c = new RecordingSprite();
  // These work out to 860 and 1048583, a small number and one far beyond 16 bits. Together with
  // 65535 held and 65536 empty, they make sure a large number is neither cut short nor confused
  // with a small one.
  const std::uint64_t near = 380 + 4 * 120;
  const std::uint64_t far = (std::uint64_t{1} << 20) + 7;
  EXPECT_EQ(table.get(near), nullptr);
  EXPECT_EQ(table.get(far), nullptr);
  table.set(near, a);
  table.set(far, b);
  table.set(65535, c);
  EXPECT_EQ(table.get(near), a);
  EXPECT_EQ(table.get(far), b);
  EXPECT_EQ(table.get(65535), c);
  EXPECT_EQ(table.get(near + 1), nullptr);
  EXPECT_EQ(table.get(65536), nullptr);
  // Across the two ranges in both directions.
  table.swap_entries(near, far);
  EXPECT_EQ(table.get(near), b);
  EXPECT_EQ(table.get(far), a);
  // Number 12 had no entry, so the far sheet moves there and the far number has to be gone, not
  // null.
  table.swap_entries(far, 12);
  EXPECT_EQ(table.get(12), a);
  EXPECT_EQ(table.get(far), nullptr);
  EXPECT_FALSE(table.contains(far));
  table.erase(12);
  EXPECT_EQ(table.get(12), nullptr);
  // A replaced sheet is the new one under the same number.
  auto* d = new RecordingSprite();
  table.set(near, d);
  EXPECT_EQ(table.get(near), d);
  // Clearing must empty the entries of both ranges, so the lookups and the size are checked
  // separately.
  table.clear();
  EXPECT_EQ(table.get(near), nullptr);
  EXPECT_EQ(table.get(65535), nullptr);
  EXPECT_EQ(table.size(), 0u);
}

// ---------------------------------------------------------------------------
// The meteor-strike result

class MeteorStrike : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fixed time lets a test recognise when the overlay was opened by the value 4321.
    qm::shared::set_time_ms_source([] { return std::int64_t{4321}; });
    AudioManager::instance().clear_sound_requests();
    qm::test::make_current(game, "Screen_OnGame", [this](CGame* g) {
      auto made = std::make_unique<Screen_OnGame>(g);
      screen = made.get();
      return made;
    });
  }
  void TearDown() override {
    game.player = nullptr;
    AudioManager::instance().clear_sound_requests();
    qm::shared::set_time_ms_source(nullptr);
  }

  using Sound = std::array<int, 2>;  // category, id
  // Reduces the kept requests to category and id in the order they were made, and checks on the
  // way that each was asked for without distance or pan.
  std::vector<Sound> sounds() const {
    std::vector<Sound> out;
    for (const SoundRequest& r : AudioManager::instance().sound_requests()) {
      EXPECT_EQ(r.distance, 0);
      EXPECT_EQ(r.pan, 0);
      out.push_back({r.category, r.sound_id});
    }
    return out;
  }

  // Gives null both when no overlay is shown and when it is of another kind, so a null check
  // covers both.
  Overlay_MeteorStrikeResult* overlay() const {
    return dynamic_cast<Overlay_MeteorStrikeResult*>(GameModeManager::instance().overlay());
  }

  qm::test::SettingsHome home;
  qm::test::TestGame game;
  Screen_OnGame* screen = nullptr;
  CPlayer player;
};

// Side 0 belongs to vuzariv and the other sides tried, 1 and 7, to zazuvi. A citizen hears the hit
// sounds when the key is the own town and the struck sounds when it is the other one. Anyone else,
// or an unknown, differently spelt or null key, gets the quiet sound.
TEST_F(MeteorStrike, SoundsTellWhoseTownWasHit) {
  const std::vector<Sound> quiet = {{2, 25}};
  const std::vector<Sound> hit = {{2, 23}, {0, 21}, {0, 22}};
  const std::vector<Sound> struck = {{2, 24}, {0, 12}, {0, 13}};
  struct Case {
    const char* what;
    bool has_player;
    std::uint8_t side;
    std::uint8_t citizen;
    const char* key;
    std::int32_t a, b, c;
    std::vector<Sound> expected;
  };
  // One of the first three values above zero is enough, as 3,0,0 and 0,2,0 and 0,0,1 show. The
  // last two arguments are 9 and 10 in each row and yet the first rows stay quiet, so those don't
  // count.
  const Case cases[] = {
      {"nothing happened", true, 0, 1, "vuzariv", 0, 0, 0, quiet},
      {"nothing happened to the other town", true, 0, 1, "zazuvi", 0, 0, 0, quiet},
      {"Vuzariv citizen, own town hit", true, 0, 1, "vuzariv", 3, 0, 0, hit},
      {"Vuzariv citizen, other town hit", true, 0, 1, "zazuvi", 0, 2, 0, struck},
      {"Zazuvi citizen, own town hit", true, 1, 1, "zazuvi", 0, 0, 1, hit},
      {"Zazuvi citizen, other town hit", true, 7, 1, "vuzariv", 1, 1, 1, struck},
      {"not a citizen", true, 0, 0, "vuzariv", 3, 0, 0, quiet},
      {"another stronghold", true, 0, 1, "middleland", 3, 0, 0, quiet},
      {"key in capitals is another key", true, 0, 1, "Vuzariv", 3, 0, 0, quiet},
      {"no player record", false, 0, 1, "vuzariv", 3, 0, 0, quiet},
      {"no key", true, 0, 1, nullptr, 3, 0, 0, quiet},
  };
  for (const Case& c : cases) {
    // Requests pile up in the shared audio manager, so each row starts with an empty list.
    AudioManager::instance().clear_sound_requests();
    player.side = c.side;
    player.citizen = c.citizen;
    game.player = c.has_player ? &player : nullptr;
    game.show_meteor_strike_result(c.key, c.a, c.b, c.c, 9, 10);
    EXPECT_EQ(sounds(), c.expected) << c.what;
  }
}

// Only the two known keys are turned into full names. Another key is shown as it is, and an empty
// or null one becomes "Unknown". The five numbers must arrive unchanged and in order, the negative
// one included; they differ so that a mix-up shows.
TEST_F(MeteorStrike, OverlayGetsTheStrongholdNameAndTheValues) {
  struct Case {
    const char* key;
    const char* name;
  };
  const Case cases[] = {
      {"vuzariv", "Vuzariv Stronghold"},
      {"zazuvi", "Zazuvi Stronghold"},
      {"middleland", "middleland"},
      {"", "Unknown"},
      {nullptr, "Unknown"},
  };
  for (const Case& c : cases) {
    game.show_meteor_strike_result(c.key, 1, -2, 3, 4, 5);
    Overlay_MeteorStrikeResult* shown = overlay();
    ASSERT_NE(shown, nullptr) << (c.key ? c.key : "(null)");
    EXPECT_EQ(shown->target, c.name);
    EXPECT_EQ(shown->destroyed, 1);
    EXPECT_EQ(shown->damaged, -2);
    EXPECT_EQ(shown->casualties, 3);
    EXPECT_EQ(shown->active, 4);
    EXPECT_EQ(shown->total, 5);
    // Started before the values came.
    EXPECT_EQ(shown->opened_ms, 4321u);
    EXPECT_FALSE(shown->wants_dim_layer());
    EXPECT_FALSE(shown->blocks_input());
  }
}

TEST_F(MeteorStrike, ReplacesTheOverlayAndEmptiesTheTextWindow) {
  // Filling entries 0 and 299 and leaving the rest empty shows that the clearing reaches far into
  // the window and copes with gaps. The talk lines are a separate store and must survive.
  screen->text_window_lines[0] = std::make_unique<CMsg>(0, "first", 0);
  screen->text_window_lines[299] = std::make_unique<CMsg>(0, "last", 0);
  screen->npc_talk_lines[0] = std::make_unique<CMsg>(0, "talk", 0);
  game.show_meteor_strike_result("vuzariv", 1, 1, 1, 1, 1);
  Overlay_MeteorStrikeResult* first = overlay();
  ASSERT_NE(first, nullptr);
  for (const auto& line : screen->text_window_lines) EXPECT_EQ(line, nullptr);
  EXPECT_NE(screen->npc_talk_lines[0], nullptr);

  game.show_meteor_strike_result("zazuvi", 7, 7, 7, 7, 7);
  Overlay_MeteorStrikeResult* second = overlay();
  ASSERT_NE(second, nullptr);
  // The first pointer is used only as an address here; its overlay has been replaced and must not
  // be read any more.
  EXPECT_NE(second, first);
  EXPECT_EQ(second->target, "Zazuvi Stronghold");
  EXPECT_EQ(second->total, 7);
}

// Neither a world screen nor a player is set up here, so there is no text window to empty and no
// citizen to address. The overlay still appears, and with nobody concerned a single sound is
// requested.
TEST(MeteorStrikeOutsideTheWorld, StillShowsTheResult) {
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  AudioManager::instance().clear_sound_requests();
  game.show_meteor_strike_result("zazuvi", 0, 0, 0, 0, 0);
  auto* shown = dynamic_cast<Overlay_MeteorStrikeResult*>(GameModeManager::instance().overlay());
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->target, "Zazuvi Stronghold");
  ASSERT_EQ(AudioManager::instance().sound_requests().size(), 1u);
  AudioManager::instance().clear_sound_requests();
}

// When the list is full the oldest request goes first. The ids run from 0 to 99, so the last is 99
// and the first is 100 minus the limit: a limit of 16 would leave 84 to 99.
TEST(AudioRequests, KeepOnlyTheNewest) {
  AudioManager& audio = AudioManager::instance();
  audio.clear_sound_requests();
  for (int i = 0; i < 100; ++i) audio.play_sound(1, i, 2, 3);
  ASSERT_EQ(audio.sound_requests().size(), AudioManager::kKeptSoundRequests);
  EXPECT_EQ(audio.sound_requests().front().sound_id,
            100 - static_cast<int>(AudioManager::kKeptSoundRequests));
  EXPECT_EQ(audio.sound_requests().back().sound_id, 99);
  EXPECT_EQ(audio.sound_requests().back().category, 1);
  EXPECT_EQ(audio.sound_requests().back().distance, 2);
  EXPECT_EQ(audio.sound_requests().back().pan, 3);
  audio.clear_sound_requests();
}

}  // namespace

namespace {

TEST(SpriteTableMissing, NamesTheArchiveEntryALoadingStageMeantForTheNumber) {
  qm::shared::sprite::NullSprite::reset_missing_draw_count();
  SpriteTable table("tiles");
  // An unnamed namespace opened twice in one source file is the same namespace, so the using line
  // for RecordingSprite near the top still holds here.
  auto* held = new RecordingSprite();
  table.set(12, held);
  // Notes that five numbers from 10 on, 10 to 14, belong to this archive. Number 14 is then its
  // entry 14 - 10 = 4, while 15 lies just outside and falls back to the table's own name with the
  // number itself as index.
  table.note_source(10, 5, "tiles/maptiles2");
  table.note_source(100, 2, "objects/trees1");
  struct Case {
    std::int64_t number;
    const char* archive;
    std::int64_t index;
  };
  const Case cases[] = {
      {10, "tiles/maptiles2", 0}, {14, "tiles/maptiles2", 4}, {101, "objects/trees1", 1},
      {15, "tiles", 15},          {-3, "tiles", -3},
  };
  for (const Case& c : cases) {
    // The lookup returns a reference even for a number without a sheet, so there is always an
    // object behind it. The cast shows that it is a NullSprite, which can be asked for its archive
    // and index.
    auto* stand_in = dynamic_cast<qm::shared::sprite::NullSprite*>(&table.get_or_missing(c.number));
    ASSERT_NE(stand_in, nullptr) << c.number;
    EXPECT_EQ(stand_in->archive(), c.archive) << c.number;
    EXPECT_EQ(stand_in->index(), c.index) << c.number;
  }
  // Number 12 lies inside the noted range but has a real sheet, and the real sheet takes
  // precedence over the note.
  EXPECT_EQ(&table.get_or_missing(12), held);
}

}  // namespace
