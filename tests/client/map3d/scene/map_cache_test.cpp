// Bringing 3D maps in: background jobs, the visited-map cache, the
// read-ahead slot and the budgeted load step. Job threads are started by a
// stand-in starter so each test decides when a read runs; the GL half is a
// counting stand-in with its own clock.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "client/map3d/file/read_cancel.h"
#include "client/map3d/map3d.h"
#include "client/map3d/scene/gpu_build.h"
#include "client/map3d/scene/gpu_memory_query.h"
#include "client/map3d/scene/job.h"
#include "client/map3d/scene/map_cache.h"
#include "tests/support/finishes_within.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/m3d_writer.h"
#include "tests/support/net_log_capture.h"
#include "tests/support/png_writer.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace map3d;

// Bodies the starter was handed, run when the test says so.
struct held_thread {
  void (*body)(std::shared_ptr<job_t>*);
  // The body releases this holder and with it the thread's share of the job. Until the test runs
  // the body, the job stays alive and counts as running.
  std::shared_ptr<job_t>* holder;
};
// The starters are plain functions with no fixture to reach, so the list is a static. It outlives
// each test, which is why the fixture clears it on the way in and on the way out.
std::vector<held_thread>& held() {
  static std::vector<held_thread> h;
  return h;
}
// Answering true makes the loader treat the read as started, although nothing runs until
// run_held().
bool hold_thread(void (*body)(std::shared_ptr<job_t>*), std::shared_ptr<job_t>* holder) {
  held().push_back({body, holder});
  return true;
}
// The body never runs here, so the loader itself has to mark the job as done.
bool refuse_thread(void (*)(std::shared_ptr<job_t>*), std::shared_ptr<job_t>*) { return false; }

// Stands in for the GL half of a build. Its clock moves only by the two per-call costs below, so a
// test can work out exactly how many textures fit into a budget.
class counting_build final : public gpu_build {
 public:
  double clock = 1000.0;
  double per_texture_ms = 0.0;
  double per_clock_read_ms = 0.0;
  int textures = 0;
  int floor_calls = 0;
  int prepares = 0;
  int finishes = 0;
  // While false, the floor stage reports work left over, which holds a build in its pending state
  // for as long as a test needs.
  bool floors_done = true;
  bool fail_gpu = false;
  bool active = true;

  // The cost is added before the value is returned, so even two reads in a row with no work
  // between them show time passing.
  double now_ms() override {
    clock += per_clock_read_ms;
    return clock;
  }
  bool set_active(sf::RenderTarget*) override { return active; }
  void reset_gl_states(sf::RenderTarget*) override {}
  float max_anisotropy() override { return 8.0f; }
  // The clock advances after the upload, so a texture's cost shows only at the next clock read: an
  // upload may overrun the budget, but the one after it is held back.
  void texture(scene_t& scene, std::size_t index) override {
    ++textures;
    scene.textures[index].uploaded = true;
    clock += per_texture_ms;
  }
  // The budget is ignored; floors_done alone decides whether the stage is complete.
  bool upload_floor_layers(scene_t&, float, double) override {
    ++floor_calls;
    return floors_done;
  }
  void finish() override { ++finishes; }
  void prepare_gpu(scene_t& scene, bool) override {
    ++prepares;
    // A failed set-up still gets a texture name below. Names follow the order of set-up: the first
    // scene prepared owns 101, the second 102, so the delete queue tells which map was released.
    if (fail_gpu) scene.gl_failed = true;
    // A built scene owns GL names that leaving it must queue.
    scene.floor_array_textures = {static_cast<std::uint32_t>(100 + prepares)};
  }
  void upload_meshes(scene_t&) override {}
  void build_shadow_map(scene_t&) override {}
  float camera_yaw() override { return 30.0f; }
  void water_mask_texture(scene_t&) override {}
  void lava_mask_texture(scene_t&) override {}
  void chasm_texture(scene_t&) override {}
};

