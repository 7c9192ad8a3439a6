// Every ChaCha20 kernel this machine can run, against RFC 8439's vectors, the
// portable kernel, an independent block-by-block construction and OpenSSL.
#include "common/crypto/chacha20_paths.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <random>
#include <string>
#include <vector>

#include "common/crypto/chacha20.h"
#include "common/crypto/chacha20_poly1305.h"
#include "common/crypto/sha256.h"
#include "tests/common/crypto_test_util.h"

namespace qm::common::crypto {
// Names the path in gtest's messages instead of its bytes.
void PrintTo(ChaChaPath path, std::ostream* out);
}  // namespace qm::common::crypto

namespace {

using namespace qm::common::crypto;
using qm::test::bytes_of;
using qm::test::from_hex;

using Bytes = std::vector<std::uint8_t>;

// The expected values in the tables below are lowercase hex, so comparing this string with them
// relies on to_hex writing lowercase digits.
std::string hex(const Bytes& b) { return to_hex(b.data(), b.size()); }

// Takes one draw per byte and keeps its low 8 bits. The generator is passed by reference and
// advances, so with a fixed seed the data depends on the order of calls: adding or moving a call
// changes all the inputs drawn after it in that test.
Bytes random_bytes(std::mt19937& rng, std::size_t size) {
  Bytes out(size);
  for (auto& b : out) b = std::uint8_t(rng());
  return out;
}

// 114 characters without the terminating NUL, which must stay out of the plaintext: one full
// 64-byte block and a 50-byte tail.
const char kSunscreen[] =
    "Ladies and Gentlemen of the class of '99: If I could offer you only one tip for the future, "
    "sunscreen would be it.";

// 127 characters, one byte short of two blocks, so the last keystream byte of the second block
// goes unused.
const char kJabberwocky[] =
    "'Twas brillig, and the slithy toves\nDid gyre and gimble in the wabe:\nAll mimsy were the "
    "borogoves,\nAnd the mome raths outgrabe.";

// 375 characters, which is five full blocks and a 55-byte tail.
const char kIetfText[] =
    "Any submission to the IETF intended by the Contributor for publication as all or part of an "
    "IETF Internet-Draft or RFC and any statement made within the context of an IETF activity is "
    "considered an \"IETF Contribution\". Such statements include oral statements in IETF "
    "sessions, as well as written and electronic communications made at any time or place, which "
    "are addressed to";

// The curly quotes are spelled as their UTF-8 bytes, so the plaintext does not depend on the
// source encoding. A hex escape runs on for as long as hex digits follow; here the "w" of "work"
// and the end of the literal stop it. Rewording the text so that a letter from a to f follows an
// escape would change the bytes.
const char kDraftsText[] =
    "Internet-Drafts are draft documents valid for a maximum of six months and may be updated, "
    "replaced, or obsoleted by other documents at any time. It is inappropriate to use "
    "Internet-Drafts as reference material or to cite them other than as /\xe2\x80\x9cwork in "
    "progress./\xe2\x80\x9d";

// The result serves both as gtest's printed value and as the suffix of the test names, so each
// path needs its own string made of letters and digits.
const char* path_name(ChaChaPath path) {
  switch (path) {
    case ChaChaPath::kPortable:
      return "Portable";
    case ChaChaPath::kSse2:
      return "Sse2";
    case ChaChaPath::kAvx2:
      return "Avx2";
  }
  // Reached for a value without a case above. A new enumerator needs its own case, because two
  // parameters that both came out as "Unknown" would give gtest duplicate test names.
  return "Unknown";
}

}  // namespace

// gtest finds PrintTo by argument-dependent lookup, so it has to live in the namespace of
// ChaChaPath. That is why the unnamed namespace is closed around this definition and reopened
// after it.
void qm::common::crypto::PrintTo(ChaChaPath path, std::ostream* out) { *out << path_name(path); }

