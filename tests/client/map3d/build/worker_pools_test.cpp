// The loading thread's worker pools seen through their recording seam:
// which thread claims which item or builds which layer range, how many
// threads start, and that a thread that cannot start loses no work.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "client/map3d/build/builders.h"
#include "client/map3d/build/worker_pools.h"
#include "client/map3d/file/image_bounds.h"
#include "client/map3d/map3d.h"
#include "client/map3d/scene/scene.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/m3d_writer.h"
#include "tests/support/temp_dir.h"

namespace {

using qm::test::M3dBytes;
using Colour = std::array<std::uint8_t, 4>;

// One recorded call of a hook. An image or cover job is stored as the half-open range from its
// index to index + 1, so `first` is the item's index, while a layer range leaves `what` null.
struct Work {
  unsigned worker = 0;
  std::size_t first = 0;
  std::size_t end = 0;
  const void* what = nullptr;
  std::thread::id thread;
};

// Installs a hardware count and records every start attempt and every
// piece of work; `refused` workers fail to start.
class RecordingPools {
 public:
  // The hooks capture `this`, so the object has to stay in place and alive for as long as a pool
  // may call them; that is why copying is deleted.
  explicit RecordingPools(unsigned hardware, std::vector<unsigned> refused = {}) : refused_(std::move(refused)) {
    map3d::pool_seam& seam = map3d::pool_seam_for_tests();
    seam.hardware_threads = [hardware] { return hardware; };
    // The attempt is noted before the answer is worked out, so `starts` lists refused workers too:
    // hardware 4 with worker 2 refused still gives 1, 2, 3.
    seam.start_allowed = [this](unsigned worker) {
      std::lock_guard<std::mutex> lock(mutex_);
      starts.push_back(worker);
      return std::find(refused_.begin(), refused_.end(), worker) == refused_.end();
    };
    seam.on_item = [this](unsigned worker, std::size_t item, const void* what) {
      // Several workers can be inside the hooks at the same moment, so each push into the shared
      // vectors is made under the mutex.
      std::lock_guard<std::mutex> lock(mutex_);
      work.push_back({worker, item, item + 1, what, std::this_thread::get_id()});
    };
    seam.on_range = [this](unsigned worker, std::size_t first, std::size_t end) {
      std::lock_guard<std::mutex> lock(mutex_);
      work.push_back({worker, first, end, nullptr, std::this_thread::get_id()});
    };
  }
  // The seam outlives this object, so the hooks are cleared here; otherwise the next pool to run
  // would call lambdas holding a dangling `this`.
  ~RecordingPools() { map3d::pool_seam_for_tests() = {}; }
  RecordingPools(const RecordingPools&) = delete;
  RecordingPools& operator=(const RecordingPools&) = delete;

  // Ranges by start, each with whether the calling thread ran it.
  std::vector<std::pair<std::size_t, std::size_t>> ranges_of(bool on_caller) const {
    std::vector<std::pair<std::size_t, std::size_t>> out;
    // Read without the mutex, so this is for use after the pool call under test has returned.
    for (const Work& w : work) {
      // Sorts by the thread that really ran the range, not by worker number, so a range taken over
      // from a refused worker counts as the caller's.
      if ((w.thread == caller_) == on_caller) out.emplace_back(w.first, w.end);
    }
    // Threads record in whatever order they get to run, so the ranges are sorted before a test
    // compares them.
    std::sort(out.begin(), out.end());
    return out;
  }

  std::vector<unsigned> starts;
  std::vector<Work> work;

