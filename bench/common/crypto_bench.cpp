// SHA-256, ChaCha20 keystream and ChaCha20-Poly1305 seal/open throughput, ours
// beside OpenSSL's EVP on the same buffers: 64 B (keep-alive sized), 1 KiB and
// 60 KiB (the largest frame).
//
// OpenSSL reads its CPU capability mask (OPENSSL_ia32cap) once, when it loads,
// so one run re-executes itself twice: once with OpenSSL's AVX and SHA code
// masked off (the yardstick we compare against) and once as the machine allows.
// Our own figures come from the first process; a summary of the ratios ends the run.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <openssl/evp.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "common/crypto/chacha20.h"
#include "common/crypto/chacha20_paths.h"
#include "common/crypto/chacha20_poly1305.h"
#include "common/crypto/sha256.h"

// One program plays parent and child, and main picks the role from a flag. The parent registers
// and times the in-house functions, then run_child starts it again for a masked and a plain
// OpenSSL run, one after the other. A RecordingReporter in each process keeps times by benchmark
// name; a child writes its map as text lines into a pipe, and the parent merges them into its own.
// The names are therefore the link between registration and print_ratio: a renamed benchmark or
// changed size drops its row from the summary without an error.
extern char** environ;

namespace {

namespace crypto = qm::common::crypto;

constexpr const char* kMask = "~0x1000000000000000:~0x20030020";
// Both flags are prefixes whose value follows the equals sign directly. main strips them before
// benchmark::Initialize, because the library would report them as unrecognized arguments.
constexpr const char* kOpenSslFlag = "--qm_openssl=";     // masked | plain
constexpr const char* kReportFdFlag = "--qm_report_fd=";  // where a child sends its figures
// The first descriptor after stdin, stdout and stderr. The child learns the number from the flag,
// so this constant is the only place that fixes it.
constexpr int kChildReportFd = 3;

// A repeatable byte pattern: the cast wraps modulo 256, so the bytes start 7, 138, 13 (2 * 131 + 7
// = 269, less 256). As 131 is odd, each byte value turns up once in every 256 bytes.
std::vector<std::uint8_t> buffer_of(std::size_t size) {
  std::vector<std::uint8_t> out(size);
  for (std::size_t i = 0; i < size; ++i) out[i] = std::uint8_t(i * 131 + 7);
  return out;
}

// Key, nonce and associated data are shared by both libraries. open_openssl depends on that, since
// it checks a tag that aead_seal made from these same values.
const std::uint8_t kKey[32] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16,
                               17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32};
const std::uint8_t kNonce[12] = {0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0};
const std::uint8_t kAad[2] = {0x12, 0x34};

// Counts only the message bytes, range(0) per iteration; the two bytes of associated data are left
// out on both sides, so the throughput figures stay comparable.
void set_bytes(benchmark::State& state) {
  state.SetBytesProcessed(std::int64_t(state.iterations()) * state.range(0));
}

// ---- ours ----

