// Reading the quest giver's offer notification: counts, cut messages, full
// fields, objectives, the active quest and the translated patterns.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "client/windows/options/ui_language.h"
#include "client/windows/quests/quest_giver_offer.h"
#include "tests/client/windows/quests/fixed_width_measure.h"
#include "tests/support/quest_offer_messages.h"

namespace {

using qm::test::QuestOfferFields;
using qm::test::QuestOfferRecord;

constexpr std::int32_t kSword = 10;
constexpr std::int32_t kNamelessItem = 11;

// Gives the three answers a lookup can have: a name, an entry whose name is empty, and null for an
// unknown id. The loader has to cope with each of them.
const char* catalogue(std::int32_t id) {
  if (id == kSword) return "Sword";
  if (id == kNamelessItem) return "";
  return nullptr;
}

// The id, name, progress and map all change with n, so a record read from the wrong place shows
// up. quest(3) is "Quest 4" with id 4, progress 3 and map "field3".
QuestOfferRecord quest(int n) {
  QuestOfferRecord q;
  q.id = static_cast<std::int8_t>(n + 1);
  q.name = "Quest " + std::to_string(n + 1);
  q.description = "Hunt the slimes near the gate.";
  q.progress = static_cast<std::int16_t>(n);
  q.goal = 10;
  // Item id 0 with an amount is shown as "x500 Gold". The second reward is a single catalogue item
  // and is shown by its name alone.
  q.rewards[0] = {"Gold", 0, 0, 500};
  q.rewards[1] = {"Sword", 5, static_cast<std::int16_t>(kSword), 1};
  q.objectives = {{static_cast<std::int16_t>(kSword), 2, 1}};
  q.target_type = 12;
  q.target_map = "field" + std::to_string(n);
  return q;
}

// The count is left unset, so the message states the number of records in the list. Tests that
// need a wrong count set it themselves.
QuestOfferFields offer_of(int quests) {
  QuestOfferFields f;
  f.giver_id = 10011;
  for (int i = 0; i < quests; ++i) f.quests.push_back(quest(i));
  return f;
}

class QuestOffer : public ::testing::Test {
 protected:
  // The language table is shared by the whole program, so it is emptied here to keep translated
  // patterns out of the next test.
  ~QuestOffer() override { replace_language_table({}); }

  // Loads into the same offer each time without resetting it. A second load in a test therefore
  // also shows what a new message replaces and what it keeps.
  void load(const std::vector<std::uint8_t>& bytes) {
    load_quest_offer(offer, bytes.data(), bytes.size(), catalogue, measure);
  }

