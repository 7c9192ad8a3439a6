// The start-up migration to the new folder layout.
#include "launcher/files/migration.h"

#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "launcher/files/file_ops.h"
#include "launcher/files/install_layout.h"

namespace qm::launcher {
namespace fs = std::filesystem;
namespace {

// Must accept the same names as the "pet_sel_" rule in map_layout_path, or files moved here would
// not be looked up in "media/save".
bool starts_with_pet_sel(const std::string& name) {
  constexpr std::string_view prefix = "pet_sel_";
  if (name.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char c = name[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

void log_line(std::string* log, bool failed, const std::string& source, const std::string& target,
              const char* tail) {
  if (log == nullptr) return;
  if (failed) *log += "FALLA ";
  *log += source;
  *log += " -> ";
  *log += target;
  *log += tail;
}

}  // namespace

bool needs_layout_migration() {
  // Without the three folders a migration is due even if there is nothing to move, because it also
  // creates them.
  if (!detect_game_layout()) return true;
  for (const LayoutRow& row : kInstallLayout) {
    const std::string old_path(row.old_path);
    if (path_exists(old_path)) return true;
    if (!row.prefix && (path_exists(old_path + ".update") || path_exists(old_path + ".old"))) {
      return true;
    }
  }
  return false;
}

// A free target takes the source in one move, an existing folder is merged entry by entry through
// recursion, and two files are settled by their times. A missing source counts as success, so the
// migration can be run again after a partial failure.
unsigned migrate_entry(const std::string& source, const std::string& target, std::string* log) {
  if (!path_exists(source)) return 0;
  if (!path_exists(target)) {
    const fs::path parent = fs::path(target).parent_path();
    if (!parent.empty()) {
      std::error_code ec;
      // The error is not looked at: if the folder is missing, the rename below fails and is
      // counted and logged.
      fs::create_directories(parent, ec);
    }
    const bool ok = rename_path(source, target);
    log_line(log, !ok, source, target, "\n");
    return ok ? 0 : 1;
  }
  if (is_directory(source)) {
    // The names are collected first because the recursive calls move entries out of this folder,
    // which must not happen while it is being iterated.
    std::vector<std::string> entries;
    std::error_code ec;
    for (fs::directory_iterator it(source, ec), end; !ec && it != end; it.increment(ec)) {
      entries.push_back(it->path().filename().string());
    }
    unsigned count = 0;
    for (const std::string& name : entries) {
      count += migrate_entry(source + "/" + name, (fs::path(target) / name).string(), log);
    }
    // If one of two entries could not be moved, the count is 1 and the source folder stays with
    // that entry in it.
    if (count == 0 && fs::is_empty(source, ec) && !ec) remove_path(source);
    return count;
  }
  // On equal times the target stays: 200 against 200 deletes the source, 201 against 200 replaces
  // the target. An unreadable source time counts as the oldest possible, and an unreadable target
  // time also keeps the target.
  const int64_t source_time = last_write_filetime(source).value_or(INT64_MIN);
  const auto target_time = last_write_filetime(target);
  bool ok = false;
  if (!target_time || source_time <= *target_time) {
    ok = remove_path(source);
  } else {
    remove_path(target);
    ok = rename_path(source, target);
  }
  log_line(log, !ok, source, target, " (estaba en los dos)\n");
  return ok ? 0 : 1;
}

unsigned migrate_legacy_layout(std::string& log) {
  unsigned failures = 0;
  for (const LayoutRow& row : kInstallLayout) {
    const std::string old_path(row.old_path);
    const std::string new_path(row.new_path);
    failures += migrate_entry(old_path, new_path, &log);
    if (!row.prefix) {
      failures += migrate_entry(old_path + ".update", new_path + ".update", &log);
      // The digest noted for a waiting copy travels with it.
      failures += migrate_entry(old_path + ".update.sha256", new_path + ".update.sha256", &log);
      failures += migrate_entry(old_path + ".old", new_path + ".old", &log);
    }
  }
  // These names vary, so they are found by scanning the working folder, again collecting before
  // moving.
  std::vector<std::string> pet_files;
  std::error_code ec;
  for (fs::directory_iterator it(".", ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code type_ec;
    const std::string name = it->path().filename().string();
    if (it->is_regular_file(type_ec) && starts_with_pet_sel(name)) pet_files.push_back(name);
  }
  for (const std::string& name : pet_files) {
    failures += migrate_entry(name, "media/save/" + name, &log);
  }
  // detect_game_layout wants all three folders, so one left out because nothing was moved into it
  // would make needs_layout_migration return true at the next start.
  for (const char* folder : {"graphics", "media", "system"}) {
    std::error_code mk;
    fs::create_directories(folder, mk);
  }
  // needs_layout_migration has usually stored "old layout" by now; without the reset this process
  // would go on using old paths.
  reset_game_layout_flag();
  return failures;
}

// Its paths come from layout_write_path, so call it after migrate_legacy_layout for the log to
// follow the new layout.
void append_migration_log(const std::string& log, unsigned failures) {
  std::error_code ec;
  fs::create_directories(layout_write_path("logs"), ec);
  // The log has always used CR LF line ends.
  std::string text = log + "fallas: " + std::to_string(failures) + "\n";
  std::string crlf;
  crlf.reserve(text.size() + 16);
  for (const char c : text) {
    if (c == '\n') crlf.push_back('\r');
    crlf.push_back(c);
  }
  // Opened for appending, so the entries of earlier runs are kept.
  std::ofstream out(layout_write_path("logs/launcher_migrate.log"), std::ios::binary | std::ios::app);
  out << crlf;
}

}  // namespace qm::launcher
