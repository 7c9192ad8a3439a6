// Window 85 in the running game: snapshots and step answers through the
// game's reply dispatch, values typed and sent, the two-second refresh, the
// buttons and where the window opens.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "client/core/settings/config_manager.h"
#include "client/gm/admin/dialog_box_admin_drop_editor.h"
#include "client/gm/admin/dialog_box_admin_npc_editor.h"
#include "client/render/screen_layout.h"
#include "client/windows/chat/text_input_manager.h"
#include "tests/client/gm/tester_menu/tester_menu_fixture.h"
#include "tests/support/message_builder.h"
#include "tests/support/net_log_capture.h"

namespace {

using qm::test::Bytes;
using qm::test::MessageBuilder;
using qm::test::u16_at;
using qm::test::u32_at;

// Requests and replies have one id each and are told apart by the sub-command at byte 4. This
// window asks with 1 for a snapshot, 3 for a value change and 9 for a step, and each is answered
// by the next number: 2, 4 and 10.
constexpr std::uint32_t kRequestId = 0x1E000001;
constexpr std::uint32_t kReplyId = 0x1E000002;
constexpr int kEditor = DialogBox_AdminNpcEditor::kId;
constexpr int kDrops = DialogBox_AdminDropEditor::kId;

// Window 86 as the game builds it, keeping the argument it was opened with.
class OpenedDropEditor : public DialogBox_AdminDropEditor {
 public:
  using DialogBox_AdminDropEditor::DialogBox_AdminDropEditor;
  bool on_enable(int type, std::int64_t value1, int value2, const char* text) override {
    // The type argument is noted before the real window sees it. When window 85 opens this one it
    // is the drop table's number, so a test can check which table was asked for.
    opened_with.push_back(type);
    return DialogBox_AdminDropEditor::on_enable(type, value1, value2, text);
  }
  std::vector<int> opened_with;
};

// A status-0 snapshot of `index`, every unnamed byte zero.
MessageBuilder snapshot_of(int index) {
  // Callers chain more fields onto the result, and a later write to the same byte wins, so adding
  // u8(6, 2) turns this into a refusal. The object index is at byte 10 as a signed 16-bit number.
  MessageBuilder m(kReplyId, 2);
  m.u8(6, 0).i16(10, static_cast<std::int16_t>(index)).length(DialogBox_AdminNpcEditor::kSnapshotLength);
  return m;
}
MessageBuilder step_answer(std::uint8_t status, int index) {
  // The index is that of the neighbour found, not of the object the step started from.
  MessageBuilder m(kReplyId, 10);
  m.u8(6, status).i16(10, static_cast<std::int16_t>(index)).length(DialogBox_AdminNpcEditor::kStepLength);
  return m;
}

// The fixture drives the window only through what the game offers: taps and keys go in, replies
// pass through the dispatch, and results are read from the messages sent and the texts drawn. The
// helpers that take `sent` pick one kind of request out of everything that left the client.
class NpcEditorTest : public qm::test::TesterMenuFixture {
 protected:
  // 340 x 360 on the 800 x 600 logical screen.
  static constexpr int kX = 800 - 380;
  // The window's corner is at (420, 120): 40 pixels short of the right edge and centred from top
  // to bottom.
  static constexpr int kY = (600 - 360) / 2;
  static constexpr int kIndex = 42;

  NpcEditorTest() {
    dialogs().disable_dialog(dialog_id::kTesterMenu);
    // The recording window is registered under window 86's own id; drops() counts on finding it
    // there.
    dialogs().register_dialog(std::make_unique<OpenedDropEditor>(&game));
    // A fixed start time lets the refresh test name exact milliseconds, such as 102000 for two
    // seconds later.
    game.now_ms = 100000;
  }

  DialogBox_AdminNpcEditor& editor() {
    return *dynamic_cast<DialogBox_AdminNpcEditor*>(dialogs().get_dialog(kEditor));
  }
  OpenedDropEditor& drops() { return *dynamic_cast<OpenedDropEditor*>(dialogs().get_dialog(kDrops)); }

