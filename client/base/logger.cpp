/*
 * Writes each line to a console hook and its channel's file, mirrors other channels into the first
 * file, and folds quick repeats into a count. A write expires old entries, looks for a match,
 * closes the current run, then emits and remembers the new line. emitted_ numbers the lines sent
 * out; an entry whose sequence equals it was the last one out. One mutex covers this, and the
 * private helpers expect it to be held already. Lines are dropped before a successful init and
 * after shutdown.
 */
#include "client/base/logger.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

namespace qm::logger {
namespace {

// A name's position is its channel number, so the order must agree with channel_name.
constexpr std::string_view kClientFiles[] = {"client.log", "network.log"};

// The count line of a repeated line: "la linea anterior" right under it,
// else the line quoted; test support reads both forms back.
constexpr std::string_view kRepeatAbove = "[log] la linea anterior se repitio ";
constexpr std::string_view kRepeatQuoted = "[log] la linea \"";
constexpr std::string_view kRepeatQuotedEnd = "\" se repitio ";
constexpr std::string_view kRepeatTail = " veces mas en menos de un segundo";

// Drive-letter and backslash names count as absolute too, so they are not joined to the folder.
bool is_absolute_name(std::string_view name) {
  if (name.empty()) return false;
  if (name[0] == '\\' || name[0] == '/') return true;
  const char c = name[0];
  return name.size() >= 2 && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) && name[1] == ':';
}

std::string join_folder(const std::string& folder, std::string_view name) {
  std::string path = folder;
  // A bare drive such as "C:" gets no separator, giving "C:name"; an empty folder leaves the name
  // relative to the working directory.
  const bool bare_drive = folder.size() == 2 && folder[1] == ':';
  if (!folder.empty() && !bare_drive && folder.back() != '\\' && folder.back() != '/') path += '/';
  path += name;
  return path;
}

struct Stamp {
  std::string full;   // YYYY-MM-DD hh:mm:ss.mmm
  std::string time;   // hh:mm:ss.mmm
};

Stamp local_stamp() {
  const auto now = std::chrono::system_clock::now();
  const auto since_epoch = now.time_since_epoch();
  const std::time_t seconds =
      static_cast<std::time_t>(std::chrono::duration_cast<std::chrono::seconds>(since_epoch).count());
  const int millis = static_cast<int>(
      std::chrono::duration_cast<std::chrono::milliseconds>(since_epoch).count() % 1000);
  std::tm local{};
  localtime_r(&seconds, &local);
  char time[32];
  std::snprintf(time, sizeof(time), "%02d:%02d:%02d.%03d", local.tm_hour, local.tm_min,
                local.tm_sec, millis);
  char full[64];
  std::snprintf(full, sizeof(full), "%04d-%02d-%02d %s", local.tm_year + 1900, local.tm_mon + 1,
                local.tm_mday, time);
  return {full, time};
}

const char* colour_for(int lvl) {
  switch (lvl) {
    case error: return "\x1b[1;31m";
    case warn: return "\x1b[1;33m";
    case debug: return "\x1b[0;90m";
    default: return nullptr;
  }
}

client_log_backend& global_backend() {
  // Built on first use, so a static initialiser elsewhere that logs finds a constructed backend.
  static client_log_backend backend;
  return backend;
}

}  // namespace

log_backend::log_backend() = default;

// By now a derived part is gone, so counts flushed here reach the base write_console; an override
// sees them only if shutdown ran first.
log_backend::~log_backend() { shutdown(); }

bool log_backend::init(const backend_config& config) {
  std::lock_guard lock(mutex_);
  folder_ = std::string(config.folder);
  file_names_ = config.file_names;
  file_count_ = config.file_count;
  channel_name_ = config.channel_name;
  mirror_.fill(true);
  if (!folder_.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (ec) return false;
  }
  for (int i = 0; i < file_count_ && i < kChannelCount; ++i) {
    const std::string_view name = file_names_[i];
    // A channel with an empty name has no file of its own, but its lines can still reach the first
    // file through the mirror.
    if (name.empty()) continue;
    const std::string path = is_absolute_name(name) ? std::string(name) : join_folder(folder_, name);
    if (streams_[i].is_open()) streams_[i].close();
    streams_[i].clear();
    // A failed open does not fail init: emit checks is_open and passes over that file.
    streams_[i].open(path, std::ios::out | std::ios::app);
  }
  ready_ = true;
  return true;
}

