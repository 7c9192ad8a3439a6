// The arena map table and the match rules: which maps are arenas, when a
// spectator is in a match, whom the camera follows, how teams are named and
// who won.
#include "client/windows/arena/arena_match.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "client/core/game.h"
#include "client/windows/arena/arena_state.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/client/game_fixture.h"
#include "tests/support/fresh_statics.h"

namespace {

// Covers the rules that turn an arena room record into answers: whether a match is being watched,
// which fighter the camera takes, what a team is called and who won. Most tests build an
// ArenaState from short Member rows through room_of and pass it straight to the rule. The test for
// in_arena_match instead needs a live game screen and writes the shared arena_state(). The map
// table tests come first, since the match rule depends on which map names count as arenas.
struct Member {
  bool occupied;
  int team;
  bool alive;
  const char* name;
};

// slot_count is set apart from the member list on purpose, so a case can leave filled records
// beyond the count or claim more slots than exist.
ArenaState room_of(int slot_count, const std::vector<Member>& members, const char* result = "") {
  ArenaState state;
  state.room.slot_count = static_cast<std::uint8_t>(slot_count);
  for (std::size_t i = 0; i < members.size() && i < kArenaMemberSlots; ++i) {
    ArenaMemberRecord& m = state.room.members[i];
    m.occupied = members[i].occupied ? 1 : 0;
    m.team = static_cast<std::uint8_t>(members[i].team);
    m.alive = members[i].alive ? 1 : 0;
    // strncpy fills the rest of a short name with zeros and adds no terminator to one that takes
    // up all kArenaNameBytes.
    std::strncpy(m.name, members[i].name, kArenaNameBytes);
  }
  std::strncpy(state.room.result_text, result, kArenaResultTextBytes);
  return state;
}

TEST(ArenaMapTable, HoldsTheThreeArenasInOrder) {
  // Rows are picked by index, so their order is part of the contract. The ASSERT stops the test
  // before a missing row is read.
  ASSERT_EQ(arena_map_table.size(), 3u);
  EXPECT_STREQ(arena_map_table[0].map_name, "fightzone9");
  EXPECT_STREQ(arena_map_table[1].short_name, "Arena 5");
  EXPECT_STREQ(arena_map_table[2].display_name, "Altar");
  EXPECT_STREQ(arena_map_table[0].preview_image, "sprites/interface/arena_map_9.png");
  EXPECT_EQ(arena_map_table[1].stored_number, 120u);
  EXPECT_FLOAT_EQ(arena_map_table[1].spawn_b_y, 0.71f);
}

TEST(ArenaMapTable, MessageArenaBytesPickRows) {
  // Bytes 1 to 3 pick rows 0 to 2; any other value, negative ones included, falls to row 2, so the
  // result is always a valid index.
  const int cases[][2] = {{1, 0}, {2, 1}, {3, 2}, {0, 2}, {7, 2}, {-1, 2}, {255, 2}};
  for (const auto& c : cases) EXPECT_EQ(arena_map_row(c[0]), c[1]) << c[0];
  EXPECT_STREQ(arena_map_table[static_cast<std::size_t>(arena_map_row(0))].short_name, "Arena 4");
}

TEST(ArenaMaps, NamesMatchExactly) {
  const std::pair<const char*, bool> cases[] = {
      {"fightzone9", true}, {"fightzone5", true}, {"fightzone4", true},
      {"FightZone9", false}, {"fightzone8", false}, {"fightzone", false},
      {"fightzone99", false}, {"", false},
  };
  for (const auto& [name, arena] : cases) EXPECT_EQ(is_arena_map(name), arena) << name;
  // The view is 11 long and includes the zero after the name. It must not match, which shows that
  // the length counts and the comparison does not stop at the zero.
  EXPECT_FALSE(is_arena_map(std::string_view("fightzone9\0", 11)));
}

TEST(ArenaMatch, OnlyASpectatorInObserverModeOnAnArenaMapDuringTheMatch) {
  // Declared before the game, so it is destroyed after it.
  qm::test::FreshStatics statics;
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  EXPECT_FALSE(in_arena_match(game)) << "no game screen";
  qm::test::make_current(game, "Screen_OnGame",
                         [](CGame* g) { return std::make_unique<Screen_OnGame>(g); });
  // Fetched only after make_current, because before that there is no game screen to refer to.
  Screen_OnGame& screen = *get_game_screen();
  struct Case {
    std::uint8_t own_slot;
    std::uint8_t phase;
    bool observer;
    const char* map;
    bool in_match;
  };
  // Slot 0xFE marks a spectator, and phases 3 to 5 are the match. Each failing row breaks one
  // condition of a passing one: phase 2 or 6, observer mode off, a wrong capital, a map that is no
  // arena, a fighter's slot 0. The last row uses another valid arena, so only its slot 255 can
  // refuse it.
  const Case cases[] = {
      {0xFE, 2, true, "fightzone5", false},
      {0xFE, 3, true, "fightzone5", true},
      {0xFE, 4, true, "fightzone5", true},
      {0xFE, 5, true, "fightzone5", true},
      {0xFE, 6, true, "fightzone5", false},
      {0xFE, 4, false, "fightzone5", false},
      {0xFE, 4, true, "Fightzone5", false},
      {0xFE, 4, true, "middleland", false},
      {0, 4, true, "fightzone5", false},
      {255, 4, true, "fightzone9", false},
  };
  for (const Case& c : cases) {
    arena_state().room.own_slot = c.own_slot;
    arena_state().room.phase = c.phase;
    screen.observer_mode = c.observer ? 1 : 0;
    game.map_key = c.map;
    EXPECT_EQ(in_arena_match(game), c.in_match)
        << int(c.own_slot) << " phase " << int(c.phase) << " " << c.observer << " " << c.map;
  }
}

TEST(ArenaMatch, SpectatedFighterFallsBackToTheLivingThenTheOccupied) {
  struct Case {
    const char* what;
    ArenaState state;
    int wanted;
    int picked;
  };
  // The wanted slot is taken only if it is within the count, occupied and alive. Otherwise the
  // first living member wins, then the first occupied one, then -1. With all dead, wanting 2 still
  // gives 1, because the search starts again from the lowest slot. In "wanted empty" slot 0 is
  // flagged alive but unoccupied, so it is passed over for 2. A count of 9 is held to the four
  // slots that exist.
  const Case cases[] = {
      {"wanted alive", room_of(4, {{true, 0, true, "A"}, {true, 1, true, "B"}, {true, 1, true, "C"}}), 2, 2},
      {"wanted dead", room_of(4, {{true, 0, false, "A"}, {true, 1, true, "B"}, {true, 1, false, "C"}}), 2, 1},
      {"wanted empty", room_of(4, {{false, 0, true, ""}, {true, 1, false, "B"}, {true, 0, true, "C"}}), 0, 2},
      {"all dead", room_of(4, {{false, 0, false, ""}, {true, 1, false, "B"}, {true, 0, false, "C"}}), 2, 1},
      {"beyond the count", room_of(2, {{true, 0, true, "A"}, {true, 1, true, "B"}, {true, 1, true, "C"}}), 2, 0},
      {"negative wanted", room_of(2, {{true, 0, false, "A"}, {true, 1, true, "B"}}), -1, 1},
      {"count 0", room_of(0, {{true, 0, true, "A"}}), 0, -1},
      {"nobody", room_of(4, {}), 1, -1},
      {"count past four", room_of(9, {{false, 0, false, ""}, {false, 0, false, ""}, {false, 0, false, ""}, {true, 1, true, "D"}}), 7, 3},
  };
  for (const Case& c : cases) EXPECT_EQ(pick_spectated_fighter(c.state, c.wanted), c.picked) << c.what;
}

TEST(ArenaMatch, TeamNamesJoinTheOccupiedMembersInSlotOrder) {
  // Ghost has the right team but an unoccupied slot and is skipped; Bo is dead and still named,
  // since a team keeps its members when they fall.
  const ArenaState state = room_of(4, {{true, 1, true, "Ann"}, {true, 0, true, "Cy"}, {false, 1, true, "Ghost"}, {true, 1, false, "Bo"}});
  EXPECT_EQ(join_team_names(state, 1), "Ann & Bo");
  EXPECT_EQ(join_team_names(state, 0), "Cy");
  // C lies beyond the count of 2, so only B is joined although C's record is filled.
  EXPECT_EQ(join_team_names(room_of(2, {{true, 0, true, "A"}, {true, 1, true, "B"}, {true, 1, true, "C"}}), 1), "B");
  EXPECT_EQ(join_team_names(room_of(4, {}), 0), "");
  // An eleven-character name has to come back whole, without a lost or stray character at the end.
  EXPECT_EQ(join_team_names(room_of(1, {{true, 0, true, "Elevenchars"}}), 0), "Elevenchars");
}

TEST(ArenaMatch, WinnerIsTheTeamOfTheFirstWholeNameInTheResult) {
  struct Case {
    const char* what;
    ArenaState state;
    int team;
  };
  // A name counts only when it ends at the text's end or at the " & " between names. "First" goes
  // by slot, not by place in the text: with Bo in slot 0 and Ann in slot 1, "Ann & Bo" gives Bo's
  // team. In "Bob & Bo" the hit inside Bob is rejected and the search goes on to the second one.
  const Case cases[] = {
      {"An is only a prefix of Ann", room_of(2, {{true, 0, true, "An"}, {true, 1, true, "Ann"}}, "Ann & Bo"), 1},
      {"last name of the text", room_of(2, {{true, 0, true, "Bo"}, {true, 1, true, "Ann"}}, "Ann & Bo"), 0},
      {"name inside another", room_of(2, {{true, 0, true, "nn"}, {true, 1, true, "o"}}, "Ann & Bo"), -1},
      {"no delimiter", room_of(1, {{true, 1, true, "Ann"}}, "Ann&Bo"), -1},
      {"later whole occurrence", room_of(1, {{true, 1, true, "Bo"}}, "Bob & Bo"), 1},
      {"empty name", room_of(1, {{true, 0, true, ""}}, "Ann"), -1},
      {"empty text", room_of(1, {{true, 0, true, "Ann"}}, ""), -1},
      {"unoccupied", room_of(2, {{false, 0, true, "Ann"}, {true, 1, true, "Bo"}}, "Ann"), -1},
      {"single winner", room_of(2, {{true, 0, true, "Cy"}, {true, 1, true, "Dee"}}, "Dee"), 1},
  };
  for (const Case& c : cases) EXPECT_EQ(find_winner_team(c.state), c.team) << c.what;
}

}  // namespace
