// The fault handler: it runs on an alternate stack on the faulting thread,
// builds the report in static buffers from state copied beforehand, writes
// it with plain system calls and lets the signal end the process.
#include "client/core/crash_reporter.h"

#include <dlfcn.h>
#include <execinfo.h>
#include <fcntl.h>
#include <link.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <ucontext.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <mutex>

#include "client/assets/install_layout.h"
#include "platform/executable_image.h"
#include "platform/executable_path.h"

namespace qm::client {
namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr std::size_t kAltStackSize = 64 * 1024;
constexpr std::size_t kMaxModules = 128;
constexpr std::size_t kPathCapacity = 4096;

struct ModuleRange {
  std::uint64_t start = 0;
  std::uint64_t end = 0;
  std::uint64_t bias = 0;  // addresses minus this are what the offline tools read
  char name[64] = {};
};

struct ModuleTable {
  std::size_t count = 0;
  ModuleRange modules[kMaxModules];
};

// The context: writers serialise on the mutex; the handler, which must not
// lock, reads through the sequence count.
std::mutex g_context_mutex;
std::atomic<std::uint32_t> g_context_sequence{0};
CrashContext g_context;

std::mutex g_url_mutex;
std::string g_url;

std::atomic<bool> g_installed{false};
std::atomic<int> g_reported{0};
std::atomic<bool> g_report_done{false};
std::atomic<long> g_utc_offset_seconds{0};
std::atomic<std::uint64_t> g_exe_base{0};

// Read by the handler: two tables, the newer one published by index.
ModuleTable g_module_tables[2];
std::atomic<int> g_module_table_index{-1};
std::mutex g_module_table_mutex;

std::mutex g_folder_mutex;
char g_pending_folder[kPathCapacity] = {};

char g_report_buffer[kCrashReportCapacity];
char g_line_buffers[kMaxStackLines][kMaxStackLineLength];

int collect_module(dl_phdr_info* info, size_t, void* out) {
  auto* table = static_cast<ModuleTable*>(out);
  if (table->count >= kMaxModules) return 1;
  ModuleRange range;
  range.bias = info->dlpi_addr;
  bool any = false;
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& ph = info->dlpi_phdr[i];
    if (ph.p_type != PT_LOAD) continue;
    const std::uint64_t start = info->dlpi_addr + ph.p_vaddr;
    const std::uint64_t end = start + ph.p_memsz;
    if (!any || start < range.start) range.start = start;
    if (!any || end > range.end) range.end = end;
    any = true;
  }
  if (!any) return 0;
  const char* name = info->dlpi_name != nullptr ? info->dlpi_name : "";
  std::string exe_name;
  if (name[0] == '\0') {
    exe_name = platform::executable_path().filename().string();
    name = exe_name.c_str();
  }
  if (const char* slash = std::strrchr(name, '/')) name = slash + 1;
  std::strncpy(range.name, name, sizeof(range.name) - 1);
  table->modules[table->count++] = range;
  return 0;
}

void refresh_module_table() {
  std::lock_guard lock(g_module_table_mutex);
  const int next = g_module_table_index.load() == 0 ? 1 : 0;
  ModuleTable& table = g_module_tables[next];
  table.count = 0;
  dl_iterate_phdr(collect_module, &table);
  g_module_table_index.store(next, std::memory_order_release);
}

void refresh_utc_offset() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (localtime_r(&now, &local) != nullptr) g_utc_offset_seconds.store(local.tm_gmtoff);
}

CrashContext read_context_without_lock() {
  CrashContext copy;
  for (int attempt = 0; attempt < 1000; ++attempt) {
    const std::uint32_t before = g_context_sequence.load(std::memory_order_acquire);
    if ((before & 1u) != 0) continue;
    std::memcpy(&copy, &g_context, sizeof(copy));
    std::atomic_thread_fence(std::memory_order_acquire);
    if (g_context_sequence.load(std::memory_order_relaxed) == before) return copy;
  }
  // The thread that faulted may be the writer: its half-written copy is all there is.
  std::memcpy(&copy, &g_context, sizeof(copy));
  copy.account[sizeof(copy.account) - 1] = '\0';
  copy.char_name[sizeof(copy.char_name) - 1] = '\0';
  copy.map_name[sizeof(copy.map_name) - 1] = '\0';
  copy.client_version[sizeof(copy.client_version) - 1] = '\0';
  return copy;
}

