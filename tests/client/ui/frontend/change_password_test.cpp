#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "client/core/game_mode_manager.h"
#include "client/core/settings/config_manager.h"
#include "client/render/backend.h"
#include "client/render/backend_internal.h"
#include "client/ui/cc/button.h"
#include "client/ui/cc/textbox.h"
#include "client/ui/frontend/change_password.h"
#include "tests/client/game_fixture.h"
#include "tests/support/login_server_messages.h"

namespace {

namespace fe = qm::client::frontend;
using qm::test::Bytes;

TEST(PasswordChecks, FirstFailingCheckInOrder) {
  const struct {
    const char* account;
    const char* current;
    const char* fresh;
    const char* confirmation;
    const char* message;
  } cases[] = {
      {"", "", "", "", "No account loaded."},
      {"", "old", "newpass123", "newpass123", "No account loaded."},
      {"alice", "", "newpass123", "newpass123", "Please enter your current password."},
      {"alice", "o d", "newpass123", "newpass123", "Please enter your current password."},
      {"alice", "old", "short77", "different", "New password must be at least 8 characters."},
      {"alice", "old", "new pass1", "new pass1", "New password contains invalid characters."},
      {"alice", "old", "newpass123", "newpass124", "Password confirmation does not match."},
      {"alice", "samepass1", "samepass1", "samepass1",
       "New password must be different from current."},
      {"alice", "old", "newpass123", "newpass123", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fe::password_change_error(c.account, c.current, c.fresh, c.confirmation), c.message)
        << c.account << "/" << c.current << "/" << c.fresh << "/" << c.confirmation;
  }
}

class ChangePassword : public ::testing::Test {
 protected:
  ChangePassword() {
    qm::shared::render::install_input_without_window();
    game.server_address = "127.0.0.1";
    game.login_port = script.port();
    game.m_account_name = "alice";
    game.m_password = "oldpass1";
    GameModeManager::instance().initialize(&game);
    game.change_game_mode(15);
    overlay = dynamic_cast<Overlay_ChangePassword*>(GameModeManager::instance().overlay());
  }
  ~ChangePassword() override { qm::shared::render::destroy_window(); }

  void type(const char* current, const char* fresh, const char* confirmation) {
    box(Overlay_ChangePassword::kCurrentId).text() = current;
    box(Overlay_ChangePassword::kNewId).text() = fresh;
    box(Overlay_ChangePassword::kConfirmId).text() = confirmation;
  }
  cc::textbox& box(int id) { return dynamic_cast<cc::textbox&>(*overlay->panel.find_control(id)); }
  std::string overlay_name() const {
    const IGameScreen* o = GameModeManager::instance().overlay();
    return o == nullptr ? "" : o->get_name();
  }

  qm::test::SettingsHome home;
  qm::test::LoginServerScript script;
  qm::test::TestGame game;
  Overlay_ChangePassword* overlay = nullptr;
};

TEST_F(ChangePassword, AFailedCheckShowsItsTextAndSendsNothing) {
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->panel.focused_id(), Overlay_ChangePassword::kCurrentId);
  type("oldpass1", "short77", "nomatch");
  overlay->submit_password_change();
  EXPECT_EQ(overlay->error_text, "New password must be at least 8 characters.");
  EXPECT_TRUE(game.m_pending_login_message.empty());
  EXPECT_EQ(overlay_name(), "Overlay_ChangePassword");

  type("samepass1", "samepass1", "samepass1");
  EXPECT_FALSE(overlay->change_enabled());
  overlay->submit_password_change();  // drawn disabled, still checked
  EXPECT_EQ(overlay->error_text, "New password must be different from current.");

  game.m_account_name.clear();
  type("oldpass1", "newpass123", "newpass123");
  overlay->submit_password_change();
  EXPECT_EQ(overlay->error_text, "No account loaded.");
}

TEST_F(ChangePassword, FocusingABoxClearsTheMessage) {
  ASSERT_NE(overlay, nullptr);
  overlay->on_update();
  overlay->error_text = "Password confirmation does not match.";
  overlay->on_update();
  EXPECT_FALSE(overlay->error_text.empty()) << "the focus did not change";
  overlay->panel.set_focus(Overlay_ChangePassword::kNewId);
  overlay->on_update();
  EXPECT_TRUE(overlay->error_text.empty());
}

