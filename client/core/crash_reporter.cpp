// The report itself (capture, stack, upload) arrives with the crash reporter;
// until then installing keeps its place in start-up and does nothing.
#include "client/core/crash_reporter.h"

namespace qm::client {

void install_crash_filter() {}

}  // namespace qm::client
