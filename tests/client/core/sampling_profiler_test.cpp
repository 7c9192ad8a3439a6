/*
 * Checks a sampling CPU profiler from the bottom up: hand-filled counts turned into report text,
 * addresses mapped to function starts, then real runs that sample a working thread. The real runs
 * share the profiler's state, so they drain leftover samples through sampling_profiler_report and
 * stop sampling before they read a result. section_entries takes the report text apart so that
 * single list entries can be compared. The last tests cover stack walking: which addresses it must
 * refuse, and that a thread throwing in a tight loop keeps making progress while it is sampled.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <thread>
#include <sstream>
#include <string>
#include <vector>

#include "client/core/sampling_profiler.h"
#include "client/core/sampling_report.h"
#include "platform/executable_image.h"

namespace {

// The entries of one " | name:" section of a report, as "rva pct" pairs.
std::vector<std::string> section_entries(const std::string& report, const std::string& label) {
  const std::size_t at = report.find(label);
  if (at == std::string::npos) return {};
  // The search starts behind the label because the label itself begins with " | ". The last
  // section has no following separator and runs to the end of the report.
  std::size_t end = report.find(" | ", at + label.size());
  std::istringstream in(report.substr(at + label.size(), end == std::string::npos ? std::string::npos
                                                                                 : end - at - label.size()));
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  std::vector<std::string> pairs;
  // Words pair up by position: "1a2b 25.0 300 10.0" gives "1a2b 25.0" and "300 10.0". An odd word
  // at the end is dropped.
  for (std::size_t i = 0; i + 1 < words.size(); i += 2) pairs.push_back(words[i] + " " + words[i + 1]);
  return pairs;
}

}  // namespace

// Every share is a count over samples, not over the sum of its list: 20 of 200 gives 10.0, and an
// inclusive count of 200 gives 100.0. The modules go in smallest first to show that the report
// sorts them.
TEST(SamplingReport, NamesShareOfSamplesPerModuleAndFunction) {
  SamplingCounts counts;
  counts.samples = 200;
  counts.modules = {{"libc.so.6", 50}, {"exe", 150}};
  counts.self = {{0x1a2b, 50}, {0x300, 20}};
  counts.inclusive = {{0x1a2b, 50}, {0x300, 200}};
  EXPECT_EQ(format_sampling_report(0x12ab34cd, counts, 30),
            "exe 12ab34cd muestras=200 | donde: exe 75.0% libc.so.6 25.0%"
            " | propio (RVA %): 1a2b 25.0 300 10.0 | con lo de abajo: 300 100.0 1a2b 25.0");
}

TEST(SamplingReport, EmptyWithoutSamples) {
  SamplingCounts counts;
  // A function count without any samples leaves nothing to divide by, so the whole report is empty
  // rather than just its lists.
  counts.self[1] = 1;
  EXPECT_EQ(format_sampling_report(1, counts, 30), "");
}

TEST(SamplingReport, CutsListsToTopAndHalfAgainAndModulesToEight) {
  struct Case {
    int top;
    std::size_t self;
    std::size_t inclusive;
  };
  // The inclusive list holds top * 3 / 2 entries, rounded down: 30 gives 45, 4 gives 6 and 1 stays
  // 1. The 60 functions below exceed the largest limit, so it is the cut that sets each size.
  for (const Case& c : {Case{30, 30, 45}, Case{4, 4, 6}, Case{1, 1, 1}}) {
    SamplingCounts counts;
    counts.samples = 1000;
    for (std::uint32_t i = 0; i < 60; ++i) {
      counts.self[0x1000 + i] = i + 1;
      counts.inclusive[0x1000 + i] = i + 1;
    }
    for (int m = 0; m < 10; ++m) counts.modules.push_back({"m" + std::to_string(m), 10u + m});
    const std::string report = format_sampling_report(0, counts, c.top);
    const auto self = section_entries(report, " | propio (RVA %):");
    const auto inclusive = section_entries(report, " | con lo de abajo:");
    EXPECT_EQ(self.size(), c.self) << c.top;
    EXPECT_EQ(inclusive.size(), c.inclusive) << c.top;
    // Highest first.
    ASSERT_FALSE(self.empty());
    // The largest count belongs to i = 59: address 0x1000 + 59 is 103b, and 60 of 1000 samples is
    // 6.0.
    EXPECT_EQ(self.front(), "103b 6.0");
    EXPECT_EQ(section_entries(report, " | donde:").size(), 8u);
    EXPECT_EQ(report.find(" m0 "), std::string::npos) << "the two smallest modules are cut";
  }
}

TEST(SamplingReport, RecursionCountsOncePerSampleInTheInclusiveList) {
  SamplingCounts counts;
  // The first frame is the one that was running and alone earns a self count. 0x500 appears three
  // times in this stack but adds one to the inclusive count, which keeps a share from passing 100
  // percent.
  const std::uint32_t recursive[] = {0x500, 0x600, 0x500, 0x500, 0x700};
  count_sample_frames(counts, recursive, 5);
  const std::uint32_t flat[] = {0x600};
  count_sample_frames(counts, flat, 1);
  count_sample_frames(counts, nullptr, 0);
  EXPECT_EQ(counts.self.at(0x500), 1u);
  EXPECT_EQ(counts.self.at(0x600), 1u);
  EXPECT_EQ(counts.inclusive.at(0x500), 1u);
  EXPECT_EQ(counts.inclusive.at(0x600), 2u);
  EXPECT_EQ(counts.inclusive.at(0x700), 1u);
  EXPECT_EQ(counts.self.size(), 2u);
}

TEST(FunctionStarts, MapsAddressesInsideAFunctionToItsStart) {
  // Ranges are start and size, given out of order and with an empty duplicate at 0x100 that must
  // not hide the real one. The end is exclusive: 0x11f is the last address inside, while 0x120
  // lies outside and comes back unchanged.
  const platform::FunctionStarts functions({{0x200, 0x10}, {0x100, 0x20}, {0x100, 0}});
  struct Case {
    std::uint32_t rva;
    std::uint32_t start;
  };
  for (const Case& c : {Case{0x100, 0x100}, Case{0x11f, 0x100}, Case{0x120, 0x120}, Case{0x205, 0x200},
                        Case{0x80, 0x80}, Case{0x300, 0x300}}) {
    EXPECT_EQ(functions.function_start(c.rva), c.start) << std::hex << c.rva;
  }
}

namespace {

// noipa keeps the compiler from inlining or cloning the function, so its address is that of the
// code that really runs. The volatile sum keeps the loop from being optimised away, and the long
// inner loop keeps clock reads a small part of the time.
__attribute__((noipa)) std::uint64_t busy_function(std::chrono::milliseconds length) {
  volatile std::uint64_t sum = 0;
  const auto end = std::chrono::steady_clock::now() + length;
  while (std::chrono::steady_clock::now() < end) {
    for (int i = 0; i < 20000; ++i) sum = sum + static_cast<std::uint64_t>(i) * 2654435761u;
  }
  return sum;
}

}  // namespace

TEST(SamplingProfiler, ARealRunFindsTheBusyFunction) {
  const platform::ExecutableImage image = platform::executable_image();
  ASSERT_NE(image.base, 0u);
  sampling_profiler_report(30);  // an earlier period's leftovers
  start_sampling_profiler();
  ASSERT_TRUE(sampling_profiler_running());
  start_sampling_profiler();  // ignored while running
  busy_function(std::chrono::milliseconds(400));
  stop_sampling_profiler();
  EXPECT_FALSE(sampling_profiler_running());

  const std::string report = sampling_profiler_report(30);
  ASSERT_FALSE(report.empty());
  char stamp[16];
  std::snprintf(stamp, sizeof(stamp), "exe %08x ", image.build_stamp);
  EXPECT_EQ(report.rfind(stamp, 0), 0u) << report;
  EXPECT_NE(report.find("donde: exe "), std::string::npos) << report;
  const auto self = section_entries(report, " | propio (RVA %):");
  ASSERT_FALSE(self.empty()) << report;
  std::ostringstream expected;
  // The report gives addresses relative to the image base in plain hex, so the load address is
  // subtracted before comparing.
  expected << std::hex << reinterpret_cast<std::uintptr_t>(&busy_function) - image.base;
  EXPECT_EQ(self.front().substr(0, self.front().find(' ')), expected.str()) << report;

  EXPECT_EQ(sampling_profiler_report(30), "") << "a second report right after has no samples";
  stop_sampling_profiler();  // already stopped: nothing happens
}

// C linkage keeps these names unmangled, so they link to the unwinder's own functions.
extern "C" void __register_frame(void*);
extern "C" void __deregister_frame(void*);

namespace {

// A frame table registered at run time, as a JIT compiler registers its
// code's: one CIE and one FDE over a few bytes that hold no code. Once any
// table is registered, every frame lookup of the unwinder takes its lock.
class RegisteredFrameTable {
 public:
  RegisteredFrameTable() {
    unsigned char* p = table_;
    // Both helpers write at p and move it on, so the order of the calls below is the layout of the
    // table. memcpy allows writes at any alignment.
    auto u32 = [&p](std::uint32_t v) { std::memcpy(p, &v, 4); p += 4; };
    auto u64 = [&p](std::uint64_t v) { std::memcpy(p, &v, 8); p += 8; };
    unsigned char* const cie = p;
    // Length, CIE id, version 1, "zR", code alignment 1, data alignment -8,
    // return address column 16, one byte of augmentation: absolute pointers.
    u32(20);
    u32(0);
    // 0x78 is -8 in signed LEB128. Length, id and these nine bytes make 17, and zeros fill the
    // record to 24: the length field's 20 plus its own 4 bytes.
    const unsigned char header[] = {1, 'z', 'R', 0, 1, 0x78, 16, 1, 0};
    for (unsigned char b : header) *p++ = b;
    while (p - cie < 24) *p++ = 0;
    unsigned char* const fde = p;
    u32(28);
    // The distance from this field back to the CIE: the field sits at offset 24 + 4, so the value
    // is 28. The argument is computed before u32 moves p.
    u32(static_cast<std::uint32_t>(p - cie));
    u64(reinterpret_cast<std::uintptr_t>(covered_));
    u64(sizeof covered_);
    while (p - fde < 32) *p++ = 0;
    u32(0);  // the end of the table
    // The unwinder keeps using this memory until it is deregistered, so the object must stay in
    // place for its whole life.
    __register_frame(table_);
  }
  ~RegisteredFrameTable() { __deregister_frame(table_); }

 private:
  alignas(8) unsigned char table_[64] = {};
  unsigned char covered_[16] = {};
};

__attribute__((noinline)) void throw_one(int value) {
  if (value >= 0) throw std::runtime_error("sampled while throwing");
}

std::uintptr_t symbol_address(const char* name) {
  return reinterpret_cast<std::uintptr_t>(dlsym(RTLD_DEFAULT, name));
}

}  // namespace

TEST(SamplingProfiler, WalksNoStackFromTheUnwinderTheCLibraryOrTheLoader) {
  start_sampling_profiler();
  for (const char* name : {"_Unwind_Backtrace", "_Unwind_Find_FDE", "pthread_mutex_unlock", "malloc",
                           "_dl_find_object"}) {
    const std::uintptr_t address = symbol_address(name);
    // dlsym gives null for a name the running C library lacks; such a name is skipped, not failed.
    if (address == 0) continue;
    EXPECT_FALSE(sampling_may_unwind_at(address + 1)) << name;
  }
  // The counterpart to the loop: an answer that refused every address would pass the checks above
  // but fail here.
  EXPECT_TRUE(sampling_may_unwind_at(reinterpret_cast<std::uintptr_t>(&busy_function) + 1));
  stop_sampling_profiler();
  sampling_profiler_report(30);
}

TEST(SamplingProfiler, SamplesWhileThrowingWithARegisteredFrameTable) {
  // Samples that walked the stack while the thread held the unwinder's lock
  // used to wait for it forever; a stalled loop ends the whole run rather
  // than hang it.
  RegisteredFrameTable table;
  std::atomic<long> caught{0};
  std::atomic<bool> done{false};
  std::thread watchdog([&] {
    // No real count is -1, so the first pass always records a change and starts the ten seconds
    // from there.
    long seen = -1;
    auto last_change = std::chrono::steady_clock::now();
    while (!done) {
      const long now_caught = caught.load();
      if (now_caught != seen) {
        seen = now_caught;
        last_change = std::chrono::steady_clock::now();
      } else if (std::chrono::steady_clock::now() - last_change > std::chrono::seconds(10)) {
        std::fprintf(stderr, "the sampled thread stopped while throwing: deadlock\n");
        std::abort();
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  });
  sampling_profiler_report(30);
  start_sampling_profiler();
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  while (std::chrono::steady_clock::now() < end) {
    try {
      throw_one(1);
    } catch (const std::runtime_error&) {
      ++caught;
    }
  }
  stop_sampling_profiler();
  // Must come before join, since the watchdog loops until it sees this flag.
  done = true;
  watchdog.join();
  EXPECT_GT(caught.load(), 0);
  EXPECT_FALSE(sampling_profiler_report(30).empty());
}
