// A player on the main menu logs in against a scripted login server and
// reaches character selection with the account's characters.
#include <gtest/gtest.h>

#include <string>

#include "client/ui/front_end_screens.h"
#include "client/ui/frontend/char_info.h"
#include "client/ui/frontend/login_requests.h"
#include "tests/client/ui/frontend/front_end_driver.h"
#include "tests/support/login_server_messages.h"
#include "tests/support/net_log_capture.h"

namespace {

namespace fe = qm::client::frontend;
using qm::test::Bytes;
using qm::test::CharRecord;
using qm::test::FrontEndDriver;

TEST(FrontEndLoginEndToEnd, MainMenuToCharacterSelection) {
  // Declared first, so it is destroyed last and outlives the driver and the server script.
  qm::test::LogCapture log;
  FrontEndDriver driver;
  qm::test::LoginServerScript script;
  driver.game.server_address = "127.0.0.1";
  driver.game.login_port = script.port();
  CharRecord first;
  first.name = "Hero";
  CharRecord second;
  second.name = "Mage";
  second.gender = 2;
  // The reply must be registered before the login is sent, since the script answers during the
  // polling loop below.
  script.on(fe::kMsgLogin, qm::test::character_list_reply({first, second}));

  ASSERT_NE(driver.open<Screen_MainMenu>("Screen_MainMenu"), nullptr);
  driver.press(FrontEndDriver::kEnter);
  driver.finish_transition();
  ASSERT_EQ(driver.current_name(), "Screen_Login");
  driver.frame();  // the new screen's first update only primes its panel

  driver.type("alice");
  // The first Enter moves on from the account to the password; the second one submits the form.
  driver.press(FrontEndDriver::kEnter);
  driver.type("secret1");
  driver.press(FrontEndDriver::kEnter);
  ASSERT_EQ(driver.overlay_name(), "Overlay_Connecting");

  // Alternates client and server on one thread until the client drops its socket, with a limit so
  // that a stalled exchange fails at the assertion below.
  for (int i = 0; i < 4000 && driver.game.m_login_socket != nullptr; ++i) {
    driver.game.poll_login_socket();
    script.pump(1);
  }
  ASSERT_EQ(driver.game.m_login_socket, nullptr);
  ASSERT_EQ(script.requests().size(), 1u);
  const Bytes& sent = script.requests()[0];
  // Comparing with the builder shows that the typed texts reached the request unchanged. A change
  // in the builder itself could alter both sides alike, so the size and four of the bytes are also
  // pinned as literals.
  const fe::LoginRequest expected = fe::build_login_request("alice", "secret1", "WS1");
  EXPECT_EQ(sent, Bytes(expected.begin(), expected.end()));
  ASSERT_EQ(sent.size(), 64u);
  EXPECT_EQ(Bytes(sent.begin() + 58, sent.begin() + 62), (Bytes{0x00, 0x00, 0x09, 0x00}));

  // The reply has only started the switch to selection; the screen name is right once the
  // transition has run.
  driver.finish_transition();
  EXPECT_EQ(driver.current_name(), "Screen_SelectCharacter");
  EXPECT_EQ(driver.game.character_count, 2);
  ASSERT_NE(driver.game.character_list[0], nullptr);
  ASSERT_NE(driver.game.character_list[1], nullptr);
  EXPECT_EQ(driver.game.character_list[0]->name, "Hero");
  EXPECT_EQ(driver.game.character_list[1]->name, "Mage");

  // Read at the very end, so the search covers the typing, the sending and the reply.
  const std::string written = log.text();
  EXPECT_EQ(written.find("alice"), std::string::npos) << "the account is never logged";
  EXPECT_EQ(written.find("secret1"), std::string::npos) << "the password is never logged";
}

}  // namespace
