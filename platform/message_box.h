// Modal message boxes. On this platform a box is a line on stderr (and whatever
// sink the program installs, such as its log), since the client links no toolkit.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform {

enum class MessageBoxIcon { none, warning, error, information };

// Shows the box and returns its result (1, the "OK" answer).
int message_box(std::string_view caption, std::string_view text,
                MessageBoxIcon icon = MessageBoxIcon::warning);

// Receives every box after it is shown; tests and the log use it.
using MessageBoxSink = std::function<void(std::string_view caption, std::string_view text)>;
void set_message_box_sink(MessageBoxSink sink);

}  // namespace platform
