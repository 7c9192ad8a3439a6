/*
 * Fills brace fields in one left-to-right pass: the text between the braces is parsed into
 * padding, width and precision, and the next value is printed with them. A field that does not
 * parse, has no closing brace or has no value left is not an error; its characters are copied as
 * written. Value text is appended without being scanned, so braces inside it stay literal.
 */
#include "client/base/format_fields.h"

#include <cstdio>

namespace {

// How one field is written: "" or ":02" or ":.1f" style, as the texts use them.
struct FieldFormat {
  bool zero_pad = false;
  int width = 0;
  int precision = -1;
};

bool parse_field_format(std::string_view field, FieldFormat& out) {
  if (field.empty()) return true;
  if (field[0] != ':') return false;
  std::size_t i = 1;
  if (i < field.size() && field[i] == '0') {
    out.zero_pad = true;
    ++i;
  }
  // Stops once the width reaches 100, so it cannot overflow: "1234" leaves 123, and the '4' then
  // fails the end check.
  while (i < field.size() && field[i] >= '0' && field[i] <= '9' && out.width < 100) {
    out.width = out.width * 10 + (field[i++] - '0');
  }
  if (i < field.size() && field[i] == '.') {
    ++i;
    out.precision = 0;
    while (i < field.size() && field[i] >= '0' && field[i] <= '9' && out.precision < 20) {
      out.precision = out.precision * 10 + (field[i++] - '0');
    }
  }
  if (i < field.size() && (field[i] == 'f' || field[i] == 'd')) ++i;
  // Anything left over, such as the 'x' in ":02x", rejects the whole field.
  return i == field.size();
}

std::string format_value(const FormatValue& value, const FieldFormat& field) {
  char buffer[128];
  const int width = field.width;
  switch (value.kind) {
    case FormatValue::Kind::text: {
      std::string out(value.text);
      // Text is right-aligned with spaces even when zeros are asked for.
      if (static_cast<int>(out.size()) < width) out.insert(0, static_cast<std::size_t>(width) - out.size(), ' ');
      return out;
    }
    case FormatValue::Kind::real:
      if (field.precision < 0) {
        // A bare field: the short form, as the format library writes it.
        std::snprintf(buffer, sizeof buffer, "%g", value.real);
      } else {
        std::snprintf(buffer, sizeof buffer, field.zero_pad ? "%0*.*f" : "%*.*f", width, field.precision,
                      value.real);
      }
      return buffer;
    case FormatValue::Kind::integer:
      // A precision turns an integer into a real: 3 in ":.1f" gives 3.0.
      if (field.precision >= 0) {
        std::snprintf(buffer, sizeof buffer, field.zero_pad ? "%0*.*f" : "%*.*f", width, field.precision,
                      static_cast<double>(value.integer));
      } else if (value.is_unsigned) {
        // The cast back restores values above the signed maximum, which were stored as negative.
        std::snprintf(buffer, sizeof buffer, field.zero_pad ? "%0*llu" : "%*llu", width,
                      static_cast<unsigned long long>(value.integer));
      } else {
        std::snprintf(buffer, sizeof buffer, field.zero_pad ? "%0*lld" : "%*lld", width, value.integer);
      }
      return buffer;
  }
  return {};
}

}  // namespace

std::string format_fields(std::string_view format, std::initializer_list<FormatValue> values) {
  return format_fields(format, values.begin(), values.size());
}

std::string format_fields(std::string_view format, const FormatValue* values, std::size_t count) {
  std::string out;
  out.reserve(format.size() + 16);
  const FormatValue* next = values;
  const FormatValue* const last = values + count;
  std::size_t i = 0;
  while (i < format.size()) {
    const char c = format[i];
    // Tested before fields, so "{{0}}" comes out as "{0}" and takes no value.
    if ((c == '{' || c == '}') && i + 1 < format.size() && format[i + 1] == c) {
      out.push_back(c);
      i += 2;
      continue;
    }
    if (c == '{') {
      const std::size_t close = format.find('}', i);
      FieldFormat field;
      if (close != std::string_view::npos && next != last &&
          parse_field_format(format.substr(i + 1, close - i - 1), field)) {
        // The value is taken only once its field has parsed, so a bad field does not shift the
        // later ones.
        out += format_value(*next++, field);
        i = close + 1;
        continue;
      }
    }
    out.push_back(c);
    ++i;
  }
  return out;
}
