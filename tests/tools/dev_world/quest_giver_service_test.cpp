// The development world's quest giver: "/dev quest" brings the giver's offer
// (three quests, one timed reward, two speech lines), accepting fills a quest
// slot and the quest list, asking again reports the quest done, a reward
// choice hands it in and the window's closing is recorded; the client's own
// message entry fills its quest table from those answers.
#include "tools/dev_world/quest_giver_service.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "client/net/messages.h"
#include "client/windows/npc/dialog_box_npc_talk.h"
#include "client/windows/quests/quest_giver_offer.h"
#include "client/world/chat/chat_messages.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/tools/dev_world/client_in_world.h"
#include "tests/tools/dev_world/game_test_world.h"

namespace {

namespace dw = qm::dev_world;
namespace net = qm::shared::net;
using dw::Bytes;

// The 16-bit number that follows the 4-byte message id. Neither this nor the next helper checks
// the length, so a message must be long enough for the offset read.
int sub_code(const Bytes& m) { return net::get_u16(m.data() + 4); }
// Goes through int16_t so that the sign survives: bytes FF FF read as -1, not 65535.
int i16_at(const Bytes& m, std::size_t at) { return static_cast<std::int16_t>(net::get_u16(m.data() + at)); }

// As the quest giver window sends it: the player's tile (32, 40) in the
// short fields, the giver and its choice in the first two long values.
Bytes command(std::uint16_t number, std::int32_t a, std::int32_t b) {
  Bytes m(net::kCommonCommandSize);
  // The builder runs first, with zeros for the two long values, and the lines below then write
  // them in place. In the other order it could overwrite them.
  make_common_command(m.data(), number, 32, 40, 0, 0);
  net::put_u32(m.data() + 11, static_cast<std::uint32_t>(a));
  net::put_u32(m.data() + 15, static_cast<std::uint32_t>(b));
  return m;
}

// Stands in for the client's item table, so the offer can be read without a running game. An id it
// does not know gives null.
const char* demo_names(std::int32_t id) {
  if (id == dw::kDemoSword) return "Long Sword";
  if (id == dw::kDemoPotion) return "Healing Potion";
  return nullptr;
}

// Every character is 6 wide, so line breaks do not depend on a font: a width of 65 fits 65 / 6 =
// 10 characters, or the whole text if it is shorter.
class FixedMeasure final : public TextMeasure {
 public:
  int width(const std::string& text) const override { return static_cast<int>(text.size()) * 6; }
  int fit(const std::string& text, int max_width) const override {
    return std::min(static_cast<int>(text.size()), max_width / 6);
  }
};

// Runs the client's own offer loader on the world's message, so that a disagreement about the
// layout between the two sides shows up here.
QuestGiverOffer read_offer(const Bytes& m, const ItemNameLookup& names) {
  QuestGiverOffer offer;
  load_quest_offer(offer, m.data(), m.size(), names, FixedMeasure{});
  return offer;
}

class DevQuests : public ::testing::Test {
 protected:
  // The body runs after both members are built, so the map is ready, and the connection's figures
  // are replaced by those placed round tile (20, 20).
  DevQuests() { conn.npcs = dw::place_npcs(world.map, {20, 20}); }
  dw::Reply send(const Bytes& m) { return world.service.handle(conn, m, 1000); }
  dw::Reply chat(const std::string& line) { return send(make_chat_plain(20, 20, conn.character, line)); }
  // The object id is looked up by the figure's type, not written down, since it depends on the
  // placing. With no giver it returns 0, which the first test rules out.
  std::uint16_t giver() const {
    for (const dw::NpcPlace& npc : conn.npcs) {
      if (dw::kDemoNpcKinds[npc.kind].npc_type == dw::kQuestGiverNpcType) return npc.object_id;
    }
    return 0;
  }
  const std::string& last_record() const { return world.record.lines().back(); }

