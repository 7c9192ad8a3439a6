// Reading and writing the verify cache.
#include "launcher/files/verify_cache.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include "launcher/files/install_layout.h"
#include "launcher/update/launcher_state.h"

namespace qm::launcher {
namespace {

// strtoull/strtoll semantics: leading blanks and a sign, trailing text ignored.
bool parse_unsigned(const std::string& field, uint64_t& out) {
  const char* begin = field.c_str();
  char* end = nullptr;
  errno = 0;
  const unsigned long long v = std::strtoull(begin, &end, 10);
  if (end == begin || errno == ERANGE) return false;
  // strtoull accepts "-5" as a huge number; a size never has a sign.
  if (field.find('-') != std::string::npos && field.find('-') < static_cast<size_t>(end - begin)) {
    return false;
  }
  out = v;
  return true;
}

bool parse_signed(const std::string& field, int64_t& out) {
  const char* begin = field.c_str();
  char* end = nullptr;
  errno = 0;
  const long long v = std::strtoll(begin, &end, 10);
  if (end == begin || errno == ERANGE) return false;
  out = v;
  return true;
}

}  // namespace

std::string verify_cache_path() {
  return (std::filesystem::path(launcher_dir()) / resolve_layout_path("launcher_verify_cache.txt"))
      .string();
}

VerifyCache parse_verify_cache(const std::string& text) {
  VerifyCache cache;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t t1 = line.find('\t');
    if (t1 == std::string::npos) continue;
    const size_t t2 = line.find('\t', t1 + 1);
    if (t2 == std::string::npos) continue;
    const size_t t3 = line.find('\t', t2 + 1);
    if (t3 == std::string::npos) continue;
    VerifyCacheEntry entry;
    const std::string path = line.substr(0, t1);
    if (!parse_unsigned(line.substr(t1 + 1, t2 - t1 - 1), entry.size)) continue;
    if (!parse_signed(line.substr(t2 + 1, t3 - t2 - 1), entry.mtime)) continue;
    entry.sha256 = line.substr(t3 + 1);
    if (path.empty() || entry.sha256.empty()) continue;
    cache[path] = std::move(entry);
  }
  return cache;
}

std::string format_verify_cache(const VerifyCache& cache) {
  // Sorted, so the same cache always gives the same bytes.
  std::vector<const VerifyCache::value_type*> sorted;
  sorted.reserve(cache.size());
  for (const auto& item : cache) sorted.push_back(&item);
  std::sort(sorted.begin(), sorted.end(), [](auto* a, auto* b) { return a->first < b->first; });
  std::string text;
  for (const auto* item : sorted) {
    const auto& [path, entry] = *item;
    text += path;
    text += '\t';
    text += std::to_string(entry.size);
    text += '\t';
    text += std::to_string(entry.mtime);
    text += '\t';
    text += entry.sha256;
    text += "\r\n";
  }
  return text;
}

VerifyCache load_verify_cache() {
  std::ifstream in(verify_cache_path(), std::ios::binary);
  if (!in) return {};
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return parse_verify_cache(text);
}

void save_verify_cache(const VerifyCache& cache) {
  std::ofstream out(verify_cache_path(), std::ios::binary | std::ios::trunc);
  if (!out) return;
  out << format_verify_cache(cache);
}

}  // namespace qm::launcher
