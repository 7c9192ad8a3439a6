// The archive keystream against RFC 8439 and its random-access promises.
#include "client/assets/archive_keystream.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "common/crypto/chacha20.h"

namespace sprite = qm::shared::sprite;

namespace {

// The key of the RFC's test vectors: bytes counting up from 0x00 to 0x1f.
sprite::ArchiveKey rfc_key() {
  sprite::ArchiveKey key{};
  for (std::size_t i = 0; i < key.size(); ++i) key[i] = static_cast<std::uint8_t>(i);
  return key;
}

// The archive key is shared by the whole process, so it is put back after each test; otherwise the
// tests that follow would run with the RFC key.
class KeystreamWithRfcKey : public ::testing::Test {
 protected:
  void SetUp() override { sprite::set_archive_key(rfc_key()); }
  void TearDown() override { sprite::reset_archive_key(); }
};

// Enciphering zeros yields the bare keystream, because XOR with 0 changes nothing, so the result
// can be compared with the RFC's block output directly. Position 64 * 1 selects block counter 1.
TEST_F(KeystreamWithRfcKey, MatchesTheBlockFunctionVector) {
  const std::uint8_t nonce[12] = {0, 0, 0, 0x09, 0, 0, 0, 0x4a, 0, 0, 0, 0};
  const std::uint8_t expected[64] = {
      0x10, 0xf1, 0xe7, 0xe4, 0xd1, 0x3b, 0x59, 0x15, 0x50, 0x0f, 0xdd, 0x1f, 0xa3,
      0x20, 0x71, 0xc4, 0xc7, 0xd1, 0xf4, 0xc7, 0x33, 0xc0, 0x68, 0x03, 0x04, 0x22,
      0xaa, 0x9a, 0xc3, 0xd4, 0x6c, 0x4e, 0xd2, 0x82, 0x64, 0x46, 0x07, 0x9f, 0xaa,
      0x09, 0x14, 0xc2, 0xd7, 0x05, 0xd9, 0x8b, 0x02, 0xa2, 0xb5, 0x12, 0x9c, 0xd1,
      0xde, 0x16, 0x4e, 0xb9, 0xcb, 0xd0, 0x83, 0xe8, 0xa2, 0x50, 0x3c, 0x4e};
  std::vector<std::uint8_t> data(64, 0);
  sprite::apply_archive_keystream(data.data(), data.size(), 64 * 1, nonce);
  EXPECT_EQ(data, std::vector<std::uint8_t>(expected, expected + 64));
}

// The 114 bytes take all of block 1 and the first 50 bytes of block 2, so this also covers the
// step of the counter and a partly used block.
TEST_F(KeystreamWithRfcKey, MatchesTheEncryptionVector) {
  const std::uint8_t nonce[12] = {0, 0, 0, 0, 0, 0, 0, 0x4a, 0, 0, 0, 0};
  const std::string plain =
      "Ladies and Gentlemen of the class of '99: If I could offer you only one tip for the "
      "future, sunscreen would be it.";
  const std::uint8_t expected[114] = {
      0x6e, 0x2e, 0x35, 0x9a, 0x25, 0x68, 0xf9, 0x80, 0x41, 0xba, 0x07, 0x28, 0xdd, 0x0d, 0x69,
      0x81, 0xe9, 0x7e, 0x7a, 0xec, 0x1d, 0x43, 0x60, 0xc2, 0x0a, 0x27, 0xaf, 0xcc, 0xfd, 0x9f,
      0xae, 0x0b, 0xf9, 0x1b, 0x65, 0xc5, 0x52, 0x47, 0x33, 0xab, 0x8f, 0x59, 0x3d, 0xab, 0xcd,
      0x62, 0xb3, 0x57, 0x16, 0x39, 0xd6, 0x24, 0xe6, 0x51, 0x52, 0xab, 0x8f, 0x53, 0x0c, 0x35,
      0x9f, 0x08, 0x61, 0xd8, 0x07, 0xca, 0x0d, 0xbf, 0x50, 0x0d, 0x6a, 0x61, 0x56, 0xa3, 0x8e,
      0x08, 0x8a, 0x22, 0xb6, 0x5e, 0x52, 0xbc, 0x51, 0x4d, 0x16, 0xcc, 0xf8, 0x06, 0x81, 0x8c,
      0xe9, 0x1a, 0xb7, 0x79, 0x37, 0x36, 0x5a, 0xf9, 0x0b, 0xbf, 0x74, 0xa3, 0x5b, 0xe6, 0xb4,
      0x0b, 0x8e, 0xed, 0xf2, 0x78, 0x5e, 0x42, 0x87, 0x4d};
  // Stops here on a length mismatch, as the comparison below relies on the two sizes agreeing.
  ASSERT_EQ(plain.size(), sizeof expected);
  std::vector<std::uint8_t> data(plain.begin(), plain.end());
  // The RFC starts at block counter 1: stream position 64.
  sprite::apply_archive_keystream(data.data(), data.size(), 64, nonce);
  EXPECT_EQ(data, std::vector<std::uint8_t>(expected, expected + sizeof expected));
}

// Random access means that a byte's result depends on its stream position and not on how the calls
// were cut.
TEST(ArchiveKeystream, PiecesAtTheirPositionsEqualOneWholePass) {
  std::mt19937 rng(12345);
  const std::uint8_t nonce[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  std::vector<std::uint8_t> whole(5000);
  for (auto& b : whole) b = static_cast<std::uint8_t>(rng());
  const std::vector<std::uint8_t> original = whole;
  // Not a multiple of 64, so even the whole pass begins in the middle of a block.
  const std::uint64_t base = 17;
  sprite::apply_archive_keystream(whole.data(), whole.size(), base, nonce);
  // Rules out a keystream that does nothing, which would pass the comparisons below.
  EXPECT_NE(whole, original);

  for (int round = 0; round < 20; ++round) {
    std::vector<std::uint8_t> pieces = original;
    std::size_t at = 0;
    while (at < pieces.size()) {
      // Lengths run from 0 to 149. An empty piece must change nothing and leaves the loop where it
      // was, while 149 bytes starting at byte 63 of a block touch four blocks.
      const std::size_t n = std::min<std::size_t>(rng() % 150, pieces.size() - at);
      sprite::apply_archive_keystream(pieces.data() + at, n, base + at, nonce);
      at += n;
    }
    ASSERT_EQ(pieces, whole) << "round " << round;
  }
  // Twice at the same place gives the bytes back.
  sprite::apply_archive_keystream(whole.data(), whole.size(), base, nonce);
  EXPECT_EQ(whole, original);
}

// Checks each byte against the plain ChaCha20 block function under whatever archive key is set, so
// the expected values do not come from the code being tested.
TEST(ArchiveKeystream, SpansUseTheRightBlocks) {
  const std::uint8_t nonce[12] = {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9};
  const auto& key = sprite::archive_key();
  auto block = [&](std::uint32_t counter) {
    std::vector<std::uint8_t> out(64);
    qm::common::crypto::chacha20_block(key.data(), counter, nonce, out.data());
    return out;
  };
  struct Case {
    std::uint64_t position;
    std::size_t length;
  };
  // In order: a stretch inside block 0, one over the edge from block 0 to 1 (bytes 60 to 63, then
  // 0 to 3), an empty one, and exactly block 2; the last two reach the counter's limit.
  const Case cases[] = {
      {24, 8},
      {60, 8},
      {0, 0},
      {128, 64},
      {(std::uint64_t{1} << 32) * 64 + 5, 10},    // counter wraps to 0
      {(std::uint64_t{0xFFFFFFFF}) * 64 + 60, 8},  // last block, then block 0
  };
  for (const auto& c : cases) {
    std::vector<std::uint8_t> data(c.length, 0);
    sprite::apply_archive_keystream(data.data(), data.size(), c.position, nonce);
    for (std::size_t i = 0; i < c.length; ++i) {
      const std::uint64_t p = c.position + i;
      // The cast to 32 bits does the wrapping: position 2^32 * 64 + 5 lies in block 2^32, which
      // becomes counter 0, byte 5.
      const auto expected = block(static_cast<std::uint32_t>(p / 64))[p % 64];
      ASSERT_EQ(data[i], expected) << "position " << p;
    }
  }
}

// The nonces differ in their first byte alone, the rest being zero, and the same input at the same
// position must still come out different.
TEST(ArchiveKeystream, DifferentNoncesGiveDifferentBytes) {
  const std::uint8_t a[12] = {1};
  const std::uint8_t b[12] = {2};
  std::vector<std::uint8_t> x(64, 0x55), y(64, 0x55);
  sprite::apply_archive_keystream(x.data(), x.size(), 0, a);
  sprite::apply_archive_keystream(y.data(), y.size(), 0, b);
  EXPECT_NE(x, y);
}

TEST(ArchiveKeystream, KeySettingAcceptsOnlyWholeHex) {
  const std::string hex =
      "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f";
  EXPECT_TRUE(sprite::set_archive_key_hex(hex));
  EXPECT_EQ(sprite::archive_key(), rfc_key());
  // Dropping two digits leaves 62, one byte short of a key.
  EXPECT_FALSE(sprite::set_archive_key_hex(hex.substr(2)));
  // The right length of 64, but the last character is not a hex digit.
  EXPECT_FALSE(sprite::set_archive_key_hex(std::string(63, '0') + "g"));
  // A refused text must leave the earlier key in force, with no part of it overwritten.
  EXPECT_EQ(sprite::archive_key(), rfc_key());
  // Also restores the shared key for the tests that run after this one.
  sprite::reset_archive_key();
  EXPECT_EQ(sprite::archive_key(), sprite::default_archive_key());
  // Without this, a default equal to the RFC key would let the reset check pass even if the reset
  // did nothing.
  EXPECT_NE(sprite::default_archive_key(), rfc_key());
}

}  // namespace
