// The kill-replay exchange as the game drives it: kill notices through the
// notification dispatcher, kill clips cut by the capture step, the upload
// queue and its limit, the enemy-camera request on the wire, the download and
// its state machine, a reset in the middle of it, and the enemy clip with the
// player's hits moved onto its timeline.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "client/core/settings/config_manager.h"
#include "client/media/death_replay_recorder.h"
#include "client/ui/dialogs/death_recap.h"
#include "client/ui/dialogs/dialog_box_death_screen.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/world/player/player_record.h"
#include "client/media/kill_replay_net.h"
#include "tests/client/media/fake_replay_service.h"
#include "tests/client/media/trickling_service.h"
#include "tests/client/world/notify/item_notice_fixture.h"
#include "tests/support/recording_backend.h"

using qm::client::timed_jpeg;
using qm::test::Bytes;
using qm::test::FakeReplayService;
using qm::test::MessageBuilder;
using State = DeathReplayRecorder::EnemyCamState;

// Outside any namespace: the recorder names it as a friend, so its helpers
// can stand in for the viewer (not built here) and reach the ring.
class DeathReplayExchangeTest : public qm::test::ItemNoticeFixture {
 protected:
  // The member initialisers have run by now, so the fake service and the renderer exist before the
  // recorder and the game are pointed at them. The clock starts at 1000000 so that pictures placed
  // well before it, such as 20000 ms earlier, still have positive times.
  DeathReplayExchangeTest() {
    ConfigManager::get().display.deathReplay = true;
    recorder().set_replay_service(FakeReplayService::install_into(fake));
    saved_renderer_ = game.renderer;
    game.renderer = &renderer;
    now = 1000000;
  }
  // The order matters: a worker held inside the fake has to be let go first, then the recorder is
  // reset, and the game gets its own renderer back before this fixture's renderer member is
  // destroyed.
  ~DeathReplayExchangeTest() override {
    fake->release();
    // While the fake still answers, so a withdrawal never reaches the network.
    recorder().reset();
    recorder().restore_exchange_start_state();
    game.renderer = saved_renderer_;
    ConfigManager::get().display.deathReplay = true;
  }

  static DeathReplayRecorder& recorder() { return DeathReplayRecorder::instance(); }
  static void stop_workers() { recorder().stop_exchange_workers(); }
  // Counts only the jobs still in the queue. A job the worker has already taken out is not in this
  // number, which is why a held upload plus three waiting ones reads as 3.
  static std::size_t waiting_uploads() {
    std::lock_guard<std::mutex> lock(recorder().upload_mutex_);
    return recorder().upload_queue_.size();
  }
  std::uint32_t at() const { return static_cast<std::uint32_t>(now); }

