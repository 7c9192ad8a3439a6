// Sprite archives in their three forms, and every way a damaged one fails.
#include "client/assets/sprite_archive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>

#include "client/assets/archive_index.h"
#include "client/assets/archive_keystream.h"
#include "tests/support/asset_writer.h"
#include "tests/support/temp_dir.h"

namespace sprite = qm::shared::sprite;
using qm::test::Bytes;
using qm::test::TestSprite;

namespace {

// A fixed nonce makes the enciphered test files the same on every run.
const qm::test::AssetNonce kNonce = {7, 7, 7, 1, 2, 3, 4, 5, 6, 7, 8, 9};

// Covers three record shapes: two rectangles with an image, no rectangles but image bytes that the
// readers must skip, and one rectangle with an HD marker of scale 4, version 1 and 8 frames.
std::vector<TestSprite> three_sprites() {
  std::vector<TestSprite> sprites(3);
  sprites[0].rects = {{0, 0, 32, 48, -16, -40}, {32, 0, 32, 48, -15, -41}};
  sprites[0].image = qm::test::make_image_bytes(300, 1);
  sprites[1].rects = {};
  sprites[1].image = qm::test::make_image_bytes(10, 2);
  sprites[2].rects = {{1, 2, 3, 4, 5, 6}};
  sprites[2].image = qm::test::make_image_bytes(5000, 3);
  sprites[2].has_hd_marker = true;
  sprites[2].hd = {4, 1, 8};
  return sprites;
}

void expect_same_rects(const std::vector<sprite::FrameRect>& got,
                       const std::vector<qm::test::TestFrameRect>& want) {
  // Stops before the loop on a size mismatch, which would otherwise index past the end of want.
  // The assertion leaves this helper only; the calling test goes on.
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].x, want[i].x);
    EXPECT_EQ(got[i].y, want[i].y);
    EXPECT_EQ(got[i].width, want[i].width);
    EXPECT_EQ(got[i].height, want[i].height);
    EXPECT_EQ(got[i].pivot_x, want[i].pivot_x);
    EXPECT_EQ(got[i].pivot_y, want[i].pivot_y);
  }
}

