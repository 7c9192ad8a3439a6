// A scratch folder per fuzz process that stands in for the game folder, so
// readers that take a path (and commands that write files) stay inside it.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <string>

namespace qm::fuzz {

inline const std::string& scratch_folder() {
  static const std::string folder = [] {
    std::string pattern = "/tmp/qm-fuzz-launcher-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) std::terminate();
    return pattern;
  }();
  return folder;
}

inline std::string write_scratch_file(const char* name, const uint8_t* data, size_t size) {
  const std::string path = scratch_folder() + "/" + name;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) std::terminate();
  if (size > 0 && std::fwrite(data, 1, size, f) != size) std::terminate();
  std::fclose(f);
  return path;
}

}  // namespace qm::fuzz
