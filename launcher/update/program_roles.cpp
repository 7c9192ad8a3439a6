// Program roles of manifest entries.
#include "launcher/update/program_roles.h"

#include "launcher/update/launcher_state.h"

namespace qm::launcher {

// Matches manifest entries to the launcher and the client by exact, case-sensitive path; an empty
// configured name matches nothing.
bool is_launcher_entry(const ManifestFile& file) {
  return !launcher_exe_name().empty() && file.path == launcher_exe_name();
}

bool is_client_entry(const ManifestFile& file) {
  return !launcher_config().game_exe.empty() && file.path == launcher_config().game_exe;
}

void mark_program_entries(UpdateManifest& manifest) {
  for (ManifestFile& file : manifest.files) {
    // Only ever sets the flag, so other entries keep what the manifest gave them.
    if (is_launcher_entry(file) || is_client_entry(file)) file.executable = true;
  }
}

}  // namespace qm::launcher
