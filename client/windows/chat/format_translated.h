// Texts with values in them, translated whole before they are filled, so a
// translation may move the "{}" places. Main thread only.
#pragma once

#include <cstddef>
#include <string>

#include "client/base/format_fields.h"

// Translates `text` through the text hook (untranslated when the hook gives
// nothing) and fills its "{}" places in the order of `values`; values are
// never filled again, extra values are dropped and extra places stay "{}".
std::string format_translated_values(const char* text, const FormatValue* values, std::size_t count);

template <typename... Args>
std::string format_translated(const char* text, const Args&... args) {
  const FormatValue values[] = {FormatValue(args)..., FormatValue("")};
  return format_translated_values(text, values, sizeof...(Args));
}