 private:
  std::vector<unsigned> refused_;
  std::mutex mutex_;
  // Taken at construction, so the object must be made on the same thread that then calls the pool.
  std::thread::id caller_ = std::this_thread::get_id();
};

using Ranges = std::vector<std::pair<std::size_t, std::size_t>>;

// A scene of `layers` floor layers side by side in one atlas row, all opaque white.
map3d::scene_t floor_scene(int layers, sf::Image& atlas) {
  map3d::scene_t scene;
  scene.atlas_columns = layers;
  scene.atlas_layers = layers;
  scene.grid_width = 1;
  scene.grid_height = 1;
  scene.cells = {0};
  // Each layer is a 32 by 32 tile, so 10 layers need an atlas 320 pixels wide and 32 high.
  atlas.create(static_cast<unsigned>(32 * layers), 32, sf::Color(255, 255, 255, 255));
  return scene;
}

// A count of 0, which the standard library may report when it cannot tell, still has to leave one
// worker, the caller itself. At the other end 9 and 64 both come down to 8.
TEST(M3dPools, WorkerLimitHoldsTheHardwareCountToOneToEight) {
  struct Case {
    unsigned hardware;
    unsigned limit;
  };
  for (const Case& c : {Case{0, 1}, Case{1, 1}, Case{2, 2}, Case{8, 8}, Case{9, 8}, Case{64, 8}}) {
    SCOPED_TRACE(c.hardware);
    // Made anew in each round, so its destructor takes the hooks off before the next count is
    // installed.
    RecordingPools pools(c.hardware);
    EXPECT_EQ(map3d::pool_worker_limit(), c.limit);
  }
}

// The run length is the layer count divided by the workers, rounded up, and the caller takes the
// first run. No more workers are used than there are layers.
TEST(M3dPools, LayerRangesSplitInEqualRuns) {
  struct Case {
    int layers;
    unsigned hardware;
    Ranges caller;
    Ranges threads;
  };
  // Ten layers over 4 workers give runs of 3, which leaves a single layer for the last. Three
  // layers on 8 hardware threads use only 3 workers with one layer each, and a hardware count of 0
  // leaves all ten to the caller.
  const Case cases[] = {
      {10, 4, {{0, 3}}, {{3, 6}, {6, 9}, {9, 10}}},
      {3, 8, {{0, 1}}, {{1, 2}, {2, 3}}},
      {10, 0, {{0, 10}}, {}},
      {1, 8, {{0, 1}}, {}},
      {16, 8, {{0, 2}}, {{2, 4}, {4, 6}, {6, 8}, {8, 10}, {10, 12}, {12, 14}, {14, 16}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.layers) + " layers, " + std::to_string(c.hardware) + " hardware threads");
    RecordingPools pools(c.hardware);
    sf::Image atlas;
    map3d::scene_t scene = floor_scene(c.layers, atlas);
    map3d::build_floor_layers(scene, atlas);
    EXPECT_EQ(pools.ranges_of(true), c.caller);
    EXPECT_EQ(pools.ranges_of(false), c.threads);
    // The caller is worker 0 and is never started, so there are as many starts as ranges run on
    // other threads.
    EXPECT_EQ(pools.starts.size(), c.threads.size());
    // Level 5 halves a 32 pixel tile down to one pixel, so it holds 4 bytes per layer, 40 for ten
    // layers. White averaged with white stays 255, so any other value or a wrong size shows a
    // layer missed or built wrongly.
    const std::vector<std::uint8_t>& top = scene.floor_layer_mips[5];
    EXPECT_EQ(top, std::vector<std::uint8_t>(static_cast<std::size_t>(c.layers) * 4, 255));
  }
}

// Layer ranges are fixed before the threads start. Ten layers over 4 workers give worker 2 the
// range 6 to 9, and when its start is refused the caller has to build that range besides its own 0
// to 3, while workers 1 and 3 keep theirs.
TEST(M3dPools, ALayerRangeWhoseThreadCannotStartIsBuiltByTheCaller) {
  RecordingPools pools(4, {2});
  sf::Image atlas;
  map3d::scene_t scene = floor_scene(10, atlas);
  map3d::build_floor_layers(scene, atlas);
  EXPECT_EQ(pools.starts, (std::vector<unsigned>{1, 2, 3}));
  EXPECT_EQ(pools.ranges_of(true), (Ranges{{0, 3}, {6, 9}}));
  EXPECT_EQ(pools.ranges_of(false), (Ranges{{3, 6}, {9, 10}}));
  // Each reduced level is checked in full, because a range left out would spoil only the bytes of
  // its own layers.
  for (int level = 1; level < map3d::kFloorMipLevels; ++level) {
    SCOPED_TRACE(level);
    const std::vector<std::uint8_t>& mips = scene.floor_layer_mips[static_cast<std::size_t>(level)];
    EXPECT_TRUE(std::all_of(mips.begin(), mips.end(), [](std::uint8_t b) { return b == 255; }));
  }
}

// Chunk n is covered when n is even; every flag starts the other way, so a
// job left undone shows.
struct CoverSetup {
  std::vector<map3d::cover_job> jobs;
  std::vector<map3d::ground_chunk> chunks;
  explicit CoverSetup(std::size_t count) : chunks(count) {
    for (std::size_t n = 0; n < count; ++n) {
      map3d::cover_job job;
      // Jobs name the chunks in reverse, so job 0 of 40 names chunk 39. Code that used the job's
      // index in place of `job.chunk` would then set the wrong flags.
      job.chunk = static_cast<std::uint32_t>(count - 1 - n);
      jobs.push_back(job);
      chunks[n].covered = n % 2 != 0;
    }
  }
  void expect_all_marked() const {
    for (std::size_t n = 0; n < chunks.size(); ++n) EXPECT_EQ(chunks[n].covered, n % 2 == 0) << "chunk " << n;
  }
};

// Depends on nothing but the job and the scratch buffer it is handed, so several workers can call
// it at once. The resize makes each call write to that buffer.
bool even_chunk(const map3d::cover_job& job, std::vector<float>& scratch) {
  scratch.resize(16);
  return job.chunk % 2 == 0;
}

// The threads started are the smaller of worker limit and job count, less one for the caller. Five
// jobs on 4 hardware threads start 3, three jobs on 8 start 2, and 40 jobs on 16 start 7 because
// the limit is 8.
TEST(M3dPools, CoverJobsAreClaimedByAtMostOneThreadEach) {
  struct Case {
    std::size_t jobs;
    unsigned hardware;
    std::size_t starts;
  };
  for (const Case& c : {Case{0, 4, 0}, Case{1, 8, 0}, Case{5, 0, 0}, Case{5, 4, 3}, Case{3, 8, 2}, Case{40, 16, 7}}) {
    SCOPED_TRACE(std::to_string(c.jobs) + " jobs, " + std::to_string(c.hardware) + " hardware threads");
    RecordingPools pools(c.hardware);
    CoverSetup setup(c.jobs);
    map3d::mark_covered_chunks(setup.jobs, setup.chunks, even_chunk);
    EXPECT_EQ(pools.starts.size(), c.starts);
    setup.expect_all_marked();
    std::vector<std::size_t> claimed;
    for (const Work& w : pools.work) {
      claimed.push_back(w.first);
      // The hook passes the address of the job itself, so it must match the element at the claimed
      // index; the jobs vector may not grow or move before this check.
      EXPECT_EQ(w.what, &setup.jobs[w.first]);
      if (c.starts == 0) {
        EXPECT_EQ(w.thread, std::this_thread::get_id());
      }
    }
    std::sort(claimed.begin(), claimed.end());
    std::vector<std::size_t> all(c.jobs);
    for (std::size_t n = 0; n < c.jobs; ++n) all[n] = n;
    // Comparing the sorted claims with 0, 1, 2 and so on catches both faults at once: a job
    // claimed twice adds an entry, and a job never claimed lacks one.
    EXPECT_EQ(claimed, all);
  }
}

// Jobs are claimed one at a time and not dealt out beforehand, so the caller simply goes on
// claiming until none is left. All six are therefore recorded under worker 0, not under the
// refused workers.
TEST(M3dPools, CoverJobsOfThreadsThatCannotStartAreLeftToTheCaller) {
  RecordingPools pools(4, {1, 2, 3});
  CoverSetup setup(6);
  map3d::mark_covered_chunks(setup.jobs, setup.chunks, even_chunk);
  EXPECT_EQ(pools.starts, (std::vector<unsigned>{1, 2, 3}));
  ASSERT_EQ(pools.work.size(), 6u);
  for (const Work& w : pools.work) {
    EXPECT_EQ(w.worker, 0u);
    EXPECT_EQ(w.thread, std::this_thread::get_id());
  }
  setup.expect_all_marked();
}

TEST(M3dPools, ACoverTestThatCannotRunIsNoCoverAndAJobNamingNoChunkIsSkipped) {
  RecordingPools pools(0);
  CoverSetup setup(2);
  // Both flags start as true, so finding them false afterwards proves that the failed test wrote
  // its answer and did not just leave the flag alone.
  setup.chunks[0].covered = true;
  setup.chunks[1].covered = true;
  map3d::cover_job stray;
  stray.chunk = 7;
  // Only chunks 0 and 1 exist, so index 7 lies past the end of the vector and must be passed over
  // before it is used.
  setup.jobs.push_back(stray);
  map3d::mark_covered_chunks(setup.jobs, setup.chunks, [](const map3d::cover_job& job, std::vector<float>&) -> bool {
    // The failure is recorded before the throw because the pass absorbs the exception; the throw
    // alone would not reveal that the stray job had been tested.
    if (job.chunk == 7) ADD_FAILURE() << "a job naming no chunk was tested";
    throw std::bad_alloc();
  });
  EXPECT_FALSE(setup.chunks[0].covered);
  EXPECT_FALSE(setup.chunks[1].covered);
}

M3dBytes tga(int side, std::uint8_t shade) { return qm::test::tga_image(side, side, Colour{shade, 20, 30, 255}); }

// Keeps the order of recording, which equals the order of handing out only when a single thread
// does the work.
std::vector<const void*> claimed_subjects(const RecordingPools& pools) {
  std::vector<const void*> out;
  for (const Work& w : pools.work) out.push_back(w.what);
  return out;
}

// Texture slots without bytes make no jobs, so even with 8 hardware threads nothing is started and
// the count is 0.
TEST(M3dPools, NoImagesStartNothing) {
  RecordingPools pools(8);
  map3d::scene_t scene;
  scene.textures.resize(3);
  EXPECT_EQ(map3d::decode_images(scene), 0);
  EXPECT_TRUE(pools.starts.empty());
  EXPECT_TRUE(pools.work.empty());
}

// One image needs one worker, and that is the caller, however many hardware threads there are.
TEST(M3dPools, OneImageIsDecodedOnTheCaller) {
  RecordingPools pools(8);
  map3d::scene_t scene;
  scene.lava.mask = tga(4, 9);
  EXPECT_EQ(map3d::decode_images(scene), 1);
  EXPECT_TRUE(pools.starts.empty());
  ASSERT_EQ(pools.work.size(), 1u);
  EXPECT_EQ(pools.work[0].thread, std::this_thread::get_id());
  // A successful decode gives up the encoded bytes and leaves only the picture.
  EXPECT_TRUE(scene.lava.mask.empty());
  EXPECT_EQ(scene.lava.mask_image->getSize(), sf::Vector2u(4, 4));
}

// Every kind of embedded image, each a different size, handed out largest first.
TEST(M3dPools, ImagesAreHandedOutLargestFirst) {
  // A hardware count of 0 leaves the caller as sole worker, which makes the recorded order the
  // exact order of handing out.
  RecordingPools pools(0);
  map3d::scene_t scene;
  scene.textures.resize(2);
  scene.textures[0].data = tga(3, 1);
  scene.textures[1].data = tga(12, 2);
  scene.water.mask = tga(5, 3);
  scene.ground.abyss_image = tga(9, 4);
  scene.piso.images[6] = tga(2, 5);
  scene.splat.images[13] = tga(11, 6);
  // The empty middle slot makes no job but keeps its place, so the decoded list still has three
  // entries and index 2 matches its file.
  scene.grass.texture_files = {tga(7, 7), {}, tga(1, 8)};
  // The sides run 12, 11, 9, 7, 5, 3, 2, 1, mixing the kinds so that an order by kind would fail.
  // The addresses are those of the byte vectors inside the scene, which must not move during the
  // decode.
  const std::vector<const void*> expected = {&scene.textures[1].data, &scene.splat.images[13],
                                             &scene.ground.abyss_image, &scene.grass.texture_files[0],
                                             &scene.water.mask,         &scene.textures[0].data,
                                             &scene.piso.images[6],     &scene.grass.texture_files[2]};
  EXPECT_EQ(map3d::decode_images(scene), 8);
  EXPECT_TRUE(pools.starts.empty());
  EXPECT_EQ(claimed_subjects(pools), expected);
  EXPECT_EQ(scene.textures[1].image->getSize(), sf::Vector2u(12, 12));
  EXPECT_EQ(scene.splat.decoded[13]->getSize(), sf::Vector2u(11, 11));
  EXPECT_EQ(scene.ground.abyss_decoded->getSize(), sf::Vector2u(9, 9));
  ASSERT_EQ(scene.grass.texture_images.size(), 3u);
  EXPECT_EQ(scene.grass.texture_images[0]->getSize(), sf::Vector2u(7, 7));
  EXPECT_EQ(scene.water_mask_image->getSize(), sf::Vector2u(5, 5));
  EXPECT_EQ(scene.piso.decoded[6]->getSize(), sf::Vector2u(2, 2));
  EXPECT_EQ(scene.grass.texture_images[2]->getSize(), sf::Vector2u(1, 1));
  for (const void* bytes : expected) {
    const auto* v = static_cast<const std::vector<std::uint8_t>*>(bytes);
    EXPECT_TRUE(v->empty());
    // Zero capacity shows that the memory itself was released; clearing the vector would empty it
    // but keep the allocation.
    EXPECT_EQ(v->capacity(), 0u);
  }
}

// The returned count is of images handed out, not of successes: it is 3 although only one decodes.
// The picture exactly at the side limit is the one accepted, which fixes the limit as inclusive.
TEST(M3dPools, ImagesThatDoNotDecodeKeepTheirBytes) {
  RecordingPools pools(4);
  map3d::scene_t scene;
  scene.textures.resize(3);
  scene.textures[0].data = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19};
  // A whole, decodable picture one pixel wider than a map's pictures may be.
  scene.textures[1].data = qm::test::tga_image(static_cast<int>(map3d::kMaxImageSide) + 1, 1, Colour{1, 2, 3, 255});
  scene.textures[2].data = qm::test::tga_image(static_cast<int>(map3d::kMaxImageSide), 1, Colour{1, 2, 3, 255});
  // Copies are taken before the decode so the bytes left behind can be compared in full, not just
  // by size.
  const std::vector<std::uint8_t> garbage = scene.textures[0].data;
  const std::vector<std::uint8_t> wide = scene.textures[1].data;
  EXPECT_EQ(map3d::decode_images(scene), 3);
  EXPECT_EQ(scene.textures[0].data, garbage);
  EXPECT_EQ(scene.textures[1].data, wide);
  EXPECT_TRUE(scene.textures[0].image.empty());
  EXPECT_TRUE(scene.textures[1].image.empty());
  EXPECT_TRUE(scene.textures[2].data.empty());
  EXPECT_EQ(scene.textures[2].image->getSize(), sf::Vector2u(map3d::kMaxImageSide, 1));
}

