// The client's entry: the start gate, then the application's main function.
#pragma once

#include <cstdint>
#include <string>

class ConfigManager;

namespace qm::client {

// The whole process after the platform's entry: gate, crash filter, library
// folder, client_main. Returns the exit code.
int run_client(const std::string& command_line);

// In the new install layout, libraries loaded on first use come from
// system/bin beside the executable.
void prepare_library_folder();

// Takes the crash report URL from the settings and sends the reports earlier
// runs could only store; false when the URL is empty and nothing is sent.
bool start_crash_report_sending(const ConfigManager& config);

// Creates the game and its window, reads the switches, runs, deletes the game.
int client_main(std::uintptr_t instance, int icon_resource_id, const char* command_line);

}  // namespace qm::client