// Another exception type passes through and fails the test. The fallback text matches no expected
// message, so a call that wrongly succeeds is noticed too.
std::string message_of(const std::function<void()>& call) {
  try {
    call();
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "(no error)";
}

// Gives each test its own folder and builds archives in it. Paths are returned in full because the
// readers' error messages end with the path they were given.
class ArchiveFolder : public ::testing::Test {
 protected:
  std::string write(const char* name, const Bytes& bytes) {
    qm::test::write_bytes(dir_.path() / name, bytes);
    return (dir_.path() / name).string();
  }
  std::string path(const char* name) const { return (dir_.path() / name).string(); }
  // Uses the key in force at the moment of the call, so a test that changes the key must encipher
  // its file first.
  Bytes encipher(const Bytes& plain, std::string_view magic = "VRNP") const {
    return qm::test::encipher_file(plain, magic, sprite::archive_key(), kNonce);
  }

  qm::test::TempDir dir_;
};

// The test is on the last four characters in any case, dot included: .vRn alone passes, while vrn
// without a dot and a.vrnx do not.
TEST(ArchiveNames, VrnExtension) {
  struct Case {
    const char* name;
    bool vrn;
  };
  const Case cases[] = {{"a.vrn", true}, {"A.VRN", true}, {".vRn", true}, {"vrn", false},
                        {"a.vrnx", false}, {"a_vrn", false}, {"a.pak", false}, {"", false}};
  for (const auto& c : cases) EXPECT_EQ(sprite::has_vrn_extension(c.name), c.vrn) << c.name;
}

TEST_F(ArchiveFolder, PlainEncipheredAndPackedReadTheSameSprites) {
  const auto sprites = three_sprites();
  const Bytes plain = qm::test::make_plain_archive(sprites);
  // In the last element the comma operator runs the write for its effect and yields the .pak path,
  // under which no file exists.
  const std::string names[] = {
      write("plain.pak", plain),
      write("crypt.vrn", encipher(plain)),
      // Only the pack exists: opening the .pak name finds it.
      (write("packed.vrndata", encipher(plain, "VRNF")), path("packed.pak")),
  };
  for (const auto& name : names) {
    SCOPED_TRACE(name);
    for (std::size_t i = 0; i < sprites.size(); ++i) {
      // The two readers fill different halves of a record: this one gives the header and leaves
      // the image empty, while the image reader below gives the image and leaves the header
      // zeroed. Rectangles come from both.
      const auto with_header = sprite::read_archive_sprite(name, i);
      expect_same_rects(with_header.rects, sprites[i].rects);
      EXPECT_TRUE(with_header.image.empty());
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(with_header.header.data()), 20),
                "<Sprite File Header>");

      const auto with_image = sprite::read_archive_sprite_image(name, i);
      expect_same_rects(with_image.rects, sprites[i].rects);
      // No rectangles: no image is read.
      EXPECT_EQ(with_image.image, sprites[i].rects.empty() ? Bytes{} : sprites[i].image);
      EXPECT_EQ(with_image.header, decltype(with_image.header){});
    }
    const auto hd = sprite::read_archive_sprite(name, 2).header;
    // The marker sits in the sprite header right after the 20 bytes of title text: four letters,
    // the scale at byte 24 and the low byte of the frame count at 26.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(hd.data() + 20), 4), "HDSP");
    EXPECT_EQ(hd[24], 4);
    EXPECT_EQ(hd[26], 8);

    const auto index = sprite::read_archive_index(name);
    // The index keeps the name it was asked for, even when the bytes came from the pack.
    EXPECT_EQ(index.path, name);
    ASSERT_EQ(index.count, 3u);
    for (std::size_t i = 0; i < sprites.size(); ++i) {
      expect_same_rects(index.sprites[i].rects, sprites[i].rects);
      EXPECT_EQ(index.sprites[i].header, sprite::read_archive_sprite(name, i).header);
    }
  }
}

// Opening an enciphered archive already consumes 17 bytes to check the key, so a reader must seek
// rather than assume it stands at the start. A plain archive has no such check and stays at 0.
TEST_F(ArchiveFolder, OpenPositionsAfterTheCheckedText) {
  const Bytes plain = qm::test::make_plain_archive(three_sprites());
  auto enciphered = sprite::open_archive(write("a.vrn", encipher(plain)));
  EXPECT_TRUE(enciphered.enciphered);
  EXPECT_EQ(enciphered.position, 17);
  EXPECT_EQ(std::vector<std::uint8_t>(enciphered.nonce.begin(), enciphered.nonce.end()),
            std::vector<std::uint8_t>(kNonce.begin(), kNonce.end()));
  auto open_plain = sprite::open_archive(write("a.pak", plain));
  EXPECT_FALSE(open_plain.enciphered);
  EXPECT_EQ(open_plain.position, 0);
}

// One damaged file and the error it must give. The bytes are made on demand by a callback, a null
// file_name means that no file is written, and message is the part of the error before the path.
struct BrokenCase {
  const char* label;
  std::function<Bytes()> make;
  const char* file_name;
  std::string_view message;
  std::uint64_t index = 0;
};

