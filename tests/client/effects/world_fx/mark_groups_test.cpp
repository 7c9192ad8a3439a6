// Regrouping marks into draws: every pair of marks that may share a pixel
// keeps its order, alike marks that share none fold into one draw.
#include "client/effects/world_fx/mark_groups.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

bool overlap(const MarkBox& a, const MarkBox& b) {
  return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

MarkBox box_at(float x, float y, float half) { return {x - half, y - half, x + half, y + half}; }

// Each group draws one key; a later mark that overlaps an earlier one draws
// after it (a later group, or later within the same one).
void expect_order_kept(const MarkGroups& g, const std::vector<MarkBox>& boxes,
                       const std::vector<int>& keys, const char* what) {
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    const int gi = g.group_of(static_cast<int>(i));
    ASSERT_GE(gi, 0) << what;
    ASSERT_LT(gi, g.group_count()) << what;
    EXPECT_EQ(g.key_of_group(gi), keys[i]) << what << " mark " << i;
    for (std::size_t j = i + 1; j < boxes.size(); ++j) {
      if (!overlap(boxes[i], boxes[j])) continue;
      EXPECT_LE(gi, g.group_of(static_cast<int>(j))) << what << " marks " << i << ", " << j;
    }
  }
}

TEST(MarkGroups, GroupsKeepTheOrderOfOverlappingMarks) {
  struct Case {
    const char* what;
    std::vector<MarkBox> boxes;
    std::vector<int> keys;
    int want_groups;
  };
  const Case cases[] = {
      {"nothing", {}, {}, 0},
      {"apart, two keys in turn: one draw a key",
       {box_at(0, 0, 10), box_at(100, 0, 10), box_at(200, 0, 10), box_at(300, 0, 10)},
       {0, 1, 0, 1},
       2},
      {"stacked, two keys in turn: one draw a mark",
       {box_at(0, 0, 10), box_at(5, 0, 10), box_at(10, 0, 10), box_at(15, 0, 10)},
       {0, 1, 0, 1},
       4},
      {"stacked, one key: one draw", {box_at(0, 0, 10), box_at(5, 0, 10), box_at(10, 0, 10)}, {2, 2, 2}, 1},
      // The third overlaps the first only: it joins the first one's group.
      {"back to an earlier draw", {box_at(0, 0, 10), box_at(100, 0, 10), box_at(5, 0, 10)}, {0, 1, 0}, 2},
      {"touching edges count as overlapping", {box_at(0, 0, 10), box_at(20, 0, 10), box_at(40, 0, 10)}, {0, 1, 0}, 3},
  };
  for (const Case& c : cases) {
    MarkGroups g;
    g.assign(c.boxes, c.keys);
    EXPECT_EQ(g.group_count(), c.want_groups) << c.what;
    expect_order_kept(g, c.boxes, c.keys, c.what);
  }
}

TEST(MarkGroups, ScatteredMarksOfManyKeysKeepEveryOverlapInOrder) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> where(-300.0f, 1200.0f);
  std::uniform_real_distribution<float> size(1.0f, 90.0f);
  std::uniform_int_distribution<int> key(0, 3);
  for (int round = 0; round < 20; ++round) {
    std::vector<MarkBox> boxes;
    std::vector<int> keys;
    for (int i = 0; i < 300; ++i) {
      boxes.push_back(box_at(where(rng), where(rng) * 0.5f, size(rng)));
      keys.push_back(key(rng));
    }
    MarkGroups g;
    g.assign(boxes, keys);
    EXPECT_LT(g.group_count(), 300);
    expect_order_kept(g, boxes, keys, "scattered");
  }
}

TEST(MarkGroups, UnsoundBoundsAndKeysStillGiveASafeOrder) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const std::vector<MarkBox> boxes = {box_at(0, 0, 10), {nan, 0, 5, 5}, box_at(500, 0, 10),
                                      {-inf, -inf, inf, inf}, box_at(900, 0, 10)};
  const std::vector<int> keys = {0, 1, 0, 1, 0};
  MarkGroups g;
  g.assign(boxes, keys);
  // A mark without sound bounds may lie anywhere: the ones after it wait.
  EXPECT_LT(g.group_of(0), g.group_of(1));
  EXPECT_LT(g.group_of(1), g.group_of(4));
  EXPECT_LT(g.group_of(3), g.group_of(4));
  // Keys beyond the range fold into the last one rather than reading past it.
  MarkGroups h;
  h.assign({box_at(0, 0, 1), box_at(50, 0, 1)}, {-4, 99});
  EXPECT_EQ(h.key_of_group(h.group_of(0)), 0);
  EXPECT_EQ(h.key_of_group(h.group_of(1)), MarkGroups::kKeys - 1);
}

}  // namespace