void sha256_ours(benchmark::State& state) {
  const auto data = buffer_of(std::size_t(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(crypto::sha256(data.data(), data.size()));
  set_bytes(state);
}

void seal_ours(benchmark::State& state) {
  auto data = buffer_of(std::size_t(state.range(0)));
  std::uint8_t tag[16];
  // Sealing is in place, so each pass encrypts the previous pass's output. The length never
  // changes, and seal_openssl works the same way.
  for (auto _ : state) {
    crypto::aead_seal(kKey, kNonce, kAad, sizeof kAad, data.data(), data.size(), data.data(), tag);
    benchmark::DoNotOptimize(tag);
  }
  set_bytes(state);
}

// Opening checks the tag first, then deciphers; both sides open the same sealed buffer.
void open_ours(benchmark::State& state) {
  const auto plain = buffer_of(std::size_t(state.range(0)));
  // Opening writes to a separate buffer, which leaves the sealed bytes and their tag valid for
  // every iteration. Deciphering in place would make the second pass fail its tag check.
  std::vector<std::uint8_t> sealed(plain.size()), out(plain.size());
  std::uint8_t tag[16];
  crypto::aead_seal(kKey, kNonce, kAad, sizeof kAad, plain.data(), plain.size(), sealed.data(), tag);
  for (auto _ : state) {
    const bool ok = crypto::aead_open(kKey, kNonce, kAad, sizeof kAad, sealed.data(),
                                      sealed.size(), tag, out.data());
    benchmark::DoNotOptimize(ok);
  }
  set_bytes(state);
}

// The archive form: counter 0, the stream entered at a byte position (here one
// block in, plus 0 or an odd byte count), in place.
void keystream_ours(benchmark::State& state, crypto::ChaChaPath path, std::uint64_t position) {
  // The forced path applies beyond this call, so the loop must be followed by chacha20_reset_path.
  // A refused path returns before any timing, with the benchmark marked as skipped.
  if (!crypto::chacha20_force_path(path)) {
    state.SkipWithError("this CPU lacks the path");
    return;
  }
  auto data = buffer_of(std::size_t(state.range(0)));
  for (auto _ : state) {
    crypto::chacha20_xor(kKey, kNonce, 0, position, data.data(), data.size());
    // Nothing reads the buffer afterwards, so this tells the compiler that the written memory
    // counts as used.
    benchmark::ClobberMemory();
  }
  crypto::chacha20_reset_path();
  set_bytes(state);
}

// ---- OpenSSL ----

void sha256_openssl(benchmark::State& state) {
  const auto data = buffer_of(std::size_t(state.range(0)));
  unsigned char digest[32];
  unsigned int length = 0;
  for (auto _ : state) {
    EVP_Digest(data.data(), data.size(), digest, &length, EVP_sha256(), nullptr);
    benchmark::DoNotOptimize(digest);
  }
  set_bytes(state);
}

void seal_openssl(benchmark::State& state) {
  auto data = buffer_of(std::size_t(state.range(0)));
  std::uint8_t tag[16];
  // The context is created once, outside the timed loop; the init call inside the loop sets key
  // and nonce again, so each iteration is a whole message from the start.
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  for (auto _ : state) {
    int length = 0;
    EVP_EncryptInit_ex(ctx, EVP_chacha20_poly1305(), nullptr, kKey, kNonce);
    EVP_EncryptUpdate(ctx, nullptr, &length, kAad, sizeof kAad);
    EVP_EncryptUpdate(ctx, data.data(), &length, data.data(), int(data.size()));
    EVP_EncryptFinal_ex(ctx, data.data() + length, &length);
    // The tag exists only after the final call, so this order is fixed. ChaCha20 is a stream
    // cipher: the final call adds no bytes, and the output stays as long as the input.
    EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_AEAD_GET_TAG, 16, tag);
    benchmark::DoNotOptimize(tag);
  }
  EVP_CIPHER_CTX_free(ctx);
  set_bytes(state);
}

void open_openssl(benchmark::State& state) {
  const auto plain = buffer_of(std::size_t(state.range(0)));
  std::vector<std::uint8_t> sealed(plain.size()), out(plain.size());
  std::uint8_t tag[16];
  // Sealed by our code, not by OpenSSL, so this run also shows that the two agree on the format.
  crypto::aead_seal(kKey, kNonce, kAad, sizeof kAad, plain.data(), plain.size(), sealed.data(), tag);
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  for (auto _ : state) {
    int length = 0;
    EVP_DecryptInit_ex(ctx, EVP_chacha20_poly1305(), nullptr, kKey, kNonce);
    EVP_DecryptUpdate(ctx, nullptr, &length, kAad, sizeof kAad);
    EVP_DecryptUpdate(ctx, out.data(), &length, sealed.data(), int(sealed.size()));
    // The expected tag has to be set before the final call, which compares it and returns 1 only
    // on a match.
    EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_AEAD_SET_TAG, 16, tag);
    const int ok = EVP_DecryptFinal_ex(ctx, out.data() + length, &length);
    if (ok != 1) {
      state.SkipWithError("OpenSSL refused our tag");
      // SkipWithError does not leave the loop by itself, hence the break; the context is still
      // freed below.
      break;
    }
  }
  EVP_CIPHER_CTX_free(ctx);
  set_bytes(state);
}

