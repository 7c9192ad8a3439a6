// Case-insensitive name matching for the bounty board and the game-master
// tools: only the ASCII capitals change, so UTF-8 names keep their bytes.
#pragma once

#include <string>

std::string to_lower_copy(std::string text);
