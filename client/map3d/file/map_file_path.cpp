// Where a map's 3D file is: the editing copy first, then the normal file.
// Names come from the server, the command line and a remembered file, so
// only plain map keys ever reach the path.
#include <fstream>
#include <string>

#include "client/assets/install_layout.h"
#include "client/map3d/file/map_file_reader.h"
#include "client/map3d/map3d.h"
#include "client/net/map_enter.h"

namespace map3d {

std::string lower_map_name(const std::string& name) {
  std::string lower = name;
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

std::string map_file_path(const std::string& name) {
  if (!qm::shared::net::is_plain_map_key(name)) return std::string();
  const std::string edit = "mapdata/" + name + ".edit.m3d";
  std::ifstream probe(qm::shared::data::resolve_data_path(edit), std::ios::binary);
  if (probe.is_open()) return edit;
  return "mapdata/" + name + ".m3d";
}

bool has_map_file(const std::string& name) {
  const std::string path = map_file_path(lower_map_name(name));
  if (path.empty()) return false;
  std::ifstream in(qm::shared::data::resolve_data_path(path), std::ios::binary);
  return in.is_open();
}

float elapsed_ms(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace map3d
