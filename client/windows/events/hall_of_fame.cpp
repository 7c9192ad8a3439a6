#include "client/windows/events/hall_of_fame.h"

void on_hall_of_fame_notify(const std::uint8_t*, std::size_t) {}
