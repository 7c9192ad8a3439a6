// Installs the model of one language pair from the downloaded model list:
// the list once per run, the entry's files unpacked and checked into a
// temporary folder named for this process, then one rename into place.
#include "client/translation/model_install.h"

#include <unistd.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>
#include <utility>
#include <vector>

#include "client/base/logger.h"
#include "client/base/static_reset.h"
#include "client/translation/gunzip.h"
#include "client/translation/http_get.h"
#include "client/translation/model_files.h"
#include "client/translation/model_install_texts.h"
#include "client/translation/translator_client.h"
#include "client/translation/translator_runtime.h"
#include "client/translation/translator_texts.h"
#include "common/translator_models_folder.h"

namespace chat_translator {

namespace fs = std::filesystem;

namespace {

// The state behind every function here, reached through state(). The mutex covers list_url;
// model_list and the two hooks are read during an install without it, so the hooks belong in place
// before one starts. An empty sleep or rename selects the real operation.
struct InstallState {
  std::mutex mutex;  // the list URL is set on the main thread, read on the worker
  std::string list_url;
  // Kept for the run once a download parsed to an object (worker only).
  std::unique_ptr<nlohmann::json> model_list;
  std::function<void(std::chrono::milliseconds)> sleep;
  FolderRename rename;
};

// A function-local static is built on first use, so callers that run during static initialization
// also find it ready.
InstallState& state() {
  static InstallState s;
  return s;
}

// Set by tests before the worker runs, read on it.
std::atomic<std::chrono::milliseconds::rep> test_list_deadline_ms{0};

// Puts everything back to its initial value under the lock. Dropping the list as well makes the
// next install download it again.
void reset_install() {
  InstallState& s = state();
  std::lock_guard lock(s.mutex);
  s.list_url.clear();
  s.model_list.reset();
  s.sleep = nullptr;
  s.rename = nullptr;
  test_list_deadline_ms = 0;
}

// The variable exists only for its initializer, which hands reset_install over during static
// initialization; nothing reads the value.
[[maybe_unused]] const bool kReset = qm::shared::register_static_reset(reset_install);

void pause_between_moves() {
  if (state().sleep) {
    state().sleep(kMoveRetryPause);
  } else {
    std::this_thread::sleep_for(kMoveRetryPause);
  }
}

// Reports failure through `error`, as std::filesystem::rename does. A hook that succeeds need not
// touch it, since install_model clears it before each attempt.
void move_folder(const fs::path& from, const fs::path& to, std::error_code& error) {
  if (state().rename) {
    state().rename(from, to, error);
  } else {
    fs::rename(from, to, error);
  }
}

// For the chat lines the player reads; the log uses pair_codes.
std::string pair_names(lang source, lang target) {
  return std::string(native_language_name(source)) + texts::kPairArrow + native_language_name(target);
}

// With a hyphen, as in "es-en", while final_folder_name joins the same codes without one.
std::string pair_codes(lang source, lang target) {
  return std::string(language_code(source)) + "-" + language_code(target);
}

// The sign of a finished install: install_model writes this file last and moves the folder as a
// whole, so a final folder that holds it holds the rest too. A lookup error counts as not
// installed.
bool has_model_info(const fs::path& folder) {
  std::error_code error;
  return fs::exists(folder / kModelInfoName, error);
}

// Removes the temporary folder on every way out but a finished move.
class TemporaryFolder {
 public:
  // Only remembers the path; install_model creates the folder itself.
  explicit TemporaryFolder(fs::path path) : path_(std::move(path)) {}
  ~TemporaryFolder() {
    // An empty path means release() ran and the folder now belongs to the final place.
    if (path_.empty()) return;
    std::error_code error;
    fs::remove_all(path_, error);
  }
  // A copy would remove the same folder a second time, possibly while the first owner still fills
  // it.
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;
  const fs::path& path() const { return path_; }
  void release() { path_.clear(); }

