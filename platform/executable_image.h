// Where the running program's own code lies in memory and how to name its
// functions, for the profiler's and the crash report's relative addresses.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct ExecutableImage {
  std::uintptr_t base = 0;  // load address; addresses minus this are RVAs
  std::uintptr_t end = 0;   // one past the highest mapped byte
  // First four bytes of the linker's build ID, read big-endian; 0 without one.
  std::uint32_t build_stamp = 0;
};

// The running executable's image (not a shared library's).
ExecutableImage executable_image();

// Start RVAs and sizes of the executable's functions from its symbol table,
// sorted by start; empty for a stripped or unreadable file.
class FunctionStarts {
 public:
  FunctionStarts() = default;
  explicit FunctionStarts(std::vector<std::pair<std::uint32_t, std::uint32_t>> ranges);
  // Loads from the running executable's file.
  static FunctionStarts load();
  // The start RVA of the function holding `rva`, or `rva` itself when none does.
  std::uint32_t function_start(std::uint32_t rva) const;
  bool empty() const { return ranges_.empty(); }

 private:
  std::vector<std::pair<std::uint32_t, std::uint32_t>> ranges_;  // start, size
};

// Module of a code address: its load base (0 when unknown) and file name
// without folders (empty when unknown).
struct CodeModule {
  std::uintptr_t base = 0;
  std::string file_name;
};
CodeModule module_of_address(std::uintptr_t address);

}  // namespace platform
