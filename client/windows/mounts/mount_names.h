// The mount each character last summoned, by character name, kept in
// "save/mounts.cfg" so the character enters the world on it again.
#pragma once

#include <map>
#include <string>

inline constexpr const char* kMountNamesFile = "save/mounts.cfg";

// 0 when none is remembered.
int mount_id_by_name(const std::string& character_name);
// Remembers the type for the name and rewrites the file when that changes
// anything; an empty name, or one holding "=" or a line break, is not stored.
void save_mount_names(const std::string& character_name, int mount_type);

// Name -> mount type, read from the file on first use and kept for the process.
std::map<std::string, int>& mount_name_map();

// The file's text form: one "name=type" line per entry in key order; and its
// reading, where a later line for a name replaces an earlier one and lines
// without a name before their first "=" are skipped.
std::string write_mount_names_text(const std::map<std::string, int>& names);
std::map<std::string, int> read_mount_names_text(const std::string& text);
