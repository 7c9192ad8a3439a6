// The kill-replay client against a loopback stand-in for the service.
#include "client/media/kill_replay_net.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <thread>

#include <unistd.h>

#include "client/core/settings/config_manager.h"
#include "client/media/jpeg_image.h"
#include "client/media/media_libs.h"
#include "client/media/replay_status.h"
#include "client/media/video_recorder.h"
#include "tests/client/media/trickling_service.h"

namespace net = qm::client::kill_replay_net;
namespace fs = std::filesystem;
using std::chrono::milliseconds;
using std::chrono::steady_clock;

namespace {

// Both are 32 hex digits, and the id mixes upper and lower case, so the client has to accept
// either. The malformed credentials further down are cut or extended from this id.
const std::string kId = "0123456789abcdef0123456789ABCDEF";
const std::string kToken = "fedcba9876543210fedcba9876543210";

// One request as the service saw it. A query parameter or header the client did not send reads as
// an empty string, and only the size of the body is kept.
struct Seen {
  std::string path;
  std::string id;
  std::string token;
  std::string death;
  std::string content_type;
  std::size_t body_size = 0;
};

// The service: records every request, answers status with a chosen reply and
// serves the chosen video (by default the last upload).
class ReplayService {
 public:
  // The handlers are registered before the server thread starts, and the constructor returns only
  // once the server is running, so a test can send at once. The handlers capture `this`, which
  // ties them to this object's address, and hold `record` by value because the local lambda is
  // gone when the constructor ends.
  ReplayService() {
    const auto record = [this](const httplib::Request& request) {
      std::lock_guard lock(mutex_);
      seen_.push_back({request.path, request.get_param_value("id"), request.get_param_value("token"),
                       request.get_param_value("death"), request.get_header_value("Content-Type"),
                       request.body.size()});
    };
    server_.Post("/api/killreplay/upload", [this, record](const httplib::Request& request,
                                                          httplib::Response& response) {
      // record() takes mutex_ and lets it go again, so it has to run before this handler locks:
      // std::mutex cannot be locked twice by one thread.
      record(request);
      std::lock_guard lock(mutex_);
      // The body is kept whatever status is answered, so a refused upload also replaces the
      // earlier one.
      uploaded_ = request.body;
      response.status = upload_status_;
    });
    for (const char* path : {"/api/killreplay/fail", "/api/killreplay/delete"}) {
      server_.Post(path, [record](const httplib::Request& request, httplib::Response&) { record(request); });
    }
    server_.Get("/api/killreplay/status", [this, record](const httplib::Request& request, httplib::Response& response) {
      record(request);
      std::lock_guard lock(mutex_);
      response.status = status_code_;
      response.set_content(status_body_, "application/json");
    });
    server_.Get("/api/killreplay/video", [this, record](const httplib::Request& request, httplib::Response& response) {
      record(request);
      std::lock_guard lock(mutex_);
      // The hook runs with mutex_ held, so it must not call seen(), count() or the answer setters,
      // which would deadlock. It runs before the reply is filled in, so its effect is in place
      // before the client gets any of the video.
      if (on_video_) on_video_();
      response.set_content(video_ ? *video_ : uploaded_, "video/mp4");
    });
    // A free port chosen by the system lets several of these services run side by side.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::yield();
  }
  ~ReplayService() {
    // listen_after_bind() returns only after stop(), so joining first would hang. The join also
    // ends the thread before the members it uses are destroyed.
    server_.stop();
    thread_.join();
  }
  int port() const { return port_; }
  void answer_status(int code, std::string body) {
    std::lock_guard lock(mutex_);
    status_code_ = code;
    status_body_ = std::move(body);
  }
  void serve_video(std::string bytes) {
    std::lock_guard lock(mutex_);
    video_ = std::move(bytes);
  }
  // Runs while the video is being answered.
  void on_video(std::function<void()> hook) {
    std::lock_guard lock(mutex_);
    on_video_ = std::move(hook);
  }
  void answer_upload(int code) {
    std::lock_guard lock(mutex_);
    upload_status_ = code;
  }
  // Hands back a copy, so a caller can walk the list while the server thread goes on adding to it.
  std::vector<Seen> seen() {
    std::lock_guard lock(mutex_);
    return seen_;
  }
  std::size_t count(const std::string& path) {
    std::size_t n = 0;
    // seen() does the locking; holding mutex_ here as well would deadlock.
    for (const Seen& s : seen()) n += s.path == path ? 1 : 0;
    return n;
  }
  std::string uploaded() {
    std::lock_guard lock(mutex_);
    return uploaded_;
  }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::vector<Seen> seen_;
  // Until answer_status() is called, every replay is unknown to the service.
  int status_code_ = 404;
  std::string status_body_;
  int upload_status_ = 200;
  // Unset means "serve the last upload", which differs from a chosen video that is empty.
  std::optional<std::string> video_;
  std::function<void()> on_video_;
  std::string uploaded_;
};

// Time that passes only when the code under test sleeps.
struct FakeClock {
  steady_clock::time_point now{};
  // The time after each sleep, so the gap between two neighbours is the length of one sleep.
  std::vector<steady_clock::time_point> woke;
  // Both callables point back at this object, so it must outlive every client call made while they
  // are installed. The fixture's TearDown takes them out again.
  net::Clock seam() {
    return {[this] { return now; }, [this](steady_clock::duration d) {
              now += d;
              woke.push_back(now);
            }};
  }
};

// Only red varies; green and blue stay fixed, so red alone tells one picture from another after
// the lossy trip through JPEG and video.
std::shared_ptr<std::vector<std::uint8_t>> solid_jpeg(int width, int height, std::uint8_t red) {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
  for (std::size_t i = 0; i < rgba.size(); i += 4) {
    rgba[i] = red;
    rgba[i + 1] = 60;
    rgba[i + 2] = 200;
    rgba[i + 3] = 255;
  }
  return std::make_shared<std::vector<std::uint8_t>>(qm::client::media::encode_jpeg(rgba.data(), width, height, 90));
}

// Frames `step_ms` apart, each a colour of its own.
std::vector<net::timed_jpeg> clip(int count, std::uint32_t step_ms, int width = 64, int height = 48) {
  std::vector<net::timed_jpeg> frames;
  for (int i = 0; i < count; ++i) {
    // Times start at 5000, not 0, so a test can tell that the video counts from its first frame.
    // Red climbs by 20 a picture: 10, 30, 50 and so on. The cast wraps at i = 13, where 270
    // becomes 14, so a test that compares shades should stay below that count.
    frames.push_back({5000 + static_cast<std::uint32_t>(i) * step_ms,
                      solid_jpeg(width, height, static_cast<std::uint8_t>(10 + 20 * i))});
  }
  return frames;
}

// Returns -1 for a missing or undecodable picture, a value no real red can have, so a check for at
// least 0 also proves that the frame decodes. Width and height are written only on success and
// only if asked for.
int red_of(const net::timed_jpeg& frame, int* width = nullptr, int* height = nullptr) {
  qm::client::media::RgbaPicture picture;
  if (!frame.jpeg || !qm::client::media::decode_jpeg(frame.jpeg->data(), frame.jpeg->size(), picture)) return -1;
  if (width != nullptr) *width = picture.width;
  if (height != nullptr) *height = picture.height;
  const std::size_t middle = (static_cast<std::size_t>(picture.height / 2) * picture.width + picture.width / 2) * 4;
  return picture.pixels[middle];
}

// Points the client at a loopback service of its own and at a private temporary folder for each
// test. The URL, folder and clock are global to the client, so TearDown puts them back for the
// tests that follow.
class KillReplayNetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The skip leaves SetUp before temp_ is set, yet TearDown still runs. An empty temp_ is how
    // TearDown knows there is nothing to undo.
    if (!qm::client::media_libs::available()) GTEST_SKIP() << "no media library";
    saved_url_ = ConfigManager::get().login.killReplayUrl;
    ConfigManager::get().login.killReplayUrl = "http://127.0.0.1:" + std::to_string(service_.port());
    // The process id keeps parallel runs of the test program out of each other's folder, and the
    // removal clears what an aborted run may have left under the same id.
    temp_ = fs::path(::testing::TempDir()) / ("kill_replay_" + std::to_string(::getpid()));
    fs::remove_all(temp_);
    fs::create_directories(temp_);
    net::set_temp_folder_for_tests(temp_);
  }
  void TearDown() override {
    if (temp_.empty()) return;
    // Whatever the outcome, no temporary video stays behind.
    EXPECT_TRUE(fs::is_empty(temp_));
    // An empty path brings back the system's temporary folder, and an empty clock takes out
    // whatever FakeClock a test had installed.
    net::set_temp_folder_for_tests({});
    net::set_clock_for_tests({});
    ConfigManager::get().login.killReplayUrl = saved_url_;
    fs::remove_all(temp_);
  }

  // For fetches that are never cancelled; the result is 0 for frames delivered, 1 for a failure
  // and 2 for a cancel.
  int fetch(std::uint32_t& death, std::vector<net::timed_jpeg>& frames) {
    std::atomic<bool> cancel{false};
    return net::fetch(kId, kToken, cancel, frames, death);
  }

  std::string encoded(const std::vector<net::timed_jpeg>& frames) {
    const fs::path path = temp_ / "made.mp4";
    EXPECT_TRUE(net::encode_mp4(frames, path));
    std::string bytes = net::read_entire_file(path);
    // The file has to go before the test ends, since TearDown expects an empty folder.
    fs::remove(path);
    return bytes;
  }

  ReplayService service_;
  fs::path temp_;
  std::string saved_url_;
};

