// A trade with another demo character through the game service: "/dev trade"
// in chat, the player's offers, Ready and Cancel, and what is refused.
#include "tools/dev_world/trade_service.h"

#include <gtest/gtest.h>

#include <string>

#include "client/net/messages.h"
#include "client/world/chat/chat_messages.h"
#include "tests/tools/dev_world/game_test_world.h"

namespace {

namespace dw = qm::dev_world;
namespace net = qm::shared::net;
using dw::Bytes;
using namespace dw::test_world;

// These follow the layout of the demo bag: slot 1 holds the shield, slot 3 a stack of 30 potions,
// and slot 14 is the first free one. A change to that bag moves the slots and records expected
// below.
constexpr int kSwordSlot = 0;
constexpr int kHelmSlot = 2;
constexpr int kPotionSlot = 3;
constexpr int kGoldSlot = 4;
constexpr int kEmptySlot = 20;

std::int32_t i32_at(const Bytes& m, std::size_t at) { return static_cast<std::int32_t>(net::get_u32(m.data() + at)); }
// The code follows the four-byte message id, so any message read here needs at least 6 bytes.
std::uint16_t sub_code(const Bytes& m) { return net::get_u16(m.data() + 4); }

// Every test gets a fresh world and connection, so bag, trade and record start anew. Within one
// test they carry over from message to message, which is why the loops over cases reset what an
// earlier case left behind.
class DevTrade : public ::testing::Test {
 protected:
  // The clock stands still at 1000 for each message; nothing checked here depends on time passing.
  dw::Reply send(const Bytes& m) { return world.service.handle(conn, m, 1000); }
  dw::Reply chat(const std::string& line) { return send(make_chat_plain(20, 20, conn.character, line)); }
  // The two values sit at offsets 11 and 15. For 2591 they are the bag slot and the amount; a
  // negative one travels as its two's complement bits, so the service has to read it back as
  // signed.
  static Bytes command(std::uint16_t code, std::int32_t value1 = 0, std::int32_t value2 = 0) {
    Bytes m(net::kCommonCommandSize, 0);
    make_common_command(m.data(), code, 20, 20, 0);
    net::put_u32(m.data() + 11, static_cast<std::uint32_t>(value1));
    net::put_u32(m.data() + 15, static_cast<std::uint32_t>(value2));
    return m;
  }
  dw::Reply offer(int slot, std::int32_t amount) { return send(command(2591, slot, amount)); }
  // Needs at least one recorded line, since back() on an empty container is undefined. It shows
  // the newest line only, so check it before sending anything else.
  const std::string& last_record() const { return world.record.lines().back(); }

