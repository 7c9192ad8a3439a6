// The rare-drop store as the server's notifications fill it through the
// game's dispatcher: entries read field by field, known ids kept once, the
// list replaced or extended with only the whole entries it carries.
#include "client/windows/social/drop_log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/ui/dialogs/dialog_manager.h"
#include "tests/client/windows/social/drop_log_messages.h"
#include "tests/client/world/notify/item_notice_fixture.h"

namespace {

using qm::test::Drop;
using qm::test::MessageBuilder;

// Feeds hand-built notifications to the game's dispatcher and compares what ends up in
// drop_log_entries(), the one store these tests share. A test builds a message by offset,
// deliver() passes on its bytes and length, and ids() reduces the store to entry ids so that order
// and duplicates are compared at once. The store outlives a test, so the fixture empties it both
// before and after each one.
class DropLogStore : public qm::test::ItemNoticeFixture {
 protected:
  DropLogStore() { drop_log_entries().clear(); }
  ~DropLogStore() override { drop_log_entries().clear(); }

  bool deliver(const MessageBuilder& m) { return game.notify_dispatch(qm::shared::net::kMsgNotify, m.data(), m.size()); }
  static std::vector<std::int32_t> ids() {
    std::vector<std::int32_t> out;
    for (const DropLogEntry& e : drop_log_entries()) out.push_back(e.entry_id);
    return out;
  }
};

TEST_F(DropLogStore, AnEntryIsReadFieldByField) {
  MessageBuilder m(qm::shared::net::kMsgNotify, 3036);
  // The entry starts at byte 6 and takes 74 bytes, so the message is 80 long. The negative values
  // check that id and durability are read as signed.
  m.i32(6, -7).u16(10, 1234).u8(12, 5).u8(13, 9).i16(14, -3);
  // The attribute bytes do not land in message order: the first and last change places. Byte 18
  // holds 66 and must end in slot 5, byte 23 holds 11 and must end in slot 0, while 19 to 22 keep
  // their order.
  m.u8(18, 66).u8(19, 22).u8(20, 33).u8(21, 44).u8(22, 55).u8(23, 11);
  for (int w = 0; w < 7; ++w) m.i16(24 + 2 * static_cast<std::size_t>(w), static_cast<std::int16_t>(100 + w));
  m.u16(38, 501).u16(40, 502).u16(42, 503).u8(44, 1).u8(45, 2).u8(46, 3).u8(47, 4);
  // 24 letters: the name runs to the end of its field without a NUL.
  m.text(48, "ABCDEFGHIJKLMNOPQRSTUVWX", 24).u32(72, 0xF0000001u).u8(76, 2).u8(77, 1).u16(78, 0xFFFF);
  ASSERT_TRUE(deliver(m));
  ASSERT_EQ(drop_log_entries().size(), 1u);
  const DropLogEntry& e = drop_log_entries()[0];
  EXPECT_EQ(e.entry_id, -7);
  EXPECT_EQ(e.item_id, 1234);
  EXPECT_EQ(e.colour, 5);
  EXPECT_EQ(e.dye, 9);
  EXPECT_EQ(e.durability, -3);
  EXPECT_EQ(e.attribute_bytes, (std::array<std::uint8_t, 6>{11, 22, 33, 44, 55, 66})) << "bytes 1..6";
  EXPECT_EQ(e.attribute_words, (std::array<std::int16_t, 7>{100, 101, 102, 103, 104, 105, 106}));
  EXPECT_EQ(e.gem_ids, (std::array<std::uint16_t, 3>{501, 502, 503}));
  EXPECT_EQ(e.gem_levels, (std::array<std::uint8_t, 3>{1, 2, 3}));
  EXPECT_EQ(e.count, 4);
  EXPECT_EQ(e.mob_name, "ABCDEFGHIJKLMNOPQRSTUVWX");
  EXPECT_EQ(e.time, 0xF0000001u);
  EXPECT_EQ(e.tier, 2);
  EXPECT_EQ(e.epic, 1);
}

TEST_F(DropLogStore, ADropIsStoredOnceAndLightsTheNotice) {
  EXPECT_TRUE(deliver(qm::test::drop_added({5, 100, 10, 1, "Ogre"})));
  EXPECT_TRUE(window_open(dialog_id::kItemDropNotify));
  // Closing the notice here gives the last check its meaning: only the repeated drop can have
  // opened it again.
  on_game->dialogs()->disable_dialog(dialog_id::kItemDropNotify);
  EXPECT_TRUE(deliver(qm::test::drop_added({5, 200, 20, 2, "Troll"})));
  ASSERT_EQ(ids(), std::vector<std::int32_t>{5}) << "a known id changes nothing";
  EXPECT_EQ(drop_log_entries()[0].item_id, 100);
  EXPECT_TRUE(window_open(dialog_id::kItemDropNotify)) << "the notice still lights";
}

TEST_F(DropLogStore, AClaimRemovesTheFirstEntryWithItsIdOnly) {
  deliver(qm::test::drop_list({{1}, {2}, {3}, {4}}, 0));
  deliver(qm::test::drop_claimed(2));
  EXPECT_EQ(ids(), (std::vector<std::int32_t>{1, 3, 4}));
  deliver(qm::test::drop_claimed(99));
  EXPECT_EQ(ids(), (std::vector<std::int32_t>{1, 3, 4})) << "an unknown id changes nothing";
}

TEST_F(DropLogStore, TheListReplacesOrExtendsWithWholeEntriesOnly) {
  // The store holds 1 and 2 before each case. For the drops 2, 9, 9 with append 1, the 2 is
  // already listed, the first 9 goes in and the second then finds it there, which leaves 1, 2, 9.
  const struct {
    const char* name;
    std::vector<Drop> drops;
    int append;
    int claimed;  // -1: as many as sent
    std::vector<std::int32_t> after;
  } cases[] = {
      {"append 0, count 0 empties", {}, 0, -1, {}},
      {"append 0 replaces", {{7}, {8}}, 0, -1, {7, 8}},
      {"append 1 extends", {{7}, {8}}, 1, -1, {1, 2, 7, 8}},
      {"append skips listed ids", {{2}, {9}, {9}}, 1, -1, {1, 2, 9}},
      {"a count beyond the message reads what came", {{7}, {8}}, 0, 5, {7, 8}},
      {"a smaller count reads no more", {{7}, {8}, {9}}, 0, 2, {7, 8}},
  };
  for (const auto& c : cases) {
    drop_log_entries().clear();
    deliver(qm::test::drop_list({{1}, {2}}, 0));
    EXPECT_TRUE(deliver(qm::test::drop_list(c.drops, c.append, c.claimed)));
    EXPECT_EQ(ids(), c.after) << c.name;
  }

  // Half an entry more than the count allows for is not read.
  drop_log_entries().clear();
  MessageBuilder cut = qm::test::drop_list({{7}, {8}}, 0);
  // 128 bytes leave 114 after the 14-byte header: one whole entry of 74 and 40 bytes of the next,
  // though the count still says 2.
  cut.length(14 + 74 + 40);
  deliver(cut);
  EXPECT_EQ(ids(), std::vector<std::int32_t>{7});
}

TEST_F(DropLogStore, ShortNotificationsChangeNothing) {
  deliver(qm::test::drop_list({{1}, {2}}, 0));
  // Each message is one byte short of the 80, 10 or 14 it needs. Reading one anyway would show:
  // the claim names the stored id 1, and an empty list with append 0 would clear the store.
  const struct {
    const char* name;
    MessageBuilder message;
  } cases[] = {
      {"a drop without its whole entry", qm::test::drop_added({3}).length(79)},
      {"a claim without its id", qm::test::drop_claimed(1).length(9)},
      {"a list without its header", qm::test::drop_list({}, 0).length(13)},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(deliver(c.message)) << c.name;
    EXPECT_EQ(ids(), (std::vector<std::int32_t>{1, 2})) << c.name;
    EXPECT_FALSE(window_open(dialog_id::kItemDropNotify)) << c.name;
  }
}

}  // namespace
