// The player menu and the trade request in the running game screen: opened
// as a right click on another player opens it, tapped by the player's hand,
// their commands read back at the scripted server.
#include "client/windows/players/player_menu.h"

#include <gtest/gtest.h>

#include <string>

#include "client/render/screen_layout.h"
#include "client/render/view_projection.h"
#include "client/ui/cc/textbox.h"
#include "client/windows/chat/chat_manager.h"
#include "client/windows/chat/text_input_manager.h"
#include "client/windows/profile/profile_card.h"
#include "client/windows/players/trade_request.h"
#include "client/world/commands/object_picking.h"
#include "client/world/notify/dispatcher_payloads.h"
#include "tests/client/windows/npc/npc_window_fixture.h"

namespace {

using qm::test::Bytes;
using qm::test::u16_at;
using qm::test::u32_at;

// The id open_at gives its target by default. It is expected back as the first argument of both
// the trade command and the trade answer.
constexpr std::uint16_t kBram = 4242;
// Every text 6 px a byte, so the layout's numbers can be worked out by hand.
int six_a_byte(const std::string& text, int) { return static_cast<int>(text.size()) * 6; }

// Opens the menu through open_for, the entry a hover target goes through, then taps at points
// worked out from the menu's own layout. A changed layout thus moves the taps with it, while the
// tests of placement and hit areas hold fixed numbers of their own.
class PlayerMenu : public qm::test::NpcWindowFixture {
 protected:
  PlayerMenu() { menu().measure = six_a_byte; }
  // The input manager is a shared instance that outlives the fixture, and a Whisper tap binds it
  // to game.chat_input. Input is ended and the pointer dropped here so that no later test finds it
  // bound to this test's string.
  ~PlayerMenu() override {
    text_input_manager::end_input();
    text_input_manager::instance().bound_text = nullptr;
  }
  DialogBox_PlayerMenu& menu() { return window<DialogBox_PlayerMenu>(DialogBox_PlayerMenu::kId); }
  DialogBox_TradeRequest& request() { return window<DialogBox_TradeRequest>(DialogBox_TradeRequest::kId); }
  // Returns what open_for said, but sets the anchor either way. The target holds whole pixels, so
  // an anchor of 400.7 would reach open_for as 400; the exact values are written back afterwards
  // and place() run again to move the window to them.
  bool open_at(float ax, float ay, const std::string& name = "Bram", std::uint16_t id = kBram) {
    mouse_cursor::HoverTarget target;
    target.valid = 1;
    target.kind = 1;
    target.id = id;
    target.name = name;
    target.screen_x = static_cast<std::int16_t>(ax);
    target.screen_y = static_cast<std::int16_t>(ay);
    const bool opened = DialogBox_PlayerMenu::open_for(target);
    menu().anchor_x = ax;
    menu().anchor_y = ay;
    menu().place();
    return opened;
  }
  // The entry's disc centre, as the tap should land on it.
  PlayerMenuLayout::Entry entry(int i) { return menu().layout(menu().anchor_x, menu().anchor_y).entries[i]; }
  // The cast drops the fraction of the centre, which shifts the tap by less than a pixel on each
  // axis, well inside the 16 px a disc answers to.
  void tap_entry(int i) {
    const PlayerMenuLayout::Entry e = entry(i);
    tap(static_cast<int>(e.centre_x), static_cast<int>(e.centre_y));
  }
  bool dispatch_request(const Bytes& m) { return game.notify_dispatch(qm::test::kNotifyId, m.data(), m.size()); }
  // The id lies at byte 6 and the name at bytes 10 to 21, zero padded and without a terminator
  // when it fills all 12. The buffer is brought to 22 bytes before the name is copied and cut to
  // the wanted length last, so a length of 12 keeps just two letters of the name.
  static Bytes request_bytes(std::int32_t id, const std::string& name_field, std::size_t length = 22) {
    qm::test::MessageBuilder m(qm::test::kNotifyId, dispatcher_payloads::kNotifyTradeRequest);
    m.u32(6, static_cast<std::uint32_t>(id));
    Bytes b(m.data(), m.data() + m.size());
    b.resize(22, 0);
    for (std::size_t i = 0; i < name_field.size() && 10 + i < b.size(); ++i) b[10 + i] = static_cast<std::uint8_t>(name_field[i]);
    b.resize(length);
    return b;
  }
  // Clears the recorded texts before drawing a frame, so a match comes from this frame and not
  // from one drawn earlier in the test.
  bool drawn(const std::string& text) {
    texts.clear();
    hover(0, 0);
    return texts.last(text) != nullptr;
  }
};

TEST_F(PlayerMenu, KeepsItsMarginsFromTheScreenEdgesAndTheHud) {
  const qm::shared::render::ScreenLayout& screen = qm::shared::render::get_screen_layout();
  struct Case {
    const char* edge;
    float ax;
    float ay;
  };
  for (const Case c : {Case{"left", 0, 300}, Case{"right", 800, 300}, Case{"top", 400, 0},
                       Case{"bottom", 400, 600}, Case{"top left corner", -50, -50}}) {
    SCOPED_TRACE(c.edge);
    ASSERT_TRUE(open_at(c.ax, c.ay));
    hover(0, 0);  // every draw places it again
    const DialogBox_PlayerMenu& m = menu();
    // These four bounds hold for every case, whichever edge the anchor was pushed against. The
    // bottom margin is counted from the top of the HUD's reserve, not from the screen's edge.
    EXPECT_GE(m.x, 4);
    EXPECT_LE(m.x + m.w, screen.logical_width - 4);
    EXPECT_GE(m.y, 4);
    EXPECT_LE(m.y + m.h, screen.logical_height - screen.bottom_hud_reserve - 6);
    // The bounds alone would also pass for a menu pushed too far inwards. The exact value at the
    // crowded edge shows that it stops right at the margin; the corner case checks both axes at
    // once.
    const std::string edge = c.edge;
    if (edge == "left" || edge == "top left corner") {
      EXPECT_EQ(m.x, 4);
    }
    if (edge == "right") {
      EXPECT_EQ(m.x + m.w, screen.logical_width - 4);
    }
    if (edge == "top" || edge == "top left corner") {
      EXPECT_EQ(m.y, 4);
    }
    if (edge == "bottom") {
      EXPECT_EQ(m.y + m.h, screen.logical_height - screen.bottom_hud_reserve - 6);
    }
  }
}

// The 3D view's camera looks straight down from 724 above (1350, 2280): a
// point on the ground keeps its offset from there, one 362 up doubles it.
TEST_F(PlayerMenu, InThe3dViewItOpensOverThePlayersProjectedGroundPoint) {
  namespace render = qm::shared::render;
  // The projection state is shared by the whole program. Restoring it in a destructor also covers
  // an ASSERT that leaves the test early.
  struct SavedView {
    render::ViewProjectionState saved = render::view_projection_state();
    ~SavedView() { render::view_projection_state() = saved; }
  } keep;
  struct Case {
    const char* name;
    bool view_on;
    bool hooks;
    float height;
    float want_x;
    float want_y;
  };
  // Screen point (400, 300) is world point (1400, 2300), 50 and 20 from the eye, which gives 450,
  // 320 without hooks. With hooks the ground shifts to y 2310, so the offsets are 50 and 30, and
  // height 362 doubles them to 100 and 60: 500, 360. Height 710 leaves 14 to the eye, and the
  // target's own screen point is kept, as it is in the flat view.
  for (const Case c : {Case{"hooks set", true, true, 362, 500, 360}, Case{"no hooks", true, false, 0, 450, 320},
                       Case{"too near the eye", true, true, 710, 400, 300},
                       Case{"flat view", false, true, 362, 400, 300}}) {
    SCOPED_TRACE(c.name);
    render::ViewProjectionState& view = render::view_projection_state();
    // Starts each case from a blank state. Otherwise the "no hooks" case would still carry the
    // hooks set by the case before it.
    view = render::ViewProjectionState{};
    view.view_active = c.view_on;
    view.world_origin_x = 1000;
    view.world_origin_y = 2000;
    view.eye_x = 1350;
    view.eye_y = 2280;
    view.eye_z = 724;
    if (c.hooks) {
      // Each hook answers only at the point it must be asked about: the
      // ground shifts at the world point, the height is the shifted point's.
      view.ground_displacement = [](float x, float y) { return x == 1400 && y == 2300 ? 10.0f : 0.0f; };
      view.terrain_height = [h = c.height](float x, float y) { return x == 1400 && y == 2310 ? h : 0.0f; };
    }
    // Built by hand because open_at overwrites the anchor, and the anchor open_for chooses is what
    // is checked here.
    mouse_cursor::HoverTarget target;
    target.valid = 1;
    target.kind = 1;
    target.id = kBram;
    target.name = "Bram";
    target.screen_x = 400;
    target.screen_y = 300;
    ASSERT_TRUE(DialogBox_PlayerMenu::open_for(target));
    EXPECT_FLOAT_EQ(menu().anchor_x, c.want_x);
    EXPECT_FLOAT_EQ(menu().anchor_y, c.want_y);
  }
}

TEST_F(PlayerMenu, LaysOutTheNameBarAndLabelsAroundTheAnchor) {
  ASSERT_TRUE(open_at(400, 300));
  const PlayerMenuLayout l = menu().layout(400, 300);
  // "Bram" is 24 px: the bar is 32 wider, centred, 119 above the anchor.
  EXPECT_EQ(l.bar_width, 56);
  // Half of 56 left of the anchor: 400 - 28 = 372. The top is 300 - 119 = 181, and as nothing
  // reaches higher it is also the top of the whole layout.
  EXPECT_EQ(l.bar_x, 372);
  EXPECT_EQ(l.bar_y, 181);
  // "Info" sits left of its disc, "Whisper" right of its own.
  EXPECT_EQ(l.entries[DialogBox_PlayerMenu::kInfo].label_x, 339 - 24);
  EXPECT_EQ(l.entries[DialogBox_PlayerMenu::kWhisper].label_x, 461);
  // Labels on the left end at 339, so the longest one decides: "Cancel" is 36 px and starts at
  // 303, "Info" is 24 px and starts at 315. On the right "Whisper" is 42 px and ends at 503.
  EXPECT_EQ(l.left, 339 - 36) << "\"Cancel\" reaches furthest left";
  EXPECT_EQ(l.right, 461 + 42);
  EXPECT_EQ(l.top, 181);
}

TEST_F(PlayerMenu, AClickSixteenPixelsFromADiscStillHits) {
  // Anchors that put the "Info" disc's centre on a half pixel: the mouse's
  // pixel centre then lies whole pixels from it.
  ASSERT_TRUE(open_at(359.5f + 41.2f, 299.5f + 57.9f));
  const PlayerMenuLayout::Entry info = entry(DialogBox_PlayerMenu::kInfo);
  ASSERT_FLOAT_EQ(info.centre_x, 359.5f);
  ASSERT_FLOAT_EQ(info.centre_y, 299.5f);
  // Pixel (359, 315) has its centre at (359.5, 315.5), exactly 16 below the disc's centre, and
  // still counts. One pixel further is 17 and misses. The next pair checks the same limit
  // sideways.
  EXPECT_EQ(menu().hit_test(359, 315), DialogBox_PlayerMenu::kInfo);
  EXPECT_EQ(menu().hit_test(359, 316), -1);
  EXPECT_EQ(menu().hit_test(375, 299), DialogBox_PlayerMenu::kInfo);
  EXPECT_EQ(menu().hit_test(376, 299), -1);
  // The label hits too, two pixels either side.
  EXPECT_EQ(menu().hit_test(info.label_x - 2, 300), DialogBox_PlayerMenu::kInfo);
  EXPECT_EQ(menu().hit_test(info.label_x - 3, 300), -1);
  // The ring's middle is empty: the map below takes that click.
  EXPECT_EQ(menu().hit_test(static_cast<int>(menu().anchor_x), static_cast<int>(menu().anchor_y) - 34), -1);

  // The same two points again, now as real taps. The miss has to come first, since a hit closes
  // the menu.
  tap(359, 316);
  EXPECT_TRUE(dialogs().is_enabled(DialogBox_PlayerMenu::kId)) << "a miss keeps the menu";
  tap(359, 315);
  EXPECT_FALSE(dialogs().is_enabled(DialogBox_PlayerMenu::kId));
  EXPECT_TRUE(dialogs().is_enabled(DialogBox_ProfileCard::kId)) << "Info opens the card";
}

TEST_F(PlayerMenu, TheNameBarKeepsItOpenAndCancelOnlyCloses) {
  ASSERT_TRUE(open_at(400, 300));
  const PlayerMenuLayout l = menu().layout(menu().anchor_x, menu().anchor_y);
  const auto sent = sent_by(0, [&] {
    // A point inside the name bar that belongs to no entry. The tap must neither close the menu
    // nor run an entry.
    tap(l.bar_x + 2, l.bar_y + 10);
    EXPECT_TRUE(dialogs().is_enabled(DialogBox_PlayerMenu::kId));
    tap_entry(DialogBox_PlayerMenu::kCancel);
  });
  EXPECT_FALSE(dialogs().is_enabled(DialogBox_PlayerMenu::kId));
  EXPECT_TRUE(commands(sent, DialogBox_PlayerMenu::kTradeCommand).empty());
  EXPECT_FALSE(dialogs().is_enabled(DialogBox_ProfileCard::kId));
}

// The target is marked valid and has a name, yet an id of 0 is enough for open_for to refuse it.
TEST_F(PlayerMenu, NobodyToNameLeavesItClosed) {
  EXPECT_FALSE(open_at(400, 300, "Bram", 0));
  EXPECT_FALSE(dialogs().is_enabled(DialogBox_PlayerMenu::kId));
}

TEST_F(PlayerMenu, WhisperOpensTheChatLineForTheName) {
  // Something must already stand in the chat line, or the check that Whisper empties it would pass
  // without Whisper doing anything.
  game.chat_input = "half a line";
  ASSERT_TRUE(open_at(400, 300));
  tap_entry(DialogBox_PlayerMenu::kWhisper);
  EXPECT_FALSE(dialogs().is_enabled(DialogBox_PlayerMenu::kId));
  const text_input_manager& box = text_input_manager::instance();
  ASSERT_TRUE(box.is_bound_to(game.chat_input));
  EXPECT_TRUE(box.chat_mode);
  EXPECT_TRUE(game.chat_input.empty());
  EXPECT_EQ(game.pending_whisper_target, "Bram");
  EXPECT_STREQ(ChatManager::instance().whisper_name(0), "Bram");
  const qm::shared::render::ScreenLayout& screen = qm::shared::render::get_screen_layout();
  ASSERT_NE(box.active_box, nullptr);
  EXPECT_EQ(box.active_box->rect().x, 10);
  EXPECT_EQ(box.active_box->rect().y, screen.logical_height - screen.bottom_hud_reserve - 16);
  EXPECT_EQ(box.active_box->max_length(), 77);
}

TEST_F(PlayerMenu, ANameThatWouldChangeTheWhisperCommandIsNotItsTarget) {
  struct Case {
    const char* name;
    bool target;
  };
  // A space, a leading '/' or '!', a tab and the byte 0x7F each rule a name out, while the letter
  // beyond ASCII in the last name is allowed. The 0x7F literal is split in two because the 'a'
  // after it would otherwise be read as another hex digit.
  for (const Case c : {Case{"Bram", true}, Case{"Bram Two", false}, Case{"/shout", false}, Case{"!all", false},
                       Case{"Br\tam", false}, Case{"Br\x7F" "am", false}, Case{"Zoë", true}}) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(is_whisperable_name(c.name), c.target);
    // Emptied before each case, so that a target left by the previous name cannot be taken for
    // this one's.
    game.pending_whisper_target.clear();
    ASSERT_TRUE(open_at(400, 300, c.name));
    // The menu opens for a refused name too; what differs is that Whisper then leaves the pending
    // target empty.
    tap_entry(DialogBox_PlayerMenu::kWhisper);
    EXPECT_EQ(game.pending_whisper_target, c.target ? std::string(c.name) : std::string());
    text_input_manager::end_input();
  }
}