TEST_F(KillReplayNetTest, NothingIsSentForTooShortClipsOrMalformedCredentials) {
  // The credentials are good here, so the single frame alone is what stops the upload.
  EXPECT_FALSE(net::upload(kId, kToken, clip(1, 100), 0));
  // One digit short, one too many, the right length with a non-hex letter, and empty. Each is
  // tried as id and as token.
  const std::string bad_ids[] = {kId.substr(0, 31), kId + "0", "g" + kId.substr(1), ""};
  for (const std::string& bad : bad_ids) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(net::upload(bad, kToken, clip(3, 100), 0));
    EXPECT_FALSE(net::upload(kId, bad, clip(3, 100), 0));
    std::uint32_t death = 7;
    std::vector<net::timed_jpeg> frames;
    std::atomic<bool> cancel{false};
    EXPECT_EQ(net::fetch(bad, kToken, cancel, frames, death), 1);
    EXPECT_EQ(net::fetch(kId, bad, cancel, frames, death), 1);
    // The 7 set above must survive, because a fetch refused for its credentials never learns a
    // death time.
    EXPECT_EQ(death, 7u);
    net::report_failure(bad, kToken);
    net::delete_replay(kId, bad);
    EXPECT_FALSE(net::upload_bytes(bad, kToken, std::string(100, 'x'), 0));
  }
  // Checked after every case, so it also covers the two calls without a result, report_failure and
  // delete_replay.
  EXPECT_TRUE(service_.seen().empty());
}

