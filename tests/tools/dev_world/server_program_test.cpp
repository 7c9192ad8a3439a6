// The dev_world_server program as scripts start it: its listening line, a
// prompt clean exit on SIGTERM, the stdin lifeline, and clear errors.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tools/dev_world/accounts.h"
#include "tools/dev_world/world_generator.h"

// Runs the server executable as a child process and checks what a script would see of it: output
// lines, error text and exit status. ServerProcess owns the child and the parent's pipe ends. A
// test builds one, asserts started(), reads its output, then signals the child or closes its input
// and collects the status with wait_exit. The fixture generates one world for the whole suite,
// which the servers share, and gives each test a directory of its own.
extern char** environ;

namespace {

namespace dw = qm::dev_world;
using Clock = std::chrono::steady_clock;

// A started server with pipes on its standard streams.
class ServerProcess {
 public:
  explicit ServerProcess(const std::vector<std::string>& args) {
    int in[2], out[2], err[2];
    // Close-on-exec keeps the parent's pipe ends out of the child. A child that inherited the
    // write end of its own input would not see end of file after close_stdin. The dup2 actions
    // below make descriptors 0, 1 and 2 without that flag.
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    std::vector<std::string> all = {DEV_WORLD_SERVER_PATH};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // These pointers lead into the strings of `all`, so `all` must be complete before this loop
    // and outlive the spawn call.
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    // posix_spawn returns an error number instead of setting errno. Resetting to -1 makes
    // started() false and keeps the destructor from signalling anything.
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);
    // With the child's ends closed above, reads from the two output pipes reach end of file once
    // the child is gone.
    stdin_ = in[1];
    stdout_ = out[0];
    stderr_ = err[0];
  }
  ~ServerProcess() {
    // Once wait_exit has reaped the child, its process id may belong to another process, so it
    // must not be signalled again.
    if (pid_ > 0 && !exited_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    for (int fd : {stdin_, stdout_, stderr_})
      if (fd >= 0) ::close(fd);
  }
  // A copy would kill the same child and close the same descriptors a second time.
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  bool started() const { return pid_ > 0; }
  // The first line on standard output, waited for up to `deadline`.
  std::string first_line(std::chrono::milliseconds deadline) {
    const auto end = Clock::now() + deadline;
    std::string text;
    while (text.find('\n') == std::string::npos && Clock::now() < end) {
      pollfd fd{stdout_, POLLIN, 0};
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
      // The clamp is needed because poll takes a negative timeout as no limit. A timeout goes back
      // to the loop condition, which ends at the deadline.
      if (::poll(&fd, 1, static_cast<int>(std::max<long long>(left, 0))) <= 0) continue;
      // A read may take bytes beyond the newline, and they are dropped on return. A test that
      // wants the second line must call first_lines instead.
      char buffer[256];
      const ssize_t n = ::read(stdout_, buffer, sizeof buffer);
      if (n <= 0) break;
      text.append(buffer, static_cast<std::size_t>(n));
    }
    // Without a newline, find gives npos and the whole text is returned: "" from a closed, empty
    // pipe, or part of a line at the deadline.
    return text.substr(0, text.find('\n'));
  }
  // The first `count` lines on standard output, as many as came by `deadline`.
  std::vector<std::string> first_lines(std::size_t count, std::chrono::milliseconds deadline) {
    const auto end = Clock::now() + deadline;
    std::string text;
    const auto lines_in = [&] { return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')); };
    while (lines_in() < count && Clock::now() < end) {
      pollfd fd{stdout_, POLLIN, 0};
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
      if (::poll(&fd, 1, static_cast<int>(std::max<long long>(left, 0))) <= 0) continue;
      char buffer[256];
      const ssize_t n = ::read(stdout_, buffer, sizeof buffer);
      if (n <= 0) break;
      text.append(buffer, static_cast<std::size_t>(n));
    }
    std::vector<std::string> out;
    std::stringstream lines(text);
    // getline also yields a last piece that has no newline: "a\nb" with a count of 2 gives "a" and
    // "b", even if "b" was cut short.
    for (std::string line; out.size() < count && std::getline(lines, line);) out.push_back(line);
    return out;
  }
  // Reads to end of file, so it blocks while the child keeps its standard error open. Call it
  // after wait_exit has returned a status.
  std::string all_stderr() {
    std::string text;
    char buffer[512];
    ssize_t n;
    while ((n = ::read(stderr_, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(n));
    return text;
  }
  // Needs a started child that has not been reaped: with a process id of -1, kill addresses every
  // process the caller may signal.
  void signal(int number) { ::kill(pid_, number); }
  void close_stdin() {
    ::close(stdin_);
    // Keeps the destructor from closing a descriptor number that may have been reused.
    stdin_ = -1;
  }
  // The exit status once the process has ended, or -1 past the deadline.
  int wait_exit(std::chrono::milliseconds deadline) {
    const auto end = Clock::now() + deadline;
    for (;;) {
      int status = 0;
      // WNOHANG makes this return 0 while the child runs, so the loop looks every 5 ms and once
      // even with a zero deadline.
      const pid_t done = ::waitpid(pid_, &status, WNOHANG);
      if (done == pid_) {
        exited_ = true;
        // Death by a signal gives 128 plus its number, as shells report it: SIGKILL (9) gives 137,
        // which cannot pass for a clean 0.
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      if (Clock::now() >= end) return -1;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }

 private:
  pid_t pid_ = -1;
  bool exited_ = false;
  int stdin_ = -1;
  int stdout_ = -1;
  int stderr_ = -1;
};

class DevServerProgram : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    world_dir_ = new qm::test::TempDir();
    dw::generate_demo_world(world_dir_->path(), 9);
  }
  static void TearDownTestSuite() {
    delete world_dir_;
    world_dir_ = nullptr;
  }
  // Port 0 lets the system pick free ports, so servers do not collide. The extra arguments come
  // last, so a case can repeat an option with a bad value.
  std::vector<std::string> serving(std::vector<std::string> extra = {}) const {
    std::vector<std::string> args = {"--world", world_dir_->path().string(), "--login-port", "0", "--game-port", "0",
                                     "--udp-port", "0"};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
  }
  // The whole line must match, and each port must begin with 1 to 9, so a server that printed the
  // requested 0 would fail.
  static bool listening_line(const std::string& line) {
    static const std::regex pattern(
        R"(dev_world_server: listening on 127\.0\.0\.1:[1-9][0-9]* \(login\) and :[1-9][0-9]* \(game\), UDP :[1-9][0-9]* \(udp\))");
    return std::regex_match(line, pattern);
  }

  static qm::test::TempDir* world_dir_;
  qm::test::TempDir dir;
};

qm::test::TempDir* DevServerProgram::world_dir_ = nullptr;

TEST_F(DevServerProgram, ListensThenExitsCleanlyOnSigtermAndSigint) {
  for (const int number : {SIGTERM, SIGINT}) {
    // The signal number in the name gives each round its own record, so the second cannot pass on
    // lines left by the first.
    const auto record = dir.path() / ("record-" + std::to_string(number) + ".txt");
    ServerProcess server(serving({"--record", record.string(), "--light-level", "2"}));
    ASSERT_TRUE(server.started());
    const std::string line = server.first_line(std::chrono::seconds(10));
    EXPECT_TRUE(listening_line(line)) << line;
    server.signal(number);
    EXPECT_EQ(server.wait_exit(std::chrono::seconds(2)), 0) << "signal " << number;
    std::ifstream file(record);
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_EQ(text.str().rfind("listening login 127.0.0.1:", 0), 0u) << text.str();
  }
}

TEST_F(DevServerProgram, NamesTheKillReplayServiceAfterTheListeningLine) {
  ServerProcess server(serving());
  ASSERT_TRUE(server.started());
  const std::vector<std::string> lines = server.first_lines(2, std::chrono::seconds(10));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(listening_line(lines[0])) << lines[0];
  static const std::regex kKillReplays(R"(dev_world_server: kill replays on http://127\.0\.0\.1:[1-9][0-9]*)");
  EXPECT_TRUE(std::regex_match(lines[1], kKillReplays)) << lines[1];
  server.signal(SIGTERM);
  EXPECT_EQ(server.wait_exit(std::chrono::seconds(2)), 0);
}

TEST_F(DevServerProgram, EndsWhenStandardInputEndsWithTheLifeline) {
  ServerProcess server(serving({"--stdin-lifeline"}));
  ASSERT_TRUE(server.started());
  EXPECT_TRUE(listening_line(server.first_line(std::chrono::seconds(10))));
  // Here -1 is the wanted result: the child is still running after 300 ms.
  EXPECT_EQ(server.wait_exit(std::chrono::milliseconds(300)), -1) << "serves while the input stays open";
  server.close_stdin();
  EXPECT_EQ(server.wait_exit(std::chrono::seconds(2)), 0);
}

TEST_F(DevServerProgram, BadStartsFailWithAClearMessage) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const Case cases[] = {
      {{"--login-port", "0"}, "--world DIR is required"},
      {{"--world", (world_dir_->path() / "missing").string()}, "missing\" not found"},
      {serving({"--host", "0.0.0.0"}), "not on \"0.0.0.0\""},
      {serving({"--login-port", "70000"}), "--login-port takes a port"},
      {serving({"--kill-replay-port", "x"}), "--kill-replay-port takes a port"},
      {serving({"--light-level", "7"}), "--light-level takes 1 (day) or 2 (night)"},
      {serving({"--fast"}), "--fast"},
      {serving({"--crowd", "401"}), "--crowd takes a number of characters from 0 to 400, not \"401\""},
      {serving({"--crowd", "-5"}), "--crowd takes a number of characters from 0 to 400"},
      {serving({"--crowd", "many"}), "not \"many\""},
      {serving({"--game-master", "dana"}), "--game-master names no demo account: \"dana\""},
  };
  for (const Case& c : cases) {
    ServerProcess server(c.args);
    ASSERT_TRUE(server.started());
    // The exit comes first: it ends the streams, so all_stderr returns and first_line gets "" at
    // once instead of waiting its second.
    EXPECT_EQ(server.wait_exit(std::chrono::seconds(10)), 1) << c.message;
    const std::string errors = server.all_stderr();
    EXPECT_NE(errors.find(c.message), std::string::npos) << errors;
    EXPECT_EQ(server.first_line(std::chrono::seconds(1)), "") << "no listening line";
  }
}

// Cora logs in with her password and enters as the game master, unless the
// server is started with another or with nobody.
TEST_F(DevServerProgram, CoraIsTheGeneratedWorldsGameMasterUnlessToldOtherwise) {
  const dw::AccountBook book = dw::AccountBook::load(world_dir_->path());
  EXPECT_EQ(book.check("cora", std::string("cora") + dw::kDefaultPasswordSuffix), dw::AccountCheck::ok);
  ASSERT_NE(book.character_of("cora"), nullptr);
  EXPECT_TRUE(book.character_of("cora")->game_master);
  EXPECT_FALSE(book.character_of("alba")->game_master);
  // Both values must be accepted: the server has to reach its listening line and still stop with
  // status 0.
  for (const char* name : {"alba", "none"}) {
    ServerProcess server(serving({"--game-master", name}));
    ASSERT_TRUE(server.started());
    EXPECT_TRUE(listening_line(server.first_line(std::chrono::seconds(10)))) << name;
    server.signal(SIGTERM);
    EXPECT_EQ(server.wait_exit(std::chrono::seconds(10)), 0) << name;
  }
}

}  // namespace
