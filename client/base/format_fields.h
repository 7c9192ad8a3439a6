// The client's one filler of "{}" texts, for the texts of every window,
// notice and log line (the compiler has no std::format). It lives low so the
// logger's formatted lines and the windows share one implementation.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

// One value for a "{}" field.
struct FormatValue {
  enum class Kind { integer, real, text };
  FormatValue(long long v) : kind(Kind::integer), integer(v) {}
  FormatValue(long v) : kind(Kind::integer), integer(v) {}
  FormatValue(int v) : kind(Kind::integer), integer(v) {}
  FormatValue(short v) : kind(Kind::integer), integer(v) {}
  FormatValue(unsigned long long v) : kind(Kind::integer), integer(static_cast<long long>(v)), is_unsigned(true) {}
  FormatValue(unsigned long v) : kind(Kind::integer), integer(static_cast<long long>(v)), is_unsigned(true) {}
  FormatValue(unsigned v) : kind(Kind::integer), integer(v) {}
  FormatValue(unsigned short v) : kind(Kind::integer), integer(v) {}
  FormatValue(double v) : kind(Kind::real), real(v) {}
  FormatValue(float v) : kind(Kind::real), real(v) {}
  FormatValue(std::string_view v) : kind(Kind::text), text(v) {}
  FormatValue(const char* v) : kind(Kind::text), text(v != nullptr ? v : "") {}
  FormatValue(const std::string& v) : kind(Kind::text), text(v) {}

  Kind kind;
  long long integer = 0;
  double real = 0.0;
  std::string_view text;
  bool is_unsigned = false;
};

// The client's one "{}" filler: each field takes the next value, in order.
// Fields are "{}", "{:02}" (zero-padded width), "{:.1f}" and "{:.2f}";
// "{{" and "}}" are literal braces. A value is text only, never a format,
// and a field with no value left stays as written.
std::string format_fields(std::string_view format, std::initializer_list<FormatValue> values);
std::string format_fields(std::string_view format, const FormatValue* values, std::size_t count);
