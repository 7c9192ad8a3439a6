// The achievement notices through the game's notify dispatch, the unlock
// toast's timing and the achievements tab of the character window, driven
// by taps and double taps as a player's hand gives them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/assets/clock.h"
#include "client/core/settings/config_manager.h"
#include "client/windows/character/dialog_box_character.h"
#include "client/windows/character/stat_rows.h"
#include "client/windows/chat/chat_manager.h"
#include "client/windows/titles/dialog_box_achievements.h"
#include "client/world/player/player_record.h"
#include "client/world/render/entity_render_state.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/client/windows/npc/npc_window_fixture.h"
#include "tests/client/windows/titles/achievement_support.h"
#include "tests/support/chat_lines.h"

namespace {

using qm::test::AchievementEntry;
using qm::test::achievement_page;
using qm::test::achievement_unlock;
using qm::test::Bytes;
using qm::test::MessageBuilder;
using qm::test::u16_at;
using qm::test::u32_at;

class Achievements : public qm::test::NpcWindowFixture {
 protected:
  Achievements() {
    saved_scale_pct_ = ConfigManager::get().display.f5ScalePct;
    ConfigManager::get().display.f5ScalePct = 100;
    ChatManager::instance().clear_lines();
  }
  ~Achievements() override { ConfigManager::get().display.f5ScalePct = saved_scale_pct_; }

  void notice(const MessageBuilder& m) {
    ASSERT_TRUE(game.notify_dispatch(qm::test::kAchievementNotifyId, m.data(), m.size()));
  }
  DialogBox_Achievements& book() { return window<DialogBox_Achievements>(DialogBox_Achievements::kId); }
  std::vector<std::uint16_t> ids() {
    std::vector<std::uint16_t> out;
    for (const Achievement& a : book().book.list) out.push_back(a.id);
    return out;
  }
  std::vector<std::uint16_t> visible_ids() {
    std::vector<std::uint16_t> out;
    for (const Achievement* a : book().visible_entries()) out.push_back(a->id);
    return out;
  }
  void open_tab() {
    dialogs().enable_dialog(DialogBox_Achievements::kId, 0, 0, 0, nullptr);
    hover(799, 599);
  }
  // Two taps at once at a point of the tab's window: a double click.
  std::vector<Bytes> double_tap_row(int k) {
    now += 1000;  // apart from any tap before
    const int px = book().x + 100;
    const int py = book().y + 110 + 46 * k + 20;
    return commands(sent_by(0, [&] {
                      tap(px, py);
                      tap(px, py);
                    }),
                    DialogBox_Achievements::kWearCommand);
  }
  int clicks() const {
    int n = 0;
    for (const auto& s : sounds()) n += s == std::pair<int, int>{2, 14} ? 1 : 0;
    return n;
  }
  std::vector<std::string> chat() { return qm::test::chat_texts(); }
  // The newest chat text as written, wrapped lines joined, spaces left out
  // (the wrap may move them).
  std::string newest_chat(const std::string& start) {
    const auto lines = chat();
    std::string joined;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      joined = lines[i] + joined;
      if (lines[i].rfind(start, 0) == 0) break;
    }
    std::erase(joined, ' ');
    return joined;
  }
  static std::string unspaced(std::string text) {
    std::erase(text, ' ');
    return text;
  }
  int saved_scale_pct_ = 0;
};

TEST_F(Achievements, PagesBuildOneListAndARepeatedPageReplacesItsEntries) {
  notice(achievement_page(false, {{.id = 9}}));
  notice(achievement_page(true, {{.id = 1}, {.id = 2}}, 40));
  notice(achievement_page(false, {{.id = 3}}, 55));
  EXPECT_EQ(ids(), (std::vector<std::uint16_t>{1, 2, 3})) << "the clear flag drops what came before";
  EXPECT_EQ(book().book.total_points, 55);
  notice(achievement_page(false, {{.id = 2, .progress = 4, .name = "Again"}}));
  EXPECT_EQ(ids(), (std::vector<std::uint16_t>{1, 2, 3})) << "a page sent again is not listed twice";
  EXPECT_EQ(book().book.find(2)->name, "Again");
  EXPECT_EQ(book().book.find(2)->progress, 4);
}

