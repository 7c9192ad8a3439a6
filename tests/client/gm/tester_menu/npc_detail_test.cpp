// The NPCs tab's type detail as a game master uses it: the server's field
// pairs kept and shown in their groups, values typed (signed, held to 32
// bits) and sent one change each on "Apply live", and the server's answers.
#include <gtest/gtest.h>

#include <algorithm>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "client/gm/tester_menu/tester_kit.h"
#include "tests/client/gm/tester_menu/npc_tab_fixture.h"
#include "tests/support/message_builder.h"
#include "tests/support/recording_backend.h"

namespace qm::test {
namespace {

using Pairs = std::vector<std::pair<std::uint8_t, std::int32_t>>;

constexpr std::int16_t kType = 7;

// Builds the server's replies byte by byte, feeds them to the tab and reads the result from the
// edits, the recorded texts and shapes, and the requests sent. Each test starts with type 7, the
// Orc, selected on the Core sub-tab. Known values and edit texts are kept apart, and a change is a
// text whose number differs from the known value.
class NpcDetailTest : public NpcTabFixture {
 protected:
  static constexpr int Y = kContentY;
  static constexpr int kFieldsY = kSubtabContentY;
  static constexpr int kRight = kPanelX + kPanelW;

  NpcDetailTest() {
    tester_menu::NpcTypeEntry orc;
    orc.type_id = kType;
    orc.name = "Orc";
    orc.name_lower = "orc";
    orc.tier = 2;
    orc.hp = 100;
    show_type(orc, tester_menu::kNpcSubtabCore);
    // The drop view starts as loaded for this type, so the drop table test can tell a kept view
    // from a fetched one.
    npcs().npc_drop_view.loaded = true;
    npcs().npc_drop_view.npc_type = kType;
  }

  // The header takes 38 bytes, with the pair count at 7 and the type at 8. Each pair takes six
  // more: the field id, a zero byte and a 32-bit value. The second pair thus has its id at 44 and
  // its value at 46, and two pairs make 50 bytes.
  static MessageBuilder detail(const Pairs& pairs, std::int16_t type = kType,
                               std::uint8_t status = 0, std::uint16_t on_map = 4) {
    MessageBuilder m(kGmReplyId, 32);
    m.u8(6, status).u8(7, static_cast<std::uint8_t>(pairs.size())).i16(8, type);
    m.i16(10, 0).u16(12, on_map).text(14, "Orc", 21);
    for (std::size_t k = 0; k < pairs.size(); ++k) {
      m.u8(38 + 6 * k, pairs[k].first).u8(39 + 6 * k, 0).i32(40 + 6 * k, pairs[k].second);
    }
    m.length(38 + 6 * pairs.size());
    return m;
  }
  // The answer to a single field change: the same status and type places as the detail reply, but
  // byte 7 is the field id and the value sits at 10.
  static MessageBuilder answer(std::uint8_t status, std::uint8_t field, std::int32_t value,
                               std::int16_t type = kType) {
    MessageBuilder m(kGmReplyId, 34);
    m.u8(6, status).u8(7, field).i16(8, type).i32(10, value).length(18);
    return m;
  }
  // The usual Core values of the type.
  void load_core() {
    reply(detail({{1, 100}, {13, 2}, {8, 10}, {9, 20}, {10, 1}, {11, 2}, {3, 0}, {4, 0},
                  {5, 0}, {6, 1}, {12, 0}, {7, 0}}));
  }

  // The centre of the input of the group's k-th field.
  static int input_x(int k) { return kPanelX + 208 * (k % 2) + 194 - 70 + 35; }
  // Rows are 30 apart, so k = 4 is the third row: 60 + 4 + 8 = 72 below the top of the fields.
  static int input_y(int k) { return kFieldsY + 30 * (k / 2) + 4 + 8; }
  // Typing adds to the text already there, so tests clear the edit first when they want the typed
  // text alone.
  void type_into(int k, const std::string& typed) {
    tap(input_x(k), input_y(k));
    type(typed);
  }
  void tap_apply() { tap(kRight - 50, Y + 34 + 9); }
  void tap_revert() { tap(kRight - 168 + 31, Y + 34 + 9); }

