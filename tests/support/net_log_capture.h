// Sends the client log to a temporary folder for one test and reads it back.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

#include "client/base/logger.h"
#include "tests/support/log_repeats.h"
#include "tests/support/temp_dir.h"

namespace qm::test {

class LogCapture {
 public:
  LogCapture() { qm::logger::init_client_log(dir_.path().string()); }
  ~LogCapture() { qm::logger::shutdown(); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // Both log files, client.log first.
  std::string text() const {
    qm::logger::flush_repeats();
    return read("client.log") + read("network.log");
  }
  std::size_t count(const std::string& needle) const { return count_text(text(), needle); }
  // Occurrences in one log file ("client.log" or "network.log"); network lines
  // are also mirrored into client.log.
  std::size_t count_in(const char* file, const std::string& needle) const {
    qm::logger::flush_repeats();
    return count_text(read(file), needle);
  }

 private:
  // Lines folded into a repeat count count as often as they were logged.
  static std::size_t count_text(const std::string& all, const std::string& needle) {
    return count_logged(all, needle);
  }

  std::string read(const char* name) const {
    std::ifstream in(dir_.path() / name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  TempDir dir_;
};

}  // namespace qm::test
