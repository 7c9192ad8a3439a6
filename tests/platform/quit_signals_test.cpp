// Termination signals only set the flag the run loop reads, once; a second one
// ends the process, and removing the handlers puts the old ones back.
#include "platform/quit_signals.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>

namespace {

// The flag belongs to the whole process, so it is cleared on both sides of each test. The handlers
// are removed first, so that they cannot set it again after the last clearing.
struct QuitSignals : ::testing::Test {
  void SetUp() override { platform::clear_quit_signal(); }
  void TearDown() override {
    platform::remove_quit_signal_handlers();
    platform::clear_quit_signal();
  }
};

TEST_F(QuitSignals, EachSignalSetsTheFlagInsteadOfEndingTheProcess) {
  for (int signal_number : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal_number);
    ASSERT_TRUE(platform::install_quit_signal_handlers());
    EXPECT_EQ(platform::quit_signal_received(), 0);
    // raise returns after the handler has run in this thread, so the flag can be read straight
    // away without waiting.
    ASSERT_EQ(::raise(signal_number), 0);
    EXPECT_EQ(platform::quit_signal_received(), signal_number);
    // Clearing and removing in each round lets the next signal count as a first one; a second one
    // would end the test process.
    platform::clear_quit_signal();
    platform::remove_quit_signal_handlers();
  }
  EXPECT_STREQ(platform::quit_signal_name(SIGTERM), "SIGTERM");
  EXPECT_STREQ(platform::quit_signal_name(SIGINT), "SIGINT");
  EXPECT_STREQ(platform::quit_signal_name(SIGHUP), "SIGHUP");
  EXPECT_STREQ(platform::quit_signal_name(SIGUSR1), "signal");
}

void other_handler(int) {}

TEST_F(QuitSignals, RemovingPutsTheEarlierHandlersBack) {
  struct sigaction mine {};
  mine.sa_handler = other_handler;
  sigemptyset(&mine.sa_mask);
  struct sigaction before {};
  ASSERT_EQ(::sigaction(SIGHUP, &mine, &before), 0);
  ASSERT_TRUE(platform::install_quit_signal_handlers());
  // If the second call saved the current handlers again, it would record its own as the earlier
  // ones, and removal could no longer bring back other_handler.
  ASSERT_TRUE(platform::install_quit_signal_handlers()) << "installing twice keeps the first saved set";
  platform::remove_quit_signal_handlers();
  struct sigaction now {};
  ASSERT_EQ(::sigaction(SIGHUP, nullptr, &now), 0);
  EXPECT_EQ(now.sa_handler, &other_handler);
  ::sigaction(SIGHUP, &before, nullptr);
}

// A real SIGTERM from another process: the child sees the flag, does its
// orderly end and exits 0; a second SIGTERM kills a child that hangs.
TEST_F(QuitSignals, SignalFromOutsideReachesTheFlagAndASecondOneKills) {
  for (const bool hangs : {false, true}) {
    SCOPED_TRACE(hangs ? "hangs after the first" : "orderly end");
    int to_parent[2];
    ASSERT_EQ(::pipe(to_parent), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(to_parent[0]);
      // The handlers go in before the ready byte is sent. The parent waits for that byte, so its
      // SIGTERM cannot arrive while the default action would still kill the child.
      platform::install_quit_signal_handlers();
      (void)!::write(to_parent[1], "r", 1);
      while (platform::quit_signal_received() == 0) ::usleep(1000);
      const char report = platform::quit_signal_received() == SIGTERM ? 'T' : '?';
      (void)!::write(to_parent[1], &report, 1);
      if (hangs) {
        // pause returns whenever a handler has run, so it sits in an endless loop that just a
        // fatal signal can end.
        for (;;) ::pause();
      }
      ::_exit(0);
    }
    ::close(to_parent[1]);
    // Whatever fails below, no child is left behind.
    struct Reaper {
      pid_t pid;
      ~Reaper() {
        if (pid <= 0) return;
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
      }
    } reaper{child};
    // poll limits each wait to five seconds, so a child that never reports fails the test instead
    // of blocking it in read.
    auto read_one = [&](char& out) {
      pollfd p{to_parent[0], POLLIN, 0};
      return ::poll(&p, 1, 5000) == 1 && ::read(to_parent[0], &out, 1) == 1;
    };
    char ready = 0;
    ASSERT_TRUE(read_one(ready));
    ASSERT_EQ(::kill(child, SIGTERM), 0);
    char report = 0;
    EXPECT_TRUE(read_one(report));
    EXPECT_EQ(report, 'T');
    if (hangs) {
      // The second signal is sent after the report was read, so the first is known to have been
      // handled; two sent back to back could merge into one pending signal.
      ASSERT_EQ(::kill(child, SIGTERM), 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The child has been collected and its process id may be reused, so zero tells the reaper
    // neither to kill nor to wait.
    reaper.pid = 0;
    if (hangs) {
      // The status must show death by SIGTERM itself; a handler that called exit would show up as
      // a normal end.
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
    } else {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    ::close(to_parent[0]);
  }
}

}  // namespace