// A PNG's signature and header chunk alone: it claims the size, and its
// decode fails at once for want of picture data.
M3dBytes png_header_only(std::uint32_t side) {
  M3dBytes bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  // Width and then height are written highest byte first, as PNG stores them: 4096 becomes 0, 0,
  // 16, 0.
  for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<std::uint8_t>(side >> shift));
  for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<std::uint8_t>(side >> shift));
  for (std::uint8_t b : {8, 6, 0, 0, 0, 0, 0, 0, 0}) bytes.push_back(b);
  return bytes;
}

// Twenty headers each claiming a picture the per-picture bounds allow add up
// past the file's budget: those past it are dropped before any decode, and
// the real picture handed out first is still decoded.
TEST(M3dPools, PicturesPastTheFilesDecodeBudgetAreDroppedUndecoded) {
  RecordingPools pools(4);
  map3d::scene_t scene;
  scene.textures.resize(21);
  scene.textures[0].data = tga(6, 1);
  for (std::size_t i = 1; i < 21; ++i) scene.textures[i].data = png_header_only(4096);
  const std::uint64_t each = map3d::claimed_decoded_bytes(scene.textures[1].data.data(), scene.textures[1].data.size());
  // Each header claims 67108864 bytes, 64 MiB, once decoded to four bytes per pixel.
  ASSERT_EQ(each, 4096ull * 4096 * 4);
  const std::uint64_t first = 6 * 6 * 4;
  // The 6 by 6 picture is handed out first and takes 144 bytes of the budget; whole claims of 64
  // MiB are then counted into what remains.
  const std::size_t fit = static_cast<std::size_t>((map3d::kMapDecodeBudget - first) / each);
  // Makes sure that at least one header falls past the budget, or the test would prove nothing
  // about dropping.
  ASSERT_LT(fit, 20u);

  // Dropped pictures count neither as decoded nor as work, whereas headers within the budget count
  // although their decode fails.
  EXPECT_EQ(map3d::decode_images(scene), static_cast<int>(1 + fit));
  EXPECT_EQ(pools.work.size(), 1 + fit);
  EXPECT_EQ(scene.textures[0].image->getSize(), sf::Vector2u(6, 6));
  std::size_t kept = 0;
  std::size_t dropped = 0;
  for (std::size_t i = 1; i < 21; ++i) {
    EXPECT_TRUE(scene.textures[i].image.empty());
    // No header ends up with a picture, so the bytes tell the two outcomes apart: a failed decode
    // keeps them, and a dropped picture has them released.
    if (scene.textures[i].data.empty()) {
      EXPECT_EQ(scene.textures[i].data.capacity(), 0u);
      ++dropped;
    } else {
      ++kept;
    }
  }
  EXPECT_EQ(kept, fit);
  EXPECT_EQ(dropped, 20 - fit);
}

