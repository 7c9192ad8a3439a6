// A SIGPROF timer on the main thread's processor clock copies the stack's
// return addresses into a preallocated ring; a counting thread drains it, so
// the signal handler neither locks nor allocates.
#include "client/core/sampling_profiler.h"

#include <execinfo.h>
#include <link.h>
#include <pthread.h>
#include <signal.h>
#include <sys/auxv.h>
#include <sys/syscall.h>
#include <time.h>
#include <ucontext.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "client/base/logger.h"
#include "client/core/sampling_report.h"
#include "platform/executable_image.h"

namespace {

constexpr int kMaxFrames = 64;
// Frames of the handler and the signal return in front of the sampled one.
constexpr int kHandlerFrames = 4;
constexpr unsigned kSlots = 512;  // two seconds of samples
constexpr long kPeriodNs = 4'000'000;

struct Slot {
  std::uintptr_t pc = 0;
  int count = 0;
  void* frames[kMaxFrames + kHandlerFrames];
};

struct Ring {
  std::atomic<std::uint32_t> head{0};
  std::atomic<std::uint32_t> tail{0};
  Slot slots[kSlots];
};

std::atomic<Ring*> g_ring{nullptr};
std::atomic<bool> g_running{false};
timer_t g_timer{};
platform::ExecutableImage g_image;

// Never destroyed: a sampler still running when the process exits keeps
// using it while static objects go away.
struct SamplerState {
  std::thread thread;
  std::mutex wake_mutex;
  std::condition_variable wake;
  // Counting period, under the mutex.
  std::mutex counts_mutex;
  std::uint32_t samples = 0;
  std::unordered_map<std::uintptr_t, std::uint32_t> module_counts;
  std::unordered_map<std::uintptr_t, std::string> module_names;
  std::unordered_map<std::uint32_t, std::uint32_t> self;
  std::unordered_map<std::uint32_t, std::uint32_t> inclusive;
};

SamplerState& sampler() {
  static SamplerState* state = new SamplerState;
  return *state;
}

// Code of the unwinder (libgcc), the C library and the dynamic loader. The
// unwinder that backtrace runs takes a lock of its own while it looks up
// frame tables once any are registered at run time (the software OpenGL
// driver registers its generated code), and it may allocate: a sample that
// stops the thread inside one of these may find that lock or the allocator's
// already held by the very thread it interrupted, and would wait forever.
// Such a sample keeps its address and skips the stack.
struct CodeRange {
  std::uintptr_t begin = 0;
  std::uintptr_t end = 0;
};
constexpr int kMaxLockedRanges = 16;
CodeRange g_locked_ranges[kMaxLockedRanges];
std::atomic<int> g_locked_count{0};

bool holds_unwinder_locks(const char* path, std::uintptr_t load_base) {
  const char* slash = std::strrchr(path, '/');
  const char* name = slash != nullptr ? slash + 1 : path;
  for (const char* prefix : {"libgcc_s.so", "libc.so", "ld-linux"}) {
    if (std::strncmp(name, prefix, std::strlen(prefix)) == 0) return true;
  }
  return load_base != 0 && load_base == getauxval(AT_BASE);
}

int note_locked_ranges(dl_phdr_info* info, std::size_t, void* data) {
  int& count = *static_cast<int*>(data);
  if (info->dlpi_name == nullptr || !holds_unwinder_locks(info->dlpi_name, info->dlpi_addr)) {
    return 0;
  }
  for (int i = 0; i < info->dlpi_phnum && count < kMaxLockedRanges; ++i) {
    const ElfW(Phdr)& segment = info->dlpi_phdr[i];
    if (segment.p_type != PT_LOAD || (segment.p_flags & PF_X) == 0) continue;
    const std::uintptr_t begin = info->dlpi_addr + segment.p_vaddr;
    g_locked_ranges[count++] = {begin, begin + segment.p_memsz};
  }
  return 0;
}

void find_locked_ranges() {
  // These libraries stay for the life of the process: once is enough.
  if (g_locked_count.load(std::memory_order_acquire) > 0) return;
  int count = 0;
  dl_iterate_phdr(note_locked_ranges, &count);
  g_locked_count.store(count, std::memory_order_release);
}

}  // namespace

