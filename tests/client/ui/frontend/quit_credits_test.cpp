// The credits file is shown only when its signature line matches the body and
// the signing key; anything else falls back to the built-in list.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <nlohmann/json.hpp>

#include "client/core/settings/config_manager.h"
#include "client/ui/frontend/credits.h"
#include "common/crypto/sha256.h"
#include "tests/client/core/settings/settings_test_home.h"
#include "tests/support/net_log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fe = qm::client::frontend;
using Lines = std::vector<std::string>;

// The signature table stores these same pointers in its cases and later compares them by address,
// so a case has to use the constant itself and not a second literal with equal text.
constexpr char kNoSignature[] = "[credits] no signature line — using defaults";
constexpr char kMismatch[] = "[credits] signature mismatch — credits.txt was modified";

// The signature is the SHA-256 hex of the body with the key appended directly, with no separator.
// The marker line takes no part in it.
std::string signature_of(const std::string& body, const std::string& key = fe::kBuiltInCreditsSigningKey) {
  const std::string signed_bytes = body + key;
  return qm::common::crypto::sha256_hex(signed_bytes.data(), signed_bytes.size());
}

// `body` ends with its line break; the signature line follows it.
std::string signed_file(const std::string& body, const std::string& after = "\n") {
  // `after` follows the signature and is not hashed, so a case can vary the line end without
  // having to sign again.
  return body + "# SIG: " + signature_of(body) + after;
}

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

TEST(QuitCredits, SignatureTable) {
  // The bytes C2 B7 are the UTF-8 middle dot. The blank line must come back as an empty entry,
  // while the final line break must not add a fifth one.
  const std::string body = "## Team\nRole \xC2\xB7 Name\n\nend\n";
  const Lines body_lines = {"## Team", "Role \xC2\xB7 Name", "", "end"};
  // The file is signed first and edited afterwards: the added space lengthens the body by one byte
  // while the signature still belongs to the old text.
  std::string changed = signed_file(body);
  changed.replace(changed.find("Name"), 4, "Name ");
  const struct {
    const char* name;
    std::string text;
    Lines lines;
    const char* log;
  } cases[] = {
      {"valid", signed_file(body), body_lines, nullptr},
      {"no line end after the signature", signed_file(body, ""), body_lines, nullptr},
      {"trailing spaces and CRLF", signed_file(body, "   \r\n"), body_lines, nullptr},
      {"CRLF body lines lose their CR", signed_file("one\r\ntwo\r\n"), {"one", "two"}, nullptr},
      {"upper-case hex", body + "# SIG: " + upper(signature_of(body)) + "\n", {}, kMismatch},
      {"one changed body byte", changed, {}, kMismatch},
      {"a second marker joins the signature", signed_file(body, "\n# SIG: " + signature_of(body)),
       {}, kMismatch},
      {"signed with another key",
       body + "# SIG: " + signature_of(body, std::string(52, 'k')) + "\n", {}, kMismatch},
      {"signature cut short", body + "# SIG: " + signature_of(body).substr(0, 63), {}, kMismatch},
      {"empty signature", body + "# SIG: \n", {}, kMismatch},
      {"no marker", body, {}, kNoSignature},
      {"seven bytes", "\n# SIG:", {}, kNoSignature},
      {"empty file", "", {}, kNoSignature},
  };
  // Rejected text is expected as an empty list, so the log line is what tells the two kinds of
  // refusal apart. A marker with nothing after it counts as a mismatch, but "# SIG:" without its
  // trailing space counts as no marker.
  for (const auto& c : cases) {
    qm::test::LogCapture log;
    EXPECT_EQ(fe::read_signed_credits(c.text, fe::kBuiltInCreditsSigningKey), c.lines) << c.name;
    // Both counts are checked in each case, so a valid file also proves that neither line was
    // logged.
    EXPECT_EQ(log.count(kMismatch), c.log == kMismatch ? 1u : 0u) << c.name;
    EXPECT_EQ(log.count(kNoSignature), c.log == kNoSignature ? 1u : 0u) << c.name;
  }
}

TEST(QuitCredits, HeadingsDropTheirMarksAndOneSpace) {
  // Two marks make a heading, with or without a space after them. Just one space goes with the
  // marks: "##  Team" keeps its second space and shows as " Team".
  const struct {
    const char* line;
    const char* shown;
    bool heading;
  } cases[] = {
      {"##Team", "Team", true},   {"## Team", "Team", true}, {"##  Team", " Team", true},
      {"##", "", true},           {"#Team", "#Team", false}, {"# Team", "# Team", false},
      {"#", "#", false},          {"", "", false},           {"Team ##", "Team ##", false},
  };
  for (const auto& c : cases) {
    const fe::CreditLine line = fe::classify_credit_line(c.line);
    EXPECT_EQ(line.text, c.shown) << c.line;
    EXPECT_EQ(line.heading, c.heading) << c.line;
  }
}

