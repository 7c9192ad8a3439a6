// The profile card through the game service: the own card and Bram's in the
// hall read with the client's own record reader, a save that the next
// request returns, and frames and styles bought with the card's coins.
#include "tools/dev_world/profile_card_service.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "client/windows/profile/profile_card_record.h"
#include "client/world/chat/chat_messages.h"
#include "tests/support/message_builder.h"
#include "tests/tools/dev_world/game_test_world.h"
#include "tools/dev_world/city_hall_visit.h"

namespace {

namespace dw = qm::dev_world;
namespace net = qm::shared::net;
namespace card = profile_card;
using dw::Bytes;
using namespace dw::test_world;

// A zero-filled command of the fixed size: the message id at byte 0, the command number at 4, and
// two long values at 11 and 15. A negative value keeps its bit pattern through the unsigned cast,
// so a target of -1 can be sent as well.
Bytes command(std::uint16_t number, std::int32_t first, std::int32_t second = 0) {
  Bytes m(net::kCommonCommandSize, 0);
  net::put_u32(m.data(), net::kMsgCommonCommand);
  net::put_u16(m.data() + 4, number);
  net::put_u32(m.data() + 11, static_cast<std::uint32_t>(first));
  net::put_u32(m.data() + 15, static_cast<std::uint32_t>(second));
  return m;
}

// Copies what the client's own builder makes into a resizable buffer, so that a test can overwrite
// or resize a well-formed save before sending it.
Bytes save_message(std::uint16_t flags, const std::array<std::int32_t, 3>& showcase, const std::string& phrase) {
  const auto m = card::make_card_save(flags, showcase, phrase);
  return Bytes(m.begin(), m.end());
}

card::RecordBytes record_of(const Bytes& message) { return card::record_from_message(message.data(), message.size()); }

// Each test gets a fresh world and connection. Within one test the connection keeps what earlier
// messages changed, so the order of the sends matters.
class ProfileCard : public ::testing::Test {
 protected:
  dw::Reply send(const Bytes& message) { return world.service.handle(conn, message, 1000); }
  // The one card record the request answers with.
  card::RecordBytes request(std::int32_t target) {
    const dw::Reply reply = send(command(dw::kCmdCardRequest, target));
    EXPECT_EQ(reply.messages.size(), 1u);
    // EXPECT_EQ does not stop the test, so an empty reply must leave here before the first message
    // is read; the caller then sees a default record fail its own checks.
    if (reply.messages.empty()) return {};
    EXPECT_EQ(id_of(reply.messages[0]), net::kMsgNotify);
    EXPECT_EQ(type_of(reply.messages[0]), dw::kCardNotice);
    EXPECT_EQ(reply.messages[0].size(), card::kRecordSize);
    return record_of(reply.messages[0]);
  }
  // Reads the newest line by copy. At least one line must have been recorded, so it is called
  // after a message that writes one.
  std::string last_record() const { return world.record.lines().back(); }

