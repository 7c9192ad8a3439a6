// Fishing, manufacturing, crafting, alchemy and farming notices on the game
// screen, and the fishing cast request.
#include "client/world/notify/crafting_notices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/effects/character/fishing_state.h"
#include "client/windows/items/item.h"
#include "client/windows/items/item_text_builder.h"
#include "client/windows/items/workbench_windows.h"
#include "tests/client/world/keys/keys_fixture.h"
#include "tests/client/world/notify/game_screen_notice_fixture.h"

namespace {

using qm::test::MessageBuilder;
using Strings = std::vector<std::string>;
namespace cn = crafting_notices;

// A built message starts with this four byte id, then the two byte sub code, so payload offsets in
// these tests count from the message start and the first field sits at 6.
constexpr std::uint32_t kNotify = 0x0FA314D0;
constexpr int kCraftingWindow = 25;

// Feeds notices straight to notify_crafting, without the dispatcher, and reads the outcome from
// the windows, the log lines, the sound requests and the fishing state. Player type 2 is set up
// front, so a success also requests the voice {0, 21, 0}.
class CraftingNoticeTest : public qm::test::GameScreenNoticeTest {
 protected:
  CraftingNoticeTest() { player().player_type = 2; }
  // The sub code goes in as an argument beside the message, so callers pass the same value here
  // and to MessageBuilder.
  void notice(std::uint16_t sub_code, const MessageBuilder& m) {
    notify_crafting(game, sub_code, reader(m));
  }
  void notice(std::uint16_t sub_code) { notice(sub_code, MessageBuilder(kNotify, sub_code)); }
  void notice16(std::uint16_t sub_code, std::uint16_t value) {
    notice(sub_code, MessageBuilder(kNotify, sub_code).u16(6, value));
  }
  DialogBox_Manufacture& manufacture() {
    return window<DialogBox_Manufacture>(kManufactureWindowId);
  }
  DialogBox_Alchemy& alchemy() { return window<DialogBox_Alchemy>(kAlchemyWindowId); }
  // Sets both halves of the fishing state. Without this, fishing_ended() could already hold before
  // the notice ran, and the tests would prove nothing.
  void start_fishing() {
    fishing::set_active(true);
    screen->using_skill = 1;
  }
  bool fishing_ended() const { return !fishing::is_active() && screen->using_skill == 0; }
};

TEST_F(CraftingNoticeTest, BiteChanceIsKeptBetween1And99) {
  // The value is clamped, not refused: 0 becomes 1 and 150 becomes 99. 0xFFFF also shows that the
  // field is read as unsigned, since a signed read would give -1 and end at 1 instead of 99.
  const std::pair<std::uint16_t, int> cases[] = {
      {0, 1}, {1, 1}, {42, 42}, {99, 99}, {100, 99}, {150, 99}, {0xFFFF, 99}};
  for (const auto& [sent, shown] : cases) {
    SCOPED_TRACE(sent);
    notice16(cn::kBiteChance, sent);
    EXPECT_EQ(fishing::catch_chance(), shown);
  }
}

TEST_F(CraftingNoticeTest, ABiteStartsFishingAndNamesTheFishByItsItem) {
  // The table is indexed by item id, so it has to be long enough for slot 700 before the trout is
  // put there. The other slots stay null.
  game.item_table.resize(7000);
  auto trout = std::make_unique<CItem>();
  trout->id = 700;
  trout->name = "Trout";
  game.item_table[700] = std::move(trout);
  // The text builder is a shared instance that is lent this game's table. The pointer is taken
  // back right after the notice, before the game that owns the table goes away.
  ItemTextBuilder::instance().set_item_table(&game.item_table);

  // The name sits at offset 8 in a field of 21 bytes, and the line that is posted has to name the
  // matching item.
  notice(cn::kFishBiting, MessageBuilder(kNotify, cn::kFishBiting).text(8, "Trout", 21));
  ItemTextBuilder::instance().set_item_table(nullptr);

  EXPECT_TRUE(fishing::is_active());
  EXPECT_TRUE(fishing::was_active());
  EXPECT_EQ(screen->using_skill, 1);
  EXPECT_EQ(lines(),
            (Strings{"Started to fish...", "A Trout is biting! Click the bobber to pull it out."}));
}

TEST_F(CraftingNoticeTest, ACatchEndsFishingWithTheSoundsAndTheVoice) {
  start_fishing();
  notice(cn::kFishCaught);
  EXPECT_TRUE(fishing_ended());
  EXPECT_EQ(lines(), (Strings{"You were successful on fishing!!! "}));
  // The list is compared in order: two effects first, then the voice. A catch has one effect more
  // than a crafting success, which requests only {2, 23, 5} before its voice.
  EXPECT_EQ(sounds(), (std::vector<Sound>{{2, 23, 5}, {2, 17, 5}, {0, 21, 0}}));
}

TEST_F(CraftingNoticeTest, TheVoiceFollowsThePlayerType) {
  // Types 1 and 3 share one voice, 4 and 6 the other. Types 0 and 7 lie outside both groups and
  // must leave the effect alone, with no voice after it.
  const std::pair<int, std::vector<Sound>> cases[] = {
      {1, {{0, 21, 0}}}, {3, {{0, 21, 0}}}, {4, {{0, 22, 0}}},
      {6, {{0, 22, 0}}}, {0, {}},           {7, {}}};
  for (const auto& [type, voice] : cases) {
    SCOPED_TRACE(type);
    player().player_type = static_cast<std::int16_t>(type);
    // Requests pile up in a shared manager, so without this the second case would also see the
    // sounds of the first.
    AudioManager::instance().clear_sound_requests();
    notice(cn::kCrafted);
    std::vector<Sound> expected{{2, 23, 5}};
    expected.insert(expected.end(), voice.begin(), voice.end());
    EXPECT_EQ(sounds(), expected);
  }
}

TEST_F(CraftingNoticeTest, FishingEndsWithTheLineOfItsReason) {
  // The reason picks a line only for kFishingStopped. An unknown reason such as 3 or 0xFFFF posts
  // nothing but must still end the fishing, or the player would stay stuck in the skill.
  struct Case {
    std::uint16_t sub_code;
    std::uint16_t reason;
    const char* text;  // null: silently
  } const cases[] = {
      {cn::kFishLost, 0, "You failed to fish..."},
      {cn::kFishingStopped, 0, "You can't fish anymore because you were disturbed!"},
      {cn::kFishingStopped, 1, "The other player took first the fish. What a pity it is!"},
      {cn::kFishingStopped, 2, "You can't fish anymore. The fish left!"},
      {cn::kFishingStopped, 3, nullptr},
      {cn::kFishingStopped, 0xFFFF, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.sub_code) + "/" + std::to_string(c.reason));
    // lines() is compared as a whole and the previous notice ended the fishing, so both the log
    // and the fishing state are set up again for each case.
    EventMessageLog::instance().clear();
    start_fishing();
    notice16(c.sub_code, c.reason);
    EXPECT_TRUE(fishing_ended());
    EXPECT_EQ(lines(), c.text != nullptr ? Strings{c.text} : Strings{});
  }
}

