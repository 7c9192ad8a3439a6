// The NPC titles window in the running game screen: its rows, the hover
// panel and the wheel as drawn into a recording renderer, its clicks as a
// player's taps, the title command read back at the scripted server.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/core/settings/config_manager.h"
#include "client/windows/character/dialog_box_character.h"
#include "client/windows/titles/dialog_box_npc_titles.h"
#include "client/windows/titles/dialog_box_titles.h"
#include "client/windows/titles/title_tables.h"
#include "tests/client/windows/npc/npc_window_fixture.h"

namespace {

using qm::test::Bytes;
using qm::test::u32_at;

// Tests set kill counters in the game's title state, put the mouse on a list row and read back
// what the next frame drew or what a tap sent to the server. Positions are worked out from the
// window's own corner, so they follow it when a test moves it. The recordings are emptied before a
// frame that is to be inspected, because text lookups search everything drawn since the last
// clearing.
class NpcTitlesWindow : public qm::test::NpcWindowFixture {
 protected:
  NpcTitlesWindow() {
    saved_scale_pct_ = ConfigManager::get().display.f5ScalePct;
    // The pixel offsets used here hold at 100 percent only. The setting is shared by the whole
    // process, hence the restore in the destructor.
    ConfigManager::get().display.f5ScalePct = 100;
  }
  ~NpcTitlesWindow() override { ConfigManager::get().display.f5ScalePct = saved_scale_pct_; }
  int saved_scale_pct_ = 0;
  DialogBox_NpcTitles& npc_titles() { return window<DialogBox_NpcTitles>(DialogBox_NpcTitles::kId); }
  TitleState& state() { return game.titles; }
  void open() {
    dialogs().enable_dialog(DialogBox_NpcTitles::kId, 0, 0, 0, nullptr);
    // The mouse is parked in the far corner so that the first frame hovers no row.
    frame_at(799, 599);
  }
  void frame_at(int mx, int my) {
    texts.draws.clear();
    recorded().calls().clear();
    hover(mx, my);
  }
  // The mouse over row k (0..10) of the list.
  std::pair<int, int> row(int k) const {
    // The const_cast is needed because the window accessor is not const; nothing is changed
    // through it. Rows are 28 px high from y + 53 and the point lies 5 px inside, so row 3 is at y
    // + 142.
    const IDialogBox& w = const_cast<NpcTitlesWindow*>(this)->npc_titles();
    return {w.x + 60, w.y + 53 + 28 * k + 5};
  }
  int count(const std::string& text) const {
    int n = 0;
    for (const auto& r : texts.texts()) n += r.text == text ? 1 : 0;
    return n;
  }
  int upcoming_lines() const {
    int n = 0;
    // The space after Lv keeps the panel's title, which ends in "Lv.0", out of the count.
    for (const auto& r : texts.texts()) n += r.text.starts_with("Lv ") ? 1 : 0;
    return n;
  }
};

TEST_F(NpcTitlesWindow, RareKindsNeedFewerKillsForTheirFirstRank) {
  for (int kind = 0; kind < 50; ++kind) {
    // Kind 24 and the eight kinds 42 to 49 need 200 kills, the other 41 need 1000.
    const bool rare = kind == 24 || (kind >= 42 && kind <= 49);
    EXPECT_EQ(titles::title_threshold(kind, 1), rare ? 200 : 1000) << kind;
  }
}

TEST_F(NpcTitlesWindow, TheHoverPanelShowsWhatEachRankGives) {
  open();
  // At the top rank no further bonuses may be listed, while rank 0 below lists all ten and none as
  // gained.
  state().counters[0] = 500000;  // rank 10
  const auto [mx, my] = row(0);
  frame_at(mx, my);
  EXPECT_EQ(npc_titles().hovered_index, 0);
  EXPECT_NE(texts.last("MAX"), nullptr);
  EXPECT_EQ(texts.last("Upcoming bonuses:"), nullptr);
  EXPECT_EQ(upcoming_lines(), 0);
  EXPECT_NE(texts.last("Bonuses on Slime Hunter:"), nullptr);
  EXPECT_NE(recorded().calls().find("renderer.fill_rect " + std::to_string(npc_titles().x + 160) + ","), nullptr);

  state().counters[0] = 0;  // rank 0
  frame_at(mx, my);
  EXPECT_NE(texts.last("Slime Hunter Lv.0"), nullptr);
  EXPECT_EQ(texts.last("Bonuses on Slime Hunter:"), nullptr);
  EXPECT_EQ(upcoming_lines(), 10);
  EXPECT_NE(texts.last("Kill this NPC to unlock"), nullptr);
  EXPECT_EQ(count("MAX"), 0);
}

TEST_F(NpcTitlesWindow, ThePanelFlipsLeftPastX486) {
  open();
  IDialogBox& w = npc_titles();
  for (const int mouse_x : {486, 487}) {
    SCOPED_TRACE(mouse_x);
    // The window is moved so that the mouse falls 60 px inside the first row in both cases.
    w.x = static_cast<std::int16_t>(mouse_x - 60);
    w.y = 50;
    const int my = w.y + 53 + 5;
    frame_at(mouse_x, my);
    ASSERT_EQ(npc_titles().hovered_index, 0);
    // At 486 the panel starts right of the mouse at 500; one pixel further it starts left of it,
    // at 487 - 314 = 173. Its text is inset by 8 px.
    const int left = mouse_x > 486 ? mouse_x - 314 : mouse_x + 14;
    bool found = false;
    for (const auto& r : texts.texts()) found = found || (r.text == "Slime Hunter Lv.0" && r.x == left + 8);
    EXPECT_TRUE(found);
  }
}

TEST_F(NpcTitlesWindow, TheWheelMovesOneRowPerFrame) {
  open();
  const auto [mx, my] = row(3);
  for (int i = 0; i < 3; ++i) {
    input()->begin_frame();
    // Five notches arrive in a single frame and still move the list by one row, so three frames
    // give 3, not 15.
    input()->feed_wheel(-120 * 5);
    hover(mx, my);
  }
  EXPECT_EQ(npc_titles().scroll, 3);
  // Sixty frames are meant to run past the end, so the position must stop at the maximum.
  for (int i = 0; i < 60; ++i) {
    input()->begin_frame();
    input()->feed_wheel(-120);
    hover(mx, my);
  }
  EXPECT_EQ(npc_titles().scroll, DialogBox_NpcTitles::kMaxScroll);
}

TEST_F(NpcTitlesWindow, ClicksWearAndRemoveReachedTitles) {
  // 1000 kills is exactly the first threshold of kind 1, while kind 0 stays at rank 0 and cannot
  // be worn.
  state().counters[1] = 1000;
  open();
  // Taps row k and returns the kind carried by each wear command sent. The kind is read as signed,
  // since -1 stands for taking the title off.
  const auto wears = [&](int k) {
    std::vector<std::int32_t> out;
    const auto [mx, my] = row(k);
    for (const Bytes& m : commands(sent_by(0, [&] { tap(mx, my); }), DialogBox_Titles::kWearCommand)) {
      out.push_back(static_cast<std::int32_t>(u32_at(m, 11)));
      EXPECT_EQ(u32_at(m, 15), 0u);
    }
    return out;
  };
  EXPECT_TRUE(wears(0).empty()) << "rank 0";
  EXPECT_EQ(wears(1), std::vector<std::int32_t>{1});
  EXPECT_EQ(state().active_kind, 1);
  // The same tap now removes the title, because the one before made kind 1 active; the order of
  // these two taps matters.
  EXPECT_EQ(wears(1), std::vector<std::int32_t>{-1});
  EXPECT_EQ(state().active_kind, -1);
}

TEST_F(NpcTitlesWindow, TheCharacterWindowButtonAndTabSwapTheTwoWindows) {
  dialogs().enable_dialog(DialogBox_Character::kId, 0, 0, 0, nullptr);
  frame_at(799, 599);
  const auto& character = window<DialogBox_Character>(DialogBox_Character::kId);
  ASSERT_NE(texts.last("NPC TITLES"), nullptr);
  // The test relies on the NPC titles button being the last one in the list. Its position is
  // relative to the window.
  const auto& button = character.buttons.back();
  tap(character.x + button.x + 5, character.y + button.y + 5);
  EXPECT_TRUE(window_open(DialogBox_NpcTitles::kId));
  EXPECT_FALSE(window_open(DialogBox_Character::kId));
  EXPECT_EQ(npc_titles().x, character.x) << "it takes the character window's place";
  // This point lies on the tab that leads back to the character window.
  tap(npc_titles().x + 40, npc_titles().y + 10);
  EXPECT_TRUE(window_open(DialogBox_Character::kId));
  EXPECT_FALSE(window_open(DialogBox_NpcTitles::kId));
}

}  // namespace
