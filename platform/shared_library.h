// Libraries loaded at run time by file name, and the functions found in them.
// The client reaches its optional media libraries this way so it still starts
// where they are missing.
#pragma once

#include <memory>
#include <string>

namespace platform {

class SharedLibrary {
 public:
  SharedLibrary() = default;
  ~SharedLibrary();
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;

  // A name without a folder is searched the system's way; false when it
  // does not load. An open library is closed first.
  bool open(const std::string& file);
  bool is_open() const { return handle_ != nullptr; }
  // Null when the library has no such symbol (or is not open).
  void* symbol(const char* name) const;

 private:
  void* handle_ = nullptr;
};

}  // namespace platform
