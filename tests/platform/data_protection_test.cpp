/*
 * Exercises platform::protect and platform::unprotect against a key file in a config folder that
 * the fixture redirects to a temporary one. Sealing the first text leaves the key file in place,
 * and later calls in the same folder work with that key. Failure shows as an empty vector from
 * protect and as no value from unprotect, so the tests check those results instead of catching
 * errors.
 */
#include "platform/data_protection.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace {

std::vector<std::uint8_t> bytes_of(const std::string& text) {
  return std::vector<std::uint8_t>(text.begin(), text.end());
}

// Each test gets its own config folder, so its own key.
class DataProtection : public ::testing::Test {
 protected:
  // The folder must be declared before xdg_, whose initialiser reads its path. Members are
  // destroyed in reverse order, so the variable's guard goes before the folder does.
  qm::test::TempDir dir_;
  qm::test::ScopedEnv xdg_{"XDG_CONFIG_HOME", dir_.path().string()};
};

TEST_F(DataProtection, RoundTripsAndHidesThePlainText) {
  const auto plain = bytes_of("hunter2 with spaces");
  const auto sealed = platform::protect(plain);
  ASSERT_FALSE(sealed.empty());
  EXPECT_EQ(std::search(sealed.begin(), sealed.end(), plain.begin(), plain.end()), sealed.end());
  const auto opened = platform::unprotect(sealed);
  ASSERT_TRUE(opened);
  EXPECT_EQ(*opened, plain);
}

TEST_F(DataProtection, EmptyTextRoundTrips) {
  const auto sealed = platform::protect({});
  // An empty result is how protect reports failure, so sealed empty text must still contain some
  // bytes.
  ASSERT_FALSE(sealed.empty());
  const auto opened = platform::unprotect(sealed);
  ASSERT_TRUE(opened);
  EXPECT_TRUE(opened->empty());
}

TEST_F(DataProtection, SealsTheSameTextDifferentlyEachTime) {
  const auto plain = bytes_of("same");
  EXPECT_NE(platform::protect(plain), platform::protect(plain));
}

TEST_F(DataProtection, KeyFileIsPrivateAndReused) {
  ASSERT_FALSE(platform::protect(bytes_of("x")).empty());
  const std::string path = platform::data_protection_key_path();
  // rfind with position 0 can match just at the start, which makes this a test that the key path
  // lies inside the fixture's folder.
  ASSERT_EQ(path.rfind(dir_.path().string(), 0), 0u);
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(info.st_size, 32);
  const auto sealed = platform::protect(bytes_of("later"));
  EXPECT_TRUE(platform::unprotect(sealed));
}

TEST_F(DataProtection, RefusesAlteredOrForeignData) {
  const auto sealed = platform::protect(bytes_of("secret"));
  ASSERT_FALSE(sealed.empty());
  // One bit is flipped in each byte in turn, so no part of the sealed data may go unchecked,
  // whatever its role in the format.
  for (std::size_t i = 0; i < sealed.size(); ++i) {
    auto altered = sealed;
    altered[i] ^= 0x01;
    EXPECT_FALSE(platform::unprotect(altered)) << "byte " << i;
  }
  EXPECT_FALSE(platform::unprotect(std::vector<std::uint8_t>(sealed.begin(), sealed.end() - 1)));
  EXPECT_FALSE(platform::unprotect(std::vector<std::uint8_t>{}));

  // Switching to a second, empty config folder takes the first key out of reach, so data sealed
  // under it must not open.
  qm::test::TempDir other;
  qm::test::ScopedEnv other_user("XDG_CONFIG_HOME", other.path().string());
  EXPECT_FALSE(platform::unprotect(sealed));
}

TEST_F(DataProtection, KeyThatOthersCanReadIsNotUsed) {
  ASSERT_FALSE(platform::protect(bytes_of("x")).empty());
  const std::string path = platform::data_protection_key_path();
  const auto sealed = platform::protect(bytes_of("secret"));
  // Mode 0644 adds read permission for group and others. From then on both directions must fail,
  // even for data sealed while the file was still private.
  ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
  EXPECT_FALSE(platform::unprotect(sealed));
  EXPECT_TRUE(platform::protect(bytes_of("y")).empty());
  // The exposed key is neither trusted nor silently replaced.
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0644u);
}

TEST(DataProtectionWithoutHome, FailsWithoutAConfigFolder) {
  qm::test::ScopedEnv xdg("XDG_CONFIG_HOME", std::nullopt);
  qm::test::ScopedEnv home("HOME", std::nullopt);
  EXPECT_TRUE(platform::protect(bytes_of("x")).empty());
  EXPECT_TRUE(platform::data_protection_key_path().empty());
}

}  // namespace
