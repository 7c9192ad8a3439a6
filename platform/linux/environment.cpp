#include "platform/environment.h"

#include <cstdlib>

namespace platform {

std::optional<std::string> get_env(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

bool set_env(const char* name, const std::string& value) {
  return ::setenv(name, value.c_str(), 1) == 0;
}

bool unset_env(const char* name) { return ::unsetenv(name) == 0; }

}  // namespace platform
