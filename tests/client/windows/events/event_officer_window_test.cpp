// The event officer's window in the running game screen: the menu and its
// join rows as the event flags open them, the gladiator arena's countdown,
// the tutelary angel page, the teleport mode and the options entry.
#include "client/windows/events/dialog_box_command_hall_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/media/audio_manager.h"
#include "client/ui/skin/window_skin.h"
#include "client/windows/events/angel_offers.h"
#include "client/windows/events/event_officer_texts.h"
#include "client/windows/teleport/teleport_panel.h"
#include "client/windows/npc/dialog_box_extract_currency.h"
#include "client/windows/options/sys_menu_window.h"
#include "client/windows/options/ui_language.h"
#include "client/windows/stores/server_list_stores.h"
#include "tests/client/windows/npc/npc_window_fixture.h"
#include "tests/support/recording_sprite.h"

namespace {

using qm::shared::render::RgbaColor;
using qm::test::Bytes;
using qm::test::u16_at;
using qm::test::u32_at;
using Shape = qm::test::RecordingRenderer::ShapeCall;
namespace text = event_officer_text;

// The recorder keeps shapes without saying what they are for, so the tests tell a row highlight, a
// tile outline or a tooltip apart by its exact colour. A colour changed in the window has to be
// changed here too, or the searches find nothing.
constexpr RgbaColor kRowHighlight{35, 30, 20, 180};
constexpr RgbaColor kGrey{90, 90, 100, 255};
constexpr RgbaColor kGreen{58, 218, 88, 255};
constexpr RgbaColor kLight{200, 200, 200, 255};
constexpr RgbaColor kTooltipFill{5, 5, 10, 230};
constexpr RgbaColor kDimmedOutline{40, 40, 45, 120};
constexpr RgbaColor kHoverOutline{160, 130, 45, 255};

bool same(const RgbaColor& a, const RgbaColor& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// Drives the officer's window by taps and reads back texts, shapes, sounds and sent messages.
// Helper positions are relative to the window's corner, so they hold wherever a page places
// itself.
class EventOfficer : public qm::test::NpcWindowFixture {
 protected:
  EventOfficer() {
    // The destination store is shared and outlives the fixture. It is emptied on both ends so that
    // places added by one teleport test do not show up in another.
    teleport_destination_store().clear();
    on_game->majestic_points = 0;
  }
  ~EventOfficer() override { teleport_destination_store().clear(); }

  DialogBox_CommandHallMenu& officer() { return window<DialogBox_CommandHallMenu>(DialogBox_CommandHallMenu::kId); }
  // The type picks the page. The pause that follows also moves the clock on by 1000 ms, so
  // anything timed against the clock must be set after this call.
  void open(int type = 0) {
    dialogs().enable_dialog(DialogBox_CommandHallMenu::kId, type, 0, 0, nullptr);
    rest();
  }
  // A frame with the mouse away, and time enough that the next tap is no
  // double click.
  void rest() {
    now += 1000;
    hover(0, 0);
  }
  void at(int dx, int dy) { tap(officer().x + dx, officer().y + dy); }
  // Menu rows start at 40 and are 24 high; the extra 10 lands inside the row. Row 2 is tapped at
  // 40 + 48 + 10 = 98.
  void menu_row(int i) { at(120, 40 + 24 * i + 10); }
  // Event rows follow the five menu rows and start at 170, with the same pitch. The index counts
  // the rows shown now, so a closed event shifts the later ones up.
  void action_row(int i) { at(120, 170 + 24 * i + 10); }
  // Counts the click sounds since the requests were last cleared, which is why tests clear them
  // right before the tap they measure.
  int clicks() const {
    int n = 0;
    for (const auto& s : sounds()) n += s == std::pair<int, int>{2, 14} ? 1 : 0;
    return n;
  }
  void open_every_event() {
    game.team_event = 1;
    game.last_blood_event = 1;
    game.war_active = 1;
    game.relic_active = 1;
    game.survival_state = 1;
    // The flag must be 0 here: with 1 the survival row turns into the registered one, which cannot
    // be clicked.
    game.survival_alive_flag = 0;
    game.gladiator_arena_open = 1;
  }
  void close_arena_with(std::int32_t seconds, std::uint32_t received_ms_ago) {
    game.gladiator_arena_open = 0;
    game.gladiator_open_seconds = seconds;
    // Unsigned subtraction wraps, so the elapsed time comes out right even if the arrival would
    // lie before the clock's zero.
    game.gladiator_open_arrival_ms = static_cast<std::uint32_t>(now) - received_ms_ago;
  }
  // The row fills drawn in the highlight colour, as x,y.
  std::vector<std::pair<int, int>> highlighted_rows() {
    std::vector<std::pair<int, int>> out;
    for (const Shape& s : recorded().shapes) {
      if (s.kind == Shape::kFill && same(s.color, kRowHighlight)) out.emplace_back(s.x, s.y);
    }
    return out;
  }
  std::vector<std::string> labels_drawn() {
    std::vector<std::string> out;
    for (const auto& t : texts.texts()) out.push_back(t.text);
    return out;
  }
  bool drawn(const std::string& label) { return texts.last(label) != nullptr; }
  // A fresh frame with the mouse at (dx, dy) from the window, records cleared first.
  void look_at(int dx, int dy) {
    // Texts and shapes pile up over frames, so without clearing them a row that has just vanished
    // would still be found. Negative offsets put the mouse outside the window, leaving nothing
    // hovered.
    texts.clear();
    recorded().shapes.clear();
    hover(officer().x + dx, officer().y + dy);
  }
};

// The height is 40 for the top, five rows of 24 and 10 below, which makes 170.
TEST_F(EventOfficer, WithoutEventsTheMenuIsItsFiveRows) {
  open();
  EXPECT_EQ(officer().mode, DialogBox_CommandHallMenu::kModeMenu);
  EXPECT_EQ(officer().w, 240);
  EXPECT_EQ(officer().h, 170);
  EXPECT_TRUE(officer().build_event_actions().empty());
  look_at(-100, -100);
  for (const char* row : {text::kPvpArena, text::kUpcomingEvents, text::kReceiveAngel, text::kExtractMajestic,
                          text::kExtractContribution}) {
    EXPECT_TRUE(drawn(row)) << row;
  }
  EXPECT_FALSE(drawn(text::kGladiatorTeleport));
}

TEST_F(EventOfficer, EveryOpenEventAddsItsRowInOrder) {
  open_every_event();
  open();
  EXPECT_EQ(officer().w, 240);
  // Six event rows from 170 on plus 10 below: 170 + 144 + 10 = 324.
  EXPECT_EQ(officer().h, 324);
  const auto actions = officer().build_event_actions();
  const std::vector<std::string> expected = {text::kJoinTeamEvent,  text::kJoinLastBlood, text::kJoinWarOfFactions,
                                             text::kJoinRelicRush,  text::kJoinSurvival,  text::kGladiatorTeleport};
  ASSERT_EQ(actions.size(), expected.size());
  for (std::size_t i = 0; i < actions.size(); ++i) {
    EXPECT_EQ(actions[i].label, expected[i]);
    // Row index and action number agree here because all six events are open.
    EXPECT_EQ(actions[i].action, i);
    EXPECT_EQ(actions[i].enabled, 1);
  }
  look_at(-100, -100);
  for (const std::string& label : expected) {
    ASSERT_TRUE(drawn(label)) << label;
    EXPECT_TRUE(same(texts.last(label)->colour, kGreen)) << label;
  }
  // Rows come and go with the notices, frame by frame.
  game.war_active = 0;
  game.team_event = 0;
  look_at(-100, -100);
  EXPECT_EQ(officer().h, 180 + 24 * 4);
  EXPECT_FALSE(drawn(text::kJoinWarOfFactions));
}

// Registration keeps the row visible but switches it off: no highlight, no command, no sound. The
// tap still counts as handled, so the window does not close.
TEST_F(EventOfficer, TheRegisteredSurvivalRowIsGreyInertAndSilent) {
  game.survival_state = 1;
  game.survival_alive_flag = 1;
  open();
  const auto actions = officer().build_event_actions();
  ASSERT_EQ(actions.size(), 1u);
  EXPECT_EQ(actions[0].label, text::kSurvivalRegistered);
  EXPECT_EQ(actions[0].enabled, 0);
  look_at(120, 170 + 10);
  ASSERT_TRUE(drawn(text::kSurvivalRegistered));
  EXPECT_TRUE(same(texts.last(text::kSurvivalRegistered)->colour, kGrey));
  EXPECT_TRUE(highlighted_rows().empty()) << "never highlighted";
  AudioManager::instance().clear_sound_requests();
  const auto sent = sent_by(0, [&] { action_row(0); });
  EXPECT_TRUE(commands(sent, 2756).empty());
  EXPECT_EQ(clicks(), 0);
  EXPECT_TRUE(officer().enabled) << "the click is taken without effect";

  // Clearing the flag brings the join row back in the next frame without reopening. Hovering also
  // replaces the green of an open event with the light colour.
  game.survival_alive_flag = 0;
  look_at(120, 170 + 10);
  EXPECT_TRUE(drawn(text::kJoinSurvival));
  EXPECT_EQ(highlighted_rows(), (std::vector<std::pair<int, int>>{{officer().x + 1, officer().y + 170}}));
  EXPECT_TRUE(same(texts.last(text::kJoinSurvival)->colour, kLight)) << "hovered";
}

TEST_F(EventOfficer, EachJoinRowSendsItsCommandAndCloses) {
  // Listed in row order, not by number: the survival row's 2756 comes before the arena's 2743.
  const std::uint16_t commands_by_row[] = {2718, 2726, 2753, 2754, 2756, 2743};
  open_every_event();
  for (int row = 0; row < 6; ++row) {
    SCOPED_TRACE(row);
    // Each join closes the window, so every round opens it again; the pause inside also keeps two
    // taps from counting as a double click.
    open();
    AudioManager::instance().clear_sound_requests();
    const auto sent = commands(sent_by(1, [&] { action_row(row); }), commands_by_row[row]);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].size(), 27u);
    EXPECT_EQ(u16_at(sent[0], 6), 120);
    EXPECT_EQ(u16_at(sent[0], 8), 130);
    EXPECT_EQ(sent[0][10], 0);
    EXPECT_FALSE(officer().enabled);
    EXPECT_EQ(clicks(), 1);
  }
}

