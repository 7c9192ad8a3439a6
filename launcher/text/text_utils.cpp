// Text helpers of the launcher; the getters' matching rules are part of the
// page protocol, so they stay this simple on purpose.
#include "launcher/text/text_utils.h"

#include <cstdio>
#include <cstring>

namespace qm::launcher {
namespace {

constexpr std::string_view kBlanks = " \t\r\n";

// Position just after the first `"key"`, or npos.
size_t find_quoted_key(std::string_view json, std::string_view key) {
  // The quotes are part of the search, so `id` is not found inside `"uid"`.
  std::string needle;
  needle.reserve(key.size() + 2);
  needle.push_back('"');
  needle.append(key);
  needle.push_back('"');
  const size_t at = json.find(needle);
  return at == std::string_view::npos ? at : at + needle.size();
}

size_t find_colon_after_key(std::string_view json, std::string_view key) {
  const size_t after = find_quoted_key(json, key);
  if (after == std::string_view::npos) return after;
  return json.find(':', after);
}

// Expects a valid code point; `to_narrow` replaces lone surrogates before calling. The lead byte
// carries the top bits and each later byte six more: U+20AC becomes E2 82 AC.
void append_utf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// Code points above U+FFFF are split into two halves of ten bits: U+1F600 less 0x10000 is 0xF600,
// which gives D83D DE00.
void append_utf16(std::u16string& out, char32_t cp) {
  if (cp < 0x10000) {
    out.push_back(static_cast<char16_t>(cp));
  } else {
    cp -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
  }
}

}  // namespace

std::string trim(std::string_view text) {
  const size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  // Needs no npos check, as at least one character that is not blank was found above.
  const size_t last = text.find_last_not_of(kBlanks);
  return std::string(text.substr(first, last - first + 1));
}

std::u16string to_wide(std::string_view utf8) {
  std::u16string out;
  // UTF-16 never needs more units than UTF-8 has bytes, so this one reservation is enough.
  out.reserve(utf8.size());
  size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    size_t extra = 0;
    char32_t cp = 0;
    // The smallest code point that needs this sequence length. It exposes overlong forms: C0 AF
    // decodes to 0x2F, below 0x80, and is rejected.
    char32_t min = 0;
    if (lead < 0x80) {
      out.push_back(lead);
      ++i;
      continue;
    } else if ((lead & 0xE0) == 0xC0) {
      extra = 1, cp = lead & 0x1F, min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      extra = 2, cp = lead & 0x0F, min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      extra = 3, cp = lead & 0x07, min = 0x10000;
    } else {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // Counts the bytes used, lead included. When the loop breaks, the offending byte is not
    // counted and is read again as a lead: E2 82 41 gives one U+FFFD and then `A`.
    size_t taken = 1;
    bool ok = true;
    for (; taken <= extra; ++taken) {
      if (i + taken >= utf8.size()) { ok = false; break; }
      const auto c = static_cast<unsigned char>(utf8[i + taken]);
      if ((c & 0xC0) != 0x80) { ok = false; break; }
      cp = (cp << 6) | (c & 0x3F);
    }
    // Besides broken and overlong sequences this refuses values past the Unicode range and encoded
    // surrogates, which would come out as stray halves in the UTF-16 text.
    if (!ok || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.push_back(0xFFFD);
      i += taken;  // the lead and the continuation bytes seen so far
      continue;
    }
    append_utf16(out, cp);
    i += taken;
  }
  return out;
}

std::string to_narrow(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size());
  for (size_t i = 0; i < utf16.size(); ++i) {
    char32_t cp = utf16[i];
    // Joins a high half with the low half right after it, so D83D DE00 gives U+1F600. A half
    // without its partner, also at the end of the text, falls to the next branch.
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
        utf16[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = 0xFFFD;
    }
    append_utf8(out, cp);
  }
  return out;
}

std::u16string ansi_to_wide(const char* text) {
  if (text == nullptr) return {};
  return to_wide(std::string_view(text, std::strlen(text)));
}

std::string json_escape(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 8);
  for (const char ch : text) {
    // Where char is signed, UTF-8 bytes from 0x80 up would be negative and pass the `< 0x20` test
    // below; as unsigned they are copied through unchanged.
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '\b': out += "\\b"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\f': out += "\\f"; break;
      case '\r': out += "\\r"; break;
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out.push_back(ch);
        }
    }
  }
  return out;
}

// A missing key and an empty value both give an empty string, so callers cannot tell them apart. A
// string without its closing quote yields what was read up to the end of the text.
std::string json_get_string(std::string_view json, std::string_view key) {
  const size_t colon = find_colon_after_key(json, key);
  if (colon == std::string_view::npos) return {};
  const size_t quote = json.find('"', colon);
  if (quote == std::string_view::npos) return {};
  std::string out;
  for (size_t i = quote + 1; i < json.size(); ++i) {
    const char c = json[i];
    if (c == '"') break;
    if (c != '\\') {
      out.push_back(c);
      continue;
    }
    if (i + 1 >= json.size()) {
      out.push_back('\\');
      break;
    }
    // Stepping onto the escaped character here keeps an escaped quote from ending the string at
    // the top of the loop.
    const char e = json[++i];
    switch (e) {
      case 'n': out.push_back('\n'); break;
      case 'r': out.push_back('\r'); break;
      case 't': out.push_back('\t'); break;
      default: out.push_back(e); break;  // \" \/ \\ and anything else: the character itself
    }
  }
  return out;
}

// Reads digits up to the first other character, so `3.7` gives 3. The fallback is returned if the
// key is missing or no digit follows, as with a quoted number.
int32_t json_get_int(std::string_view json, std::string_view key, int32_t fallback) {
  size_t i = find_colon_after_key(json, key);
  if (i == std::string_view::npos) return fallback;
  ++i;
  while (i < json.size() && (json[i] == ' ' || json[i] == '\t')) ++i;
  bool negative = false;
  if (i < json.size() && json[i] == '-') {
    negative = true;
    ++i;
  }
  // Unsigned so that an oversized number wraps instead of overflowing.
  uint32_t value = 0;
  bool any = false;
  while (i < json.size() && json[i] >= '0' && json[i] <= '9') {
    // The wrap is modulo 2^32: 4294967297 ends as 1.
    value = value * 10u + static_cast<uint32_t>(json[i] - '0');
    any = true;
    ++i;
  }
  if (!any) return fallback;
  // Negating while unsigned lets -2147483648 through, as its magnitude does not fit a signed
  // 32-bit value.
  if (negative) value = 0u - value;
  return static_cast<int32_t>(value);
}

bool json_get_bool(std::string_view json, std::string_view key, bool fallback) {
  size_t i = find_colon_after_key(json, key);
  if (i == std::string_view::npos) return fallback;
  ++i;
  while (i < json.size() && kBlanks.find(json[i]) != std::string_view::npos) ++i;
  if (i >= json.size()) return fallback;
  const std::string_view rest = json.substr(i);
  // Only the start of the value is compared, so a following comma or brace needs no parsing. The
  // words must be bare and in lower case; 1 or a quoted `"true"` gives the fallback.
  if (rest.starts_with("true")) return true;
  if (rest.starts_with("false")) return false;
  return fallback;
}

}  // namespace qm::launcher