// OpenSSL's IV for plain ChaCha20 is the 32-bit counter then the nonce.
void keystream_openssl(benchmark::State& state) {
  auto data = buffer_of(std::size_t(state.range(0)));
  // The counter is little-endian, so these four bytes mean block 1. That matches keystream_ours at
  // position 64 with counter 0: 64 / 64 = 1 block in.
  std::uint8_t iv[16] = {1, 0, 0, 0};
  std::memcpy(iv + 4, kNonce, sizeof kNonce);
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  for (auto _ : state) {
    int length = 0;
    EVP_EncryptInit_ex(ctx, EVP_chacha20(), nullptr, kKey, iv);
    EVP_EncryptUpdate(ctx, data.data(), &length, data.data(), int(data.size()));
    benchmark::ClobberMemory();
  }
  EVP_CIPHER_CTX_free(ctx);
  set_bytes(state);
}

// ---- registration ----

void sizes(benchmark::internal::Benchmark* b) { b->Arg(64)->Arg(1024)->Arg(60 * 1024); }

void register_ours() {
  benchmark::RegisterBenchmark("Sha256_Ours", sha256_ours)->Apply(sizes);
  benchmark::RegisterBenchmark("Seal_Ours", seal_ours)->Apply(sizes);
  benchmark::RegisterBenchmark("Open_Ours", open_ours)->Apply(sizes);
  const struct {
    const char* name;
    crypto::ChaChaPath path;
  } paths[] = {{"ArchiveKeystream_Ours_Portable", crypto::ChaChaPath::kPortable},
               {"ArchiveKeystream_Ours_Sse2", crypto::ChaChaPath::kSse2},
               {"ArchiveKeystream_Ours_Avx2", crypto::ChaChaPath::kAvx2}};
  for (const auto& p : paths) {
    // An unsupported path is not registered at all, so its summary row is simply absent instead of
    // showing a skipped run.
    if (!crypto::chacha20_path_supported(p.path)) continue;
    // Position 64 is a block boundary; 77 starts 13 bytes into the second block (77 % 64 = 13) and
    // gets the _Offset13 suffix. The summary reads only the names without the suffix.
    for (std::uint64_t position : {std::uint64_t(64), std::uint64_t(64 + 13)}) {
      const std::string name = std::string(p.name) + (position % 64 ? "_Offset13" : "");
      benchmark::RegisterBenchmark(name.c_str(), keystream_ours, p.path, position)
          ->Arg(4096)
          ->Arg(60 * 1024);
    }
  }
}

// The suffix keeps the masked and plain children's names apart, so both sets fit in the parent's
// one map without overwriting each other.
void register_openssl(const std::string& suffix) {
  benchmark::RegisterBenchmark(("Sha256_" + suffix).c_str(), sha256_openssl)->Apply(sizes);
  benchmark::RegisterBenchmark(("Seal_" + suffix).c_str(), seal_openssl)->Apply(sizes);
  benchmark::RegisterBenchmark(("Open_" + suffix).c_str(), open_openssl)->Apply(sizes);
  benchmark::RegisterBenchmark(("Keystream_" + suffix).c_str(), keystream_openssl)
      ->Arg(4096)
      ->Arg(60 * 1024);
}

