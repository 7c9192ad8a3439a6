// Sprite archives: ".pak" (plain), ".vrn" (enciphered, magic "VRNP") and data
// packs standing in for a ".pak" (magic "VRNF"), and the single-sprite readers.
// Failures throw std::runtime_error: a fixed message followed by the archive name.
#pragma once

#include <array>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "client/assets/frame_rect.h"

namespace qm::shared::sprite {

inline constexpr std::size_t kSpriteHeaderSize = 100;
inline constexpr std::uint32_t kMaxArchiveSprites = 1500;
inline constexpr std::uint32_t kMaxFrameRects = 1000;

struct ArchiveSpriteRecord {
  std::array<std::uint8_t, kSpriteHeaderSize> header{};
  std::vector<FrameRect> rects;
  std::vector<std::uint8_t> image;
};

// An open archive: reads go through `read`, which addresses keystream
// positions and deciphers what it read.
class ArchiveStream {
 public:
  ArchiveStream() = default;
  ArchiveStream(ArchiveStream&&) = default;
  ArchiveStream& operator=(ArchiveStream&&) = default;

  // Reads `length` bytes at keystream position `position`; false on a short
  // or failed read. The position advances by `length` either way.
  bool read_at(std::int64_t position, void* out, std::size_t length);
  // The same at the current position.
  bool read(void* out, std::size_t length);

  std::ifstream file;
  bool enciphered = false;
  std::int64_t position = 0;
  std::array<std::uint8_t, 12> nonce{};
  // Bytes behind the header (the whole file when plain).
  std::int64_t content_size = 0;
  // File offset the stream stands at, -1 when unknown; a read that starts
  // there needs no seek, which would throw the stream's buffer away.
  std::int64_t file_cursor = -1;
};

// The messages the readers throw, each followed by the archive name.
namespace archive_errors {
inline constexpr std::string_view kOpenFailed = "Failed to open PAK file: ";
inline constexpr std::string_view kInvalidKey = "Invalid VRN key: ";
inline constexpr std::string_view kInvalidVrnHeader = "Invalid VRN header: ";
inline constexpr std::string_view kEntryRead = "Failed to read sprite entry from: ";
inline constexpr std::string_view kRectCount = "Invalid rect count in: ";
inline constexpr std::string_view kRectsRead = "Failed to read sprite rectangles from: ";
inline constexpr std::string_view kImageRead = "Failed to read image data from: ";
inline constexpr std::string_view kSpriteCount = "Invalid sprite count in: ";
inline constexpr std::string_view kEntriesRead = "Failed to read sprite entries from: ";
}  // namespace archive_errors

// The name when that file exists, else its data-pack variant when that
// exists, else the name.
std::string resolve_archive_path(const std::string& name);

// Opens an archive positioned at keystream position 0 (plain) or 17
// (enciphered, after its checked "<Pak file header>").
ArchiveStream open_archive(const std::string& name);

// At least 4 characters ending in ".vrn", letters in any ASCII case.
bool has_vrn_extension(std::string_view name);

// The deciphered content of one archive file (keystream positions 0..size),
// shared by every reader of that file. Files up to the whole-read limit are
// read with one read and deciphered once; larger ones are read on demand.
// Immutable once made, so any thread may read it.
class ArchiveContent {
 public:
  ~ArchiveContent();
  ArchiveContent(const ArchiveContent&) = delete;
  ArchiveContent& operator=(const ArchiveContent&) = delete;

  std::int64_t size() const { return size_; }
  bool enciphered() const { return enciphered_; }
  bool in_memory() const { return bytes_ != nullptr || size_ == 0; }

  // Copies the bytes at [position, position + length); false, and `out`
  // untouched, unless all of them lie inside the content.
  bool read(std::int64_t position, void* out, std::size_t length) const;
  // The same bytes without a copy; null when they do not all lie inside or
  // the content is read on demand.
  const std::uint8_t* view(std::int64_t position, std::size_t length) const;

  struct Buffer;

 private:
  friend struct ContentAccess;
  ArchiveContent() = default;

  std::unique_ptr<Buffer> buffer_;
  const std::uint8_t* bytes_ = nullptr;
  std::int64_t size_ = 0;
  bool enciphered_ = false;
  std::array<std::uint8_t, 12> nonce_{};
  int fd_ = -1;  // on-demand reads only
  std::int64_t file_offset_ = 0;
};

// The content of the archive `name` names (resolved as `resolve_archive_path`
// does), taken from the shared set of open archives while the file is
// unchanged, else opened and added. Throws the opening errors of
// `open_archive`.
std::shared_ptr<const ArchiveContent> open_archive_content(const std::string& name);

// Drops every archive from the shared set; readers holding one keep it.
void forget_open_archive_contents();
// Archives in the shared set (tests).
std::size_t open_archive_content_count();
// Files larger than this many bytes are read on demand instead of whole
// (tests lower it to reach that path; 0 restores the default).
void set_archive_whole_read_limit(std::uint64_t bytes);
// Whole reads go in slices of this many bytes, each deciphered while the next
// is read.
inline constexpr std::uint64_t kArchiveReadSlice = 4 * 1024 * 1024;

// Header block and rectangles of entry `index`; no image.
ArchiveSpriteRecord read_archive_sprite(const std::string& name, std::uint64_t index);

// Decodes `count` little-endian 12-byte rectangle records into `out`.
void decode_frame_rects(const std::uint8_t* raw, std::size_t count, std::vector<FrameRect>& out);

// Rectangles and encoded image of entry `index`; the header stays zero.
ArchiveSpriteRecord read_archive_sprite_image(const std::string& name, std::uint64_t index);

// The encoded image of one entry, seen in place where the archive is in
// memory (copied otherwise); `content` keeps the bytes alive.
struct ArchiveImageView {
  std::shared_ptr<const ArchiveContent> content;
  std::vector<FrameRect> rects;
  const std::uint8_t* image = nullptr;
  std::size_t image_size = 0;
  std::vector<std::uint8_t> copy;  // holds the bytes when they are not in memory
};

// As `read_archive_sprite_image`, with the same checks and messages.
ArchiveImageView view_archive_sprite_image(const std::string& name, std::uint64_t index);
ArchiveImageView view_archive_sprite_image(std::shared_ptr<const ArchiveContent> content,
                                           const std::string& name, std::uint64_t index);

}  // namespace qm::shared::sprite
