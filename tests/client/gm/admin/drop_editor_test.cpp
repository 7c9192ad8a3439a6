// The drop table window as a game master uses it in the running game: pages
// from the server's replies through the game's dispatch, cells typed in
// place and sent, the page buttons, and what refusals and stray replies do.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "client/core/settings/config_manager.h"
#include "client/gm/admin/dialog_box_admin_drop_editor.h"
#include "client/render/screen_layout.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/chat/text_input_manager.h"
#include "tests/client/gm/gm_window_fixture.h"
#include "tests/support/message_builder.h"
#include "tests/support/player_hand.h"
#include "tests/support/recording_text.h"

namespace qm::test {
namespace {
// Requests carry this id in bytes 0 to 3 and a sub-command in bytes 4 and 5: 5 asks for a page, 7
// changes a row. The replies come under kReplyId with sub-command 6 for a page and 8 for the
// answer to a change.
constexpr std::uint32_t kRequestId = 0x1E000001;
constexpr std::uint32_t kReplyId = 0x1E000002;
constexpr std::int32_t kTable = 44;
// Where the 640 x 470 window sits on the 800 x 600 logical screen.
constexpr int X = 80;
// The window is centred: (800 - 640) / 2 = 80 across and (600 - 470) / 2 = 65 down.
constexpr int Y = 65;
// Row r has its numbers drawn at kRowsY + 20 * r + 2, so row 1 is at 149 + 20 + 2 = 171.
constexpr int kRowsY = Y + 84;
constexpr int kRowStep = 20;
// Cell centres by edit column (1 weight, 2 minimum, 3 maximum, 4 tier).
constexpr int kCellX[] = {0, X + 280 + 20, X + 402 + 18, X + 450 + 18, X + 498 + 18};
// The buttons start 108 pixels apart and each is tapped 50 pixels in: 292, 400 and 508 on the
// logical screen.
constexpr int kPrevX = X + 162 + 50;
constexpr int kNextX = X + 270 + 50;
constexpr int kCloseX = X + 378 + 50;
constexpr int kButtonsY = Y + 436 + 11;

struct Row {
  std::int32_t key = 0;
  std::int32_t weight = 0;
  std::int32_t minimum = 1;
  std::int32_t maximum = 1;
  std::int16_t tier = 0;
  std::string item;
};

struct Page {
  std::int32_t table = kTable;
  std::uint8_t status = 0;
  std::uint8_t index = 0;
  std::uint8_t count = 1;
  std::optional<std::uint8_t> row_count;  // the rows' own number unless set
  std::string name = "Orc loot";
  std::vector<Row> rows;

  // The message is a 62-byte header and ten 62-byte row records, 62 + 10 * 62 = 682 bytes, however
  // many rows are given. The row count is written apart from the records, so that a test can make
  // the two disagree.
  MessageBuilder build() const {
    MessageBuilder m(kReplyId, 6);
    m.u8(6, status).u8(7, index).u8(8, count);
    m.u8(9, row_count.value_or(static_cast<std::uint8_t>(rows.size())));
    m.i32(10, table).text(14, name, 48);
    for (std::size_t r = 0; r < rows.size() && r < 10; ++r) {
      // Record r starts at 62 + 62 * r, so row 1 is at 124. Its last field, the 42-byte item name
      // at +20, ends where the next record begins.
      const std::size_t at = 62 + 62 * r;
      const Row& row = rows[r];
      m.i32(at, row.key).i32(at + 4, row.weight).i32(at + 8, row.minimum).i32(at + 12, row.maximum);
      // The two bytes after the tier are filled with a non-zero value, so a tier read as four
      // bytes instead of two would show a wrong number.
      m.i16(at + 16, row.tier).u16(at + 18, 0xBEEF).text(at + 20, row.item, 42);
    }
    m.length(682);
    return m;
  }
};

// The minimum, maximum and tier differ in every row and column, so a value drawn in the wrong cell
// is noticed. The weights add up to 10000.
Page three_rows() {
  Page p;
  p.count = 3;
  p.rows = {{101, 2500, 1, 2, 1, "Orc Axe"}, {102, 2500, 3, 4, 2, "Gold"}, {103, 5000, 5, 6, 3, "Rag"}};
  return p;
}

class DropEditorTest : public GmWindowFixture {
 protected:
  // Text input is one instance shared by all windows, so typing that an earlier test left active
  // is ended first.
  DropEditorTest() { text_input_manager::end_input(); }