TEST_F(PlayerMenu, TradeAsksTheServerWithTheTargetsId) {
  ASSERT_TRUE(open_at(400, 300));
  const auto sent = commands(sent_by(1, [&] { tap_entry(DialogBox_PlayerMenu::kTrade); }),
                             DialogBox_PlayerMenu::kTradeCommand);
  ASSERT_EQ(sent.size(), 1u);
  ASSERT_EQ(sent[0].size(), 27u);
  // The arguments start at byte 11, four bytes each. The id goes in the first, and the other two
  // stay zero.
  EXPECT_EQ(u32_at(sent[0], 11), kBram);
  EXPECT_EQ(u32_at(sent[0], 15), 0u);
  EXPECT_EQ(u32_at(sent[0], 19), 0u);
  EXPECT_FALSE(dialogs().is_enabled(DialogBox_PlayerMenu::kId));
}

TEST_F(PlayerMenu, TradeRequestCountsDownAndClosesSilently) {
  ASSERT_TRUE(dispatch_request(request_bytes(kBram, "BramTheLongN")));
  ASSERT_TRUE(dialogs().is_enabled(DialogBox_TradeRequest::kId));
  EXPECT_EQ(request().requester_name, "BramTheLongN") << "all 12 bytes, no terminator needed";
  // At 800 x 600 this comes to x = 269 and y = 299 - 136 = 163, both by integer division.
  EXPECT_EQ(request().x, (800 - 261) / 2);
  EXPECT_EQ(request().y, (600 - 1) / 2 - 136);
  EXPECT_TRUE(drawn("Open the Exchange? (30s)"));
  EXPECT_TRUE(drawn("BramTheLongN wants to trade with you."));
  const std::int64_t opened = now;
  const auto sent = sent_by(0, [&] {
    // Seconds are rounded up: 1 ms left still reads as 1s. At exactly 30000 ms it reads 0s and the
    // window is still open; it closes on the first frame drawn after that, without sending an
    // answer.
    now = opened + 29999;
    EXPECT_TRUE(drawn("Open the Exchange? (1s)"));
    now = opened + 30000;
    EXPECT_TRUE(drawn("Open the Exchange? (0s)"));
    EXPECT_TRUE(dialogs().is_enabled(DialogBox_TradeRequest::kId));
    now = opened + 30001;
    hover(0, 0);
  });
  EXPECT_FALSE(dialogs().is_enabled(DialogBox_TradeRequest::kId));
  EXPECT_TRUE(commands(sent, DialogBox_TradeRequest::kAnswerCommand).empty());
}

