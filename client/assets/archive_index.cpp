// Reading an archive's index from its shared content, and the registry of
// archives that stay open for the life of the process.
#include "client/assets/archive_index.h"

#include <fstream>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <unordered_map>

namespace qm::shared::sprite {
namespace {

// Never returns, so callers can use the checked value straight after the call without a branch of
// their own.
[[noreturn]] void fail(std::string_view message, const std::string& name) {
  throw std::runtime_error(std::string(message) + name);
}

// Lowest byte first: 34 12 00 00 in hex gives 0x1234. Each byte is widened before its shift, since
// a plain uint8_t would become a signed int and a high top byte would reach the sign bit.
std::uint32_t le32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// Streams keyed by the path text as given, so two spellings of one file count as two. Take the
// mutex before touching the map.
struct OpenArchives {
  std::mutex mutex;
  std::unordered_map<std::string, std::unique_ptr<std::ifstream>> streams;
};

OpenArchives& open_archives() {
  static OpenArchives registry;
  return registry;
}

}  // namespace

SpriteArchiveIndex read_archive_index(const std::string& name) {
  return read_archive_index(*open_archive_content(name), name);
}

// The count sits at byte 20 and the table at byte 24, with 8 bytes per sprite (offset, then size).
// Each offset leads to a header, a rectangle count and 12 bytes per rectangle. Throws on a bad
// count or an unreadable table or rectangle block.
SpriteArchiveIndex read_archive_index(const ArchiveContent& content, const std::string& name) {
  std::uint8_t raw_count[4] = {};
  std::uint32_t count = 0;
  // A failed read leaves the count at 0, which the range check below rejects like a stored zero.
  if (content.read(20, raw_count, sizeof raw_count)) count = le32(raw_count);
  if (count < 1 || count > kMaxArchiveSprites) fail(archive_errors::kSpriteCount, name);

  std::vector<std::uint8_t> table(static_cast<std::size_t>(count) * 8);
  if (!content.read(24, table.data(), table.size())) fail(archive_errors::kEntriesRead, name);

  SpriteArchiveIndex index;
  index.count = count;
  index.entries.resize(count);
  index.sprites.resize(count);
  std::vector<std::uint8_t> raw_rects;
  for (std::uint32_t i = 0; i < count; ++i) {
    ArchiveEntry& entry = index.entries[i];
    entry.offset = le32(table.data() + 8 * i);
    entry.size = le32(table.data() + 8 * i + 4);
    ArchiveSpriteRecord& record = index.sprites[i];

    // Held in 64 bits so that adding the header size to an offset near the 32-bit limit cannot
    // wrap.
    const std::int64_t at = entry.offset;
    // An unreadable header is not fatal: it becomes zeros, and an unreadable rectangle count
    // becomes 0, leaving the sprite without rectangles.
    if (!content.read(at, record.header.data(), record.header.size())) record.header.fill(0);
    const std::int64_t count_at = at + static_cast<std::int64_t>(kSpriteHeaderSize);
    std::uint8_t raw_rect_count[4] = {};
    std::uint32_t rect_count = 0;
    if (content.read(count_at, raw_rect_count, sizeof raw_rect_count)) {
      rect_count = le32(raw_rect_count);
    }
    // Checked before the length is worked out, so a damaged count cannot ask for a huge buffer.
    if (rect_count > kMaxFrameRects) fail(archive_errors::kRectCount, name);
    if (rect_count == 0) continue;
    const std::size_t length = static_cast<std::size_t>(rect_count) * 12;
    // Decodes in place when the content can give a direct pointer; otherwise the bytes are copied
    // into raw_rects, which is reused from sprite to sprite.
    if (const std::uint8_t* raw = content.view(count_at + 4, length)) {
      decode_frame_rects(raw, rect_count, record.rects);
      continue;
    }
    raw_rects.resize(length);
    if (!content.read(count_at + 4, raw_rects.data(), raw_rects.size())) {
      fail(archive_errors::kRectsRead, name);
    }
    decode_frame_rects(raw_rects.data(), rect_count, record.rects);
  }
  index.path = name;
  return index;
}

// The lookup and the insert share one lock, so two threads cannot both open the same path. A file
// that fails to open is not recorded or reported, and a later call tries it again.
void keep_archive_open(const std::string& path) {
  OpenArchives& registry = open_archives();
  std::lock_guard<std::mutex> lock(registry.mutex);
  if (registry.streams.count(path) != 0) return;
  auto stream = std::make_unique<std::ifstream>(path, std::ios::in | std::ios::binary);
  if (stream->is_open()) registry.streams.emplace(path, std::move(stream));
}

std::size_t kept_open_archive_count() {
  OpenArchives& registry = open_archives();
  std::lock_guard<std::mutex> lock(registry.mutex);
  return registry.streams.size();
}

}  // namespace qm::shared::sprite
