#include "client/base/logger.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <system_error>

namespace qm::logger {
namespace {

constexpr std::string_view kClientFiles[] = {"client.log", "network.log"};

bool is_absolute_name(std::string_view name) {
  if (name.empty()) return false;
  if (name[0] == '\\' || name[0] == '/') return true;
  const char c = name[0];
  return name.size() >= 2 && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) && name[1] == ':';
}

std::string join_folder(const std::string& folder, std::string_view name) {
  std::string path = folder;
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
  static client_log_backend backend;
  return backend;
}

}  // namespace

log_backend::log_backend() = default;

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
    if (name.empty()) continue;
    const std::string path = is_absolute_name(name) ? std::string(name) : join_folder(folder_, name);
    if (streams_[i].is_open()) streams_[i].close();
    streams_[i].clear();
    streams_[i].open(path, std::ios::out | std::ios::app);
  }
  ready_ = true;
  return true;
}

static std::int64_t steady_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void log_backend::write(int channel, int lvl, std::string_view text) {
  if (lvl > threshold) return;
  std::lock_guard lock(mutex_);
  if (!ready_) return;
  if (channel < 0 || channel >= kChannelCount) {
    emit(channel, lvl, text);
    return;
  }
  // A line that repeats many times a second (a retry every frame) would bury
  // everything else: the run is counted and reported once.
  RepeatRun& run = runs_[channel];
  const std::int64_t now = clock_ != nullptr ? clock_() : steady_ms();
  if (!run.text.empty() && run.level == lvl && run.text == text &&
      now - run.started_ms < kRepeatWindowMs) {
    ++run.repeats;
    return;
  }
  end_run(channel);
  emit(channel, lvl, text);
  run.text.assign(text);
  run.level = lvl;
  run.started_ms = now;
  run.repeats = 0;
}

void log_backend::end_run(int channel) {
  RepeatRun& run = runs_[channel];
  if (run.repeats > 0) {
    const std::string summary = "[log] la linea anterior se repitio " +
                                std::to_string(run.repeats) + " veces mas en menos de un segundo";
    emit(channel, run.level, summary);
  }
  run = RepeatRun{};
}

void log_backend::emit(int channel, int lvl, std::string_view text) {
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

  const bool flush = flush_every_line_ || lvl <= warn;
  auto append = [&](std::ofstream& out) {
    out << line << '\n';
    if (flush) out.flush();
  };
  if (channel >= 0 && channel < file_count_ && channel < kChannelCount && streams_[channel].is_open()) {
    append(streams_[channel]);
  }
  if (channel >= 1 && channel < kChannelCount && mirror_[channel] && streams_[0].is_open()) {
    append(streams_[0]);
  }
}

void log_backend::flush_repeats() {
  std::lock_guard lock(mutex_);
  if (!ready_) return;
  for (int channel = 0; channel < kChannelCount; ++channel) end_run(channel);
}

void log_backend::shutdown() {
  std::lock_guard lock(mutex_);
  if (ready_) {
    for (int channel = 0; channel < kChannelCount; ++channel) end_run(channel);
  }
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
  config.file_count = 2;
  config.channel_name = &channel_name;
  return global_backend().init(config);
}

void flush_repeats() { global_backend().flush_repeats(); }

void shutdown() { global_backend().shutdown(); }

}  // namespace qm::logger
