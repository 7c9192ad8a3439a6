// The kill-replay service of the running development server, over HTTP on
// its own loopback port: clips kept under their id and token, their status,
// bytes, failure and withdrawal, and the record line a run can wait for.
#include <httplib.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "tests/support/temp_dir.h"
#include "tools/dev_world/kill_replay_store.h"
#include "tools/dev_world/server_loop.h"
#include "tools/dev_world/world_generator.h"

namespace {

namespace dw = qm::dev_world;

const std::string kId = "0123456789abcdef0123456789ABCDEF";
const std::string kToken = "fedcba9876543210fedcba9876543210";
const std::string kOtherToken = "00000000000000000000000000000001";

std::string query(const std::string& id, const std::string& token) { return "?id=" + id + "&token=" + token; }

class KillReplayService : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    world_dir_ = new qm::test::TempDir();
    dw::generate_demo_world(world_dir_->path(), 5);
  }
  static void TearDownTestSuite() {
    delete world_dir_;
    world_dir_ = nullptr;
  }
  void SetUp() override {
    dw::ServerOptions o;
    o.world_folder = world_dir_->path();
    o.login_port = 0;
    o.game_port = 0;
    o.udp_port = -1;
    server = std::make_unique<dw::ServerLoop>(o);
    ASSERT_GT(server->kill_replay_port(), 0);
    client = std::make_unique<httplib::Client>("127.0.0.1", server->kill_replay_port());
  }

  int upload(const std::string& id, const std::string& token, const std::string& death, const std::string& body) {
    const auto result = client->Post("/api/killreplay/upload" + query(id, token) + "&death=" + death, body, "video/mp4");
    return result ? result->status : -1;
  }
  // Status and body; -1 when no answer came.
  std::pair<int, std::string> get(const std::string& what, const std::string& id, const std::string& token) {
    const auto result = client->Get("/api/killreplay/" + what + query(id, token));
    if (!result) return {-1, {}};
    return {result->status, result->body};
  }
  int post(const std::string& what, const std::string& id, const std::string& token) {
    const auto result = client->Post("/api/killreplay/" + what + query(id, token), std::string(), "text/plain");
    return result ? result->status : -1;
  }
  // The lines the loop wrote for the service since it started.
  std::vector<std::string> service_lines() {
    server->poll_once(0);
    std::vector<std::string> out;
    for (const std::string& line : server->record().lines()) {
      if (line.rfind("kill-replay ", 0) == 0) out.push_back(line);
    }
    return out;
  }

  static qm::test::TempDir* world_dir_;
  std::unique_ptr<dw::ServerLoop> server;
  std::unique_ptr<httplib::Client> client;
};

qm::test::TempDir* KillReplayService::world_dir_ = nullptr;

TEST_F(KillReplayService, AnUploadIsReadyWithItsDeathTimeAndServesItsBytes) {
  std::string clip(300000, '\0');
  for (std::size_t i = 0; i < clip.size(); ++i) clip[i] = static_cast<char>(i * 7 + 3);
  ASSERT_EQ(upload(kId, kToken, "7000", clip), 200);
  EXPECT_EQ(service_lines(), std::vector<std::string>{"kill-replay upload 300000 bytes death 7000"});

  const auto status = get("status", kId, kToken);
  EXPECT_EQ(status.first, 200);
  EXPECT_EQ(status.second, R"({"state":"ready","death_ms":7000})");
  const auto video = get("video", kId, kToken);
  EXPECT_EQ(video.first, 200);
  EXPECT_TRUE(video.second == clip) << "the bytes come back as they went";
  // The record names neither the id nor the token.
  for (const std::string& line : server->record().lines()) {
    EXPECT_EQ(line.find(kId), std::string::npos) << line;
    EXPECT_EQ(line.find(kToken), std::string::npos) << line;
  }
}

