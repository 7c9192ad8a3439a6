// The map size read from a map file's header for the preview's marker, once
// per frame while the panel shows a picture.
#include <istream>

#include "client/assets/data_file.h"
#include "client/ui/frontend/map_preview.h"

namespace qm::client::frontend {

namespace {
constexpr std::size_t kHeaderReadBytes = 63;
}  // namespace

bool read_map_size(const char* map, int& width, int& height) {
  if (map == nullptr || !is_safe_map_key(map)) return false;
  // Map files live in lower case under "mapdata/" everywhere else; on a
  // case-sensitive file system an upper-case folder or key would miss them.
  const auto in = qm::shared::data::open_data_stream("mapdata/" + lower_map_key(map) + ".amd", true);
  if (!in || !*in) return false;
  std::string header(kHeaderReadBytes, '\0');
  in->read(header.data(), static_cast<std::streamsize>(header.size()));
  header.resize(static_cast<std::size_t>(in->gcount()));
  return parse_map_size_header(header, width, height);
}

}  // namespace qm::client::frontend