void write_report(int signal_number, siginfo_t* info, void* context) {
  std::uint64_t pc = 0;
  std::uint64_t sp = 0;
#if defined(__x86_64__)
  if (context != nullptr) {
    const auto* uc = static_cast<const ucontext_t*>(context);
    pc = static_cast<std::uint64_t>(uc->uc_mcontext.gregs[REG_RIP]);
    sp = static_cast<std::uint64_t>(uc->uc_mcontext.gregs[REG_RSP]);
  }
#else
  (void)context;
#endif
  CrashRecord record;
  record.present = true;
  record.address = pc;
  record.code = exception_code_for_signal(signal_number, info != nullptr ? info->si_code : 0,
                                          info != nullptr ? reinterpret_cast<std::uint64_t>(info->si_addr) : 0,
                                          sp);
  const CrashContext crash_context = read_context_without_lock();

  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  char timestamp[24];
  format_utc_timestamp(now.tv_sec, timestamp);

  void* raw[kMaxStackLines + 16];
  const int raw_count = backtrace(raw, static_cast<int>(sizeof(raw) / sizeof(raw[0])));
  std::uint64_t addresses[kMaxStackLines + 16];
  for (int i = 0; i < raw_count; ++i) addresses[i] = reinterpret_cast<std::uint64_t>(raw[i]);
  std::uint64_t frames[kMaxStackLines + 1];
  const std::size_t frame_count =
      select_crash_frames(addresses, raw_count > 0 ? static_cast<std::size_t>(raw_count) : 0, pc, frames);

  // Names come from the dynamic symbol tables the loader already holds; its
  // lock is recursive, so a fault inside the loader cannot block the lookup.
  // Reading the full symbol tables would need allocation, so a frame without
  // a dynamic symbol names its module and the offset that resolves offline.
  const int table_index = g_module_table_index.load(std::memory_order_acquire);
  const ModuleTable* table = table_index >= 0 ? &g_module_tables[table_index] : nullptr;
  std::string_view lines[kMaxStackLines];
  const std::size_t line_count = frame_count < kMaxStackLines ? frame_count : kMaxStackLines;
  for (std::size_t i = 0; i < line_count; ++i) {
    const ModuleRange* module = nullptr;
    for (std::size_t m = 0; table != nullptr && m < table->count; ++m) {
      if (frames[i] >= table->modules[m].start && frames[i] < table->modules[m].end) {
        module = &table->modules[m];
        break;
      }
    }
    FixedText line(g_line_buffers[i], kMaxStackLineLength);
    Dl_info symbol{};
    if (dladdr(reinterpret_cast<void*>(frames[i]), &symbol) != 0 && symbol.dli_sname != nullptr &&
        symbol.dli_saddr != nullptr) {
      format_stack_line(line, frames[i], symbol.dli_sname,
                        frames[i] - reinterpret_cast<std::uint64_t>(symbol.dli_saddr), nullptr, 0);
    } else {
      format_stack_line(line, frames[i], module != nullptr ? module->name : nullptr,
                        module != nullptr ? frames[i] - module->bias : 0, nullptr, 0);
    }
    lines[i] = line.view();
  }

  FixedText report(g_report_buffer, sizeof(g_report_buffer));
  write_crash_report(report, crash_context, record, timestamp, g_exe_base.load(), lines, line_count);
  save_pending_crash_report(report.view().data(), report.size());
}

void on_fatal_signal(int signal_number, siginfo_t* info, void* context) {
  const int saved_errno = errno;
  if (g_reported.exchange(1) == 0) {
    write_report(signal_number, info, context);
    g_report_done.store(true);
  } else {
    // Another thread is writing the one report: let it finish first.
    const timespec pause{0, 10'000'000};
    for (int i = 0; i < 300 && !g_report_done.load(); ++i) nanosleep(&pause, nullptr);
  }
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(signal_number, &fallback, nullptr);
  errno = saved_errno;
  // Blocked while the handler runs, so it ends the process on return; a
  // fault that was not raised would also come back at the same instruction.
  raise(signal_number);
}

bool write_all(int fd, const char* data, std::size_t length) {
  while (length > 0) {
    const ssize_t n = write(fd, data, length);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    length -= static_cast<std::size_t>(n);
  }
  return true;
}