  // A missing id gets an empty text just by being looked up, so whether an edit exists has to be
  // asked with count.
  std::string& edit(int field) { return npcs().npc_field_edits[field]; }

  // The values of the field changes among `sent`, by field id.
  static Pairs changes(const std::vector<Bytes>& sent) {
    Pairs out;
    for (const Bytes& m : gm_requests(sent, 33)) {
      EXPECT_EQ(m.size(), 14u);
      EXPECT_EQ(u16_at(m, 6), static_cast<std::uint16_t>(kType));
      out.emplace_back(m[8], i32_at(m, 10));
    }
    return out;
  }
  std::vector<std::string> labels_drawn() {
    text.clear();
    frame();
    std::vector<std::string> out;
    for (const auto& t : text.texts()) {
      // Field labels are known by their size, font and place in the grid area, and by a negative
      // width. They come back in drawing order.
      if (t.size == 9 && t.font == -3 && t.y >= kFieldsY && t.x >= kPanelX && t.w < 0) {
        out.push_back(t.text);
      }
    }
    return out;
  }
  bool apply_enabled() {
    // The frame rebuilds the hit regions from the current edits. A disabled button leaves no
    // region at the spot that tap_apply uses.
    frame();
    for (const auto& h : tester().hit_regions) {
      if (h.area.contains(kRight - 50, Y + 43)) return true;
    }
    return false;
  }
  std::vector<RecordingRenderer::ShapeCall>& shapes() {
    // The cast holds only while renderer_scope has its recording renderer installed. The reference
    // lets callers clear the record itself.
    return static_cast<RecordingRenderer*>(qm::shared::render::get_renderer())->shapes;
  }
  bool gold_outline_at(int k) {
    shapes().clear();
    frame();
    for (const auto& s : shapes()) {
      if (s.kind == RecordingRenderer::ShapeCall::kOutline && s.x == input_x(k) - 35 &&
          s.y == input_y(k) - 8 && tester_menu::pack(s.color) == tester_menu::kSectionGold) {
        return true;
      }
    }
    return false;
  }

  // Being a member, it is set up before the constructor's body runs and lasts until the test
  // object is destroyed.
  RecordingRendererScope renderer_scope{std::make_shared<CallRecord>()};
};

TEST_F(NpcDetailTest, FieldsOutsideTheGroupsAreKeptButNeverShownOrCountedAndHighIdsSkipped) {
  // 63 is the highest id kept; 64 and 255 fit the message's byte but are skipped.
  reply(detail({{1, 100}, {2, 5}, {31, 6}, {44, 1}, {45, 2}, {46, 3}, {63, 9}, {64, 70},
                {255, 80}}));
  const auto& d = npcs().npc_detail;
  for (int f : {1, 2, 31, 44, 45, 46, 63}) EXPECT_TRUE(d.known[f]) << f;
  EXPECT_EQ(d.values[2], 5);
  EXPECT_EQ(d.values[46], 3);
  EXPECT_EQ(npcs().npc_field_edits.count(64), 0u);
  EXPECT_EQ(npcs().npc_field_edits.count(255), 0u);

  // Even a text that differs from the known value doesn't count when its field belongs to no
  // group.
  for (int f : {2, 31, 44, 45, 46}) edit(f) = "12345";
  EXPECT_EQ(tester().npc_change_count(), 0);
  EXPECT_FALSE(apply_enabled());
  // Called directly because the disabled button can't be tapped; applying has to leave these
  // fields out by itself.
  const auto sent = sent_by(0, [&] { tester().apply_npc_changes(); });
  EXPECT_TRUE(gm_requests(sent, 33).empty());

  for (int group = 0; group < 3; ++group) {
    npcs().npc_subtab = group;
    const auto labels = labels_drawn();
    EXPECT_EQ(labels, group == 0 ? std::vector<std::string>{"HP"} : std::vector<std::string>{})
        << group;
  }
}

TEST_F(NpcDetailTest, AReplyUpdatesTheListEntryAndAKnownHeaderIsDrawn) {
  // The entry began with 100 HP and tier 2, so the new numbers can come only from this reply.
  reply(detail({{1, 5000}, {3, 2}, {13, 9}}, kType, 0, 12));
  const auto* e = tester().find_npc_type(kType);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->hp, 5000);
  EXPECT_EQ(e->boss_level, 2);
  EXPECT_EQ(e->tier, 9);
  EXPECT_EQ(e->on_map, 12);
  text.clear();
  frame();
  EXPECT_NE(text.last("ID 7"), nullptr);
  EXPECT_NE(text.last("Tier 9"), nullptr);
  EXPECT_NE(text.last("Boss 2"), nullptr);
  EXPECT_NE(text.last("12 on the map"), nullptr);
  const auto* name = text.last("ORC");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->x, kPanelX + 60);
  EXPECT_EQ(name->y, Y);
  // The header box holds the 48-pixel portrait: 52 high, not the window's 26.
  shapes().clear();
  frame();
  const bool header_box = std::any_of(shapes().begin(), shapes().end(), [](const auto& s) {
    return s.kind == RecordingRenderer::ShapeCall::kOutline && s.x == kPanelX && s.y == Y &&
           s.width == kPanelW && s.height == 52;
  });
  EXPECT_TRUE(header_box);
}

