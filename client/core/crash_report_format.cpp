/*
 * Builds the JSON text of a crash report from a context, a fault record and prepared stack lines.
 * write_crash_report and format_stack_line write through FixedText, which cuts at its capacity
 * instead of allocating, while json_escape_string and build_crash_report size a std::string for
 * the worst case and run the same code on it. Signals map to the exception codes the report names,
 * times become text by plain arithmetic without library calendar calls, and select_crash_frames
 * picks the stack addresses to show.
 */
#include "client/core/crash_report_format.h"

#include <signal.h>

#include <cstring>

namespace qm::client {
namespace {

struct CodeName {
  std::uint32_t code;
  const char* name;
};

constexpr CodeName kCodeNames[] = {
    {0x80000002u, "EXCEPTION_DATATYPE_MISALIGNMENT"},
    {0x80000003u, "EXCEPTION_BREAKPOINT"},
    {0x80000004u, "EXCEPTION_SINGLE_STEP"},
    {0xC0000005u, "EXCEPTION_ACCESS_VIOLATION"},
    {0xC0000006u, "EXCEPTION_IN_PAGE_ERROR"},
    {0xC000001Du, "EXCEPTION_ILLEGAL_INSTRUCTION"},
    {0xC0000025u, "EXCEPTION_NONCONTINUABLE_EXCEPTION"},
    {0xC0000026u, "EXCEPTION_INVALID_DISPOSITION"},
    {0xC000008Cu, "EXCEPTION_ARRAY_BOUNDS_EXCEEDED"},
    {0xC000008Du, "EXCEPTION_FLT_DENORMAL_OPERAND"},
    {0xC000008Eu, "EXCEPTION_FLT_DIVIDE_BY_ZERO"},
    {0xC000008Fu, "EXCEPTION_FLT_INEXACT_RESULT"},
    {0xC0000090u, "EXCEPTION_FLT_INVALID_OPERATION"},
    {0xC0000091u, "EXCEPTION_FLT_OVERFLOW"},
    {0xC0000092u, "EXCEPTION_FLT_STACK_CHECK"},
    {0xC0000093u, "EXCEPTION_FLT_UNDERFLOW"},
    {0xC0000094u, "EXCEPTION_INT_DIVIDE_BY_ZERO"},
    {0xC0000095u, "EXCEPTION_INT_OVERFLOW"},
    {0xC0000096u, "EXCEPTION_PRIV_INSTRUCTION"},
    {0xC00000FDu, "EXCEPTION_STACK_OVERFLOW"},
};

// A fault this close to the stack pointer is the guard page below the stack.
constexpr std::uint64_t kStackOverflowReach = 64 * 1024;

// Length of the well-formed UTF-8 sequence at `p`, 0 when there is none, so
// that bytes from 0x80 are kept as they are wherever a JSON reader accepts them.
std::size_t utf8_sequence_length(const unsigned char* p, std::size_t left) {
  const unsigned char c = p[0];
  // The length check comes before the read, so a sequence cut off by the end of the text gives 0
  // rather than reading past it.
  auto cont = [&](std::size_t i, unsigned char lo = 0x80, unsigned char hi = 0xBF) {
    return i < left && p[i] >= lo && p[i] <= hi;
  };
  if (c >= 0xC2 && c <= 0xDF) return cont(1) ? 2 : 0;
  // The narrower second-byte range shuts out overlong forms: E0 80 80 would spell U+0000 in three
  // bytes. The F0 case below does the same for four.
  if (c == 0xE0) return cont(1, 0xA0) && cont(2) ? 3 : 0;
  if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF) return cont(1) && cont(2) ? 3 : 0;
  // ED A0 to ED BF would begin the surrogates U+D800 to U+DFFF, which are not valid in UTF-8.
  if (c == 0xED) return cont(1, 0x80, 0x9F) && cont(2) ? 3 : 0;
  if (c == 0xF0) return cont(1, 0x90) && cont(2) && cont(3) ? 4 : 0;
  if (c >= 0xF1 && c <= 0xF3) return cont(1) && cont(2) && cont(3) ? 4 : 0;
  if (c == 0xF4) return cont(1, 0x80, 0x8F) && cont(2) && cont(3) ? 4 : 0;
  return 0;
}

void append_quoted(FixedText& out, std::string_view text) {
  out.append_char('"');
  out.append_escaped(text);
  out.append_char('"');
}

void append_member(FixedText& out, const char* key, bool first = false) {
  if (!first) out.append_char(',');
  out.append_char('"');
  out.append(key);
  out.append("\":");
}

// The bounded length lets a field filled to its last byte, with no terminator, be read without
// running past it.
std::string_view field(const char* buffer, std::size_t size) { return {buffer, strnlen(buffer, size)}; }

// Counts from 1 March of year 0, so that the leap day falls at the end of a counted year, and in
// 400-year eras of 146097 days. Day 0 becomes 719468: era 4, day 135080 of it, year 369 and day
// 306 within that year, which the month step turns into 1 January 1970.
void civil_from_days(std::int64_t days, std::int64_t& year, unsigned& month, unsigned& day) {
  days += 719468;
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const auto doe = static_cast<unsigned>(days - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  day = doy - (153 * mp + 2) / 5 + 1;
  month = mp < 10 ? mp + 3 : mp - 9;
  // January and February belong to the counted year that began the March before, hence the added
  // 1.
  year = static_cast<std::int64_t>(yoe) + era * 400 + (month <= 2 ? 1 : 0);
}

// Writes exactly digits characters, padded with zeros on the left, and moves out past them: 7 in
// two digits is 07. Higher digits are dropped, and value must not be negative.
void put_digits(char*& out, std::int64_t value, int digits) {
  for (int i = digits - 1; i >= 0; --i) {
    out[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
  out += digits;
}

// Rounds down where plain division rounds toward zero: second -1 falls on day -1, leaving 86399
// seconds into that day instead of a negative rest.
std::int64_t floor_div(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

}  // namespace

const char* exception_code_name(std::uint32_t code) {
  for (const CodeName& entry : kCodeNames) {
    if (entry.code == code) return entry.name;
  }
  // Code 0 and kCodeUncaughtException are not in the table and end here too.
  return "UNKNOWN_EXCEPTION";
}

std::uint32_t exception_code_for_signal(int signal_number, int si_code, std::uint64_t fault_address,
                                        std::uint64_t stack_pointer) {
  switch (signal_number) {
    case SIGSEGV: {
      const std::uint64_t distance = fault_address > stack_pointer ? fault_address - stack_pointer
                                                                   : stack_pointer - fault_address;
      // A null address is ruled out by itself, since with an unknown stack pointer of 0 it would
      // count as near the stack. A distance of 65535 bytes is still an overflow, 65536 is not.
      return fault_address != 0 && distance < kStackOverflowReach ? kCodeStackOverflow
                                                                  : kCodeAccessViolation;
    }
    case SIGBUS:
      return si_code == BUS_ADRALN ? kCodeMisalignment : kCodeInPageError;
    case SIGFPE:
      switch (si_code) {
        case FPE_INTDIV: return kCodeIntDivideByZero;
        case FPE_INTOVF: return kCodeIntOverflow;
        case FPE_FLTDIV: return 0xC000008Eu;
        case FPE_FLTOVF: return 0xC0000091u;
        case FPE_FLTUND: return 0xC0000093u;
        case FPE_FLTRES: return 0xC000008Fu;
        case FPE_FLTINV: return 0xC0000090u;
        case FPE_FLTSUB: return 0xC000008Cu;
        default: return kCodeIntDivideByZero;
      }
    case SIGILL:
      return si_code == ILL_PRVOPC || si_code == ILL_PRVREG ? kCodePrivInstruction
                                                            : kCodeIllegalInstruction;
    case SIGABRT:
      return kCodeUncaughtException;
    default:
      return 0;
  }
}

// Keeps the part that fits: with 2 bytes of room, "abc" leaves "ab" and sets the overflow mark.
void FixedText::append(std::string_view text) {
  const std::size_t room = capacity_ - size_;
  const std::size_t n = text.size() < room ? text.size() : room;
  if (n > 0) std::memcpy(buffer_ + size_, text.data(), n);
  size_ += n;
  if (n < text.size()) overflowed_ = true;
}

void FixedText::append_char(char c) {
  if (size_ < capacity_) {
    buffer_[size_++] = c;
  } else {
    overflowed_ = true;
  }
}

void FixedText::append_decimal(std::int64_t value) {
  char digits[24];
  int n = 0;
  const bool negative = value < 0;
  // Negating the lowest value overflows; count down in the negative range.
  do {
    // The remainder takes the sign of value: -42 gives -2, then -4, stored as 2 and 4 and written
    // out in reverse.
    const auto digit = static_cast<int>(value % 10);
    digits[n++] = static_cast<char>('0' + (digit < 0 ? -digit : digit));
    value /= 10;
  } while (value != 0);
  if (negative) append_char('-');
  while (n > 0) append_char(digits[--n]);
}

void FixedText::append_hex(std::uint64_t value, int digits) {
  char text[16];
  int n = 0;
  do {
    text[n++] = "0123456789abcdef"[value & 0xF];
    value >>= 4;
  } while (value != 0);
  // digits is a minimum: 0x1f with 4 gives 001f, while a longer value is written whole.
  for (int i = n; i < digits; ++i) append_char('0');
  while (n > 0) append_char(text[--n]);
}

void FixedText::append_escaped(std::string_view text) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = bytes[i];
    switch (c) {
      case '\b': append("\\b"); continue;
      case '\t': append("\\t"); continue;
      case '\n': append("\\n"); continue;
      case '\f': append("\\f"); continue;
      case '\r': append("\\r"); continue;
      case '"': append("\\\""); continue;
      case '\\': append("\\\\"); continue;
      default: break;
    }
    if (c < 0x20) {
      append("\\u");
      append_hex(c, 4);
    } else if (c < 0x80) {
      append_char(static_cast<char>(c));
    } else if (const std::size_t n = utf8_sequence_length(bytes + i, text.size() - i); n > 0) {
      append(text.substr(i, n));
      // One less than the sequence, because the loop's own increment supplies the last step.
      i += n - 1;
    } else {
      // Not UTF-8 (a legacy code page, a cut sequence): the byte as a code point.
      append("\\u");
      append_hex(c, 4);
    }
  }
}

void format_stack_line(FixedText& out, std::uint64_t address, const char* symbol,
                       std::uint64_t displacement, const char* file, unsigned long line) {
  // The line is built apart so that its limit of 1023 holds whatever room out has, and out gets it
  // in one append.
  char buffer[kMaxStackLineLength];
  FixedText text(buffer, sizeof(buffer));
  text.append("0x");
  text.append_hex(address, 16);
  if (symbol == nullptr || symbol[0] == '\0') {
    text.append(" ???");
  } else {
    text.append_char(' ');
    text.append(symbol);
    text.append("+0x");
    text.append_hex(displacement, 1);
    if (file != nullptr && file[0] != '\0') {
      const char* base = std::strrchr(file, '\\');
      if (base == nullptr) base = std::strrchr(file, '/');
      text.append(" [");
      text.append(base != nullptr ? base + 1 : file);
      text.append_char(':');
      text.append_decimal(static_cast<std::int64_t>(line));
      text.append_char(']');
    }
  }
  out.append(text.view());
}

void format_utc_timestamp(std::int64_t seconds, char* out) {
  const std::int64_t days = floor_div(seconds, 86400);
  const std::int64_t rest = seconds - days * 86400;
  std::int64_t year = 0;
  unsigned month = 0, day = 0;
  civil_from_days(days, year, month, day);
  char* p = out;
  // Four places have no room for a sign or a fifth digit: a negative year is shown as 0000 and
  // 12024 as 2024.
  put_digits(p, year < 0 ? 0 : year % 10000, 4);
  *p++ = '-';
  put_digits(p, month, 2);
  *p++ = '-';
  put_digits(p, day, 2);
  *p++ = 'T';
  put_digits(p, rest / 3600, 2);
  *p++ = ':';
  put_digits(p, rest / 60 % 60, 2);
  *p++ = ':';
  put_digits(p, rest % 60, 2);
  *p++ = 'Z';
  *p = '\0';
}

void format_pending_file_name(std::int64_t local_ms, char* out) {
  const std::int64_t seconds = floor_div(local_ms, 1000);
  // Because the seconds were rounded down, this is 0 to 999 even before 1970: -1 gives second -1
  // and 999 ms.
  const std::int64_t ms = local_ms - seconds * 1000;
  const std::int64_t days = floor_div(seconds, 86400);
  const std::int64_t rest = seconds - days * 86400;
  std::int64_t year = 0;
  unsigned month = 0, day = 0;
  civil_from_days(days, year, month, day);
  char* p = out;
  std::memcpy(p, "crash_", 6);
  p += 6;
  put_digits(p, year < 0 ? 0 : year % 10000, 4);
  put_digits(p, month, 2);
  put_digits(p, day, 2);
  *p++ = '_';
  put_digits(p, rest / 3600, 2);
  put_digits(p, rest / 60 % 60, 2);
  put_digits(p, rest % 60, 2);
  *p++ = '_';
  put_digits(p, ms, 3);
  std::memcpy(p, ".json", 6);
}

void write_crash_report(FixedText& out, const CrashContext& context, const CrashRecord& record,
                        const char* timestamp, std::uint64_t module_base,
                        const std::string_view* stack_lines, std::size_t line_count) {
  const std::uint32_t code = record.present ? record.code : 0;
  const std::uint64_t address = record.present ? record.address : 0;
  out.append_char('{');
  append_member(out, "timestamp", true);
  append_quoted(out, timestamp);
  append_member(out, "account");
  append_quoted(out, field(context.account, sizeof(context.account)));
  append_member(out, "char_name");
  append_quoted(out, field(context.char_name, sizeof(context.char_name)));
  append_member(out, "map_name");
  append_quoted(out, field(context.map_name, sizeof(context.map_name)));
  append_member(out, "client_version");
  append_quoted(out, field(context.client_version, sizeof(context.client_version)));
  const std::pair<const char*, std::int32_t> numbers[] = {
      {"x", context.x},   {"y", context.y},   {"hp", context.hp},
      {"mp", context.mp}, {"sp", context.sp}, {"level", context.level}};
  for (const auto& [key, value] : numbers) {
    append_member(out, key);
    out.append_decimal(value);
  }
  append_member(out, "crash_type");
  out.append_char('"');
  out.append(exception_code_name(code));
  out.append(" (0x");
  out.append_hex(code, 8);
  out.append(")\"");
  append_member(out, "crash_address");
  out.append("\"0x");
  out.append_hex(address, 16);
  out.append_char('"');
  append_member(out, "module_base");
  out.append("\"0x");
  out.append_hex(module_base, 16);
  out.append_char('"');
  append_member(out, "crash_rva");
  out.append("\"0x");
  // The offset into the module, or 0 when either address is unknown: 0x401234 with base 0x400000
  // gives 0x1234.
  out.append_hex(address != 0 && module_base != 0 ? address - module_base : 0, 1);
  out.append_char('"');
  append_member(out, "stack_trace");
  out.append_char('[');
  for (std::size_t i = 0; i < line_count; ++i) {
    if (i > 0) out.append_char(',');
    append_quoted(out, stack_lines[i]);
  }
  out.append_char(']');
  append_member(out, "log_tail");
  out.append("[]");
  append_member(out, "packets");
  out.append("[]");
  out.append_char('}');
}

std::string json_escape_string(std::string_view text) {
  // Six bytes for one is the worst case, so nothing is cut; the resize below trims the unused
  // tail.
  std::string buffer(text.size() * 6 + 1, '\0');
  FixedText out(buffer.data(), buffer.size());
  out.append_escaped(text);
  buffer.resize(out.size());
  return buffer;
}

std::string build_crash_report(const CrashContext& context, const CrashRecord& record,
                               const std::string& timestamp, std::uint64_t module_base,
                               const std::vector<std::string>& stack_lines) {
  std::vector<std::string_view> lines(stack_lines.begin(), stack_lines.end());
  std::size_t capacity = 1024 + timestamp.size() * 6;
  // Each line may grow sixfold and takes two quotes and a comma besides.
  for (const auto& line : stack_lines) capacity += line.size() * 6 + 3;
  // The whole struct at six bytes a byte covers its four text fields with room to spare.
  capacity += (sizeof(CrashContext)) * 6;
  std::string buffer(capacity, '\0');
  FixedText out(buffer.data(), buffer.size());
  write_crash_report(out, context, record, timestamp.c_str(), module_base, lines.data(), lines.size());
  buffer.resize(out.size());
  return buffer;
}

std::size_t select_crash_frames(const std::uint64_t* frames, std::size_t count,
                                std::uint64_t fault_pc, std::uint64_t* out) {
  // Stays 0 when no frame matches, which the check after the loop tells from a match at 0 by
  // comparing that frame again.
  std::size_t first = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (frames[i] == fault_pc) {
      first = i;
      break;
    }
  }
  std::size_t n = 0;
  // Without the faulting instruction among them the frames are all kept,
  // behind it: the unwinder's list is all there is.
  if (count == 0 || frames[first] != fault_pc) {
    if (fault_pc != 0) out[n++] = fault_pc;
  }
  // n already counts a fault placed in front, so out receives at most 32 entries: with 40
  // unmatched frames it holds the fault and the first 31 of them.
  for (std::size_t i = first; i < count && n < kMaxStackLines; ++i) out[n++] = frames[i];
  return n;
}

}  // namespace qm::client
