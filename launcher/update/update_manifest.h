// The update server's file manifest: every file of the game folder with its
// SHA-256 digest, read with the field rules the client's own check shares.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qm::launcher {

struct ManifestFile {
  std::string path;
  std::string sha256;
  std::string platform;
  uint64_t size = 0;
  bool executable = false;
};

struct UpdateManifest {
  int32_t major = 0;
  int32_t minor = 0;
  int32_t patch = 0;
  std::vector<ManifestFile> files;
};

// Paths under this folder are the launcher's page.
inline constexpr char kPageFilePrefix[] = "web/";

// A path that stays inside the game folder: relative, no drive, no ".."
// component, no NUL. Every listed path becomes a file-system path, so this is
// checked whatever the signature says.
bool is_confined_manifest_path(std::string_view path);

// Empties the file list; the version keeps what the caller set unless the text
// has a "version" member. False when the text is rejected.
bool parse_update_manifest(const std::string& text, UpdateManifest& manifest);

}  // namespace qm::launcher
