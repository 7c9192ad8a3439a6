// Data files: plain and packed reads, text streams and random access.
#include "client/assets/data_file.h"

#include <gtest/gtest.h>

#include "client/assets/archive_keystream.h"
#include "client/assets/install_layout.h"
#include "tests/support/asset_writer.h"
#include "tests/support/temp_dir.h"

namespace data = qm::shared::data;
using qm::test::Bytes;

namespace {

const qm::test::AssetNonce kNonce = {3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5, 8};

// The bytes step by 13 and wrap at 256. As 13 is odd, 256 bytes in a row are all different, so a
// read that starts a little too early or too late gives other values: offset 5 holds 72 and offset
// 6 holds 85.
Bytes sample_content(std::size_t n) {
  Bytes out(n);
  for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<std::uint8_t>(i * 13 + 7);
  return out;
}

class DataFolder : public ::testing::Test {
 protected:
  // Whether the folder has the packaged layout is remembered for the whole process. Without a
  // reset on both sides, a test would inherit the answer found for another test's folder.
  void SetUp() override { data::reset_packaged_layout_cache(); }
  void TearDown() override { data::reset_packaged_layout_cache(); }
  std::filesystem::path at(const char* relative) const { return dir_.path() / relative; }
  Bytes pack(const Bytes& content) const {
    return qm::test::make_data_pack(content, qm::shared::sprite::archive_key(), kNonce);
  }

