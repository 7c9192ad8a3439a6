#include "platform/desktop_language.h"

#include <cctype>

#include "platform/environment.h"

namespace platform {

DesktopLanguage parse_locale_name(const std::string& name) {
  DesktopLanguage out;
  // language[_territory][.codeset][@modifier]
  std::string rest = name;
  if (const std::size_t at = rest.find('@'); at != std::string::npos) {
    out.script = rest.substr(at + 1);
    rest.resize(at);
  }
  if (const std::size_t dot = rest.find('.'); dot != std::string::npos) rest.resize(dot);
  std::string region;
  if (const std::size_t cut = rest.find_first_of("_-"); cut != std::string::npos) {
    region = rest.substr(cut + 1);
    rest.resize(cut);
  }
  for (char& c : rest) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (char& c : region) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  bool letters = !rest.empty();
  for (char c : rest) letters = letters && c >= 'a' && c <= 'z';
  if (!letters || rest == "c" || rest == "posix") return {};
  out.language = rest;
  out.region = region;
  return out;
}

DesktopLanguage desktop_language() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    if (auto value = get_env(variable); value && !value->empty()) return parse_locale_name(*value);
  }
  return {};
}

}  // namespace platform
