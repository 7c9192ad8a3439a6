// The translator child: started once and reused, its settings value, what it
// inherits, its end with the client, and whole frames over its pipes.
#include "client/translation/translator_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "client/assets/install_layout.h"
#include "client/translation/translator_client.h"
#include "platform/executable_path.h"
#include "tests/client/translation/translator_test_home.h"
#include "tests/support/log_repeats.h"

namespace {

using qm::test::TranslatorTestHome;
using qm::test::VirtualTiming;

// Read one request, answer it with the same id, start over. The stub therefore keeps running and
// can serve any number of requests.
constexpr char kEchoScript[] = R"([{"read":true},{"send":{"id":"$id","success":true}},{"repeat":true}])";

TEST(TranslatorProcess, RunningTranslatorIsReusedWithoutTouchingSettingsOrPipes) {
  TranslatorTestHome home;
  home.script(kEchoScript);
  ASSERT_TRUE(chat_translator::start_process(QM_STUB_TRANSLATOR));
  // A reference to the live process record, so the later checks see its current state, while pid
  // and output are copies from before the second start.
  const platform::ChildProcess& child = chat_translator::current_process().child;
  const int pid = child.pid();
  const int output = child.output_fd();
  ASSERT_TRUE(std::filesystem::exists(home.settings_file()));
  // A start that really launched a program would write this file again. Its absence after the
  // second call shows that the launch path was not taken.
  std::filesystem::remove(home.settings_file());

  ASSERT_TRUE(chat_translator::start_process(QM_STUB_TRANSLATOR));
  EXPECT_EQ(child.pid(), pid);
  EXPECT_EQ(child.output_fd(), output);
  EXPECT_FALSE(std::filesystem::exists(home.settings_file()));
  EXPECT_EQ(qm::test::count_logged(home.log_text(), "[chat translate] Glossmill arranco (pid " + std::to_string(pid) + ")"),
            1u);
}

// An existing cpu_cores is respected even when its value is empty. A missing one goes at the end
// of [General], before the blank line that separates the next section. The same key under [other]
// does not count, so there a new [General] is appended.
TEST(TranslatorProcess, CpuCoresIsAddedAsOneAndOtherwiseLeftAlone) {
  const struct {
    const char* before;  // nullptr: no file
    const char* after;
  } cases[] = {
      {nullptr, "[General]\ncpu_cores=1\n"},
      {"[General]\ncpu_cores=6\nworkspace=128\n", "[General]\ncpu_cores=6\nworkspace=128\n"},
      {"[General]\ncpu_cores=\n", "[General]\ncpu_cores=\n"},
      {"[General]\nsplit=2\n\n[newrepos]\na=b\n", "[General]\nsplit=2\ncpu_cores=1\n\n[newrepos]\na=b\n"},
      {"; written by hand\n[other]\ncpu_cores=9\n", "; written by hand\n[other]\ncpu_cores=9\n\n[General]\ncpu_cores=1\n"},
  };
  for (const auto& c : cases) {
    // A new home for each case, so the nullptr case really begins without a settings file.
    TranslatorTestHome home;
    if (c.before != nullptr) TranslatorTestHome::write(home.settings_file(), c.before);
    chat_translator::ensure_cpu_cores();
    EXPECT_EQ(TranslatorTestHome::read(home.settings_file()), c.after) << (c.before ? c.before : "(none)");
  }
}

TEST(TranslatorProcess, StartingWritesCpuCoresBeforeTheTranslatorRuns) {
  TranslatorTestHome home;
  home.script(kEchoScript);
  ASSERT_TRUE(chat_translator::start_process(QM_STUB_TRANSLATOR));
  // Read straight after start_process returns, without waiting, so the file must have been written
  // by the client during the start.
  EXPECT_EQ(TranslatorTestHome::read(home.settings_file()), "[General]\ncpu_cores=1\n");
}

TEST(TranslatorProcess, ChildGetsItsPipesTheNullDeviceAndNoStartToken) {
  TranslatorTestHome home;
  qm::test::ScopedEnv token("QMVRN_LAUNCH", "secret-token");
  // An fd of ours without close-on-exec must still not reach the child.
  const int stray = ::open("/dev/null", O_RDONLY);
  ASSERT_GE(stray, 0);
  // The steps run in order and args.txt is written last. Waiting for that one file is therefore
  // enough before reading the other three.
  home.script(R"([{"env":["QMVRN_LAUNCH",")" + home.at("env.txt").string() + R"("]},{"fds":")" +
              home.at("fds.txt").string() + R"("},{"cwd":")" + home.at("cwd.txt").string() + R"("},{"args":")" +
              home.at("args.txt").string() + R"("}])");
  ASSERT_TRUE(chat_translator::start_process(QM_STUB_TRANSLATOR));
  const int pid = chat_translator::current_process().child.pid();
  EXPECT_EQ(TranslatorTestHome::wait_for_file(home.at("args.txt")), "-p\n");
  EXPECT_EQ(TranslatorTestHome::read(home.at("env.txt")), "<unset>");
  // Just the three standard descriptors. The stray one opened above would appear as a further
  // number if the child had inherited it.
  EXPECT_EQ(TranslatorTestHome::read(home.at("fds.txt")), "0\n1\n2\n");
  // The child runs in the folder of its own program, not in the client's working directory.
  EXPECT_EQ(TranslatorTestHome::read(home.at("cwd.txt")),
            std::filesystem::path(QM_STUB_TRANSLATOR).parent_path().string());
  EXPECT_EQ(std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/fd/2").string(), "/dev/null");
  ::close(stray);
}