// A steady clock keeps the repeat window unaffected by changes of the system time.
static std::int64_t steady_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void log_backend::write(int channel, int lvl, std::string_view text) {
  if (lvl > threshold) return;
  std::lock_guard lock(mutex_);
  if (!ready_) return;
  // A channel outside the array has no repeat memory, so its line is emitted at once; emit's own
  // bounds checks keep it out of the files.
  if (channel < 0 || channel >= kChannelCount) {
    emit(channel, lvl, text);
    return;
  }
  // A line that repeats many times a second (a retry every frame, two
  // notices taking turns) would bury everything else: it is written once and
  // its repeats are counted.
  const std::int64_t now = clock_ != nullptr ? clock_() : steady_ms();
  expire(now);
  ChannelLines& recent = recent_[channel];
  for (int i = 0; i < recent.used; ++i) {
    RecentLine& line = recent.lines[static_cast<std::size_t>(i)];
    if (line.level == lvl && line.text == text) {
      // A repeat does not extend the window. A line written at 0 ms and repeated at 400 and 900 is
      // counted twice; if it comes again at 1000, the count of 2 goes out and the line is written
      // anew.
      ++line.repeats;
      return;
    }
  }
  // A run of one line keeps its count right under it.
  for (int c = 0; c < kChannelCount; ++c) {
    // Searches every channel because emitted_ is shared between them. At most one entry can match,
    // since each stores the number of its own line.
    ChannelLines& lines = recent_[static_cast<std::size_t>(c)];
    for (int i = 0; i < lines.used; ++i) {
      RecentLine& line = lines.lines[static_cast<std::size_t>(i)];
      if (line.sequence == emitted_) write_count(c, line);
    }
  }
  // Comes after the run is closed, so a long line also ends a run although it is not remembered
  // itself.
  if (text.size() > kMaxFoldedBytes) {
    emit(channel, lvl, text);
    return;
  }
  if (recent.used == kRecentLines) {
    int oldest = 0;
    for (int i = 1; i < recent.used; ++i) {
      if (recent.lines[static_cast<std::size_t>(i)].written_ms <
          recent.lines[static_cast<std::size_t>(oldest)].written_ms) {
        oldest = i;
      }
    }
    // Must come before forget, which would discard the repeats counted so far.
    write_count(channel, recent.lines[static_cast<std::size_t>(oldest)]);
    forget(channel, oldest);
  }
  emit(channel, lvl, text);
  RecentLine& line = recent.lines[static_cast<std::size_t>(recent.used++)];
  line.text.assign(text);
  line.level = lvl;
  line.written_ms = now;
  line.repeats = 0;
  // emit has already raised emitted_, so this is the new line's own number.
  line.sequence = emitted_;
}

// Right under its line the count says "the line above"; anywhere else it
// quotes the line it counts.
void log_backend::write_count(int channel, RecentLine& line) {
  if (line.repeats <= 0) return;
  std::string summary;
  // Within one window, the lines A, A, A, B, A give A, an "above" count of 2, B, and later a
  // quoted count of 1, since other lines now stand between.
  if (line.sequence == emitted_) {
    summary = std::string(kRepeatAbove);
  } else {
    summary = std::string(kRepeatQuoted) + line.text + std::string(kRepeatQuotedEnd);
  }
  summary += std::to_string(line.repeats);
  summary += kRepeatTail;
  // The entry stays and may count again; zeroing keeps the same repeats from being reported twice.
  line.repeats = 0;
  emit(channel, line.level, summary);
}

void log_backend::forget(int channel, int index) {
  ChannelLines& recent = recent_[static_cast<std::size_t>(channel)];
  // Moves the entry to the end while the others keep their order of writing.
  for (int i = index; i + 1 < recent.used; ++i) {
    std::swap(recent.lines[static_cast<std::size_t>(i)], recent.lines[static_cast<std::size_t>(i + 1)]);
  }
  --recent.used;
  recent.lines[static_cast<std::size_t>(recent.used)] = RecentLine{};
}

