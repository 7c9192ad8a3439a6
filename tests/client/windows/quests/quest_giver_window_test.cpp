// The quest giver window in the running game screen: opened by the offer
// notification beside the clicked NPC, driven by taps, the wheel and right
// clicks as a player's hand gives them, answering the scripted server.
#include "client/windows/quests/dialog_box_quest_giver.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "client/core/static_data/static_data_state.h"
#include "client/ui/skin/window_skin.h"
#include "client/windows/items/item.h"
#include "client/windows/items/item_tooltip.h"
#include "client/windows/quests/quest_giver_colours.h"
#include "client/windows/quests/quest_giver_texts.h"
#include "client/world/hud/floating_text_list.h"
#include "tests/client/windows/npc/npc_window_fixture.h"
#include "tests/support/quest_offer_messages.h"

namespace {

using qm::test::Bytes;
using qm::test::QuestOfferFields;
using qm::test::QuestOfferRecord;
using qm::test::u16_at;
using qm::test::u32_at;
namespace text = quest_giver_text;

// Drives the quest giver's window through its three modes: the small menu (0), the quest list (1)
// and the reward choice (2). An offer goes in through the game's message dispatch, taps aimed from
// the window's corner move it on, and the outcome is read from the window's fields, the recorded
// texts and outlines, and the messages sent. Whether accepting leads to a speech or straight to
// the list depends on last_talk, the time kept for each giver, so the tests set or clear it first.
// Loops over cases share one window, which is why many of them close it at the end of a round.
constexpr std::uint16_t kGiver = 10042;
constexpr std::uint16_t kOtherGiver = 10043;
constexpr std::int16_t kOrcNpc = 7;
constexpr std::int16_t kOrcSprite = 14;  // the built-in table's orcs
constexpr int kSwordId = 20;

// Ids start at 40 so that a sent id cannot pass for a row index: the quest in row 2 has id 42.
QuestOfferRecord quest(int n) {
  QuestOfferRecord q;
  q.id = static_cast<std::int8_t>(40 + n);
  q.name = "Quest " + std::to_string(n);
  q.description = "Drive the orcs from the old mill.";
  q.goal = 5;
  q.rewards[0] = {"Gold", 0, 0, 250};
  q.rewards[1] = {"Sword", 5, kSwordId, 1};
  return q;
}

QuestOfferFields offer_of(int quests, std::uint16_t giver = kGiver) {
  QuestOfferFields f;
  f.giver_id = giver;
  for (int i = 0; i < quests; ++i) f.quests.push_back(quest(i));
  f.speech = {"Welcome, traveller.", "The orcs grow bold.", ""};
  return f;
}

class QuestGiverWindow : public qm::test::NpcWindowFixture {
 protected:
  // The item and the NPC type have to be known before an offer arrives that names them. The click
  // point of 300, 200 decides where the menu opens.
  QuestGiverWindow() {
    game.now_ms = 2'000'000;
    game.npc_click_x = 300;
    game.npc_click_y = 200;
    define_item(kSwordId, "Sword");
    NpcType& orc = game.npc_types[kOrcNpc];
    orc.present = 1;
    orc.sprite_type = kOrcSprite;
    orc.name = "Orc Raider";
    orc.level = 3;
  }
  // The family table lives outside the fixture, so an entry written by one test would still be
  // there in the next one unless it is emptied here.
  ~QuestGiverWindow() override { npc_family_by_type().clear(); }

