// The mastery keys by mastery id, the keys of the magic talents; drawing
// and loading find the mastery's pictures by its key.
#pragma once

#include <cstdint>
#include <string_view>

// Empty for an id the table does not name.
std::string_view mastery_key(std::int32_t mastery_id);
