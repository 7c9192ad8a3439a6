// The class talent notices as the dispatcher hands them over, and the talent
// requests they answer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "client/assets/clock.h"
#include "client/ui/hud/hud_command.h"
#include "client/windows/talents/class_talent_text.h"
#include "client/windows/talents/talent_requests.h"
#include "tests/client/world/notify/game_screen_notice_fixture.h"

namespace {

// Feeds built notices to the game's dispatcher and checks the stored talent state, the notice
// raised from it, the chat lines and the sounds. Notices about points, levels and EXP come from
// comparing a new state with the stored one, so the order of dispatches within a test matters.
// Time comes from the fixture's own clock and outgoing commands land in its list, which makes
// start times and request bytes exact. The last test goes the other way and reads the requests
// byte by byte.
constexpr std::uint32_t kNotify = 0x0FA314D0;
// Bits of the flags byte at offset 7; they can be combined, as 2 | 4 in the first test.
constexpr std::uint8_t kOpenAltar = 1;
constexpr std::uint8_t kAnnouncePoints = 2;
constexpr std::uint8_t kDormant = 4;

struct StateMessage {
  std::uint8_t equipped = 0;
  std::uint8_t flags = 0;
  std::uint8_t class_id = 1;
  // Indexed by talent number, so talents 1 to 12 use their own index and entry 0 is merely sent
  // along.
  std::array<std::uint8_t, 13> levels{};
  std::uint16_t points = 0;
  std::uint32_t exp_today = 0;
  std::uint16_t crystals = 0;
  std::uint16_t staff = 0;
};

class ClassTalentNotices : public qm::test::GameScreenNoticeTest {
 protected:
  ClassTalentNotices() {
    qm::shared::set_time_ms_source([this] { return now; });
    qm::hud::set_hud_command_sink([this](const std::uint8_t* bytes, std::size_t length) {
      sent.emplace_back(bytes, bytes + length);
    });
  }
  // Both hooks hold a pointer to this fixture and would outlive it if they were not cleared here.
  ~ClassTalentNotices() override {
    qm::hud::set_hud_command_sink(nullptr);
    qm::shared::set_time_ms_source(nullptr);
  }

  bool dispatch(const qm::test::MessageBuilder& m) {
    return game.notify_dispatch(kNotify, m.data(), m.size());
  }
  // The 13 levels fill bytes 9 to 21, right up to the points at 22. EXP progress, EXP needed and
  // the daily cap are fixed at 10, 20 and 5000. With the staff at 42 the whole message is 44
  // bytes.
  static qm::test::MessageBuilder state_message(const StateMessage& s) {
    qm::test::MessageBuilder m(kNotify, 3221);
    m.u8(6, s.equipped).u8(7, s.flags).u8(8, s.class_id);
    for (std::size_t i = 0; i < s.levels.size(); ++i) m.u8(9 + i, s.levels[i]);
    m.u16(22, s.points).u32(24, 10).u32(28, 20).u32(32, s.exp_today).u32(36, 5000);
    m.u16(40, s.crystals).u16(42, s.staff);
    return m;
  }
  // Six level costs sit at bytes 10 to 15, the talent count at 16 and the values from 17. There
  // are 12 talents * 2 abilities * 4 parameters * 5 levels * 2 numbers = 960 values, so the length
  // is 17 + 4 * 960 = 3857. The count is free to be wrong while the length stays right.
  static qm::test::MessageBuilder values_message(std::uint8_t count) {
    qm::test::MessageBuilder m(kNotify, 3222);
    m.u32(6, 0xABCD).u8(16, count).length(3857);
    for (int i = 0; i < 6; ++i) m.u8(10 + static_cast<std::size_t>(i), static_cast<std::uint8_t>(i + 1));
    // Value i is 1000 + i, so a value read back tells its position: the first is 1000, the last
    // 1959.
    for (std::size_t i = 0; i < 960; ++i) m.i32(17 + 4 * i, static_cast<std::int32_t>(1000 + i));
    return m;
  }
  int click_sounds() const {
    int n = 0;
    // The whole comparison is a bool and adds 1 for a matching sound, 0 otherwise.
    for (const auto& s : sounds()) n += s.category == 2 && s.id == 14 && s.distance == 5;
    return n;
  }