TEST_F(Achievements, PageFieldsAreClampedAndReadToTheirWidth) {
  std::vector<AchievementEntry> many;
  for (int i = 0; i < 12; ++i) many.push_back({.id = static_cast<std::uint16_t>(100 + i)});
  auto page = achievement_page(true, many, 0, 200);
  // A 32-byte name fills its field with no terminator.
  page.text(14 + 26, std::string(32, 'N'), 32);
  page.u8(14 + 2, 9).i32(14 + 18, 0).i32(14 + 130 + 18, 1).i32(14 + 260 + 18, -1);
  notice(page);
  ASSERT_EQ(book().book.list.size(), 12u) << "a count above 12 reads 12";
  const Achievement& first = book().book.list[0];
  EXPECT_EQ(first.name, std::string(32, 'N'));
  EXPECT_EQ(first.category, 5) << "category 9 becomes 5";
  EXPECT_EQ(first.goal, 1);
  EXPECT_EQ(book().book.list[1].goal, 1);
  EXPECT_EQ(book().book.list[2].goal, -1) << "goals compare unsigned: the largest goal stays";

  MessageBuilder progress(qm::test::kAchievementNotifyId, 3209);
  progress.u8(6, 255).i32(10, 77);
  for (int k = 0; k < 33; ++k) progress.u16(14 + 8 * k, static_cast<std::uint16_t>(100 + (k % 12))).u8(16 + 8 * k, 0).i32(18 + 8 * k, k);
  progress.u16(14 + 8 * 32, 101).i32(18 + 8 * 32, 999);
  notice(progress);
  EXPECT_EQ(book().book.total_points, 77);
  EXPECT_EQ(book().book.find(101)->progress, 25) << "the 33rd entry is past the clamp of 32";
}

TEST_F(Achievements, ShortAndMissingNoticesAreSafe) {
  for (std::uint16_t code : {3208, 3209, 3210, 3211}) {
    for (std::size_t len : {0u, 5u, 6u, 7u, 20u, 3000u}) {
      MessageBuilder m(qm::test::kAchievementNotifyId, code);
      m.length(std::max<std::size_t>(len, 6));
      if (len >= 8) m.u8(7, 12);
      EXPECT_TRUE(game.notify_dispatch(qm::test::kAchievementNotifyId, m.data(), len < 6 ? 6 : len));
    }
  }
  dialogs().disable_dialog(DialogBox_Achievements::kId);
  notice(achievement_unlock(1, 5, "Lost"));
}

TEST_F(Achievements, UnlockLiftsProgressWritesTheChatLineAndQueuesAtMostEightToasts) {
  notice(achievement_page(true, {{.id = 4, .progress = 2, .goal = 10}}));
  notice(achievement_unlock(4, 25, "Slayer", 3, 1234567, 90));
  const Achievement& a = *book().book.find(4);
  EXPECT_EQ(a.completed, 1);
  EXPECT_EQ(a.progress, 10);
  EXPECT_EQ(book().book.total_points, 90);
  EXPECT_EQ(newest_chat("Achievement unlocked"), unspaced("Achievement unlocked: Slayer (+25 pts, +1,234,567 Gold)."));
  for (int i = 0; i < 8; ++i) notice(achievement_unlock(50, 1, "More " + std::to_string(i)));
  EXPECT_EQ(book().book.toasts.size(), 8u) << "the ninth is dropped";
  EXPECT_EQ(newest_chat("Achievement unlocked"), unspaced("Achievement unlocked: More 7 (+1 pts).")) << "its chat line is kept";
}

struct RewardCase {
  int kind;
  std::int32_t amount;
  const char* text;
};

TEST(AchievementRewardText, NamesTheRewardWithGroupedDigits) {
  const RewardCase cases[] = {{1, 500, "+500 Contribution"}, {2, 12000, "+12,000 EK"}, {3, 1000000, "+1,000,000 Gold"},
                              {3, 0, ""},                     {4, 10, ""},            {0, 10, ""}};
  for (const RewardCase& c : cases) EXPECT_EQ(achievement_reward_text(c.kind, c.amount), c.text) << c.kind;
}