  // The kill-replay notice, whole, through the game's message handling.
  void notice(std::uint8_t kind, const std::string& id, const std::string& token, const std::string& name) {
    // Fields by byte offset: the kind at 6, the id at 10, the token at 43 and the name at 76, each
    // text field ending where the next begins (10 + 33 = 43, 43 + 33 = 76, 76 + 16 = 92). Kind 1
    // asks this player for a clip, 2 says the enemy's replay is ready, 3 says there is none, and 4
    // reports a kill by this player.
    MessageBuilder m(qm::test::kNotifyId, 3877);
    m.u8(6, kind).text(10, id, 33).text(43, token, 33).text(76, name, 16).length(92);
    game.on_game_message(m.size(), m.data());
  }
  // Ring pictures at these times (relative to now), each tagged with a byte.
  void ring(std::initializer_list<std::int32_t> offsets, std::uint8_t tag) {
    // The encoder works on its own thread, so the ring is touched only under the capture lock. A
    // negative offset turns into a large unsigned number and the sum wraps back: at 1000000, -3000
    // gives 997000.
    std::lock_guard<std::mutex> lock(recorder().capture_mutex_);
    for (const std::int32_t off : offsets) {
      recorder().ring_.push_back({at() + static_cast<std::uint32_t>(off),
                                  std::make_shared<std::vector<std::uint8_t>>(1, tag)});
    }
  }
  // One rendered frame of the game screen at `now`.
  void frame() { recorder().capture_frame(game); }
  // This player killed `victim` now, with pictures around it, and a second
  // later the capture step has cut the kill clip.
  void kill_with_clip(const std::string& victim, std::uint8_t tag) {
    // Leaves pictures 3000 and 100 ms before the kill and 500 ms after it, so the kill lies 3000
    // ms into the clip. The clock ends a full 1000 ms past the kill, the point at which the
    // capture step cuts the clip.
    ring({-3000, -100}, tag);
    notice(4, "", "", victim);
    now += 500;
    ring({0}, tag);
    now += 500;
    frame();
  }
  // Builds a recap with just the killer in it: the kind at byte 26, where 1 means a player, and up
  // to 32 bytes of name from byte 27. The rest stays zero, so a shorter name is ended by a zero
  // byte.
  void death_recap(const std::string& killer, std::uint8_t kind) {
    auto* death = dynamic_cast<DialogBox_DeathScreen*>(on_game->dialogs()->get_dialog(dialog_id::kDeathScreen));
    ASSERT_NE(death, nullptr);
    std::array<std::uint8_t, kDeathRecapSize> r{};
    r[26] = kind;
    std::memcpy(r.data() + 27, killer.data(), std::min<std::size_t>(killer.size(), 32));
    death->set_recap(r.data());
  }
  // The viewer's request, as open_viewer makes it.
  void request() { recorder().request_enemy_camera(game); }
  // Brings the recorder to the state in which a ready notice counts. A failed check here leaves
  // only this helper, not the test that called it.
  void request_for(const std::string& killer) {
    death_recap(killer, 1);
    request();
    ASSERT_EQ(recorder().enemy_cam_state(), State::requested);
  }
  // True once the worker has put down its answer. The state still reads fetching at that point,
  // because only a poll on the game's side takes the answer over.
  bool download_completed() {
    std::lock_guard<std::mutex> lock(recorder().download_mutex_);
    return recorder().download_complete_;
  }
  bool wait_completed() {
    // The wait is in real time, at least five seconds before it gives up, while the game clock in
    // `now` stands still.
    for (int i = 0; i < 5000 && !download_completed(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return download_completed();
  }
  // Polls until the download's answer has been taken.
  void poll_until_settled() {
    // Returns at once when nothing is being fetched, and also when the rounds run out, so the
    // caller has to check which state was reached.
    for (int i = 0; i < 5000 && recorder().enemy_cam_state() == State::fetching; ++i) {
      recorder().poll_enemy_camera(game);
      if (recorder().enemy_cam_state() != State::fetching) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  void set_viewer_open(bool open) { recorder().viewer_open_ = open; }
  // The clip gets no pictures: moving hits onto the enemy's timeline needs only the death time and
  // the hits, both counted from the clip's own start.
  void set_own_clip(std::uint32_t death_ms, std::vector<qm::client::death_replay::HitMark> hits) {
    auto own = std::make_shared<qm::client::death_replay::clip>();
    own->death_ms = death_ms;
    own->hits = std::move(hits);
    recorder().own_clip_ = own;
  }
  static std::vector<std::uint8_t> tags(const std::vector<timed_jpeg>& frames) {
    std::vector<std::uint8_t> out;
    // A frame without a picture shows up as 0, a tag that no test gives to a picture.
    for (const timed_jpeg& f : frames) out.push_back(f.jpeg ? f.jpeg->front() : 0);
    return out;
  }
  // Each picture is a single byte and no real JPEG, which will do because the exchange tests look
  // at times and counts and never decode a picture.
  static std::vector<timed_jpeg> frames_at(std::initializer_list<std::uint32_t> times) {
    std::vector<timed_jpeg> out;
    for (const std::uint32_t t : times) out.push_back({t, std::make_shared<std::vector<std::uint8_t>>(1, 9)});
    return out;
  }

  std::shared_ptr<FakeReplayService> fake = std::make_shared<FakeReplayService>();
  qm::test::RecordingRenderer renderer{std::make_shared<qm::test::CallRecord>()};
  qm::shared::render::IRenderer* saved_renderer_ = nullptr;
};

namespace {

// 32 characters, one less than the 33-byte fields of the notice, so a terminating zero still fits.
const std::string kId(32, 'a');
const std::string kToken(32, 'b');

// ---------------------------------------------------------------- kill clips and uploads

TEST_F(DeathReplayExchangeTest, RequestNamesMatchWithoutAsciiCaseAndTheNewerClipGoes) {
  // The two kills are 21 seconds apart. That keeps the first kill's pictures out of the second
  // clip, and leaves both clips young enough to be on offer when the requests come.
  kill_with_clip("Grimwald", 1);
  now += 20000;
  kill_with_clip("Grimwald", 2);
  struct Case {
    const char* asked;
    // The same letters in the other case match; one letter fewer or one more does not, so a name
    // is compared whole and not by its beginning.
    const char* call;
  } cases[] = {{"gRIMWALD", "upload"}, {"Grimwal", "failure"}, {"Grimwalds", "failure"}};
  std::size_t made = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asked);
    notice(1, kId, kToken, c.asked);
    // Waiting for each answer before the next request makes the last call in the list the one that
    // belongs to this case.
    const auto calls = fake->wait_calls(++made);
    ASSERT_EQ(calls.size(), made);
    EXPECT_EQ(calls.back().what, c.call);
    EXPECT_EQ(calls.back().id, kId);
    EXPECT_EQ(calls.back().token, kToken);
    if (std::string(c.call) == "upload") {
      EXPECT_EQ(tags(calls.back().frames), (std::vector<std::uint8_t>{2, 2, 2})) << "the newer kill's pictures";
      EXPECT_EQ(calls.back().death_ms, 3000u) << "the kill, counted from the clip's first picture";
    }
  }
}

TEST_F(DeathReplayExchangeTest, OnlyThreeClipsAndThreePendingKillsAreKept) {
  // Ash is pushed out by Dune, which leaves Birch, Cedar and Dune. Of the four kills that follow,
  // Elm loses its pending place, and the clips of Fir, Gorse and Holly then replace those three.
  for (const char* victim : {"Ash", "Birch", "Cedar", "Dune"}) {
    kill_with_clip(victim, 1);
    now += 1000;
  }
  // Four kills in one second: the first pending one gives way.
  ring({-500, -200}, 2);
  for (const char* victim : {"Elm", "Fir", "Gorse", "Holly"}) notice(4, "", "", victim);
  now += 1000;
  frame();
  notice(1, kId, kToken, "Birch");  // pushed out by the later clips
  notice(1, kId, kToken, "Elm");    // never cut
  notice(1, kId, kToken, "Holly");
  // Calls arrive in the order of the requests, failures included, so each index below stands for
  // one notice above.
  const auto calls = fake->wait_calls(3);
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].what, "failure");
  EXPECT_EQ(calls[1].what, "failure");
  EXPECT_EQ(calls[2].what, "upload");

  // A clip lives a minute.
  now += 60001;
  frame();
  notice(1, kId, kToken, "Holly");
  EXPECT_EQ(fake->wait_calls(4).back().what, "failure");
}

// The first picture comes 200 ms after the kill. Times are unsigned, so kill minus first picture
// would wrap to 4294967096 if it were not held at 0.
TEST_F(DeathReplayExchangeTest, AClipStartingAfterTheKillPutsTheKillAtItsStart) {
  notice(4, "", "", "Ash");
  ring({200, 600}, 1);
  now += 1000;
  frame();
  notice(1, kId, kToken, "Ash");
  const auto calls = fake->wait_calls(1);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].what, "upload");
  EXPECT_EQ(calls[0].death_ms, 0u);
}

