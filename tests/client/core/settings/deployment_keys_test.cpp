// The built-in keys come from the settings file when a deployment put them
// there: read, kept on save, put in force at start-up, and never logged.
#include "client/core/settings/deployment_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <nlohmann/json.hpp>

#include "client/assets/archive_keystream.h"
#include "client/core/settings/config_manager.h"
#include "client/net/session_crypto.h"
#include "tests/client/core/settings/settings_test_home.h"

namespace {

using qm::test::SettingsTestHome;
namespace net = qm::shared::net;
namespace sprite = qm::shared::sprite;

// Both values are 64 hex digits, 32 bytes, which is the length the log messages in the malformed
// cases ask for.
const std::string kSessionHex = "00112233445566778899aabbccddeeff0102030405060708090a0b0c0d0e0f10";
const std::string kArchiveHex = "ffeeddccbbaa99887766554433221100f0e0d0c0b0a090807060504030201000";

// The master key is observed through what is derived from it. With both nonces fixed, the result
// changes only when the master key in force changes, so comparing two results compares two master
// keys.
net::SessionKey derived_send_key() {
  const std::uint8_t client_nonce[16] = {4}, server_nonce[16] = {5};
  net::SessionCrypto crypto;
  net::derive_session_keys(crypto, false, client_nonce, server_nonce);
  return crypto.tcp_send_key;
}

class DeploymentKeys : public ::testing::Test {
 protected:
  // The keys are global to the process. Both resets must come before derived_send_key(), or a key
  // left by another test would be recorded as the built-in one and every later comparison would be
  // against the wrong value.
  void SetUp() override {
    net::clear_session_master_key();
    sprite::reset_archive_key();
    built_in_session = derived_send_key();
    home.capture_log();
  }
  void TearDown() override {
    net::clear_session_master_key();
    sprite::reset_archive_key();
  }

  SettingsTestHome home;
  net::SessionKey built_in_session{};
};

TEST_F(DeploymentKeys, KeysInTheSettingsReplaceTheBuiltInOnesAndStayInTheFile) {
  home.write_settings(R"({"keys": {"sessionMaster": ")" + kSessionHex + R"(", "archive": ")" +
                      kArchiveHex + R"("}, "audio": {"masterVolume": 30}})");
  ConfigManager& config = SettingsTestHome::fresh_config();
  ASSERT_TRUE(config.load());
  apply_deployment_keys(config);

  EXPECT_NE(derived_send_key(), built_in_session);
  sprite::ArchiveKey archive{};
  // Two digits make one byte: i = 0 reads "ff" as 255, i = 1 reads "ee" as 238.
  for (std::size_t i = 0; i < archive.size(); ++i) {
    archive[i] = static_cast<std::uint8_t>(std::stoi(kArchiveHex.substr(2 * i, 2), nullptr, 16));
  }
  EXPECT_EQ(sprite::archive_key(), archive);
  // Installs the same text directly to get a reference. Applying the settings again must lead to
  // the same derived key, while the EXPECT_NE above has already shown that the first call replaced
  // the built-in one.
  ASSERT_TRUE(net::set_session_master_key_hex(kSessionHex));
  const net::SessionKey from_hex = derived_send_key();
  apply_deployment_keys(config);
  EXPECT_EQ(derived_send_key(), from_hex);

  // Moving the volume from 30 to 31 forces a save of the whole store, which would lose the keys if
  // load() had not kept them.
  config.set_master_volume(31);
  EXPECT_EQ(home.saved()["keys"]["sessionMaster"], kSessionHex);
  EXPECT_EQ(home.saved()["keys"]["archive"], kArchiveHex);
  // Capture began in SetUp, so this text covers the load, both applications and the save.
  const std::string log = home.log_text();
  EXPECT_EQ(log.find(kSessionHex), std::string::npos);
  EXPECT_EQ(log.find(kArchiveHex), std::string::npos);
}

TEST_F(DeploymentKeys, WithoutKeysTheBuiltInOnesStayAndNoneAreWritten) {
  home.write_settings(R"({"audio": {"masterVolume": 30}})");
  ConfigManager& config = SettingsTestHome::fresh_config();
  ASSERT_TRUE(config.load());
  ASSERT_TRUE(net::set_session_master_key_hex(kSessionHex));  // left from an earlier start
  // With no keys in the settings the call has to undo an installed key, not merely skip the work;
  // otherwise the value set just above would stay in force.
  apply_deployment_keys(config);
  EXPECT_EQ(derived_send_key(), built_in_session);
  EXPECT_EQ(sprite::archive_key(), sprite::default_archive_key());
  // The save must leave the section out altogether: writing the built-in keys would turn them into
  // deployment keys on the next load.
  config.set_master_volume(31);
  EXPECT_FALSE(home.saved().contains("keys"));
}

// A malformed value names its key in the log, never shows the value, and
// leaves the built-in key in force; the rest of the file loads.
TEST_F(DeploymentKeys, MalformedKeysAreReportedByNameOnly) {
  // The keys member is raw JSON that becomes the value of "keys", so a row can also supply
  // something that is not an object.
  struct Case {
    const char* name;
    std::string keys;
    std::string secret;  // text that must not reach the log
    const char* logged;
  };
  // The second row has the right length, 62 good digits plus "zz", and still gets the message
  // about 64 digits, so that text covers wrong length and wrong characters alike.
  const Case cases[] = {
      {"short session key", R"({"sessionMaster": "0011223344556677"})", "0011223344556677",
       "keys.sessionMaster no tiene 64 digitos"},
      {"archive key not hex", R"({"archive": ")" + kArchiveHex.substr(0, 62) + R"(zz"})",
       kArchiveHex.substr(0, 62), "keys.archive no tiene 64 digitos"},
      {"session key not text", R"({"sessionMaster": 12345678})", "12345678",
       "keys.sessionMaster no es texto"},
      {"section not an object", R"(")" + kSessionHex + R"(")", kSessionHex, "'keys' no es un objeto"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    home.write_settings(R"({"audio": {"masterVolume": 30}, "keys": )" + c.keys + "}");
    ConfigManager& config = SettingsTestHome::fresh_config();
    // A bad key does not fail the load; the volume beside it must still arrive.
    ASSERT_TRUE(config.load());
    EXPECT_EQ(config.audio.masterVolume, 30);
    apply_deployment_keys(config);
    EXPECT_EQ(derived_send_key(), built_in_session);
    EXPECT_EQ(sprite::archive_key(), sprite::default_archive_key());
    const std::string log = home.log_text();
    EXPECT_NE(log.find(c.logged), std::string::npos) << log;
    EXPECT_EQ(log.find(c.secret), std::string::npos) << log;
  }
}

// A file cut inside a key value: the parser's complaint is logged without the
// text it had read.
TEST_F(DeploymentKeys, ParseErrorsDoNotEchoTheFile) {
  // The text ends after 40 of the 64 digits, with the string and both objects still open. The
  // library's parse errors normally quote the last token read, which here would be the key itself,
  // so the log may carry only the error's identifier.
  home.write_settings(R"({"keys": {"sessionMaster": ")" + kSessionHex.substr(0, 40));
  ConfigManager& config = SettingsTestHome::fresh_config();
  EXPECT_FALSE(config.load());
  const std::string log = home.log_text();
  EXPECT_NE(log.find("no parsea ([json.exception.parse_error"), std::string::npos) << log;
  EXPECT_EQ(log.find(kSessionHex.substr(0, 40)), std::string::npos) << log;
}

}  // namespace
