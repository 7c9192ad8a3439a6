// The model download client against a loopback server: status, the size cap
// at its edges, cut connections, stop requests, the deadline, what the
// server is sent and the proxy.
#include "client/translation/http_get.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/translation/translator_runtime.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/http_file_server.h"
#include "tests/support/temp_dir.h"

namespace {

using chat_translator::http_get;
using qm::test::HttpFileServer;

// The members are built in the order they are declared, so the statics are fresh and both proxy
// variables are overridden before the server object exists. Without those two overrides a proxy
// set on the developer's machine could take the requests meant for the loopback server.
class HttpGetTest : public ::testing::Test {
 protected:
  // The body runs after the members are built, so the flag is raised on top of the fresh statics.
  // A transfer ends once the flag is down, which the stop test below relies on, so the other tests
  // need it up.
  HttpGetTest() { chat_translator::worker_run_flag = true; }

  qm::test::FreshStatics fresh_;
  qm::test::ScopedEnv no_proxy_{"https_proxy", std::nullopt};
  qm::test::ScopedEnv no_upper_proxy_{"HTTPS_PROXY", std::nullopt};
  HttpFileServer server_;
  // One buffer serves several calls within a test. The cap cases expect exactly 10000 bytes again
  // after earlier fills, so http_get has to replace the old content and not append to it.
  std::vector<std::uint8_t> body_;
};

// An announced value of 0 stands for a reply without a length, and a value above bytes makes the
// server stop short of what it promised.
HttpFileServer::Reply streamed(std::size_t bytes, std::size_t announced, std::size_t chunk = 1000) {
  HttpFileServer::Reply reply;
  reply.streamed = bytes;
  reply.announced = announced;
  reply.chunk = chunk;
  return reply;
}

TEST_F(HttpGetTest, WholeBodyOverPlainHttp) {
  server_.serve("/models.json", "{\"models\": {}}");
  ASSERT_TRUE(http_get(server_.origin() + "/models.json", body_));
  EXPECT_EQ(std::string(body_.begin(), body_.end()), "{\"models\": {}}");
}

TEST_F(HttpGetTest, SecureSchemeDoesNotFallBackToPlainText) {
  server_.serve("/models.json", "{}");
  // The port speaks plain HTTP and does hold the file, so a client that quietly dropped to plain
  // text would return true here.
  EXPECT_FALSE(http_get("https://127.0.0.1:" + std::to_string(server_.port()) + "/models.json", body_));
}

TEST_F(HttpGetTest, StatusOtherThan200IsFalseEvenWithABody) {
  server_.serve("/gone", HttpFileServer::answer(404, "a page saying so"));
  EXPECT_FALSE(http_get(server_.origin() + "/gone", body_));
  // 204 is a success code in HTTP, so this case shows that only 200 itself counts, not the whole
  // 2xx range.
  server_.serve("/moved", HttpFileServer::answer(204, ""));
  EXPECT_FALSE(http_get(server_.origin() + "/moved", body_));
}

TEST_F(HttpGetTest, SendsTheUserAgentAndNoQuery) {
  server_.serve("/db/models.json", "{}");
  // Both the query and the fragment must be gone from the request, since the file is served under
  // the bare path.
  ASSERT_TRUE(http_get(server_.origin() + "/db/models.json?version=2#top", body_));
  const std::vector<HttpFileServer::Request> seen = server_.requests();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].target, "/db/models.json");
  EXPECT_EQ(seen[0].user_agent, "QuellmarkOathmere/ChatTranslate");
}

TEST_F(HttpGetTest, AnnouncedLengthAboveTheCapIsRefusedBeforeAnyByte) {
  server_.serve("/huge", streamed(chat_translator::kMaxDownloadBytes + 1, chat_translator::kMaxDownloadBytes + 1,
                                  4096));
  // The empty body tells a refusal made on the announced length from one made after reading up to
  // the cap.
  EXPECT_FALSE(http_get(server_.origin() + "/huge", body_));
  EXPECT_TRUE(body_.empty());
}

TEST_F(HttpGetTest, AnnouncedLengthOfExactlyTheCapIsRead) {
  // Only the first chunks are sent: reading them shows the length passed.
  server_.serve("/whole-cap", streamed(8192, chat_translator::kMaxDownloadBytes, 4096));
  // The call still fails, but because 8192 bytes came instead of the announced number. Together
  // with the test above this pins the edge: the cap itself is let through and one byte more is
  // not.
  EXPECT_FALSE(http_get(server_.origin() + "/whole-cap", body_));
  EXPECT_FALSE(body_.empty());
}