TEST_F(CraftingNoticeTest, ManufactureSuccessReopensTheWindowWithTheMadeValue) {
  // A first value up to 9999 is shown as sent. From 10000 on it carries a negative number as 10000
  // - sent: 10003 gives -3, 10000 gives 0 and 0xFFFF gives -55535.
  struct Case {
    std::uint16_t sent;
    int second;
  } const cases[] = {{500, 500}, {9999, 9999}, {10000, 0}, {10003, -3}, {0xFFFF, 10000 - 0xFFFF}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sent);
    // The second field, at offset 8, reaches result_value unchanged, whatever the first one holds.
    notice(cn::kManufactured, MessageBuilder(kNotify, cn::kManufactured).u16(6, c.sent).u16(8, 77));
    EXPECT_TRUE(windows().is_enabled(kManufactureWindowId));
    EXPECT_EQ(manufacture().type, 6);
    EXPECT_EQ(manufacture().first_value, 1);
    EXPECT_EQ(manufacture().second_value, c.second);
    EXPECT_EQ(manufacture().result_value, 77);
  }
  // Each of the five cases posts its own line, so only the newest is looked at.
  EXPECT_EQ(lines().back(), "Item manufacture success!");
}

// An open alchemy window takes the outcome in last_result, 1 for success and 2 for failure, in
// place of the manufacture window. The two outcomes differ in what they do to the latter: success
// closes it, failure does not touch it.
TEST_F(CraftingNoticeTest, WithTheAlchemyWindowOpenTheOutcomeGoesToIt) {
  open(kAlchemyWindowId);
  open(kManufactureWindowId);
  notice16(cn::kManufactured, 10003);
  EXPECT_EQ(alchemy().last_result, 1);
  EXPECT_FALSE(windows().is_enabled(kManufactureWindowId));

  // The success above closed this window. It is opened again so that the check after the failure
  // can tell "left open" from "already closed".
  open(kManufactureWindowId);
  notice(cn::kManufactureFailed);
  EXPECT_EQ(alchemy().last_result, 2);
  EXPECT_TRUE(windows().is_enabled(kManufactureWindowId));  // left as it was
  EXPECT_EQ(lines(), (Strings{"Item manufacture success!", "Failed on manufacturing item."}));
}

