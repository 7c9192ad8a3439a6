// ChaCha20, Poly1305 and their AEAD against RFC 8439's vectors and OpenSSL.
#include "common/crypto/chacha20_poly1305.h"

#include <gtest/gtest.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>

#include <algorithm>
#include <random>

#include "common/crypto/chacha20.h"
#include "common/crypto/poly1305.h"
#include "common/crypto/sha256.h"
#include "tests/common/crypto_test_util.h"

namespace {

using namespace qm::common::crypto;
using qm::test::bytes_of;
using qm::test::from_hex;

using Bytes = std::vector<std::uint8_t>;

std::string hex(const Bytes& b) { return to_hex(b.data(), b.size()); }

// Values wrap after 255, so a request for 300 bytes starting at 0 runs from 0 to 255 and then from
// 0 to 43.
Bytes counting_bytes(std::uint8_t first, std::size_t size) {
  Bytes out(size);
  for (std::size_t i = 0; i < size; ++i) out[i] = std::uint8_t(first + i);
  return out;
}

// 375 characters: for Poly1305 that is 23 full 16-byte blocks and a 7-byte one.
const char kIetfText[] =
    "Any submission to the IETF intended by the Contributor for publication as all or part of an "
    "IETF Internet-Draft or RFC and any statement made within the context of an IETF activity is "
    "considered an \"IETF Contribution\". Such statements include oral statements in IETF "
    "sessions, as well as written and electronic communications made at any time or place, which "
    "are addressed to";

// 127 characters, so the last Poly1305 block is one byte short of full.
const char kJabberwocky[] =
    "'Twas brillig, and the slithy toves\nDid gyre and gimble in the wabe:\nAll mimsy were the "
    "borogoves,\nAnd the mome raths outgrabe.";

const char kSunscreen[] =
    "Ladies and Gentlemen of the class of '99: If I could offer you only one tip for the future, "
    "sunscreen would be it.";

TEST(ChaCha20, BlockFunctionMatchesRfcVector) {
  const Bytes key = counting_bytes(0, 32);
  const Bytes nonce = from_hex("000000090000004a00000000");
  Bytes out(64);
  // The second argument is the block counter, which is 1 in this vector.
  chacha20_block(key.data(), 1, nonce.data(), out.data());
  EXPECT_EQ(hex(out),
            "10f1e7e4d13b5915500fdd1fa32071c4c7d1f4c733c068030422aa9ac3d46c4e"
            "d2826446079faa0914c2d705d98b02a2b5129cd1de164eb9cbd083e8a2503c4e");
}

TEST(ChaCha20, EncryptionMatchesRfcVector) {
  const Bytes key = counting_bytes(0, 32);
  const Bytes nonce = from_hex("000000000000004a00000000");
  Bytes data = bytes_of(kSunscreen);
  chacha20_xor(key.data(), nonce.data(), 1, 0, data.data(), data.size());
  EXPECT_EQ(hex(data),
            "6e2e359a2568f98041ba0728dd0d6981e97e7aec1d4360c20a27afccfd9fae0b"
            "f91b65c5524733ab8f593dabcd62b3571639d624e65152ab8f530c359f0861d8"
            "07ca0dbf500d6a6156a38e088a22b65e52bc514d16ccf806818ce91ab7793736"
            "5af90bbf74a35be6b40b8eedf2785e42874d");
}

TEST(ChaCha20, XorAtAnyOffsetMatchesTheWholeStream) {
  const Bytes key = counting_bytes(9, 32);
  const Bytes nonce = counting_bytes(100, 12);
  // XOR over zeros leaves the keystream itself, so any slice of this buffer is the expected result
  // for a zeroed part at that offset.
  Bytes stream(400, 0);
  chacha20_xor(key.data(), nonce.data(), 5, 0, stream.data(), stream.size());
  struct Case {
    std::size_t offset, size;
  };
  // Offset plus size must stay within the 400 bytes generated above; {5, 395} ends exactly there.
  // {63, 2} takes one byte from each side of a block boundary, {64, 64} is exactly one block, and
  // {127, 129} starts on the last byte of block 1.
  const Case cases[] = {{0, 0}, {0, 1}, {1, 63}, {63, 2}, {64, 64}, {70, 200}, {127, 129}, {5, 395}};
  for (const Case& c : cases) {
    Bytes part(c.size, 0);
    chacha20_xor(key.data(), nonce.data(), 5, c.offset, part.data(), part.size());
    EXPECT_EQ(part, Bytes(stream.begin() + c.offset, stream.begin() + c.offset + c.size))
        << "offset " << c.offset << " size " << c.size;
  }
}

TEST(Poly1305, MatchesRfcVectors) {
  struct Case {
    // The first 16 bytes are the multiplier r, the last 16 the value s that is added at the end.
    const char* key;
    // Some rows put a space between blocks, so from_hex has to skip blanks.
    Bytes message;
    const char* tag;
  };
  Bytes wrap = Bytes(16, 0xff);
  // The tag is ((blocks evaluated at r) mod p + s) mod 2^128 with p = 2^130 - 5, and a full block
  // gets 2^128 added. With r = 2 and one block of ff bytes, h is 2 * (2^129 - 1) = 2^130 - 2,
  // which reduces to 3. With the block fdff...ff, h is 2^130 - 6 = p - 1, which must not be
  // reduced, and its low 128 bits give faff...ff. With r = 0 the tag is simply s.
  const Case cases[] = {
      {"85d6be7857556d337f4452fe42d506a80103808afb0db2fd4abff6af4149f51b",
       bytes_of("Cryptographic Forum Research Group"), "a8061dc1305136c6c22b8baf0c0127a9"},
      // The final reductions: h ending exactly past p, and h ending at 2^130 + small.
      {"0200000000000000000000000000000000000000000000000000000000000000", Bytes(16, 0xff),
       "03000000000000000000000000000000"},
      {"0100000000000000000000000000000000000000000000000000000000000000",
       from_hex("ffffffffffffffffffffffffffffffff f0ffffffffffffffffffffffffffffff"
                "11000000000000000000000000000000"),
       "05000000000000000000000000000000"},
      {"0100000000000000000000000000000000000000000000000000000000000000",
       from_hex("ffffffffffffffffffffffffffffffff fbfefefefefefefefefefefefefefefe"
                "01010101010101010101010101010101"),
       "00000000000000000000000000000000"},
      // The rest of the RFC's appendix: zero keys, r = 0, s = 0, and more carries.
      {"0000000000000000000000000000000000000000000000000000000000000000", Bytes(64, 0),
       "00000000000000000000000000000000"},
      {"0000000000000000000000000000000036e5f6b5c5e06070f0efca96227a863e", bytes_of(kIetfText),
       "36e5f6b5c5e06070f0efca96227a863e"},
      {"36e5f6b5c5e06070f0efca96227a863e00000000000000000000000000000000", bytes_of(kIetfText),
       "f3477e7cd95417af89a6b8794c310cf0"},
      {"1c9240a5eb55d38af333888604f6b5f0473917c1402b80099dca5cbc207075c0",
       bytes_of(kJabberwocky), "4541669a7eaaee61e708dc7cbcc5eb62"},
      {"02000000000000000000000000000000ffffffffffffffffffffffffffffffff",
       from_hex("02000000000000000000000000000000"), "03000000000000000000000000000000"},
      {"0200000000000000000000000000000000000000000000000000000000000000",
       from_hex("fdffffffffffffffffffffffffffffff"), "faffffffffffffffffffffffffffffff"},
      {"0100000000000000040000000000000000000000000000000000000000000000",
       from_hex("e33594d7505e43b900000000000000003394d7505e4379cd0100000000000000"
                "0000000000000000000000000000000001000000000000000000000000000000"),
       "14000000000000005500000000000000"},
      {"0100000000000000040000000000000000000000000000000000000000000000",
       from_hex("e33594d7505e43b900000000000000003394d7505e4379cd0100000000000000"
                "00000000000000000000000000000000"),
       "13000000000000000000000000000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    const Bytes key = from_hex(c.key);
    const Poly1305Tag tag = poly1305(key.data(), c.message.data(), c.message.size());
    EXPECT_EQ(to_hex(tag.data(), tag.size()), c.tag);
  }
}

TEST(Poly1305, IncrementalUpdatesMatchOneShot) {
  const Bytes key = counting_bytes(1, 32);
  const Bytes message = counting_bytes(50, 77);
  const Poly1305Tag whole = poly1305(key.data(), message.data(), message.size());
  // Both ends are included, so an empty first update and an empty second one are covered. The 77
  // bytes are four blocks and 13 bytes; a split at 5 makes the second update complete a block that
  // already holds 5 buffered bytes.
  for (std::size_t split = 0; split <= message.size(); ++split) {
    // Each split gets a fresh object, so nothing is carried over from a finished one.
    Poly1305 mac(key.data());
    mac.update(message.data(), split);
    mac.update(message.data() + split, message.size() - split);
    ASSERT_EQ(mac.finish(), whole) << "split at " << split;
  }
}

// An independent Poly1305 to compare with. It returns a tag, so it uses EXPECT throughout; the
// fatal ASSERT macros need a void function.
Poly1305Tag openssl_poly1305(const Bytes& key, const Bytes& message) {
  Poly1305Tag tag{};
  EVP_MAC* mac = EVP_MAC_fetch(nullptr, "POLY1305", nullptr);
  EXPECT_NE(mac, nullptr);
  // The failure is already recorded; returning the zero tag avoids using a null MAC.
  if (mac == nullptr) return tag;
  EVP_MAC_CTX* ctx = EVP_MAC_CTX_new(mac);
  std::size_t length = 0;
  EXPECT_EQ(EVP_MAC_init(ctx, key.data(), key.size(), nullptr), 1);
  EXPECT_EQ(EVP_MAC_update(ctx, message.data(), message.size()), 1);
  EXPECT_EQ(EVP_MAC_final(ctx, tag.data(), &length, tag.size()), 1);
  // The context and the fetched algorithm are separate allocations, and each needs its own free.
  EVP_MAC_CTX_free(ctx);
  EVP_MAC_free(mac);
  return tag;
}

// Carries in radix 2^64 go wrong, if anywhere, with every limb at its largest:
// all-ones keys and messages, beside random ones, at every length up to a few blocks.
TEST(Poly1305, MatchesOpenSslAtExtremeValues) {
  std::mt19937 rng(8);
  Bytes random_key(32), random_message(700);
  for (auto& b : random_key) b = std::uint8_t(rng());
  for (auto& b : random_message) b = std::uint8_t(rng());
  Bytes max_r_zero_s(32, 0xff);
  // With s = 0 the final addition changes nothing, so the tag shows the low 128 bits of the
  // reduced h directly.
  std::fill(max_r_zero_s.begin() + 16, max_r_zero_s.end(), 0);
  const Bytes keys[] = {Bytes(32, 0xff), max_r_zero_s, random_key};
  const Bytes messages[] = {Bytes(700, 0xff), random_message};
  for (const Bytes& key : keys) {
    for (const Bytes& message : messages) {
      // Steps by 1 up to 80, which covers every tail length over five blocks, then by 37, ending
      // at 672. As 37 is odd, the longer sizes keep changing their remainder mod 16.
      for (std::size_t size = 0; size <= message.size(); size += size < 80 ? 1 : 37) {
        const Bytes part(message.begin(), message.begin() + std::ptrdiff_t(size));
        ASSERT_EQ(poly1305(key.data(), part.data(), part.size()), openssl_poly1305(key, part))
            << "size " << size << " key " << hex(key);
      }
    }
  }
}

TEST(ChaCha20Poly1305, SealMatchesRfcVector) {
  // Bytes 0x80 to 0x9f.
  const Bytes key = counting_bytes(0x80, 32);
  const Bytes nonce = from_hex("070000004041424344454647");
  const Bytes aad = from_hex("50515253c0c1c2c3c4c5c6c7");
  const Bytes plain = bytes_of(kSunscreen);
  Bytes sealed(plain.size());
  Bytes tag(16);
  aead_seal(key.data(), nonce.data(), aad.data(), aad.size(), plain.data(), plain.size(),
            sealed.data(), tag.data());
  EXPECT_EQ(hex(sealed),
            "d31a8d34648e60db7b86afbc53ef7ec2a4aded51296e08fea9e2b5a736ee62d6"
            "3dbea45e8ca9671282fafb69da92728b1a71de0a9e060b2905d6a5b67ecd3b36"
            "92ddbd7f2d778b8c9803aee328091b58fab324e4fad675945585808b4831d7bc"
            "3ff4def08e4b7a9de576d26586cec64b6116");
  // The tag covers the AAD, the ciphertext and both lengths, so it would also change if the
  // ciphertext above were wrong.
  EXPECT_EQ(hex(tag), "1ae10b594f09e26a7e902ecbd0600691");

  Bytes opened(plain.size());
  ASSERT_TRUE(aead_open(key.data(), nonce.data(), aad.data(), aad.size(), sealed.data(),
                        sealed.size(), tag.data(), opened.data()));
  EXPECT_EQ(opened, plain);
}

TEST(ChaCha20Poly1305, RefusesAnyFlippedBitAndLeavesOutputUntouched) {
  const Bytes key = counting_bytes(3, 32);
  const Bytes nonce = counting_bytes(40, 12);
  const Bytes aad = bytes_of("header");
  const Bytes plain = counting_bytes(7, 40);
  Bytes sealed(plain.size());
  Bytes tag(16);
  aead_seal(key.data(), nonce.data(), aad.data(), aad.size(), plain.data(), plain.size(),
            sealed.data(), tag.data());

  enum class Where { Aad, Ciphertext, Tag };
  struct Case {
    Where where;
    std::size_t byte;
    int bit;
  };
  // Takes the first and last byte of each part: the AAD has 6 bytes, the ciphertext 40 and the tag
  // 16. Bits 0 and 7 are the ends of a byte. These limits must follow if the inputs are resized,
  // because the index is used unchecked.
  const Case cases[] = {{Where::Aad, 0, 0},        {Where::Aad, 5, 7},
                        {Where::Ciphertext, 0, 0}, {Where::Ciphertext, 39, 7},
                        {Where::Ciphertext, 17, 3}, {Where::Tag, 0, 0},
                        {Where::Tag, 15, 7}};
  for (const Case& c : cases) {
    // Fresh copies for each case, so that exactly one bit differs from the valid message.
    Bytes a = aad, s = sealed, t = tag;
    // Refers to one of the three copies; the other two go to aead_open intact.
    Bytes& target = c.where == Where::Aad ? a : c.where == Where::Ciphertext ? s : t;
    target[c.byte] ^= std::uint8_t(1u << c.bit);
    // The plaintext bytes run from 7 to 46, so none equals 0x5a and any plaintext byte written
    // before the refusal would show.
    Bytes out(plain.size(), 0x5a);
    EXPECT_FALSE(aead_open(key.data(), nonce.data(), a.data(), a.size(), s.data(), s.size(),
                           t.data(), out.data()));
    EXPECT_EQ(out, Bytes(plain.size(), 0x5a));
  }
}

TEST(ChaCha20Poly1305, InPlaceSealAndOpenRoundTrip) {
  const Bytes key = counting_bytes(3, 32);
  const Bytes nonce = counting_bytes(40, 12);
  const Bytes plain = counting_bytes(0, 300);
  Bytes buffer = plain;
  std::uint8_t tag[16];
  // Input and output are the same buffer, and the AAD is null with length 0. The tag has to be
  // computed over the ciphertext, not over the bytes it replaces.
  aead_seal(key.data(), nonce.data(), nullptr, 0, buffer.data(), buffer.size(), buffer.data(), tag);
  // Without this check, a seal and open that both left the buffer alone would pass the round trip.
  EXPECT_NE(buffer, plain);
  // In place, the tag must be verified over the ciphertext before decryption overwrites it.
  ASSERT_TRUE(aead_open(key.data(), nonce.data(), nullptr, 0, buffer.data(), buffer.size(), tag,
                        buffer.data()));
  EXPECT_EQ(buffer, plain);
}

TEST(ChaCha20Poly1305, MatchesOpenSslAcrossLengths) {
  std::mt19937 rng(5);
  Bytes key(32), nonce(12);
  for (auto& b : key) b = std::uint8_t(rng());
  for (auto& b : nonce) b = std::uint8_t(rng());
  // 15, 16 and 17 surround a Poly1305 block, where the zero padding of the ciphertext changes from
  // one byte to none to 15. 63, 64 and 65 do the same for a ChaCha20 block.
  for (std::size_t size : {0u, 1u, 15u, 16u, 17u, 63u, 64u, 65u, 255u, 1024u, 61440u}) {
    // The AAD length varies along with the size: 15, 16 and 17 carry over unchanged, while 63
    // gives 17 and 1024 gives 12.
    Bytes plain(size), aad(size % 23);
    for (auto& b : plain) b = std::uint8_t(rng());
    for (auto& b : aad) b = std::uint8_t(rng());

    Bytes ours(size);
    std::uint8_t our_tag[16];
    aead_seal(key.data(), nonce.data(), aad.data(), aad.size(), plain.data(), size, ours.data(),
              our_tag);

    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    ASSERT_EQ(EVP_EncryptInit_ex(ctx, EVP_chacha20_poly1305(), nullptr, key.data(), nonce.data()), 1);
    int length = 0;
    // Empty AAD is skipped, since an empty vector may have a null data pointer.
    if (!aad.empty()) {
      ASSERT_EQ(EVP_EncryptUpdate(ctx, nullptr, &length, aad.data(), int(aad.size())), 1);
    }
    Bytes theirs(size + 16);
    if (size > 0) {
      ASSERT_EQ(EVP_EncryptUpdate(ctx, theirs.data(), &length, plain.data(), int(size)), 1);
    }
    // Writes no ciphertext of its own, but it completes the tag that is read next.
    ASSERT_EQ(EVP_EncryptFinal_ex(ctx, theirs.data() + size, &length), 1);
    std::uint8_t their_tag[16];
    ASSERT_EQ(EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_AEAD_GET_TAG, 16, their_tag), 1);
    EVP_CIPHER_CTX_free(ctx);

    // Removes the spare 16 bytes before the comparison with our output of `size` bytes.
    theirs.resize(size);
    EXPECT_EQ(ours, theirs) << "size " << size;
    EXPECT_EQ(to_hex(our_tag, 16), to_hex(their_tag, 16)) << "size " << size;
  }
}

}  // namespace