  DialogBox_QuestGiver& giver() { return window<DialogBox_QuestGiver>(DialogBox_QuestGiver::kId); }
  bool open() { return window_open(DialogBox_QuestGiver::kId); }
  // A failed ASSERT leaves only this helper and not the calling test, so the checks after a call
  // still run.
  void offer(const QuestOfferFields& fields) {
    const std::vector<std::uint8_t> bytes = qm::test::quest_offer_bytes(fields);
    ASSERT_TRUE(game.notify_dispatch(qm::test::kNotifyId, bytes.data(), bytes.size()));
  }
  // The corner is read at the moment of the tap, so the offsets stay right after the window has
  // moved or changed its mode.
  void tap_in(int dx, int dy) { tap(giver().x + dx, giver().y + dy); }
  void tap_accept_quest() { tap_in(55, 10); }
  void tap_reward_entry() { tap_in(55, 25); }
  void tap_cancel_entry() { tap_in(55, 40); }
  // Rows are 48 px high from 36 px down, and the tap lands 20 px into one: row 1 is hit at 104.
  // The row counts from the first one shown, not from the first quest.
  void tap_row(int row) { tap_in(60, 36 + 48 * row + 20); }
  void tap_accept() { tap_in(182 + 60, 362 + 14); }
  void tap_close() { tap_in(368 + 40, 362 + 14); }
  // A frame with the mouse at (x, y) and one wheel notch (down when < 0).
  int wheel_at(int x, int y, int delta) {
    input()->begin_frame();
    input()->feed_mouse_position(x, y);
    input()->feed_wheel(delta);
    dialogs().draw_all();
    return input()->get_wheel();
  }
  // The list, opened through the menu while the giver's speech is still
  // fresh, so no speech stands between.
  void open_list(const QuestOfferFields& fields) {
    giver().last_talk[fields.giver_id] = game.now_ms;
    offer(fields);
    tap_accept_quest();
    ASSERT_EQ(giver().mode, 1);
  }
  // The speech runs to its end as the render pass draws it.
  void speech_ends() {
    for (int i = 0; i < 8; ++i) {
      game.now_ms += 10'000;
      on_game->floating_texts().draw_speech(game.now_ms, nullptr);
    }
  }
  // Picks the command messages out of everything sent. The size is tested first so that the id in
  // bytes 0 to 3 and the command in bytes 4 and 5 can be read.
  static std::vector<Bytes> commands_of(const std::vector<Bytes>& sent) {
    std::vector<Bytes> out;
    for (const Bytes& m : sent) {
      if (m.size() >= 6 && u32_at(m, 0) == 0x0FA314DC) out.push_back(m);
    }
    return out;
  }
  // The 27 bytes hold the message id, the command at 4, the tile at 6 and 8, one byte at 10 and
  // 32-bit values from 11 on. The size check comes first because the reads below rely on it; the
  // last four bytes are not compared.
  void expect_command(const Bytes& m, std::uint16_t command, std::int32_t v1, std::int32_t v2) {
    ASSERT_EQ(m.size(), 27u);
    EXPECT_EQ(u16_at(m, 4), command);
    EXPECT_EQ(u16_at(m, 6), 120) << "the player's tile x";
    EXPECT_EQ(u16_at(m, 8), 130) << "the player's tile y";
    EXPECT_EQ(m[10], 0);
    EXPECT_EQ(static_cast<std::int32_t>(u32_at(m, 11)), v1);
    EXPECT_EQ(static_cast<std::int32_t>(u32_at(m, 15)), v2);
    EXPECT_EQ(u32_at(m, 19), 0u);
  }
  // Position and size must match to the pixel. Null means that no such outline was recorded since
  // the shapes were last cleared, so tests clear them before asking about a single frame.
  const qm::test::RecordingRenderer::ShapeCall* outline_at(int x, int y, int w, int h) {
    for (const auto& s : recorded().shapes) {
      if (s.kind == qm::test::RecordingRenderer::ShapeCall::kOutline && s.x == x && s.y == y &&
          s.width == w && s.height == h) {
        return &s;
      }
    }
    return nullptr;
  }
  bool drawn(const std::string& t) const { return texts.last(t) != nullptr; }
};

TEST_F(QuestGiverWindow, TheOfferOpensTheMenuBesideTheClickedNpc) {
  // The menu is centred on the click and sits 69 px above it: 300 - 55 = 245 and 200 - 69 = 131. A
  // click at y 68 would put it at -1, so it goes 14 px below the click, to 82. Right and bottom
  // stop one pixel short of the 800 x 600 screen: 800 - 110 - 1 = 689 and 600 - 63 - 1 = 536.
  const struct {
    int cx, cy;
    int x, y;
  } cases[] = {
      {300, 200, 245, 131},
      {20, 68, 0, 82},     // too near the top: below the click
      {20, 69, 0, 0},
      {790, 300, 689, 231},
      {400, 650, 345, 536},  // the bottom edge holds it
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.cx) + "," + std::to_string(c.cy));
    game.npc_click_x = c.cx;
    game.npc_click_y = c.cy;
    // The menu is still open from the round before, so a new offer also has to move a window that
    // is already showing.
    offer(offer_of(3));
    ASSERT_TRUE(open());
    EXPECT_EQ(giver().mode, 0);
    EXPECT_EQ(giver().x, c.x);
    EXPECT_EQ(giver().y, c.y);
    EXPECT_EQ(giver().w, 110);
    EXPECT_EQ(giver().h, 63);
    EXPECT_FALSE(giver().can_drag());
  }
}

