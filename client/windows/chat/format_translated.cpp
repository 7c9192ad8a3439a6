/*
 * Translates the whole template before format_fields fills it, so the values go in untranslated; a
 * null text counts as empty.
 */
#include "client/windows/chat/format_translated.h"

#include "client/render/text/font_table.h"

std::string format_translated_values(const char* text, const FormatValue* values, std::size_t count) {
  if (text == nullptr) text = "";
  const char* translated = qm::shared::text::translate_text(text);
  return format_fields(translated != nullptr ? translated : text, values, count);
}
