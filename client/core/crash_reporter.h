// Crash reports for faults the client cannot recover from.
#pragma once

namespace qm::client {

// Installs the fault handlers once per process; later calls do nothing.
void install_crash_filter();

}  // namespace qm::client