TEST_F(CraftingNoticeTest, ManufactureFailureReopensTheWindowEmpty) {
  notice(cn::kManufactureFailed);
  EXPECT_TRUE(windows().is_enabled(kManufactureWindowId));
  EXPECT_EQ(manufacture().type, 6);
  // first_value tells the outcomes apart in the reopened window: 0 here, 1 after a success, while
  // type is 6 in both.
  EXPECT_EQ(manufacture().first_value, 0);
  EXPECT_EQ(manufacture().second_value, 0);
  // The alchemy window is closed in this test, so its result keeps the initial 0.
  EXPECT_EQ(alchemy().last_result, 0);
  // A failure has no voice, even though the fixture's player type would get one on success.
  EXPECT_EQ(sounds(), (std::vector<Sound>{{2, 24, 5}}));
}

// The cost waits in pending_contribution_cost and is taken only once success is reported: 100 - 30
// leaves 70. Setting it to 0 afterwards keeps a repeated notice from charging again, so the second
// one takes nothing.
TEST_F(CraftingNoticeTest, CraftingSuccessPaysThePendingCost) {
  player().contribution = 100;
  game.pending_contribution_cost = 30;
  open(kCraftingWindow);
  notice(cn::kCrafted);
  EXPECT_EQ(player().contribution, 70);
  EXPECT_EQ(game.pending_contribution_cost, 0);
  EXPECT_FALSE(windows().is_enabled(kCraftingWindow));
  EXPECT_EQ(lines(), (Strings{"Item manufacture success!"}));

  notice(cn::kCrafted);  // nothing pending
  EXPECT_EQ(player().contribution, 70);
}

TEST_F(CraftingNoticeTest, CraftingFailureClearsTheCostAndNamesTheReason) {
  open(kAlchemyWindowId);
  // The reason is a full 32 bit value. 0x80000001 has 1 in its low half, so a read of only 16 bits
  // would wrongly show the material line. Reasons other than 1 and 2 get the general text.
  const std::pair<std::uint32_t, const char*> cases[] = {
      {1, "There is not enough material"},
      {2, "There is not enough Contribution Point"},
      {0, "Crafting failed"},
      {0x80000001u, "Crafting failed"}};
  for (const auto& [reason, text] : cases) {
    SCOPED_TRACE(reason);
    // The points and the cost are restored for each case, and last_result goes back to 0 so that
    // the 2 expected below must come from this notice.
    player().contribution = 100;
    game.pending_contribution_cost = 30;
    alchemy().last_result = 0;
    notice(cn::kCraftingFailed, MessageBuilder(kNotify, cn::kCraftingFailed).u32(6, reason));
    EXPECT_EQ(player().contribution, 100);
    EXPECT_EQ(game.pending_contribution_cost, 0);
    EXPECT_EQ(alchemy().last_result, 2);
    EXPECT_EQ(lines().back(), text);
  }
}