  GameWorld world;
  dw::GameConnection conn = alba_in_map(20, 20);
};

// Target 0 asks for the player's own card. Expected values come from the connection or the demo
// constants where these exist, so that a change of the demo data moves both sides together.
TEST_F(ProfileCard, TheOwnCardCarriesThePlayerTheWornGearAndTheUnlockTable) {
  const card::RecordBytes bytes = request(0);
  EXPECT_EQ(last_record(), "card request 0");
  const card::CardRecord r(bytes);
  EXPECT_TRUE(r.own());
  EXPECT_EQ(r.player_id(), dw::kPlayerObjectId);
  EXPECT_EQ(r.flags(), card::kInitialVisibility);
  EXPECT_EQ(r.level(), dw::kDemoLevel);
  EXPECT_EQ(r.achievement_points(), dw::achievement_points(conn.achievements));
  EXPECT_EQ(r.achievements_total(), static_cast<std::int16_t>(conn.achievements.list.size()));
  EXPECT_EQ(r.weapon_name(), "Long Sword") << "the sword the bag wears";
  EXPECT_GT(r.created(), 0);
  EXPECT_GT(r.played_minutes(), 0);
  EXPECT_EQ(r.frame(), 0);
  EXPECT_EQ(r.style(), 0);
  EXPECT_EQ(r.coins(), dw::kDemoCardCoins);

  // The worn helm, sword and torch in their card slots; the shield is not worn.
  EXPECT_EQ(r.equipment(0).item_id, dw::kDemoHelm);
  EXPECT_EQ(r.equipment(9).item_id, dw::kDemoSword);
  EXPECT_EQ(r.equipment(12).item_id, dw::kDemoFireTorch);
  EXPECT_EQ(r.equipment(10).item_id, 0);
  EXPECT_EQ(r.attributes(9).durability, 900) << "the sword as worn down as the bag has it";
  EXPECT_EQ(r.attributes(9).bytes[0], 16) << "its fire damage, as the item data notice has it";

  // The same bytes are read twice, through the record's accessors and as the client's flat unlock
  // table, and both must agree with the world's demo table.
  const card::UnlockTable table = card::unlock_table_from(bytes);
  const dw::CardUnlockTable demo = dw::demo_card_unlocks();
  // These gather whether the demo table holds each sort of entry: a price within the starting
  // coins, one beyond them, one for points, and the slime achievement. Without all four, other
  // tests here would lose the case they rely on.
  bool cheap = false;
  bool dear = false;
  bool points = false;
  bool achievement = false;
  for (int kind = 0; kind < 2; ++kind) {
    for (int i = 0; i < 8; ++i) {
      const dw::CardUnlockEntry& e = (kind == 0 ? demo.frames : demo.styles)[static_cast<std::size_t>(i)];
      EXPECT_EQ(r.unlock_kind(kind, i), e.kind);
      EXPECT_EQ(r.unlock_value(kind, i), e.value);
      // The flat table holds the eight frames first and then the eight styles, so style 5 (kind 1,
      // i 5) sits at index 8 * 1 + 5 = 13.
      EXPECT_EQ(table.kinds[static_cast<std::size_t>(8 * kind + i)], e.kind);
      cheap |= e.kind == dw::kCardByCoins && e.value <= dw::kDemoCardCoins;
      dear |= e.kind == dw::kCardByCoins && e.value > dw::kDemoCardCoins;
      points |= e.kind == dw::kCardByPoints;
      achievement |= e.kind == dw::kCardByAchievement && e.value == dw::kSlimeAchievementId;
    }
  }
  EXPECT_TRUE(cheap && dear && points && achievement);
  // Frame 4 needs 50 points, which the completed demo achievements give; the
  // slime hunter's frame 3 waits for its achievement.
  EXPECT_EQ(r.unlocked_frames(), 0x01 | 0x10);
  // Bit n stands for entry n: 0x01 is style 0 and 0x20 is style 5, the one that points unlock.
  EXPECT_EQ(r.unlocked_styles(), 0x01 | 0x20);
}

TEST_F(ProfileCard, AnAchievementCompletedUnlocksItsFrameAndStyle) {
  // Completes the achievement directly on the connection. The unlock bits must follow from it at
  // the next request, with no message in between.
  for (dw::DemoAchievement& a : conn.achievements.list) {
    if (a.id == dw::kSlimeAchievementId) a.completed = true;
  }
  const card::RecordBytes bytes = request(0);
  const card::CardRecord r(bytes);
  // Bit 3 is frame 3 and, below, bit 2 is style 2. Masking leaves the entries unlocked by points
  // out of the check.
  EXPECT_NE(r.unlocked_frames() & 0x08, 0);
  EXPECT_NE(r.unlocked_styles() & 0x04, 0);
}

// The same request is sent twice, before and after the chat line that moves the player into the
// hall; only the second may bring a card.
TEST_F(ProfileCard, BramsCardIsShownInTheHallAndAnyOtherIdIsRefused) {
  EXPECT_TRUE(send(command(dw::kCmdCardRequest, dw::kHallGuestObjectId)).messages.empty())
      << "Bram is not beside the player outside the hall";
  EXPECT_EQ(last_record(), "card refused 902");

  // The reply is not looked at. What counts is the change to the connection, which makes the next
  // request valid.
  send(make_chat_plain(20, 20, conn.character, "/dev cityhall"));
  const card::RecordBytes bytes = request(dw::kHallGuestObjectId);
  EXPECT_EQ(world.record.lines().back(), "card request 902");
  const card::CardRecord r(bytes);
  EXPECT_FALSE(r.own());
  EXPECT_EQ(r.player_id(), dw::kHallGuestObjectId);
  EXPECT_GT(r.level(), 0);
  EXPECT_FALSE(r.phrase().empty());
  EXPECT_GT(r.showcase(0), 0);
  EXPECT_GT(r.showcase(1), 0);
  for (int slot = 0; slot < 3; ++slot) {
    const std::int32_t id = r.showcase(slot);
    if (id == 0) continue;
    EXPECT_TRUE(std::any_of(conn.achievements.list.begin(), conn.achievements.list.end(),
                            [&](const dw::DemoAchievement& a) { return a.id == id; }))
        << "showcase " << id << " is a demo achievement";
  }
  EXPECT_NE(r.frame(), 0);
  EXPECT_NE(r.style(), 0);
  // Empty slots are passed over, and the count afterwards keeps the loop from passing on a card
  // with no gear at all.
  int worn = 0;
  for (int slot = 0; slot < card::kEquipmentSlots; ++slot) {
    const card::EquipmentSlot e = r.equipment(slot);
    if (e.item_id <= 0) continue;
    ++worn;
    EXPECT_FALSE(dw::demo_item_terms(e.item_id).name.empty()) << "item " << e.item_id << " is in the item table";
  }
  EXPECT_GE(worn, 3);

  // Ids on either side of the valid ones: 901 is one below Bram's 902, and -1 shows that the id is
  // read and recorded as signed.
  for (const std::int32_t other : {5, 901, -1}) {
    SCOPED_TRACE(other);
    EXPECT_TRUE(send(command(dw::kCmdCardRequest, other)).messages.empty());
    EXPECT_EQ(last_record(), "card refused " + std::to_string(other));
  }
  Bytes short_request = command(dw::kCmdCardRequest, 0);
  // Fifteen bytes still hold the whole target, at 11 to 14, and lose only the second value. The
  // request is refused for its size, although its target of 0 would be valid.
  short_request.resize(15);
  EXPECT_TRUE(send(short_request).messages.empty());
  EXPECT_EQ(last_record(), "card request refused: 15 bytes");
}

TEST_F(ProfileCard, ASaveIsWhatTheNextOwnRequestReturns) {
  // Frame 4 is unlocked by points; style 5 likewise.
  EXPECT_TRUE(send(command(dw::kCmdCardChoice, 4, 5)).messages.empty());
  // The choice and the save are separate messages that meet on the connection: the save's record
  // line names the frame and style chosen before it. The 0 in the middle of the showcase must come
  // back in its place, not be closed up.
  EXPECT_TRUE(send(save_message(0x1FFF, {3, 0, 7}, "Onward, always.")).messages.empty());
  EXPECT_EQ(last_record(), "card save frame 4 style 5 flags 0x1FFF phrase Onward, always.");
  const card::RecordBytes bytes = request(0);
  const card::CardRecord r(bytes);
  EXPECT_EQ(r.frame(), 4);
  EXPECT_EQ(r.style(), 5);
  EXPECT_EQ(r.flags(), 0x1FFF);
  EXPECT_EQ(r.showcase(0), 3);
  EXPECT_EQ(r.showcase(1), 0);
  EXPECT_EQ(r.showcase(2), 7);
  EXPECT_EQ(r.phrase(), "Onward, always.");
}

// Frame and style are judged apart: a refused one keeps its old value while a valid one beside it
// is still taken.
TEST_F(ProfileCard, ALockedOrUnknownChoiceKeepsTheOldOne) {
  send(command(dw::kCmdCardChoice, 4, 5));
  struct Case {
    std::int32_t frame;
    std::int32_t style;
    int kept_frame;
    int kept_style;
    const char* record;
  };
  // The cases run in order on one connection, each starting from what the last one kept. In the
  // third, frame 8 is refused and 4 stays, but style 0 is taken; in the fourth, frame 0 is taken
  // and the refused style 4 leaves style 0.
  const Case cases[] = {
      {1, 5, 4, 5, "card choice refused frame 1"},   // for coins, not bought
      {3, 5, 4, 5, "card choice refused frame 3"},   // its achievement is not done
      {8, 0, 4, 0, "card choice refused frame 8"},   // no such frame; the style is free
      {0, 4, 0, 0, "card choice refused style 4"},   // for coins, not bought
      {0, 7, 0, 0, "card choice refused style 7"},
      {-1, -1, 0, 0, "card choice refused style -1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    send(command(dw::kCmdCardChoice, c.frame, c.style));
    // This must be read before the save below, which records a line of its own. With both halves
    // refused, as in the last case, the newest line is the style's.
    EXPECT_EQ(last_record(), c.record);
    send(save_message(card::kInitialVisibility, {}, ""));
    const card::RecordBytes bytes = request(0);
    const card::CardRecord r(bytes);
    EXPECT_EQ(r.frame(), c.kept_frame);
    EXPECT_EQ(r.style(), c.kept_style);
  }
}

TEST_F(ProfileCard, APhraseWithoutItsZeroStopsAtItsField) {
  Bytes save = save_message(0x0001, {1, 2, 3}, "");
  // Overwrites everything from byte 22 to the end, so no zero is left to stop a reader of the
  // phrase.
  std::fill(save.begin() + 22, save.end(), static_cast<std::uint8_t>('x'));
  send(save);
  card::RecordBytes bytes = request(0);
  // The phrase is cut at its longest allowed length. The raw bytes below show that the cut did not
  // spill into the next field.
  EXPECT_EQ(card::CardRecord(bytes).phrase(), std::string(dw::kCardPhraseMax, 'x'));
  EXPECT_EQ(bytes[183], 0) << "the record's phrase field ends in its zero";
  EXPECT_EQ(bytes[184], 0) << "and the frame after it is untouched";

  struct Bad {
    std::size_t size;
    const char* record;
  };
  // One size too short and one too long. Cutting or padding happens after the message is built, so
  // only the size is wrong.
  for (const Bad& bad : {Bad{40, "card save refused: 40 bytes"}, Bad{90, "card save refused: 90 bytes"}}) {
    // These flags and showcase values differ from the first save's, so a wrongly accepted message
    // would show in the card read after the loop.
    Bytes m = save_message(0x0002, {9, 9, 9}, "changed");
    m.resize(bad.size);
    EXPECT_TRUE(send(m).messages.empty());
    EXPECT_EQ(last_record(), bad.record);
  }
  const card::RecordBytes after = request(0);
  const card::CardRecord r(after);
  EXPECT_EQ(r.flags(), 0x0001) << "a save of the wrong size changes nothing";
  EXPECT_EQ(r.showcase(0), 1);
}

TEST_F(ProfileCard, BuyingWithEnoughCoinsUnlocksAndDeductsAndTooFewChangesNothing) {
  // Kind 0 is a frame and kind 1 a style; the two masks are what the card must show after the
  // attempt, whether it was bought or refused.
  struct Case {
    const char* what;
    std::int32_t kind;
    std::int32_t index;
    std::int32_t coins_after;
    std::uint8_t frames_after;
    std::uint8_t styles_after;
    const char* record;
  };
  // The first case spends 300 and leaves 100, and frame 1 adds 0x02 to 0x11, giving 0x13. Each
  // later case is refused, so coins and masks stay at those values; the order matters, since the
  // second and third depend on that purchase.
  const Case cases[] = {
      {"frame 1 for 300", 0, 1, 100, 0x13, 0x21, "card unlock frame 1 for 300 coins, 100 left"},
      {"style 6 for 350, with 100 left", 1, 6, 100, 0x13, 0x21,
       "card unlock refused style 6: 350 coins, 100 held"},
      {"frame 1 again", 0, 1, 100, 0x13, 0x21, "card unlock refused frame 1: already unlocked"},
      {"frame 5 is for points", 0, 5, 100, 0x13, 0x21, "card unlock refused frame 5: not for coins"},
      {"a kind of neither", 2, 1, 100, 0x13, 0x21, "card unlock refused kind 2 index 1"},
      {"no style 7", 1, 7, 100, 0x13, 0x21, "card unlock refused kind 1 index 7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const dw::Reply reply = send(command(dw::kCmdCardUnlock, c.kind, c.index));
    EXPECT_EQ(last_record(), c.record);
    // A refusal is answered with the card too, so the client is told its coins and unlocks either
    // way. The assertion also guards the read of the first message.
    ASSERT_EQ(reply.messages.size(), 1u) << "the own card follows every purchase";
    const card::RecordBytes bytes = record_of(reply.messages[0]);
    const card::CardRecord r(bytes);
    EXPECT_TRUE(r.own());
    EXPECT_EQ(r.coins(), c.coins_after);
    EXPECT_EQ(r.unlocked_frames(), c.frames_after);
    EXPECT_EQ(r.unlocked_styles(), c.styles_after);
  }
  // The bought frame can now be chosen.
  send(command(dw::kCmdCardChoice, 1, 0));
  // The save follows the choice, as in the other tests. Frame 1 is the one refused as not bought
  // in the test of locked choices.
  send(save_message(card::kInitialVisibility, {}, ""));
  const card::RecordBytes chosen = request(0);
  EXPECT_EQ(card::CardRecord(chosen).frame(), 1);
}

}  // namespace