TEST_F(ArchiveFolder, DamagedArchivesFailWithTheirMessage) {
  qm::test::ArchiveLayout layout;
  const Bytes good = qm::test::make_plain_archive(three_sprites(), &layout);
  // Where the first record starts. The cases below change or cut the file relative to it: the
  // rectangle count is 100 bytes in, and the image starts after 108 bytes plus 12 for each
  // rectangle.
  const std::uint32_t rec0 = layout.offsets[0];

  const BrokenCase cases[] = {
      {"missing", [] { return Bytes{}; }, nullptr, sprite::archive_errors::kOpenFailed},
      {"wrong key",
       [&] {
         sprite::ArchiveKey other = sprite::archive_key();
         // One flipped bit in the key is enough for the check on opening to fail.
         other[0] ^= 1;
         return qm::test::encipher_file(good, "VRNP", other, kNonce);
       },
       "wrong.vrn", sprite::archive_errors::kInvalidKey},
      {"plain bytes named .vrn", [&] { return good; }, "plain.VRN",
       sprite::archive_errors::kInvalidVrnHeader},
      {"enciphered but too short", [&] { return encipher(Bytes(good.begin(), good.begin() + 10)); },
       "short.vrn", sprite::archive_errors::kInvalidKey},
      {"entry past the end", [&] { return good; }, "entry.pak", sprite::archive_errors::kEntryRead,
       1000},
      {"entry at an unreachable index", [&] { return good; }, "huge.pak",
       sprite::archive_errors::kEntryRead, ~std::uint64_t{0}},
      {"rect count 1001",
       [&] {
         Bytes b = good;
         // The limit is 1000 rectangles, so this is the smallest count that is refused.
         qm::test::put_u32(b, rec0 + 100, 1001);
         return b;
       },
       "rects.pak", sprite::archive_errors::kRectCount},
      {"rects truncated",
       [&] { return Bytes(good.begin(), good.begin() + rec0 + 110); }, "cut.pak",
       sprite::archive_errors::kRectsRead},
      {"record size too small",
       [&] {
         Bytes b = good;
         // Byte 28 holds the first entry's record size. With two rectangles a record needs at
         // least 108 + 24 = 132 bytes; 131 would make the image size -1, which must be an error
         // and not wrap to a huge unsigned number.
         qm::test::put_u32(b, 28, 107 + 12 * 2);
         return b;
       },
       "small.pak", sprite::archive_errors::kImageRead},
      {"image past the end",
       [&] {
         Bytes b = good;
         // A record size close to the 32-bit maximum claims an image far beyond the end of the
         // file.
         qm::test::put_u32(b, 28, 0xFFFFFFF0u);
         return b;
       },
       "bigimage.pak", sprite::archive_errors::kImageRead},
      {"image truncated", [&] { return Bytes(good.begin(), good.begin() + rec0 + 108 + 24 + 5); },
       "cutimage.pak", sprite::archive_errors::kImageRead},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // The path is part of the expected message, so the missing file needs a name as well.
    const std::string name = c.file_name ? write(c.file_name, c.make()) : path("absent.pak");
    EXPECT_EQ(message_of([&] { sprite::read_archive_sprite_image(name, c.index); }),
              std::string(c.message) + name);
  }
  // A folder under an archive's name is no archive.
  std::filesystem::create_directories(dir_.path() / "folder.pak");
  EXPECT_EQ(message_of([&] { sprite::read_archive_index(path("folder.pak")); }),
            std::string(sprite::archive_errors::kOpenFailed) + path("folder.pak"));
}

// The accepted side of the limits: a full 1000 rectangles, an image of no bytes, and a record cut
// before its rectangle count. Each is read both by entry and through the index where the two could
// differ.
TEST_F(ArchiveFolder, EdgeSizesThatStillRead) {
  std::vector<TestSprite> sprites(1);
  sprites[0].rects.resize(1000);
  const Bytes with_1000 = qm::test::make_plain_archive(sprites);
  EXPECT_EQ(sprite::read_archive_sprite(write("thousand.pak", with_1000), 0).rects.size(), 1000u);
  EXPECT_EQ(sprite::read_archive_index(path("thousand.pak")).sprites[0].rects.size(), 1000u);

  // An image of exactly zero bytes: no error.
  sprites[0].rects.resize(2);
  const auto empty_image = sprite::read_archive_sprite_image(
      write("noimage.pak", qm::test::make_plain_archive(sprites)), 0);
  EXPECT_EQ(empty_image.rects.size(), 2u);
  EXPECT_TRUE(empty_image.image.empty());

  // Header block and count cut off: an empty sprite, not an error.
  qm::test::ArchiveLayout layout;
  const Bytes good = qm::test::make_plain_archive(three_sprites(), &layout);
  // Keeps 50 bytes of the third record, half of its 100-byte header. A cut this early counts as no
  // rectangles, while a cut inside the rectangles themselves is an error in the damaged cases.
  const Bytes cut(good.begin(), good.begin() + layout.offsets[2] + 50);
  const auto truncated = sprite::read_archive_sprite(write("cut.pak", cut), 2);
  EXPECT_TRUE(truncated.rects.empty());
  EXPECT_EQ(sprite::read_archive_index(path("cut.pak")).sprites[2].rects.size(), 0u);
}

