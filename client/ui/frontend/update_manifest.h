// What the client reads of the update manifest the Launcher also uses, and
// the small file that remembers which version text belongs to the running
// executable.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qm::client::frontend {

// Larger bodies are refused unread; a manifest is a few kilobytes.
inline constexpr std::size_t kMaxUpdateManifestBytes = 4u * 1024u * 1024u;

struct UpdateManifestFile {
  std::string path;
  std::string sha256;
  std::string platform;
  std::uint64_t size = 0;
  bool executable = false;
};

struct UpdateManifest {
  int major = 0;
  int minor = 0;
  int patch = 0;
  std::vector<UpdateManifestFile> files;

  // "v{major}.{minor}.{patch}".
  std::string version_text() const;
  // The first entry whose path is exactly `path`, or null.
  const UpdateManifestFile* find(std::string_view path) const;
};

// Nothing (with an error logged) for a body that is too large, not JSON, or
// whose values have the wrong types. Entries without a path or a digest are
// left out.
std::optional<UpdateManifest> read_update_manifest(std::string_view body);

inline constexpr char kClientVersionFile[] = "save/client_version.txt";
// Larger files are not ours; the record is one short line.
inline constexpr std::size_t kMaxClientVersionBytes = 4096;

struct ClientVersionRecord {
  std::string hash;
  std::string version;
};

// The two whitespace-separated words of the file; nothing when either is
// missing.
std::optional<ClientVersionRecord> read_client_version_text(std::string_view text);
// "<hash> <version>\n".
std::string client_version_file_text(const std::string& hash, const std::string& version);

}  // namespace qm::client::frontend
