// launcher_verify_cache.txt: the digest of each managed file with the size and
// last-write time it had when it was hashed, so unchanged files are not read
// again on the next run.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

namespace qm::launcher {

struct VerifyCacheEntry {
  uint64_t size = 0;
  int64_t mtime = 0;  // 100 ns intervals since 1601-01-01 UTC
  std::string sha256;
};

// Keyed by the manifest path exactly as written in the manifest.
using VerifyCache = std::unordered_map<std::string, VerifyCacheEntry>;

std::string verify_cache_path();
VerifyCache load_verify_cache();
void save_verify_cache(const VerifyCache& cache);

// The text form, one "path TAB size TAB mtime TAB sha256" line per entry, CR LF.
VerifyCache parse_verify_cache(const std::string& text);
std::string format_verify_cache(const VerifyCache& cache);

}  // namespace qm::launcher