TEST_F(ChangePassword, ValidChangeSendsTheFiftyByteRequestAndKeepsThePassword) {
  ASSERT_NE(overlay, nullptr);
  type("oldpass1", "newpassword", "newpassword");  // 11 characters, 10 sent
  EXPECT_TRUE(overlay->change_enabled());
  overlay->submit_password_change();
  EXPECT_TRUE(overlay->error_text.empty());

  Bytes expected(50, 0);
  const std::uint8_t head[] = {0x10, 0x42, 0xC9, 0x0F, 0x00, 0x00};
  std::memcpy(expected.data(), head, sizeof head);
  std::memcpy(&expected[6], "alice", 5);
  std::memcpy(&expected[17], "oldpass1", 8);
  std::memcpy(&expected[28], "newpasswor", 10);
  std::memcpy(&expected[39], "newpasswor", 10);
  EXPECT_EQ(game.m_pending_login_message, expected);
  EXPECT_EQ(game.result_code(), "41");
  EXPECT_EQ(overlay_name(), "Overlay_Connecting");
  EXPECT_EQ(game.m_password, "oldpass1");
  EXPECT_EQ(game.password_change_pending, "newpasswor");
}

TEST_F(ChangePassword, ThePasswordChangesOnlyWhenTheServerAccepts) {
  ConfigManager& config = ConfigManager::get();
  config.login.remember = true;
  config.login.remember_pw = true;
  config.login.account = "alice";
  config.login.pw = "oldpass1";
  config.login.accounts = {{"alice", "oldpass1"}, {"bob", "bobpass1"}};
  const struct {
    std::uint16_t type;
    const char* password;
  } cases[] = {{0x0A01, "oldpass1"}, {0x0A05, "oldpass1"}, {0x0F14, "oldpass1"},
               {0x0A00, "newpass123"}};
  for (const auto& c : cases) {
    game.password_change_pending = "newpass123";
    const Bytes reply = qm::test::login_reply(c.type);
    game.screen_on_login_response(c.type, reply.data());
    EXPECT_EQ(game.m_password, c.password) << std::hex << c.type;
    EXPECT_EQ(game.password_change_pending.empty(), c.type != 0x0F14) << std::hex << c.type;
  }
  EXPECT_EQ(config.login.pw, "newpass123");
  EXPECT_EQ(config.login.accounts[0].pw, "newpass123");
  EXPECT_EQ(config.login.accounts[1].pw, "bobpass1");

  // Accepted with nothing pending (a change from another session) keeps it.
  game.password_change_pending.clear();
  game.on_password_change_reply(0x0A00);
  EXPECT_EQ(game.m_password, "newpass123");
}

TEST_F(ChangePassword, ForgottenPasswordsStayForgotten) {
  ConfigManager& config = ConfigManager::get();
  config.login.remember = true;
  config.login.remember_pw = false;
  config.login.account = "alice";
  config.login.pw.clear();
  config.login.accounts = {{"alice", ""}};
  game.password_change_pending = "newpass123";
  game.on_password_change_reply(0x0A00);
  EXPECT_EQ(game.m_password, "newpass123");
  EXPECT_TRUE(config.login.pw.empty());
  EXPECT_TRUE(config.login.accounts[0].pw.empty());
}

TEST_F(ChangePassword, CancelClosesAndEscapeGoesToTheMainMenu) {
  ASSERT_NE(overlay, nullptr);
  dynamic_cast<cc::button&>(*overlay->panel.find_control(Overlay_ChangePassword::kCancelId))
      .activate();
  EXPECT_EQ(overlay_name(), "");
  EXPECT_FALSE(GameModeManager::instance().has_pending_screen());

  game.change_game_mode(15);
  overlay = dynamic_cast<Overlay_ChangePassword*>(GameModeManager::instance().overlay());
  ASSERT_NE(overlay, nullptr);
  auto& input = *qm::shared::render::get_input();
  overlay->on_update();  // the first frame only takes the input as it is
  input.feed_key_down(27);
  overlay->on_update();
  EXPECT_TRUE(GameModeManager::instance().has_pending_screen());
  EXPECT_TRUE(game.m_pending_login_message.empty());
}

}  // namespace
