// launcher_verify_cache.txt as found on disk (any bytes): parsed, written back
// and parsed again, which must give the same entries.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "launcher/files/verify_cache.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qm::launcher;
  const VerifyCache first = parse_verify_cache(std::string(reinterpret_cast<const char*>(data), size));
  const VerifyCache second = parse_verify_cache(format_verify_cache(first));
  if (second.size() != first.size()) std::terminate();
  for (const auto& [path, entry] : first) {
    const auto it = second.find(path);
    if (it == second.end() || it->second.size != entry.size || it->second.mtime != entry.mtime ||
        it->second.sha256 != entry.sha256) {
      std::terminate();
    }
  }
  return 0;
}