TEST_F(KillReplayNetTest, VideoSizesOutsideTheLimitsAreReportedAsFailed) {
  struct Case {
    std::size_t size;
    bool accepted;
  };
  // The limits are inclusive: 8 bytes is accepted and 7 is not, while 4,194,305 is one byte above
  // the 4 MiB that the pacing test uploads in full.
  for (const Case c : {Case{7, false}, Case{4'194'305, false}, Case{8, true}}) {
    SCOPED_TRACE(c.size);
    // A new service for each size, so that exactly one recorded request belongs to each case.
    // TearDown restores the URL.
    ReplayService service;
    ConfigManager::get().login.killReplayUrl = "http://127.0.0.1:" + std::to_string(service.port());
    EXPECT_EQ(net::upload_bytes(kId, kToken, std::string(c.size, 'v'), 99), c.accepted);
    const std::vector<Seen> seen = service.seen();
    ASSERT_EQ(seen.size(), 1u);
    // A video refused for its size never reaches the upload route; the service is told of the
    // failure instead, with the same id and token and no body.
    EXPECT_EQ(seen[0].path, c.accepted ? "/api/killreplay/upload" : "/api/killreplay/fail");
    EXPECT_EQ(seen[0].id, kId);
    EXPECT_EQ(seen[0].token, kToken);
    EXPECT_EQ(seen[0].body_size, c.accepted ? c.size : 0u);
  }
}

