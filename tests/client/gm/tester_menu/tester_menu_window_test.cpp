// Window 53's shell: the game-master gate, click regions and click-again
// keys, the tester command and map list messages, the map list it keeps.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "client/gm/tester_menu/tester_commands.h"
#include "tests/client/gm/tester_menu/tester_menu_fixture.h"
#include "tests/support/message_builder.h"

namespace qm::test {
namespace {

using TesterMenuWindowTest = TesterMenuFixture;

// The message has a fixed 69 bytes: the header, the player's position at 6 and 8, a zero at 10,
// then the operation at 11, two numbers at 15 and 19 and the text from 23. The text is cut to 41
// bytes, so even sixty letters end at byte 63 and leave zeros behind them.
TEST(TesterCommandBytes, EveryOperationFillsItsSlotsAndZeroesTheRest) {
  struct Case {
    std::int32_t operation;
    std::int32_t first;
    std::int32_t second;
    std::string text;
  };
  const std::vector<Case> cases = {
      {0, 0, 0, ""},  {1, 0, 0, ""},  {2, 0, 0, ""},  {3, 0, 0, ""},
      {4, 0, 0, ""},  {5, 0, 0, ""},  {6, 0, 0, ""},  {7, 150, 0, ""},
      {9, 0, 0, "huntzone1"}, {10, 0, 0, ""}, {11, 77, -3, "fightzone9"},
      {9, 0, 0, std::string(60, 'k')},
  };
  for (const Case& c : cases) {
    const auto m = tester_menu::tester_command(120, 130, c.operation, c.first, c.second, c.text);
    const Bytes b(m.begin(), m.end());
    ASSERT_EQ(b.size(), 69u);
    EXPECT_EQ(u32_at(b, 0), 0x0FA314DCu) << c.operation;
    EXPECT_EQ(u16_at(b, 4), 2678) << c.operation;
    EXPECT_EQ(u16_at(b, 6), 120);
    EXPECT_EQ(u16_at(b, 8), 130);
    EXPECT_EQ(b[10], 0);
    EXPECT_EQ(static_cast<std::int32_t>(u32_at(b, 11)), c.operation);
    EXPECT_EQ(static_cast<std::int32_t>(u32_at(b, 15)), c.first) << c.operation;
    EXPECT_EQ(static_cast<std::int32_t>(u32_at(b, 19)), c.second) << c.operation;
    const std::string kept = c.text.substr(0, 41);
    // Reading up to the first zero works because the kept text never fills the 46 bytes from
    // offset 23 to the end.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data() + 23)), kept) << c.operation;
    for (std::size_t i = 23 + kept.size(); i < 69; ++i) EXPECT_EQ(b[i], 0) << "byte " << i;
  }
}

// The request has the same id and position fields as the tester command but is 27 bytes long, and
// bytes 10 to 22 stay zero because it carries no operation or text.
TEST(TesterCommandBytes, TheMapListRequestIsTheShortCommonCommand) {
  const auto m = tester_menu::map_list_request(7, 9);
  const Bytes b(m.begin(), m.end());
  ASSERT_EQ(b.size(), 27u);
  EXPECT_EQ(u32_at(b, 0), 0x0FA314DCu);
  EXPECT_EQ(u16_at(b, 4), 2681);
  EXPECT_EQ(u16_at(b, 6), 7);
  EXPECT_EQ(u16_at(b, 8), 9);
  for (std::size_t i = 10; i < 23; ++i) EXPECT_EQ(b[i], 0) << "byte " << i;
}

// A count below 0 becomes 0 and one above 100 becomes 100, the number of name slots. Seven bytes
// cannot hold the two-byte count at offset 6, so that message is dropped and the old count of 5
// remains. A full message is 8 + 100 * 11 = 1108 bytes.
TEST_F(TesterMenuWindowTest, MapListCountsAreClampedAndShortListsReadAsZero) {
  struct Case {
    int count;
    std::size_t length;
    int expected;
  };
  for (const Case& c : {Case{-1, 1108, 0}, Case{0, 1108, 0}, Case{41, 1108, 41},
                        Case{150, 1108, 100}, Case{41, 30, 41}, Case{41, 7, 5}}) {
    // The 5 marks an untouched count: it tells a dropped message apart from one read as zero.
    tester().map_count = 5;
    MessageBuilder m(kNotifyId, 2667);
    m.i16(6, static_cast<std::int16_t>(c.count));
    for (int slot = 0; slot < 100; ++slot) m.text(8 + 11 * slot, "map" + std::to_string(slot), 11);
    m.length(c.length);
    tester().on_map_list(m.data(), m.size());
    EXPECT_EQ(tester().map_count, c.expected) << c.count << " in " << c.length << " bytes";
    // The first two slots end at 8 + 2 * 11 = 30, so they arrive whole and slot 2 starts where the
    // message stops. The count still says 41, and the names that did not arrive read as empty.
    if (c.length == 30) {
      EXPECT_STREQ(tester().map_names[1].data(), "map1");
      // The slot cut in two keeps only what arrived; the rest is zero.
      EXPECT_EQ(std::string(tester().map_names[2].data(), 3), std::string("\0\0\0", 3));
      EXPECT_EQ(tester().map_names[99][0], 0);
    }
  }
  // Null data is dropped whatever length is claimed, and the count left by the last case stands.
  tester().on_map_list(nullptr, 1108);
  EXPECT_EQ(tester().map_count, 5);
}

// An eleven-byte key leaves no room for a terminating zero in its slot, so the next name follows
// it at once, at 8 + 11 = 19. The reader has to stop at the slot's width and not at a zero.
TEST_F(TesterMenuWindowTest, AnElevenByteKeyFillsItsSlotWithoutSpillingIntoTheNext) {
  MessageBuilder m(kNotifyId, 2667);
  m.i16(6, 2);
  m.text(8, "abcdefghijk", 11);
  m.text(19, "next", 11).length(1108);
  tester().on_map_list(m.data(), m.size());
  // The length is given outright, so the comparison covers just the eleven key bytes.
  EXPECT_EQ(std::string(tester().map_names[0].data(), 11), "abcdefghijk");
  EXPECT_STREQ(tester().map_names[1].data(), "next");
}

// The right is checked on drawing and again on clicking. A draw closes the window silently, while
// a click also writes one line to the event log.
TEST_F(TesterMenuWindowTest, ANonGameMasterDrawClosesTheWindowAndAClickSaysWhy) {
  frame();
  EXPECT_TRUE(window_open(dialog_id::kTesterMenu));
  player().is_game_master = 0;
  frame();
  EXPECT_FALSE(window_open(dialog_id::kTesterMenu));

  dialogs().enable_dialog(dialog_id::kTesterMenu, 0, 0, 0, nullptr);
  // No frame is drawn after reopening, since that would close the window first and the click's own
  // check would not be reached. The click is reported as handled even though it is refused.
  EXPECT_TRUE(tester().on_click());
  EXPECT_FALSE(window_open(dialog_id::kTesterMenu));
  const auto lines = event_lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].text, "Tester Menu is for GMs only.");
  EXPECT_EQ(lines[0].colour, 10);
}

