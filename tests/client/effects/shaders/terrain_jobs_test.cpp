// The ground shaders' mask jobs as the draw drives them: started once per
// sheet, polled without waiting, taken once, final after success or failure.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <stdexcept>
#include <typeinfo>
#include <vector>

#include "client/effects/shaders/terrain_effect.h"
#include "client/effects/shaders/terrain_shaders.h"
#include "tests/support/fresh_statics.h"

namespace {

namespace fx = qm::client::terrain_effect;
using qm::client::MaskBytes;

// Drives the mask job table one poll at a time, as a frame loop would, with promises in place of
// background work. Driver hands the table three callbacks: one starts a job, one uploads finished
// bytes into a FakeMask, and one notes a failure. A test decides when a job ends by fulfilling its
// promise, and then reads the counters to see what the table called. The remaining tests cover the
// pixel conversion, the animation clock and the replaceable shader object.
struct FakeMask {
  fx::MaskSize size;
  MaskBytes bytes;
};

// A starter handing out promise-backed jobs, an upload that can be told to
// fail, and a count of the failure lines.
struct Driver {
  fx::MaskJobs<FakeMask> jobs;
  // One promise per started job, in starting order, so the size is also the number of starts.
  // Growth moves the promises, but their futures stay connected.
  std::vector<std::promise<MaskBytes>> promises;
  fx::MaskSize sheet_size{2, 1};
  bool upload_ok = true;
  int uploads = 0;
  int failures = 0;

  // Gives null while there is nothing to show yet. The default stamp serves the tests in which an
  // address stands for one sheet throughout.
  const FakeMask* poll(const void* sheet, fx::SheetStamp stamp = {}) {
    return jobs.mask_for(
        sheet, stamp,
        [this] {
          promises.emplace_back();
          return fx::MaskJobs<FakeMask>::Job{promises.back().get_future(), sheet_size};
        },
        [this](FakeMask& mask, const MaskBytes& bytes, fx::MaskSize size) {
          // Counted before the refusal below, so a refused upload shows in uploads as well.
          ++uploads;
          // Empty bytes are refused even when upload_ok is set; a job that threw ends as a failure
          // this way.
          if (!upload_ok || bytes.empty()) return false;
          mask = {size, bytes};
          return true;
        },
        [this] { ++failures; });
  }
};

// Only the addresses of these two matter: they are the keys the table is polled with.
const int kSheetA = 0;
const int kSheetB = 1;

TEST(TerrainJobs, AJobStartsOnceAndIsTakenOnceWhenFinished) {
  Driver d;
  EXPECT_EQ(d.poll(&kSheetA), nullptr) << "the first frame starts the job and draws plainly";
  ASSERT_EQ(d.promises.size(), 1u);

  const auto before = std::chrono::steady_clock::now();
  // The promise is still unset, so a poll that waited for its result would hang here.
  for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(d.poll(&kSheetA), nullptr);
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(1)) << "polls never wait";
  EXPECT_EQ(d.promises.size(), 1u) << "a running job is not started again";
  EXPECT_EQ(d.uploads, 0);

  d.promises[0].set_value({7, 9});
  const FakeMask* mask = d.poll(&kSheetA);
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(mask->bytes, (MaskBytes{7, 9}));
  EXPECT_EQ(mask->size, (fx::MaskSize{2, 1}));
  EXPECT_EQ(d.jobs.size_of(&kSheetA), (fx::MaskSize{2, 1}));

  for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(d.poll(&kSheetA), mask);
  EXPECT_EQ(d.uploads, 1) << "the bytes are taken once";
  EXPECT_EQ(d.promises.size(), 1u) << "a ready mask is never rebuilt";
  EXPECT_EQ(d.failures, 0);
}

TEST(TerrainJobs, EachSheetHasItsOwnJob) {
  Driver d;
  EXPECT_EQ(d.poll(&kSheetA), nullptr);
  EXPECT_EQ(d.poll(&kSheetB), nullptr);
  ASSERT_EQ(d.promises.size(), 2u);
  // Jobs start in poll order, so index 1 belongs to kSheetB. Finishing it first shows that one
  // sheet's wait does not hold up another.
  d.promises[1].set_value({1, 2});
  EXPECT_EQ(d.poll(&kSheetA), nullptr) << "the other sheet's job is still running";
  ASSERT_NE(d.poll(&kSheetB), nullptr);
  EXPECT_EQ(d.poll(&kSheetB)->bytes, (MaskBytes{1, 2}));
}

