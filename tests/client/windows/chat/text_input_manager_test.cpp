// The one typed box: what its bound string holds as inputs start, run and
// end; the control kit's editing fed from the input back-end each update;
// and the chat line as drawn, with its channel label, the whisper partner,
// the chat window's badge and the scroll of a long line; the windows' fields
// as the windows go, also after the manager at exit.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/render/backend.h"
#include "client/render/backend_internal.h"
#include "client/render/input.h"
#include "client/render/render_types.h"
#include "client/ui/cc/textbox.h"
#include "client/ui/dialogs/dialog_box.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/windows/arena/dialog_box_pvp_arena.h"
#include "client/windows/bounties/dialog_box_bounties.h"
#include "client/windows/chat/chat_manager.h"
#include "client/windows/chat/dialog_box_chat_history.h"
#include "client/windows/chat/text_input_manager.h"
#include "client/windows/magic/dialog_box_magic.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/recording_backend.h"
#include "tests/support/recording_text.h"

namespace {

using qm::shared::render::RgbaColor;
using Shape = qm::test::RecordingRenderer::ShapeCall;

// The recording fonts: 6 px a byte, 14 px lines.
constexpr int kCharW = 6;
constexpr int kLineX = 10;
constexpr int kLineY = 500;
constexpr RgbaColor kText{200, 200, 200, 255};
constexpr RgbaColor kWhisper{150, 150, 170, 255};
// These are Windows virtual key codes, the numbers the input back-end is fed with.
constexpr int kBackspace = 8;
constexpr int kCtrl = 17;
constexpr int kHome = 36;
constexpr int kLeft = 37;
constexpr int kDelete = 46;

// Compares all four channels, alpha too.
bool same(const RgbaColor& a, const RgbaColor& b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// Sets up the box manager with a recording renderer and an input back-end without a window. The
// clock moves only when a test moves it. frame() is the step that carries pushed characters and
// keys into the box; without it they just wait in the back-end.
class TextInputManager : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scope.ok());
    qm::shared::render::install_input_without_window();
    input = qm::shared::render::get_input();
  }
  void TearDown() override {
    // A string of the test body the box may be bound to is gone by now: the
    // box goes without writing into it.
    text_input_manager::instance().bound_text = nullptr;
    text_input_manager::end_input();
    // The window scale is global state, so a test that changed it may not pass it on.
    window_scale_state() = WindowScaleState{};
    qm::shared::render::destroy_window();
  }

 public:
  text_input_manager& box() { return text_input_manager::instance(); }
  qm::test::RecordingRenderer& renderer() {
    return *dynamic_cast<qm::test::RecordingRenderer*>(qm::shared::render::get_renderer());
  }
  void frame() {
    // The clock moves before the update, so a test that sets now and then types has its edit 16 ms
    // later.
    now += 16;
    box().update(now);
  }
  void type(const std::string& text) {
    input->begin_frame();
    // The cast keeps bytes above 127 from turning negative where char is signed.
    for (char c : text) input->push_char(static_cast<unsigned char>(c));
    frame();
  }
  // Keys pressed in order and let go back to back inside one frame, then a
  // frame without them.
  void tap(std::vector<int> keys) {
    input->begin_frame();
    for (int k : keys) input->feed_key_down(k);
    // Let go in reverse order, so for Ctrl+A the A goes up while Ctrl is still down.
    for (auto it = keys.rbegin(); it != keys.rend(); ++it) input->feed_key_up(*it);
    frame();
    input->begin_frame();
    frame();
  }
  // The chat line as the game screen opens it.
  void open_chat(const std::string& text) {
    line = text;
    box().start_input(kLineX, kLineY, 77, line);
    // Set after start_input(), which resets the mark for every new input.
    box().chat_mode = true;
  }
  // Empties the records first, so texts, shapes and clips all belong to this one draw. caret()
  // reads the same shapes and therefore needs a call of this before it.
  std::vector<qm::test::RecordedText> drawn() {
    texts.clear();
    renderer().shapes.clear();
    renderer().scissor_pushes.clear();
    box().draw();
    return texts.texts();
  }
  std::optional<Shape> caret() {
    // Searches from the end for a filled shape 2 px wide, the caret. Nothing is returned if it was
    // not drawn, as in the hidden half of its blink.
    for (auto it = renderer().shapes.rbegin(); it != renderer().shapes.rend(); ++it) {
      if (it->kind == Shape::kFill && it->width == 2) return *it;
    }
    return std::nullopt;
  }

  qm::test::FreshStatics fresh;
  // Members are built in this order and destroyed in reverse: the record has to exist before the
  // renderer's scope takes it.
  std::shared_ptr<qm::test::CallRecord> record = std::make_shared<qm::test::CallRecord>();
  qm::test::RecordingRendererScope scope{record};
  qm::test::RecordingText texts;
  qm::shared::render::IInput* input = nullptr;
  std::uint32_t now = 10000;
  std::string line;
};