  dw::test_world::GameWorld world;
  dw::GameConnection conn = dw::test_world::alba_in_map(20, 20);
};

TEST_F(DevQuests, TheChatLineBringsTheGiversOfferAndIsNotEchoed) {
  ASSERT_NE(giver(), 0) << "the quest giver stands in the field";
  const dw::Reply reply = chat(std::string(dw::kQuestLine));
  ASSERT_EQ(reply.messages.size(), 1u) << "no chat echo";
  const Bytes& m = reply.messages[0];
  EXPECT_EQ(net::get_u32(m.data()), net::kMsgNotify);
  EXPECT_EQ(sub_code(m), 3077);
  // rfind from position 0 is a test for a prefix; the rest of the line is left open.
  EXPECT_EQ(last_record().rfind("dev quest offer", 0), 0u) << last_record();

  const QuestGiverOffer offer = read_offer(m, demo_names);
  EXPECT_EQ(offer.giver_id, giver());
  EXPECT_EQ(offer.state, 0);
  EXPECT_EQ(offer.cooldown_seconds, 0);
  ASSERT_EQ(offer.quest_count, dw::kDemoQuestCount);
  EXPECT_EQ(offer.speech_lines.size(), 2u);
  int fragile = 0;
  for (int i = 0; i < offer.quest_count; ++i) {
    const QuestGiverQuest& q = offer.quests[static_cast<std::size_t>(i)];
    // Quest ids count from 1 and the array from 0, so quests[1] below is quest 2, the one the
    // later tests accept.
    EXPECT_EQ(q.id, i + 1);
    EXPECT_FALSE(q.name.empty());
    EXPECT_FALSE(q.description_lines.empty());
    // Adds up the flag over all rewards of all quests: the total of 1 shows that just one is
    // timed, and the checks below place it as quest 2's second reward.
    for (const QuestReward& r : q.rewards) fragile += r.fragile;
  }
  EXPECT_EQ(fragile, 1);
  EXPECT_EQ(offer.quests[1].rewards[1].display_text, "Timed Long Sword");
  EXPECT_EQ(offer.quests[1].rewards[1].detail, "7 days");
  // at() throws on an empty list, which fails the test instead of reading past the end.
  EXPECT_EQ(offer.quests[1].objectives.at(0).name, "Healing Potion");
}

TEST_F(DevQuests, WithoutAGiverInTheFieldNothingIsOffered) {
  // Takes away the figures that the fixture's constructor placed, leaving the chat line with no
  // giver to find.
  conn.npcs.clear();
  EXPECT_TRUE(chat(std::string(dw::kQuestLine)).messages.empty());
  EXPECT_EQ(last_record(), "dev quest: no giver in the field");
}

TEST_F(DevQuests, AcceptingFillsASlotAndTheQuestList) {
  // The giver's id is narrowed to a signed 16-bit value and then widened, so an id above 32767
  // goes out negative: 40000 is sent as -25536. The world has to match it in that form.
  const dw::Reply reply = send(command(dw::kCmdAcceptQuest, static_cast<std::int16_t>(giver()), 2));
  ASSERT_EQ(reply.messages.size(), 2u);
  const Bytes& slot = reply.messages[0];
  ASSERT_EQ(sub_code(slot), 2918);
  // The size is asserted before the fields are read at fixed offsets up to byte 22.
  ASSERT_EQ(slot.size(), 47u);
  EXPECT_EQ(i16_at(slot, 12), dw::kDemoQuestTarget);
  EXPECT_EQ(i16_at(slot, 14), 3) << "the quest's goal";
  // Slots are numbered from 1 in the message; the client test below finds this first one at
  // quest_slots[0].
  EXPECT_EQ(i16_at(slot, 20), 1) << "the first slot";
  EXPECT_EQ(i16_at(slot, 22), 0) << "not completed";
  const Bytes& list = reply.messages[1];
  ASSERT_EQ(sub_code(list), 3080);
  // Seven bytes of head, the last of them the count of quests, and then 184 bytes for the one
  // entry.
  ASSERT_EQ(list.size(), 7u + 184u);
  EXPECT_EQ(list[6], 1);
  EXPECT_EQ(i16_at(list, 8), 2);
  EXPECT_EQ(last_record(), "quest 2747 quest 2 slot 1");
}

TEST_F(DevQuests, RefusedAcceptsSendNothing) {
  const auto g = static_cast<std::int16_t>(giver());
  Bytes long_form(net::kLongCommandSize);
  make_long_common_command(long_form.data(), dw::kCmdAcceptQuest, g, 1, 0, 0, 0, 0, "", 0);
  struct Case {
    const char* what;
    Bytes message;
    // Only the start of the line is compared, because the giver's id in the first case is not
    // known until the test runs.
    const char* record;
  } cases[] = {
      {"another giver", command(dw::kCmdAcceptQuest, static_cast<std::int16_t>(g + 1), 1), "quest 2747 refused: for giver "},
      {"an unknown quest", command(dw::kCmdAcceptQuest, g, 9), "quest 2747 refused: no quest 9"},
      {"the long form", long_form, "quest 2747 refused: of 69 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(send(c.message).messages.empty());
    EXPECT_EQ(last_record().rfind(c.record, 0), 0u) << last_record();
  }
  // The first accept after the refusals succeeds, so none of them left a quest behind. Quest 3 is
  // a valid id and is refused only because quest 1 is held.
  ASSERT_EQ(send(command(dw::kCmdAcceptQuest, g, 1)).messages.size(), 2u);
  EXPECT_TRUE(send(command(dw::kCmdAcceptQuest, g, 3)).messages.empty()) << "one quest per giver";
  EXPECT_EQ(last_record(), "quest 2747 refused: quest 1 is taken");
}

TEST_F(DevQuests, AskedAgainTheQuestIsDoneAndARewardHandsItIn) {
  const auto g = static_cast<std::int16_t>(giver());
  // Copied into a value of its own, since the reply it comes from is gone at the end of the
  // statement.
  const Bytes early = send(command(dw::kCmdChooseReward, g, 0)).messages.at(0);
  EXPECT_EQ(sub_code(early), 2921);
  EXPECT_EQ(i16_at(early, 8), 0) << "nothing to claim yet";

  send(command(dw::kCmdAcceptQuest, g, 2));
  // The demo quest needs no play: asking the giver again while it is held is what completes it.
  // This step must come between the accept and the reward, or the claim gets 0 as above.
  const dw::Reply again = chat(std::string(dw::kQuestLine));
  ASSERT_EQ(again.messages.size(), 2u);
  const QuestGiverOffer offer = read_offer(again.messages[0], demo_names);
  EXPECT_EQ(offer.state, 2);
  // The index counts from 0, so 1 means quest 2; the progress text has the goal of 3 that the slot
  // carried when it was accepted.
  EXPECT_EQ(offer.active_index, 1);
  EXPECT_EQ(offer.progress_text, "Progress: 3 / 3");
  EXPECT_EQ(sub_code(again.messages[1]), 2918);
  EXPECT_EQ(i16_at(again.messages[1], 22), 1) << "the slot shows it completed";

  const dw::Reply reward = send(command(dw::kCmdChooseReward, g, 1));
  ASSERT_EQ(reward.messages.size(), 2u);
  const Bytes& result = reward.messages[0];
  ASSERT_EQ(sub_code(result), 2921);
  ASSERT_EQ(result.size(), 60u);
  EXPECT_EQ(i16_at(result, 8), 1);
  // The text starts at byte 14 of the 60 and is read up to its zero. Reward 1 is the second in the
  // list, the timed sword.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(result.data() + 14)), "Timed Long Sword (7 days)");
  EXPECT_EQ(reward.messages[1][6], 0) << "the quest list is empty again";
  EXPECT_EQ(last_record(), "quest 2748 quest 2 reward 1");
  // A quest id of 0 is the free state, reached again once the reward is handed over.
  EXPECT_EQ(conn.quest_giver.quest_id, 0);
}

TEST_F(DevQuests, ClosingIsRecordedAndOtherCommandsStayUnhandled) {
  EXPECT_TRUE(send(command(dw::kCmdQuestWindowClosed, static_cast<std::int16_t>(giver()), 0)).messages.empty());
  EXPECT_EQ(last_record(), "quest 2778 closed " + std::to_string(giver()));
  EXPECT_EQ(dw::common_command_number(command(4242, 0, 0)), 4242);
  // The number takes bytes 4 and 5, so a message of five bytes has none to give and the result is
  // empty.
  EXPECT_FALSE(dw::common_command_number(Bytes(5, 0)));

  const std::size_t before = world.record.lines().size();
  EXPECT_TRUE(send(command(4242, 0, 0)).messages.empty());
  // Exactly one line is added for a command outside the quests, and it is the general one for an
  // unhandled message.
  ASSERT_EQ(world.record.lines().size(), before + 1);
  EXPECT_NE(last_record().find("0x0FA314DC"), std::string::npos) << last_record();
}

// Joins both ends without a network: a request goes to the world's service, and its answers go
// straight into the client's message entry, so the tests can look at the client's own state.
class ClientQuests : public dw::test_world::ClientWithBag {
 protected:
  std::vector<Bytes> deliver(const Bytes& request) {
    const dw::Reply reply = service->handle(connection, request, 0);
    EXPECT_FALSE(reply.close);
    // The answers are handed over in the order the service gave them, as a connection would
    // deliver them.
    for (const Bytes& answer : reply.messages) game.on_game_message(answer.size(), answer.data());
    return reply.messages;
  }
  std::int16_t giver() const {
    for (const dw::NpcPlace& npc : connection.npcs) {
      if (dw::kDemoNpcKinds[npc.kind].npc_type == dw::kQuestGiverNpcType) return static_cast<std::int16_t>(npc.object_id);
    }
    return 0;
  }
  std::vector<std::uint8_t> chat(const std::string& line) {
    return make_chat_plain(static_cast<std::int16_t>(connection.tile_x), static_cast<std::int16_t>(connection.tile_y),
                           "Alba", line);
  }
};

TEST_F(ClientQuests, TheGameNamesTheTimedRewardAndFillsItsQuestTable) {
  ASSERT_NE(giver(), 0);
  const std::vector<Bytes> offer_messages = deliver(chat(std::string(dw::kQuestLine)));
  ASSERT_EQ(offer_messages.size(), 1u);
  // Here the names come from the game's own item table, not from demo_names, so the timed label
  // depends on the client knowing the item.
  const QuestGiverOffer offer = read_offer(offer_messages[0], game_item_names(game));
  const QuestReward& timed = offer.quests[1].rewards[1];
  EXPECT_EQ(timed.fragile, 1) << "the client's item table knows the sword";
  EXPECT_EQ(compose_reward_label(timed.display_text, timed.detail), "Timed Long Sword (7 days)");

  Screen_OnGame& screen = *get_game_screen();
  deliver(command(dw::kCmdAcceptQuest, giver(), 2));
  EXPECT_EQ(screen.quest_slots[0].in_use, 1);
  EXPECT_EQ(screen.quest_count, 1);
  ASSERT_EQ(game.quest_tracker.entries().size(), 1u);
  EXPECT_EQ(game.quest_tracker.entries()[0].title, "Potion Run");

  // Asking again completes the quest on the world's side, and the slot message in that answer must
  // mark the client's slot as well.
  deliver(chat(std::string(dw::kQuestLine)));
  EXPECT_EQ(screen.quest_slots[0].completed, 1);
  // Handing in must clear three places that the client keeps apart: the slot, the quest count and
  // the tracker's entries.
  deliver(command(dw::kCmdChooseReward, giver(), 0));
  EXPECT_EQ(screen.quest_slots[0].in_use, 0) << "the handed-in quest leaves its slot";
  EXPECT_EQ(screen.quest_count, 0);
  EXPECT_TRUE(game.quest_tracker.entries().empty());

  // The reward shows in the talk window: the world's text, then the prize.
  ASSERT_TRUE(screen.dialogs()->is_enabled(DialogBox_NpcTalk::kId));
  // A line that was never written is null, so this is asserted before the text is read.
  ASSERT_NE(screen.npc_talk_lines[0], nullptr) << "the reward text was written with the world";
  EXPECT_EQ(screen.npc_talk_lines[0]->text, "Quest complete");
  // The prize may stand on any line after the text, so all are searched for the prefix and the
  // unwritten ones skipped.
  bool prize_shown = false;
  for (const auto& line : screen.npc_talk_lines) {
    if (line != nullptr && line->text.rfind("Prize: ", 0) == 0) prize_shown = true;
  }
  EXPECT_TRUE(prize_shown);
}

}  // namespace
