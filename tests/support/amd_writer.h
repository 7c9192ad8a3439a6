// Writes small ".amd" map files: a 256-byte text header, then 10-byte tile
// records, little-endian, row by row.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace qm::test {

struct AmdRecord {
  std::int16_t tile_sprite = 0;
  std::int16_t tile_frame = 0;
  std::int16_t object_sprite = 0;
  std::int16_t object_frame = 0;
  std::uint8_t flags = 0;  // 0x80 blocked, 0x40 teleport
  std::uint8_t reserved = 0;
};

// The header bytes: the text (it may hold NULs) padded with NULs, or cut, to
// 256 bytes.
std::string amd_header(std::string_view text);
std::string amd_record(const AmdRecord& record);
// A whole file; `header_bytes` below 256 writes only that much of the header
// (a file cut inside its header).
std::string amd_file(std::string_view header_text, const std::vector<AmdRecord>& records,
                     std::size_t header_bytes = 256);
// Writes amd_file to `file`, making its folder.
void write_amd(const std::filesystem::path& file, std::string_view header_text,
               const std::vector<AmdRecord>& records, std::size_t header_bytes = 256);
// Writes raw bytes as a map file.
void write_amd_bytes(const std::filesystem::path& file, const std::string& bytes);

}  // namespace qm::test
