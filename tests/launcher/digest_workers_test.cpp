// Digests from the worker pool: each slot gets its own file's digest, in the
// order asked for, whatever the number of workers; unreadable files are empty.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "launcher/crypto/file_hash.h"
#include "launcher/update/digest_workers.h"
#include "tests/launcher/launcher_test_util.h"
#include "tests/support/launcher_update_server.h"
#include "tests/support/temp_dir.h"

namespace qm::launcher {
namespace {

TEST(DigestWorkers, EverySlotGetsItsOwnFilesDigest) {
  qm::test::TempDir dir;
  std::vector<std::string> paths;
  std::vector<std::string> expected;
  for (int i = 0; i < 40; ++i) {
    const std::string body(static_cast<size_t>(i) * 9973 % 300000, static_cast<char>('a' + i % 26));
    const auto path = dir.path() / ("f" + std::to_string(i));
    qm::test::write_file(path, body);
    paths.push_back(path.string());
    expected.push_back(qm::test::sha256_hex_of(body));
  }
  paths[5].clear();  // nothing to hash
  expected[5].clear();
  paths[9] = (dir.path() / "missing").string();
  expected[9].clear();
  std::filesystem::create_directories(dir.path() / "folder");
  paths[17] = (dir.path() / "folder").string();  // opens, but every read fails
  expected[17].clear();

  for (unsigned workers : {0u, 1u, 3u, 8u}) {
    SCOPED_TRACE(workers);
    DigestWorkers pool(paths, workers);
    for (size_t i = 0; i < paths.size(); ++i) EXPECT_EQ(pool.take(i), expected[i]) << i;
  }
  // Taken out of order, or not at all: no hang, no mix-up.
  {
    DigestWorkers pool(paths, 2);
    EXPECT_EQ(pool.take(30), expected[30]);
    EXPECT_EQ(pool.take(0), expected[0]);
  }
  DigestWorkers none(std::vector<std::string>(3), 4);
  EXPECT_EQ(none.take(1), "");
  EXPECT_EQ(none.take(7), "");
}

}  // namespace
}  // namespace qm::launcher
