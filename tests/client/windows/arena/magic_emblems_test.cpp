// The timed-effect emblem row: what the notification keeps, the cells and the
// countdown, the row's places, and where the button bar pushes it down.
#include <gtest/gtest.h>

#include <vector>

#include "client/assets/clock.h"
#include "client/windows/arena/magic_emblems.h"
#include "tests/client/game_fixture.h"
#include "tests/client/ui/hud/button_bar_fixture.h"
#include "tests/support/fresh_statics.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Entries of (kind, variant, seconds) after the 10-byte head.
Bytes emblems(const std::vector<std::array<int, 3>>& entries, std::size_t length = 58) {
  // The buffer starts zeroed, so whatever the entries do not fill reads back as kind 0, variant 0
  // and no seconds.
  Bytes m(length, 0);
  // These four bytes are 0x0FA314D0 in little-endian order, the id the dispatcher test hands to
  // notify_dispatch.
  m[0] = 0xD0;
  m[1] = 0x14;
  m[2] = 0xA3;
  m[3] = 0x0F;
  m[4] = 3177 & 0xFF;
  m[5] = 3177 >> 8;
  // The count is the number of entries asked for, even when length leaves no room for them, so a
  // message can claim more than it carries.
  m[6] = static_cast<std::uint8_t>(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const std::size_t at = 10 + 4 * i;
    // An entry that does not fit whole is left out. With length 16 the second entry would take
    // bytes 14 to 17, so 14 and 15 stay zero.
    if (at + 3 >= m.size()) break;
    m[at] = static_cast<std::uint8_t>(entries[i][0]);
    m[at + 1] = static_cast<std::uint8_t>(entries[i][1]);
    m[at + 2] = static_cast<std::uint8_t>(entries[i][2] & 0xFF);
    m[at + 3] = static_cast<std::uint8_t>((entries[i][2] >> 8) & 0xFF);
  }
  return m;
}

class MagicEmblems : public ::testing::Test {
 protected:
  // The source reads the member each time it is asked, so a test moves the clock by assigning now.
  // It holds this, so the destructor must replace it before the fixture goes.
  MagicEmblems() { qm::shared::set_time_ms_source([this] { return now; }); }
  ~MagicEmblems() override { qm::shared::set_time_ms_source({}); }
  void store(const Bytes& m) { store_magic_emblem_state(m.data(), m.size()); }
  std::vector<MagicEmblemDraw> plan(int inset = 0, bool sheet = true, int frames = 10) {
    return plan_magic_emblems(magic_emblem_state(), now, inset, sheet, frames);
  }

  qm::test::FreshStatics statics;
  std::int64_t now = 50'000;
};

TEST_F(MagicEmblems, SecondsCountDownFromTheArrival) {
  store(emblems({{16, 0, 15}, {16, 0, 11}}));
  // The time left is rounded up: 15 s less 4,999 ms is 10.001 s and shows 11, while 5,000 ms
  // leaves exactly 10, the first red value. At 20 s the count stops at 0.
  struct Case {
    std::int64_t after_ms;
    int first;
    bool red;
  } cases[] = {{0, 15, false}, {4'999, 11, false}, {5'000, 10, true}, {20'000, 0, true}};
  const std::int64_t arrival = now;
  for (const Case& c : cases) {
    now = arrival + c.after_ms;
    const auto drawn = plan();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].seconds_left, c.first) << c.after_ms;
    EXPECT_EQ(drawn[0].red, c.red) << c.after_ms;
    // The second entry had 11 seconds, so after 20 s a plain subtraction would give -9. A run-out
    // emblem also keeps its place, as the size check shows.
    EXPECT_GE(drawn[1].seconds_left, 0);
  }
}

TEST_F(MagicEmblems, KindsToCells) {
  // Kind 11 picks its cell by variant, and variants 0 and 3 share cell 4. Kinds 201 to 210 come
  // from the sprite; 200 and 211 check both edges of that range.
  struct Case {
    int kind, variant, cell;
  } cases[] = {
      {11, 1, 2}, {11, 2, 3}, {11, 5, 9}, {11, 3, 4}, {11, 0, 4}, {13, 0, 6}, {45, 0, 6},
      {16, 0, 8}, {17, 0, 13}, {18, 0, 1}, {47, 0, 1}, {48, 0, 1}, {23, 0, 7}, {46, 0, 4},
      {201, 0, kEmblemFromSprite}, {210, 0, kEmblemFromSprite}, {12, 0, kEmblemHidden},
      {200, 0, kEmblemHidden}, {211, 0, kEmblemHidden},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(magic_emblem_cell(c.kind, c.variant), c.cell) << c.kind << "/" << c.variant;
  }
  EXPECT_EQ(magic_emblem_cell_left(13), 51);
  EXPECT_EQ(magic_emblem_cell_top(13), 181);
  EXPECT_EQ(magic_emblem_cell_left(9), 3);
  EXPECT_EQ(magic_emblem_cell_top(9), 135);
}

