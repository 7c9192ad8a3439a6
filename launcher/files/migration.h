// Moving a game folder from the old flat layout into "graphics", "media" and
// "system" at start-up, with a log of every move.
#pragma once

#include <string>

namespace qm::launcher {

bool needs_layout_migration();
// Appends one line per move to `log`; returns the number of failed moves.
unsigned migrate_legacy_layout(std::string& log);
// Moves one file or folder (merging into an existing folder, the newer file
// winning when both places hold one). `log` may be null.
unsigned migrate_entry(const std::string& source, const std::string& target, std::string* log);

// Appends `log` and the "fallas: N" line to the migration log file.
void append_migration_log(const std::string& log, unsigned failures);

}  // namespace qm::launcher
