// Test invites against a loopback server: each answer's event, gate and
// stored files, the toasts on a change, the request body and the poll.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "launcher/app/app_texts.h"
#include "launcher/app/test_invites.h"
#include "launcher/update/launcher_state.h"
#include "launcher/update/system_seams.h"
#include "tests/launcher/bridge_recorder.h"
#include "tests/launcher/launcher_fixture.h"
#include "tests/launcher/launcher_test_util.h"
#include "tests/support/launcher_update_server.h"

namespace qm::launcher {
namespace {

using qm::test::read_file;
using qm::test::write_file;
using Strings = std::vector<std::string>;

std::string result(const char* status, bool allow) {
  return std::string("{\"event\":\"testInviteResult\",\"status\":\"") + status + "\",\"allow\":" +
         (allow ? "true" : "false") + "}";
}

class TestInvites : public qm::test::LauncherFolderTest {
 protected:
  TestInvites() {
    reset_invite_state();
    LauncherConfig& config = launcher_config();
    launcher_config_defaults(config);
    config.host = "127.0.0.1";
    config.port = server_.port();
  }
  ~TestInvites() override {
    reset_invite_state();
    launcher_config_defaults(launcher_config());
  }

  std::string ask(int status, const std::string& body, const std::string& account = "acc") {
    server_.set_status("/api/test_invite", status, body);
    rec_.clear();
    request_test_invite_now(account, "", false);
    const Strings events = rec_.events();
    return events.empty() ? std::string() : events.back();
  }

