// A scratch home for tests against the real translator program: its per-user
// folders point into a temporary folder, it runs without a display, and it is
// the program the client starts. Tests skip when it was not built.
#pragma once

#include <filesystem>

#include "client/translation/translator_process.h"
#include "client/translation/translator_runtime.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/temp_dir.h"

namespace qm::test {

#ifdef QM_GLOSSMILL_BINARY
inline constexpr char kGlossmill[] = QM_GLOSSMILL_BINARY;
#else
inline constexpr char kGlossmill[] = "";
#endif

inline bool glossmill_built() { return std::filesystem::exists(kGlossmill); }

class GlossmillHostHome {
 public:
  GlossmillHostHome() {
    chat_translator::worker_run_flag = true;
    chat_translator::set_translator_exe(kGlossmill);
  }
  GlossmillHostHome(const GlossmillHostHome&) = delete;
  GlossmillHostHome& operator=(const GlossmillHostHome&) = delete;

 private:
  FreshStatics fresh_;
  TempDir dir_;
  ScopedEnv home_{"HOME", dir_.path().string()};
  ScopedEnv config_{"XDG_CONFIG_HOME", (dir_.path() / "config").string()};
  ScopedEnv data_{"XDG_DATA_HOME", (dir_.path() / "data").string()};
  ScopedEnv cache_{"XDG_CACHE_HOME", (dir_.path() / "cache").string()};
  ScopedEnv qpa_{"QT_QPA_PLATFORM", "offscreen"};
};

}  // namespace qm::test