TEST_F(DeathReplayExchangeTest, AKillWithTooFewPicturesLeavesNoClip) {
  notice(4, "", "", "Ash");
  ring({-20000, 0}, 1);  // one of them long before the kill
  // At 999 ms the cut is not yet due; one millisecond later it is. By then only the picture at the
  // kill itself is near enough to count, and one picture makes no clip.
  now += 999;
  frame();
  notice(4, "", "", "Birch");
  now += 1;
  frame();
  notice(1, kId, kToken, "Ash");
  EXPECT_EQ(fake->wait_calls(1).back().what, "failure");
}

TEST_F(DeathReplayExchangeTest, UnrecordedKillsAreReportedAsFailedAndRequestsPastThreeWaitingAreDropped) {
  kill_with_clip("Ash", 1);
  {
    // The worker reads this flag from its own thread, so it is set under the fake's lock and
    // before the first request can reach the worker.
    std::lock_guard<std::mutex> lock(fake->mutex);
    fake->hold = true;
  }
  notice(1, kId, kToken, "Ash");
  ASSERT_EQ(fake->wait_calls(1).size(), 1u) << "the first job is in the worker's hands";
  // There is no clip for this name, so the job is a failure report. It takes a place in the queue
  // like an upload, and with the two requests after it the three places are full.
  notice(1, "stranger", kToken, "Nobody");
  for (int i = 0; i < 2; ++i) notice(1, kId, kToken, "Ash");
  // A service that floods the player with requests queues no more than three.
  for (int i = 0; i < 200000; ++i) notice(1, "flood", kToken, "Ash");
  EXPECT_EQ(waiting_uploads(), 3u);
  fake->release();
  // The held upload and the three queued jobs make four calls. Since the worker has taken the
  // fourth out by the time it shows up here, the queue must then be empty.
  const auto calls = fake->wait_calls(4);
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0].what, "upload");
  EXPECT_EQ(calls[1].what, "failure");
  EXPECT_EQ(calls[1].id, "stranger");
  EXPECT_EQ(calls[2].what, "upload");
  EXPECT_EQ(calls[3].what, "upload");
  for (const auto& call : calls) EXPECT_NE(call.id, "flood");
  EXPECT_EQ(waiting_uploads(), 0u);
}

