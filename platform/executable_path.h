// Where the running program's file is.
#pragma once

#include <filesystem>

namespace platform {

// Full path of the running executable; empty when it cannot be read.
std::filesystem::path executable_path();

}  // namespace platform
