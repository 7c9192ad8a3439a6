// Opening sprite archives in their three forms and reading one sprite at a
// time; every length taken from the file is checked before it is used.
#include "client/assets/sprite_archive.h"

#include <cstring>
#include <filesystem>
#include <system_error>
#include <limits>
#include <stdexcept>

#include "client/assets/archive_keystream.h"
#include "client/assets/enciphered_header.h"
#include "client/assets/install_layout.h"

namespace qm::shared::sprite {
namespace {

constexpr auto kHeaderBytes = static_cast<std::int64_t>(kEncipheredHeaderSize);
constexpr std::string_view kPakHeaderText = "<Pak file header>";
constexpr std::int64_t kEntryTableOffset = 24;
constexpr std::int64_t kEntrySize = 8;
constexpr std::int64_t kRectSize = 12;

[[noreturn]] void fail(std::string_view message, const std::string& name) {
  throw std::runtime_error(std::string(message) + name);
}

std::uint32_t le32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::uint16_t le16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

struct Entry {
  std::uint32_t offset = 0;
  std::uint32_t size = 0;
};

Entry read_entry(ArchiveStream& stream, std::uint64_t index, const std::string& name) {
  // An index no entry table can reach fails like any unreadable entry,
  // instead of overflowing the position.
  constexpr auto kMaxIndex =
      static_cast<std::uint64_t>((std::numeric_limits<std::int64_t>::max() - 64) / kEntrySize);
  std::uint8_t raw[kEntrySize] = {};
  if (index > kMaxIndex ||
      !stream.read_at(kEntryTableOffset + static_cast<std::int64_t>(index) * kEntrySize, raw,
                      sizeof raw)) {
    fail(archive_errors::kEntryRead, name);
  }
  return Entry{le32(raw), le32(raw + 4)};
}

std::uint32_t read_rect_count(ArchiveStream& stream, const std::string& name) {
  std::uint8_t raw[4] = {};
  std::uint32_t count = 0;
  if (stream.read(raw, sizeof raw)) count = le32(raw);
  if (count > kMaxFrameRects) fail(archive_errors::kRectCount, name);
  return count;
}

}  // namespace

void decode_frame_rects(const std::uint8_t* raw, std::size_t count, std::vector<FrameRect>& out) {
  out.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t* p = raw + i * kRectSize;
    out[i] = FrameRect{le16(p), le16(p + 2), le16(p + 4), le16(p + 6),
                       static_cast<std::int16_t>(le16(p + 8)),
                       static_cast<std::int16_t>(le16(p + 10))};
  }
}

namespace {

void read_rects(ArchiveStream& stream, std::uint32_t count, std::vector<FrameRect>& out,
                const std::string& name) {
  std::vector<std::uint8_t> raw(static_cast<std::size_t>(count) * kRectSize);
  if (!stream.read(raw.data(), raw.size())) fail(archive_errors::kRectsRead, name);
  decode_frame_rects(raw.data(), count, out);
}

}  // namespace

bool ArchiveStream::read_at(std::int64_t at, void* out, std::size_t length) {
  position = at;
  return read(out, length);
}

bool ArchiveStream::read(void* out, std::size_t length) {
  const std::int64_t at = position;
  position += static_cast<std::int64_t>(length);
  if (length == 0) return true;
  if (at < 0 || !file.is_open()) return false;
  const std::int64_t file_offset = at + (enciphered ? kHeaderBytes : 0);
  if (file_offset != file_cursor) {
    file.clear();
    file.seekg(static_cast<std::streamoff>(file_offset), std::ios::beg);
  }
  file.read(static_cast<char*>(out), static_cast<std::streamsize>(length));
  if (!file || file.gcount() != static_cast<std::streamsize>(length)) {
    file.clear();
    file_cursor = -1;
    return false;
  }
  file_cursor = file_offset + static_cast<std::int64_t>(length);
  if (enciphered) {
    apply_archive_keystream(static_cast<std::uint8_t*>(out), length,
                            static_cast<std::uint64_t>(at), nonce.data());
  }
  return true;
}