TEST_F(MagicEmblems, HiddenKindsTakeNoPlace) {
  // The hidden kind stands in the middle on purpose: if it took a place, the third entry would be
  // at 6 + 2 * 38 = 82 instead of 44.
  store(emblems({{11, 3, 30}, {12, 0, 30}, {23, 0, 30}}));
  const auto drawn = plan();
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[0].cell_or_frame, 4);
  EXPECT_EQ(drawn[0].x, 6);
  EXPECT_EQ(drawn[0].y, 4);
  EXPECT_EQ(drawn[1].cell_or_frame, 7);
  EXPECT_EQ(drawn[1].x, 44);
}

TEST_F(MagicEmblems, TwelveEntriesAreDrawnAndNoMore) {
  std::vector<std::array<int, 3>> many(12, {16, 0, 40});
  Bytes m = emblems(many, 90);
  m[6] = 14;  // the count claims more than the 58 bytes kept
  // Twelve entries end at 10 + 12 * 4 = 58. Filling the rest with 16 makes a thirteenth entry, if
  // it were read, kind 16 with time left rather than a blank that would go unnoticed.
  for (std::size_t i = 58; i < m.size(); ++i) m[i] = 16;
  store(m);
  const auto drawn = plan();
  ASSERT_EQ(drawn.size(), 12u);
  for (std::size_t i = 0; i < drawn.size(); ++i) EXPECT_EQ(drawn[i].x, 6 + 38 * static_cast<int>(i));
}

TEST_F(MagicEmblems, ShortAndNullMessages) {
  store(emblems({{16, 0, 40}, {23, 0, 40}}, 16));
  ASSERT_EQ(magic_emblem_state().count(), 2);
  EXPECT_EQ(magic_emblem_state().kind(1), 0) << "past the message: zero";
  EXPECT_EQ(plan().size(), 1u);
  store_magic_emblem_state(nullptr, 58);
  EXPECT_EQ(magic_emblem_state().count(), 2) << "a null message changes nothing";
}

TEST_F(MagicEmblems, SpriteEmblemsNeedTheirFrameButNotTheSheet) {
  store(emblems({{205, 0, 40}, {16, 0, 40}, {210, 0, 40}}));
  // The sprite frame is the kind less 201, so 205 uses frame 4, the last of five, and 210 needs
  // frame 9.
  auto drawn = plan(0, true, 5);
  ASSERT_EQ(drawn.size(), 2u) << "kind 210 needs 10 frames";
  EXPECT_TRUE(drawn[0].from_sprite);
  EXPECT_EQ(drawn[0].cell_or_frame, 4);
  drawn = plan(0, false, 10);
  ASSERT_EQ(drawn.size(), 2u) << "without the sheet its emblems go, the sprite ones stay";
  EXPECT_TRUE(drawn[0].from_sprite);
  EXPECT_TRUE(drawn[1].from_sprite);
  // The sheet emblem between them gives up its place, so kind 210 moves up to the second one, 6 +
  // 38.
  EXPECT_EQ(drawn[1].x, 44);
}

TEST_F(MagicEmblems, TheNotificationIsStoredThroughTheDispatcher) {
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  const Bytes m = emblems({{17, 0, 9}});
  ASSERT_TRUE(game.notify_dispatch(0x0FA314D0, m.data(), m.size()));
  EXPECT_EQ(magic_emblem_state().count(), 1);
  EXPECT_EQ(magic_emblem_state().arrival_ms, now);
  EXPECT_EQ(magic_emblem_state().seconds(0), 9);
}

using EmblemsUnderTheBar = qm::test::ButtonBarTest;

TEST_F(EmblemsUnderTheBar, TheRowMovesDownByTheBarsInsetInHudStyle3) {
  // The temporary vector is gone after this statement, so the plans below depend on the state
  // having kept its own bytes. No sprite frames are needed because kind 16 comes from the sheet.
  store_magic_emblem_state(emblems({{16, 0, 40}}).data(), 58);
  EXPECT_EQ(qm::hud::button_bar_top_inset(), 0);
  EXPECT_EQ(plan_magic_emblems(magic_emblem_state(), now, qm::hud::button_bar_top_inset(), true, 0)[0].y, 4);
  host.style = 3;
  EXPECT_EQ(qm::hud::button_bar_top_inset(), 26);
  EXPECT_EQ(plan_magic_emblems(magic_emblem_state(), now, qm::hud::button_bar_top_inset(), true, 0)[0].y, 30);
}

}  // namespace