TEST_F(DeathReplayExchangeTest, AKillWhileReplaysAreOffIsForgotten) {
  ConfigManager::get().display.deathReplay = false;
  // These pictures would be enough for a clip. What is missing afterwards is the kill, since its
  // notice came while the setting was off.
  ring({-3000, -100, 0}, 1);
  notice(4, "", "", "Ash");
  ConfigManager::get().display.deathReplay = true;
  now += 1000;
  frame();
  notice(1, kId, kToken, "Ash");
  EXPECT_EQ(fake->wait_calls(1).back().what, "failure");
}

// ---------------------------------------------------------------- the request

TEST_F(DeathReplayExchangeTest, TheRequestGoesOnlyForAPlayerKillerWithAName) {
  struct Case {
    const char* killer;
    std::uint8_t kind;
    bool sent;
  } cases[] = {{"Grimwald", 1, true}, {"Wolf", 2, false}, {"", 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.killer);
    // Without this the request of the case before would still stand, and a second one for the same
    // death is not sent.
    recorder().reset();
    death_recap(c.killer, c.kind);
    const auto sent = commands(sent_by(c.sent ? 1 : 0, [&] { request(); }), 3876);
    EXPECT_EQ(recorder().enemy_cam_state(), c.sent ? State::requested : State::none);
    ASSERT_EQ(sent.size(), c.sent ? 1u : 0u);
    if (!c.sent) continue;
    // The checks below cover the message from byte 6 to its end: two 16-bit values at 6 and 8,
    // zeros from 10 through 22, and the game clock in the four bytes from 23, which end at 27.
    ASSERT_EQ(sent[0].size(), 27u);
    EXPECT_EQ(qm::test::u16_at(sent[0], 6), 120);
    EXPECT_EQ(qm::test::u16_at(sent[0], 8), 130);
    EXPECT_EQ(sent[0][10], 0);
    for (std::size_t i = 11; i < 23; ++i) EXPECT_EQ(sent[0][i], 0) << i;
    EXPECT_EQ(qm::test::u32_at(sent[0], 23), at());
    EXPECT_TRUE(commands(sent_by(0, [&] { request(); }), 3876).empty()) << "one request per death";
  }
}