  // Opens the window on `index` as the world's middle click does and draws
  // its first frame; what that sent.
  std::vector<Bytes> open_on(int index) {
    // The frame is part of opening because it can send a request of its own, which would otherwise
    // turn up among the messages of the next step.
    return sent_by(1, [&] {
      dialogs().enable_dialog(kEditor, index, 0, 0, nullptr);
      frame();
    });
  }
  // Opened on kIndex with `m` as its snapshot.
  void open_with(const MessageBuilder& m) {
    // The window has to be open on the object first, as it ignores a snapshot for any other one.
    open_on(kIndex);
    reply(m);
  }
  void reply(const MessageBuilder& m) { EXPECT_TRUE(game.notify_dispatch(kReplyId, m.data(), m.size())); }

  // The value cell of grid row `row` in the left or right column.
  static int cell_x(bool right) { return kX + (right ? 172 : 12) + 90 + 5; }
  // Grid rows are 14 pixels apart, so row 1 is tapped at 120 + 138 + 14 + 3 = 275. The cells of
  // the two columns are tapped at 527 and 687.
  static int cell_y(int row) { return kY + 138 + 14 * row + 3; }
  static int subtab_x(int i) { return kX + 12 + 105 * i + 50; }
  static constexpr int kSubtabY = kY + 108 + 10;
  // The buttons are 80 pixels apart, from left to right Prev (0), Drops (1), Close (2) and Next
  // (3), with centres at 469, 549, 629 and 709.
  static int button_x(int j) { return kX + 12 + 80 * j + 37; }
  static constexpr int kButtonY = kY + 326 + 11;

  // Starts typing into a cell, then types `typed` in place of its value.
  void type_into(bool right, int row, const std::string& typed) {
    // The tap loads the present value into the text input, so the text is emptied after it and not
    // before.
    tap(cell_x(right), cell_y(row));
    text_input_manager::instance().set_text("");
    type(typed);
  }

