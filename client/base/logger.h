// The client's diagnostic log: client.log and network.log in the logs folder.
// Any thread may write; a line is on disk before write returns.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <mutex>
#include <string>
#include <string_view>

namespace qm::logger {

enum level : int { error = 0, warn = 1, log = 2, debug = 3 };

// Lines above this level are never written.
inline constexpr int threshold = 2;

inline constexpr int kChannelCount = 32;

using channel_name_fn = std::string_view (*)(int channel);

struct backend_config {
  std::string_view folder;
  const std::string_view* file_names = nullptr;
  int file_count = 0;
  channel_name_fn channel_name = nullptr;
};

class log_backend {
 public:
  log_backend();
  virtual ~log_backend();
  log_backend(const log_backend&) = delete;
  log_backend& operator=(const log_backend&) = delete;

  // False, and not ready, when the folder cannot be created.
  bool init(const backend_config& config);
  void write(int channel, int level, std::string_view text);
  // Writes the count of every line still being counted and forgets them, so
  // a reader of the files now sees how often each line came.
  void flush_repeats();
  void shutdown();
  bool is_ready() const;

  // Receives the coloured console form of every written line.
  virtual void write_console(int channel, std::string_view line);

  // Milliseconds of a steady clock; the repeat window is measured with it.
  using clock_fn = std::int64_t (*)();
  void set_clock(clock_fn clock) { clock_ = clock; }

  // A line equal to one of the last few distinct lines of its channel, within
  // this long of that line's writing, is counted instead of written, even when
  // other lines come between; the count follows as one line once the window
  // has passed, or when the next new line comes right after it.
  static constexpr std::int64_t kRepeatWindowMs = 1000;
  // Distinct lines a channel remembers; the oldest gives way to a new one.
  static constexpr int kRecentLines = 8;
  // Longer lines are always written: remembering them would cost too much.
  static constexpr std::size_t kMaxFoldedBytes = 2048;

 private:
  struct RecentLine {
    std::string text;
    int level = 0;
    std::int64_t written_ms = 0;
    int repeats = 0;
    // Which emitted line it was, to tell whether its count would follow it.
    std::uint64_t sequence = 0;
  };
  struct ChannelLines {
    std::array<RecentLine, kRecentLines> lines{};
    int used = 0;
  };
  void emit(int channel, int lvl, std::string_view text);
  void write_count(int channel, RecentLine& line);
  void forget(int channel, int index);
  void expire(std::int64_t now);
  void flush_all_counts();

  std::array<ChannelLines, kChannelCount> recent_{};
  std::uint64_t emitted_ = 0;
  clock_fn clock_ = nullptr;
  std::array<std::ofstream, kChannelCount> streams_;
  std::array<bool, kChannelCount> mirror_{};
  bool flush_every_line_ = true;
  mutable std::mutex mutex_;
  std::string folder_;
  const std::string_view* file_names_ = nullptr;
  int file_count_ = 0;
  channel_name_fn channel_name_ = nullptr;
  bool ready_ = false;
};

// The client has no console window: console lines go nowhere.
class client_log_backend final : public log_backend {
 public:
  void write_console(int, std::string_view) override {}
};

inline bool is_enabled(int lvl) { return lvl <= threshold; }

const char* level_name(int lvl);
std::string_view channel_name(int channel);

void write(int channel, int lvl, std::string_view text);
void flush_repeats();
// Opens client.log and network.log in `folder`; false when it cannot be made
// (the client then runs without log files).
bool init_client_log(std::string_view folder);
void shutdown();

}  // namespace qm::logger