TEST_F(HttpGetTest, LoweredCapEdges) {
  // A cap of 10000 lets bodies of a few chunks reach the edge. With chunks of 1000 bytes, the
  // tenth fills the cap exactly and the eleventh of the 30000-byte reply would pass it.
  chat_translator::set_download_cap_for_tests(10000);
  struct Case {
    const char* name;
    std::size_t bytes;
    std::size_t announced;
    bool ok;
  };
  const Case cases[] = {
      {"announced at the cap", 10000, 10000, true},
      {"announced one past the cap", 10001, 10001, false},
      {"no length, at the cap", 10000, 0, true},
      {"no length, growing past the cap", 30000, 0, false},
      {"cut before the announced length", 5000, 10000, false},
  };
  for (const Case& c : cases) {
    // Both numbers go into the path, giving "/10000-10000" and "/10000-0", so two cases with the
    // same size do not share a reply on the one server.
    const std::string path = std::string("/") + std::to_string(c.bytes) + "-" + std::to_string(c.announced);
    server_.serve(path, streamed(c.bytes, c.announced));
    EXPECT_EQ(http_get(server_.origin() + path, body_), c.ok) << c.name;
    // This holds for failed transfers too: what was read before the failure may stay in the body,
    // but never more than the cap.
    EXPECT_LE(body_.size(), 10000u) << c.name;
    if (c.ok) {
      EXPECT_EQ(body_.size(), c.bytes) << c.name;
    }
  }
}

TEST_F(HttpGetTest, StopOfTheWorkerEndsTheTransferWithinOneChunk) {
  HttpFileServer::Reply reply = streamed(4 << 20, 0, 4096);
  // The hook lowers the flag after a chunk has gone out, while most of the 4 MiB is still to come.
  // The client may therefore keep one chunk of 4096 bytes at the most.
  reply.after_chunk = [](std::size_t) { chat_translator::worker_run_flag = false; };
  server_.serve("/model.bin.gz", reply);
  EXPECT_FALSE(http_get(server_.origin() + "/model.bin.gz", body_));
  EXPECT_LE(body_.size(), 4096u);
}

TEST_F(HttpGetTest, PassedDeadlineEndsTheTransfer) {
  server_.serve("/slow", streamed(100000, 100000));
  // The same reply is fetched twice, first with a deadline one second in the past and then with
  // one a minute ahead, so the failure can only come from the deadline.
  EXPECT_FALSE(http_get(server_.origin() + "/slow", body_, std::chrono::steady_clock::now() - std::chrono::seconds(1)));
  EXPECT_TRUE(http_get(server_.origin() + "/slow", body_, std::chrono::steady_clock::now() + std::chrono::minutes(1)));
}

TEST_F(HttpGetTest, GoesThroughTheProxyNamedInTheEnvironment) {
  // This overrides the fixture's empty setting until the test ends. The host name ends in the
  // reserved "invalid" domain and cannot resolve, so a request that reaches the server must have
  // come by way of the proxy setting.
  qm::test::ScopedEnv proxy("https_proxy", server_.origin());
  // Nothing is served under this path, so the call fails. What counts is the request the server
  // recorded.
  EXPECT_FALSE(http_get("http://models.invalid/db/models.json", body_));
  const std::vector<HttpFileServer::Request> seen = server_.requests();
  ASSERT_EQ(seen.size(), 1u);
  // A proxy is asked in absolute form, naming the real host.
  EXPECT_EQ(seen[0].target.rfind("http://models.invalid", 0), 0u) << seen[0].target;
  EXPECT_NE(seen[0].target.find("/db/models.json"), std::string::npos) << seen[0].target;
}

TEST(SplitUrl, LimitsAndSchemes) {
  struct Case {
    std::string url;
    bool ok;
    bool secure;
    int port;
    std::string path;
  };
  const std::string host255(255, 'h');
  // A host of 255 characters passes and 256 fail. The path limit counts the leading slash: 1 +
  // 2046 = 2047 passes, 2048 fails. A missing port becomes 443 for https and a missing path
  // becomes "/". Refused rows carry filler values that are not compared.
  const Case cases[] = {
      {"https://example.org/db/models.json", true, true, 443, "/db/models.json"},
      {"http://example.org:8080", true, false, 8080, "/"},
      {"HTTPS://example.org/a?b=c", true, true, 443, "/a"},
      {"https://" + host255 + "/x", true, true, 443, "/x"},
      {"https://" + host255 + "h/x", false, false, 0, ""},
      {"https://example.org/" + std::string(2046, 'p'), true, true, 443, "/" + std::string(2046, 'p')},
      {"https://example.org/" + std::string(2047, 'p'), false, false, 0, ""},
      {"ftp://example.org/x", false, false, 0, ""},
      {"example.org/x", false, false, 0, ""},
      {"https:///x", false, false, 0, ""},
      {"https://example.org:0/x", false, false, 0, ""},
      {"https://example.org:70000/x", false, false, 0, ""},
      {"https://user:pw@example.org/x", false, false, 0, ""},
  };
  for (const Case& c : cases) {
    const auto parts = chat_translator::split_url(c.url);
    // The assertion has to come before the fields are read, because a refused URL gives an empty
    // optional. Messages are cut to 60 characters since some rows are over 2000 long.
    ASSERT_EQ(parts.has_value(), c.ok) << c.url.substr(0, 60);
    if (!c.ok) continue;
    EXPECT_EQ(parts->secure, c.secure) << c.url;
    EXPECT_EQ(parts->port, c.port) << c.url;
    EXPECT_EQ(parts->path, c.path) << c.url.substr(0, 60);
  }
}

}  // namespace
