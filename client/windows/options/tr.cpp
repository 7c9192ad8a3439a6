#include "client/windows/options/tr.h"

#include <cstring>

#include "client/windows/options/ui_language.h"

const char* tr(const char* text) {
  if (text == nullptr) return nullptr;
  const char* out = translate_ui_text(text);
  if (out == nullptr || out == text || std::strcmp(out, text) == 0) return nullptr;
  return out;
}

std::string tr_string(const char* text) {
  const char* translated = tr(text);
  if (translated != nullptr) return translated;
  return text != nullptr ? text : "";
}