// The index reads all records up front, so one bad record anywhere fails the whole archive, here
// with a rectangle count in the second. The sprite count at byte 20 must lie between 1 and 1500.
TEST_F(ArchiveFolder, IndexRejectsBadCountsAndTables) {
  qm::test::ArchiveLayout layout;
  const Bytes good = qm::test::make_plain_archive(three_sprites(), &layout);
  struct Case {
    const char* label;
    Bytes bytes;
    std::string_view message;
  };
  Bytes zero = good;
  qm::test::put_u32(zero, 20, 0);
  Bytes over = good;
  qm::test::put_u32(over, 20, 1501);
  Bytes rects = good;
  qm::test::put_u32(rects, layout.offsets[1] + 100, 1001);
  // The table starts at byte 24 and takes 8 bytes per entry, so three entries end at 48; 30 bytes
  // stop inside the first.
  Bytes table_cut(good.begin(), good.begin() + 30);
  // Two of the four bytes of the sprite count remain. An unreadable count gives the same error as
  // one out of range.
  Bytes no_count(good.begin(), good.begin() + 22);
  Bytes rects_cut(good.begin(), good.begin() + layout.offsets[0] + 110);
  const Case cases[] = {
      {"count 0", zero, sprite::archive_errors::kSpriteCount},
      {"count 1501", over, sprite::archive_errors::kSpriteCount},
      {"count unreadable", no_count, sprite::archive_errors::kSpriteCount},
      {"entry table cut", table_cut, sprite::archive_errors::kEntriesRead},
      {"rect count 1001", rects, sprite::archive_errors::kRectCount},
      {"rects cut", rects_cut, sprite::archive_errors::kRectsRead},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Each case gets its own file name, so no case can see what an earlier one left behind.
    const std::string name = "bad" + std::to_string(n++) + ".pak";
    const std::string full = write(name.c_str(), c.bytes);
    EXPECT_EQ(message_of([&] { sprite::read_archive_index(full); }), std::string(c.message) + full);
    // The enciphered twin fails the same way.
    const std::string vrn = write((name + ".vrn").c_str(), encipher(c.bytes));
    EXPECT_EQ(message_of([&] { sprite::read_archive_index(vrn); }), std::string(c.message) + vrn);
  }
}

// 1500 sprites is the accepted side of the limit that 1501 breaks.
TEST_F(ArchiveFolder, IndexTakesTheLargestArchive) {
  std::vector<TestSprite> sprites(1500);
  for (auto& s : sprites) s.rects = {{1, 1, 1, 1, 0, 0}};
  const auto index = sprite::read_archive_index(write("full.pak", qm::test::make_plain_archive(sprites)));
  EXPECT_EQ(index.count, 1500u);
  EXPECT_EQ(index.entries.size(), 1500u);
}

TEST_F(ArchiveFolder, KeepsEachArchiveOpenOnce) {
  // The set of kept archives belongs to the process and other tests may have added to it, so
  // growth is measured from here.
  const std::size_t before = sprite::kept_open_archive_count();
  const std::string name = write("kept.pak", qm::test::make_plain_archive(three_sprites()));
  sprite::keep_archive_open(name);
  sprite::keep_archive_open(name);
  EXPECT_EQ(sprite::kept_open_archive_count(), before + 1);
  // A missing file is neither counted nor reported by an exception.
  sprite::keep_archive_open(path("not_there.pak"));
  EXPECT_EQ(sprite::kept_open_archive_count(), before + 1);
}

}  // namespace

