/*
 * Rejects rooted names first, then compares each component between separators with "..", so "a..b"
 * passes and "a\..\b" does not.
 */
#include "client/core/loading/safe_archive_name.h"

namespace qm::loading {

bool is_safe_archive_name(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.front() == '\\') return false;
  if (name.size() >= 2 && name[1] == ':') return false;
  std::size_t start = 0;
  // For "a/" start reaches 2, the size, which substr still accepts; the empty last piece passes
  // and the loop ends.
  while (start <= name.size()) {
    std::size_t end = name.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = name.size();
    if (name.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

}  // namespace qm::loading
