#include "client/translation/gunzip.h"

namespace chat_translator {

bool gunzip(const std::uint8_t*, std::size_t, std::vector<std::uint8_t>& output, std::size_t) {
  output.clear();
  return false;
}

}  // namespace chat_translator