bool sampling_may_unwind_at(std::uintptr_t pc) {
  const int count = g_locked_count.load(std::memory_order_acquire);
  for (int i = 0; i < count; ++i) {
    if (pc >= g_locked_ranges[i].begin && pc < g_locked_ranges[i].end) return false;
  }
  return true;
}

namespace {

void on_profile_signal(int, siginfo_t*, void* context) {
  const int saved_errno = errno;
  Ring* ring = g_ring.load(std::memory_order_acquire);
  if (ring != nullptr) {
    const std::uint32_t head = ring->head.load(std::memory_order_relaxed);
    if (head - ring->tail.load(std::memory_order_acquire) < kSlots) {
      Slot& slot = ring->slots[head % kSlots];
#if defined(__x86_64__)
      slot.pc = static_cast<std::uintptr_t>(
          static_cast<ucontext_t*>(context)->uc_mcontext.gregs[REG_RIP]);
      slot.count = sampling_may_unwind_at(slot.pc)
                       ? backtrace(slot.frames, kMaxFrames + kHandlerFrames)
                       : 0;
#else
      // Without the interrupted address there is no telling where it stopped.
      (void)context;
      slot.pc = 0;
      slot.count = 0;
#endif
      ring->head.store(head + 1, std::memory_order_release);
    }
  }
  errno = saved_errno;
}

void count_slot(const Slot& slot, const platform::FunctionStarts& functions) {
  // The sampled instruction first, then the return addresses beneath it.
  int first = -1;
  for (int i = 0; i < slot.count && i < kHandlerFrames + 1; ++i) {
    if (reinterpret_cast<std::uintptr_t>(slot.frames[i]) == slot.pc) {
      first = i;
      break;
    }
  }
  if (first < 0) first = slot.count < 2 ? slot.count : 2;
  else ++first;
  std::uint32_t rvas[kMaxFrames];
  int recorded = 0;
  auto record = [&](std::uintptr_t address, std::uintptr_t lookup) {
    if (recorded >= kMaxFrames || lookup < g_image.base || lookup >= g_image.end) return;
    const auto rva = static_cast<std::uint32_t>(lookup - g_image.base);
    rvas[recorded++] = functions.empty() ? static_cast<std::uint32_t>(address - g_image.base)
                                         : functions.function_start(rva);
  };
  if (slot.pc != 0) record(slot.pc, slot.pc);
  for (int i = first; i < slot.count; ++i) {
    const auto address = reinterpret_cast<std::uintptr_t>(slot.frames[i]);
    // A return address may lie just past a call that ends its function.
    if (address != 0) record(address, address - 1);
  }
  const platform::CodeModule module = platform::module_of_address(slot.pc);

  std::lock_guard lock(sampler().counts_mutex);
  ++sampler().samples;
  ++sampler().module_counts[module.base];
  if (module.base != 0 && !sampler().module_names.count(module.base)) {
    sampler().module_names.emplace(module.base, module.file_name);
  }
  SamplingCounts frame_counts;
  count_sample_frames(frame_counts, rvas, recorded);
  for (const auto& [rva, n] : frame_counts.self) sampler().self[rva] += n;
  for (const auto& [rva, n] : frame_counts.inclusive) sampler().inclusive[rva] += n;
}

void drain(Ring& ring, const platform::FunctionStarts& functions) {
  std::uint32_t tail = ring.tail.load(std::memory_order_relaxed);
  const std::uint32_t head = ring.head.load(std::memory_order_acquire);
  for (; tail != head; ++tail) {
    count_slot(ring.slots[tail % kSlots], functions);
    ring.tail.store(tail + 1, std::memory_order_release);
  }
}

void counting_thread() {
  const platform::FunctionStarts functions = platform::FunctionStarts::load();
  Ring& ring = *g_ring.load();
  std::unique_lock lock(sampler().wake_mutex);
  while (g_running.load()) {
    sampler().wake.wait_for(lock, std::chrono::milliseconds(20), [] { return !g_running.load(); });
    lock.unlock();
    drain(ring, functions);
    lock.lock();
  }
  lock.unlock();
  drain(ring, functions);
}

bool install_signal_handler() {
  static const bool installed = [] {
    struct sigaction action {};
    action.sa_sigaction = on_profile_signal;
    action.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&action.sa_mask);
    return sigaction(SIGPROF, &action, nullptr) == 0;
  }();
  return installed;
}