class Map3dLoading : public ::testing::Test {
 protected:
  Map3dLoading() : here_(dir_.path()) {
    held().clear();
    set_job_thread_starter(hold_thread);
    set_gpu_build(&build_);
    // Three kept maps switch on everything under test. With 0 there is neither a cache nor a
    // read-ahead, and with 1 the read-ahead reads its map but uploads none of its textures.
    kept_visited_maps() = 3;
  }
  ~Map3dLoading() override {
    run_held();
    held().clear();
  }

  // The texture count sets how many texture uploads the build needs; with 0 it goes directly to
  // the floor layers.
  void write_map(const std::string& name, int textures = 0) {
    qm::test::M3dFile file;
    for (int i = 0; i < textures; ++i) file.textures.push_back({0, qm::test::tga_image(2, 2, std::array<std::uint8_t, 4>{9, 9, 9, 255})});
    qm::test::write_m3d(dir_.path() / ("mapdata/" + name + ".m3d"), file);
  }
  void write_bad_map(const std::string& name) {
    qm::test::M3dFile file;
    // The reader refuses this version with the text "bad version", which the tests look for.
    file.version = 7;
    qm::test::write_m3d(dir_.path() / ("mapdata/" + name + ".m3d"), file);
  }
  // Runs every read the starter holds, on this thread, in order.
  void run_held() {
    // The list is moved out first because a body may lead to another start, which would append to
    // the vector being walked. Such a new read stays held for the next call.
    std::vector<held_thread> now = std::move(held());
    held().clear();
    for (const held_thread& t : now) t.body(t.holder);
  }
  // Requests a map, lets its read run and builds it to the end.
  int bring_in(const std::string& name) {
    // The reads run only once, before the loop. If an older read was still held when the request
    // came, the new one starts inside load_map() and is never run here, so the answer stays
    // kLoadWorking after 100 rounds instead of the test hanging.
    request_map(name);
    run_held();
    int answer = kLoadWorking;
    for (int i = 0; i < 100 && answer == kLoadWorking; ++i) answer = load_map(name, nullptr, 30.0f);
    return answer;
  }
  // The front of the list is the map left last, the back is the next to be evicted.
  std::vector<std::string> visited_names() const {
    std::vector<std::string> names;
    for (const auto& s : visited_maps()) names.push_back(s->name);
    return names;
  }

  // The order of these members matters: here_ is initialised from dir_.path(), so dir_ must be
  // declared before it, and is then destroyed after it.
  qm::test::FreshStatics fresh_;
  qm::test::TempDir dir_;
  qm::test::ScopedWorkingDir here_;
  counting_build build_;
};

TEST_F(Map3dLoading, ANewerRequestLetsTheOldReadGoAndWaitsForItToStop) {
  write_map("alpha");
  write_map("beta");
  request_map("alpha");
  // A weak pointer watches the job without keeping it alive; a shared one would make the expiry
  // check below fail.
  const std::weak_ptr<job_t> alpha = current_job();
  request_map("alpha");  // the same map again keeps the one job
  EXPECT_EQ(held().size(), 1u);
  request_map("beta");
  EXPECT_EQ(held().size(), 1u) << "beta waits while alpha's read runs";
  EXPECT_EQ(current_job(), nullptr);
  EXPECT_TRUE(is_being_loaded("beta"));
  EXPECT_EQ(load_map("beta", nullptr, 30.0f), kLoadWorking);
  EXPECT_FALSE(alpha.expired());  // its thread still holds it
  run_held();
  EXPECT_TRUE(alpha.expired());  // freed by its own thread, stopped early
  EXPECT_EQ(load_map("beta", nullptr, 30.0f), kLoadWorking) << "beta's read starts now";
  ASSERT_EQ(held().size(), 1u);
  run_held();
  EXPECT_EQ(load_map("beta", nullptr, 30.0f), kLoadReady);
  EXPECT_EQ(state().name, "beta");
  EXPECT_EQ(running_jobs(), 0);
}

