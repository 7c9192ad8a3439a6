// The remembered mounts: a small text file read once, rewritten whole on
// every change so it never holds a stale line for a name.
#include "client/windows/mounts/mount_names.h"

#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

#include "client/assets/data_file.h"
#include "client/assets/install_layout.h"
#include "client/base/atomic_write.h"
#include "client/base/logger.h"
#include "client/base/static_reset.h"

namespace {

constexpr const char* kSaveFolder = "save";

struct NameMap {
  bool loaded = false;
  std::map<std::string, int> names;
};

NameMap& storage() {
  static NameMap map;
  return map;
}

// A fresh start reads the file again.
[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] { storage() = NameMap{}; });

// The leading decimal digits; 0 when there are none. Digits past what an int
// holds stop the number, so a damaged line cannot overflow it.
int leading_number(std::string_view text) {
  int value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') break;
    if (value > (2147483647 - (c - '0')) / 10) break;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

std::string write_mount_names_text(const std::map<std::string, int>& names) {
  std::string text;
  for (const auto& [name, type] : names) text += name + "=" + std::to_string(type) + "\n";
  return text;
}

std::map<std::string, int> read_mount_names_text(const std::string& text) {
  std::map<std::string, int> names;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::size_t equals = line.find('=');
    if (equals != std::string_view::npos && equals > 0) {
      names[std::string(line.substr(0, equals))] = leading_number(line.substr(equals + 1));
    }
    start = end + 1;
  }
  return names;
}

std::map<std::string, int>& mount_name_map() {
  NameMap& map = storage();
  if (!map.loaded) {
    map.loaded = true;
    std::vector<std::uint8_t> bytes;
    if (qm::shared::data::read_data_file(kMountNamesFile, bytes)) {
      map.names = read_mount_names_text(std::string(bytes.begin(), bytes.end()));
    }
  }
  return map.names;
}

int mount_id_by_name(const std::string& character_name) {
  const std::map<std::string, int>& names = mount_name_map();
  const auto it = names.find(character_name);
  return it != names.end() ? it->second : 0;
}

void save_mount_names(const std::string& character_name, int mount_type) {
  if (character_name.empty()) return;
  // Such a name could not be read back as itself and would break the lines
  // of the other characters.
  if (character_name.find_first_of("=\r\n") != std::string::npos) {
    if (qm::logger::is_enabled(qm::logger::error)) {
      qm::logger::write(1, qm::logger::error,
                        "[mounts] nombre de personaje no valido para el archivo de monturas");
    }
    return;
  }
  std::map<std::string, int>& names = mount_name_map();
  const auto it = names.find(character_name);
  if (it != names.end() && it->second == mount_type) return;
  names[character_name] = mount_type;
  std::error_code error;
  std::filesystem::create_directories(qm::shared::data::map_path_if_packaged(kSaveFolder), error);
  if (error && qm::logger::is_enabled(qm::logger::error)) {
    qm::logger::write(1, qm::logger::error,
                      "[mounts] no se pudo crear la carpeta de guardado: " + error.message());
  }
  // A failed write is logged by the writer; the map keeps the choice for this run.
  qm::shared::write_file_atomic(qm::shared::data::map_path_if_packaged(kMountNamesFile),
                                write_mount_names_text(names));
}
