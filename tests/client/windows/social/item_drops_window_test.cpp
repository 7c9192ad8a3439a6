// The drop-log window in the running game screen, fed by the server's
// notifications and used with the mouse as a player does: its sorts, its
// scrollbar, claiming a row and clearing the list after the question.
#include "client/windows/social/dialog_box_item_drops.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/ui/skin/window_skin.h"
#include "client/windows/commerce/item_tooltip_form_texts.h"
#include "client/windows/social/drop_log.h"
#include "tests/client/windows/items/bag/bag_window_fixture.h"
#include "tests/client/windows/social/drop_log_messages.h"
#include "tests/support/recording_text.h"

namespace {

using qm::test::Bytes;
using qm::test::Drop;
using qm::test::u16_at;
using qm::test::u32_at;

// Drops enter through list(), which hands the game a full-list notification, and the window then
// sorts and draws from the shared drop log while keeping its own scroll, sort mode and question
// state. Checks read the recorded text and shapes, the window's row rectangles or the messages
// caught by sent_by. A frame is drawn before a tap, since the tap is aimed at what that frame laid
// out. The log lives outside the window, so the fixture empties it before and after each case.
class ItemDropsWindow : public qm::test::BagWindowFixture {
 protected:
  ItemDropsWindow() {
    drop_log_entries().clear();
    dialogs().disable_dialog(DialogBox_Inventory::kId);
    define(100, "Ruby Ring", 1);
    define(200, "Oak Staff", 2);
    define(300, "Iron Helm", 3);
    dialogs().enable_dialog(DialogBox_ItemDrops::kId, 0, 0, 0, nullptr);
  }
  ~ItemDropsWindow() override { drop_log_entries().clear(); }

  DialogBox_ItemDrops& drops() {
    return *dynamic_cast<DialogBox_ItemDrops*>(dialogs().get_dialog(DialogBox_ItemDrops::kId));
  }
  // A list replaces the log's content instead of adding to it, so list({}) empties it.
  void list(const std::vector<Drop>& entries) {
    const auto m = qm::test::drop_list(entries, 0);
    game.notify_dispatch(qm::shared::net::kMsgNotify, m.data(), m.size());
  }
  // A frame of the window with the mouse at (mx, my).
  void draw_at(int mx, int my) {
    // The position is fed after begin_frame and before on_draw, because drawing itself reads the
    // mouse for hovering and the wheel.
    input()->begin_frame();
    input()->feed_mouse_position(mx, my);
    // Without clearing, text.last would still find a string from an earlier frame, and the checks
    // that something is absent would fail.
    text.clear();
    recorded().shapes.clear();
    drops().on_draw();
  }
  // Drawn with the mouse there, then tapped there.
  void tap_drawn(int mx, int my) {
    draw_at(mx, my);
    tap(mx, my);
  }
  // Gives entry ids, not item names, in display order: sorted_indices yields positions in the log,
  // which are looked up there.
  std::vector<std::string> row_names() const {
    std::vector<std::string> out;
    for (const std::size_t i : const_cast<ItemDropsWindow*>(this)->drops().sorted_indices()) {
      out.push_back(std::to_string(drop_log_entries()[i].entry_id));
    }
    return out;
  }
  // Outlines of the same colour are left out, so a count of one means one filled rectangle.
  std::vector<qm::test::RecordingRenderer::ShapeCall> fills_of(qm::shared::render::RgbaColor colour) {
    std::vector<qm::test::RecordingRenderer::ShapeCall> out;
    for (const auto& s : shapes_of(colour)) {
      if (s.kind == qm::test::RecordingRenderer::ShapeCall::kFill) out.push_back(s);
    }
    return out;
  }

