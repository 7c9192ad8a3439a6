// Requests to end the program from outside (SIGTERM, SIGINT, SIGHUP) become a
// flag that the run loop reads, so the program quits the way closing its
// window does: settings saved, the end logged. The handler only stores the
// signal number, which is all that is safe inside a signal handler.
#pragma once

namespace platform {

// Installs the handlers. A second such signal, while the first still waits
// to be seen or while the program shuts down, ends it the default way.
bool install_quit_signal_handlers();
// Puts back whatever handled these signals before.
void remove_quit_signal_handlers();
// The signal that asked to quit, or 0 while none did.
int quit_signal_received();
void clear_quit_signal();
// "SIGTERM", "SIGINT", "SIGHUP", else "signal".
const char* quit_signal_name(int signal_number);

}  // namespace platform