// Twenty maps entered one after another: one read runs, the reads let go
// stop at their next section, and only the newest request is read next.
TEST_F(Map3dLoading, TwentyMapEntersInARowRunOneReadAndThenOnlyTheNewest) {
  for (int i = 0; i < 20; ++i) write_map("map" + std::to_string(i), 3);
  for (int i = 0; i < 20; ++i) {
    request_map("map" + std::to_string(i));
    prefetch_map("map" + std::to_string((i + 1) % 20));
    EXPECT_LE(running_jobs(), 2) << i;
  }
  // Only map0's read reached the starter. The requests for map1 to map18 were each replaced by the
  // next one without getting a thread, and no read-ahead started beside the running read.
  EXPECT_EQ(held().size(), 1u);
  const std::weak_ptr<job_t> first = *held().front().holder;
  run_held();
  EXPECT_TRUE(first.expired());
  EXPECT_EQ(load_map("map19", nullptr, 30.0f), kLoadWorking);
  ASSERT_EQ(held().size(), 1u);
  EXPECT_EQ((*held().front().holder)->name, "map19");
  run_held();
  int answer = kLoadWorking;
  for (int i = 0; i < 100 && answer == kLoadWorking; ++i) answer = load_map("map19", nullptr, 30.0f);
  EXPECT_EQ(answer, kLoadReady);
  EXPECT_EQ(running_jobs(), 0);
}

// A map whose picture's image data is cut short is read and built in a
// moment, that picture left out: the decoder behind it must not spin.
TEST_F(Map3dLoading, AMapWithACutPictureIsBroughtInWithoutIt) {
  qm::test::PngLayout layout;
  layout.width = 64;
  layout.height = 64;
  layout.samples.assign(64 * 64 * 4, 0x5a);
  qm::test::M3dFile file;
  file.textures.push_back({0, qm::test::png_with_cut_image_data(layout, 158)});
  qm::test::write_m3d(dir_.path() / "mapdata/cut.m3d", file);
  // The time limit turns a decoder that never returns into a failed test.
  const int answer = qm::test::finishes_within(std::chrono::seconds(1), "the cut picture's map",
                                               [this] { return bring_in("cut"); });
  EXPECT_EQ(answer, kLoadReady);
  // The cut picture keeps its slot in the list, with an empty image of width 0, and does not fail
  // the map.
  ASSERT_EQ(state().textures.size(), 1u);
  EXPECT_EQ(state().textures[0].image.get().getSize().x, 0u);
}

// A read let go stops before it decodes any of its pictures.
TEST_F(Map3dLoading, AReadLetGoDecodesNoPicture) {
  write_map("alpha", 3);
  write_map("beta");
  request_map("alpha");
  // A shared pointer this time: the job must outlive its read so that its result can be looked at
  // afterwards.
  const std::shared_ptr<job_t> alpha = current_job();
  request_map("beta");
  run_held();
  ASSERT_TRUE(alpha->done.load());
  // A read that was let go ends as done but not ok, the same as one that failed.
  EXPECT_FALSE(alpha->ok);
  for (texture_t& texture : alpha->scene.textures) EXPECT_EQ(texture.image.get().getSize().x, 0u);
}

TEST_F(Map3dLoading, AFailedReadGivesNotAvailableWithTheReadersTextAndCanBeAskedAgain) {
  write_bad_map("broken");
  // load_map() starts no read for a map nobody requested; it answers at once.
  EXPECT_EQ(load_map("never", nullptr, 30.0f), kLoadNotAvailable);
  request_map("broken");
  EXPECT_EQ(load_map("broken", nullptr, 30.0f), kLoadWorking);
  run_held();
  EXPECT_EQ(load_map("broken", nullptr, 30.0f), kLoadNotAvailable);
  EXPECT_EQ(last_load_error(), "bad version");
  EXPECT_EQ(current_job(), nullptr);
  EXPECT_EQ(load_map("broken", nullptr, 30.0f), kLoadNotAvailable);
  request_map("broken");
  EXPECT_EQ(held().size(), 1u);  // a new read
  // The file is replaced after the request but before the held read runs. The read opens it only
  // when its body runs, so it finds the good version.
  write_map("broken");
  run_held();
  EXPECT_EQ(load_map("broken", nullptr, 30.0f), kLoadReady);
  EXPECT_TRUE(last_load_error().empty());
}

