// Comparing the game folder with the manifest: the part of an update run that
// decides what must be fetched.
#include "launcher/update/folder_compare.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <unordered_map>
#include <system_error>

#include "launcher/crypto/file_hash.h"
#include "launcher/files/file_ops.h"
#include "launcher/files/install_layout.h"
#include "launcher/files/local_data_file.h"
#include "launcher/files/self_update.h"
#include "launcher/files/verify_cache.h"
#include "launcher/update/digest_workers.h"
#include "launcher/update/launcher_state.h"
#include "launcher/update/page_events.h"
#include "launcher/update/program_roles.h"
#include "launcher/update/update_texts.h"

namespace qm::launcher {
namespace fs = std::filesystem;
namespace {

// Decides for each manifest entry whether the local file can stay, can be renamed or encrypted in
// place, or must be queued for download. A first pass gathers size, time and cached digest per
// entry and gives the files still to be hashed to DigestWorkers; a second pass walks the manifest
// in order and acts on each digest. Both passes use the entry's manifest index as the slot number.
// The digests found go into a new cache that replaces the old one at the end, except in a repair
// run.
std::string in_dir(const std::string& relative) {
  return (fs::path(launcher_dir()) / relative).string();
}

void append_encryption_log(int encrypted, int moved) {
  std::error_code ec;
  fs::create_directories(in_dir(layout_write_path("logs")), ec);
  std::string line = cut_format(160, texts::kEncryptedLogLine, encrypted, moved);
  // The log uses CR LF line ends.
  if (!line.empty() && line.back() == '\n') line.pop_back();
  line += "\r\n";
  // Binary mode keeps the CR LF as written; text mode on Windows would turn it into CR CR LF.
  std::ofstream out(in_dir(layout_write_path("logs/launcher_migrate.log")),
                    std::ios::binary | std::ios::app);
  out << line;
}

}  // namespace

// The returned queue points into manifest.files, so the manifest must outlive the result and its
// file list must not change meanwhile.
FolderComparison compare_game_folder(const UpdateManifest& manifest, bool repair) {
  FolderComparison result;
  const VerifyCache old_cache = load_verify_cache();
  // Starts empty instead of as a copy, so entries that left the manifest or could not be read drop
  // out of the cache.
  VerifyCache new_cache;
  int& encrypted = result.encrypted;
  int& moved = result.moved;
  bool& restart_pending = result.restart_pending;

  bool& client_current = result.client_current;
  // Settled before the main loop because it decides whether data files may take their pack names.
  // The first client entry decides, and a matching ".update" copy beside the client counts too.
  // Without a client entry the flag stays false.
  for (const ManifestFile& file : manifest.files) {
    if (!is_client_entry(file)) continue;
    const std::string client_path = in_dir(resolve_layout_path(file.path));
    client_current = sha256_file_hex(client_path) == file.sha256 ||
                     sha256_file_hex(client_path + ".update") == file.sha256;
    break;
  }

  // What each entry's check needs: the file's size and time, its cached digest
  // when those match, else a digest from the workers. A file the comparison
  // itself may rewrite (two entries naming it, or one's pack name) is hashed
  // in order instead, when its turn comes.
  struct LocalState {
    std::string local;
    std::optional<uint64_t> size;
    std::optional<int64_t> mtime;
    std::string cached;
    bool hash_in_turn = false;
  };
  std::vector<LocalState> locals(manifest.files.size());
  std::vector<std::string> to_hash(manifest.files.size());
  // A repair run queues files without looking at them, so the slots stay empty and the pool starts
  // no threads.
  if (!repair) {
    std::unordered_map<std::string, int> touched;
    for (size_t i = 0; i < manifest.files.size(); ++i) {
      const ManifestFile& file = manifest.files[i];
      if (file.platform == "linux") continue;
      LocalState& st = locals[i];
      st.local = in_dir(resolve_layout_path(file.path));
      // Counts how many entries may read or write each path. If one entry's pack name is P and
      // another entry names P itself, P reaches 2 and is kept from the workers.
      ++touched[st.local];
      const std::string packed = pack_path_for(st.local);
      if (packed != st.local) ++touched[packed];
    }
    // Needs a second loop: a later entry can still raise the count of an earlier one's path, so
    // the counts must be complete before they are used.
    for (size_t i = 0; i < manifest.files.size(); ++i) {
      const ManifestFile& file = manifest.files[i];
      if (file.platform == "linux") continue;
      LocalState& st = locals[i];
      st.size = file_size_of(st.local);
      st.mtime = last_write_filetime(st.local);
      if (st.size && st.mtime) {
        const auto cached = old_cache.find(file.path);
        // A cached digest counts only if size and write time both match exactly; a change in
        // either means hashing again.
        if (cached != old_cache.end() && cached->second.size == *st.size && cached->second.mtime == *st.mtime) {
          st.cached = cached->second.sha256;
        }
      }
      if (!st.cached.empty()) continue;
      if (touched[st.local] > 1) {
        st.hash_in_turn = true;
      } else {
        // Stored at the manifest index, so take(slot) below finds it. Slots left empty cost the
        // workers nothing.
        to_hash[i] = st.local;
      }
    }
  }
  DigestWorkers workers(std::move(to_hash));

  std::vector<const ManifestFile*>& queue = result.queue;
  const int total = static_cast<int>(manifest.files.size());
  int index = 0;
  for (const ManifestFile& file : manifest.files) {
    // Taken before any skip, so slots stay in step with the manifest. For the second of four files
    // slot is 1 and index is 2, which shows as 0.5.
    const size_t slot = static_cast<size_t>(index);
    ++index;
    if (file.platform == "linux") continue;
    const std::string local = in_dir(resolve_layout_path(file.path));
    if (repair) {
      queue.push_back(&file);
      continue;
    }
    send_progress_event(cut_format(256, texts::kCheckingFile, file.path.c_str(), index, total),
                        "working", static_cast<double>(index) / total, -1, 0, 0);

    LocalState& st = locals[slot];
    if (st.hash_in_turn) {
      // Seen as the sequential check would see it, after earlier entries acted.
      st.size = file_size_of(local);
      st.mtime = last_write_filetime(local);
      st.cached.clear();
      if (st.size && st.mtime) {
        const auto cached = old_cache.find(file.path);
        if (cached != old_cache.end() && cached->second.size == *st.size && cached->second.mtime == *st.mtime) {
          st.cached = cached->second.sha256;
        }
      }
    }
    const auto& size = st.size;
    const auto& mtime = st.mtime;
    const bool present = size && mtime;
    std::string digest = st.cached;
    if (digest.empty()) digest = st.hash_in_turn ? sha256_file_hex(local) : workers.take(slot);
    // Stored whether or not it matches the manifest: the cache records what the file holds, not
    // that it is right.
    if (present && !digest.empty()) new_cache[file.path] = VerifyCacheEntry{*size, *mtime, digest};

    const bool pack_name_wanted =
        client_current && is_pack_candidate(file.path) && !local.ends_with(".vrndata");
    // The content is right, so nothing is fetched. A failed rename is not an error; the file just
    // keeps its old name.
    if (digest == file.sha256) {
      if (pack_name_wanted && is_encrypted_data_file(local) &&
          rename_path(local, pack_path_for(local))) {
        ++moved;
      }
      continue;
    }
    if (file.executable) {
      const std::string pending = local + ".update";
      // The waiting copy is hashed again here, so a stale one from an earlier manifest does not
      // stop the download.
      if (path_exists(pending) && sha256_file_hex(pending) == file.sha256) {
        // Checked against the signed manifest just now, so it may be swapped in.
        record_pending_update(local, file.sha256);
        if (is_launcher_entry(file)) restart_pending = true;
        continue;
      }
    }
    const std::string destination = pack_name_wanted ? pack_path_for(local) : local;
    // An empty digest means there was no readable file to work from, so such an entry goes
    // straight to the queue.
    if (!file.executable && !digest.empty() &&
        encrypt_local_data_file(local, file.sha256, destination)) {
      // Size and time are read again, from the destination, because the values taken earlier
      // describe the file before encryption.
      const auto new_size = file_size_of(destination);
      const auto new_time = last_write_filetime(destination);
      if (new_size && new_time) new_cache[file.path] = VerifyCacheEntry{*new_size, *new_time, file.sha256};
      ++encrypted;
      continue;
    }
    queue.push_back(&file);
  }
  if (!repair) save_verify_cache(new_cache);
  if (encrypted > 0 || moved > 0) append_encryption_log(encrypted, moved);

  return result;
}

}  // namespace qm::launcher
