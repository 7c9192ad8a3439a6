// Map keys from the server as file names, and the map size in a map file's
// header text; both take bytes from outside, so they stay free of file I/O.
#include "client/ui/frontend/map_preview.h"
#include "client/world/map/map_size_text.h"

namespace qm::client::frontend {

namespace {
constexpr std::size_t kHeaderReadBytes = 63;
constexpr std::size_t kHeaderMinimumBytes = 32;
}  // namespace

bool is_safe_map_key(std::string_view key) {
  if (key.empty()) return false;
  for (const char c : key) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

std::string lower_map_key(std::string_view key) {
  std::string out(key);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

bool parse_map_size_header(std::string_view header, int& width, int& height) {
  if (header.size() > kHeaderReadBytes) header = header.substr(0, kHeaderReadBytes);
  if (header.size() < kHeaderMinimumBytes) return false;
  int x = 0;
  int y = 0;
  if (!parse_map_size_text(header, x, y) || x < 1 || y < 1) return false;
  width = x;
  height = y;
  return true;
}

}  // namespace qm::client::frontend