  qm::test::RecordingText text;
};

// The list shows 17 rows of 17 px, a track of 289 px. Twenty entries leave 20 - 17 = 3 steps to
// scroll, and the thumb is 289 * 17 / 20 = 245.65, cut to 245.
TEST_F(ItemDropsWindow, TwentyEntriesScrollThreeRowsWithAThumbOf245) {
  std::vector<Drop> many;
  for (int i = 1; i <= 20; ++i) many.push_back({i, 100, static_cast<std::uint32_t>(i)});
  list(many);
  const int x = drops().x;
  const int y = drops().y;
  draw_at(0, 0);
  EXPECT_EQ(drops().largest_scroll(), 3);
  EXPECT_EQ(drops().thumb_height(), 245);
  EXPECT_EQ(drops().row_hits.size(), 17u);
  const auto track = fills_of({20, 20, 20, 200});
  ASSERT_EQ(track.size(), 1u);
  EXPECT_EQ(std::vector<int>({track[0].x, track[0].y, track[0].width, track[0].height}),
            std::vector<int>({x + 312, y + 26, 6, 289}));
  auto thumb = fills_of({200, 168, 55, 255});
  ASSERT_EQ(thumb.size(), 1u);
  EXPECT_EQ(std::vector<int>({thumb[0].x, thumb[0].y, thumb[0].width, thumb[0].height}),
            std::vector<int>({x + 312, y + 26, 6, 245}));

  // Five steps down over the list stop at the last row.
  for (int i = 0; i < 5; ++i) {
    // Written out instead of calling draw_at, because the wheel step has to be fed between
    // begin_frame and on_draw. A step of -120 moves one row down, so five steps would reach 5
    // without the limit of 3.
    input()->begin_frame();
    input()->feed_mouse_position(x + 100, y + 100);
    input()->feed_wheel(-120);
    text.clear();
    recorded().shapes.clear();
    drops().on_draw();
  }
  EXPECT_EQ(drops().scroll, 3);
  thumb = fills_of({200, 168, 55, 255});
  ASSERT_EQ(thumb.size(), 1u);
  // The thumb travels 289 - 245 = 44 px, so at the last scroll step its lower end meets the end of
  // the track.
  EXPECT_EQ(thumb[0].y, y + 26 + 44);
  EXPECT_EQ(drops().row_hits.front().entry_id, 17) << "newest first: 20..4 were shown, now 17..1";
  // The scrollbar narrows the rows from 312 to 306 px: they end at x + 310, just before the track
  // at x + 312.
  EXPECT_EQ(drops().row_hits.front().rect.w, 306);

  // A step up away from the list changes nothing.
  input()->begin_frame();
  // The window is 320 px wide, so x + 400 is outside it although the height matches the list.
  input()->feed_mouse_position(x + 400, y + 100);
  input()->feed_wheel(120);
  drops().on_draw();
  EXPECT_EQ(drops().scroll, 3);
}

TEST_F(ItemDropsWindow, EachSortIsStableAndFourClicksReturnToDate) {
  // Entries 2 and 3 share the time 70 to test ties. Entry 5 has a time that would be negative as a
  // signed number and would then sort as the oldest instead of the newest.
  list({{1, 300, 50, 1, "Troll"},
        {2, 100, 70, 2, "Ogre"},
        {3, 200, 70, 0, "Ogre"},
        {4, 100, 90, 1, ""},
        {5, 300, 0xF0000000u, 1, "Troll"}});
  const int x = drops().x;
  const int y = drops().y;
  drops().scroll = 2;
  // Tier runs from high to low. Within one tier or one mob the newer drop comes first (5, 4, 1 for
  // tier 1), while drops of the same item under Name stay in arrival order (2 before 4, 1 before
  // 5). An empty mob name sorts ahead of the others.
  const struct {
    const char* label;
    std::vector<std::string> order;
  } steps[] = {
      {"Sort: Tier", {"2", "5", "4", "1", "3"}},
      {"Sort: Name", {"2", "4", "3", "1", "5"}},
      {"Sort: Mob", {"4", "2", "3", "5", "1"}},
      {"Sort: Date", {"5", "4", "2", "3", "1"}},
  };
  draw_at(0, 0);
  EXPECT_EQ(row_names(), steps[3].order) << "times compare unsigned; equal times keep arrival order";
  for (const auto& step : steps) {
    const auto& label = drops().sort_rect;
    // The tap point is worked out before tap_drawn draws, so it uses the label rectangle left by
    // the previous frame.
    tap_drawn(label.x + 2, label.y + 2);
    draw_at(0, 0);
    EXPECT_NE(text.last(step.label), nullptr) << step.label;
    EXPECT_EQ(row_names(), step.order) << step.label;
    EXPECT_EQ(drops().scroll, 0) << step.label;
  }
  EXPECT_EQ(drops().sort_mode, 0);
  const auto* label = text.last("Sort: Date");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->x, x + 8);
  EXPECT_EQ(label->y, y + (22 - text.truetype_height) / 2);
}

