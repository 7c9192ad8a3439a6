/*
 * Runs a real log backend on files in a temporary folder and reads them back to check what is
 * written, where and when. TestBackend opens the files through start() and keeps the console copy
 * in memory. Channel 0 goes to the first file; channel 1 goes to the second and is mirrored into
 * the first. The tests on repeated lines swap the clock for g_log_clock_ms and move it by hand, so
 * the one-second window does not hang on machine speed. Counts still pending are written by
 * shutdown(), which therefore comes before those files are compared.
 */
#include "client/base/logger.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <utility>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/log_repeats.h"
#include "tests/support/temp_dir.h"

namespace {

namespace logger = qm::logger;

// A file that cannot be opened yields no lines, so a missing log shows up as a wrong size in the
// caller's check.
std::vector<std::string> read_lines(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The position is the channel number, so the order matters: 0 is the client log, 1 the network
// log.
constexpr std::string_view kFiles[] = {"client.log", "network.log"};

// Captures the console copy of each line in place of printing it. The vector has no lock of its
// own, so the test with many threads relies on the base class calling write_console one call at a
// time.
class TestBackend : public logger::log_backend {
 public:
  std::vector<std::string> console;
  void write_console(int, std::string_view line) override { console.emplace_back(line); }

  bool start(const std::filesystem::path& folder, const std::string_view* files = kFiles,
             int count = 2) {
    // Held in a member, not a local, so that the text lives on after start() returns, whatever
    // config.folder keeps of it.
    folder_text = folder.string();
    logger::backend_config config;
    config.folder = folder_text;
    config.file_names = files;
    config.file_count = count;
    config.channel_name = &logger::channel_name;
    return init(config);
  }
  std::string folder_text;
};

// The text between the brackets is 23 characters long: 10 for the date, a space and 12 for the
// time. Shorter patterns below match it as .{23}.
const std::regex kStamp(R"(\[\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\.\d{3}\] )");

TEST(Logger, LinesCarryStampLevelAndChannelTag) {
  qm::test::TempDir dir;
  TestBackend backend;
  ASSERT_TRUE(backend.start(dir.path() / "logs"));
  // Text on channel 0 gets no channel tag, so the [NET] here is part of the message and must come
  // through unchanged.
  backend.write(0, logger::warn, "[NET] algo fallo");
  backend.write(1, logger::log, "tabla 3 recibida");
  // Channel 2 has no file of its own; its line falls back to client.log under the tag [unknown].
  backend.write(2, logger::error, "canal raro");
  backend.write(0, logger::debug, "never written");
  backend.write(1, logger::debug, "never written either");
  backend.write(0, 7, "above the threshold");
  backend.write(0, -1, "level without a name");
  // A channel this far out reaches neither file, just the console.
  backend.write(40, logger::error, "nowhere");
  backend.shutdown();

  const auto client = read_lines(dir.path() / "logs" / "client.log");
  const auto network = read_lines(dir.path() / "logs" / "network.log");
  // Seven of the calls above should not all land here: both debug lines and level 7 are dropped
  // and channel 40 has no file, which leaves the warning, the mirrored network line, the unknown
  // channel and the nameless level.
  ASSERT_EQ(client.size(), 4u);
  ASSERT_EQ(network.size(), 1u);
  const std::regex warn_line(R"(\[\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\.\d{3}\] \[WARN\] \[NET\] algo fallo)");
  EXPECT_TRUE(std::regex_match(client[0], warn_line)) << client[0];
  EXPECT_TRUE(std::regex_match(network[0], std::regex(R"(\[.{23}\] \[LOG\] \[network\] tabla 3 recibida)")))
      << network[0];
  // Equal down to the milliseconds, so the stamp must be made once per write and shared by both
  // files.
  EXPECT_EQ(client[1], network[0]);
  EXPECT_TRUE(std::regex_match(client[2], std::regex(R"(\[.{23}\] \[ERROR\] \[unknown\] canal raro)")))
      << client[2];
  EXPECT_TRUE(std::regex_match(client[3], std::regex(R"(\[.{23}\] \[\?\?\?\] level without a name)")))
      << client[3];
  // Levels above the threshold never reach even the console; channel 40 does.
  ASSERT_EQ(backend.console.size(), 5u);
  // The eight characters are the grey colour code and the bracket that opens the time.
  EXPECT_EQ(backend.console[0].substr(0, 8), "\x1b[0;90m[");
}

TEST(Logger, ConsoleLinesAreColouredByLevel) {
  qm::test::TempDir dir;
  TestBackend backend;
  ASSERT_TRUE(backend.start(dir.path()));
  backend.write(0, logger::error, "e");
  backend.write(0, logger::log, "l");
  // The console shows the time without the date. An error has its level in bold red, while a plain
  // log line leaves the level uncoloured.
  const std::regex coloured("\x1b\\[0;90m\\[\\d{2}:\\d{2}:\\d{2}\\.\\d{3}\\]\x1b\\[0m \x1b\\[1;31m\\[ERROR\\]\x1b\\[0m e");
  const std::regex plain("\x1b\\[0;90m\\[\\d{2}:\\d{2}:\\d{2}\\.\\d{3}\\]\x1b\\[0m \\[LOG\\] l");
  ASSERT_EQ(backend.console.size(), 2u);
  EXPECT_TRUE(std::regex_match(backend.console[0], coloured));
  EXPECT_TRUE(std::regex_match(backend.console[1], plain));
}

TEST(Logger, AppendsAcrossRunsAndDropsLinesOutsideItsLife) {
  qm::test::TempDir dir;
  {
    TestBackend backend;
    // Writing is allowed before start() and after shutdown(); the line is dropped without an
    // error.
    backend.write(0, logger::error, "before init");
    ASSERT_TRUE(backend.start(dir.path()));
    backend.write(0, logger::log, "first run");
    backend.shutdown();
    backend.write(0, logger::error, "after shutdown");
  }
  {
    TestBackend backend;
    ASSERT_TRUE(backend.start(dir.path()));
    backend.write(0, logger::log, "second run");
  }
  // Two lines mean that the second start() appended to the file and did not empty it, and that
  // neither stray line was saved up for later.
  const auto lines = read_lines(dir.path() / "client.log");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("first run"), std::string::npos);
  EXPECT_NE(lines[1].find("second run"), std::string::npos);
}

TEST(Logger, EveryLineIsOnDiskBeforeWriteReturns) {
  qm::test::TempDir dir;
  TestBackend backend;
  ASSERT_TRUE(backend.start(dir.path()));
  backend.write(0, logger::log, "flushed");
  // The backend has not been shut down, so the line can be seen here just because write() flushed
  // it. A crash right after a write then loses nothing already logged.
  EXPECT_EQ(read_lines(dir.path() / "client.log").size(), 1u);  // still open
}

TEST(Logger, AbsoluteNamesIgnoreTheFolderAndUnopenableFilesStillMirror) {
  qm::test::TempDir dir;
  const std::string absolute = (dir.path() / "elsewhere.log").string();
  // The first name is absolute and is used as it stands. The second points into a folder that does
  // not exist, so that file cannot be opened, yet start() still succeeds.
  const std::string_view files[] = {absolute, "missing-folder/network.log"};
  TestBackend backend;
  ASSERT_TRUE(backend.start(dir.path() / "logs", files, 2));
  // Sent to the channel whose file failed, the line must still arrive through the mirror in the
  // first file.
  backend.write(1, logger::log, "mirrored");
  backend.shutdown();
  const auto lines = read_lines(absolute);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("[LOG] [network] mirrored"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "logs" / "elsewhere.log"));
}

