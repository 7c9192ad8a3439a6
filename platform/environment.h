// Process environment variables.
#pragma once

#include <optional>
#include <string>

namespace platform {

// The variable's value, or nothing when it is not set.
std::optional<std::string> get_env(const char* name);
bool set_env(const char* name, const std::string& value);
bool unset_env(const char* name);

}  // namespace platform