TEST_F(KillReplayService, UnknownAndMalformedRequestsAreRefused) {
  ASSERT_EQ(upload(kId, kToken, "1200", "clip bytes"), 200);
  EXPECT_EQ(get("status", "ffffffffffffffffffffffffffffffff", kToken).first, 404) << "an unknown id";
  EXPECT_EQ(get("video", "ffffffffffffffffffffffffffffffff", kToken).first, 404);
  EXPECT_EQ(get("status", kId, kOtherToken).first, 404) << "the right id with another token";
  EXPECT_EQ(get("video", kId, kOtherToken).first, 404);
  EXPECT_EQ(post("delete", kId, kOtherToken), 404);
  EXPECT_EQ(get("status", kId, kToken).first, 200) << "a wrong token changed nothing";

  struct Case {
    const char* what;
    std::string id, token, death, body;
    int status;
  };
  const Case cases[] = {
      {"31 digits", kId.substr(1), kToken, "1", "x", 400},
      {"33 digits", kId + "0", kToken, "1", "x", 400},
      {"not hex", "g123456789abcdef0123456789abcdef", kToken, "1", "x", 400},
      {"no id", "", kToken, "1", "x", 400},
      {"bad token", kId, "zz", "1", "x", 400},
      {"no death", "11111111111111111111111111111111", kToken, "", "x", 400},
      {"negative death", "11111111111111111111111111111111", kToken, "-5", "x", 400},
      {"death past u32", "11111111111111111111111111111111", kToken, "4294967296", "x", 400},
      {"empty body", "11111111111111111111111111111111", kToken, "1", "", 400},
      {"taken id", kId, kOtherToken, "1", "x", 403},
  };
  for (const Case& c : cases) EXPECT_EQ(upload(c.id, c.token, c.death, c.body), c.status) << c.what;
  EXPECT_EQ(get("status", "11111111111111111111111111111111", kToken).first, 404) << "nothing refused was kept";
  EXPECT_EQ(get("video", kId, kToken).second, "clip bytes") << "the taken id kept its clip";
}

TEST_F(KillReplayService, AClipOverFourMebibytesIsRefused) {
  EXPECT_EQ(upload(kId, kToken, "1", std::string(dw::kMaxKillReplayBytes + 1, 'a')), 413);
  EXPECT_EQ(get("status", kId, kToken).first, 404);
  EXPECT_EQ(upload(kId, kToken, "1", std::string(dw::kMaxKillReplayBytes, 'a')), 200) << "the limit itself is kept";
}

TEST_F(KillReplayService, DeleteDropsTheClipAndFailMarksOne) {
  ASSERT_EQ(upload(kId, kToken, "5000", "clip bytes"), 200);
  EXPECT_EQ(post("delete", kId, kToken), 200);
  EXPECT_EQ(get("status", kId, kToken).first, 404);
  EXPECT_EQ(get("video", kId, kToken).first, 404);
  EXPECT_EQ(post("delete", kId, kToken), 404) << "gone already";

  const std::string failed = "22222222222222222222222222222222";
  EXPECT_EQ(post("fail", failed, kToken), 200);
  const auto status = get("status", failed, kToken);
  EXPECT_EQ(status.first, 200);
  EXPECT_EQ(status.second, R"({"state":"failed"})");
  EXPECT_EQ(get("video", failed, kToken).first, 404);
  EXPECT_EQ(post("fail", "not an id", kToken), 404);
  EXPECT_EQ(service_lines(), (std::vector<std::string>{"kill-replay upload 10 bytes death 5000", "kill-replay deleted",
                                                       "kill-replay failed"}));
}

TEST_F(KillReplayService, TheServiceAnswersOnTheFixedPortItWasGiven) {
  const int port = server->kill_replay_port();
  server.reset();
  dw::ServerOptions o;
  o.world_folder = world_dir_->path();
  o.login_port = 0;
  o.game_port = 0;
  o.kill_replay_port = port;
  server = std::make_unique<dw::ServerLoop>(o);
  EXPECT_EQ(server->kill_replay_port(), port);
  client = std::make_unique<httplib::Client>("127.0.0.1", port);
  EXPECT_EQ(upload(kId, kToken, "1", "x"), 200);
  // A second server cannot have the port; it says so rather than serving nothing.
  EXPECT_THROW(dw::ServerLoop{o}, std::runtime_error);
}

TEST(KillReplayStore, KeepsTheNewestClipsAndNamesTheNewestReady) {
  dw::KillReplayStore store;
  EXPECT_FALSE(store.last_ready().has_value());
  std::vector<std::string> ids;
  for (std::size_t i = 0; i < dw::kKeptKillReplays + 1; ++i) {
    ids.push_back(dw::make_kill_replay_key());
    ASSERT_TRUE(dw::is_kill_replay_key(ids.back()));
    ASSERT_EQ(store.upload(ids.back(), kToken, "1", "x"), 200);
  }
  EXPECT_FALSE(store.status(ids.front(), kToken).has_value()) << "the oldest went";
  EXPECT_TRUE(store.status(ids[1], kToken).has_value());
  ASSERT_TRUE(store.last_ready().has_value());
  EXPECT_EQ(store.last_ready()->id, ids.back());
  ASSERT_TRUE(store.fail(dw::make_kill_replay_key(), kToken));
  EXPECT_EQ(store.last_ready()->id, ids.back()) << "a failed clip is not named";
  EXPECT_EQ(store.last_ready()->token, kToken);
  EXPECT_NE(dw::make_kill_replay_key(), dw::make_kill_replay_key());
}

}  // namespace