TEST_F(Achievements, TitleNameAndColourFollowThePoints) {
  notice(achievement_page(true, {{.id = 7, .points = 50, .name = "Fifty"}, {.id = 8, .points = 49, .name = "Less"}}));
  EXPECT_STREQ(book().title_name(7), "Fifty");
  EXPECT_EQ(book().title_name(99), nullptr);
  EXPECT_EQ(book().title_color(7), 0xFFFFC450u);
  EXPECT_EQ(book().title_color(8), 0xFFFFFFFFu);
  EXPECT_EQ(book().title_color(99), 0xFFFFFFFFu);
}

TEST_F(Achievements, TheStatsTitleRowShowsTheWornAchievementWithoutAKillTitle) {
  notice(achievement_page(true, {{.id = 7, .completed = true, .points = 50, .name = "Fifty"}}));
  const auto title_row = [&]() -> const CharacterStatRow* {
    static std::vector<CharacterStatRow> rows;
    rows = build_character_stat_rows(game);
    for (const CharacterStatRow& r : rows) {
      if (r.label == "Title") return &r;
    }
    return nullptr;
  };
  game.titles.active_kind = -1;
  EXPECT_EQ(title_row(), nullptr) << "nothing worn";
  book().book.equipped_id = 7;
  const CharacterStatRow* row = title_row();
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->value, "Fifty");
  EXPECT_EQ((std::vector<int>{row->colour.r, row->colour.g, row->colour.b, row->colour.a}),
            (std::vector<int>{0xFF, 0xC4, 0x50, 0xFF}));
  book().book.equipped_id = 99;
  EXPECT_EQ(title_row(), nullptr) << "an id the list does not know";
}

TEST_F(Achievements, TheOwnNamePlateShowsTheWornAchievementInItsColour) {
  notice(achievement_page(true, {{.id = 7, .completed = true, .points = 50, .name = "Fifty"}}));
  MessageBuilder worn(qm::test::kAchievementNotifyId, 3211);
  worn.u16(6, 7);
  notice(worn);
  game.titles.active_kind = -1;
  texts.clear();
  on_game->draw_player_label(300, 300, "Hero", CEntityRenderState{}, game.player->object_id);
  const auto* plate = texts.last("Fifty");
  ASSERT_NE(plate, nullptr);
  EXPECT_EQ((std::vector<int>{plate->colour.r, plate->colour.g, plate->colour.b}),
            (std::vector<int>{0xFF, 0xC4, 0x50}));

  worn.u16(6, 0);
  notice(worn);
  texts.clear();
  on_game->draw_player_label(300, 300, "Hero", CEntityRenderState{}, game.player->object_id);
  EXPECT_EQ(texts.last("Fifty"), nullptr) << "taken off";
}

TEST_F(Achievements, TheToastFadesInHoldsFadesAndTheNextStartsWithItsOwnSound) {
  notice(achievement_unlock(1, 10, "First"));
  notice(achievement_unlock(2, 10, "Second"));
  AudioManager::instance().clear_sound_requests();
  auto& toasts = book().book.toasts;
  const std::int64_t t = now;
  book().draw_unlock_toast();
  EXPECT_EQ(clicks(), 1);
  ASSERT_EQ(toasts.front().start_ms, static_cast<std::uint32_t>(t));
  struct Step {
    std::int64_t at;
    const char* front;
  };
  const Step steps[] = {{t + 400, "First"}, {t + 4800, "First"}, {t + 5499, "First"}, {t + 5500, "Second"}};
  for (const Step& s : steps) {
    now = s.at;
    book().draw_unlock_toast();
    ASSERT_FALSE(toasts.empty());
    EXPECT_EQ(toasts.front().name, s.front) << s.at - t;
  }
  EXPECT_EQ(toasts.front().start_ms, 0u) << "removed on that frame; the next waits for the following one";
  EXPECT_EQ(clicks(), 1);
  now += 16;
  book().draw_unlock_toast();
  EXPECT_EQ(toasts.front().start_ms, static_cast<std::uint32_t>(now));
  EXPECT_EQ(clicks(), 2);
}