TEST_F(CraftingNoticeTest, AlchemyAndFarmingPostTheirLineAndResult) {
  // The farming notices must leave the alchemy result alone. It is reset to 0 before each case,
  // which is why 0 can mean "none" in this table.
  struct Case {
    std::uint16_t sub_code;
    const char* text;
    std::uint8_t result;  // 0: none
  } const cases[] = {
      {cn::kWrongIngredients, "Incorrect ingredients to mix the potion.", 2},
      {cn::kAlchemyTooLow, "Your alchemy level is too low to mix the potion.", 2},
      {cn::kMixFailed, "You failed on mixing a potion.", 2},
      {cn::kMixed, "You successfully mixed a potion!", 1},
      {cn::kFarmingExhausted, "You cannot farm any more.", 0},
      {cn::kFarmingSkillLow, "Farming is not possible with your current farming skill.", 0},
      {cn::kNotFarmland, "This is not an area to farm.", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sub_code);
    alchemy().last_result = 0;
    notice(c.sub_code);
    EXPECT_EQ(lines().back(), c.text);
    EXPECT_EQ(alchemy().last_result, c.result);
  }
}

// With no game screen up, the crafting notices must return without touching fishing, the pending
// cost, the log or the sounds.
TEST(CraftingNoticeOffTheGameScreen, ChangesNothing) {
  qm::test::FreshStatics statics;
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  CPlayer record;
  game.player = &record;
  game.pending_contribution_cost = 5;
  EventMessageLog::instance().clear();
  AudioManager::instance().clear_sound_requests();
  const std::uint16_t all[] = {2887, 2888, 2890, 2891, 2892, 2899, 2900, 2901,
                               2902, 2928, 2929, 2992, 2993, 2994, 3056, 3057};
  // Filling the message with ones makes its fields non-zero, so a handler that ran anyway would
  // show: the bite chance would read as 257 and end at 99, not stay at 1.
  const std::vector<std::uint8_t> message(64, 1);
  for (std::uint16_t sub_code : all) {
    notify_crafting(game, sub_code, NotifyReader(message.data(), message.size()));
  }
  // The record is declared after the game and so is destroyed before it. The pointer is cleared
  // first, so the game does not hold the address of a dead player.
  game.player = nullptr;
  EXPECT_FALSE(fishing::was_active());
  EXPECT_EQ(fishing::catch_chance(), 1);
  EXPECT_EQ(game.pending_contribution_cost, 5);
  EXPECT_EQ(EventMessageLog::instance().second()[EventMessageLog::kLinesPerList - 1].text, "");
  EXPECT_TRUE(AudioManager::instance().sound_requests().empty());
}

class FishingCastTest : public qm::test::KeysFixture {};

// The message is 27 bytes: the id at 0, the command at 4, the player's tile at 6 and 8, 13 zero
// bytes from 10 and the time stamp at 23. The tile is the player's own, 120 and 130, so the 140
// and 150 passed in must not appear there.
TEST_F(FishingCastTest, ACastSendsCommand2583FromThePlayersTile) {
  fishing::set_active(true);
  bool sent = false;
  const auto messages = sent_by(1, [&] { sent = game.fishing_attempt(140, 150); });
  ASSERT_TRUE(sent);
  ASSERT_EQ(messages.size(), 1u);
  const auto& m = messages[0];
  ASSERT_EQ(m.size(), 27u);
  // Multi-byte fields are sent low byte first. The top byte is widened to unsigned before the
  // shift by 24, since an int could be shifted into its sign bit.
  EXPECT_EQ(m[0] | (m[1] << 8) | (m[2] << 16) | (static_cast<std::uint32_t>(m[3]) << 24),
            0x0FA314DCu);
  EXPECT_EQ(m[4] | (m[5] << 8), 2583);
  EXPECT_EQ(m[6] | (m[7] << 8), 120);
  EXPECT_EQ(m[8] | (m[9] << 8), 130);
  EXPECT_EQ(std::vector<std::uint8_t>(m.begin() + 10, m.begin() + 23),
            std::vector<std::uint8_t>(13, 0));
  const std::uint32_t stamp =
      m[23] | (m[24] << 8) | (m[25] << 16) | (static_cast<std::uint32_t>(m[26]) << 24);
  // Only the low 32 bits of the clock travel in the message.
  EXPECT_EQ(stamp, static_cast<std::uint32_t>(now));
  EXPECT_TRUE(posted("Attempting to Fish...."));
  // Sending the request turns the bite off, so one bite cannot be answered twice.
  EXPECT_FALSE(fishing::is_active());
  ASSERT_FALSE(AudioManager::instance().sound_requests().empty());
  const SoundRequest& cast = AudioManager::instance().sound_requests().back();
  EXPECT_EQ(cast.category, 2);
  EXPECT_EQ(cast.sound_id, 14);
  EXPECT_EQ(cast.distance, 5);
}