  std::int64_t now = 50000;
  std::vector<std::vector<std::uint8_t>> sent;
};

TEST_F(ClassTalentNotices, FirstStateStoresAndAnnouncesOnlyPoints) {
  StateMessage s;
  s.equipped = 2;
  s.flags = kAnnouncePoints | kDormant;
  s.class_id = 3;
  // Talent 2 goes from 0 to 4 here, yet no level notice follows, because there is no earlier state
  // to compare this first one with.
  s.levels[2] = 4;
  s.points = 3;
  s.exp_today = 900;
  s.crystals = 2;
  s.staff = 943;
  ASSERT_TRUE(dispatch(state_message(s)));
  const ClassTalentState& st = game.class_talent;
  EXPECT_EQ(st.received, 1);
  EXPECT_EQ(st.equipped, 2);
  EXPECT_EQ(game.talent_id, 2);
  EXPECT_EQ(st.class_id, 3);
  EXPECT_EQ(st.dormant, 1);
  EXPECT_EQ(st.levels[2], 4);
  EXPECT_EQ(st.unspent_points, 3);
  EXPECT_EQ(st.exp_progress, 10u);
  EXPECT_EQ(st.exp_needed, 20u);
  EXPECT_EQ(st.exp_today, 900u);
  EXPECT_EQ(st.exp_daily_cap, 5000u);
  EXPECT_EQ(st.soul_crystals, 2);
  EXPECT_EQ(st.staff_item, 943);
  EXPECT_EQ(game.talent_notice.kind, 1) << "points, but no level or EXP notice";
  EXPECT_EQ(game.talent_notice.points, 3);
  EXPECT_EQ(game.talent_notice.start_time, 50000);
  EXPECT_EQ(click_sounds(), 1);
  EXPECT_TRUE(lines().empty());
  EXPECT_FALSE(windows().is_enabled(118));
}

TEST_F(ClassTalentNotices, PointsNeedTheFlagAndARise) {
  struct Case {
    std::uint8_t flags;
    std::uint16_t before, after;
    std::uint8_t kind, points;
  };
  // Flags, points before, points after, then the expected kind and points. The notice carries the
  // rise, so 1 to 3 gives 2; a rise of 400 is held at 255, the most its byte can take. No flag, no
  // change or a fall gives no notice.
  const Case cases[] = {
      {0, 0, 4, 0, 0}, {kAnnouncePoints, 0, 0, 0, 0}, {kAnnouncePoints, 5, 4, 0, 0},
      {kAnnouncePoints, 1, 3, 1, 2}, {kAnnouncePoints, 0, 400, 1, 255},
  };
  for (const Case& c : cases) {
    // Both records are reset for each case, or a notice from the case before would still be
    // standing. The old points are then planted directly in the stored state.
    game.class_talent = ClassTalentState{};
    game.talent_notice = ClassTalentNotice{};
    game.class_talent.unspent_points = c.before;
    StateMessage s;
    s.flags = c.flags;
    s.points = c.after;
    dispatch(state_message(s));
    EXPECT_EQ(game.talent_notice.kind, c.kind) << c.before << "->" << c.after;
    EXPECT_EQ(game.talent_notice.points, c.points) << c.before << "->" << c.after;
  }
}

TEST_F(ClassTalentNotices, LevelRisesGiveOneNoticeForTheHighestTalent) {
  StateMessage s;
  s.levels[1] = 0;
  s.levels[4] = 2;
  s.levels[7] = 4;
  s.exp_today = 100;
  // Sets the baseline that the next dispatch is compared with; being the first state, it raises no
  // notice.
  dispatch(state_message(s));
  EXPECT_EQ(game.talent_notice.kind, 0);
  s.levels[1] = 1;  // a first purchase raises nothing
  s.levels[4] = 3;
  s.levels[7] = 5;
  s.exp_today = 1334;
  now = 61000;
  dispatch(state_message(s));
  // Talents 4 and 7 both rise, and the higher number wins. Talent 7 reaching level 5 gives kind 3,
  // while talent 4 reaching level 4 further down gives kind 2.
  EXPECT_EQ(game.talent_notice.kind, 3);
  EXPECT_EQ(game.talent_notice.talent, 7);
  EXPECT_EQ(game.talent_notice.level, 5);
  EXPECT_EQ(game.talent_notice.start_time, 61000);
  ConfigManager::get().display.language = 1;
  s.levels[4] = 4;
  s.exp_today = 1400;
  dispatch(state_message(s));
  EXPECT_EQ(game.talent_notice.kind, 2);
  EXPECT_EQ(game.talent_notice.talent, 4);
  const std::vector<std::string> got = lines();
  // Two lines from three states: 1334 - 100 = 1234 and 1400 - 1334 = 66. The first state's EXP
  // writes none.
  ASSERT_EQ(got.size(), 2u);
  EXPECT_NE(std::find(got.begin(), got.end(), "+ 1,234 Exp of Oathmere Increased."), got.end());
  EXPECT_NE(std::find(got.begin(), got.end(), "+ 66 Exp of Oathmere Increased."), got.end())
      << "commas in every language";
}

TEST_F(ClassTalentNotices, FlagBitZeroOpensTheAltar) {
  StateMessage s;
  s.flags = kOpenAltar;
  dispatch(state_message(s));
  EXPECT_TRUE(windows().is_enabled(118));
}

TEST_F(ClassTalentNotices, ShortMessagesAreIgnored) {
  StateMessage s;
  s.equipped = 3;
  // One byte short of 44. The equipped talent 3 would show in talent_id if the message were read
  // in part.
  dispatch(state_message(s).length(43));
  EXPECT_EQ(game.class_talent.received, 0);
  EXPECT_EQ(game.talent_id, 0);
  dispatch(values_message(12).length(3856));
  EXPECT_EQ(game.class_talent.values_received, 0);
}

TEST_F(ClassTalentNotices, ValuesNeedTwelveTalentsAndThenRuleEveryValue) {
  // A count other than 12 rejects the message before anything is stored, so the header and costs
  // stay zero as well.
  dispatch(values_message(11));
  const ClassTalentState& st = game.class_talent;
  EXPECT_EQ(st.values_received, 0);
  EXPECT_EQ(st.values_header, 0u);
  EXPECT_EQ(st.level_costs[2], 0);
  dispatch(values_message(12));
  EXPECT_EQ(st.values_received, 1);
  EXPECT_EQ(st.values_header, 0xABCDu);
  EXPECT_EQ(st.level_costs, (std::array<std::uint8_t, 6>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(st.param_values[0][0][0][0][0], 1000);
  EXPECT_EQ(st.param_values[11][1][3][4][1], 1959);
  // Talent and level count from 1 here but from 0 in the array, and the stored numbers are
  // hundredths: 1000 reads as 10.0 and 1959 as 19.59.
  EXPECT_FLOAT_EQ(talent_param_value(st, 1, 0, 0, 1, 0), 10.0f);
  EXPECT_FLOAT_EQ(talent_param_value(st, 12, 1, 3, 5, 1), 19.59f);
  dispatch(values_message(11));
  EXPECT_EQ(st.param_values[0][0][0][0][0], 1000) << "a bad count leaves earlier values";
}

TEST_F(ClassTalentNotices, CooldownNoticeSetsTheReadyTime) {
  dispatch(qm::test::MessageBuilder(kNotify, 3161).u32(6, 90000));
  // The message holds the time left, which is added to the clock: 50000 + 90000.
  EXPECT_EQ(game.talent_cooldown_end, 140000);
}

TEST_F(ClassTalentNotices, TreeTalentNoticeForTalentsOneToEighteen) {
  CGame::raise_tree_talent_notice(&game, 18, 777);
  EXPECT_EQ(game.talent_notice.kind, 4);
  EXPECT_EQ(game.talent_notice.talent, 18);
  EXPECT_EQ(game.talent_notice.level, 5);
  EXPECT_EQ(game.talent_notice.start_time, 777);
  // Cleared so that the three calls below, with 19, 0 and no game, can be seen to raise nothing.
  game.talent_notice = ClassTalentNotice{};
  CGame::raise_tree_talent_notice(&game, 19, 777);
  CGame::raise_tree_talent_notice(&game, 0, 777);
  CGame::raise_tree_talent_notice(nullptr, 3, 777);
  EXPECT_EQ(game.talent_notice.kind, 0);
}

TEST_F(ClassTalentNotices, RequestsCarryActionAndTalent) {
  player().tile_x = 0x0123;
  player().tile_y = 0x0456;
  // Arguments 7 to 10 differ from the actions 1 to 4, so swapped fields would show. The plain
  // request that follows must equal action 1 with argument 0.
  for (int action = 1; action <= 4; ++action) send_talent_action(&game, action, action + 6);
  send_talent_request(&game);
  ASSERT_EQ(sent.size(), 5u);
  for (std::size_t i = 0; i < sent.size(); ++i) {
    const auto& b = sent[i];
    ASSERT_EQ(b.size(), 27u);
    std::uint32_t id = 0;
    std::int32_t action = 0;
    std::int32_t argument = 0;
    // Starts at -1, so the zero checked below must have been copied from the message.
    std::int32_t zero = -1;
    std::memcpy(&id, b.data(), 4);
    // The 32-bit fields start at 11, 15 and 19, which are not aligned, so they are copied out and
    // not read through a cast pointer.
    std::memcpy(&action, b.data() + 11, 4);
    std::memcpy(&argument, b.data() + 15, 4);
    std::memcpy(&zero, b.data() + 19, 4);
    EXPECT_EQ(id, 0x0FA314DCu);
    EXPECT_EQ(b[4] | b[5] << 8, 2774);
    EXPECT_EQ(b[6] | b[7] << 8, 0x0123);
    EXPECT_EQ(b[8] | b[9] << 8, 0x0456);
    EXPECT_EQ(b[10], 0);
    const int want = i < 4 ? static_cast<int>(i) + 1 : 1;
    EXPECT_EQ(action, want);
    EXPECT_EQ(argument, i < 4 ? want + 6 : 0);
    EXPECT_EQ(zero, 0);
  }
  CPlayer* saved = game.player;
  game.player = nullptr;
  send_talent_request(&game);
  send_talent_action(&game, 2, 1);
  send_talent_action(nullptr, 2, 1);
  game.player = saved;
  EXPECT_EQ(sent.size(), 5u) << "nothing without a player record";
}

}  // namespace
