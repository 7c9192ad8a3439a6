// Set once at exit so reads still running on detached threads stop at their
// next section instead of reaching statics that are being destroyed.
#pragma once

#include <atomic>

namespace map3d {

std::atomic<bool>& reads_cancelled();

// The read on this thread also stops when `flag` is set: its job was let
// go. Null for none.
void set_thread_read_cancel(const std::atomic<bool>* flag);
const std::atomic<bool>* thread_read_cancel();
// A read stops between sections: at exit, or when its job was let go.
bool read_stopped(const std::atomic<bool>* flag);

}  // namespace map3d
