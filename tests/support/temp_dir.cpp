/*
 * Each class changes state on disk or process-wide in its constructor and undoes it in its
 * destructor, so overlapping guards on one variable or the working folder must end in reverse
 * order.
 */
#include "tests/support/temp_dir.h"

#include <cstdlib>
#include <stdexcept>
#include <system_error>

#include "platform/environment.h"

namespace qm::test {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "qmtest-XXXXXX").string();
  // mkdtemp replaces the X's in place, so pattern names the real folder only after this call.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

ScopedEnv::ScopedEnv(std::string name, std::optional<std::string> value)
    : name_(std::move(name)), saved_(platform::get_env(name_.c_str())) {
  if (value) {
    platform::set_env(name_.c_str(), *value);
  } else {
    platform::unset_env(name_.c_str());
  }
}

ScopedEnv::~ScopedEnv() {
  if (saved_) {
    platform::set_env(name_.c_str(), *saved_);
  } else {
    platform::unset_env(name_.c_str());
  }
}

ScopedWorkingDir::ScopedWorkingDir(const std::filesystem::path& folder)
    : saved_(std::filesystem::current_path()) {
  std::filesystem::current_path(folder);
}

ScopedWorkingDir::~ScopedWorkingDir() {
  // The error_code overload keeps a failure from throwing out of the destructor.
  std::error_code ec;
  std::filesystem::current_path(saved_, ec);
}

}  // namespace qm::test