namespace {

// What one read gives, as text, so reads under two strategies compare whole.
std::string outcome_of(const std::function<std::string()>& read) {
  // The prefix keeps a failure apart from a result, so two strategies agree only if both succeed
  // alike or fail with the same message.
  try {
    return read();
  } catch (const std::runtime_error& e) {
    return std::string("error: ") + e.what();
  }
}

std::string describe(const sprite::ArchiveSpriteRecord& record) {
  // Built from iterators, so zero bytes in the header or image stay in the text instead of ending
  // it.
  std::string text(record.header.begin(), record.header.end());
  for (const auto& r : record.rects) {
    text += "|" + std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.width) +
            "," + std::to_string(r.height) + "," + std::to_string(r.pivot_x) + "," +
            std::to_string(r.pivot_y);
  }
  text += "|image:" + std::string(record.image.begin(), record.image.end());
  return text;
}

// Everything the readers say about one archive: the index and entries 0..3.
std::string read_everything(const std::string& name) {
  // Held contents would keep the strategy they were opened with. Forgetting them first makes the
  // read limit now in force apply.
  sprite::forget_open_archive_contents();
  std::string all = outcome_of([&] {
    const auto index = sprite::read_archive_index(name);
    std::string text = std::to_string(index.count);
    for (const auto& record : index.sprites) text += "#" + describe(record);
    return text;
  });
  // The intact archive has entries 0 to 2, so index 3 adds the failure past the end to the
  // comparison.
  for (std::uint64_t i = 0; i < 4; ++i) {
    all += "\n" + outcome_of([&] { return describe(sprite::read_archive_sprite(name, i)); });
    all += "\n" + outcome_of([&] { return describe(sprite::read_archive_sprite_image(name, i)); });
    all += "\n" + outcome_of([&] {
      const auto view = sprite::view_archive_sprite_image(name, i);
      // Copied out while the view is alive, since its image pointer may refer to storage that the
      // view holds.
      return std::string(view.image, view.image + view.image_size);
    });
  }
  return all;
}

// Adds the clean-up for tests that touch the process-wide read limit, key and held contents. Left
// as they were, a changed key or a small limit would alter later tests that have nothing to do
// with them.
class ArchiveContents : public ArchiveFolder {
 protected:
  void TearDown() override {
    sprite::set_archive_whole_read_limit(0);
    sprite::reset_archive_key();
    sprite::forget_open_archive_contents();
  }
};

