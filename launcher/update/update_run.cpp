// The update run and the threads that start it.
#include "launcher/update/update_run.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <thread>
#include <vector>

#include "launcher/app/bridge_host.h"
#include "launcher/crypto/file_hash.h"
#include "launcher/files/file_ops.h"
#include "launcher/files/install_layout.h"
#include "launcher/files/local_data_file.h"
#include "launcher/files/self_update.h"
#include "launcher/net/http_requests.h"
#include "launcher/update/folder_compare.h"
#include "launcher/update/launcher_state.h"
#include "launcher/update/page_events.h"
#include "launcher/update/program_roles.h"
#include "launcher/update/update_manifest.h"
#include "launcher/update/update_texts.h"

namespace qm::launcher {
namespace fs = std::filesystem;
namespace {

// Carries out one update run: fetch the manifest and its signature, compare the folder, download
// what is missing, then install it. The update_running flag admits one run at a time, and each
// return after claiming it goes through end_run. Manifest fields are used only once the signature
// has been verified, and installing begins only when every queued file has been downloaded and
// matches its digest. The page follows along through events sent at each step.
std::string in_dir(const std::string& relative) {
  return (fs::path(launcher_dir()) / relative).string();
}

constexpr uint64_t kSignatureBytes = 64;

// A body refused for its size or its pace still came from a live server.
bool server_answered(const FetchResult& result) {
  // Only transport and status failures count as offline; success and the other refusals count as
  // online.
  return result.failure != FetchFailure::kTransport && result.failure != FetchFailure::kStatus;
}

void send_error(const std::string& status) { send_progress_event(status, "error", 1, -1, 0, 0); }

// The last events of every run that claimed the flag.
bool end_run(bool result) {
  // Sent before the flag is released, so it cannot arrive after the "updating" event of a run that
  // starts next.
  send_updating_event(false);
  update_running.store(false);
  return result;
}

}  // namespace

bool run_update_check_impl(bool repair) {
  // The exchange tests and claims in one step, so of two threads arriving together one gets false
  // and leaves without sending any event.
  if (update_running.exchange(true)) return false;
  send_updating_event(true);
  send_progress_event(texts::kChecking, "working", 0, -1, 0, 0);

  const LauncherConfig& config = launcher_config();
  const std::string configured_client = in_dir(resolve_layout_path(config.game_exe));
  // Swaps in a client copy still waiting from an earlier run, before the comparison hashes the
  // client.
  if (apply_self_update(configured_client)) remove_old_copies(configured_client);

  FetchResult fetched = http_fetch(config.host.c_str(), config.port, config.manifest.c_str());
  if (!server_answered(fetched)) {
    send_error(cut_format(384, texts::kOffline, fetched.error.c_str()));
    send_server_status_event(false);
    return end_run(false);
  }
  send_server_status_event(true);
  if (!fetched.ok()) {
    send_error(fetched.failure == FetchFailure::kTooSlow ? texts::kDownloadFailed : texts::kInvalidManifest);
    return end_run(false);
  }
  const std::string manifest_body = std::move(fetched.body);

  // A signature is exactly 64 bytes, so nothing longer is ever read.
  const std::string signature_path = config.manifest + ".sig";
  const FetchResult signature =
      http_fetch(config.host.c_str(), config.port, signature_path.c_str(), kSignatureBytes);
  if (!signature.ok() || signature.body.size() != kSignatureBytes) {
    send_error(texts::kSignatureMissing);
    return end_run(false);
  }
  // Checked over the exact bytes received and before parsing, so no field of an unverified
  // manifest is acted on.
  if (!verify_manifest_signature(reinterpret_cast<const uint8_t*>(signature.body.data()),
                                 reinterpret_cast<const uint8_t*>(manifest_body.data()),
                                 manifest_body.size())) {
    send_error(texts::kSignatureInvalid);
    return end_run(false);
  }

  UpdateManifest manifest;
  if (!parse_update_manifest(manifest_body, manifest)) {
    send_error(texts::kInvalidManifest);
    return end_run(false);
  }
  // Must come before the comparison, which treats executables differently: they are staged as
  // ".update" copies and not encrypted locally.
  mark_program_entries(manifest);
  send_version_event(cut_format(64, "%d.%d.%d", manifest.major, manifest.minor, manifest.patch));

  // The queue holds pointers into manifest, which therefore must stay alive and unchanged until
  // the run ends.
  const FolderComparison compared = compare_game_folder(manifest, repair);
  const std::vector<const ManifestFile*>& queue = compared.queue;
  // Judged before anything is downloaded, so a client installed by this run does not count as
  // current until a later run.
  const bool client_current = compared.client_current;
  const bool restart_pending = compared.restart_pending;

  if (queue.empty()) {
    send_progress_event(cut_format(160, restart_pending ? texts::kDownloadedRestart : texts::kAllUpToDate,
                                   manifest.major, manifest.minor, manifest.patch),
                        "success", 1, -1, 0, 0);
    send_update_complete_event(0, restart_pending);
    return end_run(true);
  }

  // Download.
  uint64_t bytes_to_fetch = 0;
  for (const ManifestFile* q : queue) bytes_to_fetch += q->size;
  queue_page_event(update_available_event_json(static_cast<int>(queue.size()), bytes_to_fetch));

  // The same base is passed to remove_staging_dir at the end, so the two must stay in step.
  const std::string staging_base = detect_game_layout() ? in_dir("system") : launcher_dir();
  const fs::path staging = fs::path(staging_base) / "updates";
  {
    std::error_code ec;
    fs::create_directories(staging, ec);
  }
  const auto staged_path = [&](const ManifestFile& file) { return (staging / file.path).string(); };

  uint64_t bytes_done = 0;
  const int n = static_cast<int>(queue.size());
  // Counts from 1 for the status text, hence k - 1 as the index. A failure on any file ends the
  // run with nothing from the queue installed yet.
  for (int k = 1; k <= n; ++k) {
    const ManifestFile& file = *queue[k - 1];
    const std::string status = cut_format(256, texts::kDownloading, file.path.c_str(), k, n);
    const double percent =
        bytes_to_fetch == 0 ? 0.0 : std::min(1.0, static_cast<double>(bytes_done) / bytes_to_fetch);
    send_progress_event(status, "working", percent, 0, bytes_done, bytes_to_fetch);
    const std::string request = "/launcher_files/" + file.path;
    const std::string staged = staged_path(file);
    if (!qm::updater::http_download_file(config.host.c_str(), config.port, request.c_str(), staged,
                                         make_download_progress(status, bytes_done, bytes_to_fetch),
                                         file.size)) {
      send_error(texts::kDownloadFailed);
      return end_run(false);
    }
    // Hashes the file as it lies on disk, so a write that went wrong is caught as well as a bad
    // transfer.
    if (sha256_file_hex(staged) != file.sha256) {
      remove_path(staged);
      send_error(texts::kVerificationFailed);
      return end_run(false);
    }
    // Adds the listed size, matching the total. For files of 100, 300 and 600 bytes the downloads
    // start at 0, 0.1 and 0.4.
    bytes_done += file.size;
  }

  // Install.
  send_progress_event(texts::kApplying, "working", 1, -1, 0, 0);
  int in_use = 0;
  std::string first_in_use;
  bool page_files_replaced = false;
  bool launcher_replaced = false;
  for (const ManifestFile* q : queue) {
    const ManifestFile& file = *q;
    const std::string staged = staged_path(file);
    // The target comes from layout_write_path, while the comparison looked the file up with
    // resolve_layout_path.
    const std::string old_target = in_dir(layout_write_path(file.path));
    std::string target = old_target;
    bool name_changed = false;
    if (client_current && !file.executable && is_pack_candidate(file.path) &&
        is_encrypted_data_file(staged)) {
      target = pack_path_for(target);
      name_changed = true;
    }
    bool installed = install_file(staged, target, file.executable);
    if (installed && file.executable) {
      record_pending_update(target, file.sha256);
      // The running launcher is swapped at its next start; any other program
      // now, and a copy left waiting is a file not yet updated.
      if (is_launcher_entry(file)) {
        launcher_replaced = true;
      } else {
        // The swap's result replaces that of the install, so a program that was staged but not
        // swapped counts as in use below.
        installed = apply_self_update(target);
        remove_old_copies(target);
      }
    }
    if (installed) {
      if (name_changed) remove_path(old_target);
      if (file.path.starts_with(kPageFilePrefix)) page_files_replaced = true;
    } else {
      // Only the first name is kept, because the warning shows the count and one example. The loop
      // goes on, so one blocked file does not hold back the rest.
      if (in_use == 0) first_in_use = file.path;
      ++in_use;
    }
  }
  if (in_use > 0) {
    send_progress_event(cut_format(256, texts::kInUse, in_use, first_in_use.c_str()), "warning", 1,
                        -1, 0, 0);
  }
  remove_staging_dir(staging_base);
  // Gives a client copy that is still waiting one more try, whether or not the client was in this
  // queue.
  apply_self_update(configured_client);
  remove_old_copies(configured_client);

  // A folder with files still waiting is not current: no success text, and the
  // launch path must not start the client on it.
  const bool complete = in_use == 0;
  if (complete) {
    send_progress_event(cut_format(128, launcher_replaced ? texts::kUpdatedRestart : texts::kUpdated,
                                   manifest.major, manifest.minor, manifest.patch),
                        "success", 1, -1, 0, 0);
    send_update_complete_event(n, launcher_replaced);
  }
  // The flag is released before the window messages go out, so whatever handles them can start a
  // new run at once.
  end_run(complete);
  // A restart prompt takes the place of a page reload when both apply. Either is posted even if
  // some files were in use.
  if (launcher_replaced) {
    post_window_message(WindowMessage::kRestartPrompt);
  } else if (page_files_replaced) {
    post_window_message(WindowMessage::kReloadPage);
  }
  return complete;
}

void start_update_thread(bool repair) {
  // Only saves starting a needless thread. Two callers can both pass this test; the exchange
  // inside the run decides between them.
  if (update_running.load()) return;
  start_worker("update", [repair] { run_update_check_impl(repair); });
}

void probe_server_status() {
  const LauncherConfig& config = launcher_config();
  // Fetches the manifest just to learn whether the server answers and discards the body; the run
  // that follows fetches it again. Both happen on the calling thread, which is blocked until they
  // end.
  const bool online = server_answered(http_fetch(config.host.c_str(), config.port, config.manifest.c_str()));
  send_server_status_event(online);
  if (online) run_update_check_impl(false);
}

}  // namespace qm::launcher