TEST(M3dPools, ImagesOfThreadsThatCannotStartAreLeftToTheCaller) {
  struct Case {
    const char* what;
    std::vector<unsigned> refused;
  };
  for (const Case& c : {Case{"none start", {1, 2, 3}}, Case{"one starts", {1, 3}}}) {
    SCOPED_TRACE(c.what);
    RecordingPools pools(4, c.refused);
    map3d::scene_t scene;
    scene.textures.resize(6);
    for (int i = 0; i < 6; ++i) scene.textures[static_cast<std::size_t>(i)].data = tga(4 + i, 1);
    EXPECT_EQ(map3d::decode_images(scene), 6);
    EXPECT_EQ(pools.starts, (std::vector<unsigned>{1, 2, 3}));
    EXPECT_EQ(pools.work.size(), 6u);
    for (const Work& w : pools.work) {
      // How many images each running worker gets depends on timing, so only the identity is
      // checked: a refused worker never appears, and worker 0 is always the calling thread.
      const bool started = std::find(c.refused.begin(), c.refused.end(), w.worker) == c.refused.end();
      EXPECT_TRUE(started);
      EXPECT_EQ(w.worker == 0, w.thread == std::this_thread::get_id());
    }
    for (std::size_t i = 0; i < 6; ++i) {
      EXPECT_TRUE(scene.textures[i].data.empty());
      EXPECT_EQ(scene.textures[i].image->getSize(), sf::Vector2u(4 + i, 4 + i));
    }
  }
}