  // The length check comes first because the id and sub-command take up the first six bytes.
  static std::vector<Bytes> gm_requests(const std::vector<Bytes>& sent, std::uint16_t sub) {
    std::vector<Bytes> out;
    for (const Bytes& m : sent) {
      if (m.size() >= 6 && u32_at(m, 0) == kRequestId && u16_at(m, 4) == sub) out.push_back(m);
    }
    return out;
  }
  // The value changes among `sent` as (field id, value).
  static std::vector<std::pair<int, std::int32_t>> changes(const std::vector<Bytes>& sent) {
    std::vector<std::pair<int, std::int32_t>> out;
    for (const Bytes& m : gm_requests(sent, 3)) {
      // The object's index is checked here for every caller, so this helper fits only tests in
      // which the values changed belong to kIndex.
      EXPECT_EQ(m.size(), 14u);
      EXPECT_EQ(u16_at(m, 6), kIndex);
      out.emplace_back(m[8], i32_at(m, 10));
    }
    return out;
  }
  // The object indexes of the snapshot requests among `sent`.
  static std::vector<int> snapshot_requests(const std::vector<Bytes>& sent) {
    std::vector<int> out;
    for (const Bytes& m : gm_requests(sent, 1)) {
      EXPECT_EQ(m.size(), 10u);
      EXPECT_EQ(u16_at(m, 8), 0);
      // The index is read as signed, so a request for no object would show up as -1 and not as
      // 65535.
      out.push_back(static_cast<std::int16_t>(u16_at(m, 6)));
    }
    return out;
  }
  // The last text drawn at (x, y), if any.
  std::optional<qm::test::RecordedText> record_at(int x, int y) const {
    // The last match wins, since a text drawn later lies over an earlier one at the same spot.
    std::optional<qm::test::RecordedText> out;
    for (const auto& t : text.texts()) {
      if (t.x == x && t.y == y) out = t;
    }
    return out;
  }
  std::string text_at(int x, int y) const {
    const auto r = record_at(x, y);
    // An empty result means that nothing was drawn there or that an empty text was; use record_at
    // where the difference matters.
    return r ? r->text : std::string{};
  }
  void redraw() {
    text.clear();
    frame();
  }
};

TEST_F(NpcEditorTest, OpensOnTheLogicalScreenAndAsksForItsObject) {
  auto& layout = qm::shared::render::get_screen_layout();
  // `layout` and `window` are references to state shared with other tests, so copies are kept here
  // and written back at the end.
  const auto saved_layout = layout;
  auto& window = ConfigManager::get().window;
  const auto saved_window = window;
  window.width = 1920;
  window.height = 1080;
  qm::shared::render::set_screen_layout(1920, 1080);

  const auto sent = open_on(kIndex);
  EXPECT_EQ(editor().x, kX);
  EXPECT_EQ(editor().y, kY);
  EXPECT_EQ(editor().w, 340);
  EXPECT_EQ(editor().h, 360);
  // The first opening asks twice, counting its first frame. An opening later at the same clock
  // time asks only once, as the test of the closed window's step answer shows.
  EXPECT_EQ(snapshot_requests(sent), (std::vector<int>{kIndex, kIndex}));
  redraw();
  EXPECT_NE(text.last("Loading NPC..."), nullptr);

  window = saved_window;
  layout = saved_layout;
}

TEST_F(NpcEditorTest, ShowsLiveOrDeadAndTheHealthShare) {
  struct Case {
    const char* what;
    std::uint8_t dead;
    std::int32_t health;
    std::int32_t max_health;
    const char* state;
    const char* share;
  };
  // The object counts as dead by its flag or by having no health, whichever holds. A maximum of 0
  // or less gives 0% instead of a division, and 2000000000 * 100 needs more than 32 bits on its
  // way to 100%.
  const Case cases[] = {
      {"alive", 0, 50, 200, "LIVE", "HP: 25%"},
      {"dead flag with health", 1, 150, 200, "DEAD", "HP: 75%"},
      {"alive flag at 0 health", 0, 0, 200, "DEAD", "HP: 0%"},
      {"no maximum", 0, 30, 0, "LIVE", "HP: 0%"},
      {"negative maximum", 0, 30, -4, "LIVE", "HP: 0%"},
      {"product past 32 bits", 0, 2000000000, 2000000000, "LIVE", "HP: 100%"},
  };
  open_on(kIndex);
  for (const Case& c : cases) {
    // The name is at byte 14, health at 38, maximum health at 42 and the dead flag at 53.
    reply(snapshot_of(kIndex).u8(53, c.dead).i32(38, c.health).i32(42, c.max_health).text(14, "Goblin", 24));
    redraw();
    EXPECT_EQ(text_at(kX + 12, kY + 46), c.state) << c.what;
    EXPECT_EQ(text_at(kX + 172, kY + 46), c.share) << c.what;
    EXPECT_EQ(text_at(kX + 72, kY + 28), "Goblin") << c.what;
  }
}

TEST_F(NpcEditorTest, ShowsTheObjectLinesAndANameThatFillsItsField) {
  open_with(snapshot_of(kIndex)
                .text(14, std::string(24, 'N'), 24)
                .i32(38, 0x7F)  // no NUL before the health that follows
                .i16(46, 101).i16(48, -7).u8(50, 3).u8(52, 200)
                .i32(58, -12).u8(64, 2).u8(66, 250));
  redraw();
  EXPECT_EQ(text_at(kX + 72, kY + 28), std::string(24, 'N'));
  // Action 200 and effect 250 would turn negative if their bytes were read as signed, while the
  // position -7 and the owner -12 need a signed reading.
  EXPECT_EQ(text_at(kX + 12, kY + 60), "Pos: 101, -7   Dir: 3  Act: 200");
  EXPECT_EQ(text_at(kX + 12, kY + 74), "ObjID: 42   Owner: -12   Elite: 2");
  EXPECT_EQ(text_at(kX + 12, kY + 88), "Fx: 250");
}

TEST_F(NpcEditorTest, ShowsEveryStatusThatIsNotASnapshot) {
  struct Case {
    std::uint8_t status;
    const char* line;
  };
  // Status 9 has no line of its own and falls back to the loading line.
  const Case cases[] = {
      {1, "No permission (GM only)"}, {2, "NPC not found"}, {3, "Server error"}, {9, "Loading NPC..."}};
  open_on(kIndex);
  for (const Case& c : cases) {
    // A good snapshot is drawn first in each case, so that there are values to hide when the
    // status comes.
    reply(snapshot_of(kIndex));
    redraw();
    reply(snapshot_of(kIndex).u8(6, c.status));
    redraw();
    EXPECT_EQ(text_at(kX + 12, kY + 28), "") << c.line;
    ASSERT_NE(text.last(c.line), nullptr) << c.line;
    EXPECT_EQ(text.last(c.line)->y, kY + 172);
    // No hidden value stays clickable.
    tap(cell_x(false), cell_y(1));
    EXPECT_FALSE(editor().typing()) << c.line;
  }
}

TEST_F(NpcEditorTest, TheSubTabsShowTheirValues) {
  struct Case {
    int sub_tab;
    int row;
    bool right;
    const char* label;
    const char* value;
    bool editable;
  };
  // Many fields hold their own byte offset, such as 94 at byte 94, so one read from the wrong
  // place shows which place it was. High bytes tell signed fields from unsigned ones: 0xFE must
  // show as -2 for the side, while 200 stays 200 for the tier.
  open_with(snapshot_of(kIndex)
                .i16(12, 77).i16(54, -2).i32(38, 1234).u8(64, 200).u8(65, 1).u8(90, 0xFE).u8(91, 3)
                .u8(92, 0x80).i32(70, 10).i32(74, 20).i32(78, -30).i32(82, 40).i32(86, 321)
                .i32(94, 94).i32(98, 98).i32(102, 102).i32(106, 106).i32(110, 110).i32(114, 114)
                .i32(118, 118).i32(122, 122).i32(126, 126).i32(130, 130).i32(134, 134).u8(138, 0xFF)
                .u8(139, 12).u8(140, 0x81).u8(93, 0xF0).i32(146, 1500).i32(150, -1500).u8(154, 9)
                .u8(155, 250).u8(156, 0xF9).u8(157, 255));
  // Each entry gives the sub-tab, the row, whether it is the right column, the label, the value
  // and whether it can be edited. Only the type id on the first sub-tab cannot.
  const Case cases[] = {
      {0, 0, false, "ID:", "77", false},        {0, 0, true, "Type:", "-2", true},
      {0, 1, false, "HP:", "1234", true},       {0, 1, true, "Tier:", "200", true},
      {0, 2, false, "Size:", "1", true},        {0, 2, true, "Side:", "-2", true},
      {0, 3, false, "Attribute:", "3", true},   {0, 3, true, "DayLimit:", "-128", true},
      {0, 4, false, "Exp min:", "10", true},    {0, 4, true, "Exp max:", "20", true},
      {0, 5, false, "Gold min:", "-30", true},  {0, 5, true, "Gold max:", "40", true},
      {0, 6, false, "Drop table:", "321", true},
      {1, 0, false, "Hit ratio:", "94", true},  {1, 0, true, "Def ratio:", "102", true},
      {1, 1, false, "Magic HR:", "98", true},   {1, 1, true, "Magic Res:", "106", true},
      {1, 2, false, "PA:", "110", true},
      {1, 3, false, "Atk dice:", "114", true},  {1, 3, true, "Dice rng:", "118", true},
      {1, 4, false, "Magic dmg %:", "122", true}, {1, 4, true, "Atk range:", "12", true},
      {1, 5, false, "Magic Recv %:", "126", true}, {1, 5, true, "Magic level:", "-1", true},
      {1, 6, false, "Min bravery:", "-127", true}, {1, 6, true, "Mana:", "130", true},
      {1, 7, false, "Max mana:", "134", true},
      {2, 0, false, "Act time:", "1500", true}, {2, 0, true, "Regen time:", "-1500", true},
      {2, 1, false, "Search rng:", "9", true},  {2, 1, true, "Act limit:", "-16", true},
      {2, 2, false, "Move type:", "250", true}, {2, 2, true, "AI level:", "-7", true},
      {2, 3, false, "Atk strat:", "255", true},
  };
  const qm::shared::render::RgbaColor kEditable{130, 220, 130, 255};
  const qm::shared::render::RgbaColor kPlain{200, 205, 210, 255};
  for (const Case& c : cases) {
    // The grid shows one sub-tab at a time, so the case's tab is chosen and confirmed before its
    // cells are looked for.
    tap(subtab_x(c.sub_tab), kSubtabY);
    ASSERT_EQ(editor().sub_tab, c.sub_tab);
    redraw();
    const int lx = kX + (c.right ? 172 : 12);
    const int ly = kY + 138 + 14 * c.row;
    EXPECT_EQ(text_at(lx, ly), c.label);
    // A value starts 92 pixels right of its label in either column.
    EXPECT_EQ(text_at(lx + 92, ly), c.value) << c.label;
    const auto shown = record_at(lx + 92, ly);
    ASSERT_TRUE(shown.has_value()) << c.label;
    const auto colour = c.editable ? kEditable : kPlain;
    EXPECT_EQ(shown->colour.r, colour.r) << c.label;
    EXPECT_EQ(shown->colour.g, colour.g) << c.label;
  }
  // Only the other sub-tabs' labels are gone.
  tap(subtab_x(2), kSubtabY);
  redraw();
  EXPECT_EQ(text.last("HP:"), nullptr);
  EXPECT_EQ(text.last("Hit ratio:"), nullptr);
}

TEST_F(NpcEditorTest, TheTypeIdIsNotEditable) {
  open_with(snapshot_of(kIndex).i16(12, 77));
  // The tap lands on the cell's value, just where it would start typing in an editable field.
  const auto sent = sent_by(0, [&] { tap(cell_x(false), cell_y(0)); });
  EXPECT_FALSE(editor().typing());
  EXPECT_TRUE(changes(sent).empty());
}

TEST_F(NpcEditorTest, ClickingASecondValueSendsTheFirstAndTypesTheSecond) {
  open_with(snapshot_of(kIndex).i32(38, 500).i16(54, 6));
  const auto sent = sent_by(1, [&] {
    type_into(false, 1, "77");
    tap(cell_x(true), cell_y(0));
  });
  // Field 1 is the health and field 2 the type. The list has one entry, so the second value has
  // only been opened, starting from its 6, and not sent.
  EXPECT_EQ(changes(sent), (std::vector<std::pair<int, std::int32_t>>{{1, 77}}));
  EXPECT_TRUE(editor().typing());
  EXPECT_EQ(editor().edit_field, 2);
  EXPECT_TRUE(text_input_manager::instance().is_bound_to(editor().edit_text));
  EXPECT_EQ(text_input_manager::instance().get_text(), "6");
}

TEST_F(NpcEditorTest, EnterOrAClickOutsideAnyZoneSendsTheTypedValue) {
  struct Case {
    const char* what;
    bool by_enter;
  };
  for (const Case& c : {Case{"Enter", true}, Case{"a click on no zone", false}}) {
    open_with(snapshot_of(kIndex));
    const auto sent = sent_by(1, [&] {
      // This is the smallest 32-bit value, so the sign and the last digit must both survive. Row 4
      // on the left is the least experience, field 8.
      type_into(false, 4, "-2147483648");
      if (c.by_enter) {
        enter();
      } else {
        // The point lies inside the window, above the sub-tabs, on nothing that reacts: the click
        // commits the value and the window stays open.
        tap(kX + 200, kY + 90);
      }
    });
    EXPECT_EQ(changes(sent), (std::vector<std::pair<int, std::int32_t>>{{8, -2147483648}})) << c.what;
    EXPECT_FALSE(editor().typing()) << c.what;
    EXPECT_FALSE(text_input_manager::instance().active) << c.what;
    EXPECT_TRUE(editor().enabled) << c.what;
  }
}

TEST_F(NpcEditorTest, ATextThatIsNotOneWholeNumberSendsNothingAndEndsTyping) {
  // Two texts are one past either end of the 32-bit range; the others have a minus sign with no
  // number or in the wrong place. "12-5" must not be sent as the 12 it begins with.
  for (const char* typed : {"12-5", "-", "2147483648", "-2147483649", "5-"}) {
    open_with(snapshot_of(kIndex));
    const auto sent = sent_by(0, [&] {
      type_into(false, 1, typed);
      enter();
    });
    EXPECT_TRUE(changes(sent).empty()) << typed;
    EXPECT_FALSE(editor().typing()) << typed;
    EXPECT_TRUE(editor().edit_text.empty()) << typed;
  }
}

TEST_F(NpcEditorTest, AsksAgainEveryTwoSecondsWhileNothingIsTyped) {
  open_with(snapshot_of(kIndex));
  // The clock is set and one frame drawn, so each call returns just what that moment sends.
  const auto at = [&](std::uint32_t ms) {
    return sent_by(0, [&] {
      game.now_ms = ms;
      frame();
    });
  };
  // The last request was at 100000: 1999 ms later is too soon and 2000 ms is enough.
  EXPECT_TRUE(snapshot_requests(at(101999)).empty());
  EXPECT_EQ(snapshot_requests(at(102000)), std::vector<int>{kIndex});
  EXPECT_TRUE(snapshot_requests(at(103000)).empty());
  // The two seconds run from the last request, at 102000. A late frame at 104500 sends one request
  // and makes up for nothing missed.
  EXPECT_EQ(snapshot_requests(at(104500)), std::vector<int>{kIndex});

  // A refresh is held back as long as a value is being typed, even many seconds past its time.
  type_into(false, 1, "9");
  EXPECT_TRUE(snapshot_requests(at(110000)).empty());
  EXPECT_TRUE(snapshot_requests(at(120000)).empty());
  sent_by(1, [&] { enter(); });
  // Once typing has ended the overdue request goes out with the next frame, without a new wait of
  // two seconds.
  EXPECT_EQ(snapshot_requests(at(120001)), std::vector<int>{kIndex});

  // A closed window asks for nothing.
  dialogs().disable_dialog(kEditor);
  EXPECT_TRUE(snapshot_requests(at(130000)).empty());
}

TEST_F(NpcEditorTest, IndexZeroIsAnObjectLikeAnyOther) {
  // The window marks having no object with -1, so 0 must pass every such check: on opening, on
  // loading, on refreshing and on stepping.
  EXPECT_EQ(snapshot_requests(open_on(0)), (std::vector<int>{0, 0}));
  reply(snapshot_of(0));
  EXPECT_TRUE(editor().loaded);
  const auto refreshed = sent_by(1, [&] {
    game.now_ms += 2000;
    frame();
  });
  EXPECT_EQ(snapshot_requests(refreshed), std::vector<int>{0});
  const auto prev = gm_requests(sent_by(1, [&] { tap(button_x(0), kButtonY); }), 9);
  ASSERT_EQ(prev.size(), 1u);
  EXPECT_EQ(u16_at(prev[0], 6), 0);
  // The step back is asked even from index 0, with 0xFF as the byte for -1; the window does not
  // stop at the first index itself.
  EXPECT_EQ(prev[0][8], 0xFF);
}

TEST_F(NpcEditorTest, PrevAndNextAskForTheNeighbour) {
  struct Case {
    int button;
    std::uint8_t direction;
  };
  for (const Case& c : {Case{0, 0xFF}, Case{3, 1}}) {
    open_with(snapshot_of(kIndex));
    // A step request is 10 bytes, with the index at 6, the direction at 8 and a zero at 9. It
    // names the present object and a direction, and leaves finding the neighbour to the server.
    const auto steps = gm_requests(sent_by(1, [&] { tap(button_x(c.button), kButtonY); }), 9);
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].size(), 10u);
    EXPECT_EQ(u16_at(steps[0], 6), kIndex);
    EXPECT_EQ(steps[0][8], c.direction);
    EXPECT_EQ(steps[0][9], 0);
  }
}