TEST_F(ItemDropsWindow, ATapOnARowClaimsIt) {
  list({{41, 100, 10}, {42, 200, 20}});
  const int x = drops().x;
  const int y = drops().y;
  // Rows start at y + 26 and are 17 px high, so this point lies 5 px into the second row.
  const auto sent = sent_by(1, [&] { tap_drawn(x + 50, y + 26 + 17 + 5); });
  ASSERT_EQ(sent.size(), 1u);
  const Bytes& m = sent[0];
  // Twelve bytes: a 4-byte message id, a 2-byte zero, the 4-byte entry id and a closing 2-byte
  // zero.
  ASSERT_EQ(m.size(), 12u);
  EXPECT_EQ(u32_at(m, 0), 0x03203206u);
  EXPECT_EQ(u16_at(m, 4), 0);
  EXPECT_EQ(u32_at(m, 6), 41u) << "the second row is the older drop";
  EXPECT_EQ(u16_at(m, 10), 0);
  EXPECT_EQ(drop_log_entries().size(), 2u) << "the server's notification removes it, not the click";
}

TEST_F(ItemDropsWindow, ClearSendsOnlyAfterYesOnAListThatStillHoldsDrops) {
  const int x = drops().x;
  const int y = drops().y;
  const int clear_x = x + 258 + 5;
  const int clear_y = y + 4 + 5;
  const int yes_x = x + 79 + 10;
  const int no_x = x + 169 + 10;
  const int answer_y = y + 170 + 10;

  auto sent = sent_by(0, [&] { tap_drawn(clear_x, clear_y); });
  EXPECT_FALSE(drops().confirm_open) << "an empty list asks nothing";
  EXPECT_TRUE(sent.empty());

  list({{1, 100, 10}});
  sent = sent_by(0, [&] {
    tap_drawn(clear_x, clear_y);
    EXPECT_TRUE(drops().confirm_open);
    // The tap opened the question after its frame was drawn, so the question's text first appears
    // in this next frame.
    draw_at(x + 5, y + 200);
    EXPECT_NE(text.last("Clear all drops?"), nullptr);
    tap_drawn(no_x, answer_y);
  });
  EXPECT_FALSE(drops().confirm_open);
  EXPECT_TRUE(sent.empty()) << "NO";

  sent = sent_by(1, [&] {
    tap_drawn(clear_x, clear_y);
    tap_drawn(yes_x, answer_y);
  });
  ASSERT_EQ(sent.size(), 1u);
  // The clear request ends after the id and the 2-byte field; it names no entry.
  EXPECT_EQ(sent[0].size(), 6u);
  EXPECT_EQ(u32_at(sent[0], 0), 0x03203207u);
  EXPECT_EQ(u16_at(sent[0], 4), 0);

  sent = sent_by(0, [&] {
    tap_drawn(clear_x, clear_y);
    draw_at(yes_x, answer_y);
    // The question is drawn while a drop is still listed, then the list empties. A plain tap
    // follows, because tap_drawn would draw another frame first and the answer would no longer
    // meet a question drawn for the old list.
    list({});
    tap(yes_x, answer_y);
  });
  EXPECT_TRUE(sent.empty()) << "the list emptied while the question showed";
  EXPECT_FALSE(drops().confirm_open);
}