TEST_F(Map3dLoading, AMapWithoutAFileIsNeverRead) {
  write_map("alpha");
  ASSERT_EQ(bring_in("alpha"), kLoadReady);
  request_map("nothing3d");
  EXPECT_TRUE(held().empty());
  // A request that finds no file leaves the current scene alone, while load_map() still answers
  // for the name it is asked about.
  EXPECT_EQ(state().name, "alpha");
  EXPECT_EQ(load_map("nothing3d", nullptr, 30.0f), kLoadNotAvailable);
  request_map("../alpha");
  EXPECT_TRUE(held().empty());
}

TEST_F(Map3dLoading, AThreadThatCannotStartEndsTheJobAsFailed) {
  write_map("alpha");
  set_job_thread_starter(refuse_thread);
  request_map("alpha");
  ASSERT_NE(current_job(), nullptr);
  EXPECT_TRUE(current_job()->done.load());
  EXPECT_EQ(load_map("alpha", nullptr, 30.0f), kLoadNotAvailable);
  EXPECT_EQ(last_load_error(), "truncated or corrupt data");
  EXPECT_EQ(running_jobs(), 0);
}

TEST_F(Map3dLoading, AFailedReadAheadLeavesNoTextAnywhere) {
  write_bad_map("broken");
  prefetch_map("broken");
  ASSERT_NE(prefetch_slot().job, nullptr);
  run_held();
  // The step drops the failed job and frees the slot. The error text belongs to maps that were
  // asked for, so a guess that failed must not set it.
  step_prefetch(nullptr, 2.0f);
  EXPECT_EQ(prefetch_slot().job, nullptr);
  EXPECT_EQ(prefetch_slot().scene, nullptr);
  EXPECT_TRUE(last_load_error().empty());
}

TEST_F(Map3dLoading, ThreeKeptMapsAreTheMostRecentlyLeft) {
  for (const char* name : {"a", "b", "c", "d", "e"}) {
    write_map(name);
    ASSERT_EQ(bring_in(name), kLoadReady) << name;
  }
  // With room for three, entering b, c and d leaves c, b, a in the list; entering e puts d in
  // front and pushes a out at the back.
  EXPECT_EQ(visited_names(), (std::vector<std::string>{"d", "c", "b"}));
  EXPECT_EQ(state().name, "e");
  // "a" was evicted: its GL names wait for the GL thread.
  EXPECT_EQ(texture_delete_queue(), (std::vector<std::uint32_t>{101}));

  const int prepares = build_.prepares;
  qm::test::LogCapture log;
  request_map("b");
  EXPECT_TRUE(held().empty());  // no read
  EXPECT_EQ(state().name, "b");
  // Going back to b swaps places: b leaves the list and e enters at the front, so the count stays
  // at three and nothing is evicted.
  EXPECT_EQ(visited_names(), (std::vector<std::string>{"e", "d", "c"}));
  EXPECT_EQ(load_map("b", nullptr, 30.0f), kLoadReady);  // at once, no upload
  EXPECT_EQ(build_.prepares, prepares);
  EXPECT_EQ(log.count("[map3d] b: taken from the visited maps, no read and no upload"), 1u) << log.text();
  request_map("b");  // already current: nothing more to say
  EXPECT_EQ(log.count("taken from the visited maps"), 1u) << log.text();
}

TEST_F(Map3dLoading, WithNoKeptMapsLeavingReleasesAtOnce) {
  kept_visited_maps() = 0;
  write_map("a");
  write_map("b");
  ASSERT_EQ(bring_in("a"), kLoadReady);
  ASSERT_EQ(bring_in("b"), kLoadReady);
  EXPECT_TRUE(visited_maps().empty());
  EXPECT_EQ(texture_delete_queue(), (std::vector<std::uint32_t>{101}));
  prefetch_map("c");  // no read-ahead either
  EXPECT_TRUE(prefetch_slot().name.empty());
}

