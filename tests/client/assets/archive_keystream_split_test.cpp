// Deciphering on several threads must give the very bytes of one pass.
#include "client/assets/archive_keystream_split.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <thread>
#include <vector>

#include "client/assets/archive_keystream.h"

namespace sprite = qm::shared::sprite;

namespace {

constexpr std::uint8_t kNonce[12] = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 0xfe, 0xff};
// Taken from the library's own threshold, so the cases built on it stay around the switch to
// splitting if that value changes.
constexpr std::uint64_t kMiB = sprite::kKeystreamSplitThreshold;

// The same seed gives the same bytes on each run, so a failing case can be repeated.
std::vector<std::uint8_t> random_bytes(std::size_t size, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<std::uint8_t> out(size);
  for (auto& b : out) b = static_cast<std::uint8_t>(rng());
  return out;
}

// The reference result, from the unsplit function. The data comes in by value, so the caller keeps
// its plain bytes for the split run.
std::vector<std::uint8_t> one_pass(std::vector<std::uint8_t> data, std::uint64_t position) {
  sprite::apply_archive_keystream(data.data(), data.size(), position, kNonce);
  return data;
}

// One run of the comparison. With threads at 0 the first call leaves both thread count and
// threshold to the library, and the threshold given here is used just for the call that undoes it.
struct SplitCase {
  std::uint64_t length;
  std::uint64_t position;
  unsigned threads;      // 0: the default form
  std::uint64_t threshold;
};

class KeystreamSplitMatchesOnePass : public ::testing::TestWithParam<SplitCase> {};

// Test names may hold only letters, digits and underscores and must differ within a suite, so all
// four fields go in; listing the same case twice would clash.
std::string case_name(const ::testing::TestParamInfo<SplitCase>& info) {
  const SplitCase& c = info.param;
  return "len" + std::to_string(c.length) + "_at" + std::to_string(c.position) + "_threads" +
         std::to_string(c.threads) + "_from" + std::to_string(c.threshold);
}

TEST_P(KeystreamSplitMatchesOnePass, ByteForByte) {
  const SplitCase c = GetParam();
  const auto plain = random_bytes(static_cast<std::size_t>(c.length),
                                  static_cast<unsigned>(c.length ^ c.position));
  const auto expected = one_pass(plain, c.position);
  auto data = plain;
  if (c.threads == 0) {
    sprite::apply_archive_keystream_split(data.data(), data.size(), c.position, kNonce);
  } else {
    sprite::apply_archive_keystream_split(data.data(), data.size(), c.position, kNonce, c.threads,
                                          c.threshold);
  }
  ASSERT_EQ(data.size(), expected.size());
  // Compared inside EXPECT_TRUE so that a mismatch does not print two buffers of this size; the
  // message names the case instead.
  EXPECT_TRUE(data == expected) << "length " << c.length << " position " << c.position
                                << " threads " << c.threads;
  // Applied twice it gives the input back, as the cipher is its own inverse.
  sprite::apply_archive_keystream_split(data.data(), data.size(), c.position, kNonce,
                                        c.threads == 0 ? 8 : c.threads, c.threshold);
  EXPECT_TRUE(data == plain);
}

// The block counter wraps at 2^32 blocks; pieces across the wrap must follow.
constexpr std::uint64_t kNearWrap = (std::uint64_t{1} << 38) - 3 * 64 - 5;

// Lengths just below, at and above the threshold meet positions on and beside block edges: 63, 65
// and 4095 are not multiples of 64. kNearWrap is 197 bytes before the wrap, at byte 59 of its
// block, so the rows using it cross the wrap at their byte 197 and need the later pieces to
// restart from block 0.
INSTANTIATE_TEST_SUITE_P(
    AroundTheThreshold, KeystreamSplitMatchesOnePass,
    ::testing::Values(SplitCase{kMiB - 1, 64, 0, kMiB}, SplitCase{kMiB, 64, 0, kMiB},
                      SplitCase{kMiB + 1, 64, 0, kMiB}, SplitCase{kMiB + 63, 65, 0, kMiB},
                      SplitCase{kMiB + 64, 0, 0, kMiB}, SplitCase{kMiB + 65, 1, 0, kMiB},
                      SplitCase{3 * kMiB + 17, 4095, 0, kMiB},
                      SplitCase{2 * kMiB + 1, 64, 8, kMiB},
                      SplitCase{2 * kMiB - 1, 63, 3, kMiB},
                      SplitCase{kMiB + 129, kNearWrap, 8, kMiB}),
    case_name);

// A low threshold puts pieces of only a block or two at every edge.
INSTANTIATE_TEST_SUITE_P(
    SmallPieces, KeystreamSplitMatchesOnePass,
    ::testing::Values(SplitCase{1, 0, 8, 1}, SplitCase{1, 63, 8, 1}, SplitCase{63, 1, 2, 1},
                      SplitCase{64, 0, 2, 1}, SplitCase{65, 63, 2, 1}, SplitCase{65, 64, 8, 1},
                      SplitCase{127, 65, 3, 1}, SplitCase{1000, 7, 8, 1},
                      SplitCase{4097, 4033, 5, 64}, SplitCase{4096, 64, 1, 1},
                      SplitCase{10007, 31, 64, 1}, SplitCase{777, kNearWrap, 8, 1}),
    case_name);