TEST_F(NpcEditorTest, AStepAnswerSwitchesAndReloads) {
  open_with(snapshot_of(kIndex));
  type_into(false, 1, "5");
  // The answer names object 0, so this also checks that a step may lead there. The typed 5 was
  // meant for the old object and must be dropped, not sent to the new one.
  const auto sent = sent_by(1, [&] { reply(step_answer(0, 0)); });
  EXPECT_TRUE(changes(sent).empty());
  EXPECT_EQ(snapshot_requests(sent), std::vector<int>{0});
  EXPECT_EQ(editor().object_index, 0);
  // The old snapshot is gone at once, so nothing of object 42 can be shown or edited under the new
  // index.
  EXPECT_FALSE(editor().loaded);
  EXPECT_FALSE(editor().typing());
  redraw();
  EXPECT_NE(text.last("Loading NPC..."), nullptr);
  reply(snapshot_of(0).text(14, "Orc", 24));
  redraw();
  EXPECT_EQ(text_at(kX + 72, kY + 28), "Orc");
}

TEST_F(NpcEditorTest, IgnoresRepliesForAnotherObjectAndRefusedSteps) {
  open_on(kIndex);
  reply(snapshot_of(kIndex + 1));
  EXPECT_FALSE(editor().loaded);
  // A refusal for another object must not end the wait for this one, so the status stays at
  // loading.
  reply(snapshot_of(kIndex + 1).u8(6, 2));
  EXPECT_EQ(editor().status, DialogBox_AdminNpcEditor::kLoading);

  reply(snapshot_of(kIndex));
  // One answer is refused though its index is usable; the other says done but names no object.
  // Either one alone is enough to stay on the present object.
  for (const auto& [status, index] : {std::pair{1, 7}, std::pair{0, -1}}) {
    const auto sent = sent_by(0, [&] { reply(step_answer(static_cast<std::uint8_t>(status), index)); });
    EXPECT_TRUE(sent.empty()) << status << " " << index;
    EXPECT_EQ(editor().object_index, kIndex);
    EXPECT_TRUE(editor().loaded);
  }
}

