// The tester menu's confirm-twice "x" buttons, each in the tab it lives in:
// red exactly while the next click on it would act, so it always takes two
// clicks in a row after any other click, its own confirming one included.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/core/game_records.h"
#include "client/gm/tester_menu/bots_messages.h"
#include "client/gm/tester_menu/npcs_state.h"
#include "client/gm/tester_menu/tester_kit.h"
#include "client/windows/items/item.h"
#include "tests/client/gm/tester_menu/tester_menu_fixture.h"
#include "tests/support/message_builder.h"

namespace qm::test {
namespace {

constexpr std::uint32_t kGmRequestId = 0x1E000001;
constexpr std::uint32_t kGmReplyId = 0x1E000002;
constexpr std::int32_t kNpcType = 7;
constexpr std::uint32_t kArmedRed = tester_menu::rgba(255, 138, 120, 255);

struct ArmedControl;

class ArmedControlsTest : public TesterMenuFixture,
                          public ::testing::WithParamInterface<const ArmedControl*> {
 public:
  // The Players tab's Pets detail, two pets in the first two slots.
  void show_pets() {
    tester().select_tab(tester_menu::kPlayersTab);
    auto& p = tester().players;
    p.selected_player = "Cora";
    p.details.received = true;
    p.detail_tab = tester_menu::kDetailPets;
    MessageBuilder m(kGmReplyId, 41);
    m.text(10, "Cora", 11);
    m.u8(118, 4).u8(118 + 36, 2);
    m.length(226);
    tester().apply_pets(m.data(), m.size());
  }
  void show_npc_type(int subtab) {
    tester().select_tab(tester_menu::kNpcsTab);
    auto& n = tester().npcs;
    tester_menu::NpcTypeEntry orc;
    orc.type_id = kNpcType;
    orc.name = "Orc";
    orc.name_lower = "orc";
    n.npc_types.push_back(orc);
    n.selected_npc_type = kNpcType;
    n.npc_detail.loaded = true;
    n.npc_detail.type_id = kNpcType;
    n.npc_detail.name = orc.name;
    n.npc_subtab = subtab;
  }
  // The Drops sub-tab with a table of two entries.
  void show_drops() {
    game.item_table.clear();
    game.item_table.resize(7000);
    for (const int id : {101, 102}) {
      auto d = std::make_unique<CItem>();
      d->id = static_cast<std::int16_t>(id);
      d->name = "Sword " + std::to_string(id);
      d->effect_type = 1;
      game.item_table[static_cast<std::size_t>(id)] = std::move(d);
    }
    show_npc_type(tester_menu::kNpcSubtabDrops);
    MessageBuilder m(kGmReplyId, 36);
    m.u16(8, 2).i32(10, 44).i16(14, kNpcType).u16(16, 1);
    for (std::size_t k = 0; k < 2; ++k) {
      const std::size_t at = 162 + 16 * k;
      m.i16(at, static_cast<std::int16_t>(101 + k)).u8(at + 2, 1).i32(at + 4, 10).i32(at + 8, 1).i32(at + 12, 1);
    }
    m.length(162 + 32);
    tester().handle_gm_reply(m.data(), m.size());
  }
  // The Magic sub-tab with two spells in the list.
  void show_magic() {
    for (const int id : {1, 2}) {
      auto magic = std::make_unique<CMagic>();
      magic->name = "Spell " + std::to_string(id);
      magic->mana_cost = 10;
      game.magic_table[static_cast<std::size_t>(id)] = std::move(magic);
    }
    show_npc_type(tester_menu::kNpcSubtabMagic);
    MessageBuilder m(kGmReplyId, 43);
    m.i16(8, kNpcType).u8(10, 2).i32(14, 100).u8(114, 1).u8(115, 2);
    m.length(146);
    tester().handle_gm_reply(m.data(), m.size());
  }
  // The Bots tab's list with two bots.
  void show_bots() {
    tester().select_tab(tester_menu::kBotsTab);
    tester().bots.bots_view = 1;
    MessageBuilder m(kGmReplyId, tester_menu::kBotsReply);
    m.u8(8, 1).i16(14, 2).i16(22, 2);
    m.length(tester_menu::kBotsReplyHeadLength);
    for (std::size_t k = 0; k < 2; ++k) {
      const std::size_t at = tester_menu::kBotsReplyHeadLength + k * tester_menu::kBotRecordLength;
      m.text(at, k == 0 ? "anna" : "bob", 11).u8(at + 11, 1).u8(at + 12, 1).i16(at + 14, 5);
      m.text(at + 20, "huntzone1", 11);
    }
    tester().handle_gm_reply(m.data(), m.size());
  }

 protected:
  // The first "x" drawn: the control under test.
  RecordedText control() {
    text.clear();
    frame();
    const auto xs = text.all("x");
    EXPECT_FALSE(xs.empty());
    return xs.empty() ? RecordedText{} : xs.front();
  }
  bool looks_armed() { return tester_menu::pack(control().colour) == kArmedRed; }
  // The current tab's own label: a click of the window that changes nothing.
  void tap_current_tab(const char* label) {
    text.clear();
    frame();
    const RecordedText* tab = nullptr;
    for (const RecordedText& t : text.texts()) {
      if (t.text == label && (tab == nullptr || t.y < tab->y)) tab = &t;
    }
    ASSERT_NE(tab, nullptr) << label;
    tap(tab->x + tab->w / 2, tab->y + tab->h / 2);
  }
  // The confirming requests a tap on the control sends.
  std::size_t confirmations_of_tap(std::uint16_t sub, std::size_t op_at, std::uint8_t op,
                                   std::size_t expected) {
    const RecordedText x = control();
    std::size_t n = 0;
    for (const Bytes& m : sent_by(expected, [&] { tap(x.x + x.w / 2, x.y + x.h / 2); })) {
      if (m.size() > op_at && u32_at(m, 0) == kGmRequestId && u16_at(m, 4) == sub && m[op_at] == op) ++n;
    }
    return n;
  }
};

struct ArmedControl {
  const char* test_name;
  void (ArmedControlsTest::*show)();
  const char* tab_label;
  // The request the second click sends: its sub-command and operation.
  std::uint16_t sub;
  std::size_t op_at;
  std::uint8_t op;
};

const ArmedControl kArmedControls[] = {
    {"PetRelease", &ArmedControlsTest::show_pets, "PLAYERS", 40, 17, 2},
    {"DropRemoval", &ArmedControlsTest::show_drops, "NPCS", 35, 12, 2},
    {"SpellRemoval", &ArmedControlsTest::show_magic, "NPCS", 42, 8, 2},
    {"BotDespawn", &ArmedControlsTest::show_bots, "BOTS", tester_menu::kBotsRequest, 6, 5},
};

TEST_P(ArmedControlsTest, TakesExactlyTwoClicksAfterAnyOtherClick) {
  const ArmedControl& c = *GetParam();
  (this->*c.show)();
  tap_current_tab(c.tab_label);
  EXPECT_FALSE(looks_armed());

  EXPECT_EQ(confirmations_of_tap(c.sub, c.op_at, c.op, 0), 0u);
  EXPECT_TRUE(looks_armed());
  EXPECT_EQ(confirmations_of_tap(c.sub, c.op_at, c.op, 1), 1u);
  // The confirmation is spent: the next click only arms again.
  EXPECT_FALSE(looks_armed());
  EXPECT_EQ(confirmations_of_tap(c.sub, c.op_at, c.op, 0), 0u);
  EXPECT_TRUE(looks_armed());

  // Another click disarms, and the x shows it at once.
  tap_current_tab(c.tab_label);
  EXPECT_FALSE(looks_armed());
  EXPECT_EQ(confirmations_of_tap(c.sub, c.op_at, c.op, 0), 0u);
  EXPECT_TRUE(looks_armed());
  EXPECT_EQ(confirmations_of_tap(c.sub, c.op_at, c.op, 1), 1u);
}

INSTANTIATE_TEST_SUITE_P(TesterMenu, ArmedControlsTest,
                         ::testing::Values(&kArmedControls[0], &kArmedControls[1], &kArmedControls[2],
                                           &kArmedControls[3]),
                         [](const ::testing::TestParamInfo<const ArmedControl*>& param) {
                           return std::string(param.param->test_name);
                         });

}  // namespace
}  // namespace qm::test
