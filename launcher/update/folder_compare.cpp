// Comparing the game folder with the manifest: the part of an update run that
// decides what must be fetched.
#include "launcher/update/folder_compare.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "launcher/crypto/file_hash.h"
#include "launcher/files/file_ops.h"
#include "launcher/files/install_layout.h"
#include "launcher/files/local_data_file.h"
#include "launcher/files/self_update.h"
#include "launcher/files/verify_cache.h"
#include "launcher/update/launcher_state.h"
#include "launcher/update/page_events.h"
#include "launcher/update/program_roles.h"
#include "launcher/update/update_texts.h"

namespace qm::launcher {
namespace fs = std::filesystem;
namespace {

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
  std::ofstream out(in_dir(layout_write_path("logs/launcher_migrate.log")),
                    std::ios::binary | std::ios::app);
  out << line;
}

}  // namespace

FolderComparison compare_game_folder(const UpdateManifest& manifest, bool repair) {
  FolderComparison result;
  const VerifyCache old_cache = load_verify_cache();
  VerifyCache new_cache;
  int& encrypted = result.encrypted;
  int& moved = result.moved;
  bool& restart_pending = result.restart_pending;

  bool& client_current = result.client_current;
  for (const ManifestFile& file : manifest.files) {
    if (!is_client_entry(file)) continue;
    const std::string client_path = in_dir(resolve_layout_path(file.path));
    client_current = sha256_file_hex(client_path) == file.sha256 ||
                     sha256_file_hex(client_path + ".update") == file.sha256;
    break;
  }

  std::vector<const ManifestFile*>& queue = result.queue;
  const int total = static_cast<int>(manifest.files.size());
  int index = 0;
  for (const ManifestFile& file : manifest.files) {
    ++index;
    if (file.platform == "linux") continue;
    const std::string local = in_dir(resolve_layout_path(file.path));
    if (repair) {
      queue.push_back(&file);
      continue;
    }
    send_progress_event(cut_format(256, texts::kCheckingFile, file.path.c_str(), index, total),
                        "working", static_cast<double>(index) / total, -1, 0, 0);

    const auto size = file_size_of(local);
    const auto mtime = last_write_filetime(local);
    const bool present = size && mtime;
    std::string digest;
    if (present) {
      const auto cached = old_cache.find(file.path);
      if (cached != old_cache.end() && cached->second.size == *size &&
          cached->second.mtime == *mtime) {
        digest = cached->second.sha256;
      }
    }
    if (digest.empty()) digest = sha256_file_hex(local);
    if (present && !digest.empty()) new_cache[file.path] = VerifyCacheEntry{*size, *mtime, digest};

    const bool pack_name_wanted =
        client_current && is_pack_candidate(file.path) && !local.ends_with(".vrndata");
    if (digest == file.sha256) {
      if (pack_name_wanted && is_encrypted_data_file(local) &&
          rename_path(local, pack_path_for(local))) {
        ++moved;
      }
      continue;
    }
    if (file.executable) {
      const std::string pending = local + ".update";
      if (path_exists(pending) && sha256_file_hex(pending) == file.sha256) {
        // Checked against the signed manifest just now, so it may be swapped in.
        record_pending_update(local, file.sha256);
        if (is_launcher_entry(file)) restart_pending = true;
        continue;
      }
    }
    const std::string destination = pack_name_wanted ? pack_path_for(local) : local;
    if (!file.executable && !digest.empty() &&
        encrypt_local_data_file(local, file.sha256, destination)) {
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
