// The invasion HUD's group tracking across server updates: merging, order,
// totals, kill stamps, vanished groups, wave changes and broken feeds.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "client/world/render/invasion_hud.h"
#include "client/world/render/invasion_hud_state.h"
#include "tests/support/fresh_statics.h"

namespace {

// Feeds hand-made server views to update_invasion_tracking at chosen clock values and checks the
// group list and wave data it leaves in the shared state behind invasion_hud_state(). Rows of G
// become an InvasionView in view(), and groups() and find() read the tracked list back. Updates
// build on one another: new counts are compared with the ones tracked before, so the order of
// calls inside a test matters. A view whose stamp and wave both match the last one is ignored,
// which is why follow-up updates carry a new stamp.
struct G {
  int type;
  std::int32_t left;
  std::int32_t total;
  int boss;
};

class InvasionTracking : public ::testing::Test {
 protected:
  // Fields not set here, such as monsters_left and wave_total, keep the defaults of InvasionView;
  // a test that needs them sets them on the returned view.
  InvasionView view(std::uint64_t stamp, int wave, const std::vector<G>& groups) {
    InvasionView v;
    v.stamp = stamp;
    v.wave = wave;
    v.wave_count = 5;
    for (const G& g : groups) {
      v.groups.push_back(
          {static_cast<std::int16_t>(g.type), g.left, g.total, static_cast<std::uint8_t>(g.boss)});
    }
    return v;
  }
  const std::vector<InvasionGroup>& groups() { return invasion_hud_state().groups; }
  // Type and boss flag together identify a tracked group. The pointer goes into the live list, so
  // look the group up again after another update, as the vanished-group test does.
  const InvasionGroup* find(int type, int boss) {
    for (const auto& g : groups()) {
      if (g.npc_type == type && g.boss == boss) return &g;
    }
    return nullptr;
  }

