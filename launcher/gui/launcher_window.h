// The Launcher's window side: the borderless main window shaped by its
// background image, the web view with the page bridge, the panel window and
// the toast. GTK stays inside this folder's sources.
#pragma once

namespace qm::launcher::gui {

// Opens the display; false (after telling the user) when there is none or the
// web view engine cannot run.
bool init_toolkit(int* argc, char*** argv);

// Creates the windows, loads the page and runs until the launcher closes.
// Returns the exit code.
int run_main_window();

}  // namespace qm::launcher::gui
