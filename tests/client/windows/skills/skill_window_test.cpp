// The skill window in the running game: listing and scrolling, the thumb,
// the talent row's 2734 with the remembered target, starts by use mode
// (2578) and the refusals, all through the player's mouse.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/core/game_records.h"
#include "client/render/input.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/chat/event_message_log.h"
#include "client/windows/skills/dialog_box_skill.h"
#include "client/windows/skills/skill_texts.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/render_pass_calls.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/client/world/notify/item_notice_fixture.h"
#include "tests/support/recording_backend.h"
#include "tests/support/recording_text.h"
#include "tests/support/player_hand.h"

namespace {

using S = DialogBox_Skill;

// Plays the skill window with mouse and wheel and checks the messages, the event lines and the
// drawn texts that follow. Each test fills the game's skill table by index and opens the window;
// taps then go through the game's own input, and the bytes sent are captured around them. The
// fixture starts with a living, idle player, no talent and the window at its standard corner,
// because the tap positions are computed from that corner. The talent is cleared again at the end,
// since it adds a row that pushes the skills down.
class SkillWindow : public qm::test::ItemNoticeFixture {
 public:
  using KeysFixture::game;
  using KeysFixture::player;
  using ItemNoticeFixture::on_game;

  SkillWindow() {
    game.talent_id = 0;
    player().hp = 50;
    player().action = 0;
    window().x = S::kLeft;
    window().y = S::kTop;
  }
  ~SkillWindow() override { game.talent_id = 0; }

  S& window() { return *dynamic_cast<S*>(on_game->dialogs()->get_dialog(S::kId)); }
  CSkill& skill(int k, const std::string& name, int mastery, bool active, int mode) {
    auto s = std::make_unique<CSkill>();
    s->name = name;
    s->mastery = mastery;
    s->is_active = active;
    s->kind = static_cast<std::uint8_t>(mode);
    CSkill& out = *s;
    // The table owns the skill; the returned reference is good until the same index is filled
    // again.
    game.skill_table[static_cast<std::size_t>(k)] = std::move(s);
    return out;
  }
  void open() { on_game->dialogs()->enable_dialog(S::kId, 0, 0, 0, nullptr); }
  // A tap as the player's hand makes it: the press and the release.
  std::vector<qm::test::Bytes> tap(int x, int y, std::size_t expected_sends) {
    return sent_by(expected_sends, [&] {
      qm::test::hand_tap(game, x, y);
    });
  }
  // Rows are 15 pixels high and 7 more is about the middle of one. The talent row, when there is
  // one, moves the first skill from 30 to 45 below the top; without it row 2 is tapped at 30 + 30
  // + 7 = 67.
  static int row_y(int i, bool talent = false) { return S::kTop + (talent ? 45 : 30) + 15 * i + 7; }

