// The crash report's JSON text and its parts, written into fixed buffers
// without allocating so that the fault handler can build a report too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qm::client {

struct CrashContext {
  char account[64] = {};
  char char_name[32] = {};
  char map_name[16] = {};
  char client_version[32] = {};
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t hp = 0;
  std::int32_t mp = 0;
  std::int32_t sp = 0;
  std::int32_t level = 0;
};

// The fault in the exception codes the report names (see exception_code_name).
struct CrashRecord {
  bool present = false;
  std::uint32_t code = 0;
  std::uint64_t address = 0;  // the faulting instruction
};

inline constexpr std::uint32_t kCodeAccessViolation = 0xC0000005u;
inline constexpr std::uint32_t kCodeInPageError = 0xC0000006u;
inline constexpr std::uint32_t kCodeMisalignment = 0x80000002u;
inline constexpr std::uint32_t kCodeIllegalInstruction = 0xC000001Du;
inline constexpr std::uint32_t kCodePrivInstruction = 0xC0000096u;
inline constexpr std::uint32_t kCodeIntDivideByZero = 0xC0000094u;
inline constexpr std::uint32_t kCodeIntOverflow = 0xC0000095u;
inline constexpr std::uint32_t kCodeStackOverflow = 0xC00000FDu;
// What an exception of the program's language that nothing caught reports.
inline constexpr std::uint32_t kCodeUncaughtException = 0xE06D7363u;

// "EXCEPTION_..." for the twenty known codes, else "UNKNOWN_EXCEPTION".
const char* exception_code_name(std::uint32_t code);

// The code for a fatal signal: `si_code` refines SIGBUS, SIGFPE and SIGILL; a
// SIGSEGV at an address near the stack pointer is a stack overflow; SIGABRT
// is what an uncaught exception ends in.
std::uint32_t exception_code_for_signal(int signal_number, int si_code, std::uint64_t fault_address,
                                        std::uint64_t stack_pointer);

// Text in a caller's buffer; appends past the capacity are dropped and mark it.
class FixedText {
 public:
  FixedText(char* buffer, std::size_t capacity) : buffer_(buffer), capacity_(capacity) {}
  void append(std::string_view text);
  void append_char(char c);
  void append_decimal(std::int64_t value);
  // Lower-case hex with at least `digits` digits.
  void append_hex(std::uint64_t value, int digits);
  // The report's string escaping, without the quotes.
  void append_escaped(std::string_view text);
  std::string_view view() const { return {buffer_, size_}; }
  std::size_t size() const { return size_; }
  bool overflowed() const { return overflowed_; }

 private:
  char* buffer_;
  std::size_t capacity_;
  std::size_t size_ = 0;
  bool overflowed_ = false;
};

inline constexpr std::size_t kMaxStackLines = 32;
inline constexpr std::size_t kMaxStackLineLength = 1023;
// Large enough for the longest report: every field and line escaped at 6 bytes a byte.
inline constexpr std::size_t kCrashReportCapacity = 256 * 1024;

// "0x%016llx name+0x%llx [file:line]", the shorter forms without a file or a
// name, cut at 1023 characters. `file` loses its folders.
void format_stack_line(FixedText& out, std::uint64_t address, const char* symbol,
                       std::uint64_t displacement, const char* file, unsigned long line);

// "%Y-%m-%dT%H:%M:%SZ" of seconds since 1970 (UTC); `out` holds 21 bytes.
void format_utc_timestamp(std::int64_t seconds, char* out);
// "crash_YYYYMMDD_hhmmss_mmm.json" of local milliseconds since 1970; `out` holds 32 bytes.
void format_pending_file_name(std::int64_t local_ms, char* out);

// The report, compact, members in their fixed order.
void write_crash_report(FixedText& out, const CrashContext& context, const CrashRecord& record,
                        const char* timestamp, std::uint64_t module_base,
                        const std::string_view* stack_lines, std::size_t line_count);

std::string json_escape_string(std::string_view text);
std::string build_crash_report(const CrashContext& context, const CrashRecord& record,
                               const std::string& timestamp, std::uint64_t module_base,
                               const std::vector<std::string>& stack_lines);

// The sampled stack of a fault: the faulting instruction and the return
// addresses beneath it, at most 32. `frames` come from the unwinder run in the
// handler, so the handler's own frames in front of `fault_pc` are skipped.
std::size_t select_crash_frames(const std::uint64_t* frames, std::size_t count,
                                std::uint64_t fault_pc, std::uint64_t* out);

}  // namespace qm::client
