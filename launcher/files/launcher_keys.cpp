// Built-in key values and their settings file.
#include "launcher/files/launcher_keys.h"

#include <fstream>
#include <mutex>
#include <optional>

#include "common/asset_key.h"
#include "launcher/text/text_utils.h"

namespace qm::launcher {
namespace {

constexpr char kDefaultManifestPublicKey[] =
    "71eb166c30d692174f35a23d078ff296e6057c3bd9c4ea65008adc3c5f5a4982";
// The client reads the data packs with the same key.
constexpr const char* kDefaultDataFileKey = qm::common::kDefaultAssetKeyHex;

// Takes exactly 64 digits in either case. One bad character rejects the whole text, so a caller
// never sees a partly filled key.
std::optional<std::array<uint8_t, 32>> parse_key_hex(std::string_view hex) {
  if (hex.size() != 64) return std::nullopt;
  std::array<uint8_t, 32> key{};
  for (size_t i = 0; i < 64; ++i) {
    const char c = hex[i];
    int v = 0;
    if (c >= '0' && c <= '9') {
      v = c - '0';
    } else if (c >= 'a' && c <= 'f') {
      v = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
      v = c - 'A' + 10;
    } else {
      return std::nullopt;
    }
    // Two digits share a byte, the high half first: for "1f" the byte is 0x01 after the first
    // digit and 0x1f after the second.
    key[i / 2] = static_cast<uint8_t>((key[i / 2] << 4) | v);
  }
  return key;
}

std::mutex keys_mutex;
// The static is built on the first call, so it does not depend on initialisation order between
// source files. Use the returned reference only while holding keys_mutex.
LauncherKeys& keys_in_force() {
  static LauncherKeys keys = launcher_keys_defaults();
  return keys;
}

}  // namespace

LauncherKeys launcher_keys_defaults() {
  // The results are dereferenced unchecked, so both built-in texts must stay valid 64-digit hex.
  return LauncherKeys{*parse_key_hex(kDefaultManifestPublicKey), *parse_key_hex(kDefaultDataFileKey)};
}

void load_launcher_keys(const std::string& path, LauncherKeys& keys) {
  std::ifstream in(path, std::ios::binary);
  std::string raw;
  while (in && std::getline(in, raw)) {
    const std::string line = trim(raw);
    const size_t eq = line.find('=');
    // The missing "=" must be caught before the substr calls below, because npos + 1 wraps to 0
    // and would make the whole line the value.
    if (line.empty() || line[0] == '#' || eq == std::string::npos) continue;
    const std::string name = trim(std::string_view(line).substr(0, eq));
    const auto value = parse_key_hex(trim(std::string_view(line).substr(eq + 1)));
    if (!value) continue;
    if (name == "manifest_public_key") keys.manifest_public_key = *value;
    if (name == "data_file_key") keys.data_file_key = *value;
  }
}

// Returns a copy made under the lock, so a caller keeps a matching pair of keys even if
// set_launcher_keys runs meanwhile.
LauncherKeys launcher_keys() {
  std::lock_guard lock(keys_mutex);
  return keys_in_force();
}

void set_launcher_keys(const LauncherKeys& keys) {
  std::lock_guard lock(keys_mutex);
  keys_in_force() = keys;
}

}  // namespace qm::launcher
