/*
 * Checks how a two-character result code turns into what the player sees: the mode that follows,
 * the title and lines of text, and the card that shows them. The plain tests call the lookup
 * functions directly. The ResultCard tests set a code on the game and switch to mode 14 to raise
 * the card over the login screen, then proceed, feed keys or render it and read back the recorded
 * text. Leaving the card only requests a screen switch, so finish_transition has to run before the
 * screen's name is checked.
 */
#include "client/ui/frontend/login_result.h"

#include <gtest/gtest.h>

#include <string>

#include "client/render/screen_layout.h"
#include "client/ui/cc/button.h"
#include "client/ui/frontend/login_result_overlay.h"
#include "client/gm/notices/notice_card.h"
#include "tests/client/ui/frontend/overlay_fixture.h"

namespace {

namespace fe = qm::client::frontend;

// Gives an absent line a visible form, since a std::string cannot be built from a null pointer. A
// line that is present but empty would still differ from "-".
std::string or_dash(const char* s) { return s == nullptr ? "-" : s; }

TEST(LoginResultTest, ProceedTable) {
  struct Case {
    const char* pair;
    int mode;
  };
  // A leading 6 is split by its second character, C and M giving 15 but B giving 0, while 5P and
  // 5Q share 8. Pairs that lead nowhere special, such as 7H or an empty code, give 0.
  const Case cases[] = {
      {"6C", 15}, {"6M", 15}, {"6B", 0},  {"01", 7},  {"11", 8},  {"5P", 8}, {"5Q", 8},
      {"22", 11}, {"28", 11}, {"33", 10}, {"47", 10}, {"3A", 10}, {"7H", 0}, {"8W", 0},
      {"", 0},    {"x", 0},
  };
  for (const Case& c : cases) {
    // Two NULs are appended so that both characters exist even for short input: "x" is read as x
    // and NUL, and an empty code as two NULs.
    const std::string pair = std::string(c.pair) + std::string(2, '\0');
    EXPECT_EQ(fe::proceed_mode(pair[0], pair[1]), c.mode) << c.pair;
  }
}

TEST(LoginResultTest, TextTable) {
  struct Case {
    char code;
    bool dated;
    const char* title;
    std::string l1, l2, l3;
  };
  // The dated flag changes the lines for H but not its title. P and NUL get the title Notice and
  // no lines at all.
  const Case cases[] = {
      {'1', false, "Password is not correct!", "Password is not correct!", "-", "-"},
      {'H', true, "Connection rejected!", "You can't login because account is blocked.",
       "(see expiry date)", "-"},
      {'H', false, "Connection rejected!", "Account blocked.", "Try again later.", "-"},
      {'Q', false, "Server Busy", "The server could not verify your account",
       "right now. This is not a suspension.", "Please try again in a moment."},
      {'J', false, "World server full", "Please try another world server", "-", "-"},
      {'B', false, "Password changed.", "Password changed succesfully.", "-", "-"},
      {'Z', false, "Notice", "Server maximum user limit.", "Try again a few minutes later.", "-"},
      {'P', false, "Notice", "-", "-", "-"},
      {'\0', false, "Notice", "-", "-", "-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.code));
    const fe::LoginResultText t = fe::login_result_text(c.code, c.dated);
    EXPECT_STREQ(t.title, c.title);
    EXPECT_EQ(or_dash(t.line1), c.l1);
    EXPECT_EQ(or_dash(t.line2), c.l2);
    EXPECT_EQ(or_dash(t.line3), c.l3);
  }
}

TEST(LoginResultTest, ErrorCodes) {
  for (char c : std::string("1235689CDGHJM")) EXPECT_TRUE(fe::is_error_code(c)) << c;
  // Having a message does not make a code an error: B, Q and Z have text in the table above, yet
  // none counts as one.
  for (char c : std::string("47ABNQXYZPS")) EXPECT_FALSE(fe::is_error_code(c)) << c;
  EXPECT_FALSE(fe::is_error_code('\0'));
}

}  // namespace

namespace {

class ResultCard : public ::testing::Test, public qm::test::OverlayFixture {
 protected:
  // The code is set before mode 14 is requested, so it is in place when the card comes up. The
  // cast gives null if something else or nothing is shown, which is why tests that use the pointer
  // assert it first.
  Overlay_LogResMsg* open_card(const std::string& pair) {
    below("Screen_Login");
    game.set_result_code(pair);
    game.change_game_mode(14);
    return dynamic_cast<Overlay_LogResMsg*>(overlay());
  }
  // Each entry is text@y in drawing order, so one comparison covers wording, position and order.
  // Draws above y are left out, which lets a test skip the title.
  std::vector<std::string> lines_at_or_below(int y) const {
    std::vector<std::string> out;
    for (const qm::test::TextDraw& d : font.drawn) {
      if (d.y >= y) out.push_back(d.text + "@" + std::to_string(d.y));
    }
    return out;
  }
};

TEST_F(ResultCard, ProceedFollowsThePairThroughTheCard) {
  const struct {
    std::string pair;
    const char* screen;   // the screen switched to, or "" when only the overlay changes
    const char* overlay;  // the overlay left up after the switch request
  } cases[] = {
      {"6C", "", "Overlay_ChangePassword"},
      {"6M", "", "Overlay_ChangePassword"},
      {"6B", "Screen_MainMenu", ""},
      {"2x", "Screen_CreateNewCharacter", ""},
      {"11", "Screen_Login", ""},
      {std::string(2, '\0'), "Screen_MainMenu", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pair);
    Overlay_LogResMsg* card = open_card(c.pair);
    ASSERT_NE(card, nullptr);
    card->proceed();
    // The overlay must have changed as soon as proceed returns; only the screen below waits for
    // the transition.
    EXPECT_EQ(overlay_name(), c.overlay);
    finish_transition();
    if (*c.screen != '\0') {
      EXPECT_EQ(screen_name(), c.screen);
    }
    // Changing the password happens in an overlay over the login form, so the screen underneath
    // must be the same one.
    if (*c.screen == '\0') {
      EXPECT_EQ(screen_name(), "Screen_Login");
    }
  }
}

TEST_F(ResultCard, EnterSpaceAndEscapeLeaveAsOkDoes) {
  for (const int key : {27, 13, 32}) {
    SCOPED_TRACE(key);
    open_card("6B");
    auto* input = qm::shared::render::get_input();
    overlay()->on_update();  // the card's first frame only takes in the input state
    // Without this check, a card that closed by itself on its first frame would also pass the
    // check after the key press.
    EXPECT_NE(overlay(), nullptr);
    input->begin_frame();
    input->feed_key_down(key);
    overlay()->on_update();
    input->feed_key_up(key);
    EXPECT_EQ(overlay(), nullptr);
    finish_transition();
    EXPECT_EQ(screen_name(), "Screen_MainMenu");
  }
}

TEST_F(ResultCard, SuspensionCardSendsBackToTheLoginFormAndForgetsTheDuration) {
  // Starts above zero so that the reset to 0 can be seen.
  game.ban_duration_s = 90;
  Overlay_LogResMsg* card = open_card("5P");
  ASSERT_NE(card, nullptr);
  const cc::control* ok = card->root().find_control(1);
  ASSERT_NE(ok, nullptr);
  const gm_notices::NoticeRect b = gm_notices::notice_button_rect();
  EXPECT_EQ(ok->rect(), (cc::rectangle{b.x, b.y, b.w, b.h}));
  card->proceed();
  EXPECT_EQ(game.ban_duration_s, 0);
  finish_transition();
  EXPECT_EQ(screen_name(), "Screen_Login");
}

TEST_F(ResultCard, BlockedAccountShowsItsDateOnlyWhenThereIsOne) {
  const auto& layout = qm::shared::render::get_screen_layout();
  // Lines are placed from the top of a 180-high block centred vertically. At a logical height of
  // 600, y would be 210 and the first line would sit at 264.
  const int y = (layout.logical_height - 180) / 2;
  const struct {
    int year;
    std::vector<std::string> lines;
  } cases[] = {
      {2027,
       {"You can't login because account is blocked.@" + std::to_string(y + 54),
        "(see expiry date)@" + std::to_string(y + 70),
        "Block date: Until 2027Y 3M 9D@" + std::to_string(y + 86),
        "OK@" + std::to_string(y + 140 + 9)}},
      {0,
       {"Account blocked.@" + std::to_string(y + 54),
        "Try again later.@" + std::to_string(y + 70), "OK@" + std::to_string(y + 140 + 9)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.year);
    // The year alone decides. Month and day are set in both rows, yet a year of 0 must give the
    // undated text and no date line.
    game.block_until_year = c.year;
    game.block_until_month = 3;
    game.block_until_day = 9;
    open_card("7H");
    // Text recorded while the earlier row was drawn would otherwise still be in the list.
    font.drawn.clear();
    overlay()->on_render();
    ASSERT_NE(text("Connection rejected!"), nullptr);
    EXPECT_EQ(text("Connection rejected!")->colour.r, 220) << "an error title";
    EXPECT_EQ(lines_at_or_below(y + 50), c.lines);
  }
}

TEST_F(ResultCard, NoticeTitleIsGoldAndTheButtonLightsWhenFocused) {
  // Q is not an error code, so its title is gold, with red 200 and green 168, and not the colour
  // with red 220 that an error title has.
  open_card("3Q");
  overlay()->on_render();
  ASSERT_NE(text("Server Busy"), nullptr);
  EXPECT_EQ(text("Server Busy")->colour.r, 200);
  EXPECT_EQ(text("Server Busy")->colour.g, 168);
  ASSERT_NE(text("OK"), nullptr);
  EXPECT_EQ(text("OK")->colour.r, 20) << "OK starts focused";
}

}  // namespace
