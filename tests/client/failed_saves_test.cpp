// The small saves the client makes over an older file, each under every fault
// a save can meet: the older file stays byte for byte, no temporary file is
// left, and the failure is returned and logged. (The hotbar, contents, version
// and settings files have theirs beside their other tests.)
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "client/assets/install_layout.h"
#include "client/core/static_data/config_cache.h"
#include "client/ui/frontend/pet_selection.h"
#include "client/world/notify/event_sessions.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/support/net_log_capture.h"
#include "tests/support/temp_dir.h"
#include "tests/support/write_faults.h"

namespace {

namespace fs = std::filesystem;
namespace fe = qm::client::frontend;
using qm::test::WriteFault;

constexpr char kOlder[] = "the older file, kept whole";
constexpr int kCachedTable = 2;

bool save_pet_selection() {
  fe::CharacterSlots slots;
  slots[0] = std::make_unique<CCharInfo>();
  slots[0]->pets[1][0] = 1;
  slots[0]->selected_pet = 1;
  return fe::save_pet_selection_file(slots, fe::pet_selection_file("alice"));
}

bool save_event_sessions() { return write_event_sessions(12, 34); }

bool save_config_cache() {
  ConfigCache& cache = ConfigCache::get();
  cache.init();
  const std::uint8_t message[] = {1, 2, 3, 4};
  cache.append_packet(kCachedTable, message, sizeof message);
  const bool saved = cache.save_table(kCachedTable);
  cache.clear_pending(kCachedTable);
  return saved;
}

struct SaveCase {
  const char* name;
  std::string file;  // as the client names it, from the working folder
  bool (*save)();
};

std::string read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> files_in(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  return names;
}

TEST(FailedSaves, KeepTheOlderFileWholeAndLogWhy) {
  const SaveCase cases[] = {
      {"pet selection", "pet_sel_alice.dat", save_pet_selection},
      {"event sessions", kEventSessionsFile, save_event_sessions},
      {"config cache", get_cache_file_name(kCachedTable), save_config_cache},
  };
  for (const SaveCase& c : cases) {
    for (const WriteFault fault : qm::test::write_faults()) {
      SCOPED_TRACE(std::string(c.name) + ", " + qm::test::fault_name(fault));
      qm::test::TempDir dir;
      qm::test::ScopedWorkingDir cwd(dir.path());
      qm::shared::data::reset_packaged_layout_cache();
      const fs::path file = dir.path() / c.file;
      fs::create_directories(file.parent_path());
      std::ofstream(file, std::ios::binary) << kOlder;
      qm::test::LogCapture log;
      {
        qm::test::ScopedWriteFault failing(fault, file.parent_path());
        EXPECT_FALSE(c.save());
      }
      EXPECT_EQ(read(file), kOlder);
      EXPECT_EQ(files_in(file.parent_path()), std::vector<std::string>{file.filename().string()});
      EXPECT_EQ(log.count(qm::test::fault_log_line(fault, c.file)), 1u) << log.text();

      // The same save without the fault does replace the file.
      EXPECT_TRUE(c.save());
      EXPECT_NE(read(file), kOlder);
    }
  }
  qm::shared::data::reset_packaged_layout_cache();
}

}  // namespace
