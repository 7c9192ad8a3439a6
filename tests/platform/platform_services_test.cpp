/*
 * Checks small platform services one by one: message boxes routed to a callback, environment
 * variables, the program's own path and the limit on open files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/environment.h"
#include "platform/executable_path.h"
#include "platform/file_limit.h"
#include "platform/message_box.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(MessageBox, ReachesTheInstalledSink) {
  std::string caption;
  std::string text;
  // The callback captures two locals by reference, so it has to be uninstalled before they go out
  // of scope. It copies the views into strings, which stay valid after the call.
  platform::set_message_box_sink([&](std::string_view c, std::string_view t) {
    caption = c;
    text = t;
  });
  EXPECT_EQ(platform::message_box("ERROR", "Failed to create window!"), 1);
  platform::set_message_box_sink(nullptr);
  EXPECT_EQ(caption, "ERROR");
  EXPECT_EQ(text, "Failed to create window!");
}

TEST(Environment, SetReadAndUnset) {
  qm::test::ScopedEnv scope("QM_PLATFORM_TEST_VAR", std::nullopt);
  EXPECT_FALSE(platform::get_env("QM_PLATFORM_TEST_VAR"));
  ASSERT_TRUE(platform::set_env("QM_PLATFORM_TEST_VAR", ""));
  // A variable set to "" must still be reported as present, distinct from the unset state checked
  // above.
  ASSERT_TRUE(platform::get_env("QM_PLATFORM_TEST_VAR"));
  EXPECT_EQ(*platform::get_env("QM_PLATFORM_TEST_VAR"), "");
}

TEST(ExecutablePath, NamesThisProgram) {
  const auto path = platform::executable_path();
  ASSERT_FALSE(path.empty());
  EXPECT_TRUE(std::filesystem::exists(path));
  EXPECT_EQ(path.filename(), "platform_tests");
}

TEST(FileLimit, RaisesToTheClientsNeed) {
  EXPECT_TRUE(platform::raise_open_file_limit(1024));
  EXPECT_FALSE(platform::raise_open_file_limit(0));
}

}  // namespace