// Regions added after the window's own, as a tab's controls add theirs.
class TesterMenuKeysTest : public TesterMenuFixture {
 protected:
  // A confirming button: the second click on it in a row runs it.
  void confirming(const tester_menu::rect& r, const std::string& key) {
    // The key is captured by value because the region keeps the handler after this call has
    // returned.
    tester().add_hit(r, [this, key] {
      // previous_key holds what was armed before the current click. Comparing with it, and not
      // with armed_key, lets a click on another region disarm this button without knowing about
      // it.
      if (tester().previous_key == key) {
        confirmed.push_back(key);
      } else {
        tester().armed_key = key;
      }
    });
  }
  // Draws, adds the test's regions, then a click at (x, y).
  void click(int x, int y) {
    // The frame lays out the window's own regions first, so the test's regions come after them in
    // the list.
    frame(x, y);
    confirming({100, 300, 40, 20}, "A");
    confirming({200, 300, 40, 20}, "B");
    tester().add_hit({400, 300, 40, 20}, [this] { order.push_back(1); });
    tester().add_hit({420, 300, 40, 20}, [this] { order.push_back(2); });
    input()->feed_mouse_position(x, y);
    tester().on_click();
  }
  std::vector<std::string> confirmed;
  std::vector<int> order;
};

// The regions span x 400 to 440 and 420 to 460. Both cover 430, where the second one added wins,
// while 410 lies in the first alone.
TEST_F(TesterMenuKeysTest, TheLaterOfTwoOverlappingRegionsWins) {
  click(430, 310);
  click(410, 310);
  EXPECT_EQ(order, (std::vector<int>{2, 1}));
}

