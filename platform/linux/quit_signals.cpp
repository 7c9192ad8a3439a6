/*
 * Turns three termination signals into one process-wide number that ordinary code polls and
 * clears. Installing records the actions it replaces in a function-local static, and removing puts
 * them back from there, so a removal with no install before it does nothing.
 */
#include "platform/quit_signals.h"

#include <signal.h>

#include <csignal>

namespace platform {

namespace {

constexpr int kQuitSignals[] = {SIGTERM, SIGINT, SIGHUP};

// A volatile sig_atomic_t is what the language lets a handler store to while the main flow may be
// reading it.
volatile std::sig_atomic_t g_quit_signal = 0;

struct PreviousActions {
  bool saved = false;
  struct sigaction actions[3];
};

PreviousActions& previous() {
  static PreviousActions kept;
  return kept;
}

extern "C" void on_quit_signal(int signal_number) { g_quit_signal = signal_number; }

}  // namespace

bool install_quit_signal_handlers() {
  struct sigaction action {};
  action.sa_handler = on_quit_signal;
  sigemptyset(&action.sa_mask);
  // The handler is one-shot: if the orderly quit hangs, the next signal
  // still ends the process.
  action.sa_flags = SA_RESTART | SA_RESETHAND;
  PreviousActions& kept = previous();
  bool ok = true;
  for (int i = 0; i < 3; ++i) {
    struct sigaction old {};
    if (::sigaction(kQuitSignals[i], &action, &old) != 0) {
      ok = false;
      continue;
    }
    // A repeated install would read back this file's own handler, so the actions from the first
    // one are kept until a removal.
    if (!kept.saved) kept.actions[i] = old;
  }
  kept.saved = true;
  return ok;
}

void remove_quit_signal_handlers() {
  PreviousActions& kept = previous();
  if (!kept.saved) return;
  for (int i = 0; i < 3; ++i) ::sigaction(kQuitSignals[i], &kept.actions[i], nullptr);
  kept.saved = false;
}

int quit_signal_received() { return g_quit_signal; }

void clear_quit_signal() { g_quit_signal = 0; }

const char* quit_signal_name(int signal_number) {
  switch (signal_number) {
    case SIGTERM:
      return "SIGTERM";
    case SIGINT:
      return "SIGINT";
    case SIGHUP:
      return "SIGHUP";
    default:
      return "signal";
  }
}

}  // namespace platform
