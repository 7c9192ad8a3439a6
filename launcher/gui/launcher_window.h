// The Launcher's window side: the borderless main window shaped by its
// background image, the web view with the page bridge, the panel window and
// the toast. GTK stays inside this folder's sources.
#pragma once

#include <functional>
#include <string>

namespace qm::launcher::gui {

// Opens the display; false (after telling the user) when there is none or the
// web view engine cannot run.
bool init_toolkit(int* argc, char*** argv);

// Creates the windows, loads the page and runs until the launcher closes.
// Returns the exit code.
int run_main_window();

// For the window tests: the windows without the loop, a script run in the
// main page with its result as text, and the loop turned until `done`.
bool open_main_window();
void close_main_window();
std::string run_script_in_page(const std::string& script, int timeout_ms);
bool iterate_until(const std::function<bool()>& done, int timeout_ms);
bool panel_window_visible();
// Saves the screen as a PNG (to check the look by hand).
bool save_screenshot(const std::string& path);

}  // namespace qm::launcher::gui
