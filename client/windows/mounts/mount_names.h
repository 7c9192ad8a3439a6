// The mount each character last rode, by character name.
#pragma once

#include <string>

// 0 when none is remembered.
int mount_id_by_name(const std::string& character_name);
