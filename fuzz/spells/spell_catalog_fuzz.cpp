// Arbitrary bytes as spells.json through the catalogue's loader: nothing
// escapes it, and whatever it keeps is in range and still answers lookups.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <fstream>
#include <string>

#include "client/windows/spells/spell_catalog.h"

namespace {

// The folder is made once per process, so each input overwrites the same file.
const std::string& file_path() {
  static const std::string path = [] {
    std::string pattern = "/tmp/qm-fuzz-spells-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) std::terminate();
    return pattern + "/spells.json";
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  {
    // The inner block closes the stream, so the bytes are flushed to disk before the load reads
    // them.
    std::ofstream out(file_path(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  SpellCatalog& catalog = SpellCatalog::instance();
  const bool ok = catalog.load(file_path());
  if (ok != catalog.loaded()) __builtin_trap();
  // The catalogue outlives each input, so a failed load must also drop what an earlier one kept.
  if (!ok && !catalog.entries().empty()) __builtin_trap();
  int index = 0;
  for (const SpellEntry& entry : catalog.entries()) {
    if (entry.index != index++) __builtin_trap();
    if (entry.circle < 0 || entry.circle > 10) __builtin_trap();
    if (entry.element < 0 || entry.element > 6) __builtin_trap();
    const SpellEntry* found = catalog.find(entry.id);
    // Ids may repeat, but lookup must not give a later entry: with one id at 0 and 1, both lookups
    // must give 0.
    if (found == nullptr || found->id != entry.id || found->index > entry.index) __builtin_trap();
  }
  // Sizes 0 to 2 give negative numbers and sizes from 10 up pass 6, so both out-of-range sides are
  // tried.
  spell_element_name(static_cast<int>(size) - 3);
  return 0;
}