TEST_F(TextInputManager, ASecondInputLeavesTheFirstStringAsTheLastUpdateLeftIt) {
  std::string first = "ab";
  std::string second = "xyz";
  box().start_input(0, 0, 20, first);
  type("cd");
  ASSERT_EQ(first, "abcd") << "the bound string follows each update";
  // This character reaches neither string. The first box is replaced before an update could take
  // it, and the second must not inherit it.
  input->push_char('e');  // typed, not yet taken by an update
  box().chat_mode = true;
  box().start_input(0, 0, 20, second);
  EXPECT_EQ(first, "abcd");
  EXPECT_EQ(box().get_text(), "xyz");
  EXPECT_EQ(box().caret_position(), 3) << "the new box starts with its caret at the end";
  EXPECT_FALSE(box().chat_mode);
  frame();
  EXPECT_EQ(second, "xyz") << "what was typed before the box opened is not its";
  EXPECT_EQ(first, "abcd");
}

TEST_F(TextInputManager, EndingWritesTheBoxBackAndEndingAgainTouchesNothing) {
  std::string bound = "start";
  box().start_input(0, 0, 20, bound);
  box().chat_mode = true;
  type("ed");
  // The box keeps its own text while it is open, so at the end "started" overwrites this change.
  bound = "changed behind the box's back";
  text_input_manager::end_input();
  EXPECT_EQ(bound, "started");
  EXPECT_FALSE(box().active);
  EXPECT_EQ(box().active_box, nullptr);
  EXPECT_EQ(box().bound_text, nullptr);
  EXPECT_TRUE(box().chat_mode) << "the owner's mark outlives the input";
  bound = "kept";
  // The first call has dropped the bound string, so a second one has nowhere to write. The update
  // after it has no box to copy from either.
  text_input_manager::end_input();
  EXPECT_EQ(bound, "kept");
  frame();
  EXPECT_EQ(bound, "kept");
}

// Each case runs on a fresh string: the steps press keys through the fixture, and both the string
// and the box must end with the wanted text. An empty allowed list lets every character in. For
// "Left twice" the caret goes from 3 to 1, so the dash lands behind the a.
TEST_F(TextInputManager, TheControlKitEditsTheBoundString) {
  const struct {
    const char* name;
    const char* start;
    unsigned char max_len;
    const char* allowed;
    std::function<void(TextInputManager&)> steps;
    const char* want;
  } cases[] = {
      {"typing", "", 20, "", [](auto& t) { t.type("abc"); }, "abc"},
      {"Backspace", "abc", 20, "", [](auto& t) { t.tap({kBackspace}); }, "ab"},
      {"Home then typing", "abc", 20, "", [](auto& t) { t.tap({kHome}); t.type("x"); }, "xabc"},
      {"Home then Delete", "abc", 20, "", [](auto& t) { t.tap({kHome}); t.tap({kDelete}); }, "bc"},
      {"Left twice", "abc", 20, "", [](auto& t) { t.tap({kLeft}); t.tap({kLeft}); t.type("-"); }, "a-bc"},
      {"Ctrl+A replaces", "abc", 20, "", [](auto& t) { t.tap({kCtrl, 'A'}); t.type("z"); }, "z"},
      {"digits only", "", 20, "0123456789", [](auto& t) { t.type("a1b2"); }, "12"},
      {"at most max_len", "", 3, "", [](auto& t) { t.type("abcd"); }, "abc"},
  };
  for (const auto& c : cases) {
    std::string bound = c.start;
    box().start_input(0, 0, c.max_len, bound, false, c.allowed);
    c.steps(*this);
    EXPECT_EQ(bound, c.want) << c.name;
    EXPECT_EQ(box().get_text(), c.want) << c.name;
    // Has to come before the end of the loop body, where the string the box writes into is
    // destroyed.
    text_input_manager::end_input();
  }
}

