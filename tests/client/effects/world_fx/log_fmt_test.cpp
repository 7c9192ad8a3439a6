// The logger's formatted WARN and ERROR lines.
#include "client/base/log_fmt.h"

#include <gtest/gtest.h>

#include <string>

#include "client/effects/world_fx/log_warning_fmt.h"
#include "tests/support/net_log_capture.h"

namespace {

// The text after the level tag of the one client.log line holding `needle`.
std::string line_after(const std::string& log, const std::string& tag, const std::string& needle) {
  // The first match of the needle picks the line, so it must be text that this case alone writes
  // to the log.
  const std::size_t at = log.find(needle);
  if (at == std::string::npos) return "<missing>";
  // The first line of the log has no newline before it, so it starts at 0.
  const std::size_t start = log.rfind('\n', at) == std::string::npos ? 0 : log.rfind('\n', at) + 1;
  const std::size_t end = log.find('\n', at);
  const std::string line = log.substr(start, end == std::string::npos ? std::string::npos : end - start);
  // The level sits between the brackets "] [" and "] ", five characters besides the tag itself.
  // For WARN the message therefore starts 4 + 5 = 9 characters after the match.
  const std::size_t tag_at = line.find("] [" + tag + "] ");
  // A marker comes back instead of a failed assertion, so the comparison in the test prints the
  // whole line and its real level.
  if (tag_at == std::string::npos) return "<wrong level: " + line + ">";
  return line.substr(tag_at + tag.size() + 5);
}

TEST(LogFmt, WarnAndErrorLinesAreFilledAtTheirLevel) {
  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas in the table can't capture anything.
    void (*write)();
    const char* tag;
    const char* needle;
    const char* expected;
  };
  const Case cases[] = {
      {"plain text exactly", [] { qm::logger::warn_fmt("[Lava] la GPU no tiene shaders: la lava queda quieta"); },
       "WARN", "[Lava]", "[Lava] la GPU no tiene shaders: la lava queda quieta"},
      {"doubled braces single", [] { qm::logger::warn_fmt("[Canal] {{quieto}} y }}"); }, "WARN", "[Canal]",
       "[Canal] {quieto} y }"},
      // A stray brace or an unfilled field is written as it stands, never thrown on.
      {"stray braces kept", [] { qm::logger::warn_fmt("[Roto] { a } b {} {:q"); }, "WARN", "[Roto]",
       "[Roto] { a } b {} {:q"},
      {"error fills its field",
       [] { qm::logger::error_fmt("[SelectMobs] map_spawns.json: {}", "unexpected end of input"); }, "ERROR",
       "[SelectMobs]", "[SelectMobs] map_spawns.json: unexpected end of input"},
      {"error value never a format", [] { qm::logger::error_fmt("[Npc] {}: {}", "{} {{"); }, "ERROR", "[Npc]",
       "[Npc] {} {{: {}"},
      {"error null reads empty", [] { qm::logger::error_fmt("[Vacio] <{}>", nullptr); }, "ERROR", "[Vacio]",
       "[Vacio] <>"},
      {"old warning form forwards", [] { log_warning_fmt("[Viejo] falta {}", "humo.png"); }, "WARN", "[Viejo]",
       "[Viejo] falta humo.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new capture for each case keeps the earlier cases' lines out of the search.
    qm::test::LogCapture log;
    // The write comes before the text is read, and a throw from a malformed format is reported
    // under the case's name.
    EXPECT_NO_THROW(c.write());
    EXPECT_EQ(line_after(log.text(), c.tag, c.needle), c.expected);
  }
}

}  // namespace
