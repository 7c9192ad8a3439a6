// Crash reports for faults the client cannot recover from: the fault handler
// stores a report in the pending folder, and the next start sends the stored
// ones to the report endpoint.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "client/core/crash_report_format.h"

namespace qm::client {

inline constexpr char kClientVersionText[] = "0.2.81-alpha+build.457";

// Installs the fault handlers (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) on
// an alternate stack once per process; later calls do nothing.
void install_crash_filter();

// Copies each non-null text, cut to its field; a null text keeps the field.
void set_crash_context(const char* account, const char* char_name, const char* map_name,
                       std::int32_t x, std::int32_t y, std::int32_t hp, std::int32_t mp,
                       std::int32_t sp, std::int32_t level, const char* client_version);
CrashContext crash_context_snapshot();

// Empty (the default) means no report leaves this machine.
void set_crash_report_url(const std::string& url);
std::string crash_report_url();

// The executable's folder with the install layout's "crash_pending" folder,
// unless set_crash_pending_folder chose another one.
std::filesystem::path crash_pending_folder();
void set_crash_pending_folder(const std::filesystem::path& folder);

// Writes `json` as a new file in the pending folder (created when missing);
// false when it could not be written. Safe in the fault handler.
bool save_pending_crash_report(const char* json, std::size_t length);

}  // namespace qm::client