TEST_F(ItemDropsWindow, RowsShowTheTierColourAndTheMobAtTheRight) {
  // The falling times 30, 20, 10 put the drops on rows 0, 1 and 2 under the date sort, and the
  // tiers 1, 2 and 0 give each row a different colour.
  list({{1, 100, 30, 1, "Ogre"}, {2, 200, 20, 2, ""}, {3, 300, 10, 0, "Imp"}});
  const int x = drops().x;
  const int y = drops().y;
  draw_at(0, 0);
  const struct {
    const char* name;
    int row;
    qm::shared::render::RgbaColor colour;
  } rows[] = {
      {"Ruby Ring", 0, {108, 208, 108, 255}},
      {"Oak Staff", 1, {238, 95, 182, 255}},
      {"Iron Helm", 2, {220, 220, 220, 255}},
  };
  for (const auto& r : rows) {
    const auto* drawn = text.last(r.name);
    ASSERT_NE(drawn, nullptr) << r.name;
    EXPECT_EQ(drawn->x, x + 10) << r.name;
    EXPECT_EQ(drawn->y, y + 26 + 17 * r.row) << r.name;
    EXPECT_TRUE(same(drawn->colour, r.colour)) << r.name;
  }
  const auto* from = text.last("from Ogre");
  ASSERT_NE(from, nullptr);
  // "from Ogre" has 9 characters, so its start plus 9 character widths is its right end.
  EXPECT_EQ(from->x + 9 * text.truetype_char_width, x + 320 - 10) << "no scrollbar: 10 px from the edge";
  EXPECT_TRUE(same(from->colour, {120, 120, 130, 255}));
  // The lookup matches whole strings: "from Ogre" was drawn in this same frame and must not count
  // as "from ".
  EXPECT_EQ(text.last("from "), nullptr) << "no mob, no text";
  ASSERT_EQ(drops().row_hits.size(), 3u);
  EXPECT_EQ(drops().row_hits[1].rect.x, x + 4);
  EXPECT_EQ(drops().row_hits[1].rect.w, 312);
  EXPECT_EQ(drops().row_hits[1].entry_id, 2);
}

TEST_F(ItemDropsWindow, TheHoveredRowShowsTheDropLogTooltipUnlessTheQuestionShows) {
  const int x = drops().x;
  const int y = drops().y;
  draw_at(x + 50, y + 30);
  EXPECT_NE(text.last("(no rare drops yet)"), nullptr);

  list({{1, 100, 30, 1, "Ogre"}});
  draw_at(x + 50, y + 30);
  EXPECT_EQ(text.last("(no rare drops yet)"), nullptr);
  EXPECT_NE(text.last(item_tooltip_form_text::kClickToClaim), nullptr);
  EXPECT_NE(text.last(std::string(item_tooltip_form_text::kDroppedBy) + "Ogre"), nullptr);

  // The mouse stays on the same row, so the open question alone accounts for the missing tooltip.
  drops().confirm_open = true;
  draw_at(x + 50, y + 30);
  EXPECT_EQ(text.last(item_tooltip_form_text::kClickToClaim), nullptr);
}

TEST_F(ItemDropsWindow, OpeningAgainResetsScrollAndQuestionButKeepsTheSort) {
  drops().sort_mode = 2;
  drops().scroll = 3;
  drops().confirm_open = true;
  dialogs().disable_dialog(DialogBox_ItemDrops::kId);
  dialogs().enable_dialog(DialogBox_ItemDrops::kId, 0, 0, 0, nullptr);
  EXPECT_EQ(drops().scroll, 0);
  EXPECT_FALSE(drops().confirm_open);
  EXPECT_EQ(drops().sort_mode, 2);

  // The rectangle is relative to the window's corner, for a header 320 px wide and 22 px high, so
  // the window's position is added to it.
  const auto close = window_close_button_rect(320, 22);
  tap_drawn(drops().x + close.x + 2, drops().y + close.y + 2);
  EXPECT_FALSE(dialogs().is_enabled(DialogBox_ItemDrops::kId)) << "the header's close button";

  dialogs().enable_dialog(DialogBox_ItemDrops::kId, 0, 0, 0, nullptr);
  // The right click takes no coordinates; it acts at the mouse position fed here, which must lie
  // over the window.
  input()->begin_frame();
  input()->feed_mouse_position(drops().x + 100, drops().y + 100);
  dialogs().dispatch_right_click(static_cast<std::uint32_t>(now));
  EXPECT_FALSE(dialogs().is_enabled(DialogBox_ItemDrops::kId)) << "a right click";
}

}  // namespace
