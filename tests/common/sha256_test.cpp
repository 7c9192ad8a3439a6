// SHA-256 and HMAC-SHA256 against the published vectors and OpenSSL.
#include "common/crypto/sha256.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "tests/common/crypto_test_util.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace qm::common::crypto;
using qm::test::bytes_of;
using qm::test::from_hex;

std::string hex(const Digest256& d) { return to_hex(d.data(), d.size()); }

struct Vector {
  std::string message;
  const char* digest;
};

// FIPS 180-4's examples, the million-'a' message among them.
const std::vector<Vector>& standard_vectors() {
  static const std::vector<Vector> vectors = {
    {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
     "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlm"
     "nopqrsmnopqrstnopqrstu",
     "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
    {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  return vectors;
}

TEST(Sha256, MatchesStandardVectors) {
  for (const Vector& c : standard_vectors()) {
    SCOPED_TRACE(c.message.substr(0, 20));
    EXPECT_EQ(sha256_hex(c.message.data(), c.message.size()), c.digest);
  }
}

// The CPU-extension block function and the portable one, each forced in
// turn: the standard vectors, every length across several blocks against
// OpenSSL, and block runs fed in odd pieces.
TEST(Sha256, BothBlockFunctionsMatchVectorsAndOpenSsl) {
  if (!sha256_uses_cpu_extensions()) GTEST_LOG_(INFO) << "no SHA extensions here: both runs are portable";
  for (const bool portable : {false, true}) {
    SCOPED_TRACE(portable ? "portable" : "default");
    sha256_force_portable(portable);
    if (portable) {
      EXPECT_FALSE(sha256_uses_cpu_extensions());
    }
    for (const Vector& c : standard_vectors()) {
      SCOPED_TRACE(c.message.substr(0, 20));
      EXPECT_EQ(sha256_hex(c.message.data(), c.message.size()), c.digest);
    }
    std::mt19937 rng(11);
    std::vector<std::uint8_t> data(1100);
    for (auto& b : data) b = std::uint8_t(rng());
    for (std::size_t size = 0; size <= data.size(); size += (size < 300 ? 1 : 37)) {
      unsigned char expected[32];
      unsigned int length = 0;
      ASSERT_EQ(EVP_Digest(data.data(), size, expected, &length, EVP_sha256(), nullptr), 1);
      Sha256 pieces;
      for (std::size_t at = 0; at < size;) {
        const std::size_t take = std::min<std::size_t>(size - at, 1 + rng() % 300);
        pieces.update(data.data() + at, take);
        at += take;
      }
      ASSERT_EQ(hex(pieces.finish()), to_hex(expected, 32)) << "size " << size;
      ASSERT_EQ(hex(sha256(data.data(), size)), to_hex(expected, 32)) << "size " << size;
    }
  }
  sha256_force_portable(false);
}

TEST(Sha256, IncrementalUpdatesMatchOneShotAtEverySplit) {
  std::string message;
  for (int i = 0; i < 200; ++i) message.push_back(char(i * 7 + 3));
  const Digest256 whole = sha256(message.data(), message.size());
  for (std::size_t split = 0; split <= message.size(); ++split) {
    Sha256 hasher;
    hasher.update(message.data(), split);
    hasher.update(message.data() + split, message.size() - split);
    ASSERT_EQ(hex(hasher.finish()), hex(whole)) << "split at " << split;
  }
}

TEST(Sha256, PaddingBoundariesMatchOpenSsl) {
  std::mt19937 rng(7);
  for (std::size_t size = 0; size <= 260; ++size) {
    std::vector<std::uint8_t> data(size);
    for (auto& b : data) b = std::uint8_t(rng());
    unsigned char expected[32];
    unsigned int length = 0;
    ASSERT_EQ(EVP_Digest(data.data(), data.size(), expected, &length, EVP_sha256(), nullptr), 1);
    const Digest256 ours = sha256(data.data(), data.size());
    ASSERT_EQ(hex(ours), to_hex(expected, 32)) << "size " << size;
  }
}

TEST(Sha256, DigestIntoAShortRangeWritesOnlyItsBytes) {
  std::uint8_t out[20];
  std::fill(std::begin(out), std::end(out), 0xee);
  sha256_digest("abc", 3, out, out + 16);
  EXPECT_EQ(to_hex(out, 16), "ba7816bf8f01cfea414140de5dae2223");
  EXPECT_EQ(out[16], 0xee);
}

TEST(Sha256, FileHexReadsWholeFilesAndReportsMissingOnesAsEmpty) {
  qm::test::TempDir dir;
  const std::string empty_path = (dir.path() / "empty.bin").string();
  const std::string big_path = (dir.path() / "big.bin").string();
  std::ofstream(empty_path, std::ios::binary).close();
  std::string big(1048576 + 4097, '\0');
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = char(i * 31 + (i >> 9));
  std::ofstream(big_path, std::ios::binary).write(big.data(), std::streamsize(big.size()));

  EXPECT_EQ(sha256_file_hex((dir.path() / "missing.bin").string()), "");
  EXPECT_EQ(sha256_file_hex(empty_path),
            "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(sha256_file_hex(big_path), sha256_hex(big.data(), big.size()));
}

TEST(HmacSha256, MatchesRfc4231Vectors) {
  struct Case {
    std::vector<std::uint8_t> key;
    std::vector<std::uint8_t> data;
    const char* mac;  // test case 5 publishes only the first 128 bits
  };
  std::vector<std::uint8_t> key4;
  for (int i = 1; i <= 25; ++i) key4.push_back(std::uint8_t(i));
  const Case cases[] = {
      {std::vector<std::uint8_t>(20, 0x0b), bytes_of("Hi There"),
       "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
      {bytes_of("Jefe"), bytes_of("what do ya want for nothing?"),
       "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
      {std::vector<std::uint8_t>(20, 0xaa), std::vector<std::uint8_t>(50, 0xdd),
       "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe"},
      {key4, std::vector<std::uint8_t>(50, 0xcd),
       "82558a389a443c0ea4cc819899f2083a85f0faa3e578f8077a2e3ff46729665b"},
      {std::vector<std::uint8_t>(20, 0x0c), bytes_of("Test With Truncation"),
       "a3b6167473100ee06e0c796c2955552b"},
      {std::vector<std::uint8_t>(131, 0xaa),
       bytes_of("Test Using Larger Than Block-Size Key - Hash Key First"),
       "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
      {std::vector<std::uint8_t>(131, 0xaa),
       bytes_of("This is a test using a larger than block-size key and a larger than block-size "
                "data. The key needs to be hashed before being used by the HMAC algorithm."),
       "9b09ffa71b942fcb27635fbcd5b0e944bfdc63644f0713938a7f51535c3a35e2"},
  };
  int index = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(index++);
    const Digest256 mac = hmac_sha256(c.key.data(), c.key.size(), c.data.data(), c.data.size());
    const std::string expected = c.mac;
    EXPECT_EQ(hex(mac).substr(0, expected.size()), expected);
  }
}

TEST(HmacSha256, KeyLengthsAroundTheBlockSizeMatchOpenSsl) {
  std::mt19937 rng(11);
  const std::vector<std::uint8_t> data = bytes_of("a message of no particular length");
  for (std::size_t key_size : {0u, 1u, 32u, 63u, 64u, 65u, 128u, 200u}) {
    std::vector<std::uint8_t> key(key_size);
    for (auto& b : key) b = std::uint8_t(rng());
    unsigned char expected[32];
    unsigned int length = 0;
    ASSERT_NE(HMAC(EVP_sha256(), key.data(), int(key.size()), data.data(), data.size(), expected,
                   &length),
              nullptr);
    EXPECT_EQ(hex(hmac_sha256(key.data(), key.size(), data.data(), data.size())),
              to_hex(expected, 32))
        << "key size " << key_size;
  }
}

TEST(ConstantTimeEqual, ComparesWholeBuffers) {
  const std::uint8_t a[4] = {1, 2, 3, 4};
  const std::uint8_t b[4] = {1, 2, 3, 5};
  EXPECT_TRUE(constant_time_equal(a, a, 4));
  EXPECT_FALSE(constant_time_equal(a, b, 4));
  EXPECT_TRUE(constant_time_equal(a, b, 3));
}

}  // namespace
