// Whole numbers written for players: digits grouped by three with commas.
#pragma once

#include <cstdint>
#include <string>

std::string format_thousands(std::uint64_t value);