TEST_F(DeathReplayExchangeTest, NoRequestWithoutAPlayerRecord) {
  // The recap names a player as killer, so the missing player record is the only thing that can
  // hold the request back.
  death_recap("Grimwald", 1);
  CPlayer* record = game.player;
  game.player = nullptr;
  request();
  game.player = record;
  EXPECT_EQ(recorder().enemy_cam_state(), State::none);
}

// ---------------------------------------------------------------- the state machine

TEST_F(DeathReplayExchangeTest, EightSecondsOfSilenceShowUnavailableForFour) {
  const std::uint32_t asked = at();
  request_for("Grimwald");
  // The limit is strict: exactly 8000 ms after the request the recorder still waits, and 8001 is
  // the first time that counts as silence.
  now += 8000;
  recorder().poll_enemy_camera(game);
  EXPECT_EQ(recorder().enemy_cam_state(), State::requested);
  now += 1;
  recorder().poll_enemy_camera(game);
  EXPECT_EQ(recorder().enemy_cam_state(), State::unavailable);
  // The four seconds run from the poll that noticed the silence, not from the limit itself:
  // 1000000 + 8001 + 4000 = 1012001.
  EXPECT_EQ(recorder().enemy_unavailable_until(), asked + 8001 + 4000);
  notice(2, kId, kToken, "Grimwald");
  EXPECT_EQ(recorder().enemy_cam_state(), State::unavailable) << "too late";
}

TEST_F(DeathReplayExchangeTest, ReadyNoticesCountOnlyWhileRequested) {
  // None: nothing was asked.
  notice(2, kId, kToken, "Grimwald");
  EXPECT_EQ(recorder().enemy_cam_state(), State::none);

  // Unavailable after a kind 3.
  request_for("Grimwald");
  notice(3, "", "", "");
  EXPECT_EQ(recorder().enemy_cam_state(), State::unavailable);
  EXPECT_EQ(recorder().enemy_unavailable_until(), at() + 4000);
  notice(2, kId, kToken, "Grimwald");
  EXPECT_EQ(recorder().enemy_cam_state(), State::unavailable);

  // Ready after a download.
  recorder().reset();
  fake->fetch_frames = frames_at({0, 500, 1000});
  request_for("Grimwald");
  notice(2, kId, kToken, "Grimwald");
  poll_until_settled();
  ASSERT_EQ(recorder().enemy_cam_state(), State::ready);
  const auto first = recorder().enemy_clip();
  notice(2, kId, kToken, "Grimwald");
  notice(3, "", "", "");
  recorder().poll_enemy_camera(game);
  EXPECT_EQ(recorder().enemy_cam_state(), State::ready);
  // Compares the pointers, so even a rebuilt clip with the same contents would fail here.
  EXPECT_EQ(recorder().enemy_clip(), first);
  // The list has not been cleared since the test began, so it also shows that the notices sent
  // before the request and while unavailable started no download.
  EXPECT_EQ(fake->kinds(), std::vector<std::string>{"fetch"}) << "no second download";
}