TEST_F(KillReplayNetTest, FourMebibytesUploadPacedOverEightSecondsInSmallChunks) {
  // Time moves only through the client's own sleeps, so eight seconds of pacing are measured
  // without being waited for.
  FakeClock clock;
  net::set_clock_for_tests(clock.seam());
  const std::string mp4(4'194'304, 'm');
  EXPECT_TRUE(net::upload_bytes(kId, kToken, mp4, 1234));
  const std::vector<Seen> seen = service_.seen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].path, "/api/killreplay/upload");
  EXPECT_EQ(seen[0].death, "1234");
  EXPECT_EQ(seen[0].content_type, "video/mp4");
  // Sending in chunks must neither drop nor reorder a byte.
  EXPECT_EQ(service_.uploaded(), mp4);
  // 4,194,304 B at 512,000 B/s is 8,192 ms; each wait covers one chunk of at
  // most 32,768 B, that is at most 64 ms.
  EXPECT_GE(clock.now - steady_clock::time_point{}, milliseconds(8192));
  // 4,194,304 / 32,768 = 128 full chunks, so fewer sleeps would mean larger chunks or chunks sent
  // without a pause.
  ASSERT_GE(clock.woke.size(), 128u);
  steady_clock::time_point last{};
  for (const auto woke : clock.woke) {
    EXPECT_LE(woke - last, milliseconds(64));
    last = woke;
  }
}

TEST_F(KillReplayNetTest, RefusedUploadIsNotReportedOrRetried) {
  service_.answer_upload(500);
  EXPECT_FALSE(net::upload(kId, kToken, clip(3, 100), 0));
  EXPECT_EQ(service_.count("/api/killreplay/upload"), 1u);
  // The service has already answered this upload, so unlike a video of the wrong size it is not
  // followed by a failure report.
  EXPECT_EQ(service_.count("/api/killreplay/fail"), 0u);
}