  // The order of these two members matters: the working directory is built from the folder's path,
  // and it is destroyed first. Relative paths in the tests resolve inside this folder.
  qm::test::TempDir dir_;
  qm::test::ScopedWorkingDir cwd_{dir_.path()};
};

TEST_F(DataFolder, DecipherNeedsAWholeHeaderAndTheMagic) {
  Bytes short_file = qm::test::to_bytes("VRNF");
  // One byte short of the 32-byte header, so the file counts as plain even though it starts with
  // the right magic, and it comes back unchanged.
  short_file.resize(31, 0);
  Bytes out;
  qm::test::write_bytes(at("short.bin"), short_file);
  ASSERT_TRUE(data::read_file_bytes(at("short.bin"), out));
  EXPECT_EQ(out, short_file);

  // A pack of nothing is just its header. Reading it succeeds with no bytes, which differs from a
  // failed read.
  qm::test::write_bytes(at("header_only.bin"), pack({}));
  ASSERT_TRUE(data::read_file_bytes(at("header_only.bin"), out));
  EXPECT_TRUE(out.empty());

  Bytes archive_magic = qm::test::encipher_file(sample_content(40), "VRNP",
                                                qm::shared::sprite::archive_key(), kNonce);
  Bytes buffer = archive_magic;
  // A buffer with another magic is refused and left untouched, so the caller can still use it as
  // plain data.
  EXPECT_FALSE(data::decipher_data_buffer(buffer));
  EXPECT_EQ(buffer, archive_magic);
  // Read whole, a file with another magic comes back byte for byte, header
  // included; so does one of exactly a header's length.
  for (const Bytes& bytes : {archive_magic, Bytes(archive_magic.begin(), archive_magic.begin() + 32)}) {
    qm::test::write_bytes(at("other_magic.bin"), bytes);
    ASSERT_TRUE(data::read_file_bytes(at("other_magic.bin"), out));
    EXPECT_EQ(out, bytes);
  }
}

TEST_F(DataFolder, WholeFileReadsDecipherPacks) {
  const Bytes content = sample_content(1000);
  qm::test::write_bytes(at("plain.bin"), content);
  qm::test::write_bytes(at("packed.bin"), pack(content));
  Bytes plain, packed;
  ASSERT_TRUE(data::read_file_bytes(at("plain.bin"), plain));
  ASSERT_TRUE(data::read_file_bytes(at("packed.bin"), packed));
  EXPECT_EQ(plain, content);
  EXPECT_EQ(packed, content);

  // The reserved header bytes do not matter.
  qm::test::write_bytes(at("reserved.bin"),
                        qm::test::encipher_file(content, "VRNF",
                                                qm::shared::sprite::archive_key(), kNonce, 0xEE));
  std::string text;
  ASSERT_TRUE(data::read_file_string(at("reserved.bin"), text));
  EXPECT_EQ(Bytes(text.begin(), text.end()), content);
}

TEST_F(DataFolder, EmptyAndMissingFiles) {
  qm::test::write_bytes(at("empty.txt"), {});
  // The buffer starts with old bytes to show that a read clears it in both cases: an empty file
  // succeeds with no bytes, and a missing one fails without leaving the old content behind.
  Bytes out = {1, 2, 3};
  EXPECT_TRUE(data::read_file_bytes(at("empty.txt"), out));
  EXPECT_TRUE(out.empty());
  out = {1, 2, 3};
  EXPECT_FALSE(data::read_file_bytes(at("missing.txt"), out));
  EXPECT_TRUE(out.empty());
  // A folder cannot be read whole.
  std::filesystem::create_directories(at("folder.txt"));
  EXPECT_FALSE(data::read_file_bytes(at("folder.txt"), out));
  EXPECT_TRUE(out.empty());
}

TEST_F(DataFolder, PlainFileWinsOverItsPack) {
  qm::test::write_text(at("foo.vrndata"), "pack");
  // The choice rests on which files exist, not on what they hold: this pack is plain text with no
  // header. The pack is taken while it stands alone, the plain file as soon as it appears, and the
  // path asked for when there is neither.
  EXPECT_EQ(data::data_file_path(at("foo.txt")), at("foo.vrndata"));
  qm::test::write_text(at("foo.txt"), "plain");
  EXPECT_EQ(data::data_file_path(at("foo.txt")), at("foo.txt"));
  EXPECT_EQ(data::data_file_path(at("none.txt")), at("none.txt"));
}

TEST_F(DataFolder, ReadDataFileFindsPacksInBothLayouts) {
  const Bytes content = sample_content(300);
  // Flat layout: the pack is found beside the missing plain file.
  qm::test::write_bytes(at("contents/table.vrndata"), pack(content));
  Bytes out;
  ASSERT_TRUE(data::read_data_file("contents/table.txt", out));
  EXPECT_EQ(out, content);

  for (const char* folder : {"graphics", "media", "system"}) {
    std::filesystem::create_directories(at(folder));
  }
  // The first read above has already settled the layout as flat. Without this reset the three new
  // folders would go unnoticed, and contents/ would not be mapped to system/contents/.
  data::reset_packaged_layout_cache();
  qm::test::write_bytes(at("system/contents/other.vrndata"), pack(content));
  ASSERT_TRUE(data::read_data_file(std::string("contents/other.txt"), out));
  EXPECT_EQ(out, content);
  EXPECT_FALSE(data::read_data_file(static_cast<const char*>(nullptr), out));
}

TEST_F(DataFolder, TextStreamsDropCarriageReturnsBeforeLineFeeds) {
  struct Case {
    const char* stored;
    bool binary;
    const char* read;
  };
  // Only the carriage return directly before a line feed goes. Of the two in the second row the
  // first stays, and so does the one at the very end, which has no line feed after it. Binary mode
  // keeps every byte.
  const Case cases[] = {
      {"a\r\nb\r\n", false, "a\nb\n"},
      {"a\r\r\nb\r", false, "a\r\nb\r"},
      {"a\rb", false, "a\rb"},
      {"a\r\nb\r\n", true, "a\r\nb\r\n"},
  };
  int n = 0;
  for (const auto& c : cases) {
    const auto name = "text" + std::to_string(n++) + ".txt";
    qm::test::write_text(at(name.c_str()), c.stored);
    auto stream = data::DataStream(at(name.c_str()), c.binary);
    ASSERT_NE(stream, nullptr);
    std::string read((std::istreambuf_iterator<char>(*stream)), std::istreambuf_iterator<char>());
    EXPECT_EQ(read, c.read) << c.stored;
  }
}

TEST_F(DataFolder, PackedTextStreamThroughTheLayout) {
  // The stored text has carriage returns and getline strips only the line feed, so clean words
  // show that the bytes were deciphered first and the line ends dropped afterwards.
  qm::test::write_bytes(at("data/list.vrndata"), pack(qm::test::to_bytes("one\r\ntwo\r\n")));
  auto stream = data::open_data_stream("data/list.txt", 0);
  std::string first, second;
  ASSERT_TRUE(std::getline(*stream, first));
  ASSERT_TRUE(std::getline(*stream, second));
  EXPECT_EQ(first, "one");
  EXPECT_EQ(second, "two");
}

TEST_F(DataFolder, MissingFileGivesAFailedStream) {
  auto stream = data::open_data_stream("nothing/here.txt", false);
  // A missing file gives a stream in a failed state, not a null pointer, so callers may read from
  // it straight away and test the result.
  ASSERT_NE(stream, nullptr);
  std::string word;
  EXPECT_FALSE(*stream >> word);
}

TEST_F(DataFolder, RandomAccessByLogicalOffset) {
  const Bytes content = sample_content(500);
  qm::test::write_bytes(at("plain.wav"), content);
  qm::test::write_bytes(at("packed.vrndata"), pack(content));
  // No packed.wav exists on disk; opening it finds packed.vrndata. Sizes and offsets count the
  // content without the 32-byte header, so both files must answer alike.
  for (const char* name : {"plain.wav", "packed.wav"}) {
    data::DataFile file;
    ASSERT_TRUE(file.open(at(name))) << name;
    EXPECT_EQ(file.size, 500);
    EXPECT_EQ(file.enciphered, std::string(name) == "packed.wav");
    std::uint8_t buffer[100] = {};
    EXPECT_EQ(file.read_at(5, buffer, 10), 10u);
    EXPECT_EQ(Bytes(buffer, buffer + 10), Bytes(content.begin() + 5, content.begin() + 15));
    // A read that runs past the end is cut short: one byte is left at offset 499, and none at 500.
    EXPECT_EQ(file.read_at(499, buffer, 100), 1u);
    EXPECT_EQ(buffer[0], content[499]);
    EXPECT_EQ(file.read_at(500, buffer, 100), 0u);
    // Adding the count to this offset would wrap round to 99, which looks like a place inside the
    // file. The range check has to hold without that sum.
    EXPECT_EQ(file.read_at(~std::uint64_t{0}, buffer, 100), 0u);
    // Reads may come in any order.
    EXPECT_EQ(file.read_at(63, buffer, 3), 3u);
    EXPECT_EQ(Bytes(buffer, buffer + 3), Bytes(content.begin() + 63, content.begin() + 66));
    file.close();
    EXPECT_EQ(file.size, 0);
    EXPECT_FALSE(file.enciphered);
    EXPECT_EQ(file.read_at(0, buffer, 10), 0u);
  }
  data::DataFile missing;
  // A failed open leaves the size at 0, and a folder fails in the same way as a missing file.
  EXPECT_FALSE(missing.open(at("missing.wav")));
  EXPECT_EQ(missing.size, 0);
  std::filesystem::create_directories(at("folder.wav"));
  EXPECT_FALSE(missing.open(at("folder.wav")));
  EXPECT_EQ(missing.size, 0);
}

}  // namespace