TEST(Logger, FolderThatCannotBeMadeLeavesTheLogOffNotTheClient) {
  qm::test::TempDir dir;
  { std::ofstream(dir.path() / "file") << "x"; }
  // An ordinary file now sits where a parent folder is needed, so creating the log folder must
  // fail.
  TestBackend backend;
  EXPECT_FALSE(backend.start(dir.path() / "file" / "logs"));
  EXPECT_FALSE(backend.is_ready());
  backend.write(0, logger::error, "dropped");  // no crash, nothing written
}

TEST(Logger, ConcurrentWritersNeverInterleaveALine) {
  qm::test::TempDir dir;
  TestBackend backend;
  ASSERT_TRUE(backend.start(dir.path()));
  constexpr int kThreads = 8;
  constexpr int kLines = 200;
  std::vector<std::thread> writers;
  for (int t = 0; t < kThreads; ++t) {
    writers.emplace_back([&backend, t] {
      // Each line differs, so none is folded into a repeat count.
      const std::string body = std::string(300, 'a' + t);
      for (int i = 0; i < kLines; ++i) {
        // Odd writers use the network channel, and its mirror brings their lines to client.log
        // too. That file should therefore hold all 8 * 200 = 1600 lines.
        backend.write(t % 2, logger::log,
                      "writer " + std::to_string(t) + " " + std::to_string(i) + " " + body);
      }
    });
  }
  for (auto& w : writers) w.join();
  backend.shutdown();
  const auto lines = read_lines(dir.path() / "client.log");
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(kThreads * kLines));
  // Group 4 takes the first letter of the body and \4{299} demands the same letter 299 times more,
  // so a fragment of another writer's line inside the body breaks the match.
  const std::regex whole(R"(\[.{23}\] \[LOG\]( \[network\])? writer (\d) (\d+) ([a-h])\4{299})");
  for (const auto& line : lines) ASSERT_TRUE(std::regex_match(line, whole)) << line;
}

}  // namespace

