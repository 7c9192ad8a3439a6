// The quest tracker's list: replacing it from the quest-list message,
// carrying ring positions and flashes over, and the ring animation.
#include "client/world/hud/quest_tracker.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/core/game.h"
#include "client/windows/items/item.h"
#include "client/world/notify/notify_families.h"
#include "tests/client/game_fixture.h"
#include "tests/client/world/hud/quest_tracker_support.h"
#include "tests/support/fresh_statics.h"

namespace {

using qm::test::MessageBuilder;
using qm::test::TrackedQuest;

// Feeds built quest-list messages to notify_quest_tracker and reads the resulting entries back
// from the game. Each message replaces the list, so what carries over from one to the next is
// tested by sending two in a row. The ring animation and the alpha conversion are called directly,
// without a message.
class QuestTrackerTest : public ::testing::Test {
 protected:
  void list(const std::vector<TrackedQuest>& quests, int count_byte = -1000) {
    const MessageBuilder m = qm::test::quest_list(quests, count_byte);
    notify_quest_tracker(game, 3080, {m.data(), m.size()});
  }
  const std::vector<QuestTrackerEntry>& entries() const { return game.quest_tracker.entries(); }

  qm::test::FreshStatics statics;
  qm::test::SettingsHome home;
  qm::test::TestGame game;
};

// The first ten of the twelve are kept, in order. In the second part the message still carries
// twelve records, so it is the count byte alone that empties the list; 253 has to be read as -3.
TEST_F(QuestTrackerTest, CountIsClampedToTenAndNegativeEmpties) {
  std::vector<TrackedQuest> twelve;
  for (int i = 0; i < 12; ++i) twelve.push_back({0, 1, "Quest " + std::to_string(i), 1, 5});
  list(twelve);
  ASSERT_EQ(entries().size(), 10u);
  EXPECT_EQ(entries().back().title, "Quest 9");

  for (const int count : {0, -3}) {
    // Refilled each time, so that the empty list is the work of the message after it.
    list(twelve);
    list(twelve, count);
    EXPECT_TRUE(entries().empty()) << count;
  }
}

TEST_F(QuestTrackerTest, ReadsEveryFieldOfAnEntry) {
  // Exactly fills the 48-byte title field. The description, 13 + 48 = 61 characters, fits its 128
  // bytes and keeps all 48.
  const std::string full(48, 't');
  list({{2, -2, full, 7, 9, true}});
  ASSERT_EQ(entries().size(), 1u);
  const QuestTrackerEntry& e = entries()[0];
  EXPECT_EQ(e.kind, 2);
  EXPECT_EQ(e.target_id, -2);
  // A full field has no terminator: its last byte is not text.
  EXPECT_EQ(e.title, std::string(47, 't'));
  EXPECT_EQ(e.description, "Objective of " + std::string(48, 't'));
  EXPECT_EQ(e.count, 7);
  EXPECT_EQ(e.required, 9);
  EXPECT_TRUE(e.complete);
  EXPECT_EQ(e.laid_out_width, -1);
}

// 5 of 10 gives 0.5 and 30 of 10 is held at 1. A required count of zero or less gives 0 instead of
// a division.
TEST_F(QuestTrackerTest, NewEntriesStartAtTheirRatio) {
  list({{0, 1, "Half", 5, 10}, {0, 1, "Over", 30, 10}, {0, 1, "None", 3, 0}, {0, 1, "Neg", 3, -2}});
  EXPECT_FLOAT_EQ(entries()[0].shown_progress, 0.5f);
  EXPECT_FLOAT_EQ(entries()[1].shown_progress, 1.0f);
  EXPECT_FLOAT_EQ(entries()[2].shown_progress, 0.0f);
  EXPECT_FLOAT_EQ(entries()[3].shown_progress, 0.0f);
  for (const auto& e : entries()) EXPECT_FLOAT_EQ(e.flash, 0.0f);
}

TEST_F(QuestTrackerTest, ReSentQuestKeepsItsRingAndFlashesOnAGain) {
  struct Case {
    const char* name;
    TrackedQuest sent;
    float flash;
    float shown;
  } cases[] = {
      {"higher count flashes", {0, 4, "Wolves", 6, 10}, 1.0f, 0.2f},
      {"same count does not", {0, 4, "Wolves", 2, 10}, 0.0f, 0.2f},
      {"lower count does not", {0, 4, "Wolves", 1, 10}, 0.0f, 0.2f},
      {"completion flashes", {0, 4, "Wolves", 2, 10, true}, 1.0f, 0.2f},
      {"other kind is new", {1, 4, "Wolves", 6, 10}, 0.0f, 0.6f},
      {"other target is new", {0, 5, "Wolves", 6, 10}, 0.0f, 0.6f},
      {"other title is new", {0, 4, "wolves", 6, 10}, 0.0f, 0.6f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Empties the list so that the next message starts Wolves afresh at 0.2, whatever the case
    // before left.
    list({});
    list({{0, 4, "Wolves", 2, 10}});
    list({c.sent});
    ASSERT_EQ(entries().size(), 1u);
    EXPECT_FLOAT_EQ(entries()[0].flash, c.flash);
    EXPECT_FLOAT_EQ(entries()[0].shown_progress, c.shown);
  }
  // Re-sent unchanged, a flashing quest keeps its flash and its ring.
  list({{0, 4, "Wolves", 2, 10}});
  list({{0, 4, "Wolves", 6, 10}});
  list({{0, 4, "Wolves", 6, 10}});
  EXPECT_FLOAT_EQ(entries()[0].flash, 1.0f);
  EXPECT_FLOAT_EQ(entries()[0].shown_progress, 0.2f);
}

// The first step covers 10 x 0.05 = half of the gap from 0.2 to 0.6, giving 0.4. The flash fades
// by 2.5 a second: 1 - 0.125 = 0.875.
TEST_F(QuestTrackerTest, RingClosesTenTimesTheFrameOfTheGapAndSnaps) {
  QuestTrackerEntry e;
  e.count = 6;
  e.required = 10;
  e.shown_progress = 0.2f;
  e.flash = 1.0f;
  animate_quest_entry(e, 0.05f);
  EXPECT_FLOAT_EQ(e.shown_progress, 0.4f);
  EXPECT_FLOAT_EQ(e.flash, 0.875f);
  animate_quest_entry(e, 0.0f);
  EXPECT_FLOAT_EQ(e.shown_progress, 0.4f);
  // A step of a tenth of a second or more closes the whole gap.
  animate_quest_entry(e, 0.1f);
  EXPECT_FLOAT_EQ(e.shown_progress, 0.6f);
  EXPECT_FLOAT_EQ(e.flash, 0.625f);
  // Ten times 0.001 would close only a hundredth of this gap of 0.0004, so reaching 0.6 shows the
  // snap.
  e.shown_progress = 0.5996f;
  animate_quest_entry(e, 0.001f);
  EXPECT_FLOAT_EQ(e.shown_progress, 0.6f);
  // A full second would take the flash below zero; it stops at 0.
  animate_quest_entry(e, 1.0f);
  EXPECT_FLOAT_EQ(e.flash, 0.0f);
}

TEST_F(QuestTrackerTest, AlphaFromUnitRoundsAndClamps) {
  // Scaled by 255 and rounded to the nearest: 0.7 gives 178.5, so 179, and 0.002 gives 0.51, so 1.
  const std::pair<float, int> cases[] = {{-1.0f, 0},  {0.0f, 0},   {0.55f, 140}, {0.7f, 179},
                                         {1.0f, 255}, {3.0f, 255}, {0.002f, 1}};
  for (const auto& [v, a] : cases) EXPECT_EQ(alpha_from_unit(v), a) << v;
}

// Kind 2 looks in the item table, kinds 0 and 1 in the NPC table. An empty item place, an NPC
// record whose first field is 0 and a target of -1 all give an empty name.
TEST_F(QuestTrackerTest, TargetNamesComeFromTheItemAndNpcTables) {
  game.item_table.resize(7000);
  auto item = std::make_unique<CItem>();
  item->name = "Moon Stone";
  game.item_table[900] = std::move(item);
  game.npc_types[12] = {30, "Orc", 1, 0, 0};
  game.npc_types[13] = {0, "Ghost", 1, 0, 0};
  list({{2, 900, "a"}, {2, 901, "b"}, {0, 12, "c"}, {0, 13, "d"}, {1, 12, "e"}, {0, -1, "f"}});
  const char* names[] = {"Moon Stone", "", "Orc", "", "Orc", ""};
  for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(entries()[i].target_name, names[i]) << i;
}

// The count byte still says three, but only whole records count: they end at 191, 375 and 559, so
// 374 bytes hold one quest and 375 hold two. Below 7 bytes there is not even a head.
TEST_F(QuestTrackerTest, ShortMessagesListOnlyTheEntriesTheyHold) {
  std::vector<TrackedQuest> three{{0, 1, "One"}, {0, 1, "Two"}, {0, 1, "Three"}};
  const MessageBuilder full = qm::test::quest_list(three);
  for (const std::size_t length : {0, 6, 7, 190, 191, 374, 375, 558, 559}) {
    SCOPED_TRACE(length);
    MessageBuilder cut = full;
    cut.length(length);
    notify_quest_tracker(game, 3080, {cut.data(), cut.size()});
    EXPECT_EQ(entries().size(), length < 7 ? 0u : (length - 7) / 184);
  }
}

}  // namespace
