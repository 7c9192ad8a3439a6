// The week's hall of fame as the last notification 3219 carried it, kept for
// the whole run whether the officer's window is open or not.
#pragma once

#include <cstddef>
#include <cstdint>

void on_hall_of_fame_notify(const std::uint8_t* message, std::size_t length);