TEST_F(Map3dLoading, AMapWhoseBuildIsPendingIsReleasedNotCached) {
  write_map("a", 2);
  write_map("b");
  request_map("a");
  run_held();
  build_.floors_done = false;
  EXPECT_EQ(load_map("a", nullptr, 30.0f), kLoadWorking);
  EXPECT_TRUE(build_pending());
  EXPECT_TRUE(is_being_loaded("a"));
  build_.floors_done = true;
  // A half-built scene must not enter the cache, because a map taken from there is answered as
  // ready without any further upload.
  ASSERT_EQ(bring_in("b"), kLoadReady);
  EXPECT_TRUE(visited_maps().empty());
  EXPECT_FALSE(is_being_loaded("a"));
}

TEST_F(Map3dLoading, ACachedMapThatFailedOnTheCardStaysUnavailable) {
  write_map("a");
  write_map("b");
  build_.fail_gpu = true;
  EXPECT_EQ(bring_in("a"), kLoadNotAvailable);
  EXPECT_TRUE(state().gl_failed);
  // A failed set-up still runs every stage but the buffers.
  EXPECT_EQ(last_build_timing(), "textures 0, ground 0, shadow 0, masks 0");
  // The card would now succeed, but a's scene comes back from the cache with its failure mark, and
  // it is not built again.
  build_.fail_gpu = false;
  ASSERT_EQ(bring_in("b"), kLoadReady);
  request_map("a");
  EXPECT_EQ(state().name, "a");
  EXPECT_EQ(load_map("a", nullptr, 30.0f), kLoadNotAvailable);
}

TEST_F(Map3dLoading, AUsedUpBudgetStillUploadsOneTexturePerCall) {
  write_map("a", 3);
  request_map("a");
  run_held();
  // Each texture costs 50 ms against a budget of 5. One upload per call is guaranteed all the
  // same, or a slow card would never finish a map: three calls take one texture each, and the
  // fourth does the rest.
  build_.per_texture_ms = 50.0;
  EXPECT_EQ(load_map("a", nullptr, 5.0f), kLoadWorking);
  EXPECT_EQ(build_.textures, 1);
  EXPECT_EQ(state().max_anisotropy, 8.0f);
  EXPECT_EQ(load_map("a", nullptr, 5.0f), kLoadWorking);
  EXPECT_EQ(build_.textures, 2);
  EXPECT_EQ(build_.floor_calls, 0);
  // The last texture is over budget too: the floor layers wait a call.
  EXPECT_EQ(load_map("a", nullptr, 5.0f), kLoadWorking);
  EXPECT_EQ(build_.textures, 3);
  EXPECT_EQ(load_map("a", nullptr, 5.0f), kLoadReady);
  EXPECT_EQ(build_.textures, 3);
  EXPECT_EQ(build_.floor_calls, 1);
  EXPECT_EQ(last_build_timing(), "textures 0, ground 0, buffers 0, shadow 0, masks 0");
  EXPECT_FALSE(build_pending());
}

TEST_F(Map3dLoading, AFrameWithoutItsContextDoesNoWork) {
  write_map("a", 1);
  request_map("a");
  run_held();
  build_.active = false;
  // A missing context counts as "not yet", not as a failure, so a later frame can carry on with
  // the same scene.
  EXPECT_EQ(load_map("a", nullptr, 30.0f), kLoadWorking);
  EXPECT_EQ(build_.textures, 0);
  build_.active = true;
  EXPECT_EQ(load_map("a", nullptr, 30.0f), kLoadReady);
}

TEST_F(Map3dLoading, ASceneWithoutTexturesGoesStraightToTheFloorLayers) {
  write_map("a");
  request_map("a");
  run_held();
  build_.floors_done = false;
  EXPECT_EQ(load_map("a", nullptr, 30.0f), kLoadWorking);
  EXPECT_EQ(build_.textures, 0);
  EXPECT_EQ(build_.floor_calls, 1);
}

