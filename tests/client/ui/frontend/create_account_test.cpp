/*
 * Covers the form for a new account, from the text rules for its boxes to the server's reply.
 * Boxes 1 to 4 hold account, password, confirmation and e-mail. A valid submit leaves the packed
 * request in m_pending_login_message and opens the connecting overlay, and a reply handed to
 * on_login_response becomes a result code with its own overlay. The tests work the form either by
 * setting box texts directly or by sending keys through the driver.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/ui/cc/button.h"
#include "client/ui/cc/textbox.h"
#include "client/ui/front_end_screens.h"
#include "client/ui/frontend/front_end_form.h"
#include "client/ui/frontend/login_requests.h"
#include "tests/client/ui/frontend/front_end_driver.h"

namespace {

namespace fe = qm::client::frontend;
using qm::test::FrontEndDriver;
using Lines = std::vector<std::string>;

class CreateAccount : public ::testing::Test {
 protected:
  CreateAccount() {
    driver.game.server_address = "127.0.0.1";
    driver.game.login_port = 1;  // nobody answers; nothing here polls
  }

  Screen_CreateAccount* open() {
    return driver.open<Screen_CreateAccount>("Screen_CreateAccount");
  }
  // Writes the texts straight into the boxes, past focus and key handling. The cast holds only
  // while ids 1 to 4 are text boxes in this order.
  static void fill(Screen_CreateAccount& screen, const char* account, const char* password,
                   const char* confirm, const char* email) {
    const char* texts[] = {account, password, confirm, email};
    for (int id = 1; id <= 4; ++id) {
      static_cast<cc::textbox*>(screen.root().find_control(id))->text() = texts[id - 1];
    }
  }

  FrontEndDriver driver;
};

TEST(FrontEndRules, EmailNeedsSevenBytesWithAnAtAndADot) {
  const struct {
    const char* text;
    bool ok;
  } cases[] = {{"a@b.cd", false}, {"a@b.cde", true}, {"ab.c@de", true}, {"abcdefg", false},
               {"abc@def", false}, {"abc.def", false}, {"", false}};
  for (const auto& c : cases) EXPECT_EQ(fe::is_plausible_email(c.text), c.ok) << c.text;
}

// The last case is one accented letter in UTF-8. Its two bytes are not ASCII letters, so it fails
// as a name but passes as a password.
TEST(FrontEndRules, NamesAreLettersAndDigitsPasswordsAnythingButSpace) {
  const struct {
    const char* text;
    bool name_ok;
    bool password_ok;
  } cases[] = {{"Alice9", true, true}, {"al.ice", false, true}, {"a b", false, false},
               {"", false, false},     {"abc!", false, true},   {"\xC3\xA9", false, true}};
  for (const auto& c : cases) {
    EXPECT_EQ(fe::is_letters_and_digits(c.text), c.name_ok) << c.text;
    EXPECT_EQ(fe::is_usable_password(c.text), c.password_ok) << c.text;
  }
}

// Each refused case spoils a single rule of the valid first one. The form is stricter than
// is_usable_password: "pass!" meets that check but is refused here for its special character.
TEST_F(CreateAccount, SubmitSendsOnlyWhenAllFourBoxesAreValid) {
  const struct {
    const char* account;
    const char* password;
    const char* confirm;
    const char* email;
    bool sent;
  } cases[] = {
      {"newbie", "pass1", "pass1", "a@b.cde", true},
      {"newbie", "pass1", "pass1", "a@b.cd", false},
      {"new.bie", "pass1", "pass1", "a@b.cde", false},
      {"newbie", "pass!", "pass!", "a@b.cde", false},
      {"newbie", "pass1", "pass2", "a@b.cde", false},
  };
  for (const auto& c : cases) {
    Screen_CreateAccount* screen = open();
    ASSERT_NE(screen, nullptr);
    // An earlier accepted case leaves its request here, which would make a refused one look sent.
    driver.game.m_pending_login_message.clear();
    fill(*screen, c.account, c.password, c.confirm, c.email);
    EXPECT_EQ(screen->submit(), c.sent) << c.account << " " << c.email;
    EXPECT_EQ(!driver.game.m_pending_login_message.empty(), c.sent) << c.account;
    if (c.sent) {
      // The expected bytes come from the same builder the client offers, so this checks which
      // texts reach the request and not its byte layout.
      const fe::CreateAccountRequest expected =
          fe::build_create_account_request(c.account, c.password, c.email);
      EXPECT_EQ(driver.game.m_pending_login_message,
                std::vector<std::uint8_t>(expected.begin(), expected.end()));
      EXPECT_EQ(driver.game.result_code(), "01");
      EXPECT_EQ(driver.overlay_name(), "Overlay_Connecting");
      EXPECT_EQ(driver.game.m_account_name, c.account);
      GameModeManager::instance().clear_overlay();
    }
  }
}

// Typing starts without setting a focus, so this also relies on the account box having it when the
// screen opens.
TEST_F(CreateAccount, FormFilledByTypingSubmitsFromTheEmailBox) {
  ASSERT_NE(open(), nullptr);
  for (const char* text : {"newbie", "pass1", "pass1"}) {
    driver.type(text);
    driver.press(FrontEndDriver::kEnter);
  }
  EXPECT_TRUE(driver.game.m_pending_login_message.empty()) << "Enter in boxes 1-3 only moves on";
  driver.type("me@x.org");
  driver.press(FrontEndDriver::kEnter);
  const fe::CreateAccountRequest expected =
      fe::build_create_account_request("newbie", "pass1", "me@x.org");
  EXPECT_EQ(driver.game.m_pending_login_message,
            std::vector<std::uint8_t>(expected.begin(), expected.end()));
}

TEST_F(CreateAccount, HintOnTheCreateButtonNamesTheFirstProblem) {
  const struct {
    const char* account;
    const char* password;
    const char* confirm;
    const char* email;
    Lines lines;
  } cases[] = {
      {"", "", "", "", {"Please insert the account name."}},
      {"abc", "", "", "", {"Please insert the password."}},
      {"abc", "pw1", "", "", {"Please confirm the password."}},
      {"abc!", "pw1", "pw1", "a@b.cd", {"Please enter the E-Mail address."}},
      {"abc!", "pw1", "pw1", "a@b.cde", {"The account has special characters."}},
      {"abc", "pw!", "pw!", "a@b.cde",
       {"The password has special characters.", "Please enter a new password."}},
      {"abc", "pw1", "pw2", "a@b.cde",
       {"Password and pass-confirm missmatch.", "Please enter your password and pass-",
        "confirm to be the same."}},
      {"abc", "pw1", "pw1", "a@b.cde", {"Create an account with your input."}},
  };
  for (const auto& c : cases) {
    Screen_CreateAccount* screen = open();
    ASSERT_NE(screen, nullptr);
    fill(*screen, c.account, c.password, c.confirm, c.email);
    // The hint depends on the focused control, and only the create button's hint looks at the
    // input as a whole.
    screen->root().set_focus(Screen_CreateAccount::kCreateButton);
    EXPECT_EQ(screen->hint_lines(), c.lines) << c.account << "/" << c.password;
  }
}

TEST_F(CreateAccount, HintFollowsTheFocus) {
  Screen_CreateAccount* screen = open();
  ASSERT_NE(screen, nullptr);
  const struct {
    int focus;
    Lines lines;
  } cases[] = {
      {1, {"Enter your account ID.", "( Only letters and numbers )"}},
      {2, {"Enter your account password."}},
      {3, {"Confirm the password."}},
      {4,
       {"Enter your E-mail address.", "You should enter a correct E-mail address",
        "to confirm the account owner."}},
      {6, {"Clear all."}},
      {7, {"Back to main menu."}},
      {8, {"Only letters and numbers"}},
  };
  for (const auto& c : cases) {
    screen->root().set_focus(c.focus);
    EXPECT_EQ(screen->hint_lines(), c.lines) << c.focus;
  }
}

TEST_F(CreateAccount, ClearEmptiesTheBoxesAndFocusesTheFirst) {
  Screen_CreateAccount* screen = open();
  ASSERT_NE(screen, nullptr);
  fill(*screen, "abc", "pw1", "pw1", "a@b.cde");
  screen->root().set_focus(Screen_CreateAccount::kClearButton);
  driver.press(FrontEndDriver::kEnter);
  for (int id = 1; id <= 4; ++id) {
    const auto* box = static_cast<cc::textbox*>(screen->root().find_control(id));
    EXPECT_EQ(box->text(), "") << id;
    // The caret must go back with the text: one left at 3 after "abc" would lie beyond the end of
    // an empty box.
    EXPECT_EQ(box->caret(), 0) << id;
  }
  EXPECT_EQ(screen->root().focused_id(), Screen_CreateAccount::kAccountBox);
}

TEST_F(CreateAccount, EscapeAndCancelGoToTheLoginScreen) {
  ASSERT_NE(open(), nullptr);
  driver.press(FrontEndDriver::kEscape);
  driver.finish_transition();
  EXPECT_EQ(driver.current_name(), "Screen_Login");

  Screen_CreateAccount* screen = open();
  ASSERT_NE(screen, nullptr);
  static_cast<cc::button*>(screen->root().find_control(Screen_CreateAccount::kCancelButton))
      ->click();
  driver.finish_transition();
  EXPECT_EQ(driver.current_name(), "Screen_Login");
}

// Only the three replies that belong to this form are taken. For any other type, such as 0x0F14,
// it returns false and leaves the result code and overlay alone.
TEST_F(CreateAccount, ItsOwnRepliesBecomeResultCodes) {
  const struct {
    std::uint16_t type;
    bool taken;
    const char* code;
  } cases[] = {{0x0F18, true, "54"}, {0x0F19, true, "05"}, {0x0F1A, true, "06"},
               {0x0F14, false, "01"}};
  for (const auto& c : cases) {
    Screen_CreateAccount* screen = open();
    ASSERT_NE(screen, nullptr);
    // A known code is set first, so a reply that is not taken can be seen to leave it unchanged.
    driver.game.set_login_result_code("01");
    // The type sits in bytes 4 and 5, low byte first: 0x0F18 is stored as 0x18, 0x0F.
    const std::uint8_t bytes[6] = {0, 0, 0, 0, static_cast<std::uint8_t>(c.type & 0xFF),
                                   static_cast<std::uint8_t>(c.type >> 8)};
    EXPECT_EQ(screen->on_login_response(c.type, bytes), c.taken) << c.type;
    EXPECT_EQ(driver.game.result_code(), c.code) << c.type;
    EXPECT_EQ(driver.overlay_name() == "Overlay_LogResMsg", c.taken) << c.type;
    // Without this, the overlay of a taken reply would still be up when the last case expects
    // none.
    GameModeManager::instance().clear_overlay();
  }
}

}  // namespace