TEST_F(Achievements, TheTabListsUnfinishedEntriesFirst) {
  notice(achievement_page(true, {{.id = 1, .completed = true},
                                 {.id = 2},
                                 {.id = 3, .completed = true},
                                 {.id = 4},
                                 {.id = 5, .category = 1}}));
  EXPECT_EQ(visible_ids(), (std::vector<std::uint16_t>{2, 4, 1, 3}));
  book().category = 1;
  EXPECT_EQ(visible_ids(), (std::vector<std::uint16_t>{5}));
}

TEST_F(Achievements, DoubleClickWearsAndRemovesCompletedEntriesOnly) {
  notice(achievement_page(true, {{.id = 2, .goal = 3}, {.id = 11, .completed = true}, {.id = 12, .completed = true}}));
  open_tab();
  game.titles.active_kind = 5;
  game.titles.active_level = 2;
  AudioManager::instance().clear_sound_requests();

  EXPECT_TRUE(double_tap_row(0).empty()) << "an unfinished entry is not worn";
  EXPECT_EQ(clicks(), 0);

  auto sent = double_tap_row(1);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(u32_at(sent[0], 11), 11u);
  EXPECT_EQ(book().book.equipped_id, 11);
  EXPECT_EQ(game.titles.active_kind, -1) << "the kill title comes off";
  EXPECT_EQ(game.titles.active_level, 0);

  game.titles.active_kind = 5;
  sent = double_tap_row(1);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(u32_at(sent[0], 11), 0u) << "the worn one comes off";
  EXPECT_EQ(book().book.equipped_id, 0);
  EXPECT_EQ(game.titles.active_kind, 5) << "and the kill title stays";
}

TEST_F(Achievements, NineEntriesScrollWithABarEightDoNot) {
  std::vector<AchievementEntry> entries;
  for (int i = 0; i < 9; ++i) entries.push_back({.id = static_cast<std::uint16_t>(i + 1)});
  notice(achievement_page(true, entries));
  open_tab();
  const qm::shared::render::RgbaColor thumb{0x96, 0x74, 0x38, 0xFF};
  for (int notch = 0; notch < 3; ++notch) {
    input()->begin_frame();
    input()->feed_mouse_position(book().x + 100, book().y + 200);
    input()->feed_wheel(-120);
    dialogs().draw_all();
  }
  EXPECT_EQ(book().scroll, 1);
  recorded().shapes.clear();
  hover(book().x + 100, book().y + 200);
  bool bar = false;
  for (const auto& s : recorded().shapes) bar = bar || (s.color.r == thumb.r && s.color.g == thumb.g && s.color.b == thumb.b && s.color.a == thumb.a);
  EXPECT_TRUE(bar);

  entries.pop_back();
  notice(achievement_page(true, entries));
  recorded().shapes.clear();
  hover(book().x + 100, book().y + 200);
  EXPECT_EQ(book().scroll, 0);
  bar = false;
  for (const auto& s : recorded().shapes) bar = bar || (s.color.r == thumb.r && s.color.g == thumb.g && s.color.b == thumb.b && s.color.a == thumb.a);
  EXPECT_FALSE(bar);
}

TEST_F(Achievements, RowsShowCountsAndHintsAndTheEmptyListSaysLoading) {
  open_tab();
  for (int c = 0; c < DialogBox_Achievements::kCategories; ++c) {
    book().category = c;
    texts.clear();
    hover(799, 599);
    EXPECT_NE(texts.last("Loading achievements..."), nullptr) << c;
  }
  notice(achievement_page(true, {{.id = 1, .progress = 1500, .goal = 2000, .name = "Counted"},
                                 {.id = 2, .goal = 1, .name = "Once", .reward_kind = 1, .reward_amount = 5},
                                 {.id = 3, .category = 2}}));
  book().category = 0;
  texts.clear();
  hover(799, 599);
  EXPECT_EQ(texts.last("Loading achievements..."), nullptr);
  EXPECT_NE(texts.last("1,500 / 2,000"), nullptr);
  EXPECT_NE(texts.last("+5 Contribution"), nullptr) << "a goal of 1 hints its reward";
  EXPECT_EQ(texts.last("0 / 1"), nullptr) << "and shows no count";
  book().category = 1;
  texts.clear();
  hover(799, 599);
  EXPECT_EQ(texts.last("Loading achievements..."), nullptr) << "an empty category next to full ones says nothing";
}

}  // namespace