TEST_F(DeathReplayExchangeTest, AFailedOrThinDownloadIsUnavailable) {
  struct Case {
    int result;
    std::vector<timed_jpeg> frames;
  } cases[] = {{qm::client::kill_replay_net::fetch_failed, frames_at({0, 500})},
               {qm::client::kill_replay_net::fetch_ready, frames_at({0})}};
  for (const Case& c : cases) {
    recorder().reset();
    fake->fetch_result = c.result;
    fake->fetch_frames = c.frames;
    request_for("Grimwald");
    notice(2, kId, kToken, "Grimwald");
    poll_until_settled();
    EXPECT_EQ(recorder().enemy_cam_state(), State::unavailable) << c.result;
    EXPECT_EQ(recorder().enemy_clip(), nullptr);
  }
}

TEST_F(DeathReplayExchangeTest, AResetWhileFetchingDropsTheResultAndWithdrawsTheReplay) {
  struct Case {
    const char* what;
    bool ignore_cancel;  // the fetch answers "ready" after the reset all the same
  } cases[] = {{"cancelled", false}, {"answered late", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    recorder().reset();
    {
      // The second case needs the hold put back after the release in the first, and an empty call
      // list so that its own fetch is again call number one.
      std::lock_guard<std::mutex> lock(fake->mutex);
      fake->calls.clear();
      fake->hold = true;
      fake->released = false;
      fake->ignore_cancel = c.ignore_cancel;
      fake->fetch_frames = frames_at({0, 500, 1000});
    }
    request_for("Grimwald");
    notice(2, kId, kToken, "Grimwald");
    // The reset has to meet a fetch that is already in the worker's hands, so the test waits until
    // the fake has seen the call.
    ASSERT_EQ(fake->wait_calls(1).size(), 1u);
    recorder().reset();
    fake->release();
    const auto calls = fake->wait_calls(2);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].what, "delete");
    // The withdrawal carries the id and token of the notice, although the reset has already
    // dropped the request they belonged to.
    EXPECT_EQ(calls[1].id, kId);
    EXPECT_EQ(calls[1].token, kToken);
    // The one download worker takes the withdrawal only after it has dealt
    // with the old fetch's answer, so that answer has landed or gone by now.
    recorder().poll_enemy_camera(game);
    EXPECT_EQ(recorder().enemy_cam_state(), State::none);
    EXPECT_EQ(recorder().enemy_clip(), nullptr);
    EXPECT_FALSE(download_completed()) << "the old generation's answer never lands";
  }
}

TEST_F(DeathReplayExchangeTest, StoppingTheWorkersWaitsOnNoServiceThatTricklesItsAnswer) {
  qm::test::TricklingReplayService trickling;
  const std::string saved_url = ConfigManager::get().login.killReplayUrl;
  ConfigManager::get().login.killReplayUrl = trickling.url();
  // The fetch has begun reading from the trickling service.
  auto fetching = std::make_shared<std::promise<void>>();
  // A promise can only be moved. Holding it by shared pointer lets the lambda that meets it be
  // copied into the service.
  std::future<void> fetch_begun = fetching->get_future();
  DeathReplayRecorder::ReplayService real;
  real.fetch = [fetching](const std::string& id, const std::string& token, const std::atomic<bool>& cancel,
                          std::vector<timed_jpeg>& frames, std::uint32_t& death_ms) {
    // Met just before the real download is called, so the stop below can fall anywhere from
    // connecting to the middle of the answer. A promise can be met once only, so this service is
    // good for a single fetch.
    fetching->set_value();
    return qm::client::kill_replay_net::fetch(id, token, cancel, frames, death_ms);
  };
  // Does nothing, so a withdrawal sends no request of its own and cannot add to the time measured
  // below.
  real.delete_replay = [](const std::string&, const std::string&) {};
  recorder().set_replay_service(real);
  request_for("Grimwald");
  notice(2, kId, kToken, "Grimwald");
  ASSERT_EQ(fetch_begun.wait_for(std::chrono::seconds(5)), std::future_status::ready);
  const auto before = std::chrono::steady_clock::now();
  stop_workers();
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(1));
  ConfigManager::get().login.killReplayUrl = saved_url;
}