void log_backend::expire(std::int64_t now) {
  for (int c = 0; c < kChannelCount; ++c) {
    ChannelLines& recent = recent_[static_cast<std::size_t>(c)];
    // The index moves on only past a kept entry, because forget slides the next one into slot i.
    for (int i = 0; i < recent.used;) {
      RecentLine& line = recent.lines[static_cast<std::size_t>(i)];
      if (now - line.written_ms < kRepeatWindowMs) {
        ++i;
        continue;
      }
      write_count(c, line);
      forget(c, i);
    }
  }
}

void log_backend::flush_all_counts() {
  for (int c = 0; c < kChannelCount; ++c) {
    ChannelLines& recent = recent_[static_cast<std::size_t>(c)];
    // All counts go out first; the entries are then dropped from the back, which needs no
    // shifting.
    for (int i = 0; i < recent.used; ++i) write_count(c, recent.lines[static_cast<std::size_t>(i)]);
    while (recent.used > 0) forget(c, recent.used - 1);
  }
}

void log_backend::emit(int channel, int lvl, std::string_view text) {
  // A count line is stamped with the time it is written, not with the time of the repeats.
  const Stamp stamp = local_stamp();
  std::string tag = "[";
  tag += level_name(lvl);
  tag += ']';
  if (channel != 0 && channel_name_ != nullptr) {
    tag += " [";
    tag += channel_name_(channel);
    tag += ']';
  }
  std::string line = "[" + stamp.full + "] " + tag + " ";
  line += text;

  std::string console = "\x1b[0;90m[" + stamp.time + "]\x1b[0m ";
  if (const char* colour = colour_for(lvl)) {
    console += colour;
    console += tag;
    console += "\x1b[0m ";
  } else {
    console += tag;
    console += ' ';
  }
  console += text;
  write_console(channel, console);

  // Lower levels are more severe, so errors and warnings are flushed even with flush_every_line_
  // off.
  const bool flush = flush_every_line_ || lvl <= warn;
  auto append = [&](std::ofstream& out) {
    out << line << '\n';
    if (flush) out.flush();
  };
  if (channel >= 0 && channel < file_count_ && channel < kChannelCount && streams_[channel].is_open()) {
    append(streams_[channel]);
  }
  // Starts at 1, so a channel 0 line is not written to its own file twice.
  if (channel >= 1 && channel < kChannelCount && mirror_[channel] && streams_[0].is_open()) {
    append(streams_[0]);
  }
  // Count lines are numbered too, so a line whose count has just gone out no longer passes for the
  // last one.
  ++emitted_;
}

void log_backend::flush_repeats() {
  std::lock_guard lock(mutex_);
  if (!ready_) return;
  flush_all_counts();
}

void log_backend::shutdown() {
  std::lock_guard lock(mutex_);
  // Counts need the streams still open. A second call finds ready_ false and nothing open, so the
  // destructor may follow an explicit shutdown.
  if (ready_) flush_all_counts();
  for (auto& stream : streams_) {
    if (stream.is_open()) {
      stream.flush();
      stream.close();
    }
  }
  ready_ = false;
}

bool log_backend::is_ready() const {
  std::lock_guard lock(mutex_);
  return ready_;
}

void log_backend::write_console(int, std::string_view line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
}

const char* level_name(int lvl) {
  switch (lvl) {
    case error: return "ERROR";
    case warn: return "WARN";
    case log: return "LOG";
    case debug: return "DEBUG";
    default: return "???";
  }
}

std::string_view channel_name(int channel) {
  switch (channel) {
    case 0: return "main";
    case 1: return "network";
    default: return "unknown";
  }
}

void write(int channel, int lvl, std::string_view text) { global_backend().write(channel, lvl, text); }

bool init_client_log(std::string_view folder) {
  backend_config config;
  config.folder = folder;
  config.file_names = kClientFiles;
  // Channels from 2 up have no file of their own and appear in client.log only.
  config.file_count = 2;
  config.channel_name = &channel_name;
  return global_backend().init(config);
}

void flush_repeats() { global_backend().flush_repeats(); }

void shutdown() { global_backend().shutdown(); }

}  // namespace qm::logger
