// A mount definition file written into a test folder and loaded, with the
// definitions emptied again when the fixture ends so later suites find none.
#pragma once

#include <filesystem>
#include <string>

namespace qm::test {

class ScopedMountFile {
 public:
  // `json` is the whole file; its console line is swallowed.
  ScopedMountFile(const std::filesystem::path& folder, const std::string& json);
  ~ScopedMountFile();
  ScopedMountFile(const ScopedMountFile&) = delete;
  ScopedMountFile& operator=(const ScopedMountFile&) = delete;
  bool loaded() const { return loaded_; }

 private:
  std::filesystem::path folder_;
  bool loaded_ = false;
};

// One mount with every state of 8 frames, its rider seated `seat_y` above the
// mount's feet in every WAIT and WALK frame of every direction.
std::string one_mount_file(int id, const std::string& pak, int seat_y);

}  // namespace qm::test
