// The notices over the world: which list a line joins and when it is dropped,
// and how the running game screen draws both lists on the recording back-ends.
#include "client/windows/chat/event_message_log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/assets/clock.h"
#include "client/core/settings/config_manager.h"
#include "client/render/screen_layout.h"
#include "client/windows/chat/chat_manager.h"
#include "client/windows/chat/dialog_box_chat_history.h"
#include "client/world/screen/render_pass_calls.h"
#include "tests/client/windows/items/bag/bag_window_fixture.h"
#include "tests/support/recording_text.h"

namespace {

// Non-empty texts of a list, oldest first.
std::vector<std::string> texts(const EventMessageLog::List& list) {
  // An unused slot holds an empty text rather than being absent, so a list is never compared by
  // its raw size. Skipping the empties leaves just the lines that were pushed.
  std::vector<std::string> out;
  for (const EventLine& line : list) {
    if (!line.text.empty()) out.push_back(line.text);
  }
  return out;
}

// Runs each test on a hand-set clock and an empty log. The log is one shared instance, so lines
// left by one test would otherwise reach the next test's repeat check and its expected lists.
class EventLog : public ::testing::Test {
 protected:
  void SetUp() override {
    // The lambda reads the fixture's own clock, so a test sets the time stamp of the next line
    // simply by assigning to now.
    qm::shared::set_time_ms_source([this] { return now; });
    log.clear();
  }
  void TearDown() override {
    log.clear();
    // The installed source captures this fixture, so it must be taken out before the fixture is
    // destroyed; otherwise the next time query would read a dead object.
    qm::shared::set_time_ms_source(nullptr);
  }