  DialogBox_AdminDropEditor& drops() {
    return *dynamic_cast<DialogBox_AdminDropEditor*>(dialogs().get_dialog(DialogBox_AdminDropEditor::kId));
  }

  // The window opened on `table` as window 85's button opens it.
  std::vector<Bytes> open(std::int32_t table = kTable) {
    // The table number travels in the dialog's type argument, and opening is expected to send one
    // page request.
    return requests(1, [&] { dialogs().enable_dialog(DialogBox_AdminDropEditor::kId, table, 0, 0, nullptr); });
  }
  void reply(const Page& p) {
    // The reply takes the game's own dispatch, then one frame is run so that the next tap or check
    // meets the window with the new page.
    const MessageBuilder m = p.build();
    EXPECT_TRUE(game.notify_dispatch(kReplyId, m.data(), m.size()));
    frame();
  }
  // The game-master requests among what `act` sends.
  std::vector<Bytes> requests(std::size_t expected, const std::function<void()>& act) {
    // Messages of other kinds are left out, and the length is checked before the id is read.
    // `expected` is only handed on to sent_by, so a test that cares about the number checks the
    // size of the result itself.
    std::vector<Bytes> out;
    for (const Bytes& m : sent_by(expected, act)) {
      if (m.size() >= 6 && u32_at(m, 0) == kRequestId) out.push_back(m);
    }
    return out;
  }

  void tap_cell(int row, int column) { tap(kCellX[column], kRowsY + kRowStep * row + 7); }
  // A cell tapped, its text replaced by `typed`, one character a frame.
  void type_cell(int row, int column, const std::string& typed) {
    // The tap comes first because it is what binds the cell's text to the input. A failed
    // assertion here leaves only this helper, not the test that called it.
    tap_cell(row, column);
    ASSERT_TRUE(drops().typing());
    // The cell starts with its present number, so without this the typed digits would join it, as
    // 3000 after 2500.
    text_input_manager::instance().clear_text();
    type(typed);
  }

  const RecordedText* drawn(const std::string& s) {
    // Clearing first makes the answer speak of this one frame only. Each call empties the
    // recorder, so read what the pointer shows before drawing again.
    text.clear();
    frame();
    return text.last(s);
  }
  // The text drawn at (x, y), or "(none)".
  std::string text_at(int x, int y) {
    // The position must match exactly and the first text found there wins. The "(none)" answer
    // tells a spot where nothing was drawn from one with an empty text.
    text.clear();
    frame();
    for (const RecordedText& t : text.texts()) {
      if (t.x == x && t.y == y) return t.text;
    }
    return "(none)";
  }

  static std::int32_t i32_at(const Bytes& b, std::size_t at) { return static_cast<std::int32_t>(u32_at(b, at)); }
  // A page request asks `page` of the window's table, nothing else set.
  static void expect_page_request(const Bytes& m, int page) {
    // The size is asserted before any byte is read. The table is in bytes 6 to 9, the page in byte
    // 10, and bytes 11 to 13 stay zero.
    ASSERT_EQ(m.size(), 14u);
    EXPECT_EQ(u16_at(m, 4), 5);
    EXPECT_EQ(i32_at(m, 6), kTable);
    EXPECT_EQ(m[10], page);
    EXPECT_EQ(u16_at(m, 11), 0);
    EXPECT_EQ(m[13], 0);
  }

