// The sound engine's file callbacks over a fake file: the result code of
// every call, the cursor rules, and the reader the streams use.
#include "client/media/audio_files.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "platform/audio.h"
#include "tests/support/sound_archive_writer.h"
#include "tests/support/temp_dir.h"

namespace {

namespace af = qm::client::audio_files;

// An in-memory file that is read by absolute offset and keeps no position of its own. The cursor
// lives in the FileHandle, so every cursor movement the tests see is the work of the callbacks.
class FakeFile final : public af::FileSource {
 public:
  explicit FakeFile(std::string bytes) : bytes_(std::move(bytes)) {}
  std::int64_t size() const override { return static_cast<std::int64_t>(bytes_.size()); }
  std::uint64_t read_at(std::uint64_t offset, std::uint8_t* buffer, std::uint64_t length) override {
    // This check must come first: the subtraction below is unsigned and would wrap to a huge
    // length for an offset beyond the end.
    if (offset >= bytes_.size()) return 0;
    // A read that crosses the end is shortened. With ten bytes, offset 7 and length 8, three bytes
    // are copied.
    const std::uint64_t n = std::min<std::uint64_t>(length, bytes_.size() - offset);
    std::memcpy(buffer, bytes_.data() + offset, n);
    return n;
  }

 private:
  std::string bytes_;
};

// The handle owns its file and starts with the cursor at 0. The raw pointer is the caller's to
// pass on, either to on_close or to reader_over.
af::FileHandle* fake_handle(const std::string& bytes) {
  return new af::FileHandle{std::make_unique<FakeFile>(bytes), 0};
}

TEST(AudioFileCallbacks, EachCallAnswersItsCode) {
  af::FileHandle* h = fake_handle("0123456789");
  char buf[16] = {};
  std::size_t n = 99;
  std::int64_t v = -1;
  // The inner lambda copies its captures because the offset and origin are parameters of the outer
  // one and are gone by the time the step runs.
  auto seek = [&](std::int64_t off, af::Origin o) { return [=] { return af::on_seek(h, off, o); }; };
  // The count is copied for the same reason, while the buffer and byte count are captured by
  // reference, as the callback writes into them.
  auto read = [&](std::size_t count) { return [=, &buf, &n] { return af::on_read(h, buf, count, &n); }; };
  struct Step {
    const char* what;
    std::function<int()> call;
    int expected;
    std::int64_t cursor_after;
  };
  // The table only builds the calls; the loop makes them, in order, on one handle. Each step
  // therefore starts where the last one left the cursor: 4, then 4 + 3 = 7, then a read of 8 that
  // finds three bytes and stops at 10. Adding INT64_MAX to 50 would overflow, so that seek must be
  // refused. Reordering rows changes the expected cursors.
  const Step steps[] = {
      {"read 4", read(4), af::kSuccess, 4},
      {"seek +3 from current", seek(3, af::Origin::kCurrent), af::kSuccess, 7},
      {"read past the end stops at it", read(8), af::kSuccess, 10},
      {"read at the end", read(4), af::kAtEnd, 10},
      {"read 0 at the end", read(0), af::kSuccess, 10},
      {"seek -1 from start", seek(-1, af::Origin::kStart), af::kInvalidArgs, 10},
      {"seek -11 from end", seek(-11, af::Origin::kEnd), af::kInvalidArgs, 10},
      {"seek -2 from end", seek(-2, af::Origin::kEnd), af::kSuccess, 8},
      {"seek past the end", seek(50, af::Origin::kStart), af::kSuccess, 50},
      {"read past the end", read(2), af::kAtEnd, 50},
      {"seek huge from current", seek(INT64_MAX, af::Origin::kCurrent), af::kInvalidArgs, 50},
      {"seek 0 from start", seek(0, af::Origin::kStart), af::kSuccess, 0},
      {"write", [&] { return af::on_write(h, buf, 4, &n); }, af::kNotImplemented, 0},
      {"info", [&] { return af::on_info(h, &v); }, af::kSuccess, 0},
  };
  for (const Step& s : steps) {
    EXPECT_EQ(s.call(), s.expected) << s.what;
    std::int64_t cursor = -1;
    EXPECT_EQ(af::on_tell(h, &cursor), af::kSuccess);
    // Checked after refused calls as well, since a call that fails must leave the cursor where it
    // was.
    EXPECT_EQ(cursor, s.cursor_after) << s.what;
  }
  // The last step filled this in while the cursor stood at 0, so the size does not depend on the
  // position.
  EXPECT_EQ(v, 10) << "info: the logical size";
  EXPECT_EQ(af::on_close(h), af::kSuccess);
}

TEST(AudioFileCallbacks, ReadsReportTheirBytesAndMoveTheCursor) {
  af::FileHandle* h = fake_handle("abcdefgh");
  char buf[8] = {};
  std::size_t n = 0;
  std::int64_t at = 0;
  struct Case {
    std::int64_t seek_to;
    std::size_t count;
    int code;
    std::size_t got;
    const char* bytes;
    std::int64_t cursor;
  };
  // Each row seeks first, so rows do not depend on one another. Asking for 5 bytes at 6 gives only
  // "gh" and still succeeds; the end is reported only when bytes were wanted and none were left. A
  // cursor at 100 stays there and is not pulled back to 8.
  const Case cases[] = {
      {0, 3, af::kSuccess, 3, "abc", 3}, {6, 5, af::kSuccess, 2, "gh", 8},
      {8, 1, af::kAtEnd, 0, "", 8},      {100, 1, af::kAtEnd, 0, "", 100},
      {2, 0, af::kSuccess, 0, "", 2},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(af::on_seek(h, c.seek_to, af::Origin::kStart), af::kSuccess);
    EXPECT_EQ(af::on_read(h, buf, c.count, &n), c.code) << c.seek_to;
    EXPECT_EQ(n, c.got) << c.seek_to;
    // Only the first n bytes are compared, because the rest of the buffer may hold bytes from an
    // earlier row.
    EXPECT_EQ(std::string(buf, n), c.bytes) << c.seek_to;
    af::on_tell(h, &at);
    EXPECT_EQ(at, c.cursor) << c.seek_to;
  }
  // A cursor made negative behind the callbacks' back reads nothing.
  h->cursor = -5;
  EXPECT_EQ(af::on_read(h, buf, 4, &n), af::kAtEnd);
  EXPECT_EQ(n, 0u);
  af::on_close(h);
}

TEST(AudioFileCallbacks, OpeningAnswersItsCodes) {
  qm::test::TempDir dir;
  // Declared after the folder and so destroyed before it. The relative paths below resolve inside
  // that folder.
  qm::test::ScopedWorkingDir cwd(dir.path());
  qm::test::write_bytes(dir.path() / "music" / "a.wav", qm::test::make_wav());
  // A made-up non-null value that must never be dereferenced. It lets the null check at the end
  // prove that a failed open overwrites the caller's pointer.
  af::FileHandle* h = reinterpret_cast<af::FileHandle*>(0x1);
  struct Case {
    const char* what;
    int code;
    int expected;
    bool handle;
  };
  af::FileHandle* opened = nullptr;
  const int ok = af::on_open("music/a.wav", af::kRead, &opened);
  EXPECT_EQ(ok, af::kSuccess);
  ASSERT_NE(opened, nullptr);
  std::int64_t size = 0;
  af::on_info(opened, &size);
  EXPECT_EQ(size, static_cast<std::int64_t>(qm::test::make_wav().size()));
  af::on_close(opened);

  // The calls run while this array is being built, from top to bottom, and the loop afterwards
  // only compares the stored codes. Asking for write access is refused even though the file
  // exists, and a folder is answered like a missing file.
  const Case cases[] = {
      {"null path", af::on_open(nullptr, af::kRead, &h), af::kInvalidArgs, true},
      {"null wide path", af::on_open_w(nullptr, af::kRead, &h), af::kInvalidArgs, false},
      {"null out", af::on_open("music/a.wav", af::kRead, nullptr), af::kInvalidArgs, false},
      {"write mode", af::on_open("music/a.wav", af::kRead | af::kWrite, &h), af::kNotImplemented, false},
      {"missing", af::on_open("music/none.wav", af::kRead, &h), af::kDoesNotExist, false},
      {"a folder", af::on_open("music", af::kRead, &h), af::kDoesNotExist, false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.code, c.expected) << c.what;
  EXPECT_EQ(h, nullptr) << "a failed open leaves no handle";
  // A null handle is an argument error even when zero bytes are asked for.
  EXPECT_EQ(af::on_read(nullptr, nullptr, 0, nullptr), af::kInvalidArgs);
  EXPECT_EQ(af::on_seek(nullptr, 0, af::Origin::kStart), af::kInvalidArgs);
}

TEST(AudioFileCallbacks, TheStreamReaderGoesThroughTheCallbacks) {
  auto reader = af::reader_over(fake_handle("0123456789"));
  ASSERT_NE(reader, nullptr);
  char buf[4] = {};
  EXPECT_EQ(reader->size(), 10);
  EXPECT_EQ(reader->read(buf, 4), 4);
  EXPECT_EQ(std::string(buf, 4), "0123");
  // From 4 this would land on -16, so it is refused and the position stays at 4.
  EXPECT_FALSE(reader->seek(-20, platform::audio::SeekFrom::kCurrent));
  EXPECT_EQ(reader->tell(), 4);
  EXPECT_TRUE(reader->seek(-1, platform::audio::SeekFrom::kEnd));
  // One byte before the end, a read of 4 returns 1. The next returns 0, which is how the
  // callbacks' end code reaches a stream.
  EXPECT_EQ(reader->read(buf, 4), 1);
  EXPECT_EQ(reader->read(buf, 4), 0);
  // A path that cannot be opened gives no reader at all, so callers have to test for null.
  EXPECT_EQ(af::open_reader("music/none.wav"), nullptr);
}

}  // namespace
