// The minimap picture cache: two entries by lower-case key, reads counted
// through the reader seam, unsafe keys kept off the disk, broken pictures
// remembered as none. No picture here decodes, so no texture is ever made.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "client/gm/notices/minimap_picture.h"
#include "tests/support/fresh_statics.h"

namespace {

using gm_notices::load_minimap_picture;

class MinimapPicture : public ::testing::Test {
 protected:
  MinimapPicture() {
    gm_notices::set_minimap_picture_reader(
        [this](const std::string& path, std::vector<std::uint8_t>& out) {
          reads.push_back(path);
          out = bytes;
          return present;
        });
  }
  // How often the file of `key` was read.
  int reads_of(const std::string& key) const {
    const std::string tail = "mapdata/" + key + ".mm.jpg";
    int n = 0;
    for (const auto& p : reads) {
      if (p.size() >= tail.size() && p.compare(p.size() - tail.size(), tail.size(), tail) == 0) ++n;
    }
    return n;
  }

  qm::test::FreshStatics statics;
  std::vector<std::string> reads;
  bool present = false;
  std::vector<std::uint8_t> bytes;
};

TEST_F(MinimapPicture, KeysInOtherCaseShareOneEntry) {
  EXPECT_EQ(load_minimap_picture("HuntZone1"), nullptr);
  EXPECT_EQ(load_minimap_picture("huntzone1"), nullptr);
  EXPECT_EQ(load_minimap_picture("HUNTZONE1"), nullptr);
  EXPECT_EQ(reads_of("huntzone1"), 1);
  EXPECT_EQ(reads.size(), 1u);
}

TEST_F(MinimapPicture, AThirdMapEvictsTheOlderEntry) {
  load_minimap_picture("alpha");
  load_minimap_picture("beta");
  load_minimap_picture("gamma");  // takes alpha's entry
  EXPECT_EQ(reads.size(), 3u);
  load_minimap_picture("beta");
  load_minimap_picture("gamma");
  EXPECT_EQ(reads.size(), 3u) << "both still held";
  load_minimap_picture("alpha");  // read again, into beta's entry
  EXPECT_EQ(reads_of("alpha"), 2);
  load_minimap_picture("gamma");
  EXPECT_EQ(reads.size(), 4u);
  load_minimap_picture("beta");
  EXPECT_EQ(reads_of("beta"), 2);
}

TEST_F(MinimapPicture, AMissingPictureIsNotReadAgainWhileItsEntryStays) {
  for (int i = 0; i < 5; ++i) EXPECT_EQ(load_minimap_picture("elvuni"), nullptr);
  EXPECT_EQ(reads_of("elvuni"), 1);
}

TEST_F(MinimapPicture, UnsafeOrEmptyKeysNeverReachTheDisk) {
  for (const char* key : {"", "../secret", "maps/one", "a\\b", "..", "name.jpg", "key with space",
                          "caf\xC3\xA9"}) {
    EXPECT_EQ(load_minimap_picture(key), nullptr) << key;
  }
  EXPECT_TRUE(reads.empty());
  // Nor do they take an entry: the two pictures held before stay held.
  load_minimap_picture("one");
  load_minimap_picture("two");
  load_minimap_picture("../one");
  load_minimap_picture("one");
  load_minimap_picture("two");
  EXPECT_EQ(reads.size(), 2u);
}

TEST_F(MinimapPicture, BrokenOrEmptyBytesGiveNoPicture) {
  const std::vector<std::vector<std::uint8_t>> contents = {
      {},
      {0xFF, 0xD8, 0xFF},                               // a JPEG start and nothing more
      {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0x00, 0x01, 0x01, 0x00, 0x00},
      std::vector<std::uint8_t>(300, 0xAB),
  };
  present = true;
  int n = 0;
  for (const auto& c : contents) {
    bytes = c;
    const std::string key = "broken" + std::to_string(n++);
    EXPECT_EQ(load_minimap_picture(key), nullptr) << key;
    EXPECT_EQ(load_minimap_picture(key), nullptr) << key;
    EXPECT_EQ(reads_of(key), 1) << "remembered as none";
  }
}

TEST_F(MinimapPicture, TheFileSystemReaderFindsNothingForAnUnknownMap) {
  gm_notices::set_minimap_picture_reader(nullptr);
  EXPECT_EQ(load_minimap_picture("no_such_map_anywhere"), nullptr);
}

}  // namespace

namespace {

TEST_F(MinimapPicture, AFreshProcessStateEmptiesTheCache) {
  load_minimap_picture("elvuni");
  qm::shared::reset_process_statics();
  // The reset also put the file system back in place of the seam.
  gm_notices::set_minimap_picture_reader([this](const std::string& path, std::vector<std::uint8_t>&) {
    reads.push_back(path);
    return false;
  });
  load_minimap_picture("elvuni");
  EXPECT_EQ(reads_of("elvuni"), 2);
}

}  // namespace
