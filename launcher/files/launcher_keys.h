// The two keys the launcher was built with: the public half of the manifest
// signing key and the data-file key shared with the client. Each is a setting
// with the built-in value as its default, so a deployment can change them
// without a rebuild.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace qm::launcher {

// Next to launcher.ini; lines "manifest_public_key=<64 hex>" and
// "data_file_key=<64 hex>". Missing file or key: the built-in value.
inline constexpr char kLauncherKeysFile[] = "launcher_keys.ini";

struct LauncherKeys {
  std::array<uint8_t, 32> manifest_public_key;
  std::array<uint8_t, 32> data_file_key;
};

LauncherKeys launcher_keys_defaults();
// Values that are absent or not 64 hexadecimal digits keep what `keys` holds.
void load_launcher_keys(const std::string& path, LauncherKeys& keys);

// The keys in force for this process: the defaults until start-up (or a test)
// sets them.
LauncherKeys launcher_keys();
void set_launcher_keys(const LauncherKeys& keys);

}  // namespace qm::launcher