// The reader decodes through the pool and reports the pool's own worker
// limit, the decoded count and the floor layers it built.
TEST(M3dPools, TheReadersTimingTextCarriesTheImagesAndTheWorkerLimit) {
  struct Case {
    unsigned hardware;
    const char* threads;
  };
  for (const Case& c : {Case{0, "1"}, Case{3, "3"}, Case{20, "8"}}) {
    SCOPED_TRACE(c.hardware);
    // These are destroyed in reverse order, so the working directory is restored before the
    // temporary directory it points into goes away.
    qm::test::FreshStatics statics;
    qm::test::TempDir dir;
    qm::test::ScopedWorkingDir here(dir.path());
    RecordingPools pools(c.hardware);
    qm::test::M3dFile f;
    for (int i = 0; i < 3; ++i) {
      qm::test::M3dTexture texture;
      texture.image = tga(8 + i, 50);
      f.textures.push_back(texture);
    }
    qm::test::M3dLava lava;
    lava.mask = tga(6, 1);
    f.chunks.push_back(lava);
    // The reader is given only the name "timed" and looks under mapdata in the working directory,
    // so the file has to be written exactly there.
    qm::test::write_m3d(dir.path() / "mapdata" / "timed.m3d", f);
    map3d::scene_t scene;
    std::string error;
    ASSERT_TRUE(map3d::read_map_file(scene, "timed", error, true)) << error;
    EXPECT_NE(scene.read_timing.find(std::string("imagenes ")), std::string::npos) << scene.read_timing;
    // Four images are the three textures and the lava mask. With 20 hardware threads the text says
    // 8, the limit, although four images could not keep 8 workers busy.
    EXPECT_NE(scene.read_timing.find(std::string("(4 en ") + c.threads + " hilos)"), std::string::npos)
        << scene.read_timing;
    EXPECT_TRUE(scene.textures[2].data.empty());
    EXPECT_EQ(scene.textures[2].image->getSize(), sf::Vector2u(10, 10));
    EXPECT_EQ(scene.lava.mask_image->getSize(), sf::Vector2u(6, 6));
    // One floor layer at full size is 32 by 32 pixels of 4 bytes, 4096 in all.
    EXPECT_EQ(scene.floor_layer_mips[0].size(), 4096u);
    EXPECT_EQ(scene.cell_map_image->getSize(), sf::Vector2u(2, 2));
  }
}

}  // namespace
