#include "platform/dll_directory.h"

#include <mutex>

namespace platform {
namespace {
std::mutex g_mutex;
std::filesystem::path g_folder;
}  // namespace

void set_dll_directory(const std::filesystem::path& folder) {
  std::lock_guard lock(g_mutex);
  g_folder = folder;
}

std::filesystem::path dll_directory() {
  std::lock_guard lock(g_mutex);
  return g_folder;
}

}  // namespace platform
