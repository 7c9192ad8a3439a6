/*
 * Opens FFmpeg's shared libraries at run time and fills one table of function pointers, which
 * ffmpeg() hands out only when every library opened and every symbol was found. The attempt runs
 * once, under a once_flag, and its outcome, good or bad, stays for the life of the process. A test
 * switch sits in front of that outcome and is read at each call.
 */
#include "client/media/media_libs.h"

#include <array>
#include <atomic>
#include <mutex>

#include "client/media/ffmpeg_api.h"
#include "platform/dll_directory.h"
#include "platform/shared_library.h"

namespace qm::client::media_libs {
namespace {

// Debian 12's sonames, in the order the libraries depend on each other.
constexpr std::array<const char*, 5> kLibraryFiles = {
    "libavutil.so.57", "libswresample.so.4", "libswscale.so.6", "libavcodec.so.59", "libavformat.so.59"};

struct Loaded {
  std::array<platform::SharedLibrary, kLibraryFiles.size()> libraries;
  FfmpegApi api;
  bool ok = false;
};

std::atomic<bool> g_simulate_missing{false};

bool open_library(platform::SharedLibrary& library, const char* file) {
  const std::filesystem::path folder = platform::dll_directory();
  if (!folder.empty() && library.open((folder / file).string())) return true;
  // The bare file name leaves the search to the system loader.
  return library.open(file);
}

Loaded& loaded() {
  static Loaded state;
  static std::once_flag once;
  std::call_once(once, [] {
    for (std::size_t i = 0; i < kLibraryFiles.size(); ++i) {
      // The first library that does not open ends the attempt with ok still false.
      if (!open_library(state.libraries[i], kLibraryFiles[i])) return;
    }
    bool all = true;
// The lib argument indexes state.libraries, so the function list and the order of kLibraryFiles
// must change together.
#define QM_FFMPEG_FIND(lib, name)                                                       \
  state.api.name = reinterpret_cast<decltype(&::name)>(state.libraries[lib].symbol(#name)); \
  all = all && state.api.name != nullptr;
    QM_FFMPEG_FUNCTIONS(QM_FFMPEG_FIND)
#undef QM_FFMPEG_FIND
    if (!all) return;
    // The library's own warnings would go to the terminal; callers report
    // failures in their own words.
    state.api.av_log_set_level(AV_LOG_QUIET);
    state.ok = true;
  });
  return state;
}

}  // namespace

const FfmpegApi* ffmpeg() {
  if (g_simulate_missing.load()) return nullptr;
  const Loaded& state = loaded();
  return state.ok ? &state.api : nullptr;
}

bool available() { return ffmpeg() != nullptr; }

void simulate_missing(bool on) { g_simulate_missing.store(on); }

}  // namespace qm::client::media_libs
