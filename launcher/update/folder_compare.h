// Comparing the game folder with a verified manifest: which entries must be
// fetched, with the verify cache sparing unchanged files and local encryption
// sparing downloads of data files already at hand.
#pragma once

#include <vector>

#include "launcher/update/update_manifest.h"

namespace qm::launcher {

struct FolderComparison {
  std::vector<const ManifestFile*> queue;  // to download, in manifest order
  bool client_current = false;
  bool restart_pending = false;  // a checked launcher copy waits for a restart
  int encrypted = 0;
  int moved = 0;
};

// Sends a "Checking" event per entry, saves the new verify cache and adds the
// migration-log line for enciphered or renamed files. A repair run queues
// every entry that is not for "linux" and leaves the cache file alone.
FolderComparison compare_game_folder(const UpdateManifest& manifest, bool repair);

}  // namespace qm::launcher
