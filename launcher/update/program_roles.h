// Which manifest entries are the two programs. The manifest lists installed
// names: the entry named like the running launcher's file is the launcher,
// the one named like launcher.ini's game_exe is the client.
#pragma once

#include "launcher/update/update_manifest.h"

namespace qm::launcher {

bool is_launcher_entry(const ManifestFile& file);
bool is_client_entry(const ManifestFile& file);

// Both programs are executables whatever their names look like, so they are
// staged beside the running copy and swapped in, never written over it.
void mark_program_entries(UpdateManifest& manifest);

}  // namespace qm::launcher