  qm::test::RecordingRendererScope renderer{std::make_shared<qm::test::CallRecord>()};
};

TEST_F(SkillWindow, TwentySkillsScrollToThreeUnderA261PixelThumb) {
  // Fills 21 entries, one more than the window lists.
  for (int k = 0; k <= 20; ++k) skill(k, "Skill-" + std::to_string(k), 10, true, 0);
  EXPECT_EQ(window().listed_count(), 20) << "index 20 is never counted";
  EXPECT_EQ(window().visible_rows(), 17);
  // The thumb has the visible share of a 308 pixel track in whole numbers: 17 * 308 / 20 = 261.
  EXPECT_EQ(window().thumb_height(), 261);
  open();
  for (int i = 0; i < 6; ++i) {
    // Each wheel step gets an input frame of its own, with the pointer over the window. Six steps
    // down are more than the 20 - 17 = 3 rows that can scroll, so the position must stop at 3.
    input()->begin_frame();
    input()->feed_mouse_position(S::kLeft + 50, S::kTop + 100);
    input()->feed_wheel(-120);
    window().on_draw();
  }
  EXPECT_EQ(window().scroll, 3);
  qm::test::RecordingText text;
  window().on_draw();
  EXPECT_NE(text.last("Skill 19"), nullptr) << "dashes become spaces";
  EXPECT_EQ(text.last("Skill 20"), nullptr) << "index 20 never shows";
  // Scrolled by 3, the list begins with index 3, so index 2 has left it at the top.
  EXPECT_EQ(text.last("Skill 2"), nullptr);
  input()->begin_frame();
  input()->feed_wheel(120);
  window().on_draw();
  EXPECT_EQ(window().scroll, 2);
  game.talent_id = 3;
  // The talent row takes the place of one skill row, which also shortens the thumb to 246.
  EXPECT_EQ(window().visible_rows(), 16);
  EXPECT_EQ(window().thumb_height(), 16 * 308 / 20);
}

TEST_F(SkillWindow, TalentRowSendsTheRememberedTarget) {
  game.talent_id = 2;
  skill(0, "Mining", 40, true, 0);
  player().x = 120;
  player().y = 130;
  struct Case {
    const char* name;
    bool remembered;
    std::uint32_t x, y, id;
  } const cases[] = {{"none", false, 0xFFFFFFFFu, 0xFFFFFFFFu, 0}, {"a target", true, 122, 133, 77}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without a remembered target both coordinates are -1, which reads as 0xFFFFFFFF in the
    // message's unsigned 32-bit fields.
    game.pending_target_x = c.remembered ? 122 : -1;
    game.pending_target_y = c.remembered ? 133 : -1;
    game.pending_target_id = c.remembered ? 77 : 0;
    // The target is stamped with the current test time, so it is fresh when the tap comes.
    game.pending_target_ms = static_cast<std::uint32_t>(now);
    game.command_state = 7;  // the last command aimed at a target
    // Opened in each round, because a tap on the talent row closes the window.
    open();
    const auto sent = tap(S::kLeft + 60, S::kTop + 37, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(qm::test::u16_at(sent[0], 4), 2734);
    EXPECT_EQ(qm::test::u16_at(sent[0], 6), 120);
    EXPECT_EQ(qm::test::u32_at(sent[0], 11), c.x);
    EXPECT_EQ(qm::test::u32_at(sent[0], 15), c.y);
    EXPECT_EQ(qm::test::u32_at(sent[0], 19), c.id);
    EXPECT_FALSE(window_open(S::kId));
  }
}

TEST_F(SkillWindow, StartsByUseModeAndRefusals) {
  skill(0, "Mining", 40, true, 0);
  skill(1, "Fishing", 40, true, 1);
  skill(2, "Farming", 40, true, 2);
  skill(3, "Unlearned", 0, true, 0);
  skill(4, "Passive", 40, false, 0);
  skill(5, "Odd", 40, true, 7);
  struct Case {
    const char* name;
    int row;
    int mouse_x;
    // Changes one thing after the common state has been set up and before the window opens, so
    // each refusal has a single cause.
    std::function<void(SkillWindow&)> arrange;
    bool sends;
    bool stays_open;
    const char* text;
  } const cases[] = {
      {"mode 0 closes", 0, 60, [](SkillWindow&) {}, true, false, ""},
      {"mode 1 stays", 1, 60, [](SkillWindow&) {}, true, true, ""},
      {"mode 2 closes", 2, 60, [](SkillWindow&) {}, true, false, ""},
      {"the mastery column answers too", 0, 200, [](SkillWindow&) {}, true, false, ""},
      {"left of the row", 0, 20, [](SkillWindow&) {}, false, true, ""},
      {"not learned", 3, 60, [](SkillWindow&) {}, false, true, ""},
      {"not startable", 4, 60, [](SkillWindow&) {}, false, true, ""},
      {"other mode", 5, 60, [](SkillWindow&) {}, false, true, ""},
      {"another skill in use", 0, 60, [](SkillWindow& f) { f.on_game->skill_in_use = 1; }, false, true,
       skill_text::kSkillBusy},
      {"moving", 0, 60, [](SkillWindow& f) { f.player().action = 2; }, false, true, skill_text::kMoving},
      {"dead", 0, 60, [](SkillWindow& f) { f.player().hp = 0; }, false, true, skill_text::kMoving},
      {"waiting for a target", 0, 60, [](SkillWindow& f) { f.on_game->awaiting_target = 1; }, false, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A start that succeeds leaves this at 1; without the reset the next row would be refused as
    // busy.
    on_game->skill_in_use = 0;
    on_game->awaiting_target = 0;
    player().action = 0;
    player().hp = 50;
    EventMessageLog::instance().clear();
    c.arrange(*this);
    open();
    const auto sent = tap(S::kLeft + c.mouse_x, row_y(c.row), c.sends ? 1 : 0);
    // Has to stop the test on a wrong count, because the checks below read `sent[0]`.
    ASSERT_EQ(sent.size(), c.sends ? 1u : 0u);
    if (c.sends) {
      EXPECT_EQ(qm::test::u16_at(sent[0], 4), 2578);
      // The message names the skill by its table index, which equals the row here because the
      // table is filled from 0 without gaps.
      EXPECT_EQ(qm::test::u32_at(sent[0], 11), static_cast<std::uint32_t>(c.row));
      EXPECT_EQ(on_game->skill_in_use, 1);
    }
    EXPECT_EQ(window_open(S::kId), c.stays_open);
    const std::string text = c.text;
    if (text.empty()) {
      // The streamed `front()` is evaluated only when the check fails, and then there is a line to
      // read.
      EXPECT_TRUE(event_lines().empty()) << event_lines().front();
    } else {
      EXPECT_EQ(event_lines(), std::vector<std::string>{text});
    }
  }
}

TEST_F(SkillWindow, OpenSkillWindowActionTogglesIt) {
  EXPECT_FALSE(window_open(S::kId));
  EXPECT_TRUE(on_game->run_key_action(8));
  EXPECT_TRUE(window_open(S::kId));
  EXPECT_TRUE(on_game->run_key_action(8));
  EXPECT_FALSE(window_open(S::kId));
}

// The talent row names the class talent, drawn in the game screen's frame.
TEST_F(SkillWindow, TalentRowNamesTheClassTalent) {
  skill(0, "Mining", 40, true, 0);
  const struct {
    int talent;
    const char* name;
  } cases[] = {{1, "Berserker"}, {7, "Archmage"}, {12, "Elementalist"}, {13, "Talent"}, {255, "Talent"}};
  EXPECT_TRUE(on_game->run_key_action(8));
  ASSERT_TRUE(window_open(S::kId));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.talent);
    game.talent_id = static_cast<std::uint8_t>(c.talent);
    // A new recorder for each talent, so a name drawn in an earlier round cannot satisfy this one.
    qm::test::RecordingText text;
    RenderPassCalls(*on_game).call(RenderCall::kWindowsDraw);
    const auto* drawn = text.last(c.name);
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->x, window().x + 10);
    EXPECT_EQ(drawn->y, window().y + 31);
    // For 13 and 255 the fallback is what the row should show, so its absence is checked only for
    // talents up to 12.
    if (c.talent <= 12) {
      EXPECT_EQ(text.last(skill_text::kTalentFallback), nullptr);
    }
    EXPECT_NE(text.last(skill_text::kTalentBadge), nullptr);
  }
}

}  // namespace