TEST_F(TextInputManager, SettingAndClearingMoveTheCaretAndReachTheBoundString) {
  std::string bound = "abc";
  box().start_input(0, 0, 20, bound);
  // The string follows at once, without an update in between, and the caret moves to the end of
  // the new text.
  box().set_text("hello");
  EXPECT_EQ(bound, "hello");
  EXPECT_EQ(box().caret_position(), 5);
  box().clear_text();
  EXPECT_EQ(bound, "");
  EXPECT_EQ(box().caret_position(), 0);
  box().set_width(120);
  box().set_position(30, 40);
  // The move keeps the width set before it, and the height of 14 is that of one line of text.
  EXPECT_EQ(box().active_box->rect(), (cc::rectangle{30, 40, 120, 14}));
}

// All of this has to be harmless with no input open, since callers may not know whether one is.
TEST_F(TextInputManager, WithoutABoxTheOperationsDoNothing) {
  std::string bound = "kept";
  box().clear_text();
  box().set_text("lost");
  box().set_position(5, 5);
  box().set_width(5);
  box().draw();
  EXPECT_EQ(box().get_text(), "");
  EXPECT_EQ(box().caret_position(), 0);
  EXPECT_FALSE(box().caret_visible());
  EXPECT_TRUE(texts.draws.empty());
  // Bound but without a box: the bound string is the text.
  box().bound_text = &bound;
  EXPECT_EQ(box().get_text(), "kept");
  box().bound_text = nullptr;
}

TEST_F(TextInputManager, TheCaretBlinksEveryHalfSecondFromTheLastEdit) {
  std::string bound;
  // Gives the manager its time before the box opens, so the blinking is counted from 20000. 499 ms
  // later the caret still shows, at 500 it goes, and at 1000 it is back.
  box().update(20000);
  box().start_input(0, 0, 20, bound);
  const struct {
    std::uint32_t at;
    bool shown;
  } cases[] = {{20000, true}, {20499, true}, {20500, false}, {21000, true}};
  for (const auto& c : cases) {
    box().update(c.at);
    EXPECT_EQ(box().caret_visible(), c.shown) << c.at;
  }
  now = 21234;
  // The edit falls at 21234 + 16 = 21250. Half a second later, at 21750, the caret is hidden.
  type("a");
  EXPECT_TRUE(box().caret_visible()) << "typing shows it again";
  box().update(now + 500);
  EXPECT_FALSE(box().caret_visible());
}

// The first character picks the channel: it is replaced by the label and is missing from the drawn
// text. A channel character wins over a whisper partner; without one the partner's name is the
// label, and the text takes the whisper colour too. With neither, the line is drawn as it is.
TEST_F(TextInputManager, TheChatLineShowsItsChannelOrWhisperPartnerBeforeTheText) {
  // The trade label shows this count out of ten, hence "Trade 3/10:" below.
  ChatManager::instance().trade_count = 3;
  const struct {
    const char* line;
    const char* whisper;
    const char* label;
    RgbaColor label_colour;
    const char* text;
    RgbaColor text_colour;
  } cases[] = {
      {"%hello", "", "Trade 3/10:", {0, 234, 255, 255}, "hello", kText},
      {"!hi", "", "Global:", {220, 80, 80, 255}, "hi", kText},
      {"$hi", "", "Party:", {230, 200, 80, 255}, "hi", kText},
      {"/who", "", "Command:", {160, 160, 160, 255}, "who", kText},
      {"@hi", "", "Guild:", {80, 200, 120, 255}, "hi", kText},
      {"^hi", "", "Guild:", {80, 200, 120, 255}, "hi", kText},
      {"~hi", "", "Town:", {130, 130, 255, 255}, "hi", kText},
      {"!hi", "Anna", "Global:", {220, 80, 80, 255}, "hi", kText},
      {"", "Anna", "Anna:", kWhisper, "", kWhisper},
      {"hey", "Anna", "Anna:", kWhisper, "hey", kWhisper},
      {"hey", "", "", kText, "hey", kText},
  };
  for (const auto& c : cases) {
    box().whisper_label = c.whisper;
    open_chat(c.line);
    const auto shown = drawn();
    // The place of the text among the drawn ones: 0 without a label, 1 behind it.
    std::size_t at = 0;
    int text_x = kLineX;
    if (*c.label != '\0') {
      ASSERT_GE(shown.size(), 1u) << c.line;
      EXPECT_EQ(shown[0].text, c.label) << c.line;
      EXPECT_EQ(shown[0].x, kLineX) << c.line;
      EXPECT_EQ(shown[0].y, kLineY) << c.line;
      EXPECT_TRUE(same(shown[0].colour, c.label_colour)) << c.line;
      // 6 px a character and a gap of 6. "Trade 3/10:" has 11 characters, so its text starts at 10
      // + 66 + 6 = 82.
      text_x += static_cast<int>(std::string(c.label).size()) * kCharW + 6;
      at = 1;
    }
    if (*c.text != '\0') {
      ASSERT_EQ(shown.size(), at + 1) << c.line;
      EXPECT_EQ(shown[at].text, c.text) << c.line;
      EXPECT_EQ(shown[at].x, text_x) << c.line;
      EXPECT_TRUE(same(shown[at].colour, c.text_colour)) << c.line;
    } else {
      // An empty line draws the label alone and no empty text after it.
      EXPECT_EQ(shown.size(), at) << c.line;
    }
    text_input_manager::end_input();
  }
}