  std::int64_t now = 1000;
  EventMessageLog& log = EventMessageLog::instance();
};

// Of the codes tried, 10, 30 to 32 and 40, 44 and 48 go to the second list and the rest to the
// first. The neighbours 9, 11, 29, 33, 39 and 49 pin the edges of those ranges.
TEST_F(EventLog, ColourCodeChoosesTheList) {
  const struct {
    int code;
    bool second;
  } cases[] = {
      {0, false},  {1, false},  {9, false},  {10, true},   {11, false}, {16, false},
      {29, false}, {30, true},  {31, true},  {32, true},   {33, false}, {34, false},
      {36, false}, {39, false}, {40, true},  {44, true},   {48, true},  {49, false},
      {255, false},
  };
  for (const auto& c : cases) {
    // Clearing per case keeps the check on the other list meaningful: a line from an earlier code
    // would make it non-empty.
    log.clear();
    const std::string text = "line " + std::to_string(c.code);
    log.push(text.c_str(), static_cast<std::uint8_t>(c.code), false);
    // The expected list is picked from the table, and the newest line sits at its back, so a line
    // filed wrongly fails both the text check here and the emptiness check on the other list.
    const EventMessageLog::List& wanted = c.second ? log.second() : log.first();
    const EventMessageLog::List& other = c.second ? log.first() : log.second();
    EXPECT_EQ(wanted.back().text, text) << c.code;
    EXPECT_EQ(wanted.back().colour_code, c.code) << c.code;
    EXPECT_EQ(wanted.back().item_id, 0) << c.code;
    EXPECT_TRUE(texts(other).empty()) << c.code;
  }
}

// A line is dropped only when it equals the newest one of the list it would join and repeats are
// not allowed. Codes 1 and 10 stand for the upper and the lower list.
TEST_F(EventLog, RepeatIsComparedWithTheNewestLineOfItsOwnList) {
  const struct {
    const char* name;
    int first_code;
    int second_code;
    bool allow_repeat;
    std::vector<std::string> upper;
    std::vector<std::string> lower;
  } cases[] = {
      {"upper repeat", 1, 1, false, {"Hi"}, {}},
      {"upper repeat allowed", 1, 1, true, {"Hi", "Hi"}, {}},
      {"lower repeat", 10, 10, false, {}, {"Hi"}},
      {"lower repeat allowed", 10, 10, true, {}, {"Hi", "Hi"}},
      // Equal texts in the other list never drop a line.
      {"lower after upper", 1, 10, false, {"Hi"}, {"Hi"}},
      {"upper after lower", 10, 1, false, {"Hi"}, {"Hi"}},
  };
  for (const auto& c : cases) {
    log.clear();
    log.push("Hi", static_cast<std::uint8_t>(c.first_code), false);
    // Only the second push carries the case's flag. The first always meets a cleared log, so it
    // has nothing to repeat.
    log.push("Hi", static_cast<std::uint8_t>(c.second_code), c.allow_repeat);
    EXPECT_EQ(texts(log.first()), c.upper) << c.name;
    EXPECT_EQ(texts(log.second()), c.lower) << c.name;
  }
}

// Both calls fix the list themselves and keep the colour code for drawing only. Code 1 would send
// a pushed line to the upper list, yet the item notice lands in the lower one; code 10 is the
// reverse case for the upper line.
TEST_F(EventLog, ItemNoticesAndUpperLinesTakeTheirListWithoutARepeatTest) {
  log.push_item_notice("Sword", 1, 120);
  log.push_item_notice("Sword", 1, 120);
  log.push_upper("System: hi", 10);
  log.push_upper("System: hi", 10);
  EXPECT_EQ(texts(log.second()), (std::vector<std::string>{"Sword", "Sword"}));
  EXPECT_EQ(log.second().back().item_id, 120);
  EXPECT_EQ(log.second().back().colour_code, 1);
  EXPECT_EQ(texts(log.first()), (std::vector<std::string>{"System: hi", "System: hi"}));
  EXPECT_EQ(log.first().back().colour_code, 10);
}

TEST_F(EventLog, SeventhLinePushesTheOldestOutAndLinesKeepTheirTime) {
  for (int i = 1; i <= 7; ++i) {
    now = 1000 + i;
    log.push(("line " + std::to_string(i)).c_str(), 1, false);
  }
  EXPECT_EQ(texts(log.first()), (std::vector<std::string>{"line 2", "line 3", "line 4", "line 5",
                                                          "line 6", "line 7"}));
  EXPECT_EQ(log.first().front().time_ms, 1002);
  EXPECT_EQ(log.first().back().time_ms, 1007);
}

TEST_F(EventLog, NullTextIsIgnored) {
  log.push("Hi", 1, false);
  // Repeats are allowed in these calls, so it is the null check and not the repeat test that has
  // to turn them away.
  log.push(nullptr, 1, true);
  log.push(nullptr, 10, true);
  log.push_item_notice(nullptr, 10, 5);
  EXPECT_EQ(texts(log.first()), std::vector<std::string>{"Hi"});
  EXPECT_TRUE(texts(log.second()).empty());
}

// Replacement needs the whole text to be equal: "Bob: hola!" only starts with the searched text
// and stays as it is. Codes 10 and 40 put the other two lines in the lower list, which shows that
// both lists are searched.
TEST_F(EventLog, ReplaceTextRewritesEqualLinesInBothLists) {
  log.push("Bob: hola", 1, false);
  log.push("Bob: hola!", 2, false);
  log.push("Bob: hola", 10, true);
  log.push("other", 40, false);
  log.replace_text("Bob: hola", "Bob: hello");
  EXPECT_EQ(texts(log.first()), (std::vector<std::string>{"Bob: hello", "Bob: hola!"}));
  EXPECT_EQ(texts(log.second()), (std::vector<std::string>{"Bob: hello", "other"}));

  // An empty text would otherwise match every empty slot.
  log.replace_text("", "filler");
  EXPECT_EQ(texts(log.first()), (std::vector<std::string>{"Bob: hello", "Bob: hola!"}));
  // Just two of the six upper slots are in use, so the front is still an unused one and must have
  // stayed empty.
  EXPECT_EQ(log.first().front().text, "");
}

// Codes without a colour of their own, such as 0, 6, 17, 49 and 255, fall back to the light grey
// 232, 232, 232. Some codes share a colour: 2 with 21, 10 with 16, and 11 with 15.
TEST(EventMessageColour, EachCodeHasItsColour) {
  const struct {
    int code;
    qm::shared::render::RgbaColor colour;
  } cases[] = {
      {1, {130, 255, 130, 255}}, {2, {255, 130, 130, 255}},  {21, {255, 130, 130, 255}},
      {3, {80, 115, 230, 255}},  {4, {250, 222, 70, 255}},   {5, {40, 145, 255, 255}},
      {10, {150, 255, 150, 255}}, {16, {150, 255, 150, 255}}, {11, {95, 210, 95, 255}},
      {15, {95, 210, 95, 255}},  {20, {150, 210, 255, 255}}, {30, {238, 95, 182, 255}},
      {31, {108, 208, 108, 255}}, {32, {220, 220, 220, 255}}, {40, {235, 70, 70, 255}},
      {41, {90, 150, 255, 255}}, {42, {90, 220, 110, 255}},  {43, {214, 214, 222, 255}},
      {44, {91, 141, 214, 255}}, {45, {169, 91, 214, 255}},  {46, {214, 139, 42, 255}},
      {47, {255, 255, 100, 255}}, {48, {190, 130, 255, 255}}, {0, {232, 232, 232, 255}},
      {6, {232, 232, 232, 255}}, {17, {232, 232, 232, 255}}, {49, {232, 232, 232, 255}},
      {255, {232, 232, 232, 255}},
  };
  for (const auto& c : cases) {
    const auto got = event_message_colour(c.code);
    EXPECT_TRUE(got.r == c.colour.r && got.g == c.colour.g && got.b == c.colour.b && got.a == c.colour.a)
        << c.code << ": " << int(got.r) << "," << int(got.g) << "," << int(got.b);
  }
}

// The running game screen draws the log on the recording renderer and text.
class EventLogDrawing : public qm::test::BagWindowFixture {
 protected:
  EventLogDrawing() {
    dialogs().disable_dialog(DialogBox_Inventory::kId);
    // The chat box cannot be closed (closing folds it); idle and not drawn
    // lately it leaves the lower list at its base.
    if (DialogBox_ChatHistory* chat = chat_history_window(&dialogs())) {
      chat->expanded = false;
      chat->top_line_y = -1;
    }
    EventMessageLog::instance().clear();
  }
  // The log and the chat size live in shared instances that outlast the fixture, so they are put
  // back for whichever test runs next.
  ~EventLogDrawing() override {
    EventMessageLog::instance().clear();
    ChatManager::instance().set_size(0);
  }

