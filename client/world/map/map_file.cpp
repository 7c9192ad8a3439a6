// The ".amd" map file: a 256-byte text header naming the map size, then one
// 10-byte record per tile, row by row.
#include <algorithm>
#include <cstring>
#include <istream>
#include <string_view>
#include <vector>

#include "client/assets/data_file.h"
#include "client/base/logger.h"
#include "client/world/map/map_data.h"

namespace {

constexpr std::string_view kSeparators = "= ,\t\n";

std::int16_t read_i16(const std::uint8_t* p) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] | (p[1] << 8)));
}

// A signed 16-bit decimal at the start of the token; false (field unchanged)
// without a digit or outside the range.
bool read_size_value(std::string_view token, std::int16_t& out) {
  std::size_t at = 0;
  const bool negative = !token.empty() && token[0] == '-';
  if (negative) at = 1;
  std::int32_t value = 0;
  bool any = false;
  for (; at < token.size() && token[at] >= '0' && token[at] <= '9'; ++at) {
    any = true;
    value = value * 10 + (token[at] - '0');
    if (value > 32768) return false;
  }
  if (!any) return false;
  if (negative) value = -value;
  if (value < -32768 || value > 32767) return false;
  out = static_cast<std::int16_t>(value);
  return true;
}

void warn(const std::string& line) {
  if (qm::logger::is_enabled(qm::logger::warn)) {
    qm::logger::write(0, qm::logger::warn, line);
  }
}

}  // namespace

void CMapData::parse_header(const std::array<char, kMapHeaderBytes>& header) {
  std::string text(header.data(), header.size());
  std::replace(text.begin(), text.end(), '\0', ' ');
  std::int16_t* pending = nullptr;
  std::size_t at = 0;
  while (at < text.size()) {
    at = text.find_first_not_of(kSeparators, at);
    if (at == std::string::npos) break;
    std::size_t end = text.find_first_of(kSeparators, at);
    if (end == std::string::npos) end = text.size();
    const std::string_view token(text.data() + at, end - at);
    if (pending != nullptr) {
      // Whatever follows a key is its value.
      read_size_value(token, *pending);
      pending = nullptr;
    } else if (token == "MAPSIZEX") {
      pending = &map_size_x;
    } else if (token == "MAPSIZEY") {
      pending = &map_size_y;
    }
    at = end;
  }
}

void CMapData::open_map_data_file(const std::string& path) {
  map_file_path_ = path;
  std::unique_ptr<std::istream> in = qm::shared::data::open_data_stream(path, true);
  if (!in || !*in) {
    warn("open_map_data_file: file not found: " + path);
    return;
  }
  std::array<char, kMapHeaderBytes> header{};
  in->read(header.data(), static_cast<std::streamsize>(header.size()));
  parse_header(header);

  const int x = map_size_x;
  const int y = map_size_y;
  if (x < 1 || x > kMapGridSize || y < 1 || y > kMapGridSize) {
    warn("open_map_data_file: bad dimensions " + std::to_string(x) + "x" + std::to_string(y) +
         " in " + path);
    return;
  }

  // A file that ends early gives zeroed records for the tiles it lacks.
  const std::size_t count = static_cast<std::size_t>(x) * static_cast<std::size_t>(y);
  std::vector<std::uint8_t> records(count * kMapRecordBytes, 0);
  if (*in) {
    in->read(reinterpret_cast<char*>(records.data()), static_cast<std::streamsize>(records.size()));
  }
  for (std::size_t n = 0; n < count; ++n) {
    const std::uint8_t* r = records.data() + n * kMapRecordBytes;
    MapTile& tile = *tile_at(static_cast<int>(n % static_cast<std::size_t>(x)),
                             static_cast<int>(n / static_cast<std::size_t>(x)));
    tile.tile_sprite = read_i16(r);
    tile.tile_frame = read_i16(r + 2);
    tile.object_sprite = read_i16(r + 4);
    tile.object_frame = read_i16(r + 6);
    tile.walkable = (r[8] & 0x80) == 0 ? 1 : 0;
    tile.teleport = (r[8] & 0x40) != 0 ? 1 : 0;
    // A new map starts without the server's marks of the last one.
    tile.walk_mark = 1;
    tile.occupied_mark = 0;
  }
}
