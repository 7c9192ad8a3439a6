#include "client/translation/chat_languages.h"

#include <array>

namespace chat_translator {
namespace {

// By language code; 0 is the language nobody recognised. Codes 7 and 8 only
// come back as guesses of a line's language.
constexpr std::array<const char*, 9> kNativeNames = {
    "?", "English", "Espanol", "Korean", "Polski", "Chinese", "Melayu", "Portugues", "Japanese"};

}  // namespace

const char* native_language_name(int language) {
  if (language < 0 || static_cast<std::size_t>(language) >= kNativeNames.size()) return kNativeNames[0];
  return kNativeNames[static_cast<std::size_t>(language)];
}

}  // namespace chat_translator