TEST(KillReplayStatus, BodiesReadWhateverTheirSpacing) {
  using net::ReplayState;
  struct Case {
    const char* body;
    ReplayState state;
    std::uint32_t death;
  };
  // A missing death time reads as 0, one too large for 32 bits stops at 4294967295, and digits
  // count up to the first other character, so 12x4 gives 12. A cut-off or empty body counts as
  // pending, not as failed.
  const Case cases[] = {
      {R"({"state":"ready","death_ms":1200})", ReplayState::ready, 1200},
      {R"({"state" : "ready" , "death_ms" : 1200})", ReplayState::ready, 1200},
      {"{\"state\"\t:\t\"ready\",\r\n\t\"death_ms\"\t:\t1200}", ReplayState::ready, 1200},
      {R"({"state":"ready"})", ReplayState::ready, 0},
      {R"({"state":"failed","death_ms":5})", ReplayState::failed, 5},
      {R"({"state":"pending"})", ReplayState::pending, 0},
      {R"({"state":"ready","death_ms":99999999999999999999})", ReplayState::ready, 4294967295u},
      {R"({"state":"ready","death_ms":4294967295})", ReplayState::ready, 4294967295u},
      {R"({"state":"ready","death_ms":12x4})", ReplayState::ready, 12},
      {R"({"death_ms":)", ReplayState::pending, 0},
      {"", ReplayState::pending, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    const net::ReplayStatus status = net::parse_status(c.body);
    EXPECT_EQ(status.state, c.state);
    EXPECT_EQ(status.death_ms, c.death);
  }
}

TEST_F(KillReplayNetTest, ReadyStatusDeliversTheDeathTimeBeforeTheVideo) {
  // The video is too short to be one, so each fetch fails after reading ready.
  service_.serve_video("1234567");
  const std::pair<const char*, std::uint32_t> cases[] = {
      {R"({ "state" : "ready" , "death_ms" : 1200 })", 1200},
      {"{\"state\"\t:\t\"ready\",\t\"death_ms\"\t:\t1200}", 1200},
      {R"({"state":"ready"})", 0},
  };
  for (const auto& [body, death] : cases) {
    SCOPED_TRACE(body);
    service_.answer_status(200, body);
    // No reply carries 77, so the last case shows that a ready answer without a death time still
    // writes 0.
    std::uint32_t death_out = 77;
    std::vector<net::timed_jpeg> frames;
    EXPECT_EQ(fetch(death_out, frames), 1);
    EXPECT_EQ(death_out, death);
    EXPECT_TRUE(frames.empty());
  }
  EXPECT_EQ(service_.count("/api/killreplay/video"), 3u);
  // A download that fails leaves the replay on the service, unlike the time-out, which deletes it.
  EXPECT_EQ(service_.count("/api/killreplay/delete"), 0u);
}

TEST_F(KillReplayNetTest, UnknownOrFailedReplayEndsAtOnceWithoutDelete) {
  const std::pair<int, const char*> cases[] = {{404, ""}, {200, R"({"state": "failed"})"}};
  for (const auto& [code, body] : cases) {
    SCOPED_TRACE(code);
    ReplayService service;
    ConfigManager::get().login.killReplayUrl = "http://127.0.0.1:" + std::to_string(service.port());
    service.answer_status(code, body);
    std::uint32_t death = 0;
    std::vector<net::timed_jpeg> frames;
    EXPECT_EQ(fetch(death, frames), 1);
    // A single status request means no second poll, no video and no delete. The assertion also
    // guards the index on the next line.
    ASSERT_EQ(service.seen().size(), 1u);
    EXPECT_EQ(service.seen()[0].path, "/api/killreplay/status");
  }
}

TEST_F(KillReplayNetTest, ReplayNeverReadyIsDeletedOnceAfterTwentyFiveSeconds) {
  FakeClock clock;
  net::set_clock_for_tests(clock.seam());
  // The answer stays pending for good, so only the deadline can end this fetch.
  service_.answer_status(200, R"({"state":"pending"})");
  std::uint32_t death = 0;
  std::vector<net::timed_jpeg> frames;
  EXPECT_EQ(fetch(death, frames), 1);
  EXPECT_EQ(service_.count("/api/killreplay/delete"), 1u);
  EXPECT_EQ(service_.count("/api/killreplay/video"), 0u);
  // About one poll a second until strictly past the deadline.
  EXPECT_GT(clock.now - steady_clock::time_point{}, std::chrono::seconds(25));
  // The upper bound leaves room for the last poll to overshoot the deadline by a sleep or so; the
  // poll counts below follow from the same pace.
  EXPECT_LE(clock.now - steady_clock::time_point{}, std::chrono::seconds(27));
  EXPECT_GE(service_.count("/api/killreplay/status"), 25u);
  EXPECT_LE(service_.count("/api/killreplay/status"), 27u);
  // The delete comes last, so the client does not go on asking about a replay it has given up.
  EXPECT_EQ(service_.seen().back().path, "/api/killreplay/delete");
}

TEST_F(KillReplayNetTest, CancelDuringTheWaitEndsWithinAPollSleep) {
  service_.answer_status(200, R"({"state":"pending"})");
  std::atomic<bool> cancel{false};
  std::uint32_t death = 0;
  std::vector<net::timed_jpeg> frames;
  steady_clock::time_point cancelled_at;
  std::thread canceller([&] {
    std::this_thread::sleep_for(milliseconds(350));
    // Written before the flag is set and read only after join(), so the two threads do not race on
    // it.
    cancelled_at = steady_clock::now();
    cancel = true;
  });
  const int result = net::fetch(kId, kToken, cancel, frames, death);
  const auto returned_at = steady_clock::now();
  canceller.join();
  EXPECT_EQ(result, 2);
  // This runs on the real clock. Polls are about a second apart, so returning within 200 ms means
  // the wait between them watches the flag and does not sleep through.
  EXPECT_LT(returned_at - cancelled_at, milliseconds(200));
  // A cancel, unlike running out of time, leaves the replay on the service.
  EXPECT_EQ(service_.count("/api/killreplay/delete"), 0u);
}

TEST_F(KillReplayNetTest, ACancelEndsAFetchFromAServiceThatTricklesItsAnswer) {
  // Each byte starts the read time-out again: only the cancel ends the wait.
  qm::test::TricklingReplayService trickling;
  ConfigManager::get().login.killReplayUrl = trickling.url();
  std::atomic<bool> cancel{false};
  std::uint32_t death = 0;
  std::vector<net::timed_jpeg> frames;
  // The future is declared after everything the worker refers to, so its destructor waits for the
  // worker while those variables still exist.
  auto fetched = std::async(std::launch::async, [&] { return net::fetch(kId, kToken, cancel, frames, death); });
  // An EXPECT on purpose: leaving the test here would skip the cancel, and the future's destructor
  // would then wait on a fetch that nothing ends.
  EXPECT_EQ(fetched.wait_for(milliseconds(1200)), std::future_status::timeout) << "the answer never ends";
  const auto cancelled_at = steady_clock::now();
  cancel = true;
  ASSERT_EQ(fetched.wait_for(std::chrono::seconds(1)), std::future_status::ready) << "still reading a second later";
  EXPECT_LT(steady_clock::now() - cancelled_at, milliseconds(500));
  EXPECT_EQ(fetched.get(), 2);
}

TEST_F(KillReplayNetTest, CancelWhileTheVideoArrivesWritesNoFile) {
  // Puts a real clip on the service, so a fetch that ignored the cancel would succeed with frames.
  ASSERT_TRUE(net::upload(kId, kToken, clip(3, 100), 0));
  service_.answer_status(200, R"({"state":"ready","death_ms":4})");
  std::atomic<bool> cancel{false};
  // The flag goes up inside the service's answer, so the client has already asked for the video
  // when it is cancelled.
  service_.on_video([&cancel] { cancel = true; });
  std::uint32_t death = 0;
  std::vector<net::timed_jpeg> frames;
  EXPECT_EQ(net::fetch(kId, kToken, cancel, frames, death), 2);
  EXPECT_EQ(service_.count("/api/killreplay/video"), 1u);
  EXPECT_TRUE(frames.empty());
  // TearDown finds the temporary folder empty: nothing was written.
}

TEST_F(KillReplayNetTest, OneFrameVideoIsNotAReplay) {
  const fs::path path = temp_ / "one.mp4";
  {
    // The scope destroys the recorder before its file is read.
    qm::client::VideoRecorder recorder;
    recorder.start(path.string(), 32, 32, 30, 28);
    recorder.push_frame(std::vector<std::uint8_t>(32 * 32 * 4, 128));
    // finish() does not wait for the file to be complete, so done() is polled before ok() is
    // asked.
    recorder.finish();
    while (!recorder.done()) std::this_thread::sleep_for(milliseconds(5));
    ASSERT_TRUE(recorder.ok());
  }
  service_.serve_video(net::read_entire_file(path));
  fs::remove(path);
  service_.answer_status(200, R"({"state":"ready","death_ms":3})");
  std::uint32_t death = 0;
  std::vector<net::timed_jpeg> frames;
  EXPECT_EQ(fetch(death, frames), 1);
  // The death time comes with the status answer, so it is set even though the video is then
  // refused.
  EXPECT_EQ(death, 3u);
}

TEST_F(KillReplayNetTest, VideoAnswerAboveTheUploadLimitIsNotReadOn) {
  service_.answer_status(200, R"({"state":"ready","death_ms":5})");
  // 4,194,305 bytes, one more than the largest video the client uploads.
  service_.serve_video(std::string((4u << 20) + 1, 'v'));
  std::uint32_t death = 0;
  std::vector<net::timed_jpeg> frames;
  EXPECT_EQ(fetch(death, frames), 1);
  EXPECT_TRUE(frames.empty());
  // TearDown finds the temporary folder empty: nothing was written.
}

TEST_F(KillReplayNetTest, UploadedClipComesBackAsFramesOfTheSameSize) {
  ASSERT_TRUE(net::upload(kId, kToken, clip(4, 100, 80, 48), 2500));
  ASSERT_EQ(service_.count("/api/killreplay/upload"), 1u);
  EXPECT_EQ(service_.seen()[0].death, "2500");
  EXPECT_GE(service_.uploaded().size(), 8u);
  service_.answer_status(200, R"({"state":"ready","death_ms":2500})");
  std::uint32_t death = 0;
  std::vector<net::timed_jpeg> frames;
  ASSERT_EQ(fetch(death, frames), 0);
  EXPECT_EQ(death, 2500u);
  ASSERT_GE(frames.size(), 2u);
  // The clip's first picture was taken at 5000 ms; in the video it is at 0.
  EXPECT_EQ(frames.front().ms, 0u);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    int width = 0;
    int height = 0;
    EXPECT_GE(red_of(frames[i], &width, &height), 0);
    EXPECT_EQ(width, 80);
    EXPECT_EQ(height, 48);
    // The first frame has none before it. Equal times are allowed, but a frame must not go back.
    if (i > 0) {
      EXPECT_GE(frames[i].ms, frames[i - 1].ms);
    }
  }
}