// While the chat window shows the channel as a badge, the box draws no label, and the channel
// character stays a visible part of the text. The caret counts it as well: 10 + 36 + 1 = 47.
TEST_F(TextInputManager, BesideTheChatWindowsBadgeTheChannelCharacterIsText) {
  open_chat("!hello");
  box().badge_shown = true;
  box().badge_reserve = 30;
  auto shown = drawn();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "!hello");
  EXPECT_EQ(shown[0].x, kLineX);
  EXPECT_EQ(caret()->x, kLineX + 6 * kCharW + 1) << "the caret after the whole line";

  box().set_width(200);
  // 61 characters need 366 px and only 170 are free, so the line scrolls and is clipped. The caret
  // ends at 10 + 200 - 30 - 2 + 1 = 179.
  box().set_text("!" + std::string(60, 'a'));
  shown = drawn();
  ASSERT_EQ(renderer().scissor_pushes.size(), 1u);
  EXPECT_EQ(renderer().scissor_pushes[0].width, 200 - 30) << "the badge's reserve is the margin";
  EXPECT_EQ(caret()->x, kLineX + 200 - 30 - 2 + 1);
}

TEST_F(TextInputManager, ALongChatLineScrollsSoTheCaretStaysInsideTheEdgeLessFifty) {
  open_chat("");
  box().set_width(300);
  // 420 px of text in 250 px of room: the text ends at 258 and so starts at -162, left of the box.
  // The clip at the box's left edge hides that part.
  box().set_text(std::string(70, 'w'));
  const auto shown = drawn();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(caret()->x, kLineX + 300 - 50 - 2 + 1);
  EXPECT_EQ(shown[0].x + 70 * kCharW, kLineX + 300 - 50 - 2);
  ASSERT_EQ(renderer().scissor_pushes.size(), 1u);
  EXPECT_EQ(renderer().scissor_pushes[0].x, kLineX);
  EXPECT_EQ(renderer().scissor_pushes[0].width, 250);
}

// The shortcode between the letters is not drawn as text, so just "a" and "b" are recorded. The b
// starts at 10 + 6 + 14 + 1 = 31, and the caret follows at 38.
TEST_F(TextInputManager, AShortcodeTakesAGlyphsRoomInTheChatLine) {
  open_chat("a:joy:b");
  const auto shown = drawn();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].text, "a");
  EXPECT_EQ(shown[1].text, "b");
  EXPECT_EQ(shown[1].x, kLineX + kCharW + 14 + 1) << "one line high and a pixel";
  EXPECT_EQ(caret()->x, shown[1].x + kCharW + 1);
}

TEST_F(TextInputManager, AWindowFieldHasNoLabelAndHidesNothing) {
  // No chat_mode is set here, so the exclamation mark is an ordinary character and picks no
  // channel.
  std::string field = "!x";
  box().start_input(40, 60, 20, field);
  const auto shown = drawn();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "!x");
  EXPECT_EQ(shown[0].x, 40);
  EXPECT_TRUE(same(shown[0].colour, kText));
  EXPECT_TRUE(renderer().scissor_pushes.empty()) << "window fields do not scroll";
}

