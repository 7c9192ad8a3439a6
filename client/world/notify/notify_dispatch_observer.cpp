/*
 * Keeps one process-wide hook that notify_dispatch_observed calls with the family and sub-code;
 * null turns it off.
 */
#include "client/world/notify/notify_dispatch_observer.h"

namespace {
NotifyDispatchObserver g_observer = nullptr;
}  // namespace

void set_notify_dispatch_observer(NotifyDispatchObserver observer) { g_observer = observer; }

void notify_dispatch_observed(NotifyFamily family, std::uint16_t sub_code) {
  if (g_observer != nullptr) g_observer(family, sub_code);
}