TEST_F(NpcDetailTest, AReplyForAnotherTypeChangesNothingAndARefusalLeavesThePanelWaiting) {
  // Starts from an empty detail, so loaded shows whether a reply was taken.
  npcs().npc_detail = {};
  reply(detail({{1, 1}}, kType + 1));
  // A refusal for a type that isn't selected is dropped as quietly as its data, without an event
  // line.
  reply(detail({{1, 1}}, kType + 1, 3));
  EXPECT_FALSE(npcs().npc_detail.loaded);
  EXPECT_TRUE(event_lines().empty());

  reply(detail({{1, 1}}, kType, 2));
  EXPECT_FALSE(npcs().npc_detail.loaded);
  const auto lines = event_lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].text, "That NPC type doesn't exist anymore.");
  EXPECT_EQ(lines[0].colour, 40);
  text.clear();
  frame();
  EXPECT_NE(text.last("Waiting for the server..."), nullptr);

  // Type 12 has no entry in the list, so the panel asks for a pick instead of waiting.
  npcs().selected_npc_type = kType + 5;
  text.clear();
  frame();
  const auto* pick = text.last("Pick an NPC on the left.");
  ASSERT_NE(pick, nullptr);
  EXPECT_EQ(pick->x, kPanelX);
  EXPECT_EQ(pick->y, Y + 4);
}

// Request 35 is the drop table's own: the last checks need that part built in.
TEST_F(NpcDetailTest, ARaisedDropTableIsFetchedAtOnceAndZeroShowsNoTable) {
  // The Core values put the drop table at 0, which makes the 9 below a change and its repeat none.
  load_core();
  npcs().drop_list_scroll = 40;
  const auto sent = sent_by(1, [&] { reply(detail({{12, 9}})); });
  EXPECT_EQ(tester().find_npc_type(kType)->drop_table, 9);
  EXPECT_EQ(npcs().npc_drop_view.table_id, 9);
  EXPECT_EQ(npcs().npc_drop_view.npc_type, kType);
  // The new table belongs to the same type, so the list keeps its scroll position.
  EXPECT_EQ(npcs().drop_list_scroll, 40);
  // The same id again fetches nothing.
  EXPECT_TRUE(gm_requests(sent_by(0, [&] { reply(detail({{12, 9}})); }), 35).empty());

  reply(detail({{12, 0}}));
  // Table 0 means there is nothing to fetch: the view counts as loaded straight away.
  EXPECT_TRUE(npcs().npc_drop_view.loaded);
  EXPECT_EQ(npcs().npc_drop_view.table_id, 0);
  EXPECT_EQ(tester().find_npc_type(kType)->drop_table, 0);

  ASSERT_EQ(gm_requests(sent, 35).size(), 1u);
}