TEST_F(PlayerMenu, ASecondRequestReplacesTheFirstAndRestartsTheCount) {
  ASSERT_TRUE(dispatch_request(request_bytes(7, "Ann")));
  // The first request has 10 seconds left at this point, so the 30s read below can only come from
  // a restarted count.
  now += 20000;
  ASSERT_TRUE(dispatch_request(request_bytes(kBram, "Bram")));
  EXPECT_EQ(request().requester_id, kBram);
  EXPECT_TRUE(drawn("Open the Exchange? (30s)"));
  // A short message reads as zeros past its end.
  ASSERT_TRUE(dispatch_request(request_bytes(9, "Cy", 12)));
  EXPECT_EQ(request().requester_id, 9);
  EXPECT_EQ(request().requester_name, "Cy");
  // Cut at 8 bytes, the message keeps the low half of the id, which is enough for 9, and nothing
  // of the name.
  ASSERT_TRUE(dispatch_request(request_bytes(9, "Cyrus", 8)));
  EXPECT_EQ(request().requester_name, "");
}

TEST_F(PlayerMenu, TradeRequestAnswersAcceptOrDecline) {
  for (const bool accept : {true, false}) {
    SCOPED_TRACE(accept ? "accept" : "decline");
    // Dispatched again in each round, because an answer of either kind closes the window.
    ASSERT_TRUE(dispatch_request(request_bytes(kBram, "Bram")));
    // Accept starts 30 px and Decline 140 px from the window's left edge. The added 45 and 9 put
    // the tap well inside the button.
    const int bx = request().x + (accept ? 30 : 140) + 45;
    const int by = request().y + 62 + 9;
    const auto sent = commands(sent_by(1, [&] { tap(bx, by); }), DialogBox_TradeRequest::kAnswerCommand);
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_EQ(sent[0].size(), 27u);
    EXPECT_EQ(u32_at(sent[0], 11), kBram);
    EXPECT_EQ(u32_at(sent[0], 15), accept ? 1u : 0u);
    EXPECT_FALSE(dialogs().is_enabled(DialogBox_TradeRequest::kId));
  }
}

}  // namespace