// Reads every variant in all three forms, first whole and then piece by piece, and demands the
// same text. A damaged archive must therefore fail with the same message whichever way it is read.
TEST_F(ArchiveContents, OnDemandReadsAgreeWithWholeReads) {
  qm::test::ArchiveLayout layout;
  const Bytes good = qm::test::make_plain_archive(three_sprites(), &layout);
  const std::uint32_t rec0 = layout.offsets[0];
  Bytes rect_count = good;
  qm::test::put_u32(rect_count, rec0 + 100, 1001);
  Bytes small_record = good;
  qm::test::put_u32(small_record, 28, 107 + 12 * 2);
  Bytes huge_image = good;
  qm::test::put_u32(huge_image, 28, 0xFFFFFFF0u);
  Bytes lying_offset = good;
  // Byte 32 is the offset of the second entry, which now points far past the end of the file. The
  // first entry stays good.
  qm::test::put_u32(lying_offset, 32, 0xFFFFFF00u);
  const Bytes variants[] = {
      good,
      rect_count,
      small_record,
      huge_image,
      lying_offset,
      Bytes(good.begin(), good.begin() + rec0 + 110),
      Bytes(good.begin(), good.begin() + rec0 + 108 + 24 + 5),
      Bytes(good.begin(), good.begin() + layout.offsets[2] + 50),
      Bytes(good.begin(), good.begin() + 22),
      Bytes{},
  };
  int n = 0;
  for (const Bytes& bytes : variants) {
    SCOPED_TRACE(n);
    const std::string base = "v" + std::to_string(n++);
    const std::string names[] = {
        write((base + ".pak").c_str(), bytes),
        write((base + ".vrn").c_str(), encipher(bytes)),
        (write((base + "p.vrndata").c_str(), encipher(bytes, "VRNF")), path((base + "p.pak").c_str())),
    };
    for (const auto& name : names) {
      SCOPED_TRACE(name);
      // Zero lets archives of this size be read whole; the limit of 16 bytes below forces reads on
      // demand.
      sprite::set_archive_whole_read_limit(0);
      const std::string whole = read_everything(name);
      sprite::set_archive_whole_read_limit(16);
      EXPECT_EQ(read_everything(name), whole);
      // n has already been raised, so 1 means the intact first variant. This proves that the small
      // limit really changed the strategy; without it both passes could be whole reads and agree
      // trivially.
      if (n == 1) {
        EXPECT_FALSE(sprite::open_archive_content(name)->in_memory());
      }
    }
  }
}

TEST_F(ArchiveContents, EachArchiveIsReadOnceWhateverItsName) {
  const auto sprites = three_sprites();
  const std::string name = write("once.pak", qm::test::make_plain_archive(sprites));
  sprite::forget_open_archive_contents();
  // The tests below compare this handle itself, not the bytes: an equal handle means that the same
  // held content was returned.
  const auto first = sprite::open_archive_content(name);
  // The same file through another spelling of its path.
  const std::string other = (dir_.path() / "." / "once.pak").string();
  EXPECT_EQ(sprite::open_archive_content(other), first);
  EXPECT_EQ(sprite::read_archive_sprite_image(other, 2).image, sprites[2].image);
  EXPECT_EQ(sprite::open_archive_content_count(), 1u);
  // What the view shows is what the copy holds, seen where the archive is.
  const auto view = sprite::view_archive_sprite_image(first, name, 0);
  EXPECT_EQ(Bytes(view.image, view.image + view.image_size), sprites[0].image);
  EXPECT_EQ(view.content, first);
  // An empty copy means that the image pointer refers straight into the held content.
  EXPECT_TRUE(view.copy.empty());
  EXPECT_EQ(sprite::read_archive_index(*first, name).count, 3u);
}

// Held contents may be reused only while file and key are unchanged. Each step below makes the
// held content stale in a different way, then reads under the same name.
TEST_F(ArchiveContents, ChangedFilesAndKeysAreReadAgain) {
  auto sprites = three_sprites();
  const std::string name = write("changing.vrn", encipher(qm::test::make_plain_archive(sprites)));
  sprite::forget_open_archive_contents();
  EXPECT_EQ(sprite::read_archive_sprite_image(name, 0).image, sprites[0].image);

  // Rewritten in place with other content and another length.
  sprites[0].image = qm::test::make_image_bytes(777, 9);
  // The first image grows from 300 to 777 bytes, so the file's length changes along with its
  // content.
  write("changing.vrn", encipher(qm::test::make_plain_archive(sprites)));
  EXPECT_EQ(sprite::read_archive_sprite_image(name, 0).image, sprites[0].image);

  // Replaced by another file under the same name.
  sprites[0].image = qm::test::make_image_bytes(123, 4);
  // Written under another name first, so that the rename puts a different file in place instead of
  // changing the old one.
  const std::string fresh = write("fresh.vrn", encipher(qm::test::make_plain_archive(sprites)));
  std::filesystem::rename(fresh, name);
  EXPECT_EQ(sprite::read_archive_sprite_image(name, 0).image, sprites[0].image);

  // Another key in force: what was deciphered under the old one is not used.
  sprite::ArchiveKey other = sprite::archive_key();
  other[5] ^= 0x40;
  sprite::set_archive_key(other);
  // The file is intact; it fails because it was enciphered under the key that was in force before.
  EXPECT_EQ(message_of([&] { sprite::read_archive_sprite_image(name, 0); }),
            std::string(sprite::archive_errors::kInvalidKey) + name);
  sprite::reset_archive_key();
  EXPECT_EQ(sprite::read_archive_sprite_image(name, 0).image, sprites[0].image);
}