  qm::test::FreshStatics statics;
};

TEST_F(InvasionTracking, MergesGroupsOfTheSameTypeAndBossFlag) {
  // For the two plain groups of type 5, left adds up to 3 + 2 = 5 and total to 10 + 4 = 14.
  update_invasion_tracking(view(1, 2, {{5, 3, 10, 0}, {5, 2, 4, 0}, {5, 1, 1, 1}, {7, 4, 6, 0}}),
                           100);
  ASSERT_EQ(groups().size(), 3u);
  const InvasionGroup* merged = find(5, 0);
  ASSERT_NE(merged, nullptr);
  EXPECT_EQ(merged->left, 5);
  EXPECT_EQ(merged->total, 14);
  ASSERT_NE(find(5, 1), nullptr) << "a boss of the same type is a group of its own";
  EXPECT_EQ(find(5, 1)->left, 1);
}

TEST_F(InvasionTracking, SortsBossesFirstThenLiveGroupsKeepingServerOrder) {
  // Type 8 is a finished boss and still comes before the live plain groups; 9, 4 and 2 keep their
  // feed order and the finished 3 goes last.
  update_invasion_tracking(
      view(1, 2,
           {{9, 2, 2, 0}, {3, 0, 5, 0}, {4, 1, 1, 0}, {8, 0, 1, 1}, {6, 3, 3, 1}, {2, 7, 7, 0}}),
      100);
  std::vector<int> order;
  for (const auto& g : groups()) order.push_back(g.npc_type);
  EXPECT_EQ(order, (std::vector<int>{6, 8, 9, 4, 2, 3}));
}

TEST_F(InvasionTracking, TotalsKeepTheirLastKnownValueAndNeverFallBelowLeft) {
  // The steps run on one tracked group, so a row with total 0 can depend on the row before it and
  // the rows can't be reordered.
  const struct {
    std::int32_t left, total, expected_total;
  } steps[] = {
      {10, 0, 10},  // no total given: the count itself
      {12, 0, 12},  // old total 10 kept, then raised to the count
      {4, 20, 20},  // a given total wins
      {4, 3, 4},    // but never below the count
      {4, 0, 4},    // none given: the previous one
  };
  std::uint64_t stamp = 1;
  for (const auto& s : steps) {
    update_invasion_tracking(view(stamp++, 1, {{11, s.left, s.total, 0}}), 100);
    ASSERT_EQ(groups().size(), 1u);
    EXPECT_EQ(groups()[0].total, s.expected_total) << "left " << s.left << " total " << s.total;
  }
}

TEST_F(InvasionTracking, AKillIsStampedOnlyWhenACountDrops) {
  update_invasion_tracking(view(1, 1, {{11, 10, 10, 0}}), 100);
  EXPECT_EQ(groups()[0].kill_time, 0u);
  update_invasion_tracking(view(2, 1, {{11, 8, 10, 0}}), 250);
  EXPECT_EQ(groups()[0].kill_time, 250u);
  update_invasion_tracking(view(3, 1, {{11, 8, 10, 0}}), 400);
  EXPECT_EQ(groups()[0].kill_time, 250u) << "no drop, old stamp";
  update_invasion_tracking(view(4, 1, {{11, 9, 10, 0}}), 500);
  EXPECT_EQ(groups()[0].kill_time, 250u) << "a rise is no kill";
}

TEST_F(InvasionTracking, AVanishedGroupStaysAsFinishedWithAKill) {
  update_invasion_tracking(view(1, 1, {{11, 3, 8, 0}, {12, 5, 5, 0}}), 100);
  update_invasion_tracking(view(2, 1, {{12, 5, 5, 0}}), 700);
  const InvasionGroup* gone = find(11, 0);
  ASSERT_NE(gone, nullptr);
  EXPECT_EQ(gone->left, 0);
  EXPECT_EQ(gone->total, 8);
  EXPECT_EQ(gone->kill_time, 700u);
  EXPECT_EQ(groups().back().npc_type, 11) << "finished groups go last";

  update_invasion_tracking(view(3, 1, {{12, 5, 5, 0}}), 900);
  EXPECT_EQ(find(11, 0)->kill_time, 700u) << "already finished: no new kill";
}

TEST_F(InvasionTracking, ANewWaveStartsAnEmptyList) {
  InvasionHudState& s = invasion_hud_state();
  update_invasion_tracking(view(1, 1, {{11, 3, 8, 0}}), 100);
  EXPECT_EQ(s.wave_change_time, 100u);
  // Moved off 1 so that the wave change has something to put back.
  s.boss_fraction = 0.3f;
  update_invasion_tracking(view(2, 2, {}), 5000);
  EXPECT_TRUE(groups().empty()) << "the last wave's groups are not carried over";
  EXPECT_EQ(s.wave, 2);
  EXPECT_EQ(s.wave_change_time, 5000u);
  EXPECT_FLOAT_EQ(s.boss_fraction, 1.0f);
}

TEST_F(InvasionTracking, TheSameStampAndWaveChangeNothing) {
  update_invasion_tracking(view(7, 1, {{11, 3, 8, 0}}), 100);
  // If this view were taken, left would be 1 and the drop from 3 would stamp a kill at 300.
  update_invasion_tracking(view(7, 1, {{11, 1, 8, 0}}), 300);
  EXPECT_EQ(groups()[0].left, 3);
  EXPECT_EQ(groups()[0].kill_time, 0u);
}

TEST_F(InvasionTracking, TheLargestCountOfTheWaveIsRemembered) {
  InvasionHudState& s = invasion_hud_state();
  InvasionView v = view(1, 1, {});
  v.monsters_left = 30;
  update_invasion_tracking(v, 100);
  EXPECT_EQ(s.max_left, 30);
  v.stamp = 2;
  v.monsters_left = 12;
  update_invasion_tracking(v, 200);
  EXPECT_EQ(s.max_left, 30);
  v.stamp = 3;
  v.wave_total = 25;
  update_invasion_tracking(v, 300);
  EXPECT_EQ(s.max_left, 25) << "a given wave total wins";
}

TEST_F(InvasionTracking, ResetKeepsOnlyTheCollapsedChoice) {
  InvasionHudState& s = invasion_hud_state();
  update_invasion_tracking(view(7, 3, {{11, 3, 8, 0}}), 100);
  s.collapsed = true;
  s.boss_shown = true;
  s.panel_rect = {1, 2, 3, 4};
  s.face_hits.push_back({});
  reset_invasion_hud();
  EXPECT_EQ(s.stamp, 0u);
  EXPECT_EQ(s.wave, -1);
  EXPECT_EQ(s.max_left, 0);
  EXPECT_TRUE(s.groups.empty());
  EXPECT_TRUE(s.face_hits.empty());
  EXPECT_TRUE(s.panel_rect.empty());
  EXPECT_FALSE(invasion_boss_bar_hidden());
  EXPECT_TRUE(s.collapsed);
}

// Counts near the type's limit add up without wrapping round to negatives.
TEST_F(InvasionTracking, HugeCountsSaturateWhenMerged) {
  const std::int32_t most = std::numeric_limits<std::int32_t>::max();
  // Plain addition of the two left counts would overflow 32 bits, so the sums have to stop at the
  // maximum.
  update_invasion_tracking(view(1, 1, {{11, most, most, 0}, {11, most, 5, 0}}), 100);
  ASSERT_EQ(groups().size(), 1u);
  EXPECT_EQ(groups()[0].left, most);
  EXPECT_EQ(groups()[0].total, most);
}

// A feed with many distinct groups, or groups that keep vanishing, never
// makes the list longer than the HUD can show.
TEST_F(InvasionTracking, TheListIsCappedWhateverTheFeed) {
  std::vector<G> many;
  // 300 distinct groups, the odd types being bosses, so bosses and plain groups both press on the
  // cap.
  for (int t = 1; t <= 300; ++t) many.push_back({t, 1, 1, t % 2});
  update_invasion_tracking(view(1, 1, many), 100);
  EXPECT_EQ(groups().size(), kInvasionGroupsTracked);

  for (std::uint64_t stamp = 2; stamp < 200; ++stamp) {
    const int t = static_cast<int>(stamp);
    // Each pass brings two new groups and leaves out the two of the pass before, which then linger
    // as finished ones.
    update_invasion_tracking(view(stamp, 1, {{t, 2, 2, 0}, {t + 1000, 1, 1, 1}}), stamp * 10);
    ASSERT_LE(groups().size(), kInvasionGroupsTracked);
  }
  // The last pass has stamp 199, so its boss is type 199 + 1000.
  EXPECT_EQ(groups()[0].npc_type, 1199);
  EXPECT_NE(find(199, 0), nullptr) << "finished groups give way to the ones still fighting";
}

}  // namespace
