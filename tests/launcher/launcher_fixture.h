// A temporary game folder that is also the working folder and the launcher's
// folder, with the file-fault hook, the clock and the pauses under the test's
// control. Every launcher test that touches files starts from here.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "launcher/files/file_ops.h"
#include "launcher/files/install_layout.h"
#include "launcher/update/launcher_state.h"
#include "launcher/update/system_seams.h"
#include "tests/support/temp_dir.h"

namespace qm::test {

class LauncherFolderTest : public ::testing::Test {
 protected:
  LauncherFolderTest() : cwd_(dir_.path()) {
    launcher::reset_game_layout_flag();
    launcher::set_launcher_dir(dir_.path().string());
    launcher::set_sleep_hook([this](uint32_t ms) { slept_ms_ += ms; });
    launcher::set_tick_source([this] { return now_ms_.load(); });
    launcher::set_file_fault_hook([this](launcher::FileOp, const std::filesystem::path& p) {
      return held_open_.count(std::filesystem::absolute(p).lexically_normal().string()) > 0;
    });
  }
  ~LauncherFolderTest() override {
    launcher::set_file_fault_hook({});
    launcher::set_sleep_hook({});
    launcher::set_tick_source({});
    launcher::reset_game_layout_flag();
  }

  std::filesystem::path at(const std::string& relative) const { return dir_.path() / relative; }

  // Renames, deletions and copies onto this path fail.
  void hold_open(const std::filesystem::path& path) {
    held_open_.insert(std::filesystem::absolute(path).lexically_normal().string());
  }

  void make_new_layout() {
    for (const char* f : {"graphics", "media", "system"}) std::filesystem::create_directories(at(f));
    launcher::reset_game_layout_flag();
  }

  TempDir dir_;
  ScopedWorkingDir cwd_;
  std::set<std::string> held_open_;
  uint64_t slept_ms_ = 0;
  std::atomic<uint64_t> now_ms_{1000};
};

}  // namespace qm::test