// A step answer that comes after the window closed would have the closed
// window ask for a snapshot; the next opening asks for its own object.
TEST_F(NpcEditorTest, AStepAnswerForTheClosedWindowAsksForNothing) {
  qm::test::LogCapture log;
  open_with(snapshot_of(kIndex));
  dialogs().disable_dialog(kEditor);
  const auto sent = sent_by(0, [&] { reply(step_answer(0, kIndex + 1)); });
  EXPECT_TRUE(snapshot_requests(sent).empty());
  EXPECT_EQ(editor().object_index, -1);
  // The dropped answer leaves one line in the log, so it is not lost without a trace.
  EXPECT_EQ(log.count("window 85 is closed (sub-command 10)"), 1u);
  EXPECT_EQ(snapshot_requests(open_on(kIndex)), std::vector<int>{kIndex});
}

// The status byte of reply 4: 0 done, 1 not a game master, any other a
// refusal; the line waits for the next value's own answer and starts empty
// at every opening.
TEST_F(NpcEditorTest, ValueChangeAnswersShowInTheStatusLine) {
  struct Case {
    std::uint8_t status;
    const char* line;
    qm::shared::render::RgbaColor colour;
  };
  const qm::shared::render::RgbaColor done{120, 220, 120, 255};
  const qm::shared::render::RgbaColor refused{220, 120, 120, 255};
  const Case cases[] = {
      {0, "Value set", done},
      {1, "No permission (GM only)", refused},
      {2, "Value refused", refused},
      {3, "Value refused", refused},
  };
  const auto answer = [&](std::uint8_t status) {
    // The answer is 14 bytes: the status at 6, the field at 7 and the object's index at 10. The
    // field is the health here, the same one that is typed below.
    reply(MessageBuilder(kReplyId, 4).u8(6, status).u8(7, 1).i16(10, kIndex).length(14));
  };
  const auto line_shown = [&]() -> std::optional<qm::test::RecordedText> {
    redraw();
    // The status line is looked up by its height alone, and copied because the next redraw clears
    // the recorder.
    for (const auto& t : text.texts()) {
      if (t.y == kY + 304) return t;
    }
    return std::nullopt;
  };
  open_with(snapshot_of(kIndex));
  EXPECT_FALSE(line_shown()) << "nothing answered yet";
  for (const Case& c : cases) {
    answer(c.status);
    const auto t = line_shown();
    ASSERT_TRUE(t) << int{c.status};
    EXPECT_EQ(t->text, c.line) << int{c.status};
    EXPECT_EQ(t->colour.r, c.colour.r) << int{c.status};
    EXPECT_EQ(t->colour.g, c.colour.g) << int{c.status};
    EXPECT_TRUE(editor().loaded) << "the values stay";
  }

  // The refusal from the last case is still drawn at this point, so its absence after Enter shows
  // that sending clears it.
  const auto sent = sent_by(1, [&] {
    type_into(false, 1, "9");
    enter();
  });
  ASSERT_EQ(changes(sent).size(), 1u);
  EXPECT_FALSE(line_shown()) << "a sent value waits for its own answer";

  // Two answers are left behind, one shown while the window was open and one that came after it
  // closed; the next opening must start without either.
  answer(2);
  ASSERT_TRUE(line_shown());
  dialogs().disable_dialog(kEditor);
  answer(2);
  open_with(snapshot_of(kIndex));
  EXPECT_FALSE(line_shown()) << "an answer that came while closed, or before it";
}

