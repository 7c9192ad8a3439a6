// How the sound engine opens game files by name: a handle over the game's
// data-file reader (plain files and data packs alike) with its own cursor,
// and the callbacks with their result codes that the streams and decoders
// go through.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace platform::audio {
class ByteReader;
}

namespace qm::client::audio_files {

// The codes the callbacks answer.
enum Result : int {
  kSuccess = 0,
  kInvalidArgs = -2,
  kDoesNotExist = -7,
  kAtEnd = -17,
  kNotImplemented = -29,
};

enum OpenMode : std::uint32_t { kRead = 1u, kWrite = 2u };
enum class Origin { kStart, kCurrent, kEnd };

// Random access to one file's plain content by logical offset; the game's
// DataFile behind it in the client, a fake in tests.
class FileSource {
 public:
  virtual ~FileSource() = default;
  virtual std::int64_t size() const = 0;
  // Bytes read at `offset`, never past the logical end.
  virtual std::uint64_t read_at(std::uint64_t offset, std::uint8_t* buffer, std::uint64_t length) = 0;
};

struct FileHandle {
  std::unique_ptr<FileSource> file;
  std::int64_t cursor = 0;
};

// Opens a game data file (layout and data-pack header handled by the file).
std::unique_ptr<FileSource> open_data_file(const std::wstring& path);

int on_open(const char* path, std::uint32_t mode, FileHandle** out);
int on_open_w(const wchar_t* path, std::uint32_t mode, FileHandle** out);
int on_close(FileHandle* handle);
int on_read(FileHandle* handle, void* buffer, std::size_t count, std::size_t* read);
int on_write(FileHandle* handle, const void* buffer, std::size_t count, std::size_t* written);
int on_seek(FileHandle* handle, std::int64_t offset, Origin origin);
int on_tell(FileHandle* handle, std::int64_t* cursor);
int on_info(FileHandle* handle, std::int64_t* size);

// A reader for the engine's decoder and streams over a handle opened by
// on_open; null when the file does not open.
std::unique_ptr<platform::audio::ByteReader> open_reader(const std::string& path);
std::unique_ptr<platform::audio::ByteReader> reader_over(FileHandle* handle);

}  // namespace qm::client::audio_files
