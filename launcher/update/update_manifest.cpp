// Reading the update manifest.
#include "launcher/update/update_manifest.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace qm::launcher {
namespace {

using json = nlohmann::json;

bool default_executable(const std::string& path) {
  if (path.size() <= 3) return false;
  std::string tail = path.substr(path.size() - 4);
  for (char& c : tail) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return tail == ".exe";
}

bool read_version_part(const json& version, const char* key, int32_t& out) {
  out = 0;
  if (!version.contains(key)) return true;
  const json& v = version[key];
  if (!v.is_number()) return false;
  if (v.is_number_float()) {
    const double d = v.get<double>();
    if (!std::isfinite(d)) return false;
    out = static_cast<int32_t>(std::trunc(d));
  } else {
    out = static_cast<int32_t>(v.get<int64_t>());
  }
  return true;
}

bool read_string(const json& entry, const char* key, const char* fallback, std::string& out) {
  if (!entry.contains(key)) {
    out = fallback;
    return true;
  }
  if (!entry[key].is_string()) return false;
  out = entry[key].get<std::string>();
  return true;
}

bool read_bool(const json& entry, const char* key, bool fallback, bool& out) {
  if (!entry.contains(key)) {
    out = fallback;
    return true;
  }
  if (!entry[key].is_boolean()) return false;
  out = entry[key].get<bool>();
  return true;
}

bool read_size(const json& entry, uint64_t& out) {
  out = 0;
  if (!entry.contains("size")) return true;
  const json& v = entry["size"];
  if (!v.is_number()) return false;
  if (v.is_number_unsigned()) {
    out = v.get<uint64_t>();
  } else if (v.is_number_integer()) {
    out = static_cast<uint64_t>(v.get<int64_t>());
  } else {
    const double d = v.get<double>();
    out = (std::isfinite(d) && d > 0) ? static_cast<uint64_t>(d) : 0;
  }
  return true;
}

}  // namespace

bool is_confined_manifest_path(std::string_view path) {
  if (path.empty()) return false;
  if (path.find('\0') != std::string_view::npos) return false;
  if (path[0] == '/' || path[0] == '\\') return false;
  if (path.size() > 1 && path[1] == ':') return false;
  size_t start = 0;
  while (start <= path.size()) {
    const size_t end = path.find_first_of("/\\", start);
    const std::string_view part =
        path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (part == "..") return false;
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return true;
}

bool parse_update_manifest(const std::string& text, UpdateManifest& manifest) {
  const json root = json::parse(text, nullptr, false);
  if (root.is_discarded()) return false;
  if (root.is_object() && root.contains("version")) {
    const json& version = root["version"];
    if (!version.is_object()) return false;
    int32_t major = 0, minor = 0, patch = 0;
    if (!read_version_part(version, "major", major) || !read_version_part(version, "minor", minor) ||
        !read_version_part(version, "patch", patch)) {
      return false;
    }
    manifest.major = major;
    manifest.minor = minor;
    manifest.patch = patch;
  }
  manifest.files.clear();
  if (!root.is_object() || !root.contains("files") || !root["files"].is_array()) return true;
  std::vector<ManifestFile> files;
  for (const json& element : root["files"]) {
    if (!element.is_object()) return false;
    ManifestFile file;
    if (!read_string(element, "path", "", file.path) ||
        !read_string(element, "sha256", "", file.sha256) ||
        !read_string(element, "platform", "any", file.platform) || !read_size(element, file.size)) {
      return false;
    }
    bool executable = default_executable(file.path);
    if (!read_bool(element, "executable", executable, executable) ||
        !read_bool(element, "is_executable", executable, executable)) {
      return false;
    }
    file.executable = executable;
    if (file.path.empty() || file.sha256.empty()) continue;
    if (!is_confined_manifest_path(file.path)) return false;
    files.push_back(std::move(file));
  }
  manifest.files = std::move(files);
  return true;
}

}  // namespace qm::launcher