// A closed arena still has its row as long as a countdown was received, even one that has run out.
// Tapping it posts the remaining time instead of sending the command. In the second case 5999 ms
// are 5 whole seconds, so 3730 becomes 3725, which is 01:02:05.
TEST_F(EventOfficer, TheClosedArenaTellsWhenItOpensAndTheWindowStays) {
  struct Case {
    std::int32_t seconds;
    std::uint32_t received_ms_ago;
    const char* notice;
  };
  const Case cases[] = {
      {3725, 0, "Gladiator Arena opens in 01:02:05"},
      {3730, 5999, "Gladiator Arena opens in 01:02:05"},
      {10, 60000, "Gladiator Arena opens in 00:00:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.notice);
    // The first two cases expect the same notice, so a leftover from the first would let the
    // second pass without posting anything.
    EventMessageLog::instance().clear();
    open();
    // Set after opening, because opening moves the clock by 1000 ms; done before it, 5999 ms would
    // grow to 6999 and cost one more second.
    close_arena_with(c.seconds, c.received_ms_ago);
    look_at(-100, -100);
    ASSERT_TRUE(drawn(text::kGladiatorTeleport));
    EXPECT_TRUE(same(texts.last(text::kGladiatorTeleport)->colour, kLight)) << "closed: light, not green";
    AudioManager::instance().clear_sound_requests();
    const auto sent = sent_by(0, [&] { action_row(0); });
    EXPECT_TRUE(commands(sent, 2743).empty());
    EXPECT_TRUE(posted(c.notice)) << (event_lines().empty() ? std::string("none") : event_lines().back());
    EXPECT_TRUE(officer().enabled);
    EXPECT_EQ(clicks(), 1);
  }
}

TEST(GladiatorCountdown, WholeSecondsSinceArrivalFlooredAtZero) {
  struct Case {
    std::uint32_t countdown, arrival, now, left;
  };
  // Part seconds do not count: 999 ms leave 3725, 1000 ms give 3724. An arrival of 0 returns the
  // countdown unchanged however late it is. The last case crosses the wrap of the 32-bit clock:
  // the difference is 0x1F00 = 7936 ms, so 7 seconds go and 93 remain.
  const Case cases[] = {
      {3725, 1000, 1000, 3725}, {3725, 1000, 1999, 3725}, {3725, 1000, 2000, 3724},
      {5, 1000, 900000, 0},     {5, 0, 900000, 5},        {100, 0xFFFFF000u, 0x00000F00u, 93},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(gladiator_seconds_left(c.countdown, c.arrival, c.now), c.left) << c.countdown << " " << c.now;
  }
}

TEST(GladiatorCountdown, ATranslationWithOtherFieldsFallsBackToEnglish) {
  // The notice is formatted with three unsigned numbers. A translation with a text field would
  // make the formatter read a number as a pointer, so its fields must match the English ones
  // before it is used.
  replace_language_table({{text::kGladiatorOpensIn, "La arena abre en %s"}});
  EXPECT_EQ(gladiator_opening_notice(3725), "Gladiator Arena opens in 01:02:05");
  replace_language_table({{text::kGladiatorOpensIn, "La arena abre en %02u:%02u:%02u"}});
  EXPECT_EQ(gladiator_opening_notice(3725), "La arena abre en 01:02:05");
  // The language table is shared, so the test empties it again; that also returns the next notice
  // to English.
  replace_language_table({});
  // The two-digit fields set a minimum width, so 100 hours print in full and are not cut or
  // wrapped.
  EXPECT_EQ(gladiator_opening_notice(100 * 3600 + 59), "Gladiator Arena opens in 100:00:59");
}

TEST_F(EventOfficer, MenuRowsOpenTheirWindowsAndPages) {
  struct Case {
    int row;
    int opens;
    std::int32_t currency;
  };
  // A currency of -1 marks a row whose window has no kind to check. Rows 3 and 4 open the same
  // window, 92, and differ only in the kind they set.
  const Case cases[] = {{0, 79, -1}, {3, 92, DialogBox_ExtractCurrency::kMajestic},
                        {4, 92, DialogBox_ExtractCurrency::kContribution}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    // Closed beforehand, so that finding the window enabled afterwards proves that the tap opened
    // it.
    dialogs().disable_dialog(c.opens);
    open();
    AudioManager::instance().clear_sound_requests();
    menu_row(c.row);
    EXPECT_FALSE(officer().enabled);
    ASSERT_TRUE(dialogs().is_enabled(c.opens));
    EXPECT_EQ(clicks(), 1);
    if (c.currency >= 0) {
      EXPECT_EQ(window<DialogBox_ExtractCurrency>(92).kind, c.currency);
    }
    dialogs().disable_dialog(c.opens);
  }

  open();
  // A scroll left from an earlier visit must not carry over: entering the events page sets it back
  // to 0. This page changes the size but keeps the window's corner.
  officer().events_scroll = 40;
  const int left = officer().x;
  const int top = officer().y;
  menu_row(1);
  EXPECT_EQ(officer().mode, DialogBox_CommandHallMenu::kModeEvents);
  EXPECT_EQ(officer().events_scroll, 0);
  EXPECT_EQ(officer().x, left);
  EXPECT_EQ(officer().y, top);
  EXPECT_EQ(officer().w, 320);
  EXPECT_EQ(officer().h, 320);

  open();
  menu_row(2);
  EXPECT_EQ(officer().mode, DialogBox_CommandHallMenu::kModeAngels);
  // Unlike the events page, the angel page is centred on the 800 by 600 screen, at 74, 106,
  // wherever the menu stood.
  EXPECT_EQ(officer().x, (800 - 652) / 2);
  EXPECT_EQ(officer().y, (600 - 388) / 2);
  EXPECT_EQ(officer().w, 652);
  EXPECT_EQ(officer().h, 388);
}

TEST_F(EventOfficer, CloseButtonAndRightClickCloseTheMenu) {
  open();
  const auto c = window_close_button_rect(240, 34);
  at(c.x + c.width / 2, c.y + c.height / 2);
  EXPECT_FALSE(officer().enabled);
  open();
  right_press_and_release(officer().x + 120, officer().y + 100);
  EXPECT_FALSE(officer().enabled);
}

TEST(EventOfficerClose, HitsTheSkinsCloseButtonOnly) {
  const auto c = window_close_button_rect(240, 34);
  struct Case {
    int mx, my;
    bool hit;
  };
  // The window stands at 100, 50. The left and top edges belong to the button, while the right and
  // bottom ones are the first pixels outside it, so the last hit is at width - 1 and height - 1.
  const Case cases[] = {{100 + c.x, 50 + c.y, true},
                        {100 + c.x + c.width - 1, 50 + c.y + c.height - 1, true},
                        {100 + c.x + c.width, 50 + c.y, false},
                        {100 + c.x, 50 + c.y + c.height, false},
                        {100 + c.x - 1, 50 + c.y, false}};
  for (const Case& k : cases) EXPECT_EQ(hit_close_button(k.mx, k.my, 100, 50, 240, 34), k.hit) << k.mx << "," << k.my;
}

TEST_F(EventOfficer, OpeningTypesChooseThePageSizeAndPlace) {
  struct Case {
    int type;
    std::uint8_t mode;
    int x, y, w, h;
  };
  // The first two pages are centred: (800 - 420) / 2 = 190 and (600 - 300) / 2 = 150 for type 6.
  // The teleport page is centred only across; its top is fixed at 79.
  const Case cases[] = {
      {6, DialogBox_CommandHallMenu::kModeHallOfFame, 190, 150, 420, 300},
      {5, DialogBox_CommandHallMenu::kModeEvents, 230, 151, 340, 298},
      {1, DialogBox_CommandHallMenu::kModeTeleport, 140, 79, 520, 385},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    dialogs().disable_dialog(DialogBox_CommandHallMenu::kId);
    officer().events_scroll = 77;
    dialogs().enable_dialog(DialogBox_CommandHallMenu::kId, c.type, 0, 0, nullptr);
    EXPECT_EQ(officer().mode, c.mode);
    EXPECT_EQ(officer().x, c.x);
    EXPECT_EQ(officer().y, c.y);
    EXPECT_EQ(officer().w, c.w);
    EXPECT_EQ(officer().h, c.h);
    if (c.type == 5) {
      EXPECT_EQ(officer().events_scroll, 0);
    }
  }
  dialogs().disable_dialog(DialogBox_CommandHallMenu::kId);
  officer().x = 33;
  officer().y = 44;
  // Type 9 has no page of its own and falls back to the menu, which keeps the position the window
  // already had.
  dialogs().enable_dialog(DialogBox_CommandHallMenu::kId, 9, 0, 0, nullptr);
  EXPECT_EQ(officer().mode, DialogBox_CommandHallMenu::kModeMenu);
  EXPECT_EQ(officer().x, 33);
  EXPECT_EQ(officer().y, 44);
}

// The angel page, opened as a player reaches it: the menu's third row.
class AngelPage : public EventOfficer {
 protected:
  // The base constructor has run by now, so the page opens with 0 points; a test that needs an
  // affordable tile sets the points itself. The final pause keeps its first tap from pairing with
  // the menu tap.
  AngelPage() {
    open();
    menu_row(2);
    rest();
  }
  // Eight tiles in two rows of four. Tile 7 starts at 12 + 160 * 3 = 492 across and 84 + 152 = 236
  // down. Tiles are 148 by 140, which leaves gaps of 12 both ways.
  int tile_left(int i) const { return 12 + 160 * (i % 4); }
  int tile_top(int i) const { return 84 + 152 * (i / 4); }
  void look_at_tile(int i, int dx = 60, int dy = 30) { look_at(tile_left(i) + dx, tile_top(i) + dy); }
  std::vector<Bytes> requests(const std::vector<Bytes>& sent) {
    std::vector<Bytes> out;
    for (const Bytes& m : sent) {
      // The size test comes first, since the message number takes four bytes and a shorter message
      // must not be read that far.
      if (m.size() >= 4 && u32_at(m, 0) == kMsgAngelRequest) out.push_back(m);
    }
    return out;
  }
  int outlines_in(const RgbaColor& colour) {
    int n = 0;
    for (const Shape& s : recorded().shapes) {
      n += s.kind == Shape::kOutline && s.width == 148 && s.height == 140 && same(s.color, colour) ? 1 : 0;
    }
    return n;
  }
  bool tooltip_drawn() {
    for (const Shape& s : recorded().shapes) {
      if (s.kind == Shape::kFill && same(s.color, kTooltipFill)) return true;
    }
    return false;
  }
  // Points into the recorder's list, so the result is only good until the shapes are cleared or
  // another frame is drawn; fetch it again after each look.
  const Shape* tooltip_box() {
    for (const Shape& s : recorded().shapes) {
      if (s.kind == Shape::kFill && same(s.color, kTooltipFill)) return &s;
    }
    return nullptr;
  }
};

// The price is 5 points. At 4 all eight tiles are dimmed and inert but keep their tooltips; at
// exactly 5 the hovered tile alone gets the bright outline.
TEST_F(AngelPage, BelowFivePointsTilesAreDimmedSilentButStillExplained) {
  on_game->majestic_points = 4;
  look_at_tile(0);
  EXPECT_EQ(outlines_in(kDimmedOutline), 8);
  EXPECT_EQ(outlines_in(kHoverOutline), 0) << "never highlighted";
  ASSERT_TRUE(drawn("Tutelary Angel Str"));
  EXPECT_TRUE(same(texts.last("Tutelary Angel Str")->colour, kGrey));
  EXPECT_TRUE(drawn("Majestic Points: 4"));
  EXPECT_TRUE(drawn("Tutelary Angel (STR)")) << "the tooltip shows";
  EXPECT_TRUE(drawn("Bonus HP: (STR/2), Bonus SP: (STR*2)"));
  AudioManager::instance().clear_sound_requests();
  const auto sent = sent_by(0, [&] { at(tile_left(0) + 60, tile_top(0) + 30); });
  EXPECT_TRUE(requests(sent).empty());
  EXPECT_EQ(clicks(), 0);
  EXPECT_TRUE(officer().enabled);

  on_game->majestic_points = 5;
  look_at_tile(0);
  EXPECT_EQ(outlines_in(kHoverOutline), 1);
  EXPECT_TRUE(same(texts.last("Tutelary Angel Str")->colour, RgbaColor{200, 168, 55, 255}));
}

TEST_F(AngelPage, AngelsAnimateOnTheirAnchorsAndStillPicturesSitInTheInnerBox) {
  auto* strength = new qm::test::RecordingSprite(4, 30, 40);
  auto* intelligence = new qm::test::RecordingSprite(4, 30, 40);
  auto* pendant = new qm::test::RecordingSprite(1, 20, 20);
  game.sprites.set(10800 + 44, strength);
  game.sprites.set(10900 + 44, intelligence);
  game.sprites.set(11000 + 44, pendant);
  struct Case {
    std::int32_t points;
    float alpha;
  };
  for (const Case& c : {Case{5, 1.0f}, Case{4, 0.4f}}) {
    SCOPED_TRACE(c.points);
    on_game->majestic_points = c.points;
    strength->clear();
    intelligence->clear();
    pendant->clear();
    // One frame lasts 200 ms, so 650 / 200 selects frame 3, the last of the four. The pendant has
    // a single frame and must stay on 0 at the same moment.
    game.now_ms = 650;
    look_at(-300, -300);
    ASSERT_EQ(strength->draws().size(), 1u);
    EXPECT_EQ(strength->draws()[0].frame, 3) << "a frame every 200 ms";
    // The angels hang on an anchor at half the tile's width, 148 / 2 = 74, so their own frame size
    // does not enter the position.
    EXPECT_EQ(strength->draws()[0].x, officer().x + tile_left(0) + 74);
    EXPECT_EQ(strength->draws()[0].y, officer().y + tile_top(0) + 62);
    EXPECT_FLOAT_EQ(strength->draws()[0].params.alpha, c.alpha);
    ASSERT_EQ(intelligence->draws().size(), 1u);
    EXPECT_EQ(intelligence->draws()[0].y, officer().y + tile_top(3) + 48) << "the intelligence angel stands higher";
    ASSERT_EQ(pendant->draws().size(), 1u);
    EXPECT_EQ(pendant->draws()[0].frame, 0);
    // The still picture is centred by its size instead: 15 free pixels on each side of 20 make a
    // box 50 wide, and 18 above and below make it 56 high. Ignoring the pivot makes these
    // coordinates its upper left corner.
    EXPECT_EQ(pendant->draws()[0].x, officer().x + tile_left(5) + 49 + 15);
    EXPECT_EQ(pendant->draws()[0].y, officer().y + tile_top(5) + 6 + 18);
    EXPECT_TRUE(pendant->draws()[0].params.ignore_pivot);
    EXPECT_FLOAT_EQ(pendant->draws()[0].params.alpha, c.alpha);
  }
}

TEST_F(AngelPage, TheAgiAngelHasNoTooltip) {
  look_at_tile(4);
  EXPECT_FALSE(tooltip_drawn());
  look_at_tile(5);
  EXPECT_TRUE(tooltip_drawn());
  EXPECT_TRUE(drawn("Angelic Pendant (VIT)"));
}

TEST_F(AngelPage, NearTheLowerRightCornerTheTooltipOpensAboveLeft) {
  // Moved down from 106 so that the last row nears the screen's bottom. The pointer is then at
  // 706, 560, and a tooltip below it would end at 560 + 18 + 68 = 646, past 600.
  officer().y = 200;
  const int mx = officer().x + tile_left(7) + 140;
  const int my = officer().y + tile_top(7) + 124;
  ASSERT_GT(my + 18 + 68, 600);
  texts.clear();
  recorded().shapes.clear();
  hover(mx, my);
  const Shape* box = tooltip_box();
  ASSERT_NE(box, nullptr);
  // Across, the box is pushed back until 2 pixels remain at the right edge. Downwards it flips
  // instead: its top goes to 560 - 72 = 488 and it ends at 556, 4 pixels above the pointer.
  EXPECT_EQ(box->x, 800 - 2 - box->width);
  EXPECT_LT(box->x, mx);
  EXPECT_EQ(box->y, my - 72);
  EXPECT_EQ(box->height, 68);
  EXPECT_LE(box->y + box->height, my);

  look_at_tile(0);
  box = tooltip_box();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->x, officer().x + tile_left(0) + 60 + 14) << "away from the edges: right of and below the pointer";
  EXPECT_EQ(box->y, officer().y + tile_top(0) + 30 + 18);
}

