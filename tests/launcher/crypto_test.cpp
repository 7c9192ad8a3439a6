// SHA-512 and Ed25519 against the published vectors, with OpenSSL as the
// oracle for random cases; and the file digests of the update.
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cstring>
#include <random>
#include <string>

#include "launcher/crypto/ed25519.h"
#include "launcher/crypto/file_hash.h"
#include "launcher/crypto/sha512.h"
#include "launcher/files/launcher_keys.h"
#include "tests/launcher/launcher_test_util.h"
#include "tests/support/launcher_update_server.h"
#include "tests/support/temp_dir.h"

namespace qm::launcher {
namespace {

using qm::test::from_hex;

std::string hex_of(const Digest512& d) { return qm::test::to_hex_text(d.data(), d.size()); }

TEST(Sha512, MatchesFipsExamples) {
  struct Case {
    std::string message;
    const char* digest;
  };
  const Case cases[] = {
      {"abc",
       "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a836ba3c23a3feeb"
       "bd454d4423643ce80e2a9ac94fa54ca49f"},
      {"",
       "cf83e1357eefb8bdf1542850d66d8007d620e4050b5715dc83f4a921d36ce9ce47d0d13c5d85f2b0ff8318d2877eec"
       "2f63b931bd47417a81a538327af927da3e"},
      {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrs"
       "mnopqrstnopqrstu",
       "8e959b75dae313da8cf4f72814fc143f8f7779c6eb9f7fa17299aeadb6889018501d289e4900f7e4331b99dec4b543"
       "3ac7d329eeb6dd26545e96e55b874be909"},
      {std::string(1000000, 'a'),
       "e718483d0ce769644e2e42c7bc15b4638e1f98b13b2044285632a803afa973ebde0ff244877ea60a4cb0432ce577c3"
       "1beb009c5c2c49aa2e4eadb217ad8cc09b"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(hex_of(sha512(c.message.data(), c.message.size())), c.digest) << c.message.size();
  }
}

TEST(Sha512, PiecewiseUpdatesMatchOneShot) {
  std::string message;
  for (int i = 0; i < 1000; ++i) message.push_back(static_cast<char>(i * 31));
  const Digest512 whole = sha512(message.data(), message.size());
  // Splits around the 128-byte block and the 112-byte padding boundary.
  for (size_t split : {0u, 1u, 111u, 112u, 127u, 128u, 129u, 999u}) {
    Sha512 h;
    h.update(message.data(), split);
    h.update(message.data() + split, message.size() - split);
    EXPECT_EQ(h.finish(), whole) << split;
  }
}

struct Rfc8032Case {
  const char* secret;
  const char* public_key;
  const char* message;
  const char* signature;
};

const Rfc8032Case kRfc8032[] = {
    {"9d61b19deffd5a60ba844af492ec2cc44449c5697b326919703bac031cae7f60",
     "d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a", "",
     "e5564300c360ac729086e2cc806e828a84877f1eb8e5d974d873e065224901555fb8821590a33bacc61e39701cf9b46b"
     "d25bf5f0595bbe24655141438e7a100b"},
    {"4ccd089b28ff96da9db6c346ec114e0f5b8a319f35aba624da8cf6ed4fb8a6fb",
     "3d4017c3e843895a92b70aa74d1b7ebc9c982ccf2ec4968cc0cd55f12af4660c", "72",
     "92a009a9f0d4cab8720e820b5f642540a2b27b5416503f8fb3762223ebdb69da085ac1e43e15996e458f3613d0f11d8c"
     "387b2eaeb4302aeeb00d291612bb0c00"},
    {"c5aa8df43f9f837bedb7442f31dcb7b166d38535076f094b85ce3a2e0b4458f7",
     "fc51cd8e6218a1a38da47ed00230f0580816ed13ba3303ac5deb911548908025", "af82",
     "6291d657deec24024827e69c3abe01a30ce548a284743a445e3680d7db5ac3ac18ff9b538d16f290ae67f760984dc659"
     "4a7c15e9716ed28dc027beceea1ec40a"},
};

bool verify(const std::vector<uint8_t>& pub, const std::vector<uint8_t>& sig,
            const std::vector<uint8_t>& msg) {
  return ed25519_verify(pub.data(), sig.data(), msg.data(), msg.size());
}

TEST(Ed25519, AcceptsRfc8032VectorsAndRefusesAnyChangedByte) {
  for (const Rfc8032Case& c : kRfc8032) {
    const auto pub = from_hex(c.public_key);
    const auto sig = from_hex(c.signature);
    auto msg = from_hex(c.message);
    EXPECT_TRUE(verify(pub, sig, msg)) << c.public_key;
    for (size_t i = 0; i < sig.size(); i += 7) {
      auto bad = sig;
      bad[i] ^= 0x01;
      EXPECT_FALSE(verify(pub, bad, msg)) << "signature byte " << i;
    }
    auto longer = msg;
    longer.push_back(0);
    EXPECT_FALSE(verify(pub, sig, longer));
    if (!msg.empty()) {
      msg[0] ^= 0x80;
      EXPECT_FALSE(verify(pub, sig, msg));
    }
  }
}

// S + L is the same scalar mod L, so without the range check it would pass
// as a second valid signature for the same message.
TEST(Ed25519, RefusesNonCanonicalS) {
  const auto l = from_hex("edd3f55c1a631258d69cf7a2def9de1400000000000000000000000000000010");
  for (const Rfc8032Case& c : kRfc8032) {
    const auto pub = from_hex(c.public_key);
    const auto msg = from_hex(c.message);
    auto sig = from_hex(c.signature);
    unsigned carry = 0;
    for (size_t i = 0; i < 32; ++i) {
      const unsigned sum = sig[32 + i] + l[i] + carry;
      sig[32 + i] = static_cast<uint8_t>(sum);
      carry = sum >> 8;
    }
    ASSERT_EQ(carry, 0u);
    EXPECT_FALSE(verify(pub, sig, msg));
    // S = L exactly.
    auto sig_l = from_hex(c.signature);
    std::memcpy(sig_l.data() + 32, l.data(), 32);
    EXPECT_FALSE(verify(pub, sig_l, msg));
  }
}

TEST(Ed25519, RefusesKeysThatDoNotDecode) {
  const Rfc8032Case& c = kRfc8032[1];
  const auto sig = from_hex(c.signature);
  const auto msg = from_hex(c.message);
  // y = p (non-canonical) and a y with no x on the curve (y = 2).
  auto y_is_p = from_hex("edffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff7f");
  auto y_is_2 = from_hex("0200000000000000000000000000000000000000000000000000000000000000");
  EXPECT_FALSE(verify(y_is_p, sig, msg));
  EXPECT_FALSE(verify(y_is_2, sig, msg));
}

TEST(Ed25519, AgreesWithOpenSslOnRandomKeysAndMessages) {
  std::mt19937 rng(1234);
  for (int round = 0; round < 24; ++round) {
    qm::test::LauncherTestKey key(static_cast<uint8_t>(rng()));
    std::string message(static_cast<size_t>(rng() % 300), '\0');
    for (char& ch : message) ch = static_cast<char>(rng());
    const std::string sig = key.sign(message);
    const auto* m = reinterpret_cast<const uint8_t*>(message.data());
    const auto* s = reinterpret_cast<const uint8_t*>(sig.data());
    EXPECT_TRUE(ed25519_verify(key.public_key().data(), s, m, message.size())) << round;
    qm::test::LauncherTestKey other(static_cast<uint8_t>(rng()));
    if (other.public_key() != key.public_key()) {
      EXPECT_FALSE(ed25519_verify(other.public_key().data(), s, m, message.size())) << round;
    }
  }
}

TEST(ManifestSignature, UsesTheKeyInForce) {
  qm::test::LauncherTestKey key(9);
  const std::string body = "{\"files\":[]}";
  const std::string sig = key.sign(body);
  const auto* s = reinterpret_cast<const uint8_t*>(sig.data());
  const auto* m = reinterpret_cast<const uint8_t*>(body.data());
  const LauncherKeys saved = launcher_keys();
  EXPECT_FALSE(verify_manifest_signature(s, m, body.size()));
  LauncherKeys keys = saved;
  keys.manifest_public_key = key.public_key();
  set_launcher_keys(keys);
  EXPECT_TRUE(verify_manifest_signature(s, m, body.size()));
  EXPECT_FALSE(verify_manifest_signature(s, m, body.size() - 1));
  set_launcher_keys(saved);
}

TEST(FileHash, StreamsFilesAndReportsUnreadableOnesAsEmpty) {
  qm::test::TempDir dir;
  std::string big(3 * 1024 * 1024 + 17, '\0');
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 131 + (i >> 11));
  qm::test::write_file(dir.path() / "big.bin", big);
  qm::test::write_file(dir.path() / "empty.bin", "");
  const auto* b = reinterpret_cast<const uint8_t*>(big.data());
  EXPECT_EQ(sha256_file_hex((dir.path() / "big.bin").string()), sha256_hex(b, b + big.size()));
  EXPECT_EQ(sha256_file_hex((dir.path() / "empty.bin").string()),
            "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(sha256_file_hex((dir.path() / "missing.bin").string()), "");
  // A folder opens but every read fails: an error, never the digest of nothing.
  EXPECT_EQ(sha256_file_hex(dir.path().string()), "");
}

}  // namespace
}  // namespace qm::launcher
