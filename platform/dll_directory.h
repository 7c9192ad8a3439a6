// The folder searched first for libraries loaded on first use. The loader here
// takes no such setting, so the folder is remembered for the code that dlopens.
#pragma once

#include <filesystem>

namespace platform {

void set_dll_directory(const std::filesystem::path& folder);
// Empty until set_dll_directory ran.
std::filesystem::path dll_directory();

}  // namespace platform
