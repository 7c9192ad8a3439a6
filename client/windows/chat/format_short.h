// The "{}" filler the windows' texts use, and its one-number form.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "client/base/format_fields.h"

// The one-number form every "{}" text of the windows uses: "+{}%" with 12
// gives "+12%".
std::string format_short(std::string_view format, std::int16_t value);