// Prints as usual and keeps each benchmark's real time per iteration (ns).
class RecordingReporter : public benchmark::ConsoleReporter {
 public:
  explicit RecordingReporter(OutputOptions options) : ConsoleReporter(options) {}
  // Records the figures first, then passes the runs on to the base class, which prints the usual
  // table.
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      // With --benchmark_repetitions the median, reported after the repetitions, is kept.
      if (run.run_type == Run::RT_Iteration) {
        keep(run.benchmark_name(), run);
      } else if (run.aggregate_name == "median") {
        // An aggregate's benchmark_name() carries the aggregate's name as well, so run_name is
        // used here. The median then replaces the last repetition under the plain name that
        // print_ratio looks up.
        keep(run.run_name.str(), run);
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> times;

 private:
  // Real time under the name, CPU time under the name with " cpu" added.
  void keep(const std::string& name, const Run& run) {
    // These are nanoseconds because no benchmark in this program sets another unit; adding a Unit
    // call to one would distort its ratio and the printed "ns".
    times[name] = run.GetAdjustedRealTime();
    times[name + " cpu"] = run.GetAdjustedCPUTime();
  }
};

// Runs this program again with `flag`, OPENSSL_ia32cap set to `mask` (or
// removed), and the caller's benchmark options; collects the child's figures.
bool run_child(const std::vector<std::string>& args, const std::string& flag, const char* mask,
               std::map<std::string, double>& times) {
  int fds[2];
  // Close-on-exec keeps the original pipe ends out of the child. The copy that dup2 makes on
  // descriptor 3 does not carry the flag and stays open.
  if (pipe2(fds, O_CLOEXEC) != 0) return false;
  std::vector<std::string> env_strings;
  for (char** e = environ; *e != nullptr; ++e) {
    // Drops an inherited setting (the prefix with its equals sign is 16 characters), so a null
    // mask really means unset and a given mask is the only entry.
    if (std::strncmp(*e, "OPENSSL_ia32cap=", 16) != 0) env_strings.emplace_back(*e);
  }
  if (mask != nullptr) env_strings.push_back(std::string("OPENSSL_ia32cap=") + mask);
  std::vector<std::string> arg_strings = args;
  arg_strings.push_back(flag);
  arg_strings.push_back(kReportFdFlag + std::to_string(kChildReportFd));
  std::vector<char*> argv, envp;
  // Pointers are taken only once the string vectors are complete; a later push_back could move the
  // strings and leave argv or envp dangling.
  for (auto& s : arg_strings) argv.push_back(s.data());
  argv.push_back(nullptr);
  for (auto& s : env_strings) envp.push_back(s.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], kChildReportFd);
  // Parent and child share stdout, so text still buffered here would otherwise appear after the
  // child's table.
  std::fflush(stdout);
  pid_t pid = 0;
  const int spawned =
      posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // The parent must close its own write end, or the read loop below would never see end of file.
  close(fds[1]);
  if (spawned != 0) {
    close(fds[0]);
    return false;
  }
  std::string text;
  char chunk[4096];
  // Reads to end of file before waiting for the child. Waiting first could deadlock, with the
  // child blocked on a full pipe. An interrupted read is retried; any other error ends the loop
  // with what has arrived.
  for (;;) {
    const ssize_t n = read(fds[0], chunk, sizeof chunk);
    if (n > 0) {
      text.append(chunk, std::size_t(n));
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  }
  close(fds[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find('\n', at);
    const std::string line = text.substr(at, end == std::string::npos ? end : end - at);
    at = end == std::string::npos ? text.size() : end + 1;
    // Splits at the last space because names can contain one: "Seal_OpenSsl/64 cpu 812.500000"
    // gives the key "Seal_OpenSsl/64 cpu" and the value 812.5.
    const std::size_t space = line.rfind(' ');
    if (space != std::string::npos) times[line.substr(0, space)] = std::atof(line.c_str() + space + 1);
  }
  // Succeeds only if the child exited normally with code 0. Figures already parsed stay in the map
  // either way.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void print_ratio(const std::map<std::string, double>& times, const std::string& ours,
                 const std::string& theirs) {
  const auto a = times.find(ours), b = times.find(theirs);
  const auto a_cpu = times.find(ours + " cpu"), b_cpu = times.find(theirs + " cpu");
  // Without both figures, or with a divisor of zero, no row is printed. Otherwise 300 ns against
  // 400 ns gives ratio 0.75. The CPU part is optional and has its own check.
  if (a == times.end() || b == times.end() || b->second <= 0) return;
  std::printf("  %-36s %9.0f ns  %-30s %9.0f ns  ratio %.2f", ours.c_str(), a->second,
              theirs.c_str(), b->second, a->second / b->second);
  if (a_cpu != times.end() && b_cpu != times.end() && b_cpu->second > 0) {
    std::printf("  (CPU time %.0f / %.0f ns: %.2f)", a_cpu->second, b_cpu->second,
                a_cpu->second / b_cpu->second);
  }
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  // The caller's arguments, passed on to the children unchanged.
  std::vector<std::string> args;
  std::string openssl_mode;
  int report_fd = -1;
  std::vector<char*> kept;
  for (int i = 0; i < argc; ++i) {
    if (std::strncmp(argv[i], kOpenSslFlag, std::strlen(kOpenSslFlag)) == 0) {
      openssl_mode = argv[i] + std::strlen(kOpenSslFlag);
    } else if (std::strncmp(argv[i], kReportFdFlag, std::strlen(kReportFdFlag)) == 0) {
      report_fd = std::atoi(argv[i] + std::strlen(kReportFdFlag));
    } else {
      kept.push_back(argv[i]);
      // Copied as strings because benchmark::Initialize removes the options it recognizes from
      // kept, while the children still need them. The program name is included as the first entry.
      args.emplace_back(argv[i]);
    }
  }
  int kept_count = int(kept.size());
  kept.push_back(nullptr);

  // No mode flag means this is the parent. A child registers only OpenSSL's benchmarks and returns
  // before the run_child calls, which stops the program from starting itself endlessly.
  if (openssl_mode.empty()) {
    register_ours();
  } else {
    register_openssl(openssl_mode == "masked" ? "OpenSslMasked" : "OpenSsl");
  }
  benchmark::Initialize(&kept_count, kept.data());
  if (benchmark::ReportUnrecognizedArguments(kept_count, kept.data())) return 1;

  // A reporter of our own ignores --benchmark_color, so colour follows the terminal.
  bool color = isatty(STDOUT_FILENO) != 0;
  for (const std::string& arg : args) {
    if (arg == "--benchmark_color=false" || arg == "--benchmark_color=no") color = false;
  }
  RecordingReporter reporter(color ? benchmark::ConsoleReporter::OO_Defaults
                                   : benchmark::ConsoleReporter::OO_Tabular);
  if (!openssl_mode.empty()) {
    // A child prints its own table, then hands its figures to the parent.
    std::printf("\nOpenSSL, %s (OPENSSL_ia32cap=%s)\n", openssl_mode.c_str(),
                std::getenv("OPENSSL_ia32cap") ? std::getenv("OPENSSL_ia32cap") : "unset");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::string out;
    for (const auto& [name, ns] : reporter.times) out += name + " " + std::to_string(ns) + "\n";
    // A short write counts as failure; the exit code 1 then makes run_child return false in the
    // parent.
    if (report_fd >= 0 && write(report_fd, out.data(), out.size()) != ssize_t(out.size())) return 1;
    benchmark::Shutdown();
    return 0;
  }

  std::printf("Ours (ChaCha20 path: %s)\n",
              crypto::chacha20_active_path() == crypto::ChaChaPath::kAvx2   ? "AVX2"
              : crypto::chacha20_active_path() == crypto::ChaChaPath::kSse2 ? "SSE2"
                                                                            : "portable");
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::map<std::string, double> times = reporter.times;
  // The children run one after the other and only after the parent's own benchmarks, so the
  // measurements do not compete for the CPU.
  const bool masked_ok = run_child(args, std::string(kOpenSslFlag) + "masked", kMask, times);
  const bool plain_ok = run_child(args, std::string(kOpenSslFlag) + "plain", nullptr, times);
  if (!masked_ok || !plain_ok) std::fprintf(stderr, "an OpenSSL run failed\n");

  // The summary is printed even after a failed child, with whatever rows have both figures; the
  // failure still shows in the exit code.
  std::printf("\nOurs / OpenSSL, real time per operation (below 1: ours is faster)\n");
  for (const char* op : {"Seal", "Open"}) {
    // These sizes must match the registered arguments as text: 60 * 1024 appears in the benchmark
    // name as 61440.
    for (const char* size : {"64", "1024", "61440"}) {
      const std::string ours = std::string(op) + "_Ours/" + size;
      print_ratio(times, ours, std::string(op) + "_OpenSslMasked/" + size);
      print_ratio(times, ours, std::string(op) + "_OpenSsl/" + size);
    }
  }
  for (const char* name : {"ArchiveKeystream_Ours_Avx2/61440", "ArchiveKeystream_Ours_Sse2/61440",
                           "ArchiveKeystream_Ours_Portable/61440"}) {
    print_ratio(times, name, "Keystream_OpenSslMasked/61440");
  }
  return masked_ok && plain_ok ? 0 : 1;
}