void store_folder(const std::filesystem::path& folder) {
  const std::string text = folder.string();
  std::lock_guard lock(g_folder_mutex);
  const std::size_t n = text.size() < kPathCapacity - 1 ? text.size() : 0;
  std::memcpy(g_pending_folder, text.data(), n);
  g_pending_folder[n] = '\0';
}

}  // namespace

void install_crash_filter() {
  if (g_installed.exchange(true)) return;
  g_exe_base.store(platform::executable_image().base);
  refresh_module_table();
  refresh_utc_offset();
  if (g_pending_folder[0] == '\0') store_folder(crash_pending_folder());
  // The unwinder loads itself on first use, which the handler must not do.
  void* warm[4];
  backtrace(warm, 4);

  static char* alternate_stack = new char[kAltStackSize];
  stack_t stack{};
  stack.ss_sp = alternate_stack;
  stack.ss_size = kAltStackSize;
  sigaltstack(&stack, nullptr);

  struct sigaction action {};
  action.sa_sigaction = on_fatal_signal;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (int signal_number : kFatalSignals) sigaction(signal_number, &action, nullptr);
}

void set_crash_context(const char* account, const char* char_name, const char* map_name,
                       std::int32_t x, std::int32_t y, std::int32_t hp, std::int32_t mp,
                       std::int32_t sp, std::int32_t level, const char* client_version) {
  auto copy_text = [](char* field, std::size_t size, const char* text) {
    if (text == nullptr) return;
    const std::size_t n = strnlen(text, size - 1);
    std::memcpy(field, text, n);
    std::memset(field + n, 0, size - n);
  };
  {
    std::lock_guard lock(g_context_mutex);
    g_context_sequence.fetch_add(1, std::memory_order_acq_rel);
    std::atomic_thread_fence(std::memory_order_release);
    copy_text(g_context.account, sizeof(g_context.account), account);
    copy_text(g_context.char_name, sizeof(g_context.char_name), char_name);
    copy_text(g_context.map_name, sizeof(g_context.map_name), map_name);
    copy_text(g_context.client_version, sizeof(g_context.client_version), client_version);
    g_context.x = x;
    g_context.y = y;
    g_context.hp = hp;
    g_context.mp = mp;
    g_context.sp = sp;
    g_context.level = level;
    g_context_sequence.fetch_add(1, std::memory_order_release);
  }
  // Once a second is often enough to follow libraries loaded since and a
  // change of the local clock's offset.
  if (g_installed.load()) {
    refresh_module_table();
    refresh_utc_offset();
  }
}

CrashContext crash_context_snapshot() {
  std::lock_guard lock(g_context_mutex);
  return g_context;
}

void set_crash_report_url(const std::string& url) {
  std::lock_guard lock(g_url_mutex);
  g_url = url;
}

std::string crash_report_url() {
  std::lock_guard lock(g_url_mutex);
  return g_url;
}

std::filesystem::path crash_pending_folder() {
  {
    std::lock_guard lock(g_folder_mutex);
    if (g_pending_folder[0] != '\0') return g_pending_folder;
  }
  const std::filesystem::path exe = platform::executable_path();
  return exe.parent_path() / qm::shared::data::map_path_if_packaged("crash_pending");
}

void set_crash_pending_folder(const std::filesystem::path& folder) { store_folder(folder); }

bool save_pending_crash_report(const char* json, std::size_t length) {
  // Reads the folder without its lock: the handler may have interrupted a
  // thread holding it, and the folder is set before the handlers exist.
  char path[kPathCapacity + 64];
  const std::size_t folder_length = strnlen(g_pending_folder, kPathCapacity);
  if (folder_length == 0) return false;
  std::memcpy(path, g_pending_folder, folder_length);
  path[folder_length] = '\0';
  mkdir(path, 0755);
  path[folder_length] = '/';
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  const std::int64_t local_ms = (static_cast<std::int64_t>(now.tv_sec) + g_utc_offset_seconds.load()) * 1000 +
                                now.tv_nsec / 1'000'000;
  format_pending_file_name(local_ms, path + folder_length + 1);
  const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const bool written = write_all(fd, json, length);
  return close(fd) == 0 && written;
}

}  // namespace qm::client