TEST_F(AngelPage, AffordableTilesRequestTheirKindAndStayOpen) {
  on_game->majestic_points = 5;
  struct Case {
    int tile;
    std::int32_t kind;
  };
  // Kinds do not follow the tile order: tile 2 asks for kind 4, tile 3 for kind 3 and tile 4 for
  // kind 8.
  const Case cases[] = {{0, 1}, {2, 4}, {3, 3}, {4, 8}, {7, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tile);
    rest();
    AudioManager::instance().clear_sound_requests();
    const auto sent = requests(sent_by(1, [&] { at(tile_left(c.tile) + 60, tile_top(c.tile) + 30); }));
    ASSERT_EQ(sent.size(), 1u);
    const Bytes& m = sent[0];
    ASSERT_EQ(m.size(), 31u);
    EXPECT_EQ(u16_at(m, 4), 0);
    // Reading the field as a C string stops at the first zero byte, so the loop below checks the
    // rest of the 21-byte field on its own.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(m.data() + 6)), "Ziri");
    for (std::size_t i = 6 + 4; i < 27; ++i) EXPECT_EQ(m[i], 0) << i;
    EXPECT_EQ(static_cast<std::int32_t>(u32_at(m, 27)), c.kind);
    EXPECT_EQ(clicks(), 1);
    EXPECT_TRUE(officer().enabled);
  }
  // Tiles are 148 wide, so an offset of 150 falls into the gap before the next tile.
  const auto between = sent_by(0, [&] { at(tile_left(0) + 150, tile_top(0) + 30); });
  EXPECT_TRUE(requests(between).empty()) << "the gap between tiles asks for nothing";
  const auto c = window_close_button_rect(652, 36);
  at(c.x + 2, c.y + 2);
  EXPECT_FALSE(officer().enabled);
}

