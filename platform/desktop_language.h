// The language the user's desktop shows its own texts in, as the locale
// variables give it (LC_ALL, then LC_MESSAGES, then LANG: the first that is
// set and not empty).
#pragma once

#include <string>

namespace platform {

struct DesktopLanguage {
  std::string language;  // lower-case ISO 639 code ("es", "zh"); empty when unknown or "C"/"POSIX"
  std::string region;    // upper-case territory ("CN", "TW"); empty when the locale names none
  std::string script;    // the "@modifier" as written ("latin"); empty when none

  // Simplified Chinese: Chinese of mainland China or Singapore.
  bool simplified_chinese() const { return language == "zh" && (region == "CN" || region == "SG"); }
};

// Read from the environment at every call; callers that need one answer per
// run keep the first.
DesktopLanguage desktop_language();

// The parsing alone: "pt_BR.UTF-8", "sr_RS@latin", "C.UTF-8", "es".
DesktopLanguage parse_locale_name(const std::string& name);

}  // namespace platform