TEST_F(QuestGiverWindow, TheListAndTheRewardChoiceAreFullSizeAndRememberWhereTheyWereLeft) {
  QuestOfferFields f = offer_of(3);
  // State 2 with an active quest is what lets the reward entry work further down; the list opens
  // in this state too.
  f.state = 2;
  f.active_index = 1;
  open_list(f);
  EXPECT_EQ(giver().w, 460);
  EXPECT_EQ(giver().h, 400);
  // Centred as if one pixel larger than the window, which gives 169 and, rounded down, 99.
  EXPECT_EQ(giver().x, (800 - 461) / 2);
  EXPECT_EQ(giver().y, (600 - 401) / 2);
  EXPECT_TRUE(giver().can_drag());
  hover(0, 0);
  EXPECT_TRUE(drawn("QUEST")) << "the header upper-cases its title";

  // Dragged on screen, closed, and the next reward choice opens there.
  giver().x = 30;
  giver().y = 40;
  hover(0, 0);
  tap_close();
  EXPECT_FALSE(open());
  offer(f);
  tap_reward_entry();
  EXPECT_EQ(giver().mode, 2);
  EXPECT_EQ(giver().x, 30);
  EXPECT_EQ(giver().y, 40);
  EXPECT_EQ(giver().w, 460);
  EXPECT_EQ(giver().h, 400);
  // Recorded texts pile up from frame to frame, so they are emptied to make sure the title comes
  // from the reward choice.
  texts.clear();
  hover(0, 0);
  EXPECT_TRUE(drawn("CHOOSE YOUR REWARD"));
}