TEST_F(KillReplayNetTest, ClipIsResampledAtThirtyFramesHoldingEachPicture) {
  // 11 pictures 100 ms apart: the last 1000 ms after the first.
  const std::vector<net::timed_jpeg> input = clip(11, 100);
  const fs::path path = temp_ / "clip.mp4";
  ASSERT_TRUE(net::encode_mp4(input, path));
  std::vector<net::timed_jpeg> frames;
  ASSERT_TRUE(net::decode(path, frames));
  fs::remove(path);
  // 1000 ms at 30 frames a second is 30 steps, and with a slot at both ends that makes 31.
  ASSERT_EQ(frames.size(), 31u);
  EXPECT_NEAR(frames.back().ms, 1000.0, 1.0);
  for (std::size_t k = 0; k < frames.size(); ++k) {
    SCOPED_TRACE(k);
    // Slot k at floor(k × 1000 / 30) ms shows the last picture taken by then.
    const std::size_t shown = (k * 1000 / 30) / 100;
    // Slot 29 is at 966 ms and shows picture 9; slot 30 is at 1000 ms and shows picture 10. The
    // tolerance of 12 stays below the step of 20 between neighbouring pictures.
    EXPECT_NEAR(red_of(frames[k]), red_of(input[shown]), 12);
  }
}

