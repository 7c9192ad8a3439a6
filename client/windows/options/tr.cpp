/*
 * Looks up translations for interface texts and makes sure a translated pattern can take the same
 * values as the English one. tr reports a missing translation as null, and tr_string and
 * tr_pattern turn that null back into the English text. tr_pattern also reduces both patterns to
 * lists of field signatures and accepts the translation only when the lists match in content and
 * order.
 */
#include "client/windows/options/tr.h"

#include <cstring>
#include <vector>

#include "client/base/logger.h"
#include "client/windows/options/ui_language.h"

const char* tr(const char* text) {
  if (text == nullptr) return nullptr;
  const char* out = translate_ui_text(text);
  // translate_ui_text hands back its own argument when the table has no entry, so the pointer test
  // catches that case cheaply; strcmp catches an entry whose translation equals the English.
  if (out == nullptr || out == text || std::strcmp(out, text) == 0) return nullptr;
  return out;
}

std::string tr_string(const char* text) {
  const char* translated = tr(text);
  if (translated != nullptr) return translated;
  // Constructing a std::string from null is undefined, so a null text becomes an empty string.
  return text != nullptr ? text : "";
}

namespace {

// The fields of a format, each as its flags-free signature: printf
// conversions ("d", "ld", "*d", "s"; a stray '%' at the end gives "!") and
// "{}" fields ("{}", "{:02}"; an unclosed '{' gives "{!").
std::vector<std::string> conversions(const char* format) {
  std::vector<std::string> out;
  if (format == nullptr) return out;
  for (const char* p = format; *p != '\0'; ++p) {
    if (*p == '{') {
      // A doubled brace is an escaped literal, not a field; the second one is skipped so it cannot
      // open a field.
      if (p[1] == '{') {
        ++p;
        continue;
      }
      const char* close = std::strchr(p, '}');
      if (close == nullptr) {
        out.push_back("{!");
        break;
      }
      out.emplace_back(p, close + 1);
      p = close;
      continue;
    }
    if (*p != '%') continue;
    ++p;
    if (*p == '%') continue;
    std::string signature;
    while (*p != '\0' && std::strchr("-+ #0'", *p) != nullptr) ++p;
    // Width and precision digits are dropped, while '*' stays because it consumes an extra
    // argument: "%05ld" gives "ld" and "%*d" gives "*d". Position numbers are dropped too, so
    // "%1$s" gives "$s".
    while (*p != '\0' && (std::strchr("0123456789*$.", *p) != nullptr)) {
      if (*p == '*' || *p == '$') signature.push_back(*p);
      ++p;
    }
    while (*p != '\0' && std::strchr("hlLqjzt", *p) != nullptr) signature.push_back(*p++);
    if (*p == '\0') {
      out.push_back("!");
      break;
    }
    signature.push_back(*p);
    out.push_back(signature);
  }
  return out;
}

}  // namespace

bool same_format_conversions(const char* a, const char* b) {
  return conversions(a) == conversions(b);
}

const char* tr_pattern(const char* english) {
  const char* translated = tr(english);
  if (translated == nullptr) return english;
  if (same_format_conversions(translated, english)) return translated;
  if (qm::logger::is_enabled(qm::logger::warn)) {
    qm::logger::write(0, qm::logger::warn,
                      std::string("translation of \"") + english +
                          "\" has other fields; the English text is used");
  }
  return english;
}
