/*
 * Loads, updates and saves the list of mailed names, leaving the text format to
 * read_recipient_history and write_recipient_history. The list belongs to the caller and nothing
 * is cached here: remember_recipient edits the caller's vector and writes it out at once.
 */
#include "client/windows/commerce/mail_recipient_history.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "client/assets/data_file.h"
#include "client/assets/install_layout.h"
#include "client/base/atomic_write.h"
#include "client/base/logger.h"
#include "client/windows/commerce/mail_records.h"
#include "client/windows/commerce/mail_texts.h"

namespace mail {

std::vector<std::string> load_recipient_history() {
  const std::filesystem::path path = qm::shared::data::resolve_data_path(std::string(kRecipientFile));
  // A missing file is an ordinary empty history and is not logged, unlike one that exists but
  // cannot be read.
  if (!qm::shared::data::path_exists(path)) return {};
  std::string text;
  if (!qm::shared::data::read_file_string(path, text)) {
    if (qm::logger::is_enabled(qm::logger::error)) {
      qm::logger::write(1, qm::logger::error, mail_text::kHistoryUnreadable + path.string());
    }
    return {};
  }
  return read_recipient_history(text);
}

void save_recipient_history(const std::vector<std::string>& names) {
  const std::string path = qm::shared::data::map_path_if_packaged(kRecipientFile);
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (!folder.empty()) {
    std::error_code error;
    // The error_code overload reports failure without throwing, and the write is still attempted.
    std::filesystem::create_directories(folder, error);
    if (error && qm::logger::is_enabled(qm::logger::error)) {
      qm::logger::write(1, qm::logger::error, mail_text::kHistoryFolderFailed + error.message());
    }
  }
  // The writer logs its own failure; the history in memory stays.
  qm::shared::write_file_atomic(path, write_recipient_history(names));
}

void remember_recipient(std::vector<std::string>& names, const std::string& name) {
  if (name.empty() || name.find_first_of("\r\n") != std::string::npos) return;
  // Removing first avoids duplicates: B given to {A, B, C} yields {B, A, C}. `name` must not refer
  // into `names`, whose elements shift here.
  names.erase(std::remove(names.begin(), names.end(), name), names.end());
  names.insert(names.begin(), name);
  if (names.size() > kMostRecipients) names.resize(kMostRecipients);
  save_recipient_history(names);
}

}  // namespace mail