 private:
  fs::path path_;
};

// A span, not a point in time; model_list adds it to the current time just before the request.
std::chrono::steady_clock::duration list_deadline() {
  const std::chrono::milliseconds test(test_list_deadline_ms.load());
  if (test.count() != 0) return test;
  return kMaxListDownload;
}

// The list kept for the run, downloaded first when there is none yet; null
// after a reported failure.
const nlohmann::json* model_list(const std::string& url, lang source, lang target) {
  InstallState& s = state();
  // Only a list that parsed is kept, so after a failure the next call downloads again. The pointer
  // stays valid until forget_model_list or reset_install.
  if (s.model_list) return s.model_list.get();
  nlohmann::json kept;
  {
    std::vector<std::uint8_t> body;
    const auto deadline = std::chrono::steady_clock::now() + list_deadline();
    switch (http_get_within(url, body, kMaxModelListBytes, deadline)) {
      case HttpGetResult::ok:
        break;
      case HttpGetResult::too_large:
        // `true` picks the chat line about the internet connection; the unreadable list below
        // passes false because its bytes did arrive.
        report_install_failure(source, target, true, texts::kListTooLarge);
        return nullptr;
      case HttpGetResult::past_deadline:
        report_install_failure(source, target, true, texts::kListTooSlow);
        return nullptr;
      case HttpGetResult::failed:
        report_install_failure(source, target, true, texts::kListDownloadFailed);
        return nullptr;
    }
    kept = read_model_list(body.data(), body.size());
  }  // the body goes as soon as it is read
  if (!kept.is_object()) {
    report_install_failure(source, target, false, texts::kListUnreadable);
    return nullptr;
  }
  s.model_list = std::make_unique<nlohmann::json>(std::move(kept));
  return s.model_list.get();
}

// Every file object of the entry whose path is `path` must agree with the
// unpacked bytes, so no file the engine loads goes unchecked when the list
// gives its size or digest.
bool entry_agrees(const nlohmann::json& files, const std::string& path, const std::vector<std::uint8_t>& bytes) {
  for (const char* member : {"model", "lexicalShortlist", "vocab", "srcVocab", "trgVocab"}) {
    const nlohmann::json* file = object_member(files, member);
    // The same path may stand under several members, such as srcVocab and trgVocab, so the loop
    // goes on after a match and checks each of them.
    if (file == nullptr || string_member(*file, "path") != path) continue;
    if (!file_matches_entry(*file, bytes.data(), bytes.size())) return false;
  }
  return true;
}

// Runs before any file of the entry is requested or any folder is made, so an entry with one bad
// path costs no download. With a single "vocab" both vocabulary paths are equal and simply pass
// twice.
bool entry_complete(const std::string& list_url, const std::string& base_url, const ModelFilePaths& paths) {
  if (base_url.empty()) return false;
  for (const std::string* path : {&paths.model, &paths.shortlist, &paths.source_vocab, &paths.target_vocab}) {
    // The base name becomes both a file on disk and a word in the configuration.
    // "a/b/vocab.spm.gz" gives "vocab.spm", which passes; "a/.." gives "..", which does not.
    if (path->empty() || !is_accepted_file_name(file_base_name(*path))) return false;
    // Model files come from where the list came from, never from a host
    // or over a transport the list alone names.
    if (!same_origin(list_url, base_url + "/" + *path)) return false;
  }
  return true;
}

}  // namespace

void set_model_list_url(std::string url) {
  InstallState& s = state();
  std::lock_guard lock(s.mutex);
  s.list_url = std::move(url);
}

// Returns a copy, so the caller's string stays whole if the URL is set again meanwhile.
std::string model_list_url() {
  InstallState& s = state();
  std::lock_guard lock(s.mutex);
  return s.list_url;
}

void set_install_sleep(std::function<void(std::chrono::milliseconds)> sleep) { state().sleep = std::move(sleep); }
void set_folder_rename(FolderRename rename) { state().rename = std::move(rename); }
void forget_model_list() { state().model_list.reset(); }
void set_list_deadline_for_tests(std::chrono::milliseconds deadline) { test_list_deadline_ms = deadline.count(); }

fs::path models_dir() { return qm::common::translator_models_folder(); }

std::string final_folder_name(lang source, lang target) {
  return std::string(language_code(source)) + language_code(target) + ".mozilla";
}

// It sits beside the final folder, so the move is a rename within one parent folder, and the
// process id keeps two running clients out of each other's files.
std::string temporary_folder_name(lang source, lang target) {
  return "." + final_folder_name(source, target) + "." + std::to_string(::getpid()) + ".part";
}

// The reason goes to the log alone; the chat gets a general sentence with the language names. The
// constant false lets callers return the call directly.
bool report_install_failure(lang source, lang target, bool download, const char* reason) {
  qm::logger::write(0, qm::logger::warn,
                    std::string(texts::kInstallFailedLog) + pair_codes(source, target) + ": " + reason);
  if (download) {
    post_status(texts::kCouldNotDownloadStart + pair_names(source, target) + texts::kCouldNotDownloadEnd);
  } else {
    post_status(texts::kStatusPrefix + pair_names(source, target) + texts::kNotInstalledEnd);
  }
  return false;
}

// Everything is built in the temporary folder and appears under the final name only by the closing
// rename, so a failure halfway leaves no partial model there.
bool install_model(lang source, lang target) {
  const std::string list_url = model_list_url();
  if (list_url.empty()) return false;
  const nlohmann::json* list = model_list(list_url, source, target);
  if (list == nullptr) return false;

  // Points into the list kept in state(), so that list must outlive the whole install.
  const nlohmann::json* files = choose_model_entry(*list, source, target);
  if (files == nullptr) return false;
  const std::string base_url = string_member(*list, "baseUrl");
  const ModelFilePaths paths = model_file_paths(*files);
  if (!entry_complete(list_url, base_url, paths)) {
    return report_install_failure(source, target, false, texts::kEntryIncomplete);
  }

  const fs::path dir = models_dir();
  if (dir.empty()) return report_install_failure(source, target, false, texts::kNoModelFolder);
  const fs::path final_folder = dir / final_folder_name(source, target);
  // Checked before the chat line, so a pair already installed announces no download.
  if (has_model_info(final_folder)) return true;

  post_status(texts::kDownloadingStart + pair_names(source, target) + texts::kDownloadingEnd);

  // Made before the folder exists, so a creation that fails halfway is cleaned up as well.
  TemporaryFolder temporary(dir / temporary_folder_name(source, target));
  std::error_code error;
  // A leftover folder of this name would carry its old files into the installed model. Its removal
  // error is dropped, as the creation check below decides.
  fs::remove_all(temporary.path(), error);
  error.clear();
  fs::create_directories(temporary.path(), error);
  if (error || !fs::is_directory(temporary.path(), error)) {
    return report_install_failure(source, target, false, texts::kFolderNotCreated);
  }

  for (const std::string& path : download_order(paths)) {
    std::vector<std::uint8_t> unpacked;
    {
      std::vector<std::uint8_t> body;
      // Each file gets its own ten minutes, so an entry with three downloads may take up to
      // thirty.
      const auto deadline = std::chrono::steady_clock::now() + kMaxFileDownload;
      if (!http_get(base_url + "/" + path, body, deadline)) {
        return report_install_failure(source, target, true, texts::kDownloadCut);
      }
      if (!gunzip(body.data(), body.size(), unpacked, kMaxDownloadBytes)) {
        return report_install_failure(source, target, false, texts::kDownloadDamaged);
      }
    }
    // Compared after unpacking, because the list's digest is of the uncompressed bytes, and before
    // anything is written.
    if (!entry_agrees(*files, path, unpacked)) {
      return report_install_failure(source, target, false, texts::kModelMismatch);
    }
    if (!write_file(temporary.path() / file_base_name(path), unpacked.data(), unpacked.size())) {
      return report_install_failure(source, target, false, texts::kModelNotSaved);
    }
  }

  // The names must be built with file_base_name exactly as for the files saved above, or the
  // configuration would point at files that are not there.
  const std::string config = model_config_text(file_base_name(paths.model), file_base_name(paths.source_vocab),
                                               file_base_name(paths.target_vocab), file_base_name(paths.shortlist));
  // The order matters: `||` stops at the first failure, and the info file that has_model_info
  // looks for comes last.
  if (!write_file(temporary.path() / kModelConfigName, config) ||
      !write_file(temporary.path() / kModelMetaName, model_meta_text()) ||
      !write_file(temporary.path() / kModelInfoName, model_info_text(source, target))) {
    return report_install_failure(source, target, false, texts::kConfigNotSaved);
  }

  // Another client finished the same pair meanwhile: its folder stays, since
  // its translator may be loading it already.
  if (has_model_info(final_folder)) return true;
  // What is left here has no info file, so it is an unfinished folder; a rename onto a folder with
  // content would fail. An error here shows up in the move.
  fs::remove_all(final_folder, error);

  // Ten attempts with 200 ms between them make nine pauses, so about 1.8 s of waiting before
  // giving up.
  for (int attempt = 1; attempt <= kMoveAttempts; ++attempt) {
    error.clear();
    move_folder(temporary.path(), final_folder, error);
    if (!error) {
      temporary.release();
      if (qm::logger::is_enabled(qm::logger::log)) {
        qm::logger::write(0, qm::logger::log, texts::kInstalledLog + pair_codes(source, target));
      }
      return true;
    }
    // Another client may have moved its folder in since the check above. That counts as success,
    // and the destructor removes this copy.
    if (has_model_info(final_folder)) return true;
    if (attempt < kMoveAttempts) pause_between_moves();
  }
  return report_install_failure(source, target, false, texts::kMoveFailed);
}

}  // namespace chat_translator
