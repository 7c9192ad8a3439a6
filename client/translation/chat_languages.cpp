// Names and codes of the chat languages and the choice of the language a
// player's incoming lines are translated into.
#include "client/translation/chat_languages.h"

#include "platform/desktop_language.h"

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

lang from_desktop(const platform::DesktopLanguage& desktop) {
  if (desktop.language == "es") return lang::spanish;
  if (desktop.language == "ko") return lang::korean;
  if (desktop.language == "pl") return lang::polish;
  if (desktop.language == "ms") return lang::malay;
  if (desktop.simplified_chinese()) return lang::chinese;
  return lang::english;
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
  if (!state.kept) state.kept = state.provider ? state.provider() : from_desktop(platform::desktop_language());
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
  return from_desktop(platform::parse_locale_name(std::string(locale)));
}

void set_desktop_language_provider(DesktopLanguageProvider provider) {
  DesktopLanguage& state = desktop();
  std::lock_guard lock(state.mutex);
  state.provider = std::move(provider);
  state.kept.reset();
}

}  // namespace chat_translator
