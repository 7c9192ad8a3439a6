// Reading the update manifest.
#include "launcher/update/update_manifest.h"

#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>

namespace qm::launcher {
namespace {

using json = nlohmann::json;

// Turns the manifest's JSON text into an UpdateManifest, rejecting the text when a field has the
// wrong type or range. The small readers share one pattern: they return false for a bad value,
// while an absent optional field gets its default. parse_update_manifest runs them over each entry
// and checks the path before keeping it. The file list is built aside and handed over only when
// every entry has passed.
bool default_executable(const std::string& path) {
  if (path.size() <= 3) return false;
  std::string tail = path.substr(path.size() - 4);
  for (char& c : tail) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return tail == ".exe";
}

// JSON numbers from the server: only whole numbers inside the target's range
// are taken. A float like 1e20 would convert out of range and a negative size
// would wrap round to a huge one (and lift the download cap).
bool whole_number(const json& v, int64_t low, uint64_t high, uint64_t& magnitude, bool& negative) {
  negative = false;
  // Tested first because is_number_integer is also true for unsigned values, and those above
  // INT64_MAX would not survive the int64_t read.
  if (v.is_number_unsigned()) {
    magnitude = v.get<uint64_t>();
    return magnitude <= high;
  }
  if (v.is_number_integer()) {
    const int64_t i = v.get<int64_t>();
    if (i < low) return false;
    negative = i < 0;
    // Adding 1 before negating avoids overflow at INT64_MIN, which has no positive counterpart.
    // For -5 this gives 4 + 1 = 5.
    magnitude = negative ? static_cast<uint64_t>(-(i + 1)) + 1 : static_cast<uint64_t>(i);
    return negative || magnitude <= high;
  }
  if (!v.is_number_float()) return false;
  const double d = v.get<double>();
  // Beyond 2^53 a double no longer holds every whole number.
  constexpr double kExactLimit = 9007199254740992.0;
  if (!std::isfinite(d) || std::trunc(d) != d || d < -kExactLimit || d > kExactLimit) return false;
  // UINT64_MAX rounds up to 2^64 as a double, so this test alone would let 2^64 through; the limit
  // above has already ruled it out.
  if (d < static_cast<double>(low) || d > static_cast<double>(high)) return false;
  negative = d < 0;
  magnitude = static_cast<uint64_t>(negative ? -d : d);
  return true;
}

// An absent part reads as 0 and is accepted; a present one must be a whole number that fits
// int32_t.
bool read_version_part(const json& version, const char* key, int32_t& out) {
  out = 0;
  if (!version.contains(key)) return true;
  uint64_t magnitude = 0;
  bool negative = false;
  if (!whole_number(version[key], INT32_MIN, INT32_MAX, magnitude, negative)) return false;
  // Negated in 64 bits because the magnitude of INT32_MIN, 2147483648, does not fit an int32_t.
  out = negative ? static_cast<int32_t>(-static_cast<int64_t>(magnitude)) : static_cast<int32_t>(magnitude);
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

// The fallback is passed by value, so a caller may give the same variable as fallback and as out.
bool read_bool(const json& entry, const char* key, bool fallback, bool& out) {
  if (!entry.contains(key)) {
    out = fallback;
    return true;
  }
  if (!entry[key].is_boolean()) return false;
  out = entry[key].get<bool>();
  return true;
}

// Every file must list its size: it caps the download, so a missing one would
// leave the transfer without a bound.
bool read_size(const json& entry, uint64_t& out) {
  out = 0;
  if (!entry.contains("size")) return false;
  uint64_t magnitude = 0;
  bool negative = false;
  if (!whole_number(entry["size"], 0, UINT64_MAX, magnitude, negative) || negative) return false;
  out = magnitude;
  return true;
}

}  // namespace

bool is_confined_manifest_path(std::string_view path) {
  if (path.empty()) return false;
  if (path.find('\0') != std::string_view::npos) return false;
  if (path[0] == '/' || path[0] == '\\') return false;
  if (path.size() > 1 && path[1] == ':') return false;
  size_t start = 0;
  // Walks the components between either kind of slash: "web/a/../b" fails at its third part, while
  // "a..b" passes as an ordinary name. With a trailing slash start equals the size, and the last
  // part is simply empty.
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
  // With exceptions turned off, malformed text gives a discarded value instead of a throw.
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
    // Assigned only after all three parts have been read, so a bad part leaves the caller's
    // version whole. A bad file entry further down does not undo it.
    manifest.major = major;
    manifest.minor = minor;
    manifest.patch = patch;
  }
  manifest.files.clear();
  // No file array is not an error: the result is an empty list.
  if (!root.is_object() || !root.contains("files") || !root["files"].is_array()) return true;
  std::vector<ManifestFile> files;
  for (const json& element : root["files"]) {
    if (!element.is_object()) return false;
    ManifestFile file;
    if (!read_string(element, "path", "", file.path) ||
        !read_string(element, "sha256", "", file.sha256) ||
        !read_string(element, "platform", "any", file.platform)) {
      return false;
    }
    // The name gives the default, "executable" overrides it and "is_executable" overrides both. An
    // entry "a.exe" with true and then false ends up as not executable.
    bool executable = default_executable(file.path);
    if (!read_bool(element, "executable", executable, executable) ||
        !read_bool(element, "is_executable", executable, executable)) {
      return false;
    }
    file.executable = executable;
    // Entries without a path or digest are skipped before their size is looked at, so a missing
    // size does not reject the manifest there.
    if (file.path.empty() || file.sha256.empty()) continue;
    if (!read_size(element, file.size)) return false;
    // One bad path rejects the whole manifest, not just its entry.
    if (!is_confined_manifest_path(file.path)) return false;
    files.push_back(std::move(file));
  }
  manifest.files = std::move(files);
  return true;
}

}  // namespace qm::launcher
