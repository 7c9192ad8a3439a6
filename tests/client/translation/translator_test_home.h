// A scratch home for translator tests: the translator's settings file, HOME
// and XDG_CONFIG_HOME point into a temporary folder, the scripted stand-in
// translator is the program started, the worker's run flag is up, and the
// client log and the chat's status lines can be read back.
#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>
#include <utility>
#include <string>
#include <vector>

#include "client/base/logger.h"
#include "client/translation/chat_translator.h"
#include "client/translation/translator_process.h"
#include "client/translation/translator_runtime.h"
#include "tests/client/translation/translator_status_lines.h"
#include "tests/support/asset_writer.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/temp_dir.h"

namespace qm::test {

class TranslatorTestHome {
 public:
  TranslatorTestHome() {
    std::filesystem::create_directories(dir_.path() / "xdg");
    chat_translator::worker_run_flag = true;
    chat_translator::set_translator_exe(QM_STUB_TRANSLATOR);
    chat_translator::pump_results({});
    qm::logger::init_client_log((dir_.path() / "logs").string());
  }
  ~TranslatorTestHome() {
    chat_translator::stop_process();
    chat_translator::pump_results({});
    qm::logger::shutdown();
  }
  TranslatorTestHome(const TranslatorTestHome&) = delete;
  TranslatorTestHome& operator=(const TranslatorTestHome&) = delete;

  const std::filesystem::path& root() const { return dir_.path(); }
  std::filesystem::path at(const std::string& name) const { return dir_.path() / name; }
  std::filesystem::path settings_file() const { return dir_.path() / "xdg" / "Glossmill" / "Glossmill.conf"; }

  // The stand-in's steps for every translator started from now on.
  void script(const std::string& json_steps) const { write(dir_.path() / "script.json", json_steps); }

  // The request bodies the stand-ins read, in order.
  std::vector<std::string> requests() const {
    std::vector<std::string> lines;
    std::ifstream in(dir_.path() / "requests.log", std::ios::binary);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  std::string log_text() const {
    qm::logger::flush_repeats();
    return read(dir_.path() / "logs" / "client.log");
  }

  // Status lines waiting for the chat, taken as the main thread takes them.
  static std::vector<std::string> status_lines() { return translator_status_lines(); }

  static void write(const std::filesystem::path& path, const std::string& text) { write_text(path, text); }
  static std::string read(const std::filesystem::path& path) { return read_text(path); }
  // Waits (really) for a file the stand-in writes, until its last line is
  // whole: the stand-in ends every line it writes with a newline.
  static std::string wait_for_file(const std::filesystem::path& path) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::string text;
    while (std::chrono::steady_clock::now() < until) {
      if (std::filesystem::exists(path)) text = read(path);
      if (!text.empty() && text.back() == '\n') break;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return text;
  }

 private:
  FreshStatics fresh_;
  TempDir dir_;
  ScopedEnv home_{"HOME", dir_.path().string()};
  ScopedEnv xdg_{"XDG_CONFIG_HOME", (dir_.path() / "xdg").string()};
  ScopedEnv script_{"QM_STUB_TRANSLATOR_SCRIPT", (dir_.path() / "script.json").string()};
  ScopedEnv log_{"QM_STUB_TRANSLATOR_LOG", (dir_.path() / "requests.log").string()};
};

// A virtual steady clock for the frame reader. A pause while nothing is
// waiting moves it one second on when a real wait of up to 200 ms brought
// no bytes (bytes still flowing cost no virtual time). With `ticks`, the
// stand-in waits at "await" steps: the clock runs on without real waits up to
// each tick (virtual seconds from the start), where the stand-in is sent a
// frame and given real time to answer.
class VirtualTiming {
 public:
  explicit VirtualTiming(std::vector<int> ticks = {}) : ticks_(std::move(ticks)) {
    chat_translator::set_frame_timing({[this] { return now_; }, [this] { idle(); }});
  }
  ~VirtualTiming() { chat_translator::set_frame_timing({}); }
  VirtualTiming(const VirtualTiming&) = delete;
  VirtualTiming& operator=(const VirtualTiming&) = delete;

  int elapsed_seconds() const {
    return static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(now_ - start_).count());
  }
  int idles() const { return idles_; }

 private:
  void idle() {
    ++idles_;
    const platform::ChildProcess& child = chat_translator::current_process().child;
    if (next_ < ticks_.size()) {
      if (elapsed_seconds() < ticks_[next_]) {
        now_ += std::chrono::seconds(1);
        return;
      }
      ++next_;
      chat_translator::write_frame(nlohmann::json::object());
      child.wait_readable(std::chrono::seconds(5));
      return;
    }
    child.wait_readable(std::chrono::milliseconds(200));
    if (child.bytes_waiting().value_or(0) == 0) now_ += std::chrono::seconds(1);
  }

  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::time_point() + std::chrono::hours(1);
  std::chrono::steady_clock::time_point now_ = start_;
  std::vector<int> ticks_;
  std::size_t next_ = 0;
  int idles_ = 0;
};

}  // namespace qm::test