TEST_F(NpcEditorTest, DropsOpensTheSnapshotsDropTableOnlyOnceLoaded) {
  open_on(kIndex);
  // Without a snapshot there is no table number to pass on, so the button does nothing instead of
  // opening window 86 on table 0.
  const auto before = sent_by(0, [&] { tap(button_x(1), kButtonY); });
  EXPECT_TRUE(before.empty());
  EXPECT_FALSE(window_open(kDrops));
  EXPECT_TRUE(drops().opened_with.empty());

  reply(snapshot_of(kIndex).i32(86, 321));
  tap(button_x(1), kButtonY);
  EXPECT_TRUE(window_open(kDrops));
  // The number comes from byte 86 of the snapshot, and a single entry shows that the window was
  // opened once.
  EXPECT_EQ(drops().opened_with, std::vector<int>{321});
}

TEST_F(NpcEditorTest, ClosingCancelsTypingWithoutSending) {
  struct Case {
    const char* what;
    int x;
    int y;
  };
  const Case cases[] = {{"close box", kX + 322 + 7, kY + 4 + 7}, {"Close button", button_x(2), kButtonY}};
  for (const Case& c : cases) {
    open_with(snapshot_of(kIndex));
    tap(c.x, c.y);
    EXPECT_FALSE(window_open(kEditor)) << c.what;
    // Closing forgets the object as well as its values, so a late reply finds nothing to match.
    EXPECT_EQ(editor().object_index, -1) << c.what;
    EXPECT_FALSE(editor().loaded) << c.what;
  }
  // Closed from elsewhere while a value is typed: it is dropped.
  open_with(snapshot_of(kIndex));
  type_into(false, 1, "5");
  // The manager closes the window here because a tap could send the value by itself before the
  // closing is tested.
  const auto sent = sent_by(0, [&] { dialogs().disable_dialog(kEditor); });
  EXPECT_TRUE(changes(sent).empty());
  EXPECT_FALSE(editor().typing());
  EXPECT_FALSE(text_input_manager::instance().active);
}

