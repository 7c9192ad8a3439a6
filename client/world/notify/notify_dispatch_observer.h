// Lets a test see which family the dispatcher handed each notification to;
// without an observer the dispatcher only pays for a null check.
#pragma once

#include <cstdint>

#include "client/world/notify/notify_table.h"

using NotifyDispatchObserver = void (*)(NotifyFamily family, std::uint16_t sub_code);

void set_notify_dispatch_observer(NotifyDispatchObserver observer);
void notify_dispatch_observed(NotifyFamily family, std::uint16_t sub_code);