// Several callers split their own buffers at the same time, with different lengths and positions,
// so any working state shared between calls would show up as wrong bytes.
TEST(KeystreamSplit, CallersOnSeveralThreadsAtOnceEachGetTheirOwnBytes) {
  constexpr int kCallers = 4;
  std::vector<std::vector<std::uint8_t>> data(kCallers);
  std::vector<std::vector<std::uint8_t>> expected(kCallers);
  for (int i = 0; i < kCallers; ++i) {
    data[i] = random_bytes(kMiB + 1000u * static_cast<unsigned>(i), 100u + static_cast<unsigned>(i));
    expected[i] = one_pass(data[i], 64u * static_cast<unsigned>(i) + 3);
  }
  std::vector<std::thread> callers;
  for (int i = 0; i < kCallers; ++i) {
    // The index is captured by value because the loop changes it while earlier threads are
    // running. Each thread touches just its own element of data, so no lock is needed.
    callers.emplace_back([&, i] {
      for (int round = 0; round < 2; ++round) {
        // Each round starts from the plain bytes; applying the stream again to the first round's
        // result would undo it. The second round's copy is the one stored for the check.
        auto copy = data[i];
        sprite::apply_archive_keystream_split(copy.data(), copy.size(),
                                              64u * static_cast<unsigned>(i) + 3, kNonce, 8, 4096);
        if (round == 1) data[i] = std::move(copy);
      }
    });
  }
  // All threads must have ended before their elements are read.
  for (auto& t : callers) t.join();
  for (int i = 0; i < kCallers; ++i) EXPECT_TRUE(data[i] == expected[i]) << "caller " << i;
}

// Started pieces of one buffer, waited for in any way, give one pass's bytes:
// waited for in order, out of order, by a moved-to handle, or at destruction.
TEST(KeystreamSplit, StartedPiecesMatchOnePass) {
  // The neighbouring cuts make pieces of 1, kMiB, kMiB - 1, 100 and 2 * kMiB - 93 bytes, so tiny
  // pieces, one exactly at the threshold and one just below it run side by side.
  const std::uint64_t cuts[] = {0, 1, kMiB + 1, 2 * kMiB, 2 * kMiB + 100, 4 * kMiB + 7};
  const auto plain = random_bytes(static_cast<std::size_t>(cuts[5]), 77);
  const std::uint64_t position = 5;
  const auto expected = one_pass(plain, position);
  for (int way = 0; way < 4; ++way) {
    SCOPED_TRACE(way);
    auto data = plain;
    {
      // The handles live in an inner scope, so they are destroyed before the comparison and while
      // the buffer they work on still exists.
      std::vector<sprite::KeystreamSplitWait> waits;
      for (std::size_t i = 0; i + 1 < std::size(cuts); ++i) {
        // Each piece gets the stream position of its own first byte, base plus cut; without the
        // offset each would repeat the start of the stream.
        waits.push_back(sprite::start_archive_keystream_split(
            data.data() + cuts[i], cuts[i + 1] - cuts[i], position + cuts[i], kNonce));
      }
      if (way == 0) {
        for (auto& w : waits) w.wait();
      } else if (way == 1) {
        for (auto it = waits.rbegin(); it != waits.rend(); ++it) it->wait();
      } else if (way == 2) {
        sprite::KeystreamSplitWait moved;
        for (auto& w : waits) moved = std::move(w);  // each assignment waits for the last
        // The assignments waited for the handles they replaced, so the final piece is still
        // pending here.
        moved.wait();
      }
      // way 3: the handles wait as they go out of scope.
    }
    EXPECT_TRUE(data == expected);
  }
  // A null buffer with a length of 9 must still give a handle that can be waited for, and a second
  // wait must return too.
  sprite::KeystreamSplitWait nothing = sprite::start_archive_keystream_split(nullptr, 9, 0, kNonce);
  nothing.wait();
  nothing.wait();
}

// No bytes, no nonce and no buffer in turn. A threshold of 1 with 8 threads asks for splitting, so
// the early exits are tested on that path as well.
TEST(KeystreamSplit, NothingToDoLeavesTheBufferAlone) {
  std::vector<std::uint8_t> data = {1, 2, 3};
  sprite::apply_archive_keystream_split(data.data(), 0, 0, kNonce, 8, 1);
  sprite::apply_archive_keystream_split(data.data(), data.size(), 0, nullptr, 8, 1);
  sprite::apply_archive_keystream_split(nullptr, 3, 0, kNonce, 8, 1);
  EXPECT_EQ(data, (std::vector<std::uint8_t>{1, 2, 3}));
}

// At least 1, since a count of 0 would leave nobody to do the work.
TEST(KeystreamSplit, ThreadCountIsCapped) {
  const unsigned n = sprite::keystream_split_threads();
  EXPECT_GE(n, 1u);
  EXPECT_LE(n, 8u);
}

}  // namespace
