// One update run: fetch and verify the signed manifest, compare the game
// folder with it (through the verify cache), fetch what differs into the
// staging folder, check each download's digest and install it, telling the
// page every step. At most one run touches the folder at a time.
#pragma once

namespace qm::launcher {

// True when the run ended with the folder current. False when it stopped on a
// failure, when an install failed (the file stays for the next run), and at
// once, without any event, when another run was under way.
bool run_update_check_impl(bool repair);

// Starts a detached run unless one is under way.
void start_update_thread(bool repair);

// Tells the page whether the update server answers and, when it does, runs an
// update on the calling thread.
void probe_server_status();

}  // namespace qm::launcher
