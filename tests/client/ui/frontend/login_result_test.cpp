#include "client/ui/frontend/login_result.h"

#include <gtest/gtest.h>

#include <string>

namespace {

namespace fe = qm::client::frontend;

std::string or_dash(const char* s) { return s == nullptr ? "-" : s; }

TEST(LoginResultTest, ProceedTable) {
  struct Case {
    const char* pair;
    int mode;
  };
  const Case cases[] = {
      {"6C", 15}, {"6M", 15}, {"6B", 0},  {"01", 7},  {"11", 8},  {"5P", 8}, {"5Q", 8},
      {"22", 11}, {"28", 11}, {"33", 10}, {"47", 10}, {"3A", 10}, {"7H", 0}, {"8W", 0},
      {"", 0},    {"x", 0},
  };
  for (const Case& c : cases) {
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
  for (char c : std::string("47ABNQXYZPS")) EXPECT_FALSE(fe::is_error_code(c)) << c;
  EXPECT_FALSE(fe::is_error_code('\0'));
}

}  // namespace