TEST_F(QuestGiverWindow, TheRewardEntryOpensTheChoiceOnlyForAFinishedQuest) {
  const struct {
    std::int8_t state;
    int mode;
  } cases[] = {{0, 0}, {1, 0}, {3, 0}, {2, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    QuestOfferFields f = offer_of(2);
    f.state = c.state;
    f.active_index = 0;
    offer(f);
    // The mouse rests on the entry itself, where an enabled entry could show another colour; a
    // disabled one must stay grey there.
    hover(giver().x + 55, giver().y + 25);
    ASSERT_NE(texts.last(text::kReward), nullptr);
    const auto grey = quest_giver_colour::kGrey;
    const auto shown = texts.last(text::kReward)->colour;
    EXPECT_EQ(shown.r == grey.r && shown.g == grey.g && shown.b == grey.b, c.state != 2)
        << "grey unless the reward waits, even under the mouse";
    tap_reward_entry();
    EXPECT_EQ(giver().mode, c.mode);
    // A refused tap neither closes the menu nor changes its mode.
    EXPECT_TRUE(open());
  }
}

TEST_F(QuestGiverWindow, SixQuestsNeedNoScrollBarAndNineScrollFromZeroToThree) {
  open_list(offer_of(6));
  hover(0, 0);
  EXPECT_EQ(outline_at(giver().x + 174, giver().y + 36, 5, 284), nullptr);
  EXPECT_EQ(wheel_at(giver().x + 60, giver().y + 100, -120), -120) << "the wheel is left to others";
  EXPECT_EQ(giver().scroll_top, 0);
  tap_close();

  open_list(offer_of(9));
  hover(0, 0);
  EXPECT_NE(outline_at(giver().x + 174, giver().y + 36, 5, 284), nullptr);
  // Six rows fit, so nine quests leave 9 - 6 = 3 as the last top row. The fourth notch down and
  // the fourth notch up check that the list stops at both ends.
  const struct {
    int delta;
    int top;
  } steps[] = {{-120, 1}, {-120, 2}, {-120, 3}, {-120, 3}, {120, 2}, {120, 1}, {120, 0}, {120, 0}};
  for (const auto& s : steps) {
    EXPECT_EQ(wheel_at(giver().x + 60, giver().y + 100, s.delta), 0) << "the list takes the wheel";
    EXPECT_EQ(giver().scroll_top, s.top);
  }
  EXPECT_EQ(wheel_at(giver().x + 300, giver().y + 100, -120), -120) << "the detail pane does not scroll";
  EXPECT_EQ(giver().scroll_top, 0);

  wheel_at(giver().x + 60, giver().y + 100, -120);
  wheel_at(giver().x + 60, giver().y + 100, -120);
  // Two notches have put quest 2 at the top, so a tap on visible row 1 selects 2 + 1 = 3.
  tap_row(1);
  EXPECT_EQ(giver().selected, 3) << "rows count from the first one shown";
}

TEST_F(QuestGiverWindow, AcceptSendsTheChosenQuestOnlyWhenTheGiverHasOneToGive) {
  const struct {
    const char* why;
    std::int8_t state;
    std::int32_t cooldown;
    std::int8_t active;
    int quests;
    bool sends;
  } cases[] = {
      {"free to take", 0, 0, -1, 3, true},
      {"a quest in progress", 1, 0, -1, 3, false},
      {"a reward waiting", 2, 0, 1, 3, false},
      {"on cooldown", 0, 90, -1, 3, false},
      {"no quest to select", 0, 0, -1, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    QuestOfferFields f = offer_of(c.quests);
    f.state = c.state;
    f.cooldown_seconds = c.cooldown;
    f.active_index = c.active;
    open_list(f);
    // A row is picked only where one exists and no quest is active; otherwise the window's own
    // selection is left as it is.
    if (c.active < 0 && c.quests > 2) tap_row(2);
    const auto sent = commands_of(sent_by(c.sends ? 2 : 0, [&] { tap_accept(); }));
    if (c.sends) {
      ASSERT_EQ(sent.size(), 2u);
      // The quest's id is sent, not its row: row 2 gives 42. The close command has to follow the
      // accept command, not come before it.
      expect_command(sent[0], 2747, kGiver, 42);
      expect_command(sent[1], 2778, kGiver, 0);
      EXPECT_FALSE(open());
    } else {
      EXPECT_TRUE(sent.empty());
      EXPECT_TRUE(open()) << "the click falls through to Close, which it misses";
      tap_close();
    }
  }
}

TEST_F(QuestGiverWindow, ARewardCardSendsOneChoiceThenOneClose) {
  QuestOfferFields f = offer_of(2);
  f.state = 2;
  f.active_index = 1;
  offer(f);
  tap_reward_entry();
  ASSERT_EQ(giver().mode, 2);
  hover(giver().x + 242 + 90, giver().y + 129 + 60);
  // The outline appears around the card under the mouse. This card is the second of the two
  // rewards, so the choice sent below is 1.
  EXPECT_NE(outline_at(giver().x + 242, giver().y + 129, 180, 130), nullptr);
  const auto sent = commands_of(sent_by(2, [&] { tap_in(242 + 90, 129 + 60); }));
  ASSERT_EQ(sent.size(), 2u);
  expect_command(sent[0], 2748, kGiver, 1);
  expect_command(sent[1], 2778, kGiver, 0);
  EXPECT_FALSE(open());
}

TEST_F(QuestGiverWindow, EveryWayOfClosingSendsOneCloseButTheTalkDoesNot) {
  const struct {
    const char* how;
    int mode;
    int sends;
  } cases[] = {{"Cancel", 0, 1}, {"right click", 0, 1}, {"Close", 1, 1},
               {"header close", 1, 1}, {"Accept Quest", 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    const std::string how = c.how;
    if (c.mode == 1) {
      open_list(offer_of(2));
    } else {
      // With no talk on record the giver has to speak, so Accept Quest hides the window without
      // sending a close: the conversation is still going on.
      giver().last_talk.clear();
      offer(offer_of(2));
    }
    const auto sent = commands_of(sent_by(static_cast<std::size_t>(c.sends), [&] {
      if (how == "Cancel") tap_cancel_entry();
      if (how == "right click") right_press_and_release(giver().x + 20, giver().y + 30);
      if (how == "Close") tap_close();
      if (how == "header close") {
        // The rectangle is counted from the window's corner, so its centre can be tapped like the
        // other offsets.
        const auto box = window_close_button_rect(460, 26);
        tap_in(box.x + box.width / 2, box.y + box.height / 2);
      }
      if (how == "Accept Quest") tap_accept_quest();
    }));
    EXPECT_FALSE(open());
    ASSERT_EQ(sent.size(), static_cast<std::size_t>(c.sends));
    if (c.sends == 1) expect_command(sent[0], 2778, kGiver, 0);
    // After Accept Quest the end of the speech brings the window back as the list. It is then
    // closed so that the next way of closing starts from a closed window.
    speech_ends();
    if (open()) tap_close();
  }
}

TEST_F(QuestGiverWindow, TheGiverSpeaksUnlessItSpokeToThePlayerInTheLastHalfHour) {
  const struct {
    // The half hour is 1,800,000 ms and its end is exclusive: one millisecond less keeps the giver
    // silent, the exact value lets it speak. The third case shows that one giver's talk does not
    // silence another.
    const char* why;
    std::uint16_t first, second;
    std::uint32_t later;
    bool speaks;
  } cases[] = {
      {"same giver just before the half hour", kGiver, kGiver, 1'799'999, false},
      {"same giver at the half hour", kGiver, kGiver, 1'800'000, true},
      {"another giver", kGiver, kOtherGiver, 1000, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    giver().last_talk.clear();
    offer(offer_of(2, c.first));
    tap_accept_quest();
    ASSERT_NE(on_game->floating_texts().speech(c.first), nullptr);
    speech_ends();
    ASSERT_EQ(giver().mode, 1);
    tap_close();

    // The clock is set from the recorded talk and not from the present, since speech_ends has
    // already moved it on by 80 seconds.
    game.now_ms = giver().last_talk.at(c.first) + c.later;
    offer(offer_of(2, c.second));
    tap_accept_quest();
    const ObjectSpeech* speech = on_game->floating_texts().speech(c.second);
    EXPECT_EQ(speech != nullptr, c.speaks);
    EXPECT_EQ(open(), !c.speaks);
    if (c.speaks) {
      // While the giver speaks the window is closed and still in menu mode; the switch to the list
      // comes with the end of the speech.
      EXPECT_EQ(giver().mode, 0);
      speech_ends();
    }
    EXPECT_TRUE(open());
    EXPECT_EQ(giver().mode, 1);
    // Accepting renews the stamp even when the giver stays silent, so it then equals the current
    // time. After a speech it lies 80,000 ms back, the time speech_ends let pass.
    EXPECT_EQ(giver().last_talk.at(c.second), game.now_ms - (c.speaks ? 80'000u : 0u))
        << "the talk's time is kept";
    tap_close();
  }
}

TEST_F(QuestGiverWindow, AnOfferWithoutLinesSpeaksTheDefaultsAndThenShowsTheList) {
  QuestOfferFields f = offer_of(2);
  // All three lines have to be empty here; offer_of leaves just the last one empty.
  f.speech = {"", "", ""};
  offer(f);
  tap_accept_quest();
  const ObjectSpeech* speech = on_game->floating_texts().speech(kGiver);
  ASSERT_NE(speech, nullptr);
  EXPECT_EQ(speech->lines, default_giver_lines());
  EXPECT_FALSE(open());
  speech_ends();
  EXPECT_TRUE(open());
  EXPECT_EQ(giver().mode, 1);
  EXPECT_EQ(giver().w, 460);
}

TEST_F(QuestGiverWindow, TheTargetCardNamesTierFamilyAndPlace) {
  QuestOfferFields f = offer_of(1);
  f.quests[0].target_type = kOrcNpc;
  f.quests[0].target_map = "aresden";
  open_list(f);
  hover(0, 0);
  EXPECT_TRUE(drawn("Orc Raider"));
  const std::string sep = "  \xC2\xB7  ";
  std::vector<std::string> info;
  for (const auto& t : texts.texts()) {
    // Text size 10 is used to pick out the card's information lines, so another text of that size
    // in the window would upset the count below.
    if (t.size == 10) info.push_back(t.text);
  }
  ASSERT_EQ(info.size(), 2u) << "the place does not fit the first line";
  EXPECT_EQ(info[0], "Tier Lv. 3" + sep + "Type Orcs");
  EXPECT_FALSE(info[1].empty());
  // The separator stands between parts that share a line, so a place that has wrapped to the
  // second line must not start with one.
  EXPECT_EQ(info[1].find(sep), std::string::npos);

  // The manifest's family table says "none" for the type the built-in table lists.
  npc_family_by_type()[kOrcSprite] = 9;
  texts.clear();
  hover(0, 0);
  for (const auto& t : texts.texts()) {
    EXPECT_EQ(t.text.find("Type "), std::string::npos) << t.text;
  }
  EXPECT_TRUE(drawn("Orc Raider"));
}

TEST_F(QuestGiverWindow, OnlyAMonsterTargetGetsACard) {
  // A card needs a sprite type of 10 or more, a target that is not -1 and the turn-off flag at 0.
  // Each failing case breaks one of these and keeps the others.
  const struct {
    const char* why;
    std::int16_t sprite;
    std::int16_t target;
    std::int8_t no_card;
    bool card;
  } cases[] = {
      {"monster", 10, kOrcNpc, 0, true},
      {"sprite type 9", 9, kOrcNpc, 0, false},
      {"no target", kOrcSprite, -1, 0, false},
      {"card turned off", kOrcSprite, kOrcNpc, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    game.npc_types[kOrcNpc].sprite_type = c.sprite;
    QuestOfferFields f = offer_of(1);
    f.quests[0].target_type = c.target;
    f.quests[0].no_target_card = c.no_card;
    open_list(f);
    texts.clear();
    recorded().shapes.clear();
    hover(0, 0);
    EXPECT_EQ(drawn("Orc Raider"), c.card);
    const int left = giver().x + 194;
    const auto* rewards = texts.last(text::kRewardsPick);
    ASSERT_NE(rewards, nullptr);
    // The card is 66 px high with 8 px below it, so its top lies 74 px above the rewards heading.
    // Without a card the same outline is looked for at the heading's own height and must be
    // missing.
    EXPECT_EQ(outline_at(left, rewards->y - (c.card ? 74 : 0), 242, 66) != nullptr, c.card);
    tap_close();
  }
}

TEST_F(QuestGiverWindow, TheRewardTooltipFlipsAtTheScreenEdges) {
  QuestReward reward;
  reward.display_text = "Sword";
  reward.fragile = 1;
  ItemTooltip same;
  // Built from the same three lines that the window's tooltip shows, so that its measured size
  // gives the edges used below; a line more or less would shift them.
  same.add_line("Sword", {});
  same.add_line(text::kQuestReward, {});
  same.add_line(text::kFragile, {});
  const auto [tw, th] = same.measure(44);
  ASSERT_GT(tw, 0);
  ASSERT_GT(th, 0);
  // The tooltip sits 14 px right of and below the mouse. At the right edge it flips: for a width
  // of 100, a mouse at 686 would reach 800, so it starts at 686 - 100 - 14 = 572. At the bottom it
  // does not flip but is held at 599 minus its height.
  const struct {
    int mx, my;
    int x, y;
  } cases[] = {
      {100, 100, 114, 114},
      {799 - tw - 14, 100, 799 - tw, 114},
      {800 - tw - 14, 100, 800 - tw - 14 - tw - 14, 114},
      {100, 598 - th - 14, 114, 598 - th},
      {100, 600 - th - 14, 114, 599 - th},
      {100, 590, 114, 599 - th},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.mx) + "," + std::to_string(c.my));
    recorded().shapes.clear();
    giver().draw_reward_tooltip(reward, c.mx, c.my);
    EXPECT_NE(outline_at(c.x, c.y, tw, th), nullptr);
  }
}

TEST_F(QuestGiverWindow, HoveringARewardLineShowsItsTooltipWithTheFragileNote) {
  QuestOfferFields f = offer_of(1);
  // The label has words before and after the catalogue name Sword, so it shows whether the whole
  // text survives.
  f.quests[0].rewards[1] = {"Cursed Sword (12h)", 5, kSwordId, 1};
  open_list(f);
  hover(0, 0);
  const auto* line = texts.last("- Cursed Sword (12h)");
  ASSERT_NE(line, nullptr) << "the leading text before the catalogue name is kept in the label";
  texts.clear();
  hover(line->x + 10, line->y + 4);
  EXPECT_TRUE(drawn(text::kQuestReward));
  EXPECT_TRUE(drawn(text::kFragile));
}

}  // namespace
