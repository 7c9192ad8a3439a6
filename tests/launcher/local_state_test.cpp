// What the update finds on disk: the verify cache file and the enciphered
// data-file form.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/crypto/chacha20.h"
#include "launcher/crypto/file_hash.h"
#include "launcher/files/launcher_keys.h"
#include "launcher/files/local_data_file.h"
#include "launcher/files/verify_cache.h"
#include "tests/launcher/launcher_fixture.h"
#include "tests/launcher/launcher_test_util.h"
#include "tests/support/launcher_update_server.h"

namespace qm::launcher {
namespace {

namespace fs = std::filesystem;
using qm::test::read_file;
using qm::test::write_file;

using VerifyCacheFile = qm::test::LauncherFolderTest;

TEST_F(VerifyCacheFile, ParsesLinesByTheFieldRules) {
  const std::string text =
      "a.txt\t12x\t-5\tdigest-a\r\n"        // trailing letters after a number are ignored
      "b.txt\tx12\t1\tdigest-b\n"           // a size that is not a number: ignored
      "c.txt\t1\t2\tdig\test\textra\n"      // further TABs stay in the digest
      "d.txt\t1\t2\n"                       // too few fields
      "\t1\t2\tno-path\n"
      "e.txt\t1\t2\t\n"                     // empty digest
      "f.txt\t 7\t +9\tfirst\n"
      "f.txt\t8\t9\tsecond\n"
      "g.txt\t99999999999999999999999\t1\tout-of-range\n";
  const VerifyCache cache = parse_verify_cache(text);
  EXPECT_EQ(cache.size(), 3u);
  EXPECT_EQ(cache.at("a.txt").size, 12u);
  EXPECT_EQ(cache.at("a.txt").mtime, -5);
  EXPECT_EQ(cache.at("c.txt").sha256, "dig\test\textra");
  EXPECT_EQ(cache.at("f.txt").sha256, "second");
  EXPECT_EQ(cache.at("f.txt").size, 8u);
}

TEST_F(VerifyCacheFile, RoundTripsByteExactInTheLayoutPlace) {
  make_new_layout();
  VerifyCache cache;
  cache["sprites/a.pak"] = {123, 133000000000000000LL, std::string(64, 'a')};
  cache["Dunmarch.exe"] = {0, -1, std::string(64, 'b')};
  save_verify_cache(cache);
  EXPECT_EQ(verify_cache_path(), at("system/launcher_verify_cache.txt").string());
  const std::string first = read_file(verify_cache_path());
  EXPECT_NE(first.find("sprites/a.pak\t123\t133000000000000000\t" + std::string(64, 'a') + "\r\n"),
            std::string::npos);
  const VerifyCache loaded = load_verify_cache();
  EXPECT_EQ(loaded.size(), 2u);
  save_verify_cache(loaded);
  EXPECT_EQ(read_file(verify_cache_path()), first);
  fs::remove(verify_cache_path());
  EXPECT_TRUE(load_verify_cache().empty());
}

class LocalDataFile : public qm::test::LauncherFolderTest {
 protected:
  std::vector<uint8_t> bytes(const std::string& s) { return {s.begin(), s.end()}; }
  std::string vrnf_digest(const std::string& plain) {
    const auto v = make_vrnf(bytes(plain), launcher_keys().data_file_key.data());
    return sha256_hex(v.data(), v.data() + v.size());
  }
};

TEST_F(LocalDataFile, VrnfLayoutMatchesTheDataPackReader) {
  const std::string plain = "hello data pack, more than one ChaCha block? "
                            "no, but enough to see the payload";
  const auto key = launcher_keys().data_file_key;
  const auto v = make_vrnf(bytes(plain), key.data());
  ASSERT_EQ(v.size(), plain.size() + 32);
  EXPECT_EQ(std::string(v.begin(), v.begin() + 4), "VRNF");
  EXPECT_EQ(std::vector<uint8_t>(v.begin() + 4, v.begin() + 8), (std::vector<uint8_t>{1, 0, 0, 0}));
  const std::string digest = qm::test::sha256_hex_of(plain);
  EXPECT_EQ(qm::test::to_hex_text(v.data() + 8, 12), digest.substr(0, 24));
  EXPECT_EQ(std::vector<uint8_t>(v.begin() + 20, v.begin() + 32), std::vector<uint8_t>(12, 0));
  std::vector<uint8_t> payload(v.begin() + 32, v.end());
  qm::common::crypto::chacha20_xor(key.data(), v.data() + 8, 0, 0, payload.data(), payload.size());
  EXPECT_EQ(std::string(payload.begin(), payload.end()), plain);
  EXPECT_EQ(make_vrnf(bytes(plain), key.data()), v) << "the same plain file gives the same bytes";
}

TEST_F(LocalDataFile, EnciphersOnlyWhenTheResultHasTheListedDigest) {
  write_file(at("data/a.txt"), "plain text");
  EXPECT_FALSE(encrypt_local_data_file(at("data/a.txt").string(), std::string(64, '0'),
                                       at("data/a.txt").string()));
  EXPECT_EQ(read_file(at("data/a.txt")), "plain text");
  EXPECT_FALSE(fs::exists(at("data/a.txt.enc.tmp")));

  EXPECT_TRUE(encrypt_local_data_file(at("data/a.txt").string(), vrnf_digest("plain text"),
                                      at("data/a.vrndata").string()));
  EXPECT_FALSE(fs::exists(at("data/a.txt")));
  EXPECT_TRUE(is_encrypted_data_file(at("data/a.vrndata").string()));
  EXPECT_EQ(sha256_file_hex(at("data/a.vrndata").string()), vrnf_digest("plain text"));

  write_file(at("data/b.txt"), "in place");
  EXPECT_TRUE(encrypt_local_data_file(at("data/b.txt").string(), vrnf_digest("in place"),
                                      at("data/b.txt").string()));
  EXPECT_TRUE(is_encrypted_data_file(at("data/b.txt").string()));
}

TEST_F(LocalDataFile, EmptyShortAndAlreadyEncipheredFiles) {
  write_file(at("empty.txt"), "");
  EXPECT_FALSE(encrypt_local_data_file(at("empty.txt").string(), vrnf_digest(""),
                                       at("empty.txt").string()));
  // 20 bytes starting with the magic: plain for the encryption, enciphered for the test.
  const std::string twenty = "VRNF" + std::string(16, 'z');
  write_file(at("short.txt"), twenty);
  EXPECT_TRUE(is_encrypted_data_file(at("short.txt").string()));
  EXPECT_TRUE(encrypt_local_data_file(at("short.txt").string(), vrnf_digest(twenty),
                                      at("short.txt").string()));
  const std::string full = read_file(at("short.txt"));
  EXPECT_FALSE(encrypt_local_data_file(at("short.txt").string(), std::string(64, '0'),
                                       at("short.txt").string()));
  EXPECT_EQ(read_file(at("short.txt")), full);
  write_file(at("tiny.txt"), "VRN");
  EXPECT_FALSE(is_encrypted_data_file(at("tiny.txt").string()));
  EXPECT_FALSE(is_encrypted_data_file(at("missing.txt").string()));
}

TEST_F(LocalDataFile, AFailedRenameLeavesNoTemporaryFile) {
  write_file(at("c.txt"), "content");
  hold_open(at("c.vrndata"));
  EXPECT_FALSE(encrypt_local_data_file(at("c.txt").string(), vrnf_digest("content"),
                                       at("c.vrndata").string()));
  EXPECT_EQ(read_file(at("c.txt")), "content");
  EXPECT_FALSE(fs::exists(at("c.txt.enc.tmp")));
}

}  // namespace
}  // namespace qm::launcher
