// Lines the client prints on standard output (the missing-archive reports of
// the loading stages), through one replaceable sink so tests can read them.
#pragma once

#include <functional>
#include <string_view>

namespace qm::console {

using line_sink = std::function<void(std::string_view)>;

// Writes `text` as given (callers end it with '\n'): to the installed sink,
// or to standard output when none is installed.
void write_line(std::string_view text);

// Installs `sink` (empty restores standard output) and returns the previous one.
line_sink set_line_sink(line_sink sink);

}  // namespace qm::console