TEST_F(NpcDetailTest, ApplyLiveSendsEachChangedGroupFieldInIdOrderAndSaysSo) {
  load_core();
  EXPECT_FALSE(apply_enabled());
  edit(13) = "4";
  edit(1) = "250";
  // Field 8 already holds 10, so this text is no change and the count stays at two. Field 13 is
  // edited before field 1, yet field 1 is sent first.
  edit(8) = "10";
  EXPECT_EQ(tester().npc_change_count(), 2);
  EXPECT_TRUE(apply_enabled());
  text.clear();
  frame();
  EXPECT_NE(text.last("2 change(s)"), nullptr);
  EXPECT_TRUE(gold_outline_at(0));
  EXPECT_FALSE(gold_outline_at(2));
  EXPECT_NE(text.last("100  ->  "), nullptr);
  EXPECT_NE(text.last("250"), nullptr);

  const auto sent = sent_by(2, [&] { tap_apply(); });
  EXPECT_EQ(changes(sent), (Pairs{{1, 250}, {13, 4}}));
  const auto lines = event_lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back().text, "Orc: 2 change(s) sent to every Orc on the map");
  EXPECT_EQ(lines.back().colour, 5);
  // Nothing changes here until the server answers.
  EXPECT_EQ(edit(1), "250");
  EXPECT_EQ(npcs().npc_detail.values[1], 100);

  // Revert takes the texts from the known values, which sending left alone, so 250 goes back to
  // 100.
  tap_revert();
  EXPECT_EQ(edit(1), "100");
  EXPECT_EQ(edit(13), "2");
  EXPECT_EQ(tester().npc_change_count(), 0);
}

TEST_F(NpcDetailTest, ATenDigitNumberAboveTheTopIsSentAsTheTop) {
  load_core();
  edit(1).clear();
  type_into(0, "9999999999");
  EXPECT_EQ(edit(1), "9999999999");
  // The field keeps all ten digits; the number is held to the 32-bit top when it is sent.
  EXPECT_EQ(changes(sent_by(1, [&] { tap_apply(); })), (Pairs{{1, 2147483647}}));
}

TEST_F(NpcDetailTest, TheFieldBeingTypedKeepsItsTextThroughAReplyAndApplyLiveSendsIt) {
  load_core();
  edit(8).clear();
  type_into(2, "77");
  reply(detail({{8, 30}, {9, 40}}));
  // The known value moves to 30 while the focused field keeps "77". Field 9, untouched, follows
  // the reply, so one change is left to send.
  EXPECT_EQ(edit(8), "77");
  EXPECT_EQ(edit(9), "40");
  EXPECT_EQ(npcs().npc_detail.values[8], 30);
  EXPECT_EQ(changes(sent_by(1, [&] { tap_apply(); })), (Pairs{{8, 77}}));
}

TEST_F(NpcDetailTest, AReplyKeepsUnsentChangesAndRewritesTheUntouchedTexts) {
  load_core();
  edit(8) = "555";  // changed, not sent
  edit(10).clear();  // emptied
  // Field 9 still shows its value.
  reply(detail({{8, 11}, {9, 21}, {10, 3}}));
  EXPECT_EQ(edit(8), "555");
  EXPECT_EQ(edit(9), "21");
  EXPECT_EQ(edit(10), "3");
  EXPECT_EQ(changes(sent_by(1, [&] { tap_apply(); })), (Pairs{{8, 555}}));
}

TEST_F(NpcDetailTest, AnEmptiedOrLoneMinusFieldIsNoChangeAnywhereAndSendsNothing) {
  load_core();
  // None of these holds a digit, so there is no number to send. The count, the button, the outline
  // and the sending must all agree on that.
  for (const char* t : {"", "-", "--"}) {
    edit(1) = t;
    EXPECT_EQ(tester().npc_change_count(), 0) << t;
    EXPECT_FALSE(tester().npc_has_changes()) << t;
    EXPECT_FALSE(apply_enabled()) << t;
    EXPECT_FALSE(gold_outline_at(0)) << t;
    const auto sent = sent_by(0, [&] { tester().apply_npc_changes(); });
    EXPECT_TRUE(gm_requests(sent, 33).empty()) << t;
  }
  EXPECT_TRUE(event_lines().empty());
}