void log_error(const char* what) {
  char line[160];
  std::snprintf(line, sizeof(line), "[PROF] el muestreo no arranca: %s (errno %d)", what, errno);
  qm::logger::write(0, qm::logger::error, line);
}

}  // namespace

void start_sampling_profiler() {
  if (g_running.exchange(true)) return;
  g_image = platform::executable_image();
  find_locked_ranges();
  // The first call loads the unwinder, which the handler must not do.
  void* warm[4];
  backtrace(warm, 4);
  if (g_ring.load() == nullptr) g_ring.store(new Ring);
  Ring& ring = *g_ring.load();
  ring.tail.store(ring.head.load());
  if (!install_signal_handler()) {
    log_error("sigaction");
    g_running = false;
    return;
  }
  clockid_t clock{};
  if (pthread_getcpuclockid(pthread_self(), &clock) != 0) clock = CLOCK_MONOTONIC;
  sigevent event{};
  event.sigev_notify = SIGEV_THREAD_ID;
  event.sigev_signo = SIGPROF;
  event._sigev_un._tid = static_cast<pid_t>(syscall(SYS_gettid));
  if (timer_create(clock, &event, &g_timer) != 0) {
    log_error("timer_create");
    g_running = false;
    return;
  }
  sampler().thread = std::thread(counting_thread);
  itimerspec period{};
  period.it_interval.tv_nsec = kPeriodNs;
  period.it_value.tv_nsec = kPeriodNs;
  timer_settime(g_timer, 0, &period, nullptr);
}

void stop_sampling_profiler() {
  if (!g_running.exchange(false)) return;
  // The handler stays installed: a signal already on its way must not meet
  // SIGPROF's default action, which ends the process.
  timer_delete(g_timer);
  {
    std::lock_guard lock(sampler().wake_mutex);
  }
  sampler().wake.notify_all();
  if (sampler().thread.joinable()) sampler().thread.join();
}

bool sampling_profiler_running() { return g_running; }

std::string sampling_profiler_report(int top) {
  SamplingCounts counts;
  std::unordered_map<std::uintptr_t, std::uint32_t> modules;
  std::unordered_map<std::uintptr_t, std::string> names;
  {
    std::lock_guard lock(sampler().counts_mutex);
    counts.samples = sampler().samples;
    sampler().samples = 0;
    modules.swap(sampler().module_counts);
    counts.self.swap(sampler().self);
    counts.inclusive.swap(sampler().inclusive);
    names = sampler().module_names;
  }
  if (counts.samples == 0) return {};
  for (const auto& [base, count] : modules) {
    SamplingModuleCount entry;
    entry.count = count;
    if (base == 0) {
      entry.name = "?";
    } else if (base == g_image.base) {
      entry.name = "exe";
    } else if (auto it = names.find(base); it != names.end() && !it->second.empty()) {
      entry.name = it->second;
    } else {
      char hex[24];
      std::snprintf(hex, sizeof(hex), "%zx", static_cast<std::size_t>(base));
      entry.name = hex;
    }
    counts.modules.push_back(std::move(entry));
  }
  return format_sampling_report(g_image.build_stamp, counts, top);
}
