// Toast queueing and its fixed geometry and colours.
#include "launcher/app/toast.h"

#include <mutex>

namespace qm::launcher {
namespace {

// Passes queued toasts to one replaceable sink, guarded by this mutex, and supplies their position
// and colours.
std::mutex sink_mutex;
std::function<void(const ToastRecord&)> toast_sink;

}  // namespace

void set_toast_sink(std::function<void(const ToastRecord&)> sink) {
  std::lock_guard lock(sink_mutex);
  toast_sink = std::move(sink);
}

void queue_toast(const std::string& title, const std::string& body, bool is_error) {
  std::lock_guard lock(sink_mutex);
  // The sink runs under the lock, so it must not queue a toast or replace the sink itself.
  if (toast_sink) toast_sink(ToastRecord{title, body, is_error});
}

ToastPlacement toast_placement(int work_right, int work_bottom) {
  // A 1920 by 1040 corner gives x = 1464, y = 898.
  return {work_right - (kToastWidth + 16), work_bottom - (kToastHeight + 16)};
}

ToastColours toast_colours(bool is_error) {
  if (is_error) return {0x14110c, 0xc05050, 0xe08a5a, 0xe6dccb};
  return {0x14110c, 0xd4a64a, 0xf0c870, 0xe6dccb};
}

}  // namespace qm::launcher
