// The static-data cache files: round trip, header checks, damaged and cut
// files, and the records the cache refuses to lose silently.
#include "client/core/static_data/config_cache.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "common/crypto/sha256.h"
#include "tests/support/net_log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Collects what a load replays. The refusal index counts messages already accepted, so 1 takes one
// and refuses the second, and -1 never matches and takes them all.
struct Replayed {
  std::vector<Bytes> messages;
  int refuse_at = -1;
};

// The callback given to load_table. It copies the bytes, so the comparison later does not depend
// on the cache's own buffer, and its false return makes the load fail.
bool collect(const std::uint8_t* bytes, int length, void* context) {
  auto* out = static_cast<Replayed*>(context);
  if (int(out->messages.size()) == out->refuse_at) return false;
  out->messages.emplace_back(bytes, bytes + length);
  return true;
}

// The cache is one object for the whole process. Each test therefore points it at its own
// temporary folder, and TearDown drops the pending image of each table so that no packets reach
// the next test.
class ConfigCacheTest : public ::testing::Test {
 protected:
  void SetUp() override { cache().init_at((dir.path() / "cache").string()); }
  void TearDown() override {
    for (int n = 0; n < kConfigTableCount; ++n) cache().clear_pending(n);
  }
  static ConfigCache& cache() { return ConfigCache::get(); }