// A field placed while a scaled window drew keeps that scale: it is drawn
// zoomed the same way, and the global state is left as it was.
TEST_F(TextInputManager, AFieldOfAScaledWindowKeepsItsScale) {
  std::string field;
  // The scale is active only around start_input(), as it is while a window draws. The box has to
  // remember it, because the state is reset before the update and the draw.
  window_scale_state() = WindowScaleState{true, 120.5f, 80.0f, 0.9f};
  box().start_input(130, 90, 20, field);
  window_scale_state() = WindowScaleState{};
  frame();
  EXPECT_FALSE(window_scale_state().active) << "restored after the update";
  // Drops the zooms of the update above, so the two counted below are the start and the end of the
  // zoom around the one draw.
  renderer().zoom_calls.clear();
  drawn();
  ASSERT_EQ(renderer().zoom_calls.size(), 2u);
  EXPECT_TRUE(renderer().zoom_calls[0].push);
  // The scaled origin of 120.5 reaches the renderer as the whole number 120.
  EXPECT_EQ(renderer().zoom_calls[0].x, 120);
  EXPECT_EQ(renderer().zoom_calls[0].y, 80);
  EXPECT_FLOAT_EQ(renderer().zoom_calls[0].factor, 0.9f);
  EXPECT_FALSE(renderer().zoom_calls[1].push);
}

// Gives every window type the same plain function, so that one table can hold them all.
template <typename Window>
std::unique_ptr<IDialogBox> make_window() {
  return std::make_unique<Window>(nullptr);
}

template <typename Window, std::string Window::*field>
std::string& field_of(IDialogBox& window) {
  // The cast is not checked at run time, so the window must really be of this type. Each row of
  // the table pairs the maker and the field of the same class.
  return static_cast<Window&>(window).*field;
}

// The windows whose fields take the box.
struct WindowField {
  const char* name;
  std::unique_ptr<IDialogBox> (*make)();
  std::string& (*field)(IDialogBox&);
};
// A window with two fields has a row for each, since the box may be bound to either one when the
// window goes.
const WindowField kWindowFields[] = {
    {"bounty target", make_window<DialogBox_Bounties>, field_of<DialogBox_Bounties, &DialogBox_Bounties::target_name>},
    {"bounty amount", make_window<DialogBox_Bounties>, field_of<DialogBox_Bounties, &DialogBox_Bounties::amount_text>},
    {"arena invite", make_window<DialogBox_PvpArena>, field_of<DialogBox_PvpArena, &DialogBox_PvpArena::invite_name>},
    {"arena gold", make_window<DialogBox_PvpArena>, field_of<DialogBox_PvpArena, &DialogBox_PvpArena::gold_text>},
    {"chat history search", make_window<DialogBox_ChatHistory>,
     field_of<DialogBox_ChatHistory, &DialogBox_ChatHistory::search_text>},
    {"spell book search", make_window<DialogBox_Magic>, field_of<DialogBox_Magic, &DialogBox_Magic::search_text>},
};

TEST_F(TextInputManager, AWindowGoingWhileItsFieldIsTypedIntoTakesTheBoxWithIt) {
  for (const WindowField& c : kWindowFields) {
    std::unique_ptr<IDialogBox> window = c.make();
    box().start_input(0, 0, 20, c.field(*window));
    type("abc");
    ASSERT_EQ(c.field(*window), "abc") << c.name;
    // The field is a member of the window, so its string dies here. The box must let go of it
    // first, or the next update would write into freed memory.
    window.reset();
    EXPECT_FALSE(box().active) << c.name;
    EXPECT_EQ(box().active_box, nullptr) << c.name;
    EXPECT_EQ(box().bound_text, nullptr) << c.name;

    window = c.make();
    open_chat("hello");
    // A window may end only the input of its own field. Here the box belongs to the chat line, and
    // typing must go on after the window is gone.
    window.reset();
    EXPECT_TRUE(box().is_bound_to(line)) << c.name << ": another string's input runs on";
    type("!");
    EXPECT_EQ(line, "hello!") << c.name;
    text_input_manager::end_input();
  }
}

// The game screen's windows go with the screen manager at exit, which may be
// after the box's manager. A fresh process, so the manager is made after the
// window's teardown is registered and is gone before it runs.
TEST(TextInputManagerDeathTest, AWindowGoingAfterTheManagerAtExitTouchesNothing) {
  // This style starts the test program anew for the child instead of only forking it, so nothing
  // of the other tests has made the manager yet.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  constexpr int kCleanExit = 3;
  // Exit handlers and the destructors of statics run in reverse order of their registration. The
  // handler that deletes the window is registered before the manager is first used, so it runs
  // after the manager is gone. A crash there would end the process with something other than 3;
  // the empty pattern accepts whatever was printed.
  EXPECT_EXIT(
      {
        static DialogBox_Bounties* window = nullptr;
        window = new DialogBox_Bounties(nullptr);
        std::atexit([] { delete window; });
        text_input_manager::instance().start_input(0, 0, 20, window->target_name);
        std::exit(kCleanExit);
      },
      testing::ExitedWithCode(kCleanExit), "");
}

}  // namespace