TEST(QuitCredits, BuiltInListHasHeadingsTextAndSpacing) {
  const Lines& lines = fe::default_credits();
  // 25 is the sum of the three counts below, 4 headings + 10 texts + 11 empty lines, so adding a
  // line to the list changes the total and one of those counts.
  ASSERT_EQ(lines.size(), 25u);
  int headings = 0, empty = 0, text = 0, roles = 0;
  for (const std::string& line : lines) {
    if (line.empty()) {
      // This check is narrower than the classifier: a heading written "##Name", without the space,
      // would be counted as text here.
      ++empty;
    } else if (line.rfind("## ", 0) == 0) {
      ++headings;
    } else {
      ++text;
      // Role lines are a subset of the text lines and are not added to the total.
      if (line.find(" \xC2\xB7 ") != std::string::npos) ++roles;
    }
  }
  EXPECT_EQ(headings, 4);
  EXPECT_EQ(text, 10);
  EXPECT_EQ(empty, 11);
  EXPECT_GE(roles, 2);
  EXPECT_EQ(lines.front().rfind("## ", 0), 0u) << "the roll opens with a heading";
}

// Fixture for the tests that read a real file. The loader finds data/credits.txt through the
// working directory, so a test has to enter dir_ before it loads. That guard is a local of the
// test body and therefore ends before dir_ is destroyed.
class QuitCreditsFile : public ::testing::Test {
 protected:
  void write(const std::string& bytes) {
    std::filesystem::create_directories(dir_.path() / "data");
    // Binary mode keeps CR and LF as given, which matters because the signature covers them. The
    // temporary stream closes at the end of the statement, so the file is complete on return, and
    // an earlier one is replaced.
    std::ofstream(dir_.path() / "data" / "credits.txt", std::ios::binary) << bytes;
  }
  qm::test::SettingsTestHome home;
  qm::test::TempDir dir_;
};

TEST_F(QuitCreditsFile, ReadFromTheDataFolderBytesAsStored) {
  qm::test::ScopedWorkingDir cwd(dir_.path());
  {
    qm::test::LogCapture log;
    EXPECT_TRUE(fe::load_credits().empty());
    EXPECT_EQ(log.text().find("[credits]"), std::string::npos) << "a missing file is not logged";
  }
  // The hash is taken over "## A\r\nb\r\n" with its CR bytes, although the lines returned have
  // lost them.
  write(signed_file("## A\r\nb\r\n", "  \r\n"));
  EXPECT_EQ(fe::load_credits(), (Lines{"## A", "b"})) << "CR bytes count in the signature";
  // The padding alone is kMaxCreditsBytes long, so the signed text in front of it takes the file
  // over the limit. The log line shows that size was the reason for the refusal.
  write(signed_file("x\n") + std::string(fe::kMaxCreditsBytes, ' '));
  qm::test::LogCapture log;
  EXPECT_TRUE(fe::load_credits().empty());
  EXPECT_EQ(log.count("larger than 4 MiB"), 1u);
}

TEST_F(QuitCreditsFile, SigningKeyComesFromTheSettingsWhenUsable) {
  const std::string own_key(52, 'Q');
  // The raw string pieces join into {"keys": {"creditsSigning": "QQ…"}}. The file has to exist
  // before the configuration is loaded.
  home.write_settings(R"({"keys": {"creditsSigning": ")" + own_key + R"("}})");
  ConfigManager& config = qm::test::SettingsTestHome::fresh_config();
  ASSERT_TRUE(config.load());
  EXPECT_EQ(fe::credits_signing_key(), own_key);
  qm::test::ScopedWorkingDir cwd(dir_.path());
  write("a\n# SIG: " + signature_of("a\n", own_key));
  EXPECT_EQ(fe::load_credits(), (Lines{"a"}));
  write(signed_file("a\n"));
  EXPECT_TRUE(fe::load_credits().empty()) << "the built-in key no longer signs";
  // Changing an unrelated setting must leave the key in the saved file.
  config.set_master_volume(31);
  EXPECT_EQ(home.saved()["keys"]["creditsSigning"], own_key);

  // A usable key has 52 characters. The last case has that length too, 26 + 1 + 25, so only the
  // space can make it unusable.
  const struct {
    const char* name;
    std::string value;
  } bad[] = {{"short", std::string(51, 'Q')}, {"long", std::string(53, 'Q')},
             {"space inside", std::string(26, 'Q') + " " + std::string(25, 'Q')}};
  for (const auto& c : bad) {
    config.keys.creditsSigning = c.value;
    qm::test::LogCapture log;
    EXPECT_EQ(fe::credits_signing_key(), fe::kBuiltInCreditsSigningKey) << c.name;
    // The warning names the setting once, so the user can find it, without revealing the value.
    EXPECT_EQ(log.count("keys.creditsSigning"), 1u) << c.name;
    EXPECT_EQ(log.text().find(c.value), std::string::npos) << "the value is never logged";
  }
  // An empty key stands outside the loop because the search for the value in the log would fail
  // there: find("") returns 0, never npos.
  config.keys.creditsSigning.clear();
  EXPECT_EQ(fe::credits_signing_key(), fe::kBuiltInCreditsSigningKey);
}

}  // namespace