  Bytes file(int table) {
    std::ifstream in(cache().file_path(table), std::ios::binary);
    // A file that cannot be opened gives an empty result, which the tests below use to show that
    // nothing was written.
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }
  void write(int table, const Bytes& bytes) {
    std::ofstream out(cache().file_path(table), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  void save(int table, const std::vector<Bytes>& messages) {
    for (const Bytes& m : messages) cache().append_packet(table, m.data(), std::uint32_t(m.size()));
    // A failed ASSERT here leaves only this helper; the calling test carries on.
    ASSERT_TRUE(cache().save_table(table));
  }

  qm::test::TempDir dir;
};

TEST_F(ConfigCacheTest, FileNamesAndHeader) {
  EXPECT_EQ(get_cache_file_name(0), "cache/{7a3f8b2e-4d1c-9e5a-b6f0-2c8d4e1a3b5f}.bin");
  EXPECT_EQ(get_cache_file_name(7), "cache/{d5e7f1a3-2b4c-6089-8d9e-7f3a1c5b2e4d}.bin");
  EXPECT_EQ(get_cache_file_name(8), "");
  EXPECT_EQ(get_cache_file_name(-1), "");

  save(3, {{1, 2, 3}, {4, 5}});
  const Bytes f = file(3);
  // An 84-byte header, then each message behind a 2-byte length: 2 + 3 + 2 + 2 = 9 bytes, the
  // number found again at offset 80. The hash is 64 characters of text from offset 12, followed by
  // a zero byte.
  ASSERT_EQ(f.size(), 84u + 2 + 3 + 2 + 2);
  EXPECT_EQ(std::string(f.begin(), f.begin() + 4), "FCMQ");
  EXPECT_EQ(f[4], 5);
  EXPECT_EQ(f[8], 3);
  EXPECT_EQ(f[12 + 64], 0);
  EXPECT_EQ(f[80], 9);
  EXPECT_EQ(cache().get_hash(3), std::string(f.begin() + 12, f.begin() + 76));
  EXPECT_TRUE(cache().pending_image(3).empty());
}

TEST_F(ConfigCacheTest, RoundTripReplaysTheSameSequenceAndNeverRewrites) {
  // Covers an empty message, which must come back as a message and not vanish, and one of 300
  // bytes, whose length needs both bytes of the prefix.
  const std::vector<Bytes> messages = {{9, 8, 7}, {}, Bytes(300, 0x55)};
  save(1, messages);
  const std::string hash = cache().get_hash(1);
  cache().init_at((dir.path() / "cache").string());
  EXPECT_EQ(cache().get_hash(1), hash) << "read back from the header at start-up";

  Replayed got;
  EXPECT_TRUE(cache().load_table(1, &collect, &got));
  EXPECT_EQ(got.messages, messages);
  EXPECT_FALSE(cache().is_replaying());
  // Replaying must not feed the messages back into the pending image, or this save would find
  // something to write.
  EXPECT_FALSE(cache().save_table(1)) << "nothing new since the last save";

  Replayed refused;
  refused.refuse_at = 1;
  EXPECT_FALSE(cache().load_table(1, &collect, &refused));
  EXPECT_EQ(refused.messages.size(), 1u);
}

TEST_F(ConfigCacheTest, DamagedFilesAreRefused) {
  save(2, {{1, 2, 3, 4}, {5, 6}});
  const Bytes good = file(2);
  struct Case {
    const char* what;
    std::size_t at;
    bool loads;
    bool hash_at_start;
  };
  // The two expectations differ because read_hashes looks only at the header while load_table
  // checks the payload against its hash. A changed payload byte passes the first and fails the
  // second; a wrong table number does the opposite.
  const Case cases[] = {
      {"payload byte", 84 + 3, false, true},
      {"reserved byte", 78, true, true},
      {"magic", 0, false, false},
      {"version", 4, false, false},
      {"table number", 8, true, false},
      {"hash text", 20, false, true},
  };
  for (const Case& c : cases) {
    Bytes damaged = good;
    // Flips a single bit in a fresh copy, so each row has exactly one fault.
    damaged[c.at] ^= 0x01;
    write(2, damaged);
    Replayed got;
    EXPECT_EQ(cache().load_table(2, &collect, &got), c.loads) << c.what;
    EXPECT_EQ(cache().read_hashes(2), c.hash_at_start) << c.what;
  }
  write(2, Bytes(good.begin(), good.end() - 1));
  Replayed got;
  EXPECT_FALSE(cache().load_table(2, &collect, &got)) << "payload length larger than the file";
  // Shorter than the 84-byte header, so not even the hash can be read.
  write(2, Bytes(good.begin(), good.begin() + 40));
  EXPECT_FALSE(cache().read_hashes(2));
  EXPECT_FALSE(cache().load_table(2, &collect, &got));
}

TEST_F(ConfigCacheTest, CutOffLastRecordFailsTheLoad) {
  struct Case {
    const char* what;
    Bytes payload;
    bool loads;
    std::size_t replayed;
  };
  // Records are a 2-byte length, low byte first, then that many bytes. In the third row the second
  // record claims 9 bytes and has 1. The first record has already been replayed by then, so a
  // failed load may have delivered messages.
  const Case cases[] = {
      {"whole records", {2, 0, 1, 2, 1, 0, 7}, true, 2},
      {"empty payload", {}, true, 0},
      {"last record claims more than remains", {2, 0, 1, 2, 9, 0, 1}, false, 1},
      {"stray length byte", {2, 0, 1, 2, 5}, false, 1},
  };
  for (const Case& c : cases) {
    // A file with a correct hash over the given payload, as a writer with a
    // fault would leave it.
    Bytes f(84, 0);
    f[0] = 'F';
    f[1] = 'C';
    f[2] = 'M';
    f[3] = 'Q';
    f[4] = 5;
    f[8] = 4;
    const std::string hash = qm::common::crypto::sha256_hex(c.payload.data(), c.payload.size());
    std::copy(hash.begin(), hash.end(), f.begin() + 12);
    // One byte is enough for the length because these payloads are all shorter than 256 bytes.
    f[80] = std::uint8_t(c.payload.size());
    f.insert(f.end(), c.payload.begin(), c.payload.end());
    write(4, f);
    Replayed got;
    EXPECT_EQ(cache().load_table(4, &collect, &got), c.loads) << c.what;
    EXPECT_EQ(got.messages.size(), c.replayed) << c.what;
  }
}

TEST_F(ConfigCacheTest, OversizedMessageIsReportedAndBlocksTheSave) {
  qm::test::LogCapture log;
  // 70000 does not fit in the 2-byte length, whose largest value is 65535. The small message
  // before it must not be saved alone, since the table would be incomplete.
  const Bytes big(70000, 1);
  cache().append_packet(0, Bytes{1}.data(), 1);
  cache().append_packet(0, big.data(), std::uint32_t(big.size()));
  EXPECT_FALSE(cache().save_table(0));
  EXPECT_NE(log.text().find("too large to store"), std::string::npos);
  EXPECT_TRUE(file(0).empty());
  cache().clear_pending(0);
  cache().append_packet(0, Bytes{1}.data(), 1);
  EXPECT_TRUE(cache().save_table(0)) << "a fresh image saves again";
}

TEST_F(ConfigCacheTest, EndlessChunksStopAtTheImageLimit) {
  qm::test::LogCapture log;
  // A table whose chunks never reach their total: the image must not grow
  // without end, and what was kept is never saved.
  const Bytes chunk(60000, 7);
  std::size_t appended = 0;
  while (appended <= kConfigCacheImageLimit) {
    cache().append_packet(3, chunk.data(), std::uint32_t(chunk.size()));
    // Counts the 2-byte length too. At 60002 bytes each, 139 chunks make 8340278 and still fit;
    // the 140th passes the limit of 8388608 and ends the loop.
    appended += chunk.size() + 2;
    ASSERT_LE(cache().pending_image(3).size(), kConfigCacheImageLimit);
  }
  EXPECT_TRUE(cache().pending_image(3).empty()) << "the partial image is dropped";
  // Once dropped, the table must ignore further chunks; starting a new image here would save only
  // the tail of the table.
  for (int more = 0; more < 10; ++more) cache().append_packet(3, chunk.data(), std::uint32_t(chunk.size()));
  EXPECT_TRUE(cache().pending_image(3).empty());
  EXPECT_FALSE(cache().save_table(3));
  EXPECT_TRUE(file(3).empty());
  EXPECT_NE(log.text().find("Config cache: table 3 passed 8388608 bytes; table not cached"), std::string::npos)
      << log.text();

  cache().clear_pending(3);
  cache().append_packet(3, chunk.data(), std::uint32_t(chunk.size()));
  EXPECT_TRUE(cache().save_table(3)) << "a fresh image saves again";
}

TEST_F(ConfigCacheTest, UnusableFolderDoesNotEndTheClient) {
  const auto blocker = dir.path() / "blocker";
  // A plain file stands where a parent folder is needed, so the cache folder cannot be created.
  std::ofstream(blocker) << "x";
  EXPECT_FALSE(cache().init_at((blocker / "cache").string()));
  // Packets may still arrive after a failed init, so appending has to be harmless, and saving
  // reports false.
  cache().append_packet(1, Bytes{1}.data(), 1);
  EXPECT_FALSE(cache().save_table(1));
  EXPECT_EQ(cache().get_hash(1), "");
}

}  // namespace