TEST(AngelRequest, FixedTextPaddedAndKindAtTheEnd) {
  // The 31 bytes are 4 for the message number, 2 that stay zero, 21 for the text and 4 for the
  // kind, all numbers with the low byte first.
  const auto m = make_angel_request(6);
  EXPECT_EQ(m.size(), 31u);
  EXPECT_EQ(m[0] | (m[1] << 8) | (m[2] << 16) | (static_cast<std::uint32_t>(m[3]) << 24), 0x0FC9421Eu);
  // Built with an explicit length so that the zero padding is compared too.
  const std::string field(reinterpret_cast<const char*>(m.data() + 6), 21);
  EXPECT_EQ(field, std::string("Ziri") + std::string(17, '\0'));
  EXPECT_EQ(m[27], 6);
  EXPECT_EQ(m[28] | m[29] | m[30], 0);
}

// The teleport mode, as the city hall's teleport row opens it.
class TeleportMode : public EventOfficer {
 protected:
  // The destinations get the numbers 40, 41 and 42 and are stored before the page opens, so row i
  // stands for number 40 + i.
  TeleportMode() {
    for (std::uint16_t i = 0; i < 3; ++i) {
      teleport_destination_store().append({static_cast<std::uint16_t>(40 + i), 0, "Place " + std::to_string(i), "map"});
    }
    open(1);
  }
  void row(int i) {
    // The layout is asked for a window at 0, 0, which gives offsets that the tap helper then adds
    // to the real position.
    const auto b = qm::client::teleport_panel::teleport_panel_layout(0, 0).row(i);
    at(b.x + 30, b.y + 5);
  }
  static std::vector<Bytes> teleports(const std::vector<Bytes>& sent) { return commands(sent, 2741); }
};