TEST_F(NpcDetailTest, NegativeValuesAreTypedWithALeadingMinusOnly) {
  load_core();
  edit(8).clear();
  edit(10).clear();
  type_into(2, "-25");
  // The minus after "12" is refused and the digits go on, leaving 123.
  type_into(4, "12-3");
  EXPECT_EQ(edit(8), "-25");
  EXPECT_EQ(tester().npc_change_count(), 2);
  EXPECT_EQ(changes(sent_by(2, [&] { tap_apply(); })), (Pairs{{8, -25}, {10, 123}}));

  // A stray minus that leaves the value as it was is no change.
  reply(detail({{8, -25}, {10, 123}}));
  // Set directly, past the check made while typing. It still reads as 123, the known value.
  edit(10) = "123-";
  EXPECT_EQ(tester().npc_change_count(), 0);
}

TEST_F(NpcDetailTest, FieldAnswersRefuseWithALineOrTakeTheAcceptedValue) {
  load_core();
  edit(1) = "300";
  reply(answer(2, 1, 0));
  reply(answer(1, 1, 0));
  const auto lines = event_lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].text, "Field 1: the server didn't accept it.");
  EXPECT_EQ(lines[0].colour, 40);
  EXPECT_EQ(lines[1].text, "Only a GM can use the NPCs tab.");
  EXPECT_EQ(lines[1].colour, 40);
  // The refused text stays, so it can be sent again.
  EXPECT_EQ(edit(1), "300");
  EXPECT_EQ(tester().npc_change_count(), 1);

  // An accepted value for another type must not reach this type's field.
  reply(answer(0, 1, 280, kType + 1));
  EXPECT_EQ(edit(1), "300");
  reply(answer(0, 1, 280));
  EXPECT_EQ(edit(1), "280");
  // An answer rewrites the text alone; the known value stays at 100 here.
  EXPECT_EQ(npcs().npc_detail.values[1], 100);
}

TEST_F(NpcDetailTest, AFieldTheServerDidNotSendLeavesItsPlaceEmpty) {
  reply(detail({{1, 100}, {8, 10}, {9, 20}}));
  text.clear();
  frame();
  const auto* hp = text.last("HP");
  const auto* exp_min = text.last("EXP MIN");
  const auto* exp_max = text.last("EXP MAX");
  ASSERT_NE(hp, nullptr);
  ASSERT_NE(exp_min, nullptr);
  ASSERT_NE(exp_max, nullptr);
  // TIER has the second place of the first row. Without it the row's right half stays empty, and
  // EXP MIN still opens the second row instead of moving up.
  EXPECT_EQ(text.last("TIER"), nullptr);
  EXPECT_EQ(hp->x, kPanelX);
  EXPECT_EQ(hp->y, kFieldsY + 2);
  EXPECT_EQ(exp_min->x, kPanelX);
  EXPECT_EQ(exp_min->y, kFieldsY + 30 + 2);
  EXPECT_EQ(exp_max->x, kPanelX + 208);
  EXPECT_NE(text.last("Health points"), nullptr);
}

TEST_F(NpcDetailTest, SubTabsSwitchTheGridAndTheMagicNumbersReachTheSpellView) {
  reply(detail({{1, 100}, {25, 7}, {28, 6}, {32, 450}, {40, 900}}));
  npcs().npc_drop_view.entries.resize(3);
  text.clear();
  frame();
  EXPECT_NE(text.last("DROPS (3)"), nullptr);
  // Fields 28 and 32 are copied to the spell view even while the Core sub-tab is showing.
  EXPECT_EQ(npcs().npc_spells.magic_level, 6);
  EXPECT_EQ(npcs().npc_spells.max_mana, 450);

  const auto* combat = text.last("COMBAT");
  ASSERT_NE(combat, nullptr);
  tap(combat->x + combat->w / 2, combat->y + combat->h / 2);
  EXPECT_EQ(npcs().npc_subtab, tester_menu::kNpcSubtabCombat);
  EXPECT_EQ(labels_drawn(),
            (std::vector<std::string>{"MIN DAMAGE", "MAGIC LEVEL", "MAX MANA"}));
  // Looked up after labels_drawn, which clears the recorded texts; a pointer taken before that
  // call would no longer be valid.
  const auto* ai = text.last("AI");
  ASSERT_NE(ai, nullptr);
  tap(ai->x + ai->w / 2, ai->y + ai->h / 2);
  EXPECT_EQ(labels_drawn(), (std::vector<std::string>{"ACTION TIME"}));
}

}  // namespace
}  // namespace qm::test
