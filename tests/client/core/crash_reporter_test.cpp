// The crash report's text, the context, the fault handler in a child process
// and the sending of stored reports to a loopback endpoint.
#ifndef CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_OPENSSL_SUPPORT
#endif
#ifndef CPPHTTPLIB_ZLIB_SUPPORT
#define CPPHTTPLIB_ZLIB_SUPPORT
#endif
#ifndef CPPHTTPLIB_BROTLI_SUPPORT
#define CPPHTTPLIB_BROTLI_SUPPORT
#endif
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "client/core/client_main.h"
#include "client/core/crash_report_format.h"
#include "client/core/crash_reporter.h"
#include "client/core/crash_upload.h"
#include "tests/client/game_fixture.h"
#include "tests/support/temp_dir.h"

using namespace qm::client;
namespace fs = std::filesystem;

namespace {

// Each number is different, so two swapped fields would show in the report, and the negative sp
// checks that the sign survives.
CrashContext sample_context() {
  CrashContext context;
  std::snprintf(context.account, sizeof(context.account), "acc");
  std::snprintf(context.char_name, sizeof(context.char_name), "Hero");
  std::snprintf(context.map_name, sizeof(context.map_name), "aresden");
  std::snprintf(context.client_version, sizeof(context.client_version), "%s", kClientVersionText);
  context.x = 10;
  context.y = 20;
  context.hp = 30;
  context.mp = 40;
  context.sp = -50;
  context.level = 60;
  return context;
}

std::vector<fs::path> files_in(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code ec;
  // With the error code, a folder that does not exist gives an empty list instead of an exception.
  for (const auto& entry : fs::directory_iterator(folder, ec)) files.push_back(entry.path());
  return files;
}

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

// Pins the report byte for byte, including the order of the fields and the empty log_tail and
// packets arrays. The crash_rva is the address minus the module base: 0x7ff612341234 -
// 0x7ff612340000 = 0x1234.
TEST(CrashReport, ExactTextOfAFakeRecord) {
  CrashRecord record;
  record.present = true;
  record.code = kCodeAccessViolation;
  record.address = 0x7ff612341234;
  const std::string json = build_crash_report(
      sample_context(), record, "2026-12-17T04:45:08Z", 0x7ff612340000,
      {"0x00007ff612341234 Dunmarch+0x1234", "0x0000000000000001 ???"});
  EXPECT_EQ(json,
            "{\"timestamp\":\"2026-12-17T04:45:08Z\",\"account\":\"acc\",\"char_name\":\"Hero\","
            "\"map_name\":\"aresden\",\"client_version\":\"0.2.81-alpha+build.457\",\"x\":10,\"y\":20,"
            "\"hp\":30,\"mp\":40,\"sp\":-50,\"level\":60,"
            "\"crash_type\":\"EXCEPTION_ACCESS_VIOLATION (0xc0000005)\","
            "\"crash_address\":\"0x00007ff612341234\",\"module_base\":\"0x00007ff612340000\","
            "\"crash_rva\":\"0x1234\",\"stack_trace\":[\"0x00007ff612341234 Dunmarch+0x1234\","
            "\"0x0000000000000001 ???\"],\"log_tail\":[],\"packets\":[]}");
}

TEST(CrashReport, WithoutARecordTheFaultIsUnknownAtZero) {
  const std::string json = build_crash_report(CrashContext{}, CrashRecord{}, "t", 0x400000, {});
  const auto parsed = nlohmann::json::parse(json);
  EXPECT_EQ(parsed["crash_type"], "UNKNOWN_EXCEPTION (0x00000000)");
  EXPECT_EQ(parsed["crash_address"], "0x0000000000000000");
  // The offset stays 0 without a record, instead of 0 minus the base 0x400000.
  EXPECT_EQ(parsed["crash_rva"], "0x0");
  EXPECT_TRUE(parsed["stack_trace"].empty());
}

TEST(CrashReport, AFaultOutsideTheExecutableStillGetsTheDifference) {
  CrashRecord record{true, 0xC0000094u, 0x1000};
  const auto parsed = nlohmann::json::parse(build_crash_report(CrashContext{}, record, "t", 0x5000, {}));
  EXPECT_EQ(parsed["crash_type"], "EXCEPTION_INT_DIVIDE_BY_ZERO (0xc0000094)");
  // The subtraction is unsigned and wraps around: 0x1000 - 0x5000 gives 0xffffffffffffc000.
  EXPECT_EQ(parsed["crash_rva"], "0xffffffffffffc000");
  EXPECT_EQ(parsed["module_base"], "0x0000000000005000");
}

TEST(CrashReport, EscapesControlBytesQuotesAndBackslashes) {
  struct Case {
    std::string in;
    std::string out;
  };
  // Valid UTF-8 passes through unchanged. A stray 0xff, a two-byte start with nothing after it and
  // an encoded surrogate are not valid, so each of their bytes is escaped by itself. The zero byte
  // needs the count constructor, since a literal would end at it.
  const Case cases[] = {
      {"a\"b", "a\\\"b"},
      {"a\tb", "a\\tb"},
      {std::string("\x1f"), "\\u001f"},
      {std::string("\x01"), "\\u0001"},
      {std::string(1, '\0'), "\\u0000"},
      {"\b\n\f\r", "\\b\\n\\f\\r"},
      {"back\\slash", "back\\\\slash"},
      {"\xc3\xa9t\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", "\xc3\xa9t\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80"},
      {"\x7f", "\x7f"},
      // Bytes a JSON reader would refuse go as their code point.
      {"\xff", "\\u00ff"},
      {"\xc3", "\\u00c3"},
      {"\xed\xa0\x80", "\\u00ed\\u00a0\\u0080"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(json_escape_string(c.in), c.out) << c.in;
    // Checks the result from the other side as well: placed between quotes, it has to be accepted
    // by a real JSON parser.
    EXPECT_TRUE(nlohmann::json::accept("\"" + json_escape_string(c.in) + "\"")) << c.in;
  }
}

TEST(CrashReport, ExceptionNamesAndSignalMapping) {
  EXPECT_STREQ(exception_code_name(0xC00000FDu), "EXCEPTION_STACK_OVERFLOW");
  EXPECT_STREQ(exception_code_name(0x80000002u), "EXCEPTION_DATATYPE_MISALIGNMENT");
  EXPECT_STREQ(exception_code_name(0xE06D7363u), "UNKNOWN_EXCEPTION");
  EXPECT_STREQ(exception_code_name(0), "UNKNOWN_EXCEPTION");
  struct Case {
    int signal_number;
    int si_code;
    std::uint64_t fault;
    std::uint64_t sp;
    std::uint32_t code;
  };
  // For a segmentation fault the distance to the stack pointer decides. A fault at 0x7ffcfffffff8
  // lies 8 bytes below the stack pointer 0x7ffd00000000 and counts as a stack overflow, while 0x10
  // is nowhere near it and is an ordinary access violation. The other signals are told apart by
  // si_code.
  const Case cases[] = {
      {SIGSEGV, SEGV_MAPERR, 0x10, 0x7ffd00000000, kCodeAccessViolation},
      {SIGSEGV, SEGV_MAPERR, 0x7ffcfffffff8, 0x7ffd00000000, kCodeStackOverflow},
      {SIGBUS, BUS_ADRERR, 0x10, 0, kCodeInPageError},
      {SIGBUS, BUS_ADRALN, 0x11, 0, kCodeMisalignment},
      {SIGFPE, FPE_INTDIV, 0, 0, kCodeIntDivideByZero},
      {SIGFPE, FPE_INTOVF, 0, 0, kCodeIntOverflow},
      {SIGFPE, FPE_FLTDIV, 0, 0, 0xC000008Eu},
      {SIGILL, ILL_ILLOPC, 0, 0, kCodeIllegalInstruction},
      {SIGILL, ILL_PRVOPC, 0, 0, kCodePrivInstruction},
      {SIGABRT, 0, 0, 0, kCodeUncaughtException},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(exception_code_for_signal(c.signal_number, c.si_code, c.fault, c.sp), c.code)
        << c.signal_number << "/" << c.si_code;
  }
}

TEST(CrashReport, StackLineForms) {
  char buffer[2048];
  struct Case {
    const char* symbol;
    const char* file;
    const char* expected;
  };
  const Case cases[] = {
      {"main", "C:\\src\\game\\main.cpp", "0x0000000000401000 main+0x2a [main.cpp:77]"},
      {"main", "/src/game/main.cpp", "0x0000000000401000 main+0x2a [main.cpp:77]"},
      {"main", nullptr, "0x0000000000401000 main+0x2a"},
      {nullptr, nullptr, "0x0000000000401000 ???"},
  };
  for (const Case& c : cases) {
    // Made anew for each row, so every line starts again at the front of the same buffer.
    FixedText out(buffer, sizeof(buffer));
    format_stack_line(out, 0x401000, c.symbol, 0x2a, c.file, 77);
    EXPECT_EQ(out.view(), c.expected);
  }
  const std::string long_name(3000, 'n');
  FixedText out(buffer, sizeof(buffer));
  format_stack_line(out, 1, long_name.c_str(), 0, nullptr, 0);
  // The 3000-character name is cut, and the line ends exactly at the limit.
  EXPECT_EQ(out.size(), kMaxStackLineLength);
}

// Frames before the faulting address belong to the signal handling and are skipped. Of the 33
// frames from 0x1000 on, the first 32 are kept, so the last entry is 0x1000 + 31.
TEST(CrashReport, KeepsAtMost32FramesFromTheFaultingInstruction) {
  std::vector<std::uint64_t> frames;
  frames.push_back(0xaaaa);  // the handler
  frames.push_back(0xbbbb);  // the signal return
  for (std::uint64_t i = 0; i < 33; ++i) frames.push_back(0x1000 + i);
  std::uint64_t out[kMaxStackLines + 1];
  ASSERT_EQ(select_crash_frames(frames.data(), frames.size(), 0x1000, out), 32u);
  EXPECT_EQ(out[0], 0x1000u);
  EXPECT_EQ(out[31], 0x1000u + 31);
  // An instruction the unwinder did not see goes first, then what it saw.
  const std::uint64_t few[] = {0x1, 0x2};
  // The address 0x9 is not among the frames, so nothing can be skipped: it is put in front and
  // both frames follow, which makes three.
  ASSERT_EQ(select_crash_frames(few, 2, 0x9, out), 3u);
  EXPECT_EQ(out[0], 0x9u);
  EXPECT_EQ(out[2], 0x2u);
  EXPECT_EQ(select_crash_frames(nullptr, 0, 0, out), 0u);
}

TEST(CrashReport, TimeStampAndPendingFileName) {
  char stamp[24];
  format_utc_timestamp(1797482708, stamp);  // 2026-12-17 04:45:08 UTC
  EXPECT_STREQ(stamp, "2026-12-17T04:45:08Z");
  // A leap day in a century year that is divisible by 400, where a shortened leap year rule goes
  // wrong.
  format_utc_timestamp(951782400, stamp);
  EXPECT_STREQ(stamp, "2000-02-29T00:00:00Z");
  char name[40];
  // This one takes milliseconds: the last three digits, 007, become the final part of the name.
  // The fixed-width fields make the names sort by time.
  format_pending_file_name(1797482708007, name);
  EXPECT_STREQ(name, "crash_20261217_044508_007.json");
}

TEST(CrashContextStore, CutsLongTextsAndNullKeepsTheField) {
  const std::string account(70, 'a');
  set_crash_context(account.c_str(), "Hero", "aresden", 1, 2, 3, 4, 5, 6, kClientVersionText);
  // Null texts leave the stored ones as they are, but the numbers are replaced on every call.
  set_crash_context(nullptr, "Other", nullptr, 7, 8, 9, 10, 11, 12, nullptr);
  const CrashContext context = crash_context_snapshot();
  // 63 of the 70 characters remain; the map name further down is cut to 15.
  EXPECT_EQ(std::string(context.account), std::string(63, 'a'));
  EXPECT_STREQ(context.char_name, "Other");
  EXPECT_STREQ(context.map_name, "aresden");
  EXPECT_STREQ(context.client_version, kClientVersionText);
  EXPECT_EQ(context.x, 7);
  EXPECT_EQ(context.level, 12);
  set_crash_context(nullptr, nullptr, "a_map_name_longer_than_fifteen", 0, 0, 0, 0, 0, 0, nullptr);
  EXPECT_STREQ(crash_context_snapshot().map_name, "a_map_name_long");
}

TEST(CrashReportUrlParse, SchemesPortsAndPaths) {
  struct Case {
    const char* url;
    bool valid;
    bool secure;
    const char* host;
    int port;
    const char* path;
  };
  // Without a scheme the URL counts as plain HTTP. The port defaults to 443 or 80 by scheme, and a
  // missing path becomes "/". An empty port, one above 65535, one with a letter in it and an empty
  // host all make the URL invalid.
  const Case cases[] = {
      {"https://crash.example/api/crash_report", true, true, "crash.example", 443, "/api/crash_report"},
      {"http://127.0.0.1/api/crash_report", true, false, "127.0.0.1", 80, "/api/crash_report"},
      {"127.0.0.1:8080/x", true, false, "127.0.0.1", 8080, "/x"},
      {"https://127.0.0.1:8443", true, true, "127.0.0.1", 8443, "/"},
      {"http://host", true, false, "host", 80, "/"},
      {"http://host:/x", false, false, "", 0, "/x"},
      {"http://host:99999/x", false, false, "", 0, "/x"},
      {"http://host:8a/x", false, false, "", 0, "/x"},
      {"https:///x", false, true, "", 443, "/x"},
  };
  for (const Case& c : cases) {
    const CrashReportUrl url = parse_crash_report_url(c.url);
    EXPECT_EQ(url.valid, c.valid) << c.url;
    // For an invalid URL just the flag is checked; the other columns of those rows are not
    // compared.
    if (!c.valid) continue;
    EXPECT_EQ(url.secure, c.secure) << c.url;
    EXPECT_EQ(url.host, c.host) << c.url;
    EXPECT_EQ(url.port, c.port) << c.url;
    EXPECT_EQ(url.path, c.path) << c.url;
  }
}

namespace {

void crash_by_access() {
  // Volatile, so the address is read at run time and the write is really carried out. Address 16
  // lies in the lowest page, which is normally not mapped.
  volatile std::uintptr_t bad = 16;
  *reinterpret_cast<volatile int*>(bad) = 1;
}

void crash_by_division() {
  // Both read at run time, or the compiler turns the division into a compare.
  volatile int numerator = 7;
  volatile int zero = 0;
  volatile int result = numerator / zero;
  (void)result;
}

void crash_by_abort() { std::abort(); }

}  // namespace

// Crashes a child process in three ways and reads the report it left behind. The child must still
// die from the original signal, so the handler has to write the file and then let the signal take
// its course.
TEST(CrashFilterDeathTest, ACrashingChildWritesOneReport) {
  // Forked, so the child writes into the folder this test made.
  GTEST_FLAG_SET(death_test_style, "fast");
  struct Case {
    void (*crash)();
    int signal_number;
    const char* crash_type;
  };
  const Case cases[] = {
      {crash_by_access, SIGSEGV, "EXCEPTION_ACCESS_VIOLATION (0xc0000005)"},
      {crash_by_division, SIGFPE, "EXCEPTION_INT_DIVIDE_BY_ZERO (0xc0000094)"},
      {crash_by_abort, SIGABRT, "UNKNOWN_EXCEPTION (0xe06d7363)"},
  };
  for (const Case& c : cases) {
    qm::test::TempDir dir;
    const fs::path folder = dir.path() / "crash_pending";
    // The block runs in the child, so the handler, folder and context set there do not change the
    // test process. The filter is installed twice on purpose: a second call must not lead to a
    // second report or keep the signal from ending the child.
    EXPECT_EXIT(
        {
          set_crash_pending_folder(folder);
          install_crash_filter();
          install_crash_filter();
          set_crash_context("acc", "Hero\t\"x\"", "aresden", 5, 6, 7, 8, 9, 10, kClientVersionText);
          c.crash();
        },
        testing::KilledBySignal(c.signal_number), "");
    const auto files = files_in(folder);
    ASSERT_EQ(files.size(), 1u) << c.crash_type;
    EXPECT_EQ(files[0].filename().string().rfind("crash_", 0), 0u);
    EXPECT_EQ(files[0].extension(), ".json");
    const auto report = nlohmann::json::parse(read_file(files[0]));
    EXPECT_EQ(report["crash_type"], c.crash_type);
    // The tab and the quotes must come back unchanged after escaping and parsing.
    EXPECT_EQ(report["char_name"], "Hero\t\"x\"");
    EXPECT_EQ(report["level"], 10);
    ASSERT_FALSE(report["stack_trace"].empty());
    EXPECT_LE(report["stack_trace"].size(), 32u);
    // An abort is raised inside the C library, so its first frame is not expected to lie in the
    // test program.
    if (c.signal_number != SIGABRT) {
      // The first line is the faulting instruction, in the test program.
      const std::string first = report["stack_trace"][0];
      // A line starts with "0x" and 16 hex digits, 18 characters, in the same form as
      // crash_address.
      EXPECT_EQ(first.substr(0, 18), report["crash_address"].get<std::string>()) << first;
      EXPECT_NE(first.find("client_tests+0x"), std::string::npos) << first;
    }
  }
}

namespace {

// A loopback report endpoint answering every POST with the chosen status.
class ReportEndpoint {
 public:
  // The handler runs on the server's threads while the test reads the results, so the mutex guards
  // the bodies and headers on both sides.
  explicit ReportEndpoint(int status) : status_(status) {
    server_.Post("/api/crash_report", [this](const httplib::Request& request, httplib::Response& response) {
      std::lock_guard lock(mutex_);
      bodies_.push_back(request.body);
      content_type_ = request.get_header_value("Content-Type");
      user_agent_ = request.get_header_value("User-Agent");
      response.status = status_;
    });
    // The port is bound before the thread starts, so url() is valid at once. The constructor then
    // waits until the server is running, so that a request or a stop() cannot come too early.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::yield();
  }
  // The server has to stop first, or join() would wait for a listen loop that does not end.
  ~ReportEndpoint() {
    server_.stop();
    thread_.join();
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/api/crash_report"; }
  // Returns a copy made under the lock, so the caller can go through it while further requests
  // arrive.
  std::vector<std::string> bodies() {
    std::lock_guard lock(mutex_);
    return bodies_;
  }
  std::string content_type() {
    std::lock_guard lock(mutex_);
    return content_type_;
  }
  std::string user_agent() {
    std::lock_guard lock(mutex_);
    return user_agent_;
  }

 private:
  int status_;
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::vector<std::string> bodies_;
  std::string content_type_;
  std::string user_agent_;
};

// Creates the folder if needed and writes in binary mode, so the uploaded body can be compared
// byte for byte.
void store(const fs::path& folder, const std::string& name, const std::string& body) {
  fs::create_directories(folder);
  std::ofstream(folder / name, std::ios::binary) << body;
}

}  // namespace

// Frames in code with symbols carry the function's name and the offset in it.
TEST(CrashFilterDeathTest, StackLinesNameFunctionsThatHaveSymbols) {
  GTEST_FLAG_SET(death_test_style, "fast");
  qm::test::TempDir dir;
  const fs::path folder = dir.path() / "crash_pending";
  EXPECT_EXIT(
      {
        set_crash_pending_folder(folder);
        install_crash_filter();
        crash_by_abort();
      },
      testing::KilledBySignal(SIGABRT), "");
  const auto files = files_in(folder);
  ASSERT_EQ(files.size(), 1u);
  const auto report = nlohmann::json::parse(read_file(files[0]));
  bool named = false;
  for (const auto& line : report["stack_trace"]) {
    // The leading space makes this match a whole function name after the address, not the end of a
    // longer one.
    named = named || line.get<std::string>().find(" abort+0x") != std::string::npos;
  }
  EXPECT_TRUE(named) << report["stack_trace"].dump(1);
}

TEST(CrashUpload, OnlyA2xxAnswerCountsAsDelivered) {
  struct Case {
    int status;
    bool delivered;
  };
  for (const Case& c : {Case{200, true}, Case{204, true}, Case{301, false}, Case{404, false},
                        Case{500, false}}) {
    ReportEndpoint endpoint(c.status);
    EXPECT_EQ(upload_crash_report(endpoint.url(), "{\"a\":1}"), c.delivered) << c.status;
    // One request per report, whatever the answer: a failed upload is not tried again within the
    // call.
    ASSERT_EQ(endpoint.bodies().size(), 1u);
    EXPECT_EQ(endpoint.bodies()[0], "{\"a\":1}");
    EXPECT_EQ(endpoint.content_type(), "application/json");
    EXPECT_EQ(endpoint.user_agent(), "QuellmarkOathmereCrashReporter/1.0");
  }
  // The port is not a number, so the URL is invalid and the upload reports failure.
  EXPECT_FALSE(upload_crash_report("http://127.0.0.1:notaport/x", "{}"));
}

TEST(CrashUpload, StoredReportsGoOutAtTheNextStartAndLeaveOnceAccepted) {
  struct Case {
    int status;
    std::size_t left;
  };
  for (const Case& c : {Case{200, 0}, Case{500, 2}}) {
    qm::test::TempDir dir;
    const fs::path folder = dir.path() / "crash_pending";
    store(folder, "crash_20261217_044508_007.json", "{\"n\":1}");
    store(folder, "crash_20261217_044509_000.json", "{\"n\":2}");
    store(folder, "notes.txt", "not a report");
    ReportEndpoint endpoint(c.status);
    // Returns the number of accepted reports. With status 500 it is 0, yet both bodies still reach
    // the endpoint in name order, so the first failure does not hold back the second report.
    EXPECT_EQ(send_pending_crash_reports(folder, endpoint.url()), c.status == 200 ? 2 : 0);
    EXPECT_EQ(endpoint.bodies(), (std::vector<std::string>{"{\"n\":1}", "{\"n\":2}"}));
    std::size_t reports = 0;
    // Adds 1 for each .json file, so the text file beside the reports is not counted.
    for (const auto& file : files_in(folder)) reports += file.extension() == ".json";
    EXPECT_EQ(reports, c.left) << c.status;
    EXPECT_TRUE(fs::exists(folder / "notes.txt"));
  }
}

TEST(CrashUpload, AnUnreachableEndpointKeepsEveryReport) {
  qm::test::TempDir dir;
  const fs::path folder = dir.path() / "crash_pending";
  store(folder, "crash_20261217_044508_007.json", "{}");
  int port = 0;
  {
    // Opened just to obtain a free port and closed again at the end of the block, so nothing
    // should be listening there when the report is sent.
    ReportEndpoint closed(200);
    port = std::stoi(closed.url().substr(17, closed.url().find('/', 17) - 17));
  }
  EXPECT_EQ(send_pending_crash_reports(folder, "http://127.0.0.1:" + std::to_string(port) + "/api/crash_report"), 0);
  EXPECT_EQ(files_in(folder).size(), 1u);
  // A folder that does not exist counts as having no reports.
  EXPECT_EQ(send_pending_crash_reports(dir.path() / "missing", "http://127.0.0.1:1/"), 0);
}

// The start-up takes the URL from the settings; without one no report leaves.
TEST(CrashUpload, StartUpSendsStoredReportsOnlyToTheUrlInTheSettings) {
  struct Case {
    const char* name;
    bool with_url;
  };
  for (const Case& c : {Case{"empty", false}, Case{"loopback", true}}) {
    // Runs in both cases, so that in the row without a URL a report sent by mistake could be
    // noticed.
    ReportEndpoint endpoint(200);
    qm::test::SettingsHome home;
    if (c.with_url) home.write_settings(R"({"login": {"crashReportUrl": ")" + endpoint.url() + "\"}}");
    qm::test::TestGame game;
    qm::test::TempDir dir;
    const fs::path folder = dir.path() / "crash_pending";
    store(folder, "crash_20261217_044508_007.json", "{\"n\":1}");
    // The pending folder is process-wide, so the old one is kept here and put back at the end,
    // along with an empty report URL.
    const std::string saved_folder = crash_pending_folder().string();
    set_crash_pending_folder(folder);

    // The result says whether sending was started, not whether a report has arrived.
    EXPECT_EQ(start_crash_report_sending(ConfigManager::get()), c.with_url) << c.name;
    // Sending goes on in the background, so the test polls. With a URL it waits up to 10 seconds
    // for both the request and the removal of the file, as the file goes after the answer. Without
    // one neither is expected, so the loop runs its full second before the test concludes that
    // nothing was sent.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(c.with_url ? 10 : 1);
    while (std::chrono::steady_clock::now() < deadline &&
           (endpoint.bodies().empty() || fs::exists(folder / "crash_20261217_044508_007.json"))) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (c.with_url) {
      EXPECT_EQ(crash_report_url(), endpoint.url());
      EXPECT_EQ(endpoint.bodies(), std::vector<std::string>{"{\"n\":1}"});
      EXPECT_FALSE(fs::exists(folder / "crash_20261217_044508_007.json"));
    } else {
      EXPECT_EQ(crash_report_url(), "");
      EXPECT_TRUE(endpoint.bodies().empty());
      EXPECT_TRUE(fs::exists(folder / "crash_20261217_044508_007.json"));
    }
    set_crash_pending_folder(saved_folder);
    set_crash_report_url("");
  }
}
