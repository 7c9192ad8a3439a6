// The talent tree notices as the dispatcher hands them over, and the talent
// tree commands.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "client/assets/clock.h"
#include "client/ui/dialogs/dialog_box.h"
#include "client/ui/hud/hud_command.h"
#include "client/windows/talents/talent_tree_requests.h"
#include "tests/client/world/notify/game_screen_notice_fixture.h"

namespace {

// Builds the state notice (3223) and the configuration notice (3224) byte by byte, passes them to
// game.notify_dispatch and checks what reaches game.talent_tree, the level-up fields, the banner's
// notice and window 119. The last tests go the other way: the game's request methods write
// commands to a sink, which the fixture collects in sent. A fake clock makes the recorded times
// exact. talent_request_pending ties both directions together: the commands that change something
// set it and a full state notice clears it.
constexpr std::uint32_t kNotify = 0x0FA314D0;
constexpr int kTreeWindow = 119;

// Window 119 as far as these notices reach it: something to open.
class TreeStandIn : public IDialogBox {
 public:
  explicit TreeStandIn(CGame* owner) : IDialogBox(kTreeWindow, owner) {}
  void on_draw() override {}
  bool on_click() override { return false; }
};

class TalentTreeNotices : public qm::test::GameScreenNoticeTest {
 protected:
  // Both hooks capture this and are global, so the destructor must take them out again.
  TalentTreeNotices() {
    qm::shared::set_time_ms_source([this] { return now; });
    qm::hud::set_hud_command_sink([this](const std::uint8_t* bytes, std::size_t length) {
      sent.emplace_back(bytes, bytes + length);
    });
    // Registered only if the window is not there yet, so that the open flag finds something to
    // enable.
    if (windows().get_dialog(kTreeWindow) == nullptr) windows().register_dialog(std::make_unique<TreeStandIn>(&game));
  }
  ~TalentTreeNotices() override {
    qm::hud::set_hud_command_sink(nullptr);
    qm::shared::set_time_ms_source(nullptr);
  }
  // True means the notice was recognised, not that it was applied: messages that are too short
  // also return true.
  bool dispatch(const qm::test::MessageBuilder& m) { return game.notify_dispatch(kNotify, m.data(), m.size()); }
  // Flags are at byte 6, the levelled talent at 7, nineteen level bytes from 8 to 26, and the
  // amounts and limits from 27 on. The full length is 55.
  static qm::test::MessageBuilder state(std::uint8_t flags, std::uint8_t talent) {
    qm::test::MessageBuilder m(kNotify, 3223);
    m.u8(6, flags).u8(7, talent).length(55);
    return m;
  }
  // The blocks follow each other without gaps: 18 masks from 11, 18 * 5 * 3 = 270 values from 29,
  // and 3 * 5 * 5 = 75 costs from 1109, ending at 1109 + 300 = 1409. Each number differs within
  // its block, so a wrong index shows up.
  static qm::test::MessageBuilder config(std::uint8_t count) {
    qm::test::MessageBuilder m(kNotify, 3224);
    m.u8(6, count).i32(7, 250).length(1409);
    for (std::size_t i = 0; i < 18; ++i) m.u8(11 + i, static_cast<std::uint8_t>(i));
    for (std::size_t i = 0; i < 270; ++i) m.i32(29 + 4 * i, static_cast<std::int32_t>(100 + i));
    for (std::size_t i = 0; i < 75; ++i) m.i32(1109 + 4 * i, static_cast<std::int32_t>(-1 - static_cast<int>(i)));
    return m;
  }
  std::int64_t now = 70000;
  std::vector<std::vector<std::uint8_t>> sent;
};

TEST_F(TalentTreeNotices, StateStoresEveryFieldAndCapsLevels) {
  auto m = state(0, 0);
  // Slots 9 and 18 receive 9 and 8, both above the top level, and must be stored as 5.
  for (std::size_t i = 0; i < 19; ++i) m.u8(8 + i, static_cast<std::uint8_t>(i % 10));
  m.i32(27, 1500000).i32(31, 42).i32(35, 300).i32(39, -7).i32(43, 350);
  // The chosen mask is split: its low 16 bits are at 47 and its next 8 at 54, so 0x8206 and 0x05
  // join to 0x058206.
  m.u16(47, 0x8206).u8(49, 3).u8(50, 4).u16(51, 300).u8(53, 93).u8(54, 0x05);
  game.talent_request_pending = 1;
  ASSERT_TRUE(dispatch(m));
  const TalentState& s = game.talent_tree;
  EXPECT_EQ(s.received, 1);
  EXPECT_EQ(s.config_received, 0);
  EXPECT_EQ(s.levels[4], 4);
  EXPECT_EQ(s.levels[9], 5) << "a level byte of 9";
  EXPECT_EQ(s.levels[18], 5);
  EXPECT_EQ(s.gold, 1500000);
  EXPECT_EQ(s.majestic, 42);
  EXPECT_EQ(s.enemy_kills, 300);
  EXPECT_EQ(s.contribution, -7);
  EXPECT_EQ(s.character_level, 350);
  EXPECT_EQ(s.chosen_mask, 0x058206u);
  EXPECT_EQ(s.free_levels, 3);
  EXPECT_EQ(s.max_chosen, 4);
  EXPECT_EQ(s.min_choose_level, 300);
  EXPECT_EQ(s.granted_spell, 93);
  EXPECT_EQ(game.talent_request_pending, 0);
  EXPECT_EQ(game.talent_levelup_time, 0);
  EXPECT_FALSE(windows().is_enabled(kTreeWindow));

  // The level byte of 9 must count as a finished branch, which works because it was stored as 5.
  game.talent_tree.chosen_mask = 1u << 9;
  EXPECT_EQ(game.talent_tree.requirement_status(9), "Branch complete");
}

TEST_F(TalentTreeNotices, ZeroLimitsFallBackToTheirDefaults) {
  ASSERT_TRUE(dispatch(state(0, 0)));
  EXPECT_EQ(game.talent_tree.max_chosen, 2);
  EXPECT_EQ(game.talent_tree.min_choose_level, 475);
}

TEST_F(TalentTreeNotices, LevelUpsRecordTheEventAndLegendaryOnesRaiseTheNotice) {
  struct Case {
    std::uint8_t flags, talent, level;
    std::uint8_t event_talent;
    std::uint8_t notice_kind;
  };
  // Flag 0x02 marks a level-up. Talents 0 and 19 are ignored, and without the flag nothing is
  // recorded. Level 5 also raises a notice of kind 4, and a 9 is capped first and then treated the
  // same.
  const Case cases[] = {
      {0x02, 0, 3, 0, 0}, {0x02, 19, 3, 0, 0}, {0x00, 7, 5, 0, 0},
      {0x02, 7, 3, 7, 0}, {0x02, 7, 5, 7, 4}, {0x02, 7, 9, 7, 4},
  };
  for (const Case& c : cases) {
    game.talent_levelup_talent = game.talent_levelup_level = 0;
    game.talent_levelup_time = 0;
    game.talent_notice = ClassTalentNotice{};
    auto m = state(c.flags, c.talent);
    // Talent 19 has no level byte: 8 + 19 = 27 is already the first byte of the gold.
    if (c.talent <= 18) m.u8(8 + c.talent, c.level);
    dispatch(m);
    const int which = c.talent;
    EXPECT_EQ(game.talent_levelup_talent, c.event_talent) << which;
    EXPECT_EQ(game.talent_levelup_time, c.event_talent != 0 ? 70000 : 0) << which;
    if (c.event_talent != 0) {
      EXPECT_EQ(game.talent_levelup_level, std::min<int>(c.level, 5));
    }
    EXPECT_EQ(game.talent_notice.kind, c.notice_kind) << which;
    if (c.notice_kind != 0) {
      EXPECT_EQ(game.talent_notice.talent, 7);
      EXPECT_EQ(game.talent_notice.start_time, 70608) << "starts with the tree's burst";
    }
  }
}

TEST_F(TalentTreeNotices, OpenFlagOpensTheTree) {
  ASSERT_TRUE(dispatch(state(0x01, 0)));
  EXPECT_TRUE(windows().is_enabled(kTreeWindow));
}

TEST_F(TalentTreeNotices, ShortMessagesChangeNothing) {
  // Asks for both opening and a level-up, but is one byte short. Nothing may be half applied, and
  // the pending request keeps waiting.
  auto m = state(0x03, 5);
  m.u8(13, 5).length(54);
  game.talent_request_pending = 1;
  EXPECT_TRUE(dispatch(m));
  EXPECT_EQ(game.talent_tree.received, 0);
  EXPECT_EQ(game.talent_request_pending, 1);
  EXPECT_FALSE(windows().is_enabled(kTreeWindow));
  auto c = config(18);
  c.length(1408);
  EXPECT_TRUE(dispatch(c));
  EXPECT_EQ(game.talent_tree.config_received, 0);
}

TEST_F(TalentTreeNotices, ConfigurationReplacesValuesCostsAndMasks) {
  // A count other than 18 rejects the whole message, so even the price keeps its default of 400.
  ASSERT_TRUE(dispatch(config(17)));
  const TalentState& s = game.talent_tree;
  EXPECT_EQ(s.config_received, 0) << "a count other than 18";
  EXPECT_EQ(s.ziruzi_hp_price, 400);
  EXPECT_EQ(s.level_cost(9, 1).amounts, (std::array<std::int32_t, 5>{180, 500000, 10, 0, 0}));

  ASSERT_TRUE(dispatch(config(18)));
  EXPECT_EQ(s.config_received, 1);
  EXPECT_EQ(s.ziruzi_hp_price, 250);
  EXPECT_EQ(s.level_masks[17], 17);
  EXPECT_EQ(s.level_values[0][0][0], 100);
  // The last value of the block: 17 * 15 + 4 * 3 + 2 = 269, and 100 + 269 = 369.
  EXPECT_EQ(s.level_values[17][4][2], 369);
  EXPECT_FLOAT_EQ(s.level_value(1, 1, 1), 1.01f);
  // Fire is tier 1: costs 25 .. 29 of the block.
  EXPECT_EQ(s.level_cost(9, 1).amounts, (std::array<std::int32_t, 5>{-26, -27, -28, -29, -30}));
  EXPECT_FALSE(s.is_level_available(1, 1)) << "mask 0";
  EXPECT_TRUE(s.is_level_available(2, 1));
  EXPECT_FALSE(s.is_level_available(2, 2));
}

TEST_F(TalentTreeNotices, CommandsCarryActionAndValue) {
  struct Case {
    void (*send)(CGame&);
    std::int32_t action, value;
    bool pending;
  };
  // Asking for the tree changes nothing and so leaves no pending mark; the other three record the
  // mark and the time of the request.
  const Case cases[] = {
      {[](CGame& g) { g.request_talent_tree(); }, 1, 0, false},
      {[](CGame& g) { g.learn_talent_level(9); }, 2, 9, true},
      {[](CGame& g) { g.choose_talent(14); }, 3, 14, true},
      {[](CGame& g) { g.choose_talent_spell(93); }, 4, 93, true},
  };
  player().x = 101;
  player().y = 202;
  for (const Case& c : cases) {
    sent.clear();
    game.talent_request_pending = 0;
    game.talent_request_time = 0;
    // Time moves on so that each case expects a request time of its own.
    now += 10;
    c.send(game);
    ASSERT_EQ(sent.size(), 1u) << c.action;
    const std::vector<std::uint8_t>& b = sent[0];
    ASSERT_EQ(b.size(), 27u);
    // Puts four bytes together with the lowest first, the order in which the command is written.
    auto u32 = [&](std::size_t at) {
      return static_cast<std::int32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | b[at + 3] << 24);
    };
    EXPECT_EQ(static_cast<std::uint32_t>(u32(0)), 0x0FA314DCu);
    EXPECT_EQ(b[4] | b[5] << 8, 2775);
    EXPECT_EQ(b[6] | b[7] << 8, 101);
    EXPECT_EQ(b[8] | b[9] << 8, 202);
    EXPECT_EQ(u32(11), c.action);
    EXPECT_EQ(u32(15), c.value);
    EXPECT_EQ(u32(19), 0);
    EXPECT_EQ(game.talent_request_pending, c.pending ? 1 : 0) << c.action;
    EXPECT_EQ(game.talent_request_time, c.pending ? now : 0) << c.action;
  }
}

TEST_F(TalentTreeNotices, NothingIsSentWithoutThePlayer) {
  // The command carries the player's position, so without a player it is dropped. The pending mark
  // must stay clear too, since no answer would come to remove it.
  game.player = nullptr;
  game.learn_talent_level(3);
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(game.talent_request_pending, 0);
}

}  // namespace