TEST_F(KillReplayNetTest, PictureOfAnotherSizeLeavesItsSlotsOut) {
  std::vector<net::timed_jpeg> input = clip(4, 100);  // 300 ms: 10 slots
  input[1].jpeg = solid_jpeg(32, 32, 200);            // covers slots 3..5
  input[2].jpeg = std::make_shared<std::vector<std::uint8_t>>(10, 0);  // not a picture: 6..8
  const fs::path path = temp_ / "short.mp4";
  ASSERT_TRUE(net::encode_mp4(input, path));
  std::vector<net::timed_jpeg> frames;
  ASSERT_TRUE(net::decode(path, frames));
  fs::remove(path);
  // Slots 0..2 show the first picture and slot 9 the last, so 4 of the 10 remain. The unusable
  // pictures are neither held over nor enough to make encode_mp4 fail.
  EXPECT_EQ(frames.size(), 4u);
}

// An answer is decoded only as far as a kill clip goes: so many pictures,
// pictures no larger than a screen capture, an MP4 file, and no further
// once cancelled.
TEST_F(KillReplayNetTest, ADecodeStopsAtAKillClipsBoundsAndAtTheCancel) {
  const fs::path path = temp_ / "bounds.mp4";
  std::vector<net::timed_jpeg> frames;

  // The last picture is 699 * 33 = 23,067 ms after the first, which makes 693 slots. Reaching the
  // bound cuts the clip short but still counts as a success.
  ASSERT_TRUE(net::encode_mp4(clip(700, 33, 16, 16), path));
  ASSERT_TRUE(net::decode(path, frames));
  EXPECT_EQ(frames.size(), net::kMaxDecodedFrames);

  std::atomic<bool> cancel{true};
  frames.clear();
  // The same file was decoded a moment ago, so only the flag, set before the call, can make this
  // one fail.
  EXPECT_FALSE(net::decode(path, frames, &cancel));
  EXPECT_TRUE(frames.empty());
  fs::remove(path);

  // The encoder takes this width, so the refusal comes from the decoder's own bound.
  ASSERT_TRUE(net::encode_mp4(clip(3, 100, net::kMaxPictureSide + 16, 16), path));
  frames.clear();
  EXPECT_FALSE(net::decode(path, frames)) << "wider than any screen capture";
  fs::remove(path);

  // Two pictures one after the other, which a JPEG stream reader would take.
  {
    // The scope closes the stream, so both pictures are on disk before decode() opens the file.
    std::ofstream out(path, std::ios::binary);
    for (int i = 0; i < 2; ++i) {
      const auto jpeg = solid_jpeg(64, 48, 100);
      out.write(reinterpret_cast<const char*>(jpeg->data()), static_cast<std::streamsize>(jpeg->size()));
    }
  }
  frames.clear();
  EXPECT_FALSE(net::decode(path, frames)) << "not an MP4 file";
  fs::remove(path);
}

