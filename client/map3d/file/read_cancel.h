// Set once at exit so reads still running on detached threads stop at their
// next section instead of reaching statics that are being destroyed.
#pragma once

#include <atomic>

namespace map3d {

std::atomic<bool>& reads_cancelled();

}  // namespace map3d
