// Sprite archives: ".pak" (plain), ".vrn" (enciphered, magic "VRNP") and data
// packs standing in for a ".pak" (magic "VRNF"), and the single-sprite readers.
// Failures throw std::runtime_error: a fixed message followed by the archive name.
#pragma once

#include <array>
#include <cstdint>
#include <fstream>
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

// Header block and rectangles of entry `index`; no image.
ArchiveSpriteRecord read_archive_sprite(const std::string& name, std::uint64_t index);

// Decodes `count` little-endian 12-byte rectangle records into `out`.
void decode_frame_rects(const std::uint8_t* raw, std::size_t count, std::vector<FrameRect>& out);

// Rectangles and encoded image of entry `index`; the header stays zero.
ArchiveSpriteRecord read_archive_sprite_image(const std::string& name, std::uint64_t index);

}  // namespace qm::shared::sprite
