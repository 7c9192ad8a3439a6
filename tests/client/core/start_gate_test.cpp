/*
 * Sets the start-token environment variable to several values and checks which one opens the gate,
 * then reads launch switches out of literal command lines. The gate reads its value from the
 * environment, so each row holds its own scoped setting during the check. The switch tests pass
 * their text in directly and need no set-up.
 */
#include "client/core/start_gate.h"

#include <gtest/gtest.h>

#include <string>

#include "common/start_token.h"
#include "tests/support/temp_dir.h"

namespace {

using qm::client::read_switch;

TEST(StartGate, OpensOnlyForTheExactToken) {
  const std::string token = qm::common::kStartToken;
  std::string lower = token;
  // std::tolower is undefined for negative values other than EOF, so each char goes through
  // unsigned char first.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const struct {
    const char* label;
    std::optional<std::string> value;
    bool opens;
  } cases[] = {
      {"unset", std::nullopt, false},
      {"empty", std::string(), false},
      {"other letter case", lower, false},
      {"token and one more character", token + "x", false},
      {"token cut short", token.substr(0, 25), false},
      {"very long", std::string(200, 'a'), false},
      {"exact token", token, true},
  };
  for (const auto& c : cases) {
    qm::test::ScopedEnv env(qm::common::kStartTokenVariable, c.value);
    EXPECT_EQ(qm::client::check_start_gate(), c.opens) << c.label;
  }
}

TEST(LaunchSwitches, ReadsTheFirstNonEmptyValueCutAtItsLimit) {
  // Space and tab both end a value, a name is found even inside a longer word, and an empty value
  // gives nullopt. With limit 23, a to z and 1234 is cut after w.
  const struct {
    const char* command_line;
    const char* name;
    std::size_t limit;
    std::optional<std::string> expected;
  } cases[] = {
      {"--enter-map=vuzariv other", "--enter-map=", 23, "vuzariv"},
      {"--enter-map=vuzariv\tother", "--enter-map=", 23, "vuzariv"},
      {"--enter-map=abcdefghijklmnopqrstuvwxyz1234", "--enter-map=", 23, "abcdefghijklmnopqrstuvw"},
      {"--server= --enter-map=x", "--server=", 31, std::nullopt},
      {"--server=", "--server=", 31, std::nullopt},
      {"--server=0123456789012345678901234567890123456789", "--server=", 31,
       "0123456789012345678901234567890"},
      {"--server=first --server=second", "--server=", 31, "first"},
      {"-- server=x", "--server=", 31, std::nullopt},
      {"x--spectate-map=arena1", "--spectate-map=", 23, "arena1"},
      {"", "--enter-map=", 23, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(read_switch(c.command_line, c.name, c.limit), c.expected) << c.command_line;
  }
}

TEST(LaunchSwitches, ReadsAllThreeIndependently) {
  const auto switches = qm::client::read_launch_switches(
      "--spectate-map=arena --server=play.example --enter-map=town");
  EXPECT_EQ(switches.enter_map, "town");
  EXPECT_EQ(switches.spectate_map, "arena");
  EXPECT_EQ(switches.server, "play.example");
}

}  // namespace