namespace {

// At namespace scope so that the lambdas given to set_clock can read it without a capture. Its
// value carries over between tests, so each test that uses it sets it first.
std::int64_t g_log_clock_ms = 0;

// A retry that fails every frame writes the same line 20 times a second: the
// log keeps the first of each second and one count, not every copy.
TEST(Logger, RepeatedLinesWithinASecondAreCountedOnce) {
  qm::test::TempDir dir;
  TestBackend backend;
  g_log_clock_ms = 5000;
  backend.set_clock([] { return g_log_clock_ms; });
  ASSERT_TRUE(backend.start(dir.path()));
  for (int i = 0; i < 20; ++i) {
    backend.write(0, logger::log, "[net] sin conexion");
    g_log_clock_ms += 50;  // 20 a second: all inside the first second
  }
  // The clock stands at 6000 now; the last copy came at 5950, within a second of the first at
  // 5000. A different line ends the run, so the count of 19 is written ahead of it.
  backend.write(0, logger::log, "[net] otra cosa");
  backend.write(0, logger::log, "[net] otra cosa");  // a pair is a run too
  g_log_clock_ms += 2000;
  backend.write(0, logger::log, "[net] otra cosa");  // past the window: written again
  backend.write(0, logger::error, "[net] otra cosa");  // another level is another line
  backend.write(1, logger::log, "[udp] canal");        // channels keep their own runs
  backend.write(1, logger::log, "[udp] canal");
  // Writes the count for the last run, which no later line has closed.
  backend.shutdown();

  std::vector<std::string> texts;
  for (const std::string& line : read_lines(dir.path() / "client.log")) {
    texts.push_back(std::regex_replace(line, kStamp, ""));
  }
  // A count takes the level and channel tag of the line it stands for. No count follows the third
  // "otra cosa", because nothing was held back after it.
  const std::vector<std::string> expected = {
      "[LOG] [net] sin conexion",
      "[LOG] [log] la linea anterior se repitio 19 veces mas en menos de un segundo",
      "[LOG] [net] otra cosa",
      "[LOG] [log] la linea anterior se repitio 1 veces mas en menos de un segundo",
      "[LOG] [net] otra cosa",
      "[ERROR] [net] otra cosa",
      "[LOG] [network] [udp] canal",
      "[LOG] [network] [log] la linea anterior se repitio 1 veces mas en menos de un segundo",
  };
  EXPECT_EQ(texts, expected);
}

std::vector<std::string> unstamped(const std::filesystem::path& path) {
  std::vector<std::string> texts;
  for (const std::string& line : read_lines(path)) texts.push_back(std::regex_replace(line, kStamp, ""));
  return texts;
}

// Two notices that take turns every frame are each written once a second
// with a count, the count quoting its line since another came between.
TEST(Logger, LinesTakingTurnsAreCountedOnceEach) {
  qm::test::TempDir dir;
  TestBackend backend;
  g_log_clock_ms = 5000;
  backend.set_clock([] { return g_log_clock_ms; });
  ASSERT_TRUE(backend.start(dir.path()));
  for (int i = 0; i < 20; ++i) {
    backend.write(0, logger::log, "[net] reintento");
    backend.write(0, logger::warn, "[ui] aviso");
    if (i == 0) {
      EXPECT_EQ(read_lines(dir.path() / "client.log").size(), 2u) << "the first of each is on disk at once";
    }
    g_log_clock_ms += 50;
  }
  // At 6000 exactly 1000 ms have passed since the first copy, and that already counts as a new
  // window. Both pending counts come out first, in the order their lines appeared.
  backend.write(0, logger::log, "[net] reintento");  // a second on: written again
  backend.write(0, logger::log, "[net] otra");
  backend.shutdown();
  const std::vector<std::string> expected = {
      "[LOG] [net] reintento",
      "[WARN] [ui] aviso",
      "[LOG] [log] la linea \"[net] reintento\" se repitio 19 veces mas en menos de un segundo",
      "[WARN] [log] la linea \"[ui] aviso\" se repitio 19 veces mas en menos de un segundo",
      "[LOG] [net] reintento",
      "[LOG] [net] otra",
  };
  EXPECT_EQ(unstamped(dir.path() / "client.log"), expected);
}

// However the lines mix within a second, the file stays short and the line
// counters read back every copy that was written.
TEST(Logger, MixedRepeatsStayShortAndCountEveryCopy) {
  struct Case {
    const char* label;
    std::vector<std::pair<int, std::string>> turn;  // (channel, text) in order
    int rounds;
    std::size_t most_lines;  // in client.log, counts included
  };
  // The limits are one line plus one count for each distinct text, so eight remembered lines give
  // 8 + 8 = 16. With nine texts in rotation, each has been pushed out before it returns, so all 9
  // * 3 = 27 copies are written.
  const Case cases[] = {
      {"one line every frame", {{0, "[a] uno"}}, 20, 2},
      {"two lines taking turns", {{0, "[a] uno"}, {0, "[b] dos"}}, 20, 4},
      {"three lines, one on the network channel",
       {{0, "[a] uno"}, {1, "[udp] red"}, {0, "[b] dos"}}, 20, 6},
      {"as many lines as are remembered",
       {{0, "[l] 0"}, {0, "[l] 1"}, {0, "[l] 2"}, {0, "[l] 3"}, {0, "[l] 4"}, {0, "[l] 5"},
        {0, "[l] 6"}, {0, "[l] 7"}},
       5, 16},
      // The oldest gives way each time: nothing folds, nothing is lost.
      {"one line more than is remembered",
       {{0, "[l] 0"}, {0, "[l] 1"}, {0, "[l] 2"}, {0, "[l] 3"}, {0, "[l] 4"}, {0, "[l] 5"},
        {0, "[l] 6"}, {0, "[l] 7"}, {0, "[l] 8"}},
       3, 27},
  };
  for (const Case& c : cases) {
    qm::test::TempDir dir;
    TestBackend backend;
    g_log_clock_ms = 1000;
    backend.set_clock([] { return g_log_clock_ms; });
    ASSERT_TRUE(backend.start(dir.path()));
    for (int r = 0; r < c.rounds; ++r) {
      for (const auto& [channel, text] : c.turn) backend.write(channel, logger::log, text);
      // Twenty rounds of 40 ms put the last write 760 ms after the first, so no window runs out
      // during a case.
      g_log_clock_ms += 40;
    }
    backend.shutdown();
    std::ifstream in(dir.path() / "client.log");
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_LE(read_lines(dir.path() / "client.log").size(), c.most_lines) << c.label << "\n" << log;
    // Adds up the copies written and those in the counts, so folding may shorten the file but may
    // not lose a copy. Network texts are found here too, thanks to the mirror.
    for (const auto& [channel, text] : c.turn) {
      EXPECT_EQ(qm::test::count_logged(log, text), static_cast<std::size_t>(c.rounds)) << c.label << ": " << text;
    }
  }
}

// Lines too long to remember are written each time rather than held.
TEST(Logger, OverlongLinesAreNeverHeld) {
  qm::test::TempDir dir;
  TestBackend backend;
  g_log_clock_ms = 0;
  // The clock never moves, so time cannot end a run and length alone decides what is folded.
  backend.set_clock([] { return g_log_clock_ms; });
  ASSERT_TRUE(backend.start(dir.path()));
  // The limit itself still folds; one byte more does not. Three rounds therefore leave one copy of
  // the first text with a count of 2, and three full copies of the second.
  const std::string longest(logger::log_backend::kMaxFoldedBytes, 'x');
  const std::string longer(logger::log_backend::kMaxFoldedBytes + 1, 'y');
  for (int i = 0; i < 3; ++i) {
    backend.write(0, logger::log, longest);
    backend.write(0, logger::log, longer);
  }
  backend.shutdown();
  const auto lines = read_lines(dir.path() / "client.log");
  std::size_t longer_lines = 0;
  for (const std::string& line : lines) longer_lines += line.find(longer) != std::string::npos ? 1 : 0;
  EXPECT_EQ(longer_lines, 3u);
  EXPECT_EQ(lines.size(), 1u + 3u + 1u) << "the remembered one once, with one count";
}

}  // namespace