TEST_F(NpcEditorTest, OpeningOnAnotherObjectDropsTheValueTypedForTheFirst) {
  open_with(snapshot_of(kIndex));
  type_into(false, 1, "5");
  const auto sent = sent_by(1, [&] {
    // The window is opened again without being closed in between, so switching objects must drop
    // the typed text by itself.
    dialogs().enable_dialog(kEditor, kIndex + 3, 0, 0, nullptr);
    // This click on no zone would send a value still being typed, and send it for the new object.
    tap(kX + 200, kY + 90);
  });
  EXPECT_TRUE(gm_requests(sent, 3).empty());
  EXPECT_EQ(editor().object_index, kIndex + 3);
  EXPECT_EQ(editor().sub_tab, 0);
}

TEST_F(NpcEditorTest, AShortSnapshotIsReadOnlyAsFarAsItGoes) {
  open_on(kIndex);
  MessageBuilder cut = snapshot_of(kIndex).text(14, "Bat", 24).i32(38, 9).i32(42, 10);
  // 46 bytes end just after the maximum health at 42 to 45, so the name and both health values are
  // whole and all later fields are missing.
  cut.length(46);
  // The routing drops a cut snapshot; the window's own reading holds even so.
  reply(snapshot_of(kIndex).i32(86, 99));
  editor().on_npc_snapshot(cut.data(), cut.size());
  EXPECT_TRUE(editor().loaded);
  EXPECT_EQ(editor().snapshot[42], 10);
  // The snapshot before it had 99 here, so a 0 shows that the part not received is cleared and not
  // left over from the older snapshot.
  EXPECT_EQ(editor().snapshot[86], 0);
  EXPECT_EQ(editor().snapshot[157], 0);
  MessageBuilder tiny(kReplyId, 2);
  // The index fills bytes 10 and 11, so 11 bytes cannot name an object. Both handlers must leave
  // the window as it is, which the name and 9 * 100 / 10 = 90% below confirm.
  tiny.length(11);
  editor().on_npc_snapshot(tiny.data(), tiny.size());
  editor().on_npc_step(tiny.data(), tiny.size());
  EXPECT_EQ(editor().object_index, kIndex);
  redraw();
  EXPECT_EQ(text_at(kX + 72, kY + 28), "Bat");
  EXPECT_EQ(text_at(kX + 172, kY + 46), "HP: 90%");
}

}  // namespace
