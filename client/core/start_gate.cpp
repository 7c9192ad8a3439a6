/*
 * Compares an environment variable with the start token and picks switch values out of the raw
 * command line. read_launch_switches() makes three separate searches, so the switches may come in
 * any order and an absent one stays without a value.
 */
#include "client/core/start_gate.h"

#include <cstring>

#include "common/start_token.h"
#include "platform/environment.h"

namespace qm::client {

bool check_start_gate() {
  const auto value = platform::get_env(qm::common::kStartTokenVariable);
  if (!value) return false;
  // Read the way a 64-byte buffer holds it: at most 63 characters.
  constexpr std::size_t kBuffer = 64;
  if (value->size() >= kBuffer) return false;
  return *value == qm::common::kStartToken;
}

std::optional<std::string> read_switch(std::string_view command_line, std::string_view name,
                                       std::size_t max_length) {
  const std::size_t at = command_line.find(name);
  if (at == std::string_view::npos) return std::nullopt;
  std::string_view rest = command_line.substr(at + name.size());
  // The explicit length 3 is needed: taken as a plain C string, the literal would end at its
  // leading NUL and no separator would be found.
  const std::size_t end = rest.find_first_of(std::string_view("\0\t ", 3));
  if (end != std::string_view::npos) rest = rest.substr(0, end);
  if (rest.size() > max_length) rest = rest.substr(0, max_length);
  if (rest.empty()) return std::nullopt;
  return std::string(rest);
}

LaunchSwitches read_launch_switches(std::string_view command_line) {
  return {read_switch(command_line, "--enter-map=", 23),
          read_switch(command_line, "--spectate-map=", 23),
          read_switch(command_line, "--server=", 31)};
}

}  // namespace qm::client
