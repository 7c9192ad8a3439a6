#include "client/windows/bounties/lower_copy.h"

#include <cctype>

std::string to_lower_copy(std::string text) {
  // The program never changes the C locale, so tolower touches A to Z only.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}
