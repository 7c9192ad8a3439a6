#include "client/ui/frontend/update_manifest.h"

#include <cctype>
#include <cstdio>
#include <limits>

#include <nlohmann/json.hpp>

#include "client/base/logger.h"

namespace qm::client::frontend {
namespace {

using json = nlohmann::json;

void log_error(const std::string& text) {
  qm::logger::write(0, qm::logger::error, "[update] " + text);
}

// A missing key keeps the default; present with another type is an error.
bool read_int(const json& object, const char* key, int& out) {
  const auto it = object.find(key);
  if (it == object.end()) return true;
  if (!it->is_number_integer()) return false;
  const auto value = it->get<std::int64_t>();
  if (it->is_number_unsigned() && it->get<std::uint64_t>() >
                                      static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
    return false;
  }
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
    return false;
  }
  out = static_cast<int>(value);
  return true;
}

bool read_text(const json& object, const char* key, std::string& out) {
  const auto it = object.find(key);
  if (it == object.end()) return true;
  if (!it->is_string()) return false;
  out = it->get<std::string>();
  return true;
}

bool read_bool(const json& object, const char* key, bool& out, bool& present) {
  const auto it = object.find(key);
  present = it != object.end();
  if (!present) return true;
  if (!it->is_boolean()) return false;
  out = it->get<bool>();
  return true;
}

bool ends_with_exe(const std::string& path) {
  if (path.size() < 4) return false;
  const std::string_view tail(path.data() + path.size() - 4, 4);
  const char want[] = ".exe";
  for (int i = 0; i < 4; ++i) {
    if (std::tolower(static_cast<unsigned char>(tail[i])) != want[i]) return false;
  }
  return true;
}

bool read_file_entry(const json& entry, UpdateManifestFile& out) {
  if (!entry.is_object()) return false;
  if (!read_text(entry, "path", out.path) || !read_text(entry, "sha256", out.sha256) ||
      !read_text(entry, "platform", out.platform)) {
    return false;
  }
  if (const auto it = entry.find("size"); it != entry.end()) {
    if (!it->is_number_unsigned()) return false;
    out.size = it->get<std::uint64_t>();
  }
  bool executable = false;
  bool has_executable = false;
  bool is_executable = false;
  bool has_is_executable = false;
  if (!read_bool(entry, "executable", executable, has_executable) ||
      !read_bool(entry, "is_executable", is_executable, has_is_executable)) {
    return false;
  }
  out.executable = has_is_executable ? is_executable
                   : has_executable  ? executable
                                     : ends_with_exe(out.path);
  return true;
}

}  // namespace

std::string UpdateManifest::version_text() const {
  char text[48];
  std::snprintf(text, sizeof text, "v%d.%d.%d", major, minor, patch);
  return text;
}

const UpdateManifestFile* UpdateManifest::find(std::string_view path) const {
  for (const UpdateManifestFile& file : files) {
    if (file.path == path) return &file;
  }
  return nullptr;
}

std::optional<UpdateManifest> read_update_manifest(std::string_view body) {
  if (body.size() > kMaxUpdateManifestBytes) {
    log_error("manifest of " + std::to_string(body.size()) + " bytes refused");
    return std::nullopt;
  }
  const json doc = json::parse(body.begin(), body.end(), nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    log_error("the manifest is not a JSON object");
    return std::nullopt;
  }
  UpdateManifest manifest;
  if (const auto version = doc.find("version"); version != doc.end()) {
    if (!version->is_object() || !read_int(*version, "major", manifest.major) ||
        !read_int(*version, "minor", manifest.minor) ||
        !read_int(*version, "patch", manifest.patch)) {
      log_error("the manifest's version is malformed");
      return std::nullopt;
    }
  }
  if (const auto files = doc.find("files"); files != doc.end()) {
    if (!files->is_array()) {
      log_error("the manifest's file list is not a list");
      return std::nullopt;
    }
    for (const json& entry : *files) {
      UpdateManifestFile file;
      if (!read_file_entry(entry, file)) {
        log_error("a manifest entry is malformed");
        return std::nullopt;
      }
      if (file.path.empty() || file.sha256.empty()) continue;
      manifest.files.push_back(std::move(file));
    }
  }
  return manifest;
}

std::optional<ClientVersionRecord> read_client_version_text(std::string_view text) {
  if (text.size() > kMaxClientVersionBytes) return std::nullopt;
  ClientVersionRecord record;
  std::size_t i = 0;
  std::string* words[] = {&record.hash, &record.version};
  for (std::string* word : words) {
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    const std::size_t start = i;
    while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    if (i == start) return std::nullopt;
    word->assign(text.substr(start, i - start));
  }
  return record;
}

std::string client_version_file_text(const std::string& hash, const std::string& version) {
  return hash + " " + version + "\n";
}

}  // namespace qm::client::frontend