TEST_F(TesterMenuKeysTest, EmptySpaceKeepsTheArmedKey) {
  click(110, 310);
  EXPECT_EQ(tester().armed_key, "A");
  click(300, 420);  // window space without a region
  EXPECT_EQ(tester().armed_key, "A");
  click(110, 310);
  EXPECT_EQ(confirmed, (std::vector<std::string>{"A"}));
}

// Arming B replaces A, so the third click finds B as the previous key and only arms A again. The
// fourth is the second A in a row and runs it.
TEST_F(TesterMenuKeysTest, AThenBThenAAsksAgain) {
  click(110, 310);
  click(210, 310);
  click(110, 310);
  EXPECT_TRUE(confirmed.empty());
  EXPECT_EQ(tester().armed_key, "A");
  click(110, 310);
  EXPECT_EQ(confirmed, (std::vector<std::string>{"A"}));
}

TEST_F(TesterMenuWindowTest, TheTeleportTabAsksForTheMapListOnce) {
  frame();
  // The close button, then the nine tabs in bar order.
  ASSERT_GE(tester().hit_regions.size(), 10u);
  // Region 0 is the close button, so region n + 1 belongs to tab n: 4 is the teleport tab, number
  // 3, and 1 is the first tab.
  const auto teleport = tester().hit_regions[4].area;
  const auto character = tester().hit_regions[1].area;
  // The tab is opened, left and opened again. The second visit must send nothing, which
  // map_list_requested remembers.
  const auto sent = sent_by(1, [&] {
    tap(teleport.x + teleport.w / 2, teleport.y + teleport.h / 2);
    tap(character.x + character.w / 2, character.y + character.h / 2);
    tap(teleport.x + teleport.w / 2, teleport.y + teleport.h / 2);
  });
  const auto requests = commands(sent, 2681);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].size(), 27u);
  EXPECT_EQ(u16_at(requests[0], 6), player().x);
  EXPECT_EQ(tester().current_tab, 3);
  EXPECT_TRUE(tester().map_list_requested);
}

// The centre is taken over the space above the HUD: (800 - 640) / 2 = 80 across and (600 - 53 -
// 446) / 2 = 50 down, rounded towards zero.
TEST_F(TesterMenuWindowTest, OpeningCentresTheWindowAboveTheHudAndTakesTheLevel) {
  EXPECT_EQ(tester().x, kLeft);
  EXPECT_EQ(tester().y, kTop);
  EXPECT_EQ(tester().level_value, 42);
  // Pushed below the HUD, it is lifted 2 pixels above the reserve.
  tester().y = 400;
  frame();
  // The lowest allowed top is 99: the screen height less the reserve, the 2-pixel gap and the
  // window's height.
  EXPECT_EQ(tester().y, 600 - 53 - 2 - 446);
}

TEST_F(TesterMenuWindowTest, AShortGameMasterReplyIsDroppedAndNothingIsKept) {
  MessageBuilder m(0x1E000002, 21);
  // The lengths run from nothing through a cut header to 14 bytes, the offset at which the players
  // replies begin their first field. None of them carries enough to act on, and the null pointer
  // is passed with length 0.
  for (const std::size_t length : {0, 5, 6, 13, 14}) {
    m.length(length);
    tester().handle_gm_reply(length == 0 ? nullptr : m.data(), length);
    tester().handle_map_editor_reply(m.data(), length);
  }
  EXPECT_EQ(tester().map_count, 0);
  EXPECT_TRUE(event_lines().empty());
}

}  // namespace
}  // namespace qm::test