TEST_F(KillReplayNetTest, BrokenVideoFilesDecodeToNothing) {
  const fs::path path = temp_ / "broken.mp4";
  std::string bytes = encoded(clip(3, 100));
  ASSERT_GT(bytes.size(), 64u);
  // An empty file, zeros only, and the first third of a real video, which begins like a good one
  // and then breaks off.
  const std::string cases[] = {std::string(), std::string(4096, '\0'), bytes.substr(0, bytes.size() / 3)};
  for (const std::string& body : cases) {
    {
      std::ofstream out(path, std::ios::binary);
      out << body;
    }
    std::vector<net::timed_jpeg> frames;
    EXPECT_FALSE(net::decode(path, frames));
    fs::remove(path);
  }
  std::vector<net::timed_jpeg> frames;
  // A file that does not exist gives false, and reading it gives an empty string, so callers need
  // no check of their own beforehand.
  EXPECT_FALSE(net::decode(temp_ / "missing.mp4", frames));
  EXPECT_TRUE(net::read_entire_file(temp_ / "missing.mp4").empty());
}

TEST(KillReplayAddress, TheSettingOrTheLoginHostOnPort8080) {
  struct Case {
    const char* url;
    bool secure;
    const char* host;
    int port;
  };
  // With no setting, the login host is used on port 8080 without TLS. An https address without a
  // port gets 443.
  const Case cases[] = {
      {"", false, "login.example", 8080},
      {"http://replays.example:9000", false, "replays.example", 9000},
      {"https://replays.example:9443", true, "replays.example", 9443},
      {"https://replays.example", true, "replays.example", 443},
  };
  // A reference into the shared settings, so each assignment below is seen by service_address() at
  // once. There is no fixture here, and the checks are EXPECTs so that a failure still reaches the
  // lines that restore both values.
  auto& login = ConfigManager::get().login;
  const std::string saved_url = login.killReplayUrl;
  const std::string saved_host = login.host;
  login.host = "login.example";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    login.killReplayUrl = c.url;
    const net::ServiceAddress address = net::service_address();
    EXPECT_TRUE(address.valid);
    EXPECT_EQ(address.secure, c.secure);
    EXPECT_EQ(address.host, c.host);
    EXPECT_EQ(address.port, c.port);
  }
  // Ports end at 65535, so the whole address is refused rather than cut to a port that fits.
  login.killReplayUrl = "http://replays.example:99999";
  EXPECT_FALSE(net::service_address().valid);
  login.killReplayUrl = saved_url;
  login.host = saved_host;
}

TEST(KillReplayPaths, TemporaryVideoNamesAndQuery) {
  net::set_temp_folder_for_tests("/some/folder");
  EXPECT_EQ(net::temp_video_path(kId, "_up"), fs::path("/some/folder") / ("qm_killreplay_" + kId + "_up.mp4"));
  // Clearing the override has to come before the next check, which expects the system's folder,
  // and it keeps the made-up path from reaching other tests.
  net::set_temp_folder_for_tests({});
  EXPECT_EQ(net::temp_video_path(kId, "_down").parent_path(), fs::temp_directory_path());
  EXPECT_EQ(net::auth_query(kId, kToken), "?id=" + kId + "&token=" + kToken);
}

}  // namespace
