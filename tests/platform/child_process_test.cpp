// Children over pipes: what crosses to them (arguments, environment, fds,
// signals), what comes back, and their end.
#include "platform/child_process.h"

#include <fcntl.h>
#include <csignal>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>

#include "tests/support/temp_dir.h"

namespace {

using namespace std::chrono_literals;

// With sh -c, the first operand after the script becomes $0, so the fixed "sh" fills that place
// and the entries of more arrive in the script as $1, $2 and so on.
platform::ChildSpawn shell(const std::string& script, std::vector<std::string> more = {}) {
  platform::ChildSpawn spawn;
  spawn.program = "/bin/sh";
  spawn.arguments = {"-c", script, "sh"};
  spawn.arguments.insert(spawn.arguments.end(), more.begin(), more.end());
  return spawn;
}

// Everything the child writes until it closes its output.
std::string all_output(platform::ChildProcess& child) {
  std::string out;
  // The deadline bounds a child that never closes its output: after ten seconds the loop hands
  // back what has come so far, so the caller's comparison fails instead of the run hanging.
  const auto until = std::chrono::steady_clock::now() + 10s;
  while (std::chrono::steady_clock::now() < until) {
    // Three answers steer the loop. No value means the output is closed and drained, zero means it
    // is open but idle, and any other count sizes the next read.
    const auto waiting = child.bytes_waiting();
    if (!waiting) break;
    if (*waiting == 0) {
      child.wait_readable(50ms);
      continue;
    }
    std::string chunk(*waiting, '\0');
    const long n = child.read_some(chunk.data(), chunk.size());
    if (n <= 0) break;
    // A read may deliver less than the buffer holds, so n bytes are appended rather than the whole
    // zero-filled chunk.
    out.append(chunk, 0, static_cast<std::size_t>(n));
  }
  return out;
}

TEST(ChildProcess, ArgumentsArriveAsGivenWithoutAShell) {
  platform::ChildProcess child;
  platform::ChildSpawn spawn;
  spawn.program = "/usr/bin/printf";
  // printf repeats its format for each further argument, so every argument comes back on a
  // bracketed line of its own. A shell in between would have turned $(echo no) into "no", expanded
  // the star, split the line at the semicolon and eaten the quotes.
  spawn.arguments = {"[%s]\n", "two words", "$(echo no)", ";", "*", "'q'"};
  ASSERT_EQ(child.start(spawn), platform::ChildStart::started);
  EXPECT_EQ(all_output(child), "[two words]\n[$(echo no)]\n[;]\n[*]\n['q']\n");
}

TEST(ChildProcess, InputReachesTheChildAndItsAnswerComesBack) {
  platform::ChildProcess child;
  platform::ChildSpawn spawn;
  spawn.program = "/bin/cat";
  ASSERT_EQ(child.start(spawn), platform::ChildStart::started);
  ASSERT_TRUE(child.write_all("ping", 4));
  child.wait_readable(5s);
  std::string got(4, '\0');
  std::size_t have = 0;
  // A pipe may hand over the four bytes in pieces, so the loop reads on from where the last piece
  // ended. An end of output or an error gives n <= 0 and stops the test.
  while (have < 4) {
    child.wait_readable(1s);
    const long n = child.read_some(got.data() + have, 4 - have);
    ASSERT_GT(n, 0);
    have += static_cast<std::size_t>(n);
  }
  EXPECT_EQ(got, "ping");
  // cat runs until its input ends, and that input is still open here, so the child must be alive
  // until terminate is called.
  EXPECT_TRUE(child.running());
  child.terminate();
  EXPECT_FALSE(child.running());
  EXPECT_FALSE(child.held());
}

TEST(ChildProcess, OnlyTheStandardFdsCrossAndErrorsGoToTheNullDevice) {
  // A descriptor opened this way survives exec, so unless start keeps it back it would show up as
  // a further number in the listing.
  const int stray = ::open("/dev/null", O_RDONLY);  // without close-on-exec
  ASSERT_GE(stray, 0);
  platform::ChildProcess child;
  // $$ is the shell's own process id, so ls lists the descriptors of the waiting shell and not its
  // own, which would include the folder it is reading. The word "lost" must be missing from the
  // output because descriptor 2 leads to the null device.
  ASSERT_EQ(child.start(shell("ls /proc/$$/fd; readlink /proc/$$/fd/2; echo lost >&2")), platform::ChildStart::started);
  EXPECT_EQ(all_output(child), "0\n1\n2\n/dev/null\n");
  ::close(stray);
}

TEST(ChildProcess, EnvironmentLosesOnlyTheRemovedNames) {
  qm::test::ScopedEnv keep("QM_CHILD_KEEP", "kept");
  qm::test::ScopedEnv drop("QM_CHILD_DROP", "secret");
  // This name begins with the removed one, so it would vanish too if names were compared by
  // prefix.
  qm::test::ScopedEnv prefix("QM_CHILD_DROPPED", "other");
  // ${NAME-unset} without a colon prints "unset" just for a variable that does not exist; one that
  // is set but empty would print as nothing.
  platform::ChildSpawn spawn = shell("echo \"${QM_CHILD_KEEP-unset} ${QM_CHILD_DROP-unset} ${QM_CHILD_DROPPED-unset}\"");
  spawn.removed_environment = {"QM_CHILD_DROP"};
  platform::ChildProcess child;
  ASSERT_EQ(child.start(spawn), platform::ChildStart::started);
  EXPECT_EQ(all_output(child), "kept unset other\n");
}

// The signal set of a /proc status line ("SigIgn:\t<hex>"), without the
// signals the C library keeps for itself (32 up to SIGRTMIN), which no
// program can hand on as default: a test runner may have them ignored.
std::uint64_t settable_signals(const std::string& output, const std::string& field) {
  const std::size_t at = output.find(field + ":\t");
  // A missing field yields all bits set, so a comparison with zero fails rather than passing on
  // output that never held the line.
  if (at == std::string::npos) return ~std::uint64_t{0};
  // The number starts after the field name, the colon and the tab, hence size + 2. Sixteen hex
  // digits hold the 64 signal bits.
  std::uint64_t set = std::stoull(output.substr(at + field.size() + 2, 16), nullptr, 16);
  // Signal n is bit n - 1. With glibc, where SIGRTMIN is 34, this clears bits 31 and 32 for
  // signals 32 and 33.
  for (int sig = 32; sig < SIGRTMIN; ++sig) set &= ~(std::uint64_t{1} << (sig - 1));
  return set;
}

TEST(ChildProcess, RunsInItsWorkingFolderWithDefaultSignals) {
  qm::test::TempDir dir;
  // Ignored signals and the blocked mask both survive exec, so the status grep reads about itself
  // shows what the child was started with.
  platform::ChildSpawn spawn = shell("pwd; exec grep -E '^Sig(Ign|Blk)' /proc/self/status");
  spawn.working_dir = dir.path().string();
  platform::ChildProcess child;
  ASSERT_EQ(child.start(spawn), platform::ChildStart::started);
  const std::string output = all_output(child);
  // The kernel reports a working folder with symbolic links resolved, so the expected path has to
  // be made canonical as well.
  EXPECT_EQ(output.substr(0, output.find('\n')), std::filesystem::canonical(dir.path()).string());
  EXPECT_EQ(settable_signals(output, "SigBlk"), 0u) << output;
  EXPECT_EQ(settable_signals(output, "SigIgn"), 0u) << output;
}

TEST(ChildProcess, MissingProgramOrFolderFailsWithTheSystemError) {
  platform::ChildProcess child;
  platform::ChildSpawn spawn;
  spawn.program = "/no/such/program";
  EXPECT_EQ(child.start(spawn), platform::ChildStart::spawn_failed);
  EXPECT_EQ(child.error(), ENOENT);
  EXPECT_FALSE(child.held());
  // The same object is started again after a failure. This time the program exists, so ENOENT
  // comes from the working folder.
  spawn.program = "/bin/true";
  spawn.working_dir = "/no/such/folder";
  EXPECT_EQ(child.start(spawn), platform::ChildStart::spawn_failed);
  EXPECT_EQ(child.error(), ENOENT);
}

TEST(ChildProcess, AnEndedChildIsNoticedAndItsClosedOutputReported) {
  platform::ChildProcess child;
  ASSERT_EQ(child.start(shell("exit 0")), platform::ChildStart::started);
  EXPECT_EQ(all_output(child), "");
  // An empty string could also come from the deadline in all_output; the missing value here shows
  // that the output really was closed.
  EXPECT_FALSE(child.bytes_waiting().has_value());
  // The output can close a moment before the process has ended, so running is polled for up to
  // five seconds (1000 times 5 ms).
  for (int i = 0; i < 1000 && child.running(); ++i) std::this_thread::sleep_for(5ms);
  EXPECT_FALSE(child.running());
  // Its input is gone too: a write fails instead of ending us.
  std::string big(1 << 20, 'x');
  // Writing to a pipe without a reader raises SIGPIPE, whose default action ends the process.
  // Getting false back shows that the signal did not do so here.
  EXPECT_FALSE(child.write_all(big.data(), big.size()));
}

TEST(ChildProcess, TerminateKillsWhatTheChildStartedInItsGroup) {
  platform::ChildProcess child;
  // The shell prints the process id of its background sleep, then stays in wait, so both processes
  // are alive when terminate is called.
  ASSERT_EQ(child.start(shell("sleep 30 & echo $!; wait")), platform::ChildStart::started);
  std::string line;
  // Reading goes on up to the newline, so that a process id delivered in two pieces is not parsed
  // half complete.
  while (line.find('\n') == std::string::npos) {
    child.wait_readable(1s);
    char c[64];
    const long n = child.read_some(c, sizeof c);
    ASSERT_GT(n, 0);
    line.append(c, static_cast<std::size_t>(n));
  }
  const int grandchild = std::stoi(line);
  child.terminate();
  bool gone = false;
  // The grandchild is not a child of this process and cannot be waited for, so its /proc entry is
  // polled for up to two seconds (200 times 10 ms).
  for (int i = 0; i < 200 && !gone; ++i) {
    std::string stat;
    if (FILE* f = std::fopen(("/proc/" + std::to_string(grandchild) + "/stat").c_str(), "r")) {
      char buffer[256] = {};
      std::fgets(buffer, sizeof buffer, f);
      std::fclose(f);
      stat = buffer;
    }
    // The state letter follows the name in parentheses. A zombie (Z) counts as gone: it is dead
    // and merely not yet collected by the process that inherited it. An empty string means the
    // entry has disappeared.
    gone = stat.empty() || stat.find(") Z") != std::string::npos;
    if (!gone) std::this_thread::sleep_for(10ms);
  }
  EXPECT_TRUE(gone);
}

TEST(ChildProcess, PipesMadeElsewhereCountAsAPeer) {
  int to_peer[2];
  int from_peer[2];
  ASSERT_EQ(::pipe2(to_peer, O_CLOEXEC), 0);
  ASSERT_EQ(::pipe2(from_peer, O_CLOEXEC), 0);
  // The peer gets the write end of one pipe and the read end of the other. The test keeps the
  // opposite ends, and those two are the ones it closes itself.
  platform::ChildProcess peer = platform::ChildProcess::over_pipes(to_peer[1], from_peer[0]);
  EXPECT_TRUE(peer.running());
  ASSERT_TRUE(peer.write_all("ab", 2));
  char got[2];
  ASSERT_EQ(::read(to_peer[0], got, 2), 2);
  EXPECT_EQ(std::string(got, 2), "ab");
  ASSERT_EQ(::write(from_peer[1], "xyz", 3), 3);
  EXPECT_EQ(peer.bytes_waiting(), std::optional<std::size_t>(3));
  ::close(from_peer[1]);
  char buffer[3];
  // Bytes written before the other side closed can still be read; bytes_waiting loses its value
  // once they are drained.
  EXPECT_EQ(peer.read_some(buffer, 3), 3);
  EXPECT_FALSE(peer.bytes_waiting().has_value());
  peer.terminate();
  EXPECT_FALSE(peer.running());
  ::close(to_peer[0]);
}

}  // namespace
