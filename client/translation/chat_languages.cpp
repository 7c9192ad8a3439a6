// Names and codes of the chat languages and the choice of the language a
// player's incoming lines are translated into.
#include "client/translation/chat_languages.h"

#include <cstdlib>
#include <mutex>
#include <optional>
#include <utility>

namespace chat_translator {
namespace {

struct LanguageRow {
  const char* code;
  const char* name;
  const char* native_name;
};

// By value; row 0 stands for every value that names no language.
constexpr std::array<LanguageRow, 9> kLanguages = {{
    {"", "Unknown", "?"},
    {"en", "English", "English"},
    {"es", "Spanish", "Espanol"},
    {"ko", "Korean", "Korean"},
    {"pl", "Polish", "Polski"},
    {"zh", "Chinese (Simplified)", "Chinese"},
    {"ms", "Malay", "Melayu"},
    {"pt", "Portuguese", "Portugues"},
    {"ja", "Japanese", "Japanese"},
}};

const LanguageRow& row_of(int value) {
  if (value < 0 || static_cast<std::size_t>(value) >= kLanguages.size()) return kLanguages[0];
  return kLanguages[static_cast<std::size_t>(value)];
}

// The chat-language setting's choices and the interface language both run
// 0..5 over the languages 1..6.
constexpr int kSettingCount = 6;

lang from_setting(int setting) {
  if (setting < 0 || setting >= kSettingCount) return lang::english;
  return static_cast<lang>(setting + 1);
}

char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool equals_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
  }
  return true;
}

lang locale_from_environment() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && value[0] != '\0') return desktop_language_from_locale(value);
  }
  return desktop_language_from_locale("");
}

// The desktop does not change its language under a running client, so it is
// asked once; a test's provider replaces it and is asked once in its turn.
struct DesktopLanguage {
  std::mutex mutex;
  DesktopLanguageProvider provider;
  std::optional<lang> kept;
};

DesktopLanguage& desktop() {
  static DesktopLanguage state;
  return state;
}

lang desktop_language() {
  DesktopLanguage& state = desktop();
  std::lock_guard lock(state.mutex);
  if (!state.kept) state.kept = state.provider ? state.provider() : locale_from_environment();
  return *state.kept;
}

}  // namespace

const char* language_code(lang value) { return row_of(static_cast<int>(value)).code; }
const char* language_name(lang value) { return row_of(static_cast<int>(value)).name; }
const char* native_language_name(lang value) { return row_of(static_cast<int>(value)).native_name; }
const char* native_language_name(int value) { return row_of(value).native_name; }

lang resolve_target_language(int chat_setting, int interface_setting) {
  if (chat_setting >= 0) return from_setting(chat_setting);
  // 0 is English and also the setting's untouched default, so it leaves the
  // choice to the desktop.
  if (interface_setting != 0) return from_setting(interface_setting);
  return desktop_language();
}

int setting_from_language(lang value) {
  const int v = static_cast<int>(value);
  return (v >= 1 && v <= kSettingCount) ? v - 1 : -1;
}

lang desktop_language_from_locale(std::string_view locale) {
  // language[_territory][.codeset][@modifier]
  const std::size_t language_end = locale.find_first_of("_.@");
  const std::string_view language = locale.substr(0, language_end);
  std::string_view territory;
  if (language_end != std::string_view::npos && locale[language_end] == '_') {
    const std::string_view rest = locale.substr(language_end + 1);
    territory = rest.substr(0, rest.find_first_of(".@"));
  }
  if (equals_ignoring_case(language, "es")) return lang::spanish;
  if (equals_ignoring_case(language, "ko")) return lang::korean;
  if (equals_ignoring_case(language, "pl")) return lang::polish;
  if (equals_ignoring_case(language, "ms")) return lang::malay;
  if (equals_ignoring_case(language, "zh") &&
      (equals_ignoring_case(territory, "CN") || equals_ignoring_case(territory, "SG"))) {
    return lang::chinese;
  }
  return lang::english;
}

void set_desktop_language_provider(DesktopLanguageProvider provider) {
  DesktopLanguage& state = desktop();
  std::lock_guard lock(state.mutex);
  state.provider = std::move(provider);
  state.kept.reset();
}

}  // namespace chat_translator