TEST_F(Map3dLoading, TheReadAheadUploadsWithinItsBudgetAndNeverFinishes) {
  write_map("ahead", 4);
  kept_visited_maps() = 1;
  qm::test::LogCapture log;
  prefetch_map("ahead");
  prefetch_map("ahead");
  EXPECT_EQ(log.count("[map3d] ahead: read ahead in the background"), 1u) << log.text();
  run_held();
  step_prefetch(nullptr, 2.0f);
  ASSERT_NE(prefetch_slot().scene, nullptr);
  EXPECT_EQ(build_.textures, 0);  // only with three kept maps

  kept_visited_maps() = 3;
  build_.per_texture_ms = 1.5;
  // Against a budget of 2 ms the first texture starts at 0 and the second at 1.5; at 3.0 the third
  // is held back.
  step_prefetch(nullptr, 2.0f);  // clock read before each: two fit
  EXPECT_EQ(prefetch_slot().uploaded, 2u);
  build_.per_clock_read_ms = 5.0;
  // Unlike the load step, the read-ahead has no guaranteed upload: with 5 ms gone at the first
  // check it does nothing, so it can't slow the map being played.
  step_prefetch(nullptr, 2.0f);  // the budget is gone before the first
  EXPECT_EQ(prefetch_slot().uploaded, 2u);
  build_.per_clock_read_ms = 0.0;
  build_.per_texture_ms = 0.0;
  step_prefetch(nullptr, 2.0f);
  EXPECT_EQ(prefetch_slot().uploaded, 4u);
  EXPECT_EQ(build_.floor_calls, 1);
  EXPECT_EQ(build_.prepares, 0);

  // Adopted with its uploads counted; the load step finishes it.
  request_map("ahead");
  EXPECT_EQ(state().name, "ahead");
  EXPECT_EQ(log.count("[map3d] ahead: taken from the read-ahead"), 1u) << log.text();
  EXPECT_TRUE(build_pending());
  EXPECT_EQ(textures_uploaded(), 4u);
  EXPECT_EQ(load_map("ahead", nullptr, 30.0f), kLoadReady);
  EXPECT_EQ(build_.textures, 4);
  EXPECT_EQ(build_.prepares, 1);
  EXPECT_TRUE(prefetch_slot().name.empty());
}

TEST_F(Map3dLoading, ARequestTakesOverTheReadAheadsRunningJob) {
  write_map("ahead");
  prefetch_map("ahead");
  request_map("ahead");
  // The running job moves from the read-ahead slot to the current one, so no second read of the
  // same file is started.
  EXPECT_EQ(held().size(), 1u);
  ASSERT_NE(current_job(), nullptr);
  EXPECT_EQ(current_job()->name, "ahead");
  EXPECT_EQ(prefetch_slot().job, nullptr);
  run_held();
  EXPECT_EQ(load_map("ahead", nullptr, 30.0f), kLoadReady);
}

TEST_F(Map3dLoading, AtExitRunningReadsStopAndAreWaitedFor) {
  write_map("a", 2);
  set_job_thread_starter(nullptr);  // real threads
  // Set before the request, so the real thread finds the flag however the two threads are
  // scheduled.
  reads_cancelled() = true;         // the read stops at once, as at exit
  request_map("a");
  EXPECT_TRUE(stop_jobs(std::chrono::seconds(10)));
  EXPECT_EQ(running_jobs(), 0);
  // stop_jobs() clears the flag once the reads have ended; left set, it would stop every later
  // read too.
  EXPECT_FALSE(reads_cancelled().load());
  ASSERT_TRUE(current_job()->done.load());
  EXPECT_FALSE(current_job()->ok);
  EXPECT_EQ(load_map("a", nullptr, 30.0f), kLoadNotAvailable);
}

}  // namespace