std::string resolve_archive_path(const std::string& name) {
  if (data::path_exists(name)) return name;
  std::string pack = data::data_pack_name(name);
  if (data::path_exists(pack)) return pack;
  return name;
}

bool has_vrn_extension(std::string_view name) {
  if (name.size() < 4) return false;
  const std::string_view tail = name.substr(name.size() - 4);
  auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
  return tail[0] == '.' && lower(tail[1]) == 'v' && lower(tail[2]) == 'r' && lower(tail[3]) == 'n';
}

ArchiveStream open_archive(const std::string& name) {
  ArchiveStream stream;
  // A folder would open as a stream of absurd length; only files are archives.
  const std::string chosen = resolve_archive_path(name);
  std::error_code ec;
  std::uintmax_t file_size = 0;
  if (std::filesystem::is_regular_file(chosen, ec)) {
    file_size = std::filesystem::file_size(chosen, ec);
    if (!ec) stream.file.open(chosen, std::ios::in | std::ios::binary);
  }
  if (!stream.file.is_open()) fail(archive_errors::kOpenFailed, name);

  std::uint8_t header[kEncipheredHeaderSize] = {};
  stream.file.read(reinterpret_cast<char*>(header), sizeof header);
  const bool whole = static_cast<bool>(stream.file);
  stream.file.clear();
  stream.file_cursor = whole ? kHeaderBytes : -1;
  stream.content_size = static_cast<std::int64_t>(file_size);
  stream.enciphered = whole && (is_enciphered_header(header, sizeof header, kArchiveMagic) ||
                                is_enciphered_header(header, sizeof header, kDataPackMagic));
  if (stream.enciphered) {
    std::memcpy(stream.nonce.data(), header + kNonceOffset, kNonceSize);
    stream.content_size -= kHeaderBytes;
    char text[kPakHeaderText.size()] = {};
    if (!stream.read_at(0, text, sizeof text) ||
        std::string_view(text, sizeof text) != kPakHeaderText) {
      fail(archive_errors::kInvalidKey, name);
    }
    return stream;
  }
  if (has_vrn_extension(name)) fail(archive_errors::kInvalidVrnHeader, name);
  stream.position = 0;
  return stream;
}

ArchiveSpriteRecord read_archive_sprite(const std::string& name, std::uint64_t index) {
  ArchiveStream stream = open_archive(name);
  const Entry entry = read_entry(stream, index, name);
  ArchiveSpriteRecord record;
  if (!stream.read_at(entry.offset, record.header.data(), record.header.size())) {
    record.header.fill(0);
  }
  const std::uint32_t count = read_rect_count(stream, name);
  if (count > 0) read_rects(stream, count, record.rects, name);
  return record;
}

ArchiveSpriteRecord read_archive_sprite_image(const std::string& name, std::uint64_t index) {
  ArchiveStream stream = open_archive(name);
  const Entry entry = read_entry(stream, index, name);
  ArchiveSpriteRecord record;
  stream.position = static_cast<std::int64_t>(entry.offset) + static_cast<std::int64_t>(kSpriteHeaderSize);
  const std::uint32_t count = read_rect_count(stream, name);
  if (count == 0) return record;
  read_rects(stream, count, record.rects, name);

  const std::int64_t image_size = static_cast<std::int64_t>(entry.size) - 108 -
                                  kRectSize * static_cast<std::int64_t>(count);
  if (image_size < 0) fail(archive_errors::kImageRead, name);
  const std::int64_t image_at = stream.position + 4;
  // A size larger than what the file still holds cannot be read; refuse it
  // before allocating, so a damaged entry cannot ask for gigabytes.
  if (image_at + image_size > stream.content_size) fail(archive_errors::kImageRead, name);
  record.image.resize(static_cast<std::size_t>(image_size));
  if (!stream.read_at(image_at, record.image.data(), record.image.size())) {
    fail(archive_errors::kImageRead, name);
  }
  return record;
}

}  // namespace qm::shared::sprite