TEST_F(DeathReplayExchangeTest, AResetAfterTheDownloadCompletedWithdrawsNothing) {
  fake->fetch_frames = frames_at({0, 500, 1000});
  request_for("Grimwald");
  notice(2, kId, kToken, "Grimwald");
  // Waits without polling, because a poll would take the result and the reset would then come too
  // late for this case.
  ASSERT_TRUE(wait_completed());
  recorder().reset();  // before the frame that would have taken the result
  recorder().poll_enemy_camera(game);
  EXPECT_EQ(recorder().enemy_clip(), nullptr);
  // The next download runs on the same worker: a withdrawal queued by the
  // reset would have come before it.
  request_for("Grimwald");
  // A different id tells this fetch apart from the first one in the call list.
  notice(2, "second", kToken, "Grimwald");
  const auto calls = fake->wait_calls(2);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1].what, "fetch");
  EXPECT_EQ(calls[1].id, "second");
}

// ---------------------------------------------------------------- the enemy clip

TEST_F(DeathReplayExchangeTest, TheEnemyClipTakesTheHitsThatFallInsideIt) {
  // The deaths are lined up, 5000 here with 2500 in the enemy's clip, so each hit moves 2500 ms
  // earlier: 1000 becomes -1500 and 9000 becomes 6500, both outside 0 to 3000, while 4500 becomes
  // 2000 and 5200 becomes 2700.
  set_own_clip(5000, {{1000, 11}, {4500, 22}, {5200, 33}, {9000, 44}});
  fake->fetch_frames = frames_at({0, 1000, 3000});
  fake->fetch_death_ms = 2500;
  request_for("Grimwald");
  // The switch to the enemy's clip is made when a poll takes the download, so the viewer has to be
  // open during the polling. It is closed again before the first check that could end the test
  // early.
  set_viewer_open(true);
  notice(2, kId, kToken, "GrimwaldTheTall");
  now += 50;
  poll_until_settled();
  set_viewer_open(false);
  ASSERT_EQ(recorder().enemy_cam_state(), State::ready);
  const auto enemy = recorder().enemy_clip();
  ASSERT_NE(enemy, nullptr);
  EXPECT_TRUE(enemy->enemy);
  EXPECT_EQ(enemy->frames.size(), 3u);
  EXPECT_EQ(enemy->duration_ms, 3000u);
  EXPECT_EQ(enemy->death_ms, 2500u);
  ASSERT_EQ(enemy->hits.size(), 2u) << "hits before the first picture or after the last stay out";
  EXPECT_EQ(enemy->hits[0].time_ms, 2000u);
  EXPECT_EQ(enemy->hits[0].damage, 22);
  EXPECT_EQ(enemy->hits[1].time_ms, 2700u);
  EXPECT_EQ(enemy->killer_name, "GrimwaldTheTall") << "the notice's name over the recap's";
  EXPECT_TRUE(enemy->info_filled);
  // The open viewer switches to it and plays it from the start.
  EXPECT_TRUE(recorder().showing_enemy());
  EXPECT_EQ(recorder().playback_time(), 0.0f);
  EXPECT_TRUE(recorder().playing());
}

TEST_F(DeathReplayExchangeTest, TheDeathTimeIsCappedAtTheLastPicture) {
  fake->fetch_frames = frames_at({0, 800});
  // Past the last picture at 800, so the death is moved back to 800 and stays within the clip.
  fake->fetch_death_ms = 5000;
  request_for("Grimwald");
  notice(2, kId, kToken, "");
  poll_until_settled();
  const auto enemy = recorder().enemy_clip();
  ASSERT_NE(enemy, nullptr);
  EXPECT_EQ(enemy->death_ms, 800u);
  EXPECT_EQ(enemy->killer_name, "Grimwald") << "an empty name keeps the recap's";
  EXPECT_FALSE(recorder().showing_enemy()) << "a closed viewer is left alone";
}

}  // namespace