  // One frame of the log as the game screen's render pass asks for it.
  void frame() {
    // The recorders add up calls over frames. Emptying them first means that a lookup after this
    // call sees this frame alone, which the tests for a vanished line depend on.
    text.clear();
    pack->clear();
    recorded().shapes.clear();
    recorded().single_lines.clear();
    RenderPassCalls(*on_game).call(RenderCall::kEventMessageLog);
  }
  // Top of the lower list while the chat box does not push it up. Lines are 15 pixels apart, so
  // the newest of six is drawn 75 below this value.
  int lower_base() const {
    const auto& screen = qm::shared::render::get_screen_layout();
    return screen.logical_height - screen.bottom_hud_reserve - 110;
  }

  qm::test::RecordingText text;
};

// The limit is exclusive: a line is still drawn 4999 ms after it was added and is gone at 5000.
// Both lists follow the same rule.
TEST_F(EventLogDrawing, ALineShowsForFiveSecondsInItsList) {
  game.add_event_message("upper", 1, true);
  game.add_event_message("lower", 10, true);
  const std::int64_t start = now;
  const struct {
    std::int64_t after;
    bool shown;
  } cases[] = {{0, true}, {4999, true}, {5000, false}, {9000, false}};
  for (const auto& c : cases) {
    now = start + c.after;
    frame();
    const auto* upper = text.last("upper");
    const auto* lower = text.last("lower");
    EXPECT_EQ(upper != nullptr, c.shown) << c.after;
    EXPECT_EQ(lower != nullptr, c.shown) << c.after;
    // A hidden line has no record to look into, so the position checks run just for the cases in
    // which both lines were found.
    if (upper == nullptr || lower == nullptr) continue;
    EXPECT_EQ(upper->x, 10);
    // Slots are laid out from the top with the newest line last. A single notice therefore appears
    // at 10 + 75 = 85, not at the top of the list.
    EXPECT_EQ(upper->y, 10 + 15 * 5) << "the newest line is the sixth slot";
    EXPECT_EQ(lower->x, 10);
    EXPECT_EQ(lower->y, lower_base() + 15 * 5);
    EXPECT_TRUE(lower->colour.r == 150 && lower->colour.g == 255 && lower->colour.b == 150);
  }
}

TEST_F(EventLogDrawing, ALowerNoticeShowsItsItemIconOnlyWhenTheItemIsKnown) {
  define(120, "Long Sword", 3);
  const struct {
    const char* name;
    int item;
    int frame_w;
    int frame_h;
    int text_x;
    int icons;
    float scale;
    int icon_dx;
    int icon_dy;
  } cases[] = {
      {"no definition", 4321, 20, 20, 10, 0, 0, 0, 0},
      {"square frame", 120, 20, 20, 29, 1, 0.75f, 0, 0},
      {"wide frame", 120, 30, 10, 29, 1, 0.5f, 0, 5},
      {"tall frame", 120, 5, 30, 29, 1, 0.5f, 6, 0},
  };
  for (const auto& c : cases) {
    EventMessageLog::instance().clear();
    pack->set_frame_size(c.frame_w, c.frame_h);
    EventMessageLog::instance().push_item_notice("You got it", 10, c.item);
    frame();
    const auto* line = text.last("You got it");
    ASSERT_NE(line, nullptr) << c.name;
    // With an icon the text starts at 29 instead of 10, whatever the frame's shape; an item
    // without a definition leaves the text at the list's edge.
    EXPECT_EQ(line->x, c.text_x) << c.name;
    ASSERT_EQ(static_cast<int>(pack->draws().size()), c.icons) << c.name;
    if (c.icons == 0) continue;
    const auto& icon = pack->draws()[0];
    EXPECT_FLOAT_EQ(icon.scale(), c.scale) << c.name;
    EXPECT_EQ(icon.x, 10 + c.icon_dx) << c.name;
    EXPECT_EQ(icon.y, lower_base() + 75 + c.icon_dy) << c.name;
    EXPECT_LE(c.frame_w * icon.scale(), 15.0f) << c.name;
    EXPECT_LE(c.frame_h * icon.scale(), 15.0f) << c.name;
  }
}

TEST_F(EventLogDrawing, ALeadingByteTwoDrawsTheBellMarkAfterTheText) {
  // The hex escape ends at the R because R is no hex digit. A text starting with a letter from A
  // to F would be swallowed into the escape and change the byte.
  game.add_event_message("\x02Ring", 1, true);
  frame();
  const auto* line = text.last("Ring");
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(text.last("\x02Ring"), nullptr);
  // The mark starts 5 pixels after the last of the four visible letters. The leading byte is not
  // drawn, so it must not count towards the width.
  const int bx = line->x + 4 * text.truetype_char_width + 5;
  const int by = line->y + 8;
  ASSERT_EQ(recorded().shapes.size(), 1u);
  const auto& body = recorded().shapes[0];
  EXPECT_EQ(body.x, bx + 2);
  EXPECT_EQ(body.y, by - 6);
  EXPECT_EQ(body.width, 4);
  EXPECT_EQ(body.height, 6);
  // The five strokes are compared in drawing order, so reordering them in the drawing code fails
  // this test even if the picture stays the same.
  const std::vector<std::vector<int>> wanted = {
      {bx, by - 2, bx, by},         {bx + 7, by - 2, bx + 7, by}, {bx, by, bx + 7, by},
      {bx + 3, by, bx + 3, by + 3}, {bx + 1, by + 3, bx + 6, by + 3},
  };
  std::vector<std::vector<int>> got;
  for (const auto& l : recorded().single_lines) {
    got.push_back({l.x1, l.y1, l.x2, l.y2});
    EXPECT_EQ(l.color.g, 255);
  }
  EXPECT_EQ(got, wanted);
}

TEST_F(EventLogDrawing, TheLowerListMovesAboveTheChatBox) {
  const auto& screen = qm::shared::render::get_screen_layout();
  const int height = screen.logical_height;
  const int reserve = screen.bottom_hud_reserve;
  const int font_px = ConfigManager::get().display.chatFontPx;
  game.add_event_message("lower", 10, true);

  DialogBox_ChatHistory* chat = chat_history_window(&dialogs());
  ASSERT_NE(chat, nullptr);
  ASSERT_TRUE(dialogs().is_enabled(DialogBox_ChatHistory::kId));
  frame();
  EXPECT_EQ(text.last("lower")->y, height - reserve - 110 + 75) << "idle chat without a top line";

  ChatManager::instance().set_size(2);
  chat->expanded = true;
  frame();
  // At size 2 the open chat takes 14 rows of font height plus 4, and 49 more. With a font of 12
  // that is 224 + 49 = 273 above the reserve, and the list sits another 94 higher, well above its
  // usual base.
  const int top = height - reserve - 14 * (font_px + 4) - 49;
  EXPECT_EQ(text.last("lower")->y, std::min(top - 94, height - reserve - 110) + 75) << "active, size 2";

  chat->expanded = false;
  chat->top_line_y = 300;
  // The age of the folded chat's top line decides: at 200 ms it still pushes the list up to 300 -
  // 94 = 206, while at 201 ms the list falls back to its base.
  chat->now_ms = static_cast<std::uint32_t>(now) - 200;
  frame();
  EXPECT_EQ(text.last("lower")->y, 300 - 94 + 75) << "idle, its top line drawn 200 ms ago";
  chat->now_ms = static_cast<std::uint32_t>(now) - 201;
  frame();
  EXPECT_EQ(text.last("lower")->y, height - reserve - 110 + 75) << "idle, its top line too old";
}

// The line depends on the skill flag alone: the log is empty here, and the first frame shows that
// nothing is drawn while the flag is 0.
TEST_F(EventLogDrawing, TheSkillInUseLineIsCentredBelowTheMiddle) {
  const auto& screen = qm::shared::render::get_screen_layout();
  const std::string line = "You are using a skill...";
  frame();
  EXPECT_EQ(text.last(line), nullptr);
  on_game->skill_in_use = 1;
  frame();
  // Reset before the first assertion that can end the test, so the flag does not stay set when the
  // line is missing.
  on_game->skill_in_use = 0;
  const auto* drawn = text.last(line);
  ASSERT_NE(drawn, nullptr);
  EXPECT_EQ(drawn->y, screen.logical_height / 2 + 45);
  EXPECT_EQ(drawn->x, (screen.logical_width - static_cast<int>(line.size()) * text.truetype_char_width) / 2);
  EXPECT_TRUE(drawn->colour.r == 232 && drawn->colour.g == 232 && drawn->colour.b == 232);
}

}  // namespace
