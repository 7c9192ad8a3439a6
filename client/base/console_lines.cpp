/*
 * One mutex guards both the sink and its use, so a line and a swap of sinks never overlap.
 */
#include "client/base/console_lines.h"

#include <cstdio>
#include <mutex>
#include <utility>

namespace qm::console {
namespace {
std::mutex g_mutex;
line_sink g_sink;
}  // namespace

void write_line(std::string_view text) {
  std::lock_guard lock(g_mutex);
  // Runs under the lock, so a sink must not call back into here.
  if (g_sink) {
    g_sink(text);
    return;
  }
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

line_sink set_line_sink(line_sink sink) {
  std::lock_guard lock(g_mutex);
  return std::exchange(g_sink, std::move(sink));
}

}  // namespace qm::console