  RecordingText text;
};

TEST_F(DropEditorTest, OpensOnTheLogicalScreenAtAnyWindowSizeAndAsksPageZero) {
  auto& window = ConfigManager::get().window;
  const int width = window.width;
  const int height = window.height;
  window.width = 1920;
  window.height = 1080;
  const auto sent = open();
  // The settings are shared with other tests, so they are put back before the first assertion that
  // could leave this test early.
  window.width = width;
  window.height = height;
  ASSERT_EQ(sent.size(), 1u);
  expect_page_request(sent[0], 0);
  EXPECT_EQ(drops().x, X);
  EXPECT_EQ(drops().y, Y);
  EXPECT_EQ(drops().w, 640);
  EXPECT_EQ(drops().h, 470);
  EXPECT_NE(drawn("Loading drop table..."), nullptr);
  // The page buttons are not drawn until a page has come.
  EXPECT_EQ(drawn("Prev"), nullptr);
}

TEST_F(DropEditorTest, HeaderShowsTheTableAndThePageCountingFromOne) {
  struct Case {
    std::uint8_t index, count;
    const char* line;
  };
  // The server counts pages from 0 and the header from 1, so index 2 of 3 reads 3/3. A count of 0
  // reads as a single page, 1/1.
  const Case cases[] = {
      {0, 3, "ID 44  Orc loot   Page 1/3"},
      {0, 0, "ID 44  Orc loot   Page 1/1"},
      {2, 3, "ID 44  Orc loot   Page 3/3"},
  };
  open();
  for (const Case& c : cases) {
    Page p = three_rows();
    p.index = c.index;
    p.count = c.count;
    reply(p);
    EXPECT_EQ(text_at(X + 12, Y + 28), c.line) << int{c.index} << "/" << int{c.count};
  }
  // A name filling its field is read within it.
  Page p = three_rows();
  // The 60 letters are cut to the 48-byte field, which leaves no terminator before the first row's
  // key at byte 62. Reading on would add bytes of that key to the name.
  p.name = std::string(60, 'n');
  reply(p);
  EXPECT_EQ(text_at(X + 12, Y + 28), "ID 44  " + std::string(48, 'n') + "   Page 1/3");
}

TEST_F(DropEditorTest, WeightSumCoversTheRowsShownAndAtMostTen) {
  struct Case {
    const char* what;
    std::vector<std::int32_t> weights;
    std::optional<std::uint8_t> row_count;
    int sum;
    int rows_drawn;
  };
  // The row count sent decides how many records are read, up to ten: a count of 2 over three
  // records sums 2500 + 2500 = 5000, and a count of 200 stops after ten with 1 + ... + 10 = 55.
  const Case cases[] = {
      {"three rows", {2500, 2500, 5000}, std::nullopt, 10000, 3},
      {"count of two over three rows", {2500, 2500, 5000}, 2, 5000, 2},
      {"count above ten", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 200, 55, 10},
      {"no rows", {}, std::nullopt, 0, 0},
  };
  open();
  for (const Case& c : cases) {
    Page p;
    for (std::size_t r = 0; r < c.weights.size(); ++r) {
      p.rows.push_back({static_cast<std::int32_t>(500 + r), c.weights[r], 1, 1, 0, "Item" + std::to_string(r)});
    }
    p.row_count = c.row_count;
    reply(p);
    EXPECT_EQ(text_at(X + 12, Y + 42),
              "BPS row sum (this page): " + std::to_string(c.sum) + "   (10000 = always after weight roll)")
        << c.what;
    for (int r = 0; r < 10; ++r) {
      // The key column tells which rows were drawn: 500 + r for a row within the count, nothing
      // below it.
      const std::string key = r < c.rows_drawn ? std::to_string(500 + r) : "(none)";
      EXPECT_EQ(text_at(X + 546, kRowsY + kRowStep * r + 2), key) << c.what << " row " << r;
    }
  }
}

TEST_F(DropEditorTest, RowShowsItsCategoryItemAndNumbers) {
  struct Case {
    std::string item, category, shown;
  };
  // Forty-two letters fill the item field to the end of its record, so the window must stop there
  // without a terminator. The category is the name's first word cut to three letters or fewer, or
  // "---" for an empty name.
  const std::string full(42, 'z');
  const Case cases[] = {
      {"", "---", ""},
      {"Ax", "Ax", "Ax"},
      {"Orc Axe", "Orc", "Orc Axe"},
      {full + "overflow", "zzz", full},
  };
  open();
  for (const Case& c : cases) {
    Page p;
    p.rows = {{77, 1234, 5, 9, -2, c.item}};
    reply(p);
    const int ry = kRowsY + 2;
    EXPECT_EQ(text_at(X + 14, ry), c.category) << c.item;
    EXPECT_EQ(text_at(X + 56, ry), c.shown.empty() ? "(none)" : c.shown) << c.item;
    EXPECT_EQ(text_at(X + 280, ry), "1234");
    // The weight is drawn twice, and only the one at 280 lies in a cell the tests tap.
    EXPECT_EQ(text_at(X + 340, ry), "1234");
    EXPECT_EQ(text_at(X + 402, ry), "5");
    EXPECT_EQ(text_at(X + 450, ry), "9");
    EXPECT_EQ(text_at(X + 498, ry), "-2");
    EXPECT_EQ(text_at(X + 546, ry), "77");
  }
}

TEST_F(DropEditorTest, TypedCellIsSentWhenAnotherCellIsTapped) {
  open();
  Page p = three_rows();
  p.index = 1;
  reply(p);
  // Opening asked for page 0, so the window's page is set by hand to agree with the reply. Byte 15
  // of the change below is expected to equal it.
  drops().page = 1;
  const auto sent = requests(1, [&] {
    type_cell(0, 1, "3000");
    tap_cell(1, 2);
  });
  ASSERT_EQ(sent.size(), 1u);
  // A change is 22 bytes: the table at 6, the row's key at 10, the edit column at 14 and the new
  // value at 18. The row is named by its key, 101, and not by its place on the page.
  const Bytes& m = sent[0];
  ASSERT_EQ(m.size(), 22u);
  EXPECT_EQ(u16_at(m, 4), 7);
  EXPECT_EQ(i32_at(m, 6), kTable);
  EXPECT_EQ(i32_at(m, 10), 101);
  EXPECT_EQ(m[14], 1);
  EXPECT_EQ(m[15], 1);
  EXPECT_EQ(u16_at(m, 16), 0);
  EXPECT_EQ(i32_at(m, 18), 3000);
  // The second cell is typed from its own value, drawn as a box in place of
  // its number.
  EXPECT_EQ(drops().edit_row_key, 102);
  // Tapping elsewhere sends the first cell and starts the second in one step; row 102 has a
  // minimum of 3, so the text starts as "3".
  EXPECT_EQ(drops().edit_column, 2);
  EXPECT_EQ(drops().edit_text, "3");
  EXPECT_TRUE(text_input_manager::instance().is_bound_to(drops().edit_text));
  EXPECT_EQ(text_at(X + 402, kRowsY + kRowStep + 2), "(none)");
}

TEST_F(DropEditorTest, EnterSendsATypedNumberThatFitsAndEndsTypingInAnyCase) {
  struct Case {
    const char* typed;
    std::optional<std::int32_t> sent;
  };
  // 2147483647 is the largest value the four-byte field can carry, and one more sends nothing
  // rather than a wrapped number. Letters are not taken into the cell, so "12ab3" is sent as 123.
  const Case cases[] = {
      {"0", 0},
      {"2147483647", 2147483647},
      {"2147483648", std::nullopt},
      {"999999999999", std::nullopt},
      {"", std::nullopt},
      {"12ab3", 123},
  };
  open();
  reply(three_rows());
  for (const Case& c : cases) {
    const auto sent = requests(c.sent ? 1 : 0, [&] {
      type_cell(2, 4, c.typed);
      enter();
    });
    if (c.sent) {
      ASSERT_EQ(sent.size(), 1u) << c.typed;
      EXPECT_EQ(i32_at(sent[0], 10), 103);
      EXPECT_EQ(sent[0][14], 4);
      EXPECT_EQ(i32_at(sent[0], 18), *c.sent);
    } else {
      EXPECT_TRUE(sent.empty()) << c.typed;
    }
    EXPECT_FALSE(drops().typing()) << c.typed;
    EXPECT_FALSE(text_input_manager::instance().active) << c.typed;
    // The cell shows the server's 3 again even after a value was sent: the window does not put the
    // typed number into its page itself.
    EXPECT_EQ(text_at(X + 498, kRowsY + 2 * kRowStep + 2), "3") << c.typed;
  }
}

TEST_F(DropEditorTest, PageButtonsStayWithinTheServersPages) {
  struct Case {
    const char* what;
    int page;
    std::uint8_t count;
    int button_x;
    std::optional<int> asked;
  };
  // Prev stops at 0 but still asks, so on page 0 it reloads the page. Next asks only when a later
  // page exists, and a count of 0 leaves none.
  const Case cases[] = {
      {"Prev on page 1", 1, 3, kPrevX, 0},
      {"Prev on page 0", 0, 3, kPrevX, 0},
      {"Prev on page 2", 2, 3, kPrevX, 1},
      {"Next on page 0 of 3", 0, 3, kNextX, 1},
      {"Next on page 1 of 3", 1, 3, kNextX, 2},
      {"Next on the last page", 2, 3, kNextX, std::nullopt},
      {"Next on a single page", 0, 1, kNextX, std::nullopt},
      {"Next with no page count", 0, 0, kNextX, std::nullopt},
  };
  open();
  for (const Case& c : cases) {
    Page p = three_rows();
    p.index = static_cast<std::uint8_t>(c.page);
    p.count = c.count;
    drops().page = c.page;
    reply(p);
    const auto sent = requests(c.asked ? 1 : 0, [&] { tap(c.button_x, kButtonsY); });
    if (c.asked) {
      ASSERT_EQ(sent.size(), 1u) << c.what;
      expect_page_request(sent[0], *c.asked);
      // The window moves to the asked page at the tap, before any reply has come.
      EXPECT_EQ(drops().page, *c.asked) << c.what;
    } else {
      EXPECT_TRUE(sent.empty()) << c.what;
      EXPECT_EQ(drops().page, c.page) << c.what;
    }
  }
}

TEST_F(DropEditorTest, CloseBoxAndCloseButtonCloseTheWindow) {
  for (const int cx : {X + 622 + 7, kCloseX}) {
    open();
    reply(three_rows());
    // The two targets are at different heights: the close box is in the title bar, the Close
    // button in the bottom row.
    tap(cx, cx == kCloseX ? kButtonsY : Y + 11);
    EXPECT_FALSE(window_open(DialogBox_AdminDropEditor::kId)) << cx;
  }
}

TEST_F(DropEditorTest, ClosingWhileTypingEndsTypingWithoutSending) {
  open();
  reply(three_rows());
  const auto sent = requests(0, [&] {
    type_cell(0, 3, "42");
    // The window is closed through the manager because a tap on another cell would have sent the
    // typed value first.
    dialogs().disable_dialog(DialogBox_AdminDropEditor::kId);
  });
  EXPECT_TRUE(sent.empty());
  EXPECT_FALSE(drops().typing());
  EXPECT_FALSE(text_input_manager::instance().active);
}

TEST_F(DropEditorTest, RefusalsHideThePageAndOtherTablesAreIgnored) {
  struct Case {
    std::uint8_t status;
    const char* line;
    bool refusal;
  };
  // Status 2 is no refusal in this window: it puts the loading line back in its plain colour,
  // while 1 and 3 show red lines.
  const Case cases[] = {
      {1, "No permission (GM only)", true},
      {3, "DB error", true},
      {2, "Loading drop table...", false},
  };
  open();
  for (const Case& c : cases) {
    // Each case starts from a loaded page, so that a page hidden below was hidden by this case's
    // own status.
    reply(three_rows());
    ASSERT_TRUE(drops().loaded);
    // Another table's refusal leaves this one as it stands.
    Page other = three_rows();
    other.table = kTable + 1;
    other.status = c.status;
    reply(other);
    EXPECT_TRUE(drops().loaded) << int{c.status};
    EXPECT_NE(drawn("Orc Axe"), nullptr) << int{c.status};

    // This reply keeps the default table, the one the window is open on, and has no rows.
    Page refused;
    refused.status = c.status;
    reply(refused);
    EXPECT_FALSE(drops().loaded);
    const RecordedText* t = drawn(c.line);
    ASSERT_NE(t, nullptr) << int{c.status};
    const auto colour = c.refusal ? qm::shared::render::RgbaColor{220, 120, 120, 255}
                                  : qm::shared::render::RgbaColor{200, 205, 210, 255};
    // The colour is read before the next call to drawn empties the recorder.
    EXPECT_EQ(t->colour.r, colour.r) << c.line;
    EXPECT_EQ(t->colour.g, colour.g) << c.line;
    EXPECT_EQ(drawn("Orc Axe"), nullptr) << int{c.status};
    EXPECT_EQ(text_at(X + 546, kRowsY + 2), "(none)");
  }
}

// The status byte of reply 8: 0 done, 1 not a game master, any other a
// refusal; the line waits for the next change's own answer, and a closed
// window's answer is not shown when it opens again.
TEST_F(DropEditorTest, RowChangeAnswersShowInTheStatusLine) {
  struct Case {
    std::uint8_t status;
    const char* line;
    qm::shared::render::RgbaColor colour;
  };
  const qm::shared::render::RgbaColor done{120, 220, 120, 255};
  const qm::shared::render::RgbaColor refused{220, 120, 120, 255};
  // 200 stands for the values with no meaning of their own, which must read as a refusal and never
  // as done.
  const Case cases[] = {
      {0, "Row changed", done},
      {1, "No permission (GM only)", refused},
      {2, "Change refused", refused},
      {200, "Change refused", refused},
  };
  const auto answer = [&](std::uint8_t status) {
    const MessageBuilder m = MessageBuilder(kReplyId, 8).u8(6, status).i32(10, kTable).length(14);
    EXPECT_TRUE(game.notify_dispatch(kReplyId, m.data(), m.size()));
  };
  const auto line_shown = [&]() -> std::optional<RecordedText> {
    text.clear();
    frame();
    for (const RecordedText& t : text.texts()) {
      // The line is found by its height alone, and a copy is returned because later frames clear
      // the recorder.
      if (t.y == Y + 414) return t;
    }
    return std::nullopt;
  };
  open();
  reply(three_rows());
  EXPECT_FALSE(line_shown()) << "nothing answered yet";
  for (const Case& c : cases) {
    answer(c.status);
    const auto t = line_shown();
    ASSERT_TRUE(t) << int{c.status};
    EXPECT_EQ(t->text, c.line) << int{c.status};
    EXPECT_EQ(t->colour.r, c.colour.r) << int{c.status};
    EXPECT_EQ(t->colour.g, c.colour.g) << int{c.status};
    EXPECT_NE(drawn("Orc Axe"), nullptr) << "the page stays";
  }

  // A refusal from the last case is still on show here, so the missing line afterwards proves that
  // sending cleared it.
  const auto sent = requests(1, [&] {
    type_cell(0, 1, "7");
    enter();
  });
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_FALSE(line_shown()) << "a sent change waits for its own answer";

  dialogs().disable_dialog(DialogBox_AdminDropEditor::kId);
  // The dispatch must still accept an answer for the closed window; only its line is dropped.
  answer(2);
  open();
  reply(three_rows());
  EXPECT_FALSE(line_shown()) << "an answer that came while closed";
}

TEST_F(DropEditorTest, AShortPageIsReadOnlyAsFarAsItGoes) {
  open();
  reply(three_rows());
  Page p = three_rows();
  MessageBuilder m = p.build();
  // The cut falls at byte 132, after two whole fields of row 1 at 124. The fields beyond it read
  // as 0, which is why the minimum shows "0" below.
  m.length(62 + 62 + 8);  // the first row, the second's key and weight
  drops().on_drop_page(m.data(), m.size());
  ASSERT_TRUE(drops().loaded);
  EXPECT_EQ(text_at(X + 546, kRowsY + 2), "101");
  EXPECT_EQ(text_at(X + 340, kRowsY + kRowStep + 2), "2500");
  EXPECT_EQ(text_at(X + 402, kRowsY + kRowStep + 2), "0");
  // Too short to name its table: ignored.
  m.length(13);
  // The table fills bytes 10 to 13, so 14 bytes are needed to name it. Status 3 would hide the
  // page if the message were read, so a page that stays loaded shows that it was ignored.
  m.u8(6, 3);
  drops().on_drop_page(m.data(), m.size());
  EXPECT_TRUE(drops().loaded);
}

}  // namespace
}  // namespace qm::test