// A hard link gives one file two names, so both lead to the same held content. The .vrn name must
// still be refused for plain bytes although the content is already open, and that refusal must not
// spoil later reads through the .pak name.
TEST_F(ArchiveContents, ANameDecidesTheVrnCheckNotTheSharedContent) {
  const Bytes plain = qm::test::make_plain_archive(three_sprites());
  const std::string pak = write("twin.pak", plain);
  const std::string vrn = path("twin.vrn");
  std::filesystem::create_hard_link(pak, vrn);
  sprite::forget_open_archive_contents();
  EXPECT_EQ(sprite::read_archive_index(pak).count, 3u);
  EXPECT_EQ(message_of([&] { sprite::read_archive_index(vrn); }),
            std::string(sprite::archive_errors::kInvalidVrnHeader) + vrn);
  EXPECT_EQ(sprite::read_archive_index(pak).count, 3u);
}

// Past a megabyte the whole read is deciphered in pieces on several threads.
TEST_F(ArchiveContents, LargeEncipheredArchiveReadsWholeAsItsPlainBytes) {
  std::vector<TestSprite> sprites(21);
  for (std::size_t i = 0; i < sprites.size(); ++i) {
    sprites[i].rects = {{1, 2, 3, 4, 5, 6}};
    // Each image is 7 bytes longer than the one before, so the records do not all start at the
    // same alignment.
    sprites[i].image = qm::test::make_image_bytes(65536 + 7 * i, static_cast<std::uint8_t>(i));
  }
  const Bytes plain = qm::test::make_plain_archive(sprites);
  // Guards the test's own purpose: 21 images of at least 65536 bytes come to 1376256, above the
  // limit of 1048640. A smaller file would pass without using the threads.
  ASSERT_GT(plain.size(), 1024u * 1024u + 64u);
  const std::string name = write("large.vrn", encipher(plain));
  sprite::forget_open_archive_contents();
  const auto content = sprite::open_archive_content(name);
  ASSERT_TRUE(content);
  ASSERT_TRUE(content->in_memory());
  ASSERT_EQ(content->size(), static_cast<std::int64_t>(plain.size()));
  const std::uint8_t* bytes = content->view(0, plain.size());
  ASSERT_NE(bytes, nullptr);
  EXPECT_TRUE(std::equal(plain.begin(), plain.end(), bytes));
  for (std::size_t i = 0; i < sprites.size(); ++i) {
    EXPECT_EQ(sprite::read_archive_sprite_image(name, i).image, sprites[i].image) << i;
  }
}