TEST_F(TeleportMode, TheListShowsEveryDestination) {
  look_at(-100, -100);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(drawn("Place " + std::to_string(i)));
}

TEST_F(TeleportMode, ResultsCloseTeleportOrOnlyTakeTheClick) {
  struct Case {
    std::uint8_t action;
    bool answer;
    bool closes;
    bool sends;
  };
  // Actions 2 and 3 both close the window, but only 3 sends the teleport, and it answers false.
  // Action 1 answers true and leaves everything as it is; 0 and the unknown 9 do nothing.
  const Case cases[] = {{2, true, true, false}, {3, false, true, true}, {1, true, false, false},
                        {0, false, false, false}, {9, false, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.action));
    // Opened anew for each case, because the ones before may have closed it.
    open(1);
    const qm::client::teleport_panel::TeleportClick result{c.action, 0x1234};
    bool answer = false;
    const auto sent = teleports(sent_by(c.sends ? 1 : 0, [&] { answer = officer().apply_teleport_result(result); }));
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(officer().enabled, !c.closes);
    ASSERT_EQ(sent.size(), c.sends ? 1u : 0u);
    if (!c.sends) continue;
    const Bytes& m = sent[0];
    ASSERT_EQ(m.size(), 69u);
    EXPECT_EQ(u16_at(m, 6), 120);
    EXPECT_EQ(u16_at(m, 8), 130);
    EXPECT_EQ(m[10], 0);
    EXPECT_EQ(u32_at(m, 11), 0x1234u) << "the destination, zero-extended";
    for (std::size_t i = 15; i < 69; ++i) EXPECT_EQ(m[i], 0) << i;
  }
}

