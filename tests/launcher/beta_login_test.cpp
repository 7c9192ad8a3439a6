// Beta login against a loopback server, the remembered credentials file
// (sealed, surviving a restart, dropped when it cannot be opened) and Base64.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "launcher/app/beta_login.h"
#include "launcher/app/page_bridge.h"
#include "launcher/net/credential_post.h"
#include "tests/launcher/bridge_recorder.h"
#include "tests/launcher/launcher_fixture.h"
#include "tests/launcher/launcher_test_util.h"
#include "tests/support/launcher_update_server.h"

namespace qm::launcher {
namespace {

using qm::test::read_file;
using qm::test::write_file;
using Strings = std::vector<std::string>;

std::vector<uint8_t> bytes(const std::string& s) { return {s.begin(), s.end()}; }

TEST(Base64, Rfc4648VectorsAndSkippedCharacters) {
  const std::pair<const char*, const char*> vectors[] = {
      {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},          {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
  };
  for (const auto& [plain, encoded] : vectors) {
    EXPECT_EQ(base64_encode(bytes(plain)), encoded);
    EXPECT_EQ(base64_decode(encoded), bytes(plain));
  }
  EXPECT_EQ(base64_decode("Zm9v\r\n YmFy"), bytes("foobar"));
  EXPECT_EQ(base64_decode("Zm9vYmFy===="), bytes("foobar"));
}

class BetaLogin : public qm::test::LauncherFolderTest {
 protected:
  BetaLogin() : config_home_("XDG_CONFIG_HOME", (dir_.path() / "xdg").string()) {
    set_beta_server_address("127.0.0.1:" + std::to_string(server_.port()));
  }
  ~BetaLogin() override { set_beta_server_address(kDefaultBetaServer); }

  std::string result_for(int status, const std::string& body) {
    server_.set_status("/api/launcher_login", status, body);
    rec_.clear();
    beta_login("user", "pw", false);
    const Strings events = rec_.events();
    return events.empty() ? std::string() : events.back();
  }

  qm::test::ScopedEnv config_home_;
  qm::test::LauncherUpdateServer server_;
  qm::test::BridgeRecorder rec_;
};

TEST_F(BetaLogin, EachReplyGivesItsResult) {
  const std::string ok = "{\"event\":\"betaLoginResult\",\"ok\":true}";
  auto fail = [](const char* reason) {
    return std::string("{\"event\":\"betaLoginResult\",\"ok\":false,\"reason\":\"") + reason + "\"}";
  };
  struct Case {
    int status;
    const char* body;
    std::string event;
  };
  const Case cases[] = {
      {200, R"({"ok":true})", ok},
      {201, R"({"user":"x","ok":true})", ok},
      {200, R"({"ok": true})", fail("Invalid credentials")},
      {200, R"({"ok":false})", fail("Invalid credentials")},
      {401, R"({"ok":true})", fail("Invalid credentials")},
      {404, "", fail("Invalid credentials")},
      {500, "", fail("Beta server error")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(result_for(c.status, c.body), c.event) << c.status << " " << c.body;
  }
}

TEST_F(BetaLogin, UnreachableServerSaysOffline) {
  set_beta_server_address("127.0.0.1:1");
  beta_login("user", "pw", true);
  EXPECT_EQ(rec_.events(),
            Strings{"{\"event\":\"betaLoginResult\",\"ok\":false,\"reason\":\"Cannot reach beta server (offline?)\"}"});
  EXPECT_FALSE(std::filesystem::exists(beta_creds_path()));
}

TEST_F(BetaLogin, BodyEscapesQuotesBackslashesAndControls) {
  server_.set_status("/api/launcher_login", 200, R"({"ok":true})");
  beta_login("a\fb", "q\"b\\s\tl\n", false);
  EXPECT_EQ(server_.last_post_body(), "{\"username\":\"a\\u000cb\",\"password\":\"q\\\"b\\\\s\\tl\\n\"}");
}

TEST_F(BetaLogin, RememberedCredentialsSurviveARestartSealed) {
  server_.set_status("/api/launcher_login", 200, R"({"ok":true})");
  beta_login("Player One", "s3cret-pass", true);
  const std::string file = read_file(beta_creds_path());
  ASSERT_FALSE(file.empty());
  EXPECT_EQ(file.find("Player One"), std::string::npos);
  EXPECT_EQ(file.find("s3cret-pass"), std::string::npos);
  EXPECT_EQ(file.find(base64_encode(bytes("s3cret-pass"))), std::string::npos);
  EXPECT_EQ(file.find('\n'), std::string::npos);
  EXPECT_EQ(file.rfind("{\"u\":\"", 0), 0u);
  EXPECT_EQ(std::filesystem::status(beta_creds_path()).permissions() & std::filesystem::perms::group_read,
            std::filesystem::perms::none);

  // A later start reads the same file back.
  rec_.clear();
  send_saved_beta_creds();
  EXPECT_EQ(rec_.events(),
            Strings{"{\"event\":\"betaSavedCreds\",\"username\":\"Player One\",\"password\":\"s3cret-pass\"}"});

  // Not remembered when the player did not ask.
  std::filesystem::remove(beta_creds_path());
  beta_login("Player One", "s3cret-pass", false);
  EXPECT_FALSE(std::filesystem::exists(beta_creds_path()));
}

TEST_F(BetaLogin, PlainFormIsReadAndResealed) {
  write_file(beta_creds_path(), "{\"u\":\"" + base64_encode(bytes("old")) + "\",\"p\":\"" +
                                    base64_encode(bytes("pw")) + "\"}");
  send_saved_beta_creds();
  EXPECT_EQ(rec_.events(), Strings{"{\"event\":\"betaSavedCreds\",\"username\":\"old\",\"password\":\"pw\"}"});
  EXPECT_EQ(read_file(beta_creds_path()).find(base64_encode(bytes("pw"))), std::string::npos);
}

TEST_F(BetaLogin, SealedValuesThatCannotBeOpenedAreDropped) {
  server_.set_status("/api/launcher_login", 200, R"({"ok":true})");
  beta_login("user", "pw", true);
  // Another user's key: the sealed values no longer open.
  std::filesystem::remove_all(dir_.path() / "xdg");
  qm::test::ScopedEnv other("XDG_CONFIG_HOME", (dir_.path() / "other").string());
  rec_.clear();
  send_saved_beta_creds();
  EXPECT_TRUE(rec_.events().empty());
  EXPECT_FALSE(std::filesystem::exists(beta_creds_path()));
}

TEST_F(BetaLogin, HalfFilledFilesSendNothing) {
  for (const char* text : {"{\"u\":\"dXNlcg==\",\"p\":\"\"}", "{\"u\":\"dXNlcg==\"}", "", "garbage"}) {
    write_file(beta_creds_path(), text);
    rec_.clear();
    send_saved_beta_creds();
    EXPECT_TRUE(rec_.events().empty()) << text;
  }
}

TEST_F(BetaLogin, ClearDeletesTheFileAndToleratesNone) {
  write_file(beta_creds_path(), "{}");
  handle_web_message(R"({"cmd":"clearBetaCreds"})");
  EXPECT_FALSE(std::filesystem::exists(beta_creds_path()));
  handle_web_message(R"({"cmd":"clearBetaCreds"})");
}

TEST(ServerAddress, SchemeAndPortFromTheSetting) {
  struct Case {
    const char* configured;
    int default_port;
    bool https;
    const char* host;
    int port;
  };
  const Case cases[] = {
      {"beta.example", 8080, false, "beta.example", 8080},
      {"https://beta.example", 8080, true, "beta.example", 8080},
      {"HTTPS://update.example", 80, true, "update.example", 443},
      {"https://update.example:8443/x", 80, true, "update.example", 8443},
      {"http://127.0.0.1:9000", 80, false, "127.0.0.1", 9000},
      {"127.0.0.1:notaport", 80, false, "127.0.0.1:notaport", 80},
  };
  for (const Case& c : cases) {
    const ServerAddress a = parse_server_address(c.configured, c.default_port);
    EXPECT_EQ(a.https, c.https) << c.configured;
    EXPECT_EQ(a.host, c.host) << c.configured;
    EXPECT_EQ(a.port, c.port) << c.configured;
  }
}

TEST(ServerAddress, HttpsToAPlainServerFailsRatherThanFallingBack) {
  qm::test::LauncherUpdateServer server;
  server.set_status("/api/launcher_login", 200, R"({"ok":true})");
  std::string reply;
  unsigned status = 99;
  const ServerAddress a = parse_server_address("https://127.0.0.1:" + std::to_string(server.port()), 8080);
  EXPECT_FALSE(post_json_to(a, "/api/launcher_login", "{}", reply, status));
  EXPECT_EQ(status, 0u);
  EXPECT_EQ(server.last_post_body(), "");
}

}  // namespace
}  // namespace qm::launcher
