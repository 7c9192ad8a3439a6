// The install-layout table and the path resolution every asset read and every
// written file goes through.
#include "client/assets/install_layout.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <system_error>

namespace qm::shared::data {

const std::array<LayoutRemapEntry, 33>& layout_remap_table = qm::common::kInstallLayoutRows;

namespace {

constexpr std::array<std::string_view, 4> kNeverPackedNames = {
    "contents/contents1000.txt", "contents/news_hide_login.txt", "contents/news_seen.txt",
    "mapdata/casillas_cmd.txt"};
constexpr std::array<std::string_view, 2> kNeverPackedEndings = {".vrn", ".edit.m3d"};
constexpr std::array<std::string_view, 7> kPackedFolders = {
    "sprites", "mapdata", "contents", "fonts", "music", "sounds", "data"};
constexpr std::array<std::string_view, 9> kPackableExtensions = {
    ".amd", ".jpg", ".mp3", ".mp4", ".pak", ".png", ".ttf", ".txt", ".wav"};
constexpr std::string_view kPackSuffix = ".vrndata";

// -1 unknown, 0 flat, 1 packaged. Set during single-threaded start-up; atomic
// so a test that resets it cannot race a reader.
std::atomic<int> g_layout_flag{-1};

char ascii_lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equals_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
  }
  return true;
}

bool ends_with(std::string_view text, std::string_view ending) {
  return text.size() >= ending.size() && text.substr(text.size() - ending.size()) == ending;
}

void strip_leading_dot_slash(std::string& s) {
  std::size_t skip = 0;
  while (s.size() - skip >= 2 && s[skip] == '.' && s[skip + 1] == '/') skip += 2;
  s.erase(0, skip);
}

bool is_directory(const char* name) {
  std::error_code ec;
  return std::filesystem::is_directory(name, ec);
}

}  // namespace

bool is_packaged_layout() {
  int flag = g_layout_flag.load(std::memory_order_acquire);
  if (flag < 0) {
    flag = (is_directory("graphics") && is_directory("media") && is_directory("system")) ? 1 : 0;
    g_layout_flag.store(flag, std::memory_order_release);
  }
  return flag == 1;
}

void reset_packaged_layout_cache() { g_layout_flag.store(-1, std::memory_order_release); }

std::string map_data_path(std::string_view path) {
  std::string copy(path);
  std::replace(copy.begin(), copy.end(), '\\', '/');
  strip_leading_dot_slash(copy);
  if (copy.empty() || copy[0] == '/' || (copy.size() >= 2 && copy[1] == ':')) return {};

  const std::size_t slash = copy.find('/');
  const std::string_view first =
      std::string_view(copy).substr(0, slash == std::string::npos ? copy.size() : slash);
  for (const auto& row : layout_remap_table) {
    if (!equals_ignoring_case(row.old_path, first)) continue;
    if (slash == std::string::npos) return std::string(row.new_path);
    if (row.prefix) return std::string(row.new_path) + copy.substr(slash);
    return {};
  }
  if (slash == std::string::npos && copy.size() >= 8 &&
      equals_ignoring_case(std::string_view(copy).substr(0, 8), "pet_sel_")) {
    return "media/save/" + copy;
  }
  return {};
}

std::string map_path_if_packaged(std::string_view relative_path) {
  if (is_packaged_layout()) {
    std::string mapped = map_data_path(relative_path);
    if (!mapped.empty()) return mapped;
  }
  return std::string(relative_path);
}

std::string normalize_path_key(std::string_view path) {
  std::string key(path);
  for (char& c : key) {
    c = c == '\\' ? '/' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  strip_leading_dot_slash(key);
  return key;
}

bool is_packable_path(std::string_view path) {
  const std::string key = normalize_path_key(path);
  if (key.empty()) return false;
  for (auto name : kNeverPackedNames) {
    if (key == name) return false;
  }
  for (auto ending : kNeverPackedEndings) {
    if (ends_with(key, ending)) return false;
  }
  if (key == "spells.json") return true;
  for (auto folder : kPackedFolders) {
    if (key.size() > folder.size() + 1 && key.compare(0, folder.size(), folder) == 0 &&
        key[folder.size()] == '/') {
      return true;
    }
  }
  return false;
}

std::string data_pack_name(std::string_view path) {
  const std::size_t sep = path.find_last_of("/\\");
  const std::size_t name_start = sep == std::string_view::npos ? 0 : sep + 1;
  const std::size_t dot = path.rfind('.');
  if (dot != std::string_view::npos && dot > name_start) {
    const std::string extension = normalize_path_key(path.substr(dot));
    if (std::find(kPackableExtensions.begin(), kPackableExtensions.end(), extension) !=
        kPackableExtensions.end()) {
      return std::string(path.substr(0, dot)) + std::string(kPackSuffix);
    }
  }
  return std::string(path) + std::string(kPackSuffix);
}

bool path_exists(const std::filesystem::path& path) {
  std::error_code ec;
  // Links are followed: a dangling link is as good as absent, so resolution
  // moves on to a candidate that can be opened.
  const auto status = std::filesystem::status(path, ec);
  return !ec && status.type() != std::filesystem::file_type::not_found &&
         status.type() != std::filesystem::file_type::none;
}

std::string resolve_data_path(std::string_view relative_path) {
  if (!is_packaged_layout()) return std::string(relative_path);
  std::string mapped = map_data_path(relative_path);
  if (mapped.empty()) return std::string(relative_path);
  if (is_packable_path(relative_path)) {
    std::string pack = data_pack_name(mapped);
    if (path_exists(pack)) return pack;
  }
  if (path_exists(mapped)) return mapped;
  if (path_exists(std::filesystem::path(relative_path))) return std::string(relative_path);
  return mapped;
}

std::string resolve_data_path(const std::string& relative_path) {
  return resolve_data_path(std::string_view(relative_path));
}

std::string resolve_data_path(const char* relative_path) {
  return resolve_data_path(relative_path ? std::string_view(relative_path) : std::string_view());
}

std::filesystem::path resolve_data_path(const std::filesystem::path& relative_path) {
  return std::filesystem::path(resolve_data_path(std::string_view(relative_path.string())));
}

}  // namespace qm::shared::data