TEST_F(TeleportMode, ADoubleClickOnARowTeleportsThereAndCloses) {
  row(1);
  EXPECT_EQ(qm::client::teleport_panel::teleport_panel_state().selected, 1) << "a click selects";
  EXPECT_TRUE(officer().enabled);
  // Without this pause the tap on row 1 could pair with the next one. The two taps on row 2 follow
  // at once and form the double click, which sends number 40 + 2 = 42.
  rest();
  const auto sent = teleports(sent_by(1, [&] {
    row(2);
    row(2);
  }));
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(u32_at(sent[0], 11), 42u);
  EXPECT_FALSE(officer().enabled);
}

TEST_F(TeleportMode, ADoubleClickAwayFromTheRowsDoesNothing) {
  const auto sent = teleports(sent_by(0, [&] {
    // The point lies inside the 520 by 385 page but on no row, so the second tap must not teleport
    // even though it completes a double click.
    at(300, 360);
    at(300, 360);
  }));
  EXPECT_TRUE(sent.empty());
  EXPECT_TRUE(officer().enabled);
  const auto c = window_close_button_rect(520, qm::client::teleport_panel::kTeleportHeaderHeight);
  rest();
  at(c.x + 2, c.y + 2);
  EXPECT_FALSE(officer().enabled);
}

TEST_F(EventOfficer, TheOptionsEntryOpensTheUpcomingEvents) {
  dialogs().enable_dialog(kSysMenuWindowId, 0, 0, 0, nullptr);
  rest();
  IDialogBox* options = dialogs().get_dialog(kSysMenuWindowId);
  // The entry is tapped relative to where the options window stands. It closes that window and
  // opens this one straight on the events page, without passing through the menu.
  tap(options->x + DialogBox_SysMenu::kStoreButtonX + 20, options->y + DialogBox_SysMenu::kEventsButtonY + 10);
  EXPECT_FALSE(dialogs().is_enabled(kSysMenuWindowId));
  ASSERT_TRUE(dialogs().is_enabled(DialogBox_CommandHallMenu::kId));
  EXPECT_EQ(officer().mode, DialogBox_CommandHallMenu::kModeEvents);
}

}  // namespace
