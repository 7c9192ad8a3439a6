// The launcher's HTTP requests against a loopback server.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <vector>

#include "launcher/net/http_requests.h"
#include "launcher/net/transfer_rate.h"
#include "launcher/update/system_seams.h"
#include "tests/launcher/launcher_test_util.h"
#include "tests/support/launcher_update_server.h"
#include "tests/support/temp_dir.h"

namespace qm::launcher {
namespace {

namespace fs = std::filesystem;

class HttpRequests : public ::testing::Test {
 protected:
  qm::test::LauncherUpdateServer server_;
  qm::test::TempDir dir_;
  int port() const { return server_.port(); }
};

TEST_F(HttpRequests, GetReportsStatusOrTransportError) {
  server_.set_file("a.txt", "body");
  std::string body = "unchanged";
  std::string error;
  EXPECT_TRUE(http_get("127.0.0.1", port(), "/launcher_files/a.txt", body, error));
  EXPECT_EQ(body, "body");

  body = "unchanged";
  EXPECT_FALSE(http_get("127.0.0.1", port(), "/missing", body, error));
  EXPECT_EQ(error, "HTTP 404");
  EXPECT_EQ(body, "unchanged");
  EXPECT_FALSE(http_get_simple("127.0.0.1", port(), "/missing", body));

  server_.set_status("/moved", 301);
  EXPECT_FALSE(http_get("127.0.0.1", port(), "/moved", body, error));
  EXPECT_EQ(error, "HTTP 301");

}

TEST_F(HttpRequests, PostJsonIsTrueOnlyFor2xxAndKeepsTheReply) {
  struct Case {
    int status;
    bool ok;
  };
  for (const Case& c : {Case{200, true}, Case{201, true}, Case{400, false}, Case{500, false}}) {
    server_.set_status("/api/x", c.status, "reply " + std::to_string(c.status));
    std::string response;
    unsigned status = 0;
    EXPECT_EQ(http_post_json("127.0.0.1", port(), "/api/x", "{\"a\":1}", response, status), c.ok);
    EXPECT_EQ(status, static_cast<unsigned>(c.status));
    EXPECT_EQ(response, "reply " + std::to_string(c.status));
  }
  EXPECT_EQ(server_.last_post_body(), "{\"a\":1}");
}

TEST_F(HttpRequests, ClosedPortGivesTheTransportErrorAndStatusZero) {
  int dead_port = 0;
  {
    qm::test::LauncherUpdateServer gone;
    dead_port = gone.port();
  }
  std::string body, error;
  EXPECT_FALSE(http_get("127.0.0.1", dead_port, "/x", body, error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(error.find("HTTP "), std::string::npos);
  std::string response = "stale";
  unsigned status = 99;
  EXPECT_FALSE(http_post_json("127.0.0.1", dead_port, "/api", "{}", response, status));
  EXPECT_EQ(status, 0u);
  EXPECT_EQ(response, "");
}

TEST_F(HttpRequests, DownloadStreamsIntoNewFoldersAndReportsProgress) {
  const std::string body(200000, 'q');
  server_.set_file("big.bin", body);
  const std::string dest = (dir_.path() / "a/b/big.bin").string();
  uint64_t last_received = 0, announced = 0;
  int calls = 0;
  EXPECT_TRUE(qm::updater::http_download_file(
      "127.0.0.1", port(), "/launcher_files/big.bin", dest,
      [&](uint64_t got, uint64_t total) {
        ++calls;
        last_received = got;
        announced = total;
        return true;
      }));
  EXPECT_EQ(qm::test::read_file(dest), body);
  EXPECT_GE(calls, 1);
  EXPECT_EQ(last_received, body.size());
  EXPECT_EQ(announced, body.size());
}

TEST_F(HttpRequests, DownloadFailuresKeepThePartialFile) {
  const std::string dest = (dir_.path() / "part.bin").string();
  server_.set_file("big.bin", std::string(300000, 'q'));
  EXPECT_FALSE(qm::updater::http_download_file("127.0.0.1", port(), "/launcher_files/big.bin", dest,
                                               [](uint64_t, uint64_t) { return false; }));
  EXPECT_TRUE(fs::exists(dest));

  server_.set_truncated_file("cut.bin", "only this", 1000);
  EXPECT_FALSE(qm::updater::http_download_file("127.0.0.1", port(), "/launcher_files/cut.bin", dest, {}));

  EXPECT_FALSE(qm::updater::http_download_file("127.0.0.1", port(), "/missing", dest, {}));

  // A parent that is a file: nothing is requested.
  qm::test::write_file(dir_.path() / "file", "x");
  server_.clear_requests();
  EXPECT_FALSE(qm::updater::http_download_file("127.0.0.1", port(), "/launcher_files/big.bin",
                                               (dir_.path() / "file/x.bin").string(), {}));
  EXPECT_TRUE(server_.requests().empty());
}

// A body longer than the manifest says must not fill the disk.
TEST_F(HttpRequests, DownloadStopsOnceTheBodyPassesTheListedSize) {
  const std::string dest = (dir_.path() / "endless.bin").string();
  server_.set_endless_file("endless.bin");
  EXPECT_FALSE(qm::updater::http_download_file("127.0.0.1", port(), "/launcher_files/endless.bin",
                                               dest, {}, 100000));
  EXPECT_LE(fs::file_size(dest), 100000u);

  server_.set_file("long.bin", std::string(5000, 'l'));
  EXPECT_FALSE(qm::updater::http_download_file("127.0.0.1", port(), "/launcher_files/long.bin", dest,
                                               {}, 4999));
  EXPECT_TRUE(qm::updater::http_download_file("127.0.0.1", port(), "/launcher_files/long.bin", dest,
                                              {}, 5000));
  EXPECT_EQ(fs::file_size(dest), 5000u);
}

// Bodies kept in memory stop at their cap, whatever the server sends.
TEST_F(HttpRequests, FetchKeepsNoMoreThanItsCap) {
  struct Case {
    const char* name;
    std::function<void()> serve;
    uint64_t cap;
    FetchFailure failure;
  };
  const std::vector<Case> cases = {
      {"endless", [&] { server_.set_endless("/x"); }, kMaxFetchBytes, FetchFailure::kTooLarge},
      {"exactly the cap", [&] { server_.set_file("x", std::string(64, 's')); }, 64, FetchFailure::kNone},
      {"one byte over", [&] { server_.set_file("x", std::string(65, 's')); }, 64, FetchFailure::kTooLarge},
      {"empty", [&] { server_.set_file("x", ""); }, 64, FetchFailure::kNone},
      {"status", [&] { server_.set_status("/launcher_files/x", 500); }, 64, FetchFailure::kStatus},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.serve();
    const std::string path = std::string(c.name) == "endless" ? "/x" : "/launcher_files/x";
    const FetchResult result = http_fetch("127.0.0.1", port(), path.c_str(), c.cap);
    EXPECT_EQ(result.failure, c.failure) << result.error;
    EXPECT_LE(result.body.size(), c.cap);
    EXPECT_EQ(result.ok(), result.error.empty());
  }
}

// The rate rule runs on the launcher's clock: a sender of 16 bytes per 2 s
// is dropped once a minute passes, a fast one never is however long it runs.
TEST_F(HttpRequests, TransfersBelowTheMinimumRateEnd) {
  std::atomic<uint64_t> now{5000};
  set_tick_source([&] { return now.load(); });
  server_.set_trickle("/slow", std::string(3200, 's'), [&] { now += 2000; });
  const FetchResult slow = http_fetch("127.0.0.1", port(), "/slow");
  EXPECT_EQ(slow.failure, FetchFailure::kTooSlow);
  EXPECT_EQ(slow.error, "Transfer too slow");
  EXPECT_GE(now.load(), 5000 + kMinRateWindowMs);

  const std::string dest = (dir_.path() / "slow.bin").string();
  server_.set_trickle("/launcher_files/slow.bin", std::string(3200, 's'), [&] { now += 2000; });
  EXPECT_FALSE(qm::updater::http_download_file("127.0.0.1", port(), "/launcher_files/slow.bin", dest, {}));

  // Sixty KiB in each minute is enough.
  MinimumRate rate;
  for (int minute = 1; minute <= 5; ++minute) {
    now += kMinRateWindowMs;
    EXPECT_TRUE(rate.still_moving(minute * kMinRateWindowBytes)) << minute;
  }
  now += kMinRateWindowMs;
  EXPECT_FALSE(rate.still_moving(6 * kMinRateWindowBytes - 1));
  set_tick_source({});
}

}  // namespace
}  // namespace qm::launcher