  FixedWidthMeasure measure;
  QuestGiverOffer offer;
};

TEST_F(QuestOffer, CountsAreClampedToFifteen) {
  // A count above 15 is cut to 15 whether or not more records follow. 0xFF is -1 as a signed byte,
  // so it reads as no quests even with two records present.
  struct Case {
    int wire_count;
    int records;
    int expected;
  } cases[] = {{0, 0, 0}, {15, 15, 15}, {20, 15, 15}, {20, 20, 15}, {0xFF, 2, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wire_count);
    QuestOfferFields f = offer_of(c.records);
    f.count = c.wire_count;
    load(qm::test::quest_offer_bytes(f));
    EXPECT_EQ(offer.quest_count, c.expected);
    if (c.expected > 0) {
      // The name of the last quest read shows that the records before it were stepped over by the
      // right size.
      EXPECT_EQ(offer.quests[static_cast<std::size_t>(c.expected - 1)].name, "Quest " + std::to_string(c.expected));
    }
  }
}

TEST_F(QuestOffer, AFullOfferReadsEveryQuest) {
  const std::vector<std::uint8_t> bytes = qm::test::quest_offer_bytes(offer_of(15));
  ASSERT_EQ(bytes.size(), kQuestOfferFullBytes);
  // The literal pins the size of the message, so a change made to the constant and the builder
  // together still fails here.
  ASSERT_EQ(bytes.size(), 9193u);
  load(bytes);
  ASSERT_EQ(offer.quest_count, 15);
  const QuestGiverQuest& last = offer.quests[14];
  EXPECT_EQ(last.id, 15);
  EXPECT_EQ(last.progress, 14);
  EXPECT_EQ(last.goal, 10);
  EXPECT_EQ(last.target_type, 12);
  EXPECT_EQ(last.target_map, "field14");
  EXPECT_EQ(last.rewards[0].display_text, "x500 Gold");
  EXPECT_EQ(last.rewards[1].display_text, "Sword");
  ASSERT_EQ(last.objectives.size(), 1u);
  EXPECT_EQ(last.objectives[0].name, "Sword");
  EXPECT_EQ(last.objectives[0].required, 2);
  EXPECT_EQ(last.objectives[0].progress, 1);
  EXPECT_FALSE(last.description_lines.empty());
  EXPECT_EQ(offer.giver_id, 10011);
}

TEST_F(QuestOffer, AMessageCutInsideAQuestReadsTheRestAsZero) {
  std::vector<std::uint8_t> bytes = qm::test::quest_offer_bytes(offer_of(6));
  // Inside the fourth quest's description.
  bytes.resize(kQuestOfferHeaderBytes + 3 * kQuestRecordBytes + 60);
  load(bytes);
  ASSERT_EQ(offer.quest_count, 6) << "the count still comes from the header";
  EXPECT_EQ(offer.quests[2].target_map, "field2") << "quests before the cut are whole";
  const QuestGiverQuest& cut = offer.quests[3];
  EXPECT_EQ(cut.name, "Quest 4");
  // The cut falls 60 bytes into the record: 1 byte of id and 48 of name leave 11 for the
  // description, which are "Hunt the sl".
  EXPECT_EQ(cut.description, "Hunt the sl");
  EXPECT_EQ(cut.goal, 0);
  EXPECT_EQ(cut.target_type, 0);
  EXPECT_TRUE(cut.objectives.empty());
  // The second reward was sent as a sword, but its bytes lie after the cut. Item id 0 and amount 0
  // then read as gold.
  EXPECT_EQ(cut.rewards[1].display_text, "x0 Gold");
  // This record lies wholly beyond the cut. The quest still counts, with an empty name and zeros.
  EXPECT_EQ(offer.quests[5].name, "");
  EXPECT_EQ(offer.quests[5].id, 0);
}

TEST_F(QuestOffer, ShortMessagesNeverFail) {
  for (std::size_t n : {0u, 5u, 6u, 11u, 15u, 100u, 207u}) {
    SCOPED_TRACE(n);
    std::vector<std::uint8_t> bytes = qm::test::quest_offer_bytes(offer_of(3));
    bytes.resize(n);
    // Starting from a fresh offer keeps the quests of the previous length from making a failed
    // read look right.
    offer = QuestGiverOffer{};
    load(bytes);
    // Eleven bytes end before the quest count, which therefore reads as 0. From 15 bytes on it is
    // there, and three quests are counted although their records are missing or cut.
    EXPECT_EQ(offer.quest_count, n > 11 ? 3 : 0);
    EXPECT_TRUE(offer.speech_lines.empty());
  }
  // A null pointer must be taken as an empty message whatever size comes with it. The offer still
  // holds three quests from the last pass, so this also shows that the old count is cleared.
  load_quest_offer(offer, nullptr, 9193, catalogue, measure);
  EXPECT_EQ(offer.quest_count, 0);
}

TEST_F(QuestOffer, TextsFillingTheirFieldsReadWhole) {
  // Each text is exactly as long as its field, so no zero byte ends it and the reader must stop at
  // the field's width. Otherwise the name would run on into the description. The different letters
  // make such a run visible.
  const std::string name(48, 'N');
  const std::string description(384, 'D');
  const std::string reward(42, 'R');
  const std::string map(24, 'M');
  const std::string speech(64, 'S');
  QuestOfferFields f = offer_of(1);
  f.quests[0].name = name;
  f.quests[0].description = description;
  f.quests[0].rewards[0] = {reward, 7, 999, 1};
  f.quests[0].rewards[1] = {reward, 7, 999, 1};
  f.quests[0].target_map = map;
  f.speech = {speech, speech, speech};
  load(qm::test::quest_offer_bytes(f));
  const QuestGiverQuest& q = offer.quests[0];
  EXPECT_EQ(q.name, name);
  EXPECT_EQ(q.description, description);
  EXPECT_EQ(q.rewards[0].sent_name, reward);
  EXPECT_EQ(q.rewards[0].display_text, reward) << "unknown item: the server's name";
  EXPECT_EQ(q.rewards[1].sent_name, reward);
  EXPECT_EQ(q.target_map, map);
  ASSERT_EQ(offer.speech_lines.size(), 3u);
  for (const std::string& line : offer.speech_lines) EXPECT_EQ(line, speech);
}

TEST_F(QuestOffer, ObjectivesAreAtMostSixAndNamedByTheCatalogue) {
  QuestOfferFields f = offer_of(1);
  f.quests[0].objectives = {{static_cast<std::int16_t>(kSword), 1, 0}, {777, 2, 1},
                            {static_cast<std::int16_t>(kNamelessItem), 3, 2}, {1, 1, 1},
                            {2, 1, 1}, {3, 1, 1}};
  // The record has room for six objectives while the count claims nine. Reading must stop at six
  // and not take the bytes that follow for objectives.
  f.quests[0].objective_count = 9;
  load(qm::test::quest_offer_bytes(f));
  const std::vector<QuestObjective>& o = offer.quests[0].objectives;
  ASSERT_EQ(o.size(), 6u);
  EXPECT_EQ(o[0].name, "Sword");
  EXPECT_EQ(o[1].name, "Item #777");
  EXPECT_EQ(o[1].required, 2);
  EXPECT_EQ(o[1].progress, 1);
  EXPECT_EQ(o[2].name, "Item #11") << "a catalogue entry without a name";
  EXPECT_EQ(o[5].item_id, 3);

  f.quests[0].objective_count = 0xFD;  // -3 as a signed byte
  load(qm::test::quest_offer_bytes(f));
  EXPECT_TRUE(offer.quests[0].objectives.empty()) << "a negative count reads none";
}

TEST_F(QuestOffer, TheActiveQuestSetsScrollSelectionAndProgress) {
  struct Case {
    int active;
    int quests;
    int scroll_top;
    int selected;
    // An active quest at 5 leaves the list at the top, while 7 scrolls it down by two. An index of
    // -1, 12 of 10, or 3 of 0 names no quest, so the list starts at the top with the first row
    // selected and no progress text.
    const char* progress;
  } cases[] = {
      {7, 10, 2, 7, "Progress: 7 / 10"},
      {5, 10, 0, 5, "Progress: 5 / 10"},
      {0, 10, 0, 0, "Progress: 0 / 10"},
      {-1, 10, 0, 0, ""},
      {12, 10, 0, 0, ""},
      {3, 0, 0, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.active);
    QuestOfferFields f = offer_of(c.quests);
    f.active_index = static_cast<std::int8_t>(c.active);
    load(qm::test::quest_offer_bytes(f));
    // The index is kept as it was sent even when it names no quest, so code that uses it has to
    // check it against quest_count first.
    EXPECT_EQ(offer.active_index, c.active);
    EXPECT_EQ(offer.scroll_top, c.scroll_top);
    EXPECT_EQ(offer.selected, c.selected);
    EXPECT_EQ(offer.progress_text, c.progress);
  }
}

TEST_F(QuestOffer, HeaderFieldsAndWhatSurvivesANewOffer) {
  // These values are set by hand to see what a load does to them: mode and suppress_close_notice
  // go back to 0 and the old speech is replaced, while last_talk and the list position stay.
  offer.mode = 2;
  offer.suppress_close_notice = 1;
  offer.last_talk[10011] = 1234;
  offer.list_pos_x = 40;
  offer.list_pos_y = 50;
  offer.speech_lines = {"old"};
  QuestOfferFields f = offer_of(2);
  // 40001 is above 32767, so a reader that took the id for a signed 16-bit number would give a
  // negative one.
  f.giver_id = 40001;
  f.state = 2;
  f.completed_index = 1;
  // 3660 seconds are one hour and one minute, the two units that both cooldown texts show.
  f.cooldown_seconds = 3660;
  // The empty middle line is left out and the third moves up, so the speech has two lines and no
  // gap.
  f.speech = {"First.", "", "Third."};
  load(qm::test::quest_offer_bytes(f));
  EXPECT_EQ(offer.giver_id, 40001) << "the id is unsigned on the wire";
  EXPECT_EQ(offer.state, 2);
  EXPECT_EQ(offer.completed_index, 1);
  EXPECT_EQ(offer.mode, 0);
  EXPECT_EQ(offer.suppress_close_notice, 0);
  EXPECT_EQ(offer.cooldown_seconds, 3660);
  EXPECT_EQ(offer.available_in_text, "Available in 1h 1m");
  EXPECT_EQ(offer.available_again_text, "Available again in 1h 1m");
  EXPECT_EQ(offer.speech_lines, (std::vector<std::string>{"First.", "Third."}));
  EXPECT_EQ(offer.last_talk.at(10011), 1234u);
  EXPECT_EQ(offer.list_pos_x, 40);
  EXPECT_EQ(offer.list_pos_y, 50);

  // Without a cooldown both texts must become empty, or those of the previous offer would still be
  // shown.
  f.cooldown_seconds = 0;
  f.speech = {};
  load(qm::test::quest_offer_bytes(f));
  EXPECT_EQ(offer.available_in_text, "");
  EXPECT_EQ(offer.available_again_text, "");
  EXPECT_TRUE(offer.speech_lines.empty());
}

TEST_F(QuestOffer, PatternsAreTranslatedOnlyWithTheirFields) {
  QuestOfferFields f = offer_of(2);
  f.active_index = 1;
  f.cooldown_seconds = 59;
  // The catalogue doesn't know item 555, so its name has to be built from the "Item #{}" pattern.
  f.quests[1].objectives = {{555, 1, 0}};

  // The texts are built during the load, so the table has to be in place before it. A translation
  // is used when it has as many fields as the English pattern: "Otra vez" has none instead of one
  // and "Objeto {} {}" has two, so both fall back to English.
  replace_language_table({{"Progress: {} / {}", "Progreso: {} de {}"},
                          {"Available in {}", "Disponible en {}"},
                          {"Available again in {}", "Otra vez"},
                          {"Item #{}", "Objeto {} {}"},
                          {"x{} Gold", "x{} Oro"}});
  load(qm::test::quest_offer_bytes(f));
  EXPECT_EQ(offer.progress_text, "Progreso: 1 de 10");
  EXPECT_EQ(offer.available_in_text, "Disponible en 59s");
  EXPECT_EQ(offer.available_again_text, "Available again in 59s") << "the translation drops the field";
  EXPECT_EQ(offer.quests[1].objectives[0].name, "Item #555") << "the translation adds a field";
  EXPECT_EQ(offer.quests[1].rewards[0].display_text, "x500 Oro");
}

TEST(GiverIdHash, IsFnv1aOverTheFourBytes) {
  // 64-bit FNV-1a of the bytes 00 00 00 00 and 01 00 00 00.
  const GiverIdHash hash;
  // The expected value is that of the 64-bit hash, so it is compared where size_t is wide enough
  // to hold it.
  if (sizeof(std::size_t) == 8) {
    EXPECT_EQ(hash(0), static_cast<std::size_t>(0x4D25767F9DCE13F5ull));
  }
  // 1 and 256 hold the same byte values in a different order, so a hash that ignored the position
  // of the bytes would give both the same result.
  EXPECT_NE(hash(1), hash(256));
}

}  // namespace