// Whole reads go in slices deciphered while the next is read: files that end
// just before, on and after a slice edge, or mid-way into a later slice.
TEST_F(ArchiveContents, FilesAroundTheReadSliceReadAsTheirPlainBytes) {
  const auto sprites = three_sprites();
  const Bytes records = qm::test::make_plain_archive(sprites);
  constexpr std::size_t kSlice = sprite::kArchiveReadSlice;
  const std::size_t file_sizes[] = {kSlice - 1, kSlice, kSlice + 1, 2 * kSlice + 17};
  for (const std::size_t file_size : file_sizes) {
    for (const bool enciphered : {true, false}) {
      SCOPED_TRACE(std::to_string(file_size) + (enciphered ? " enciphered" : " plain"));
      // Bytes after the records are never looked at by the readers.
      Bytes plain = records;
      // Enciphering adds 32 bytes to the file. They are taken off here so that the file on disk,
      // not its content, ends at the chosen distance from the slice edge.
      const std::size_t content_size = file_size - (enciphered ? 32 : 0);
      plain.resize(content_size);
      for (std::size_t i = records.size(); i < plain.size(); ++i) {
        // The product alone repeats every 256 bytes. The shifted term adds one for each 2048, so
        // bytes that far apart differ and a misplaced block shows.
        plain[i] = static_cast<std::uint8_t>(i * 131 + (i >> 11));
      }
      const Bytes file = enciphered ? encipher(plain) : plain;
      ASSERT_EQ(file.size(), file_size);
      const std::string name = write(enciphered ? "slices.vrn" : "slices.pak", file);
      // The loop reuses two file names, so held contents are dropped before each open.
      sprite::forget_open_archive_contents();
      const auto content = sprite::open_archive_content(name);
      ASSERT_TRUE(content);
      ASSERT_TRUE(content->in_memory());
      EXPECT_EQ(content->enciphered(), enciphered);
      ASSERT_EQ(content->size(), static_cast<std::int64_t>(content_size));
      const std::uint8_t* bytes = content->view(0, plain.size());
      ASSERT_NE(bytes, nullptr);
      // Reports the offset of the first wrong byte, which tells whether a failure lies at a slice
      // edge.
      const auto mismatch = std::mismatch(plain.begin(), plain.end(), bytes);
      EXPECT_EQ(mismatch.first, plain.end()) << "first difference at "
                                             << (mismatch.first - plain.begin());
      EXPECT_EQ(sprite::read_archive_sprite_image(name, 2).image, sprites[2].image);
    }
  }
}

TEST_F(ArchiveContents, WrongKeyOnASlicedReadStillFails) {
  Bytes plain = qm::test::make_plain_archive(three_sprites());
  // Long enough for three slices, so the key check has to stop a read that would go on past the
  // first.
  plain.resize(2 * sprite::kArchiveReadSlice + 17, 0x5a);
  const std::string name = write("sliced.vrn", encipher(plain));
  sprite::ArchiveKey other = sprite::archive_key();
  other[3] ^= 0x11;
  sprite::set_archive_key(other);
  sprite::forget_open_archive_contents();
  EXPECT_EQ(message_of([&] { sprite::open_archive_content(name); }),
            std::string(sprite::archive_errors::kInvalidKey) + name);
  sprite::reset_archive_key();
  // The failed open must leave nothing behind that a read under the right key would pick up.
  EXPECT_EQ(sprite::read_archive_sprite_image(name, 0).image, three_sprites()[0].image);
}

// Several threads ask for the same archive while it is not yet held. They must all get correct
// bytes, and one content must remain at the end.
TEST_F(ArchiveContents, ReadersOnManyThreadsSeeTheSameBytes) {
  std::vector<TestSprite> sprites(40);
  for (std::size_t i = 0; i < sprites.size(); ++i) {
    sprites[i].rects = {{1, 2, 3, 4, 5, 6}};
    sprites[i].image = qm::test::make_image_bytes(2000 + i, static_cast<std::uint8_t>(i));
  }
  const std::string name = write("shared.vrn", encipher(qm::test::make_plain_archive(sprites)));
  sprite::forget_open_archive_contents();
  std::atomic<int> mismatches{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (std::size_t i = 0; i < sprites.size(); ++i) {
        // Each thread starts ten sprites further on and wraps at 40, so at any step they tend to
        // want different entries: thread 3 at step 15 reads (15 + 30) % 40 = 5.
        const std::size_t k = (i + static_cast<std::size_t>(t) * 10) % sprites.size();
        // Threads add to an atomic counter, and the result is checked once after all have been
        // joined.
        if (sprite::read_archive_sprite_image(name, k).image != sprites[k].image) ++mismatches;
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(mismatches.load(), 0);
  EXPECT_EQ(sprite::open_archive_content_count(), 1u);
}

}  // namespace