  GameWorld world;
  dw::GameConnection conn = alba_in_map(20, 20);
};

// Opening answers with two messages in a fixed order: the partner's cape with his figure, then the
// count of his free slots.
TEST_F(DevTrade, TheChatLineOpensATradeWithBramsFigureAndOneItemThenHisFreeSlots) {
  const dw::Reply reply = chat("/dev trade");
  EXPECT_FALSE(reply.close);
  ASSERT_EQ(reply.messages.size(), 2u);
  const Bytes& opened = reply.messages[0];
  ASSERT_EQ(opened.size(), 165u);
  EXPECT_EQ(net::get_u32(opened.data()), net::kMsgNotify);
  EXPECT_EQ(sub_code(opened), 2910);
  // Placement tells the sides apart: 0 here for the partner's item, 1000 plus the bag slot for an
  // item of the player's.
  EXPECT_EQ(i16_at(opened, 6), 0) << "a partner's placement";
  EXPECT_EQ(i32_at(opened, 8), 1);
  EXPECT_EQ(i16_at(opened, 14), 400);
  EXPECT_EQ(i16_at(opened, 16), 400) << "the cape's maximum from the item table";
  EXPECT_EQ(i16_at(opened, 81), dw::kDemoCape);
  EXPECT_EQ(field(opened, 64, 11), "Bram");
  EXPECT_EQ(opened[83], 1) << "Bram's body type";

  // The look at 84: worn pieces the generator draws, with palette colours.
  constexpr std::size_t look = 84;
  // Offsets count from the start of the look, so the head's display is read at 84 + 30 = 114 and
  // its colour at 84 + 17 = 101. A display of -1 means that nothing is drawn for that piece.
  const struct {
    const char* piece;
    std::size_t display_at;
    std::int16_t display;
    std::size_t colour_at;
    std::uint8_t colour;
  } worn[] = {
      {"head", 30, dw::kDemoHelm, 17, 3},    {"body", 34, -1, 12, 0},
      {"arms", 38, -1, 14, 0},               {"leggings", 42, -1, 15, 0},
      {"boots", 46, -1, 16, 0},              {"right hand", 50, dw::kDemoSword, 10, 0},
      {"left hand", 54, dw::kDemoShield, 11, 2}, {"back", 58, -1, 13, 0},
  };
  for (const auto& w : worn) {
    SCOPED_TRACE(w.piece);
    EXPECT_EQ(i16_at(opened, look + w.display_at), w.display);
    EXPECT_EQ(opened[look + w.colour_at], w.colour);
  }

  const Bytes& room = reply.messages[1];
  ASSERT_EQ(room.size(), 16u);
  EXPECT_EQ(sub_code(room), 3183);
  EXPECT_EQ(i16_at(room, 6), 37);
  EXPECT_EQ(last_record(), "trade open with Bram");
}

// The partner is Bram for anyone but Bram himself, who gets Alba, so nobody trades with their own
// character.
TEST_F(DevTrade, ThePartnerIsAnotherCharacterThanThePlayer) {
  const struct {
    const char* own;
    const char* partner;
  } cases[] = {{"Alba", "Bram"}, {"Bram", "Alba"}, {"Cora", "Bram"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.own);
    const dw::DemoCharacter* partner = dw::trade_partner(world.accounts, c.own);
    ASSERT_NE(partner, nullptr);
    EXPECT_EQ(partner->name, c.partner);
  }
  // An account book without characters gives a null partner. Opening a trade with null must stay
  // harmless: no messages, and the state still closed.
  EXPECT_EQ(dw::trade_partner(dw::AccountBook{}, "Alba"), nullptr);
  dw::TradeState trade;
  EXPECT_TRUE(dw::open_trade(trade, nullptr).messages.empty());
  EXPECT_FALSE(trade.open);
}

// Cora is built by hand and passed straight to open_trade, because the lookup picks Bram or Alba
// in the cases above. Her gender 2 and appearance 2 come out as body type 5, where Bram has 1.
TEST_F(DevTrade, AWomanPartnerHasAWomansBody) {
  dw::DemoCharacter cora;
  cora.name = "Cora";
  cora.gender = 2;
  cora.appearance = 2;
  dw::TradeState trade;
  const dw::TradeAnswer answer = dw::open_trade(trade, &cora);
  ASSERT_EQ(answer.messages.size(), 2u);
  EXPECT_EQ(answer.messages[0][83], 5);
}

// Four offers are made in one trade, which is as many as it takes. Each placement is 1000 plus the
// slot, so the potions from slot 3 appear at 1003.
TEST_F(DevTrade, AnOfferOfAHeldSlotIsPlacedWithTheBagItemsFields) {
  chat("/dev trade");
  const dw::Reply potions = offer(kPotionSlot, 10);
  ASSERT_EQ(potions.messages.size(), 1u);
  const Bytes& placed = potions.messages[0];
  ASSERT_EQ(placed.size(), 165u);
  EXPECT_EQ(sub_code(placed), 2911);
  EXPECT_EQ(i16_at(placed, 6), 1000 + kPotionSlot);
  EXPECT_EQ(i32_at(placed, 8), 10) << "part of the stack";
  EXPECT_EQ(i16_at(placed, 81), dw::kDemoPotion);
  EXPECT_EQ(field(placed, 64, 11), "Alba");
  EXPECT_EQ(placed[83], 0) << "the player's own item carries no look";
  EXPECT_EQ(last_record(), "trade 2591 slot 3 x10 placed");

  // The at(0) throws if the offer was refused, which fails the test at this point instead of
  // reading a message that is not there.
  const Bytes sword = offer(kSwordSlot, 1).messages.at(0);
  EXPECT_EQ(i16_at(sword, 6), 1000 + kSwordSlot);
  EXPECT_EQ(i16_at(sword, 14), 900);
  EXPECT_EQ(i16_at(sword, 16), 1200);
  // Attribute bytes 2..5: Fire Dmg. 6 and Hit Ratio 18.
  EXPECT_EQ(sword[76], 16);
  EXPECT_EQ(sword[77], 6);
  EXPECT_EQ(sword[78], 2);
  EXPECT_EQ(sword[79], 18);
  const Bytes helm = offer(kHelmSlot, 1).messages.at(0);
  EXPECT_EQ(i16_at(helm, 20), 1) << "the slaying family in word 5";
  EXPECT_EQ(i16_at(helm, 161), 100) << "its bonus in word 7";
  const Bytes gold = offer(kGoldSlot, 5000).messages.at(0);
  EXPECT_EQ(i32_at(gold, 8), 5000) << "the whole stack";
}

// A refusal sends the client nothing and keeps the connection; only the record tells why. For the
// stack of 30 the amount must lie between 1 and 30, so 31, 0 and -5 all fail. A slot can be
// offered once, even when part of its stack remains.
TEST_F(DevTrade, OffersItCannotPlaceAreRefusedAndNoted) {
  const struct {
    const char* name;
    std::vector<int> before;  // slots offered first, one each
    int slot;
    std::int32_t amount;
    const char* record;
  } cases[] = {
      {"past the bag", {}, 50, 1, "trade 2591 slot 50 outside the bag"},
      {"negative slot", {}, -1, 1, "trade 2591 slot -1 outside the bag"},
      {"empty slot", {}, kEmptySlot, 1, "trade 2591 slot 20 empty"},
      {"more than the stack", {}, kPotionSlot, 31, "trade 2591 slot 3 x31 of 30 refused"},
      {"nothing", {}, kPotionSlot, 0, "trade 2591 slot 3 x0 of 30 refused"},
      {"a negative amount", {}, kPotionSlot, -5, "trade 2591 slot 3 x-5 of 30 refused"},
      {"offered twice", {kPotionSlot}, kPotionSlot, 1, "trade 2591 slot 3 already offered"},
      {"a fifth offer", {0, 1, 2, 3}, kGoldSlot, 1, "trade 2591 slot 4 a fifth offer"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A trade left open by the previous case would make the next "/dev trade" a refusal, so the
    // state is cleared first.
    conn.trade = {};
    ASSERT_EQ(chat("/dev trade").messages.size(), 2u);
    // The preparing offers must really be placed, or the case would be refused for another reason
    // than the one it names.
    for (int slot : c.before) ASSERT_EQ(offer(slot, 1).messages.size(), 1u);
    const dw::Reply reply = offer(c.slot, c.amount);
    EXPECT_TRUE(reply.messages.empty());
    EXPECT_FALSE(reply.close);
    EXPECT_EQ(last_record(), c.record);
    EXPECT_TRUE(conn.trade.open);
    // The refused offer is not added to the list, and those made before it stay.
    EXPECT_EQ(conn.trade.offered.size(), c.before.size());
  }
}

// The low half comes first. The high half is widened before the shift, because shifting a 32-bit
// value by 32 bits is undefined.
std::uint64_t u64_at(const Bytes& m, std::size_t at) {
  return static_cast<std::uint64_t>(net::get_u32(m.data() + at)) |
         static_cast<std::uint64_t>(net::get_u32(m.data() + at + 4)) << 32;
}

// Ready is answered in one reply whose order is checked: the partner's ready, what leaves the bag,
// what arrives, and the end of the trade last.
TEST_F(DevTrade, ReadyIsMetByThePartnersReadyAndBothOffersChangeHands) {
  chat("/dev trade");
  offer(kGoldSlot, 1200);
  const dw::Reply reply = send(command(2592, 0, 1200));
  ASSERT_EQ(reply.messages.size(), 5u);
  EXPECT_EQ(sub_code(reply.messages[0]), 3138);
  // The gold goes to Bram, the rest of the stack stays and is released.
  const Bytes& given = reply.messages[1];
  EXPECT_EQ(sub_code(given), 2845);
  EXPECT_EQ(i16_at(given, 6), kGoldSlot);
  EXPECT_EQ(i32_at(given, 8), 1200);
  EXPECT_EQ(field(given, 12, 42), "Bram");
  const Bytes& left = reply.messages[2];
  EXPECT_EQ(sub_code(left), 2853);
  EXPECT_EQ(i16_at(left, 6), kGoldSlot);
  EXPECT_EQ(u64_at(left, 8), dw::kDemoBagGold - 1200);
  EXPECT_EQ(left[16], 1);
  // Bram's cape arrives whole, in the first free slot.
  const Bytes& cape = reply.messages[3];
  ASSERT_EQ(cape.size(), 111u);
  EXPECT_EQ(sub_code(cape), 3064);
  EXPECT_EQ(i16_at(cape, 89), dw::kDemoCape);
  EXPECT_EQ(u64_at(cape, 49), 1u);
  EXPECT_EQ(i16_at(cape, 63), 400);
  EXPECT_EQ(i16_at(cape, 91), 400);
  EXPECT_EQ(sub_code(reply.messages[4]), 2913);
  EXPECT_EQ(reply.messages[4].size(), 6u);

  // The server's own bag must match what the messages told the client, or later commands would
  // name slots whose contents the two disagree on. Slot 4 keeps the rest of its gold, so the cape
  // goes to slot 14, the first free one.
  EXPECT_EQ(conn.bag[kGoldSlot].count, dw::kDemoBagGold - 1200);
  EXPECT_EQ(conn.bag[14].id, dw::kDemoCape);
  EXPECT_EQ(conn.bag[14].durability, 400);
  EXPECT_EQ(conn.bag[14].position, 12) << "worn on the back";
  EXPECT_FALSE(conn.trade.open);
  EXPECT_EQ(last_record(), "trade 2592 completed, slot 4 x1200 to Bram, item 13 x1 from Bram into slot 14");
}

// Each offer given whole takes two messages, 2845 and then 2848 for the emptied slot; with ready,
// cape and end that makes 1 + 2 * 2 + 2 = 7. The offers leave before a place for the cape is
// sought, so it lands in slot 1 and not in 14.
TEST_F(DevTrade, AWholeOfferLeavesItsSlotWhereThePartnersItemThenLands) {
  chat("/dev trade");
  offer(1, 1);
  offer(kPotionSlot, 30);
  // The value sent with Ready need not match the offers: 1 completes a trade of one shield and 30
  // potions.
  const dw::Reply reply = send(command(2592, 0, 1));
  ASSERT_EQ(reply.messages.size(), 7u);
  EXPECT_EQ(sub_code(reply.messages[2]), 2848);
  EXPECT_EQ(i16_at(reply.messages[2], 6), 1);
  EXPECT_EQ(sub_code(reply.messages[4]), 2848);
  EXPECT_EQ(i16_at(reply.messages[4], 6), kPotionSlot);
  EXPECT_EQ(conn.bag[1].id, dw::kDemoCape) << "the shield's slot, as the client fills it";
  EXPECT_EQ(conn.bag[kPotionSlot].id, 0);
  EXPECT_EQ(last_record(),
            "trade 2592 completed, slot 1 x1 to Bram, slot 3 x30 to Bram, item 13 x1 from Bram into slot 1");
}

TEST_F(DevTrade, AWornOfferLeavesTheBagToo) {
  chat("/dev trade");
  offer(kSwordSlot, 1);
  const dw::Reply reply = send(command(2592, 0, 1));
  ASSERT_EQ(reply.messages.size(), 5u);
  EXPECT_EQ(sub_code(reply.messages[1]), 2845) << "the client takes the sword off as it goes";
  EXPECT_EQ(sub_code(reply.messages[2]), 2848);
  EXPECT_EQ(conn.bag[kSwordSlot].id, dw::kDemoCape);
  // The cape takes over the slot of a worn item but must not inherit its worn state.
  EXPECT_FALSE(conn.bag[kSwordSlot].equipped);
}

// Ready checks the whole exchange against the bag as it is now, not as it was when the offers were
// made. If any part fails, nothing moves, so a half-completed trade cannot occur.
TEST_F(DevTrade, ATradeTheBagCannotTakeIsCancelledAndChangesNothing) {
  const struct {
    const char* name;
    // A plain function pointer is enough, since the lambdas capture nothing.
    void (*change)(dw::DemoBag&);
    const char* record;
  } cases[] = {
      {"no room for the cape",
       [](dw::DemoBag& bag) {
         for (dw::BagEntry& e : bag) {
           if (e.id == 0) e = {dw::kDemoSword, 1, 1200, 8};
         }
       },
       "trade 2592 cancelled: no room in the bag"},
      {"the offered potions drunk since", [](dw::DemoBag& bag) { bag[kPotionSlot].count = 5; },
       "trade 2592 cancelled: slot 3 changed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The changes made by a case stay in the connection's bag, so each case starts from a new one.
    // The trade needs no reset, because the cancellation closes it.
    conn.bag = dw::demo_bag();
    chat("/dev trade");
    // Only 10 of the 30 potions are offered, so slot 3 stays occupied after the exchange. Offering
    // the whole stack would free it and make room for the cape. In the second case 5 remain, fewer
    // than the 10 offered.
    offer(kPotionSlot, 10);
    c.change(conn.bag);
    // Copied after the change, so the comparison below shows only what Ready itself did.
    const dw::DemoBag before = conn.bag;
    const dw::Reply reply = send(command(2592, 0, 10));
    ASSERT_EQ(reply.messages.size(), 2u);
    // The partner's ready is sent even when the trade then fails; the cancellation follows it.
    EXPECT_EQ(sub_code(reply.messages[0]), 3138);
    EXPECT_EQ(sub_code(reply.messages[1]), 2912);
    for (std::size_t slot = 0; slot < before.size(); ++slot) {
      EXPECT_EQ(conn.bag[slot].id, before[slot].id) << slot;
      EXPECT_EQ(conn.bag[slot].count, before[slot].count) << slot;
    }
    EXPECT_FALSE(conn.trade.open);
    EXPECT_EQ(last_record(), c.record);
  }
}

// A second opening line leaves the running trade alone. After Cancel, slot 3 can be offered again;
// had the old list survived, it would be refused as already offered.
TEST_F(DevTrade, CancelEndsTheTradeAndANewOneMayOpen) {
  chat("/dev trade");
  EXPECT_TRUE(chat("/dev trade").messages.empty()) << "one trade at a time";
  EXPECT_EQ(last_record(), "trade already open with Bram");
  offer(kPotionSlot, 1);
  const dw::Reply reply = send(command(2593));
  ASSERT_EQ(reply.messages.size(), 1u);
  EXPECT_EQ(sub_code(reply.messages[0]), 2912);
  EXPECT_EQ(last_record(), "trade 2593 cancelled");
  EXPECT_FALSE(conn.trade.open);
  EXPECT_EQ(chat("/dev trade").messages.size(), 2u);
  EXPECT_EQ(offer(kPotionSlot, 1).messages.size(), 1u) << "the earlier offer ended with its trade";
}

// All three commands need an open trade. Without one they are recorded by number and dropped, and
// the connection stays open.
TEST_F(DevTrade, CommandsWithoutAnOpenTradeAreNotedAndUnanswered) {
  const struct {
    std::uint16_t code;
    const char* record;
  } cases[] = {{2591, "trade 2591 without a trade"}, {2592, "trade 2592 without a trade"},
               {2593, "trade 2593 without a trade"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    const dw::Reply reply = send(command(c.code, kPotionSlot, 1));
    EXPECT_TRUE(reply.messages.empty());
    EXPECT_FALSE(reply.close);
    EXPECT_EQ(last_record(), c.record);
  }
}

// Only the exact length of 27 bytes is accepted, so 26 and 28 both fail. The shortest size, 6,
// still holds the command code and therefore reaches the trade service.
TEST_F(DevTrade, MalformedCommandsChangeNothing) {
  chat("/dev trade");
  for (std::size_t size : {6u, 15u, 26u, 28u, 69u}) {
    SCOPED_TRACE(size);
    Bytes m = command(2591, kPotionSlot, 1);
    // Growing pads with zeros behind a valid offer, so the longer sizes are refused for their
    // length alone.
    m.resize(size, 0);
    const dw::Reply reply = send(m);
    EXPECT_TRUE(reply.messages.empty());
    EXPECT_FALSE(reply.close);
    EXPECT_EQ(last_record(), "trade common command of " + std::to_string(size) + " bytes");
  }
  EXPECT_TRUE(conn.trade.open);
  EXPECT_TRUE(conn.trade.offered.empty());
  // Slot 3 can still be offered, so none of the malformed offers was half applied.
  EXPECT_EQ(offer(kPotionSlot, 1).messages.size(), 1u);
}

// The line is compared whole: case, inner spacing, a leading space and trailing words all count.
// Anything else goes the way of ordinary chat, which answers with a single message that is not a
// notice.
TEST_F(DevTrade, OnlyTheExactLineOpensATrade) {
  for (const char* line : {"/dev trade now", "/dev  trade", "!dev trade", "/DEV TRADE", " /dev trade"}) {
    SCOPED_TRACE(line);
    const dw::Reply reply = chat(line);
    ASSERT_EQ(reply.messages.size(), 1u) << "echoed as chat";
    EXPECT_NE(net::get_u32(reply.messages[0].data()), net::kMsgNotify);
    EXPECT_FALSE(conn.trade.open);
  }
}

}  // namespace
