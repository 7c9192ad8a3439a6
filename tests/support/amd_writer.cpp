/*
 * Builds map files in memory as byte strings and writes them to disk. A file is the fixed-size
 * header followed by the records in the order given, and the string goes out unchanged in binary
 * mode.
 */
#include "tests/support/amd_writer.h"

#include <algorithm>
#include <fstream>

namespace qm::test {

namespace {

void put_i16(std::string& out, std::int16_t value) {
  // Going through the unsigned type keeps the bit pattern of negative values and makes the shift
  // fill with zeros: -2 becomes 0xFFFE and is stored as FE FF.
  const auto v = static_cast<std::uint16_t>(value);
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>(v >> 8));
}

}  // namespace

std::string amd_header(std::string_view text) {
  std::string out(text.substr(0, std::min<std::size_t>(text.size(), 256)));
  out.resize(256, '\0');
  return out;
}

std::string amd_record(const AmdRecord& record) {
  // Fields are appended one at a time, so neither struct padding nor the machine's byte order
  // reaches the file.
  std::string out;
  put_i16(out, record.tile_sprite);
  put_i16(out, record.tile_frame);
  put_i16(out, record.object_sprite);
  put_i16(out, record.object_frame);
  out.push_back(static_cast<char>(record.flags));
  out.push_back(static_cast<char>(record.reserved));
  return out;
}

std::string amd_file(std::string_view header_text, const std::vector<AmdRecord>& records,
                     std::size_t header_bytes) {
  std::string out = amd_header(header_text).substr(0, std::min<std::size_t>(header_bytes, 256));
  // A header cut short ends the file, so any records passed along are dropped.
  if (header_bytes < 256) return out;
  for (const AmdRecord& r : records) out += amd_record(r);
  return out;
}

void write_amd(const std::filesystem::path& file, std::string_view header_text,
               const std::vector<AmdRecord>& records, std::size_t header_bytes) {
  write_amd_bytes(file, amd_file(header_text, records, header_bytes));
}

void write_amd_bytes(const std::filesystem::path& file, const std::string& bytes) {
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace qm::test
