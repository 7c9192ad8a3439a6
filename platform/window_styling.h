// Window decoration and system services that only matter on a desktop that
// offers them (input-method editor, timer resolution, caption colours, window
// buttons). Here they do nothing, but the calls keep their place in the client.
#pragma once

#include <cstdint>

namespace platform {

using NativeWindow = std::uintptr_t;

// Turns the input-method editor off for the whole process; counted for tests.
void disable_ime();
int ime_disable_count();

// The system timer's resolution for short sleeps (already fine here).
void begin_timer_period(unsigned milliseconds);
void end_timer_period(unsigned milliseconds);

// Dark title bar with the given caption, text and border colours (0x00BBGGRR).
void set_caption_colours(NativeWindow window, std::uint32_t caption, std::uint32_t text,
                         std::uint32_t border);

// System menu, minimise and maximise boxes on a titled window.
void add_window_buttons(NativeWindow window);

// The display's refresh rate in hertz, 0 when it cannot be read.
int display_refresh_rate();

}  // namespace platform