// A failed upload logs once, records a zero size and an empty mask, and the
// sheet stays plain: no second job, no second line.
TEST(TerrainJobs, AFailedUploadLeavesTheSheetPlainForGood) {
  struct Case {
    const char* name;
    bool upload_ok;
    bool job_throws;
  } cases[] = {{"upload refused", false, false}, {"job threw", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Driver d;
    d.upload_ok = c.upload_ok;
    EXPECT_EQ(d.poll(&kSheetA), nullptr);
    if (c.job_throws) {
      // The future rethrows this when its result is taken, so the table has to catch it inside the
      // poll, or the exception would end the test.
      d.promises[0].set_exception(std::make_exception_ptr(std::runtime_error("no memory")));
    } else {
      d.promises[0].set_value({1, 2});
    }
    // Only the first of these polls meets the finished job. The other three must add no upload, no
    // failure and no new job.
    for (int frame = 0; frame < 4; ++frame) {
      const FakeMask* mask = d.poll(&kSheetA);
      ASSERT_NE(mask, nullptr);
      EXPECT_EQ(mask->size, fx::MaskSize{}) << "an empty mask, so the draw falls back";
      EXPECT_TRUE(mask->bytes.empty());
    }
    EXPECT_EQ(d.jobs.size_of(&kSheetA), fx::MaskSize{});
    EXPECT_EQ(d.failures, 1);
    EXPECT_EQ(d.uploads, 1);
    EXPECT_EQ(d.promises.size(), 1u);
  }
}

TEST(TerrainJobs, MaskBytesBecomePixelsOnlyWhenTheyFillTheSize) {
  EXPECT_EQ(fx::mask_rgba({10, 200}, {2, 1}, 1),
            (std::vector<std::uint8_t>{10, 10, 10, 255, 200, 200, 200, 255}))
      << "single bytes become opaque grey";
  const MaskBytes rgba{1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_EQ(fx::mask_rgba(rgba, {1, 2}, 4), rgba) << "four bytes a pixel are taken as they are";

  // The byte count must equal width x height x channels: 3 and 5 miss the 4 of a 2 x 2 mask, and 4
  // misses the 16 needed at four channels. The zero size does match its zero bytes and is still
  // refused, so equality alone is not enough.
  const struct {
    const char* name;
    MaskBytes bytes;
    fx::MaskSize size;
    int channels;
  } refused[] = {
      {"empty mask from the builder", {}, {4, 4}, 1},
      {"zero size", {}, {0, 0}, 1},
      {"too few bytes", {1, 2, 3}, {2, 2}, 1},
      {"too many bytes", {1, 2, 3, 4, 5}, {2, 2}, 1},
      {"one byte a pixel read as four", {1, 2, 3, 4}, {2, 2}, 4},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(fx::mask_rgba(c.bytes, c.size, c.channels).has_value());
  }
}

TEST(TerrainJobs, AnimationTimeWrapsEveryFourHours) {
  // Four hours are 14,400,000 ms. Wrapping keeps the result under 14,400 s, where neighbouring
  // floats are about a millisecond apart; on larger values the steps widen and an animation would
  // jerk.
  const struct {
    std::int64_t ms;
    float seconds;
  } cases[] = {
      {0, 0.0f},
      {1500, 1.5f},
      {14'399'000, 14'399.0f},
      {14'400'000, 0.0f},
      {14'401'500, 1.5f},
      {3 * 14'400'000 + 250, 0.25f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ms);
    EXPECT_FLOAT_EQ(fx::wrapped_seconds(c.ms), c.seconds);
  }
}

// Asking for the terrain shaders makes no graphics object, so the ground
// layer can be driven without a context; a stand-in takes over until removed.
TEST(TerrainJobs, TheClientsShadersAnswerUnlessAStandInIsInstalled) {
  qm::test::FreshStatics fresh;
  TerrainShaders& own = TerrainShaders::get();
  // typeid looks at the object behind the reference, so a derived class shows here although own is
  // declared as the base.
  EXPECT_NE(typeid(own), typeid(TerrainShaders)) << "the animated terrain, not the plain base";
  TerrainShaders stand_in;
  TerrainShaders::install(&stand_in);
  EXPECT_EQ(&TerrainShaders::get(), &stand_in);
  // stand_in is a local, so it has to be uninstalled before it goes out of scope.
  TerrainShaders::install(nullptr);
  EXPECT_EQ(&TerrainShaders::get(), &own);
}

// A sheet freed and another made at its address must not take the first
// one's mask; nor may the table grow with every sheet ever met.
TEST(TerrainJobs, AnotherSheetAtTheSameAddressGetsItsOwnMaskAndTheTableHasACap) {
  Driver d;
  // The two stamps differ only in the middle number, 64 against 128, and that is enough to make
  // another sheet.
  const fx::SheetStamp first{5, 64, 32};
  const fx::SheetStamp second{5, 128, 32};
  EXPECT_EQ(d.poll(&kSheetA, first), nullptr);
  EXPECT_EQ(d.poll(&kSheetA, second), nullptr) << "the first sheet's job is waited out";
  EXPECT_EQ(d.promises.size(), 1u);
  // This ends the first sheet's job. The next poll discards its bytes and starts the second job in
  // the same call, hence a null result with two promises.
  d.promises[0].set_value({1});
  EXPECT_EQ(d.poll(&kSheetA, second), nullptr) << "a job of its own starts for the new sheet";
  ASSERT_EQ(d.promises.size(), 2u);
  d.promises[1].set_value({2});
  const FakeMask* mask = d.poll(&kSheetA, second);
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(mask->bytes, (MaskBytes{2}));

  // The vector is never resized, so its elements give kMaxMaskSheets + 50 distinct addresses that
  // stay put.
  std::vector<int> others(fx::kMaxMaskSheets + 50);
  for (int& other : others) {
    EXPECT_EQ(d.poll(&other), nullptr);
    // back() is the job started by the poll just above. Each job is finished before the next sheet
    // comes, so none is still running when the cap is reached.
    d.promises.back().set_value({3});
    EXPECT_NE(d.poll(&other), nullptr);
  }
  EXPECT_LE(d.jobs.sheets(), fx::kMaxMaskSheets);
}

}  // namespace