// The pull goes out only for a click on the bobber the display drew lately,
// while a fish bites; any other click sends nothing and is not taken.
TEST_F(FishingCastTest, OnlyAClickOnTheShownBobberPulls) {
  constexpr int kBobberX = 400;
  constexpr int kBobberY = 300;
  struct Case {
    const char* what;
    bool biting;
    int dx;
    int dy;
    std::int64_t later_ms;
    bool pulls;
  };
  // The box is not centred on the anchor at 400, 300. Clicks at x 412 and y 308 still count, while
  // x 413 and y 283 do not, which fits a reach of 12 pixels around a point 4 above the anchor. The
  // time limit is inclusive: 250 ms passes, 251 does not.
  const Case cases[] = {
      {"on the bobber", true, 0, -4, 0, true},
      {"at the box's far corner", true, 12, 8, 0, true},
      {"13 px beside it", true, 13, -4, 0, false},
      {"13 px above the box", true, 0, -17, 0, false},
      {"250 ms after the last display", true, 0, -4, 250, true},
      {"251 ms after it", true, 0, -4, 251, false},
      {"no fish on the hook", false, 0, -4, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EventMessageLog::instance().clear();
    fishing::set_active(c.biting);
    fishing::set_bobber_anchor(kBobberX, kBobberY, static_cast<std::uint32_t>(now));
    // The clock belongs to the fixture. It is moved on for the click and put back after it, so a
    // late case does not shift the start of the next.
    const std::int64_t shown_at = now;
    now += c.later_ms;
    // Starts as the opposite of the expected answer, so the check fails if the handler never runs.
    bool pulled = !c.pulls;
    const auto sent = sent_by(c.pulls ? 1 : 0, [&] { pulled = cn::fishing_bobber_click_handler(game, kBobberX + c.dx, kBobberY + c.dy); });
    now = shown_at;
    EXPECT_EQ(pulled, c.pulls);
    const auto pulls = commands(sent, cn::kFishingCommand);
    ASSERT_EQ(pulls.size(), c.pulls ? 1u : 0u);
    EXPECT_EQ(posted("Attempting to Fish...."), c.pulls);
    if (c.pulls) {
      EXPECT_EQ(qm::test::u16_at(pulls[0], 6), 120) << "from the player's tile";
      EXPECT_EQ(qm::test::u16_at(pulls[0], 8), 130);
      EXPECT_FALSE(fishing::is_active()) << "the fish is pulled once";
    } else {
      // A refused click must not use up the bite: the fish stays on the hook, and a later click on
      // the bobber can still pull it.
      EXPECT_EQ(fishing::is_active(), c.biting);
    }
  }
}

// The cast armed by the fishing key needs no bobber: it always goes out.
TEST_F(FishingCastTest, TheArmedCastGoesOutWithoutABobber) {
  // This calls fishing_attempt directly. The tests for a bite and for the bobber's box belong to
  // the click handler, so they do not hold this cast back.
  fishing::reset();
  bool sent = false;
  const auto messages = sent_by(1, [&] { sent = game.fishing_attempt(3, 4); });
  EXPECT_TRUE(sent);
  EXPECT_EQ(commands(messages, cn::kFishingCommand).size(), 1u);
  EXPECT_TRUE(posted("Attempting to Fish...."));
}

}  // namespace