  qm::test::LauncherUpdateServer server_;
  qm::test::BridgeRecorder rec_;
};

TEST_F(TestInvites, EachAnswerSetsTheGateAndTellsThePage) {
  struct Case {
    int status;
    const char* body;
    std::string event;
    bool allowed;
    bool pending;
  };
  const Case cases[] = {
      {200, R"({"status":"open"})", result("open", true), true, false},
      {200, R"({"status":"approved"})", result("approved", true), true, false},
      {200, R"({"status":"pending"})", result("pending", false), false, true},
      {200, R"({"status":"declined"})", result("declined", false), false, false},
      {200, R"({"other":1})", result("none", false), false, false},
      {200, R"({"status":"weird"})", result("weird", false), false, false},
      {401, "", result("badauth", false), false, false},
      {403, "", result("badauth", false), false, false},
      {429, "", result("ratelimited", false), false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    reset_invite_state();
    EXPECT_EQ(ask(c.status, c.body), c.event);
    EXPECT_EQ(invite_entry_allowed.load(), c.allowed);
    EXPECT_EQ(invite_pending.load(), c.pending);
    EXPECT_TRUE(invite_answered.load());
  }
}

TEST_F(TestInvites, OtherStatusesAreOfflineAndKeepADefinitiveAnswer) {
  for (int status : {500, 404, 302}) {
    reset_invite_state();
    EXPECT_EQ(ask(status, ""), result("offline", true)) << status;
    EXPECT_FALSE(invite_answered.load());
  }
  EXPECT_EQ(ask(403, ""), result("badauth", false));
  EXPECT_EQ(ask(500, ""), result("offline", false));
  launcher_config().port = 1;  // nothing listens
  rec_.clear();
  request_test_invite_now("acc", "", false);
  EXPECT_EQ(rec_.events(), Strings{result("offline", false)});
  EXPECT_FALSE(invite_entry_allowed.load());
}

TEST_F(TestInvites, ServerTextIsEscapedInTheEvent) {
  EXPECT_EQ(ask(200, "{\"status\":\"a\\\\b\tc}\"}"), "{\"event\":\"testInviteResult\",\"status\":\"a\\\\\\\\b\\tc}\",\"allow\":false}");
}

TEST_F(TestInvites, FilesAreStoredForPendingAndApprovedOnly) {
  ask(200, R"({"status":"open","token":"T1"})", "opener");
  EXPECT_FALSE(std::filesystem::exists(at("cache/test_invite.txt")));
  EXPECT_EQ(read_file(at("cache/test_invite_token.txt")), "T1");
  ask(200, R"({"status":"pending","token":""})", "waiter");
  EXPECT_EQ(read_file(at("cache/test_invite.txt")), "waiter");
  EXPECT_EQ(read_file(at("cache/test_invite_token.txt")), "T1");
  EXPECT_EQ(read_invite_account(), "waiter");
  write_file(at("cache/test_invite.txt"), "line one\r\nline two");
  EXPECT_EQ(read_invite_account(), "line one");
}

TEST_F(TestInvites, RequestBodyMembersAndEscaping) {
  EXPECT_EQ(invite_request_body("", "", "", false), "{\"account\":\"\",\"request\":false}");
  EXPECT_EQ(invite_request_body("a\"b\tc\\", "tok", "pw", true),
            "{\"account\":\"a\\\"bc\\\\\",\"token\":\"tok\",\"password\":\"pw\",\"request\":true}");
  write_file(at("cache/test_invite_token.txt"), "stored");
  server_.set_status("/api/test_invite", 200, "{}");
  request_test_invite_now("me", "secret", true);
  EXPECT_EQ(server_.last_post_body(), "{\"account\":\"me\",\"token\":\"stored\",\"password\":\"secret\",\"request\":true}");
}

TEST_F(TestInvites, ToastsOnlyOnAChangeToApprovedOrDeclined) {
  ask(200, R"({"status":"pending"})");
  EXPECT_TRUE(rec_.toasts().empty());  // the first answer never shows one
  ask(200, R"({"status":"approved"})");
  ASSERT_EQ(rec_.toasts().size(), 1u);
  EXPECT_EQ(rec_.toasts()[0].title, texts::kInviteToastTitle);
  EXPECT_EQ(rec_.toasts()[0].body, texts::kInviteApprovedText);
  EXPECT_FALSE(rec_.toasts()[0].is_error);
  ask(200, R"({"status":"approved"})");
  EXPECT_TRUE(rec_.toasts().empty());
  ask(200, R"({"status":"declined"})");
  ASSERT_EQ(rec_.toasts().size(), 1u);
  EXPECT_EQ(rec_.toasts()[0].body, texts::kInviteDeclinedText);
  EXPECT_TRUE(rec_.toasts()[0].is_error);
}

TEST_F(TestInvites, PollWaits3SecondsWhilePendingElse30AndNeedsAnAccount) {
  uint64_t slept = 0;
  uint64_t stop_after = 0;
  set_sleep_hook([&](uint32_t ms) {
    slept += ms;
    // Stops during the second cycle's first wait, so one cycle completes.
    if (slept > stop_after) invite_polling.store(false);
  });
  write_file(at("cache/test_invite.txt"), "acc");
  server_.set_status("/api/test_invite", 200, R"({"status":"approved"})");

  invite_pending.store(true);
  invite_polling.store(true);
  stop_after = 3000;
  invite_poll_loop();
  EXPECT_EQ(slept, 4000u);
  EXPECT_EQ(rec_.worker_kinds(), Strings{"invite"});
  rec_.run_workers("invite");
  EXPECT_TRUE(invite_entry_allowed.load());
  EXPECT_FALSE(invite_pending.load());

  slept = 0;
  stop_after = 30000;
  invite_polling.store(true);
  invite_poll_loop();
  EXPECT_EQ(slept, 31000u);
  EXPECT_EQ(rec_.worker_kinds(), Strings{"invite"});

  // No stored account: a cycle sends nothing.
  std::filesystem::remove(at("cache/test_invite.txt"));
  rec_.clear();
  slept = 0;
  invite_polling.store(true);
  invite_poll_loop();
  EXPECT_TRUE(rec_.worker_kinds().empty());
}

TEST_F(TestInvites, PollStartsOncePerProcess) {
  start_invite_poll_once();
  start_invite_poll_once();
  EXPECT_EQ(rec_.worker_kinds(), Strings{"invite-poll"});
  invite_polling.store(false);
}

}  // namespace
}  // namespace qm::launcher