namespace {

// The keystream XORed over `data` with the portable kernel, the reference the
// vector kernels must equal byte for byte.
Bytes portable_xor(const Bytes& key, const Bytes& nonce, std::uint32_t counter,
                   std::uint64_t offset, Bytes data) {
  // The portable path stays forced after this function returns, so a caller that goes on to test
  // another kernel must call use_path() first. EXPECT is used because the fatal ASSERT macros
  // compile only in functions returning void.
  EXPECT_TRUE(chacha20_force_path(ChaChaPath::kPortable));
  chacha20_xor(key.data(), nonce.data(), counter, offset, data.data(), data.size());
  return data;
}

// The same stream built from single blocks, counter reduced mod 2^32 by hand.
Bytes stream_from_blocks(const Bytes& key, const Bytes& nonce, std::uint32_t counter,
                         std::uint64_t offset, std::size_t size) {
  Bytes out;
  // The offset splits into whole blocks and a remainder: offset 517 starts at block 8 and skips 5
  // bytes of it.
  std::uint64_t block = offset / 64;
  std::size_t skip = offset % 64;
  while (out.size() < size) {
    std::uint8_t bytes[64];
    // The sum is formed in 64 bits and then masked: counter 0xfffffff9 with block 7 gives
    // 0x100000000, which becomes 0. The nonce is passed unchanged, so a kernel that carried the
    // overflow into the nonce would differ from this stream.
    chacha20_block(key.data(), std::uint32_t((counter + block) & 0xffffffffu), nonce.data(), bytes);
    // The second condition cuts the last block short once `size` bytes are collected.
    for (std::size_t i = skip; i < 64 && out.size() < size; ++i) out.push_back(bytes[i]);
    // The offset falls inside the first block alone; later blocks are used from byte 0.
    skip = 0;
    ++block;
  }
  return out;
}

// Runs each TEST_P body once per kernel. The forced path is state held outside the fixture:
// SetUp() sets it, the chacha20 and AEAD calls in the body run under it, and TearDown() clears it.
// A body that calls portable_xor() changes that state and has to restore it with use_path().
class ChaChaPathTest : public ::testing::TestWithParam<ChaChaPath> {
 protected:
  void SetUp() override {
    // GTEST_SKIP returns from SetUp() and keeps the body from running, so a kernel with
    // instructions the CPU lacks is not entered. TearDown() still runs.
    if (!chacha20_path_supported(GetParam())) GTEST_SKIP() << "this CPU lacks the path";
    use_path();
  }
  // Runs after a failed or skipped test too, so a forced path does not leak into the next test.
  void TearDown() override { chacha20_reset_path(); }
  // ASSERT_TRUE returns from this helper alone. When SetUp() is the caller, the recorded fatal
  // failure still stops the body from starting.
  void use_path() { ASSERT_TRUE(chacha20_force_path(GetParam())); }
};

TEST(ChaChaPaths, PortableIsAlwaysThereAndTheDefaultIsTheFastestSupported) {
  EXPECT_TRUE(chacha20_path_supported(ChaChaPath::kPortable));
  // Starts from automatic selection, whatever ran earlier in the process. This is a plain TEST, so
  // no fixture does it.
  chacha20_reset_path();
  // Tries the paths from fastest to slowest and takes the first supported one: a CPU with SSE2 but
  // no AVX2 gives kSse2.
  const ChaChaPath fastest = chacha20_path_supported(ChaChaPath::kAvx2)   ? ChaChaPath::kAvx2
                             : chacha20_path_supported(ChaChaPath::kSse2) ? ChaChaPath::kSse2
                                                                          : ChaChaPath::kPortable;
  EXPECT_EQ(chacha20_active_path(), fastest);
  // A refused request must also leave the active path as it was. This can be checked only on a CPU
  // without AVX2.
  if (!chacha20_path_supported(ChaChaPath::kAvx2)) {
    EXPECT_FALSE(chacha20_force_path(ChaChaPath::kAvx2));
    EXPECT_EQ(chacha20_active_path(), fastest);
  }
  ASSERT_TRUE(chacha20_force_path(ChaChaPath::kPortable));
  EXPECT_EQ(chacha20_active_path(), ChaChaPath::kPortable);
  // Checks that reset undoes a forced path, and also leaves automatic selection in place for the
  // tests that follow.
  chacha20_reset_path();
  EXPECT_EQ(chacha20_active_path(), fastest);
}

TEST_P(ChaChaPathTest, KeystreamMatchesRfcVectors) {
  struct Case {
    const char* name;
    const char* key;
    const char* nonce;
    std::uint32_t counter;
    // Where this is all zeros, the XOR leaves the bare keystream, so block and Poly1305 key
    // vectors fit the same table as the encryption ones.
    Bytes plain;
    const char* cipher;
  };
  const char* kZeroKey = "0000000000000000000000000000000000000000000000000000000000000000";
  const char* kKeyOne = "0000000000000000000000000000000000000000000000000000000000000001";
  const char* kCountingKey = "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f";
  const char* kJabberKey = "1c9240a5eb55d38af333888604f6b5f0473917c1402b80099dca5cbc207075c0";
  // Most rows are at most two blocks long. "encryption #2", at 375 bytes, is the one that passes
  // four blocks, and none reaches eight, so the longer batches depend on the tests further down.
  const Case cases[] = {
      {"block function", kCountingKey, "000000090000004a00000000", 1, Bytes(64),
       "10f1e7e4d13b5915500fdd1fa32071c4c7d1f4c733c068030422aa9ac3d46c4e"
       "d2826446079faa0914c2d705d98b02a2b5129cd1de164eb9cbd083e8a2503c4e"},
      {"sunscreen", kCountingKey, "000000000000004a00000000", 1, bytes_of(kSunscreen),
       "6e2e359a2568f98041ba0728dd0d6981e97e7aec1d4360c20a27afccfd9fae0b"
       "f91b65c5524733ab8f593dabcd62b3571639d624e65152ab8f530c359f0861d8"
       "07ca0dbf500d6a6156a38e088a22b65e52bc514d16ccf806818ce91ab7793736"
       "5af90bbf74a35be6b40b8eedf2785e42874d"},
      {"block #1", kZeroKey, "000000000000000000000000", 0, Bytes(64),
       "76b8e0ada0f13d90405d6ae55386bd28bdd219b8a08ded1aa836efcc8b770dc7"
       "da41597c5157488d7724e03fb8d84a376a43b8f41518a11cc387b669b2ee6586"},
      {"block #2", kZeroKey, "000000000000000000000000", 1, Bytes(64),
       "9f07e7be5551387a98ba977c732d080dcb0f29a048e3656912c6533e32ee7aed"
       "29b721769ce64e43d57133b074d839d531ed1f28510afb45ace10a1f4b794d6f"},
      {"block #3", kKeyOne, "000000000000000000000000", 1, Bytes(64),
       "3aeb5224ecf849929b9d828db1ced4dd832025e8018b8160b82284f3c949aa5a"
       "8eca00bbb4a73bdad192b5c42f73f2fd4e273644c8b36125a64addeb006c13a0"},
      {"block #4", "00ff000000000000000000000000000000000000000000000000000000000000",
       "000000000000000000000000", 2, Bytes(64),
       "72d54dfbf12ec44b362692df94137f328fea8da73990265ec1bbbea1ae9af0ca"
       "13b25aa26cb4a648cb9b9d1be65b2c0924a66c54d545ec1b7374f4872e99f096"},
      {"block #5", kZeroKey, "000000000000000000000002", 0, Bytes(64),
       "c2c64d378cd536374ae204b9ef933fcd1a8b2288b3dfa49672ab765b54ee27c7"
       "8a970e0e955c14f3a88e741b97c286f75f8fc299e8148362fa198a39531bed6d"},
      {"encryption #2", kKeyOne, "000000000000000000000002", 1, bytes_of(kIetfText),
       "a3fbf07df3fa2fde4f376ca23e82737041605d9f4f4f57bd8cff2c1d4b7955ec"
       "2a97948bd3722915c8f3d337f7d370050e9e96d647b7c39f56e031ca5eb6250d"
       "4042e02785ececfa4b4bb5e8ead0440e20b6e8db09d881a7c6132f420e527950"
       "42bdfa7773d8a9051447b3291ce1411c680465552aa6c405b7764d5e87bea85a"
       "d00f8449ed8f72d0d662ab052691ca66424bc86d2df80ea41f43abf937d3259d"
       "c4b2d0dfb48a6c9139ddd7f76966e928e635553ba76c5c879d7b35d49eb2e62b"
       "0871cdac638939e25e8a1e0ef9d5280fa8ca328b351c3c765989cbcf3daa8b6c"
       "cc3aaf9f3979c92b3720fc88dc95ed84a1be059c6499b9fda236e7e818b04b0b"
       "c39c1e876b193bfe5569753f88128cc08aaa9b63d1a16f80ef2554d7189c411f"
       "5869ca52c5b83fa36ff216b9c1d30062bebcfd2dc5bce0911934fda79a86f6e6"
       "98ced759c3ff9b6477338f3da4f9cd8514ea9982ccafb341b2384dd902f3d1ab"
       "7ac61dd29c6f21ba5b862f3730e37cfdc4fd806c22f221"},
      {"encryption #3", kJabberKey, "000000000000000000000002", 42, bytes_of(kJabberwocky),
       "62e6347f95ed87a45ffae7426f27a1df5fb69110044c0d73118effa95b01e5cf"
       "166d3df2d721caf9b21e5fb14c616871fd84c54f9d65b283196c7fe4f60553eb"
       "f39c6402c42234e32a356b3e764312a61a5532055716ead6962568f87d3f3f77"
       "04c6a8d1bcd1bf4d50d6154b6da731b187b58dfd728afa36757a797ac188d1"},
      {"poly1305 key #1", kZeroKey, "000000000000000000000000", 0, Bytes(32),
       "76b8e0ada0f13d90405d6ae55386bd28bdd219b8a08ded1aa836efcc8b770dc7"},
      {"poly1305 key #2", kKeyOne, "000000000000000000000002", 0, Bytes(32),
       "ecfa254f845f647473d3cb140da9e87606cb33066c447b87bc2666dde3fbb739"},
      {"poly1305 key #3", kJabberKey, "000000000000000000000002", 0, Bytes(32),
       "965e3bc6f9ec7ed9560808f4d229f94b137ff275ca9b3fcbdd59deaad23310ae"},
      {"poly1305 key generation",
       "808182838485868788898a8b8c8d8e8f909192939495969798999a9b9c9d9e9f",
       "000000000001020304050607", 0, Bytes(32),
       "8ad5a08b905f81cc815040274ab29471a833b637e3fd0da508dbb8e2fdd1a646"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes key = from_hex(c.key);
    const Bytes nonce = from_hex(c.nonce);
    // chacha20_xor works in place, so the table's plaintext is copied and stays available for the
    // second run.
    Bytes data = c.plain;
    chacha20_xor(key.data(), nonce.data(), c.counter, 0, data.data(), data.size());
    EXPECT_EQ(hex(data), c.cipher);
    // The same bytes entered mid-stream: the counter one block early, the offset one block in.
    Bytes shifted = c.plain;
    // In rows with counter 0 the subtraction gives 0xffffffff, and stepping one block in must wrap
    // back to 0, so these rows also check the addition mod 2^32.
    chacha20_xor(key.data(), nonce.data(), c.counter - 1, 64, shifted.data(), shifted.size());
    EXPECT_EQ(shifted, data);
  }
}

TEST_P(ChaChaPathTest, AeadMatchesRfcVectors) {
  struct Case {
    const char* name;
    const char* key;
    const char* nonce;
    const char* aad;
    Bytes plain;
    // The table holds no ciphertext; that is checked against the portable kernel instead.
    const char* tag;
  };
  const Case cases[] = {
      {"sunscreen", "808182838485868788898a8b8c8d8e8f909192939495969798999a9b9c9d9e9f",
       "070000004041424344454647", "50515253c0c1c2c3c4c5c6c7", bytes_of(kSunscreen),
       "1ae10b594f09e26a7e902ecbd0600691"},
      {"drafts", "1c9240a5eb55d38af333888604f6b5f0473917c1402b80099dca5cbc207075c0",
       "000000000102030405060708", "f33388860000000000004e91", bytes_of(kDraftsText),
       "eead9d67890cbb22392336fea1851f38"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes key = from_hex(c.key), nonce = from_hex(c.nonce), aad = from_hex(c.aad);
    Bytes sealed(c.plain.size());
    Bytes tag(16);
    aead_seal(key.data(), nonce.data(), aad.data(), aad.size(), c.plain.data(), c.plain.size(),
              sealed.data(), tag.data());
    EXPECT_EQ(hex(tag), c.tag);
    // The data starts at counter 1 because block 0 of the same key and nonce supplies the one-time
    // Poly1305 key. Sealing has already run on the path under test, before this call switches to
    // the portable one.
    EXPECT_EQ(sealed, portable_xor(key, nonce, 1, 0, c.plain));
    // Without this, aead_open would run on the portable kernel that portable_xor() left forced.
    use_path();
    Bytes opened(sealed.size());
    ASSERT_TRUE(aead_open(key.data(), nonce.data(), aad.data(), aad.size(), sealed.data(),
                          sealed.size(), tag.data(), opened.data()));
    EXPECT_EQ(opened, c.plain);
  }
}

// Lengths around the one-, four- and eight-block batches and their tails, at
// offsets that start on, just after and just before a block boundary.
TEST_P(ChaChaPathTest, EqualsThePortableKernelAcrossBatchBoundaries) {
  std::mt19937 rng(2024);
  const Bytes key = random_bytes(rng, 32), nonce = random_bytes(rng, 12);
  // Most sizes sit at or next to a multiple of 64: 257 is four blocks and a byte, 575 is eight
  // blocks and 63 bytes. 4113 is 64 blocks and 17 bytes, and 61440 is exactly 960 blocks. Size 0
  // must leave the buffer alone, and its data pointer may be null.
  const std::size_t sizes[] = {0,   1,   31,  63,  64,  65,  127, 128, 129,  191,  192,  255,
                               256, 257, 319, 320, 383, 384, 385, 447, 511,  512,  513,  575,
                               576, 767, 768, 1023, 1024, 1025, 1536, 2047, 4113, 61440};
  // A start inside a block shifts where the full blocks begin. Offset 517 is 5 bytes into block 8,
  // and 100003 is 35 bytes into block 1562.
  const std::uint64_t offsets[] = {0, 1, 13, 63, 64, 65, 255, 256, 511, 512, 517, 100003};
  for (std::size_t size : sizes) {
    for (std::uint64_t offset : offsets) {
      const Bytes plain = random_bytes(rng, size);
      // The reference has to come before use_path(). In the opposite order the portable kernel
      // would be compared with itself.
      const Bytes expected = portable_xor(key, nonce, 7, offset, plain);
      use_path();
      Bytes data = plain;
      chacha20_xor(key.data(), nonce.data(), 7, offset, data.data(), data.size());
      // Stops at the first mismatch, because one broken kernel could otherwise print hundreds of
      // large buffers.
      ASSERT_EQ(data, expected) << "size " << size << " offset " << offset;
    }
  }
}

// The 32-bit block counter wraps to 0 inside a batch and the nonce is left alone,
// whether the wrap comes from the first counter or from the offset.
TEST_P(ChaChaPathTest, CounterWrapsAtTwoToThe32) {
  std::mt19937 rng(77);
  const Bytes key = random_bytes(rng, 32), nonce = random_bytes(rng, 12);
  struct Case {
    std::uint32_t counter;
    std::uint64_t offset;
    std::size_t size;
  };
  const std::uint64_t wrap = std::uint64_t(1) << 38;  // byte 0 of block 2^32
  // Each row crosses the wrap or starts at or past it. Counter 0xfffffff9 with offset 5 has seven
  // blocks left, so counter 0 first applies at data byte 7 * 64 - 5 = 443. Offset wrap - 1 with
  // size 2 takes one byte from each side. Offset 3 * wrap + 17 must land on byte 17 of block 0,
  // since whole multiples of 2^32 blocks vanish.
  const Case cases[] = {
      {0xffffffffu, 0, 128},          {0xfffffffdu, 0, 512},      {0xfffffff9u, 5, 1000},
      {0xfffffffeu, 63, 4096},        {0, wrap - 3 * 64 + 5, 700}, {0, wrap - 1, 2},
      {0, wrap, 64},                  {1, wrap - 2 * 64, 513},    {0, 3 * wrap + 17, 300},
      {0xfffffff0u, 0, 61440},
  };
  for (const Case& c : cases) {
    const Bytes plain = random_bytes(rng, c.size);
    // This reference does not force a path, so the kernel chosen in SetUp() is still active for
    // the call below.
    const Bytes stream = stream_from_blocks(key, nonce, c.counter, c.offset, c.size);
    Bytes expected = plain;
    for (std::size_t i = 0; i < c.size; ++i) expected[i] ^= stream[i];
    Bytes data = plain;
    chacha20_xor(key.data(), nonce.data(), c.counter, c.offset, data.data(), data.size());
    EXPECT_EQ(data, expected) << "counter " << c.counter << " offset " << c.offset;
  }
}

// Piecewise application at positions equals one pass, however the pieces fall.
TEST_P(ChaChaPathTest, PiecesAtTheirOffsetsEqualOnePass) {
  std::mt19937 rng(31337);
  const Bytes key = random_bytes(rng, 32), nonce = random_bytes(rng, 12);
  const Bytes plain = random_bytes(rng, 9000);
  Bytes whole = plain;
  // Starting at stream offset 33 puts even the first byte inside a block, so data positions and
  // block boundaries never line up.
  chacha20_xor(key.data(), nonce.data(), 0, 33, whole.data(), whole.size());
  for (int round = 0; round < 10; ++round) {
    Bytes pieces = plain;
    std::size_t at = 0;
    while (at < pieces.size()) {
      // The draw can be 0, which makes an empty call and goes round again without advancing. The
      // explicit template argument is there because the two operands may have different integer
      // types.
      const std::size_t n = std::min<std::size_t>(rng() % 1300, pieces.size() - at);
      // Buffer pointer and stream offset must move together. After a first piece of 100 bytes the
      // next one starts at stream byte 133, which is byte 5 of block 2.
      chacha20_xor(key.data(), nonce.data(), 0, 33 + at, pieces.data() + at, n);
      at += n;
    }
    ASSERT_EQ(pieces, whole) << "round " << round;
  }
}

TEST_P(ChaChaPathTest, MatchesOpenSslKeystream) {
  std::mt19937 rng(99);
  for (std::size_t size : {1u, 64u, 200u, 511u, 512u, 1000u, 4096u, 65537u}) {
    const Bytes key = random_bytes(rng, 32), nonce = random_bytes(rng, 12);
    const Bytes plain = random_bytes(rng, size);
    // Below 1000, and the longest input takes 1025 blocks, so the counter never wraps here and the
    // comparison does not depend on how OpenSSL treats a wrap.
    const std::uint32_t counter = std::uint32_t(rng() % 1000);
    Bytes ours = plain;
    chacha20_xor(key.data(), nonce.data(), counter, 0, ours.data(), ours.size());

    // OpenSSL's IV is the 32-bit counter, little-endian, then the nonce.
    std::uint8_t iv[16] = {std::uint8_t(counter), std::uint8_t(counter >> 8),
                           std::uint8_t(counter >> 16), std::uint8_t(counter >> 24)};
    // The 12 nonce bytes fill iv[4] to iv[15].
    std::copy(nonce.begin(), nonce.end(), iv + 4);
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    ASSERT_EQ(EVP_EncryptInit_ex(ctx, EVP_chacha20(), nullptr, key.data(), iv), 1);
    Bytes theirs(size);
    int length = 0;
    // ChaCha20 is a stream cipher, so this call yields every output byte and no final step is
    // needed.
    ASSERT_EQ(EVP_EncryptUpdate(ctx, theirs.data(), &length, plain.data(), int(size)), 1);
    EVP_CIPHER_CTX_free(ctx);
    EXPECT_EQ(ours, theirs) << "size " << size;
  }
}

TEST_P(ChaChaPathTest, AeadMatchesOpenSslAndRefusesAFlippedBit) {
  std::mt19937 rng(4);
  for (std::size_t size : {0u, 1u, 16u, 255u, 256u, 257u, 511u, 513u, 1024u, 60018u, 61440u}) {
    const Bytes key = random_bytes(rng, 32), nonce = random_bytes(rng, 12);
    // The AAD length follows from the size: 0 gives none, 16 gives a full Poly1305 block, and 255
    // gives 2 bytes.
    const Bytes plain = random_bytes(rng, size), aad = random_bytes(rng, size % 23);
    Bytes ours(size);
    std::uint8_t our_tag[16];
    aead_seal(key.data(), nonce.data(), aad.data(), aad.size(), plain.data(), size, ours.data(),
              our_tag);

    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    ASSERT_EQ(EVP_EncryptInit_ex(ctx, EVP_chacha20_poly1305(), nullptr, key.data(), nonce.data()),
              1);
    int length = 0;
    if (!aad.empty()) {
      // A null output pointer tells OpenSSL that the input is associated data. It has to be passed
      // before the plaintext.
      ASSERT_EQ(EVP_EncryptUpdate(ctx, nullptr, &length, aad.data(), int(aad.size())), 1);
    }
    Bytes theirs(size + 16);
    if (size > 0) {
      ASSERT_EQ(EVP_EncryptUpdate(ctx, theirs.data(), &length, plain.data(), int(size)), 1);
    }
    // Finalizing computes the tag, so it must come before the tag is read.
    ASSERT_EQ(EVP_EncryptFinal_ex(ctx, theirs.data() + size, &length), 1);
    std::uint8_t their_tag[16];
    ASSERT_EQ(EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_AEAD_GET_TAG, 16, their_tag), 1);
    EVP_CIPHER_CTX_free(ctx);
    // Drops the 16 spare bytes so that the vectors compare equal in length.
    theirs.resize(size);
    EXPECT_EQ(ours, theirs) << "size " << size;
    EXPECT_EQ(to_hex(our_tag, 16), to_hex(their_tag, 16)) << "size " << size;

    Bytes opened(size, 0);
    EXPECT_TRUE(aead_open(key.data(), nonce.data(), aad.data(), aad.size(), ours.data(), size,
                          our_tag, opened.data()));
    EXPECT_EQ(opened, plain);
    if (size > 0) {
      Bytes damaged = ours;
      // Flips one bit in the middle of the ciphertext; for size 1 that is byte 0. An empty
      // ciphertext has no byte to damage, hence the guard.
      damaged[size / 2] ^= 0x10;
      // The fill pattern reveals output written for a message that fails authentication: aead_open
      // must refuse before it stores any plaintext.
      Bytes untouched(size, 0x5a);
      EXPECT_FALSE(aead_open(key.data(), nonce.data(), aad.data(), aad.size(), damaged.data(),
                             size, our_tag, untouched.data()));
      EXPECT_EQ(untouched, Bytes(size, 0x5a));
    }
  }
}

// All three paths are registered on every machine, so one that the CPU lacks is reported as
// skipped instead of being absent from the results.
INSTANTIATE_TEST_SUITE_P(EveryPath, ChaChaPathTest,
                         ::testing::Values(ChaChaPath::kPortable, ChaChaPath::kSse2,
                                           ChaChaPath::kAvx2),
                         [](const ::testing::TestParamInfo<ChaChaPath>& param_info) {
                           // Gives names such as
                           // EveryPath/ChaChaPathTest.MatchesOpenSslKeystream/Sse2, which can be
                           // used in a test filter.
                           return std::string(path_name(param_info.param));
                         });

}  // namespace
