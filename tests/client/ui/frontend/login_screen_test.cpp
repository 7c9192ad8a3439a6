/*
 * Drives the login form with typed keys, clicks and taps, and checks what it would send, where the
 * focus lands and what is shown. A login that goes through is seen as a filled
 * m_pending_login_message and the Connecting overlay, so no server is needed. Remembered accounts
 * and links come from the shared ConfigManager, which tests fill before they open the screen. One
 * game object lives through a whole test, so the message and overlay that a login leaves behind
 * have to be cleared before a later round checks them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/core/settings/config_manager.h"
#include "client/ui/cc/button.h"
#include "client/ui/cc/textbox.h"
#include "client/ui/front_end_screens.h"
#include "client/ui/frontend/login_requests.h"
#include "client/ui/frontend/login_result.h"
#include "tests/client/ui/frontend/front_end_driver.h"

namespace {

namespace fe = qm::client::frontend;
using qm::test::FrontEndDriver;

class LoginScreen : public ::testing::Test {
 protected:
  LoginScreen() {
    // A port nobody answers on; no test here polls the socket.
    driver.game.server_address = "127.0.0.1";
    driver.game.login_port = 1;
  }
  // The opener is static and outlives the test. Emptying it drops the link test's lambda, which
  // refers to a vector local to that test.
  ~LoginScreen() override { Screen_Login::set_link_opener({}); }

  // The id must belong to a text box of this screen; the cast checks neither the kind of control
  // nor whether one was found.
  cc::textbox& box(Screen_Login& screen, int id) {
    return *static_cast<cc::textbox*>(screen.root().find_control(id));
  }
  cc::button& button(Screen_Login& screen, int id) {
    return *static_cast<cc::button*>(screen.root().find_control(id));
  }
  // Takes the entries in the order the list should show them. They are stored from the back
  // because the latest one remembered comes first: for withpw and nopw, nopw is stored first and
  // withpw ends up in row 0.
  void remember(const std::vector<AccountEntry>& entries) {
    ConfigManager& config = ConfigManager::get();
    config.set_remember_account(true);
    config.set_remember_password(true);
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
      config.remember_account(it->acc, it->pw);
    }
  }

  FrontEndDriver driver;
};

TEST_F(LoginScreen, AccountOfLettersAndDigitsOnly) {
  const struct {
    const char* account;
    const char* password;
    bool sent;
  } cases[] = {
      {"alice", "secret1", true},
      {"al.ice", "secret1", false},  // typed through the filter, still refused
      {"alice!", "secret1", false},
      {"", "secret1", false},
      {"alice", "", false},
  };
  for (const auto& c : cases) {
    Screen_Login* login = driver.open<Screen_Login>("Screen_Login");
    ASSERT_NE(login, nullptr);
    // A message left by the row before would pass for this one's.
    driver.game.m_pending_login_message.clear();
    driver.type(c.account);
    driver.press(FrontEndDriver::kEnter);  // on to the password box
    driver.type(c.password);
    // The box must hold the text exactly as typed, dot and exclamation mark included; the refusal
    // comes only on submit.
    EXPECT_EQ(box(*login, Screen_Login::kAccountBox).text(), c.account) << c.account;
    driver.press(FrontEndDriver::kEnter);
    EXPECT_EQ(!driver.game.m_pending_login_message.empty(), c.sent) << c.account;
    EXPECT_EQ(driver.overlay_name() == "Overlay_Connecting", c.sent) << c.account;
    // Whether the login was sent or refused, an overlay may be up, and it would lie over the form
    // that the next row opens.
    GameModeManager::instance().clear_overlay();
  }
}

TEST_F(LoginScreen, ElevenCharacterNameIsTypedWholeAndSentAsTen) {
  Screen_Login* login = driver.open<Screen_Login>("Screen_Login");
  ASSERT_NE(login, nullptr);
  // Twelve letters are typed and the box stops at eleven, so the l is dropped. The request then
  // carries ten, while the game's own account name keeps all eleven.
  driver.type("abcdefghijkl");
  EXPECT_EQ(box(*login, Screen_Login::kAccountBox).text(), "abcdefghijk");
  // text() gives access to the box's own string, so the password can be set without moving the
  // focus there.
  box(*login, Screen_Login::kPasswordBox).text() = "pw";
  ASSERT_TRUE(login->submit_login());
  const std::vector<std::uint8_t>& sent = driver.game.m_pending_login_message;
  ASSERT_EQ(sent.size(), 64u);
  // Read as a C string, so the name must end at a NUL. Ten characters from byte 6 put that NUL at
  // byte 16, which is checked next.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&sent[6])), "abcdefghij");
  EXPECT_EQ(sent[16], 0);
  EXPECT_EQ(driver.game.m_account_name, "abcdefghijk");
  EXPECT_EQ(driver.game.result_code(), "11");
}

TEST_F(LoginScreen, RememberedAccountAndPasswordFocusTheLoginButton) {
  // The focus belongs on the first thing still to be done: the account, then the password, then
  // the button once both are remembered.
  const struct {
    bool remember;
    bool remember_pw;
    int focus;
  } cases[] = {{false, false, Screen_Login::kAccountBox},
               {true, false, Screen_Login::kPasswordBox},
               {true, true, Screen_Login::kLoginButton}};
  for (const auto& c : cases) {
    ConfigManager& config = ConfigManager::get();
    config.set_remember_account(c.remember);
    config.set_remember_password(c.remember_pw);
    // The configuration is shared, so whatever a row does not remember is blanked rather than left
    // over from before.
    config.set_account(c.remember ? "hero" : "");
    config.set_password(c.remember_pw ? "pw1" : "");
    Screen_Login* login = driver.open<Screen_Login>("Screen_Login");
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(login->root().focused_id(), c.focus);
    if (c.remember_pw) {
      driver.press(FrontEndDriver::kEnter);
      EXPECT_EQ(driver.overlay_name(), "Overlay_Connecting") << "Enter logs in at once";
      GameModeManager::instance().clear_overlay();
    }
  }
}

TEST_F(LoginScreen, OpenListCoversTheFormBelowIt) {
  // Enough entries to fill the list, since every row and its remove button is expected to be
  // visible below.
  remember({{"acc1", "p"}, {"acc2", ""}, {"acc3", "p"}, {"acc4", ""}, {"acc5", "p"}});
  Screen_Login* login = driver.open<Screen_Login>("Screen_Login");
  ASSERT_NE(login, nullptr);
  ASSERT_TRUE(login->root().find_control(Screen_Login::kListToggle)->is_visible());
  button(*login, Screen_Login::kListToggle).click();
  EXPECT_TRUE(login->list_open());
  // These four controls lie where the list opens. They must be hidden while it is open and come
  // back when the same toggle closes it.
  for (int id : {Screen_Login::kPasswordBox, Screen_Login::kRememberAccount,
                 Screen_Login::kRememberPassword, Screen_Login::kLoginButton}) {
    EXPECT_FALSE(login->root().find_control(id)->is_visible()) << id;
  }
  // Rows and their remove buttons have consecutive ids, each run counted from its first, so row 2
  // is kFirstListRow + 2 and its remove button kFirstRowRemove + 2.
  for (int i = 0; i < Screen_Login::kListRows; ++i) {
    EXPECT_TRUE(login->root().find_control(Screen_Login::kFirstListRow + i)->is_visible()) << i;
    EXPECT_TRUE(login->root().find_control(Screen_Login::kFirstRowRemove + i)->is_visible()) << i;
  }
  button(*login, Screen_Login::kListToggle).click();
  for (int id : {Screen_Login::kPasswordBox, Screen_Login::kRememberAccount,
                 Screen_Login::kRememberPassword, Screen_Login::kLoginButton}) {
    EXPECT_TRUE(login->root().find_control(id)->is_visible()) << id;
  }
}

TEST_F(LoginScreen, PickingARowFillsTheBoxesAndFocusesByStoredPassword) {
  remember({{"withpw", "secret"}, {"nopw", ""}});
  // A row with a stored password leaves the focus on the account box. A row without one moves it
  // to the password box, where something still has to be typed.
  const struct {
    int row;
    const char* account;
    const char* password;
    int focus;
  } cases[] = {{0, "withpw", "secret", Screen_Login::kAccountBox},
               {1, "nopw", "", Screen_Login::kPasswordBox}};
  for (const auto& c : cases) {
    Screen_Login* login = driver.open<Screen_Login>("Screen_Login");
    ASSERT_NE(login, nullptr);
    button(*login, Screen_Login::kListToggle).click();
    button(*login, Screen_Login::kFirstListRow + c.row).click();
    EXPECT_EQ(box(*login, Screen_Login::kAccountBox).text(), c.account);
    EXPECT_EQ(box(*login, Screen_Login::kPasswordBox).text(), c.password);
    EXPECT_FALSE(login->list_open());
    EXPECT_EQ(login->root().focused_id(), c.focus) << c.account;
  }
}

TEST_F(LoginScreen, RemovingTheLastEntryClosesTheList) {
  remember({{"only", "p"}});
  Screen_Login* login = driver.open<Screen_Login>("Screen_Login");
  ASSERT_NE(login, nullptr);
  button(*login, Screen_Login::kListToggle).click();
  button(*login, Screen_Login::kFirstRowRemove).click();
  // The entry must be gone from the settings, not just from the view. With nothing left to pick,
  // the list closes and the toggle that opens it is hidden too.
  EXPECT_TRUE(ConfigManager::get().login.accounts.empty());
  EXPECT_FALSE(login->list_open());
  EXPECT_FALSE(login->root().find_control(Screen_Login::kListToggle)->is_visible());
}

TEST_F(LoginScreen, BottomBarLinksOpenTheirSettings) {
  ConfigManager::get().login.communityUrl = "https://community.test/";
  ConfigManager::get().login.websiteUrl = "https://site.test/";
  std::vector<std::string> opened;
  // Takes the place of the real opener, so a click records its address instead of launching
  // anything. The order of the records shows which button used which setting.
  Screen_Login::set_link_opener([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  Screen_Login* login = driver.open<Screen_Login>("Screen_Login");
  ASSERT_NE(login, nullptr);
  button(*login, Screen_Login::kCommunityLink).click();
  button(*login, Screen_Login::kWebsiteLink).click();
  EXPECT_EQ(opened, (std::vector<std::string>{"https://community.test/", "https://site.test/"}));
  // This button stays within the client: it asks for a screen switch, so the transition has to run
  // before the name is read.
  button(*login, Screen_Login::kCreateAccountButton).click();
  driver.finish_transition();
  EXPECT_EQ(driver.current_name(), "Screen_CreateAccount");
}

TEST_F(LoginScreen, OptionsWindowTakesTheFormsInputUntilClosed) {
  Screen_Login* login = driver.open<Screen_Login>("Screen_Login");
  ASSERT_NE(login, nullptr);
  // Key 123 opens the options window. A frame runs between its press and release, so the key is
  // seen as held, unlike a tap.
  driver.input().feed_key_down(123);
  driver.frame();
  driver.input().feed_key_up(123);
  EXPECT_TRUE(login->options_open());
  driver.type("abc");
  EXPECT_EQ(box(*login, Screen_Login::kAccountBox).text(), "") << "typing stays off the form";
  // Escape must close only the options window; the login form is still there to be typed into
  // below.
  driver.press(FrontEndDriver::kEscape);
  EXPECT_FALSE(login->options_open());
  // One more frame runs before typing, so the test does not claim that the form takes keys again
  // at once.
  driver.frame();
  driver.type("abc");
  EXPECT_EQ(box(*login, Screen_Login::kAccountBox).text(), "abc");
}

TEST_F(LoginScreen, AutomaticLoginUsesTheStoredAccountOnce) {
  // All three are set before the screen opens, because opening it must be enough to send the
  // login; no key is pressed here.
  driver.game.m_auto_login = true;
  driver.game.m_account_name = "alice";
  driver.game.m_password = "secret1";
  driver.open<Screen_Login>("Screen_Login");
  // The flag is cleared when it is used, so coming back to the form does not log in again.
  EXPECT_FALSE(driver.game.m_auto_login);
  // The test sets no world, so WS1 has to be supplied by the client itself.
  const fe::LoginRequest expected = fe::build_login_request("alice", "secret1", "WS1");
  EXPECT_EQ(driver.game.m_pending_login_message,
            std::vector<std::uint8_t>(expected.begin(), expected.end()));
  EXPECT_EQ(driver.overlay_name(), "Overlay_Connecting");
}

}  // namespace

namespace {

// At a low frame rate a quick tap's press and release arrive within one
// frame; each must act exactly once, as a held key does.
TEST_F(LoginScreen, TapsInsideOneFrameActOnce) {
  Screen_Login* login = driver.open<Screen_Login>("Screen_Login");
  ASSERT_NE(login, nullptr);
  driver.type("alicex");
  // One tap must remove one character: acting on both press and release would leave "alic", and
  // missing the tap would leave "alicex".
  driver.tap(FrontEndDriver::kBackspace);
  EXPECT_EQ(box(*login, Screen_Login::kAccountBox).text(), "alice");
  // A Tab counted twice would carry the focus past the password box.
  driver.tap(FrontEndDriver::kTab);
  EXPECT_EQ(login->root().focused_id(), Screen_Login::kPasswordBox);
  driver.type("secret1");
  driver.game.m_pending_login_message.clear();
  driver.tap(FrontEndDriver::kEnter);
  EXPECT_FALSE(driver.game.m_pending_login_message.empty()) << "Enter tap sends the login";
  GameModeManager::instance().clear_overlay();

  login = driver.open<Screen_Login>("Screen_Login");
  ASSERT_NE(login, nullptr);
  // Taken from the control itself, so the tap hits the middle of the button wherever the layout
  // puts it.
  const cc::rectangle r = button(*login, Screen_Login::kCreateAccountButton).screen_rect();
  driver.tap_click(r.x + r.w / 2, r.y + r.h / 2);
  driver.finish_transition();
  EXPECT_EQ(driver.current_name(), "Screen_CreateAccount");
}

// A login the client will not send says why on the result card, which
// leads back to the form; nothing goes to the server.
TEST_F(LoginScreen, RefusedLoginSaysWhichBoxToMend) {
  // 1E stands for the account, whether empty or holding something other than letters and digits,
  // and 1F for the password.
  const struct {
    const char* account;
    const char* password;
    const char* code;
    const char* line;
  } cases[] = {
      {"", "secret1", "1E", "The account name is empty or holds"},
      {"al.ice", "secret1", "1E", "The account name is empty or holds"},
      {"alice", "", "1F", "The password is empty or holds a space."},
  };
  for (const auto& c : cases) {
    Screen_Login* login = driver.open<Screen_Login>("Screen_Login");
    ASSERT_NE(login, nullptr);
    driver.game.m_pending_login_message.clear();
    // In the first row nothing is typed, and Enter must still move on to the password box, or the
    // password would land in the account box.
    driver.type(c.account);
    driver.tap(FrontEndDriver::kEnter);  // on to the password box
    driver.type(c.password);
    driver.tap(FrontEndDriver::kEnter);
    EXPECT_TRUE(driver.game.m_pending_login_message.empty()) << c.account;
    EXPECT_EQ(driver.overlay_name(), "Overlay_LogResMsg") << c.account << "/" << c.password;
    // The code is read up to its first NUL, so whatever follows in the buffer is not compared.
    EXPECT_EQ(std::string(driver.game.login_result_code.data()), c.code) << c.account;
    // The text depends on the second character only, E or F here, and both must also count as
    // error codes.
    const auto text = qm::client::frontend::login_result_text(c.code[1], false);
    EXPECT_EQ(std::string(text.line1), c.line);
    EXPECT_TRUE(qm::client::frontend::is_error_code(c.code[1]));
    GameModeManager::instance().clear_overlay();
  }
}

}  // namespace
namespace {

// At a low frame rate the pointer may leave within the frame of a quick
// click; the click still lands where it was made.
TEST_F(LoginScreen, AClickLandsWhereItWasMadeThoughThePointerMovedOnInItsFrame) {
  Screen_Login* login = driver.open<Screen_Login>("Screen_Login");
  ASSERT_NE(login, nullptr);
  // The focus is moved off the account box first; otherwise the last check could pass without the
  // click landing.
  driver.tap(FrontEndDriver::kTab);
  ASSERT_EQ(login->root().focused_id(), Screen_Login::kPasswordBox);
  const cc::rectangle r = login->root().find_control(Screen_Login::kAccountBox)->screen_rect();
  // Moving there, pressing, releasing and moving away are all fed before a single frame runs.
  driver.input().feed_mouse_position(r.x + 10, r.y + r.h / 2);
  driver.input().feed_mouse_down(0);
  driver.input().feed_mouse_up(0);
  // The pointer ends up here, but this must not be taken as the place of the click.
  driver.input().feed_mouse_position(700, 500);
  driver.frame();
  // A second frame is needed because the first one uses the place of the click; only after it does
  // the pointer read 700.
  driver.frame();
  EXPECT_EQ(login->root().focused_id(), Screen_Login::kAccountBox);
  EXPECT_EQ(driver.input().get_mouse_x(), 700) << "the next frame reads the pointer again";
}

}  // namespace
