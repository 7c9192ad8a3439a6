// The chat manager under a busy chat: a line added into full tabs beside
// what a plain bounded deque of line records costs for the same two copies,
// and the log written and read back at 200 lines against 10, per line.
#include <unistd.h>

#include <cstdio>
#include <deque>
#include <filesystem>
#include <string>

#include "bench/side_by_side.h"
#include "client/windows/chat/chat_manager.h"

namespace {

// Times adding, saving and loading lines on the one ChatManager instance, with a pair of deques as
// the yardstick for adding. Because the benchmarks share that instance, each clears and refills
// the tabs first. The log benchmarks also move the process into a temporary folder, which main
// deletes after the last run.
constexpr int kLinesPerRun = 1000;
// At 46 characters this is longer than the usual small-string buffer, so each copy of it allocates
// memory.
const std::string kText = "Ann: anyone up for the northern ruins tonight?";

// Every run starts in a fresh folder so the files are the bench's own.
const std::filesystem::path& bench_folder() {
  static const std::filesystem::path folder = [] {
    std::string path = (std::filesystem::temp_directory_path() / "chat_bench.XXXXXX").string();
    if (::mkdtemp(path.data()) == nullptr) std::abort();
    // This changes the directory for the whole process, so files named by relative paths land in
    // the temporary folder.
    if (::chdir(path.c_str()) != 0) std::abort();
    return std::filesystem::path(path);
  }();
  return folder;
}

void fill_tabs(ChatManager& chat, int lines) {
  chat.clear_lines();
  for (int i = 0; i < lines; ++i) {
    // Each step adds seven lines of different kinds under one id, so that several tabs fill: 200
    // steps make 1,400 calls.
    for (const int kind : {2, 0, 1, 4, 20, 5, 10}) chat.add_line(kText, kind, nullptr, 0, {}, i + 1);
  }
}

void BM_AddLineIntoFullTabs(benchmark::State& state) {
  ChatManager& chat = ChatManager::instance();
  chat.log_path.clear();
  fill_tabs(chat, ChatManager::kTabLines);
  int id = 0;
  for (auto _ : state) {
    // Odd i gives kind 2 and even i kind 0, 500 of each per run, while ids keep rising across
    // runs.
    for (int i = 0; i < kLinesPerRun; ++i) chat.add_line(kText, i & 1 ? 2 : 0, nullptr, 0, {}, ++id);
    benchmark::DoNotOptimize(chat.line(ChatManager::kAllTab, 0));
  }
  state.SetItemsProcessed(state.iterations() * kLinesPerRun);
}

// The same two records, built and pushed into bounded deques.
void BM_DequePushBaseline(benchmark::State& state) {
  std::deque<CMsg> all;
  std::deque<CMsg> tab;
  // Filled to the tab limit first, so every push below is matched by a pop and the size stays
  // constant.
  for (int i = 0; i < ChatManager::kTabLines; ++i) {
    all.emplace_front(1, kText, 2);
    tab.emplace_front(1, kText, 2);
  }
  int id = 0;
  for (auto _ : state) {
    for (int i = 0; i < kLinesPerRun; ++i) {
      ++id;
      for (std::deque<CMsg>* lines : {&all, &tab}) {
        lines->emplace_front(1, kText, i & 1 ? 2 : 0);
        lines->front().line_id = id;
        lines->pop_back();
      }
    }
    benchmark::DoNotOptimize(all.front().text.data());
  }
  state.SetItemsProcessed(state.iterations() * kLinesPerRun);
}

void open_bench_character(ChatManager& chat, int lines) {
  // Called for its change of directory, which has to come before a character is opened.
  bench_folder();
  // Opening another name first makes "bench" a change of character even if an earlier run left it
  // open.
  chat.open_character("bench_other");
  chat.open_character("bench");
  fill_tabs(chat, lines);
}

void BM_SaveLog(benchmark::State& state) {
  ChatManager& chat = ChatManager::instance();
  const int lines = static_cast<int>(state.range(0));
  open_bench_character(chat, lines);
  for (auto _ : state) benchmark::DoNotOptimize(chat.save_log());
  state.SetItemsProcessed(state.iterations() * lines);
}

void BM_LoadLog(benchmark::State& state) {
  ChatManager& chat = ChatManager::instance();
  const int lines = static_cast<int>(state.range(0));
  open_bench_character(chat, lines);
  // Written once before the loop so that load_log has a file to read.
  chat.save_log();
  for (auto _ : state) {
    // Each load starts from empty tabs; the clearing is part of the time.
    chat.clear_lines();
    chat.load_log();
    benchmark::DoNotOptimize(chat.line(ChatManager::kAllTab, 0));
  }
  state.SetItemsProcessed(state.iterations() * lines);
}

}  // namespace

// No unit is set here, so times are in nanoseconds, and main divides by 1,000 to print
// microseconds.
BENCHMARK(BM_AddLineIntoFullTabs);
BENCHMARK(BM_DequePushBaseline);
BENCHMARK(BM_SaveLog)->Arg(10)->Arg(200);
BENCHMARK(BM_LoadLog)->Arg(10)->Arg(200);

int main(int argc, char** argv) {
  const int result = qm::bench::run_side_by_side(argc, argv, [](const qm::bench::SideBySideReporter& times) {
    const double ours = times.time_of("BM_AddLineIntoFullTabs") / kLinesPerRun;
    const double deque = times.time_of("BM_DequePushBaseline") / kLinesPerRun;
    if (ours > 0.0 && deque > 0.0) {
      std::printf("\nadd_line into full tabs %.1f ns a line, deque push baseline %.1f ns (x%.2f; goal x1.5 or less)\n",
                  ours, deque, ours / deque);
    }
    for (const char* name : {"BM_SaveLog", "BM_LoadLog"}) {
      const double small = times.time_of(std::string(name) + "/10") / 10.0;
      // 20,000 ns at 10 lines is 2,000 a line and 500,000 ns at 200 is 2,500, which prints as
      // x1.25.
      const double large = times.time_of(std::string(name) + "/200") / 200.0;
      if (small <= 0.0 || large <= 0.0) continue;
      std::printf("%s: %.2f us a line at 200 lines, %.2f us at 10 (x%.2f; goal x1.5 or less)\n", name,
                  large / 1000.0, small / 1000.0, large / small);
    }
  });
  std::error_code ec;
  // Deleted only after all benchmarks have finished; a failure goes to ec and leaves the exit code
  // alone.
  std::filesystem::remove_all(bench_folder(), ec);
  return result;
}
