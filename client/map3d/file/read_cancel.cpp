#include "client/map3d/file/read_cancel.h"

namespace map3d {

std::atomic<bool>& reads_cancelled() {
  static std::atomic<bool> cancelled{false};
  return cancelled;
}

}  // namespace map3d
