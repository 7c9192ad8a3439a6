// The sound engine's file access over the game's data files. Streams read
// on the engine's own threads; each handle serves one stream, so nothing here
// is shared between threads.
#include "client/media/audio_files.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "client/assets/data_file.h"
#include "platform/audio.h"

namespace qm::client::audio_files {

namespace {

// Adapts the game's data files to the audio platform's byte reader. on_open converts a narrow
// path, then on_open_w builds a FileHandle that pairs a FileSource with a cursor. The read, seek
// and tell callbacks work on that cursor, while the source itself is addressed only by absolute
// offset. HandleReader turns those callbacks back into the reader interface, and open_reader
// chains the whole path from name to reader.
class DataFileSource final : public FileSource {
 public:
  bool open(const std::filesystem::path& path) { return file_.open(path); }
  std::int64_t size() const override { return file_.size; }
  std::uint64_t read_at(std::uint64_t offset, std::uint8_t* buffer, std::uint64_t length) override {
    return file_.read_at(offset, buffer, length);
  }

 private:
  qm::shared::data::DataFile file_;
};

// Takes over the handle it is given and closes it on destruction, so the caller must not close it
// as well. Copying is deleted because two readers over one handle would delete it twice.
class HandleReader final : public platform::audio::ByteReader {
 public:
  explicit HandleReader(FileHandle* handle) : handle_(handle) {}
  ~HandleReader() override { on_close(handle_); }
  HandleReader(const HandleReader&) = delete;
  HandleReader& operator=(const HandleReader&) = delete;

  std::int64_t size() const override {
    std::int64_t n = 0;
    on_info(handle_, &n);
    return n;
  }
  // The result code is dropped: end of data and a refused read both come back as 0 bytes.
  std::int64_t read(void* buffer, std::int64_t count) override {
    if (count <= 0) return 0;
    std::size_t got = 0;
    on_read(handle_, buffer, static_cast<std::size_t>(count), &got);
    return static_cast<std::int64_t>(got);
  }
  bool seek(std::int64_t offset, platform::audio::SeekFrom from) override {
    const Origin origin = from == platform::audio::SeekFrom::kStart     ? Origin::kStart
                          : from == platform::audio::SeekFrom::kCurrent ? Origin::kCurrent
                                                                        : Origin::kEnd;
    return on_seek(handle_, offset, origin) == kSuccess;
  }
  std::int64_t tell() const override {
    std::int64_t at = 0;
    on_tell(handle_, &at);
    return at;
  }

 private:
  FileHandle* handle_;
};

}  // namespace

std::unique_ptr<FileSource> open_data_file(const std::wstring& path) {
  auto source = std::make_unique<DataFileSource>();
  if (!source->open(std::filesystem::path(path))) return nullptr;
  return source;
}

int on_open(const char* path, std::uint32_t mode, FileHandle** out) {
  // mbstowcs must not be given a null source, so this is tested before measuring.
  if (path == nullptr) return kInvalidArgs;
  // The process's narrow code page, as every other file name of the client.
  const std::size_t needed = std::mbstowcs(nullptr, path, 0);
  // A name that is not valid in the current locale cannot match a file, so it is reported as
  // missing.
  if (needed == static_cast<std::size_t>(-1)) {
    if (out != nullptr) *out = nullptr;
    return kDoesNotExist;
  }
  std::wstring wide(needed, L'\0');
  std::mbstowcs(wide.data(), path, needed + 1);
  return on_open_w(wide.c_str(), mode, out);
}

int on_open_w(const wchar_t* path, std::uint32_t mode, FileHandle** out) {
  if (out == nullptr) return kInvalidArgs;
  *out = nullptr;
  if (path == nullptr) return kInvalidArgs;
  // Tests the write bit alone, so kRead | kWrite (3) is refused too.
  if ((mode & kWrite) != 0) return kNotImplemented;
  std::unique_ptr<FileSource> file = open_data_file(path);
  if (!file) return kDoesNotExist;
  *out = new FileHandle{std::move(file), 0};
  return kSuccess;
}

int on_close(FileHandle* handle) {
  delete handle;
  return kSuccess;
}

int on_read(FileHandle* handle, void* buffer, std::size_t count, std::size_t* read) {
  if (read != nullptr) *read = 0;
  if (handle == nullptr || !handle->file || (buffer == nullptr && count > 0)) return kInvalidArgs;
  std::uint64_t got = 0;
  // The test keeps a negative cursor from becoming a huge unsigned offset.
  if (handle->cursor >= 0 && count > 0) {
    got = handle->file->read_at(static_cast<std::uint64_t>(handle->cursor), static_cast<std::uint8_t*>(buffer),
                                count);
    handle->cursor += static_cast<std::int64_t>(got);
  }
  if (read != nullptr) *read = static_cast<std::size_t>(got);
  // A short read is still a success. With 100 bytes and the cursor at 90, asking for 32 gives 10
  // and kSuccess; the next call gives 0 and kAtEnd. Asking for 0 bytes is never the end.
  return got == 0 && count > 0 ? kAtEnd : kSuccess;
}

int on_write(FileHandle*, const void*, std::size_t, std::size_t* written) {
  if (written != nullptr) *written = 0;
  return kNotImplemented;
}

// Resolves the origin to a base and adds the signed offset: kEnd with -20 on a 100-byte file lands
// on 80. Positions past the end are accepted, and a later read there finds no bytes.
int on_seek(FileHandle* handle, std::int64_t offset, Origin origin) {
  if (handle == nullptr || !handle->file) return kInvalidArgs;
  const std::int64_t base = origin == Origin::kStart     ? 0
                            : origin == Origin::kCurrent ? handle->cursor
                                                         : handle->file->size();
  // Overflow counts as a bad position, like a negative one.
  std::int64_t target = 0;
  // Returns before the cursor is written, so a refused seek leaves the old position.
  if (__builtin_add_overflow(base, offset, &target) || target < 0) return kInvalidArgs;
  handle->cursor = target;
  return kSuccess;
}

int on_tell(FileHandle* handle, std::int64_t* cursor) {
  if (handle == nullptr || cursor == nullptr) return kInvalidArgs;
  *cursor = handle->cursor;
  return kSuccess;
}

int on_info(FileHandle* handle, std::int64_t* size) {
  if (handle == nullptr || !handle->file || size == nullptr) return kInvalidArgs;
  *size = handle->file->size();
  return kSuccess;
}

std::unique_ptr<platform::audio::ByteReader> reader_over(FileHandle* handle) {
  if (handle == nullptr) return nullptr;
  return std::make_unique<HandleReader>(handle);
}

// The handle passes straight to the reader, which closes it when destroyed.
std::unique_ptr<platform::audio::ByteReader> open_reader(const std::string& path) {
  FileHandle* handle = nullptr;
  if (on_open(path.c_str(), kRead, &handle) != kSuccess) return nullptr;
  return reader_over(handle);
}

}  // namespace qm::client::audio_files