TEST(TranslatorProcess, MissingProgramIsReportedWithItsErrorCode) {
  TranslatorTestHome home;
  EXPECT_FALSE(chat_translator::start_process(home.at("no-such-translator")));
  // Error 2 is ENOENT, so the cause of the failed start reaches the parent although it concerns
  // the child's program.
  EXPECT_NE(home.log_text().find("[chat translate] Glossmill no arranco (error 2)"), std::string::npos);
  EXPECT_FALSE(chat_translator::current_process().child.held());
}

TEST(TranslatorProcess, KilledTranslatorIsReplacedSilently) {
  TranslatorTestHome home;
  home.script(kEchoScript);
  nlohmann::json reply;
  // No start_process call comes first: the request starts the translator by itself, and the second
  // request below relies on the same behaviour to replace it.
  ASSERT_EQ(chat_translator::request("ListModels", nlohmann::json::object(), 5, reply), chat_translator::kRequestAnswered);
  const int first = chat_translator::current_process().child.pid();
  ASSERT_EQ(::kill(first, SIGKILL), 0);
  // Until the system has ended it, it may still count as running.
  for (int i = 0; i < 1000 && ::kill(first, 0) == 0; ++i) {
    // Signal 0 still succeeds for a process that has ended but has not been reaped, so the state
    // in /proc is checked too. It follows the name in parentheses, hence ") Z" for a zombie. The
    // loop is limited to 1000 rounds of 2 ms, about two seconds.
    std::string stat = TranslatorTestHome::read("/proc/" + std::to_string(first) + "/stat");
    if (stat.find(") Z") != std::string::npos) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_EQ(chat_translator::request("ListModels", nlohmann::json::object(), 5, reply), chat_translator::kRequestAnswered);
  EXPECT_NE(chat_translator::current_process().child.pid(), first);
  // A replacement after a kill is neither logged as a failed start nor shown to the player as a
  // status line.
  EXPECT_EQ(home.log_text().find("no arranco"), std::string::npos);
  EXPECT_TRUE(TranslatorTestHome::status_lines().empty());
}

// The client (here a forked parent) dies by SIGKILL: its translator must go
// with it. A subreaper in between gets the orphaned translator and reports
// whether it ended within a second.
TEST(TranslatorProcess, TranslatorEndsWhenTheClientIsKilled) {
  TranslatorTestHome home;
  home.script(kEchoScript);
  // Three generations: the test, the watcher and the client, which starts the translator. The
  // forked processes leave through _exit or a signal, so they never run the destructor of home or
  // the rest of the test program.
  const pid_t watcher = ::fork();
  ASSERT_GE(watcher, 0);
  if (watcher == 0) {
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
    // Carries the translator's pid to the watcher, which needs it because the translator is its
    // grandchild.
    int report[2];
    if (::pipe(report) != 0) ::_exit(10);
    const pid_t client = ::fork();
    if (client == 0) {
      ::close(report[0]);
      const bool started = chat_translator::start_process(QM_STUB_TRANSLATOR);
      const int pid = started ? chat_translator::current_process().child.pid() : -1;
      // The pid is sent even when the start failed, as -1, so the watcher gets an answer instead
      // of waiting for one.
      [[maybe_unused]] const ssize_t n = ::write(report[1], &pid, sizeof pid);
      for (;;) ::pause();
    }
    ::close(report[1]);
    int translator = -1;
    // The watcher has closed its own write end, so a client that dies early gives end of file
    // here. A short read, a failed fork and a pid of -1 all lead to exit code 11.
    if (client < 0 || ::read(report[0], &translator, sizeof translator) != sizeof translator || translator <= 0) {
      ::_exit(11);
    }
    ::kill(client, SIGKILL);
    ::waitpid(client, nullptr, 0);
    // 100 rounds of 10 ms make up the second. waitpid works on the translator because the client
    // has been reaped by now and its orphan has passed to the watcher as subreaper; without that
    // role the call would fail with no such child.
    for (int i = 0; i < 100; ++i) {
      if (::waitpid(translator, nullptr, WNOHANG) == translator) ::_exit(0);
      ::usleep(10000);
    }
    ::kill(translator, SIGKILL);
    ::_exit(12);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(watcher, &status, 0), watcher);
  // WEXITSTATUS has meaning only after a normal exit, so a watcher ended by a signal must fail
  // here first.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "10/11: no translator started, 12: it outlived the client";
}

// Frames over plain pipes, with the test on the translator's side.
class FramePipes : public ::testing::Test {
 protected:
  // The client code receives the write end of one pipe and the read end of the other; the test
  // keeps the opposite ends and plays the translator.
  void SetUp() override {
    ASSERT_EQ(::pipe2(to_translator_, O_CLOEXEC), 0);
    ASSERT_EQ(::pipe2(from_translator_, O_CLOEXEC), 0);
    chat_translator::attach_pipes(to_translator_[1], from_translator_[0]);
  }
  // Stops the attached process first, then closes just the two ends the test kept. The other two
  // were handed over in SetUp. A value of -1 marks an end that is already closed or was never
  // opened.
  void TearDown() override {
    chat_translator::stop_process();
    for (int fd : {to_translator_[0], from_translator_[1]}) {
      if (fd >= 0) ::close(fd);
    }
  }
  void translator_writes(const std::string& bytes) {
    ASSERT_EQ(::write(from_translator_[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  // Blocks until n bytes have come or the other side closes, so asking for more than was written
  // would hang while the pipe is open. On end of file the result is shortened to what arrived.
  std::string translator_reads(std::size_t n) {
    std::string out(n, '\0');
    std::size_t got = 0;
    while (got < n) {
      const ssize_t r = ::read(to_translator_[0], out.data() + got, n - got);
      if (r <= 0) break;
      got += static_cast<std::size_t>(r);
    }
    out.resize(got);
    return out;
  }
  void translator_closes_output() {
    ::close(from_translator_[1]);
    // Marked so that TearDown does not close the number a second time, when it might already
    // belong to another file.
    from_translator_[1] = -1;
  }

  TranslatorTestHome home_;
  int to_translator_[2] = {-1, -1};
  int from_translator_[2] = {-1, -1};
};

// Keys come out sorted and without spaces, and non-ASCII text stays as raw UTF-8. Invalid bytes do
// not fail the frame: the lone FF and the cut-off C3 each become U+FFFD, written EF BF BD. Some
// literals are split in two because a following "a" or "b" would be read as part of the hex
// escape.
TEST_F(FramePipes, FramesAreCompactUtf8WithLittleEndianLength) {
  const struct {
    nlohmann::json message;
    std::string body;
  } cases[] = {
      {{{"id", 1}, {"command", "Translate"}, {"data", {{"text", "a b"}, {"html", false}}}},
       R"({"command":"Translate","data":{"html":false,"text":"a b"},"id":1})"},
      {{{"text", "ma\xC3\xB1" "ana \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80"}},
       "{\"text\":\"ma\xC3\xB1" "ana \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80\"}"},
      {{{"text", "a\xFF" "b\xC3"}}, "{\"text\":\"a\xEF\xBF\xBD" "b\xEF\xBF\xBD\"}"},
      {{{"text", "quote\" and \n"}}, R"({"text":"quote\" and \n"})"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(chat_translator::frame_body(c.message), c.body);
    ASSERT_TRUE(chat_translator::write_frame(c.message));
    const std::string got = translator_reads(4 + c.body.size());
    ASSERT_EQ(got.size(), 4 + c.body.size());
    // The prefix holds the length of the body in bytes, not characters, and does not count itself,
    // lowest byte first. The last case has a body of 25 bytes, so its prefix is 19 00 00 00.
    const auto n = static_cast<std::uint32_t>(c.body.size());
    EXPECT_EQ(got.substr(0, 4), std::string({static_cast<char>(n & 0xFF), static_cast<char>(n >> 8 & 0xFF),
                                              static_cast<char>(n >> 16 & 0xFF), static_cast<char>(n >> 24)}));
    EXPECT_EQ(got.substr(4), c.body);
  }
}

TEST_F(FramePipes, BodyArrivingInChunksIsReadWholeInOrder) {
  const std::string chunks[] = {"{\"id\"", ":12,", "\"x\":[1,2]}"};
  std::size_t next = 1;
  translator_writes(chunks[0]);
  int idles = 0;
  // The clock stands still at its epoch, so the deadline an hour later never arrives. Each idle
  // call delivers the next chunk: 5 bytes are there from the start, 4 and 10 follow, and the
  // 19-byte read ends after exactly two idles.
  chat_translator::set_frame_timing({[] { return std::chrono::steady_clock::time_point(); },
                                     [&] {
                                       ++idles;
                                       if (next < std::size(chunks)) translator_writes(chunks[next++]);
                                     }});
  std::string buffer(std::string(chunks[0]).size() + std::string(chunks[1]).size() + std::string(chunks[2]).size(), '\0');
  ASSERT_TRUE(chat_translator::read_frame(buffer.data(), buffer.size(),
                                          std::chrono::steady_clock::time_point() + std::chrono::hours(1)));
  EXPECT_EQ(buffer, "{\"id\":12,\"x\":[1,2]}");
  EXPECT_EQ(idles, 2);
  // The idle callback refers to locals of this test, so the default timing must be back before
  // they go out of scope.
  chat_translator::set_frame_timing({});
}

TEST_F(FramePipes, PastDeadlineWithNothingWaitingFailsWithoutPausing) {
  VirtualTiming timing;
  char buffer[4];
  // Taken from frame_now() so that it lies in the past of the same clock read_frame compares with.
  const auto past = chat_translator::frame_now() - std::chrono::seconds(1);
  EXPECT_FALSE(chat_translator::read_frame(buffer, sizeof buffer, past));
  EXPECT_EQ(timing.idles(), 0);
  // Bytes already there are taken even past the deadline.
  translator_writes("abcd");
  EXPECT_TRUE(chat_translator::read_frame(buffer, sizeof buffer, past));
  EXPECT_EQ(std::string(buffer, 4), "abcd");
}

TEST_F(FramePipes, ClosedOutputFailsAtOnce) {
  VirtualTiming timing;
  // Two of the four requested bytes arrive before the end of file. A partial frame is a failure,
  // and it must show without a pause although the deadline is an hour away.
  translator_writes("ab");
  translator_closes_output();
  char buffer[4];
  EXPECT_FALSE(chat_translator::read_frame(buffer, sizeof buffer, chat_translator::frame_now() + std::chrono::hours(1)));
  EXPECT_EQ(timing.idles(), 0);
}

TEST_F(FramePipes, ClearedRunFlagEndsTheWait) {
  VirtualTiming timing;
  translator_writes("abcd");
  // All four bytes are already waiting, yet the read fails: a cleared flag takes precedence over
  // available data, so a stopping worker does not begin another frame.
  chat_translator::worker_run_flag = false;
  char buffer[4];
  EXPECT_FALSE(chat_translator::read_frame(buffer, sizeof buffer, chat_translator::frame_now() + std::chrono::hours(1)));
  EXPECT_EQ(timing.idles(), 0);
}

TEST(TranslatorPaths, ExecutableSitsBesideTheClientInEitherLayout) {
  TranslatorTestHome home;
  const std::filesystem::path dir = chat_translator::client_dir();
  ASSERT_FALSE(dir.empty());
  EXPECT_TRUE(std::filesystem::exists(dir / std::filesystem::path(platform::executable_path()).filename()));
  // The detected layout is cached, so it has to be cleared before each change of folder; otherwise
  // the second check would repeat the flat answer.
  qm::shared::data::reset_packaged_layout_cache();
  {
    qm::test::ScopedWorkingDir flat(home.root());
    EXPECT_EQ(chat_translator::exe_path(), dir / "translator/Glossmill");
  }
  // These three folders in the working directory make it look like a packaged install, which moves
  // the translator below "system". The base stays the client's own folder in both cases.
  for (const char* folder : {"graphics", "media", "system"}) std::filesystem::create_directories(home.at(folder));
  qm::shared::data::reset_packaged_layout_cache();
  {
    qm::test::ScopedWorkingDir packaged(home.root());
    EXPECT_EQ(chat_translator::exe_path(), dir / "system/translator/Glossmill");
  }
  // Cleared once more after the working directory is restored, so later tests do not inherit the
  // packaged answer.
  qm::shared::data::reset_packaged_layout_cache();
}

}  // namespace
